// References to entities in Android values ("&app;" where the file declares
// <!ENTITY app "Termux">): found like placeholders, and a translation that
// drops one the template uses is in the "macros differ" state.
#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.h"

#include <gtest/gtest.h>

namespace {

using Checks = TAndroidResourceChecks;

TEST(AndroidEntityReferences, FoundWithPlaceAndNameAndNothingElse)
{
    const QString value = QStringLiteral("&app; &amp; &#8230; &lt;b&gt; &x-1.y; &1no; & app; &open &app;");
    const QList<TAndroidEntityReference> found = Checks::EntityReferences(value);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].Start, 0);
    EXPECT_EQ(found[0].Length, 5);
    EXPECT_EQ(found[0].Name, QStringLiteral("app"));
    EXPECT_EQ(found[1].Name, QStringLiteral("x-1.y"));
    EXPECT_EQ(value.mid(found[1].Start, found[1].Length), QStringLiteral("&x-1.y;"));
    // The last one, after an "&" that ends without ";" and before the end.
    EXPECT_EQ(found[2].Start, value.size() - 5);
    EXPECT_EQ(found[2].Name, QStringLiteral("app"));
}

struct TEntityCase {
    const char16_t *Translated;
    const char16_t *Template;
    int State;
};

TEST(AndroidEntityReferences, TranslationMustKeepTheTemplatesReferences)
{
    const TEntityCase cases[] = {
        {u"&app; Einstellungen", u"&app; Settings", 0},
        {u"Einstellungen von &app;", u"&app; Settings", 0},
        {u"Einstellungen", u"&app; Settings", 5},
        {u"Termux Einstellungen", u"&app; Settings", 5},
        // every name counts, not the number of references
        {u"&app; und &app;", u"&app; and &site;", 5},
        {u"&site; &app;", u"&app; and &site;", 0},
        {u"&app;", u"&app; or &app;", 0},
        // a name is compared exactly
        {u"&App; Einstellungen", u"&app; Settings", 5},
        // a reference the template lacks does no harm
        {u"&app; Einstellungen", u"Settings", 0},
        // XML's own escapes and character references are no entities
        {u"Tom und Jerry", u"Tom &amp; Jerry", 0},
        {u"Laden\u2026", u"Loading&#8230;", 0},
        // the translation is still missing before anything else
        {u"", u"&app; Settings", 1},
    };
    for (const TEntityCase &c : cases) {
        const QString translated = QString::fromUtf16(c.Translated);
        const QString def = QString::fromUtf16(c.Template);
        EXPECT_EQ(TLangEditorTableHelper::ValidateAndroid(translated, def), c.State)
            << translated.toStdString() << " against " << def.toStdString();
    }
    EXPECT_EQ(Checks::MissingEntityReferences(u"&b;", u"&a; &b; &c; &a;"),
              (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

} // namespace
