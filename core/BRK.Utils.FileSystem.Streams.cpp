#include "BRK.Utils.FileSystem.Streams.h"

#include "BRK.Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

std::atomic<qint64> g_writeFaultAfter{-1};

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The temporary file lives beside the target, so the final rename stays on
// one file system and is atomic.
QString TemporaryNameFor(const QString &targetPath)
{
    const quint32 token = QRandomGenerator::global()->generate();
    return targetPath + QStringLiteral(".%1.tmp").arg(token, 8, 16, QLatin1Char('0'));
}

// A process that dies while it saves (killed, power cut) leaves its
// temporary file behind, and nobody else would ever remove it: the next
// successful save of the same target does. A save holds an exclusive lock on
// its temporary file from creation to commit or discard, so a temporary file
// of this target that can be locked belongs to no running save any more.
void RemoveStaleTemporaries(const QString &targetPath)
{
#ifdef Q_OS_UNIX
    const QFileInfo target(targetPath);
    const QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + u'.';
    const qsizetype length = prefix.size() + 8 + 4; // ".%08x.tmp" after the target's name
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.size() != length || !name.startsWith(prefix) || !name.endsWith(u".tmp"))
            continue;
        const QStringView token = QStringView(name).sliced(prefix.size(), 8);
        if (!std::all_of(token.begin(), token.end(),
                         [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
#else
    Q_UNUSED(targetPath);
#endif
}

} // namespace

void BRKSetWriteFaultForTesting(qint64 failAfterBytes)
{
    g_writeFaultAfter.store(failAfterBytes < 0 ? -1 : failAfterBytes);
}

TBRKFileStream::TBRKFileStream(const QString &fileName, TBRKFileMode mode)
    : m_fileName(fileName), m_targetPath(fileName), m_mode(mode)
{
    if (mode == TBRKFileMode::Read) {
        if (!fileName.isEmpty() && QFileInfo(fileName).isDir())
            throw EBRKFileError(fileName, SystemErrorText(EISDIR));
        m_file = std::make_unique<QFile>(fileName);
        if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw EBRKFileError(fileName, m_file->errorString());
        return;
    }

    // Writing through a link replaces the file it points to, not the link.
    const QFileInfo info(fileName);
    if (info.isSymLink())
        m_targetPath = info.symLinkTarget();
    const QFileInfo target(m_targetPath);
    if (!fileName.isEmpty() && target.isDir())
        throw EBRKFileError(fileName, SystemErrorText(EISDIR));
    if (fileName.isEmpty())
        throw EBRKFileError(fileName, SystemErrorText(ENOENT));

    for (int attempt = 0;; ++attempt) {
        m_file = std::make_unique<QFile>(TemporaryNameFor(m_targetPath));
        if (m_file->open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        // Another file of that name (a leftover or a concurrent save): try another
        // name; anything else is the folder's fault and ends here.
        if (!QFile::exists(m_file->fileName()) || attempt >= 16)
            throw EBRKFileError(fileName, m_file->errorString());
    }
#ifdef Q_OS_UNIX
    // Marks the temporary file as in use until it is committed or discarded
    // (see RemoveStaleTemporaries); the lock goes with the process.
    ::flock(m_file->handle(), LOCK_EX | LOCK_NB);
#endif
    // The replacement keeps the target's permissions; a new file gets the
    // default ones (the temporary file was created with them).
    // The "User" flags describe what this process may do (everything, for
    // root), and Qt would set them as owner bits: only the mode bits are copied.
    if (target.exists()) {
        const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        m_file->setPermissions(QFile::permissions(m_targetPath) & modeBits);
    }
}

TBRKFileStream::~TBRKFileStream()
{
    if (m_mode == TBRKFileMode::Create && !m_committed && m_file) {
        const QString temporary = m_file->fileName();
        m_file->close();
        QFile::remove(temporary);
    }
}

void TBRKFileStream::EnsureOpen() const
{
    if (!m_file || !m_file->isOpen())
        throw EBRKStreamError(QStringLiteral("File \"%1\" is closed.").arg(m_fileName));
}

void TBRKFileStream::RaiseStreamError(const QString &action) const
{
    throw EBRKStreamError(
        QStringLiteral("Cannot %1 file \"%2\". %3").arg(action, m_fileName, m_file->errorString()));
}

void TBRKFileStream::Commit()
{
    if (m_mode != TBRKFileMode::Create || m_committed)
        return;
    EnsureOpen();
    if (m_failed)
        throw EBRKStreamError(
            QStringLiteral("Cannot write file \"%1\". An earlier write failed.").arg(m_fileName));
    if (!m_file->flush())
        RaiseStreamError(QStringLiteral("write"));
#ifdef Q_OS_UNIX
    // The new content must be on the disk before the name points at it, or a
    // crash right after the rename could leave an empty file behind.
    if (::fsync(m_file->handle()) != 0)
        throw EBRKStreamError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, SystemErrorText(errno)));
#endif
    const QString temporary = m_file->fileName();
    std::error_code error;
#ifdef Q_OS_UNIX
    // Renamed while still open, so that its lock holds until it has its final
    // name (see RemoveStaleTemporaries).
    std::filesystem::rename(NativePath(temporary), NativePath(m_targetPath), error);
    m_file->close();
#else
    m_file->close();
    std::filesystem::rename(NativePath(temporary), NativePath(m_targetPath), error);
#endif
    if (error) {
        QFile::remove(temporary);
        m_committed = true; // nothing left to discard
        throw EBRKStreamError(QStringLiteral("Cannot save file \"%1\". %2")
                                  .arg(m_fileName, QString::fromLocal8Bit(error.message().c_str())));
    }
    m_committed = true;
    RemoveStaleTemporaries(m_targetPath);
}

qint64 TBRKFileStream::Read(void *buffer, qint64 count)
{
    EnsureOpen();
    if (count <= 0)
        return 0;
    const qint64 got = m_file->read(static_cast<char *>(buffer), count);
    if (got < 0)
        RaiseStreamError(QStringLiteral("read"));
    return got;
}

qint64 TBRKFileStream::Write(const void *buffer, qint64 count)
{
    EnsureOpen();
    if (count <= 0)
        return 0;
    const qint64 limit = g_writeFaultAfter.load();
    qint64 allowed = count;
    if (limit >= 0 && m_written + count > limit)
        allowed = std::max<qint64>(limit - m_written, 0);
    if (allowed > 0) {
        const qint64 done = m_file->write(static_cast<const char *>(buffer), allowed);
        if (done != allowed) {
            m_failed = true;
            RaiseStreamError(QStringLiteral("write"));
        }
        m_written += done;
    }
    if (allowed < count) {
        m_failed = true;
        throw EBRKStreamError(
            QStringLiteral("Cannot write file \"%1\". Write fault injected.").arg(m_fileName));
    }
    return count;
}

qint64 TBRKFileStream::Position() const
{
    EnsureOpen();
    return m_file->pos();
}

void TBRKFileStream::SetPosition(qint64 position)
{
    EnsureOpen();
    if (!m_file->seek(std::max<qint64>(position, 0)))
        RaiseStreamError(QStringLiteral("seek in"));
}

qint64 TBRKFileStream::Size() const
{
    EnsureOpen();
    return m_file->size();
}

void TBRKFileStream::SetSize(qint64 size)
{
    EnsureOpen();
    size = std::max<qint64>(size, 0);
    if (!m_file->resize(size))
        RaiseStreamError(QStringLiteral("resize"));
    if (m_file->pos() > size)
        m_file->seek(size);
}

TBRKBufferedFileStream::TBRKBufferedFileStream(const QString &fileName, TBRKFileMode mode, qint64 bufferSize)
    : m_file(fileName, mode)
{
    if (bufferSize < 1024)
        bufferSize = kDefaultBufferSize;
    m_buffer.resize(static_cast<qsizetype>(bufferSize));
    m_fileSize = m_file.Size();
}

// Without Commit() the file stream discards the temporary file, so writing the
// window back here would be wasted.
TBRKBufferedFileStream::~TBRKBufferedFileStream() = default;

void TBRKBufferedFileStream::Commit()
{
    FlushWindow();
    m_file.Commit();
}

void TBRKBufferedFileStream::FlushWindow()
{
    if (!m_windowDirty || m_windowLength == 0) {
        m_windowDirty = false;
        return;
    }
    m_file.SetPosition(m_windowStart);
    m_file.Write(m_buffer.constData(), m_windowLength);
    m_fileSize = std::max(m_fileSize, m_windowStart + m_windowLength);
    m_windowDirty = false;
}

void TBRKBufferedFileStream::LoadWindow(qint64 start)
{
    m_windowStart = start;
    m_windowLength = 0;
    m_windowDirty = false;
    if (start >= m_fileSize)
        return;
    m_file.SetPosition(start);
    const qint64 wanted = std::min<qint64>(m_buffer.size(), m_fileSize - start);
    while (m_windowLength < wanted) {
        const qint64 got = m_file.Read(m_buffer.data() + m_windowLength, wanted - m_windowLength);
        if (got <= 0)
            break;
        m_windowLength += got;
    }
}

qint64 TBRKBufferedFileStream::Read(void *buffer, qint64 count)
{
    char *out = static_cast<char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        if (m_position >= Size())
            break;
        const qint64 windowEnd = m_windowStart + m_windowLength;
        if (m_position >= m_windowStart && m_position < windowEnd) {
            const qint64 n = std::min(count - done, windowEnd - m_position);
            std::memcpy(out + done, m_buffer.constData() + (m_position - m_windowStart),
                        static_cast<size_t>(n));
            done += n;
            m_position += n;
            continue;
        }
        FlushWindow();
        const qint64 rest = count - done;
        if (rest >= m_buffer.size()) {
            // A block as large as the window gains nothing from a detour through it.
            m_file.SetPosition(m_position);
            const qint64 got = m_file.Read(out + done, rest);
            if (got <= 0)
                break;
            done += got;
            m_position += got;
            continue;
        }
        LoadWindow(m_position);
        if (m_windowLength == 0)
            break;
    }
    return done;
}

qint64 TBRKBufferedFileStream::Write(const void *buffer, qint64 count)
{
    const char *in = static_cast<const char *>(buffer);
    const qint64 capacity = m_buffer.size();
    qint64 done = 0;
    while (done < count) {
        const qint64 rest = count - done;
        // The window takes bytes that continue or overwrite it; anything else
        // starts a new window there.
        const bool inWindow = m_position >= m_windowStart && m_position <= m_windowStart + m_windowLength &&
                              m_position < m_windowStart + capacity;
        if (!inWindow) {
            FlushWindow();
            if (rest >= capacity) {
                m_file.SetPosition(m_position);
                m_file.Write(in + done, rest);
                m_position += rest;
                m_fileSize = std::max(m_fileSize, m_position);
                m_windowStart = m_position;
                m_windowLength = 0;
                break;
            }
            LoadWindow(m_position);
        }
        const qint64 offset = m_position - m_windowStart;
        const qint64 n = std::min(rest, capacity - offset);
        std::memcpy(m_buffer.data() + offset, in + done, static_cast<size_t>(n));
        m_windowLength = std::max(m_windowLength, offset + n);
        m_windowDirty = true;
        m_position += n;
        done += n;
    }
    return count;
}

void TBRKBufferedFileStream::SetPosition(qint64 position)
{
    m_position = std::max<qint64>(position, 0);
}

qint64 TBRKBufferedFileStream::Size() const
{
    return std::max(m_fileSize, m_windowStart + m_windowLength);
}

void TBRKBufferedFileStream::SetSize(qint64 size)
{
    size = std::max<qint64>(size, 0);
    FlushWindow();
    m_file.SetSize(size);
    m_fileSize = size;
    m_windowStart = 0;
    m_windowLength = 0;
    m_position = std::min(m_position, size);
}

std::unique_ptr<TBRKBufferedFileStream> TryOpenFileForReading(const QString &fileName)
{
    try {
        return std::make_unique<TBRKBufferedFileStream>(fileName, TBRKFileMode::Read);
    } catch (const EBRKError &) {
        return nullptr;
    }
}

std::unique_ptr<TBRKBufferedFileStream> TryCreateFileForWriting(const QString &fileName)
{
    try {
        return std::make_unique<TBRKBufferedFileStream>(fileName, TBRKFileMode::Create);
    } catch (const EBRKError &) {
        return nullptr;
    }
}
