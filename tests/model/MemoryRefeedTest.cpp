// The window's memory service and a team server that goes away: what was fed
// meanwhile reaches the team memory once the server is back.
#include "uLangEditorCore.Memory.h"

#include "PgCluster.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kGerman = 1031;

TLangEditorMemoryUnit Unit(const char *source, const char *target, const QString &file)
{
    return {QString::fromUtf8(source), QString::fromUtf8(target), file, QStringLiteral("Main\\") + source};
}

QStringList Targets(TLangEditorMemory &memory, const char *source)
{
    QStringList targets;
    for (const TLangEditorMemoryMatch &match : memory.Exact(kGerman, QString::fromUtf8(source)))
        targets << match.Target + QStringLiteral(" in ") + match.Places.join(u',');
    return targets;
}

} // namespace

// Three feeds while the server is down: two of one file (the later one is
// what the file holds) and one of a file saved again once the server is
// back, whose kept feed must not overwrite what that save stored. Each file
// ends up once, under its repository's folder and its path in it.
TEST(MemoryRefeed, FeedsTheServerWasAwayForAreStoredOnceItAnswersTheLatestOfEachFile)
{
    QString whyNot;
    TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
    const QString location = cluster->NewDatabase(&whyNot);
    ASSERT_FALSE(location.isEmpty()) << whyNot.toStdString();
    {
        TLangEditorMemory made(location);
        ASSERT_TRUE(made.IsOpen()) << made.Error().toStdString();
    }
    // The files of a repository, which the memory names by its folder and
    // the path in it; an earlier version named them by their absolute paths.
    TestSupport::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.File(QStringLiteral("product/.git"))));
    const QString a = dir.File(QStringLiteral("product/lang/A-German.lng"));
    const QString c = dir.File(QStringLiteral("product/lang/C-German.lng"));
    {
        TLangEditorMemory earlier(location);
        ASSERT_TRUE(earlier.StoreFile(kGerman, a, {Unit("Close", "Zumachen", a)}));
    }
    QStringList problems;
    {
        TLangEditorMemoryService service(location);
        QObject context;
        service.SetProblemHandler(&context, [&](const QString &error) { problems << error; });
        ASSERT_TRUE(cluster->Kill());
        service.Feed(kGerman, a, {Unit("Close", "Schliessen", a)});
        service.Feed(kGerman, a, {Unit("Close", "Schließen", a)});
        service.Feed(kGerman, c, {Unit("Open", "Oeffnen", c)});
        service.WaitIdle();
        ASSERT_TRUE(cluster->Start());
        service.Feed(kGerman, c, {Unit("Open", "Öffnen", c)});
        service.WaitIdle();
        QElapsedTimer waited;
        waited.start();
        while (problems.size() < 3 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    for (const QString &problem : problems) {
        EXPECT_TRUE(problem.contains(u"cannot be reached")) << problem.toStdString();
        EXPECT_TRUE(problem.contains(u"are stored once it answers again")) << problem.toStdString();
    }
    EXPECT_TRUE(problems[0].contains(a)) << "names the file";

    TLangEditorMemory memory(location, TLangEditorMemoryCreation::ExistingOnly);
    ASSERT_TRUE(memory.IsOpen()) << memory.Error().toStdString();
    EXPECT_EQ(Targets(memory, "Close"),
              QStringList{QStringLiteral("Schließen in product/lang/A-German.lng: Main\\Close")});
    EXPECT_EQ(Targets(memory, "Open"),
              QStringList{QStringLiteral("Öffnen in product/lang/C-German.lng: Main\\Open")});
}
