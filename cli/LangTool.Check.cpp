// "check" and "templates": which templates fit a file, and the validation of
// every entry against the chosen template, as the translation table shows it.
#include "LangTool.Internal.h"
#include "LangTool.Report.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Spelling.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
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
        TEntry &entry = Read(argument);
        if (!entry.Told && !entry.Config.Unknown().isEmpty()) {
            context.Error(QStringLiteral("warning: %1: %2 names no check; left out")
                              .arg(Printable(entry.Config.File()), entry.Config.Unknown().join(u',')));
        }
        entry.Told = true;
        return entry.Config;
    }

    // The settings without a word said, for a look ahead; null for a file
    // that cannot be read (For raises its error when the settings are used).
    const TLangEditorCheckConfig *Peek(const QString &argument)
    {
        try {
            return &Read(argument).Config;
        } catch (const EBRKError &) {
            return nullptr;
        }
    }

private:
    struct TEntry {
        TLangEditorCheckConfig Config;
        bool Told = false; // its names that are no check were said
    };

    TEntry &Read(const QString &argument)
    {
        const QString file = TLangEditorCheckConfig::Find(argument == u"-" ? QString() : argument);
        auto found = m_configs.find(file);
        if (found == m_configs.end())
            found = m_configs.emplace(file, TEntry{TLangEditorCheckConfig::Load(file), false}).first;
        return found->second;
    }

    std::unordered_map<QString, TEntry> m_configs;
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

// The dictionary of the language spelled last, kept for the run's next file
// of that language: reading one takes as long as checking tens of thousands
// of entries. One thread at a time uses it.
struct TSpellerSlot {
    bool Filled = false;
    quint32 LocaleId = 0;
    std::unique_ptr<TLangEditorSpeller> Speller; // null when none is installed for LocaleId

    TLangEditorSpeller *For(quint32 localeId)
    {
        if (!Filled || localeId != LocaleId) {
            Speller = TLangEditorSpeller::Create(int(localeId));
            LocaleId = localeId;
            Filled = true;
        }
        return Speller.get();
    }
};

// The language a file names in its head (the "File" section of a .lng, else
// the values-xx folder of an Android file), read apart from the document so
// that its dictionary can be read while the document is; 0 when it names
// none or cannot be read.
quint32 GuessLocaleId(const QString &path, const TLocalizationFormat *format)
{
    try {
        TBRKIniFile head;
        format->ImportInfo(head, path);
        QString language = TLangEditorChecks::DocumentLanguage(head);
        if (language.isEmpty() && format == TLocalizationFormatAndroid::Instance())
            language = TAndroidResourceChecks::AndroidFolderLocale(QFileInfo(path).absoluteDir().dirName());
        return LocaleIdOf(language);
    } catch (...) {
        return 0; // the reading of the document itself says what is wrong
    }
}

// When spelling runs, it and the checks after doubled-words in the order
// (those that read a value word by word, as spelling does, and what follows)
// run on a thread of their own while the table walk and the other checks
// run: reading the dictionary and looking up every word take as long as a
// good part of the other checks together, and with half of the checks on
// each side neither thread waits long for the other (at 200,000 entries the
// walk with the first checks and the dictionary with the last ones take
// about as long). The entries are handed over in chunks as the walk reaches
// them, in buffers that go back and forth between the two threads (fresh
// ones would be pages to fault in and give back for every chunk); the
// findings come back in entry order, each with the place among the file's
// findings where it would have stood: after those of its entry on the walk's
// side, as the checks come later in the order.
class TChecksAside {
public:
    struct TFound {
        size_t At = 0; // the number of the file's other findings before it
        QStringView Section;
        QStringView Key;
        qsizetype Line = 0;
        QString Id;
        QString Message;
    };

    // The first check of the order that runs aside.
    static constexpr char16_t kFrom[] = u"doubled-words";

    // Reads the dictionary of the language `guess` gives on the thread, so
    // that it is there when the walk begins.
    TChecksAside(TSpellerSlot &spellers, std::function<quint32()> guess) : m_spellers(spellers)
    {
        m_thread = std::thread([this, guess = std::move(guess)] { Work(guess); });
    }

    // The checks to run on the entries to come, of `subject` (the file's,
    // without values) in the language of `localeId`; before the first Add.
    void Begin(TLangEditorCheckSubject subject, TLangEditorCheckSelection selection, quint32 localeId)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_subject = std::move(subject);
            m_selection = std::move(selection);
            m_localeId = localeId;
            m_begun = true;
        }
        m_ready.notify_one();
    }
    ~TChecksAside() { Finish(); }
    TChecksAside(const TChecksAside &) = delete;
    TChecksAside &operator=(const TChecksAside &) = delete;

    // `at`: where among the file's findings so far one of this entry goes.
    void Add(const TLangEditorEntryView &entry, bool untranslatable, const QStringList &ignored, size_t at)
    {
        m_filling.push_back({entry.TranslatedValue,
                             entry.DefaultValue,
                             ignored,
                             untranslatable,
                             {at, entry.Section, entry.Key, qsizetype(entry.TranslatedObject), {}, {}}});
        if (m_filling.size() == kChunk)
            Hand();
    }

    // Every finding, in entry order, once the last entry is checked.
    std::vector<TFound> &Finish()
    {
        if (m_thread.joinable()) {
            Hand();
            {
                const std::lock_guard lock(m_mutex);
                m_done = true;
            }
            m_ready.notify_one();
            m_thread.join();
        }
        return m_found;
    }

private:
    struct TJob {
        QStringView Translated;
        QStringView Template;
        QStringList Ignored;
        bool Untranslatable = false;
        TFound Found;
    };
    static constexpr size_t kChunk = 4096;
    static constexpr size_t kQueued = 4; // chunks handed over and not yet taken

    void Hand()
    {
        if (m_filling.empty())
            return;
        std::vector<TJob> next;
        {
            // A walk far ahead waits rather than piling up chunks.
            std::unique_lock lock(m_mutex);
            m_taken.wait(lock, [this] { return m_chunks.size() < kQueued; });
            m_chunks.push_back(std::move(m_filling));
            if (!m_spare.empty()) {
                next = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        m_ready.notify_one();
        if (next.capacity() == 0)
            next.reserve(kChunk);
        m_filling = std::move(next);
    }

    void Work(const std::function<quint32()> &guess)
    {
        if (TLangEditorSpeller *speller = m_spellers.For(guess()))
            speller->IsCorrect(QStringLiteral("a")); // reads the dictionary
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_done || m_begun; });
            if (!m_begun)
                return;
        }
        // The file's own language, read anew where its head named another.
        m_subject.Speller = m_spellers.For(m_localeId);
        for (;;) {
            std::vector<TJob> chunk;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_done || !m_chunks.empty(); });
                if (m_chunks.empty())
                    return;
                chunk = std::move(m_chunks.front());
                m_chunks.pop_front();
            }
            m_taken.notify_one();
            for (TJob &job : chunk) {
                m_subject.Translated = job.Translated;
                m_subject.Template = job.Template;
                m_subject.Untranslatable = job.Untranslatable;
                for (TLangEditorCheckFinding &found :
                     TLangEditorChecks::Run(m_subject, m_selection, job.Ignored)) {
                    TFound &kept = m_found.emplace_back(job.Found);
                    kept.Id = std::move(found.Id);
                    kept.Message = std::move(found.Message);
                }
            }
            chunk.clear();
            const std::lock_guard lock(m_mutex);
            m_spare.push_back(std::move(chunk));
        }
    }

    // The worker's until it is joined (set by Begin before it reads them);
    // apart from the walk's members below, which would otherwise share cache
    // lines with them.
    TSpellerSlot &m_spellers;
    TLangEditorCheckSubject m_subject;
    TLangEditorCheckSelection m_selection;
    quint32 m_localeId = 0;
    std::vector<TFound> m_found;

    alignas(64) std::vector<TJob> m_filling; // the walk's
    alignas(64) std::mutex m_mutex;
    std::condition_variable m_ready; // for the worker: begun, a chunk, done
    std::condition_variable m_taken; // for the walk: a chunk taken
    std::deque<std::vector<TJob>> m_chunks;
    std::vector<std::vector<TJob>> m_spare; // emptied chunks, for the next ones
    bool m_begun = false;
    bool m_done = false;
    std::thread m_thread;
};

// What the run knows of the editor's glossary, which the check "glossary"
// looks terms up in.
struct TGlossaryState {
    QString Location;
    bool Named = false;   // by --glossary: asked for, and failing the run when it cannot be used
    bool Present = false; // there is one
    QString Error;        // why it could not be read; empty when it could
};

// The checks a file's run asks for: those of its settings file, then
// --checks (exactly these) and --no-checks.
TLangEditorCheckSelection SelectionOf(const TQualityOptions &options, const TLangEditorCheckConfig &config)
{
    TLangEditorCheckSelection selection = config.Selection();
    if (options.Only)
        selection.SetOnly(*options.Only);
    selection.Disable(options.Off);
    return selection;
}

// Whether a check is asked for by name (or "all"), on the command line or,
// without --checks, in the settings file: one that cannot run is then said.
bool Asked(const TQualityOptions &options, const TLangEditorCheckConfig &config, const QString &id)
{
    const QStringList &ids = options.Only ? *options.Only : config.Enabled();
    return ids.contains(id) || ids.contains(QStringLiteral("all"));
}

// Named on the command line: a check that cannot run then fails the run.
bool Named(const TQualityOptions &options, const QString &id)
{
    return options.Only && options.Only->contains(id);
}

// The quality checks of one file's valid entries.
class TQualityRun {
public:
    // `early`: the thread of the checks aside, started before the documents
    // were read when the file's settings ask for spelling; null otherwise.
    TQualityRun(TFileReport &report, const TQualityOptions &options, const TLangEditorCheckConfig &config,
                const TGlossaryState &glossary, TBRKIniFile &localization, TBRKIniFile &tmpl,
                TSpellerSlot &spellers, std::unique_ptr<TChecksAside> early)
        : m_config(config), m_selection(SelectionOf(options, config)), m_localization(localization),
          m_template(tmpl)
    {
        m_android = tmpl.GetSection(AndroidResources::MetaSection, false) != nullptr ||
                    localization.GetSection(AndroidResources::MetaSection, false) != nullptr;
        m_subject.Language = TLangEditorChecks::DocumentLanguage(localization);
        m_subject.Android = m_android;
        m_subject.KeptWords = &m_config.KeptWords();
        const QString glossaryId = QStringLiteral("glossary");
        const bool glossaryOn = m_selection.IsOn(glossaryId);
        const QString spelling = QStringLiteral("spelling");
        if (m_selection.IsOn(spelling)) {
            const quint32 localeId = LocaleIdOf(m_subject.Language);
            if (m_subject.Language.isEmpty()) {
                Skip(report, options, spelling, QStringLiteral("the file does not say its language"));
            } else if (TLangEditorSpeller::DictionaryFor(int(localeId)).isEmpty()) {
                Skip(report, options, spelling,
                     QStringLiteral("no dictionary for %1 is installed in %2")
                         .arg(m_subject.Language, TLangEditorSpeller::DictionaryFolder()));
            } else {
                // The checks from kFrom on go aside, those before stay.
                QStringList aside;
                for (const TLangEditorCheck *check : m_selection.Running()) {
                    if (!aside.isEmpty() || check->Id == TChecksAside::kFrom || check->Id == spelling)
                        aside.append(check->Id);
                }
                TLangEditorCheckSelection selection;
                selection.SetOnly(aside);
                m_selection.Disable(aside);
                TLangEditorCheckSubject subject = m_subject;
                // A language string of its own: the checks copy the subject of
                // every entry, and a count of references shared by both threads
                // would be passed between their cores at every entry.
                subject.Language = QString(m_subject.Language.constData(), m_subject.Language.size());
                m_aside = early ? std::move(early)
                                : std::make_unique<TChecksAside>(spellers, [localeId] { return localeId; });
                m_aside->Begin(std::move(subject), std::move(selection), localeId);
            }
        }
        if (glossaryOn) {
            // A glossary that cannot be read is said whenever the check is on;
            // the lack of one only when the check is asked for.
            const bool asked = glossary.Named || Asked(options, config, glossaryId);
            const bool named = glossary.Named || Named(options, glossaryId);
            if (!glossary.Error.isEmpty())
                Skip(report, glossaryId, glossary.Error, named);
            else if (asked && !glossary.Present)
                Skip(report, glossaryId, QStringLiteral("there is no glossary at %1").arg(glossary.Location),
                     named);
            else if (asked && m_subject.Language.isEmpty())
                Skip(report, glossaryId, QStringLiteral("the file does not say its language"), named);
        }
    }

    bool IsAndroid() const { return m_android; }

    // `findings`: how many the file has so far.
    std::vector<TLangEditorCheckFinding> Run(const TLangEditorEntryView &entry, size_t findings)
    {
        m_subject.Translated = entry.TranslatedValue;
        m_subject.Template = entry.DefaultValue;
        m_subject.Untranslatable = m_android && !AndroidResources::IsTranslatable(m_template, entry.Key);
        const QStringList ignored =
            m_config.Ignored(entry.Section, entry.Key, m_android ? &m_localization : nullptr,
                             m_android ? &m_template : nullptr);
        std::vector<TLangEditorCheckFinding> found = TLangEditorChecks::Run(m_subject, m_selection, ignored);
        // The findings of the checks aside come after those of this side.
        if (m_aside && !entry.TranslatedValue.isEmpty() && !entry.DefaultValue.isEmpty() &&
            !ignored.contains(QStringLiteral("all")))
            m_aside->Add(entry, m_subject.Untranslatable, ignored, findings + found.size());
        return found;
    }

    // The findings of the checks aside into the file's others, where the
    // checks in turn would have put them.
    void AddAside(TFileReport &report)
    {
        if (!m_aside)
            return;
        std::vector<TChecksAside::TFound> &aside = m_aside->Finish();
        if (aside.empty())
            return;
        std::vector<TFinding> merged;
        merged.reserve(report.Findings.size() + aside.size());
        auto next = report.Findings.begin();
        QString section;
        for (TChecksAside::TFound &found : aside) {
            const auto at = report.Findings.begin() + qsizetype(found.At);
            std::move(next, at, std::back_inserter(merged));
            next = at;
            if (section != found.Section)
                section = found.Section.toString();
            merged.push_back({section, found.Key.toString(), vsValid, found.Line, 0, std::move(found.Id),
                              std::move(found.Message)});
        }
        std::move(next, report.Findings.end(), std::back_inserter(merged));
        report.Findings.swap(merged);
        report.Warnings += qsizetype(aside.size());
        aside.clear();
    }

private:
    static void Skip(TFileReport &report, const TQualityOptions &options, const QString &id,
                     const QString &why)
    {
        Skip(report, id, why, Named(options, id));
    }
    static void Skip(TFileReport &report, const QString &id, const QString &why, bool named)
    {
        report.Skipped.push_back({id, QStringLiteral("%1 was not checked: %2").arg(id, why), named});
    }

    const TLangEditorCheckConfig &m_config;
    TLangEditorCheckSelection m_selection;
    TBRKIniFile &m_localization;
    TBRKIniFile &m_template;
    bool m_android = false;
    std::unique_ptr<TChecksAside> m_aside;
    TLangEditorCheckSubject m_subject;
};

// `last`: the last file of the run, whose documents may be kept until exit.
void CheckOneFile(const TContext &context, TFileReport &report, const QString &argument,
                  const TTemplateRef *givenTemplate, const QStringList &dataFolders, TTemplateCache &cache,
                  const TQualityOptions &quality, TCheckConfigCache &configs, TSpellerSlot &spellers,
                  const TGlossaryState &glossary, bool last)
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
    // The dictionary is read while the documents are.
    std::unique_ptr<TChecksAside> aside;
    if (const TLangEditorCheckConfig *config = configs.Peek(argument);
        config && SelectionOf(quality, *config).IsOn(QStringLiteral("spelling")))
        aside =
            std::make_unique<TChecksAside>(spellers, [path, format] { return GuessLocaleId(path, format); });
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
    TQualityRun checks(report, quality, configs.For(context, argument), glossary, *localization, templateDoc,
                       spellers, std::move(aside));
    TLangEditorTableHelper::ForEachEntry(*localization, templateDoc, [&](const TLangEditorEntryView &entry) {
        ++report.Entries;
        if (entry.State == vsValid) {
            // A usable entry may still hold a slip a reviewer would point out.
            for (TLangEditorCheckFinding &found : checks.Run(entry, report.Findings.size())) {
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
    checks.AddAside(report);
    if (report.Errors > 0 || (quality.WarningsAsErrors && report.Warnings > 0))
        report.ExitCode = ecCheckFailed;
    // A check named on the command line that could not run fails the run,
    // as an input that could not be read does.
    for (const TSkippedCheck &skipped : report.Skipped) {
        if (skipped.Named)
            report.ExitCode = ecFailure;
    }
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
    const TReportFormat format = ReportFormatOf(line);
    // The glossary (--glossary's, a team's on its server, else the editor's
    // own) takes part as the check "glossary", registered before the names of
    // the checks asked for are read; a file whose checks include it says when
    // it could not be used.
    TGlossaryState glossary;
    glossary.Named = line.Has(kGlossaryOption.Name);
    glossary.Location =
        glossary.Named ? line.Value(kGlossaryOption.Name) : TLangEditorGlossary::DefaultFile();
    UseGlossaryForChecks(glossary.Location, &glossary.Error, &glossary.Present);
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
    TSpellerSlot spellers;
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
                         cache, quality, configs, spellers, glossary, i == line.Positional.size() - 1);
        } catch (const ELangToolError &e) {
            report.Error = e.Message();
            report.ExitCode = e.ExitCode();
        } catch (const EBRKError &e) {
            report.Error = e.Message();
            report.ExitCode = ecFailure;
        }
        if (!report.Error.isEmpty())
            context.Error(report.Error);
        // The text report has its own lines for the checks that did not run.
        if (format != TReportFormat::Text) {
            for (const TSkippedCheck &skipped : report.Skipped) {
                context.Error((skipped.Named ? QString() : QStringLiteral("warning: ")) + report.File +
                              QStringLiteral(": ") + skipped.Message);
            }
        }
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
    // The dictionary, like the documents, is taken apart word by word: that is
    // left to the end of the process.
    Dispose(context, spellers.Speller);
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
