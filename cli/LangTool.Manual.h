#pragma once
// The documentation of oblu-lang-tool made from the one description of its
// commands and options, so that --help, the manual page
// (resources/man/oblu-lang-tool.1) and the README's table of commands cannot
// tell different stories: the command table (LangTool.cpp) gives every
// command's usage, the option table here every option's meaning. The
// committed manual page and README table are compared with what these
// functions make by the tests, which rewrite them on request.

#include <QList>
#include <QString>
#include <QStringList>

namespace LangTool {

// One command as the command table describes it: its usage (the synopsis
// lines, then the description indented by two spaces) and the options it
// accepts besides the common ones.
struct TCommandDoc {
    QString Name;
    QString Usage;
    QStringList Options; // names as the command asks for them ("--output")
};

// Every command, in the order of the command table (LangTool.cpp).
QList<TCommandDoc> CommandDocs();

// The synopsis lines of a usage, each a line of its own however long.
QStringList SynopsisOf(const QString &usage);

// The options every command accepts (--locale, --codepage; LangTool.cpp).
QStringList CommonOptions();

// What an option means, for the option name as a command asks for it; empty
// for an option the table does not describe.
QString OptionText(const QString &name);

// The "Options:" part of --help: every option some command accepts, with its
// value and meaning, and -h and --version.
QString OptionsHelp();

// The manual page oblu-lang-tool(1), in roff.
QString ManPage();

// The README's table of commands, in Markdown, ending with a line break.
QString ReadmeCommandTable();

} // namespace LangTool
