// The highlighting tokens of a value and the progress count of a localization.

#include "BRK.FileFormats.INI.h"
#include "uLangEditorCore.h"
#include "uLangEditorProgress.h"

#include <gtest/gtest.h>

namespace {

// Tokens written as "text of token/kind" joined by spaces; kinds m, p, n.
QString Describe(const QString &text)
{
    QStringList parts;
    for (const TLangEditorToken &token : LangEditorTokens(text)) {
        const char kind = token.Kind == TLangEditorTokenKind::Macro           ? 'm'
                          : token.Kind == TLangEditorTokenKind::PartSeparator ? 'p'
                                                                              : 'n';
        parts.append(text.mid(token.Start, token.Length) + u'/' + QChar::fromLatin1(kind));
    }
    return parts.join(u' ');
}

} // namespace

TEST(LangEditorTokens, FollowTheValidationMacroRule)
{
    struct TCase {
        const char *Text;
        const char *Tokens;
    };
    const TCase cases[] = {
        {"Found %d files in %s", "%d/m %s/m"},
        {"%1d of %2s", "%1d/m %2s/m"},
        {"Abbrechen|%1d von %2s", "|/p %1d/m %2s/m"},
        {"One|Two|Three", "|/p |/p"},
        {"First\\nSecond", "\\n/n"},
        // What the rule does not take for a macro is not coloured as one.
        {"%%d 100% %5.2f %-5s %1:s", ""},
        {"%d%%", "%d/m"},
        {"%", ""},
        // A separator right after "%" is no macro letter but still a separator.
        {"%|x|%s\\n", "|/p |/p %s/m \\n/n"},
        {"\\", ""},
        {"", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Describe(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Tokens));
    }
    // The macros listed are exactly those Validate compares.
    EXPECT_EQ(LangEditorMacros(u"%1d of %2s, 100%, %%x"), QStringList({"%1d", "%2s"}));
}

TEST(LangEditorProgress, CountsEveryEntryOfTheDocumentsOnce)
{
    TBRKIniFile tmpl;
    tmpl.LoadFromText(u"[File]\r\nName=English\r\n[Common]\r\nOK=OK\r\nCancel=Cancel\r\nok=dup\r\n"
                      u"Empty=\r\n[common]\r\nTitle=Again\r\n[Main]\r\nFiles=%d files\r\n");
    TBRKIniFile loc;
    loc.LoadFromText(u"[File]\r\nName=Deutsch\r\n[Common]\r\nOK=OK\r\nCANCEL=Abbrechen\r\nOnly=x\r\n"
                     u"[Main]\r\nFiles=Dateien\r\n");
    // OK and Cancel translated, Title (the repeated header continues Common)
    // missing, Files lacks its macro; Empty and Only are unused; "ok" repeats OK.
    const TLangEditorProgress progress = CountProgress(loc, tmpl);
    EXPECT_EQ(progress, (TLangEditorProgress{2, 4}));
    EXPECT_EQ(ProgressText(progress), QStringLiteral("2 of 4 entries translated (50%)"));

    // The table, filled without filter, gives the same figures; a search does not
    // change what the documents give.
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, loc, QString(), false, tmpl);
    EXPECT_EQ(CountProgress(table), progress);
}

TEST(LangEditorProgress, TextUsesThousandsSeparatorsAndRoundsDown)
{
    EXPECT_EQ(ProgressText({1234, 1500}), QStringLiteral("1,234 of 1,500 entries translated (82%)"));
    EXPECT_EQ(ProgressText({1999, 2000}), QStringLiteral("1,999 of 2,000 entries translated (99%)"));
    EXPECT_EQ(TLangEditorProgress({2, 3}).Percent(), 66);
    EXPECT_EQ(ProgressText({0, 0}), QStringLiteral("0 of 0 entries translated (100%)"));
}
