// "check" and "templates": which templates fit a file, and the validation of
// every entry against the chosen template, as the translation table shows it.
#include "LangTool.Internal.h"

#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace LangTool {

namespace {

struct TCandidate {
    QString Name;
    const TLocalizationFormat *Format = nullptr;
    TScore Score;
    int Value() const { return Score.Matches - Score.Mismatches; }
};

// The templates of the folder that fit the file, best first: the highest
// matches minus mismatches, then the first name in the order the template
// dialog lists them (user locale, ignoring case).
QList<TCandidate> FittingTemplates(const QString &folder, const QString &fileName)
{
    QList<TCandidate> candidates;
    TLangTemplateRepository::EnumScores(
        folder, fileName, [&](const QString &name, const TLocalizationFormat *format, const TScore &score) {
            if (TLangTemplateRepository::Fits(score))
                candidates.append({name, format, score});
        });
    std::sort(candidates.begin(), candidates.end(), [](const TCandidate &a, const TCandidate &b) {
        if (a.Value() != b.Value())
            return a.Value() > b.Value();
        if (const int order = CompareStrings(a.Name, b.Name, true))
            return order < 0;
        return a.Name < b.Name;
    });
    return candidates;
}

// The outcome for one file of "check".
struct TFileReport {
    QString File;
    QString Template;                     // name of the template used; empty when none
    QString Error;                        // why the file could not be checked
    std::vector<TLangEditorTableRow> Bad; // the invalid rows, in table order
    qsizetype Entries = 0;
    qsizetype Errors = 0;
    qsizetype Warnings = 0;
    int ExitCode = ecSuccess;
};

// Templates are read once per run, however many files use them: the
// migration works on the localization only and the table only reads them.
class TTemplateCache {
public:
    TLangIniFile &Get(const TTemplateRef &tmpl)
    {
        std::unique_ptr<TLangIniFile> &doc = m_docs[tmpl.Path];
        if (!doc)
            doc = LoadDocument(tmpl.Path, tmpl.Format);
        return *doc;
    }

    void DisposeAll(const TContext &context)
    {
        for (auto &entry : m_docs)
            Dispose(context, entry.second);
    }

private:
    std::unordered_map<QString, std::unique_ptr<TLangIniFile>> m_docs;
};

// `last`: the last file of the run, whose documents may be kept until exit.
void CheckOneFile(const TContext &context, TFileReport &report, const TTemplateRef *givenTemplate,
                  const QString &dataFolder, TTemplateCache &cache, bool last)
{
    const QString &file = report.File;
    const TLocalizationFormat *format = RequireFormat(file);
    RequireReadable(file);

    TTemplateRef tmpl;
    if (givenTemplate) {
        tmpl = *givenTemplate;
        RequireSameFormat(file, format, tmpl);
    } else {
        const QList<TCandidate> candidates = FittingTemplates(dataFolder, file);
        if (candidates.isEmpty()) {
            // A file the editor would not open against any template: the check
            // fails, as it would for entries in an error state.
            throw ELangToolError(QStringLiteral("%1: no template in %2 fits this file").arg(file, dataFolder),
                                 ecCheckFailed);
        }
        tmpl.Name = candidates.first().Name;
        tmpl.Path = dataFolder + tmpl.Name;
        tmpl.Format = candidates.first().Format;
    }
    report.Template = tmpl.Name;

    TLangIniFile &templateDoc = cache.Get(tmpl);
    std::unique_ptr<TLangIniFile> localization = LoadDocument(file, format);
    Migrate(*localization, tmpl, templateDoc);

    // Every entry, as the table shows them without search and invalid-only.
    auto table = std::make_unique<TLangEditorTable>();
    TLangEditorTableHelper::Populate(*table, *localization, QString(), false, templateDoc);
    report.Entries = table->RowCount();
    for (qsizetype g = 0; g < table->GroupCount(); ++g) {
        for (const TLangEditorTableRow &row : table->Group(g).Rows) {
            if (row.State == vsValid)
                continue;
            if (TLangEditorTableHelper::IsWarning(row.State))
                ++report.Warnings;
            else
                ++report.Errors;
            report.Bad.push_back(row);
        }
    }
    if (report.Errors > 0)
        report.ExitCode = ecCheckFailed;
    // The documents of earlier files are freed at once, so that a run over a
    // folder never holds more than one file's table.
    if (last) {
        Dispose(context, table);
        Dispose(context, localization);
    }
}

void PrintText(const TContext &context, const TFileReport &report)
{
    if (!report.Error.isEmpty())
        return;
    QTextStream &out = context.Out;
    for (const TLangEditorTableRow &row : report.Bad) {
        out << report.File << QStringLiteral(": ") << row.Section << u'\\' << row.Key << QStringLiteral(": ")
            << TLangEditorTableHelper::ErrorText(row.State) << u'\n';
    }
    out << QStringLiteral("%1: %2 entries, %3 errors, %4 warnings\n")
               .arg(report.File)
               .arg(report.Entries)
               .arg(report.Errors)
               .arg(report.Warnings);
}

QJsonObject ToJson(const TFileReport &report)
{
    QJsonObject object;
    object.insert(QStringLiteral("file"), report.File);
    if (!report.Error.isEmpty()) {
        object.insert(QStringLiteral("template"), report.Template.isEmpty() ? QJsonValue() : report.Template);
        object.insert(QStringLiteral("error"), report.Error);
        return object;
    }
    object.insert(QStringLiteral("template"), report.Template);
    QJsonArray entries;
    for (const TLangEditorTableRow &row : report.Bad) {
        entries.append(QJsonObject{
            {QStringLiteral("section"), row.Section},
            {QStringLiteral("key"), row.Key},
            {QStringLiteral("state"), row.State},
            {QStringLiteral("severity"), TLangEditorTableHelper::IsWarning(row.State)
                                             ? QStringLiteral("warning")
                                             : QStringLiteral("error")},
            {QStringLiteral("message"), TLangEditorTableHelper::ErrorText(row.State)},
        });
    }
    object.insert(QStringLiteral("entries"), entries);
    object.insert(QStringLiteral("counts"), QJsonObject{
                                                {QStringLiteral("entries"), qint64(report.Entries)},
                                                {QStringLiteral("errors"), qint64(report.Errors)},
                                                {QStringLiteral("warnings"), qint64(report.Warnings)},
                                            });
    return object;
}

} // namespace

int RunCheck(const TContext &context, const QStringList &arguments)
{
    const TCommandLine line = ParseCommandLine(QStringLiteral("check"), arguments,
                                               {{QStringLiteral("--template"), {}, true},
                                                {QStringLiteral("--data"), {}, true},
                                                {QStringLiteral("--json"), {}, false}});
    if (line.Positional.isEmpty())
        RaiseUsage(QStringLiteral("check: no file given"));
    const bool json = line.Flags.contains(QStringLiteral("--json"));
    const QString dataFolder = DataFolderOf(context, line);

    // A template that cannot be used ends the run before any file is read.
    std::optional<TTemplateRef> givenTemplate;
    if (line.Has(QStringLiteral("--template")))
        givenTemplate = ResolveTemplate(line.Value(QStringLiteral("--template")), dataFolder);

    TTemplateCache cache;
    QJsonArray files;
    int exitCode = ecSuccess;
    for (qsizetype i = 0; i < line.Positional.size(); ++i) {
        TFileReport report;
        report.File = line.Positional[i];
        // A file that cannot be checked is reported and the others still are,
        // so that one run shows every problem of a folder.
        try {
            CheckOneFile(context, report, givenTemplate ? &*givenTemplate : nullptr, dataFolder, cache,
                         i == line.Positional.size() - 1);
        } catch (const ELangToolError &e) {
            report.Error = e.Message();
            report.ExitCode = e.ExitCode();
        } catch (const EBRKError &e) {
            report.Error = e.Message();
            report.ExitCode = ecFailure;
        }
        if (!report.Error.isEmpty())
            context.Error(report.Error);
        exitCode = std::max(exitCode, report.ExitCode);
        if (json)
            files.append(ToJson(report));
        else
            PrintText(context, report);
    }
    if (json) {
        const QJsonDocument document(QJsonObject{{QStringLiteral("files"), files}});
        context.Out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    }
    context.Out.flush();
    cache.DisposeAll(context);
    return exitCode;
}

int RunTemplates(const TContext &context, const QStringList &arguments)
{
    const TCommandLine line =
        ParseCommandLine(QStringLiteral("templates"), arguments, {{QStringLiteral("--data"), {}, true}});
    if (line.Positional.size() > 1)
        RaiseUsage(QStringLiteral("templates: only one file can be given"));
    const QString dataFolder = DataFolderOf(context, line);

    if (line.Positional.isEmpty()) {
        QList<TCandidate> all;
        TLangTemplateRepository::EnumFolder(dataFolder,
                                            [&](const QString &name, const TLocalizationFormat *format) {
                                                all.append({name, format, {}});
                                            });
        std::sort(all.begin(), all.end(), [](const TCandidate &a, const TCandidate &b) {
            if (const int order = CompareStrings(a.Name, b.Name, true))
                return order < 0;
            return a.Name < b.Name;
        });
        for (const TCandidate &candidate : std::as_const(all))
            context.Out << candidate.Name << u'\t' << candidate.Format->GetDescription() << u'\n';
        context.Out.flush();
        return ecSuccess;
    }

    const QString &file = line.Positional.first();
    RequireFormat(file);
    RequireReadable(file);
    const QList<TCandidate> candidates = FittingTemplates(dataFolder, file);
    for (const TCandidate &candidate : candidates) {
        context.Out << candidate.Name << u'\t' << candidate.Format->GetDescription() << u'\t'
                    << candidate.Value() << u'\n';
    }
    context.Out.flush();
    if (candidates.isEmpty())
        context.Error(QStringLiteral("%1: no template in %2 fits this file").arg(file, dataFolder));
    return ecSuccess;
}

} // namespace LangTool
