// Reading through the file streams: only regular files are read, the open
// never waits for a pipe's writer, and the read seam sees every read.
#include "TestSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

using TestSupport::TempDir;

namespace {

// A pipe nobody writes to, a device, a folder: each is refused at once with
// its reason, never read as an empty file or waited for.
TEST(FileStreamRead, OnlyRegularFilesAreOpened)
{
    TempDir dir;
    const QString pipe = dir.File(QStringLiteral("pipe.lng"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.File(QStringLiteral("zero.lng"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    struct Case {
        QString Path;
        QString Reason;
    };
    const QList<Case> cases = {
        {pipe, QStringLiteral("a pipe or a device")},
        {link, QStringLiteral("a pipe or a device")},
        {QStringLiteral("/dev/null"), QStringLiteral("a pipe or a device")},
        {dir.Path(), QStringLiteral("Is a directory")},
        {dir.File(QStringLiteral("missing.lng")), QStringLiteral("No such file or directory")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        try {
            TBRKFileStream stream(c.Path, TBRKFileMode::Read);
            ADD_FAILURE() << "opened";
        } catch (const EBRKFileError &e) {
            EXPECT_TRUE(e.Message().contains(c.Reason)) << e.Message().toStdString();
        }
        EXPECT_EQ(TryOpenFileForReading(c.Path), nullptr);
        TBRKIniFile doc;
        doc.LoadFromFile(c.Path);
        EXPECT_TRUE(doc.IsEmpty());
    }
    // A regular file behind a link is read as it is.
    TestSupport::WriteBytes(dir.File(QStringLiteral("real.lng")), "[A]\r\nk=v\r\n");
    ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("real.lng")), dir.File(QStringLiteral("link.lng"))));
    TBRKIniFile doc;
    doc.LoadFromFile(dir.File(QStringLiteral("link.lng")));
    EXPECT_EQ(doc.ReadString(u"A", u"k", {}), u"v");
}

std::vector<qint64> g_positions;
QString g_readName;

void RecordRead(const QString &fileName, qint64 position)
{
    g_readName = fileName;
    g_positions.push_back(position);
}

// The seam is called after each read with the position reached, up to the
// end of the file, for the buffered stream's reads too.
TEST(FileStreamRead, TheReadSeamSeesEveryReadUpToTheEnd)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("big.bin"));
    const qint64 size = 3 * TBRKBufferedFileStream::kDefaultBufferSize + 5;
    TestSupport::WriteBytes(file, QByteArray(size, 'x'));
    g_positions.clear();
    BRKSetReadHookForTesting(RecordRead);
    {
        auto stream = TryOpenFileForReading(file);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->ReadRest().size(), size);
    }
    BRKSetReadHookForTesting(nullptr);
    ASSERT_FALSE(g_positions.empty());
    EXPECT_EQ(g_readName, file);
    EXPECT_EQ(g_positions.back(), size);
    EXPECT_TRUE(std::is_sorted(g_positions.begin(), g_positions.end()));
    // Switched off, it is not called.
    g_positions.clear();
    TBRKFileStream again(file, TBRKFileMode::Read);
    char byte = 0;
    again.Read(&byte, 1);
    EXPECT_TRUE(g_positions.empty());
}

} // namespace
