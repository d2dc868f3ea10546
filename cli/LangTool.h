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
//   on `err`, written only after everything before it went out on `out`, so
//   that with both on one pipe the lines keep the order of events.
// - A write that `out` or `err` refuses (a full disk, a closed pipe) is an
//   error: its message on `err` (when that still works) and exit code 2.
// - "-" as an input file reads `in` (null: there is none), "-" as the output
//   file writes to `out`.
// - --locale and --codepage, accepted by every command, pin the locale of
//   comparisons and upper-casing and the code page of files without a
//   byte-order mark for the rest of the process; without them the
//   environment decides, as in the window.
// - Files are read through their document format (.lng or .xml, chosen by
//   extension as the window does) and written through that format's Export,
//   which replaces a file only once the new one is completely written: a
//   command that fails leaves every file as it was.
// - Every input is checked to be readable before anything is written, so a
//   missing or unreadable input writes nothing.
// - freeDocuments false leaves the documents of the command unfreed until the
//   process ends (see TContext::FreeDocuments); the executable passes false,
//   in-process callers keep the default.
// - defaultDataFolders are where "check" and "templates" look for templates
//   without --data, and where a --template given by name alone is looked up,
//   the first folder holding a name winning (the program passes the
//   repository's DataFolders(): the user's, the program's, the system's).

#include <QString>
#include <QStringList>

class QIODevice;

namespace LangTool {

enum TExitCode { ecSuccess = 0, ecCheckFailed = 1, ecFailure = 2 };

// "oblu-lang-tool"
QString ProgramName();
// The editor's version, "1.85.187".
QString VersionText();

// `arguments` without the program name.
int RunLangTool(const QStringList &arguments, QIODevice *in, QIODevice &out, QIODevice &err,
                const QStringList &defaultDataFolders, bool freeDocuments = true);

} // namespace LangTool
