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

// True when the text after the byte-order mark and white space starts with
// "<". Without a mark, UTF-16 text shows itself by a NUL next to the "<", as
// the XML reader recognises it.
bool LooksLikeXml(const QByteArray &bytes)
{
    qsizetype i = 0;
    qsizetype step = 1;
    bool bigEndian = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        i = 2;
        step = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        i = 2;
        step = 2;
        bigEndian = true;
    } else if (bytes.startsWith(QByteArrayView("\0<", 2)) || bytes.startsWith(QByteArrayView("<\0", 2))) {
        return true;
    }
    for (; i + step <= bytes.size(); i += step) {
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const auto high = step == 1 ? 0 : static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const char16_t c = char16_t(low | (high << 8));
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        return c == u'<';
    }
    return false;
}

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

// Names under which the system hands out the process's standard output.
bool NamesStandardOutput(const QString &argument)
{
    return IsStandardStream(argument) || argument == u"/dev/stdout" || argument == u"/dev/fd/1" ||
           argument == u"/proc/self/fd/1";
}

// Targets the safe save cannot replace: anything the system provides below
// /dev or /proc, and existing files that are no regular files (pipes,
// devices). They are written in place.
bool IsDevice(const QString &argument)
{
    const QString path = QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    if (path.startsWith(u"/dev/") || path.startsWith(u"/proc/"))
        return true;
    const QFileInfo info(argument);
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
    if (!m_failed && !m_pending.isEmpty()) {
        if (m_device.write(m_pending) != m_pending.size()) {
            m_failed = true;
            m_failure = m_device.errorString();
        }
        m_pending.clear();
    }
    return !m_failed;
}

TStandardInput::TStandardInput(QIODevice *device) : m_device(device) {}

TStandardInput::~TStandardInput() = default;

QString TStandardInput::Path()
{
    if (!m_path.isEmpty())
        return m_path;
    const QString name = DisplayName(QStringLiteral("-"));
    if (!m_device || !m_device->isReadable())
        throw EBRKFileError(name, QStringLiteral("There is no standard input."));
    const QByteArray bytes = m_device->readAll();
    if (const auto *file = qobject_cast<QFileDevice *>(m_device);
        file && file->error() != QFileDevice::NoError)
        throw EBRKFileError(name, file->errorString());
    m_folder = MakeTemporaryFolder(QStringLiteral("standard input"));
    const QString path =
        m_folder->filePath(LooksLikeXml(bytes) ? QStringLiteral("stdin.xml") : QStringLiteral("stdin.lng"));
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        throw EBRKFileError(path, copy.errorString());
    m_path = path;
    return m_path;
}

bool IsStandardStream(const QString &argument)
{
    return argument == u"-";
}

QString DisplayName(const QString &argument)
{
    return IsStandardStream(argument) ? QStringLiteral("<stdin>") : argument;
}

QString InputPath(const TContext &context, const QString &argument)
{
    return IsStandardStream(argument) ? context.In.Path() : argument;
}

TOutputFile::TOutputFile(const TContext &context, const QString &argument)
    : m_context(context), m_argument(argument), m_path(argument)
{
    m_toStandardOutput = NamesStandardOutput(argument);
    if (m_toStandardOutput || IsDevice(argument)) {
        m_folder = MakeTemporaryFolder(QStringLiteral("the output"));
        m_path = m_folder->filePath(QStringLiteral("output"));
    }
}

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
        m_context.Out.Write(bytes);
        return;
    }
    QFile target(m_argument);
    if (!target.open(QIODevice::WriteOnly))
        throw EBRKFileError(m_argument, target.errorString());
    if (target.write(bytes) != bytes.size() || !target.flush())
        throw EBRKStreamError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_argument, target.errorString()));
}

} // namespace LangTool
