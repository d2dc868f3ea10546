// oblu-lang-tool glossary import|terms|export against the glossary of a
// team memory on a PostgreSQL server, as a team keeps its terms there.
#include "LangToolTestSupport.h"

#include "PgCluster.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A team's database on the throwaway server, and the tool run in a folder
// of its own, with an editor's data folder of its own.
class LangToolTeamGlossary : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString whyNot;
        Cluster = TestSupport::TPgCluster::Shared(&whyNot);
        if (!Cluster)
            GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
        Team = NewDatabase();
        Setup.WorkingFolder = Dir.Path();
        Setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + Dir.File(QStringLiteral("home"))};
    }

    QString NewDatabase()
    {
        QString whyNot;
        const QString location = Cluster->NewDatabase(&whyNot);
        EXPECT_FALSE(location.isEmpty()) << whyNot.toStdString();
        return location;
    }

    TestSupport::TPgCluster *Cluster = nullptr;
    QString Team;
    TestSupport::TempDir Dir;
    TToolSetup Setup;
};

} // namespace

TEST_F(LangToolTeamGlossary, TermsImportedToTheTeamsServerAreFoundAndExported)
{
    const auto run = [&](QStringList arguments) {
        arguments << QStringLiteral("--glossary") << Team;
        return RunTool(arguments, Setup);
    };

    // A reading command makes no glossary on the server.
    TToolRun result = run({QStringLiteral("glossary"), QStringLiteral("export"), QStringLiteral("out.csv")});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_TRUE(result.Err.contains(u"holds no glossary yet")) << result.Err.toStdString();

    TestSupport::WriteBytes(Dir.File(QStringLiteral("terms.csv")),
                            "source,target,part of speech\nfile,Datei,noun\nSave as,Speichern unter,\n");
    result = run({QStringLiteral("glossary"), QStringLiteral("import"), QStringLiteral("terms.csv"),
                  QStringLiteral("--target-language"), QStringLiteral("de")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Out, QStringLiteral("terms.csv: 2 terms read: 2 added, 0 updated, 0 unchanged\n"));

    result = run({QStringLiteral("glossary"), QStringLiteral("terms"), QStringLiteral("Save as a file"),
                  QStringLiteral("--target-language"), QStringLiteral("de-DE")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Out, QStringLiteral("Save as\tSpeichern unter\t\t\nfile\tDatei\tnoun\t\n"));

    result = run({QStringLiteral("glossary"), QStringLiteral("export"), QStringLiteral("out.csv")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(TestSupport::ReadBytes(Dir.File(QStringLiteral("out.csv"))),
              "\"source\",\"target\",\"note\",\"part of speech\",\"source language\",\"target language\"\r\n"
              "\"Save as\",\"Speichern unter\",\"\",\"\",\"en\",\"de\"\r\n"
              "\"file\",\"Datei\",\"\",\"noun\",\"en\",\"de\"\r\n");
}

// A team's CI checks its files against the glossary on the team's server:
// its terms are looked up, not those of the editor's own glossary, and a
// server that holds no glossary fails the run instead of checking nothing.
TEST_F(LangToolTeamGlossary, CheckLooksTermsUpInTheTeamsGlossary)
{
    const QString empty = NewDatabase();
    TestSupport::WriteBytes(Dir.File(QStringLiteral("team.csv")), "source,target\nFolder,Verzeichnis\n");
    TestSupport::WriteBytes(Dir.File(QStringLiteral("own.csv")), "source,target\nFolder,Mappe\n");
    ASSERT_EQ(RunTool({QStringLiteral("glossary"), QStringLiteral("import"), QStringLiteral("team.csv"),
                       QStringLiteral("--target-language"), QStringLiteral("de"),
                       QStringLiteral("--glossary"), Team},
                      Setup)
                  .ExitCode,
              0);
    // The editor's own glossary holds another term, which check must not use.
    ASSERT_EQ(RunTool({QStringLiteral("glossary"), QStringLiteral("import"), QStringLiteral("own.csv"),
                       QStringLiteral("--target-language"), QStringLiteral("de")},
                      Setup)
                  .ExitCode,
              0);
    TestSupport::WriteBytes(Dir.File(QStringLiteral("OBLU-English.lng")),
                            "[File]\r\nLangId=1033\r\n[Common]\r\nFolder=Folder\r\n");
    TestSupport::WriteBytes(Dir.File(QStringLiteral("German.lng")),
                            "[File]\r\nLangId=1031\r\n[Common]\r\nFolder=Ordner\r\n");
    const QStringList check = {QStringLiteral("check"), QStringLiteral("German.lng"),
                               QStringLiteral("--template"), QStringLiteral("OBLU-English.lng"),
                               QStringLiteral("--glossary")};

    TToolRun result = RunTool(check + QStringList{Team}, Setup);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Out,
              QStringLiteral("German.lng:4: warning: Common\\Folder: \"Folder\" is \"Verzeichnis\" in "
                             "the glossary [glossary]\nGerman.lng: 1 entry, 0 errors, 1 warning\n"));

    result = RunTool(check + QStringList{empty}, Setup);
    EXPECT_EQ(result.ExitCode, 2) << result.Out.toStdString();
    EXPECT_TRUE(result.Out.contains(QStringLiteral("German.lng: error: glossary was not checked: there is no "
                                                   "glossary at ") +
                                    empty + QStringLiteral(" [glossary]")))
        << result.Out.toStdString();
}
