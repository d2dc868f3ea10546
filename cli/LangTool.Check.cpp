// "check" and "templates": which templates fit a file, and the validation of
// every entry against the chosen template, as the translation table shows it.
#include "LangTool.Internal.h"
#include "LangTool.Report.h"

#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace LangTool {

namespace {

using TCandidate = TTemplateCandidate;

// What the template dialog would offer, best first; a file no template fits
// closely gets every template of its format, with a warning naming the best.
QList<TCandidate> OfferedTemplates(const TContext &context, const QString &file, const QString &path,
                                   const QStringList &folders)
{
    const TTemplateOffer offer = TLangTemplateRepository::Offer(folders, path);
    if (offer.Kind == TTemplateOfferKind::NoneFitsClosely) {
        context.Error(QStringLiteral("warning: %1: no template in %2 fits this file closely; the best is %3")
                          .arg(file, FolderList(folders), offer.Candidates.first().Name));
    }
    return offer.Candidates;
}

// Templates are read once per run, however many files use them: the
// migration works on the localization only and the table only reads them. A
// template that cannot be used is the error of every file that needs it.
class TTemplateCache {
public:
    TLangIniFile &Get(const TTemplateRef &tmpl)
    {
        if (const auto failed = m_errors.find(tmpl.Path); failed != m_errors.end())
            throw ELangToolError(failed->second, ecFailure);
        std::unique_ptr<TLangIniFile> &doc = m_docs[tmpl.Path];
        if (!doc) {
            try {
                doc = LoadTemplate(tmpl);
            } catch (const EBRKError &e) {
                m_docs.erase(tmpl.Path);
                m_errors.emplace(tmpl.Path, e.Message());
                throw ELangToolError(e.Message(), ecFailure);
            }
        }
        return *doc;
    }

    void DisposeAll(const TContext &context)
    {
        for (auto &entry : m_docs)
            Dispose(context, entry.second);
    }

private:
    std::unordered_map<QString, std::unique_ptr<TLangIniFile>> m_docs;
    std::unordered_map<QString, QString> m_errors;
};

// `last`: the last file of the run, whose documents may be kept until exit.
void CheckOneFile(const TContext &context, TFileReport &report, const QString &argument,
                  const TTemplateRef *givenTemplate, const QStringList &dataFolders, TTemplateCache &cache,
                  bool last)
{
    const QString &file = report.File;
    const QString path = InputPath(context, argument);
    const TLocalizationFormat *format = RequireFormat(path);

    TTemplateRef tmpl;
    if (givenTemplate) {
        tmpl = *givenTemplate;
        RequireSameFormat(file, format, tmpl);
    } else {
        const QList<TCandidate> candidates = OfferedTemplates(context, file, path, dataFolders);
        if (candidates.isEmpty()) {
            // A file the editor would not open against any template: the check
            // fails, as it would for entries in an error state.
            throw ELangToolError(
                QStringLiteral("%1: no template in %2 fits this file").arg(file, FolderList(dataFolders)),
                ecCheckFailed);
        }
        tmpl.Name = candidates.first().Name;
        tmpl.Path = InputPath(context, TLangTemplateRepository::TemplatePathIn(dataFolders, tmpl.Name));
        tmpl.Format = candidates.first().Format;
    }
    TLangIniFile &templateDoc = cache.Get(tmpl);
    report.Template = tmpl.Name;
    QStringList refused;
    std::unique_ptr<TLangIniFile> localization = LoadDocument(path, format, &refused);
    ReportRefused(context, file, refused);
    Migrate(*localization, tmpl, templateDoc);
    // Everything of both files is read by now: a file another program changed
    // meanwhile is not reported as checked.
    context.In.RequireUnchanged(argument);
    context.In.RequireUnchanged(tmpl.Path);

    // Every entry, as the table shows them without search and invalid-only;
    // only the names of the entries reported get strings of their own (findings
    // show no values), those of one section sharing one.
    QString section;
    TLangEditorTableHelper::ForEachEntry(*localization, templateDoc, [&](const TLangEditorEntryView &entry) {
        ++report.Entries;
        if (entry.State == vsValid)
            return;
        if (TLangEditorTableHelper::IsWarning(entry.State))
            ++report.Warnings;
        else
            ++report.Errors;
        if (section != entry.Section)
            section = entry.Section.toString();
        // The line of the entry in the file as read: loading keeps it as the
        // object of every line, and the migration keeps it with the lines it
        // renames or moves; 0 for an entry the localization lacks.
        report.Findings.push_back(
            {section, entry.Key.toString(), entry.State, qsizetype(entry.TranslatedObject)});
    });
    if (report.Errors > 0)
        report.ExitCode = ecCheckFailed;
    // The documents of earlier files are freed at once, so that a run over a
    // folder never holds more than one file's documents.
    if (last)
        Dispose(context, localization);
}

TReportFormat ReportFormatOf(const TCommandLine &line)
{
    const bool json = line.Flags.contains(QStringLiteral("--json"));
    if (!line.Has(kFormatOption.Name))
        return json ? TReportFormat::Json : TReportFormat::Text;
    if (json)
        RaiseUsage(QStringLiteral("check: --json and --format cannot both be given"));
    const QString format = line.Value(kFormatOption.Name);
    if (format == u"text")
        return TReportFormat::Text;
    if (format == u"json")
        return TReportFormat::Json;
    if (format == u"sarif")
        return TReportFormat::Sarif;
    RaiseUsage(
        QStringLiteral("check: unknown report format '%1' (text, json or sarif expected)").arg(format));
}

} // namespace

int RunCheck(const TContext &context, const TCommandLine &line)
{
    if (line.Positional.isEmpty())
        RaiseUsage(QStringLiteral("check: no file given"));
    const TReportFormat format = ReportFormatOf(line);
    const QStringList dataFolders = DataFoldersOf(context, line);

    // A template that is not there ends the run before any file is read; one
    // that cannot be read is the error of every file, as an unreadable file
    // is its own.
    std::optional<TTemplateRef> givenTemplate;
    QString templateError;
    if (line.Has(kTemplateOption.Name)) {
        try {
            givenTemplate = ResolveTemplate(context, line.Value(kTemplateOption.Name), dataFolders);
        } catch (const ELangToolError &e) {
            if (e.IsUsage())
                throw;
            templateError = e.Message();
        } catch (const EBRKError &e) {
            templateError = e.Message();
        }
    }

    TTemplateCache cache;
    std::vector<TFileReport> reports;
    int exitCode = ecSuccess;
    for (qsizetype i = 0; i < line.Positional.size(); ++i) {
        TFileReport report;
        const QString &argument = line.Positional[i];
        report.File = DisplayName(argument);
        // A file that cannot be checked is reported and the others still are,
        // so that one run shows every problem of a folder.
        try {
            if (!templateError.isEmpty())
                throw ELangToolError(templateError, ecFailure);
            CheckOneFile(context, report, argument, givenTemplate ? &*givenTemplate : nullptr, dataFolders,
                         cache, i == line.Positional.size() - 1);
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
        if (format == TReportFormat::Text) {
            PrintText(context, report);
        } else {
            // Only the findings are kept for the document at the end.
            reports.push_back(std::move(report));
        }
    }
    if (format == TReportFormat::Json)
        context.Out.Write(JsonReport(reports));
    else if (format == TReportFormat::Sarif)
        context.Out.Write(SarifReport(reports));
    cache.DisposeAll(context);
    return exitCode;
}

int RunTemplates(const TContext &context, const TCommandLine &line)
{
    if (line.Positional.size() > 1)
        RaiseUsage(QStringLiteral("templates: only one file can be given"));
    const QStringList dataFolders = DataFoldersOf(context, line);

    if (line.Positional.isEmpty()) {
        QList<TCandidate> all;
        TLangTemplateRepository::EnumFolders(dataFolders,
                                             [&](const QString &name, const TLocalizationFormat *format) {
                                                 all.append({name, format, {}});
                                             });
        std::sort(all.begin(), all.end(), [](const TCandidate &a, const TCandidate &b) {
            if (const int order = CompareStrings(a.Name, b.Name, true))
                return order < 0;
            return a.Name < b.Name;
        });
        for (const TCandidate &candidate : std::as_const(all))
            context.Out << Printable(candidate.Name) << u'\t' << candidate.Format->GetDescription() << u'\n';
        return ecSuccess;
    }

    const QString &argument = line.Positional.first();
    const QString path = InputPath(context, argument);
    RequireFormat(path);
    const TTemplateOffer offer = TLangTemplateRepository::Offer(dataFolders, path);
    const QList<TCandidate> &candidates = offer.Candidates;
    for (const TCandidate &candidate : candidates) {
        context.Out << Printable(candidate.Name) << u'\t' << candidate.Format->GetDescription() << u'\t'
                    << candidate.Value() << u'\n';
    }
    // As "check": a file no template fits fails, also when the templates of
    // its format are listed as the nearest ones.
    if (offer.Kind != TTemplateOfferKind::Fitting) {
        context.Error(
            QStringLiteral("%1: no template in %2 fits this file%3")
                .arg(DisplayName(argument), FolderList(dataFolders),
                     candidates.isEmpty() ? QString() : QStringLiteral(" closely; nearest first above")));
        return ecCheckFailed;
    }
    return ecSuccess;
}

} // namespace LangTool
