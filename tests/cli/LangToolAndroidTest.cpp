// oblu-lang-tool tells about an Android file what the window tells: where
// broken XML stopped the reading and what a save cannot keep, on standard
// error, for check, upgrade and import; and it keeps plurals, notes and
// attributes through an upgrade.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

const QByteArray kBroken = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<resources>\n"
                           "    <string name=\"langInfo_Name\">Deutsch</string>\n"
                           "    <string name=\"Common_OK\">Okay</b></string>\n"
                           "    <string name=\"Common_lost\">never read</string>\n"
                           "</resources>\n";

TEST(LangToolAndroid, BrokenXmlIsReportedWithLineAndColumnByEveryCommandThatReadsIt)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("strings.xml"));
    WriteBytes(file, kBroken);
    WriteBytes(dir.File(QStringLiteral("values.txt")), "Common\\OK=Gut\r\n");
    const QString tmpl = CliData() + QStringLiteral("/Plugin-Nimbo-English.xml");
    const QString out = dir.File(QStringLiteral("out.xml"));
    const QList<QStringList> commands = {
        {QStringLiteral("check"), file, QStringLiteral("--template"), tmpl},
        {QStringLiteral("upgrade"), file, QStringLiteral("--template"), tmpl, QStringLiteral("-o"), out},
        {QStringLiteral("import"), file, QStringLiteral("--from"), dir.File(QStringLiteral("values.txt")),
         QStringLiteral("-o"), out},
        {QStringLiteral("import-values"), file, QStringLiteral("--from"),
         dir.File(QStringLiteral("values.txt")), QStringLiteral("-o"), out},
    };
    for (const QStringList &arguments : commands) {
        const TToolRun run = RunTool(arguments);
        // check names the place as FILE:LINE:COLUMN, as its findings do.
        EXPECT_TRUE((run.Err.contains(QStringLiteral("line 4, column ")) ||
                     run.Err.contains(QStringLiteral("strings.xml:4:"))) &&
                    run.Err.contains(QStringLiteral("XML")))
            << arguments.first().toStdString() << ": " << run.Err.toStdString();
    }
}

TEST(LangToolAndroid, UpgradeKeepsPluralsNotesAndAttributesAndSaysWhatItCannotKeep)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("strings.xml"));
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<resources xmlns:tools=\"http://schemas.android.com/tools\">\n"
                            "    <!-- The button that closes a dialog. -->\n"
                            "    <string name=\"Common_OK\" tools:ignore=\"Typos\">Okay</string>\n"
                            "    <plurals name=\"Common_files\">\n"
                            "        <item quantity=\"one\">%d Datei</item>\n"
                            "        <item quantity=\"other\">%d Dateien</item>\n"
                            "    </plurals>\n"
                            "    <string name=\"Common_twice\">eins</string>\n"
                            "    <string name=\"Common_twice\">zwei</string>\n"
                            "</resources>\n";
    WriteBytes(file, text);
    const QString out = dir.File(QStringLiteral("out.xml"));
    const TToolRun run =
        RunTool({QStringLiteral("upgrade"), file, QStringLiteral("--template"),
                 CliData() + QStringLiteral("/Plugin-Nimbo-English.xml"), QStringLiteral("-o"), out});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("A second resource named \"Common_twice\"")))
        << run.Err.toStdString();
    // The file has no place for a version: no upgrade to report.
    EXPECT_FALSE(run.Out.contains(QStringLiteral("updated"))) << run.Out.toStdString();
    // Another app's file, upgraded without a change: the same bytes, its line
    // ends, notes, attributes and plurals as they were.
    EXPECT_EQ(ReadBytes(out), text);
}

} // namespace

// A command that writes an Android file back writes the strings Android's
// resource compiler refuses as they are and names each on standard error
// (exit 0); a file without such a string gets no warning.
TEST(LangToolAndroid, WritingCommandsWarnOfStringsTheResourceCompilerRefuses)
{
    TempDir dir;
    const QString tmpl = CliData() + QStringLiteral("/Plugin-Nimbo-English.xml");
    const QString values = dir.File(QStringLiteral("values.txt"));
    WriteBytes(values, "General\\Common_fine=%1$s oder %2$s\r\n");
    const QString out = dir.File(QStringLiteral("out.xml"));
    const QByteArray refused = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<resources>\n"
                               "    <string name=\"Common_OK\">%s und %s</string>\n"
                               "    <string name=\"Common_fine\">%1$s und %2$s</string>\n"
                               "</resources>\n";
    QByteArray accepted = refused;
    accepted.replace("%s und %s", "%d%% und mehr");
    struct TCase {
        const char *Command;
        const QByteArray &File;
        bool Warns;
    };
    const TCase cases[] = {
        {"upgrade", refused, true},
        {"import-values", refused, true},
        {"upgrade", accepted, false},
        {"import-values", accepted, false},
    };
    for (const TCase &c : cases) {
        const QString file = dir.File(QStringLiteral("strings.xml"));
        WriteBytes(file, c.File);
        QFile::remove(out);
        QStringList arguments = {QString::fromLatin1(c.Command), file};
        if (arguments.first() == u"upgrade")
            arguments << QStringLiteral("--template") << tmpl;
        else
            arguments << QStringLiteral("--from") << values;
        arguments << QStringLiteral("-o") << out;
        const TToolRun run = RunTool(arguments);
        const std::string what = std::string(c.Command) + ": " + run.Err.toStdString();
        EXPECT_EQ(run.ExitCode, 0) << what;
        const QStringList warnings = run.Err.split(u'\n').filter(QStringLiteral("warning: "));
        if (!c.Warns) {
            EXPECT_TRUE(warnings.isEmpty()) << what;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << what;
        EXPECT_TRUE(warnings[0].contains(file + QStringLiteral(": The string \"Common_OK\""))) << what;
        // Written as the translator has it: no attribute added.
        const QByteArray written = ReadBytes(out);
        EXPECT_TRUE(written.contains("<string name=\"Common_OK\">%s und %s</string>"))
            << written.toStdString();
    }
}
