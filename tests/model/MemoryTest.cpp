// The translation memory: similarity scoring, storing per file and language,
// exact and fuzzy lookups, the units taken from a localization, and the
// worker-thread service the window uses.
#include "uLangEditorCore.Memory.h"

#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Decimal Windows language identifiers: 1031 is 0x0407, German (Germany), and 1036 is 0x040C,
// French (France). The memory keeps its units apart by these numbers.
constexpr int kGerman = 1031;
constexpr int kFrench = 1036;

// Takes UTF-8 literals so that umlauts can be written directly. Units built with the default file
// and key share one place, and the tests below rely on such units being stored side by side rather
// than replacing each other.
TLangEditorMemoryUnit Unit(const char *source, const char *target, const char *file = "a.lng",
                           const char *key = "Main\\Key")
{
    return {QString::fromUtf8(source), QString::fromUtf8(target), QString::fromUtf8(file),
            QString::fromUtf8(key)};
}

// Writes a match as "target@similarity", for example "Zumachen@100", so that one list comparison
// covers the texts, their scores and their order.
QStringList Targets(const std::vector<TLangEditorMemoryMatch> &matches)
{
    QStringList result;
    for (const auto &match : matches)
        result << match.Target + u'@' + QString::number(match.Similarity);
    return result;
}

// The memory's behaviour on each of its engines: the translator's own SQLite
// file and a team's database on a PostgreSQL server (a throwaway one).
class MemoryTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (std::string_view(GetParam()) == "postgresql") {
            QString whyNot;
            TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
            if (!cluster)
                GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
            Location = cluster->NewDatabase(&whyNot);
            ASSERT_FALSE(Location.isEmpty()) << whyNot.toStdString();
        } else {
            Location = Dir.File(QStringLiteral("memory.sqlite"));
        }
        Memory = std::make_unique<TLangEditorMemory>(Location);
        ASSERT_TRUE(Memory->IsOpen()) << Memory->Error().toStdString();
    }

    TestSupport::TempDir Dir;
    QString Location;
    std::unique_ptr<TLangEditorMemory> Memory;
};

INSTANTIATE_TEST_SUITE_P(Engines, MemoryTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<const char *> &engine) {
                             return std::string(engine.param);
                         });

TEST(MemorySimilarity, WordsCostTheirCharacterDistance)
{
    struct Case {
        const char *A;
        const char *B;
        int Expected;
    };
    const Case cases[] = {
        {"Open file", "Open file", 100},
        {"Open  file ", " Open file", 100}, // blanks are normalised away
        {"Open file", "open FILE", 99},     // case alone never makes a text identical
        {"Open file", "Open files", 90},    // one word of two, a fifth of it changed
        {"Save the file now", "Save the files now", 95},
        {"Save the file now", "Save file now", 75}, // one of four words deleted
        {"Open file", "Close window", 25},
        {"Delete", "", 0},
        // Markup, placeholders and punctuation are light beside the words...
        {"Connecting to the server", "Connecting to the server...", 94},
        {"Note: This action cannot be undone.", "<b>Note:</b> This action cannot be undone.", 93},
        {"Delete %1$s files?", "Delete %s files?", 90},
        {"Line one\\nLine two", "Line one Line two", 94},
        {"Tom &amp; Jerry", "Tom & Jerry", 89},
        // ...so that in a short text the one word that differs is what counts...
        {"%d MB", "%d ms", 60},
        {"Stop (%s)", "Play (%s)", 43},
        {"{count} items", "{count} files", 52},
        {"Stop (%s)", "Stop", 57},
        // ...and the letters of its words count where one word became two.
        {"Log in", "Login", 83},
        {"Log in (%s)", "Login (%s)", 83},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MemorySimilarity(QString::fromUtf8(c.A), QString::fromUtf8(c.B)), c.Expected)
            << c.A << " / " << c.B;
        EXPECT_EQ(MemorySimilarity(QString::fromUtf8(c.B), QString::fromUtf8(c.A)), c.Expected)
            << "symmetric";
    }
}

TEST_P(MemoryTest, ExactMatchesListEveryPlaceMostUsedTranslationFirst)
{
    ASSERT_TRUE(Memory->IsOpen());
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"),
                      {Unit("Open file", "Datei öffnen", "a.lng", "Main\\Open"),
                       Unit("Open  file", "Öffne Datei", "a.lng", "Menu\\Open")});
    Memory->StoreFile(kGerman, QStringLiteral("b.lng"),
                      {Unit("Open file ", "Öffne Datei", "b.lng", "Main\\Open")});
    Memory->StoreFile(kFrench, QStringLiteral("c.lng"), {Unit("Open file", "Ouvrir le fichier", "c.lng")});

    const auto matches = Memory->Exact(kGerman, QStringLiteral(" Open file"));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].Target, QStringLiteral("Öffne Datei"));
    EXPECT_EQ(matches[0].Places,
              (QStringList{QStringLiteral("a.lng: Menu\\Open"), QStringLiteral("b.lng: Main\\Open")}));
    EXPECT_EQ(matches[1].Target, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(matches[1].Similarity, 100);
    EXPECT_TRUE(Memory->Exact(kGerman, QStringLiteral("open file")).empty())
        << "exact means the same letters";
    EXPECT_EQ(Memory->UnitCount(kFrench), 1);
}

TEST_P(MemoryTest, StoringAFileAgainReplacesWhatItHeld)
{
    // What the same file name held for another language is no part of it.
    Memory->StoreFile(kFrench, QStringLiteral("a.lng"), {Unit("Close", "Fermer")});
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"),
                      {Unit("Open file", "Datei öffnen"), Unit("Close", "Schließen")});
    ASSERT_FALSE(Memory->Fuzzy(kGerman, QStringLiteral("Open files")).empty()) << "builds the fuzzy index";
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"), {Unit("Close", "Zumachen")});

    EXPECT_TRUE(Memory->Exact(kGerman, QStringLiteral("Open file")).empty());
    EXPECT_TRUE(Memory->Fuzzy(kGerman, QStringLiteral("Open files")).empty()) << "no stale fuzzy match";
    EXPECT_EQ(Targets(Memory->Exact(kGerman, QStringLiteral("Close"))),
              QStringList{QStringLiteral("Zumachen@100")});
    EXPECT_EQ(Memory->UnitCount(kGerman), 1);
    EXPECT_EQ(Targets(Memory->Exact(kFrench, QStringLiteral("Close"))),
              QStringList{QStringLiteral("Fermer@100")});
}

// A unit without a text on either side (blanks are none) would come back as
// an empty suggestion or stand for every empty template text.
TEST_P(MemoryTest, AUnitWithoutTextOnEitherSideIsNotStored)
{
    ASSERT_TRUE(Memory->StoreFile(kGerman, QStringLiteral("a.lng"),
                                  {Unit("Close", ""), Unit(" \t ", "Leer"), Unit("Open", "Öffnen")}));
    EXPECT_TRUE(Memory->Exact(kGerman, QStringLiteral("Close")).empty());
    EXPECT_EQ(Memory->UnitCount(kGerman), 1);
}

TEST_P(MemoryTest, FuzzyMatchesBestFirstDownToSeventyAndFollowLaterStores)
{
    Memory->StoreFile(
        kGerman, QStringLiteral("a.lng"),
        {Unit("Save the file now", "Datei jetzt speichern"), Unit("Save file now", "Datei speichern"),
         Unit("Save the files now", "Dateien jetzt speichern"), Unit("Print the page", "Seite drucken")});
    EXPECT_EQ(
        Targets(Memory->Fuzzy(kGerman, QStringLiteral("Save the file now"))),
        (QStringList{QStringLiteral("Dateien jetzt speichern@95"), QStringLiteral("Datei speichern@75")}))
        << "the exact text itself is no fuzzy match";

    Memory->StoreFile(kGerman, QStringLiteral("b.lng"),
                      {Unit("Save the file now!", "Datei jetzt speichern!")});
    const auto lookup = Memory->Lookup(kGerman, QStringLiteral("Save the file now"));
    EXPECT_EQ(Targets(lookup), (QStringList{QStringLiteral("Datei jetzt speichern@100"),
                                            QStringLiteral("Dateien jetzt speichern@95"),
                                            QStringLiteral("Datei jetzt speichern!@94"),
                                            QStringLiteral("Datei speichern@75")}));
    EXPECT_TRUE(Memory->Fuzzy(kFrench, QStringLiteral("Save the file now")).empty());
}

TEST_P(MemoryTest, TheBestFuzzyMatchComesFirstAmongManyCandidates)
{
    // Forty texts that share nearly every trigram with the query but differ
    // in a word, and the one that differs only in its markup, stored last:
    // it shares the fewest trigrams and is the most similar.
    std::vector<TLangEditorMemoryUnit> units;
    for (int i = 0; i < 40; ++i) {
        const std::string source = "Save the current file now " + std::to_string(i);
        const std::string target = "Datei " + std::to_string(i);
        units.push_back(Unit(source.c_str(), target.c_str(), "a.lng", "Main\\Key"));
    }
    units.push_back(Unit("<b>Save the current file now</b>", "Markiert", "a.lng", "Main\\Bold"));
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"), units);

    const auto matches = Memory->Fuzzy(kGerman, QStringLiteral("Save the current file now"));
    ASSERT_EQ(matches.size(), 8u);
    EXPECT_EQ(matches[0].Target, QStringLiteral("Markiert"));
    for (size_t i = 1; i < matches.size(); ++i)
        EXPECT_GE(matches[i - 1].Similarity, matches[i].Similarity) << i;
    EXPECT_GT(matches[0].Similarity, matches[1].Similarity);
}

// The lookup chooses its candidates before it scores them: a match must not
// be lost where a text shares few pieces with the source (a short text with
// one letter changed, words written together, one edit in a long word)
// among more texts sharing as many pieces than the lookup scores, nor come
// from another language.
TEST_P(MemoryTest, FuzzyMatchesSharingFewPiecesAreFoundAmongManyOtherTexts)
{
    std::vector<TLangEditorMemoryUnit> units = {
        Unit("Edit", "Bearbeiten", "a.lng", "Menu\\Edit"),
        Unit("Log in", "Anmelden", "a.lng", "Main\\Login"),
        Unit("Configuration", "Konfiguration", "a.lng", "Main\\Setup"),
        Unit("Show all the hidden files", "Alle versteckten Dateien zeigen", "a.lng", "View\\Hidden"),
    };
    // Each shares a piece with a source below as the wanted text does: the
    // start of a word ("Exact" / "Exit"), of a word of the same length
    // ("Logout" / "Login"), the end of one ("Collaboration" / "Konfiguration").
    for (int i = 0; i < 1200; ++i)
        for (const char *word : {"Exact", "Logout", "Collaboration"}) {
            const std::string text = std::string(word) + " " + std::to_string(i);
            units.push_back(Unit(text.c_str(), "Anderes", "b.lng", "Main\\Other"));
        }
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"), units);
    Memory->StoreFile(kFrench, QStringLiteral("c.lng"),
                      {Unit("Show the hidden files", "Afficher les fichiers cachés", "c.lng")});

    struct TCase {
        const char *Query;
        const char *Expected; // the best match
    };
    const TCase cases[] = {
        {"Exit", "Bearbeiten@75"},             // one letter of four changed
        {"Login", "Anmelden@83"},              // two words written as one
        {"Konfiguration", "Konfiguration@92"}, // one edit in a long word
        // The French text is closer, the German one is the match.
        {"Show the hidden file", "Alle versteckten Dateien zeigen@76"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Query);
        const QStringList found = Targets(Memory->Fuzzy(kGerman, QString::fromUtf8(c.Query)));
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.front(), QString::fromUtf8(c.Expected));
    }
}

// An import adds of each unit only the uses the memory lacks, the largest
// count asked for a unit winning; over several batches of rows, with the
// units there already scattered among them.
TEST_P(MemoryTest, AddingUnitsAddsOnlyTheUsesTheMemoryLacks)
{
    std::vector<TLangEditorMemoryUnit> stored;
    for (int i = 0; i < 600; ++i) {
        const std::string text = "Text " + std::to_string(i);
        const std::string key = "Main\\K" + std::to_string(i);
        stored.push_back(Unit(text.c_str(), text.c_str(), "a.lng", key.c_str()));
    }
    stored.push_back(Unit("Open", "Öffnen", "a.lng", "Main\\Open"));
    stored.push_back(Unit("Open", "Öffnen", "a.lng", "Main\\Open"));
    ASSERT_TRUE(Memory->StoreFile(kGerman, QStringLiteral("a.lng"), stored));

    std::vector<TLangEditorMemoryAddition> additions;
    for (int i = 0; i < 600; ++i) // held once each: the odd ones asked twice
        additions.push_back({kGerman, stored[size_t(i)], 1 + i % 2});
    additions.push_back({kGerman, stored.back(), 3}); // held twice
    additions.push_back({kGerman, stored.back(), 1});
    additions.push_back({kFrench, stored.back(), 2});
    additions.push_back({kGerman, Unit("Close", "Schließen", "a.lng", "Main\\Close"), 2});
    qsizetype added = 0;
    ASSERT_TRUE(Memory->AddUnits(additions, &added)) << Memory->Error().toStdString();

    EXPECT_EQ(added, 300 + 1 + 2 + 2);
    EXPECT_EQ(Memory->UnitCount(kGerman), 602 + 300 + 1 + 2);
    EXPECT_EQ(Memory->UnitCount(kFrench), 2);
    EXPECT_EQ(Memory->Exact(kGerman, QStringLiteral("Open")).at(0).Places.size(), 3);
    EXPECT_EQ(Memory->Exact(kGerman, QStringLiteral("Text 7")).at(0).Places.size(), 2);
    EXPECT_EQ(Memory->Exact(kGerman, QStringLiteral("Text 8")).at(0).Places.size(), 1);
    ASSERT_TRUE(Memory->AddUnits(additions, &added));
    EXPECT_EQ(added, 0) << "the same import again adds nothing";
}

TEST_P(MemoryTest, ATranslationMoreFilesAgreeOnRanksAboveAOneOff)
{
    // A typo saved in one file under three keys, the right text in two files
    // once each, a third text in one file once.
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"),
                      {Unit("Open file", "Datei öfnen", "a.lng", "Main\\Open"),
                       Unit("Open file", "Datei öfnen", "a.lng", "Menu\\Open"),
                       Unit("Open file", "Datei öfnen", "a.lng", "Tool\\Open")});
    Memory->StoreFile(kGerman, QStringLiteral("b.lng"), {Unit("Open file", "Datei öffnen", "b.lng")});
    Memory->StoreFile(
        kGerman, QStringLiteral("c.lng"),
        {Unit("Open file", "Datei öffnen", "c.lng"), Unit("Open file", "Öffne Datei", "c.lng", "X\\Y")});

    struct TCase {
        const char *Query;
        const char *Expected; // the translations in the order offered
    };
    const TCase cases[] = {
        {"Open file", "Datei öffnen@100 Datei öfnen@100 Öffne Datei@100"},
        {"Open file...", "Datei öffnen@89"}, // a fuzzy match brings the text most files agree on
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Query);
        EXPECT_EQ(Targets(Memory->Lookup(kGerman, QString::fromUtf8(c.Query))).join(u' '),
                  QString::fromUtf8(c.Expected));
    }
}

TEST_P(MemoryTest, FillChecksAnAndroidEntryByTheAndroidRuleAndTheValueSurvivesASave)
{
    // "%1$s" for the template's single "%s" is valid in an Android string,
    // though the desktop rule would see another macro.
    TBRKIniFile tmpl;
    tmpl.WriteString(AndroidResources::MetaSection, QStringLiteral("format"), QStringLiteral("android"));
    tmpl.WriteString(QStringLiteral("General"), QStringLiteral("greeting"), QStringLiteral("Hello %s"));
    TBRKIniFile localization;
    localization.WriteString(QStringLiteral("File"), QStringLiteral("LangId"), QString::number(kGerman));
    Memory->StoreFile(kGerman, QStringLiteral("de.xml"),
                      {Unit("Hello %s", "Hallo %1$s", "de.xml", "General\\greeting")});

    EXPECT_EQ(FillFromMemory(*Memory, localization, tmpl).Filled, 1);

    const QString file = Dir.File(QStringLiteral("strings.xml"));
    TLocalizationFormatAndroid::Instance()->Export(localization, file);
    TBRKIniFile back;
    TLocalizationFormatAndroid::Instance()->Import(back, file);
    EXPECT_EQ(back.ReadString(QStringLiteral("General"), QStringLiteral("greeting"), QString()),
              QStringLiteral("Hallo %1$s"));
}

TEST_P(MemoryTest, UnitsSurviveReopening)
{
    Memory->StoreFile(kGerman, QStringLiteral("a.lng"), {Unit("Close", "Schließen")});
    TLangEditorMemory again(Location);
    EXPECT_EQ(Targets(again.Exact(kGerman, QStringLiteral("Close"))),
              QStringList{QStringLiteral("Schließen@100")});
}

// Of the entries in Main only Open yields a unit. Save is untranslated, Quit has a macro the
// template lacks, Link refers to another entry, Parts has one part instead of two, Empty has no
// source text and Extra is unknown to the template. The File sections have no key in common.
TEST(MemoryUnits, OnlyValidTranslatedEntriesWithSectionAndKey)
{
    TLangIniFile tmpl, localization;
    tmpl.LoadFromText(
        QStringLiteral("[File]\nName=English\n[Main]\nOpen=Open %s\nSave=Save\nQuit=Quit\nLink=Help\n"
                       "Parts=a|b\nEmpty=\n"));
    localization.LoadFromText(
        QStringLiteral("[File]\nLangId=1031\n[Main]\nOpen=Öffne %s\nSave=\nQuit=Ende %d\n"
                       "Link=$Main.Help\nParts=a\nEmpty=leer\nExtra=mehr\n"));
    const auto units = MemoryUnitsOf(localization, tmpl, QStringLiteral("de.lng"));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].Source, QStringLiteral("Open %s"));
    EXPECT_EQ(units[0].Target, QStringLiteral("Öffne %s"));
    EXPECT_EQ(units[0].Key, QStringLiteral("Main\\Open"));
    EXPECT_EQ(units[0].File, QStringLiteral("de.lng"));
    // The language is read from the LangId entry of the localization's information section.
    EXPECT_EQ(MemoryLanguageOf(localization), 1031);
}

// Lets queued calls to this thread run until the condition holds.
bool ProcessEventsUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    // Handles events in slices of up to 20 ms and gives up after ten seconds, so that an answer
    // that never comes fails the test instead of hanging it.
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, because the last slice may have brought the answer just as the time ran
    // out.
    return condition();
}

TEST(MemoryService, FeedsInTheBackgroundAndAnswersInTheCallersThread)
{
    TestSupport::TempDir dir;
    TLangEditorMemoryService service(dir.File(QStringLiteral("memory.sqlite")));
    service.Feed(kGerman, QStringLiteral("a.lng"), {Unit("Close", "Schließen")});

    std::vector<TLangEditorMemoryMatch> answer;
    bool answered = false;
    QObject context;
    service.Lookup(kGerman, QStringLiteral("Close"), &context,
                   [&](std::vector<TLangEditorMemoryMatch> matches, const QString &) {
                       answer = std::move(matches);
                       answered = true;
                   });
    ASSERT_TRUE(ProcessEventsUntil([&] { return answered; }));
    // Lookups go ahead of waiting feeds, so the answer may come before the
    // feed; a second lookup after WaitIdle sees it.
    service.WaitIdle();
    answered = false;
    service.Lookup(kGerman, QStringLiteral("Close"), &context,
                   [&](std::vector<TLangEditorMemoryMatch> matches, const QString &) {
                       answer = std::move(matches);
                       answered = true;
                   });
    ASSERT_TRUE(ProcessEventsUntil([&] { return answered; }));
    EXPECT_EQ(Targets(answer), QStringList{QStringLiteral("Schließen@100")});

    bool lateAnswer = false;
    {
        QObject gone;
        service.Lookup(kGerman, QStringLiteral("Close"), &gone, [&](auto, auto) { lateAnswer = true; });
        service.WaitIdle();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(lateAnswer) << "no answer for a context that is gone";
}

// A memory that cannot be used is never an empty one: a lookup answers with
// the reason, and a feed that stores nothing says so to the problem handler
// in the handler's thread.
TEST(MemoryService, AMemoryThatCannotBeUsedSaysWhyToLookupsAndFeeds)
{
    struct Case {
        const char *Name;
        const char *Lookup; // part of a lookup's error; empty: it answers
        const char *Feed;   // part of what the problem handler is told
    };
    const Case cases[] = {
        {"random bytes", "is damaged", "is damaged"},
        {"marked read-only", "", "is read-only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TempDir dir;
        const QString file = dir.File(QStringLiteral("memory.sqlite"));
        if (QByteArray(c.Name) == "random bytes") {
            TestSupport::WriteBytes(file, QByteArray(4096, '\x5A'));
        } else {
            TLangEditorMemory(file).StoreFile(kGerman, QStringLiteral("a.lng"), {Unit("Close", "Schließen")});
            ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        TLangEditorMemoryService service(file, TLangEditorMemoryCreation::ExistingOnly);
        QObject context;
        QStringList problems;
        service.SetProblemHandler(&context, [&](const QString &error) { problems << error; });

        bool answered = false;
        std::vector<TLangEditorMemoryMatch> matches;
        QString lookupError;
        service.Lookup(kGerman, QStringLiteral("Close"), &context,
                       [&](std::vector<TLangEditorMemoryMatch> found, const QString &error) {
                           matches = std::move(found);
                           lookupError = error;
                           answered = true;
                       });
        service.Feed(kGerman, QStringLiteral("b.lng"), {Unit("Open", "Öffnen", "b.lng")});
        service.WaitIdle();
        ASSERT_TRUE(ProcessEventsUntil([&] { return answered && !problems.isEmpty(); }));
        if (*c.Lookup) {
            EXPECT_TRUE(lookupError.contains(QString::fromUtf8(c.Lookup))) << lookupError.toStdString();
            EXPECT_TRUE(matches.empty());
        } else {
            EXPECT_EQ(lookupError, QString());
            EXPECT_EQ(Targets(matches), QStringList{QStringLiteral("Schließen@100")});
        }
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.Feed))) << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(file)) << "names the memory";
    }
}

TEST(MemoryService, FeedsTheDataFolderAgainstEachProductsEnglishTemplate)
{
    // Two folders, so that the database file does not lie in the folder being fed.
    TestSupport::TempDir data, store;
    TestSupport::WriteBytes(data.File(QStringLiteral("Tool-English.lng")),
                            "[File]\r\nLangId=1033\r\n[Main]\r\nClose=Close\r\nOpen=Open\r\n");
    // Open is left empty here. Close has a source in the English template of the same product and
    // becomes a unit.
    TestSupport::WriteBytes(data.File(QStringLiteral("Tool-German.lng")),
                            "[File]\r\nLangId=1031\r\n[Main]\r\nClose=Schliessen\r\nOpen=\r\n");
    // No English template of its product: nothing to pair it with.
    TestSupport::WriteBytes(data.File(QStringLiteral("Other-French.lng")),
                            "[File]\r\nLangId=1036\r\n[Main]\r\nClose=Fermer\r\n");
    // A file with a UTF-16 mark but no usable text; the German file beside it must still be
    // stored.
    TestSupport::WriteBytes(data.File(QStringLiteral("Tool-Broken.lng")), "\xFF\xFE\x00");
    TLangEditorMemoryService service(store.File(QStringLiteral("memory.sqlite")));
    service.FeedFolder(data.Path());
    // Feeding a folder happens in the background, so the memory can be questioned only after this.
    service.WaitIdle();

    std::vector<TLangEditorMemoryMatch> german, french, english;
    // The function gets the memory itself and fills variables of this thread. They are read right
    // after Run returns, so it must have finished by then.
    service.Run([&](TLangEditorMemory &memory) {
        german = memory.Exact(kGerman, QStringLiteral("Close"));
        french = memory.Exact(kFrench, QStringLiteral("Close"));
        english = memory.Exact(1033, QStringLiteral("Close"));
    });
    ASSERT_EQ(german.size(), 1u);
    EXPECT_EQ(german[0].Target, QStringLiteral("Schliessen"));
    // The place names the file by its full path, because that is how the folder feed stores it.
    EXPECT_EQ(german[0].Places,
              QStringList{data.File(QStringLiteral("Tool-German.lng")) + QStringLiteral(": Main\\Close")});
    EXPECT_TRUE(french.empty());
    EXPECT_TRUE(english.empty()) << "a template is no localization of itself";
}

} // namespace
