// The quality checks in "check": warning lines with the check's id, the JSON
// check field and a SARIF rule per check, the exit status with and without
// --warnings-as-errors, the choice by --checks / --no-checks and by the
// project's oblu-checks.ini (found above the file), the exemption of one
// entry there and by Android's tools:ignore, and the Android findings that
// say what differs.
#include "LangToolTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDir;
using TestSupport::WriteBytes;

const QString kTemplate = QStringLiteral("[File]\r\nLangId=1033\r\n[Common]\r\n"
                                         "Apply=Apply\r\nBrowse=Browse...\r\nCancel=Cancel\r\n"
                                         "Files=%d files\r\nHelp=See https://oblu.org/help\r\n");
const QString kTranslation = QStringLiteral("[File]\r\nLangId=1031\r\n[Common]\r\n"
                                            "Apply=\u00dcbernehmen\r\nBrowse=Durchsuchen\r\nCancel=Cancel\r\n"
                                            "Files=%d  Dateien\r\nHelp=Siehe https://oblu.org/hilfe\r\n");

// A project: translations/sub/German.lng below the folder that may hold the
// settings file, the template beside them.
struct TProject {
    TempDir Dir;
    QString Template = Dir.File(QStringLiteral("OBLU-English.lng"));
    QString File = Dir.File(QStringLiteral("translations/sub/German.lng"));

    TProject()
    {
        QDir().mkpath(Dir.File(QStringLiteral("translations/sub")));
        WriteBytes(Template, "\xff\xfe" + TestSupport::Utf16LE(kTemplate));
        WriteBytes(File, "\xff\xfe" + TestSupport::Utf16LE(kTranslation));
    }

    TToolRun Check(QStringList extra = {}) const
    {
        return RunTool(QStringList{QStringLiteral("check"), File, QStringLiteral("--template"), Template} +
                       extra);
    }
};

QStringList WarningLines(const QString &out)
{
    QStringList lines;
    for (const QString &line : out.split(u'\n')) {
        if (line.contains(QStringLiteral(": warning: ")))
            lines.append(line.section(QStringLiteral(": warning: "), 1));
    }
    return lines;
}

// Spelling is looked up beside the other checks, yet its warning stands where
// the checks in turn put it: after the other warnings of its own entry,
// before those of the next entry and of an error between them.
TEST(LangToolChecks, SpellingWarningsStandInTheirEntrysPlace)
{
    TempDir dir;
    const QString tmpl = dir.File(QStringLiteral("OBLU-English.lng"));
    const QString file = dir.File(QStringLiteral("German.lng"));
    WriteBytes(tmpl, "\xff\xfe" + TestSupport::Utf16LE(QStringLiteral("[File]\r\nLangId=1033\r\n[Common]\r\n"
                                                                      "A=Open file\r\nB=Close\r\nC=Folder\r\n"
                                                                      "D=Folder\r\n")));
    WriteBytes(file, "\xff\xfe" + TestSupport::Utf16LE(QStringLiteral("[File]\r\nLangId=1031\r\n[Common]\r\n"
                                                                      "A=Dateii  \u00f6ffnen\r\nB=\r\n"
                                                                      "C=Ordner Ordner\r\nD=Ordnr\r\n")));
    const TToolRun run =
        RunTool({QStringLiteral("check"), file, QStringLiteral("--template"), tmpl,
                 QStringLiteral("--checks"), QStringLiteral("double-space,doubled-words,spelling")});
    if (run.Out.contains(QStringLiteral("no dictionary is installed")))
        GTEST_SKIP() << "no German dictionary";
    QStringList findings;
    for (const QString &line : run.Out.split(u'\n')) {
        if (line.contains(QStringLiteral("Common\\")))
            findings.append(line.section(QStringLiteral("Common\\"), 1));
    }
    EXPECT_EQ(findings, QStringList({QStringLiteral("A: holds a double space [double-space]"),
                                     QStringLiteral("A: 'Dateii' is not in the de_DE dictionary [spelling]"),
                                     QStringLiteral("B: Key is not translated"),
                                     QStringLiteral("C: the word 'Ordner' is doubled [doubled-words]"),
                                     QStringLiteral("D: 'Ordnr' is not in the de_DE dictionary [spelling]")}))
        << run.Out.toStdString();
}

TEST(LangToolChecks, WarningsNameTheCheckAndExitZeroUnlessAskedTo)
{
    const TProject project;
    const TToolRun run = project.Check();
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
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
    const TToolRun only = project.Check({QStringLiteral("--checks"), QStringLiteral("unchanged,urls")});
    EXPECT_EQ(WarningLines(only.Out).size(), 2) << only.Out.toStdString();
    const TToolRun without = project.Check({QStringLiteral("--no-checks"), QStringLiteral("unchanged urls"),
                                            QStringLiteral("--warnings-as-errors")});
    EXPECT_EQ(WarningLines(without.Out).size(), 2) << without.Out.toStdString();
    EXPECT_EQ(without.ExitCode, 1);
    EXPECT_EQ(project
                  .Check({QStringLiteral("--no-checks"), QStringLiteral("all"),
                          QStringLiteral("--warnings-as-errors")})
                  .ExitCode,
              0);

    const TToolRun unknown = project.Check({QStringLiteral("--checks"), QStringLiteral("numbers,nonsense")});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("nonsense"))) << unknown.Err.toStdString();
}

TEST(LangToolChecks, TheProjectFileAboveChoosesChecksKeepsWordsAndExemptsEntries)
{
    const TProject project;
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
    EXPECT_EQ(WarningLines(again.Out).size(), 1) << again.Out.toStdString();
    // A settings file nearer to the language file wins.
    WriteBytes(project.Dir.File(QStringLiteral("translations/sub/oblu-checks.ini")),
               "[Checks]\nDisable=all\n");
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
    ASSERT_EQ(entries.size(), 4) << json.Out.toStdString();
    const QJsonObject first = entries[0].toObject();
    EXPECT_EQ(first[QStringLiteral("check")].toString(), QStringLiteral("end-punctuation"));
    EXPECT_EQ(first[QStringLiteral("severity")].toString(), QStringLiteral("warning"));
    EXPECT_EQ(first[QStringLiteral("stateName")].toString(), QStringLiteral("valid"));
    EXPECT_EQ(first[QStringLiteral("message")].toString(),
              QStringLiteral("ends without punctuation where the template ends with '...'"));

    const TToolRun sarif = project.Check({QStringLiteral("--format"), QStringLiteral("sarif")});
    const QJsonObject run =
        QJsonDocument::fromJson(sarif.Out.toUtf8()).object()[QStringLiteral("runs")].toArray()[0].toObject();
    const QJsonArray rules =
        run[QStringLiteral("tool")][QStringLiteral("driver")][QStringLiteral("rules")].toArray();
    QStringList ids;
    for (const QJsonValue &rule : rules)
        ids.append(rule[QStringLiteral("id")].toString());
    for (const char *id :
         {"unchanged", "double-space", "urls", "end-punctuation", "spelling", "not-translated"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
    for (const QJsonValue &result : run[QStringLiteral("results")].toArray()) {
        const QString ruleId = result[QStringLiteral("ruleId")].toString();
        EXPECT_EQ(ids.indexOf(ruleId), result[QStringLiteral("ruleIndex")].toInt());
        EXPECT_EQ(result[QStringLiteral("level")].toString(), QStringLiteral("warning"))
            << ruleId.toStdString();
    }
    EXPECT_EQ(run[QStringLiteral("results")].toArray().size(), 4);
}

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
    QDir().mkpath(dir.File(QStringLiteral("values-ru")));
    const QString tmpl = dir.File(QStringLiteral("values/strings.xml"));
    const QString file = dir.File(QStringLiteral("values-ru/strings.xml"));
    WriteBytes(tmpl, kAndroidTemplate);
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
    EXPECT_FALSE(out.contains(QStringLiteral("songs"))) << out.toStdString();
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
    EXPECT_TRUE(out.contains(QStringLiteral(": 9 entries, 3 errors, 1 warning"))) << out.toStdString();
    EXPECT_EQ(run.ExitCode, 1);
}

} // namespace
