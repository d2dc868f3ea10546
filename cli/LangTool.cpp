// Command dispatch, help and version of oblu-lang-tool.
#include "LangTool.Internal.h"
#include "LangTool.Manual.h"

#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "uLangEditor.Version.h"
#include "uLangEditorCore.h"

namespace LangTool {

namespace {

// One command: its name, the options it accepts besides the common ones, the
// function that runs it and its usage text.
struct TCommand {
    // Matched exactly by FindCommand(), and also the name under which the command's options are
    // parsed and documented.
    const char16_t *Name;
    // Leaves out --locale and --codepage, which RunCommand() adds for all commands.
    QList<TOptionRule> Rules;
    // Returns the exit code of the program. It may raise ELangToolError or EBRKError, which
    // Dispatch() turns into a message and a code.
    int (*Run)(const TContext &, const TCommandLine &);
    // Starts with the command's name, because CommandHelp() puts "Usage: oblu-lang-tool " directly
    // before it, and ends with a line break, because HelpText() adds just one more to get an empty
    // line between commands.
    const char16_t *Usage;
};

// Accepted by every command; they pin what the environment decides otherwise.
const TOptionRule kLocaleOption{QStringLiteral("--locale"), {}, true};
// The last value is true for an option that takes a value, as RunCommand() reads one from it;
// --json in the table below has false.
const TOptionRule kCodePageOption{QStringLiteral("--codepage"), {}, true};

// The single table behind dispatch, help and documentation: an entry added here is found by
// FindCommand() and appears in HelpText() and CommandDocs() without further changes there.
const QList<TCommand> &Commands()
{
    // Built on the first call and kept until the program ends, so the pointers that FindCommand()
    // hands out stay valid. The order of the entries is the order in which the help lists them.
    static const QList<TCommand> commands = {
        {u"check",
         {kTemplateOption,
          kDataOption,
          kFormatOption,
          {QStringLiteral("--json"), {}, false},
          {QStringLiteral("--checks"), {}, true},
          {QStringLiteral("--no-checks"), {}, true},
          {QStringLiteral("--warnings-as-errors"), {}, false},
          kGlossaryOption},
         RunCheck,
         u"check FILE... [--template T] [--data DIR] [--format text|json|sarif] [--json]\n"
         u"      [--checks IDS] [--no-checks IDS] [--warnings-as-errors] [--glossary DB]\n"
         u"  Validates every entry of each FILE against its template, as the editor's\n"
         u"  table does, after the file was upgraded in memory as opening it does.\n"
         u"  Prints \"FILE:LINE: error: Section\\Key: <message>\" (\"warning\" for unused\n"
         u"  keys; no LINE for a key the file lacks) per invalid entry, LINE as in the\n"
         u"  file read, and \"FILE: N entries, E errors, W warnings\". --format json\n"
         u"  (short: --json) prints one JSON document instead (see the README),\n"
         u"  --format sarif a SARIF 2.1.0 log for code review tools.\n"
         u"  The template is T, or the template of DIR (default: the template\n"
         u"  folders, below) that fits best: the highest matches minus mismatches,\n"
         u"  then the first name; when none fits closely, the one of the file's\n"
         u"  format that shares the most entries with it, with a warning. Exit 1\n"
         u"  when an entry is in an error state or no template fits at all;\n"
         u"  warnings (unused keys) alone exit 0.\n"
         u"  Valid entries also run the quality checks, which warn as\n"
         u"  \"warning: Section\\Key: <message> [ID]\": whitespace, double-space,\n"
         u"  line-breaks, end-punctuation, unchanged, numbers, urls, brackets,\n"
         u"  doubled-words, placeholders, xml-tags, accelerators, translatable-false\n"
         u"  and, when asked for, spelling. oblu-checks.ini beside FILE or above it\n"
         u"  chooses them for the project (see the README); --checks IDS runs\n"
         u"  exactly these (\"all\" for every one), --no-checks IDS leaves them out.\n"
         u"  --warnings-as-errors exits 1 on warnings too. A check asked for that\n"
         u"  cannot run (spelling without a dictionary for the file's language,\n"
         u"  glossary without a glossary) is said as \"FILE: warning: ID was not\n"
         u"  checked: <reason> [ID]\", an error that exits 2 when --checks names it.\n"
         u"  The glossary check looks terms up in DB (an SQLite file or a team\n"
         u"  memory's server, as for glossary), else in the editor's own glossary;\n"
         u"  a DB that is not there or cannot be read is an error (exit 2).\n"},
        {u"upgrade",
         {kTemplateOption, kDataOption, kOutputOption},
         RunUpgrade,
         u"upgrade FILE --template T [--data DIR] [-o OUT]\n"
         u"  Upgrades FILE to the template's build and saves it as the editor's Save\n"
         u"  does (version id stamped, canonical order, the format's encoding), to OUT\n"
         u"  or over FILE.\n"},
        {u"export-errors",
         {kTemplateOption, kDataOption, kOutputOption, kFormatOption, kAllOption},
         RunExportErrors,
         u"export-errors FILE --template T [--data DIR] -o OUT [--format txt|csv|xlf|xlf2] [--all]\n"
         u"  Writes the entries that are not translated (completely) with the\n"
         u"  template's text, as the editor's error export does. The format is\n"
         u"  --format (xlf2: XLIFF 2.0), else CSV for an OUT ending in .csv, XLIFF\n"
         u"  1.2 for .xlf or .xliff and plain text otherwise. XLIFF units carry the\n"
         u"  template's text as source and the translation as target, markup and\n"
         u"  placeholders as inline codes; --all writes every entry with a template\n"
         u"  text (XLIFF only). With nothing to export no file is written.\n"},
        {u"import",
         {kFromOption, kFormatOption, kOutputOption, kTemplateOption, kDataOption},
         RunImport,
         u"import FILE --from IN [--format txt|csv|xlf|xlf2] [--template T [--data DIR]] [-o OUT]\n"
         u"  Merges the entries of IN into FILE, replacing existing values, as the\n"
         u"  editor's import from a text file does, and saves FILE in its format to\n"
         u"  OUT or over FILE. The format is --format, else CSV for an IN ending in\n"
         u"  .csv, XLIFF for .xlf or .xliff and plain text otherwise. An XLIFF file\n"
         u"  (1.0 to 1.2, 2.0 or 2.1, by its root) needs the template T: only\n"
         u"  translated units that name an entry of it come in. No version id is\n"
         u"  stamped.\n"},
        {u"import-values",
         {kFromOption, kOutputOption},
         RunImportValues,
         u"import-values FILE --from IN [-o OUT]\n"
         u"  Writes the Section\\Key=value lines of IN into FILE, as the editor's\n"
         u"  Tools import does, and saves FILE in its format to OUT or over FILE.\n"},
        {u"fill",
         {kTemplateOption, kDataOption, kOutputOption, kMemoryOption},
         RunFill,
         u"fill FILE --template T [--data DIR] [--memory DB] [-o OUT]\n"
         u"  Fills every entry that is not translated with the translation the\n"
         u"  translation memory holds for exactly the same template text (the most\n"
         u"  used one, when it validates), as the editor's Fill from memory does, and\n"
         u"  saves FILE in its format to OUT or over FILE. The memory is DB, else the\n"
         u"  editor's own (memory.sqlite in the user's data folder, made when it is\n"
         u"  missing); the language is FILE's LangId. No version id is stamped. A DB\n"
         u"  that does not exist, stays locked by another program for a few seconds,\n"
         u"  is damaged or is not a translation memory is an error (exit 2), and FILE\n"
         u"  is not written.\n"},
        {u"memory",
         {kMemoryOption, kTemplateOption, kDataOption},
         RunMemory,
         u"memory export|import FILE.tmx [--memory DB]\n"
         u"memory add FILE... --template T [--data DIR] [--memory DB]\n"
         u"memory stats [--memory DB]\n"
         u"memory copy FROM TO\n"
         u"  Writes every unit of the translation memory to FILE as TMX 1.4b, or\n"
         u"  adds the units of FILE to the memory. Languages are BCP 47 tags, the\n"
         u"  template texts English; markup and placeholders go as TMX's inline\n"
         u"  codes; each unit keeps its usage count and the places it was used. An\n"
         u"  import adds only what the memory does not hold yet, and nothing at all\n"
         u"  when any unit cannot be taken (exit 2, each problem with its line). The\n"
         u"  memory is DB, else the editor's own; an export needs an existing DB.\n"
         u"  \"add\" stores the translations of each FILE against the template T as\n"
         u"  the editor does when it saves FILE (what the memory held of FILE is\n"
         u"  replaced); every FILE is read first, and one that cannot be read, or\n"
         u"  has no LangId, stores nothing of any. \"stats\" prints per language the\n"
         u"  uses and template texts the memory holds. \"copy\" adds every unit of\n"
         u"  the memory FROM (which must exist) to the memory TO, all or nothing.\n"
         u"  DB, FROM and TO are SQLite files or a team memory on a PostgreSQL\n"
         u"  server: postgresql://USER@HOST[:PORT]/DATABASE or service=NAME (the\n"
         u"  password from ~/.pgpass or the service file, never in the address).\n"},
        {u"glossary",
         {kGlossaryOption, kSourceLanguageOption, kTargetLanguageOption},
         RunGlossary,
         u"glossary export|import FILE [--glossary DB] [--source-language TAG] [--target-language TAG]\n"
         u"glossary terms TEXT --target-language TAG [--source-language TAG] [--glossary DB]\n"
         u"  Writes every term of the glossary to FILE, or adds the terms of FILE:\n"
         u"  TBX-Basic for a .tbx file, CSV for a .csv file (a header row naming\n"
         u"  source, target, note, part of speech, source language and target\n"
         u"  language; the languages a CSV file does not name come from the options).\n"
         u"  From a TBX file come the terms in the source language (default en)\n"
         u"  with those of every other language, or of --target-language. \"terms\"\n"
         u"  prints the terms found in TEXT as \"words<TAB>target<TAB>part of\n"
         u"  speech<TAB>note\". The glossary is DB, else the editor's own\n"
         u"  (glossary.sqlite beside the translation memory); DB is an SQLite file or\n"
         u"  a team memory's server, written as for memory, whose glossary it holds.\n"},
        {u"templates",
         {kDataOption},
         RunTemplates,
         u"templates [FILE] [--data DIR]\n"
         u"  Lists the templates of DIR (default: the template folders) as\n"
         u"  \"name<TAB>format\"; with FILE only those that fit it, best first, as\n"
         u"  \"name<TAB>format<TAB>score\" (matches minus mismatches); exit 1 when\n"
         u"  none fits (the templates of its format are then listed, the one sharing\n"
         u"  the most entries first).\n"},
    };
    return commands;
}

// Returns nullptr for an unknown name. The comparison is exact and case-sensitive, so neither
// "Check" nor the short form "temp" finds a command. The table owns the result; callers must not
// delete it.
const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &command : Commands()) {
        if (name == QStringView(command.Name))
            return &command;
    }
    return nullptr;
}

// Looks through the arguments before they are parsed, so that help is given even when required
// ones are missing or others are wrong.
bool AsksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // What follows "--" is no option: in "check -- --help" the last word is left to the
        // command as an argument.
        if (argument == u"--")
            return false;
        if (argument == u"--help" || argument == u"-h")
            return true;
    }
    return false;
}

// --locale NAME: an ICU or POSIX locale name ("tr_TR", "tr-TR",
// "tr_TR.UTF-8", "de", "C"); only locales the platform knows are accepted, so
// that a mistyped name does not quietly compare by the root collation.
void PinLocale(const QString &name)
{
    // Cuts the encoding and the modifier, which the list of locales is not searched for:
    // "tr_TR.UTF-8" gives "tr_TR", and "de_DE@euro" gives "de_DE".
    QString id = name.section(u'.', 0, 0).section(u'@', 0, 0);
    // Brings the BCP 47 spelling to the one used for the lookup: "tr-TR" becomes "tr_TR".
    id.replace(u'-', u'_');
    // These two are accepted without a lookup, in exactly this spelling; other names must be in
    // the platform's list.
    bool known = id == u"C" || id == u"POSIX";
    // Stops at the first match, and does not start at all for "C" and "POSIX". Case is ignored
    // here, so "TR_tr" is known as well.
    for (qsizetype i = 0; !known && i < BRKSystemLocales().size(); ++i)
        known = BRKSystemLocales()[i].Name.compare(id, Qt::CaseInsensitive) == 0;
    if (!known)
        RaiseUsage(QStringLiteral("unknown locale '%1'").arg(name));
    // The name is handed on as it was typed; the shortened id serves the test above and nothing
    // else.
    BRKSetUserLocale(name);
}

// --codepage N: a code page number installed here (1252, 1251, 65001...).
void PinCodePage(const QString &value)
{
    bool ok = false;
    const int codePage = value.toInt(&ok);
    // The order matters: toInt() gives 0 for text that is no number, so ok has to be tested before
    // the value is looked up as a code page.
    if (!ok || !BRKGetCodePageInfo(codePage))
        RaiseUsage(QStringLiteral("unknown code page '%1'").arg(value));
    BRKSetSystemAnsiCodePage(codePage);
}

// Parses the arguments, applies the common options and then runs the command. Errors are not
// handled here; they pass through to Dispatch(), which calls this inside its try block.
int RunCommand(const TContext &context, const TCommand &command, const QStringList &arguments)
{
    // A copy, so that the common options are added for this run and the shared table stays as it
    // is.
    QList<TOptionRule> rules = command.Rules;
    rules << kLocaleOption << kCodePageOption;
    const TCommandLine line = ParseCommandLine(QString::fromUtf16(command.Name), arguments, rules);
    // Both settings are made before the command runs, so that what it reads and compares already
    // follows them. Without the options nothing is set, and the environment decides.
    if (line.Has(kLocaleOption.Name))
        PinLocale(line.Value(kLocaleOption.Name));
    if (line.Has(kCodePageOption.Name))
        PinCodePage(line.Value(kCodePageOption.Name));
    return command.Run(context, line);
}

// Runs what the command line asks for; the streams are flushed by the caller.
int Dispatch(const TContext &context, const QStringList &arguments)
{
    // %1 is either empty or a space and a command: "Try 'oblu-lang-tool --help'" or "Try
    // 'oblu-lang-tool check --help'".
    static const QString kHelpHint = QStringLiteral("Try 'oblu-lang-tool%1 --help' for more information.\n");
    // Must come before arguments.first(), which may not be called on an empty list.
    if (arguments.isEmpty()) {
        context.Error(QStringLiteral("no command given"));
        context.Err << kHelpHint.arg(QString());
        return ecFailure;
    }
    // The arguments come without the program's name, so the first one is the command or a general
    // option.
    const QString &first = arguments.first();
    if (first == u"--help" || first == u"-h" || first == u"help") {
        // "help check" prints the usage of check alone. For an unknown name CommandHelp() returns
        // an empty text, so "help nonsense" prints the whole help and still succeeds.
        const QString help = arguments.size() > 1 ? CommandHelp(arguments[1]) : QString();
        context.Out << (help.isEmpty() ? HelpText() : help);
        return ecSuccess;
    }
    if (first == u"--version" || first == u"-v") {
        context.Out << ProgramName() << u' ' << VersionText() << u'\n';
        return ecSuccess;
    }

    const TCommand *command = FindCommand(first);
    if (!command) {
        // The leading dash affects the wording alone: "--foo" is reported as an unknown option and
        // "foo" as an unknown command, with the same exit code.
        context.Error(first.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(first)
                                             : QStringLiteral("unknown command '%1'").arg(first));
        context.Err << kHelpHint.arg(QString());
        return ecFailure;
    }
    const QStringList rest = arguments.mid(1);
    // Comes before the parsing in RunCommand(), so "fill --help" prints the usage instead of
    // complaining about the missing FILE. The name is known to be valid here, so the text is not
    // empty.
    if (AsksForHelp(rest)) {
        context.Out << CommandHelp(first);
        return ecSuccess;
    }
    // Covers the parsing and the two common options as well as the command itself, so a wrong
    // option and a failed run end in the same handlers. Exceptions of other types go on to the
    // caller.
    try {
        return RunCommand(context, *command, rest);
    } catch (const ELangToolError &e) {
        // The error brings its own exit code. The pointer to the help follows for wrong usage
        // alone, since the help would not explain a template that cannot be used, for example.
        context.Error(e.Message());
        if (e.IsUsage())
            context.Err << kHelpHint.arg(u' ' + first);
        return e.ExitCode();
    } catch (const EBRKError &e) {
        // A file that cannot be read or written (EBRKFileError, EBRKStreamError).
        context.Error(e.Message());
        return ecFailure;
    }
}

} // namespace

QString ProgramName()
{
    return QStringLiteral("oblu-lang-tool");
}

QString VersionText()
{
    return LangEditorVersion().VersionText();
}

QString HelpText()
{
    // Put together from four parts: the introduction, the usage of each command from the table,
    // the shared options and the notes on files, folders and exit codes. The notes are fixed text,
    // so a changed default or search order has to be changed here too.
    QString text = QStringLiteral("Usage: oblu-lang-tool COMMAND [ARGUMENTS]\n"
                                  "Checks, upgrades and exchanges OBLU localization files (.lng, .xml)\n"
                                  "with the rules of the OBLU Localization Editor.\n\nCommands:\n");
    for (const TCommand &command : Commands())
        text += QStringLiteral("\n") + QString::fromUtf16(command.Usage);
    text += OptionsHelp();
    text += QStringLiteral("\nAn input FILE \"-\" is standard input (a .lng or .xml by its content), an\n"
                           "output \"-o -\" standard output. Standard input, pipes and devices are\n"
                           "read once, at most OBLU_LANG_TOOL_INPUT_LIMIT bytes (default 1 GiB); a\n"
                           "pipe's first bytes are waited for OBLU_LANG_TOOL_PIPE_WAIT seconds\n"
                           "(default 30). No output may be one of the inputs (but FILE itself for the\n"
                           "commands that write it back), and a file that changes while it is read is\n"
                           "not written back.\n"
                           "Template folders, a name in several taken from the first:\n"
                           "$XDG_DATA_HOME/oblu-lang-editor/Data (default ~/.local/share/...), the\n"
                           "program's (Data/ beside it, or ../share/oblu-lang-editor/Data), and\n"
                           "oblu-lang-editor/Data below every folder of $XDG_DATA_DIRS.\n"
                           "Exit status: 0 success, 1 check found errors or no template fits, 2 bad\n"
                           "usage, a file that cannot be read or written, or a failed write to\n"
                           "standard output or standard error.\n");
    return text;
}

QString CommandHelp(const QString &name)
{
    // An unknown name gives an empty string rather than an error; Dispatch() relies on this to
    // fall back to the whole help.
    const TCommand *command = FindCommand(name);
    return command ? QStringLiteral("Usage: oblu-lang-tool ") + QString::fromUtf16(command->Usage)
                   : QString();
}

// Gives the command table as data, so that documentation can be made from it or compared with it.
// The options are those of the command itself; the ones shared by all commands come from
// CommonOptions().
QList<TCommandDoc> CommandDocs()
{
    QList<TCommandDoc> docs;
    for (const TCommand &command : Commands()) {
        // The reference points into the list and holds until the next element is added, so each
        // entry is filled completely within its own round.
        TCommandDoc &doc = docs.emplace_back();
        doc.Name = QString::fromUtf16(command.Name);
        doc.Usage = QString::fromUtf16(command.Usage);
        for (const TOptionRule &rule : command.Rules)
            doc.Options.append(rule.Name);
    }
    return docs;
}

QStringList CommonOptions()
{
    // The same two options that RunCommand() adds to the rules. A further common option has to be
    // entered in both places, or it is accepted without being documented.
    return {kLocaleOption.Name, kCodePageOption.Name};
}

// Runs one command line from start to end and returns the exit code instead of ending the process,
// so it can also be called from within another program. The caller keeps the devices, which must
// stay open until it returns.
int RunLangTool(const QStringList &arguments, QIODevice *in, QIODevice &out, QIODevice &err,
                const QStringList &defaultDataFolders, bool freeDocuments)
{
    // The channels and the input are made before the context that is built from them, and they
    // outlive it because locals are destroyed in reverse order.
    TOutputChannel outChannel(out);
    TOutputChannel errChannel(err);
    TInputFiles input(in);
    const TContext context{outChannel, errChannel, input, defaultDataFolders, freeDocuments};
    int code = Dispatch(context, arguments);
    // Standard output goes first: if it fails, the message can still be added to the error
    // channel, which is flushed afterwards. The failure replaces the command's own code, so a
    // check without findings whose report was lost does not return success.
    if (!outChannel.Flush()) {
        context.Error(QStringLiteral("write error on standard output: %1").arg(outChannel.Failure()));
        code = ecFailure;
    }
    // No channel is left to report this on, so the exit code alone tells of it.
    if (!errChannel.Flush())
        code = ecFailure;
    return code;
}

} // namespace LangTool
