// The quality checks in "check": warning lines with the check's id, the JSON
// check field and a SARIF rule per check, the exit status with and without
// --warnings-as-errors, the choice by --checks / --no-checks and by the
// project's oblu-checks.ini (found above the file), the exemption of one
// entry there and by Android's tools:ignore, and the Android findings that
// say what differs.
#include "LangToolTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDir;
using TestSupport::WriteBytes;

// Each key is there for one check: Browse ends in dots, Cancel is an ordinary word, Files holds an
// argument and Help a URL. Apply is the control that must give no finding.
const QString kTemplate = QStringLiteral("[File]\r\nLangId=1033\r\n[Common]\r\n"
                                         "Apply=Apply\r\nBrowse=Browse...\r\nCancel=Cancel\r\n"
                                         "Files=%d files\r\nHelp=See https://oblu.org/help\r\n");
const QString kTranslation = QStringLiteral("[File]\r\nLangId=1031\r\n[Common]\r\n"
                                            "Apply=\u00dcbernehmen\r\nBrowse=Durchsuchen\r\nCancel=Cancel\r\n"
                                            "Files=%d  Dateien\r\nHelp=Siehe https://oblu.org/hilfe\r\n");

// A project: translations/sub/German.lng below the folder that may hold the
// settings file, the template beside them.
struct TProject {
    // Dir has to stay the first member: members are initialized in the order of their declaration,
    // and Template and File both call Dir.File().
    TempDir Dir;
    QString Template = Dir.File(QStringLiteral("OBLU-English.lng"));
    QString File = Dir.File(QStringLiteral("translations/sub/German.lng"));

    // Writes no settings file, so a bare project runs with the default checks. A test that wants
    // settings writes oblu-checks.ini into Dir itself.
    TProject()
    {
        QDir().mkpath(Dir.File(QStringLiteral("translations/sub")));
        // The two bytes in front are the byte order mark of UTF-16LE, matching the encoding that
        // Utf16LE() gives the text after it.
        WriteBytes(Template, "\xff\xfe" + TestSupport::Utf16LE(kTemplate));
        WriteBytes(File, "\xff\xfe" + TestSupport::Utf16LE(kTranslation));
    }

    // Starts the tool anew on each call, so a settings file written between two calls counts for
    // the second one. The options in extra follow the fixed arguments. The template is always
    // named, so no test here depends on which template fits best.
    TToolRun Check(QStringList extra = {}) const
    {
        return RunTool(QStringList{QStringLiteral("check"), File, QStringLiteral("--template"), Template} +
                       extra);
    }
};

// Cuts everything up to and including ": warning: ", which drops the temporary path and the line
// number and leaves text that can be compared exactly. For example "<path>/German.lng:5: warning:
// Common\Browse: ends ..." becomes "Common\Browse: ends ...". Errors and the summary line do not
// contain that separator and are left out.
QStringList WarningLines(const QString &out)
{
    QStringList lines;
    for (const QString &line : out.split(u'\n')) {
        if (line.contains(QStringLiteral(": warning: ")))
            lines.append(line.section(QStringLiteral(": warning: "), 1));
    }
    return lines;
}

// Spelling and the checks after doubled-words run beside the others, yet
// every warning stands where the checks in turn put it: after the warnings
// of the first checks of its own entry, before those of the next entry and
// of an error between them; an entry exempt from one of them keeps the rest.
TEST(LangToolChecks, WarningsOfTheChecksAsideStandInTheirEntrysPlace)
{
    // Works without TProject because it needs its own entries: several findings on one entry, and
    // an error between two entries with warnings.
    TempDir dir;
    const QString tmpl = dir.File(QStringLiteral("OBLU-English.lng"));
    const QString file = dir.File(QStringLiteral("German.lng"));
    // C, D and F share the source text Folder, so that their translations differ only in the fault
    // each one carries: a doubled word, a misspelling, or both.
    WriteBytes(tmpl, "\xff\xfe" + TestSupport::Utf16LE(QStringLiteral("[File]\r\nLangId=1033\r\n[Common]\r\n"
                                                                      "A=Open file\r\nB=Close\r\nC=Folder\r\n"
                                                                      "D=Folder\r\nE=Copy 3 <b>files</b>\r\n"
                                                                      "F=Folder\r\nG=&Save the file\r\n")));
    // A has a misspelling and a double space, B is empty and so an error, C doubles a word, D is
    // misspelled, E changes both the number and the tag, F is misspelled and doubled, and G lacks
    // the accelerator and is misspelled. A, E and G thus each bring two findings whose order can
    // be seen.
    WriteBytes(file, "\xff\xfe" + TestSupport::Utf16LE(QStringLiteral("[File]\r\nLangId=1031\r\n[Common]\r\n"
                                                                      "A=Dateii  \u00f6ffnen\r\nB=\r\n"
                                                                      "C=Ordner Ordner\r\nD=Ordnr\r\n"
                                                                      "E=Kopiere 4 <i>Dateien</i>\r\n"
                                                                      "F=Ordnr Ordnr\r\n"
                                                                      "G=Speichere die Dateii\r\n")));
    // Takes only doubled-words away from F. Its spelling finding has to survive, and it comes once
    // although the misspelled word stands there twice.
    WriteBytes(dir.File(QStringLiteral("oblu-checks.ini")), "[Ignore]\nCommon\\F=doubled-words\n");
    const TToolRun run = RunTool(
        {QStringLiteral("check"), file, QStringLiteral("--template"), tmpl, QStringLiteral("--checks"),
         QStringLiteral("double-space,numbers,doubled-words,xml-tags,accelerators,spelling")});
    // Half of the expected order is about spelling lines, so without a German dictionary the
    // comparison below could only fail. The test is skipped before it gets there.
    if (run.Out.contains(QStringLiteral("spelling was not checked")))
        GTEST_SKIP() << "no German dictionary";
    // Unlike WarningLines() this keeps errors as well, because the place of B's error among the
    // warnings is part of what is compared. The summary line holds no "Common\" and drops out.
    QStringList findings;
    for (const QString &line : run.Out.split(u'\n')) {
        if (line.contains(QStringLiteral("Common\\")))
            findings.append(line.section(QStringLiteral("Common\\"), 1));
    }
    // The list is compared as a whole, so order counts as much as content. Within A and G the
    // spelling line comes after the finding of the other check, and B's error separates the lines
    // of A from that of C.
    EXPECT_EQ(findings,
              QStringList({QStringLiteral("A: holds a double space [double-space]"),
                           QStringLiteral("A: 'Dateii' is not in the de_DE dictionary [spelling]"),
                           QStringLiteral("B: Key is not translated"),
                           QStringLiteral("C: the word 'Ordner' is doubled [doubled-words]"),
                           QStringLiteral("D: 'Ordnr' is not in the de_DE dictionary [spelling]"),
                           QStringLiteral("E: number 3 of the template is 4 here [numbers]"),
                           QStringLiteral("E: tag <b> is missing; tag <i> is not in the template [xml-tags]"),
                           QStringLiteral("F: 'Ordnr' is not in the de_DE dictionary [spelling]"),
                           QStringLiteral("G: has no accelerator where the template has '&S' [accelerators]"),
                           QStringLiteral("G: 'Dateii' is not in the de_DE dictionary [spelling]")}))
        << run.Out.toStdString();
    // The ten findings above are B's error and nine warnings. Entries are counted by key, A to G,
    // not by finding.
    EXPECT_TRUE(run.Out.endsWith(QStringLiteral("German.lng: 7 entries, 1 error, 9 warnings\n")))
        << run.Out.toStdString();
}

// A check the run asks for that cannot run on a file is said in every report:
// a "warning:" line (an error when --checks names it, which fails the run),
// the JSON file's skippedChecks, a notification of the SARIF invocation
// naming the check's rule. The glossary, on by default, is said missing only
// when asked for; one that cannot be read whenever it is on.
TEST(LangToolChecks, ACheckThatCannotRunIsSaidAndFailsTheRunWhenNamed)
{
    // Ends before the path, which differs with each temporary folder. The cases hold only the
    // start of the line, and the comparison below uses startsWith().
    const QString kNoGlossary = QStringLiteral("glossary was not checked: there is no glossary at ");
    const QString kNoLanguage =
        QStringLiteral("spelling was not checked: the file does not say its language");
    // gNone leaves the glossary file out, gTerms has the tool import one term, and gBroken puts
    // bytes in its place that are no database.
    enum TGlossary { gNone, gTerms, gBroken };
    // ExitCode also decides the severity expected in all three reports: 2 goes with "error", 0
    // with "warning". A new case that fails for another reason would break that link.
    struct TCase {
        const char *Name;
        const char *LangId; // of the translation; empty for none
        QStringList Options;
        const char *Settings; // oblu-checks.ini; empty for none
        TGlossary Glossary;
        int ExitCode;
        QString Line; // the report's line of the check that did not run; empty for none
    };
    // Language id 1130 stands for yo_NG, chosen as a language whose dictionary is rarely
    // installed. The loop leaves the case out where it is.
    const QString yoruba = QStringLiteral("spelling was not checked: no dictionary for yo_NG is installed in "
                                          "/usr/share/hunspell/ [spelling]");
    // Every case allows at most one check that cannot run, since the loop asserts a single line.
    // That is why the cases with "all" turn off the other candidate, glossary or spelling. They
    // also show that "all" does not count as naming a check: the same missing language is an error
    // with "--checks spelling" but a warning with "--checks all".
    const std::vector<TCase> cases = {
        {"spelling named, no language",
         "",
         {"--checks", "spelling"},
         "",
         gNone,
         2,
         "error: " + kNoLanguage + " [spelling]"},
        {"spelling among all, no language",
         "",
         {"--checks", "all", "--no-checks", "glossary"},
         "",
         gNone,
         0,
         "warning: " + kNoLanguage + " [spelling]"},
        {"spelling by the settings file",
         "",
         {},
         "[Checks]\nEnable=spelling\n",
         gNone,
         0,
         "warning: " + kNoLanguage + " [spelling]"},
        {"spelling named, no dictionary", "1130", {"--checks", "spelling"}, "", gNone, 2, "error: " + yoruba},
        {"spelling turned off again",
         "",
         {"--checks", "spelling,numbers", "--no-checks", "spelling"},
         "",
         gNone,
         0,
         {}},
        {"glossary named, none there",
         "1031",
         {"--checks", "glossary"},
         "",
         gNone,
         2,
         "error: " + kNoGlossary},
        {"glossary by the settings file",
         "1031",
         {},
         "[Checks]\nEnable=all\nDisable=spelling\n",
         gNone,
         0,
         "warning: " + kNoGlossary},
        {"glossary on by default, none there", "1031", {}, "", gNone, 0, {}},
        {"glossary named, no language",
         "",
         {"--checks", "glossary"},
         "",
         gTerms,
         2,
         "error: glossary was not checked: the file does not say its language [glossary]"},
        {"glossary named and there", "1031", {"--checks", "glossary"}, "", gTerms, 0, {}},
        {"glossary on by default, unreadable",
         "1031",
         {},
         "",
         gBroken,
         0,
         "warning: glossary was not checked: "},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Where the Yoruba dictionary is installed, spelling would run and the expected error
        // would not appear, so only this case is passed over.
        if (QString::fromLatin1(c.LangId) == u"1130" &&
            QFileInfo::exists(QStringLiteral("/usr/share/hunspell/yo_NG.dic")))
            continue;
        // A new folder for each case keeps the glossary and the settings file of one case from
        // reaching the next.
        TempDir dir;
        const QString home = dir.File(QStringLiteral("home"));
        const QString glossary = home + QStringLiteral("/oblu-lang-editor/glossary.sqlite");
        TToolSetup setup;
        // Sends the tool to a data folder inside the temporary one, so that a glossary of the
        // person running the tests cannot change the result.
        setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + home};
        QDir().mkpath(home + QStringLiteral("/oblu-lang-editor"));
        if (c.Glossary == gTerms) {
            WriteBytes(dir.File(QStringLiteral("terms.csv")), "source,target\nFolder,Ordner\n");
            // Builds the glossary with the tool's own import, under the same setup, so that it
            // lands where "check" will look. The term agrees with the translation written below
            // (Folder, Ordner), which keeps the warning count at 0.
            ASSERT_EQ(RunTool({QStringLiteral("glossary"), QStringLiteral("import"),
                               dir.File(QStringLiteral("terms.csv")), QStringLiteral("--target-language"),
                               QStringLiteral("de")},
                              setup)
                          .ExitCode,
                      0);
        } else if (c.Glossary == gBroken) {
            WriteBytes(glossary, "these bytes are no database of terms, nor of anything else\n");
        }
        const QString tmpl = dir.File(QStringLiteral("OBLU-English.lng"));
        const QString file = dir.File(QStringLiteral("German.lng"));
        WriteBytes(tmpl, "[File]\r\nLangId=1033\r\n[Common]\r\nFolder=Folder\r\n");
        // For an empty LangId the whole line is left out, rather than written without a value, so
        // the file really does not say its language.
        const QByteArray langId = *c.LangId ? QByteArray("LangId=") + c.LangId + "\r\n" : QByteArray();
        WriteBytes(file, "[File]\r\n" + langId + "[Common]\r\nFolder=Ordner\r\n");
        if (*c.Settings)
            WriteBytes(dir.File(QStringLiteral("oblu-checks.ini")), c.Settings);
        // Shared by the text, JSON and SARIF runs, so that the three reports describe the same
        // check and can be held against each other.
        const QStringList check =
            QStringList{QStringLiteral("check"), file, QStringLiteral("--template"), tmpl} + c.Options;

        const TToolRun text = RunTool(check, setup);
        EXPECT_EQ(text.ExitCode, c.ExitCode) << text.Out.toStdString() << text.Err.toStdString();
        // Skipping empty parts removes the one after the last line break. Otherwise takeLast()
        // below would return that instead of the summary.
        QStringList lines = text.Out.split(u'\n', Qt::SkipEmptyParts);
        // Has to be an ASSERT: takeLast() must not be called on an empty list.
        ASSERT_FALSE(lines.isEmpty());
        // The counts come last, untouched by what did not run.
        EXPECT_EQ(lines.takeLast(), file + QStringLiteral(": 1 entry, 0 errors, 0 warnings"));
        // Covers both a check that is turned off and one that ran. Nothing may be said on either
        // stream, and there is no line to look for in the other formats.
        if (c.Line.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << text.Out.toStdString();
            EXPECT_FALSE(text.Err.contains(QStringLiteral("not checked"))) << text.Err.toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << text.Out.toStdString();
        EXPECT_TRUE(lines[0].startsWith(file + QStringLiteral(": ") + c.Line)) << lines[0].toStdString();
        // Said once: the text report's line is not repeated on standard error.
        EXPECT_FALSE(text.Err.contains(QStringLiteral("not checked"))) << text.Err.toStdString();
        // Takes what follows the last "[" and removes the closing bracket, so "... its language
        // [spelling]" gives "spelling". Counting from the end keeps a bracket earlier in the line
        // from mattering.
        const QString id = lines[0].section(u'[', -1).chopped(1);
        const QString severity = c.ExitCode == 2 ? QStringLiteral("error") : QStringLiteral("warning");
        // Splits at ": ", skips the path and the severity, and keeps the rest with its own colons.
        // "<path>: error: spelling was not checked: the file does not say its language [spelling]"
        // becomes "spelling was not checked: the file does not say its language". The JSON and
        // SARIF messages must equal this text, without the id.
        const QString message = lines[0].section(QStringLiteral(": "), 2).section(QStringLiteral(" ["), 0, 0);

        const TToolRun json = RunTool(check + QStringList{QStringLiteral("--json")}, setup);
        EXPECT_EQ(json.ExitCode, c.ExitCode);
        const QJsonArray skipped = QJsonDocument::fromJson(json.OutBytes)
                                       .object()[QStringLiteral("files")][0][QStringLiteral("skippedChecks")]
                                       .toArray();
        ASSERT_EQ(skipped.size(), 1) << json.Out.toStdString();
        EXPECT_EQ(skipped[0][QStringLiteral("check")].toString(), id);
        EXPECT_EQ(skipped[0][QStringLiteral("severity")].toString(), severity);
        EXPECT_EQ(skipped[0][QStringLiteral("message")].toString(), message);
        // Standard output is the document: the line goes to standard error.
        EXPECT_TRUE(json.Err.contains(message)) << json.Err.toStdString();

        const TToolRun sarif = RunTool(check + QStringList{QStringLiteral("--format=sarif")}, setup);
        EXPECT_EQ(sarif.ExitCode, c.ExitCode);
        const QJsonObject run =
            QJsonDocument::fromJson(sarif.OutBytes).object()[QStringLiteral("runs")][0].toObject();
        const QJsonObject invocation = run[QStringLiteral("invocations")][0].toObject();
        // The exit code here is 0 or 2, so this flag is false exactly when a check named on the
        // command line could not run.
        EXPECT_EQ(invocation[QStringLiteral("executionSuccessful")].toBool(), c.ExitCode == 0);
        const QJsonArray notifications = invocation[QStringLiteral("toolExecutionNotifications")].toArray();
        ASSERT_EQ(notifications.size(), 1) << sarif.Out.toStdString();
        EXPECT_EQ(notifications[0][QStringLiteral("level")].toString(), severity);
        EXPECT_EQ(notifications[0][QStringLiteral("message")][QStringLiteral("text")].toString(), message);
        const QJsonObject rule = notifications[0][QStringLiteral("associatedRule")].toObject();
        EXPECT_EQ(rule[QStringLiteral("id")].toString(), id);
        const QJsonArray rules =
            run[QStringLiteral("tool")][QStringLiteral("driver")][QStringLiteral("rules")].toArray();
        // The notification refers to its rule by id and by index. Looking the index up in the
        // driver's rules shows that both mean the same rule, and that a check has a rule even when
        // it did not run.
        EXPECT_EQ(rules[rule[QStringLiteral("index")].toInt()][QStringLiteral("id")].toString(), id);
        // The notification keeps to the shape review tools read.
        if (QProcess::execute(QStringLiteral("python3"),
                              {QStringLiteral("-c"), QStringLiteral("import jsonschema")}) == 0) {
            // Reached only if python3 can import jsonschema. Elsewhere the schema is not tested
            // and the case passes on the assertions above.
            WriteBytes(dir.File(QStringLiteral("log.sarif")), sarif.OutBytes);
            QProcess python;
            // Merged so that the failure message below shows what the script wrote to standard
            // error too.
            python.setProcessChannelMode(QProcess::MergedChannels);
            python.start(QStringLiteral("python3"),
                         {QStringLiteral(OBLU_SOURCE_DIR "/tests/cli/validate-sarif.py"),
                          dir.File(QStringLiteral("log.sarif"))});
            // Waits up to 60 seconds. It also returns false if the process could not start, so the
            // exit code is read only after a real end.
            ASSERT_TRUE(python.waitForFinished(60000));
            EXPECT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
        }
    }
}

// Runs one unchanged project under several options. The four findings stay the same throughout;
// only the selection and the exit status move.
TEST(LangToolChecks, WarningsNameTheCheckAndExitZeroUnlessAskedTo)
{
    const TProject project;
    const TToolRun run = project.Check();
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The findings come in file order and Apply is absent. For Help only the template's missing
    // URL is reported, not the other URL that the translation has in its place.
    EXPECT_EQ(
        WarningLines(run.Out),
        (QStringList{
            "Common\\Browse: ends without punctuation where the template ends with '...' [end-punctuation]",
            "Common\\Cancel: is the same as the template [unchanged]",
            "Common\\Files: holds a double space [double-space]",
            "Common\\Help: URL https://oblu.org/help is missing [urls]",
        }))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("German.lng:5: warning: Common\\Browse:")))
        << "with its line";
    EXPECT_TRUE(run.Out.contains(QStringLiteral(": 5 entries, 0 errors, 4 warnings")));

    EXPECT_EQ(project.Check({QStringLiteral("--warnings-as-errors")}).ExitCode, 1);
    // Naming checks replaces the default set instead of adding to it: only Cancel (unchanged) and
    // Help (urls) remain.
    const TToolRun only = project.Check({QStringLiteral("--checks"), QStringLiteral("unchanged,urls")});
    EXPECT_EQ(WarningLines(only.Out).size(), 2) << only.Out.toStdString();
    // The complement of the run before: Browse and Files remain. The names are separated by a
    // space here and by a comma above, so both forms are covered.
    const TToolRun without = project.Check({QStringLiteral("--no-checks"), QStringLiteral("unchanged urls"),
                                            QStringLiteral("--warnings-as-errors")});
    EXPECT_EQ(WarningLines(without.Out).size(), 2) << without.Out.toStdString();
    EXPECT_EQ(without.ExitCode, 1);
    // With every check off there is no warning left to be raised to an error, so the option alone
    // does not fail the run.
    EXPECT_EQ(project
                  .Check({QStringLiteral("--no-checks"), QStringLiteral("all"),
                          QStringLiteral("--warnings-as-errors")})
                  .ExitCode,
              0);

    // One valid name beside the unknown one does not rescue the run. An unknown name on the
    // command line ends with 2, whereas the settings file in the next test only gets a message.
    const TToolRun unknown = project.Check({QStringLiteral("--checks"), QStringLiteral("numbers,nonsense")});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("nonsense"))) << unknown.Err.toStdString();
}

TEST(LangToolChecks, TheProjectFileAboveChoosesChecksKeepsWordsAndExemptsEntries)
{
    const TProject project;
    // Lies one folder above the language file, so it has to be found by going upwards. Each
    // section silences one finding: Disable the double space in Files, Words the unchanged Cancel,
    // and Ignore the URL in Help. The key is written in lower case while the entry is Common\Help,
    // so the match must not depend on case.
    WriteBytes(project.Dir.File(QStringLiteral("translations/oblu-checks.ini")),
               "; the project's checks\n"
               "[Checks]\nDisable=double-space, made-up\n"
               "[Kept]\nWords=Cancel\n"
               "[Ignore]\ncommon\\help=urls\n");
    const TToolRun run = project.Check();
    EXPECT_EQ(WarningLines(run.Out), (QStringList{"Common\\Browse: ends without punctuation where the "
                                                  "template ends with '...' [end-punctuation]"}))
        << run.Out.toStdString();
    // A name in the file that is no check is said, and the rest still counts.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("made-up"))) << run.Err.toStdString();
    // The command line comes after the file.
    const TToolRun again = project.Check({QStringLiteral("--checks"), QStringLiteral("double-space")});
    // The one finding is the double space in Files, which the settings file had turned off. Browse
    // no longer appears because --checks names only double-space.
    EXPECT_EQ(WarningLines(again.Out).size(), 1) << again.Out.toStdString();
    // A settings file nearer to the language file wins.
    WriteBytes(project.Dir.File(QStringLiteral("translations/sub/oblu-checks.ini")),
               "[Checks]\nDisable=all\n");
    // The file in translations alone would still let the Browse warning through, as seen above, so
    // an empty list shows that the one in sub was read.
    EXPECT_TRUE(WarningLines(project.Check().Out).isEmpty());
}

TEST(LangToolChecks, JsonCarriesTheCheckAndSarifHasARulePerCheck)
{
    const TProject project;
    const TToolRun json = project.Check({QStringLiteral("--json")});
    const QJsonArray entries = QJsonDocument::fromJson(json.Out.toUtf8())
                                   .object()[QStringLiteral("files")]
                                   .toArray()[0]
                                   .toObject()[QStringLiteral("entries")]
                                   .toArray();
    // Only entries with a finding are listed: the file has five, and Apply is not among them. The
    // ASSERT also guards the access to entries[0].
    ASSERT_EQ(entries.size(), 4) << json.Out.toStdString();
    const QJsonObject first = entries[0].toObject();
    EXPECT_EQ(first[QStringLiteral("check")].toString(), QStringLiteral("end-punctuation"));
    EXPECT_EQ(first[QStringLiteral("severity")].toString(), QStringLiteral("warning"));
    // The entry's own state is valid: the warning comes from a quality check, named in "check",
    // and not from the state of the translation.
    EXPECT_EQ(first[QStringLiteral("stateName")].toString(), QStringLiteral("valid"));
    EXPECT_EQ(first[QStringLiteral("message")].toString(),
              QStringLiteral("ends without punctuation where the template ends with '...'"));

    const TToolRun sarif = project.Check({QStringLiteral("--format"), QStringLiteral("sarif")});
    const QJsonObject run =
        QJsonDocument::fromJson(sarif.Out.toUtf8()).object()[QStringLiteral("runs")].toArray()[0].toObject();
    const QJsonArray rules =
        run[QStringLiteral("tool")][QStringLiteral("driver")][QStringLiteral("rules")].toArray();
    // Keeps the order of the rules array, because the position of an id in this list is compared
    // with ruleIndex below.
    QStringList ids;
    for (const QJsonValue &rule : rules)
        ids.append(rule[QStringLiteral("id")].toString());
    // spelling and not-translated have no result in this run, so their presence shows that rules
    // are listed without regard to what was found.
    for (const char *id :
         {"unchanged", "double-space", "urls", "end-punctuation", "spelling", "not-translated"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
    for (const QJsonValue &result : run[QStringLiteral("results")].toArray()) {
        const QString ruleId = result[QStringLiteral("ruleId")].toString();
        // indexOf() gives -1 for an id that has no rule, which cannot equal a missing ruleIndex,
        // read as 0. Both a wrong index and an unknown rule therefore fail here.
        EXPECT_EQ(ids.indexOf(ruleId), result[QStringLiteral("ruleIndex")].toInt());
        EXPECT_EQ(result[QStringLiteral("level")].toString(), QStringLiteral("warning"))
            << ruleId.toStdString();
    }
    // The loop above would pass without testing anything if there were no results, so their number
    // is checked as well.
    EXPECT_EQ(run[QStringLiteral("results")].toArray().size(), 4);
}

// Each resource sets up one rule: a text not to be translated, a "$" placeholder, two numbered
// arguments, plain markup, markup inside CDATA, an exemption by tools:ignore, and plural forms
// with the two quantities of English.
const QByteArray kAndroidTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<resources xmlns:tools=\"http://schemas.android.com/tools\">\n"
    "    <string name=\"app_name\" translatable=\"false\">Nimbo</string>\n"
    "    <string name=\"improve\">Help improve ${app_name}</string>\n"
    "    <string name=\"progress\">%1$s of %2$d files</string>\n"
    "    <string name=\"bold\"><b>Note</b>: saved.</string>\n"
    "    <string name=\"html\"><![CDATA[<b>Bold</b> text]]></string>\n"
    "    <string name=\"end\" tools:ignore=\"end-punctuation\">Done.</string>\n"
    "    <plurals name=\"songs\">\n"
    "        <item quantity=\"one\">%d song</item>\n"
    "        <item quantity=\"other\">%d songs</item>\n"
    "    </plurals>\n"
    "</resources>\n";

TEST(LangToolChecks, AndroidFindingsSayWhatDiffersAndNeedNoUnusedRows)
{
    TempDir dir;
    QDir().mkpath(dir.File(QStringLiteral("values")));
    // values-ru is Android's folder name for Russian resources. Nothing inside the XML below
    // states the language.
    QDir().mkpath(dir.File(QStringLiteral("values-ru")));
    const QString tmpl = dir.File(QStringLiteral("values/strings.xml"));
    const QString file = dir.File(QStringLiteral("values-ru/strings.xml"));
    WriteBytes(tmpl, kAndroidTemplate);
    // improve only moves its placeholder and is correct. progress loses %2$d, bold loses its tags,
    // html opens <b> without closing it, and end drops the full stop that its exemption covers.
    // songs has few and many, which the template lacks, and no "other".
    WriteBytes(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<resources>\n"
                     "    <string name=\"app_name\">Нимбо</string>\n"
                     "    <string name=\"improve\">${app_name}: помогите улучшить</string>\n"
                     "    <string name=\"progress\">%1$s файлов</string>\n"
                     "    <string name=\"bold\">Заметка: сохранено.</string>\n"
                     "    <string name=\"html\"><![CDATA[<b>Жирный текст]]></string>\n"
                     "    <string name=\"end\">Готово</string>\n"
                     "    <plurals name=\"songs\">\n"
                     "        <item quantity=\"one\">%d песня</item>\n"
                     "        <item quantity=\"few\">%d песни</item>\n"
                     "        <item quantity=\"many\">%d песен</item>\n"
                     "    </plurals>\n"
                     "</resources>\n");
    const TToolRun run = RunTool({QStringLiteral("check"), file, QStringLiteral("--template"), tmpl});
    const QString out = run.Out;
    // The "$" of an Android value is no link, and Russian needs no "other".
    EXPECT_FALSE(out.contains(QStringLiteral("improve"))) << out.toStdString();
    // Also shows that the quantities few and many are not reported as unused, although the
    // template has no such items.
    EXPECT_FALSE(out.contains(QStringLiteral("songs"))) << out.toStdString();
    // The line break right after the message is part of the comparison: these errors carry no
    // check id in brackets, unlike the translatable-false warning below.
    EXPECT_TRUE(out.contains(QStringLiteral("error: General\\progress: argument %2$d is missing\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("error: General\\bold: tag <b> is missing\n")))
        << out.toStdString();
    // the markup of a CDATA section is markup too
    EXPECT_TRUE(out.contains(QStringLiteral("error: General\\html: tag <b> is not closed\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("warning: General\\app_name: is translated, though the template "
                                            "marks it translatable=\"false\" [translatable-false]")))
        << out.toStdString();
    // tools:ignore of the template's resource exempts it.
    EXPECT_FALSE(out.contains(QStringLiteral("General\\end"))) << out.toStdString();
    // Six strings and the three plural items of the translation make nine entries. The errors are
    // progress, bold and html; the warning is app_name.
    EXPECT_TRUE(out.contains(QStringLiteral(": 9 entries, 3 errors, 1 warning"))) << out.toStdString();
    // The three errors fail the check by themselves; --warnings-as-errors is not given.
    EXPECT_EQ(run.ExitCode, 1);
}

} // namespace
