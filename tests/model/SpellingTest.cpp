// Spell checking: which parts of a value are words, the dictionary chosen for
// a language, and the personal word list.
#include "uLangEditorCore.Spelling.h"

#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Windows language identifiers. The low ten bits name the language and the rest the region: 1031
// (0x0407) and 3079 (0x0C07) are both German, which is what the search for a related dictionary is
// tried with.
constexpr int kEnglishUS = 1033;
constexpr int kGerman = 1031;
constexpr int kGermanAustria = 3079;
constexpr int kJapanese = 1041;

// The spans are positions in the original text, macros and markup included, so cutting them out of
// that text checks start and length together.
QStringList Words(const QString &text)
{
    QStringList words;
    for (const TLangEditorSpellSpan &word : LangEditorSpellWords(text))
        words << text.mid(word.Start, word.Length);
    return words;
}

TEST(SpellWords, MacrosEscapesMarkupAndSeparatorsAreNoWords)
{
    struct Case {
        const char16_t *Text;
        QStringList Expected;
    };
    // A backslash escape here is two characters, as in the file; its letter must not stick to the
    // next word. In "100% sure" the "% s" could pass for a macro with a blank flag, which would
    // leave "ure". "MP3" is dropped whole, not cut down to "MP".
    const Case cases[] = {
        {u"Open %s files|%d items", {"Open", "files", "items"}},
        {u"Line one\\nline two", {"Line", "one", "line", "two"}}, // not "nline"
        {u"Tab\\there", {"Tab", "here"}},
        {u"%1$s of %2$d done, 100% sure", {"of", "done", "sure"}},
        {u"<b>Bold</b> &amp; plain&nbsp;text", {"Bold", "plain", "text"}},
        {u"don't re-open MP3 a x", {"don't", "re-open"}}, // digits and single letters skipped
        {u"Größe ändern", {"Größe", "ändern"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Words(QString::fromUtf16(c.Text)), c.Expected) << QString::fromUtf16(c.Text).toStdString();
}

class SpellerTest : public ::testing::Test {
protected:
    // The personal word list lives in the user data folder. Redirecting it keeps added words out
    // of the real list and lets each test start with an empty folder.
    void SetUp() override { SetLangEditorUserDataFolderForTesting(UserData.Path()); }
    void TearDown() override
    {
        // Both folders are global settings, so they are reset here even when a test has changed
        // only one of them.
        SetLangEditorUserDataFolderForTesting(QString());
        TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
    }
    TestSupport::TempDir UserData;
};

TEST_F(SpellerTest, DictionaryOfTheLanguageOrItsRelative)
{
    TestSupport::TempDir folder;
    // de_CH is written before de_BE, so picking de_BE for Austria shows that the name decides and
    // not the order of creation.
    for (const char *name : {"de_CH", "de_BE", "en_US"}) {
        // The smallest usable pair: the .dic file starts with its number of words, the .aff file
        // names the encoding.
        TestSupport::WriteBytes(folder.File(QString::fromLatin1(name) + QStringLiteral(".dic")), "1\nword\n");
        TestSupport::WriteBytes(folder.File(QString::fromLatin1(name) + QStringLiteral(".aff")),
                                "SET UTF-8\n");
    }
    TestSupport::WriteBytes(folder.File(QStringLiteral("fr_FR.dic")), "1\nmot\n"); // no .aff: unusable
    TLangEditorSpeller::SetDictionaryFolderForTesting(folder.Path());
    EXPECT_EQ(TLangEditorSpeller::DictionaryFor(kEnglishUS), folder.File(QStringLiteral("en_US.dic")));
    EXPECT_EQ(TLangEditorSpeller::DictionaryFor(kGermanAustria), folder.File(QStringLiteral("de_BE.dic")))
        << "first of the language in name order";
    EXPECT_TRUE(TLangEditorSpeller::DictionaryFor(1036).isEmpty());
    EXPECT_TRUE(TLangEditorSpeller::DictionaryFor(0).isEmpty());
    EXPECT_EQ(TLangEditorSpeller::Create(kJapanese), nullptr);
}

TEST_F(SpellerTest, InstalledGermanDictionaryFindsMisspellingsAndSuggests)
{
    auto speller = TLangEditorSpeller::Create(kGerman);
    // The dictionary folder is not redirected here, so the result depends on what the machine has
    // installed.
    if (!speller)
        GTEST_SKIP() << "no de_DE dictionary installed";
    EXPECT_EQ(speller->DictionaryName(), QStringLiteral("de_DE"));
    // The macro must not be reported, and the escape before "Fehlr" must not become part of the
    // word.
    const QString text = QStringLiteral("Die Dattei %s wurde gespeichert\\nFehlr");
    const auto wrong = speller->Misspelled(text);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(text.mid(wrong[0].Start, wrong[0].Length), QStringLiteral("Dattei"));
    EXPECT_EQ(text.mid(wrong[1].Start, wrong[1].Length), QStringLiteral("Fehlr"));
    EXPECT_TRUE(speller->Suggestions(QStringLiteral("Dattei")).contains(QStringLiteral("Datei")));
    EXPECT_TRUE(speller->IsCorrect(QStringLiteral("Größe")));
}

TEST_F(SpellerTest, AddedWordsAreKeptInThePersonalListForEveryLanguage)
{
    auto german = TLangEditorSpeller::Create(kGerman);
    if (!german || !TLangEditorSpeller::Create(kEnglishUS))
        GTEST_SKIP() << "de_DE and en_US dictionaries needed";
    // The word has to be unknown at first, or the checks after adding it would prove nothing.
    ASSERT_FALSE(german->IsCorrect(QStringLiteral("Obluwort")));
    german->AddToDictionary(QStringLiteral("Obluwort"));
    EXPECT_TRUE(german->IsCorrect(QStringLiteral("Obluwort")));

    // Created after the word was added, so it can know it only from the file; the list is shared
    // between languages.
    auto english = TLangEditorSpeller::Create(kEnglishUS);
    EXPECT_TRUE(english->IsCorrect(QStringLiteral("Obluwort"))) << "read back from the list";
    // One word per line, ended by a line feed.
    EXPECT_EQ(TestSupport::ReadBytes(TLangEditorSpeller::PersonalWordListFile()), QByteArray("Obluwort\n"));
}

} // namespace
