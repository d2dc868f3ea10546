// "check" and "templates": which templates fit a file, and the validation of
// every entry against the chosen template, as the translation table shows it.
#include "LangTool.Internal.h"
#include "LangTool.Report.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Spelling.h"
#include "uLangEditorFormats.Android.h"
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
QList<TCandidate> OfferedTemplates(const TContext &context, TFileReport &report, const QString &path,
                                   const QStringList &folders)
{
    const TTemplateOffer offer = TLangTemplateRepository::Offer(folders, path);
    if (offer.Kind == TTemplateOfferKind::NoneFitsClosely) {
        report.Warning = QStringLiteral("%1: no template in %2 fits this file closely; the best is %3")
                             .arg(report.File, FolderList(folders), offer.Candidates.first().Name);
        context.Error(QStringLiteral("warning: ") + report.Warning);
    }
    return offer.Candidates;
}

// An Android resource file beside the strings (colors.xml, dimens.xml) holds
// resources but no text to translate: it is no translation, and checking it
// would report every string of the template as missing. A file without any
// resource is a translation that has not begun.
bool HoldsOnlyOtherResources(TBRKIniFile &doc)
{
    TBRKIniFileSection *texts = doc.GetSection(u"General", false);
    TBRKIniFileSection *meta = doc.GetSection(AndroidResources::MetaSection, false);
    if ((texts && texts->Count() > 0) || !meta)
        return false;
    for (qsizetype i = 0; i < meta->Count(); ++i) {
        if (TBRKIniFileSection::KeyOf(meta->Strings(i)).startsWith(u"raw:"))
            return true;
    }
    return false;
}

// The line an entry the localization lacks would go after: its section's
// last key as read, else the line before the section's first (its header).
// 0 when the file has no such section, or none of its lines was read.
qsizetype PlaceInSection(TBRKIniFile &localization, QStringView name)
{
    TBRKIniFileSection *section = localization.GetSection(name, false);
    if (!section)
        return 0;
    qsizetype lastKey = 0;
    qsizetype first = 0;
    for (qsizetype i = 0; i < section->Count(); ++i) {
        const qsizetype line = qsizetype(section->Objects(i));
        if (line <= 0)
            continue;
        if (first == 0 || line < first)
            first = line;
        if (!TBRKIniFileSection::KeyOf(section->Strings(i)).isEmpty())
            lastKey = qMax(lastKey, line);
    }
    return lastKey > 0 ? lastKey : qMax<qsizetype>(first - 1, 0);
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

// The quality checks a run asks for: the project's settings file of each
// file, then --checks (exactly these) and --no-checks.
struct TQualityOptions {
    std::optional<QStringList> Only;
    QStringList Off;
    bool WarningsAsErrors = false;
};

const TOptionRule kChecksOption{QStringLiteral("--checks"), {}, true};
const TOptionRule kNoChecksOption{QStringLiteral("--no-checks"), {}, true};
const TOptionRule kWarningsAsErrorsOption{QStringLiteral("--warnings-as-errors"), {}, false};

QStringList RequireCheckIds(const TCommandLine &line, const TOptionRule &option)
{
    QStringList ids = TLangEditorChecks::ParseIds(line.Value(option.Name));
    const QStringList unknown = TLangEditorCheckSelection::Unknown(ids);
    if (!unknown.isEmpty()) {
        QStringList known;
        for (const TLangEditorCheck &check : TLangEditorChecks::All())
            known.append(check.Id);
        RaiseUsage(QStringLiteral("check: %1 names no check (%2 or all expected)")
                       .arg(option.Name + u' ' + unknown.join(u','), known.join(QStringLiteral(", "))));
    }
    return ids;
}

TQualityOptions QualityOptionsOf(const TCommandLine &line)
{
    TQualityOptions options;
    if (line.Has(kChecksOption.Name))
        options.Only = RequireCheckIds(line, kChecksOption);
    if (line.Has(kNoChecksOption.Name))
        options.Off = RequireCheckIds(line, kNoChecksOption);
    options.WarningsAsErrors = line.Has(kWarningsAsErrorsOption.Name);
    return options;
}

// The settings files of a run, each read once however many files it serves.
class TCheckConfigCache {
public:
    const TLangEditorCheckConfig &For(const TContext &context, const QString &argument)
    {
        const QString file = TLangEditorCheckConfig::Find(argument == u"-" ? QString() : argument);
        auto found = m_configs.find(file);
        if (found == m_configs.end()) {
            found = m_configs.emplace(file, TLangEditorCheckConfig::Load(file)).first;
            if (!found->second.Unknown().isEmpty()) {
                context.Error(QStringLiteral("warning: %1: %2 names no check; left out")
                                  .arg(Printable(file), found->second.Unknown().join(u',')));
            }
        }
        return found->second;
    }

private:
    std::unordered_map<QString, TLangEditorCheckConfig> m_configs;
};

// The Windows locale identifier of an ICU locale id ("de_DE", or "de" of
// an Android values-de folder: de_DE where there is one, else the first
// locale of that language); 0 for none. The dictionaries are found by
// identifier.
quint32 LocaleIdOf(const QString &language)
{
    if (language.isEmpty())
        return 0;
    const QString prefix = language + u'_';
    const QString home = prefix + language.toUpper();
    quint32 exact = 0;
    quint32 inHome = 0;
    quint32 first = 0;
    for (const TBRKLocaleInfo &locale : BRKSystemLocales()) {
        if (exact == 0 && locale.Name == language)
            exact = locale.Lcid;
        if (inHome == 0 && locale.Name == home)
            inHome = locale.Lcid;
        if (first == 0 && locale.Name.startsWith(prefix))
            first = locale.Lcid;
    }
    // A language without its country ("de") is that of its home country.
    if (inHome)
        return inHome;
    return exact ? exact : first;
}

// The quality checks of one file's valid entries.
class TQualityRun {
public:
    TQualityRun(const TContext &context, const TFileReport &report, const TQualityOptions &options,
                const TLangEditorCheckConfig &config, TBRKIniFile &localization, TBRKIniFile &tmpl)
        : m_config(config), m_selection(config.Selection()), m_localization(localization), m_template(tmpl)
    {
        if (options.Only)
            m_selection.SetOnly(*options.Only);
        m_selection.Disable(options.Off);
        m_android = tmpl.GetSection(AndroidResources::MetaSection, false) != nullptr ||
                    localization.GetSection(AndroidResources::MetaSection, false) != nullptr;
        m_subject.Language = TLangEditorChecks::DocumentLanguage(localization);
        m_subject.Android = m_android;
        m_subject.KeptWords = &m_config.KeptWords();
        if (m_selection.IsOn(QStringLiteral("spelling"))) {
            m_speller = TLangEditorSpeller::Create(LocaleIdOf(m_subject.Language));
            m_subject.Speller = m_speller.get();
            if (!m_speller) {
                context.Error(QStringLiteral("warning: %1: no dictionary is installed for its language; "
                                             "spelling was not checked")
                                  .arg(Printable(report.File)));
            }
        }
    }

    bool IsAndroid() const { return m_android; }

    // The dictionary, like the documents, is taken apart word by word: after
    // the last file, that is left to the end of the process.
    void DisposeSpeller(const TContext &context)
    {
        m_subject.Speller = nullptr;
        Dispose(context, m_speller);
    }

    std::vector<TLangEditorCheckFinding> Run(const TLangEditorEntryView &entry)
    {
        m_subject.Translated = entry.TranslatedValue;
        m_subject.Template = entry.DefaultValue;
        m_subject.Untranslatable = m_android && !AndroidResources::IsTranslatable(m_template, entry.Key);
        return TLangEditorChecks::Run(m_subject, m_selection,
                                      m_config.Ignored(entry.Section, entry.Key,
                                                       m_android ? &m_localization : nullptr,
                                                       m_android ? &m_template : nullptr));
    }

private:
    const TLangEditorCheckConfig &m_config;
    TLangEditorCheckSelection m_selection;
    TBRKIniFile &m_localization;
    TBRKIniFile &m_template;
    bool m_android = false;
    std::unique_ptr<TLangEditorSpeller> m_speller;
    TLangEditorCheckSubject m_subject;
};

// `last`: the last file of the run, whose documents may be kept until exit.
void CheckOneFile(const TContext &context, TFileReport &report, const QString &argument,
                  const TTemplateRef *givenTemplate, const QStringList &dataFolders, TTemplateCache &cache,
                  const TQualityOptions &quality, TCheckConfigCache &configs, bool last)
{
    const QString &file = report.File;
    const QString path = InputPath(context, argument);
    const TLocalizationFormat *format = RequireFormat(path);

    TTemplateRef tmpl;
    if (givenTemplate) {
        tmpl = *givenTemplate;
        RequireSameFormat(file, format, tmpl);
    } else {
        const QList<TCandidate> candidates = OfferedTemplates(context, report, path, dataFolders);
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
    QStringList refused;
    TLangPartialRead partial;
    std::unique_ptr<TLangIniFile> localization = LoadDocument(path, format, &refused, &partial);
    // What was read of a file that breaks off is not the file: checked, it
    // would show every entry after the break as missing. It is one finding
    // of its own, where reading stopped.
    if (partial.IsPartial()) {
        report.ErrorLine = partial.Line;
        report.ErrorColumn = partial.Column;
        throw ELangToolError(QStringLiteral("%1:%2: the file was read only in part (%3); it was not checked")
                                 .arg(file, partial.Position(), partial.Reason),
                             ecFailure);
    }
    ReportRefused(context, file, refused);
    if (format == TLocalizationFormatAndroid::Instance() && HoldsOnlyOtherResources(*localization)) {
        report.Warning = QStringLiteral("%1: holds no <string>, <plurals> or <string-array>, only other "
                                        "resources; it is no translation and was skipped")
                             .arg(file);
        context.Error(QStringLiteral("warning: ") + report.Warning);
        return;
    }
    report.Template = tmpl.Name;
    Migrate(*localization, tmpl, templateDoc);
    // Everything of both files is read by now: a file another program changed
    // meanwhile is not reported as checked.
    context.In.RequireUnchanged(argument);
    context.In.RequireUnchanged(tmpl.Path);

    // Every entry, as the table shows them without search and invalid-only;
    // only the names of the entries reported get strings of their own (findings
    // show no values), those of one section sharing one.
    QString section;
    QString placedSection;
    qsizetype place = 0;
    TQualityRun checks(context, report, quality, configs.For(context, argument), *localization, templateDoc);
    TLangEditorTableHelper::ForEachEntry(*localization, templateDoc, [&](const TLangEditorEntryView &entry) {
        ++report.Entries;
        if (entry.State == vsValid) {
            // A usable entry may still hold a slip a reviewer would point out.
            for (TLangEditorCheckFinding &found : checks.Run(entry)) {
                ++report.Warnings;
                if (section != entry.Section)
                    section = entry.Section.toString();
                report.Findings.push_back({section, entry.Key.toString(), vsValid,
                                           qsizetype(entry.TranslatedObject), 0, std::move(found.Id),
                                           std::move(found.Message)});
            }
            return;
        }
        if (TLangEditorTableHelper::IsWarning(entry.State))
            ++report.Warnings;
        else
            ++report.Errors;
        if (section != entry.Section)
            section = entry.Section.toString();
        // The line of the entry in the file as read: loading keeps it as the
        // object of every line, and the migration keeps it with the lines it
        // renames or moves; 0 for an entry the localization lacks.
        TFinding finding{section, entry.Key.toString(), entry.State, qsizetype(entry.TranslatedObject), 0, {},
                         {}};
        // An Android value says which argument or tag differs.
        if (checks.IsAndroid() && entry.State == vsMacrosDiffer) {
            finding.Message =
                TLangEditorChecks::ExplainState(entry.State, entry.TranslatedValue, entry.DefaultValue, true);
        }
        if (finding.Line == 0) {
            if (placedSection != entry.Section) {
                placedSection = entry.Section.toString();
                place = PlaceInSection(*localization, placedSection);
            }
            finding.Place = place;
        }
        report.Findings.push_back(std::move(finding));
    });
    if (report.Errors > 0 || (quality.WarningsAsErrors && report.Warnings > 0))
        report.ExitCode = ecCheckFailed;
    // The documents of earlier files are freed at once, so that a run over a
    // folder never holds more than one file's documents.
    if (last) {
        Dispose(context, localization);
        checks.DisposeSpeller(context);
    }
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
    const TReportFormat format = ReportFormatOf(line);
    // The editor's glossary takes part as the check "glossary", registered
    // before the names of the checks asked for are read.
    QString glossaryError;
    if (!UseGlossaryForChecks(TLangEditorGlossary::DefaultFile(), &glossaryError))
        context.Error(QStringLiteral("warning: the glossary is not checked: ") + glossaryError);
    const TQualityOptions quality = QualityOptionsOf(line);
    if (line.Positional.isEmpty()) {
        // A pipeline whose file pattern matched nothing still gets a report
        // its next step can read (an upload of the SARIF log); the run fails
        // all the same, as nothing was checked.
        const QString message = QStringLiteral("check: no file given");
        if (format == TReportFormat::Json)
            context.Out.Write(JsonReport({}));
        else if (format == TReportFormat::Sarif)
            context.Out.Write(SarifReport({}, message));
        RaiseUsage(message);
    }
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
    TCheckConfigCache configs;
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
                         cache, quality, configs, i == line.Positional.size() - 1);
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
