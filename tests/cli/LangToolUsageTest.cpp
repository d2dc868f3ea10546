// Help, version and bad usage: what a user typing the command sees.
#include "LangTool.h"
#include "LangToolTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>

TEST(LangToolUsage, HelpAndVersion)
{
    const TToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Usage: oblu-lang-tool COMMAND")));
    // The line break before and the blank after each name tie it to the start of a line and to its
    // whole length, so the line for import-values cannot pass as the one for import.
    for (const char *command : {"check", "upgrade", "export-errors", "import", "import-values", "templates"})
        EXPECT_TRUE(help.Out.contains(QStringLiteral("\n%1 ").arg(QLatin1String(command)))) << command;

    // The short option after a command name has to give that command's own help, not the general
    // text checked above.
    const TToolRun commandHelp = RunTool({QStringLiteral("upgrade"), QStringLiteral("-h")});
    EXPECT_EQ(commandHelp.ExitCode, 0);
    EXPECT_TRUE(
        commandHelp.Out.startsWith(QStringLiteral("Usage: oblu-lang-tool upgrade FILE --template T")));

    const TToolRun version = RunTool({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    // Compared in full, line break included, so this text has to change together with the version
    // the tool reports.
    EXPECT_EQ(version.Out, QStringLiteral("oblu-lang-tool 1.85.187\n"));
    EXPECT_EQ(version.Err, QString());
}

TEST(LangToolUsage, BadUsageExitsTwoWithAMessage)
{
    const QString file = CliFixture(QStringLiteral("nimbo-old-with-errors.lng"));
    const QString tmpl = CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
    struct Case {
        QStringList arguments;
        QString message;
    };
    // Each message is the start of what follows the program name. Errors found while reading a
    // command's options carry the command as a prefix, as in "check: no file given", while an
    // unknown command or text format is reported without one.
    const Case cases[] = {
        {{}, QStringLiteral("no command given")},
        {{QStringLiteral("frobnicate")}, QStringLiteral("unknown command 'frobnicate'")},
        {{QStringLiteral("--frobnicate")}, QStringLiteral("unknown option '--frobnicate'")},
        {{QStringLiteral("check")}, QStringLiteral("check: no file given")},
        {{QStringLiteral("check"), file, QStringLiteral("--verbose")},
         QStringLiteral("check: unknown option '--verbose'")},
        {{QStringLiteral("check"), file, QStringLiteral("--template")},
         QStringLiteral("check: option '--template' needs a value")},
        {{QStringLiteral("check"), QStringLiteral("--json=yes"), file},
         QStringLiteral("check: option '--json' takes no value")},
        {{QStringLiteral("check"), file, QStringLiteral("--json"), QStringLiteral("--json")},
         QStringLiteral("check: option '--json' given twice")},
        {{QStringLiteral("upgrade"), file}, QStringLiteral("upgrade: option '--template' is required")},
        {{QStringLiteral("upgrade"), file, file, QStringLiteral("--template"), tmpl},
         QStringLiteral("upgrade: only one file can be given")},
        {{QStringLiteral("export-errors"), file, QStringLiteral("--template"), tmpl},
         QStringLiteral("export-errors: option '-o' is required")},
        {{QStringLiteral("export-errors"), file, QStringLiteral("--template"), tmpl, QStringLiteral("-o"),
          QStringLiteral("x.txt"), QStringLiteral("--format"), QStringLiteral("xls")},
         QStringLiteral("unknown text format 'xls'")},
        {{QStringLiteral("import"), file}, QStringLiteral("import: option '--from' is required")},
        {{QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("--from"), QStringLiteral("-")},
         QStringLiteral("import: FILE and --from cannot both be standard input")},
        {{QStringLiteral("templates"), file, file}, QStringLiteral("templates: only one file can be given")},
    };
    for (const Case &c : cases) {
        // Adds the arguments to each failure below, since all cases share the same expectations.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.ExitCode, 2);
        // Usage errors must leave standard output empty, so that a script capturing the output
        // never takes a message for data.
        EXPECT_EQ(run.Out, QString());
        // Only the start is compared, which leaves the tool free to add to the message; the
        // pointer to --help is looked for separately.
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("oblu-lang-tool: ") + c.message))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("--help' for more information")))
            << run.Err.toStdString();
    }
}

// The commands are functions too: the same run in-process gives the same
// output as the executable.
TEST(LangToolUsage, InProcessRunMatchesTheExecutable)
{
    // Both runs get this same list. The fixture is given by its full path, so the result does not
    // depend on the current folder.
    const QStringList arguments{QStringLiteral("check"),
                                CliFixture(QStringLiteral("nimbo-old-with-errors.lng")),
                                QStringLiteral("--data"), CliData()};
    // The buffers stand in for the two output channels and must be open for writing before the
    // call.
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int code = LangTool::RunLangTool(arguments, nullptr, out, err, QStringList{CliData()});
    const TToolRun run = RunTool(arguments);
    // Fails too when the executable could not be run, because RunTool then leaves -1 here.
    EXPECT_EQ(code, run.ExitCode);
    // Decoded as UTF-8 just as RunTool decodes the output of the process, so both sides go through
    // the same conversion.
    EXPECT_EQ(QString::fromUtf8(out.data()), run.Out);
    EXPECT_EQ(QString::fromUtf8(err.data()), run.Err);
}
