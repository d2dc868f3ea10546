// --help, the manual page and the README's table of commands say the same:
// all three come from the command table, and the committed page and table
// must be what it gives. With OBLU_UPDATE_MANUAL=1 the test writes them
// instead (after a change of a command's usage or an option's text).
#include "LangTool.Manual.h"
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

const QString kManPage = QStringLiteral(OBLU_SOURCE_DIR "/resources/man/oblu-lang-tool.1");
const QString kReadme = QStringLiteral(OBLU_SOURCE_DIR "/README.md");

bool Updating()
{
    return qEnvironmentVariableIntValue("OBLU_UPDATE_MANUAL") == 1;
}

// The README's table of commands: from its header row to the first line that
// is no table row.
struct TTablePlace {
    qsizetype Start = -1;
    qsizetype End = -1;
};

TTablePlace CommandTableIn(const QString &readme)
{
    TTablePlace place;
    place.Start = readme.indexOf(QStringLiteral("| Command | What it does |"));
    if (place.Start < 0)
        return place;
    place.End = place.Start;
    while (place.End < readme.size() && readme[place.End] == u'|')
        place.End = readme.indexOf(u'\n', place.End) + 1;
    return place;
}

} // namespace

TEST(LangToolManual, TheCommittedManualPageIsTheCommandTables)
{
    const QString page = LangTool::ManPage();
    if (Updating())
        TestSupport::WriteBytes(kManPage, page.toUtf8());
    EXPECT_EQ(QString::fromUtf8(TestSupport::ReadBytes(kManPage)), page)
        << "run test_cli with OBLU_UPDATE_MANUAL=1 to write " << kManPage.toStdString();
}

TEST(LangToolManual, TheReadmeTableIsTheCommandTables)
{
    QString readme = QString::fromUtf8(TestSupport::ReadBytes(kReadme));
    const TTablePlace place = CommandTableIn(readme);
    ASSERT_GE(place.Start, 0) << "the README has no table of commands";
    const QString table = LangTool::ReadmeCommandTable();
    if (Updating()) {
        readme.replace(place.Start, place.End - place.Start, table);
        TestSupport::WriteBytes(kReadme, readme.toUtf8());
        return;
    }
    EXPECT_EQ(readme.mid(place.Start, place.End - place.Start), table)
        << "run test_cli with OBLU_UPDATE_MANUAL=1 to write the table into the README";
}

// Every option a command takes is described, and shows in --help, the manual
// page and that command's own usage; every command shows in all three.
TEST(LangToolManual, EveryCommandAndOptionIsInHelpManualAndUsage)
{
    const TToolRun help = RunTool({QStringLiteral("--help")});
    ASSERT_EQ(help.ExitCode, 0);
    const QString page = LangTool::ManPage();
    const QString readme = LangTool::ReadmeCommandTable();
    for (const LangTool::TCommandDoc &command : LangTool::CommandDocs()) {
        const std::string name = command.Name.toStdString();
        EXPECT_TRUE(help.Out.contains(command.Usage)) << name;
        EXPECT_TRUE(page.contains(QStringLiteral("\\fB") +
                                  QString(command.Name).replace(u'-', QStringLiteral("\\-"))))
            << name;
        EXPECT_TRUE(readme.contains(u'`' + command.Name + u' ')) << name;
        for (const QString &option : command.Options + LangTool::CommonOptions()) {
            EXPECT_FALSE(LangTool::OptionText(option).isEmpty()) << name << " " << option.toStdString();
            EXPECT_TRUE(help.Out.contains(u' ' + option)) << option.toStdString();
            EXPECT_TRUE(page.contains(QString(option).replace(u'-', QStringLiteral("\\-"))))
                << option.toStdString();
            // A command's own option shows in its synopsis (-o as its short form).
            if (!LangTool::CommonOptions().contains(option)) {
                const QString synopsis = LangTool::SynopsisOf(command.Usage).join(u' ');
                EXPECT_TRUE(synopsis.contains(option) ||
                            (option == u"--output" && synopsis.contains(QStringLiteral("-o OUT"))))
                    << name << " " << option.toStdString();
            }
        }
    }
}

// The editor answers -v as --version; so does the tool.
TEST(LangToolManual, ShortVersionOptionAsTheEditorTakesIt)
{
    const TToolRun shortForm = RunTool({QStringLiteral("-v")});
    EXPECT_EQ(shortForm.ExitCode, 0);
    EXPECT_EQ(shortForm.Out, RunTool({QStringLiteral("--version")}).Out);
    EXPECT_TRUE(shortForm.Out.startsWith(QStringLiteral("oblu-lang-tool ")));
}

// The page is valid roff as man renders it: no warning from groff's checks.
TEST(LangToolManual, TheManualPageRendersWithoutWarnings)
{
    QProcess groff;
    groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"),
                                          QStringLiteral("-Tutf8"), QStringLiteral("-z"), kManPage});
    if (!groff.waitForStarted(10000))
        GTEST_SKIP() << "groff is not installed";
    ASSERT_TRUE(groff.waitForFinished(60000));
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(groff.readAllStandardError(), QByteArray());
}
