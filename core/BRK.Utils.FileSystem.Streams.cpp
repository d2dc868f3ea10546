#include "BRK.Utils.FileSystem.Streams.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.Recovery.h"

#include <QCryptographicHash>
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
std::atomic<TBRKReadHook> g_readHook{nullptr};

#ifdef Q_OS_UNIX
// Only a regular file is read: a pipe or a device would read as empty or
// without end, and opening a pipe nobody writes to would wait for ever, so the
// open does not wait and the file's kind decides. (oblu-lang-tool takes pipes
// and devices in itself, once, and hands their copy on.)
std::unique_ptr<QFile> OpenRegularFileForReading(const QString &fileName)
{
    const QByteArray native = QFile::encodeName(fileName);
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EBRKFileError(fileName,
                            QString::fromLocal8Bit(std::strerror(native.isEmpty() ? ENOENT : errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        throw EBRKFileError(fileName, S_ISDIR(info.st_mode) ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                      : info.st_mode != 0
                                          ? QStringLiteral("It is no regular file but a pipe or a device.")
                                          : QString::fromLocal8Bit(std::strerror(error)));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EBRKFileError(fileName, file->errorString());
    }
    return file;
}
#endif
std::atomic<TBRKSaveStepHook> g_saveStepHook{nullptr};

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

using BRKSaveJournal::TemporaryStem;

// A test's kill point: the step of the save that was just completed.
void SaveStep(const char *step)
{
    if (const TBRKSaveStepHook hook = g_saveStepHook.load())
        hook(step);
}

// The temporary file lives beside the target, so the final rename stays on
// one file system and is atomic.
QString TemporaryNameIn(const QString &folder, const QString &stem, const char *suffix)
{
    const quint32 token = QRandomGenerator::global()->generate();
    return QDir(folder).filePath(stem + QStringLiteral(".%1.").arg(token, 8, 16, QLatin1Char('0')) +
                                 QLatin1String(suffix));
}

#ifdef Q_OS_UNIX
bool IsToken(QStringView token)
{
    return std::all_of(token.begin(), token.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// A process that dies while it saves (killed, power cut) leaves its
// temporary file, and an in-place save its kept copy, behind, and nobody
// else would ever remove them: the next successful save of the same target
// does, in both places its saves use. A save holds an exclusive lock on each
// of these files from creation to commit or discard, so one of this target
// that can be locked belongs to no running save any more.
void RemoveStaleFilesIn(const BRKSaveJournal::TPlace &place)
{
    const QDir folder(place.Folder);
    const QString prefix = place.Stem + u'.';
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // ".%08x.tmp" or ".%08x.orig" after the stem.
        if (!name.startsWith(prefix) || name.size() < prefix.size() + 12 ||
            !IsToken(QStringView(name).sliced(prefix.size(), 8)) || name[prefix.size() + 8] != u'.')
            continue;
        const QStringView suffix = QStringView(name).sliced(prefix.size() + 9);
        if (suffix != u"tmp" && suffix != u"orig")
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// After a save that left the target whole: every journal of it is obsolete.
// The in-place save removes them under its lock on the target; a rename gave
// the target a new file that no journal can name.
void RemoveObsoleteJournal(const BRKSaveJournal::TPlace &place, const QString &targetPath)
{
    const QString journal = place.JournalPath();
    BRKSaveJournal::TRecord record;
    if (QFileInfo::exists(journal) &&
        (!BRKSaveJournal::ReadJournal(journal, record) || record.Target == targetPath))
        BRKSaveJournal::RemoveSynced(journal);
}
#endif

void RemoveStaleTemporaries(const QString &targetPath)
{
#ifdef Q_OS_UNIX
    for (const BRKSaveJournal::TPlace &place : BRKSaveJournal::PlacesOf(targetPath)) {
        RemoveObsoleteJournal(place, targetPath);
        RemoveStaleFilesIn(place);
    }
#else
    Q_UNUSED(targetPath);
#endif
}

#ifdef Q_OS_UNIX
bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The group a new file in the folder gets: the folder's own where it hands
// it down (set-group-ID), else the saver's.
gid_t NewFileGroup(const QString &folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_mode & S_ISGID) != 0)
        return info.st_gid;
    return ::getegid();
}
#endif

} // namespace

void BRKSetReadHookForTesting(TBRKReadHook hook)
{
    g_readHook.store(hook);
}

void BRKSetWriteFaultForTesting(qint64 failAfterBytes)
{
    g_writeFaultAfter.store(failAfterBytes < 0 ? -1 : failAfterBytes);
}

void BRKSetSaveStepHookForTesting(TBRKSaveStepHook hook)
{
    g_saveStepHook.store(hook);
}

TBRKFileStream::TBRKFileStream(const QString &fileName, TBRKFileMode mode)
    : m_fileName(fileName), m_targetPath(fileName), m_mode(mode)
{
    if (mode == TBRKFileMode::Read) {
        if (!fileName.isEmpty() && QFileInfo(fileName).isDir())
            throw EBRKFileError(fileName, SystemErrorText(EISDIR));
#ifdef Q_OS_UNIX
        m_file = OpenRegularFileForReading(fileName);
#else
        m_file = std::make_unique<QFile>(fileName);
        if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw EBRKFileError(fileName, m_file->errorString());
#endif
        return;
    }

    // Writing through links replaces the file at the end of the chain, not a link.
    m_targetPath = BRKSaveJournal::ResolveTarget(fileName);
    const QFileInfo target(m_targetPath);
    if (!fileName.isEmpty() && target.isDir())
        throw EBRKFileError(fileName, SystemErrorText(EISDIR));
    if (fileName.isEmpty())
        throw EBRKFileError(fileName, SystemErrorText(ENOENT));
    OpenForSave(target);
    SaveStep("temporary-created");
}

void TBRKFileStream::OpenForSave(const QFileInfo &target)
{
    const QString folder = target.absolutePath();
    const QString stem = TemporaryStem(folder, target.fileName());
    QString reason;
#ifdef Q_OS_UNIX
    // The temporary file has the target's permissions from its creation on,
    // so that the content is never open to more users than the file is: the
    // target's own mode for the file that replaces it, the owner's part alone
    // for the temporary files of an in-place save (they belong to the saver,
    // who may be neither the file's owner nor in its group). A new file gets
    // the default permissions.
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(m_targetPath).constData(), &existing) == 0;
    const mode_t targetMode = exists ? (existing.st_mode & 0777) : 0666;
    const mode_t ownerMode = (targetMode & 0700) | 0600;
    // Replacing gives the file the saver's owner and group and a new inode:
    // a shared file would change hands and its hard links would keep the old
    // content. Such a file is written in place when it can be.
    const bool shared = exists && (existing.st_nlink > 1 || existing.st_uid != ::geteuid() ||
                                   existing.st_gid != NewFileGroup(folder));
    const bool inPlace = shared && CanWriteInPlace();
    if (!OpenTemporary(folder, stem, inPlace ? ownerMode : targetMode, exists, reason)) {
        // No temporary file beside the target (a folder the user cannot
        // write): a writable target can still be written in place, with the
        // new content collected in the user's own save folder first - never
        // in a folder that other users can read.
        if (!exists || !CanWriteInPlace())
            throw EBRKFileError(m_fileName, reason);
        const QString saves = BRKSaveJournalFolder(&reason);
        if (saves.isEmpty() || !OpenTemporary(saves, BRKSaveJournal::InSaveFolder(saves, m_targetPath).Stem,
                                              ownerMode, true, reason))
            throw EBRKFileError(m_fileName, reason);
        m_inPlace = true;
        m_inSaveFolder = true;
        return;
    }
    if (inPlace) {
        m_inPlace = true;
        return;
    }
    // The guess of the new file's owner and group can miss (a file system
    // that maps them): the file made tells.
    struct stat created {};
    if (exists && ::fstat(m_file->handle(), &created) == 0 &&
        (existing.st_uid != created.st_uid || existing.st_gid != created.st_gid) && CanWriteInPlace()) {
        ::fchmod(m_file->handle(), ownerMode);
        m_inPlace = true;
    }
#else
    if (!OpenTemporary(folder, stem, 0, false, reason))
        throw EBRKFileError(m_fileName, reason);
    if (target.exists())
        m_file->setPermissions(QFile::permissions(m_targetPath));
#endif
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

bool TBRKFileStream::OpenTemporary(const QString &folder, const QString &stem, unsigned mode, bool exactMode,
                                   QString &reason)
{
    for (int attempt = 0;; ++attempt) {
        const QString path = TemporaryNameIn(folder, stem, "tmp");
#ifdef Q_OS_UNIX
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (fd < 0) {
            // Another file of that name (a leftover or a concurrent save): try
            // another name; anything else is the folder's fault.
            reason = SystemErrorText(errno);
            if (errno != EEXIST || attempt >= 16)
                return false;
            continue;
        }
        // The mask of the process only narrows the mode; the target's own
        // bits are put back, never more.
        if (exactMode)
            ::fchmod(fd, mode_t(mode));
        m_file = std::make_unique<QFile>();
        if (!m_file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            reason = m_file->errorString();
            m_file.reset();
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return false;
        }
        m_temporaryPath = path;
        // Marks the temporary file as in use until it is committed or
        // discarded (see RemoveStaleTemporaries); the lock goes with the
        // process. Another save's sweep may have found the file between its
        // creation and this lock and removed it: then the name no longer
        // leads to this file, and another one is made.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
            ::stat(QFile::encodeName(path).constData(), &named) == 0 && SameFile(opened, named))
            return true;
        m_file->close();
        m_file.reset();
        m_temporaryPath.clear();
        if (attempt >= 16) {
            reason = SystemErrorText(EAGAIN);
            return false;
        }
#else
        Q_UNUSED(mode);
        Q_UNUSED(exactMode);
        m_file = std::make_unique<QFile>(path);
        if (!m_file->open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            reason = m_file->errorString();
            const bool taken = QFile::exists(path);
            m_file.reset();
            if (!taken || attempt >= 16)
                return false;
            continue;
        }
        m_temporaryPath = path;
        return true;
#endif
    }
}

TBRKFileStream::~TBRKFileStream()
{
    if (m_mode == TBRKFileMode::Create && !m_committed && m_file) {
        m_file->close();
        QFile::remove(m_temporaryPath);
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
    SaveStep("temporary-written");
    if (m_inPlace) {
        WriteInPlace();
        return;
    }
    const QString temporary = m_temporaryPath;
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
    SaveStep("replaced");
    RemoveStaleTemporaries(m_targetPath);
}

// The order of an in-place save, so that a kill at any moment leaves either
// the file untouched or a journal that makes the next open restore it:
// 1. the new content is whole in the temporary file (Commit synced it);
// 2. a copy of the previous content is kept and synced;
// 3. the journal naming the file and the copy is written and synced;
// 4. the new content is copied over the file, which is cut and synced;
// 5. the journal is removed - from here on the save is complete -, then
//    the copy and the temporary file.
// The whole commit holds an exclusive flock on the file, which an open's
// repair (BRKRecoverInterruptedSave) respects.
void TBRKFileStream::WriteInPlace()
{
#ifdef Q_OS_UNIX
    const QString temporary = m_temporaryPath;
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
    if (::flock(target, LOCK_EX) != 0) {
        const int error = errno;
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". %2").arg(m_fileName, SystemErrorText(error)));
    }
    // A save killed earlier may have left the file torn: it is put back
    // first, so that the copy kept below is of whole content.
    const TBRKSaveRecovery earlier = BRKSaveJournal::RecoverLocked(target, m_targetPath, m_fileName);
    if (earlier.State == TBRKSaveRecovery::TState::Failed) {
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". %2").arg(m_fileName, earlier.Message));
    }

    // 2. The previous content is kept where the journal goes: beside the
    // file, or in the user's save folder when the file's folder is closed.
    const BRKSaveJournal::TPlace place =
        m_inSaveFolder ? BRKSaveJournal::InSaveFolder(QFileInfo(temporary).absolutePath(), m_targetPath)
                       : BRKSaveJournal::BesideTarget(m_targetPath);
    QString copyPath;
    int copy = -1;
    for (int attempt = 0; attempt < 16 && copy < 0; ++attempt) {
        copyPath = TemporaryNameIn(place.Folder, place.Stem, "orig");
        copy = ::open(QFile::encodeName(copyPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy < 0 && errno != EEXIST)
            break;
    }
    // Locked as the temporary file is, so that another save's sweep leaves it.
    QCryptographicHash checksum(QCryptographicHash::Sha1);
    struct stat before {};
    const bool kept =
        copy >= 0 && ::flock(copy, LOCK_EX) == 0 &&
        BRKSaveJournal::CopyContent(target, copy, {}, &checksum, [] { SaveStep("keeping-copy"); }) &&
        ::fstat(target, &before) == 0;
    if (!kept) {
        const int error = errno;
        if (copy >= 0) {
            ::close(copy);
            QFile::remove(copyPath);
        }
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". No copy of its content could be kept: %2")
                 .arg(m_fileName, SystemErrorText(error)));
    }
    SaveStep("copy-kept");

    // 3. The journal.
    BRKSaveJournal::TRecord record;
    record.Target = m_targetPath;
    record.Device = quint64(before.st_dev);
    record.Inode = quint64(before.st_ino);
    record.Copy = copyPath;
    record.Size = qint64(before.st_size);
    record.Checksum = checksum.result();
    const QString journal = place.JournalPath();
    if (!BRKSaveJournal::WriteJournal(journal, record)) {
        const int error = errno;
        ::close(copy);
        QFile::remove(copyPath);
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". No journal of the save could be written: %2")
                 .arg(m_fileName, SystemErrorText(error)));
    }
    SaveStep("journal-written");

    // 4. Over the file.
    auto faultable = [this](qint64 count) {
        const qint64 limit = g_writeFaultAfter.load();
        const qint64 allowed = limit < 0 ? count : std::clamp<qint64>(limit - m_written, 0, count);
        m_written += allowed;
        return allowed;
    };
    if (!BRKSaveJournal::CopyContent(m_file->handle(), target, faultable, nullptr,
                                     [] { SaveStep("overwriting"); })) {
        const QString reason = SystemErrorText(errno);
        const bool restored = BRKSaveJournal::CopyContent(copy, target);
        ::close(copy);
        if (restored) {
            BRKSaveJournal::RemoveSynced(journal);
            QFile::remove(copyPath);
            ::close(target);
            fail(QStringLiteral("Cannot save file \"%1\". %2").arg(m_fileName, reason));
        }
        // The journal stays: the next open of the file restores it.
        ::close(target);
        fail(QStringLiteral("Cannot save file \"%1\". %2 Its previous content is kept in \"%3\" and is "
                            "restored when the file is opened next.")
                 .arg(m_fileName, reason, copyPath));
    }
    SaveStep("overwritten");

    // 5. Complete.
    BRKSaveJournal::RemoveSynced(journal);
    SaveStep("journal-removed");
    ::close(copy);
    QFile::remove(copyPath);
    finish();
    RemoveStaleTemporaries(m_targetPath);
    ::close(target);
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
    if (const TBRKReadHook hook = g_readHook.load())
        hook(m_fileName, m_file->pos());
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
