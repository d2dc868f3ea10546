#pragma once
// The files a command reads, each taken in once. A regular file is read
// through its path by the formats, and what it was when first seen (device,
// inode, size, modification time) is kept, so that a file another program
// changes while the command reads it is not written back or reported as
// checked. Standard input, pipes and devices can be read only once: their
// bytes go into a private copy, under the argument's file name (standard
// input by its content), which every later use reads instead. A stream that
// goes on without end is cut off at a limit, a pipe nobody writes to is given
// up after a wait; both are errors, never an empty file.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QTemporaryDir;

namespace LangTool {

struct TContext;

// How much of a stream is read, and how long a pipe is waited for.
// Environment: OBLU_LANG_TOOL_INPUT_LIMIT (bytes) and OBLU_LANG_TOOL_PIPE_WAIT
// (seconds) override the defaults, 1 GiB and 30 s.
struct TStreamLimits {
    static constexpr qint64 kDefaultMaxBytes = qint64(1) << 30;
    static constexpr int kDefaultPipeWaitSeconds = 30;

    qint64 MaxBytes = kDefaultMaxBytes;
    int PipeWaitSeconds = kDefaultPipeWaitSeconds;

    static TStreamLimits FromEnvironment();
};

// Which file a path names: the same device and inode is the same file,
// whatever links or ".." lead to it.
struct TFileIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};
// The identity of the file at the end of the path's links; none when it does
// not exist.
std::optional<TFileIdentity> IdentityOf(const QString &path);

class TInputFiles {
public:
    explicit TInputFiles(QIODevice *standardInput, TStreamLimits limits = TStreamLimits::FromEnvironment());
    ~TInputFiles();

    // Where the formats read the input argument from ("-" is standard input):
    // the argument itself for a regular file, else the copy of the stream.
    // Raises EBRKFileError for an input that cannot be opened (missing, a
    // folder, no access) and ELangToolError (exit 2) for a stream beyond the
    // limit or a pipe without a writer. Every later call for the same
    // argument (or the path it returned) gives the same path.
    QString Path(const QString &argument);

    // Raises ELangToolError (exit 2) when the regular file of the argument (or
    // of the path Path() gave for it) is no longer the one first seen: another
    // size or modification time, or another file under the name.
    void RequireUnchanged(const QString &argument) const;
    // The same for every input taken in so far.
    void RequireAllUnchanged() const;

    // The file the argument named when it was taken in (none for standard
    // input that is no file, or an argument never taken in).
    std::optional<TFileIdentity> Identity(const QString &argument) const;
    // True when the argument was a stream (standard input, a pipe, a device)
    // whose copy the commands read.
    bool IsStream(const QString &argument) const;

private:
    struct TEntry;
    const TEntry *Find(const QString &argumentOrPath) const;
    QString CopyOf(const QString &argument, const QString &fileName, const QByteArray &bytes);

    QIODevice *m_standardInput;
    TStreamLimits m_limits;
    std::vector<std::unique_ptr<TEntry>> m_entries;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// The path a command reads an input argument from ("-" is standard input); a
// file whose in-place save was killed is restored first (RestoreInterruptedSave).
QString InputPath(const TContext &context, const QString &argument);

// One input of a command, for the check of its output.
struct TInputUse {
    QString Argument;         // as given (a template: its resolved path)
    QString Role;             // how the message names it: "input file", "template", ...
    bool WrittenBack = false; // the command's meaning is to write this file itself
};

// Raises ELangToolError (exit 2) before anything is written when the output
// is one of the inputs (through links, "..", or a hard link: the same file),
// unless it is the input the command writes back; that one must be a regular
// file. Standard output and a file that does not exist yet are no input.
void RequireOutputIsNoInput(const TContext &context, const QString &command, const QString &output,
                            const std::vector<TInputUse> &inputs);

} // namespace LangTool
