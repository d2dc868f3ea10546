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

#include <QDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

#ifdef Q_OS_UNIX
// The longest file name the folder's file system takes, in bytes.
qsizetype NameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}
#endif

// The start of the temporary names of a target: its file name, cut (at a
// character boundary) so that the name with the token and ".tmp" (13 bytes)
// stays within the file system's limit; a name of 243 bytes or more could be
// opened but never saved otherwise.
QString TemporaryStem(const QString &folder, const QString &fileName)
{
#ifdef Q_OS_UNIX
    const qsizetype room = NameLimit(folder) - 13;
    QString stem = fileName;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
#else
    Q_UNUSED(folder);
    return fileName;
#endif
}

// The temporary file lives beside the target, so the final rename stays on
// one file system and is atomic.
QString TemporaryNameIn(const QString &folder, const QString &stem, const char *suffix)
{
    const quint32 token = QRandomGenerator::global()->generate();
    return QDir(folder).filePath(stem + QStringLiteral(".%1.").arg(token, 8, 16, QLatin1Char('0')) +
                                 QLatin1String(suffix));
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
    const QString prefix = TemporaryStem(folder.path(), target.fileName()) + u'.';
    const qsizetype length = prefix.size() + 8 + 4; // ".%08x.tmp" after the stem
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

// The file a save replaces: the end of the whole chain of links (a link to a
// link is followed to the real file), made absolute and canonical.
QString ResolveTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    if (info.exists() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    // A dangling chain: follow it by hand to the name the new file gets.
    QString path = fileName;
    for (int hop = 0; hop < 40 && info.isSymLink(); ++hop) {
        path = info.symLinkTarget();
        info = QFileInfo(path);
    }
    return path;
}

#ifdef Q_OS_UNIX
bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of the bytes at the descriptor's position; a short write is
// continued, so that the error reported is the system's (ENOSPC), never an
// empty reason.
bool WriteFully(int fd, const char *data, qint64 count)
{
    while (count > 0) {
        const ssize_t done = ::write(fd, data, size_t(std::min<qint64>(count, 1 << 30)));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        count -= done;
    }
    return true;
}

// Copies everything of one descriptor into another from their starts and
// cuts the target to that size; false with errno set on failure. The write
// fault of the tests applies through countWrite.
template <class CountWrite> bool CopyContent(int from, int to, CountWrite countWrite)
{
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0)
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        const qint64 allowed = countWrite(qint64(got));
        if (!WriteFully(to, buffer.constData(), allowed))
            return false;
        if (allowed < got) {
            errno = ENOSPC;
            return false;
        }
        total += got;
    }
    return ::ftruncate(to, total) == 0 && ::fsync(to) == 0;
}
#endif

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

    // Writing through links replaces the file at the end of the chain, not a link.
    m_targetPath = ResolveTarget(fileName);
    const QFileInfo target(m_targetPath);
    if (!fileName.isEmpty() && target.isDir())
        throw EBRKFileError(fileName, SystemErrorText(EISDIR));
    if (fileName.isEmpty())
        throw EBRKFileError(fileName, SystemErrorText(ENOENT));

    const QString folder = target.absolutePath();
    const QString stem = TemporaryStem(folder, target.fileName());
    QString reason;
    if (!OpenTemporary(folder, stem, reason)) {
        // No temporary file beside the target (a folder the user cannot
        // write): a writable target can still be written in place, with the
        // new content collected in the system's temporary folder first.
        if (!target.exists() || !CanWriteInPlace() ||
            !OpenTemporary(QDir::tempPath(), TemporaryStem(QDir::tempPath(), target.fileName()), reason))
            throw EBRKFileError(fileName, reason);
        m_inPlace = true;
        return;
    }
#ifdef Q_OS_UNIX
    // Replacing gives the file the saver's owner and group and a new inode:
    // a shared file would change hands and its hard links would keep the old
    // content. Such a file is written in place when it can be.
    struct stat existing {};
    struct stat created {};
    if (target.exists() && ::stat(QFile::encodeName(m_targetPath).constData(), &existing) == 0 &&
        ::fstat(m_file->handle(), &created) == 0 &&
        (existing.st_uid != created.st_uid || existing.st_gid != created.st_gid || existing.st_nlink > 1) &&
        CanWriteInPlace()) {
        m_inPlace = true;
        return;
    }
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

bool TBRKFileStream::CanWriteInPlace() const
{
#ifdef Q_OS_UNIX
    struct stat info {};
    const QByteArray path = QFile::encodeName(m_targetPath);
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.constData(), W_OK) == 0;
#else
    return false;
#endif
}

bool TBRKFileStream::OpenTemporary(const QString &folder, const QString &stem, QString &reason)
{
    for (int attempt = 0;; ++attempt) {
        m_file = std::make_unique<QFile>(TemporaryNameIn(folder, stem, "tmp"));
        if (!m_file->open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Another file of that name (a leftover or a concurrent save): try
            // another name; anything else is the folder's fault.
            reason = m_file->errorString();
            const bool taken = QFile::exists(m_file->fileName());
            m_file.reset();
            if (!taken || attempt >= 16)
                return false;
            continue;
        }
#ifdef Q_OS_UNIX
        // Marks the temporary file as in use until it is committed or
        // discarded (see RemoveStaleTemporaries); the lock goes with the
        // process. Another save's sweep may have found the file between its
        // creation and this lock and removed it: then the name no longer
        // leads to this file, and another one is made.
        struct stat opened {};
        struct stat named {};
        if (::flock(m_file->handle(), LOCK_EX) == 0 && ::fstat(m_file->handle(), &opened) == 0 &&
            ::stat(QFile::encodeName(m_file->fileName()).constData(), &named) == 0 && SameFile(opened, named))
            return true;
        m_file->close();
        m_file.reset();
        if (attempt >= 16) {
            reason = SystemErrorText(EAGAIN);
            return false;
        }
#else
        return true;
#endif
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
    if (m_inPlace) {
        WriteInPlace();
        return;
    }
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

void TBRKFileStream::WriteInPlace()
{
#ifdef Q_OS_UNIX
    const QString temporary = m_file->fileName();
    auto finish = [&] {
        m_file->close();
        QFile::remove(temporary);
        m_committed = true;
    };
    auto fail = [&](const QString &message) {
        finish();
        throw EBRKStreamError(message);
    };
    const QByteArray targetPath = QFile::encodeName(m_targetPath);
    const int target = ::open(targetPath.constData(), O_RDWR | O_CLOEXEC);
    if (target < 0)
        fail(QStringLiteral("Cannot save file \"%1\". %2").arg(m_fileName, SystemErrorText(errno)));
    // The previous content is kept first, beside the file when the folder
    // allows it, else in the temporary folder: a write that breaks off is
    // undone from it, and should even that fail the copy stays.
    const QFileInfo info(m_targetPath);
    QString copyPath;
    int copy = -1;
    for (const QString &folder : {info.absolutePath(), QDir::tempPath()}) {
        for (int attempt = 0; attempt < 16 && copy < 0; ++attempt) {
            copyPath = TemporaryNameIn(folder, TemporaryStem(folder, info.fileName()), "orig");
            copy =
                ::open(QFile::encodeName(copyPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (copy < 0 && errno != EEXIST)
                break;
        }
        if (copy >= 0)
            break;
    }
    auto unlimited = [](qint64 count) { return count; };
    if (copy < 0 || !CopyContent(target, copy, unlimited)) {
        const int error = errno;
        if (copy >= 0) {
            ::close(copy);
            QFile::remove(copyPath);
        }
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". No copy of its content could be kept: %2")
                 .arg(m_fileName, SystemErrorText(error)));
    }
    auto faultable = [this](qint64 count) {
        const qint64 limit = g_writeFaultAfter.load();
        const qint64 allowed = limit < 0 ? count : std::clamp<qint64>(limit - m_written, 0, count);
        m_written += allowed;
        return allowed;
    };
    if (!CopyContent(m_file->handle(), target, faultable)) {
        const QString reason = SystemErrorText(errno);
        const bool restored = CopyContent(copy, target, unlimited);
        ::close(target);
        ::close(copy);
        if (restored) {
            QFile::remove(copyPath);
            fail(QStringLiteral("Cannot save file \"%1\". %2").arg(m_fileName, reason));
        }
        fail(QStringLiteral("Cannot save file \"%1\". %2 Its previous content is kept in \"%3\".")
                 .arg(m_fileName, reason, copyPath));
    }
    ::close(target);
    ::close(copy);
    QFile::remove(copyPath);
    finish();
    RemoveStaleTemporaries(m_targetPath);
#endif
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
    // A short write (a disk that is filling up) is continued: the write that
    // then fails gives the system's reason, ENOSPC, not an empty one.
    const char *data = static_cast<const char *>(buffer);
    for (qint64 done = 0; done < allowed;) {
        const qint64 written = m_file->write(data + done, allowed - done);
        if (written <= 0) {
            m_failed = true;
            RaiseStreamError(QStringLiteral("write"));
        }
        done += written;
        m_written += written;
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
