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
