// The repair of an in-place save that was killed while it wrote over the
// file: which journals and copies are trusted, what is put back and what is
// left alone, what the user is told, and what the next good save sweeps.
#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.Recovery.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "InterruptedSave.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <ostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace TestSupport;
using TState = TBRKSaveRecovery::TState;

namespace {

// Larger than one block of the copy, so that a restore that stops after its
// first block shows; the torn content is longer still, so that a restore
// that does not cut the file shows too.
QByteArray Previous()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < (3 << 20); ++i)
        bytes += "Common\\Key" + QByteArray::number(i) + "=Wert " + QByteArray::number(i * 7) + "\r\n";
    return bytes;
}

QByteArray Torn()
{
    return Previous().left(1 << 20) + QByteArray(3 << 20, '#');
}

quint64 InodeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return quint64(info.st_ino);
}

// The save folder of the user, here a folder of the test's own.
struct TSaveFolder {
    explicit TSaveFolder(const QString &path) : Path(path) { BRKSetSaveJournalFolderForTesting(path); }
    ~TSaveFolder() { BRKSetSaveJournalFolderForTesting(QString()); }
    QString Path;
};

// Holds an exclusive lock on a file, as a save in flight does.
struct TLock {
    explicit TLock(const QString &path)
        : Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(Fd, 0);
        EXPECT_EQ(::flock(Fd, LOCK_EX | LOCK_NB), 0);
    }
    ~TLock() { Release(); }
    void Release()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
    int Fd;
};

QString RestoredText(const QString &shown, const QString &copy)
{
    return QStringLiteral(
               "The last save of \"%1\" was interrupted. Its previous content, kept in \"%2\", has "
               "been restored.")
        .arg(shown, copy);
}

void SaveBytes(const QString &fileName, const QByteArray &bytes)
{
    std::unique_ptr<TBRKBufferedFileStream> stream = TryCreateFileForWriting(fileName);
    ASSERT_NE(stream, nullptr);
    stream->WriteAll(bytes);
    stream->Commit();
}

} // namespace

TEST(SaveRecovery, TheKeptContentIsPutBackWholeIntoTheSameFileAndTheUserIsTold)
{
    enum class TOpen { ByName, ThroughALink, WithAHardLink };
    struct Case {
        const char *What;
        TOpen Open;
        bool InSaveFolder;
    };
    const Case cases[] = {
        {"beside the file", TOpen::ByName, false},
        {"in the save folder", TOpen::ByName, true},
        {"opened through a link", TOpen::ThroughALink, false},
        {"a hard-linked file", TOpen::WithAHardLink, false},
        {"a hard-linked file, in the save folder", TOpen::WithAHardLink, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const TSaveFolder saves(dir.File(QStringLiteral("saves")));
        ASSERT_TRUE(QDir().mkpath(saves.Path));
        const QString file = dir.File(QStringLiteral("Deutsch (Schweiz).lng"));
        WriteBytes(file, "x");
        QString opened = file;
        const QString other = dir.File(QStringLiteral("other name.lng"));
        if (c.Open == TOpen::ThroughALink) {
            ASSERT_TRUE(QFile::link(file, other));
            opened = other;
        }
        if (c.Open == TOpen::WithAHardLink) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        }
        const quint64 inode = InodeOf(file);
        const TInterruptedSave save =
            LeaveInterruptedSave(opened, Previous(), Torn(), c.InSaveFolder ? saves.Path : QString());

        const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(opened);
        EXPECT_EQ(recovery.State, TState::Restored);
        EXPECT_EQ(recovery.Message, RestoredText(opened, save.Copy));
        EXPECT_EQ(recovery.CopyPath, save.Copy);
        EXPECT_TRUE(ReadBytes(file) == Previous());
        // Written back into the file, not replaced: its links see it.
        EXPECT_EQ(InodeOf(file), inode);
        if (c.Open == TOpen::WithAHardLink) {
            EXPECT_TRUE(ReadBytes(other) == Previous());
        }
        EXPECT_FALSE(QFileInfo::exists(save.Journal));
        EXPECT_FALSE(QFileInfo::exists(save.Copy));
        // Done once: the next open finds nothing to repair.
        EXPECT_EQ(BRKRecoverInterruptedSave(opened).State, TState::None);
    }
}

TEST(SaveRecovery, AFileWithoutJournalIsLeftAloneAndNoSaveFolderIsMade)
{
    TempDir dir;
    const TSaveFolder saves(dir.File(QStringLiteral("not yet/saves")));
    const QString file = dir.File(QStringLiteral("German.lng"));
    WriteBytes(file, "[File]\r\n");
    // A leftover copy without a journal is no interrupted save.
    WriteBytes(file + QStringLiteral(".0123abcd.orig"), "older");
    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
    EXPECT_EQ(recovery.State, TState::None);
    EXPECT_TRUE(recovery.Message.isEmpty());
    EXPECT_EQ(ReadBytes(file), "[File]\r\n");
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("not yet"))));
}

// A journal is written whole before the file is touched. One that a kill cut
// short says nothing about the file, which is still the previous one: it is
// dropped without a word. One that is complete but does not read as a journal
// (damaged on disk, written by something else) may stand for a torn file: the
// file is not opened, and the user is told where the journal is.
TEST(SaveRecovery, AJournalCutShortIsDroppedAndADamagedOneStopsTheOpen)
{
    TempDir reference;
    const QString model = reference.File(QStringLiteral("a.lng"));
    WriteBytes(model, "x");
    const QByteArray whole = ReadBytes(LeaveInterruptedSave(model, "previous", "torn").Journal);
    ASSERT_TRUE(whole.endsWith("\nend\n"));

    struct Case {
        QString What;
        QByteArray Journal;
        bool CutShort;
    };
    std::vector<Case> cases;
    // Every length a kill can leave while the journal is written.
    for (qsizetype size = 0; size < whole.size(); ++size)
        cases.push_back({QStringLiteral("cut after %1 bytes").arg(size), whole.left(size), true});
    auto changed = [&](const char *what, const std::function<void(QByteArray &)> &change) {
        QByteArray bytes = whole;
        change(bytes);
        cases.push_back({QString::fromLatin1(what), bytes, false});
    };
    changed("another header", [](QByteArray &b) { b.replace("journal 1", "journal 2"); });
    changed("a size that is no number", [](QByteArray &b) { b.replace("\nsize=", "\nsize=x"); });
    changed("a checksum one byte short", [](QByteArray &b) { b.replace(b.size() - 7, 2, QByteArray()); });
    changed("two fields swapped", [](QByteArray &b) {
        b.replace("\ndevice=", "\nDEVICE=").replace("\ninode=", "\ndevice=").replace("\nDEVICE=", "\ninode=");
    });
    changed("a line more", [](QByteArray &b) { b.replace("\nend\n", "\nmore=1\nend\n"); });
    changed("another last line", [](QByteArray &b) { b.replace("\nend\n", "\nend.\n"); });
    changed("text after the end", [](QByteArray &b) { b += "x"; });
    changed("bytes of another file", [](QByteArray &b) {
        b = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\xee') + "\nend\n";
    });
    changed("the end line alone", [](QByteArray &b) { b = "end\n"; });
    changed("a field misspelt before the break",
            [](QByteArray &b) { b = b.replace("\ntarget=", "\ntaget=").left(80); });
    changed("text that is no journal", [](QByteArray &b) { b = "[File]\r\nName=Deutsch"; });
    cases.push_back({QStringLiteral("zeros where its bytes were"), QByteArray(whole.size(), '\0'), true});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.What.toStdString());
        TempDir dir;
        const QString file = dir.File(QStringLiteral("a.lng"));
        WriteBytes(file, "x");
        const TInterruptedSave save = LeaveInterruptedSave(file, "previous", "torn");
        WriteBytes(save.Journal, c.Journal);

        const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
        // Nothing is restored from a journal that does not read whole.
        EXPECT_EQ(ReadBytes(file), "torn");
        EXPECT_EQ(ReadBytes(save.Copy), "previous");
        if (c.CutShort) {
            EXPECT_EQ(recovery.State, TState::None);
            EXPECT_TRUE(recovery.Message.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(save.Journal));
        } else {
            EXPECT_EQ(recovery.State, TState::Failed);
            EXPECT_EQ(
                recovery.Message,
                QStringLiteral("The last save of \"%1\" was interrupted, and its journal \"%2\" cannot be "
                               "read. The file may be incomplete.")
                    .arg(file, save.Journal));
            EXPECT_EQ(ReadBytes(save.Journal), c.Journal);
        }
    }
}

TEST(SaveRecovery, AJournalThatCannotBeOpenedStopsTheOpen)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("a.lng"));
    WriteBytes(file, "x");
    const TInterruptedSave save = LeaveInterruptedSave(file, "previous", "torn");
    ASSERT_TRUE(QFile::remove(save.Journal));
    ASSERT_TRUE(QDir().mkdir(save.Journal));
    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
    EXPECT_EQ(recovery.State, TState::Failed);
    EXPECT_TRUE(
        recovery.Message.contains(QStringLiteral("its journal \"%1\" cannot be read").arg(save.Journal)))
        << recovery.Message.toStdString();
    EXPECT_EQ(ReadBytes(file), "torn");
    EXPECT_TRUE(QFileInfo(save.Journal).isDir());
}

// The copy is restored only when it is the one the journal describes, to the
// byte; otherwise the file stays as it is, and so do journal and copy, for
// the user to look at.
TEST(SaveRecovery, ACopyThatIsNotTheOneOfTheJournalIsNotRestored)
{
    struct Case {
        const char *What;
        std::function<void(const QString &copy)> Damage;
        const char *Reason;
    };
    const Case cases[] = {
        {"missing", [](const QString &copy) { QFile::remove(copy); }, "No such file or directory"},
        {"a byte short", [](const QString &copy) { WriteBytes(copy, Previous().chopped(1)); },
         "The copy is not whole."},
        {"a byte more", [](const QString &copy) { WriteBytes(copy, Previous() + "\n"); },
         "The copy is not whole."},
        {"the same size, one byte other",
         [](const QString &copy) {
             QByteArray bytes = Previous();
             bytes[bytes.size() - 3] = 'X';
             WriteBytes(copy, bytes);
         },
         "The copy is not whole."},
        {"empty", [](const QString &copy) { WriteBytes(copy, QByteArray()); }, "The copy is not whole."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const QString file = dir.File(QStringLiteral("a.lng"));
        WriteBytes(file, "x");
        const TInterruptedSave save = LeaveInterruptedSave(file, Previous(), Torn());
        c.Damage(save.Copy);
        const QByteArray copyBefore = QFileInfo::exists(save.Copy) ? ReadBytes(save.Copy) : QByteArray();

        const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
        EXPECT_EQ(recovery.State, TState::Failed);
        EXPECT_EQ(recovery.Message,
                  QStringLiteral("The last save of \"%1\" was interrupted, and its previous "
                                 "content could not be restored from \"%2\": %3 The file may "
                                 "be incomplete; the copy is kept.")
                      .arg(file, save.Copy, QString::fromUtf8(c.Reason)));
        EXPECT_EQ(recovery.CopyPath, save.Copy);
        EXPECT_TRUE(ReadBytes(file) == Torn());
        EXPECT_TRUE(QFileInfo::exists(save.Journal));
        if (!copyBefore.isEmpty()) {
            EXPECT_TRUE(ReadBytes(save.Copy) == copyBefore);
        }
        // Still not trusted on the next open.
        EXPECT_EQ(BRKRecoverInterruptedSave(file).State, TState::Failed);
    }
}

// Another program put a new file under the name since the save was killed:
// that file is not the torn one and keeps its content; the copy is of the file
// before it, is kept, and the user is told where it is - once.
TEST(SaveRecovery, AFileReplacedSinceKeepsItsContentAndTheCopyIsNamed)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("a.lng"));
    WriteBytes(file, "x");
    const TInterruptedSave save = LeaveInterruptedSave(file, Previous(), Torn());
    const QString replacement = dir.File(QStringLiteral("new.lng"));
    WriteBytes(replacement, "[File]\r\nName=Neu\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);

    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
    EXPECT_EQ(recovery.State, TState::Kept);
    // The copy leaves the names of leftovers, which a later save sweeps.
    QString kept = save.Copy;
    kept.replace(QStringLiteral(".orig"), QStringLiteral(".kept"));
    EXPECT_EQ(recovery.Message,
              QStringLiteral("The last save of \"%1\" was interrupted, and the file has been "
                             "replaced since. Its content before that save is kept in \"%2\".")
                  .arg(file, kept));
    EXPECT_EQ(recovery.CopyPath, kept);
    EXPECT_EQ(ReadBytes(file), "[File]\r\nName=Neu\r\n");
    EXPECT_TRUE(ReadBytes(kept) == Previous());
    EXPECT_FALSE(QFileInfo::exists(save.Copy));
    EXPECT_FALSE(QFileInfo::exists(save.Journal));
    EXPECT_EQ(BRKRecoverInterruptedSave(file).State, TState::None);
    // The copy the user was told about outlives the next good save.
    SaveBytes(file, "new content");
    EXPECT_TRUE(ReadBytes(kept) == Previous());
}

// A save that is still writing holds its lock on the file: its journal is no
// leftover, and the open leaves file, journal and copy to it.
TEST(SaveRecovery, TheJournalOfASaveStillRunningIsLeftToIt)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("a.lng"));
    WriteBytes(file, "x");
    const TInterruptedSave save = LeaveInterruptedSave(file, Previous(), Torn());
    TLock running(file);
    const TBRKSaveRecovery whileRunning = BRKRecoverInterruptedSave(file);
    EXPECT_EQ(whileRunning.State, TState::None);
    EXPECT_TRUE(whileRunning.Message.isEmpty());
    EXPECT_TRUE(ReadBytes(file) == Torn());
    EXPECT_TRUE(QFileInfo::exists(save.Journal));
    EXPECT_TRUE(QFileInfo::exists(save.Copy));

    // The saver died with its lock: now it is a leftover.
    running.Release();
    EXPECT_EQ(BRKRecoverInterruptedSave(file).State, TState::Restored);
    EXPECT_TRUE(ReadBytes(file) == Previous());
}

// Long names are cut to the same stem, so the journal beside a file may be
// another file's: its copy is never written into this one.
TEST(SaveRecovery, TheJournalOfAnotherFileIsNotRestoredOverThisOne)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("a.lng"));
    const QString other = dir.File(QStringLiteral("a.lng and a longer name.lng"));
    WriteBytes(file, "x");
    WriteBytes(other, "x");
    TInterruptedSave save = LeaveInterruptedSave(other, "other file's copy", "other file torn");
    const QString journal = BRKSaveJournal::BesideTarget(BRKSaveJournal::ResolveTarget(file)).JournalPath();
    ASSERT_TRUE(QFile::rename(save.Journal, journal));
    WriteBytes(file, "this file");

    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(file);
    EXPECT_EQ(recovery.State, TState::None);
    EXPECT_EQ(ReadBytes(file), "this file");
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_EQ(ReadBytes(save.Copy), "other file's copy");
}

// A good save removes what killed saves of the same file left in both places
// its saves use: copies, temporary files and journals of that file - but no
// file of a save still running and nothing that only looks alike.
TEST(SaveRecovery, TheNextGoodSaveSweepsTheLeftoversOfKilledOnes)
{
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "replaced");
        TempDir dir;
        const TSaveFolder saves(dir.File(QStringLiteral("saves")));
        ASSERT_TRUE(QDir().mkpath(saves.Path));
        const QString file = dir.File(QStringLiteral("Deutsch.lng"));
        WriteBytes(file, "x");
        if (hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                             QFile::encodeName(dir.File(QStringLiteral("link.lng"))).constData()),
                      0);
        }
        const QString target = BRKSaveJournal::ResolveTarget(file);
        const QString hashed = BRKSaveJournal::InSaveFolder(saves.Path, target).Stem;
        // A journal of this file in the save folder, whose copy is whole.
        const TInterruptedSave earlier = LeaveInterruptedSave(file, "before", "torn", saves.Path);

        const QStringList swept = {
            QStringLiteral("Deutsch.lng.0123abcd.orig"),
            QStringLiteral("Deutsch.lng.89abcdef.tmp"),
            QStringLiteral("saves/%1.00000000.tmp").arg(hashed),
        };
        const QStringList kept = {
            QStringLiteral("Deutsch.lng.0123ABCD.orig"), // not a token of the saves
            QStringLiteral("Deutsch.lng.0123abc.orig"),  // one digit short
            QStringLiteral("Deutsch.lng.0123abcd.bak"),           QStringLiteral("Deutsch.lng.orig"),
            QStringLiteral("Deutsch.lngx.0123abcd.orig"),         QStringLiteral("Other.lng.0123abcd.orig"),
            QStringLiteral("Deutsch.lng.fedcba98.tmp"),           // a running save's
            QStringLiteral("saves/%1.fedcba98.orig").arg(hashed), // a running save's
        };
        for (const QString &name : swept + kept)
            WriteBytes(dir.File(name), "left");
        TLock runningTemporary(dir.File(kept[6]));
        TLock runningCopy(dir.File(kept[7]));

        SaveBytes(file, "new content");
        EXPECT_EQ(ReadBytes(file), "new content");
        for (const QString &name : swept)
            EXPECT_FALSE(QFileInfo::exists(dir.File(name))) << name.toStdString();
        for (const QString &name : kept)
            EXPECT_TRUE(QFileInfo::exists(dir.File(name))) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(earlier.Journal));
        EXPECT_FALSE(QFileInfo::exists(earlier.Copy));

        // Once the running save is gone, the next good save takes its files too.
        runningTemporary.Release();
        runningCopy.Release();
        SaveBytes(file, "newer content");
        EXPECT_FALSE(QFileInfo::exists(dir.File(kept[6])));
        EXPECT_FALSE(QFileInfo::exists(dir.File(kept[7])));
    }
}

// Names close to the file system's limit are cut for the names of the
// temporary files, copy and journal. Two names that start alike keep them
// apart: a save of one neither sweeps nor overwrites what an interrupted save
// of the other left, and the longest name still gets its kept copy.
TEST(SaveRecovery, LongNamesThatStartAlikeKeepTheirSavesApart)
{
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "replaced");
        TempDir dir;
        const QString start(245, u'n');
        const QString saved = dir.File(start + QStringLiteral("-one.lng"));
        const QString other = dir.File(start + QStringLiteral("-two.lng"));
        ASSERT_EQ(QFile::encodeName(QFileInfo(saved).fileName()).size(), 253);
        WriteBytes(saved, "old");
        WriteBytes(other, "x");
        if (hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(saved).constData(),
                             QFile::encodeName(dir.File(QStringLiteral("link.lng"))).constData()),
                      0);
        }
        const TInterruptedSave interrupted = LeaveInterruptedSave(other, "two before", "two torn");

        SaveBytes(saved, "new");
        EXPECT_EQ(ReadBytes(saved), "new");
        EXPECT_TRUE(QFileInfo::exists(interrupted.Copy));
        EXPECT_TRUE(QFileInfo::exists(interrupted.Journal));
        EXPECT_EQ(BRKRecoverInterruptedSave(other).State, TState::Restored);
        EXPECT_EQ(ReadBytes(other), "two before");
        const QStringList left = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), hardLinked ? 3 : 2) << left.join(u' ').toStdString();
    }
}

// One user saves files of one name in many closed folders, whose copies and
// journals all go to the save folder: each file's killed save is repaired
// from its own copy.
TEST(SaveRecovery, FilesOfOneNameInTwoFoldersKeepTheirSavesApartInTheSaveFolder)
{
    TempDir dir;
    const TSaveFolder saves(dir.File(QStringLiteral("saves")));
    ASSERT_TRUE(QDir().mkpath(saves.Path));
    const QString first = dir.File(QStringLiteral("one/Deutsch.lng"));
    const QString second = dir.File(QStringLiteral("two/Deutsch.lng"));
    ASSERT_TRUE(QDir().mkpath(dir.File(QStringLiteral("one"))));
    ASSERT_TRUE(QDir().mkpath(dir.File(QStringLiteral("two"))));
    WriteBytes(first, "x");
    WriteBytes(second, "x");
    const TInterruptedSave one = LeaveInterruptedSave(first, "one before", "one torn", saves.Path);
    const TInterruptedSave two = LeaveInterruptedSave(second, "two before", "two torn", saves.Path);
    EXPECT_NE(one.Journal, two.Journal);

    EXPECT_EQ(BRKRecoverInterruptedSave(first).State, TState::Restored);
    EXPECT_EQ(BRKRecoverInterruptedSave(second).State, TState::Restored);
    EXPECT_EQ(ReadBytes(first), "one before");
    EXPECT_EQ(ReadBytes(second), "two before");
}

// The save folder holds copies of the user's files: one others can enter is
// narrowed to the user alone, one made anew is the user's alone, and a
// folder of another user (or a link) is refused.
TEST(SaveRecovery, TheSaveFolderIsTheUsersAlone)
{
    TempDir dir;
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    const QString wide = dir.File(QStringLiteral("wide"));
    ASSERT_TRUE(QDir().mkpath(wide));
    ASSERT_EQ(::chmod(QFile::encodeName(wide).constData(), 0755), 0);
    {
        const TSaveFolder saves(wide);
        EXPECT_EQ(BRKSaveJournalFolder(), wide);
        EXPECT_EQ(modeOf(wide), 0700);
    }
    // Any bit for the group or others is taken away, not only the common ones.
    for (const int mode : {0750, 0705, 0701, 0710}) {
        SCOPED_TRACE(mode);
        const QString open = dir.File(QStringLiteral("open-%1").arg(mode, 0, 8));
        ASSERT_TRUE(QDir().mkpath(open));
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), mode_t(mode)), 0);
        const TSaveFolder saves(open);
        EXPECT_EQ(BRKSaveJournalFolder(), open);
        EXPECT_EQ(modeOf(open), 0700);
    }
    const QString made = dir.File(QStringLiteral("data/saves"));
    {
        const TSaveFolder saves(made);
        EXPECT_EQ(BRKSaveJournalFolder(), made);
        EXPECT_EQ(modeOf(made), 0700);
    }
    const QString link = dir.File(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(wide).constData(), QFile::encodeName(link).constData()), 0);
    {
        const TSaveFolder saves(link);
        QString reason;
        EXPECT_TRUE(BRKSaveJournalFolder(&reason).isEmpty());
        EXPECT_FALSE(reason.isEmpty());
    }
    // Only root can give a folder to another user; its mode is the user's
    // alone, so only its owner tells it apart.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another owner needs root";
    const QString foreign = dir.File(QStringLiteral("foreign"));
    ASSERT_TRUE(QDir().mkpath(foreign));
    ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    {
        const TSaveFolder saves(foreign);
        QString reason;
        EXPECT_TRUE(BRKSaveJournalFolder(&reason).isEmpty());
        EXPECT_EQ(reason, QStringLiteral("The folder \"%1\" does not belong to this user.").arg(foreign));
    }
}

// A save in place starts by repairing what a killed save of the file left.
// Where that cannot be done (its journal does not read), the file may be torn
// and the journal is the user's only clue: the save is refused and leaves
// file, journal and copy as they were, instead of writing its own journal
// over that one.
TEST(SaveRecovery, ASaveInPlaceOverAJournalThatDoesNotReadIsRefused)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("Deutsch.lng"));
    WriteBytes(file, "x");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(dir.File(QStringLiteral("link.lng"))).constData()),
              0);
    const TInterruptedSave save = LeaveInterruptedSave(file, "previous", "torn");
    const QByteArray damaged = ReadBytes(save.Journal).replace("\nsize=", "\nsize=x");
    WriteBytes(save.Journal, damaged);

    try {
        SaveBytes(file, "new content");
        ADD_FAILURE() << "saved over a file whose last save cannot be repaired";
    } catch (const EBRKStreamError &error) {
        EXPECT_TRUE(error.Message().contains(save.Journal)) << error.Message().toStdString();
    }
    EXPECT_EQ(ReadBytes(file), "torn");
    EXPECT_EQ(ReadBytes(save.Journal), damaged);
    EXPECT_EQ(ReadBytes(save.Copy), "previous");
}
