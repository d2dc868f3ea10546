// The validation rule for one entry, as one table of translated value,
// template value and expected state, and the presentation of the states.
#include "uLangEditorCore.h"

#include <gtest/gtest.h>

namespace {

struct TValidationCase {
    const char16_t *Translated;
    const char16_t *Default;
    int Expected;
};

// Rows to which several rules could apply fix their order: unused comes before not translated (""
// against ""), a link before the parts ("$Key" against "a|b") and the parts before the macros
// ("%s|x" against "%d").
TEST(Validation, FirstApplyingRuleWins)
{
    // Macros are compared in their order and with case, as digits plus letter straight after the
    // "%". The comparison does not reach past ".", "-" or ":", so "%5.2f" matches "%5.3g", yet
    // "%1d" differs from "%d". A "%" at the end or before a space counts for nothing.
    const TValidationCase cases[] = {
        // not translated
        {u"", u"Open", vsNotTranslated},
        {u"", u"$Common.OK", vsNotTranslated},
        // unused: the template has no value, whatever the translation holds
        {u"", u"", vsUnused},
        {u"Offen", u"", vsUnused},
        {u"$Common.OK", u"", vsUnused},
        {u"%s|%d", u"", vsUnused},
        // links: "$" first and no space anywhere
        {u"$Common.Cancel", u"Cancel", vsLink},
        {u"$", u"Dollar", vsLink},
        {u"$Key", u"a|b", vsLink},
        {u"$Key", u"%s", vsLink},
        {u"$ 5", u"$ 5", vsValid},
        {u"Preis: $5", u"Price: $5", vsValid},
        {u"$Key\tTab", u"x", vsLink},
        // parts
        {u"Ja|Nein|Vielleicht", u"Yes|No", vsNotTranslatedCompletely},
        {u"Ja", u"Yes|No", vsNotTranslatedCompletely},
        {u"Ja|Nein", u"Yes|No", vsValid},
        {u"|", u"|", vsValid},
        {u"%s|x", u"%d", vsNotTranslatedCompletely},
        // macros
        {u"%s Dateien", u"%d files", vsMacrosDiffer},
        {u"%d Dateien", u"Files: %d", vsValid},
        {u"%S", u"%s", vsMacrosDiffer},
        {u"%s von %d", u"%d of %s", vsMacrosDiffer},
        {u"%d", u"%d %d", vsMacrosDiffer},
        {u"Titel", u"Track %d", vsMacrosDiffer},
        {u"%1d von %2d", u"%1d of %2d", vsValid},
        {u"%2d von %1d", u"%1d of %2d", vsMacrosDiffer},
        {u"%1d", u"%d", vsMacrosDiffer},
        {u"%1:s", u"%1:s", vsValid},
        {u"%1:s", u"%1:d", vsValid},
        {u"50%", u"50% done", vsValid},
        {u"100%", u"100", vsValid},
        {u"%%d", u"%%s", vsValid},
        {u"%d%%", u"%d %%", vsValid},
        {u"%d%%", u"%s%%", vsMacrosDiffer},
        {u"%5.2f", u"%5.3g", vsValid},
        {u"%-5s", u"%-5d", vsValid},
        {u"%%%d", u"%d", vsValid}, // the first "%" consumes the second, the third starts a macro
        {u"%%%d", u"%s", vsMacrosDiffer},
        {u"%", u"%", vsValid},
        {u"Gefunden: %d Dateien in %s", u"Found %d files in %s", vsValid},
        // any script's digits and letters
        {u"%\u0663s", u"%\u0663s", vsValid},
        {u"%\u0663s", u"%3s", vsMacrosDiffer},
        {u"%\u00E9", u"%\u00E9", vsValid},
        {u"%\u00E9", u"%e", vsMacrosDiffer},
        {u"%\u0416", u"% \u0416", vsMacrosDiffer},
        // plain text
        {u"Offen", u"Open", vsValid},
        {u"Open", u"Open", vsValid},
    };
    for (const TValidationCase &c : cases) {
        const QString translated = QString::fromUtf16(c.Translated);
        const QString def = QString::fromUtf16(c.Default);
        // EXPECT lets the loop go on after a failing row. As all rows share this line, the message
        // has to carry both strings to tell which one failed.
        EXPECT_EQ(TLangEditorTableHelper::Validate(translated, def), c.Expected)
            << "translated \"" << translated.toStdString() << "\", default \"" << def.toStdString() << "\"";
    }
}

// Glyph -1 goes with the empty text of a valid entry, where there is nothing to show.
struct TStateCase {
    int State;
    const char *Text;
    int Glyph;
    bool Warning;
};

// An unused entry is the one warning and has glyph 1; the other four problems share glyph 0 and
// differ by their text alone.
TEST(Validation, TextsGlyphsAndClasses)
{
    const TStateCase cases[] = {
        {vsValid, "", -1, false},
        {vsNotTranslated, "Key is not translated", 0, false},
        {vsNotTranslatedCompletely, "Key is not translated completely", 0, false},
        {vsUnused, "Key is unused", 1, true},
        {vsLink, "Links are not supported", 0, false},
        {vsMacrosDiffer, "Required macros was not specified", 0, false},
    };
    // The state is streamed as a number after each check, since the three expectations would
    // otherwise not say which row failed.
    for (const TStateCase &c : cases) {
        EXPECT_EQ(TLangEditorTableHelper::ErrorText(c.State), QString::fromUtf8(c.Text)) << c.State;
        EXPECT_EQ(TLangEditorTableHelper::GlyphIndex(c.State), c.Glyph) << c.State;
        EXPECT_EQ(TLangEditorTableHelper::IsWarning(c.State), c.Warning) << c.State;
    }
}

} // namespace
