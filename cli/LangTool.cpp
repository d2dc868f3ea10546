// Command dispatch, help and version of oblu-lang-tool.
#include "LangTool.Internal.h"

#include "uLangEditor.Version.h"
#include "uLangEditorCore.h"

#include <QTextStream>

namespace LangTool {

namespace {

struct TCommand {
    const char16_t *Name;
    int (*Run)(const TContext &, const QStringList &);
    const char16_t *Usage;
};

const TCommand kCommands[] = {
    {u"check", RunCheck,
     u"check FILE... [--template T] [--data DIR] [--json]\n"
     u"  Validates every entry of each FILE against its template, as the editor's\n"
     u"  table does, after the file was upgraded in memory as opening it does.\n"
     u"  Prints \"FILE: Section\\Key: <message>\" per invalid entry and\n"
     u"  \"FILE: N entries, E errors, W warnings\"; --json prints one JSON document\n"
     u"  {\"files\": [{file, template, entries: [{section, key, state, severity,\n"
     u"  message}], counts: {entries, errors, warnings}}]} instead.\n"
     u"  The template is T, or the template of DIR (default: Data/ beside the\n"
     u"  program) that fits best: the highest matches minus mismatches, then the\n"
     u"  first name. Exit 1 when an entry is in an error state or no template fits;\n"
     u"  warnings (unused keys) alone exit 0.\n"},
    {u"upgrade", RunUpgrade,
     u"upgrade FILE --template T [--data DIR] [-o OUT]\n"
     u"  Upgrades FILE to the template's build and saves it as the editor's Save\n"
     u"  does (version id stamped, canonical order, the format's encoding), to OUT\n"
     u"  or over FILE.\n"},
    {u"export-errors", RunExportErrors,
     u"export-errors FILE --template T [--data DIR] -o OUT [--format txt|csv]\n"
     u"  Writes the entries that are not translated (completely) with the\n"
     u"  template's text, as the editor's error export does. The format is\n"
     u"  --format, else CSV for an OUT ending in .csv and plain text otherwise.\n"
     u"  With nothing to export no file is written.\n"},
    {u"import", RunImport,
     u"import FILE --from IN [--format txt|csv] [-o OUT]\n"
     u"  Merges the entries of IN into FILE, replacing existing values, as the\n"
     u"  editor's import from a text file does, and saves FILE in its format to\n"
     u"  OUT or over FILE. The format is --format, else CSV for an IN ending in\n"
     u"  .csv and plain text otherwise. No version id is stamped.\n"},
    {u"import-values", RunImportValues,
     u"import-values FILE --from IN [-o OUT]\n"
     u"  Writes the Section\\Key=value lines of IN into FILE, as the editor's\n"
     u"  Tools import does, and saves FILE in its format to OUT or over FILE.\n"},
    {u"templates", RunTemplates,
     u"templates [FILE] [--data DIR]\n"
     u"  Lists the templates of DIR (default: Data/ beside the program) as\n"
     u"  \"name<TAB>format\"; with FILE only those that fit it, best first, as\n"
     u"  \"name<TAB>format<TAB>score\" (matches minus mismatches).\n"},
};

const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &command : kCommands) {
        if (name == QStringView(command.Name))
            return &command;
    }
    return nullptr;
}

bool AsksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == u"--")
            return false;
        if (argument == u"--help" || argument == u"-h")
            return true;
    }
    return false;
}

} // namespace

QString ProgramName()
{
    return QStringLiteral("oblu-lang-tool");
}

QString VersionText()
{
    return LangEditorVersionText();
}

QString HelpText()
{
    QString text = QStringLiteral("Usage: oblu-lang-tool COMMAND [ARGUMENTS]\n"
                                  "Checks, upgrades and exchanges OBLU localization files (.lng, .xml)\n"
                                  "with the rules of the OBLU Localization Editor.\n\nCommands:\n");
    for (const TCommand &command : kCommands)
        text += QStringLiteral("\n") + QString::fromUtf16(command.Usage);
    text += QStringLiteral("\nOptions take their value as \"--name value\" or \"--name=value\".\n"
                           "  -h, --help     this text; after a command, that command's usage\n"
                           "  --version      the version\n"
                           "Exit status: 0 success, 1 check found errors, 2 bad usage or a file that\n"
                           "cannot be read or written.\n");
    return text;
}

QString CommandHelp(const QString &name)
{
    const TCommand *command = FindCommand(name);
    return command ? QStringLiteral("Usage: oblu-lang-tool ") + QString::fromUtf16(command->Usage)
                   : QString();
}

int RunLangTool(const QStringList &arguments, QTextStream &out, QTextStream &err,
                const QString &defaultDataFolder, bool freeDocuments)
{
    const TContext context{out, err, defaultDataFolder, freeDocuments};
    if (arguments.isEmpty()) {
        context.Error(QStringLiteral("no command given"));
        err << QStringLiteral("Try 'oblu-lang-tool --help' for more information.") << Qt::endl;
        return ecFailure;
    }
    const QString &first = arguments.first();
    if (first == u"--help" || first == u"-h" || first == u"help") {
        const QString help = arguments.size() > 1 ? CommandHelp(arguments[1]) : QString();
        out << (help.isEmpty() ? HelpText() : help);
        out.flush();
        return ecSuccess;
    }
    if (first == u"--version") {
        out << ProgramName() << QStringLiteral(" (OBLU Localization Editor) ") << VersionText() << u'\n';
        out.flush();
        return ecSuccess;
    }

    const TCommand *command = FindCommand(first);
    if (!command) {
        context.Error(first.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(first)
                                             : QStringLiteral("unknown command '%1'").arg(first));
        err << QStringLiteral("Try 'oblu-lang-tool --help' for more information.") << Qt::endl;
        return ecFailure;
    }
    const QStringList rest = arguments.mid(1);
    if (AsksForHelp(rest)) {
        out << CommandHelp(first);
        out.flush();
        return ecSuccess;
    }
    try {
        return command->Run(context, rest);
    } catch (const ELangToolError &e) {
        context.Error(e.Message());
        if (e.IsUsage())
            err << QStringLiteral("Try 'oblu-lang-tool %1 --help' for more information.").arg(first)
                << Qt::endl;
        return e.ExitCode();
    } catch (const EBRKError &e) {
        // A file that cannot be read or written (EBRKFileError, EBRKStreamError).
        context.Error(e.Message());
        return ecFailure;
    }
}

} // namespace LangTool
