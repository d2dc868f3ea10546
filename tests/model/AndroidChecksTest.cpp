// The checks of Android string resources: Java format arguments of a
// translation against its template, inline markup, plural categories and the
// language of a resource folder.
#include "uLangEditorCore.AndroidChecks.h"

#include <gtest/gtest.h>

namespace {

using Checks = TAndroidResourceChecks;

// The translation comes first and the template second, the same order as the parameters of
// CompareJavaFormat. Swapping them would turn a missing argument into an added one.
struct TFormatCase {
    const char16_t *Translated;
    const char16_t *Template;
    TJavaFormatIssue Expected;
};

// Arguments are compared by number and conversion. Order, repetition, width, precision and
// permitted flags may differ, because a translator may need to change them without breaking the
// call.
TEST(AndroidFormatArguments, HarmlessVariantsPassAndSlipsAreCaught)
{
    using I = TJavaFormatIssue;
    // Specifiers without an index are numbered from left to right, so "%s: %d" has argument 1 as s
    // and argument 2 as d, which "%2$d, %1$s" matches. One issue is reported per pair, and the
    // rows fix which one wins. "%q" against "%s" also lacks argument 1 but counts as invalid.
    // "%1$s %3$s" against "%1$s %2$s" lacks 2 and adds 3, and counts as missing. Both x and d take
    // integers, yet exchanging them is still another conversion, since the output differs.
    const TFormatCase cases[] = {
        // the same arguments, however written
        {u"%d Dateien", u"%d files", I::None},
        {u"%1$s", u"%s", I::None},
        {u"%s", u"%1$s", I::None},
        {u"%2$s von %1$s", u"%1$s of %2$s", I::None},
        {u"%2$d, %1$s", u"%s: %d", I::None},
        {u"%1$s, nochmals %1$s", u"%1$s", I::None},
        {u"%1$s", u"%1$s or %1$s", I::None},
        {u"%.2f km", u"%.1f km", I::None},
        {u"%-8s|", u"%-5s|", I::None},
        {u"%S", u"%s", I::None},
        // every upper-case conversion Java knows is its lower-case one
        {u"%X", u"%x", I::None},
        {u"%1$E", u"%1$.2e", I::None},
        {u"%B", u"%b", I::None},
        {u"%H", u"%h", I::None},
        {u"%C", u"%c", I::None},
        {u"%G", u"%g", I::None},
        {u"%A", u"%a", I::None},
        {u"%1$TY", u"%1$tY", I::None},
        {u"%X", u"%d", I::OtherConversion},
        {u"%S", u"%d", I::OtherConversion},
        {u"%#x", u"%x", I::None},
        {u"%(e", u"%e", I::None},
        {u"%(,.2f", u"%f", I::None},
        {u"%05d", u"%d", I::None},
        {u"%s %<s", u"%s", I::None},
        {u"%1$tY-%1$tm", u"%1$tB %1$td", I::None},
        {u"100 %% von %d", u"%d of 100%%", I::None},
        {u"%d%%", u"%d%%%n", I::None},
        {u"%,d Punkte", u"%d points", I::None},
        // missing, added, other conversion
        {u"Dateien", u"%d files", I::MissingArgument},
        {u"%1$s", u"%1$s of %2$s", I::MissingArgument},
        {u"%s %s", u"%s", I::AddedArgument},
        {u"%1$s %3$s", u"%1$s %2$s", I::MissingArgument},
        {u"%d Dateien", u"%s files", I::OtherConversion},
        {u"%1$d von %2$s", u"%1$s of %2$s", I::OtherConversion},
        {u"%x", u"%d", I::OtherConversion},
        // French spacing before the per cent sign makes a real specifier
        {u"%d % fait", u"%d%% done", I::AddedArgument},
        // invalid specifiers
        {u"% 1$s", u"%1$s", I::InvalidSpecifier},
        {u"%s 100%", u"%s 100%%", I::InvalidSpecifier},
        {u"%q", u"%s", I::InvalidSpecifier},
        {u"%.f", u"%.1f", I::InvalidSpecifier},
        {u"%.2d", u"%d", I::InvalidSpecifier},
        {u"%0$s", u"%s", I::InvalidSpecifier},
        {u"%tq", u"%tY", I::InvalidSpecifier},
        {u"%<s", u"%s", I::InvalidSpecifier},
        {u"%-s", u"%s", I::InvalidSpecifier},
        {u"%--5s", u"%s", I::InvalidSpecifier},
        {u"%+s", u"%s", I::InvalidSpecifier},
        {u"%#d", u"%d", I::InvalidSpecifier},
        {u"%5n", u"%n", I::InvalidSpecifier},
        {u"%D", u"%d", I::InvalidSpecifier},
        {u"%F", u"%f", I::InvalidSpecifier},
        {u"%O", u"%o", I::InvalidSpecifier},
        {u"%N", u"%n%s", I::InvalidSpecifier},
        // flags Java refuses for the conversion
        {u"%,e", u"%e", I::InvalidSpecifier},
        {u"%#g", u"%g", I::InvalidSpecifier},
        {u"%(a", u"%a", I::InvalidSpecifier},
        {u"%,x", u"%x", I::InvalidSpecifier},
        {u"%+x", u"%x", I::InvalidSpecifier},
        {u"%-05d", u"%d", I::InvalidSpecifier},
        {u"%+ d", u"%d", I::InvalidSpecifier},
        {u"%05s", u"%s", I::InvalidSpecifier},
        {u"%.2c", u"%c", I::InvalidSpecifier},
        // a template that is no format leaves the per cent signs of its
        // translation alone
        {u"Jetzt 50% sparen", u"Save 50% now", I::None},
        {u"50 % de réduction", u"50% off", I::None},
        {u"Fertig %s", u"Done", I::None},
        {u"100 %", u"Up to %d%", I::None},
    };
    for (const TFormatCase &c : cases) {
        // Rows are checked with EXPECT, so one failure does not hide the others. The message
        // quotes both texts because the rows have no names.
        const TJavaFormatCheck check = Checks::CompareJavaFormat(c.Translated, c.Template);
        EXPECT_EQ(check.Issue, c.Expected)
            << QString::fromUtf16(c.Translated).toStdString() << " against "
            << QString::fromUtf16(c.Template).toStdString() << ": " << check.Message().toStdString();
    }
}

TEST(AndroidFormatArguments, ResultNamesTheArgumentAndItsSpecifiers)
{
    // Argument 1 is s on both sides and passes although it moved; argument 2 is d in the template
    // and s in the translation. Expected quotes the template and Found the translation.
    TJavaFormatCheck check = Checks::CompareJavaFormat(u"%2$s von %1$s", u"%1$s of %2$d");
    EXPECT_EQ(check.Issue, TJavaFormatIssue::OtherConversion);
    EXPECT_EQ(check.Argument, 2);
    EXPECT_EQ(check.Expected, u"%2$d");
    EXPECT_EQ(check.Found, u"%2$s");
    EXPECT_EQ(check.Message(), u"%2$s is %2$d in the template");

    // Expected keeps the specifier as written, precision included, so the message shows text that
    // can be copied into the translation.
    check = Checks::CompareJavaFormat(u"%1$s", u"%1$s and %2$.1f");
    EXPECT_EQ(check.Argument, 2);
    EXPECT_EQ(check.Expected, u"%2$.1f");
    EXPECT_EQ(check.Message(), u"argument %2$.1f is missing");

    // The second "%s" counts as argument 2, but Found quotes it as it stands, without an index.
    check = Checks::CompareJavaFormat(u"%s und %s", u"%s");
    EXPECT_EQ(check.Argument, 2);
    EXPECT_EQ(check.Found, u"%s");

    // After the space flag the 1 is read as a width, and "$" is no conversion. Found ends with the
    // character at which reading failed, so the "s" is not part of it.
    check = Checks::CompareJavaFormat(u"Noch % 1$s Tage", u"%1$s days left");
    EXPECT_EQ(check.Found, u"% 1$");
    EXPECT_EQ(check.Message(), u"\"% 1$\" is no valid format argument");
    EXPECT_TRUE(Checks::CompareJavaFormat(u"%s", u"%s").Message().isEmpty());
}

// The parser keeps two things while reading: a counter for ordinary specifiers, which indexed ones
// leave alone, and the last argument used, to which "<" refers.
TEST(AndroidFormatArguments, ParseCountsArgumentsAsJavaDoes)
{
    // Ordinary specifiers count on their own, past indexed ones; "<" repeats
    // the argument before; "%%" and "%n" take none.
    const TJavaFormatParse parse = Checks::ParseJavaFormat(u"%s %3$d %s %<x %% %n %2$-10.3e");
    // The checks on last() further down need a filled list, so a failed parse has to end the test
    // here.
    ASSERT_TRUE(parse.IsValid());
    QList<int> arguments;
    QString conversions;
    for (const TJavaFormatSpecifier &specifier : parse.Specifiers) {
        arguments.append(specifier.Argument);
        conversions += specifier.Conversion;
    }
    // The second "%s" is argument 2 although "%3$d" stands before it, and "%<x" repeats that 2.
    // The zeros belong to "%%" and "%n"; real arguments start at 1, so 0 is free to mean none.
    EXPECT_EQ(arguments, (QList<int>{1, 3, 2, 2, 0, 0, 2}));
    EXPECT_EQ(conversions, u"sdsx%ne");
    EXPECT_EQ(parse.Specifiers.last().Text, u"%2$-10.3e");
    // Positions are offsets from zero to the per cent sign: the six specifiers before it and the
    // spaces after them take up 21 characters.
    EXPECT_EQ(parse.Specifiers.last().Position, 21);

    // A per cent sign at the end of the text has no conversion to read. Invalid then holds the
    // sign alone, and InvalidPosition points at it, after the nine characters of "%d of 100".
    const TJavaFormatParse lone = Checks::ParseJavaFormat(u"%d of 100%");
    EXPECT_EQ(lone.Invalid, u"%");
    EXPECT_EQ(lone.InvalidPosition, 9);
}

// Translation first, template second, as in TFormatCase.
struct TMarkupCase {
    const char16_t *Translated;
    const char16_t *Template;
    TAndroidMarkupIssue Expected;
};

// The nesting of the translation is checked before the comparison with the template, because tags
// that do not pair up cannot be compared in a useful way.
TEST(AndroidMarkup, PlaceholdersAndTagsMustMatch)
{
    using I = TAndroidMarkupIssue;
    // Each side is reduced to a set of names, so one "<b>" matches two. For most tags the name is
    // enough: a link may point to another page and a font may change its colour. A placeholder
    // without an id is named by its trimmed content, which is why " %1$s " equals "%1$s". "&lt;b>"
    // with a bare ">" counts as a tag, while "&lt;b&gt;" and the "<" in "1 < 2" are plain text.
    const TMarkupCase cases[] = {
        {u"Bis zu <xliff:g id=\"count\">%d</xliff:g> weitere",
         u"Up to <xliff:g id=\"count\">%d</xliff:g> more", I::None},
        // the id names the placeholder; the example may be localized
        {u"<xliff:g id='n' example='5 Tage'>%s</xliff:g>",
         u"<xliff:g example=\"5 days\" id=\"n\">%s</xliff:g>", I::None},
        // without an id the content names it
        {u"Mit <xliff:g> %1$s </xliff:g>", u"With <xliff:g>%1$s</xliff:g>", I::None},
        {u"Mit <xliff:g>%2$s</xliff:g>", u"With <xliff:g>%1$s</xliff:g>", I::Different},
        {u"Bis zu %d weitere", u"Up to <xliff:g id=\"count\">%d</xliff:g> more", I::Different},
        {u"<xliff:g id=\"a\">%1$s</xliff:g> <xliff:g id=\"b\">%2$s</xliff:g>",
         u"<xliff:g id=\"a\">%1$s</xliff:g>", I::Different},
        // tags by name, in any order and number
        {u"<i>kursiv</i> und <b>fett</b>", u"<b>bold</b> and <i>italic</i>", I::None},
        {u"<b>A und B</b>", u"<b>A</b> and <b>B</b>", I::None},
        {u"<a href=\"https://example.org/de\">Hilfe</a>", u"<a href=\"https://example.org\">Help</a>",
         I::None},
        {u"<font color=\"red\">rot</font>", u"<font color=\"#f00\">red</font>", I::None},
        {u"fett", u"<b>bold</b>", I::Different},
        {u"<u>fett</u>", u"<b>bold</b>", I::Different},
        {u"<b>fett</b><br/>", u"<b>bold</b>", I::Different},
        {u"<custom-span>x</custom-span>", u"<custom-span>x</custom-span>", I::None},
        // an annotation is found by its attributes
        {u"<annotation font=\"title\">Titel</annotation>", u"<annotation font=\"title\">Title</annotation>",
         I::None},
        {u"<annotation font=\"body\">Titel</annotation>", u"<annotation font=\"title\">Title</annotation>",
         I::Different},
        // text that only looks like markup
        {u"a &lt;b&gt; c, 1 < 2", u"a &lt;b&gt; c, 1 < 2", I::None},
        {u"<!-- <b> -->fett", u"bold", I::None},
        {u"<![CDATA[<b>fett</b>]]>", u"<![CDATA[<b>bold</b>]]>", I::None},
        {u"<![CDATA[fett]]>", u"<![CDATA[<b>bold</b>]]>", I::Different},
        // a CDATA section's markup as the editor's value holds it, and a tag
        // that came in as text
        {u"&lt;b>fett&lt;/b>", u"&lt;b>bold&lt;/b>", I::None},
        {u"fett", u"&lt;b>bold&lt;/b>", I::Different},
        {u"&lt;b>fett", u"&lt;b>bold&lt;/b>", I::Malformed},
        {u"<b>fett</b>&lt;/b>", u"<b>bold</b>", I::Malformed},
        {u"&lt;b> fett", u"&lt;b bold", I::Malformed},
        // broken nesting in the translation comes first
        {u"<b>fett", u"<b>bold</b>", I::Malformed},
        {u"<b><i>fett</b></i>", u"<b><i>bold</i></b>", I::Malformed},
        {u"fett</b>", u"bold", I::Malformed},
        {u"<b class=\"x>fett</b>", u"<b>bold</b>", I::Malformed},
    };
    for (const TMarkupCase &c : cases) {
        const TAndroidMarkupCheck check = Checks::CompareMarkup(c.Translated, c.Template);
        EXPECT_EQ(check.Issue, c.Expected)
            << QString::fromUtf16(c.Translated).toStdString() << " against "
            << QString::fromUtf16(c.Template).toStdString() << ": " << check.Message().toStdString();
    }
}

// Missing holds what only the template has, Added what only the translation has. The message names
// the missing items first, then the added ones.
TEST(AndroidMarkup, ResultListsWhatIsMissingAndAdded)
{
    TAndroidMarkupCheck check = Checks::CompareMarkup(
        u"<i>%d</i> weitere <xliff:g>%s</xliff:g>", u"Up to <xliff:g id=\"count\">%d</xliff:g> <b>more</b>");
    // The placeholder stands before "<b>" in the template but follows it in the list, so the lists
    // do not keep the order of the text.
    EXPECT_EQ(check.Missing, (QStringList{"<b>", "<xliff:g id=\"count\">"}));
    // A placeholder with an id is shown by its opening tag alone. This one has none, so its whole
    // text is shown to make it recognizable.
    EXPECT_EQ(check.Added, (QStringList{"<i>", "<xliff:g>%s</xliff:g>"}));
    EXPECT_EQ(check.Message(),
              u"tag <b> is missing; placeholder <xliff:g id=\"count\"> is missing; "
              u"tag <i> is not in the template; placeholder <xliff:g>%s</xliff:g> is not in the template");

    // "</b>" arrives while "<i>" is the innermost open tag. The message consists of that finding
    // alone and does not go on to list missing or added tags.
    check = Checks::CompareMarkup(u"<b><i>x</b>", u"<b><i>x</i></b>");
    EXPECT_EQ(check.Malformed, u"tag </b> closes <i>");
    EXPECT_EQ(check.Message(), u"tag </b> closes <i>");
}

// The lists are compared in order, so the categories have to come as zero, one, two, few, many,
// other. Underscore and hyphen both separate the language from its region or script.
TEST(AndroidPlurals, CategoriesOfTheLanguage)
{
    const struct {
        const char *Locale;
        QStringList Expected;
    } cases[] = {
        {"ru", {"one", "few", "many", "other"}},
        {"ru_RU", {"one", "few", "many", "other"}},
        {"ja", {"other"}},
        {"en", {"one", "other"}},
        {"de_DE", {"one", "other"}},
        {"pt-BR", {"one", "many", "other"}},
        {"ar", {"zero", "one", "two", "few", "many", "other"}},
        {"cy", {"zero", "one", "two", "few", "many", "other"}},
        {"pl", {"one", "few", "many", "other"}},
        {"he", {"one", "two", "other"}},
        {"sr_Latn", {"one", "few", "other"}},
        // unknown: the caller keeps the template's categories
        {"", {}},
        {"qq", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Checks::PluralCategories(QString::fromLatin1(c.Locale)), c.Expected) << c.Locale;
    }
}

// getQuantityString takes an int: a category only fractions select is never
// shown, so a translation need not give it.
TEST(AndroidPlurals, CategoriesAnIntegerCountReaches)
{
    // In Russian 21 is "one", 3 is "few" and 11 is "many", so whole numbers never reach "other";
    // only a fraction such as 1.5 does. Czech is the reverse case: its fractions take "many", and
    // 5 is "other". German loses nothing, because 2 already selects "other".
    const struct {
        const char *Locale;
        QStringList Expected;
    } cases[] = {
        {"ru", {"one", "few", "many"}},
        {"uk", {"one", "few", "many"}},
        {"be", {"one", "few", "many"}},
        {"pl", {"one", "few", "many"}},
        {"cs", {"one", "few", "other"}},
        {"sk", {"one", "few", "other"}},
        {"lt", {"one", "few", "other"}},
        {"de", {"one", "other"}},
        {"ja", {"other"}},
        // French "many" is for a million and more, an integer too
        {"fr", {"one", "many", "other"}},
        {"ar", {"zero", "one", "two", "few", "many", "other"}},
        {"", {}},
        {"qq", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Checks::IntegerPluralCategories(QString::fromLatin1(c.Locale)), c.Expected) << c.Locale;
    }
}

// The result has the form language_REGION or language_Script, which PluralCategories accepts. An
// empty result means that the folder names no language, and the plural functions answer an empty
// locale with an empty list.
TEST(AndroidPlurals, LanguageOfTheResourceFolder)
{
    // The leading "r" marks a region and is dropped, so "rBR" gives BR, while the "b+" form
    // separates its parts with plus signs. Country and network codes (mcc, mnc) may stand before
    // the language and are skipped. The old codes iw, in and ji come back as he, id and yi. Length
    // cannot be the only test for a language, as "fil" is one and "land" is a screen orientation.
    // The "values-" prefix may be absent.
    const struct {
        const char *Folder;
        const char *Expected;
    } cases[] = {
        {"values-de", "de"},
        {"values-pt-rBR", "pt_BR"},
        {"values-b+sr+Latn", "sr_Latn"},
        {"values-b+es+419", "es_419"},
        {"values-mcc310-en-rUS", "en_US"},
        {"values-mcc310-mnc004-fr", "fr"},
        {"values-iw", "he"},
        {"values-in-rID", "id_ID"},
        {"values-ji", "yi"},
        {"values-fil", "fil"},
        {"values-de-land", "de"},
        {"pt-rBR", "pt_BR"},
        {"values", ""},
        {"values-land", ""},
        {"values-night-v21", ""},
        {"values-sw600dp", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Checks::AndroidFolderLocale(QString::fromLatin1(c.Folder)), QString::fromLatin1(c.Expected))
            << c.Folder;
    }
}

} // namespace
