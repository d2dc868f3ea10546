#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

TToolRun RunTool(const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(OBLU_LANG_TOOL), arguments);
    TToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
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
