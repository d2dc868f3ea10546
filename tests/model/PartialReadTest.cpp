// Where a localization file was read only in part: the first text a .lng
// holds before its first section header (which the INI reader puts in no
// section), counted in the lines the INI reader splits, and whether a target
// would replace the file read in part.
#include "uLangEditorCore.PartialRead.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditorFormats.Android.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct TLngCase {
    const char *What;
    QByteArray Bytes;
    qsizetype Line; // 0: read whole
    qsizetype Column;
};

// A UTF-16 little-endian file with its byte-order mark.
QByteArray Utf16File(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(text);
}

TEST(PartialRead, TheFirstTextBeforeTheFirstSectionOfALng)
{
    const QByteArray section = "[File]\r\nName=Deutsch\r\n";
    // The start of a file that is read before the rest: 64 KiB.
    const QByteArray blankHead = QByteArray(65536 / 2, '\r').replace("\r", "\r\n");
    const TLngCase cases[] = {
        {"a section first", section, 0, 0},
        {"blank lines, spaces and tabs first", "\r\n  \t\r\n\n" + section, 0, 0},
        {"a byte-order mark", "\xEF\xBB\xBF" + section, 0, 0},
        {"byte-order marks at the start", "\xEF\xBB\xBF\xEF\xBB\xBF" + section, 0, 0},
        {"a line of a byte-order mark", "\xEF\xBB\xBF\r\n\xEF\xBB\xBF\r\n" + section, 0, 0},
        {"a stray line", "stray\r\n" + section, 1, 1},
        {"a key after blank lines", "\r\n   x=1\r\n" + section, 2, 4},
        {"a byte-order mark before the header", "\xEF\xBB\xBF\r\n\xEF\xBB\xBF[File]\r\n", 2, 2},
        // Line breaks as the INI reader counts them: CR LF, CR, LF and U+2028
        // (with a CR LF after it, one break).
        {"CR alone, then CR LF", "\r\r\nstray\r\n" + section, 3, 1},
        {"LF, then CR", "\n\rstray\r\n" + section, 3, 1},
        {"U+2028 with CR LF", "\xEF\xBB\xBF\xE2\x80\xA8\r\n\xE2\x80\xA8stray\r\n" + section, 3, 1},
        // Beyond the first 64 KiB the whole file decides.
        {"text after 64 KiB of blank lines", blankHead + "stray\r\n" + section, 65536 / 2 + 1, 1},
        {"a section after 64 KiB of blank lines", blankHead + section, 0, 0},
        {"UTF-16", Utf16File(QStringLiteral("\r\n  stray\r\n[File]\r\n")), 2, 3},
    };
    for (const TLngCase &c : cases) {
        TestSupport::TempDir dir;
        const QString path = dir.File(QStringLiteral("German.lng"));
        TestSupport::WriteBytes(path, c.Bytes);
        TBRKIniFile doc;
        doc.LoadFromFile(path);
        const TLangPartialRead partial = IniPartialRead(path, doc);
        EXPECT_EQ(partial.IsPartial(), c.Line != 0) << c.What;
        EXPECT_EQ(partial.Line, c.Line) << c.What;
        EXPECT_EQ(partial.Column, c.Column) << c.What;
        if (partial.IsPartial()) {
            EXPECT_EQ(partial.FileName, path) << c.What;
            EXPECT_EQ(partial.Position(), QStringLiteral("%1:%2").arg(c.Line).arg(c.Column)) << c.What;
        }
    }
    TestSupport::TempDir dir;
    TBRKIniFile doc;
    EXPECT_FALSE(IniPartialRead(dir.File(QStringLiteral("missing.lng")), doc).IsPartial());
}

// Only an XML error makes an Android file one read in part; its place and the
// resources read before it come from the import.
TEST(PartialRead, AnAndroidFileIsReadInPartWhereTheXmlBreaksOff)
{
    TAndroidImportResult whole;
    whole.ResourcesFound = true;
    whole.EntryCount = 3;
    EXPECT_FALSE(AndroidPartialRead(QStringLiteral("strings.xml"), whole).IsPartial());

    TAndroidImportResult broken;
    broken.XmlError = true;
    broken.ErrorLine = 7;
    broken.ErrorColumn = 2;
    broken.ErrorDescription = QStringLiteral("unexpected end of file");
    broken.EntryCount = 4;
    const TLangPartialRead partial = AndroidPartialRead(QStringLiteral("strings.xml"), broken);
    EXPECT_TRUE(partial.IsPartial());
    EXPECT_EQ(partial.Position(), QStringLiteral("7:2"));
    EXPECT_EQ(partial.EntriesRead, 4);
    EXPECT_TRUE(partial.Reason.endsWith(QStringLiteral("unexpected end of file")))
        << partial.Reason.toStdString();
}

// The file read in part is replaced by a write to its path, to a link to it
// and to another name of it; any other file, one that does not exist yet and
// no target at all are not it.
TEST(PartialRead, OnlyAnotherNameOfTheFileWouldWriteOverIt)
{
    TestSupport::TempDir dir;
    const QString read = dir.File(QStringLiteral("German.lng"));
    const QString other = dir.File(QStringLiteral("Other.lng"));
    TestSupport::WriteBytes(read, "stray\r\n[File]\r\n");
    TestSupport::WriteBytes(other, "stray\r\n[File]\r\n");
    TBRKIniFile doc;
    doc.LoadFromFile(read);
    const TLangPartialRead partial = IniPartialRead(read, doc);
    ASSERT_TRUE(partial.IsPartial());

    const QString link = dir.File(QStringLiteral("link.lng"));
    ASSERT_TRUE(QFile::link(read, link));
    const QString hardLink = dir.File(QStringLiteral("hard.lng"));
    ASSERT_EQ(::link(QFile::encodeName(read).constData(), QFile::encodeName(hardLink).constData()), 0);

    EXPECT_TRUE(partial.WouldWriteOver(read));
    EXPECT_TRUE(partial.WouldWriteOver(dir.Path() + QStringLiteral("./German.lng")));
    EXPECT_TRUE(partial.WouldWriteOver(link));
    EXPECT_TRUE(partial.WouldWriteOver(hardLink));
    EXPECT_FALSE(partial.WouldWriteOver(other));
    EXPECT_FALSE(partial.WouldWriteOver(dir.File(QStringLiteral("new.lng"))));
    EXPECT_FALSE(partial.WouldWriteOver(QString()));
    EXPECT_FALSE(TLangPartialRead().WouldWriteOver(read));
}

} // namespace
