// The checks pass over values without what they look for, read from one pass
// over each value's characters: a value whose only sign of a slip is one such
// character must still be checked, and a value spared work (no codes to blank)
// must be judged as if it had been done. The window's count of a file's
// warnings, which keeps no findings, says what the rows say.
#include "uLangEditorCore.Checks.h"

#include "BRK.FileFormats.INI.h"
#include "TestSupport.h"
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char16_t *Translated;
    const char16_t *Template;
    const char *Id; // the check looked at
    bool Found;     // whether it must find something
};

TEST(ChecksPassOver, ACharacterACheckLooksForIsNeverPassedOver)
{
    const TCase cases[] = {
        {u"Datei  \u00f6ffnen", u"Open file", "double-space", true},
        {u"Zeile eins\\nZeile zwei", u"Line one, line two", "line-breaks", true},
        {u"Zeile eins\nZeile zwei", u"Line one, line two", "line-breaks", true},
        {u"Siehe WWW.beispiel.de", u"See the site", "urls", true},
        {u"Siehe www.beispiel.de", u"See the site", "urls", true},
        {u"Schreiben Sie uns", u"Write to us at team@example.org", "urls", true},
        {u"Datei (alt", u"Old file", "brackets", true},
        {u"Datei alt]", u"Old file", "brackets", true},
        {u"Er sagte \"Ja", u"He said yes", "brackets", true},
        {u"Datei \u00bbalt", u"Old file", "brackets", true},
        {u"{n} Dateien", u"Files", "placeholders", true},
        {u"Fett", u"<b>Bold</b>", "xml-tags", true},
        {u"Datei", u"&File", "accelerators", true},
        // digits of another script are numbers too
        {u"\u0645\u0644\u0641\u0627\u062a \u0663", u"files", "numbers", true},
        {u"\u0663 \u0645\u0644\u0641\u0627\u062a", u"3 files", "numbers", false},
        // the translation holds no code, the template does: each is read as it is
        {u"Schritt 3 weiter", u"Step 2: next", "numbers", true},
        {u"Schritt 2 weiter", u"Step 2: next", "numbers", false},
        // the digit of an address is no number, also in a value whose only
        // code is the address while the other holds another code
        {u"Siehe www.host2.com", u"Ask at www.host2.com or me@host.com", "numbers", false},
        {u"Frag bei www.host2.com oder mich@host.com", u"Ask at www.host2.com", "numbers", false},
    };
    const TLangEditorCheckSelection every = [] {
        TLangEditorCheckSelection selection;
        selection.SetOnly({QStringLiteral("all")});
        return selection;
    }();
    for (const TCase &c : cases) {
        TLangEditorCheckSubject subject;
        subject.Translated = c.Translated;
        subject.Template = c.Template;
        subject.Language = QStringLiteral("de_DE");
        bool found = false;
        QStringList ids;
        for (const TLangEditorCheckFinding &finding : TLangEditorChecks::Run(subject, every)) {
            ids.append(finding.Id);
            found = found || finding.Id == QLatin1String(c.Id);
        }
        EXPECT_EQ(found, c.Found) << c.Id << ": " << QString::fromUtf16(c.Translated).toStdString() << " / "
                                  << QString::fromUtf16(c.Template).toStdString() << " found "
                                  << ids.join(u',').toStdString();
    }
}

// The window counts a file's warnings without keeping each entry's findings:
// the count must still say what the findings of a row say.
TEST(ChecksPassOver, TheCountOfAFileSaysWhatTheFindingsOfARowSay)
{
    TestSupport::TempDir dir;
    TBRKIniFile localization;
    TBRKIniFile tmpl;
    TLangEditorEntryChecks checks;
    checks.Reset(dir.File(QStringLiteral("German.lng")), localization, tmpl);
    struct TEntry {
        const char16_t *Key;
        const char16_t *Translated;
        const char16_t *Template;
        int State;
        bool Warns;
    };
    const TEntry entries[] = {
        {u"Copied", u"3 Dateien kopiert", u"Copied 2 files", vsValid, true},
        {u"Open", u"Datei \u00f6ffnen", u"Open file", vsValid, false},
        {u"Missing", u"3 Dateien kopiert", u"Copied 2 files", vsNotTranslated, false},
    };
    for (const TEntry &e : entries) {
        const bool found = !checks.Findings(u"Main", e.Key, e.Translated, e.Template, e.State).empty();
        EXPECT_EQ(found, e.Warns) << QString::fromUtf16(e.Key).toStdString();
        EXPECT_EQ(checks.Warns(u"Main", e.Key, e.Translated, e.Template, e.State), e.Warns)
            << QString::fromUtf16(e.Key).toStdString();
    }
    // An exemption counts as it shows, also for a row never shown.
    checks.Ignore(QStringLiteral("Main"), QStringLiteral("Copied"), QStringLiteral("numbers"));
    checks.Ignore(QStringLiteral("Main"), QStringLiteral("Other"), QStringLiteral("numbers"));
    EXPECT_FALSE(checks.Warns(u"Main", u"Copied", u"3 Dateien kopiert", u"Copied 2 files", vsValid));
    EXPECT_FALSE(checks.Warns(u"main", u"other", u"3 Dateien kopiert", u"Copied 2 files", vsValid));
    EXPECT_TRUE(checks.Warns(u"Main", u"Third", u"3 Dateien kopiert", u"Copied 2 files", vsValid));
}

} // namespace
