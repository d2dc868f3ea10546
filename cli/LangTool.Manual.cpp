// --help's options, the manual page and the README's table of commands, all
// from the command table and the option table below.
#include "LangTool.Manual.h"

#include "LangTool.h"

namespace LangTool {

namespace {

// One option: how it is written, the value it takes ("" for a switch) and
// what it does. A command's own option goes here when the command table
// gives it to a command; the tests refuse an option without a line here.
struct TOptionDoc {
    // The long spelling with its dashes. It is the key that UsedOptions matches against the
    // commands' lists and OptionText looks up, so it must equal the name in the command table
    // character for character.
    const char16_t *Name;
    // An empty string, not a null pointer, when there is no second spelling: Names reads the first
    // character without checking the pointer. The same holds for Value.
    const char16_t *Alias;
    const char16_t *Value;
    // One run of prose without line breaks or roff escapes. OptionsHelp wraps it for the terminal
    // and ManPage escapes it, so markup for one output would show up in the other.
    const char16_t *Text;
};

// The order of the rows is the order in both --help and the manual page. A row whose name no
// command accepts is left out there, though OptionText still finds it.
constexpr TOptionDoc kOptions[] = {
    {u"--template", u"", u"T",
     u"The template: a file, or the name of a template in the template folders (or in DIR with --data)."},
    {u"--data", u"", u"DIR", u"Looks for templates in DIR alone instead of the template folders."},
    {u"--output", u"-o", u"OUT",
     u"The file to write instead of writing FILE back; \"-\" is standard output, which then carries the "
     u"file alone."},
    {u"--format", u"", u"F",
     u"check: the report, text, json or sarif. export-errors and import: the exchange format (see the "
     u"command); without it the file name's extension decides."},
    {u"--json", u"", u"", u"check: short for --format json."},
    {u"--checks", u"", u"IDS",
     u"check: exactly these quality checks (ids separated by commas, or all), whatever the project's "
     u"settings "
     u"file says."},
    {u"--no-checks", u"", u"IDS",
     u"check: leaves out these quality checks (ids separated by commas, or all)."},
    {u"--warnings-as-errors", u"", u"", u"check: a warning fails the check as an error does (exit 1)."},
    {u"--from", u"", u"IN", u"The file whose translations come in."},
    {u"--all", u"", u"",
     u"export-errors: every entry with a template text, not only those still to translate "
     u"(XLIFF only)."},
    {u"--memory", u"", u"DB",
     u"The translation memory instead of the editor's own (~/.local/share/oblu-lang-editor/memory.sqlite): "
     u"an SQLite file, or a team memory on a server (postgresql://USER@HOST/DB or service=NAME)."},
    {u"--glossary", u"", u"DB",
     u"The glossary instead of the editor's own (~/.local/share/oblu-lang-editor/glossary.sqlite): an SQLite "
     u"file, or a team memory's glossary on its server (postgresql://USER@HOST/DB or service=NAME)."},
    {u"--source-language", u"", u"TAG", u"The language of the template texts, as a BCP 47 tag (default en)."},
    {u"--target-language", u"", u"TAG", u"The language of the translations, as a BCP 47 tag."},
    {u"--locale", u"", u"NAME",
     u"Compares and upper-cases names by the locale NAME (e.g. en_US, tr_TR, C) instead of the "
     u"environment's."},
    {u"--codepage", u"", u"N",
     u"Reads files without a byte-order mark in code page N (e.g. 1252) instead of the locale's."},
};

// Written after the options that some command takes.
constexpr TOptionDoc kProgramOptions[] = {
    {u"--help", u"-h", u"", u"Prints the usage; after a command, that command's usage."},
    {u"--version", u"-v", u"", u"Prints the program's name and version."},
};

// The options to document: those some command accepts, in the table's order.
QList<const TOptionDoc *> UsedOptions()
{
    // A name that comes in more than once, from here or from several commands, does no harm: the
    // list is only asked whether it contains a name, and the result takes its order from kOptions.
    QStringList accepted = CommonOptions();
    for (const TCommandDoc &command : CommandDocs())
        accepted += command.Options;
    // The pointers lead into the constant tables above, which live as long as the program, so
    // callers may keep them.
    QList<const TOptionDoc *> used;
    for (const TOptionDoc &option : kOptions) {
        if (accepted.contains(QString::fromUtf16(option.Name)))
            used.append(&option);
    }
    // Added without asking the commands, so these two are documented even when no command lists
    // them.
    for (const TOptionDoc &option : kProgramOptions)
        used.append(&option);
    return used;
}

// Gives the heading of an option. The row with "--output", "-o" and "OUT" becomes "-o, --output
// OUT", and a switch such as "--json" stays as it is.
QString Names(const TOptionDoc &option)
{
    QString names = QString::fromUtf16(option.Name);
    if (*option.Alias)
        names = QString::fromUtf16(option.Alias) + QStringLiteral(", ") + names;
    if (*option.Value)
        names += u' ' + QString::fromUtf16(option.Value);
    return names;
}

// Words of text in lines of at most `width` characters, each after `indent`.
QString Wrapped(const QString &text, qsizetype width, const QString &indent)
{
    // Finished lines collect in out while line holds the one being filled, still without its
    // indent, so width does not count the indent.
    QString out;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space that would join the word. With width 10, "aaaa bbbb cc" fills a line
        // to 9 characters, and "cc" would make it 12, so it starts the next line. The test for an
        // empty line keeps a word longer than width from putting out a blank line first; such a
        // word stands uncut on its own line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += indent + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The loop writes a line only when the next word does not fit, so the last one is still
    // pending here. Empty text gives an empty result.
    if (!line.isEmpty())
        out += indent + line + u'\n';
    return out;
}

// A usage taken apart: the synopsis lines and the description's lines.
struct TUsage {
    // One element for each way to call the command, with continuation lines already joined to it.
    QStringList Synopsis;
    // Without the two spaces of indent; whatever a line is indented beyond that is kept.
    QStringList Description;
};

// Sorts the lines by their indent alone: none starts a synopsis, two spaces make a description,
// and three or more continue the last synopsis until a description line has been seen. The
// three-space test must come first, because such a line also passes the two-space one. So the
// first description line must have exactly two spaces, or it is joined to the synopsis. Blank
// lines are dropped.
TUsage SplitUsage(const QString &usage)
{
    TUsage parts;
    for (const QString &line : usage.split(u'\n', Qt::SkipEmptyParts)) {
        // A synopsis too long for one line goes on indented deeper than the
        // description that follows it.
        if (line.startsWith(QStringLiteral("   ")) && parts.Description.isEmpty() &&
            !parts.Synopsis.isEmpty())
            parts.Synopsis.last() += u' ' + line.trimmed();
        else if (line.startsWith(QStringLiteral("  ")))
            parts.Description.append(line.mid(2));
        else
            parts.Synopsis.append(line);
    }
    return parts;
}

// Text as roff prints it: a backslash and a minus (which roff would set as
// a hyphen, so that a copied option would not work) escaped, and a line that
// would read as a request kept as text.
QString Roff(const QString &text)
{
    QString escaped = text;
    // Backslashes go first. The other way round, the backslash just added for a minus would be
    // escaped as well, and "-o" would come out as "\\e-o" instead of "\\-o".
    escaped.replace(u'\\', QStringLiteral("\\e"));
    escaped.replace(u'-', QStringLiteral("\\-"));
    // Only the start of the whole text is looked at, so callers pass a single output line at a
    // time. The prefix prints nothing and has no width.
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

// Text in a cell of a Markdown table: "|" would end the cell and "<" start
// HTML (in a code span only the first needs it).
QString Cell(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'|', QStringLiteral("\\|"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    return escaped;
}

} // namespace

QStringList SynopsisOf(const QString &usage)
{
    return SplitUsage(usage).Synopsis;
}

// Finds an option by its long name in kOptions only. An alias such as "-o", and "--help" or
// "--version", which stand in the other table, give an empty string.
QString OptionText(const QString &name)
{
    for (const TOptionDoc &option : kOptions) {
        if (name == QStringView(option.Name))
            return QString::fromUtf16(option.Text);
    }
    return {};
}

QString OptionsHelp()
{
    QString text = QStringLiteral("\nOptions (a value as \"--name value\" or \"--name=value\"):\n");
    for (const TOptionDoc *option : UsedOptions()) {
        text += QStringLiteral("  ") + Names(*option) + u'\n';
        // 72 characters of text after 6 of indent keep a line within 78 columns, unless a single
        // word is longer.
        text += Wrapped(QString::fromUtf16(option->Text), 72, QStringLiteral("      "));
    }
    return text;
}

QString ManPage()
{
    const QString version = ProgramName() + u' ' + VersionText();
    // The version is put in before any text of the tables is appended, so a percent sign with a
    // digit in a usage or an option's text is not taken for a placeholder.
    QString page =
        QStringLiteral(".\\\" Made from the command table of oblu-lang-tool; the tests compare the two.\n"
                       ".TH OBLU-LANG-TOOL 1 \"2025-07-03\" \"%1\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "oblu-lang-tool \\- check, upgrade and exchange OBLU language files\n"
                       ".SH SYNOPSIS\n"
                       ".B oblu-lang-tool\n"
                       ".I command\n"
                       ".RI [ arguments ]\n"
                       ".br\n"
                       ".B oblu-lang-tool\n"
                       ".BR \\-\\-help \" | \" \\-\\-version\n"
                       ".SH DESCRIPTION\n"
                       ".B oblu-lang-tool\n"
                       "applies the rules of the OBLU Localization Editor,\n"
                       ".BR oblu\\-lang\\-editor (1),\n"
                       "to language files\n"
                       ".RI ( .lng\n"
                       "and Android\n"
                       ".IR .xml )\n"
                       "from the command line, for translation pipelines and continuous integration.\n"
                       ".SH COMMANDS\n")
            .arg(version);
    for (const TCommandDoc &command : CommandDocs()) {
        const TUsage usage = SplitUsage(command.Usage);
        // The first synopsis opens a tagged paragraph, and each further one adds a tag to the same
        // paragraph, so a command with two forms shows both above one shared description.
        for (qsizetype i = 0; i < usage.Synopsis.size(); ++i)
            page += (i == 0 ? QStringLiteral(".TP\n") : QStringLiteral(".TQ\n")) + QStringLiteral("\\fB") +
                    Roff(usage.Synopsis[i]) + QStringLiteral("\\fR\n");
        // Lines go out as they stand in the usage, since roff fills the paragraph itself. A line
        // that still begins with spaces starts on a new output line there.
        for (const QString &line : usage.Description)
            page += Roff(line) + u'\n';
    }
    page += QStringLiteral(".SH OPTIONS\n");
    for (const TOptionDoc *option : UsedOptions()) {
        page += QStringLiteral(".TP\n\\fB") + Roff(Names(*option)) + QStringLiteral("\\fR\n") +
                Roff(QString::fromUtf16(option->Text)) + u'\n';
    }
    // This is roff source already and does not pass through Roff: a line that starts with a period
    // is a request, so words such as ".lng" must not come first on a line of prose.
    page += QStringLiteral(
        ".PP\n"
        "An input file\n"
        ".B \\-\n"
        "is standard input (a .lng or .xml file by its content).\n"
        ".SH ENVIRONMENT\n"
        ".TP\n"
        ".B OBLU_LANG_TOOL_INPUT_LIMIT\n"
        "The most bytes read from standard input, a pipe or a device (default 1 GiB).\n"
        ".TP\n"
        ".B OBLU_LANG_TOOL_PIPE_WAIT\n"
        "The seconds a pipe's first bytes are waited for (default 30).\n"
        ".SH FILES\n"
        "The template folders, in this order, a name found in several taken from the\n"
        "first:\n"
        ".I $XDG_DATA_HOME/oblu\\-lang\\-editor/Data/\n"
        "(default\n"
        ".IR ~/.local/share/oblu\\-lang\\-editor/Data/ ),\n"
        "the program's\n"
        ".I /usr/share/oblu\\-lang\\-editor/Data/\n"
        "(or\n"
        ".I Data/\n"
        "beside the program), and\n"
        ".I oblu\\-lang\\-editor/Data/\n"
        "below every folder of\n"
        ".BR $XDG_DATA_DIRS .\n"
        ".SH EXIT STATUS\n"
        ".TP\n"
        ".B 0\n"
        "Success.\n"
        ".TP\n"
        ".B 1\n"
        "A check found entries in an error state, or no template fits.\n"
        ".TP\n"
        ".B 2\n"
        "Bad usage, a file that cannot be read (or only in part) or written, or a failed write.\n"
        ".SH EXAMPLES\n"
        "Check every language file of a folder against the best templates, as a SARIF log:\n"
        ".PP\n"
        ".RS\n"
        ".B oblu\\-lang\\-tool check translations/*.lng \\-\\-format sarif > check.sarif\n"
        ".RE\n"
        ".PP\n"
        "Give the outside translator what is still to do, as XLIFF:\n"
        ".PP\n"
        ".RS\n"
        ".B oblu\\-lang\\-tool export\\-errors German.lng \\-\\-template OBLU\\-English.lng \\-o todo.xlf\n"
        ".RE\n"
        ".SH SEE ALSO\n"
        ".BR oblu\\-lang\\-editor (1)\n");
    return page;
}

QString ReadmeCommandTable()
{
    QString table = QStringLiteral("| Command | What it does |\n|---|---|\n");
    for (const TCommandDoc &command : CommandDocs()) {
        const TUsage usage = SplitUsage(command.Usage);
        QStringList synopsis;
        // Works on a copy because replace changes the string in place. The pipe is escaped even
        // inside the code span, as the table is cut into cells before code spans are read.
        for (const QString &line : usage.Synopsis)
            synopsis.append(u'`' + QString(line).replace(u'|', QStringLiteral("\\|")) + u'`');
        // A table row must stay on one line of the source, so several synopses are parted by a
        // break tag and the description's lines are joined with spaces.
        table += QStringLiteral("| ") + synopsis.join(QStringLiteral("<br>")) + QStringLiteral(" | ") +
                 Cell(usage.Description.join(u' ')) + QStringLiteral(" |\n");
    }
    return table;
}

} // namespace LangTool
