// The commands that write files: "upgrade" and "export-errors" (with a
// template, as the window's Save and error export do) and "import" and
// "import-values" (no template, as the window's imports do).
#include "LangTool.Internal.h"

#include "uLangEditorFormats.h"

#include <QTextStream>

namespace LangTool {

namespace {

const TOptionRule kTemplate{QStringLiteral("--template"), {}, true};
const TOptionRule kData{QStringLiteral("--data"), {}, true};
const TOptionRule kOutput{QStringLiteral("--output"), QStringLiteral("-o"), true};
const TOptionRule kFormat{QStringLiteral("--format"), {}, true};
const TOptionRule kFrom{QStringLiteral("--from"), {}, true};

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

// The localization and its template, read and migrated as opening the file
// in the editor does.
struct TOpened {
    QString File;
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

TOpened OpenWithTemplate(const QString &command, const TContext &context, const TCommandLine &line)
{
    TOpened opened;
    opened.File = SingleFile(command, line);
    opened.Format = RequireFormat(opened.File);
    opened.Template = ResolveTemplate(RequiredValue(command, line, kTemplate), DataFolderOf(context, line));
    RequireSameFormat(opened.File, opened.Format, opened.Template);
    RequireReadable(opened.File);
    opened.TemplateDoc = LoadDocument(opened.Template.Path, opened.Template.Format);
    opened.Localization = LoadDocument(opened.File, opened.Format);
    opened.Migrated = Migrate(*opened.Localization, opened.Template, *opened.TemplateDoc);
    return opened;
}

// The file of a command without a template, read through its format.
std::unique_ptr<TLangIniFile> OpenPlain(const QString &file, const TLocalizationFormat *&format)
{
    format = RequireFormat(file);
    RequireReadable(file);
    return LoadDocument(file, format);
}

} // namespace

int RunUpgrade(const TContext &context, const QStringList &arguments)
{
    const QString command = QStringLiteral("upgrade");
    const TCommandLine line = ParseCommandLine(command, arguments, {kTemplate, kData, kOutput});
    TOpened opened = OpenWithTemplate(command, context, line);
    const QString output = line.Has(kOutput.Name) ? line.Value(kOutput.Name) : opened.File;

    // As the window's Save: the template's version id, then the format's
    // Export, which puts a .lng into canonical order and writes UTF-16 LE. The
    // format stays the file's whatever the output's extension, as Save as does.
    StampVersion(*opened.Localization, *opened.TemplateDoc);
    opened.Format->Export(*opened.Localization, output);

    const QString version = TLangIniFile::VersionText(opened.Localization->VersionId());
    if (opened.Migrated)
        context.Out << QStringLiteral("%1: updated to v%2, saved to %3\n").arg(opened.File, version, output);
    else
        context.Out << QStringLiteral("%1: at v%2, saved to %3\n").arg(opened.File, version, output);
    context.Out.flush();
    opened.Dispose(context);
    return ecSuccess;
}

int RunExportErrors(const TContext &context, const QStringList &arguments)
{
    const QString command = QStringLiteral("export-errors");
    const TCommandLine line = ParseCommandLine(command, arguments, {kTemplate, kData, kOutput, kFormat});
    const QString output = RequiredValue(command, line, kOutput);
    const TLocalizationFormat *textFormat = TextFormatOf(line, output);
    TOpened opened = OpenWithTemplate(command, context, line);

    auto table = std::make_unique<TLangEditorTable>();
    TLangEditorTableHelper::Populate(*table, *opened.Localization, QString(), false, *opened.TemplateDoc);
    const qsizetype count = ExportErrors(*table, output, textFormat);
    Dispose(context, table);
    opened.Dispose(context);
    if (count == 0) {
        // As the window: nothing to export creates or changes no file; unlike
        // the window, a pipeline is told so.
        context.Error(QStringLiteral("%1: nothing to export, %2 not written").arg(opened.File, output));
        return ecSuccess;
    }
    context.Out << QStringLiteral("%1: %2 entries exported to %3\n").arg(opened.File).arg(count).arg(output);
    context.Out.flush();
    return ecSuccess;
}

int RunImport(const TContext &context, const QStringList &arguments)
{
    const QString command = QStringLiteral("import");
    const TCommandLine line = ParseCommandLine(command, arguments, {kFrom, kFormat, kOutput});
    const QString &file = SingleFile(command, line);
    const QString input = RequiredValue(command, line, kFrom);
    const TLocalizationFormat *textFormat = TextFormatOf(line, input);
    const QString output = line.Has(kOutput.Name) ? line.Value(kOutput.Name) : file;

    const TLocalizationFormat *format = nullptr;
    std::unique_ptr<TLangIniFile> localization = OpenPlain(file, format);
    // Raises for an input that cannot be opened, before anything changed.
    ImportFromTextFile(*localization, input, textFormat);
    format->Export(*localization, output);
    Dispose(context, localization);

    context.Out << QStringLiteral("%1: merged %2 (%3), saved to %4\n")
                       .arg(file, input, textFormat->GetDescription(), output);
    context.Out.flush();
    return ecSuccess;
}

int RunImportValues(const TContext &context, const QStringList &arguments)
{
    const QString command = QStringLiteral("import-values");
    const TCommandLine line = ParseCommandLine(command, arguments, {kFrom, kOutput});
    const QString &file = SingleFile(command, line);
    const QString input = RequiredValue(command, line, kFrom);
    const QString output = line.Has(kOutput.Name) ? line.Value(kOutput.Name) : file;

    const TLocalizationFormat *format = nullptr;
    std::unique_ptr<TLangIniFile> localization = OpenPlain(file, format);
    const qsizetype count = ImportTranslatedValuesFromFile(*localization, input);
    format->Export(*localization, output);
    Dispose(context, localization);

    context.Out << QStringLiteral("%1: %2 values imported from %3, saved to %4\n")
                       .arg(file)
                       .arg(count)
                       .arg(input, output);
    context.Out.flush();
    return ecSuccess;
}

} // namespace LangTool
