#pragma once
// The standard streams as the commands of oblu-lang-tool use them: output
// channels that remember a failed write, and the file a command writes, which
// may be standard output or a device instead of a file the safe save can
// replace. Standard input as an input file ("-") is in LangTool.Inputs.h.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <concepts>
#include <memory>

class QIODevice;
class QTemporaryDir;

namespace LangTool {

struct TContext;

// Standard output or standard error, or a buffer of an in-process caller.
// Text goes out as UTF-8. Output is collected and handed to the device on
// Flush() (and whenever 64 KiB have piled up), so that a caller decides when
// standard output must be out before something goes to standard error.
// After the first write the device refuses, everything further is dropped and
// Failed() tells why: a full disk or a closed pipe must not pass for success.
class TOutputChannel {
public:
    explicit TOutputChannel(QIODevice &device) : m_device(device) {}

    TOutputChannel &operator<<(QStringView text);
    TOutputChannel &operator<<(const QString &text) { return *this << QStringView(text); }
    TOutputChannel &operator<<(const char16_t *text) { return *this << QStringView(text); }
    TOutputChannel &operator<<(QChar c) { return *this << QStringView(&c, 1); }
    TOutputChannel &operator<<(char16_t c) { return *this << QChar(c); }
    // Any integer (int, qsizetype, qint64...) in decimal.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>) TOutputChannel &
    operator<<(T number)
    {
        Append(QByteArray::number(number));
        return *this;
    }
    // Bytes as they are (a file written to standard output).
    void Write(const QByteArray &bytes);

    // Hands everything collected to the device; false when a write failed,
    // now or earlier.
    bool Flush();
    bool Failed() const { return m_failed; }
    // The system's reason for the failed write.
    const QString &Failure() const { return m_failure; }

private:
    void Append(const QByteArray &bytes);

    QIODevice &m_device;
    QByteArray m_pending;
    bool m_failed = false;
    QString m_failure;
};

// "-": standard input as FILE, standard output as -o.
bool IsStandardStream(const QString &argument);

// How messages name an input: "<stdin>" for "-", else the argument.
QString DisplayName(const QString &argument);

// "-", "/dev/stdout" and the other names of the process's standard output.
bool NamesStandardOutput(const QString &argument);

// The text with every character that could move the cursor, end the line or
// change the direction of what a terminal or a log shows (C0 and C1 controls,
// DEL, the line and paragraph separators, the bidirectional embeddings,
// overrides and isolates) written as a C escape: \n, \r, \t, \x1b,
// \u2028... Names from files and file names go through it in text output, so
// that a name cannot forge a line of its own. A backslash stays as it is: it
// separates section and key.
QString Printable(QStringView text);

// The file a command writes. The formats write through their safe save, which
// needs a temporary file beside the target; standard output ("-",
// "/dev/stdout") and devices or pipes have no such place. For them the format
// writes into a temporary file elsewhere and Finish() copies its bytes to the
// target.
class TOutputFile {
public:
    TOutputFile(const TContext &context, const QString &argument);
    ~TOutputFile();

    // Where the format's Export writes.
    const QString &Path() const { return m_path; }
    // How messages name the output: the argument, "standard output" for it.
    QString Name() const;
    bool IsStandardOutput() const { return m_toStandardOutput; }

    // After the export: copies a spooled file to its target. Raises
    // EBRKFileError when the target cannot be written.
    void Finish();

private:
    const TContext &m_context;
    QString m_argument;
    QString m_path;
    bool m_toStandardOutput = false;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace LangTool
