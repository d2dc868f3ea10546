// A value's markup and placeholders as inline codes: which parts of a value
// are codes, how the codes of a translated XLIFF file become a value again
// (or stop the import), export and import of both versions for desktop and
// Android values, and every export checked against the XLIFF schemas.
#include "uLangEditorCore.h"

#include "../formats/XliffTestSupport.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "TableRowSupport.h"
#include "TestSupport.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TestSupport::Render;
using TestSupport::Row;

// In the expected strings P is a code standing alone, B and E are the start and end of a pair, the
// number is the id, and "!" marks a tag without a partner. After the type comes the original text.
// Ids count up in order of appearance and both ends of a pair share one: "<b>Warnung:</b> %1$s"
// gives B1, E1 and then P2.
TEST(InlineCodes, WhichPartsOfAValueAreCodes)
{
    const struct {
        TValueSyntax Syntax;
        QString Value;
        QString Shown;
    } cases[] = {
        {TValueSyntax::Desktop, u"%d files\\nin %s"_s,
         u"[P1 x-format=%d] files[P2 lb=\\n]in [P3 x-format=%s]"_s},
        // Not macros by the validation's rule: "%%d", a "%" at the end, "%5.2f".
        {TValueSyntax::Desktop, u"%%d 100% %5.2f"_s, u"%%d 100% %5.2f"_s},
        {TValueSyntax::Desktop, u"$Common.OK"_s, u"[P1 x-link=$Common.OK]"_s},
        {TValueSyntax::Desktop, u"$5 or more"_s, u"$5 or more"_s},
        {TValueSyntax::Desktop, u"Glocke\u0007Zeichen\uFFFF"_s,
         u"Glocke[P1 x-char=\u0007]Zeichen[P2 x-char=\uFFFF]"_s},
        {TValueSyntax::Desktop, u"<b>not markup</b>"_s, u"<b>not markup</b>"_s},
        {TValueSyntax::Desktop, QString(u"a\xD800z"_s), QString(u"a[P1 x-char=\xD800]z"_s)},
        {TValueSyntax::Android, u"<b>Warnung:</b> %1$s"_s,
         u"[B1 bold=<b>]Warnung:[E1 bold=</b>] [P2 x-format=%1$s]"_s},
        {TValueSyntax::Android, u"Up to <xliff:g id=\"count\" example=\"5\">%d</xliff:g> <i>more</i>"_s,
         u"Up to [P1 x-xliff-g=<xliff:g id=\"count\" example=\"5\">%d</xliff:g>] [B2 italic=<i>]more[E2 italic=</i>]"_s},
        // Tags pair by name as they nest; those left over have no partner.
        {TValueSyntax::Android, u"<b><i>x</b></i>"_s,
         u"[B1 bold=<b>][B2 italic=<i>]x[E1 bold=</b>][E2 italic=</i>]"_s},
        {TValueSyntax::Android, u"a</u><b>open"_s, u"a[E1! underlined=</u>][B2! bold=<b>]open"_s},
        {TValueSyntax::Android, u"<a href=\"x>y\">Link</a><br/>"_s,
         u"[B1 link=<a href=\"x>y\">]Link[E1 link=</a>][P2 x-br=<br/>]"_s},
        // Escapes are read whole; "&lt;" is text; a formatter-refused value has no arguments.
        {TValueSyntax::Android, u"\\\\n \\n &lt;b&gt; 50% off %d"_s,
         u"\\\\n [P1 lb=\\n] &lt;b&gt; 50% off %d"_s},
        // An <xliff:g> pairs with its end tag as they nest; one left open is a tag.
        {TValueSyntax::Android, u"<xliff:g id=\"a\"><xliff:g>%s</xliff:g></xliff:g> <xliff:g>x"_s,
         u"[P1 x-xliff-g=<xliff:g id=\"a\"><xliff:g>%s</xliff:g></xliff:g>] [B2! x-xliff:g=<xliff:g>]x"_s},
        {TValueSyntax::Android, u"\\<b>no tag</b> a<b<i>"_s,
         u"\\<b>no tag[E1! bold=</b>] a<b[B2! italic=<i>]"_s},
        {TValueSyntax::Android, u"&app; %% %s <q attr=\"%d\">"_s,
         u"[P1 x-entity=&app;] %% [P2 x-format=%s] [B3! x-q=<q attr=\"%d\">]"_s},
    };
    // Each value is checked in two directions: the split into codes must match, and joining the
    // parts again must give the value unchanged. The second check covers text that was wrongly
    // dropped or unescaped, even where the rendering looks plausible.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value.toStdString());
        const TInlineText text = InlineCodesOf(c.Value, c.Syntax);
        EXPECT_EQ(Render(text), c.Shown);
        EXPECT_EQ(InlinePlainText(text), c.Value);
    }
}

TEST(InlineCodes, ATranslationTakesTheIdsOfTheSourcesCodes)
{
    const TInlineText source = InlineCodesOf(u"<b>%1$s</b> of %2$d"_s, TValueSyntax::Android);
    // Numbered on its own, this value would have %2$d as 1, the <b> pair as 2 and the first %1$s
    // as 3. MatchInlineIds rewrites these ids in place to 3, 1 and 2, those of the equal codes in
    // the source. The second %1$s cannot have 2 again, as that id is already used, so it gets a
    // new one.
    TInlineText translation = InlineCodesOf(u"%2$d: <b>%1$s</b> <i>%1$s</i>"_s, TValueSyntax::Android);
    MatchInlineIds(source, translation);
    // Source: <b> 1, %1$s 2, </b> 1, %2$d 3. The new <i> pair and a second %1$s get 4 and 5.
    EXPECT_EQ(Render(translation).toStdString(),
              "[P3 x-format=%2$d]: [B1 bold=<b>][P2 x-format=%1$s][E1 bold=</b>] "
              "[B4 italic=<i>][P5 x-format=%1$s][E4 italic=</i>]");
}

// An Android template: its values are in the editor's Android escaping.
void ReadAndroid(TBRKIniFile &doc, const QString &file, const QByteArray &xml)
{
    // The callers create the "values" folder before they come here. The import puts the strings
    // into the section "General", which is why the Android entries are addressed as General\name.
    TestSupport::WriteBytes(file, xml);
    TLocalizationFormatAndroid::Instance()->Import(doc, file);
}

// Holds one template of each syntax and feeds single targets through a whole import. Each call of
// Import starts with an empty localization, so a result cannot come from an earlier case.
class XliffInlineImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Desktop.SetSectionText(u"Common", u"Warn=Warning: %s\r\nBell=Bell");
        QDir().mkpath(Dir.File(QStringLiteral("values")));
        ReadAndroid(Android, Dir.File(QStringLiteral("values/strings.xml")),
                    "<resources>\n  <string name=\"warn\"><b>Warning:</b> %1$s</string>\n"
                    "  <string name=\"bell\">Bell</string>\n</resources>\n");
    }

    // The value the target gives the entry, or the error.
    QString Import(TBRKIniFile &templateDoc, const QByteArray &resname, const QByteArray &target)
    {
        const QString file = Dir.File(QStringLiteral("in.xlf"));
        TestSupport::WriteBytes(file, "<xliff version='1.2'><file source-language='en'><body>\n"
                                      "<trans-unit id='u' resname='" +
                                          resname + "'><source>s</source><target state='translated'>" +
                                          target + "</target></trans-unit></body></file></xliff>");
        TBRKIniFile localization;
        try {
            ImportXliff(localization, templateDoc, file);
        } catch (const EBRKError &e) {
            // Cuts off the path of the temporary folder, so that the expected errors can begin
            // with ":2:".
            return u"error: "_s + e.Message().mid(file.size());
        }
        // Splits at the backslash into section and key, which fits the two-part names used here. A
        // section with a backslash in its own name would need another split.
        const QStringList name = QString::fromUtf8(resname).split(u'\\');
        return localization.ReadString(name[0], name[1], u"<missing>"_s);
    }

    TestSupport::TempDir Dir;
    TBRKIniFile Desktop;
    TBRKIniFile Android;
};

TEST_F(XliffInlineImport, EveryInlineElementBecomesWhatItStandsFor)
{
    const struct {
        bool Android;
        QByteArray Target;
        QString Value;
    } cases[] = {
        {false, "Warnung: <ph id='1' ctype='x-format'>%s</ph>", u"Warnung: %s"_s},
        {false, "A<x id='1' ctype='lb'/>B<ph id='2' ctype='lb'>\\n</ph>C\nD", u"A\\nB\\nC\\nD"_s},
        {false, "Eins<x id='1' equiv-text='%s'/>Zwei", u"Eins%sZwei"_s},
        {false, "<bpt id='1'>[</bpt>x<ept id='1'>]</ept><it id='2' pos='open'>(</it>", u"[x]("_s},
        {false, "Glocke<ph id='1' ctype='x-char'>&amp;#x7;</ph>Zeichen &amp;#x1b;",
         u"Glocke\u0007Zeichen \u001b"_s},
        {false, "<mrk mtype='protected'>OBLU</mrk> <g id='1'>fett</g>",
         u"error: :2: unit \"u\": <g id=\"1\"> stands for a code this file does not hold"_s},
        {false, "a<x id='3'/>",
         u"error: :2: unit \"u\": <x id=\"3\"> stands for a code this file does not hold"_s},
        {true, "<g id='1' ctype='bold'>Warnung:</g> <ph id='2'>%1$s</ph>", u"<b>Warnung:</b> %1$s"_s},
        {true, "<bx id='1' ctype='italic'/>Warnung:<ex id='1'/> %1$s", u"<i>Warnung:</i> %1$s"_s},
        {true,
         "<bpt id='1' ctype='bold'>&lt;b&gt;</bpt>Warnung:<ept id='1'>&lt;/b&gt;</ept> "
         "<ph id='2'>&lt;xliff:g id=\"n\"&gt;%1$s&lt;/xliff:g&gt;</ph>",
         u"<b>Warnung:</b> <xliff:g id=\"n\">%1$s</xliff:g>"_s},
        // A tool that leaves a tag open: the value says so, its check finds it.
        {true, "<it id='1' pos='open' ctype='bold'>&lt;b&gt;</it>Warnung: %1$s", u"<b>Warnung: %1$s"_s},
        {true, "Glocke&amp;#x7;", u"Glocke\\u0007"_s},
        {true, "<g id='1' ctype='link'>Warnung:</g> %1$s",
         u"error: :2: unit \"u\": <g id=\"1\"> (link) stands for a code this file does not hold"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        // ImportXliff is not told the syntax. Only the template document differs between the two
        // calls, so the rules for escapes and tags must follow from it.
        const QString value = c.Android ? Import(Android, "General\\warn", c.Target)
                                        : Import(Desktop, "Common\\Warn", c.Target);
        // Compares the beginning only, so whatever follows the expected part is not checked.
        EXPECT_TRUE(value.startsWith(c.Value)) << value.toStdString();
    }
    // Unbalanced tags that come back are a finding of the Android check.
    EXPECT_EQ(TLangEditorTableHelper::ValidateAndroid(u"<b>Warnung: %1$s"_s, u"<b>Warning:</b> %1$s"_s),
              vsMacrosDiffer);
}

// Exported and imported again, through either version, every value comes
// back as it was: its codes, its line breaks and characters XML cannot hold.
TEST(XliffInlineRoundTrip, BothVersionsBothSyntaxes)
{
    TestSupport::TempDir dir;
    TBRKIniFile desktop;
    // The templates only have to know the keys, because an import takes no entry that its template
    // lacks. Their values are a mere "x"; the sources come from the rows.
    desktop.SetSectionText(u"Common", u"Count=x\r\nBell=x\r\nLink=x\r\nOK=x");
    const std::vector<TLangEditorTableRow> desktopRows = {
        Row(u"Common", u"Count", u"%d files\\nin %s", u"%s Dateien\\nin %d", vsMacrosDiffer),
        Row(u"Common", u"Bell", u"Bell\u0007sign", u"Glocke\u0007Zeichen\u0001", vsValid),
        Row(u"Common", u"Link", u"$Common.OK", u"$Common.OK", vsLink),
        Row(u"Common", u"OK", u"OK", u"OK", vsValid),
    };
    QDir().mkpath(dir.File(QStringLiteral("values")));
    TBRKIniFile android;
    ReadAndroid(android, dir.File(QStringLiteral("values/strings.xml")),
                "<resources>\n  <string name=\"warn\">x</string>\n  <string name=\"more\">x</string>\n"
                "  <string name=\"open\">x</string>\n</resources>\n");
    // The row "open" has tags that cross and one end tag without a start, differently in source
    // and translation. Such a value cannot be written as nested elements alone, and it still has
    // to come back letter by letter.
    const std::vector<TLangEditorTableRow> androidRows = {
        Row(u"General", u"warn", u"<b>Warning:</b> %1$s", u"<b>Warnung:</b> %1$s", vsValid),
        Row(u"General", u"more", u"Up to <xliff:g id=\"count\">%d</xliff:g> <i>more</i>\\n&app;",
            u"Bis zu <xliff:g id=\"count\">%d</xliff:g> <i>mehr</i>\\n&app;", vsValid),
        Row(u"General", u"open", u"<b><u>x</b></u> <b>y", u"<u><b>x</u></b> y</b> \\u0007", vsValid),
    };
    // The four combinations write to one file name, and the version is not passed to the import,
    // which has to recognise it from the file.
    for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
        for (const bool isAndroid : {false, true}) {
            SCOPED_TRACE((version == TXliffVersion::Xliff12 ? "1.2 " : "2.0 ") +
                         std::string(isAndroid ? "Android" : "desktop"));
            const std::vector<TLangEditorTableRow> &rows = isAndroid ? androidRows : desktopRows;
            TXliffExportInfo info;
            info.SourceLanguage = u"en"_s;
            info.Version = version;
            info.Syntax = isAndroid ? TValueSyntax::Android : TValueSyntax::Desktop;
            const QString file = dir.File(QStringLiteral("round.xlf"));
            // None of the rows is unused, so all of them must be exported. An export without units
            // leaves an existing file alone, so without this stop the import could read the file
            // of the previous combination.
            ASSERT_EQ(ExportXliff(rows, TXliffSelection::AllEntries, info, file), qsizetype(rows.size()));
            // Starts empty, so each value compared below must have come through the file.
            TBRKIniFile localization;
            const TXliffImportResult result = ImportXliff(localization, isAndroid ? android : desktop, file);
            EXPECT_EQ(result.Imported, qsizetype(rows.size()));
            for (const TLangEditorTableRow &row : rows)
                EXPECT_EQ(localization.ReadString(row.Section, row.Key, {}), row.TranslatedValue)
                    << row.Key.toStdString();
        }
    }
}

// ---- The schemas of XLIFF 1.2 (strict) and 2.0 -----------------------------

// The schemas as Debian's php-symfony-translation installs them, with their
// import of xml.xsd pointed at the copy beside them (xmllint fetches nothing).
QString Schema(TestSupport::TempDir &dir, const char *name, const QString &xmlImport)
{
    const QString folder = QStringLiteral("/usr/share/php/Symfony/Component/Translation/Resources/schemas/");
    QFile schema(folder + QString::fromLatin1(name));
    // An empty result tells the caller that the schemas are not installed. It then skips the test.
    if (!schema.open(QIODevice::ReadOnly) || !QFile::exists(folder + u"xml.xsd"_s))
        return {};
    QString text = QString::fromUtf8(schema.readAll());
    // The two schemas name the import differently, so the caller passes the text to replace. If it
    // did not occur, the copy would keep its old import, which xmllint cannot fetch with --nonet.
    text.replace(xmlImport, folder + u"xml.xsd"_s);
    // The changed schema goes into the temporary folder; the installed one stays as it is. The
    // returned path is valid as long as that folder exists.
    const QString copy = dir.File(QString::fromLatin1(name));
    TestSupport::WriteBytes(copy, text.toUtf8());
    return copy;
}

void ExpectValid(const QString &schema, const QString &file)
{
    QProcess xmllint;
    xmllint.start(u"xmllint"_s, {u"--nonet"_s, u"--noout"_s, u"--schema"_s, schema, file});
    // False when xmllint did not start or took longer than a minute. The ASSERT leaves only this
    // helper, so the caller goes on with its next export.
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    // Exit code 0 means that the file is valid. Otherwise the failure shows the messages of
    // xmllint together with the whole file, as the next export overwrites it.
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString()
                                     << TestSupport::ReadBytes(file).toStdString();
}

TEST(XliffSchema, EveryExportIsValid)
{
    TestSupport::TempDir dir;
    const QString strict12 = Schema(dir, "xliff-core-1.2-strict.xsd", u"http://www.w3.org/2001/xml.xsd"_s);
    const QString core20 =
        Schema(dir, "xliff-core-2.0.xsd", u"informativeCopiesOf3rdPartySchemas/w3c/xml.xsd"_s);
    if (strict12.isEmpty() || core20.isEmpty() || QStandardPaths::findExecutable(u"xmllint"_s).isEmpty())
        GTEST_SKIP() << "the XLIFF schemas (php-symfony-translation) or xmllint (libxml2-utils) are missing";
    // The rows collect what is hard to write as valid XML: control characters in a value and in a
    // key, codes in another order than in the source, an empty translation, and a tag left open.
    // The key matters on its own, because it goes into attributes, where no inline code can stand
    // in for a character.
    std::vector<TLangEditorTableRow> rows = {
        Row(u"Common", u"Count", u"%d files\\nin %s", u"%s Dateien\\nin %d", vsMacrosDiffer),
        Row(u"Common", u"Bell", u"Bell\u0007sign", u"Glocke\u0007Zeichen", vsValid),
        Row(u"Common", u"Link\u0002", u"$Common.OK", u"", vsNotTranslated),
        Row(u"General", u"more", u"Up to <xliff:g id=\"count\">%d</xliff:g> <i>more</i> <br/>&app;",
            u"<b><u>x</b></u> <a href=\"y\">y</a> <font color=\"red\">", vsValid),
    };
    // A note is another place for a character XML cannot hold.
    rows[0].Note = u"Note \u0007"_s;
    // The same rows are exported under both syntaxes. Their markup is plain text to be escaped for
    // the desktop, and inline codes for Android.
    for (const TValueSyntax syntax : {TValueSyntax::Desktop, TValueSyntax::Android}) {
        for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
            TXliffExportInfo info;
            info.Original = u"German.lng"_s;
            info.SourceLanguage = u"en-US"_s;
            info.Syntax = syntax;
            info.Version = version;
            const QString file = dir.File(QStringLiteral("export.xlf"));
            ExportXliff(rows, TXliffSelection::AllEntries, info, file);
            ExpectValid(version == TXliffVersion::Xliff12 ? strict12 : core20, file);
        }
    }
}

} // namespace
