#pragma once
// oblu-lang-tool: the editor's checks, upgrade and exchange commands for
// translation pipelines (CI jobs, scripts), on the same libraries as the
// window and with the same results. The editor itself reads no command line.
//
// Behaviour callers (the program entry, scripts, the tests) rely on:
// - RunLangTool runs one command line and returns the exit code: 0 success,
//   1 when "check" finds an entry in an error state (or a file that no
//   template fits), 2 on bad usage or a file that cannot be read or written.
//   When several codes apply, the highest wins.
// - Results go to `out`; every error is one line "oblu-lang-tool: <message>"
//   on `err`.
// - Files are read through their document format (.lng or .xml, chosen by
//   extension as the window does) and written through that format's Export,
//   which replaces a file only once the new one is completely written: a
//   command that fails leaves every file as it was.
// - Every input is checked to be readable before anything is written, so a
//   missing or unreadable input writes nothing.
// - freeDocuments false leaves the documents of the command unfreed until the
//   process ends (see TContext::FreeDocuments); the executable passes false,
//   in-process callers keep the default.
// - defaultDataFolder is where "check" and "templates" look for templates
//   without --data, and where a --template given by name alone is looked up
//   (the program passes the Data/ folder beside the executable).

#include <QString>
#include <QStringList>

class QTextStream;

namespace LangTool {

enum TExitCode { ecSuccess = 0, ecCheckFailed = 1, ecFailure = 2 };

// "oblu-lang-tool"
QString ProgramName();
// The editor's version text, "v1.85.187".
QString VersionText();

// `arguments` without the program name.
int RunLangTool(const QStringList &arguments, QTextStream &out, QTextStream &err,
                const QString &defaultDataFolder, bool freeDocuments = true);

} // namespace LangTool
