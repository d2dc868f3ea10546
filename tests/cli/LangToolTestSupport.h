#pragma once
// Runs oblu-lang-tool as a separate process, as a CI job does.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
    QByteArray OutBytes; // standard output as written (a file sent there)
};

// How the process is started, beyond its arguments.
struct TToolSetup {
    QString WorkingFolder;      // empty: the current one
    QByteArray Input;           // what standard input holds
    QString OutputFile;         // standard output goes to this file instead (e.g. /dev/full)
    QString ErrorFile;          // the same for standard error
    bool MergeChannels = false; // standard error into standard output, as 2>&1
    QStringList Environment;    // NAME=value settings over the fixed English locale
    QString Program;            // runs this (e.g. setpriv) with the arguments instead of the tool
};

// Runs the built executable with the arguments, in the working folder (the
// current one when empty), with a fixed English locale.
TToolRun RunTool(const QStringList &arguments, const QString &workingFolder = {});
TToolRun RunTool(const QStringList &arguments, const TToolSetup &setup);

// Full path of a file below tests/fixtures/cli.
QString CliFixture(const QString &name);
// The fixtures' template folder.
QString CliData();
