/*
 * Launches the tool as a child process, feeds its standard input and collects what it prints. The
 * overload taking a folder only wraps it in a TToolSetup, so both forms end in the same launch. A
 * run that does not start, does not finish within a minute or ends abnormally returns the default
 * result, with exit code -1 and empty texts.
 */
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

TToolRun RunTool(const QStringList &arguments, const QString &workingFolder)
{
    TToolSetup setup;
    setup.WorkingFolder = workingFolder;
    return RunTool(arguments, setup);
}

TToolRun RunTool(const QStringList &arguments, const TToolSetup &setup)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    // LC_ALL and LC_COLLATE take precedence over LANG, so one inherited from the machine would
    // defeat the locale set above.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_COLLATE"));
    // Comes after the fixed locale so that a setting can override it. Only the first '=' splits,
    // so A=b=c sets A to b=c.
    for (const QString &setting : setup.Environment)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(environment);
    if (!setup.WorkingFolder.isEmpty())
        process.setWorkingDirectory(setup.WorkingFolder);
    if (setup.MergeChannels)
        process.setProcessChannelMode(QProcess::MergedChannels);
    if (!setup.OutputFile.isEmpty())
        process.setStandardOutputFile(setup.OutputFile);
    if (!setup.ErrorFile.isEmpty())
        process.setStandardErrorFile(setup.ErrorFile);
    process.start(setup.Program.isEmpty() ? QStringLiteral(OBLU_LANG_TOOL) : setup.Program, arguments);
    TToolRun run;
    if (!process.waitForStarted(60000))
        return run;
    process.write(setup.Input);
    // Signals end of input; a tool reading standard input would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.OutBytes = process.readAllStandardOutput();
    run.Out = QString::fromUtf8(run.OutBytes);
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString CliFixture(const QString &name)
{
    return TestSupport::Fixture(QStringLiteral("cli/") + name);
}

QString CliData()
{
    return CliFixture(QStringLiteral("data"));
}
