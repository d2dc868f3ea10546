// The team memory on a PostgreSQL server: many editors feeding and looking
// up at once, a server that goes away in the middle, the addresses a team
// writes.
#include "uLangEditorCore.Memory.Postgres.h"

#include "BRK.FileFormats.INI.h"
#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.Engine.h"
#include "uLangEditorCore.Memory.Settings.h"
#include "uLangEditorCore.Memory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kGerman = 1031;

// A new database on the test's server for each test (skipped where no server
// can run); Cluster kills and restarts it.
class TeamMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString whyNot;
        Cluster = TestSupport::TPgCluster::Shared(&whyNot);
        if (!Cluster)
            GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
        Location = Cluster->NewDatabase(&whyNot);
        ASSERT_FALSE(Location.isEmpty()) << whyNot.toStdString();
    }

    // Makes the memory's tables, as the first editor of a team does.
    void Make()
    {
        TLangEditorMemory made(Location);
        ASSERT_TRUE(made.IsOpen()) << made.Error().toStdString();
    }

    TestSupport::TPgCluster *Cluster = nullptr;
    QString Location;
};

// Every file of the pool holds the same shared text under two keys and a
// text of its own: whoever feeds it, it stands for the same three uses.
std::vector<TLangEditorMemoryUnit> UnitsOfFile(const QString &file, int number)
{
    return {{QStringLiteral("Shared text"), QStringLiteral("Geteilter Text"), file,
             QStringLiteral("Main\\Shared")},
            {QStringLiteral("Shared text"), QStringLiteral("Geteilter Text"), file,
             QStringLiteral("Menu\\Shared")},
            {QStringLiteral("Text of file %1").arg(number), QStringLiteral("Text der Datei %1").arg(number),
             file, QStringLiteral("Main\\Own")}};
}

} // namespace

// Eight writers feed files of one pool (so that two often feed the same file
// at once), eight readers look up while they do, and half-way the server is
// killed and started again. Every memory object must find its way back by
// itself, and in the end each file counts exactly once: a lost or doubled
// replacement of a file shows in the counts.
TEST_F(TeamMemory, ConcurrentFeedsAndLookupsKeepEveryCountThroughAServerRestart)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    const QString &location = Location;

    constexpr int kWriters = 8;
    constexpr int kFeeds = 2000;
    constexpr int kReaders = 8;
    constexpr int kFiles = 16;
    std::atomic<int> feedsDone{0};
    std::atomic<int> failedCalls{0};
    std::atomic<bool> writersDone{false};
    std::atomic<int> wrongAnswers{0};
    std::atomic<bool> toldWhy{false};
    std::vector<QString> readerErrors(kReaders);
    std::vector<QString> writerErrors(kWriters);

    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            TLangEditorMemory memory(location);
            for (int i = 0; i < kFeeds; ++i) {
                const int number = (w * 7 + i) % kFiles;
                const QString file = QStringLiteral("team/%1.lng").arg(number);
                // What a feed that failed does in the editor: it is fed
                // again once the memory is back.
                while (!memory.StoreFile(kGerman, file, UnitsOfFile(file, number))) {
                    // Only the server's absence may refuse a feed: two
                    // feeds of one file must not collide.
                    if (memory.Error().contains(QStringLiteral("cannot be reached")))
                        toldWhy = true;
                    else
                        writerErrors[size_t(w)] = memory.Error();
                    ++failedCalls;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                ++feedsDone;
            }
        });
    for (int r = 0; r < kReaders; ++r)
        threads.emplace_back([&, r] {
            TLangEditorMemory memory(location);
            const auto check = [&] {
                const auto matches = memory.Exact(kGerman, QStringLiteral("Shared text"));
                if (!memory.Error().isEmpty()) {
                    ++failedCalls;
                    return false;
                }
                // A file is replaced in one transaction: a reader sees it
                // whole or not at all, never twice.
                if (matches.size() > 1 || (matches.size() == 1 && (matches[0].Places.size() > 2 * kFiles ||
                                                                   matches[0].Places.size() % 2 != 0)))
                    ++wrongAnswers;
                memory.Fuzzy(kGerman, QStringLiteral("Text of file 3!"), 70, 8);
                return true;
            };
            while (!writersDone)
                if (!check())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The same memory object answers again after the restart.
            if (!check())
                readerErrors[size_t(r)] = memory.Error();
        });

    const auto waitFor = [](const std::function<bool()> &condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return condition();
    };
    const bool halfWay = waitFor([&] { return feedsDone >= kWriters * kFeeds / 2; });
    const bool killed = halfWay && Cluster->Kill();
    // Started again only once some call has met the server gone.
    const bool noticed = killed && waitFor([&] { return failedCalls > 0; });
    const bool restarted = killed && Cluster->Start();
    for (int w = 0; w < kWriters; ++w)
        threads[size_t(w)].join();
    writersDone = true;
    for (size_t t = kWriters; t < threads.size(); ++t)
        threads[t].join();

    ASSERT_TRUE(halfWay && killed && noticed && restarted);
    EXPECT_EQ(feedsDone, kWriters * kFeeds);
    EXPECT_EQ(wrongAnswers, 0);
    for (const QString &error : readerErrors)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString &error : writerErrors)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(toldWhy) << "a writer is told that the server cannot be reached";

    TLangEditorMemory memory(location);
    EXPECT_EQ(memory.UnitCount(kGerman), 3 * kFiles);
    const auto shared = memory.Exact(kGerman, QStringLiteral("Shared text"));
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].Places.size(), 2 * kFiles);
    for (int number = 0; number < kFiles; ++number) {
        const auto own = memory.Exact(kGerman, QStringLiteral("Text of file %1").arg(number));
        ASSERT_EQ(own.size(), 1u) << number;
        EXPECT_EQ(own[0].Places, QStringList{QStringLiteral("team/%1.lng: Main\\Own").arg(number)});
    }
}

// Imports of the same units by several pipelines at once add each use once:
// the largest count asked for wins, none is added twice.
TEST_F(TeamMemory, ConcurrentImportsOfTheSameUnitsAddEachUseOnce)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    const QString &location = Location;
    std::vector<TLangEditorMemoryAddition> additions;
    for (int i = 0; i < 200; ++i)
        additions.push_back({kGerman,
                             {QStringLiteral("Text %1").arg(i), QStringLiteral("Text %1").arg(i),
                              QStringLiteral("imported.tmx"), QString()},
                             1 + i % 3});
    std::atomic<qsizetype> added{0};
    std::vector<QString> errors(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < errors.size(); ++t)
        threads.emplace_back([&, t] {
            TLangEditorMemory memory(location);
            // Each in another order: two imports may meet in both directions.
            std::vector<TLangEditorMemoryAddition> mine = additions;
            if (t % 2)
                std::reverse(mine.begin(), mine.end());
            qsizetype rows = 0;
            if (memory.AddUnits(mine, &rows))
                added += rows;
            else
                errors[t] = memory.Error();
        });
    for (std::thread &thread : threads)
        thread.join();
    for (const QString &error : errors)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    TLangEditorMemory memory(location);
    qsizetype wanted = 0;
    for (const auto &addition : additions)
        wanted += addition.Count;
    EXPECT_EQ(memory.UnitCount(kGerman), wanted);
    EXPECT_EQ(memory.Exact(kGerman, QStringLiteral("Text 2")).at(0).Places.size(), 3);
}

TEST(TeamMemoryAddress, ReadAsTheTeamWritesThemAndNeverHoldingAPassword)
{
    struct TCase {
        const char *Address;
        const char *Text; // as read back; empty when refused
        const char *Refusal = "";
    };
    const TCase cases[] = {
        {"postgresql://anna@db.example.org/memory", "postgresql://anna@db.example.org/memory"},
        {"postgres://db.example.org:6543/memory", "postgresql://db.example.org:6543/memory"},
        {"postgresql://anna@%2Frun%2Fpostgresql/memory", "postgresql://anna@%2Frun%2Fpostgresql/memory"},
        {"postgresql:///memory?host=/run/postgresql&user=anna",
         "postgresql://anna@%2Frun%2Fpostgresql/memory"},
        {"postgresql://anna@[::1]:5433/memory", "postgresql://anna@%3A%3A1:5433/memory"},
        {"service=team-memory", "service=team-memory"},
        {"postgresql://anna:secret@db.example.org/memory", "", "password"},
        {"postgresql://anna@db.example.org/memory?password=secret", "", "password"},
        {"postgresql://db.example.org:70000/memory", "", "port"},
        {"postgresql://db.example.org:54x/memory", "", "port"},
        {"postgresql://db.example.org/memory?sslmode=disable&options=-c", "", "\"sslmode\""},
        {"service=team memory host=elsewhere", "", "service name"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Address);
        const TMemoryServerAddress address = ParseMemoryServerAddress(QString::fromUtf8(c.Address));
        if (*c.Refusal) {
            EXPECT_TRUE(address.Error.contains(QString::fromUtf8(c.Refusal))) << address.Error.toStdString();
            // The memory refuses it before any connection, and its message
            // does not repeat what was typed.
            TLangEditorMemory memory(QString::fromUtf8(c.Address));
            EXPECT_EQ(memory.State(), TLangEditorMemoryState::Failed);
            EXPECT_FALSE(memory.Error().contains(QStringLiteral("secret")));
        } else {
            EXPECT_TRUE(address.Error.isEmpty()) << address.Error.toStdString();
            EXPECT_EQ(address.Text(), QString::fromUtf8(c.Text));
        }
    }
    EXPECT_TRUE(IsMemoryServerAddress(QStringLiteral("service=x")));
    EXPECT_FALSE(IsMemoryServerAddress(QStringLiteral("/home/anna/postgresql://memory.sqlite")));
}

// A team database that does not hold the memory yet: made by an editor,
// refused to a command that only reads it; a memory of a later layout is
// left alone.
TEST_F(TeamMemory, TheTablesAreMadeOnceAndALaterLayoutIsLeftAlone)
{
    const QString &location = Location;
    {
        TLangEditorMemory reading(location, TLangEditorMemoryCreation::ExistingOnly);
        EXPECT_EQ(reading.State(), TLangEditorMemoryState::Missing) << reading.Error().toStdString();
    }
    {
        TLangEditorMemory first(location);
        ASSERT_TRUE(first.IsOpen()) << first.Error().toStdString();
        ASSERT_TRUE(first.StoreFile(kGerman, QStringLiteral("a.lng"),
                                    {{QStringLiteral("Close"), QStringLiteral("Schließen"),
                                      QStringLiteral("a.lng"), QStringLiteral("Main\\Close")}}));
    }
    {
        TLangEditorMemory again(location, TLangEditorMemoryCreation::ExistingOnly);
        ASSERT_TRUE(again.IsOpen()) << again.Error().toStdString();
        EXPECT_EQ(again.UnitCount(kGerman), 1) << "opening again makes nothing anew";
    }
    const TMemoryServerAddress address = ParseMemoryServerAddress(location);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("later-layout"));
        db.setHostName(address.Host);
        db.setUserName(address.User);
        db.setDatabaseName(address.Database);
        ASSERT_TRUE(db.open());
        QSqlQuery later(db);
        ASSERT_TRUE(later.exec(QStringLiteral("INSERT INTO oblu_memory_schema (version) VALUES (99)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("later-layout"));
    TLangEditorMemory later(location);
    EXPECT_EQ(later.State(), TLangEditorMemoryState::Foreign) << later.Error().toStdString();
    EXPECT_FALSE(later.StoreFile(kGerman, QStringLiteral("b.lng"), {}));
}

// A memory of the first layout (no search keys, a trigram index) is upgraded
// by the first editor that opens it: every unit is kept, and the texts there
// before are found by fuzzy lookups as the ones fed since.
TEST_F(TeamMemory, AMemoryOfTheFirstLayoutIsUpgradedOnOpenAndKeepsEveryUnit)
{
    const TMemoryServerAddress address = ParseMemoryServerAddress(Location);
    struct TOld {
        int Lang;
        const char *Source;
        const char *Target;
        const char *Key;
        int Uses;
    };
    const TOld old[] = {
        {kGerman, "Open the file", "Datei öffnen", "Main\\Open", 2},
        {kGerman, "Edit", "Bearbeiten", "Menu\\Edit", 1},
        {1036, "Open the file", "Ouvrir le fichier", "Main\\Open", 1},
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("first-layout"));
        db.setHostName(address.Host);
        db.setUserName(address.User);
        db.setDatabaseName(address.Database);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        const char *const statements[] = {
            "CREATE EXTENSION IF NOT EXISTS pg_trgm",
            "CREATE TABLE oblu_memory_schema (version integer NOT NULL)",
            "CREATE TABLE oblu_memory_units (id bigserial PRIMARY KEY, lang integer NOT NULL, hash bigint "
            "NOT "
            "NULL, source text NOT NULL, target text NOT NULL, file text NOT NULL, key text NOT NULL, uses "
            "bigint NOT NULL CHECK (uses > 0))",
            "CREATE UNIQUE INDEX oblu_memory_units_unit ON oblu_memory_units (lang, md5(file), md5(key), "
            "hash, "
            "md5(source), md5(target))",
            "CREATE INDEX oblu_memory_units_source ON oblu_memory_units (lang, hash)",
            "CREATE TABLE oblu_memory_sources (lang integer NOT NULL, hash bigint NOT NULL, source text NOT "
            "NULL)",
            "CREATE UNIQUE INDEX oblu_memory_sources_text ON oblu_memory_sources (lang, hash, md5(source))",
            "CREATE INDEX oblu_memory_sources_trigrams ON oblu_memory_sources USING gist (source "
            "gist_trgm_ops)",
            "INSERT INTO oblu_memory_schema (version) VALUES (1)",
        };
        for (const char *statement : statements)
            ASSERT_TRUE(query.exec(QString::fromUtf8(statement))) << query.lastError().text().toStdString();
        for (const TOld &unit : old) {
            const QString source = QString::fromUtf8(unit.Source);
            query.prepare(
                QStringLiteral("INSERT INTO oblu_memory_units (lang, hash, source, target, file, key, "
                               "uses) VALUES (?, ?, ?, ?, 'a.lng', ?, ?)"));
            query.addBindValue(unit.Lang);
            query.addBindValue(MemorySourceHash(source));
            query.addBindValue(source);
            query.addBindValue(QString::fromUtf8(unit.Target));
            query.addBindValue(QString::fromUtf8(unit.Key));
            query.addBindValue(unit.Uses);
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            query.prepare(
                QStringLiteral("INSERT INTO oblu_memory_sources (lang, hash, source) VALUES (?, ?, ?) "
                               "ON CONFLICT DO NOTHING"));
            query.addBindValue(unit.Lang);
            query.addBindValue(MemorySourceHash(source));
            query.addBindValue(source);
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first-layout"));

    TLangEditorMemory memory(Location, TLangEditorMemoryCreation::ExistingOnly);
    ASSERT_TRUE(memory.IsOpen()) << memory.Error().toStdString();
    EXPECT_EQ(memory.UnitCount(kGerman), 3);
    EXPECT_EQ(memory.UnitCount(1036), 1);
    ASSERT_TRUE(memory.StoreFile(kGerman, QStringLiteral("b.lng"),
                                 {{QStringLiteral("Open the files"), QStringLiteral("Dateien öffnen"),
                                   QStringLiteral("b.lng"), QStringLiteral("Main\\Open")}}));
    struct TCase {
        const char *Query;
        const char *Expected; // the translations offered, best first
    };
    const TCase cases[] = {
        {"Open the file", "Datei öffnen@100 Dateien öffnen@93"},
        {"Open a file", "Datei öffnen@77 Dateien öffnen@71"}, // a text from before and one fed since
        {"Exit", "Bearbeiten@75"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Query);
        QStringList found;
        for (const TLangEditorMemoryMatch &match : memory.Lookup(kGerman, QString::fromUtf8(c.Query)))
            found << match.Target + u'@' + QString::number(match.Similarity);
        EXPECT_EQ(found.join(u' ').toStdString(), c.Expected);
    }
    TLangEditorMemory again(Location, TLangEditorMemoryCreation::ExistingOnly);
    EXPECT_EQ(again.UnitCount(kGerman), 4) << "upgraded once, nothing made anew";
}

// The first big feed of a memory (a copy to the server) leaves the server's
// planner believing the tables of texts and their search keys nearly empty,
// which makes it read and sort every key of the language for each fuzzy
// lookup instead of walking the keys' index: seconds per lookup for a large
// memory until the server counts the tables again by itself.
TEST_F(TeamMemory, AFirstBigFeedLetsTheFuzzyLookupWalkTheIndexOfSearchKeys)
{
    // A file fed as the window feeds it, and units added as an import or a
    // copy adds them.
    for (const bool imported : {false, true}) {
        SCOPED_TRACE(imported ? "imported" : "fed");
        QString whyNot;
        const QString location = Cluster->NewDatabase(&whyNot);
        ASSERT_FALSE(location.isEmpty()) << whyNot.toStdString();
        {
            TLangEditorMemory memory(location);
            ASSERT_TRUE(memory.IsOpen()) << memory.Error().toStdString();
            std::vector<TLangEditorMemoryUnit> units;
            std::vector<TLangEditorMemoryAddition> additions;
            for (int i = 0; i < 12000; ++i) {
                units.push_back({QStringLiteral("Open the report %1 of the project").arg(i),
                                 QStringLiteral("Bericht %1 des Projekts öffnen").arg(i),
                                 QStringLiteral("a.lng"), QStringLiteral("Main\\Report%1").arg(i)});
                additions.push_back({kGerman, units.back(), 1});
            }
            ASSERT_TRUE(imported ? memory.AddUnits(additions)
                                 : memory.StoreFile(kGerman, QStringLiteral("a.lng"), units))
                << memory.Error().toStdString();
        }
        const TMemoryServerAddress address = ParseMemoryServerAddress(location);
        QString plan;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plan"));
            db.setHostName(address.Host);
            db.setUserName(address.User);
            db.setDatabaseName(address.Database);
            ASSERT_TRUE(db.open());
            QSqlQuery explain(db);
            ASSERT_TRUE(explain.exec(QStringLiteral(
                "EXPLAIN SELECT text FROM oblu_memory_keys WHERE lang = 1031 AND key = 42 ORDER BY text "
                "DESC LIMIT 10000")))
                << explain.lastError().text().toStdString();
            while (explain.next())
                plan += explain.value(0).toString() + u'\n';
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plan"));
        EXPECT_TRUE(plan.contains(QStringLiteral("oblu_memory_keys_key"))) << plan.toStdString();
    }
}

// A server that is not there: the memory says so, and answers once it is.
TEST_F(TeamMemory, AMemoryWhoseServerIsDownSaysSoAndConnectsOnceItIsUp)
{
    const QString &location = Location;
    ASSERT_TRUE(Cluster->Kill());
    TLangEditorMemory memory(location);
    EXPECT_EQ(memory.State(), TLangEditorMemoryState::Unreachable);
    EXPECT_TRUE(memory.Exact(kGerman, QStringLiteral("Close")).empty());
    EXPECT_TRUE(memory.Error().contains(QStringLiteral("cannot be reached"))) << memory.Error().toStdString();
    ASSERT_TRUE(Cluster->Start());
    EXPECT_TRUE(memory.StoreFile(kGerman, QStringLiteral("a.lng"),
                                 {{QStringLiteral("Close"), QStringLiteral("Schließen"),
                                   QStringLiteral("a.lng"), QStringLiteral("Main\\Close")}}))
        << memory.Error().toStdString();
    EXPECT_EQ(memory.State(), TLangEditorMemoryState::Ready);
    EXPECT_EQ(memory.Exact(kGerman, QStringLiteral("Close")).size(), 1u);
}

// The window's choice of memory as the settings file keeps it: a password
// put into the section by hand is never read and is gone once written.
TEST(TeamMemorySettings, ReadWrittenAndTurnedIntoTheMemorysLocation)
{
    TBRKIniFile doc;
    EXPECT_EQ(MemoryLocationOf(ReadMemorySettings(doc)), TLangEditorMemory::DefaultFile()) << "no section";

    doc.WriteString(u"Memory", u"Engine", QStringLiteral("team"));
    doc.WriteString(u"Memory", u"Host", QStringLiteral("db.example.org"));
    doc.WriteString(u"Memory", u"Port", QStringLiteral("99999"));
    doc.WriteString(u"Memory", u"Database", QStringLiteral("oblu memory"));
    doc.WriteString(u"Memory", u"User", QStringLiteral("anna"));
    doc.WriteString(u"Memory", u"Password", QStringLiteral("geheim"));
    TLangEditorMemorySettings settings = ReadMemorySettings(doc);
    EXPECT_EQ(settings.Port, 0) << "a port out of range is the default";
    EXPECT_EQ(MemoryLocationOf(settings), QStringLiteral("postgresql://anna@db.example.org/oblu%20memory"));

    settings.Port = 6543;
    WriteMemorySettings(doc, settings);
    EXPECT_EQ(doc.ReadString(u"Memory", u"Password", QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(ReadMemorySettings(doc), settings);
    EXPECT_TRUE(IsMemoryServerAddress(MemoryLocationOf(settings)));

    settings.Team = false;
    WriteMemorySettings(doc, settings);
    EXPECT_EQ(MemoryLocationOf(ReadMemorySettings(doc)), TLangEditorMemory::DefaultFile());
    EXPECT_EQ(ReadMemorySettings(doc).Host, QStringLiteral("db.example.org")) << "kept for the next switch";
}
