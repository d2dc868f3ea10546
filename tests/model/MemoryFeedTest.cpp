// How the memory's service feeds a file: the units a window takes from its
// table stored as the documents' own units would be, nothing stored for a
// file fed again unchanged, and a feed stopped by closing its file or the
// window leaving the memory with the file's earlier units, whole.
#include "uLangEditorCore.Memory.h"

#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.FileNames.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

constexpr int kGerman = 1031;
constexpr int kFrench = 1036;

const QString kFile = QStringLiteral("a.lng");

// A feed as a window's table gives it: units by section, keys within it.
TLangEditorMemoryFeed
FeedOf(const std::vector<std::tuple<const char *, const char *, const char *, const char *>> &rows)
{
    TLangEditorMemoryFeed feed;
    for (const auto &[section, key, source, target] : rows) {
        const QString name = QString::fromUtf8(section);
        if (feed.Sections.empty() || feed.Sections.back().Name != name)
            feed.Sections.push_back({name, feed.Units.size()});
        feed.Units.push_back(
            {QString::fromUtf8(source), QString::fromUtf8(target), QString(), QString::fromUtf8(key)});
        feed.Sections.back().End = feed.Units.size();
    }
    return feed;
}

// A feed of `count` units of one section, "Text n" -> "Text n (prefix)".
TLangEditorMemoryFeed ManyUnits(int count, const QString &prefix)
{
    TLangEditorMemoryFeed feed;
    feed.Sections.push_back({QStringLiteral("Main"), size_t(count)});
    for (int i = 0; i < count; ++i)
        feed.Units.push_back({QStringLiteral("Text %1").arg(i),
                              QStringLiteral("Text %1 (%2)").arg(i).arg(prefix), QString(),
                              QStringLiteral("K%1").arg(i)});
    return feed;
}

// Every unit of the memory file as "lang file key: source -> target", sorted.
QStringList Units(const QString &databaseFile)
{
    TLangEditorMemory memory(databaseFile);
    QStringList units;
    EXPECT_TRUE(memory.ForEachUnit([&](int langId, const TLangEditorMemoryUnit &unit) {
        units << QStringLiteral("%1 %2 %3: %4 -> %5")
                     .arg(langId)
                     .arg(unit.File, unit.Key, unit.Source, unit.Target);
    })) << memory.Error().toStdString();
    units.sort();
    return units;
}

// A unit put into the memory behind the service's back: it survives a feed
// of its file only if that feed stored nothing.
void PlantMarker(const QString &databaseFile, int langId)
{
    TLangEditorMemory memory(databaseFile);
    ASSERT_TRUE(memory.AddUnits({{langId,
                                  {QStringLiteral("Marker"), QStringLiteral("Markierung"),
                                   MemoryFileName(kFile), QStringLiteral("Main\\Marker")}}}))
        << memory.Error().toStdString();
}

bool HasMarker(const QString &databaseFile)
{
    return Units(databaseFile).join(u'\n').contains(QStringLiteral("Main\\Marker"));
}

void WriteDoc(TLangIniFile &doc, const QString &text, const TestSupport::TempDir &dir, const QString &name)
{
    const QString file = dir.File(name);
    TestSupport::WriteBytes(file, text.toUtf8());
    doc.LoadFromFile(file);
}

} // namespace

// The table's rows stored as the documents' units are, each under
// "Section\Key" and the file; a unit left out only with the translation it
// was taken with.
TEST(MemoryFeed, TheTablesUnitsAreTheDocumentsUnitsLessTheLeftOut)
{
    TestSupport::TempDir dir;
    TLangIniFile localization, tmpl;
    WriteDoc(tmpl,
             QStringLiteral("[File]\nLangId=1033\n[Main]\nOpen=Open\nSave=Save %s\nQuit=Quit\nEmpty=\n"
                            "[Help]\nAbout=About\nIndex=Index\n"),
             dir, QStringLiteral("en.lng"));
    WriteDoc(localization,
             QStringLiteral("[File]\nLangId=1031\n[Main]\nOpen=Oeffnen\nSave=Speichern\nQuit=\nEmpty=Leer\n"
                            "[Help]\nAbout=Ueber\nIndex=Inhalt\n"),
             dir, QStringLiteral("de.lng"));
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, localization, QString(), false, tmpl);

    const QString fromDocuments = dir.File(QStringLiteral("documents.sqlite"));
    {
        TLangEditorMemory memory(fromDocuments);
        // Under the name the service stores the file by.
        const QString name = MemoryFileName(kFile);
        ASSERT_TRUE(memory.StoreFile(kGerman, name, MemoryUnitsOf(localization, tmpl, name)));
    }
    struct Case {
        const char *Name;
        QHash<QString, QString> LeaveOut;
        const char *Gone; // the unit missing from the documents' units, or nothing
    } cases[] = {
        {"nothing left out", {}, nullptr},
        {"a taken translation", {{QStringLiteral("Help\\About"), QStringLiteral("Ueber")}}, "Help\\About"},
        {"the key taken with another translation",
         {{QStringLiteral("Help\\About"), QStringLiteral("Info")}},
         nullptr},
        {"the same key in another section",
         {{QStringLiteral("Main\\About"), QStringLiteral("Ueber")}},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fromTable = dir.File(QStringLiteral("table %1.sqlite").arg(QString::fromUtf8(c.Name)));
        {
            TLangEditorMemoryService service(fromTable);
            service.Feed(kGerman, kFile, MemoryFeedOf(table), c.LeaveOut);
            service.WaitIdle();
        }
        QStringList expected = Units(fromDocuments);
        ASSERT_EQ(expected.size(), 3) << "Open, About, Index";
        if (c.Gone) {
            const QString gone = u' ' + QString::fromUtf8(c.Gone) + u':';
            expected.removeIf([&](const QString &unit) { return unit.contains(gone); });
            ASSERT_EQ(expected.size(), 2);
        }
        EXPECT_EQ(Units(fromTable), expected);
    }
}

// A file fed again with the units stored for it last stores nothing (the
// unit planted meanwhile stays); any other text, key, unit or language stores
// the file anew (the planted unit goes with the file's old units).
TEST(MemoryFeed, AFileFedAgainUnchangedStoresNothingAnyChangeStoresIt)
{
    const auto base = [] {
        return FeedOf({{"Main", "Open", "Open", "Oeffnen"},
                       {"Main", "Save", "Save", "Speichern"},
                       {"Help", "About", "About", "Ueber"}});
    };
    struct Case {
        const char *Name;
        TLangEditorMemoryFeed Again;
        int LangId;
        bool Stored;
    } cases[] = {
        {"unchanged", base(), kGerman, false},
        {"a translation",
         FeedOf({{"Main", "Open", "Open", "Oeffnen"},
                 {"Main", "Save", "Save", "Sichern"},
                 {"Help", "About", "About", "Ueber"}}),
         kGerman, true},
        {"a template text",
         FeedOf({{"Main", "Open", "Open", "Oeffnen"},
                 {"Main", "Save", "Save as", "Speichern"},
                 {"Help", "About", "About", "Ueber"}}),
         kGerman, true},
        {"a key",
         FeedOf({{"Main", "Open", "Open", "Oeffnen"},
                 {"Main", "Store", "Save", "Speichern"},
                 {"Help", "About", "About", "Ueber"}}),
         kGerman, true},
        {"a section",
         FeedOf({{"Main", "Open", "Open", "Oeffnen"},
                 {"Main", "Save", "Save", "Speichern"},
                 {"Info", "About", "About", "Ueber"}}),
         kGerman, true},
        {"a unit fewer", FeedOf({{"Main", "Open", "Open", "Oeffnen"}, {"Main", "Save", "Save", "Speichern"}}),
         kGerman, true},
        {"another language", base(), kFrench, true},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TempDir dir;
        const QString database = dir.File(QStringLiteral("memory.sqlite"));
        TLangEditorMemoryService service(database);
        service.Feed(kGerman, kFile, base(), {});
        service.WaitIdle();
        PlantMarker(database, c.LangId);
        service.Feed(c.LangId, kFile, std::move(c.Again), {});
        service.WaitIdle();
        EXPECT_EQ(HasMarker(database), !c.Stored);
    }
}

// Closing the file in the middle of its feed (here while its units are
// being made) stores nothing of it: the memory keeps the file's earlier
// units, all of them, and no problem is said. The next feed stores as ever.
TEST(MemoryFeed, AFeedCancelledBetweenChunksLeavesTheEarlierUnitsWhole)
{
    TestSupport::TempDir dir;
    const QString database = dir.File(QStringLiteral("memory.sqlite"));
    QStringList problems;
    QObject context;
    TLangEditorMemoryService service(database);
    service.SetProblemHandler(&context, [&](const QString &error) { problems << error; });
    service.Feed(kGerman, kFile, ManyUnits(40000, QStringLiteral("old")), {});
    service.WaitIdle();
    const QStringList old = Units(database);
    ASSERT_EQ(old.size(), 40000);

    int chunks = 0;
    service.SetFeedChunkHookForTesting([&](const std::atomic<bool> &) {
        if (++chunks == 1)
            service.CancelFeeds(kFile);
    });
    service.Feed(kGerman, kFile, ManyUnits(40000, QStringLiteral("new")), {});
    service.WaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(chunks, 1) << "the feed stopped at the first look after the cancel";
    EXPECT_EQ(Units(database), old);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    // Another file's feed is not the closed file's.
    service.SetFeedChunkHookForTesting(
        [&](const std::atomic<bool> &) { service.CancelFeeds(QStringLiteral("b.lng")); });
    service.Feed(kGerman, kFile, ManyUnits(3, QStringLiteral("new")), {});
    service.WaitIdle();
    EXPECT_EQ(Units(database).size(), 3);
}

// The window closing (the service destroyed) in the middle of a feed: the
// feed is told to stop instead of being waited for, and the memory holds the
// file's earlier units.
TEST(MemoryFeed, DestroyingTheServiceStopsTheFeedUnderWay)
{
    TestSupport::TempDir dir;
    const QString database = dir.File(QStringLiteral("memory.sqlite"));
    auto service = std::make_unique<TLangEditorMemoryService>(database);
    service->Feed(kGerman, kFile, ManyUnits(5, QStringLiteral("old")), {});
    service->WaitIdle();
    const QStringList old = Units(database);

    std::promise<void> inside;
    bool sawCancel = false;
    service->SetFeedChunkHookForTesting([&](const std::atomic<bool> &cancelled) {
        inside.set_value();
        // Bounded only so that a service that waits for the feed fails here
        // instead of hanging.
        for (int i = 0; i < 100000 && !cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        sawCancel = cancelled;
    });
    service->Feed(kGerman, kFile, ManyUnits(5, QStringLiteral("new")), {});
    inside.get_future().wait();
    service.reset();
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(Units(database), old);
}

// A store told to stop gives up as a failed one does, whether the flag is
// found before a row or before the commit (a file with no units left).
TEST(MemoryFeed, ACancelledStoreKeepsTheFilesEarlierUnits)
{
    struct Case {
        const char *Name;
        std::vector<TLangEditorMemoryUnit> Units;
    } cases[] = {
        {"units", {{QStringLiteral("Save"), QStringLiteral("Sichern"), kFile, QStringLiteral("Main\\Save")}}},
        {"no unit left", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TempDir dir;
        const QString database = dir.File(QStringLiteral("memory.sqlite"));
        TLangEditorMemory memory(database);
        ASSERT_TRUE(memory.StoreFile(
            kGerman, kFile,
            {{QStringLiteral("Open"), QStringLiteral("Oeffnen"), kFile, QStringLiteral("Main\\Open")}}));
        std::atomic<bool> cancel = true;
        memory.SetStoreCancel(&cancel);
        EXPECT_FALSE(memory.StoreFile(kGerman, kFile, c.Units));
        EXPECT_FALSE(memory.Error().isEmpty());
        memory.SetStoreCancel(nullptr);
        EXPECT_EQ(memory.UnitCount(kGerman), 1);
        EXPECT_EQ(memory.Exact(kGerman, QStringLiteral("Open")).size(), 1u);
        // Without the flag the same store goes through.
        EXPECT_TRUE(memory.StoreFile(kGerman, kFile, c.Units)) << memory.Error().toStdString();
        EXPECT_EQ(memory.UnitCount(kGerman), qsizetype(c.Units.size()));
    }
}

// A team's memory is stored in by others too: a file fed again unchanged is
// stored again there (the unit planted meanwhile, another editor's, goes).
TEST(MemoryFeed, ATeamMemoryGetsAFileFedAgainUnchanged)
{
    QString whyNot;
    TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
    const QString location = cluster->NewDatabase(&whyNot);
    ASSERT_FALSE(location.isEmpty()) << whyNot.toStdString();
    TLangEditorMemoryService service(location);
    const auto feed = [] { return FeedOf({{"Main", "Open", "Open", "Oeffnen"}}); };
    service.Feed(kGerman, kFile, feed(), {});
    service.WaitIdle();
    PlantMarker(location, kGerman);
    ASSERT_TRUE(HasMarker(location));
    service.Feed(kGerman, kFile, feed(), {});
    service.WaitIdle();
    EXPECT_FALSE(HasMarker(location));
}
