// oblu-lang-tool glossary import|terms|export against the glossary of a
// team memory on a PostgreSQL server, as a team keeps its terms there.
#include "LangToolTestSupport.h"

#include "PgCluster.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(LangToolTeamGlossary, TermsImportedToTheTeamsServerAreFoundAndExported)
{
    QString whyNot;
    TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
    const QString team = cluster->NewDatabase(&whyNot);
    ASSERT_FALSE(team.isEmpty()) << whyNot.toStdString();
    TestSupport::TempDir dir;
    TToolSetup setup;
    setup.WorkingFolder = dir.Path();
    setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + dir.File(QStringLiteral("home"))};
    const auto run = [&](QStringList arguments) {
        arguments << QStringLiteral("--glossary") << team;
        return RunTool(arguments, setup);
    };

    // A reading command makes no glossary on the server.
    TToolRun result = run({QStringLiteral("glossary"), QStringLiteral("export"), QStringLiteral("out.csv")});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_TRUE(result.Err.contains(u"holds no glossary yet")) << result.Err.toStdString();

    TestSupport::WriteBytes(dir.File(QStringLiteral("terms.csv")),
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
    EXPECT_EQ(TestSupport::ReadBytes(dir.File(QStringLiteral("out.csv"))),
              "\"source\",\"target\",\"note\",\"part of speech\",\"source language\",\"target language\"\r\n"
              "\"Save as\",\"Speichern unter\",\"\",\"\",\"en\",\"de\"\r\n"
              "\"file\",\"Datei\",\"\",\"noun\",\"en\",\"de\"\r\n");
}

// A team's CI checks its files against the glossary on the team's server:
// its terms are looked up, not those of the editor's own glossary, and a
// server that holds no glossary fails the run instead of checking nothing.
TEST(LangToolTeamGlossary, CheckLooksTermsUpInTheTeamsGlossary)
{
    QString whyNot;
    TestSupport::TPgCluster *cluster = TestSupport::TPgCluster::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
    const QString team = cluster->NewDatabase(&whyNot);
    ASSERT_FALSE(team.isEmpty()) << whyNot.toStdString();
    const QString empty = cluster->NewDatabase(&whyNot);
    ASSERT_FALSE(empty.isEmpty()) << whyNot.toStdString();
    TestSupport::TempDir dir;
    TToolSetup setup;
    setup.WorkingFolder = dir.Path();
    setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + dir.File(QStringLiteral("home"))};
    TestSupport::WriteBytes(dir.File(QStringLiteral("team.csv")), "source,target\nFolder,Verzeichnis\n");
    TestSupport::WriteBytes(dir.File(QStringLiteral("own.csv")), "source,target\nFolder,Mappe\n");
    ASSERT_EQ(RunTool({QStringLiteral("glossary"), QStringLiteral("import"), QStringLiteral("team.csv"),
                       QStringLiteral("--target-language"), QStringLiteral("de"),
                       QStringLiteral("--glossary"), team},
                      setup)
                  .ExitCode,
              0);
    // The editor's own glossary holds another term, which check must not use.
    ASSERT_EQ(RunTool({QStringLiteral("glossary"), QStringLiteral("import"), QStringLiteral("own.csv"),
                       QStringLiteral("--target-language"), QStringLiteral("de")},
                      setup)
                  .ExitCode,
              0);
    TestSupport::WriteBytes(dir.File(QStringLiteral("OBLU-English.lng")),
                            "[File]\r\nLangId=1033\r\n[Common]\r\nFolder=Folder\r\n");
    TestSupport::WriteBytes(dir.File(QStringLiteral("German.lng")),
                            "[File]\r\nLangId=1031\r\n[Common]\r\nFolder=Ordner\r\n");
    const QStringList check = {QStringLiteral("check"), QStringLiteral("German.lng"),
                               QStringLiteral("--template"), QStringLiteral("OBLU-English.lng"),
                               QStringLiteral("--glossary")};

    TToolRun result = RunTool(check + QStringList{team}, setup);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Out,
              QStringLiteral("German.lng:4: warning: Common\\Folder: \"Folder\" is \"Verzeichnis\" in "
                             "the glossary [glossary]\nGerman.lng: 1 entry, 0 errors, 1 warning\n"));

    result = RunTool(check + QStringList{empty}, setup);
    EXPECT_EQ(result.ExitCode, 2) << result.Out.toStdString();
    EXPECT_TRUE(result.Out.contains(QStringLiteral("German.lng: error: glossary was not checked: there is no "
                                                   "glossary at ") +
                                    empty + QStringLiteral(" [glossary]")))
        << result.Out.toStdString();
}
