// The rows of Android documents: plural categories of the translation's
// language, entries kept in one language only, the developer's notes, and
// the Android rule of validation (Java format arguments and markup in place
// of the desktop macro rule).
#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.Utils.Stream.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

void Import(TBRKIniFile &doc, const QByteArray &body, const QString &folder = {})
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources "
                           "xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n" +
                           body + "\n</resources>";
    if (folder.isEmpty()) {
        TBRKMemoryStream stream(xml);
        TLocalizationFormatAndroid::Instance()->Import(doc, stream, nullptr);
        return;
    }
    // The language of a translation may come from its values-xx folder.
    TestSupport::TempDir dir;
    QDir().mkpath(dir.File(folder));
    const QString path = dir.File(folder + QStringLiteral("/strings.xml"));
    TestSupport::WriteBytes(path, xml);
    TLocalizationFormatAndroid::Instance()->Import(doc, path);
}

// "key[default|translated]state" of every row of General.
QStringList Rows(TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, localization, QString(), false, tmpl);
    QStringList rows;
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        EXPECT_EQ(row.Section, QStringLiteral("General"));
        rows.append(
            QStringLiteral("%1[%2|%3]%4").arg(row.Key, row.DefaultValue, row.TranslatedValue).arg(row.State));
    }
    return rows;
}

const QByteArray kTemplate = "<!-- Songs in the playlist -->\n"
                             "<plurals name=\"songs\">\n"
                             "  <item quantity=\"one\">%d song</item>\n"
                             "  <item quantity=\"other\">%d songs</item>\n"
                             "</plurals>\n"
                             "<string name=\"brand\" translatable=\"false\">Player</string>\n"
                             "<string name=\"title\">Title</string>";

TEST(AndroidRows, PluralsGetTheCategoriesOfTheTranslationsLanguage)
{
    TBRKIniFile tmpl;
    Import(tmpl, kTemplate);

    // Russian needs four categories; the two the template lacks show its
    // "other" text and are not translated yet.
    TBRKIniFile russian;
    Import(russian,
           "<plurals name=\"songs\"><item quantity=\"one\">%d песня</item>"
           "<item quantity=\"other\">%d песни</item></plurals><string name=\"title\">Название</string>",
           QStringLiteral("values-ru"));
    EXPECT_EQ(Rows(russian, tmpl), (QStringList{QStringLiteral("songs[one][%d song|%d песня]0"),
                                                QStringLiteral("songs[few][%d songs|]1"),
                                                QStringLiteral("songs[many][%d songs|]1"),
                                                QStringLiteral("songs[other][%d songs|%d песни]0"),
                                                QStringLiteral("title[Title|Название]0")}));

    // Japanese has one category: "one" is no work, and unused where the
    // translation holds it anyway. The LangId decides before the folder.
    TBRKIniFile japanese;
    Import(japanese, "<plurals name=\"songs\"><item quantity=\"one\">%d 曲</item></plurals>",
           QStringLiteral("values-de"));
    japanese.WriteString(u"File", u"LangId", QStringLiteral("1041"));
    EXPECT_EQ(Rows(japanese, tmpl),
              (QStringList{QStringLiteral("songs[one][|%d 曲]3"), QStringLiteral("songs[other][%d songs|]1"),
                           QStringLiteral("title[Title|]1")}));

    // Czech counts reach one, few and other; "many" is for fractions, which
    // getQuantityString never takes: no row unless the translation has one,
    // and then a row as any other. So is Russian "other".
    TBRKIniFile czech;
    Import(czech, "<plurals name=\"songs\"><item quantity=\"one\">%d skladba</item></plurals>",
           QStringLiteral("values-cs"));
    EXPECT_EQ(Rows(czech, tmpl),
              (QStringList{QStringLiteral("songs[one][%d song|%d skladba]0"),
                           QStringLiteral("songs[few][%d songs|]1"),
                           QStringLiteral("songs[other][%d songs|]1"), QStringLiteral("title[Title|]1")}));
    czech.WriteString(u"General", u"songs[many]", QStringLiteral("%d skladby"));
    EXPECT_TRUE(Rows(czech, tmpl).contains(QStringLiteral("songs[many][%d songs|%d skladby]0")));
    TBRKIniFile russianWithoutOther;
    Import(russianWithoutOther, "<string name=\"title\">Название</string>", QStringLiteral("values-ru"));
    EXPECT_EQ(
        Rows(russianWithoutOther, tmpl),
        (QStringList{QStringLiteral("songs[one][%d song|]1"), QStringLiteral("songs[few][%d songs|]1"),
                     QStringLiteral("songs[many][%d songs|]1"), QStringLiteral("title[Title|Название]0")}));

    // A language without known categories keeps the template's.
    TBRKIniFile unknown;
    EXPECT_EQ(Rows(unknown, tmpl),
              (QStringList{QStringLiteral("songs[one][%d song|]1"),
                           QStringLiteral("songs[other][%d songs|]1"), QStringLiteral("title[Title|]1")}));

    // A template whose "other" text is empty lends the categories it lacks
    // the text it has.
    TBRKIniFile emptyOther;
    Import(emptyOther, "<plurals name=\"songs\"><item quantity=\"one\">%d song</item>"
                       "<item quantity=\"other\"></item></plurals>");
    TBRKIniFile polish;
    Import(polish, "<string name=\"x\">x</string>", QStringLiteral("values-pl"));
    EXPECT_EQ(Rows(polish, emptyOther),
              (QStringList{QStringLiteral("songs[one][%d song|]1"), QStringLiteral("songs[few][%d song|]1"),
                           QStringLiteral("songs[many][%d song|]1"), QStringLiteral("x[|x]3")}));
}

// Plural rows read in the categories' own order (zero, one, two, few, many,
// other) whatever order the template and the translation hold them in; each
// resource keeps its own rows, a neighbour of a like name included.
TEST(AndroidRows, PluralRowsStandInTheOrderOfTheirCategories)
{
    TBRKIniFile tmpl;
    Import(tmpl, "<plurals name=\"apps\"><item quantity=\"other\">%d apps</item>"
                 "<item quantity=\"one\">%d app</item></plurals>"
                 "<plurals name=\"apples\"><item quantity=\"other\">%d apples</item>"
                 "<item quantity=\"one\">%d apple</item></plurals>");
    TBRKIniFile arabic;
    Import(arabic,
           "<plurals name=\"apples\"><item quantity=\"other\">o</item><item quantity=\"many\">m</item>"
           "<item quantity=\"zero\">z</item></plurals>"
           "<plurals name=\"apps\"><item quantity=\"two\">t</item></plurals>",
           QStringLiteral("values-ar"));
    QStringList keys;
    for (const QString &row : Rows(arabic, tmpl))
        keys.append(row.left(row.indexOf(u']') + 1));
    EXPECT_EQ(keys.join(u' ').toStdString(),
              std::string("apples[zero] apples[one] apples[two] apples[few] apples[many] "
                          "apples[other] apps[zero] apps[one] apps[two] apps[few] "
                          "apps[many] apps[other]"));
}

TEST(AndroidRows, EntriesKeptInOneLanguageAreNoWorkUnlessTranslated)
{
    TBRKIniFile tmpl;
    Import(tmpl, kTemplate);
    TBRKIniFile translation;
    EXPECT_FALSE(Rows(translation, tmpl).join(u' ').contains(QStringLiteral("brand")));
    // Nor are they exported for translation.
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, translation, QString(), false, tmpl);
    TestSupport::TempDir dir;
    const QString errors = dir.File(QStringLiteral("errors.txt"));
    ExportErrors(table, errors, TLocalizationFormatPlainText::Instance());
    EXPECT_FALSE(TestSupport::ReadBytes(errors).contains("brand"));

    // A translation that holds one anyway shows it.
    translation.WriteString(u"General", u"brand", QStringLiteral("Spieler"));
    EXPECT_TRUE(Rows(translation, tmpl).contains(QStringLiteral("brand[Player|Spieler]0")));
}

TEST(AndroidRows, RowsCarryTheNoteOfTheirResource)
{
    TBRKIniFile tmpl;
    Import(tmpl, kTemplate);
    TBRKIniFile translation;
    Import(translation, "<!-- the translator's own -->\n<string name=\"title\">Titel</string>");
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, translation, QString(), false, tmpl);
    QStringList notes;
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos))
        notes.append(table.Row(pos).Key + u'=' + table.Row(pos).Note);
    EXPECT_EQ(notes, (QStringList{QStringLiteral("songs[one]=Songs in the playlist"),
                                  QStringLiteral("songs[other]=Songs in the playlist"),
                                  QStringLiteral("title=the translator's own")}));
}

TEST(AndroidRows, FormatArgumentsAndMarkupDecideInsteadOfTheMacroRule)
{
    struct TCase {
        const char16_t *Translated;
        const char16_t *Template;
        int Android; // ValidateAndroid
        int Desktop; // Validate, for comparison
    };
    const TCase cases[] = {
        // the positional form the desktop rule cannot see, and harmless variants
        {u"%1$s von %2$s", u"%1$s of %2$s", vsValid, vsValid},
        {u"%2$s: %1$s", u"%1$s of %2$s", vsValid, vsValid},
        {u"%1$s Titel", u"%s songs", vsValid, vsMacrosDiffer},
        // slips that crash or lose an argument at run time
        {u"%1$d von %2$s", u"%1$s of %2$s", vsMacrosDiffer, vsValid},
        {u"%1$s", u"%1$s of %2$s", vsMacrosDiffer, vsValid},
        {u"% 1$s", u"%1$s", vsMacrosDiffer, vsValid},
        // markup: placeholders and tags must be the template's
        {u"Bis zu <xliff:g id=\"n\">%d</xliff:g> mehr", u"Up to <xliff:g id=\"n\">%d</xliff:g> more", vsValid,
         vsValid},
        {u"Bis zu %d mehr", u"Up to <xliff:g id=\"n\">%d</xliff:g> more", vsMacrosDiffer, vsValid},
        {u"<b>Start</b> drücken", u"Press <i>Start</i>", vsMacrosDiffer, vsValid},
        // Android resolves no "$" link: such a value is text there
        {u"${app_name}の改善を手伝う", u"Help improve ${app_name}", vsValid, vsLink},
        // the rules before them stay
        {u"", u"Title", vsNotTranslated, vsNotTranslated},
        {u"a|b", u"a", vsNotTranslatedCompletely, vsNotTranslatedCompletely},
    };
    for (const TCase &c : cases) {
        const QString t = QString::fromUtf16(c.Translated);
        const QString d = QString::fromUtf16(c.Template);
        EXPECT_EQ(TLangEditorTableHelper::ValidateAndroid(t, d), c.Android) << t.toStdString();
        EXPECT_EQ(TLangEditorTableHelper::Validate(t, d), c.Desktop) << t.toStdString();
    }

    // Rows of Android documents use the Android rule, also after an edit.
    TBRKIniFile tmpl;
    Import(tmpl, "<string name=\"of\">%1$s of %2$s</string>");
    TBRKIniFile translation;
    Import(translation, "<string name=\"of\">%1$s von %2$s</string>");
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, translation, QString(), false, tmpl);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Row(table.First()).State, vsValid);
    TLangEditorTableHelper::SetTranslatedValue(table, table.First(), translation,
                                               QStringLiteral("%1$d von %2$s"));
    EXPECT_EQ(table.Row(table.First()).State, vsMacrosDiffer);
}

} // namespace
