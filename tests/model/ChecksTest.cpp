// The named quality checks: per check a table of slips, harmless variants
// and the rules of the target language; the selection and exemptions; the
// reasons given for Android error states; and a correct translation set that
// must raise no warning.
#include "uLangEditorCore.Checks.h"

#include "TestSupport.h"
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.Spelling.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

namespace {

// One row of a check's table. The two texts form the pair under comparison and Found is the whole
// outcome, so a row is either a slip with its exact words or a harmless variant that guards
// against false alarms.
struct TCase {
    const char16_t *Translated;
    const char16_t *Template;
    const char *Language;  // ICU id, "" for none
    const char16_t *Found; // the message, or nullptr when the check must be quiet
};

// Runs one check over a table of cases; desktop values unless `android`.
void RunTable(const char *id, std::initializer_list<TCase> cases, bool android = false)
{
    // The check is fetched by id and run directly, so neither a selection nor exemptions take part
    // here. That also lets a table cover a check whether or not it is on by default.
    const TLangEditorCheck *check = TLangEditorChecks::Find(QString::fromLatin1(id));
    // A misspelt id must fail here, as the loop below dereferences the pointer. The assertion
    // leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(check, nullptr) << id;
    for (const TCase &c : cases) {
        // A new subject for each row keeps anything set for one row from reaching the next. Fields
        // the table has no column for, such as KeptWords and Speller, stay at their defaults.
        TLangEditorCheckSubject subject;
        subject.Translated = c.Translated;
        subject.Template = c.Template;
        subject.Language = QString::fromLatin1(c.Language);
        subject.Android = android;
        const QString message = check->Run(subject);
        // Built before the assertions so that a failure shows both texts, the language and the
        // message, which tells the rows of a table apart.
        const QString shown = QString::fromUtf16(c.Translated) + QStringLiteral(" / ") +
                              QString::fromUtf16(c.Template) + QStringLiteral(" [") + subject.Language +
                              QStringLiteral("]: ") + message;
        // The message is compared as a whole. A row whose check joins two findings with "; " must
        // therefore list both, in order, and a changed wording fails the test as a changed verdict
        // does.
        if (c.Found)
            EXPECT_EQ(message, QString::fromUtf16(c.Found)) << id << ": " << shown.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << id << ": " << shown.toStdString();
    }
}

// The check works in both directions: an edge space lost and an edge space added are each a
// finding, with the start and the end told apart.
TEST(Checks, Whitespace)
{
    // A no-break space at the start satisfies a template that starts with a plain one. The
    // Japanese rule forgives only the lost space after the full-width colon; a space added at the
    // end of a Japanese value is still reported.
    RunTable("whitespace",
             {
                 {u"Name: ", u"Name: ", "de", nullptr},
                 {u"Name:", u"Name: ", "de", u"does not end with a space as the template does"},
                 {u"Name ", u"Name", "de", u"ends with a space where the template does not"},
                 {u" Datei", u"File", "de", u"starts with a space where the template does not"},
                 {u"Datei", u" File", "de", u"does not start with a space as the template does"},
                 {u"\u00a0Datei", u" File", "de", nullptr},
                 // Japanese sets no space after its full-width colon
                 {u"\u540d\u524d\uff1a", u"Name: ", "ja", nullptr},
                 {u"\u540d\u524d ", u"Name", "ja", u"ends with a space where the template does not"},
             });
}

TEST(Checks, DoubleSpace)
{
    // Only the translation can be at fault. "A  B" passes because the template has a double space
    // too, and a double space in the template alone asks nothing of the translation.
    RunTable("double-space", {
                                 {u"Datei  \u00f6ffnen", u"Open file", "de", u"holds a double space"},
                                 {u"Datei \u00f6ffnen", u"Open  file", "de", nullptr},
                                 {u"A  B", u"A  B", "de", nullptr},
                                 {u"Datei \u00f6ffnen", u"Open file", "de", nullptr},
                             });
}

TEST(Checks, LineBreaks)
{
    // "\\n" in these literals is a backslash and an "n" in the value, not a newline character.
    // Start and end are judged before the count: "Eins" against "One\\n" has 0 breaks to 1, yet
    // the message names the end. "\\nEins" against "One\\n" has equal counts and is still
    // reported, for its start.
    RunTable("line-breaks",
             {
                 {u"Eins\\nZwei", u"One\\nTwo", "de", nullptr},
                 {u"Eins Zwei", u"One\\nTwo", "de", u"has 0 line breaks where the template has 1"},
                 {u"Eins\\n\\nZwei", u"One\\nTwo", "de", u"has 2 line breaks where the template has 1"},
                 {u"Eins", u"One\\n", "de", u"does not end with a line break as the template does"},
                 {u"\\nEins", u"One\\n", "de", u"starts with a line break where the template does not"},
                 {u"Eins\\n", u"One", "de", u"ends with a line break where the template does not"},
                 {u"Eins", u"\\nOne", "de", u"does not start with a line break as the template does"},
                 // an escaped backslash before "n" is no break
                 {u"C:\\\\new", u"C:\\\\new", "de", nullptr},
                 {u"C:\\\\neu", u"C:\\\\new", "de", nullptr},
             });
}

// Marks are compared by what they do, not by their character: the one-character ellipsis equals
// three dots, and the Japanese full stop and Arabic question mark equal their Latin counterparts.
// Three dots form one mark, so "Weiter." does not match "Continue...".
TEST(Checks, EndPunctuation)
{
    // Trailing spaces, closing tags and line breaks are looked through to reach the mark, as in
    // "Name : ", "<b>Hinweis:</b>" and "Fertig.\\n". Spanish also needs its opening mark, and Thai
    // may end without a full stop. The message quotes marks as written, which is why the Greek row
    // shows ";" on both sides although one asks a question.
    RunTable(
        "end-punctuation",
        {
            {u"Gespeichert.", u"Saved.", "de", nullptr},
            {u"Gespeichert", u"Saved.", "de", u"ends without punctuation where the template ends with '.'"},
            {u"Name.", u"Name:", "de", u"ends with '.' where the template ends with ':'"},
            {u"Name:", u"Name", "de", u"ends with ':' where the template ends without punctuation"},
            {u"Weiter\u2026", u"Continue...", "de", nullptr},
            {u"Weiter.", u"Continue...", "de", u"ends with '.' where the template ends with '...'"},
            {u"Name : ", u"Name:", "fr", nullptr},
            {u"Supprimer\u202f?", u"Delete?", "fr", nullptr},
            {u"\u4fdd\u5b58\u3057\u307e\u3057\u305f\u3002", u"Saved.", "ja", nullptr},
            {u"\u540d\u524d\uff1a", u"Name:", "ja", nullptr},
            {u"\u00bfBorrar?", u"Delete?", "es", nullptr},
            {u"\u00a1Hecho!", u"Done!", "es", nullptr},
            {u"Borrar?", u"Delete?", "es", u"ends with '?' but does not open the question with '\u00bf'"},
            {u"\u0647\u0644 \u062a\u0631\u064a\u062f \u0627\u0644\u062d\u0630\u0641\u061f", u"Delete?", "ar",
             nullptr},
            {u"\u0394\u03b9\u03b1\u03b3\u03c1\u03b1\u03c6\u03ae;", u"Delete?", "el", nullptr},
            // a Greek ";" asks, so it is no semicolon there
            {u"\u0394\u03b9\u03b1\u03b3\u03c1\u03b1\u03c6\u03ae;", u"Delete;", "el",
             u"ends with ';' where the template ends with ';'"},
            {u"<b>Hinweis:</b>", u"<b>Note:</b>", "de", nullptr},
            {u"<b>Hinweis</b>", u"<b>Note:</b>", "de",
             u"ends without punctuation where the template ends with ':'"},
            {u"Fertig.\\n", u"Done.\\n", "de", nullptr},
            {u"\u0e1a\u0e31\u0e19\u0e17\u0e36\u0e01\u0e41\u0e25\u0e49\u0e27", u"Saved.", "th", nullptr},
        });
}

// Equal texts are a slip only where there was something to translate. Placeholders, numbers,
// addresses and short names such as "MP3" may stay, and so may an English text in an English
// variant.
TEST(Checks, Unchanged)
{
    // "Settings" and "Plug-ins" are both single words left as they are in German, yet only the
    // first is reported. The pair marks the border between a forgotten translation and a word the
    // target language may share.
    RunTable("unchanged", {
                              {u"Open file", u"Open file", "de", u"is the same as the template"},
                              {u"Datei \u00f6ffnen", u"Open file", "de", nullptr},
                              {u"OK", u"OK", "de", nullptr},
                              {u"%d", u"%d", "de", nullptr},
                              {u"100 %", u"100 %", "fr", nullptr},
                              {u"MP3", u"MP3", "ru", nullptr},
                              {u"https://oblu.org/help", u"https://oblu.org/help", "ja", nullptr},
                              {u"{count}: %s", u"{count}: %s", "de", nullptr},
                              {u"Colour", u"Colour", "en_GB", nullptr},
                              {u"Settings", u"Settings", "de", u"is the same as the template"},
                              {u"Plug-ins", u"Plug-ins", "de", nullptr},
                          });
    // A name the project keeps, however it is written.
    const QStringList kept = {QStringLiteral("Nimbo"), QStringLiteral("Google Drive")};
    // The three texts cover a kept name of one word, one of two words, and two names joined by a
    // dash. In the last, nothing is left to translate once both names are taken out, so the equal
    // text is accepted.
    for (const char16_t *text : {u"Nimbo", u"Google Drive", u"Nimbo \u2013 Google Drive"}) {
        TLangEditorCheckSubject subject;
        subject.Translated = text;
        subject.Template = text;
        subject.Language = QStringLiteral("de");
        // The subject holds a pointer to the list, so the list must live until Run returns; it is
        // declared outside the loop for that.
        subject.KeptWords = &kept;
        EXPECT_TRUE(TLangEditorChecks::Find(u"unchanged")->Run(subject).isEmpty())
            << QString::fromUtf16(text).toStdString();
    }
}

// Numbers are compared by value under each language's way of writing them. "1.000,5" in German
// equals "1,000.5" in the template, and a space or narrow no-break space may group thousands.
// Full-width digits count as the ordinary ones.
TEST(Checks, Numbers)
{
    // One number lost and one gained make a single message: 52 for 25 reads as a replacement, not
    // as two findings. "Schritt 1 2000" shows the limit of grouping by spaces, as the text must
    // still match a template with the separate numbers 1 and 2000.
    RunTable("numbers", {
                            {u"25 Dateien", u"25 files", "de", nullptr},
                            {u"52 Dateien", u"25 files", "de", u"number 25 of the template is 52 here"},
                            {u"Dateien", u"25 files", "de", u"number 25 is missing"},
                            {u"3 von 25", u"25 files", "de", u"number 3 is not in the template"},
                            {u"1.000,5 km", u"1,000.5 km", "de", nullptr},
                            {u"1\u202f000 km", u"1,000 km", "fr", nullptr},
                            {u"1 000 km", u"1,000 km", "ru", nullptr},
                            {u"Schritt 1 2000", u"Step 1 2000", "de", nullptr},
                            {u"\uff12\uff15\u500b", u"25 items", "ja", nullptr},
                            // the digits of macros, format arguments and placeholders are none
                            {u"%2$s von %1$s", u"%1$s of %2$s", "de", nullptr},
                            {u"%1d Titel", u"%1d titles", "de", nullptr},
                            {u"{0} Titel", u"{0} titles", "de", nullptr},
                            {u"Siehe https://oblu.org/v2", u"See https://oblu.org/v2", "de", nullptr},
                            {u"&#8230;", u"&#8230;", "de", nullptr},
                        });
}

// URLs and mail addresses must be kept exactly. A changed one is both lost and new, but the
// message names only the lost one: "hilfe" for "help" reports the template's URL. One that is
// merely added gets the other message.
TEST(Checks, Urls)
{
    RunTable("urls", {
                         {u"Siehe https://oblu.org/help.", u"See https://oblu.org/help.", "de", nullptr},
                         {u"Siehe https://oblu.org/hilfe", u"See https://oblu.org/help", "de",
                          u"URL https://oblu.org/help is missing"},
                         {u"Siehe www.oblu.org oder https://x.org", u"See www.oblu.org", "de",
                          u"URL https://x.org is not in the template"},
                         {u"Schreiben Sie an help@oblu.org.", u"Write to help@oblu.org.", "de", nullptr},
                         {u"Schreiben Sie an hilfe@oblu.org.", u"Write to help@oblu.org.", "de",
                          u"address help@oblu.org is missing"},
                         // an Android reference is no address
                         {u"@string/app_name", u"@string/app_name", "de", nullptr},
                     });
}

// Brackets with a clear opening and closing side are matched, and the message names the one left
// over. German and French use the same angle quotes in opposite directions, so quotation marks of
// that kind are judged by whether they come in pairs.
TEST(Checks, Brackets)
{
    // The lone ")" of "1) Erstens" is a list number and passes, while "neu)" is a bracket that
    // closes nothing. The straight quote has one character for both sides and so gets a message of
    // its own.
    RunTable("brackets", {
                             {u"Datei (neu)", u"File (new)", "de", nullptr},
                             {u"Datei (neu", u"File (new)", "de", u"bracket '(' is not closed"},
                             {u"Datei neu)", u"File (new)", "de", u"bracket ')' closes nothing"},
                             {u"1) Erstens", u"1) First", "de", nullptr},
                             {u"\u00abOuvrir\u00bb", u"\"Open\"", "fr", nullptr},
                             {u"\u00bbOffen\u00ab", u"\"Open\"", "de", nullptr},
                             {u"\u201eOffen\u201c", u"\"Open\"", "de", nullptr},
                             {u"\u201eOffen", u"\"Open\"", "de", u"the quotation marks do not come in pairs"},
                             {u"\"Offen", u"\"Open\"", "de", u"quote '\"' is not closed"},
                             {u"\u300c\u958b\u304f\u300d", u"\"Open\"", "ja", nullptr},
                             {u"\u300c\u958b\u304f", u"\"Open\"", "ja", u"bracket '\u300c' is not closed"},
                             {u"\uff08\u65b0\uff09", u"(new)", "ja", nullptr},
                         });
}

// Two equal neighbours are a slip unless the template repeats a word as well ("Bye bye") or the
// language allows the pair, as French does with "nous nous".
TEST(Checks, DoubledWords)
{
    // Letter case is ignored and the message quotes the second word: "Vous vous" gives 'vous'. A
    // comma between the two or a line break separates them, but parts that carry the same
    // punctuation are equal as they stand, so "{name}, {name}," is found while "Datei, Datei" is
    // not.
    RunTable("doubled-words",
             {
                 {u"Die Datei Datei fehlt", u"The file is missing", "de", u"the word 'Datei' is doubled"},
                 {u"Die Datei fehlt", u"The file is missing", "de", nullptr},
                 {u"Bye bye", u"Bye bye", "de", nullptr},
                 {u"Nous nous connectons", u"We connect", "fr", nullptr},
                 {u"Vous vous", u"You", "de", u"the word 'vous' is doubled"},
                 {u"Datei, Datei", u"File, file", "de", nullptr},
                 {u"\u0444\u0430\u0439\u043b \u0444\u0430\u0439\u043b", u"file", "ru",
                  u"the word '\u0444\u0430\u0439\u043b' is doubled"},
                 {u"Zeile\\nZeile", u"Line\\nLine", "de", nullptr},
                 // a part with its punctuation, a placeholder, a URL twice
                 {u"\u0444\u0430\u0439\u043b\u043e\u0432: \u0444\u0430\u0439\u043b\u043e\u0432: %d",
                  u"Files: %d", "ru", u"the word '\u0444\u0430\u0439\u043b\u043e\u0432:' is doubled"},
                 {u"Hallo {name}, {name}, wie geht's?", u"Hello {name}, how are you?", "de",
                  u"the word '{name},' is doubled"},
                 {u"2 mal 2", u"2 times 2", "de", nullptr},
                 {u"{0} {0} entfernen", u"Remove {0}", "de", u"the word '{0}' is doubled"},
                 {u"{0} {0}", u"{0} {0}", "de", nullptr},
             });
}

// Order is free and names are exact, letter case included. When one placeholder is lost and
// another is new, the lost one is named: "{Name}" for "{name}" says that {name} is missing.
TEST(Checks, Placeholders)
{
    // A plural message is reduced to its argument plus the placeholders nested in its branches, so
    // Russian may add a "few" branch without a finding. Spaces inside the braces do not count, and
    // an opening brace without its partner starts no placeholder.
    RunTable("placeholders",
             {
                 {u"{0} von {1}", u"{0} of {1}", "de", nullptr},
                 {u"{1} von {0}", u"{0} of {1}", "de", nullptr},
                 {u"{0} von", u"{0} of {1}", "de", u"placeholder {1} is missing"},
                 {u"Hallo {Name}", u"Hello {name}", "de", u"placeholder {name} is missing"},
                 {u"{name} und {extra}", u"{name}", "de", u"placeholder {extra} is not in the template"},
                 {u"${app_name}\u306e\u6539\u5584\u3092\u624b\u4f1d\u3046", u"Help improve ${app_name}", "ja",
                  nullptr},
                 // ICU messages: the argument and its messages' placeholders, not their words
                 {u"{count, plural, one {# Datei} few {# \u0444\u0430\u0439\u043b\u0430} other {# Dateien}}",
                  u"{count, plural, one {# file} other {# files}}", "ru", nullptr},
                 {u"{n, plural, one {# Datei} other {# Dateien}}",
                  u"{count, plural, one {# file} other {# files}}", "de", u"placeholder {count} is missing"},
                 {u"{n, plural, other {{who} hat # Dateien}}", u"{n, plural, other {{who} has # files}}",
                  "de", nullptr},
                 {u"{n, plural, other {# Dateien}}", u"{n, plural, other {{who} has # files}}", "de",
                  u"placeholder {who} is missing"},
                 {u"{ name }", u"{name}", "de", nullptr},
                 {u"{Datei: x", u"{File: x", "de", nullptr},
             });
}

TEST(Checks, XmlTagsOfDesktopTexts)
{
    // The translation's own nesting is judged before it is compared with the template. "<b>Fett"
    // is therefore reported as not closed, not as lacking "</b>", and "<b>Fett</i>" names only the
    // crossed pair. Well-formed but different tags give both the lost and the new one, joined by
    // "; ".
    RunTable("xml-tags", {
                             {u"<b>Fett</b>", u"<b>Bold</b>", "de", nullptr},
                             {u"<b>Fett", u"<b>Bold</b>", "de", u"tag <b> is not closed"},
                             {u"Fett", u"<b>Bold</b>", "de", u"tag <b> is missing"},
                             {u"<i>Fett</i>", u"<b>Bold</b>", "de",
                              u"tag <b> is missing; tag <i> is not in the template"},
                             {u"<b>Fett</i>", u"<b>Bold</b>", "de", u"tag </i> closes <b>"},
                             // a word in angle brackets is no tag
                             {u"<keine>", u"<none>", "de", nullptr},
                             {u"a < b", u"a < b", "de", nullptr},
                         });
    // Android markup decides the state instead.
    RunTable("xml-tags", {{u"Fett", u"<b>Bold</b>", "de", nullptr}}, true);
}

// What counts is that there is one accelerator, not which letter it takes: "&Datei" may stand for
// "&File", and Japanese may append "(&F)". "&&" shows an ampersand, and "&" before a space marks
// no letter.
TEST(Checks, Accelerators)
{
    RunTable("accelerators",
             {
                 {u"&Datei", u"&File", "de", nullptr},
                 {u"\u30d5\u30a1\u30a4\u30eb(&F)", u"&File", "ja", nullptr},
                 {u"Datei", u"&File", "de", u"has no accelerator where the template has '&F'"},
                 {u"&Datei &neu", u"&File", "de", u"has 2 accelerators where the template has 1"},
                 {u"Tom && Jerry", u"Tom && Jerry", "de", nullptr},
                 {u"Laden", u"Load & save", "de", nullptr},
             });
    // The same pair that is reported above as a desktop text must be quiet as an Android value,
    // where "&" marks no accelerator.
    RunTable("accelerators", {{u"Datei", u"&File", "de", nullptr}}, true);
}

TEST(Checks, TranslatedThoughMarkedUntranslatable)
{
    // One subject serves both runs with only the flag changed between them, so the differing
    // answers can come from nothing else. The texts alone cannot tell the check that the entry was
    // not meant to be translated.
    TLangEditorCheckSubject subject;
    subject.Translated = u"Nimbo Spieler";
    subject.Template = u"Nimbo Player";
    subject.Android = true;
    const TLangEditorCheck *check = TLangEditorChecks::Find(u"translatable-false");
    EXPECT_TRUE(check->Run(subject).isEmpty());
    subject.Untranslatable = true;
    EXPECT_EQ(check->Run(subject), u"is translated, though the template marks it translatable=\"false\"");
}

TEST(Checks, SelectionExemptionsAndRegistration)
{
    // The pair holds exactly three slips: two spaces after "Datei", an opening bracket without its
    // partner, and no full stop at the end. Each later expectation is a subset of these.
    TLangEditorCheckSubject subject;
    subject.Translated = u"Datei  (neu";
    subject.Template = u"File (new).";
    subject.Language = QStringLiteral("de");
    // The subject is captured by reference, so a text changed further down is what the next call
    // judges. Ids come back in the order of the findings, which the comparisons below rely on.
    auto ids = [&](const TLangEditorCheckSelection &selection, const QStringList &ignored = {}) {
        QStringList found;
        for (const TLangEditorCheckFinding &f : TLangEditorChecks::Run(subject, selection, ignored))
            found.append(f.Id);
        return found;
    };
    TLangEditorCheckSelection selection;
    // Findings follow the order of the checks, not their place in the text: the bracket stands
    // before the end of the value, yet "end-punctuation" comes first.
    EXPECT_EQ(ids(selection), (QStringList{"double-space", "end-punctuation", "brackets"}));
    // Exemptions are given to a single run and leave the selection as it was. "all" works here too
    // and silences the entry completely.
    EXPECT_EQ(ids(selection, {QStringLiteral("brackets")}), (QStringList{"double-space", "end-punctuation"}));
    EXPECT_TRUE(ids(selection, {QStringLiteral("all")}).isEmpty());
    // From here the selection is changed step by step, so the order of these calls matters: each
    // expectation depends on the calls before it.
    selection.Disable({QStringLiteral("double-space")});
    EXPECT_EQ(ids(selection), (QStringList{"end-punctuation", "brackets"}));
    // SetOnly leaves just the named check on, and a Disable that follows still applies to it: with
    // "all" disabled afterwards, nothing runs.
    selection.SetOnly({QStringLiteral("brackets")});
    EXPECT_EQ(ids(selection), (QStringList{"brackets"}));
    selection.Disable({QStringLiteral("all")});
    EXPECT_TRUE(ids(selection).isEmpty());
    // A new selection is therefore not the same as "all": spelling has to be switched on.
    EXPECT_FALSE(TLangEditorCheckSelection().IsOn(QStringLiteral("spelling"))) << "asked for by a project";

    // Commas and spaces both separate ids, and capitals are lowered. The empty part between the
    // two commas and the second "numbers" are dropped, with the order of first appearance kept.
    EXPECT_EQ(TLangEditorChecks::ParseIds(u" numbers, URLS  brackets,,numbers"),
              (QStringList{"numbers", "urls", "brackets"}));
    // "all" is accepted although it names no single check; only the id that stands for nothing is
    // handed back.
    EXPECT_EQ(TLangEditorCheckSelection::Unknown(
                  {QStringLiteral("all"), QStringLiteral("numbers"), QStringLiteral("nonsense")}),
              QStringList{"nonsense"});

    // A check of its own (a glossary) runs after the built-in ones; an id
    // that is taken is refused.
    EXPECT_FALSE(TLangEditorChecks::Register(
        {QStringLiteral("numbers"), {}, true, [](const TLangEditorCheckSubject &) { return QString(); }}));
    // A check is an id, a description, a flag and a function whose returned text is the finding;
    // an empty text means quiet. The assertion matters because the last expectation needs the
    // check to be in place.
    ASSERT_TRUE(TLangEditorChecks::Register(
        {QStringLiteral("test-glossary"), QStringLiteral("A glossary term is translated otherwise"), true,
         [](const TLangEditorCheckSubject &s) {
             return s.Template.contains(u"File") && !s.Translated.contains(u"Datei") ? QStringLiteral("File")
                                                                                     : QString();
         }}));
    // This text mends all three slips, so the built-in checks have nothing left to say. The
    // template still holds "File" and the translation no "Datei", which leaves the new check as
    // the sole finding, though the fresh selection never named it.
    subject.Translated = u"Akte (neu).";
    TLangEditorCheckSelection withGlossary;
    EXPECT_EQ(ids(withGlossary), QStringList{"test-glossary"});
}

TEST(Checks, AndroidErrorStatesSayWhatDiffers)
{
    // A null Message stands for a pair that must be valid. The other rows must be in the "macros
    // differ" state and give exactly this reason.
    struct TExplain {
        const char16_t *Translated;
        const char16_t *Template;
        const char16_t *Message;
    };
    // The reason tells the kind of difference apart: an argument lost, one whose type changed, one
    // added. "Mehr" loses both the tag and the argument inside it, and the argument is what gets
    // named. A repeated entity may be used once, as names count and not how often they occur.
    const TExplain cases[] = {
        {u"%1$s Dateien", u"%1$s of %2$d files", u"argument %2$d is missing"},
        {u"%1$d Dateien", u"%1$s files", u"%1$d is %1$s in the template"},
        {u"%1$s %3$s", u"%1$s", u"argument %3$s is not in the template"},
        {u"<b>Fett", u"<b>Bold</b>", u"tag <b> is not closed"},
        {u"Fett", u"<b>Bold</b>", u"tag <b> is missing"},
        {u"Mehr", u"Up to <xliff:g id=\"count\">%d</xliff:g> more", u"argument %d is missing"},
        {u"&app; hilft", u"&app; helps &app;", nullptr},
        {u"hilft", u"&app; helps", u"entity &app; is missing"},
    };
    for (const TExplain &c : cases) {
        // The state passed on is the one validation really gives, not a constant. This ties the
        // two together: a pair that validation rejects must also have a reason that can be told.
        const int state = TLangEditorTableHelper::ValidateAndroid(c.Translated, c.Template);
        const QString message = TLangEditorChecks::ExplainState(state, c.Translated, c.Template, true);
        if (c.Message) {
            EXPECT_EQ(state, vsMacrosDiffer) << QString::fromUtf16(c.Translated).toStdString();
            EXPECT_EQ(message, QString::fromUtf16(c.Message));
        } else {
            // For a valid pair only the state is checked; the message is left open.
            EXPECT_EQ(state, vsValid) << QString::fromUtf16(c.Translated).toStdString();
        }
    }
    // The desktop macro rule keeps its own message, as every other state does.
    EXPECT_EQ(TLangEditorChecks::ExplainState(vsMacrosDiffer, u"%s", u"%d", false),
              TLangEditorTableHelper::ErrorText(vsMacrosDiffer));
    // A state that is not about differing macros keeps its general text for Android values as
    // well.
    EXPECT_EQ(TLangEditorChecks::ExplainState(vsNotTranslated, u"", u"File", true),
              TLangEditorTableHelper::ErrorText(vsNotTranslated));
}

// The product's German localization, a careful translation: no check may
// find anything in it.
TEST(Checks, ACorrectTranslationRaisesNoWarning)
{
    // The folder comes from a string macro set by the build and is joined to "/Data/" at compile
    // time, so the test reads the real language files of the source tree and depends on their
    // content.
    const QString data = QStringLiteral(OBLU_SOURCE_DIR "/Data/");
    TLangIniFile english;
    TLangIniFile german;
    TLocalizationFormatWindows::Instance()->Import(english, data + QStringLiteral("OBLU-English.lng"));
    TLocalizationFormatWindows::Instance()->Import(german, data + QStringLiteral("OBLU-German.lng"));
    // The language is read from the German file itself, as the rules for numbers, quotes and
    // punctuation depend on it. The expectation below keeps a wrong language from blurring the
    // result.
    const QString language = TLangEditorChecks::DocumentLanguage(german);
    EXPECT_EQ(language, u"de_DE");
    const TLangEditorCheckSelection selection;
    int checked = 0;
    // The translation goes first and the template second, the order Populate takes them in too.
    // Swapped, English would be judged as the translation.
    TLangEditorTableHelper::ForEachEntry(german, english, [&](const TLangEditorEntryView &entry) {
        // Entries in another state already have an error of their own; the quality checks are
        // meant for values that passed validation.
        if (entry.State != vsValid)
            return;
        ++checked;
        TLangEditorCheckSubject subject;
        subject.Translated = entry.TranslatedValue;
        subject.Template = entry.DefaultValue;
        subject.Language = language;
        // Each finding is added as a failure that does not stop the test, so one run lists every
        // entry to look at.
        for (const TLangEditorCheckFinding &f : TLangEditorChecks::Run(subject, selection))
            ADD_FAILURE() << entry.Section.toString().toStdString() << "\\"
                          << entry.Key.toString().toStdString() << ": " << f.Id.toStdString() << ": "
                          << f.Message.toStdString();
    });
    // Without this bound the test would pass on nothing: if an import gave no entries, the loop
    // body would not run and no finding could appear.
    EXPECT_GT(checked, 50);
}

} // namespace

namespace {

// "Ignore this check here" writes the project's settings file: made beside
// the language file when there is none, its other lines kept, read back as
// the same exemption.
TEST(ChecksConfig, AnExemptionIsWrittenToTheProjectFileAndReadBack)
{
    TestSupport::TempDir dir;
    const QString language = dir.File(QStringLiteral("German.lng"));
    // Nothing may be found yet, or the exemption below would go to an existing file and the
    // creation of a new one would stay untested.
    EXPECT_TRUE(TLangEditorCheckConfig::Find(language).isEmpty());
    // Loaded from no file, the configuration has no place of its own. The language path handed to
    // AddIgnored decides where the settings file is made.
    TLangEditorCheckConfig config = TLangEditorCheckConfig::Load({});
    config.AddIgnored(language, QStringLiteral("Common"), QStringLiteral("OK"), QStringLiteral("unchanged"));
    const QString file = TLangEditorCheckConfig::Find(language);
    EXPECT_EQ(file, dir.File(TLangEditorCheckConfig::FileName));
    // The object that wrote the exemption knows it at once, without loading the file again. It was
    // added for "Common" and "OK" and is asked for in small letters.
    EXPECT_EQ(config.Ignored(u"common", u"ok"), QStringList{"unchanged"}) << "names ignore case";

    // The file is read and written back with two more sections, as if edited by hand. The next
    // exemption must leave them as they are, including the comment after "numbers".
    TestSupport::WriteBytes(
        file, TestSupport::ReadBytes(file) +
                  "[Checks]\r\nDisable=numbers   ; by QA\r\n[Kept]\r\nWords=N\xc3\xadmbo, Drive\r\n");
    TLangEditorCheckConfig again = TLangEditorCheckConfig::Load(file);
    again.AddIgnored(language, QStringLiteral("Common"), QStringLiteral("OK"), QStringLiteral("numbers"));
    // The same exemption a second time must change nothing; the list read back has "numbers" once.
    again.AddIgnored(language, QStringLiteral("Common"), QStringLiteral("OK"), QStringLiteral("numbers"));
    // A third object sees only what is on disk, so these expectations test the written file and
    // not the memory of the object that wrote it.
    const TLangEditorCheckConfig read = TLangEditorCheckConfig::Load(file);
    EXPECT_EQ(read.Ignored(u"Common", u"OK"), (QStringList{"unchanged", "numbers"}));
    EXPECT_TRUE(read.Ignored(u"Common", u"Cancel").isEmpty());
    EXPECT_FALSE(read.Selection().IsOn(QStringLiteral("numbers")));
    EXPECT_TRUE(read.Selection().IsOn(QStringLiteral("urls")));
    EXPECT_EQ(read.KeptWords(), (QStringList{QString::fromUtf8("N\xc3\xadmbo"), "Drive"}));
    // Nothing is left over as an unknown id, which also shows that "; by QA" is read as a comment
    // and not as more names for Disable.
    EXPECT_TRUE(read.Unknown().isEmpty()) << read.Unknown().join(u' ').toStdString();
}

// An exemption added to an entry that has some keeps the comment after them.
TEST(ChecksConfig, AnExemptionAddedKeepsTheCommentOfItsLine)
{
    TestSupport::TempDir dir;
    const QString language = dir.File(QStringLiteral("German.lng"));
    const QString file = dir.File(TLangEditorCheckConfig::FileName);
    // An exemption's key is the section and the entry's key joined by a backslash; the C++ literal
    // doubles it.
    TestSupport::WriteBytes(file, "[Ignore]\r\nMain\\Key=numbers ; agreed with QA\r\n");
    TLangEditorCheckConfig config = TLangEditorCheckConfig::Load(file);
    config.AddIgnored(language, QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("unchanged"));
    // The new id goes between the last one and the comment, with the space before ";" kept.
    // Appended to the end of the line it would become part of the comment and be lost on the next
    // load.
    EXPECT_TRUE(TestSupport::ReadBytes(file).contains("Main\\Key=numbers, unchanged ; agreed with QA"))
        << TestSupport::ReadBytes(file).toStdString();
    EXPECT_EQ(TLangEditorCheckConfig::Load(file).Ignored(u"Main", u"Key"),
              (QStringList{"numbers", "unchanged"}));
}

} // namespace

namespace {

// Spelling on the command line: a word the dictionary lacks, unless the
// template uses it; each of two dictionaries answers for its own words even
// where the same words are checked again.
TEST(ChecksSpelling, AWordTheDictionaryLacksUnlessTheTemplateUsesIt)
{
    // An empty folder stands in for the user data folder, so nothing stored on the machine running
    // the test can change a verdict.
    TestSupport::TempDir userData;
    SetLangEditorUserDataFolderForTesting(userData.Path());
    TestSupport::TempDir folder;
    // The affix file declares the encoding of the word list. Without it Hunspell would not read
    // the two bytes of the o-umlaut below as one letter.
    TestSupport::WriteBytes(folder.File(QStringLiteral("de_DE.aff")), "SET UTF-8\n");
    // The first line of a .dic file is its number of words. The literal is split after \xb6
    // because the following "f" is a hexadecimal digit and would be taken into the escape.
    TestSupport::WriteBytes(folder.File(QStringLiteral("de_DE.dic")), "2\nDatei\n\xc3\xb6"
                                                                      "ffnen\n");
    TestSupport::WriteBytes(folder.File(QStringLiteral("fr_FR.aff")), "SET UTF-8\n");
    TestSupport::WriteBytes(folder.File(QStringLiteral("fr_FR.dic")), "1\nfichier\n");
    TLangEditorSpeller::SetDictionaryFolderForTesting(folder.Path());
    // 1031 and 1036 are the Windows language ids of German (Germany) and French (France), which
    // lead to the de_DE and fr_FR files. The folder has to be set before the spellers are created.
    const std::unique_ptr<TLangEditorSpeller> german = TLangEditorSpeller::Create(1031);
    const std::unique_ptr<TLangEditorSpeller> french = TLangEditorSpeller::Create(1036);
    // Both must exist: the check is quiet without a speller, so a failed creation would otherwise
    // look like words that are spelt correctly.
    ASSERT_TRUE(german && french);
    const TLangEditorCheck *check = TLangEditorChecks::Find(u"spelling");
    auto run = [&](TLangEditorSpeller *speller, const char16_t *translated, const char16_t *tmpl) {
        TLangEditorCheckSubject subject;
        subject.Translated = translated;
        subject.Template = tmpl;
        subject.Speller = speller;
        return check->Run(subject);
    };
    EXPECT_TRUE(run(german.get(), u"Datei \u00f6ffnen", u"Open file").isEmpty());
    EXPECT_EQ(run(german.get(), u"Datei \u00f6fnen", u"Open file"),
              u"'\u00f6fnen' is not in the de_DE dictionary");
    // "Nimbo" is not in the word list and passes only because the template uses it; the next line
    // has the same translation with a template that lacks the name, and it is found.
    EXPECT_TRUE(run(german.get(), u"Nimbo \u00f6ffnen", u"Open Nimbo").isEmpty());
    EXPECT_EQ(run(german.get(), u"Nimbo \u00f6ffnen", u"Open it"), u"'Nimbo' is not in the de_DE dictionary");
    EXPECT_EQ(run(french.get(), u"Datei", u"File"), u"'Datei' is not in the fr_FR dictionary");
    // "Datei" was just refused by the French dictionary. Asked again in German it must pass, so a
    // verdict may not be shared between spellers.
    EXPECT_TRUE(run(german.get(), u"Datei", u"File").isEmpty());
    EXPECT_TRUE(run(nullptr, u"Xyzzy", u"File").isEmpty()) << "no dictionary, no finding";
    // Both folders are settings outside this test's objects and would outlast it, so they are put
    // back for the tests that follow.
    TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
    SetLangEditorUserDataFolderForTesting(QString());
}

// The verdicts kept for a file's words: over thousands of words, each
// prefix of the next ("wa", "wab", "waba", ...), every word asked a second
// time keeps the dictionary's own answer.
TEST(ChecksSpelling, KeptVerdictsOfManyWordsStayEachWordsOwn)
{
    TestSupport::TempDir userData;
    SetLangEditorUserDataFolderForTesting(userData.Path());
    TestSupport::TempDir folder;
    // Writes i + 1 in base 3, lowest digit first, with a, b and c for 0, 1 and 2: 0 gives "wb", 1
    // gives "wc", 2 gives "wab". Adding 1 makes sure at least one letter follows the "w". The
    // highest digit is not zero, so no word ends in "a" and no two numbers share a word.
    auto wordOf = [](int i) {
        QString word = QStringLiteral("w");
        for (int n = i + 1; n > 0; n /= 3)
            word += QChar(u'a' + n % 3);
        return word;
    };
    constexpr int kWords = 3000;
    // Half the words go into the dictionary, those with an even number, and the header states that
    // count: 1500 for 3000.
    QByteArray dic = QByteArray::number(kWords / 2) + '\n';
    for (int i = 0; i < kWords; i += 2)
        dic += wordOf(i).toUtf8() + '\n';
    TestSupport::WriteBytes(folder.File(QStringLiteral("de_DE.aff")), "SET UTF-8\n");
    TestSupport::WriteBytes(folder.File(QStringLiteral("de_DE.dic")), dic);
    TLangEditorSpeller::SetDictionaryFolderForTesting(folder.Path());
    const std::unique_ptr<TLangEditorSpeller> german = TLangEditorSpeller::Create(1031);
    ASSERT_TRUE(german);
    const TLangEditorCheck *check = TLangEditorChecks::Find(u"spelling");
    // The first round asks for words not seen before and the second for the same ones again, so an
    // answer kept from the first must still belong to its own word.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kWords; ++i) {
            const QString word = wordOf(i);
            TLangEditorCheckSubject subject;
            subject.Translated = word;
            // The template shares no word with the list; a word it used would be excused and a
            // wrong verdict hidden.
            subject.Template = u"Open";
            subject.Speller = german.get();
            // Even numbers are in the dictionary and must give no message, odd ones must give one:
            // "wb" passes, "wc" is found. Known and unknown words alternate, so an answer taken
            // from a neighbour shows at once.
            EXPECT_EQ(check->Run(subject).isEmpty(), i % 2 == 0) << word.toStdString() << " round " << round;
        }
    }
    TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
    SetLangEditorUserDataFolderForTesting(QString());
}

} // namespace
