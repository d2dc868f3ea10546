// The commands that write files: "upgrade" and "export-errors" (with a
// template, as the window's Save and error export do) and "import" and
// "import-values" (no template, as the window's imports do).
#include "LangTool.Internal.h"

#include "uLangEditorCore.Memory.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

namespace LangTool {

namespace {

const QString &SingleFile(const QString &command, const TCommandLine &line)
{
    if (line.Positional.isEmpty())
        RaiseUsage(QStringLiteral("%1: no file given").arg(command));
    if (line.Positional.size() > 1)
        RaiseUsage(QStringLiteral("%1: only one file can be given").arg(command));
    return line.Positional.first();
}

QString RequiredValue(const QString &command, const TCommandLine &line, const TOptionRule &rule)
{
    if (!line.Has(rule.Name)) {
        const QString spelling = rule.Alias.isEmpty() ? rule.Name : rule.Alias;
        RaiseUsage(QStringLiteral("%1: option '%2' is required").arg(command, spelling));
    }
    return line.Value(rule.Name);
}

// --from of the imports; standard input can be only one of the two inputs.
QString FromInput(const QString &command, const TCommandLine &line, const QString &file)
{
    QString input = RequiredValue(command, line, kFromOption);
    if (IsStandardStream(file) && IsStandardStream(input))
        RaiseUsage(QStringLiteral("%1: FILE and --from cannot both be standard input").arg(command));
    return input;
}

// The output of a command that writes FILE itself without -o; standard
// input has no file to write over and goes to standard output.
QString OutputArgument(const TCommandLine &line, const QString &file)
{
    if (line.Has(kOutputOption.Name))
        return line.Value(kOutputOption.Name);
    return IsStandardStream(file) ? QStringLiteral("-") : file;
}

// The localization and its template, read and migrated as opening the file
// in the editor does (OpenWithTemplate); OpenPlain reads the localization alone.
struct TOpened {
    QString File;           // as messages name it
    QString Path;           // where it was read from
    bool NoEntries = false; // ContentYieldsNoEntries before the migration
    // Where the file was read only in part; its FileName is the file as
    // named on the command line, which a write back must not replace.
    TLangPartialRead Partial;
    const TLocalizationFormat *Format = nullptr;
    TTemplateRef Template;
    std::unique_ptr<TLangIniFile> TemplateDoc;
    std::unique_ptr<TLangIniFile> Localization;
    bool Migrated = false;

    void Dispose(const TContext &context)
    {
        LangTool::Dispose(context, TemplateDoc);
        LangTool::Dispose(context, Localization);
    }
};

// What a command reads of the template: the upgrade needs its version alone.
enum class TTemplateUse { Entries, VersionOnly };

TOpened OpenWithTemplate(const QString &command, const TContext &context, const TCommandLine &line,
                         TTemplateUse use = TTemplateUse::Entries)
{
    TOpened opened;
    const QString &file = SingleFile(command, line);
    opened.File = DisplayName(file);
    const QString path = InputPath(context, file);
    opened.Format = RequireFormat(path);
    opened.Template =
        ResolveTemplate(context, RequiredValue(command, line, kTemplateOption), DataFoldersOf(context, line));
    RequireSameFormat(opened.File, opened.Format, opened.Template);
    opened.TemplateDoc = LoadTemplate(opened.Template, use == TTemplateUse::VersionOnly);
    QStringList refused;
    opened.Localization = LoadDocument(path, opened.Format, &refused, &opened.Partial);
    ReportRefused(context, opened.File, refused);
    if (opened.Partial.IsPartial() && !IsStandardStream(file))
        opened.Partial.FileName = file;
    opened.Path = path;
    opened.NoEntries = ContentYieldsNoEntries(*opened.Localization, path);
    opened.Migrated = Migrate(*opened.Localization, opened.Template, *opened.TemplateDoc);
    return opened;
}

// The file of a command without a template, read through its format; no
// template, no migration.
TOpened OpenPlain(const TContext &context, const QString &file)
{
    TOpened opened;
    opened.File = DisplayName(file);
    opened.Path = InputPath(context, file);
    opened.Format = RequireFormat(opened.Path);
    QStringList refused;
    opened.Localization = LoadDocument(opened.Path, opened.Format, &refused, &opened.Partial);
    ReportRefused(context, opened.File, refused);
    if (opened.Partial.IsPartial() && !IsStandardStream(file))
        opened.Partial.FileName = file;
    opened.NoEntries = ContentYieldsNoEntries(*opened.Localization, opened.Path);
    return opened;
}

// A file read only in part is never written over with what was read (the
// file as named, or the copy it was read from); another output (-o) gets it,
// the loss already told on standard error.
void RequireReadWholeToWriteBack(const TOpened &opened, const TOutputFile &output)
{
    if (output.IsStandardOutput() || !opened.Partial.IsPartial())
        return;
    TLangPartialRead readFrom = opened.Partial;
    readFrom.FileName = opened.Path;
    if (!opened.Partial.WouldWriteOver(output.Path()) && !readFrom.WouldWriteOver(output.Path()))
        return;
    throw ELangToolError(QStringLiteral("%1:%2: the file was read only in part (%3); it is not written back "
                                        "in place, use --output to write what was read to another file")
                             .arg(opened.File, opened.Partial.Position(), opened.Partial.Reason),
                         ecFailure);
}

// The end of every command that writes the file back: the format's Export
// (as the window's Save; the format stays the file's whatever the output's
// extension, as Save as does), then "<what was done>, saved to <output>"
// unless standard output carries the file alone.
void WriteBack(const TContext &context, TOpened &opened, TOutputFile &output, const QString &done)
{
    RequireReadWholeToWriteBack(opened, output);
    context.In.RequireAllUnchanged();
    // Strings Android's resource compiler refuses are written as the
    // translator has them (no attribute is added), and each is said.
    if (opened.Format == TLocalizationFormatAndroid::Instance()) {
        for (const QString &refusal : AndroidResources::CompilerRefusals(*opened.Localization))
            context.Error(QStringLiteral("warning: %1: %2").arg(opened.File, refusal));
    }
    opened.Format->Export(*opened.Localization, output.Path());
    output.Finish();
    opened.Dispose(context);
    if (!output.IsStandardOutput())
        context.Out << Printable(QStringLiteral("%1, saved to %2").arg(done, output.Name())) << u'\n';
}

} // namespace

int RunUpgrade(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("upgrade");
    TOpened opened = OpenWithTemplate(command, context, line, TTemplateUse::VersionOnly);
    RequireOutputIsNoInput(context, command, OutputArgument(line, line.Positional.first()),
                           {{line.Positional.first(), QStringLiteral("input file"), true},
                            {opened.Template.Path, QStringLiteral("template")}});
    TOutputFile output(context, OutputArgument(line, line.Positional.first()));
    RequireEntriesToWriteBack(opened.Path, output.Path(), opened.NoEntries);

    // As the window's Save: the template's version id, then the format's
    // Export, which puts a .lng into canonical order and writes UTF-16 LE.
    StampVersion(*opened.Localization, *opened.TemplateDoc);
    const QString done =
        QStringLiteral("%1: %2 v%3")
            .arg(opened.File, opened.Migrated ? QStringLiteral("updated to") : QStringLiteral("at"),
                 TLangIniFile::VersionText(opened.Localization->VersionId()));
    WriteBack(context, opened, output, done);
    return ecSuccess;
}

int RunExportErrors(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("export-errors");
    const QString outputArgument = RequiredValue(command, line, kOutputOption);
    const bool xliff = IsXliffOf(line, outputArgument);
    if (line.Has(kAllOption.Name) && !xliff)
        RaiseUsage(QStringLiteral("%1: --all needs XLIFF output (--format xlf or xlf2)").arg(command));
    const TLocalizationFormat *textFormat = xliff ? nullptr : TextFormatOf(line, outputArgument);
    TOpened opened = OpenWithTemplate(command, context, line);
    RequireOutputIsNoInput(context, command, outputArgument,
                           {{line.Positional.first(), QStringLiteral("input file")},
                            {opened.Template.Path, QStringLiteral("template")}});
    TOutputFile output(context, outputArgument);

    auto table = std::make_unique<TLangEditorTable>();
    TLangEditorTableHelper::Populate(*table, *opened.Localization, QString(), false, *opened.TemplateDoc);
    context.In.RequireAllUnchanged();
    TXliffExportInfo info = XliffExportInfo(opened.File, *opened.Localization, *opened.TemplateDoc);
    if (IsXliff2Of(line))
        info.Version = TXliffVersion::Xliff20;
    const qsizetype count = xliff
                                ? ExportXliff(*table,
                                              line.Has(kAllOption.Name) ? TXliffSelection::AllEntries
                                                                        : TXliffSelection::EntriesToTranslate,
                                              info, output.Path())
                                : ExportErrors(*table, output.Path(), textFormat);
    Dispose(context, table);
    opened.Dispose(context);
    if (count == 0) {
        // As the window: nothing to export creates or changes no file; unlike
        // the window, a pipeline is told so.
        context.Error(
            QStringLiteral("%1: nothing to export, %2 not written").arg(opened.File, output.Name()));
        return ecSuccess;
    }
    output.Finish();
    if (!output.IsStandardOutput()) {
        context.Out << Printable(QStringLiteral("%1: %2 entries exported to %3")
                                     .arg(opened.File)
                                     .arg(count)
                                     .arg(output.Name()))
                    << u'\n';
    }
    return ecSuccess;
}

int RunImport(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("import");
    const QString &file = SingleFile(command, line);
    const QString input = FromInput(command, line, file);
    const bool xliff = IsXliffOf(line, input);
    const TLocalizationFormat *textFormat = xliff ? nullptr : TextFormatOf(line, input);
    // Only XLIFF goes by the template: its units come in for the template's entries alone.
    if (!xliff && (line.Has(kTemplateOption.Name) || line.Has(kDataOption.Name)))
        RaiseUsage(QStringLiteral("%1: --template and --data are for XLIFF input only").arg(command));

    TOpened opened = OpenPlain(context, file);
    if (xliff) {
        opened.Template = ResolveTemplate(context, RequiredValue(command, line, kTemplateOption),
                                          DataFoldersOf(context, line));
        opened.TemplateDoc = LoadTemplate(opened.Template);
    }
    // --from is taken in now, so that the check of the output knows it.
    InputPath(context, input);
    RequireOutputIsNoInput(context, command, OutputArgument(line, file),
                           {{file, QStringLiteral("input file"), true},
                            {input, QStringLiteral("--from input")},
                            {opened.Template.Path, QStringLiteral("template")}});
    TOutputFile output(context, OutputArgument(line, file));
    RequireEntriesToWriteBack(opened.Path, output.Path(), opened.NoEntries);
    // Raises for an input that cannot be opened (or, for XLIFF, read), before
    // anything changed.
    QString merged;
    if (xliff) {
        const TXliffImportResult result =
            ImportXliff(*opened.Localization, *opened.TemplateDoc, InputPath(context, input));
        // A repeat of a unit merges nothing more, but the translator sees
        // that the file held more units than values came in.
        merged = QStringLiteral("XLIFF: %1 values, %2 units not in the template, %3 not translated, "
                                "%4 repeated units counted once")
                     .arg(result.Imported)
                     .arg(result.NotInTemplate)
                     .arg(result.Untranslated)
                     .arg(result.Repeated);
    } else {
        QStringList refused;
        ImportFromTextFile(*opened.Localization, InputPath(context, input), textFormat, &refused);
        ReportRefused(context, DisplayName(input), refused);
        merged = textFormat->GetDescription();
    }
    WriteBack(context, opened, output,
              QStringLiteral("%1: merged %2 (%3)").arg(opened.File, DisplayName(input), merged));
    return ecSuccess;
}

int RunFill(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("fill");
    TOpened opened = OpenWithTemplate(command, context, line);
    if (MemoryLanguageOf(*opened.Localization) == 0)
        RaiseUsage(
            QStringLiteral("%1: %2 has no LangId, the memory cannot be searched").arg(command, opened.File));
    RequireOutputIsNoInput(
        context, command, OutputArgument(line, line.Positional.first()),
        {{line.Positional.first(), QStringLiteral("input file"), true},
         {opened.Template.Path, QStringLiteral("template")},
         {line.Has(kMemoryOption.Name) ? line.Value(kMemoryOption.Name) : TLangEditorMemory::DefaultFile(),
          QStringLiteral("translation memory")}});
    TOutputFile output(context, OutputArgument(line, line.Positional.first()));
    RequireEntriesToWriteBack(opened.Path, output.Path(), opened.NoEntries);
    // The editor's own memory is made when it is missing (the window makes
    // it too); a memory named with --memory must exist. Any memory that
    // cannot be searched (missing, locked, damaged, another program's) ends
    // the command before the file is written.
    const bool named = line.Has(kMemoryOption.Name);
    const QString database = named ? line.Value(kMemoryOption.Name) : TLangEditorMemory::DefaultFile();
    TLangEditorMemory memory(database, named ? TLangEditorMemoryCreation::ExistingOnly
                                             : TLangEditorMemoryCreation::CreateMissing);
    const TLangEditorFillResult result = FillFromMemory(memory, *opened.Localization, *opened.TemplateDoc);
    if (!result.Error.isEmpty())
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
    QString done =
        QStringLiteral("%1: filled from the translation memory: %2").arg(opened.File).arg(result.Filled);
    // Nothing filled says why: an empty memory is filled by the editor's
    // saves, not by this command.
    if (result.Filled == 0) {
        const int language = MemoryLanguageOf(*opened.Localization);
        done += memory.UnitCount(language) == 0
                    ? QStringLiteral(" (%1 holds no translations into language %2 yet; the editor remembers "
                                     "the translations of every file it saves)")
                          .arg(database)
                          .arg(language)
                    : QStringLiteral(" (no entry still to translate has its template text in the memory)");
    }
    WriteBack(context, opened, output, done);
    return ecSuccess;
}

int RunImportValues(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("import-values");
    const QString &file = SingleFile(command, line);
    const QString input = FromInput(command, line, file);

    TOpened opened = OpenPlain(context, file);
    InputPath(context, input);
    RequireOutputIsNoInput(
        context, command, OutputArgument(line, file),
        {{file, QStringLiteral("input file"), true}, {input, QStringLiteral("--from input")}});
    TOutputFile output(context, OutputArgument(line, file));
    RequireEntriesToWriteBack(opened.Path, output.Path(), opened.NoEntries);
    QStringList refused;
    const qsizetype count =
        ImportTranslatedValuesFromFile(*opened.Localization, InputPath(context, input), &refused);
    ReportRefused(context, DisplayName(input), refused);
    WriteBack(
        context, opened, output,
        QStringLiteral("%1: %2 values imported from %3").arg(opened.File).arg(count).arg(DisplayName(input)));
    return ecSuccess;
}

} // namespace LangTool
