// The plain-text and CSV exchange formats: exported bytes, the import rules,
// the round trip of CSV values, and files that cannot be opened or written.
#include "uLangEditorFormats.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both accessors return the text-based class, which offers Read besides Import and Export. Having
// one return type also lets the loops below list both formats in braces, where the element type
// must be the same.
const TLocalizationFormatTextBased *PlainText()
{
    return TLocalizationFormatPlainText::Instance();
}
const TLocalizationFormatTextBased *Csv()
{
    return TLocalizationFormatCSV::Instance();
}

// Every section as "[name]" and its lines, one per line, for readable failures.
std::string Dump(TBRKIniFile &doc)
{
    QString out;
    // Carriage returns are dropped so that expected dumps can use plain line feeds: section S with
    // K=v becomes "[S]", a line feed, "K=v" and a line feed. A document without sections dumps as
    // an empty string.
    for (qsizetype s = 0; s < doc.SectionCount(); ++s)
        out += u'[' + doc.SectionName(s) + QStringLiteral("]\n") +
               doc.ReadSectionText(doc.SectionName(s)).remove(u'\r');
    return out.toStdString();
}

class TextFormats : public ::testing::Test {
protected:
    QString File(const QString &name) const { return m_dir.File(name); }

    // The file name takes the format's own extension, so the text and CSV outputs of one test land
    // in out.txt and out.csv and do not overwrite each other.
    QByteArray ExportBytes(const TLocalizationFormat *format, TBRKIniFile &doc)
    {
        const QString fileName = File(QStringLiteral("out") + format->GetExt());
        format->Export(doc, fileName);
        return TestSupport::ReadBytes(fileName);
    }

    std::string ImportDump(const TLocalizationFormat *format, const QByteArray &bytes)
    {
        const QString fileName = File(QStringLiteral("in") + format->GetExt());
        TestSupport::WriteBytes(fileName, bytes);
        TBRKIniFile doc;
        // The entry is planted before the import. If Import merged into the document instead of
        // replacing its content, a [Stale] section would show up in the dump and fail every row.
        doc.WriteString(u"Stale", u"Key", QStringLiteral("cleared by the import"));
        format->Import(doc, fileName);
        return Dump(doc);
    }

private:
    TestSupport::TempDir m_dir;
};

TEST_F(TextFormats, ExportOfTheTwoSectionExample)
{
    TBRKIniFile doc;
    doc.WriteString(u"Common", u"OK", QStringLiteral("Okay"));
    doc.WriteString(u"", u"Title", QStringLiteral("Editor"));

    // The byte order mark stands in a literal of its own because a hex escape takes all hex digits
    // that follow, and the C of "Common" would be read as part of it. The section with the empty
    // name is written without a backslash, as "Title=Editor".
    EXPECT_EQ(ExportBytes(PlainText(), doc).toStdString(), std::string("\xef\xbb\xbf"
                                                                       "Common\\OK=Okay\r\n"
                                                                       "Title=Editor\r\n"));
    // Unlike the plain text, the CSV output starts without a byte order mark.
    EXPECT_EQ(ExportBytes(Csv(), doc).toStdString(), std::string("\"Common\\OK\",\"Okay\"\r\n"
                                                                 "\"Title\",\"Editor\"\r\n"));
}

TEST_F(TextFormats, ExportWalksSectionsKeysAndFirstValues)
{
    TBRKIniFile doc;
    doc.SetSectionText(u"File", u"Name=Deutsch\r\nLangId=1031");
    // A line without a key is left out; a key met twice is written twice with
    // its first value.
    doc.SetSectionText(u"Common", u"noequals\r\n=no key\r\nK=1\r\nk=2\r\nMsg=a=b \u00e4\u20ac");
    // The second argument creates the section if it is absent. A section without lines leaves no
    // trace in either export.
    doc.GetSection(u"Empty", true);

    EXPECT_EQ(ExportBytes(PlainText(), doc).toStdString(),
              std::string("\xef\xbb\xbf"
                          "File\\Name=Deutsch\r\n"
                          "File\\LangId=1031\r\n"
                          "Common\\K=1\r\n"
                          "Common\\k=1\r\n"
                          "Common\\Msg=a=b \xc3\xa4\xe2\x82\xac\r\n"));
    EXPECT_EQ(ExportBytes(Csv(), doc).toStdString(),
              std::string("\"File\\Name\",\"Deutsch\"\r\n"
                          "\"File\\LangId\",\"1031\"\r\n"
                          "\"Common\\K\",\"1\"\r\n"
                          "\"Common\\k\",\"1\"\r\n"
                          "\"Common\\Msg\",\"a=b \xc3\xa4\xe2\x82\xac\"\r\n"));
}

TEST_F(TextFormats, ExportWithoutKeysStillCreatesTheFile)
{
    TBRKIniFile doc;
    doc.GetSection(u"Empty", true);
    doc.SetSectionText(u"OnlyLinesWithoutKeys", u"=x\r\ny");
    // The mark is written even when no entry follows, so the plain-text file has three bytes while
    // the CSV file has none.
    EXPECT_EQ(ExportBytes(PlainText(), doc).toStdString(), std::string("\xef\xbb\xbf"));
    EXPECT_EQ(ExportBytes(Csv(), doc).toStdString(), std::string());
}

TEST_F(TextFormats, CsvQuotesOnlyWhatNeedsIt)
{
    TBRKIniFile doc;
    doc.WriteString(u"S", u"K", QStringLiteral("a\"b"));
    // A quote inside a value is doubled within the enclosing quotes, so a"b is stored as "a""b".
    // The backslash in the key stays as it is.
    EXPECT_EQ(ExportBytes(Csv(), doc).toStdString(), std::string("\"S\\K\",\"a\"\"b\"\r\n"));
}

struct TImportCase {
    const char *What;
    // A byte array, because the UTF-16 row contains zero bytes; a plain character pointer would
    // lose its length and end at the first of them.
    QByteArray File;
    const char16_t *Dump;
};

TEST_F(TextFormats, PlainTextImportRules)
{
    // For "a\b\c=x" the first equals sign separates the value x, then the first backslash of the
    // name separates section a from key b\c. A line without an equals sign is all value, under an
    // empty key. The line end after the last line adds no further entry, but an empty line does.
    // When S\k=2 follows S\K=1, one line is left, with the later spelling and value.
    const TImportCase cases[] = {
        {"first backslash splits",
         "\xef\xbb\xbf"
         "a\\b\\c=x\r\n",
         u"[a]\nb\\c=x\n"},
        {"no = : empty name", "Hello\r\n", u"[]\n=Hello\n"},
        {"only the first = splits", "Common\\Msg=a=b\r\n", u"[Common]\nMsg=a=b\n"},
        {"nothing trimmed", " Common \\ OK = v \r\n", u"[ Common ]\n OK = v \n"},
        {"no backslash: empty-named section", "Title=Editor", u"[]\nTitle=Editor\n"},
        {"empty value", "Common\\OK=\n", u"[Common]\nOK=\n"},
        {"empty line: empty name and value", "a\\b=1\r\n\r\n", u"[a]\nb=1\n[]\n=\n"},
        {"a later line replaces the value", "S\\K=1\nS\\k=2\n", u"[S]\nk=2\n"},
        {"CR, LF, CR LF and U+2028 end lines", "S\\A=1\rS\\B=2\nS\\C=3\r\nS\\D=4\xe2\x80\xa8S\\E=5",
         u"[S]\nA=1\nB=2\nC=3\nD=4\nE=5\n"},
        {"UTF-8 without a mark", "S\\K=\xc3\xa4\xe2\x82\xac", u"[S]\nK=\u00e4\u20ac\n"},
        {"UTF-16 with its mark", QByteArrayLiteral("\xff\xfeS\0\\\0K\0=\0\x16\x04"), u"[S]\nK=\u0416\n"},
        {"empty file", "", u""},
    };
    for (const TImportCase &c : cases)
        EXPECT_EQ(ImportDump(PlainText(), c.File), QString::fromUtf16(c.Dump).toStdString()) << c.What;
}

TEST_F(TextFormats, CsvImportRules)
{
    // A row needs two columns to give an entry, so the plain-text line S\K=v, which has no comma,
    // yields nothing. Blanks are dropped on both sides of the delimiter but kept at the end of the
    // last field: "S\K , v " gives key K and the value "v" with one trailing blank.
    const TImportCase cases[] = {
        {"two columns", "\"Common\\OK\",\"Okay\"\r\n", u"[Common]\nOK=Okay\n"},
        {"first backslash splits", "a\\b\\c,x", u"[a]\nb\\c=x\n"},
        {"no backslash", "\"Title\",\"Editor\"", u"[]\nTitle=Editor\n"},
        {"one column or an empty line: no entry", "\"Common\\OK\"\r\n\r\n\"S\\K\",\"v\"", u"[S]\nK=v\n"},
        {"third column ignored", "S\\K,v,note,more\r\n", u"[S]\nK=v\n"},
        {"empty value", "\"S\\K\",\"\"\r\n", u"[S]\nK=\n"},
        {"blanks around the delimiter", "S\\K , v \r\n", u"[S]\nK=v \n"},
        {"a mark decides the encoding", "\xef\xbb\xbf\"S\\K\",\"\xc3\xa4\"", u"[S]\nK=\u00e4\n"},
        {"a plain-text line is one value", "S\\K=v\r\n", u""},
    };
    for (const TImportCase &c : cases)
        EXPECT_EQ(ImportDump(Csv(), c.File), QString::fromUtf16(c.Dump).toStdString()) << c.What;
}

TEST_F(TextFormats, CsvKeepsAnyValueThroughExportAndImport)
{
    // The position in this array becomes the key, so K4 is the value with the line breaks and K6
    // the empty one. Append new values at the end, or the check of K4 below reads another one.
    const QString values[] = {
        QStringLiteral("a\"b"),
        QStringLiteral("\""),
        QStringLiteral("\"quoted\""),
        QStringLiteral("x,y"),
        QStringLiteral("line\r\nbreak\nand\rmore"),
        QStringLiteral("  blanks  "),
        QStringLiteral(""),
        QStringLiteral("\u00e4\u0416\u20ac") + QString::fromUtf16(u"\U0001F600"),
        QStringLiteral("\\n stays two characters"),
    };
    TBRKIniFile doc;
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        doc.WriteString(u"S", QStringLiteral("K%1").arg(i), values[i]);
    const QString fileName = File(QStringLiteral("values.csv"));
    Csv()->Export(doc, fileName);

    TBRKIniFile read;
    Csv()->Import(read, fileName);
    // The default "missing" tells a lost key from a value that is really empty, as K6 is. The
    // expected side is escaped because a document does not hold raw line breaks.
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        EXPECT_EQ(read.ReadString(u"S", QStringLiteral("K%1").arg(i), QStringLiteral("missing")),
                  TBRKIniFileSection::EscapeLineBreaks(values[i]))
            << i;
    // The document holds line breaks as backslash n, and so does the file.
    EXPECT_EQ(read.ReadString(u"S", u"K4", {}), u"line\\nbreak\\nand\\nmore");
}

TEST_F(TextFormats, FileThatCannotBeOpenedRaisesTheOpenError)
{
    const QString missing = File(QStringLiteral("missing"));
    for (const TLocalizationFormatTextBased *format : {PlainText(), Csv()}) {
        TBRKIniFile doc;
        // Here a missing file is an error, whereas the Windows format imports it as an empty
        // document. ADD_FAILURE is reached only if Import returns, and it lets the loop go on to
        // the next format.
        try {
            format->Import(doc, missing);
            ADD_FAILURE() << "no error from " << format->GetDescription().toStdString();
        } catch (const EBRKFileError &e) {
            // Only the start of the message is compared, because the text after it is the reason,
            // which can differ between systems.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)))
                << e.Message().toStdString();
        }
        int entries = 0;
        // Read hands each entry to the callback. The counter staying at zero shows that the error
        // comes before the first entry is delivered.
        EXPECT_THROW(format->Read(missing, [&entries](const QString &, const QString &) { ++entries; }),
                     EBRKFileError);
        EXPECT_EQ(entries, 0);
    }
}

TEST_F(TextFormats, OutputThatCannotBeCreatedRaisesBeforeWriting)
{
    TBRKIniFile doc;
    doc.WriteString(u"S", u"K", QStringLiteral("v"));
    // The parent folders do not exist, so the file cannot be created, and the check after the
    // throw makes sure that nothing was left at the path.
    const QString target = File(QStringLiteral("no/folder/out.txt"));
    for (const TLocalizationFormat *format : {PlainText(), Csv()}) {
        try {
            format->Export(doc, target);
            ADD_FAILURE() << "no error from " << format->GetDescription().toStdString();
        } catch (const EBRKFileError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(target)))
                << e.Message().toStdString();
        }
        EXPECT_FALSE(FileExists(target));
    }
}

TEST_F(TextFormats, FailedExportLeavesTheOldFile)
{
    TBRKIniFile doc;
    // Even the shortest plain-text line, "Section\Key0=some value" with its line end, takes 25
    // bytes, so the export passes 125,000 bytes. That is far beyond the 1000 set for the write
    // fault, so the failure comes during writing and not at opening.
    for (int i = 0; i < 5000; ++i)
        doc.WriteString(u"Section", QStringLiteral("Key%1").arg(i), QStringLiteral("some value"));
    for (const TLocalizationFormat *format : {PlainText(), Csv()}) {
        const QString target = File(QStringLiteral("existing") + format->GetExt());
        TestSupport::WriteBytes(target, "old content");
        BRKSetWriteFaultForTesting(1000);
        // EXPECT_THROW is needed rather than ASSERT_THROW: a failed assertion would leave the test
        // at once and skip the reset on the next line.
        EXPECT_THROW(format->Export(doc, target), EBRKStreamError);
        // The fault setting lives outside the document and the format, so it has to be reset
        // before the next round writes its "old content" and before other tests run.
        BRKSetWriteFaultForTesting(-1);
        EXPECT_EQ(TestSupport::ReadBytes(target), QByteArray("old content"));
    }
}

} // namespace
