// What the JSON and SARIF reports of "check" say where a plain list of
// findings is not enough: a file that breaks off, a template that is only the
// nearest, a run without files, resource files that are no translation, the
// place of an entry the file lacks, and results that review tools can follow
// from one run to the next.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

using TestSupport::TempDir;
using TestSupport::WriteBytes;

// A template and a translation of it, in the CR LF of the editor's files.
// Line numbers of the translation are given in the comments of the tests.
const QByteArray kTemplate = "[File]\r\nName=English\r\nLangId=1033\r\nVersionId=6000\r\n\r\n"
                             "[Common]\r\nCancel=Cancel\r\nOK=OK\r\nYes=Yes\r\n\r\n"
                             "[Notes]\r\nFirst=First\r\n\r\n"
                             "[Player]\r\nPlay=Play\r\nStop=Stop\r\n\r\n";
const QByteArray kTranslation = "[File]\r\nName=Deutsch\r\nLangId=1031\r\nVersionId=6000\r\n\r\n" // 1-5
                                "[Common]\r\nCancel=Abbrechen\r\nOK=OK\r\n\r\n"                   // 6-9
                                "[Notes]\r\n;kept for later\r\n\r\n";                             // 10-12

class LangToolReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_dir.Path()).mkpath(QStringLiteral("res/values-de"));
        WriteBytes(m_dir.File(QStringLiteral("Demo-English.lng")), kTemplate);
        WriteBytes(m_dir.File(QStringLiteral("de.lng")), kTranslation);
    }

    TToolRun Check(const QStringList &arguments) const
    {
        return RunTool(QStringList{QStringLiteral("check")} + arguments, m_dir.Path());
    }
    QString File(const QString &name) const { return m_dir.File(name); }

    TempDir m_dir;
};

QJsonObject Parse(const TToolRun &run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.OutBytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    return document.object();
}

QJsonObject SarifRun(const TToolRun &run)
{
    return Parse(run)["runs"].toArray().first().toObject();
}

QJsonObject Region(const QJsonObject &result)
{
    return result["locations"][0]["physicalLocation"]["region"].toObject();
}

QString Text(const QJsonValue &holder)
{
    return holder["message"]["text"].toString();
}

} // namespace

// Review tools need a line for every result: an entry the file lacks goes on
// the line it would follow (its section's last key, or the section's header
// when the section holds no key); only a section the file lacks entirely has
// line 1. The JSON report keeps such an entry's line null, as the text
// report gives it none.
TEST_F(LangToolReport, AnEntryTheFileLacksIsPlacedWhereItWouldGo)
{
    const QStringList arguments{QStringLiteral("de.lng"), QStringLiteral("--template"),
                                QStringLiteral("Demo-English.lng")};
    const TToolRun sarif = Check(arguments + QStringList{QStringLiteral("--format=sarif")});
    EXPECT_EQ(sarif.ExitCode, 1) << sarif.Err.toStdString();
    QStringList placed;
    for (const QJsonValue &result : SarifRun(sarif)["results"].toArray())
        placed
            << QStringLiteral("%1 %2").arg(Text(result)).arg(Region(result.toObject())["startLine"].toInt());
    EXPECT_EQ(placed, (QStringList{QStringLiteral("Common\\Yes: Key is not translated 8"),
                                   QStringLiteral("Notes\\First: Key is not translated 10"),
                                   QStringLiteral("Player\\Play: Key is not translated 1"),
                                   QStringLiteral("Player\\Stop: Key is not translated 1")}));

    const TToolRun json = Check(arguments + QStringList{QStringLiteral("--json")});
    const QJsonArray entries = Parse(json)["files"][0]["entries"].toArray();
    ASSERT_EQ(entries.size(), 4);
    for (const QJsonValue &entry : entries)
        EXPECT_TRUE(entry["line"].isNull()) << entry["key"].toString().toStdString();
}

// A result is followed from one run to the next by what it is about, not by
// its line: lines added above it move it but keep its fingerprint, and two
// results never share one (another key, another file, another rule).
TEST_F(LangToolReport, FingerprintsFollowTheEntryNotItsLine)
{
    const auto fingerprints = [&](const QStringList &files) {
        const TToolRun run =
            Check(files + QStringList{QStringLiteral("--template"), QStringLiteral("Demo-English.lng"),
                                      QStringLiteral("--format"), QStringLiteral("sarif")});
        QStringList list;
        for (const QJsonValue &result : SarifRun(run)["results"].toArray()) {
            list << result["partialFingerprints"]
                        .toObject()
                        .value(QStringLiteral("entryIdentity/v1"))
                        .toString();
            EXPECT_FALSE(list.last().isEmpty());
        }
        return list;
    };
    // Common\OK becomes a link, a finding of a line of its own.
    const QByteArray linked = QByteArray(kTranslation).replace("OK=OK", "OK=$Common.Cancel");
    WriteBytes(File(QStringLiteral("de.lng")), linked);
    const QStringList before = fingerprints({QStringLiteral("de.lng")});
    ASSERT_EQ(before.size(), 5);
    WriteBytes(File(QStringLiteral("de.lng")), "\r\n\r\n" + linked);
    EXPECT_EQ(fingerprints({QStringLiteral("de.lng")}), before);

    WriteBytes(File(QStringLiteral("fr.lng")), kTranslation);
    const QStringList two = fingerprints({QStringLiteral("de.lng"), QStringLiteral("fr.lng")});
    EXPECT_EQ(QSet<QString>(two.begin(), two.end()).size(), two.size());
}

// The rules carry what code scanning shows beside a result and refuses to
// take a rule without; every result names its rule by id and by index.
TEST_F(LangToolReport, RulesCarryTheirDescriptionsAndHelp)
{
    WriteBytes(File(QStringLiteral("broken.lng")), "stray text\r\n[Common]\r\nOK=OK\r\n");
    const QJsonObject run = SarifRun(
        Check({QStringLiteral("de.lng"), QStringLiteral("broken.lng"), QStringLiteral("--template"),
               QStringLiteral("Demo-English.lng"), QStringLiteral("--format"), QStringLiteral("sarif")}));
    const QJsonObject driver = run["tool"]["driver"].toObject();
    EXPECT_TRUE(driver["informationUri"].toString().startsWith(QStringLiteral("https://")));
    const QJsonArray rules = driver["rules"].toArray();
    for (const QJsonValue &rule : rules) {
        for (const char *field : {"shortDescription", "fullDescription", "help"})
            EXPECT_FALSE(rule[QLatin1String(field)]["text"].toString().isEmpty())
                << rule["id"].toString().toStdString() << " " << field;
        EXPECT_NE(rule["shortDescription"]["text"], rule["fullDescription"]["text"]);
    }
    const QJsonArray results = run["results"].toArray();
    ASSERT_FALSE(results.isEmpty());
    for (const QJsonValue &result : results) {
        const int index = result["ruleIndex"].toInt(-1);
        ASSERT_TRUE(index >= 0 && index < rules.size());
        EXPECT_EQ(rules[index]["id"], result["ruleId"]);
        EXPECT_EQ(rules[index]["defaultConfiguration"]["level"], result["level"]);
    }
}

// A file that breaks off is not the entries it seems to lack: it is one
// finding where reading stopped (SARIF: its own rule, with line and column;
// JSON: the file's error with them), the run fails with 2 and the other
// files are still checked. Both formats, both ways of breaking off.
TEST_F(LangToolReport, AFileReadInPartIsOneFindingWhereReadingStopped)
{
    WriteBytes(File(QStringLiteral("res/values-de/strings.xml")),
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
               "    <string name=\"a\">A</string>\n<<<<<<< HEAD\n    <string name=\"b\">B</string>\n");
    WriteBytes(File(QStringLiteral("strings-template.xml")),
               "<resources>\n<string name=\"a\">A</string>\n<string name=\"b\">B</string>\n</resources>\n");
    WriteBytes(File(QStringLiteral("stray.lng")), "\r\nstray text\r\n[Common]\r\nOK=OK\r\n");
    WriteBytes(File(QStringLiteral("other.xml")),
               "<resources>\n<string name=\"a\">A</string>\n</resources>\n");
    // Each file with another of its format, which is still checked.
    const struct {
        QString File;
        QString Other;
        QString Template;
        int Line;
        int Column;
    } cases[] = {
        {QStringLiteral("res/values-de/strings.xml"), QStringLiteral("other.xml"),
         QStringLiteral("strings-template.xml"), 4, 2},
        {QStringLiteral("stray.lng"), QStringLiteral("de.lng"), QStringLiteral("Demo-English.lng"), 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const QStringList arguments{c.File, c.Other, QStringLiteral("--template"), c.Template};

        const TToolRun json = Check(arguments + QStringList{QStringLiteral("--json")});
        EXPECT_EQ(json.ExitCode, 2);
        const QJsonObject file = Parse(json)["files"][0].toObject();
        const QJsonObject error = file["error"].toObject();
        EXPECT_EQ(error["line"].toInt(), c.Line);
        EXPECT_EQ(error["column"].toInt(), c.Column);
        EXPECT_TRUE(error["message"].toString().startsWith(
            c.File + QStringLiteral(":%1:%2: ").arg(c.Line).arg(c.Column)))
            << error["message"].toString().toStdString();
        EXPECT_TRUE(file["entries"].toArray().isEmpty());
        EXPECT_EQ(file["counts"]["entries"].toInt(-1), 0);

        const TToolRun sarif = Check(arguments + QStringList{QStringLiteral("--format=sarif")});
        EXPECT_EQ(sarif.ExitCode, 2);
        const QJsonObject run = SarifRun(sarif);
        QJsonArray ofFile;
        for (const QJsonValue &result : run["results"].toArray()) {
            if (result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].toString() == c.File)
                ofFile.append(result);
        }
        ASSERT_EQ(ofFile.size(), 1);
        const QJsonObject found = ofFile[0].toObject();
        EXPECT_EQ(found["ruleId"].toString(), QStringLiteral("read-in-part"));
        EXPECT_EQ(found["level"].toString(), QStringLiteral("error"));
        EXPECT_EQ(Region(found)["startLine"].toInt(), c.Line);
        EXPECT_EQ(Region(found)["startColumn"].toInt(), c.Column);
        // The other file is still checked; the run did not check everything.
        EXPECT_GT(run["results"].toArray().size(), 1);
        EXPECT_FALSE(run["invocations"][0]["executionSuccessful"].toBool(true));
    }
}

// A file checked against the nearest template only: the warning is the
// file's in JSON and a warning notification in SARIF; the run succeeded.
TEST_F(LangToolReport, TheNearestTemplateIsAWarningOfTheFile)
{
    QDir(m_dir.Path()).mkdir(QStringLiteral("data"));
    ASSERT_TRUE(
        QFile::copy(File(QStringLiteral("Demo-English.lng")), File(QStringLiteral("data/Demo-English.lng"))));
    WriteBytes(File(QStringLiteral("new.lng")), "[Common]\r\nCancel=Abbrechen\r\n");
    const QStringList arguments{QStringLiteral("new.lng"), QStringLiteral("de.lng"), QStringLiteral("--data"),
                                QStringLiteral("data")};

    const QJsonArray files =
        Parse(Check(arguments + QStringList{QStringLiteral("--json")}))["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0]["warning"]["severity"].toString(), QStringLiteral("warning"));
    EXPECT_TRUE(
        files[0]["warning"]["message"].toString().contains(QStringLiteral("the best is Demo-English.lng")));
    EXPECT_EQ(files[0]["template"].toString(), QStringLiteral("Demo-English.lng"));
    EXPECT_TRUE(files[1]["warning"].isNull());
    EXPECT_TRUE(files[1]["error"].isNull());

    const QJsonObject run = SarifRun(Check(arguments + QStringList{QStringLiteral("--format=sarif")}));
    const QJsonObject invocation = run["invocations"][0].toObject();
    EXPECT_TRUE(invocation["executionSuccessful"].toBool(false));
    const QJsonArray notifications = invocation["toolExecutionNotifications"].toArray();
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0]["level"].toString(), QStringLiteral("warning"));
    EXPECT_TRUE(Text(notifications[0]).contains(QStringLiteral("new.lng")));
}

// A pipeline whose file pattern matched nothing still gets a document its
// next step can read; the run fails all the same.
TEST_F(LangToolReport, NoFilesGiveAnEmptyReportAndExitTwo)
{
    const TToolRun sarif = Check({QStringLiteral("--format"), QStringLiteral("sarif")});
    EXPECT_EQ(sarif.ExitCode, 2);
    EXPECT_TRUE(sarif.Err.contains(QStringLiteral("no file given")));
    const QJsonObject run = SarifRun(sarif);
    EXPECT_TRUE(run["results"].isArray());
    EXPECT_TRUE(run["results"].toArray().isEmpty());
    EXPECT_FALSE(run["invocations"][0]["executionSuccessful"].toBool(true));
    EXPECT_EQ(run["tool"]["driver"]["name"].toString(), QStringLiteral("oblu-lang-tool"));

    const TToolRun json = Check({QStringLiteral("--json")});
    EXPECT_EQ(json.ExitCode, 2);
    EXPECT_TRUE(Parse(json)["files"].isArray());
    EXPECT_EQ(Check({}).Out, QString());
}

// colors.xml beside strings.xml holds resources but no text: it is skipped
// with a warning, not checked as a translation lacking every string. A file
// without any resource is a translation that has not begun, and is checked.
TEST_F(LangToolReport, ResourceFilesWithoutTextsAreSkipped)
{
    WriteBytes(File(QStringLiteral("strings-template.xml")),
               "<resources>\n<string name=\"a\">A</string>\n</resources>\n");
    WriteBytes(File(QStringLiteral("res/values-de/colors.xml")),
               "<resources>\n    <color name=\"red\">#f00</color>\n    <dimen "
               "name=\"gap\">4dp</dimen>\n</resources>\n");
    WriteBytes(File(QStringLiteral("res/values-de/strings.xml")), "<resources/>\n");
    const TToolRun run = Check({QStringLiteral("res/values-de/colors.xml"), QStringLiteral("--template"),
                                QStringLiteral("strings-template.xml"), QStringLiteral("--json")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("colors.xml: holds no <string>"))) << run.Err.toStdString();
    const QJsonObject file = Parse(run)["files"][0].toObject();
    EXPECT_TRUE(file["entries"].toArray().isEmpty());
    EXPECT_TRUE(file["template"].isNull());
    EXPECT_FALSE(file["warning"].isNull());

    const TToolRun empty = Check({QStringLiteral("res/values-de/strings.xml"), QStringLiteral("--template"),
                                  QStringLiteral("strings-template.xml")});
    EXPECT_EQ(empty.ExitCode, 1);
    EXPECT_TRUE(empty.Out.contains(QStringLiteral("General\\a: Key is not translated")))
        << empty.Out.toStdString();
}

// A relative path stays the path review tools resolve against the checked
// out repository, its folders as they are; what a URI cannot hold as it is
// gets escaped, and an absolute path becomes a file: URI.
TEST_F(LangToolReport, ArtifactUrisAreRelativePathsAsGiven)
{
    WriteBytes(File(QStringLiteral("res/values-de/strings.xml")), "<resources/>\n");
    WriteBytes(File(QStringLiteral("res/values-de/my strings#1.xml")), "<resources/>\n");
    WriteBytes(File(QStringLiteral("strings-template.xml")),
               "<resources>\n<string name=\"a\">A</string>\n</resources>\n");
    const struct {
        QString File;
        QString Uri;
    } cases[] = {
        {QStringLiteral("res/values-de/strings.xml"), QStringLiteral("res/values-de/strings.xml")},
        {QStringLiteral("./res/values-de/strings.xml"), QStringLiteral("./res/values-de/strings.xml")},
        {QStringLiteral("res/values-de/my strings#1.xml"),
         QStringLiteral("res/values-de/my%20strings%231.xml")},
        {File(QStringLiteral("res/values-de/strings.xml")),
         QStringLiteral("file://") + File(QStringLiteral("res/values-de/strings.xml"))},
    };
    for (const auto &c : cases) {
        const QJsonObject run =
            SarifRun(Check({c.File, QStringLiteral("--template"), QStringLiteral("strings-template.xml"),
                            QStringLiteral("--format=sarif")}));
        EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].toString(),
                  c.Uri)
            << c.File.toStdString();
    }
}

// The log against the shape of SARIF 2.1.0 that review tools read
// (tests/cli/sarif-shape.schema.json, checked by python3-jsonschema), for a
// run with every kind of result and notification.
TEST_F(LangToolReport, TheLogHasTheShapeOfSarif)
{
    if (QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral("-c"), QStringLiteral("import jsonschema")}) != 0)
        GTEST_SKIP() << "python3-jsonschema is not installed";
    WriteBytes(File(QStringLiteral("stray.lng")), "stray text\r\n[Common]\r\nOK=OK\r\n");
    WriteBytes(File(QStringLiteral("de.lng")),
               QByteArray(kTranslation).replace("OK=OK", "OK=$Common.Cancel"));
    const TToolRun run =
        Check({QStringLiteral("de.lng"), QStringLiteral("stray.lng"), QStringLiteral("missing.lng"),
               File(QStringLiteral("de.lng")), QStringLiteral("--template"),
               QStringLiteral("Demo-English.lng"), QStringLiteral("--format=sarif")});
    WriteBytes(File(QStringLiteral("log.sarif")), run.OutBytes);
    WriteBytes(File(QStringLiteral("empty.sarif")), Check({QStringLiteral("--format=sarif")}).OutBytes);
    const QString script = QStringLiteral(OBLU_SOURCE_DIR "/tests/cli/validate-sarif.py");
    for (const QString &log : {QStringLiteral("log.sarif"), QStringLiteral("empty.sarif")}) {
        QProcess python;
        python.setProcessChannelMode(QProcess::MergedChannels);
        python.start(QStringLiteral("python3"), {script, File(log)});
        ASSERT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << log.toStdString() << ": " << python.readAll().toStdString();
    }
}

// The summary counts as a person reads them, for one and for more.
TEST_F(LangToolReport, TheSummaryCountsInTheSingularForOne)
{
    WriteBytes(File(QStringLiteral("One-English.lng")), "[Main]\r\nOK=OK\r\n");
    WriteBytes(File(QStringLiteral("one.lng")), "[Main]\r\nOK=\r\n");
    EXPECT_EQ(
        Check({QStringLiteral("one.lng"), QStringLiteral("--template"), QStringLiteral("One-English.lng")})
            .Out,
        QStringLiteral("one.lng:2: error: Main\\OK: Key is not translated\n"
                       "one.lng: 1 entry, 1 error, 0 warnings\n"));
    WriteBytes(File(QStringLiteral("two.lng")), "[Main]\r\nOK=\r\nOld=Alt\r\nGone=Weg\r\n");
    EXPECT_TRUE(
        Check({QStringLiteral("two.lng"), QStringLiteral("--template"), QStringLiteral("One-English.lng")})
            .Out.endsWith(QStringLiteral("two.lng: 3 entries, 1 error, 2 warnings\n")));
}
