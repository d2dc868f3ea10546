#pragma once
// Runs oblu-lang-tool as a separate process, as a CI job does.

#include <QString>
#include <QStringList>

struct TToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the built executable with the arguments, in the working folder (the
// current one when empty), with a fixed English locale.
TToolRun RunTool(const QStringList &arguments, const QString &workingFolder = {});

// Full path of a file below tests/fixtures/cli.
QString CliFixture(const QString &name);
// The fixtures' template folder.
QString CliData();
