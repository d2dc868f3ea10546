#include "BRK.Utils.FileSystem.Recovery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char kJournalHeader[] = "OBLU in-place save journal 1";

QMutex g_folderMutex;
QString g_folderForTesting;

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_UNIX
// The longest file name the folder's file system takes, in bytes.
qsizetype NameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}

// A folder that only this user may enter: created so, or one of this user's
// that is closed to others (a wider one is closed, as it is the user's own).
bool EnsurePrivateFolder(const QString &folder, QString &reason)
{
    const QByteArray path = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        // Named, since the user sees this under the name of the file saved.
        reason = QCoreApplication::translate("TBRKSaveRecovery",
                                             "The folder \"%1\" for the copies of a save cannot be made. %2")
                     .arg(folder, SystemErrorText(errno));
        return false;
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        reason = SystemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        reason =
            QCoreApplication::translate("TBRKSaveRecovery", "The folder \"%1\" does not belong to this user.")
                .arg(folder);
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        reason = SystemErrorText(errno);
        return false;
    }
    return true;
}

void SyncFolderOf(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
#endif

QByteArray PathField(const QString &path)
{
    return QFile::encodeName(path).toHex();
}

QString PathFromField(const QByteArray &field)
{
    return QFile::decodeName(QByteArray::fromHex(field));
}

QString SaveFolderPath()
{
    {
        const QMutexLocker lock(&g_folderMutex);
        if (!g_folderForTesting.isEmpty())
            return g_folderForTesting;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/oblu-lang-editor/saves");
}

} // namespace

QString BRKSaveJournalFolder(QString *reason)
{
    QString folder = SaveFolderPath();
    if (folder.isEmpty()) {
        if (reason)
            *reason = QCoreApplication::translate("TBRKSaveRecovery", "The user has no data folder.");
        return QString();
    }
#ifdef Q_OS_UNIX
    QString why;
    if (!EnsurePrivateFolder(folder, why)) {
        if (reason)
            *reason = why;
        return QString();
    }
#endif
    return folder;
}

void BRKSetSaveJournalFolderForTesting(const QString &folder)
{
    const QMutexLocker lock(&g_folderMutex);
    g_folderForTesting = folder;
}

namespace BRKSaveJournal {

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

QString TemporaryStem(const QString &folder, const QString &fileName)
{
#ifdef Q_OS_UNIX
    // The longest name made from the stem is the kept copy's: ".%08x.orig".
    const qsizetype room = NameLimit(folder) - 14;
    const QByteArray whole = QFile::encodeName(fileName);
    if (whole.size() <= room)
        return fileName;
    // Two long names that start alike must not share their temporary files
    // and journal (a save of one would sweep the other's kept copy, or write
    // its journal over the other's): a cut name ends with a mark of the
    // whole one, "~" and 8 hexadecimal digits.
    const QString mark =
        u'~' + QString::fromLatin1(QCryptographicHash::hash(whole, QCryptographicHash::Sha1).toHex().left(8));
    QString stem = fileName;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room - mark.size()) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + mark;
#else
    Q_UNUSED(folder);
    return fileName;
#endif
}

QString TPlace::JournalPath() const
{
    return QDir(Folder).filePath(Stem + QStringLiteral(".journal"));
}

TPlace BesideTarget(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString folder = target.absolutePath();
    return {folder, TemporaryStem(folder, target.fileName())};
}

TPlace InSaveFolder(const QString &folder, const QString &targetPath)
{
    // The target's whole path names its files there: one user saves files of
    // the same name in many folders.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(targetPath).absoluteFilePath()),
                                 QCryptographicHash::Sha1)
            .toHex();
    return {folder, QString::fromLatin1(hash)};
}

QList<TPlace> PlacesOf(const QString &targetPath)
{
    QList<TPlace> places{BesideTarget(targetPath)};
    // Looking is no reason to create the save folder.
    const QString folder = SaveFolderPath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        places.append(InSaveFolder(folder, targetPath));
    return places;
}

bool WriteJournal(const QString &path, const TRecord &record)
{
#ifdef Q_OS_UNIX
    QByteArray text = kJournalHeader;
    text += "\ntarget=" + PathField(record.Target);
    text += "\ndevice=" + QByteArray::number(record.Device);
    text += "\ninode=" + QByteArray::number(record.Inode);
    text += "\ncopy=" + PathField(record.Copy);
    text += "\nsize=" + QByteArray::number(record.Size);
    text += "\nsha1=" + record.Checksum.toHex();
    // A journal cut short by a kill lacks this line and counts as none: it was
    // being written before the file was touched.
    text += "\nend\n";
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = WriteFully(fd, text.constData(), text.size()) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(QFile::encodeName(path).constData());
        errno = error;
        return false;
    }
    SyncFolderOf(path);
    return true;
#else
    Q_UNUSED(path);
    Q_UNUSED(record);
    return false;
#endif
}

namespace {

// The lines of a journal in their order: the header, the fields (each line
// starts with its name), the end line and the empty rest after it.
constexpr const char *kJournalLines[] = {
    kJournalHeader, "target=", "device=", "inode=", "copy=", "size=", "sha1=", "end", ""};
constexpr int kFieldCount = 6;

} // namespace

bool IsCutShort(const QByteArray &text)
{
    // A power cut before the journal's sync may leave its length without its
    // bytes: zeros.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; }))
        return true;
    // WriteJournal writes the lines in order and the end line last, so a
    // journal that a kill interrupted is a start of that text: every line but
    // the last is what it should be, and the last one is broken off.
    const QList<QByteArray> lines = text.split('\n');
    constexpr qsizetype kLast = qsizetype(std::size(kJournalLines)) - 1;
    if (lines.size() > kLast)
        return false;
    auto isField = [](qsizetype line) { return line >= 1 && line <= kFieldCount; };
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray expected = kJournalLines[i];
        if (isField(i) ? !lines[i].startsWith(expected) : lines[i] != expected)
            return false;
    }
    const qsizetype last = lines.size() - 1;
    const QByteArray expected = kJournalLines[last];
    return expected.startsWith(lines[last]) || (isField(last) && lines[last].startsWith(expected));
}

bool ReadJournal(const QString &path, TRecord &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 65536)
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() != qsizetype(std::size(kJournalLines)) || lines[0] != kJournalHeader ||
        lines[7] != kJournalLines[7] || !lines[8].isEmpty())
        return false;
    QByteArray values[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) {
        const char *name = kJournalLines[i + 1];
        if (!lines[i + 1].startsWith(name))
            return false;
        values[i] = lines[i + 1].mid(qsizetype(std::strlen(name)));
    }
    bool ok[3] = {};
    record.Target = PathFromField(values[0]);
    record.Device = values[1].toULongLong(&ok[0]);
    record.Inode = values[2].toULongLong(&ok[1]);
    record.Copy = PathFromField(values[3]);
    record.Size = values[4].toLongLong(&ok[2]);
    record.Checksum = QByteArray::fromHex(values[5]);
    return ok[0] && ok[1] && ok[2] && !record.Target.isEmpty() && !record.Copy.isEmpty() &&
           record.Checksum.size() == 20;
}

void RemoveSynced(const QString &path)
{
    if (QFile::remove(path)) {
#ifdef Q_OS_UNIX
        SyncFolderOf(path);
#endif
    }
}

#ifdef Q_OS_UNIX
bool WriteFully(int fd, const char *data, qint64 count)
{
    while (count > 0) {
        const ssize_t done = ::write(fd, data, size_t(std::min<qint64>(count, 1 << 30)));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write is continued, so that the error reported is the
        // system's (ENOSPC), never an empty reason.
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        count -= done;
    }
    return true;
}

bool CopyContent(int from, int to, const std::function<qint64(qint64)> &allow, QCryptographicHash *hash,
                 const std::function<void()> &afterFirstChunk)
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
        if (hash)
            hash->addData(QByteArrayView(buffer.constData(), got));
        const qint64 allowed = allow ? allow(qint64(got)) : qint64(got);
        if (!WriteFully(to, buffer.constData(), allowed))
            return false;
        if (allowed < got) {
            errno = ENOSPC;
            return false;
        }
        if (total == 0 && afterFirstChunk)
            afterFirstChunk();
        total += got;
    }
    return ::ftruncate(to, total) == 0 && ::fsync(to) == 0;
}

namespace {

// The checksum and size of a whole copy, as its journal has them.
bool CopyIsWhole(int copy, const TRecord &record)
{
    struct stat info {};
    if (::fstat(copy, &info) != 0 || info.st_size != record.Size || ::lseek(copy, 0, SEEK_SET) < 0)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(copy, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), got));
    }
    return hash.result() == record.Checksum;
}

} // namespace

TBRKSaveRecovery RecoverLocked(int target, const QString &targetPath, const QString &shownName)
{
    TBRKSaveRecovery result;
    for (const TPlace &place : PlacesOf(targetPath)) {
        const QString journal = place.JournalPath();
        if (!QFileInfo::exists(journal))
            continue;
        TRecord record;
        if (!ReadJournal(journal, record)) {
            QFile file(journal);
            if (file.open(QIODevice::ReadOnly) && file.size() <= 65536 && IsCutShort(file.readAll())) {
                // Cut short by a kill while it was written: the file had not
                // been touched yet.
                RemoveSynced(journal);
                continue;
            }
            // Complete but not a journal that can be trusted (damaged, or
            // written by something else): the file may be torn, and only the
            // user can tell. The journal stays for a look.
            result.State = TBRKSaveRecovery::TState::Failed;
            result.Message =
                QCoreApplication::translate(
                    "TBRKSaveRecovery",
                    "The last save of \"%1\" was interrupted, and its journal \"%2\" cannot be read. "
                    "The file may be incomplete.")
                    .arg(shownName, journal);
            return result;
        }
        // A journal of another file whose name was cut to the same stem.
        if (record.Target != targetPath)
            continue;
        result.CopyPath = record.Copy;
        struct stat info {};
        if (::fstat(target, &info) != 0 || quint64(info.st_dev) != record.Device ||
            quint64(info.st_ino) != record.Inode) {
            // Another program replaced the file since: what it holds now is
            // not the torn content, and the copy is of an older file. The
            // user is told where it is, so it leaves the names a later save
            // sweeps as leftovers (".orig"): it becomes ".kept".
            QString kept = record.Copy;
            if (kept.endsWith(QStringLiteral(".orig"))) {
                kept.chop(4);
                kept += QStringLiteral("kept");
                if (::rename(QFile::encodeName(record.Copy).constData(),
                             QFile::encodeName(kept).constData()) == 0)
                    record.Copy = kept;
            }
            result.CopyPath = record.Copy;
            RemoveSynced(journal);
            result.State = TBRKSaveRecovery::TState::Kept;
            result.Message = QCoreApplication::translate(
                                 "TBRKSaveRecovery",
                                 "The last save of \"%1\" was interrupted, and the file has been replaced "
                                 "since. Its content before that save is kept in \"%2\".")
                                 .arg(shownName, record.Copy);
            return result;
        }
        const int copy = ::open(QFile::encodeName(record.Copy).constData(), O_RDONLY | O_CLOEXEC);
        QString reason;
        // The system's reason when the copy cannot be opened or written back.
        if (copy >= 0 && !CopyIsWhole(copy, record))
            reason = QCoreApplication::translate("TBRKSaveRecovery", "The copy is not whole.");
        else if (copy < 0 || !CopyContent(copy, target))
            reason = SystemErrorText(errno);
        if (copy >= 0)
            ::close(copy);
        if (!reason.isEmpty()) {
            result.State = TBRKSaveRecovery::TState::Failed;
            result.Message =
                QCoreApplication::translate(
                    "TBRKSaveRecovery",
                    "The last save of \"%1\" was interrupted, and its previous content could not be "
                    "restored from \"%2\": %3 The file may be incomplete; the copy is kept.")
                    .arg(shownName, record.Copy, reason);
            return result;
        }
        // The journal goes first: a kill between the two leaves a copy that
        // the next save sweeps, never a journal without its copy.
        RemoveSynced(journal);
        RemoveSynced(record.Copy);
        result.State = TBRKSaveRecovery::TState::Restored;
        result.Message =
            QCoreApplication::translate(
                "TBRKSaveRecovery", "The last save of \"%1\" was interrupted. Its previous content, kept in "
                                    "\"%2\", has been restored.")
                .arg(shownName, record.Copy);
        return result;
    }
    return result;
}
#endif

} // namespace BRKSaveJournal

TBRKSaveRecovery BRKRecoverInterruptedSave(const QString &fileName)
{
#ifdef Q_OS_UNIX
    const QString targetPath = BRKSaveJournal::ResolveTarget(fileName);
    bool journal = false;
    for (const BRKSaveJournal::TPlace &place : BRKSaveJournal::PlacesOf(targetPath))
        journal = journal || QFileInfo::exists(place.JournalPath());
    if (!journal)
        return {};
    const int target = ::open(QFile::encodeName(targetPath).constData(), O_RDWR | O_CLOEXEC);
    if (target < 0) {
        TBRKSaveRecovery result;
        result.State = TBRKSaveRecovery::TState::Failed;
        result.Message =
            QCoreApplication::translate(
                "TBRKSaveRecovery", "The last save of \"%1\" was interrupted, and the file cannot be written "
                                    "to restore it: %2 The file may be incomplete.")
                .arg(fileName, SystemErrorText(errno));
        return result;
    }
    // A save in flight holds this lock to its end: its journal is not a
    // leftover.
    if (::flock(target, LOCK_EX | LOCK_NB) != 0) {
        ::close(target);
        return {};
    }
    TBRKSaveRecovery result = BRKSaveJournal::RecoverLocked(target, targetPath, fileName);
    ::close(target);
    return result;
#else
    Q_UNUSED(fileName);
    return {};
#endif
}
