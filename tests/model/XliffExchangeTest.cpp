// The XLIFF exchange: which rows become units and how, the merge of a
// translated file, and files read and written by a real peer (the Python
// translate toolkit, when it is installed).
#include "uLangEditorCore.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "TableRowSupport.h"
#include "TestSupport.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXliff.h"

#include <QDir>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::Row;

// Takes the row by value and returns the changed copy, so that a note can be added inside the
// initializer of the constant list below.
TLangEditorTableRow WithNote(TLangEditorTableRow row, const char16_t *note)
{
    row.Note = QString::fromUtf16(note);
    return row;
}

// Each row has another status, and the tests rely on the order: they pick rows by index, and units
// 0 to 3 of a full export are the first four rows.
const std::vector<TLangEditorTableRow> kRows = {
    WithNote(Row(u"Common", u"OK", u"OK", u"Okay", vsValid), u"The button that confirms"),
    Row(u"Common", u"Cancel", u"Cancel", u"", vsNotTranslated),
    Row(u"Main", u"Choice", u"Yes|No", u"Ja", vsNotTranslatedCompletely),
    Row(u"Main", u"Count", u"%d files\\nin %s", u"%s Dateien\\nin %d", vsMacrosDiffer),
    Row(u"Main", u"Old", u"", u"Alt", vsUnused),
};

TXliffExportInfo Info()
{
    // Fills the file name, the source and the target language in this order. Version and syntax
    // keep their defaults; a test that needs others sets them on its copy.
    return {QStringLiteral("German.lng"), QStringLiteral("en-US"), QStringLiteral("de-DE")};
}

// Gives the names in the order of the file, so a comparison checks the order of the units too.
QStringList Names(const TXliffFile &file)
{
    QStringList names;
    for (const TXliffUnit &unit : file.Units)
        names.append(unit.ResName);
    return names;
}

TEST(XliffExport, EntriesToTranslateOrAllWithSourceTargetAndState)
{
    TestSupport::TempDir dir;
    const QString errors = dir.File(QStringLiteral("errors.xlf"));
    const QString all = dir.File(QStringLiteral("all.xlf"));
    // The two are Cancel, which has no translation, and Choice, where "Ja" covers only one of the
    // two parts of "Yes|No". Count has a complete translation with its macros in another order,
    // and that does not make it an entry to translate.
    EXPECT_EQ(ExportXliff(kRows, TXliffSelection::EntriesToTranslate, Info(), errors), 2);
    // All rows but the unused "Old".
    EXPECT_EQ(ExportXliff(kRows, TXliffSelection::AllEntries, Info(), all), 4);

    const TXliffFile errorFile = TXliffFormat::Read(errors);
    EXPECT_EQ(Names(errorFile), (QStringList{"Common\\Cancel", "Main\\Choice"}));
    const TXliffFile allFile = TXliffFormat::Read(all);
    EXPECT_EQ(allFile.Original, u"German.lng");
    EXPECT_EQ(allFile.SourceLanguage, u"en-US");
    EXPECT_EQ(allFile.TargetLanguage, u"de-DE");
    // An unused entry has nothing to translate.
    ASSERT_EQ(Names(allFile), (QStringList{"Common\\OK", "Common\\Cancel", "Main\\Choice", "Main\\Count"}));

    // Id and resname both carry section and key, so a tool that keeps only one of them still
    // returns a unit that can be found again.
    const TXliffUnit &ok = allFile.Units[0];
    EXPECT_EQ(ok.Id, u"Common\\OK");
    EXPECT_EQ(ok.Source, u"OK");
    EXPECT_TRUE(ok.HasTarget);
    EXPECT_EQ(ok.Target, u"Okay");
    EXPECT_EQ(ok.State, u"translated");
    EXPECT_TRUE(ok.Approved);
    // Count is translated, but its macros differ from the source, so it is exported without
    // approval.
    EXPECT_FALSE(allFile.Units[3].Approved);
    // Not translated: no target at all.
    EXPECT_FALSE(allFile.Units[1].HasTarget);
    // An incomplete translation goes out with its target and a state that asks for more work.
    EXPECT_EQ(allFile.Units[2].State, u"needs-review-translation");
    // Macros and "\n" are codes a tool protects, the same codes in source and target.
    EXPECT_EQ(allFile.Units[3].Source, u"%d files\\nin %s");
    EXPECT_EQ(allFile.Units[3].Target, u"%s Dateien\\nin %d");
    // "%d files\nin %s" falls into five parts: %d, " files", \n, "in " and %s. The target has the
    // two macros exchanged, so its first part must carry the id of the source's last and the other
    // way round. With ids by position, a tool would take %s for the source's %d.
    const TInlineText &source = allFile.Units[3].SourceContent;
    const TInlineText &target = allFile.Units[3].TargetContent;
    // The parts are read by index below, so a wrong number has to end the test first.
    ASSERT_EQ(source.size(), 5);
    ASSERT_EQ(target.size(), 5);
    EXPECT_EQ(source[1].Text, u" files");
    EXPECT_EQ(source[2].Type, u"lb");
    EXPECT_EQ(target[0].Text, u"%s");
    EXPECT_EQ(target[0].Id, source[4].Id);
    EXPECT_EQ(target[4].Id, source[0].Id);
}

TEST(XliffExport, NothingToExportLeavesFilesAlone)
{
    TestSupport::TempDir dir;
    const QString existing = dir.File(QStringLiteral("old.xlf"));
    // Known content, so that both a new file and an emptied one would be noticed.
    TestSupport::WriteBytes(existing, "old");
    // A translated, a differing and an unused row: none of them counts as an entry to translate.
    const std::vector<TLangEditorTableRow> done = {kRows[0], kRows[3], kRows[4]};
    EXPECT_EQ(ExportXliff(done, TXliffSelection::EntriesToTranslate, Info(), existing), 0);
    EXPECT_EQ(TestSupport::ReadBytes(existing), "old");
}

TEST(XliffExport, LanguagesFromLangIdAndCharactersXmlCannotHoldAsCodes)
{
    TBRKIniFile localization;
    localization.WriteInteger(u"File", u"LangId", 1049);
    TBRKIniFile templateDoc;
    // The template has no LangId yet. This info is also the one exported below, so the export runs
    // with an undetermined source language.
    TXliffExportInfo info =
        XliffExportInfo(QStringLiteral("/some/folder/Russian.lng"), localization, templateDoc);
    EXPECT_EQ(info.Original, u"Russian.lng");
    EXPECT_EQ(info.TargetLanguage, u"ru-RU");
    // The source language is required: undetermined without a LangId.
    EXPECT_EQ(info.SourceLanguage, u"und");
    templateDoc.WriteInteger(u"File", u"LangId", 1033);
    // Only the LangId of the template was added, and that alone changes the source language. The
    // file name may be empty, as it is needed only for the name of the original.
    EXPECT_EQ(XliffExportInfo({}, localization, templateDoc).SourceLanguage, u"en-US");

    TestSupport::TempDir dir;
    const QString file = dir.File(QStringLiteral("ctl.xlf"));
    const std::vector<TLangEditorTableRow> rows = {
        Row(u"Common", u"Bell", u"Ring\u0007 \U0001F514", u"", vsNotTranslated)};
    ExportXliff(rows, TXliffSelection::AllEntries, info, file);
    // QList::value gives an empty unit when there is none, so a failed export shows up in the
    // checks below instead of reading outside the list.
    const TXliffUnit bell = TXliffFormat::Read(file).Units.value(0);
    EXPECT_EQ(bell.Source, u"Ring\u0007 \U0001F514");
    // The three parts are "Ring", the control character and the rest with the bell symbol. The
    // symbol takes two UTF-16 units but is allowed in XML, so it stays in the text; only U+0007
    // needs a code, shown to the translator as "U+0007".
    ASSERT_EQ(bell.SourceContent.size(), 3);
    EXPECT_EQ(bell.SourceContent[1].Type, u"x-char");
    EXPECT_EQ(bell.SourceContent[1].Display, u"U+0007");
}

// Imports units into a localization that has part of the template's entries. Multi and Title are
// missing from it, so tests can see whether an import adds an entry, changes one or leaves it out.
// GoogleTest creates the fixture anew for each test.
class XliffImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Template.SetSectionText(u"File", u"Name=English\r\nLangId=1033");
        Template.SetSectionText(u"Common", u"OK=OK\r\nCancel=Cancel\r\nMulti=One\\nTwo");
        Template.SetSectionText(u"Forms\\Main", u"Title=Main window");
        Localization.SetSectionText(u"File", u"Name=Deutsch");
        Localization.SetSectionText(u"Common", u"OK=Okay\r\nCancel=Abbrechen");
    }

    TXliffImportResult Import(const QByteArray &units)
    {
        const QString file = Dir.File(QStringLiteral("in.xlf"));
        TestSupport::WriteBytes(file,
                                "<?xml version=\"1.0\"?>\n"
                                "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">"
                                "<file original=\"x\" source-language=\"en\" datatype=\"plaintext\"><body>" +
                                    units + "</body></file></xliff>");
        return ImportXliff(Localization, Template, file);
    }

    QString Value(const char16_t *section, const char16_t *key)
    {
        // The default makes a missing entry differ from one that is present but empty.
        return Localization.ReadString(section, key, QStringLiteral("<missing>"));
    }

    TestSupport::TempDir Dir;
    TBRKIniFile Template;
    TBRKIniFile Localization;
};

TEST_F(XliffImport, NamedByResnameElseIdElseLocationInTheTemplatesSpelling)
{
    // The first unit matches by resname in spite of its lower case, the second has only an id, and
    // in the third neither "nonsense" nor "7" is an entry, so its location decides. Common\Unknown
    // is not in the template. File\Name is in it but belongs to the information section, which is
    // no text to translate, so both count as not in the template.
    const TXliffImportResult result = Import(
        "<trans-unit id='1' resname='common\\ok'><source>OK</source><target>Gut</target></trans-unit>"
        "<trans-unit id='Common\\Cancel'><source>Cancel</source><target>Abbruch</target></trans-unit>"
        "<trans-unit id='7' resname='nonsense'><source>Main window</source><target>Hauptfenster</target>"
        "<context-group purpose='location'><context context-type='sourcefile'>Forms\\Main\\Title"
        "</context></context-group></trans-unit>"
        "<trans-unit id='8' resname='Common\\Unknown'><source>x</source><target>y</target></trans-unit>"
        "<trans-unit id='9' resname='File\\Name'><source>English</source><target>Evil</target>"
        "</trans-unit>");
    EXPECT_EQ(result.Imported, 3);
    EXPECT_EQ(result.NotInTemplate, 2);
    EXPECT_EQ(Value(u"Common", u"OK"), u"Gut");
    EXPECT_EQ(Value(u"Common", u"Cancel"), u"Abbruch");
    // "Forms\Main\Title" is section "Forms\Main", key "Title" of the template.
    EXPECT_EQ(Value(u"Forms\\Main", u"Title"), u"Hauptfenster");
    EXPECT_EQ(Value(u"Common", u"Unknown"), u"<missing>");
    EXPECT_EQ(Value(u"File", u"Name"), u"Deutsch");
    // The localization had no such section before; the import created it under the template's
    // name.
    EXPECT_EQ(Localization.GetSection(u"Forms\\Main", false)->Name(), u"Forms\\Main");
}

TEST_F(XliffImport, UntranslatedUnitsKeepTheTranslation)
{
    // Three ways to say "not translated": no target, an empty one, and a copy of the source in
    // state "new". None of them may clear or replace what the localization already has.
    const TXliffImportResult result =
        Import("<trans-unit id='Common\\OK'><source>OK</source></trans-unit>"
               "<trans-unit id='Common\\Cancel'><source>Cancel</source><target/></trans-unit>"
               "<trans-unit id='Forms\\Main\\Title'><source>Main window</source>"
               "<target state='new'>Main window</target></trans-unit>");
    EXPECT_EQ(result.Untranslated, 3);
    EXPECT_EQ(result.Imported, 0);
    EXPECT_EQ(Value(u"Common", u"OK"), u"Okay");
    EXPECT_EQ(Value(u"Common", u"Cancel"), u"Abbrechen");
    // The entry was absent before and stays absent; no empty value is written for it.
    EXPECT_EQ(Value(u"Forms\\Main", u"Title"), u"<missing>");
}

// "OK" or a brand name is often its own translation: a copy of the source is
// one in every state but those tools prefill a target in.
TEST_F(XliffImport, ACopyOfTheSourceIsATranslationUnlessToolsPrefilledIt)
{
    const struct {
        QByteArray Unit;
        bool Imported;
    } cases[] = {
        {"<trans-unit id='Common\\OK'><source>OK</source><target state='translated'>OK</target></trans-unit>",
         true},
        {"<trans-unit id='Common\\OK'><source>OK</source><target>OK</target></trans-unit>", true},
        {"<trans-unit id='Common\\OK'><source>OK</source><target state='final'>OK</target></trans-unit>",
         true},
        {"<trans-unit id='Common\\OK'><source>OK</source><target state='new'>OK</target></trans-unit>",
         false},
        {"<trans-unit id='Common\\OK'><source>OK</source><target state='needs-translation'>OK</target>"
         "</trans-unit>",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Unit.toStdString());
        // Sets the old value again for each case, because a successful import in the case before
        // has replaced it with "OK".
        Localization.WriteString(u"Common", u"OK", QStringLiteral("Okay"));
        const TXliffImportResult result = Import(c.Unit);
        EXPECT_EQ(result.Imported, c.Imported ? 1 : 0);
        EXPECT_EQ(Value(u"Common", u"OK"), c.Imported ? u"OK" : u"Okay");
    }
    // In version 2.0 a missing state means "initial", so a copy of the source then counts as
    // prefilled. In 1.2 a target without a state counts as a translation, as the cases above show.
    const struct {
        const char *State;
        bool Imported;
    } states20[] = {
        {"translated", true}, {"reviewed", true}, {"final", true}, {"initial", false}, {nullptr, false}};
    const QString file = Dir.File(QStringLiteral("in20.xlf"));
    for (const auto &c : states20) {
        SCOPED_TRACE(c.State ? c.State : "no state");
        Localization.WriteString(u"Common", u"OK", QStringLiteral("Okay"));
        // For the case without a state the whole attribute is left out, which is not the same as
        // an empty one.
        TestSupport::WriteBytes(
            file, QByteArray("<xliff version='2.0' xmlns='urn:oasis:names:tc:xliff:document:2.0' "
                             "srcLang='en'><file id='f'><unit id='u' name='Common\\OK'><segment") +
                      (c.State ? QByteArray(" state='") + c.State + "'" : QByteArray()) +
                      "><source>OK</source><target>OK</target></segment></unit></file></xliff>");
        EXPECT_EQ(ImportXliff(Localization, Template, file).Imported, c.Imported ? 1 : 0);
        EXPECT_EQ(Value(u"Common", u"OK"), c.Imported ? u"OK" : u"Okay");
    }
}

TEST_F(XliffImport, LineBreaksBecomeBackslashN)
{
    // The XML parser itself turns a literal CR LF or CR into LF, but one written as character
    // references reaches the import unchanged. There the pair must still become one \n, not two.
    // The bytes in the fourth text are the line separator U+2028.
    for (const char *target : {"Eins\nZwei", "Eins\r\nZwei", "Eins\rZwei", "Eins\xe2\x80\xa8Zwei",
                               "Eins&#13;&#10;Zwei", "<![CDATA[Eins\nZwei]]>"}) {
        Import(QByteArray("<trans-unit id='Common\\Multi'><source>One\nTwo</source><target>") + target +
               "</target></trans-unit>");
        EXPECT_EQ(Value(u"Common", u"Multi"), u"Eins\\nZwei") << target;
    }
}

TEST_F(XliffImport, Version11WithPrefixGroupsAndMarkers)
{
    const QString file = Dir.File(QStringLiteral("v11.xlf"));
    // The elements have a namespace prefix, the unit lies in a group, and the target is cut up by
    // markers. The markers vanish and their text stays: "O", "k", "ay " and "!" join to "Okay !",
    // which differs from the "Okay" already there and so proves the import.
    TestSupport::WriteBytes(file,
                            "<?xml version='1.0' encoding='UTF-8'?>\n"
                            "<x:xliff version='1.1' xmlns:x='urn:oasis:names:tc:xliff:document:1.1'>"
                            "<x:file original='a' source-language='en'><x:body><x:group>"
                            "<x:trans-unit id='Common\\OK'><x:source>OK</x:source>"
                            "<x:target>O<x:mrk mtype='x-a'>k</x:mrk>ay <x:mrk mtype='x'>!</x:mrk></x:target>"
                            "</x:trans-unit></x:group></x:body></x:file></x:xliff>");
    EXPECT_EQ(ImportXliff(Localization, Template, file).Imported, 1);
    EXPECT_EQ(Value(u"Common", u"OK"), u"Okay !");
}

TEST_F(XliffImport, BrokenFilesChangeNothingAndSayWhere)
{
    // In the first file the third line closes <body> while <trans-unit> is still open. That end
    // tag starts at column 21, so the reported column 23 lies inside it. The second file is
    // well-formed, so the message names its root element instead of a position.
    struct {
        QByteArray Bytes;
        QString Message; // after the file name
    } cases[] = {
        {"<xliff version='1.2'>\n<file>\n  <body><trans-unit></body>",
         QStringLiteral(":3:23: not well-formed")},
        {"<resources><string name='a'>b</string></resources>",
         QStringLiteral(": not an XLIFF file (its root element is <resources>)")},
    };
    const QString file = Dir.File(QStringLiteral("broken.xlf"));
    for (const auto &c : cases) {
        TestSupport::WriteBytes(file, c.Bytes);
        try {
            ImportXliff(Localization, Template, file);
            ADD_FAILURE() << "no error for " << c.Bytes.toStdString();
        } catch (const EBRKError &e) {
            // The message starts with the path, so it tells which file failed. Only this beginning
            // is compared.
            EXPECT_TRUE(e.Message().startsWith(file + c.Message)) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ImportXliff(Localization, Template, Dir.File(QStringLiteral("missing.xlf"))), EBRKFileError);
    // Checked once after three failed imports: none of them has touched the localization.
    EXPECT_EQ(Value(u"Common", u"OK"), u"Okay");
}

// Units that name one entry: the first counts, a repeat with the same text is
// counted as repeated, and one with another text stops the import (naming
// both lines) before anything is merged.
TEST_F(XliffImport, RepeatedUnitsCountOnceAndConflictingOnesChangeNothing)
{
    const TXliffImportResult result = Import(
        "\n<trans-unit id='1' resname='Common\\OK'><source>OK</source><target>Gut</target></trans-unit>"
        "\n<trans-unit id='1' resname='Common\\OK'><source>OK</source><target>Gut</target></trans-unit>"
        "\n<trans-unit id='Common\\Cancel'><source>Cancel</source><target>Abbruch</target></trans-unit>");
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(result.Repeated, 1);
    EXPECT_EQ(Value(u"Common", u"OK"), u"Gut");

    // The path Import writes to, needed here because the message begins with it.
    const QString file = Dir.File(QStringLiteral("in.xlf"));
    try {
        // By id in one unit and by resname in the other: the same entry.
        Import("\n<trans-unit id='a' resname='Common\\Cancel'><source>C</source><target>Storno</target>"
               "</trans-unit>\n<trans-unit "
               "id='Common\\OK'><source>OK</source><target>Okay!</target></trans-unit>"
               "\n<trans-unit id='b' resname='common\\cancel'><source>C</source><target>Abbrechen!</target>"
               "</trans-unit>");
        ADD_FAILURE() << "no error for two translations of one entry";
    } catch (const EBRKError &e) {
        EXPECT_TRUE(e.Message().startsWith(
            file +
            QStringLiteral(":5: unit \"b\" translates Common\\Cancel again, unlike the unit at line 3")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Value(u"Common", u"Cancel"), u"Abbruch");
    EXPECT_EQ(Value(u"Common", u"OK"), u"Gut");
}

// Android: the developers' comments become notes, a plural has the categories
// of the translation's language, and neither an entry kept in one language nor
// the file's hidden notes can be written through an import.
TEST(XliffAndroid, NotesPluralCategoriesAndEntriesKeptInOneLanguage)
{
    TestSupport::TempDir dir;
    const QString templateFile = dir.File(QStringLiteral("values/strings.xml"));
    const QString localizationFile = dir.File(QStringLiteral("values-ru/strings.xml"));
    QDir().mkpath(dir.File(QStringLiteral("values")));
    QDir().mkpath(dir.File(QStringLiteral("values-ru")));
    // The LangId of each file sets its language, and the plural categories follow from the one of
    // the localization. The template itself has only "one" and "other".
    TestSupport::WriteBytes(templateFile, "<resources>\n"
                                          "  <string name=\"langInfo_LangId\">1033</string>\n"
                                          "  <!-- The button that starts the scan -->\n"
                                          "  <string name=\"start\">Start</string>\n"
                                          "  <string name=\"brand\" translatable=\"false\">Nimbo</string>\n"
                                          "  <plurals name=\"files\">\n"
                                          "    <item quantity=\"one\">%d file</item>\n"
                                          "    <item quantity=\"other\">%d files</item>\n"
                                          "  </plurals>\n"
                                          "</resources>\n");
    TestSupport::WriteBytes(localizationFile, "<resources>\n"
                                              "  <string name=\"langInfo_LangId\">1049</string>\n"
                                              "</resources>\n");
    const TLocalizationFormat *android = TLocalizationFormatAndroid::Instance();
    TLangIniFile templateDoc;
    android->Import(templateDoc, templateFile);
    TLangIniFile localization;
    android->Import(localization, localizationFile);

    TLangEditorTable table;
    // The table is filled without a search text, so the export gets all rows that the two
    // documents give.
    TLangEditorTableHelper::Populate(table, localization, QString(), false, templateDoc);
    const QString exported = dir.File(QStringLiteral("ru.xlf"));
    ExportXliff(table, TXliffSelection::AllEntries,
                XliffExportInfo(localizationFile, localization, templateDoc), exported);
    // One line per unit: name, source and notes. "few" and "many" are not in the template and take
    // the text of "other", "%d files". The brand name is marked as not translatable and gets no
    // unit.
    QStringList units;
    for (const TXliffUnit &unit : TXliffFormat::Read(exported).Units)
        units.append(unit.ResName + u'|' + unit.Source + u'|' + unit.Notes.join(u'/'));
    // Russian counts never reach "other" (only fractions do): no unit for it.
    // The categories go in the table's order.
    EXPECT_EQ(units, (QStringList{"General\\files[one]|%d file|", "General\\files[few]|%d files|",
                                  "General\\files[many]|%d files|",
                                  "General\\start|Start|The button that starts the scan"}));

    const QString translated = dir.File(QStringLiteral("translated.xlf"));
    // Only the first unit names an entry that may be translated. The other two aim at the string
    // kept in one language and at the hidden section where the notes are stored. The escaped bytes
    // are Cyrillic text in UTF-8.
    TestSupport::WriteBytes(translated,
                            "<xliff version='1.2'><file source-language='en'><body>"
                            "<trans-unit id='1' resname='General\\files[few]'><source>%d files</source>"
                            "<target>%d \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xb0</target></trans-unit>"
                            "<trans-unit id='2' resname='General\\brand'><source>Nimbo</source>"
                            "<target>Nimbus</target></trans-unit>"
                            "<trans-unit id='3' resname='#Android\\note:start'><source>x</source>"
                            "<target>injected</target></trans-unit>"
                            "</body></file></xliff>");
    const TXliffImportResult result = ImportXliff(localization, templateDoc, translated);
    EXPECT_EQ(result.Imported, 1);
    EXPECT_EQ(result.NotInTemplate, 2);
    // The category "few" is written although the template has no such item, because the language
    // of the localization uses it.
    EXPECT_EQ(localization.ReadString(u"General", u"files[few]", {}),
              QStringLiteral("%d \u0444\u0430\u0439\u043b\u0430"));
    // The refused units must also leave no trace: neither a translation of the brand name nor a
    // note for "start".
    EXPECT_FALSE(localization.ExistsKey(u"General", u"brand"));
    EXPECT_TRUE(AndroidResources::Note(localization, u"start").isEmpty());
}

// ---- A real peer: the translate toolkit ------------------------------------

// A Python that has the translate toolkit; empty when there is none.
QString PythonWithTranslate()
{
    // The static variable is set by the first call, so the search for Python runs once per test
    // program and the other calls return its result.
    static const QString python = [] {
        for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess process;
            process.start(candidate,
                          {QStringLiteral("-c"), QStringLiteral("import translate.storage.factory")});
            // False when the program could not be started or took more than 30 seconds. The exit
            // status comes before the exit code, as the code says nothing after a crash. A Python
            // without the toolkit fails at the import statement and ends with another code than 0.
            if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0)
                return candidate;
        }
        // The tests that need Python skip themselves on an empty name.
        return QString();
    }();
    return python;
}

QString RunPython(const QStringList &arguments)
{
    QProcess process;
    // Callers check beforehand that a Python was found.
    process.start(PythonWithTranslate(), arguments);
    // These are EXPECTs because an ASSERT needs a function that returns nothing. After a failure
    // the output is still returned, and the caller's comparison fails too.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(XliffPeer, TranslateToolkitReadsTheExport)
{
    if (PythonWithTranslate().isEmpty())
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    TestSupport::TempDir dir;
    const QString file = dir.File(QStringLiteral("all.xlf"));
    ExportXliff(kRows, TXliffSelection::AllEntries, Info(), file);
    // Prints one tuple per unit. The toolkit can put the file name before the id, separated by
    // \x04, so only the last part is taken.
    const QString script = QStringLiteral(
        "import sys\n"
        "from translate.storage import factory\n"
        "store = factory.getobject(sys.argv[1])\n"
        "for unit in store.units:\n"
        "    print(repr((unit.getid().split('\\x04')[-1], unit.xmlelement.get('resname'), unit.source,"
        " unit.target or '', unit.istranslated(), unit.getnotes('developer'))))\n");
    const QString out = RunPython({QStringLiteral("-c"), script, file});
    // repr doubles a backslash and the C++ literal doubles it again, hence four in a row. Only OK
    // counts as translated for the tool: Choice asks for review and Count is not approved,
    // although both have a target.
    EXPECT_EQ(
        out.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{
            "('Common\\\\OK', 'Common\\\\OK', 'OK', 'Okay', True, 'The button that confirms')",
            "('Common\\\\Cancel', 'Common\\\\Cancel', 'Cancel', '', False, '')",
            "('Main\\\\Choice', 'Main\\\\Choice', 'Yes|No', 'Ja', False, '')",
            "('Main\\\\Count', 'Main\\\\Count', '%d files\\\\nin %s', '%s Dateien\\\\nin %d', False, '')"}))
        << out.toStdString();
}

// The tool translates around the codes it protects (its rich target) or sets
// a plain target, where it writes a control character as "&#x7;" text; either
// way the values come back with their markup, placeholders and characters.
TEST(XliffPeer, TranslateToolkitKeepsTheInlineCodes)
{
    if (PythonWithTranslate().isEmpty())
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    TestSupport::TempDir dir;
    QDir().mkpath(dir.File(QStringLiteral("values")));
    const QString templateFile = dir.File(QStringLiteral("values/strings.xml"));
    // As in the other exchanges, the template supplies just the keys; the rows hold the sources.
    TestSupport::WriteBytes(templateFile, "<resources>\n  <string name=\"warn\">x</string>\n"
                                          "  <string name=\"more\">x</string>\n</resources>\n");
    TBRKIniFile android;
    TLocalizationFormatAndroid::Instance()->Import(android, templateFile);
    TBRKIniFile desktop;
    desktop.SetSectionText(u"Common", u"Bell=x\r\nCount=x");
    const std::vector<TLangEditorTableRow> androidRows = {
        Row(u"General", u"warn", u"<b>Warning:</b> %1$s", u"", vsNotTranslated),
        Row(u"General", u"more", u"Up to <xliff:g id=\"count\">%d</xliff:g> <i>more</i>", u"",
            vsNotTranslated)};
    const std::vector<TLangEditorTableRow> desktopRows = {
        Row(u"Common", u"Bell", u"Bell\u0007sign", u"", vsNotTranslated),
        Row(u"Common", u"Count", u"%d files\\nin %s", u"", vsNotTranslated)};
    // The script replaces only plain strings found in its word list and goes down only into
    // elements that are exactly StringElem. The codes are of derived types and stay untouched. It
    // works on a deep copy, so the source keeps its text. The unit with "Bell" gets a plain target
    // instead. The result is saved over the exported file, which the import then reads.
    const QString script = QStringLiteral(
        "import sys, copy\n"
        "from translate.storage import factory\n"
        "from translate.storage.placeables import StringElem\n"
        "words = {'Warning:': 'Warnung:', 'Up to ': 'Bis zu ', 'more': 'mehr', ' files': ' Dateien'}\n"
        "def translate(elem):\n"
        "    for i, sub in enumerate(elem.sub):\n"
        "        if isinstance(sub, str):\n"
        "            elem.sub[i] = words.get(sub, sub)\n"
        "        elif type(sub) is StringElem:\n"
        "            translate(sub)\n"
        "store = factory.getobject(sys.argv[1])\n"
        "for unit in store.units:\n"
        "    if unit.source.startswith('Bell'):\n"
        "        unit.target = 'Glocke\\x07Zeichen'\n"
        "        continue\n"
        "    rich = copy.deepcopy(unit.rich_source)\n"
        "    for tree in rich:\n"
        "        translate(tree)\n"
        "    unit.rich_target = rich\n"
        "    unit.markfuzzy(False)\n"
        "store.savefile(sys.argv[1])\n");
    for (const bool isAndroid : {true, false}) {
        SCOPED_TRACE(isAndroid ? "Android" : "desktop");
        const QString file = dir.File(QStringLiteral("peer.xlf"));
        TXliffExportInfo info = Info();
        info.Syntax = isAndroid ? TValueSyntax::Android : TValueSyntax::Desktop;
        ExportXliff(isAndroid ? androidRows : desktopRows, TXliffSelection::AllEntries, info, file);
        // Has to run between export and import, because it changes the file in place.
        RunPython({QStringLiteral("-c"), script, file});
        TBRKIniFile localization;
        // Both units must arrive. The rows were exported without a translation, so a target can
        // come only from the script.
        EXPECT_EQ(ImportXliff(localization, isAndroid ? android : desktop, file).Imported, 2)
            << TestSupport::ReadBytes(file).toStdString();
        if (isAndroid) {
            EXPECT_EQ(localization.ReadString(u"General", u"warn", {}), u"<b>Warnung:</b> %1$s");
            EXPECT_EQ(localization.ReadString(u"General", u"more", {}),
                      u"Bis zu <xliff:g id=\"count\">%d</xliff:g> <i>mehr</i>");
        } else {
            EXPECT_EQ(localization.ReadString(u"Common", u"Bell", {}), u"Glocke\u0007Zeichen");
            // "in " is not in the word list and stays as it was, and the line break and both
            // macros come back from their codes.
            EXPECT_EQ(localization.ReadString(u"Common", u"Count", {}), u"%d Dateien\\nin %s");
        }
    }
}

TEST(XliffPeer, ImportsWhatPo2xliffWrites)
{
    if (PythonWithTranslate().isEmpty())
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    TestSupport::TempDir dir;
    const QString po = dir.File(QStringLiteral("de.po"));
    const QString xlf = dir.File(QStringLiteral("de.xlf"));
    // Key-based PO files keep the entry's name in the "#:" line.
    TestSupport::WriteBytes(po,
                            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                            "#. The button that confirms\n#: Common\\OK\nmsgid \"OK\"\nmsgstr \"Okay\"\n\n"
                            "#: Common\\Multi\nmsgid \"One\\nTwo\"\nmsgstr \"Eins\\nZwei \xc3\xa4\"\n\n"
                            "#: Common\\Cancel\nmsgid \"Cancel\"\nmsgstr \"\"\n\n"
                            "#: Common\\Unknown\nmsgid \"Unknown\"\nmsgstr \"Unbekannt\"\n");
    RunPython({QStringLiteral("-m"), QStringLiteral("translate.convert.po2xliff"), po, xlf});
    // Without the converted file there is nothing to import, so the test ends here.
    ASSERT_TRUE(QFile::exists(xlf));

    TBRKIniFile templateDoc;
    templateDoc.SetSectionText(u"Common", u"OK=OK\r\nCancel=Cancel\r\nMulti=One\\nTwo");
    TBRKIniFile localization;
    // A value that the empty msgstr of Cancel must not clear.
    localization.SetSectionText(u"Common", u"Cancel=Abbrechen");
    const TXliffImportResult result = ImportXliff(localization, templateDoc, xlf);
    // OK and Multi. Cancel has no translation, and Unknown is not in the template.
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), u"Okay");
    // The line break of the PO text is a real one in the XLIFF file, and it becomes the two
    // characters \n that the .lng values use.
    EXPECT_EQ(localization.ReadString(u"Common", u"Multi", {}), u"Eins\\nZwei \u00e4");
    EXPECT_EQ(localization.ReadString(u"Common", u"Cancel", {}), u"Abbrechen");
    EXPECT_FALSE(localization.ExistsKey(u"Common", u"Unknown"));
}

} // namespace
