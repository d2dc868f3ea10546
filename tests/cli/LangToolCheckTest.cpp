// "check" and "templates" through the executable: the lines a CI job reads,
// the exit codes it acts on, and the JSON report read back.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kOld = QStringLiteral("nimbo-old-with-errors.lng");
const QString kComplete = QStringLiteral("nimbo-complete-with-warning.lng");
const QString kNoFit = QStringLiteral("fits-no-template.lng");

TToolRun Check(const QStringList &arguments)
{
    return RunTool(QStringList{QStringLiteral("check")} + arguments, CliFixture({}));
}

} // namespace

// The old file only fits after the migration has renamed Nimbo.frmSettings:
// the rows come out under frmSettings, in table order, with the table's
// messages and the lines they have in the file as read (the renamed section
// keeps them); errors make the check fail.
TEST(LangToolCheck, ListsInvalidEntriesAfterMigrationAndFailsOnErrors)
{
    const TToolRun run = Check({kOld, QStringLiteral("--data"), CliData()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out,
              QStringLiteral("nimbo-old-with-errors.lng:8: error: Common\\Choice: Key is not translated "
                             "completely\n"
                             "nimbo-old-with-errors.lng:9: error: Common\\OK: Key is not translated\n"
                             "nimbo-old-with-errors.lng:13: error: frmSettings\\Found: Required macros "
                             "was not specified\n"
                             "nimbo-old-with-errors.lng:14: warning: frmSettings\\Hint: Key is unused\n"
                             "nimbo-old-with-errors.lng:15: warning: frmSettings\\Obsolete: Key is unused\n"
                             "nimbo-old-with-errors.lng: 7 entries, 3 errors, 2 warnings\n"));
    EXPECT_EQ(run.Err, QString());
}

TEST(LangToolCheck, WarningsAloneSucceed)
{
    const TToolRun run = Check({kComplete, QStringLiteral("--data=") + CliData()});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out,
              QStringLiteral("nimbo-complete-with-warning.lng:15: warning: frmSettings\\Hint: Key is unused\n"
                             "nimbo-complete-with-warning.lng: 6 entries, 0 errors, 1 warning\n"));
}

// One run reports every file; the worst outcome decides the exit code (a
// file that cannot be read beats entries in error).
TEST(LangToolCheck, EveryFileIsReportedAndTheWorstOutcomeWins)
{
    TestSupport::TempDir dir;
    for (const QString &name : {kOld, kComplete, kNoFit, QStringLiteral("translated.txt")})
        ASSERT_TRUE(QFile::copy(CliFixture(name), dir.File(name)));
    // A folder named like a localization cannot be read as one.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("folder.lng")));

    struct Case {
        const char *name;
        QStringList files;
        int exitCode;
        QString errPart;
    };
    const Case cases[] = {
        {"complete only", {kComplete}, 0, {}},
        {"no template fits",
         {kComplete, kNoFit},
         1,
         QStringLiteral("oblu-lang-tool: fits-no-template.lng: no template")},
        {"missing file",
         {kOld, QStringLiteral("missing.lng"), kComplete},
         2,
         QStringLiteral("oblu-lang-tool: Cannot open file \"missing.lng\".")},
        {"a folder",
         {QStringLiteral("folder.lng"), kComplete},
         2,
         QStringLiteral("oblu-lang-tool: Cannot open file \"folder.lng\".")},
        {"no document format",
         {QStringLiteral("translated.txt")},
         2,
         QStringLiteral("oblu-lang-tool: translated.txt: not a localization file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TToolRun run = RunTool(QStringList{QStringLiteral("check")} + c.files +
                                         QStringList{QStringLiteral("--data"), CliData()},
                                     dir.Path());
        EXPECT_EQ(run.ExitCode, c.exitCode);
        if (c.errPart.isEmpty())
            EXPECT_EQ(run.Err, QString());
        else
            EXPECT_TRUE(run.Err.contains(c.errPart)) << run.Err.toStdString();
        // The files that could be checked still get their summary line.
        for (const QString &file : c.files) {
            const bool checked = file == kOld || file == kComplete;
            EXPECT_EQ(run.Out.contains(file + QStringLiteral(": ")), checked) << file.toStdString();
        }
    }
}

TEST(LangToolCheck, GivenTemplateByPathOrByNameInTheDataFolder)
{
    const QString byPath = CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
    for (const QStringList &templateArgs :
         {QStringList{QStringLiteral("--template"), byPath},
          QStringList{QStringLiteral("--template"), QStringLiteral("Plugin-Nimbo-English.lng"),
                      QStringLiteral("--data"), CliData()}}) {
        const TToolRun run = Check(QStringList{kOld} + templateArgs);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(
            run.Out.endsWith(QStringLiteral("nimbo-old-with-errors.lng: 7 entries, 3 errors, 2 warnings\n")));
    }
    // A template that does not fit is used all the same when it is named:
    // every key of the file is then unused and every template key missing.
    const TToolRun other =
        Check({kComplete, QStringLiteral("--template"), CliData() + QStringLiteral("/Other-English.lng")});
    EXPECT_EQ(other.ExitCode, 1);
    EXPECT_TRUE(other.Out.contains(QStringLiteral("Player\\Play: Key is not translated")));
}

TEST(LangToolCheck, TemplateThatCannotBeUsedEndsTheRunBeforeAnyFile)
{
    struct Case {
        QString templateArg;
        QString errPart;
    };
    const Case cases[] = {
        {QStringLiteral("Nowhere-English.lng"), QStringLiteral("template \"Nowhere-English.lng\" not found")},
        {CliData() + QStringLiteral("/Plugin-Nimbo-English.xml"), QStringLiteral("is of another format")},
        {CliFixture(QStringLiteral("translated.txt")), QStringLiteral("is no .lng or .xml file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templateArg.toStdString());
        const TToolRun run = Check({kOld, QStringLiteral("--template"), c.templateArg});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("oblu-lang-tool: ")));
        EXPECT_TRUE(run.Err.contains(c.errPart)) << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains(QStringLiteral("entries,")));
    }
}

TEST(LangToolCheck, JsonReportReadsBack)
{
    const TToolRun run = Check({QStringLiteral("--json"), kOld, kNoFit, QStringLiteral("--data"), CliData()});
    EXPECT_EQ(run.ExitCode, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(document.object().value(QStringLiteral("version")).toInt(), 1);
    const QJsonArray files = document.object().value(QStringLiteral("files")).toArray();
    ASSERT_EQ(files.size(), 2);

    const QJsonObject old = files[0].toObject();
    EXPECT_EQ(old.value(QStringLiteral("file")).toString(), kOld);
    EXPECT_EQ(old.value(QStringLiteral("template")).toString(), QStringLiteral("Plugin-Nimbo-English.lng"));
    const QJsonObject counts = old.value(QStringLiteral("counts")).toObject();
    EXPECT_EQ(counts.value(QStringLiteral("entries")).toInt(), 7);
    EXPECT_EQ(counts.value(QStringLiteral("errors")).toInt(), 3);
    EXPECT_EQ(counts.value(QStringLiteral("warnings")).toInt(), 2);
    const QJsonArray entries = old.value(QStringLiteral("entries")).toArray();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(
        entries[2].toObject(),
        (QJsonObject{{QStringLiteral("section"), QStringLiteral("frmSettings")},
                     {QStringLiteral("key"), QStringLiteral("Found")},
                     {QStringLiteral("line"), 13},
                     {QStringLiteral("state"), 5},
                     {QStringLiteral("stateName"), QStringLiteral("macros-differ")},
                     {QStringLiteral("check"), QJsonValue()},
                     {QStringLiteral("severity"), QStringLiteral("error")},
                     {QStringLiteral("message"), QStringLiteral("Required macros was not specified")}}));
    EXPECT_EQ(entries[3].toObject().value(QStringLiteral("severity")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(entries[3].toObject().value(QStringLiteral("stateName")).toString(), QStringLiteral("unused"));
    EXPECT_TRUE(old.value(QStringLiteral("error")).isNull());

    // A file that could not be checked has the same fields; its error has the
    // severity and message of an entry.
    const QJsonObject noFit = files[1].toObject();
    EXPECT_EQ(noFit.keys(), old.keys());
    EXPECT_EQ(noFit.value(QStringLiteral("file")).toString(), kNoFit);
    EXPECT_TRUE(noFit.value(QStringLiteral("template")).isNull());
    const QJsonObject fileError = noFit.value(QStringLiteral("error")).toObject();
    EXPECT_EQ(fileError.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
    EXPECT_TRUE(
        fileError.value(QStringLiteral("message")).toString().contains(QStringLiteral("no template")));
    EXPECT_TRUE(noFit.value(QStringLiteral("entries")).toArray().isEmpty());
    // The error is on standard error too, for the log of the job.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("fits-no-template.lng: no template")));
}

TEST(LangToolTemplates, ListsTheFolderOrWhatFitsAFileWithItsScore)
{
    const TToolRun all = RunTool({QStringLiteral("templates"), QStringLiteral("--data"), CliData()});
    EXPECT_EQ(all.ExitCode, 0);
    EXPECT_EQ(all.Out, QStringLiteral("Other-English.lng\tOBLU for Windows Localizations\n"
                                      "Plugin-Nimbo-English.lng\tOBLU for Windows Localizations\n"
                                      "Plugin-Nimbo-English.xml\tOBLU for Android Localizations\n"));

    // 12 matches against 8 mismatches before the migration; the other
    // product's template does not fit and is not listed.
    const TToolRun fits =
        RunTool({QStringLiteral("templates"), kOld, QStringLiteral("--data"), CliData()}, CliFixture({}));
    EXPECT_EQ(fits.ExitCode, 0);
    EXPECT_EQ(fits.Out, QStringLiteral("Plugin-Nimbo-English.lng\tOBLU for Windows Localizations\t4\n"));

    const TToolRun none =
        RunTool({QStringLiteral("templates"), kNoFit, QStringLiteral("--data"), CliData()}, CliFixture({}));
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_EQ(none.Out, QString());
    EXPECT_TRUE(none.Err.contains(QStringLiteral("no template")));

    const TToolRun missingFolder = RunTool(
        {QStringLiteral("templates"), QStringLiteral("--data"), CliFixture(QStringLiteral("nowhere"))});
    EXPECT_EQ(missingFolder.ExitCode, 2);
    EXPECT_TRUE(missingFolder.Err.contains(QStringLiteral("data folder")));
}

// Without --data the templates come from Data/ beside the executable, where
// the build copies the sample templates.
TEST(LangToolTemplates, DefaultFolderIsDataBesideTheExecutable)
{
    const TToolRun run = RunTool({QStringLiteral("templates")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("OBLU-English.lng\tOBLU for Windows Localizations\n")));
    EXPECT_TRUE(run.Out.contains(QStringLiteral("OBLU-English.xml\tOBLU for Android Localizations\n")));
}

// A new translation holds only the entries touched so far: no template fits it
// closely, and the nearest template of its format is used, with a warning.
TEST(LangToolTemplateFit, ANewTranslationIsCheckedAgainstTheNearestTemplateWithAWarning)
{
    const QString file = CliFixture(QStringLiteral("nimbo-new-translation.lng"));
    const TToolRun check = RunTool({QStringLiteral("check"), file, QStringLiteral("--data"), CliData()});
    EXPECT_EQ(check.ExitCode, 1) << check.Err.toStdString(); // its untranslated entries are errors
    EXPECT_TRUE(check.Err.contains(QStringLiteral("warning: ")) &&
                check.Err.contains(QStringLiteral("closely")) &&
                check.Err.contains(QStringLiteral("the best is Plugin-Nimbo-English.lng")))
        << check.Err.toStdString();
    // Common\OK is a key of that template only.
    EXPECT_TRUE(check.Out.contains(QStringLiteral("error: Common\\OK: Key is not translated")))
        << check.Out.toStdString();

    // "templates" lists the nearest first and still fails: nothing fits.
    const TToolRun templates =
        RunTool({QStringLiteral("templates"), file, QStringLiteral("--data"), CliData()});
    EXPECT_EQ(templates.ExitCode, 1);
    EXPECT_EQ(templates.Out, QStringLiteral("Plugin-Nimbo-English.lng\tOBLU for Windows Localizations\t-4\n"
                                            "Other-English.lng\tOBLU for Windows Localizations\t-7\n"));
    EXPECT_TRUE(templates.Err.contains(QStringLiteral("fits this file closely")))
        << templates.Err.toStdString();
}

// Without --data the tool reads the user's templates too, and a --template
// given by name is found there.
TEST(LangToolTemplateFit, TemplatesOfTheUsersDataFolderAreFound)
{
    TestSupport::TempDir home;
    const QString data = home.File(QStringLiteral("oblu-lang-editor/Data"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QFile::copy(CliFixture(QStringLiteral("data/Plugin-Nimbo-English.lng")),
                            data + QStringLiteral("/Zeta-Nimbo-English.lng")));
    TToolSetup setup;
    setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + home.Path(),
                         QStringLiteral("XDG_DATA_DIRS=") + home.File(QStringLiteral("none"))};

    const TToolRun all = RunTool({QStringLiteral("templates")}, setup);
    EXPECT_EQ(all.ExitCode, 0);
    EXPECT_TRUE(all.Out.contains(QStringLiteral("Zeta-Nimbo-English.lng\t"))) << all.Out.toStdString();
    // The program's own templates are still there.
    EXPECT_TRUE(all.Out.contains(QStringLiteral("OBLU-English.lng\t"))) << all.Out.toStdString();

    const TToolRun check = RunTool({QStringLiteral("check"), CliFixture(kComplete),
                                    QStringLiteral("--template"), QStringLiteral("Zeta-Nimbo-English.lng")},
                                   setup);
    EXPECT_EQ(check.ExitCode, 0) << check.Err.toStdString();
}
