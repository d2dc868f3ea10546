// oblu-lang-tool as one step of a pipeline, through the executable: findings
// a problem matcher reads, the SARIF review tools take, standard streams as
// input and output, failed writes, the order of the two streams, and results
// pinned against the environment's locale and code page.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

// These names are relative on purpose: the tool prints a file as it was named on the command line,
// and the expected findings below start with exactly these strings. They resolve only in a run
// whose working folder is the fixture folder, which InFixtures sets up.
const QString kOld = QStringLiteral("nimbo-old-with-errors.lng");
const QString kComplete = QStringLiteral("nimbo-complete-with-warning.lng");
const QString kNoFit = QStringLiteral("fits-no-template.lng");
const QString kAndroid = QStringLiteral("android-laid-out-by-hand.xml");

QString NimboTemplate()
{
    return CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
}

// The setup is taken by value, so a caller can add input, environment or stream settings and reuse
// its own copy. Whatever WorkingFolder the caller put in is replaced by the fixture folder, so
// that relative names resolve.
TToolRun InFixtures(const QStringList &arguments, TToolSetup setup = {})
{
    setup.WorkingFolder = CliFixture({});
    return RunTool(arguments, setup);
}

QJsonObject ParseObject(const QString &text)
{
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one. On text that is no JSON the failure is recorded and an empty object comes back,
    // so the caller's lookups give defaults instead of crashing.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// UTF-16 LE with its mark, as the .lng writer produces it.
QString Utf16Text(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two bytes of the mark are skipped and the rest is counted in 16-bit units: FF FE 41 00
    // is four bytes, so (4 - 2) / 2 = 1 unit, "A". The units are read in the host's byte order,
    // which has to be little-endian for this to hold.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

} // namespace

// An entry the translation lacks has no line of its own: "FILE: error:".
// Android files point at the line of the element's start tag.
TEST(LangToolFindings, LineOnlyWhereTheFileHasTheEntry)
{
    // The fixture is checked against a template it was not made for, which gives both kinds of
    // finding in one run: a key that only the template has, and a key that only the file has.
    const TToolRun missing = InFixtures({QStringLiteral("check"), kComplete, QStringLiteral("--template"),
                                         CliData() + QStringLiteral("/Other-English.lng")});
    EXPECT_EQ(missing.ExitCode, 1);
    // The leading line break ties the match to the start of a line, and "lng: error" leaves no
    // room for a line number, so a finding printed with an invented line would fail here.
    EXPECT_TRUE(missing.Out.contains(
        QStringLiteral("\nnimbo-complete-with-warning.lng: error: Player\\Play: Key is not translated\n")))
        << missing.Out.toStdString();
    EXPECT_TRUE(missing.Out.contains(QStringLiteral(
        "\nnimbo-complete-with-warning.lng:13: warning: frmSettings\\Caption: Key is unused\n")));

    const TToolRun android = InFixtures({QStringLiteral("check"), kAndroid, QStringLiteral("--template"),
                                         CliData() + QStringLiteral("/Plugin-Nimbo-English.xml")});
    EXPECT_EQ(android.ExitCode, 1);
    EXPECT_EQ(
        android.Out,
        QStringLiteral("android-laid-out-by-hand.xml:8: error: General\\Common_OK: Key is not translated\n"
                       "android-laid-out-by-hand.xml:6: warning: General\\Common_Old: Key is unused\n"
                       "android-laid-out-by-hand.xml: 2 entries, 1 error, 1 warning\n"));
}

// The shape review tools rely on: the SARIF version and schema, one rule per
// validation state, and results that name their rule, level, message and a
// location with a start line (line 1 for an entry of a section the file lacks).
TEST(LangToolSarif, ResultsCarryTheirRuleLevelMessageAndLocation)
{
    const QString absoluteOld = CliFixture(kOld);
    // One readable file is passed under a relative and an absolute name to see both URI forms, and
    // a third name does not exist. That last one raises the exit code from 1 for findings to 2,
    // yet the report must still be complete JSON on standard output.
    const TToolRun run =
        InFixtures({QStringLiteral("check"), QStringLiteral("--format"), QStringLiteral("sarif"), kOld,
                    absoluteOld, QStringLiteral("missing.lng"), QStringLiteral("--data"), CliData()});
    EXPECT_EQ(run.ExitCode, 2);
    const QJsonObject sarif = ParseObject(run.Out);
    EXPECT_EQ(sarif.value(QStringLiteral("version")).toString(), QStringLiteral("2.1.0"));
    EXPECT_TRUE(
        sarif.value(QStringLiteral("$schema")).toString().endsWith(QStringLiteral("sarif-2.1.0.json")));
    const QJsonArray runs = sarif.value(QStringLiteral("runs")).toArray();
    // This has to be an ASSERT, as the next line takes element 0.
    ASSERT_EQ(runs.size(), 1);
    const QJsonObject theRun = runs[0].toObject();
    const QJsonObject driver =
        theRun.value(QStringLiteral("tool")).toObject().value(QStringLiteral("driver")).toObject();
    EXPECT_EQ(driver.value(QStringLiteral("name")).toString(), QStringLiteral("oblu-lang-tool"));
    EXPECT_EQ(driver.value(QStringLiteral("version")).toString(), QStringLiteral("1.85.187"));

    const QJsonArray rules = driver.value(QStringLiteral("rules")).toArray();
    // The ids are kept in the order of the rules array because each result refers back to them by
    // position through its ruleIndex.
    QStringList ruleIds;
    for (const QJsonValue &rule : rules) {
        const QJsonObject object = rule.toObject();
        ruleIds << object.value(QStringLiteral("id")).toString();
        EXPECT_FALSE(object.value(QStringLiteral("shortDescription"))
                         .toObject()
                         .value(QStringLiteral("text"))
                         .toString()
                         .isEmpty());
    }
    // Only the first five ids are pinned in place. Further rules may follow them in any order, and
    // "read-in-part" merely has to be among them.
    EXPECT_EQ(
        ruleIds.mid(0, 5),
        (QStringList{QStringLiteral("not-translated"), QStringLiteral("not-translated-completely"),
                     QStringLiteral("unused"), QStringLiteral("link"), QStringLiteral("macros-differ")}));
    EXPECT_TRUE(ruleIds.contains(QStringLiteral("read-in-part")));

    const QJsonArray results = theRun.value(QStringLiteral("results")).toArray();
    // The missing file adds no result, it shows up as a notification further down. A wrong count
    // stops the test here, before the fixed indexes into the collected list are used.
    ASSERT_EQ(results.size(), 10); // five per readable file
    QStringList seen;
    for (const QJsonValue &value : results) {
        const QJsonObject result = value.toObject();
        const QString ruleId = result.value(QStringLiteral("ruleId")).toString();
        // The default of -1 makes an absent ruleIndex fail the range check. With the usual default
        // of 0 it would pass as a reference to the first rule.
        const int ruleIndex = result.value(QStringLiteral("ruleIndex")).toInt(-1);
        ASSERT_TRUE(ruleIndex >= 0 && ruleIndex < ruleIds.size());
        EXPECT_EQ(ruleIds[ruleIndex], ruleId);
        const QString level = result.value(QStringLiteral("level")).toString();
        // Among the findings of this fixture only unused keys are warnings, so the expected level
        // follows from the rule id alone.
        EXPECT_EQ(level, ruleId == u"unused" ? QStringLiteral("warning") : QStringLiteral("error"));
        const QString text =
            result.value(QStringLiteral("message")).toObject().value(QStringLiteral("text")).toString();
        const QJsonObject physical = result.value(QStringLiteral("locations"))
                                         .toArray()
                                         .first()
                                         .toObject()
                                         .value(QStringLiteral("physicalLocation"))
                                         .toObject();
        const QString uri = physical.value(QStringLiteral("artifactLocation"))
                                .toObject()
                                .value(QStringLiteral("uri"))
                                .toString();
        const int startLine =
            physical.value(QStringLiteral("region")).toObject().value(QStringLiteral("startLine")).toInt();
        // Each result becomes one string so that a failed comparison shows all its parts. The rule
        // id and message go in with a single arg call, so a percent sign followed by a digit in
        // either is not taken for another placeholder.
        seen << QStringLiteral("%1 %2 %3 %4").arg(uri).arg(startLine).arg(ruleId, text);
    }
    // A relative name stays relative, an absolute one becomes a file: URI.
    const QString absoluteUri = QStringLiteral("file://") + absoluteOld;
    // Results follow the order of the arguments: indexes 0 to 4 belong to the relative name, 5 to
    // 9 to the absolute one.
    EXPECT_EQ(seen.first(), QStringLiteral("nimbo-old-with-errors.lng 8 not-translated-completely "
                                           "Common\\Choice: Key is not translated completely"));
    EXPECT_EQ(seen[1],
              QStringLiteral("nimbo-old-with-errors.lng 9 not-translated Common\\OK: Key is not translated"));
    // Index 7 is the third finding of the second file (5 + 2). The absolute path starts with a
    // slash, so the expected URI has three after "file:".
    EXPECT_EQ(seen[7],
              absoluteUri + QStringLiteral(" 13 macros-differ frmSettings\\Found: Required macros was not "
                                           "specified"));

    // The file that could not be read is a notification of a failed run.
    const QJsonObject invocation = theRun.value(QStringLiteral("invocations")).toArray().first().toObject();
    // The default is true, so a report that leaves the property out fails as well as one that
    // claims success.
    EXPECT_FALSE(invocation.value(QStringLiteral("executionSuccessful")).toBool(true));
    const QJsonArray notifications = invocation.value(QStringLiteral("toolExecutionNotifications")).toArray();
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_TRUE(notifications[0]
                    .toObject()
                    .value(QStringLiteral("message"))
                    .toObject()
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("missing.lng")));

    // An entry the file lacks is placed on line 1.
    const TToolRun lacking =
        InFixtures({QStringLiteral("check"), kComplete, QStringLiteral("--format=sarif"),
                    QStringLiteral("--template"), CliData() + QStringLiteral("/Other-English.lng")});
    // The raw text is searched, with the line break as part of the match. Without it "startLine":
    // 13 would match too, as it begins with the same characters.
    EXPECT_TRUE(lacking.Out.contains(QStringLiteral("\"startLine\": 1\n"))) << lacking.Out.toStdString();
}

TEST(LangToolReportFormats, FormatOptionAndItsShortForm)
{
    // Every variant below adds its options to this one command, so a difference in output can come
    // only from the format options.
    const QStringList base{QStringLiteral("check"), kComplete, QStringLiteral("--data"), CliData()};
    const TToolRun text = InFixtures(base + QStringList{QStringLiteral("--format"), QStringLiteral("text")});
    // Naming the text format must change nothing against giving no format at all.
    EXPECT_EQ(text.Out, InFixtures(base).Out);
    const TToolRun json = InFixtures(base + QStringList{QStringLiteral("--format=json")});
    EXPECT_EQ(json.Out, InFixtures(base + QStringList{QStringLiteral("--json")}).Out);
    // The JSON report carries its version as a number. A version written as a string, or none,
    // would read as 0 here.
    EXPECT_EQ(ParseObject(json.Out).value(QStringLiteral("version")).toInt(), 1);

    struct Case {
        QStringList extra;
        QString message;
    };
    // The second case asks for JSON both ways. The two options agree and are still refused, so the
    // check is on both being given and not on their values.
    const Case cases[] = {
        {{QStringLiteral("--format"), QStringLiteral("xml")}, QStringLiteral("unknown report format 'xml'")},
        {{QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--json")},
         QStringLiteral("--json and --format cannot both be given")},
    };
    // Exit 2 keeps a wrong command line apart from exit 1, which stands for findings.
    for (const Case &c : cases) {
        const TToolRun run = InFixtures(base + c.extra);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
    }
}

// "-" reads standard input; whether it is a .lng or an .xml shows in its
// content. Findings name it "<stdin>".
TEST(LangToolStandardStreams, DashReadsStandardInputByItsContent)
{
    TToolSetup lng;
    lng.Input = ReadBytes(CliFixture(kOld));
    // The same file read by name serves as the reference, so the test needs no copy of the
    // findings and stays right when the fixture changes.
    const TToolRun fromFile =
        InFixtures({QStringLiteral("check"), kOld, QStringLiteral("--data"), CliData()});
    const TToolRun fromInput =
        InFixtures({QStringLiteral("check"), QStringLiteral("-"), QStringLiteral("--data"), CliData()}, lng);
    EXPECT_EQ(fromInput.ExitCode, 1);
    QString expected = fromFile.Out;
    // The name is replaced wherever it occurs, in the findings and in the summary line alike.
    // Apart from it the two outputs have to be equal to the last character.
    expected.replace(kOld, QStringLiteral("<stdin>"));
    EXPECT_EQ(fromInput.Out, expected);

    TToolSetup xml;
    xml.Input = ReadBytes(CliFixture(kAndroid));
    const TToolRun android =
        InFixtures({QStringLiteral("check"), QStringLiteral("-"), QStringLiteral("--template"),
                    CliData() + QStringLiteral("/Plugin-Nimbo-English.xml")},
                   xml);
    EXPECT_TRUE(android.Out.startsWith(QStringLiteral("<stdin>:8: error: General\\Common_OK:")))
        << android.Out.toStdString() << android.Err.toStdString();

    const TToolRun templates = InFixtures(
        {QStringLiteral("templates"), QStringLiteral("-"), QStringLiteral("--data"), CliData()}, lng);
    // The output is compared whole, so nothing but this one tab-separated line may be printed.
    EXPECT_EQ(templates.Out, QStringLiteral("Plugin-Nimbo-English.lng\tOBLU for Windows Localizations\t4\n"));
}

// "-o -" and "-o /dev/stdout" send the file to standard output (and nothing
// else: no status line); standard input without -o goes there too. A device
// is written in place, where the safe save finds no folder to work in.
TEST(LangToolStandardStreams, OutputToStandardOutputOrADevice)
{
    // The file written by an ordinary save is the reference for this test: every way to standard
    // output has to give the same bytes.
    TempDir dir;
    const QStringList upgrade{QStringLiteral("upgrade"), CliFixture(kOld), QStringLiteral("--template"),
                              NimboTemplate()};
    const TToolRun toFile =
        RunTool(upgrade + QStringList{QStringLiteral("-o"), dir.File(QStringLiteral("out.lng"))});
    // Without this file there is nothing to compare with, so the test stops here.
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err.toStdString();
    const QByteArray written = ReadBytes(dir.File(QStringLiteral("out.lng")));
    // This shows that the reference holds real content in UTF-16 with CRLF line ends. Two empty
    // outputs would otherwise count as equal below.
    EXPECT_TRUE(Utf16Text(written).contains(QStringLiteral("[frmSettings]\r\n")));

    for (const QString &target : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
        SCOPED_TRACE(target.toStdString());
        const TToolRun run = RunTool(upgrade + QStringList{QStringLiteral("-o"), target});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // OutBytes is used instead of Out because the file is UTF-16, and a status line or a
        // changed line end would show as a difference in the raw bytes.
        EXPECT_EQ(run.OutBytes, written);
        // The status line must not move to standard error either.
        EXPECT_EQ(run.Err, QString());
    }

    TToolSetup input;
    input.Input = ReadBytes(CliFixture(kOld));
    // There is no file to write back to when the input is a stream, so without -o the result goes
    // to standard output.
    const TToolRun piped = RunTool(
        {QStringLiteral("upgrade"), QStringLiteral("-"), QStringLiteral("--template"), NimboTemplate()},
        input);
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err.toStdString();
    EXPECT_EQ(piped.OutBytes, written);

    const TToolRun exported = RunTool(
        {QStringLiteral("export-errors"), CliFixture(kOld), QStringLiteral("--template"), NimboTemplate(),
         QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("csv")});
    EXPECT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    // The line break in front proves that the row starts a line, and endsWith that no status line
    // follows the last row.
    EXPECT_TRUE(exported.Out.endsWith(QStringLiteral("\r\n\"Common\\OK\",\"OK\"\r\n")))
        << exported.Out.toStdString();

    // Unlike standard output, this device leaves the output stream free, so the status line is
    // expected again.
    const TToolRun device = RunTool(upgrade + QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")});
    EXPECT_EQ(device.ExitCode, 0) << device.Err.toStdString();
    EXPECT_TRUE(device.Out.endsWith(QStringLiteral("saved to /dev/null\n")));
}

// A write the system refuses is an error, on either stream, whatever the
// command would have returned.
TEST(LangToolStandardStreams, FailedWriteIsAnErrorWithExitTwo)
{
    // On Linux this device opens normally and refuses each write as if the disk were full. Systems
    // without it skip the test.
    const QString fullDisk = QStringLiteral("/dev/full");
    if (!QFile::exists(fullDisk))
        GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char *name;
        QStringList arguments;
        // Tells which stream is sent to the full device, and so whether the error message can
        // still be read from the other one.
        bool stdoutFails;
    };
    // The cases go through different ways of printing: findings, a report, the version and help
    // texts, and the bytes of a saved file. Each has to notice that its output was lost.
    const Case cases[] = {
        {"check text", {QStringLiteral("check"), kComplete, QStringLiteral("--data"), CliData()}, true},
        {"check sarif",
         {QStringLiteral("check"), kComplete, QStringLiteral("--data"), CliData(),
          QStringLiteral("--format=sarif")},
         true},
        {"version", {QStringLiteral("--version")}, true},
        {"help", {QStringLiteral("--help")}, true},
        {"file to standard output",
         {QStringLiteral("upgrade"), kOld, QStringLiteral("--template"), NimboTemplate(),
          QStringLiteral("-o"), QStringLiteral("-")},
         true},
        // Exits 1 otherwise; its message goes to standard error.
        {"message on standard error",
         {QStringLiteral("templates"), kNoFit, QStringLiteral("--data"), CliData()},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The conditional below yields one of two members as the target of the assignment, so
        // exactly one stream goes to the full device and the other keeps its default.
        TToolSetup setup;
        (c.stdoutFails ? setup.OutputFile : setup.ErrorFile) = fullDisk;
        const TToolRun run = InFixtures(c.arguments, setup);
        EXPECT_EQ(run.ExitCode, 2);
        // When standard error is the stream that fails, its message is lost with it and the exit
        // code is the only sign left.
        if (c.stdoutFails) {
            EXPECT_TRUE(
                run.Err.startsWith(QStringLiteral("oblu-lang-tool: write error on standard output: ")))
                << run.Err.toStdString();
        }
    }
}

// With both streams on one pipe, an error shows up where it happened:
// after the findings of the files before it, before those after it.
TEST(LangToolStandardStreams, StandardOutputGoesOutBeforeEachError)
{
    // Merging sends both streams into run.Out in the order they were written. With separate pipes
    // that order could not be seen.
    TToolSetup merged;
    merged.MergeChannels = true;
    const TToolRun run = InFixtures({QStringLiteral("check"), kComplete, QStringLiteral("missing.lng"),
                                     kComplete, QStringLiteral("--data"), CliData()},
                                    merged);
    EXPECT_EQ(run.ExitCode, 2);
    // The same fixture stands before and after the missing file, so this summary has to appear
    // twice, once on each side of the error.
    const QString summary =
        QStringLiteral("nimbo-complete-with-warning.lng: 6 entries, 0 errors, 1 warning\n");
    const qsizetype error =
        run.Out.indexOf(QStringLiteral("oblu-lang-tool: Cannot open file \"missing.lng\""));
    // A result of -1 means that the error was not found, and the sum below would then be
    // meaningless.
    ASSERT_GE(error, 0) << run.Out.toStdString();
    // The first summary has to end exactly where the error begins, with nothing between them. Were
    // standard output held back until exit, the error would come first and the summary would not
    // be found at this position.
    EXPECT_EQ(run.Out.indexOf(summary), error - summary.size());
    // The last file is still checked after the error, and its summary is the end of the output.
    EXPECT_TRUE(run.Out.endsWith(summary));
}

// Under a Turkish locale "TITLE" is not "Title" (dotless i), so the same file
// gives other results; --locale pins the comparison either way.
TEST(LangToolPinnedEnvironment, LocaleOptionOverridesTheEnvironment)
{
    // The two endings tell how keys were compared. If TITLE matches Title there are 2 entries and
    // no findings. If not, the file's TITLE is an unused key of its own and the count rises to 3,
    // with one error and one warning.
    const QString sameKey = QStringLiteral("title-upper-case.lng: 2 entries, 0 errors, 0 warnings\n");
    const QString twoKeys = QStringLiteral("title-upper-case.lng: 3 entries, 1 error, 1 warning\n");
    struct Case {
        const char *environment;
        QStringList options;
        QString outEnd;
    };
    // The first three cases show that the environment decides when no option is given. The others
    // set the option against it in both directions and in several spellings: en_US, C, and tr-TR
    // with a hyphen.
    const Case cases[] = {
        {"LANG=en_US.UTF-8", {}, sameKey},
        {"LANG=tr_TR.UTF-8", {}, twoKeys},
        {"LC_ALL=tr_TR.UTF-8", {}, twoKeys},
        {"LANG=tr_TR.UTF-8", {QStringLiteral("--locale"), QStringLiteral("en_US")}, sameKey},
        {"LANG=tr_TR.UTF-8", {QStringLiteral("--locale=C")}, sameKey},
        {"LANG=en_US.UTF-8", {QStringLiteral("--locale"), QStringLiteral("tr-TR")}, twoKeys},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.options.join(u' ').toStdString());
        TToolSetup setup;
        setup.Environment = {QString::fromLatin1(c.environment)};
        const TToolRun run =
            InFixtures(QStringList{QStringLiteral("check"), QStringLiteral("title-upper-case.lng"),
                                   QStringLiteral("--template"), QStringLiteral("case-template.lng")} +
                           c.options,
                       setup);
        EXPECT_TRUE(run.Out.endsWith(c.outEnd)) << run.Out.toStdString() << run.Err.toStdString();
        // Comparing two booleans checks both directions: the warning has to appear in the Turkish
        // cases and must be absent from the others.
        EXPECT_EQ(run.Out.contains(
                      QStringLiteral("title-upper-case.lng:9: warning: Dialog\\TITLE: Key is unused\n")),
                  c.outEnd == twoKeys);
    }
}

// A file without a byte-order mark is decoded in the locale's code page
// unless --codepage names one.
TEST(LangToolPinnedEnvironment, CodePageOptionOverridesTheLocale)
{
    TempDir dir;
    // "Русский" in code page 1251.
    const QByteArray cyrillic = "[File]\r\nName=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\nVersionId=6000\r\n\r\n"
                                "[Dialog]\r\nClose=x\r\nTitle=y\r\n";
    QFile file(dir.File(QStringLiteral("no-mark.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cyrillic);
    // Closing writes out what QFile still buffers, so the tool finds the whole file when it runs.
    file.close();

    struct Case {
        const char *environment;
        QStringList options;
        QString name;
    };
    // The same seven bytes are valid in both code pages, so a wrong choice gives no error, only
    // another name. D0 is "Р" in code page 1251 and U+00D0 in 1252. All seven bytes lie in the
    // range where 1252 equals Latin-1, hence the escapes with the same values.
    const Case cases[] = {
        {"LANG=ru_RU.UTF-8", {}, QStringLiteral("Русский")},
        {"LANG=en_US.UTF-8", {}, QStringLiteral("\u00D0\u00F3\u00F1\u00F1\u00EA\u00E8\u00E9")},
        {"LANG=en_US.UTF-8",
         {QStringLiteral("--codepage"), QStringLiteral("1251")},
         QStringLiteral("Русский")},
        {"LANG=ru_RU.UTF-8",
         {QStringLiteral("--codepage=1252")},
         QStringLiteral("\u00D0\u00F3\u00F1\u00F1\u00EA\u00E8\u00E9")},
        // The locale option sets the code page that comes with it.
        {"LANG=en_US.UTF-8",
         {QStringLiteral("--locale"), QStringLiteral("ru_RU")},
         QStringLiteral("Русский")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.options.join(u' ').toStdString());
        TToolSetup setup;
        setup.Environment = {QString::fromLatin1(c.environment)};
        // The upgrade writes UTF-16 whatever the locale is, so the output shows how the input was
        // decoded without a second conversion by code page.
        const TToolRun run =
            RunTool(QStringList{QStringLiteral("upgrade"), dir.File(QStringLiteral("no-mark.lng")),
                                QStringLiteral("--template"), CliFixture(QStringLiteral("case-template.lng")),
                                QStringLiteral("-o"), QStringLiteral("-")} +
                        c.options,
                    setup);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // The key in front and the line break behind make this a match of the whole value.
        EXPECT_TRUE(
            Utf16Text(run.OutBytes).contains(QStringLiteral("\r\nName=") + c.name + QStringLiteral("\r\n")))
            << Utf16Text(run.OutBytes).toStdString();
    }

    // An unknown number, a number with a prefix and an unknown locale are all refused. The command
    // names no file to decode, so the options are checked for their own sake and not only when a
    // file needs them.
    for (const QStringList &bad : {QStringList{QStringLiteral("--codepage"), QStringLiteral("99999")},
                                   QStringList{QStringLiteral("--codepage"), QStringLiteral("cp1251")},
                                   QStringList{QStringLiteral("--locale"), QStringLiteral("xx_YY")}}) {
        const TToolRun run =
            RunTool(QStringList{QStringLiteral("templates"), QStringLiteral("--data"), CliData()} + bad);
        EXPECT_EQ(run.ExitCode, 2) << bad.join(u' ').toStdString();
        // Only the word that the messages share is matched, as it fits both options.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("unknown "))) << run.Err.toStdString();
    }
}

// A stream the caller closed is no stream: reading "-" fails, and so does the
// first write to it, as on the closed descriptor (no file the program opens
// takes its place).
TEST(LangToolStandardStreams, ClosedStreamsAreErrors)
{
    struct Case {
        const char *redirect;
        QStringList arguments;
        QString errPart;
    };
    // Each case closes one of the three standard streams. The last names no expected text, since a
    // message written to the closed stream cannot be read back, and relies on the exit code.
    const Case cases[] = {
        {"<&-",
         {QStringLiteral("check"), QStringLiteral("-")},
         QStringLiteral("There is no standard input.")},
        {">&-", {QStringLiteral("check"), kComplete}, QStringLiteral("write error on standard output: ")},
        // Exits 1 otherwise; its message goes to standard error.
        {"2>&-", {QStringLiteral("templates"), kNoFit}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.redirect);
        QProcess shell;
        shell.setWorkingDirectory(CliFixture({}));
        // The first argument after the script becomes $0 and the rest "$@", so the shell runs the
        // tool with its arguments and no quoting is needed here. For the first case that is the
        // tool with: check - --data data <&-. As exec replaces the shell, the exit code read below
        // is the tool's own. The folder "data" is relative to the working directory set above.
        shell.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"),
                                                           QStringLiteral("exec \"$0\" \"$@\" --data data ") +
                                                               QString::fromLatin1(c.redirect),
                                                           QStringLiteral(OBLU_LANG_TOOL)} +
                                                   c.arguments);
        // If the process has not finished within 60 seconds there is no exit code to judge, so the
        // test stops here.
        ASSERT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 2);
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_TRUE(err.contains(c.errPart)) << err.toStdString();
    }
}
