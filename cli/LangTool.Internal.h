#pragma once
// The parts the commands of oblu-lang-tool share: the parsed command line,
// the error that ends a command with an exit code, and loading documents and
// templates the way the editor window does.

#include "BRK.Exceptions.h"
#include "LangTool.Inputs.h"
#include "LangTool.Streams.h"
#include "LangTool.h"
#include "uLangEditorCore.PartialRead.h"
#include "uLangEditorCore.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class TLocalizationFormat;

namespace LangTool {

// Ends the command: the message goes to standard error with the program's
// name in front, the code becomes the exit code. Usage errors add the hint
// to --help.
class ELangToolError : public EBRKError {
public:
    ELangToolError(const QString &message, int exitCode = ecFailure, bool usage = false)
        : EBRKError(message), m_exitCode(exitCode), m_usage(usage)
    {
    }
    int ExitCode() const { return m_exitCode; }
    bool IsUsage() const { return m_usage; }

private:
    int m_exitCode;
    bool m_usage;
};

[[noreturn]] inline void RaiseUsage(const QString &message)
{
    throw ELangToolError(message, ecFailure, true);
}

// One option a command accepts: its names ("-o", "--output") and whether a
// value follows it.
struct TOptionRule {
    QString Name;  // the name the command asks for, e.g. "--output"
    QString Alias; // a second spelling, e.g. "-o"; may be empty
    bool TakesValue = true;
};

// A command line after the command name: the positional arguments and the
// options by their Name.
struct TCommandLine {
    QStringList Positional;
    QHash<QString, QString> Values; // options with a value
    QStringList Flags;              // options without one
    bool Help = false;              // --help or -h anywhere

    bool Has(const QString &name) const { return Values.contains(name) || Flags.contains(name); }
    QString Value(const QString &name) const { return Values.value(name); }
};

// Options may come before, between or after the positional arguments, as
// "--name value" or "--name=value"; "--" ends the options. An unknown option,
// a missing value or an option given twice is a usage error.
TCommandLine ParseCommandLine(const QString &command, const QStringList &arguments,
                              const QList<TOptionRule> &rules);

// Options several commands share.
inline const TOptionRule kTemplateOption{QStringLiteral("--template"), {}, true};
inline const TOptionRule kDataOption{QStringLiteral("--data"), {}, true};
inline const TOptionRule kOutputOption{QStringLiteral("--output"), QStringLiteral("-o"), true};
inline const TOptionRule kFormatOption{QStringLiteral("--format"), {}, true};
inline const TOptionRule kFromOption{QStringLiteral("--from"), {}, true};
inline const TOptionRule kAllOption{QStringLiteral("--all"), {}, false};
// The translation memory's database of "fill": --memory, else the editor's own.
inline const TOptionRule kMemoryOption{QStringLiteral("--memory"), {}, true};
// The glossary's database: --glossary, else the editor's own beside the memory.
inline const TOptionRule kGlossaryOption{QStringLiteral("--glossary"), {}, true};
inline const TOptionRule kSourceLanguageOption{QStringLiteral("--source-language"), {}, true};
inline const TOptionRule kTargetLanguageOption{QStringLiteral("--target-language"), {}, true};

// What every command gets.
struct TContext {
    // Everything a command prints goes through these two, never to the
    // process's streams directly: Error() keeps the order of events, and a
    // failed write ends the run with exit status 2.
    TOutputChannel &Out;
    TOutputChannel &Err;
    TInputFiles &In;                // every input file, "-" among them (InputPath)
    QStringList DefaultDataFolders; // each ends with "/"
    // A process that ends right after its command need not free a few
    // hundred thousand strings one by one: at 200,000 entries that is about a
    // fifth of a check's time, and the system takes the memory back at once.
    // When false, Dispose keeps a command's last documents until the process
    // ends (still reachable, so leak checkers stay quiet).
    bool FreeDocuments = true;

    // "oblu-lang-tool: <message>" on standard error, after everything
    // printed so far went out on standard output; control characters of the
    // message (from names) as escapes (Printable).
    void Error(const QString &message) const;
};

void KeepUntilExit(std::shared_ptr<void> object);

// Frees the object now, or keeps it until the process ends (FreeDocuments).
template <class T> void Dispose(const TContext &context, std::unique_ptr<T> &object)
{
    if (!object)
        return;
    if (context.FreeDocuments)
        object.reset();
    else
        KeepUntilExit(std::shared_ptr<void>(std::move(object)));
}

// The document format of a file name (.lng or .xml); a usage error naming
// the file for any other name.
const TLocalizationFormat *RequireFormat(const QString &fileName);
// The data folder of --data alone (which must be a folder), else the default
// ones; each ends with "/".
QStringList DataFoldersOf(const TContext &context, const TCommandLine &line);
// The folders for a message: "a, b".
QString FolderList(const QStringList &folders);

// A template chosen for a command: its file and its name in the data folder
// (the file name alone), which gives the product key of the migration.
struct TTemplateRef {
    QString Path;
    QString Name;
    const TLocalizationFormat *Format = nullptr;
};
// --template given as a path, or as the name of a template of the data
// folder. A usage error when it is neither or has no document format;
// EBRKFileError when it cannot be read. Path is where the input files have
// it (a pipe's copy).
TTemplateRef ResolveTemplate(const TContext &context, const QString &value, const QStringList &dataFolders);
// Reads the template for a command (LangTool.Templates.cpp): all of it, or
// only its "File" section for versionOnly. Raises ELangToolError (exit 2) for
// a template that cannot be used: it gives no entry (empty, only a
// byte-order mark, not of its format's kind) or its XML breaks off.
std::unique_ptr<TLangIniFile> LoadTemplate(const TTemplateRef &tmpl, bool versionOnly = false);
// A usage error unless the template has the localization's format: the
// window never pairs a file with a template of another format.
void RequireSameFormat(const QString &fileName, const TLocalizationFormat *format, const TTemplateRef &tmpl);

// Puts back the kept content of a regular file whose in-place save was
// killed, with a message on standard error; raises ELangToolError (exit 2)
// when it cannot be restored. InputPath runs it before an input is taken in.
void RestoreInterruptedSave(const TContext &context, const QString &argument);

// Reads a document the way the window does: Import through the format, then
// the document's Modified flag cleared. With refused, what the window tells
// when it opens an Android file is appended to it: where broken XML stopped
// the reading (line and column), the entries the document could not hold
// (resource names with "=") and what a save cannot keep; for a .lng, where
// text before the first section header was left out. With partial, where the
// file was read only in part (uLangEditorCore.PartialRead.h).
std::unique_ptr<TLangIniFile> LoadDocument(const QString &fileName, const TLocalizationFormat *format,
                                           QStringList *refused = nullptr,
                                           TLangPartialRead *partial = nullptr);
// Each refused entry as an error line "<file>: <message>"; the command goes on.
void ReportRefused(const TContext &context, const QString &fileName, const QStringList &refused);
// Raises ELangToolError (exit 2) when the output is the file itself and the
// file's content gave no entry (noEntries: ContentYieldsNoEntries right after
// loading): writing the document back would empty the file.
void RequireEntriesToWriteBack(const QString &fileName, const QString &output, bool noEntries);

// Runs the migration chain as opening a file in the editor does: product key
// of the template's name, the template's version id as the target. True when
// the document was changed (the editor's "updated" notice).
bool Migrate(TLangIniFile &localization, const TTemplateRef &tmpl, TLangIniFile &templateDoc);

// The "File" section and its "VersionId" key, as the window's Save stamps them.
void StampVersion(TLangIniFile &localization, TLangIniFile &templateDoc);

// The text exchange format: --format txt|csv, else ".csv" (any case) in the
// file name gives CSV and anything else plain text.
const TLocalizationFormat *TextFormatOf(const TCommandLine &line, const QString &fileName);
// True when the exchange is XLIFF: --format xlf or xlf2, else a file name ending in
// ".xlf" or ".xliff" (any case) without --format.
bool IsXliffOf(const TCommandLine &line, const QString &fileName);
// True for --format xlf2: an export writes XLIFF 2.0 (an import reads any
// version by the file's root).
bool IsXliff2Of(const TCommandLine &line);

// Commands (LangTool.Check.cpp, LangTool.Commands.cpp), run with their
// command line parsed by the rules of their entry in the command table
// (LangTool.cpp). Each returns its exit code or raises ELangToolError /
// EBRKError.
int RunCheck(const TContext &context, const TCommandLine &line);
int RunTemplates(const TContext &context, const TCommandLine &line);
int RunUpgrade(const TContext &context, const TCommandLine &line);
int RunExportErrors(const TContext &context, const TCommandLine &line);
int RunImport(const TContext &context, const TCommandLine &line);
int RunImportValues(const TContext &context, const TCommandLine &line);
int RunFill(const TContext &context, const TCommandLine &line);
// LangTool.Memory.cpp: the memory as TMX, the glossary's files and terms.
int RunMemory(const TContext &context, const TCommandLine &line);
int RunGlossary(const TContext &context, const TCommandLine &line);

// Help texts (LangTool.cpp): the overview, and one command's usage (empty
// for an unknown command).
QString HelpText();
QString CommandHelp(const QString &command);

} // namespace LangTool
