// Exchange with translators: the export of the entries still to translate,
// the merge of a translated text file, the name=value import, and the file
// dialog rules of these commands.
#include "uLangEditorCore.ExchangeFiles.h"
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "TableRowSupport.h"
#include "TestSupport.h"
#include "uLangEditorFormats.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Several tests compare format pointers for identity, for example the result of
// TextFormatForFilterIndex(0) with this one, so Instance() has to return the same object on each
// call.
const TLocalizationFormat *PlainText()
{
    return TLocalizationFormatPlainText::Instance();
}
const TLocalizationFormat *Csv()
{
    return TLocalizationFormatCSV::Instance();
}

// Every section as "[name]" and its lines, one per line, for readable failures.
std::string Dump(TBRKIniFile &doc)
{
    QString out;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        // Only the header gets a line break here. The lines rely on the breaks ReadSectionText
        // leaves after each of them, the last included, and lose their carriage returns so that
        // expected texts need only \n. A document without sections dumps as an empty string.
        out += u'[' + doc.SectionName(s) + QStringLiteral("]\n") +
               doc.ReadSectionText(doc.SectionName(s)).remove(u'\r');
    }
    return out.toStdString();
}

using TestSupport::Row;

// One line imported on its own. An empty Dump means the line was skipped without a trace: a
// section created and left empty would still show as its "[name]" header and fail the case.
struct TLinesCase {
    const char16_t *Line;
    const char16_t *Dump; // of the localization afterwards; it starts empty
};

// The first "=" ends the address, so "Common\Msg=a=b" keeps "a=b" as its value. Within the address
// the last backslash or slash parts section from key: "a\b\c" gives section "a\b" and key "c". A
// backslash is dropped there, while a slash stays with the section, as in "Forms/". Blanks around
// section and key are trimmed, those of the value are kept. A line without "=", without a
// delimiter, or with an empty section or key is skipped.
TEST(ImportTranslatedValues, EntryAddressSplitsAtTheLastDelimiter)
{
    const TLinesCase cases[] = {
        {u"Common\\OK=Okay", u"[Common]\nOK=Okay\n"},
        {u"Common\\OK=", u"[Common]\nOK=\n"},
        {u"Common\\Msg=a=b", u"[Common]\nMsg=a=b\n"},
        {u"a\\b\\c=x", u"[a\\b]\nc=x\n"},
        {u" Common \\ OK = keep blanks ", u"[Common]\nOK= keep blanks \n"},
        {u"Forms/Main=x", u"[Forms/]\nMain=x\n"},
        {u"a=b", u""},
        {u"\\OK=x", u""},
        {u"Common\\=x", u""},
        {u"Common\\ =x", u""},
        {u"no separator at all", u""},
        {u"", u""},
    };
    for (const TLinesCase &c : cases) {
        // A new document for each case, so that the dump shows the effect of this one line alone.
        TBRKIniFile localization;
        TBRKStringList lines;
        lines.Add(QString::fromUtf16(c.Line));
        ImportTranslatedValues(localization, lines);
        EXPECT_EQ(Dump(localization), QString::fromUtf16(c.Dump).toStdString())
            << QString::fromUtf16(c.Line).toStdString();
    }
}

TEST(ImportTranslatedValues, WritesInFileOrderWhateverTheTemplateHolds)
{
    TBRKIniFile localization;
    localization.SetSectionText(u"Common", u"OK=Okay\r\nCancel=Abbrechen");
    TBRKStringList lines(QStringLiteral("Common\\OK=Gut\r\nskipped\r\nNew\\Key=v\r\ncommon\\ok=Prima\r\n"),
                         true);
    // The result counts lines written, not distinct entries: Common\OK, New\Key and common\ok make
    // 3, although the first and the last go to the same entry. The line "skipped" has no "=" and
    // doesn't count.
    EXPECT_EQ(ImportTranslatedValues(localization, lines), 3);
    // Names match regardless of case and the later line wins. The key keeps its place but takes
    // the spelling of the last write, "ok", while the section stays "Common".
    EXPECT_EQ(Dump(localization),
              QStringLiteral("[Common]\nok=Prima\nCancel=Abbrechen\n[New]\nKey=v\n").toStdString());
}

TEST(ImportTranslatedValues, FromFileByByteOrderMarkElseAnsiAndOpenError)
{
    TestSupport::TempDir dir;
    const QString withMark = dir.File(QStringLiteral("mark.txt"));
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the "C" of "Common" would become part of the escape before it.
    TestSupport::WriteBytes(withMark, "\xef\xbb\xbf"
                                      "Common\\OK=\xc3\xa4");
    const QString withoutMark = dir.File(QStringLiteral("nomark.txt"));
    // The same two bytes as in the file with a mark. Read as UTF-8 they are the one letter U+00E4,
    // read as code page 1252 the two letters U+00C3 and U+00A4, so the value shows which decoding
    // was used.
    TestSupport::WriteBytes(withoutMark, "Common\\OK=\xc3\xa4");

    TBRKIniFile localization;
    ImportTranslatedValuesFromFile(localization, withMark);
    EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), QStringLiteral("\u00e4"));
    // Without a mark the system ANSI code page (1252 in the tests) is assumed.
    ImportTranslatedValuesFromFile(localization, withoutMark);
    EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), QStringLiteral("\u00c3\u00a4"));

    // Cleared after the two successful imports, so that the flag checked below can only have been
    // set by the failing one.
    localization.SetModified(false);
    const QString missing = dir.File(QStringLiteral("missing.txt"));
    // A try block instead of EXPECT_THROW, because the message is checked too. Only its beginning
    // is compared; what follows the file name is left open.
    try {
        ImportTranslatedValuesFromFile(localization, missing);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EBRKFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
    }
    EXPECT_FALSE(localization.Modified());
    EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), QStringLiteral("\u00c3\u00a4"));
}

class ImportFromTextFileTest : public ::testing::TestWithParam<const char *> {
protected:
    const TLocalizationFormat *Format() const
    {
        // The parameter is wrapped in a QByteArray so that the text is compared; two plain char
        // pointers would be compared by address. Any value but "csv" selects plain text.
        return QByteArray(GetParam()) == "csv" ? Csv() : PlainText();
    }
    // GoogleTest creates a new fixture object for each test and parameter, so the text and CSV
    // runs don't share this object.
    TestSupport::TempDir Dir;
};

TEST_P(ImportFromTextFileTest, MergesWithOverwrite)
{
    TBRKIniFile translated;
    translated.SetSectionText(u"Common", u"OK=\r\nNew=Neu");
    translated.SetSectionText(u"Extra", u"Key=Wert");
    const QString fileName = Dir.File(QStringLiteral("translated") + Format()->GetExt());
    // The input is written by the exporter of the format under test, so the test also covers the
    // way there and back, including the empty value of "OK".
    Format()->Export(translated, fileName);

    TBRKIniFile localization;
    localization.SetSectionText(u"Common", u"OK=Okay\r\nCancel=Abbrechen");
    localization.SetSectionText(u"Other", u"Keep=me");
    localization.SetModified(false);
    // Entries in the file replace those of the same name or are added: "New" goes behind the keys
    // already in "Common", and "Extra" behind the sections already there. What the file doesn't
    // mention, "Cancel" and "Other", stays.
    ImportFromTextFile(localization, fileName, Format());
    // An empty value replaces the translation too; the template plays no part.
    EXPECT_EQ(Dump(localization), std::string("[Common]\nOK=\nCancel=Abbrechen\nNew=Neu\n"
                                              "[Other]\nKeep=me\n"
                                              "[Extra]\nKey=Wert\n"));
    EXPECT_TRUE(localization.Modified());
}

TEST_P(ImportFromTextFileTest, FileThatCannotBeOpenedChangesNothing)
{
    TBRKIniFile localization;
    localization.SetSectionText(u"Common", u"OK=Okay");
    localization.SetModified(false);
    // Nothing creates "missing" in the folder, so opening it fails. The unchanged dump and the
    // cleared flag afterwards show that the document is not touched before the file is open.
    EXPECT_THROW(ImportFromTextFile(localization, Dir.File(QStringLiteral("missing")), Format()),
                 EBRKFileError);
    EXPECT_EQ(Dump(localization), QStringLiteral("[Common]\nOK=Okay\n").toStdString());
    EXPECT_FALSE(localization.Modified());
}

// Format() tells these strings apart. A further format needs a branch there as well, or its tests
// would run as plain text and still pass.
INSTANTIATE_TEST_SUITE_P(TextFormats, ImportFromTextFileTest, ::testing::Values("txt", "csv"));

TEST(ImportFromTextFile, CsvFileReadAsPlainTextIsOneValuePerLine)
{
    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("translated.csv"));
    TestSupport::WriteBytes(fileName, "\"Common\\OK\",\"Okay\"\r\n");
    TBRKIniFile localization;
    // The format passed in decides, not the extension. The line has no "=", so the whole of it
    // becomes the value of an empty key in a section with an empty name. ImportTranslatedValues,
    // in contrast, skips such a line.
    ImportFromTextFile(localization, fileName, PlainText());
    EXPECT_EQ(Dump(localization), QStringLiteral("[]\n=\"Common\\OK\",\"Okay\"\n").toStdString());
}

TEST(ExportErrors, OnlyUntranslatedRowsWithTheTemplateText)
{
    TLangIniFile tmpl;
    tmpl.SetSectionText(u"Common", u"OK=OK\r\nCancel=Cancel");
    TLangIniFile localization;
    localization.SetSectionText(u"Common", u"OK=Okay");
    TLangEditorTable table;
    // Populate sets the localization against the template: "OK" has a translation, "Cancel" has
    // none. That leaves one row for the export, which writes the template's text since there is no
    // other.
    TLangEditorTableHelper::Populate(table, localization, QString(), false, tmpl);

    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("errors.txt"));
    EXPECT_EQ(ExportErrors(table, fileName, PlainText()), 1);
    EXPECT_EQ(TestSupport::ReadBytes(fileName).toStdString(), std::string("\xef\xbb\xbf"
                                                                          "Common\\Cancel=Cancel\r\n"));
}

TEST(ExportErrors, StatesOneAndTwoInRowOrderInBothFormats)
{
    // One row for each state that matters. Only vsNotTranslated and vsNotTranslatedCompletely are
    // exported, three rows in all, and "Parts" goes out with its template text "Yes|No" and not
    // with the partial translation "Ja".
    const std::vector<TLangEditorTableRow> rows = {
        Row(u"Dialogs", u"Title", u"Title", u"", vsNotTranslated),
        Row(u"Dialogs", u"Parts", u"Yes|No", u"Ja", vsNotTranslatedCompletely),
        Row(u"Dialogs", u"Macro", u"%s files", u"Dateien", vsMacrosDiffer),
        Row(u"Dialogs", u"Old", u"", u"Alt", vsUnused),
        Row(u"Dialogs", u"Link", u"Open", u"$Common.Open", vsLink),
        Row(u"Dialogs", u"Done", u"Done", u"Fertig", vsValid),
        Row(u"Common", u"Quote", u"Say \"hi\", then go", u"", vsNotTranslated),
    };
    TestSupport::TempDir dir;
    const QString txt = dir.File(QStringLiteral("errors.txt"));
    const QString csv = dir.File(QStringLiteral("errors.csv"));
    EXPECT_EQ(ExportErrors(rows, txt, PlainText()), 3);
    EXPECT_EQ(ExportErrors(rows, csv, Csv()), 3);
    EXPECT_EQ(TestSupport::ReadBytes(txt).toStdString(),
              std::string("\xef\xbb\xbf"
                          "Dialogs\\Title=Title\r\n"
                          "Dialogs\\Parts=Yes|No\r\n"
                          "Common\\Quote=Say \"hi\", then go\r\n"));
    // Unlike the plain text, the CSV starts without a byte-order mark. Each field is quoted and a
    // quote inside is doubled, so the comma in "Quote" does not split the field.
    EXPECT_EQ(TestSupport::ReadBytes(csv).toStdString(),
              std::string("\"Dialogs\\Title\",\"Title\"\r\n"
                          "\"Dialogs\\Parts\",\"Yes|No\"\r\n"
                          "\"Common\\Quote\",\"Say \"\"hi\"\", then go\"\r\n"));
}

TEST(ExportErrors, NothingToExportLeavesFilesAlone)
{
    const std::vector<TLangEditorTableRow> rows = {
        Row(u"S", u"A", u"a", u"x", vsValid),
        Row(u"S", u"B", u"", u"x", vsUnused),
    };
    TestSupport::TempDir dir;
    const QString existing = dir.File(QStringLiteral("existing.txt"));
    TestSupport::WriteBytes(existing, "old");
    const QString absent = dir.File(QStringLiteral("absent.csv"));
    // With no row to write the output is not even opened: an existing file keeps its content
    // instead of being emptied, and an absent one is not created.
    EXPECT_EQ(ExportErrors(rows, existing, PlainText()), 0);
    EXPECT_EQ(ExportErrors(rows, absent, Csv()), 0);
    EXPECT_EQ(TestSupport::ReadBytes(existing), QByteArray("old"));
    EXPECT_FALSE(FileExists(absent));

    // An output that cannot be created is the format's open error.
    const std::vector<TLangEditorTableRow> one = {Row(u"S", u"A", u"a", u"", vsNotTranslated)};
    EXPECT_THROW(ExportErrors(one, dir.File(QStringLiteral("no/folder/e.txt")), PlainText()), EBRKFileError);
}

// A name as typed in the save dialog, the filter chosen there, counted from 0, and the name the
// file should get.
struct TSaveNameCase {
    const char *Typed;
    qsizetype FilterIndex;
    const char *Expected;
};

TEST(TextFileDialog, FilterFormatAndSaveName)
{
    const QString filter = TextFormatsFilter();
    EXPECT_EQ(filter, QStringLiteral("Plain Text (*.txt;)|*.txt;|Comma Separated File (*.csv;)|*.csv;"));
    EXPECT_EQ(TextFormatForFilterIndex(0), PlainText());
    EXPECT_EQ(TextFormatForFilterIndex(1), Csv());

    // A known extension is kept in any letter case, even against the chosen filter: "errors.txt"
    // with the CSV filter stays. Otherwise the filter's extension is appended, so "notes.doc"
    // becomes "notes.doc.txt". A dot in a folder name, as in "work.d", is no extension. An empty
    // name, or an index past the two filters, changes nothing.
    const TSaveNameCase cases[] = {
        {"errors", 0, "errors.txt"},
        {"errors", 1, "errors.csv"},
        {"errors.txt", 1, "errors.txt"},
        {"errors.csv", 0, "errors.csv"},
        {"errors.TXT", 1, "errors.TXT"},
        {"errors.txt", 0, "errors.txt"},
        {"notes.doc", 0, "notes.doc.txt"},
        {"my errors", 1, "my errors.csv"},
        {"C:\\work.d\\errors", 0, "C:\\work.d\\errors.txt"},
        {"/home/me/errors.csv", 1, "/home/me/errors.csv"},
        {"", 0, ""},
        {"errors", 2, "errors"},
    };
    for (const TSaveNameCase &c : cases) {
        EXPECT_EQ(SaveNameForFilter(QString::fromUtf8(c.Typed), filter, c.FilterIndex),
                  QString::fromUtf8(c.Expected))
            << c.Typed << " / " << c.FilterIndex;
    }
    // The pattern "*.*" names no extension that could be appended, so the name stays as typed.
    EXPECT_EQ(SaveNameForFilter(QStringLiteral("x"), QStringLiteral("All|*.*;"), 0), QStringLiteral("x"));
}

TEST(ExchangeFiles, KindByTheNameElseByTheFirstBytes)
{
    using K = TExchangeFileKind;
    struct TCase {
        const char *Name;
        const char *Bytes; // nullptr: no such file
        // The UTF-16 samples need an explicit size because they contain NUL bytes, at which the
        // QByteArray constructor without a length would stop.
        qsizetype Size;    // -1: up to the first NUL
        K Kind;
    };
    // Only the last extension counts, so "a.xlf.txt" is plain text. Without a known one, "<" as
    // the first character means XLIFF and a quote means CSV; a "<" further on, as in "A\B=<b>",
    // doesn't count. Blank and missing files fall back to plain text.
    const TCase cases[] = {
        // A known extension wins over the content.
        {"a.txt", "<xliff/>", -1, K::PlainText},
        {"a.CSV", "A\\B=x", -1, K::Csv},
        {"a.Xlf", "\"A\",\"x\"", -1, K::Xliff},
        {"a.xliff", "", 0, K::Xliff},
        {"a.xlf.txt", "<xliff/>", -1, K::PlainText},
        // Otherwise the first character after a byte-order mark and blanks.
        {"a.dat", "\xEF\xBB\xBF \r\n\t<xliff/>", -1, K::Xliff},
        {"a", "\xFF\xFE<\0x\0", 6, K::Xliff},
        {"a", "\xFE\xFF\0<\0x", 6, K::Xliff},
        {"a.dat", "\n\"A\",\"x\"", -1, K::Csv},
        {"a.dat", "A\\B=<b>", -1, K::PlainText},
        {"a.dat", " \r\n", -1, K::PlainText},
        {"a.dat", nullptr, 0, K::PlainText},
    };
    TestSupport::TempDir dir;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name + std::string(" ") + (c.Bytes ? c.Bytes : "(none)"));
        const QString path = dir.File(QString::fromUtf8(c.Name));
        // The names "a" and "a.dat" recur in the same folder. Without the removal, the case of the
        // missing file would read what the case before it wrote.
        QFile::remove(path);
        if (c.Bytes)
            TestSupport::WriteBytes(path, c.Size < 0 ? QByteArray(c.Bytes) : QByteArray(c.Bytes, c.Size));
        EXPECT_EQ(ExchangeFileKindToRead(path), c.Kind);
    }
    // The name alone gives no fallback: an unfamiliar extension is Unknown here, where
    // ExchangeFileKindToRead settles on a kind. The extension of a folder, as in "out.xlf/errors",
    // is not taken for the file's.
    EXPECT_EQ(ExchangeFileKindOfName(QStringLiteral("a.dat")), K::Unknown);
    EXPECT_EQ(ExchangeFileKindOfName(QStringLiteral("out.xlf/errors")), K::Unknown);
    EXPECT_EQ(TextFormatOfKind(K::PlainText), PlainText());
    EXPECT_EQ(TextFormatOfKind(K::Csv), Csv());
    // XLIFF is not one of the text formats, so callers have to expect a null pointer for it.
    EXPECT_EQ(TextFormatOfKind(K::Xliff), nullptr);
}

} // namespace
