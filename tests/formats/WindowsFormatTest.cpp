// The desktop .lng format: what Import reads from files of every encoding and
// from bad bytes, the exact bytes Export writes, and failures to create the
// file.
#include "uLangEditorFormats.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::Utf16LE;
using TestSupport::WriteBytes;

const TLocalizationFormat &Lng()
{
    return *TLocalizationFormatWindows::Instance();
}

// Builds the expected form of an exported file: the little-endian mark, then the text in the same
// byte order.
QByteArray Utf16File(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + Utf16LE(text);
}

QByteArray Utf16BE(const QString &text)
{
    QByteArray bytes;
    // The loop goes over UTF-16 code units and puts the high byte first, so U+00DF becomes 00 DF.
    // A surrogate pair would come out as two units in their normal order.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

TEST(WindowsFormat, ExportWritesUtf16WithMarkAndDropsEmptySections)
{
    TempDir dir;
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QStringLiteral("Deutsch"));
    doc.GetSection(QStringLiteral("Empty"), true);
    doc.WriteString(QStringLiteral("Common"), QStringLiteral("OK"), QStringLiteral("OK"));

    Lng().Export(doc, dir.File(QStringLiteral("de.lng")));

    // Each section is closed by a blank line, the last one included. The section named Empty
    // exists in the document but has no lines, and its header is not written.
    EXPECT_EQ(ReadBytes(dir.File(QStringLiteral("de.lng"))),
              Utf16File(QStringLiteral("[File]\r\nName=Deutsch\r\n\r\n[Common]\r\nOK=OK\r\n\r\n")));
}

struct TEncodingCase {
    const char *What;
    QByteArray Bytes;
};

TEST(WindowsFormat, ImportReadsEveryEncodingAndExportWritesUtf16)
{
    const QString text = QStringLiteral("[Common]\r\nClose=Schlie\u00DFen\r\n");
    // The input has no blank line at its end. The extra line break is the one Export adds after a
    // section.
    const QByteArray expected = Utf16File(text + QStringLiteral("\r\n"));
    // Latin-1 can stand in for code page 1252 here because the only non-ASCII letter, U+00DF, is
    // byte DF in both.
    const TEncodingCase cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"ANSI 1252 without mark", text.toLatin1()},
        {"UTF-16 LE with mark", Utf16File(text)},
        {"UTF-16 BE with mark", QByteArray("\xFE\xFF", 2) + Utf16BE(text)},
    };
    for (const TEncodingCase &c : cases) {
        TempDir dir;
        WriteBytes(dir.File(QStringLiteral("in.lng")), c.Bytes);
        TBRKIniFile doc;
        Lng().Import(doc, dir.File(QStringLiteral("in.lng")));
        // The names are spelled in another case than in the file to show that section and key
        // lookup ignore case.
        EXPECT_EQ(doc.ReadString(QStringLiteral("common"), QStringLiteral("CLOSE"), {}),
                  QStringLiteral("Schlie\u00DFen"))
            << c.What;
        Lng().Export(doc, dir.File(QStringLiteral("out.lng")));
        EXPECT_EQ(ReadBytes(dir.File(QStringLiteral("out.lng"))), expected) << c.What;
    }
}

TEST(WindowsFormat, ImportReplacesTheDocumentAndChangesNoKey)
{
    TempDir dir;
    WriteBytes(dir.File(QStringLiteral("old.lng")),
               Utf16File(QStringLiteral("[File]\r\nVersionId=3519\r\n[Main]\r\nb=2\r\n;note\r\na=1\r\n")));
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("Stale"), QStringLiteral("Key"), QStringLiteral("x"));
    Lng().Import(doc, dir.File(QStringLiteral("old.lng")));
    EXPECT_FALSE(doc.ExistsSection(QStringLiteral("Stale")));
    // The lines keep their order, b before a, and the line starting with a semicolon survives as
    // well.
    EXPECT_EQ(doc.ReadSectionText(QStringLiteral("Main")), QStringLiteral("b=2\r\n;note\r\na=1\r\n"));
    EXPECT_EQ(doc.ReadInteger(QStringLiteral("File"), QStringLiteral("VersionId"), 0), 3519);
    EXPECT_FALSE(doc.Modified());
}

TEST(WindowsFormat, BadOrMissingFilesImportWithoutError)
{
    TempDir dir;
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) {
        // A fixed pattern keeps failures repeatable. The factor is odd, so any 256 consecutive
        // steps produce every byte value once. The first bytes are 0D and FC, so the data does not
        // begin with a byte order mark.
        garbage.append(char((i * 7919 + 13) & 0xFF));
    }
    // The last row is a mark followed by one byte, half of a UTF-16 unit. What these inputs load
    // as is not checked, only that nothing is thrown and the document counts as unmodified.
    const TEncodingCase cases[] = {
        {"binary garbage", garbage},
        {"empty file", QByteArray()},
        {"UTF-8 mark only", QByteArray("\xEF\xBB\xBF")},
        {"lone UTF-16 mark and odd byte", QByteArray("\xFF\xFE[", 3)},
    };
    for (const TEncodingCase &c : cases) {
        WriteBytes(dir.File(QStringLiteral("bad.lng")), c.Bytes);
        TBRKIniFile doc;
        EXPECT_NO_THROW(Lng().Import(doc, dir.File(QStringLiteral("bad.lng")))) << c.What;
        EXPECT_FALSE(doc.Modified()) << c.What;
    }

    // A path that does not exist and a path that is a folder both give an empty document, so a
    // caller gets no error to tell them from an empty file.
    TBRKIniFile missing;
    EXPECT_NO_THROW(Lng().Import(missing, dir.File(QStringLiteral("missing.lng"))));
    EXPECT_TRUE(missing.IsEmpty());
    TBRKIniFile folder;
    EXPECT_NO_THROW(Lng().Import(folder, dir.Path()));
    EXPECT_TRUE(folder.IsEmpty());
}

TEST(WindowsFormat, InvalidUtf8AfterMarkFallsBackToAnsi)
{
    TempDir dir;
    // After the mark, E9 would open a three-byte UTF-8 sequence, but a blank follows, and FF never
    // occurs in UTF-8. The text is then read as ANSI, where the two bytes are U+00E9 and U+00FF.
    // The mark does not end up in the section name, or Main would not be found.
    WriteBytes(dir.File(QStringLiteral("mixed.lng")),
               QByteArray("\xEF\xBB\xBF[Main]\r\nKey=caf\xE9 \xFF\r\n"));
    TBRKIniFile doc;
    EXPECT_NO_THROW(Lng().Import(doc, dir.File(QStringLiteral("mixed.lng"))));
    EXPECT_EQ(doc.ReadString(QStringLiteral("Main"), QStringLiteral("Key"), {}),
              QStringLiteral("caf\u00E9 \u00FF"));
}

TEST(WindowsFormat, ExportWhereNoFileCanBeCreatedRaisesAndWritesNothing)
{
    TempDir dir;
    WriteBytes(dir.File(QStringLiteral("plain")), QByteArray("not a folder"));
    // Two ways for creation to fail: the parent folder is absent, or the parent is the ordinary
    // file "plain".
    const QString targets[] = {
        dir.File(QStringLiteral("missing/de.lng")),
        dir.File(QStringLiteral("plain/de.lng")),
    };
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("Common"), QStringLiteral("OK"), QStringLiteral("OK"));
    for (const QString &target : targets) {
        try {
            Lng().Export(doc, target);
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const EBRKFileError &e) {
            const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(target);
            EXPECT_TRUE(e.Message().startsWith(prefix)) << e.what();
            // The message has to be longer than the prefix, so an error without a reason fails the
            // test.
            EXPECT_GT(e.Message().size(), prefix.size()) << "no reason given: " << e.what();
        }
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(ReadBytes(dir.File(QStringLiteral("plain"))), QByteArray("not a folder"));
    // Hidden entries are listed too, so a temporary file left by the failed export would show up
    // here.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("plain")});
}

TEST(WindowsFormat, ExportReplacesReadOnlyFile)
{
    TempDir dir;
    const QString target = dir.File(QStringLiteral("ro.lng"));
    WriteBytes(target, QByteArray("old"));
    // The permission is removed only after the old content is written. Export is still expected to
    // succeed, and the file must then hold the new bytes alone.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    Lng().Export(doc, target);
    EXPECT_EQ(ReadBytes(target), Utf16File(QStringLiteral("[A]\r\nk=v\r\n\r\n")));
}

} // namespace
