#pragma once
// Interrupted in-place saves and their repair.
//
// A file that cannot be replaced by a rename (see TBRKFileStream) is written
// over in place. Before its first byte changes, the save keeps a whole copy of
// the previous content and then writes a journal that names the file and the
// copy (with the copy's size and checksum). The journal exists exactly while
// the file may be torn: a save that completes removes it and then its copies;
// a save that dies leaves it, and the next open of the file puts the kept
// content back whole (BRKRecoverInterruptedSave) and tells the user.
//
// Where they sit: beside the file ("NAME.journal", the copy
// "NAME.XXXXXXXX.orig") when its folder can be written; otherwise in the
// user's own save folder (BRKSaveJournalFolder(), mode 0700), named after a
// hash of the file's path. A journal in that folder is found only by the same
// user's next open, and a journal beside the file only through the name (or a
// link to it) the file was saved under, not through another hard link.
// Copies and journals are readable by their owner only.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QCryptographicHash;

struct TBRKSaveRecovery {
    enum class TState {
        None,     // no interrupted save of this file
        Restored, // its previous content was put back whole
        Kept,     // a copy of an earlier file of that name was found and kept
        Failed,   // the content could not be put back: the file may be torn
    };
    TState State = TState::None;
    QString Message;  // what to tell the user; empty for None
    QString CopyPath; // the kept copy, for Restored (removed since), Kept and Failed
};

// Looks for the journal of an interrupted in-place save of the file (a link
// is followed to the real file) and puts the kept content back. Does nothing
// while another process is saving the file. Never raises.
TBRKSaveRecovery BRKRecoverInterruptedSave(const QString &fileName);

// The user's own save folder ($XDG_DATA_HOME/oblu-lang-editor/saves), created
// with mode 0700 when missing; empty with the reason when it cannot be used
// (it is not a folder of this user, or it is open to others).
QString BRKSaveJournalFolder(QString *reason = nullptr);
// An empty folder goes back to the user's one.
void BRKSetSaveJournalFolderForTesting(const QString &folder);

// The parts the file streams build the in-place save from.
namespace BRKSaveJournal {

// The file a save replaces: the end of the whole chain of links (a link to a
// link is followed to the real file), made absolute and canonical.
QString ResolveTarget(const QString &fileName);

// The start of the temporary names of a target: its file name, cut (at a
// character boundary) so that the name with the token and ".orig" (14 bytes)
// stays within the file system's limit; a cut name ends with "~" and 8
// hexadecimal digits of the whole name's hash, so that two names that start
// alike get stems of their own.
QString TemporaryStem(const QString &folder, const QString &fileName);

// Where the copies and the journal of a target's save sit: beside it, or in
// the user's save folder under a hash of its path.
struct TPlace {
    QString Folder;
    QString Stem;
    QString JournalPath() const;
};
TPlace BesideTarget(const QString &targetPath);
TPlace InSaveFolder(const QString &folder, const QString &targetPath);
// Both places that may hold a journal of the target (the save folder's only
// when it is usable).
QList<TPlace> PlacesOf(const QString &targetPath);

struct TRecord {
    QString Target;
    quint64 Device = 0;
    quint64 Inode = 0;
    QString Copy;
    qint64 Size = 0;
    QByteArray Checksum; // SHA-1 of the copy's bytes
};
// Writes the journal whole and syncs it and its folder; false with errno set.
bool WriteJournal(const QString &path, const TRecord &record);
// False for a missing, unreadable or incomplete journal.
bool ReadJournal(const QString &path, TRecord &record);
// True for the text of a journal that a kill broke off while it was written
// (a start of a journal's text, empty too): its save had not touched the file
// yet. Text that is not such a start is damaged.
bool IsCutShort(const QByteArray &text);
// Removes the file and syncs its folder, so that the removal outlives a crash.
void RemoveSynced(const QString &path);

#ifdef Q_OS_UNIX
// Writes all of the bytes at the descriptor's position; false with errno set.
bool WriteFully(int fd, const char *data, qint64 count);
// Copies everything of one descriptor into another from their starts, cuts
// the target to that size and syncs it; false with errno set on failure.
// allow(n) says how many of the next n bytes may be written (the tests'
// write fault); hash, when given, sees every byte; afterFirstChunk runs once
// the first block is in the target (a test's kill point).
bool CopyContent(int from, int to, const std::function<qint64(qint64)> &allow = {},
                 QCryptographicHash *hash = nullptr, const std::function<void()> &afterFirstChunk = {});
// The repair of an interrupted save of targetPath whose descriptor the caller
// holds with an exclusive flock (the in-place save does before it keeps its
// own copy). shownName is the name the messages use.
TBRKSaveRecovery RecoverLocked(int target, const QString &targetPath, const QString &shownName);
#endif

} // namespace BRKSaveJournal
