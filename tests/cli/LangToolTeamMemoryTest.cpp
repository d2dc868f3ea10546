// oblu-lang-tool memory add|stats|copy and fill against a team memory on a
// PostgreSQL server, as a team's CI job runs them.
#include "LangToolTestSupport.h"

#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

using TestSupport::WriteBytes;

namespace {

constexpr char kTemplate[] = "[File]\nName=English\nLangId=1033\nVersionId=6000\n\n"
                             "[Common]\nCancel=Cancel\nClose=Close\nOpen=Open file\n";

class LangToolTeamMemory : public ::testing::Test {
protected:
    TestSupport::TempDir Dir;
    QString Team;

    void SetUp() override
    {
        QString whyNot;
        TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
        if (!cluster)
            GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
        Team = cluster->NewDatabase(&whyNot);
        ASSERT_FALSE(Team.isEmpty()) << whyNot.toStdString();
        WriteBytes(Dir.File(QStringLiteral("Team-English.lng")), kTemplate);
    }

    TToolRun Run(const QStringList &arguments)
    {
        TToolSetup setup;
        setup.WorkingFolder = Dir.Path();
        setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + Dir.File(QStringLiteral("home"))};
        return RunTool(arguments, setup);
    }
};

} // namespace

// The repository's translations fed by CI, a new file filled from them, and
// a file fed again after a change replacing what it held.
TEST_F(LangToolTeamMemory, AddFeedsTheTeamMemoryThatFillThenUses)
{
    WriteBytes(Dir.File(QStringLiteral("Team-German.lng")),
               "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nCancel=Abbrechen\nClose=Schließen\nOpen=\n");
    WriteBytes(
        Dir.File(QStringLiteral("Other-German.lng")),
        "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nCancel=Abbrechen\nClose=\nOpen=Datei öffnen\n");
    TToolRun run = Run({QStringLiteral("memory"), QStringLiteral("add"), QStringLiteral("Team-German.lng"),
                        QStringLiteral("Other-German.lng"), QStringLiteral("--template"),
                        QStringLiteral("Team-English.lng"), QStringLiteral("--memory"), Team});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("Team-German.lng: 2 translations stored in the translation memory\n"
                                      "Other-German.lng: 2 translations stored in the translation memory\n"));

    run = Run({QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"), Team});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("language 1031: 4 uses of 3 template texts\n1 languages, 4 uses\n"));

    WriteBytes(Dir.File(QStringLiteral("New-German.lng")),
               "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nCancel=\nClose=\nOpen=\n");
    run = Run({QStringLiteral("fill"), QStringLiteral("New-German.lng"), QStringLiteral("--template"),
               QStringLiteral("Team-English.lng"), QStringLiteral("--memory"), Team});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    TLangIniFile filled;
    TLocalizationFormatWindows::Instance()->Import(filled, Dir.File(QStringLiteral("New-German.lng")));
    EXPECT_EQ(filled.ReadString(u"Common", u"Open", {}), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(filled.ReadString(u"Common", u"Close", {}), QStringLiteral("Schließen"));

    // Fed again without "Close": the file's earlier units are gone.
    WriteBytes(Dir.File(QStringLiteral("Team-German.lng")),
               "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nCancel=Abbrechen\nClose=\nOpen=\n");
    ASSERT_EQ(Run({QStringLiteral("memory"), QStringLiteral("add"), QStringLiteral("Team-German.lng"),
                   QStringLiteral("--template"), QStringLiteral("Team-English.lng"),
                   QStringLiteral("--memory"), Team})
                  .ExitCode,
              0);
    run = Run({QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"), Team});
    EXPECT_EQ(run.Out, QStringLiteral("language 1031: 3 uses of 2 template texts\n1 languages, 3 uses\n"));
}

// One file that cannot be fed (no LangId) stores nothing of the others; a
// password in the address is refused before anything is read or sent.
TEST_F(LangToolTeamMemory, AFileThatCannotBeFedStoresNothingAndAPasswordIsRefused)
{
    WriteBytes(Dir.File(QStringLiteral("Team-German.lng")),
               "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nCancel=Abbrechen\n");
    WriteBytes(Dir.File(QStringLiteral("Team-Nobody.lng")), "[File]\nName=Niemand\n\n[Common]\nCancel=X\n");
    TToolRun run = Run({QStringLiteral("memory"), QStringLiteral("add"), QStringLiteral("Team-German.lng"),
                        QStringLiteral("Team-Nobody.lng"), QStringLiteral("--template"),
                        QStringLiteral("Team-English.lng"), QStringLiteral("--memory"), Team});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Team-Nobody.lng has no LangId; nothing was added")))
        << run.Err.toStdString();
    run = Run({QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"), Team});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("holds no translation memory yet"))) << run.Err.toStdString();

    run = Run({QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"),
               QStringLiteral("postgresql://anna:geheim@localhost/memory")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("~/.pgpass"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("geheim")));
}

// A translator's own memory moved to the team server and back: every unit,
// use and place arrives, and copying again adds nothing.
TEST_F(LangToolTeamMemory, CopyMovesALocalMemoryToTheServerAndBack)
{
    const QString local = Dir.File(QStringLiteral("local.sqlite"));
    {
        TLangEditorMemory memory(local);
        ASSERT_TRUE(memory.StoreFile(1031, QStringLiteral("a.lng"),
                                     {{QStringLiteral("Open file"), QStringLiteral("Datei öffnen"),
                                       QStringLiteral("a.lng"), QStringLiteral("Main\\Open")},
                                      {QStringLiteral("Open file"), QStringLiteral("Datei öffnen"),
                                       QStringLiteral("a.lng"), QStringLiteral("Main\\Open")},
                                      {QStringLiteral("Close"), QStringLiteral("Fermer"),
                                       QStringLiteral("a.lng"), QStringLiteral("Main\\Close")}}));
    }
    TToolRun run = Run({QStringLiteral("memory"), QStringLiteral("copy"), local, Team});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, local + QStringLiteral(": 3 uses read, 3 added to ") + Team + u'\n');
    run = Run({QStringLiteral("memory"), QStringLiteral("copy"), local, Team});
    EXPECT_TRUE(run.Out.endsWith(QStringLiteral("3 uses read, 0 added to ") + Team + u'\n'))
        << run.Out.toStdString();

    const QString back = Dir.File(QStringLiteral("back.sqlite"));
    ASSERT_EQ(Run({QStringLiteral("memory"), QStringLiteral("copy"), Team, back}).ExitCode, 0);
    TLangEditorMemory memory(back);
    const auto matches = memory.Exact(1031, QStringLiteral("Open file"));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].Places,
              (QStringList{QStringLiteral("a.lng: Main\\Open"), QStringLiteral("a.lng: Main\\Open")}));

    // A source that does not exist is not made.
    run = Run(
        {QStringLiteral("memory"), QStringLiteral("copy"), Dir.File(QStringLiteral("none.sqlite")), Team});
    EXPECT_EQ(run.ExitCode, 2);
}
