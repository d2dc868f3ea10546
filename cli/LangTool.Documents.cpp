// Shared parts of the commands: the command-line parser, and reading
// documents and templates as the editor window does.
#include "LangTool.Internal.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Recovery.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorConverter.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QFileInfo>

#include <vector>

namespace LangTool {

namespace {

// Tries the full name and the alias of each rule in list order, and the first match wins. A rule
// without an alias is matched by its name alone. Null means no such option, which the parser turns
// into a usage error.
const TOptionRule *FindRule(const QList<TOptionRule> &rules, QStringView name)
{
    for (const TOptionRule &rule : rules) {
        if (rule.Name == name || (!rule.Alias.isEmpty() && rule.Alias == name))
            return &rule;
    }
    return nullptr;
}

// Either slash counts as an ending: "data" becomes "data/", while "data/" and "data\" stay as they
// are.
QString WithDelimiter(QString folder)
{
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

} // namespace

// Flags and values are filed under the rule's full name whichever spelling was typed, so the
// commands look options up by Name alone. The first bad argument raises a usage error. Whether
// FILE was given, and how many times, is left to the command.
TCommandLine ParseCommandLine(const QString &command, const QStringList &arguments,
                              const QList<TOptionRule> &rules)
{
    TCommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is a positional argument (standard input, see
        // InputPath), as with most tools; everything after "--" is positional.
        if (optionsEnded || argument.size() < 2 || !argument.startsWith(u'-')) {
            line.Positional.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Taken before the rules are searched, so it needs no rule and may be repeated. Parsing
        // goes on after it, so a wrong option later on the line still raises.
        if (argument == u"--help" || argument == u"-h") {
            line.Help = true;
            continue;
        }
        // Only options with two dashes are split, at the first "=": "--from=a=b" gives the name
        // "--from" and the value "a=b". A short "-o=x" is looked up whole.
        const qsizetype equals = argument.startsWith(u"--") ? argument.indexOf(u'=') : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const TOptionRule *rule = FindRule(rules, name);
        if (!rule)
            RaiseUsage(QStringLiteral("%1: unknown option '%2'").arg(command, name));
        // Checked by the rule's name, so an alias followed by the full spelling of the same option
        // also counts as given twice.
        if (line.Has(rule->Name))
            RaiseUsage(QStringLiteral("%1: option '%2' given twice").arg(command, rule->Name));
        if (!rule->TakesValue) {
            if (equals >= 0)
                RaiseUsage(QStringLiteral("%1: option '%2' takes no value").arg(command, rule->Name));
            line.Flags.append(rule->Name);
            continue;
        }
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, so "-" can name a standard stream
            // as a value. Advancing i keeps it from being parsed again as an argument of its own.
            value = arguments[++i];
        } else {
            RaiseUsage(QStringLiteral("%1: option '%2' needs a value").arg(command, name));
        }
        // Catches both "--data=" and a separate empty argument, so a value stored in line.Values
        // is not empty.
        if (value.isEmpty())
            RaiseUsage(QStringLiteral("%1: option '%2' needs a value").arg(command, name));
        line.Values.insert(rule->Name, value);
    }
    return line;
}

// A shared_ptr<void> keeps the deleter of the object it was made from, so one list can hold
// objects of different types. The push has no lock of its own: calls must not overlap.
void KeepUntilExit(std::shared_ptr<void> object)
{
    // Never destroyed: the point is that nobody frees these before exit.
    static auto *kept = new std::vector<std::shared_ptr<void>>;
    kept->push_back(std::move(object));
}

// Out is flushed first so that results already printed come before the message when both streams
// end in the same terminal or log.
void TContext::Error(const QString &message) const
{
    Out.Flush();
    Err << ProgramName() << QStringLiteral(": ") << Printable(message) << u'\n';
    Err.Flush();
}

// Callers may use the result without a null check. The decision goes by the file name, so standard
// input has to come here as the path InputPath returned ("stdin.xml" or "stdin.lng") and not as
// "-".
const TLocalizationFormat *RequireFormat(const QString &fileName)
{
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(fileName);
    if (!format)
        RaiseUsage(QStringLiteral("%1: not a localization file (.lng or .xml expected)").arg(fileName));
    return format;
}

// A folder given with --data replaces the default folders instead of joining them. The defaults
// are passed on without a check that they exist. Each folder returned ends with a delimiter.
QStringList DataFoldersOf(const TContext &context, const TCommandLine &line)
{
    if (!line.Has(QStringLiteral("--data"))) {
        QStringList folders;
        for (const QString &folder : context.DefaultDataFolders)
            folders.append(WithDelimiter(folder));
        return folders;
    }
    const QString folder = line.Value(QStringLiteral("--data"));
    // The repository treats a missing folder as one without templates; here a
    // mistyped folder must not pass for "no template fits".
    if (!QFileInfo(folder).isDir())
        RaiseUsage(QStringLiteral("data folder \"%1\" not found").arg(folder));
    return {WithDelimiter(folder)};
}

QString FolderList(const QStringList &folders)
{
    return folders.join(QStringLiteral(", "));
}

// An existing path wins over a template of the same name in the data folders. Only a bare file
// name is searched for there: "de/app.lng" has a folder part, so it must exist as given.
TTemplateRef ResolveTemplate(const TContext &context, const QString &value, const QStringList &dataFolders)
{
    TTemplateRef tmpl;
    if (QFileInfo::exists(value)) {
        tmpl.Path = value;
    } else if (const QString found = TLangTemplateRepository::TemplatePathIn(dataFolders, value);
               PathGetFileName(value) == value && QFileInfo::exists(found)) {
        tmpl.Path = found;
    } else {
        RaiseUsage(QStringLiteral("template \"%1\" not found (neither a file nor a template in %2)")
                       .arg(value, FolderList(dataFolders)));
    }
    // Name and Format are settled from the path as found, before InputPath may replace it with the
    // path of a private copy. Migrate derives the product key from this Name.
    tmpl.Name = PathGetFileName(tmpl.Path);
    tmpl.Format = TLocalizationFormats::GetFormat(tmpl.Path);
    if (!tmpl.Format)
        RaiseUsage(QStringLiteral("template \"%1\" is no .lng or .xml file").arg(value));
    tmpl.Path = InputPath(context, tmpl.Path);
    return tmpl;
}

void RequireSameFormat(const QString &fileName, const TLocalizationFormat *format, const TTemplateRef &tmpl)
{
    if (format != tmpl.Format) {
        RaiseUsage(QStringLiteral("%1: the template %2 is of another format (%3)")
                       .arg(fileName, tmpl.Name, tmpl.Format->GetDescription()));
    }
}

void RestoreInterruptedSave(const TContext &context, const QString &argument)
{
    // A save of this file killed in the middle: its previous content is put
    // back whole before anything looks at the file (the template fit, the
    // note of its size and time taken against a change while it is read).
    // The command goes on with it - it is the file as it was before the save
    // that never completed; a file that may still be torn is read by no
    // command. Streams are no files that are saved in place.
    if (IsStandardStream(argument) || !QFileInfo(argument).isFile())
        return;
    // There are three outcomes: a failure ends the command, a message without failure is reported
    // and the command goes on, and an empty message stays silent.
    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(argument);
    if (recovery.State == TBRKSaveRecovery::TState::Failed)
        throw ELangToolError(QStringLiteral("%1: %2").arg(DisplayName(argument), recovery.Message),
                             ecFailure);
    if (!recovery.Message.isEmpty())
        context.Error(QStringLiteral("%1: %2").arg(DisplayName(argument), recovery.Message));
}

// Both out pointers may be null, and each is filled independently of the other. Messages are
// appended to refused without the file name, which ReportRefused puts in front. The caller owns
// the document.
std::unique_ptr<TLangIniFile> LoadDocument(const QString &fileName, const TLocalizationFormat *format,
                                           QStringList *refused, TLangPartialRead *partial)
{
    auto doc = std::make_unique<TLangIniFile>();
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    if (format == android && (refused || partial)) {
        TAndroidImportResult result;
        android->Import(*doc, fileName, &result);
        // Filled before the early return below, so a caller that asks for partial alone still gets
        // it.
        if (partial)
            *partial = AndroidPartialRead(fileName, result);
        if (!refused) {
            doc->SetModified(false);
            return doc;
        }
        // The place where the XML broke is told first, ahead of single entries and losses, since
        // it explains why later content is absent.
        if (result.XmlError) {
            refused->append(QStringLiteral("line %1, column %2: the XML is broken here (%3); only what comes "
                                           "before was read, and a save would not keep the rest")
                                .arg(result.ErrorLine)
                                .arg(result.ErrorColumn)
                                .arg(result.ErrorDescription));
        }
        refused->append(result.RefusedEntries);
        refused->append(result.Losses);
    } else {
        format->Import(*doc, fileName);
        if (format != android && (refused || partial)) {
            // Works on the document as imported, so it has to follow Import. One unread place
            // serves both the message and the caller's partial.
            const TLangPartialRead unread = IniPartialRead(fileName, *doc);
            if (refused && unread.IsPartial()) {
                refused->append(
                    QStringLiteral("line %1, column %2: %3; it was not read, and a save would not "
                                   "keep it")
                        .arg(unread.Line)
                        .arg(unread.Column)
                        .arg(unread.Reason));
            }
            if (partial)
                *partial = unread;
        }
    }
    // Reading is no edit: the flag is cleared here, as in the early return above, so what sets it
    // afterwards is a change made by the command.
    doc->SetModified(false);
    return doc;
}

void ReportRefused(const TContext &context, const QString &fileName, const QStringList &refused)
{
    for (const QString &message : refused)
        context.Error(QStringLiteral("%1: %2").arg(fileName, message));
}

// Stops a write in place when nothing was read. The existence test comes first because
// canonicalFilePath is empty for a file that does not exist. Canonical paths resolve symbolic
// links, so an output that links to the input counts as in place.
void RequireEntriesToWriteBack(const QString &fileName, const QString &output, bool noEntries)
{
    if (!QFileInfo(output).exists() ||
        QFileInfo(fileName).canonicalFilePath() != QFileInfo(output).canonicalFilePath())
        return;
    if (noEntries) {
        throw ELangToolError(
            QStringLiteral("%1: no entries could be read from the file's content (an encoding that was not "
                           "recognised?); it is not written back in place, use --output to write elsewhere")
                .arg(fileName),
            ecFailure);
    }
}

// The version aimed at is the template's, and the product key comes from the template's file name,
// not from the localization. RunUpgrade words its report by the result: true gives "updated to",
// false gives "at".
bool Migrate(TLangIniFile &localization, const TTemplateRef &tmpl, TLangIniFile &templateDoc)
{
    return TOBLULangEditorConverter::Convert(localization, TLangTemplateRepository::ProductKey(tmpl.Name),
                                             templateDoc.VersionId(), tmpl.Format->KeepsVersion());
}

// Changes the document in memory; WriteBack's Export puts it on disk. RunUpgrade calls it even
// when Migrate had nothing to do.
void StampVersion(TLangIniFile &localization, TLangIniFile &templateDoc)
{
    localization.WriteInteger(QStringLiteral("File"), QStringLiteral("VersionId"), templateDoc.VersionId());
}

// The option beats the extension, and without it everything but ".csv" is plain text, "errors.dat"
// included. "xlf" and "xlf2" raise here, so callers ask IsXliffOf first and come here for the
// other formats.
const TLocalizationFormat *TextFormatOf(const TCommandLine &line, const QString &fileName)
{
    if (line.Has(QStringLiteral("--format"))) {
        const QString format = line.Value(QStringLiteral("--format"));
        if (EqualsIgnoringCase(format, u"txt"))
            return TLocalizationFormatPlainText::Instance();
        if (EqualsIgnoringCase(format, u"csv"))
            return TLocalizationFormatCSV::Instance();
        RaiseUsage(QStringLiteral("unknown text format '%1' (txt, csv, xlf or xlf2 expected)").arg(format));
    }
    if (EqualsIgnoringCase(PathGetFileExt(fileName), u".csv"))
        return TLocalizationFormatCSV::Instance();
    return TLocalizationFormatPlainText::Instance();
}

// XLIFF 2 has to be asked for by option; an extension alone does not select it.
bool IsXliff2Of(const TCommandLine &line)
{
    return line.Has(kFormatOption.Name) && EqualsIgnoringCase(line.Value(kFormatOption.Name), u"xlf2");
}

// A given --format decides alone: "--format csv" with "out.xlf" is not XLIFF. Without the option,
// ".xlf" and ".xliff" count in any letter case.
bool IsXliffOf(const TCommandLine &line, const QString &fileName)
{
    if (line.Has(kFormatOption.Name))
        return EqualsIgnoringCase(line.Value(kFormatOption.Name), u"xlf") || IsXliff2Of(line);
    const QString ext = PathGetFileExt(fileName);
    return EqualsIgnoringCase(ext, u".xlf") || EqualsIgnoringCase(ext, u".xliff");
}

} // namespace LangTool
