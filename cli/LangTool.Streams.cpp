// Output channels, standard input as a file and the file a command writes.
#include "LangTool.Streams.h"

#include "LangTool.Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

namespace LangTool {

namespace {

// Output piles up to this size before it goes to the device on its own.
constexpr qsizetype kChannelBufferSize = 65536;

// Raises EBRKFileError when the system gives no folder. The caller owns the result, and
// QTemporaryDir deletes the folder with its content when it is destroyed, so the pointer must live
// as long as a path inside it is in use.
std::unique_ptr<QTemporaryDir> MakeTemporaryFolder(const QString &purpose)
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw EBRKFileError(
            QDir::tempPath(),
            QStringLiteral("No temporary folder for %1: %2").arg(purpose, folder->errorString()));
    return folder;
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EBRKFileError(path, file.errorString());
    return file.readAll();
}

// Targets the safe save cannot replace: anything the system provides below
// /dev or /proc, and existing files that are no regular files (pipes,
// devices). They are written in place.
bool IsDevice(const QString &argument)
{
    // The path is made absolute and cleaned before the prefix test, so "/dev/../tmp/x" counts as
    // "/tmp/x", and a relative "null" given inside /dev is still recognized.
    const QString path = QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    if (path.startsWith(u"/dev/") || path.startsWith(u"/proc/"))
        return true;
    const QFileInfo info(argument);
    // A target that does not exist yet is no device, and neither is a directory: both keep their
    // own path for the export.
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

TOutputChannel &TOutputChannel::operator<<(QStringView text)
{
    Append(text.toUtf8());
    return *this;
}

void TOutputChannel::Write(const QByteArray &bytes)
{
    Append(bytes);
}

void TOutputChannel::Append(const QByteArray &bytes)
{
    if (m_failed)
        return;
    m_pending += bytes;
    if (m_pending.size() >= kChannelBufferSize)
        Flush();
}

bool TOutputChannel::Flush()
{
    // A short write counts as a failure too. The collected bytes are dropped whether the write
    // succeeded or not, so a later Flush() does not send a part of them twice.
    if (!m_failed && !m_pending.isEmpty()) {
        if (m_device.write(m_pending) != m_pending.size()) {
            m_failed = true;
            m_failure = m_device.errorString();
        }
        m_pending.clear();
    }
    return !m_failed;
}

bool IsStandardStream(const QString &argument)
{
    return argument == u"-";
}

QString DisplayName(const QString &argument)
{
    return IsStandardStream(argument) ? QStringLiteral("<stdin>") : argument;
}

bool NamesStandardOutput(const QString &argument)
{
    // Compares the spelling alone. Another name below /dev, such as "/dev/fd/2", is left to
    // IsDevice().
    return IsStandardStream(argument) || argument == u"/dev/stdout" || argument == u"/dev/fd/1" ||
           argument == u"/proc/self/fd/1";
}

namespace {

bool MustEscape(char32_t c)
{
    // Tests single UTF-16 units. The ranges lie below the surrogates, so both halves of a pair
    // pass through unchanged.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

} // namespace

QString Printable(QStringView text)
{
    // Finds the first character to escape: a text without one is returned as it is, otherwise the
    // part before it is copied in one go.
    qsizetype i = 0;
    while (i < text.size() && !MustEscape(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text.toString();
    QString result = text.left(i).toString();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!MustEscape(c)) {
            result += QChar(c);
            continue;
        }
        switch (c) {
        case u'\a':
            result += QStringLiteral("\\a");
            break;
        case u'\b':
            result += QStringLiteral("\\b");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\v':
            result += QStringLiteral("\\v");
            break;
        case u'\f':
            result += QStringLiteral("\\f");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c <= 0xFF ? QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'))
                                : QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    return result;
}

TOutputFile::TOutputFile(const TContext &context, const QString &argument)
    : m_context(context), m_argument(argument), m_path(argument)
{
    m_toStandardOutput = NamesStandardOutput(argument);
    // A set m_folder marks a spooled output: the export then gets a path inside it, and Finish()
    // has something to copy. Without it m_path stays the argument.
    if (m_toStandardOutput || IsDevice(argument)) {
        m_folder = MakeTemporaryFolder(QStringLiteral("the output"));
        m_path = m_folder->filePath(QStringLiteral("output"));
    }
}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the complete
// type to delete it.
TOutputFile::~TOutputFile() = default;

QString TOutputFile::Name() const
{
    return m_toStandardOutput ? QStringLiteral("standard output") : m_argument;
}

void TOutputFile::Finish()
{
    if (!m_folder)
        return;
    // Nothing exported (export-errors with nothing to export) writes nothing.
    if (!QFileInfo::exists(m_path))
        return;
    const QByteArray bytes = ReadWholeFile(m_path);
    if (m_toStandardOutput) {
        // Goes through the channel to keep its order with text already collected there. A refused
        // write therefore raises nothing here and shows when the channel is flushed.
        m_context.Out.Write(bytes);
        return;
    }
    QFile target(m_argument);
    if (!target.open(QIODevice::WriteOnly))
        throw EBRKFileError(m_argument, target.errorString());
    // QFile buffers, so write() can accept all bytes although the device refuses them; flush()
    // brings that to light while it can still be raised.
    if (target.write(bytes) != bytes.size() || !target.flush())
        throw EBRKStreamError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_argument, target.errorString()));
}

} // namespace LangTool
