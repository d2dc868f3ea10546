#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Switches the write fault off again, whatever the test does.
struct WriteFaultGuard {
    // The number is how many bytes may still be written before writing fails, so 0 makes the first
    // one fail, and -1 means no fault. The setting is not tied to one stream and would reach later
    // tests if it stayed on.
    explicit WriteFaultGuard(qint64 afterBytes) { BRKSetWriteFaultForTesting(afterBytes); }
    ~WriteFaultGuard() { BRKSetWriteFaultForTesting(-1); }
};

// Hidden and system entries are included so that a leftover temporary file cannot escape the
// checks. Sorting by name lets the result be compared with a literal list.
QStringList FolderEntries(const TempDir &dir)
{
    return QDir(dir.Path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1 (1792 + 1, cut to eight bits). Data misplaced by a multiple of 256, such as a whole
    // buffer window, therefore shows up.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Errors from writing or from Commit pass on to the caller, and the stream is destroyed on the way
// without having been committed. A failed ASSERT leaves only this function; the calling test goes
// on.
void SaveBytes(const QString &fileName, const QByteArray &bytes)
{
    std::unique_ptr<TBRKBufferedFileStream> stream = TryCreateFileForWriting(fileName);
    ASSERT_NE(stream, nullptr);
    stream->WriteAll(bytes);
    stream->Commit();
}

} // namespace

TEST(FileStream, AwkwardFilesReadWithoutErrors)
{
    struct Case {
        const char *What;
        QByteArray Bytes;
        QString Text;
    };
    // The mark selects the encoding and is not part of the text. In the odd UTF-16 cases the last
    // byte has no partner and is dropped. In the invalid UTF-8 case the bytes FF C0 AF after the
    // mark are read in the ANSI code page, one character each.
    const Case cases[] = {
        {"empty", QByteArray(), QString()},
        {"lone UTF-8 mark", QByteArray("\xEF\xBB\xBF"), QString()},
        {"lone UTF-16LE mark", QByteArray("\xFF\xFE"), QString()},
        {"UTF-16LE odd",
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         QStringLiteral("a")},
        {"UTF-16BE odd", QByteArray("\xFE\xFF\0a\0", 5), QStringLiteral("a")},
        {"invalid UTF-8", QByteArray("\xEF\xBB\xBF\xFF\xC0\xAF"), QStringLiteral("\u00ff\u00c0\u00af")},
        {"NUL bytes", QByteArray("a\0b", 3), QString::fromLatin1("a\0b", 3)},
    };
    TempDir dir;
    for (const Case &c : cases) {
        const QString fileName = dir.File(QStringLiteral("case.txt"));
        // The same file is rewritten for each case; the stream of the previous round has been
        // closed by then.
        WriteBytes(fileName, c.Bytes);
        std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
        ASSERT_NE(stream, nullptr) << c.What;
        EXPECT_EQ(ReadText(*stream, nullptr), c.Text) << c.What;
    }
}

TEST(FileStream, ReadsALargeFileOfOneLine)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("big.txt"));
    constexpr qsizetype kSize = 64 * 1024 * 1024;
    // The mark takes 3 bytes, the letters kSize - 5 and the last character 2, which makes exactly
    // kSize bytes. Decoded, the mark disappears and the last two bytes become one character, so
    // kSize - 4 characters are expected.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(QByteArray(kSize - 5, 'x'));
    bytes.append("\xC3\xA9"); // a multi-byte character at the very end, across every window
    WriteBytes(fileName, bytes);

    std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
    ASSERT_NE(stream, nullptr);
    const TBRKEncoding *detected = nullptr;
    const QString text = ReadText(*stream, nullptr, &detected);
    EXPECT_EQ(detected, TBRKEncoding::UTF8());
    // The size must be right before front and back are used, as these need a text that is not
    // empty.
    ASSERT_EQ(text.size(), kSize - 4);
    EXPECT_EQ(text.front(), QLatin1Char('x'));
    EXPECT_EQ(text.back(), QChar(0xE9));
    EXPECT_EQ(text.count(QLatin1Char('x')), kSize - 5);
}

TEST(FileStream, OpenFailuresRaiseOrReturnNull)
{
    TempDir dir;
    WriteBytes(dir.File("plain.txt"), QByteArray("x"));
    const QString cases[] = {
        dir.File("missing.lng"),         // missing file
        dir.Path(),                      // a folder
        dir.File("plain.txt/inner.lng"), // a path through a regular file
        dir.File("no-folder/inner.lng"), // a missing folder
        QString(),                       // no name
    };
    // Each name is tried both ways: the function returns null, while the constructor throws an
    // error that carries the file name and a reason.
    for (const QString &fileName : cases) {
        EXPECT_EQ(TryOpenFileForReading(fileName), nullptr) << fileName.toStdString();
        try {
            TBRKFileStream stream(fileName, TBRKFileMode::Read);
            // ADD_FAILURE records the failure without leaving the test, so the remaining names are
            // still tried.
            ADD_FAILURE() << "opened " << fileName.toStdString();
        } catch (const EBRKFileError &error) {
            const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(fileName);
            EXPECT_TRUE(error.Message().startsWith(prefix)) << error.what();
            // The message must go on after the common prefix, which means that a reason is given.
            EXPECT_GT(error.Message().size(), prefix.size()) << "no reason given: " << error.what();
            EXPECT_EQ(error.FileName(), fileName);
        }
    }
}

TEST(FileStream, CreateFailuresLeaveNothingBehind)
{
    TempDir dir;
    WriteBytes(dir.File("plain.txt"), QByteArray("x"));
    QDir(dir.Path()).mkdir(QStringLiteral("folder"));
    // The third name is an existing folder, which cannot be the target of a save. The first two
    // have no folder to hold the new file.
    const QString cases[] = {
        dir.File("no-folder/out.lng"),
        dir.File("plain.txt/out.lng"),
        dir.File("folder"),
        QString(),
    };
    for (const QString &fileName : cases) {
        EXPECT_EQ(TryCreateFileForWriting(fileName), nullptr) << fileName.toStdString();
        try {
            TBRKFileStream stream(fileName, TBRKFileMode::Create);
            ADD_FAILURE() << "created " << fileName.toStdString();
        } catch (const EBRKFileError &error) {
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(fileName)))
                << error.what();
        }
    }
    // Neither a temporary file nor a part of the missing path may have been created, and the
    // regular file used as a folder keeps its content.
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("folder"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(ReadBytes(dir.File("plain.txt")), QByteArray("x"));
}

TEST(FileStream, TargetIsReplacedOnlyOnCommit)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("doc.lng"));
    WriteBytes(fileName, QByteArray("old content"));
    {
        std::unique_ptr<TBRKBufferedFileStream> stream = TryCreateFileForWriting(fileName);
        ASSERT_NE(stream, nullptr);
        WriteText(*stream, u"new", TBRKEncoding::UTF8());
        // Three bytes for "new" show that WriteText adds no UTF-8 mark here. The size already
        // counts the new content while the target still holds the old.
        EXPECT_EQ(stream->Size(), 3);
        EXPECT_EQ(ReadBytes(fileName), QByteArray("old content"));
        stream->Commit();
        EXPECT_EQ(ReadBytes(fileName), QByteArray("new"));
        stream->Commit(); // a second commit does nothing
    }
    EXPECT_EQ(ReadBytes(fileName), QByteArray("new"));
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("doc.lng")}));

    // Without Commit (an error on the way) nothing changes, and a new file is
    // not even created.
    {
        std::unique_ptr<TBRKBufferedFileStream> stream = TryCreateFileForWriting(fileName);
        ASSERT_NE(stream, nullptr);
        // 600000 bytes exceed the default window of 262144, so data has left the buffer before the
        // stream is dropped. The three bytes of the second stream still fit in its window, which
        // covers the other case.
        stream->WriteAll(Pattern(600000));
        std::unique_ptr<TBRKBufferedFileStream> fresh = TryCreateFileForWriting(dir.File("fresh.lng"));
        ASSERT_NE(fresh, nullptr);
        fresh->WriteAll(QByteArray("abc"));
    }
    EXPECT_EQ(ReadBytes(fileName), QByteArray("new"));
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("doc.lng")}));
}

TEST(FileStream, SafeSaveKeepsPermissionsAndReplacesReadOnlyFiles)
{
    TempDir dir;
    struct Case {
        const char *Name;
        QFile::Permissions Permissions;
    };
    // The second file has no write permission, even for its owner. It can still be replaced
    // because that takes write access to the folder, not to the file.
    const Case cases[] = {
        {"group.lng", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
        {"readonly.lng", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther},
        {"open.lng", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                         QFile::ReadOther | QFile::ExeOwner},
    };
    for (const Case &c : cases) {
        const QString fileName = dir.File(QString::fromLatin1(c.Name));
        WriteBytes(fileName, QByteArray("old"));
        ASSERT_TRUE(QFile::setPermissions(fileName, c.Permissions));
        SaveBytes(fileName, QByteArray("new"));
        EXPECT_EQ(ReadBytes(fileName), QByteArray("new")) << c.Name;
        // The mask keeps the bits of owner, group and others. It leaves out Qt's separate bits for
        // the current user, which depend on who runs the test.
        EXPECT_EQ(QFile::permissions(fileName) & 0x7077, c.Permissions & 0x7077) << c.Name;
    }
    EXPECT_EQ(FolderEntries(dir).size(), 3);
}

TEST(FileStream, SavingThroughALinkReplacesItsTarget)
{
    TempDir dir;
    const QString target = dir.File(QStringLiteral("real.lng"));
    const QString link = dir.File(QStringLiteral("link.lng"));
    WriteBytes(target, QByteArray("old"));
    ASSERT_TRUE(QFile::link(target, link));
    SaveBytes(link, QByteArray("new"));
    // The link itself must survive: renaming a temporary file over the link's name would put a
    // regular file in its place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("link.lng"), QStringLiteral("real.lng")}));
}

TEST(FileStream, WriteFaultPartWayLeavesTheOldFileIntact)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("doc.lng"));
    const QByteArray old = Pattern(1000003);
    WriteBytes(fileName, old);
    // Base64 text differs from the old binary pattern, so a partly replaced file could not pass
    // for the old one.
    const QByteArray replacement = Pattern(2000000).toBase64().left(1500000);

    // Faults at the start, inside the first window, and in a later window.
    for (qint64 faultAfter : {qint64(0), qint64(1000), qint64(700000)}) {
        WriteFaultGuard fault(faultAfter);
        bool raised = false;
        try {
            std::unique_ptr<TBRKBufferedFileStream> stream = TryCreateFileForWriting(fileName);
            ASSERT_NE(stream, nullptr);
            // Small writes spread the data over many calls, the last one with the remaining 864
            // bytes. Since the stream buffers, the error may come from one of these calls or from
            // Commit, and both are inside the try block.
            for (qsizetype at = 0; at < replacement.size(); at += 4096)
                stream->WriteAll(QByteArrayView(replacement)
                                     .sliced(at, std::min<qsizetype>(4096, replacement.size() - at)));
            stream->Commit();
        } catch (const EBRKStreamError &) {
            raised = true;
        }
        EXPECT_TRUE(raised) << faultAfter;
        EXPECT_EQ(ReadBytes(fileName), old) << faultAfter;
        // The stream was destroyed while the exception left the try block, so its temporary file
        // must be gone by now.
        EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("doc.lng")})) << faultAfter;
    }

    // A writer that swallows the error cannot commit the incomplete file.
    {
        // The unbuffered stream is used here, so the write of 13 bytes exceeds the limit of 10 at
        // once. Commit has to fail as well, because the stream must remember the earlier error.
        WriteFaultGuard fault(10);
        TBRKFileStream stream(fileName, TBRKFileMode::Create);
        EXPECT_THROW(stream.Write("0123456789abc", 13), EBRKStreamError);
        EXPECT_THROW(stream.Commit(), EBRKStreamError);
    }
    EXPECT_EQ(ReadBytes(fileName), old);
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("doc.lng")}));
}

TEST(BufferedFileStream, WindowSize)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("f.bin"));
    WriteBytes(fileName, QByteArray("x"));
    struct Case {
        qint64 Requested;
        qint64 Actual;
    };
    // A request below 1024 is replaced by the default and not raised to 1024: 1023 gives 262144
    // while 1024 stays as it is. Larger values are not rounded, as 5000 shows.
    for (const Case &c : {Case{TBRKBufferedFileStream::kDefaultBufferSize, 262144}, Case{100, 262144},
                          Case{1023, 262144}, Case{1024, 1024}, Case{5000, 5000}}) {
        TBRKBufferedFileStream stream(fileName, TBRKFileMode::Read, c.Requested);
        EXPECT_EQ(stream.BufferSize(), c.Actual) << c.Requested;
    }
}

// The buffered stream must behave exactly like a memory stream, whatever mix
// of reads, writes, seeks and size changes crosses its window.
TEST(BufferedFileStream, BehavesLikeAMemoryStream)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("model.bin"));
    const QByteArray initial = Pattern(5000);
    WriteBytes(fileName, initial);

    // Reading comes first, because the round with Create ends by replacing the file that the
    // reading round expects to hold the initial bytes.
    for (TBRKFileMode mode : {TBRKFileMode::Read, TBRKFileMode::Create}) {
        // The constant seeds give the same steps on each run, so a step number in a failure
        // message can be reproduced.
        std::mt19937 random(mode == TBRKFileMode::Read ? 7 : 11);
        // The smallest window allowed makes the operations cross its border often; the initial
        // file spans almost five windows.
        TBRKBufferedFileStream stream(fileName, mode, 1024);
        TBRKMemoryStream model(mode == TBRKFileMode::Read ? initial : QByteArray());
        for (int step = 0; step < 3000; ++step) {
            // In read mode only cases 0 and 1 can come up. In create mode writing has two of the
            // five numbers and so comes up twice as often as each other operation.
            const int op = static_cast<int>(random() % (mode == TBRKFileMode::Read ? 2 : 5));
            // About one length in eight is between 1000 and 3999, mostly larger than the window;
            // the others are below 300 and may be 0.
            const qint64 length = (random() % 8 == 0) ? 1000 + random() % 3000 : random() % 300;
            switch (op) {
            case 0: { // seek
                // The position may lie up to 199 bytes past the end. Reading and writing from
                // there must agree with the memory stream too.
                const qint64 to = static_cast<qint64>(random() % (model.Size() + 200));
                stream.SetPosition(to);
                model.SetPosition(to);
                break;
            }
            case 1: { // read
                // Both buffers start out as zeros, so after a short read the bytes beyond the
                // returned count compare equal unless one stream wrote there.
                QByteArray got(length, '\0');
                QByteArray expected(length, '\0');
                ASSERT_EQ(stream.Read(got.data(), length), model.Read(expected.data(), length)) << step;
                ASSERT_EQ(got, expected) << step;
                break;
            }
            case 2:
            case 3: { // write
                // The start of the pattern moves with the step, so that repeated writes to one
                // place bring different bytes.
                const QByteArray bytes = Pattern(length + step).right(length);
                stream.Write(bytes.constData(), length);
                model.Write(bytes.constData(), length);
                break;
            }
            default: { // size
                // The new size may cut the content down to nothing or extend it by up to 499
                // bytes.
                const qint64 size = static_cast<qint64>(random() % (model.Size() + 500));
                stream.SetSize(size);
                model.SetSize(size);
                break;
            }
            }
            ASSERT_EQ(stream.Position(), model.Position()) << step;
            ASSERT_EQ(stream.Size(), model.Size()) << step;
        }
        if (mode == TBRKFileMode::Create) {
            stream.Commit();
            // Comparing the saved file as well shows that the last window was written out by
            // Commit.
            EXPECT_EQ(ReadBytes(fileName), model.Bytes());
        }
    }
}

namespace {

struct stat StatOf(const QString &fileName)
{
    struct stat info {};
    // A failed call is recorded, but the zeroed structure is still returned, so the calling test
    // goes on.
    EXPECT_EQ(::stat(QFile::encodeName(fileName).constData(), &info), 0) << fileName.toStdString();
    return info;
}

} // namespace

// Through a chain of two links the middle link used to be replaced by a
// regular file while the real file stayed as it was.
TEST(FileStream, SavingThroughAChainOfLinksReplacesTheRealFile)
{
    TempDir dir;
    const QString real = dir.File(QStringLiteral("real.lng"));
    const QString middle = dir.File(QStringLiteral("middle.lng"));
    const QString first = dir.File(QStringLiteral("first.lng"));
    WriteBytes(real, QByteArray("old"));
    // The chain runs from first through middle to real, and the save is given the outermost name.
    ASSERT_TRUE(QFile::link(real, middle));
    ASSERT_TRUE(QFile::link(middle, first));
    SaveBytes(first, QByteArray("new"));
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_TRUE(QFileInfo(middle).isSymLink());
    EXPECT_EQ(ReadBytes(real), QByteArray("new"));
    EXPECT_EQ(FolderEntries(dir).size(), 3);

    // A chain that ends nowhere yet creates the file at its end.
    const QString missing = dir.File(QStringLiteral("missing.lng"));
    const QString toMissing = dir.File(QStringLiteral("to-missing.lng"));
    const QString chain = dir.File(QStringLiteral("chain.lng"));
    // A symbolic link can be made before its target exists, so both links here lead to a name with
    // no file behind it.
    ASSERT_TRUE(QFile::link(missing, toMissing));
    ASSERT_TRUE(QFile::link(toMissing, chain));
    SaveBytes(chain, QByteArray("made"));
    EXPECT_TRUE(QFileInfo(toMissing).isSymLink());
    EXPECT_EQ(ReadBytes(missing), QByteArray("made"));
}

// Replacing a shared file gave it the saver's owner and group and broke its
// hard links. Such a file is written in place, and nothing is left beside it.
TEST(FileStream, SharedFileKeepsItsOwnerGroupAndHardLinks)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("shared.lng"));
    const QString other = dir.File(QStringLiteral("other-name.lng"));
    WriteBytes(fileName, Pattern(300000));
    // This makes a hard link, a second name for the same file, whereas QFile::link makes a
    // symbolic one.
    ASSERT_TRUE(::link(QFile::encodeName(fileName).constData(), QFile::encodeName(other).constData()) == 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Root can give the file to another user, which makes the owner checks below meaningful.
        // For other users the owner is the saver anyway.
        ASSERT_EQ(::chown(QFile::encodeName(fileName).constData(), 65534, 65534), 0);
    }
    // The state is taken after the change of owner, so that it describes the file as the save
    // finds it.
    const struct stat before = StatOf(fileName);

    const QByteArray replacement = Pattern(700001).toBase64();
    SaveBytes(fileName, replacement);

    const struct stat after = StatOf(fileName);
    // The same inode number shows that the content was written into the existing file; a rename
    // would have brought a new one and left the other name with the old content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadBytes(fileName), replacement);
    EXPECT_EQ(ReadBytes(other), replacement);
    EXPECT_EQ(FolderEntries(dir).size(), 2);

    // A shorter content leaves no tail of the longer one.
    SaveBytes(other, QByteArray("short"));
    // The save went through the second name and is read through the first, so the two must still
    // be one file.
    EXPECT_EQ(ReadBytes(fileName), QByteArray("short"));
    if (!root)
        GTEST_SKIP() << "the owner part needs a file of another owner, which only root can make";
}

namespace {

// A group other than the saver's own that the saver may give its files: one
// of its supplementary groups, or any group for root; -1 where there is none.
gid_t OtherGroupOfTheSaver()
{
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty() && ::getgroups(int(groups.size()), groups.data()) >= 0) {
        for (gid_t group : groups) {
            if (group != ::getegid())
                return group;
        }
    }
    return ::geteuid() == 0 ? (::getegid() == 65534 ? 65533 : 65534) : gid_t(-1);
}

} // namespace

// A file of the saver's own with another of its groups is no shared file by
// owner or links, yet replacing it would give it the saver's group: it is
// written in place and keeps group and inode. In a folder that hands its
// group down the replacement gets that group anyway, so a file of it is
// replaced as usual.
TEST(FileStream, FileOfAnotherGroupOfTheSaverKeepsItsGroup)
{
    const gid_t group = OtherGroupOfTheSaver();
    if (group == gid_t(-1))
        GTEST_SKIP() << "the user has no supplementary group to give a file";
    for (const bool groupFolder : {false, true}) {
        SCOPED_TRACE(groupFolder ? "set-group-ID folder" : "plain folder");
        TempDir dir;
        const QByteArray folder = QFile::encodeName(QDir(dir.Path()).absolutePath());
        if (groupFolder) {
            ASSERT_EQ(::chown(folder.constData(), ::geteuid(), group), 0);
            ASSERT_EQ(::chmod(folder.constData(), 02700), 0);
        }
        const QString fileName = dir.File(QStringLiteral("grouped.lng"));
        WriteBytes(fileName, Pattern(5000));
        ASSERT_EQ(::chown(QFile::encodeName(fileName).constData(), ::geteuid(), group), 0);
        const struct stat before = StatOf(fileName);

        SaveBytes(fileName, QByteArray("new content"));

        const struct stat after = StatOf(fileName);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (groupFolder)
            EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
        else
            EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
        EXPECT_EQ(ReadBytes(fileName), QByteArray("new content"));
        EXPECT_EQ(FolderEntries(dir), QStringList{QStringLiteral("grouped.lng")});
    }
}

namespace {

// The folder an in-place save is watched in, and the modes of the files the
// save keeps there once its journal is written: temporary file, copy and
// journal. The hook is a plain function.
QString g_watchedFolder;
QStringList g_watchedNames;
std::vector<std::pair<QString, mode_t>> g_seenModes;

void RecordModesOnce(const char *step)
{
    if (std::strcmp(step, "journal-written") != 0)
        return;
    for (const QString &name : QDir(g_watchedFolder).entryList(QDir::Files | QDir::Hidden)) {
        if (!g_watchedNames.contains(name))
            g_seenModes.emplace_back(name, StatOf(g_watchedFolder + name).st_mode & 0777);
    }
}

} // namespace

// The temporary file, the copy of the previous content and the journal of an
// in-place save belong to the saver, who need not be the file's owner nor in
// its group: they are open to the saver alone, whatever the file's own mode
// lets the group and others do.
TEST(FileStream, TheFilesOfAnInPlaceSaveAreTheSaversAlone)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("shared.lng"));
    WriteBytes(fileName, Pattern(4000));
    ASSERT_EQ(::link(QFile::encodeName(fileName).constData(),
                     QFile::encodeName(dir.File(QStringLiteral("link.lng"))).constData()),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(fileName).constData(), 0664), 0);
    g_watchedFolder = dir.Path();
    g_watchedNames = {QStringLiteral("shared.lng"), QStringLiteral("link.lng")};
    g_seenModes.clear();
    BRKSetSaveStepHookForTesting(RecordModesOnce);
    SaveBytes(fileName, QByteArray("new content"));
    BRKSetSaveStepHookForTesting(nullptr);

    ASSERT_EQ(g_seenModes.size(), 3u) << "temporary file, copy and journal";
    for (const auto &[name, mode] : g_seenModes)
        EXPECT_EQ(mode, 0600u) << name.toStdString();
    EXPECT_EQ(StatOf(fileName).st_mode & 0777, 0664u);
    EXPECT_EQ(ReadBytes(fileName), QByteArray("new content"));
}

// An in-place write that breaks off part-way puts the previous content back
// and removes its copy; the file is never left half-written.
TEST(FileStream, InPlaceWriteThatBreaksOffRestoresThePreviousContent)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("linked.lng"));
    const QString other = dir.File(QStringLiteral("link.lng"));
    const QByteArray old = Pattern(2500000);
    WriteBytes(fileName, old);
    ASSERT_TRUE(::link(QFile::encodeName(fileName).constData(), QFile::encodeName(other).constData()) == 0);
    // The new content is 500000 bytes shorter than the old, so putting the old content back has to
    // restore the length too.
    const QByteArray replacement = Pattern(3000000).toBase64().left(2000000);
    // The stream counts the temporary file's bytes first, then those copied
    // into the target: a fault beyond 2,000,000 bytes hits the in-place copy.
    for (qint64 faultAfter : {qint64(2000000), qint64(2000000 + 1500000)}) {
        // With the first value the temporary file is complete and the in-place copy fails at its
        // start. With the second it fails after 1500000 of its 2000000 bytes, when much of the
        // target is already overwritten.
        WriteFaultGuard fault(faultAfter);
        try {
            SaveBytes(fileName, replacement);
            ADD_FAILURE() << "no error at " << faultAfter;
        } catch (const EBRKStreamError &error) {
            EXPECT_FALSE(error.Message().contains(QStringLiteral("kept in")))
                << error.Message().toStdString();
        }
        EXPECT_EQ(ReadBytes(fileName), old) << faultAfter;
        EXPECT_EQ(StatOf(fileName).st_nlink, 2u);
        // Only the two names of the file may remain; the copy of the old content must have been
        // removed after it was put back.
        EXPECT_EQ(FolderEntries(dir).size(), 2) << FolderEntries(dir).join(u' ').toStdString();
    }
}

// A name of 243 to 255 bytes opened, but the temporary name (13 more) could
// never be created.
TEST(FileStream, NamesUpToTheFileSystemsLimitCanBeSaved)
{
    TempDir dir;
    // The usual limit is 255 bytes for a name. With 13 more for the temporary name, 242 just fits
    // (255) and 243 is the first that does not (256), so from there the temporary name has to be
    // shortened.
    for (qsizetype length : {242, 243, 250, 255}) {
        const QString name = QString(length - 4, u'n') + QStringLiteral(".lng");
        const QString fileName = dir.File(name);
        WriteBytes(fileName, QByteArray("old"));
        SaveBytes(fileName, QByteArray("new"));
        EXPECT_EQ(ReadBytes(fileName), QByteArray("new")) << length;
    }
    // Multi-byte letters are cut whole: 120 two-byte letters are 240 bytes.
    const QString wide = QString(120, QChar(0x00E4)) + QStringLiteral(".lng");
    SaveBytes(dir.File(wide), QByteArray("umlauts"));
    EXPECT_EQ(ReadBytes(dir.File(wide)), QByteArray("umlauts"));
    EXPECT_EQ(FolderEntries(dir).size(), 5);
}

// A disk that fills up gives short writes first: the reason used to be
// "Unknown error". The file size limit makes the system do the same.
TEST(FileStream, AWriteThatTheSystemCutsShortReportsTheSystemsReason)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("big.lng"));
    WriteBytes(fileName, QByteArray("old"));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write exceeds the limit. Ignored, it lets the
    // write fail with EFBIG, so it must be set before the limit is lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, since a process without privileges may raise that again up
    // to the hard limit.
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The message is kept and checked after the limit is back, because the limit applies to the
    // whole process and not just to this stream. If nothing is thrown it stays empty and the check
    // fails.
    QString message;
    try {
        SaveBytes(fileName, Pattern(400000));
    } catch (const EBRKStreamError &error) {
        message = error.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << message.toStdString();
    EXPECT_EQ(ReadBytes(fileName), QByteArray("old"));
    EXPECT_EQ(FolderEntries(dir).size(), 1);
}

// Four writers save one file over and over; each save's sweep of stale
// temporary files must never take another writer's file away from it.
TEST(FileStream, ConcurrentWritersAllSave)
{
    TempDir dir;
    const QString fileName = dir.File(QStringLiteral("busy.lng"));
    // The counter is atomic because all four threads may raise it at the same time.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 300; ++i) {
                try {
                    TBRKFileStream stream(fileName, TBRKFileMode::Create);
                    // Each save has its own number: writer 2 in round 5 writes 2005. Which one
                    // ends up in the file depends on timing, so the test checks only failures and
                    // leftover files.
                    const QByteArray bytes = QByteArray::number(w * 1000 + i);
                    stream.WriteAll(bytes);
                    stream.Commit();
                } catch (const EBRKError &) {
                    // The error is counted inside the thread, since an exception that left the
                    // thread function would end the whole process.
                    ++failures;
                }
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(FolderEntries(dir), QStringList({QStringLiteral("busy.lng")}));
}
