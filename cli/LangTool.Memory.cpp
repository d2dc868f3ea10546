// The commands "memory" (the translation memory to and from TMX, fed from
// localizations, counted and copied between a file and a team server) and
// "glossary" (its terms to and from TBX and CSV, and the terms of a text).
#include "LangTool.Internal.h"

#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Memory.FileNames.h"
#include "uLangEditorCore.Memory.Tmx.h"
#include "uLangEditorFormats.h"

#include <map>

namespace LangTool {

namespace {

// "export FILE" or "import FILE" (or, for the glossary, "terms TEXT").
std::pair<QString, QString> ActionAndArgument(const QString &command, const TCommandLine &line,
                                              const QStringList &actions)
{
    if (line.Positional.size() != 2 || !actions.contains(line.Positional[0]))
        RaiseUsage(QStringLiteral("%1: expected %2 and one argument").arg(command, actions.join(u'|')));
    return {line.Positional[0], line.Positional[1]};
}

// A database named by the option must exist for a command that only reads
// it; the editor's own is made when it is missing, as the window makes it.
TLangEditorMemoryCreation CreationOf(bool named, bool writes)
{
    return named && !writes ? TLangEditorMemoryCreation::ExistingOnly
                            : TLangEditorMemoryCreation::CreateMissing;
}

void RequireExchangeFile(const QString &command, const QString &file)
{
    if (IsStandardStream(file))
        RaiseUsage(
            QStringLiteral("%1: the file must be named; standard input and output are not read or written")
                .arg(command));
}

} // namespace

namespace {

// The memory a command names: --memory (a file or a team server's address),
// else the editor's own.
QString MemoryLocation(const TCommandLine &line)
{
    return line.Has(kMemoryOption.Name) ? line.Value(kMemoryOption.Name) : TLangEditorMemory::DefaultFile();
}

// A memory for a command, or the command's end with the memory's reason.
std::unique_ptr<TLangEditorMemory> OpenMemory(const QString &command, const QString &location,
                                              TLangEditorMemoryCreation creation)
{
    auto memory = std::make_unique<TLangEditorMemory>(location, creation);
    if (!memory->IsOpen())
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, memory->Error()));
    return memory;
}

// "memory add FILE... --template T": every file read against the template
// and upgraded as the window opens it, before the first is stored, so that
// a file that cannot be read stores nothing of any.
int RunMemoryAdd(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("memory add");
    const QStringList files = line.Positional.mid(1);
    if (files.isEmpty())
        RaiseUsage(QStringLiteral("%1: expected the localization files to add").arg(command));
    if (!line.Has(kTemplateOption.Name))
        RaiseUsage(QStringLiteral("%1: option '%2' is required").arg(command, kTemplateOption.Name));
    const TTemplateRef tmpl =
        ResolveTemplate(context, line.Value(kTemplateOption.Name), DataFoldersOf(context, line));
    std::unique_ptr<TLangIniFile> templateDoc = LoadTemplate(tmpl);
    struct TFed {
        QString File; // as given
        QString Name; // in the memory
        int LangId = 0;
        std::vector<TLangEditorMemoryUnit> Units;
    };
    std::vector<TFed> fed;
    for (const QString &file : files) {
        if (IsStandardStream(file))
            RaiseUsage(QStringLiteral("%1: the files must be named; the memory remembers where each "
                                      "translation is used")
                           .arg(command));
        const QString path = InputPath(context, file);
        const TLocalizationFormat *format = RequireFormat(path);
        RequireSameFormat(DisplayName(file), format, tmpl);
        QStringList refused;
        TLangPartialRead partial;
        std::unique_ptr<TLangIniFile> localization = LoadDocument(path, format, &refused, &partial);
        ReportRefused(context, DisplayName(file), refused);
        // Storing a part would replace what the memory holds of the file
        // with that part.
        if (partial.IsPartial())
            throw ELangToolError(QStringLiteral("%1: %2 was read only in part; nothing was added")
                                     .arg(command, DisplayName(file)));
        Migrate(*localization, tmpl, *templateDoc);
        const int langId = MemoryLanguageOf(*localization);
        if (langId == 0)
            throw ELangToolError(
                QStringLiteral("%1: %2 has no LangId; nothing was added").arg(command, DisplayName(file)));
        // Named as the window names it, so that CI and the translators feed
        // one file.
        const QString name = MemoryFileName(file);
        fed.push_back({file, name, langId, MemoryUnitsOf(*localization, *templateDoc, name)});
        Dispose(context, localization);
    }
    const std::unique_ptr<TLangEditorMemory> memory =
        OpenMemory(command, MemoryLocation(line), TLangEditorMemoryCreation::CreateMissing);
    for (size_t i = 0; i < fed.size(); ++i) {
        // What earlier versions stored under another name of the file goes.
        bool stored = memory->StoreFile(fed[i].LangId, fed[i].Name, fed[i].Units);
        for (const QString &former : MemoryFormerFileNames(fed[i].File, fed[i].File))
            stored = stored && memory->StoreFile(fed[i].LangId, former, {});
        if (!stored)
            throw ELangToolError(QStringLiteral("%1: %2 (%3 of %4 files were stored before it)")
                                     .arg(command, memory->Error())
                                     .arg(i)
                                     .arg(fed.size()));
        context.Out << Printable(QStringLiteral("%1: %2 translations stored in the translation memory")
                                     .arg(DisplayName(fed[i].File))
                                     .arg(fed[i].Units.size()))
                    << u'\n';
    }
    return ecSuccess;
}

// "memory stats": per language its uses and distinct template texts.
int RunMemoryStats(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("memory stats");
    if (line.Positional.size() != 1)
        RaiseUsage(QStringLiteral("%1: takes no argument").arg(command));
    const std::unique_ptr<TLangEditorMemory> memory =
        OpenMemory(command, MemoryLocation(line), CreationOf(line.Has(kMemoryOption.Name), false));
    std::map<int, std::pair<qsizetype, qsizetype>> languages; // uses, texts
    QString lastSource;
    int lastLang = 0;
    // The units come ordered by language and text: a new text is one that
    // differs from the one before.
    if (!memory->ForEachUnit([&](int langId, const TLangEditorMemoryUnit &unit) {
            auto &[uses, texts] = languages[langId];
            ++uses;
            if (langId != lastLang || unit.Source != lastSource || uses == 1)
                ++texts;
            lastLang = langId;
            lastSource = unit.Source;
        }))
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, memory->Error()));
    qsizetype allUses = 0;
    for (const auto &[langId, counts] : languages) {
        context.Out << Printable(QStringLiteral("language %1: %2 uses of %3 template texts")
                                     .arg(langId)
                                     .arg(counts.first)
                                     .arg(counts.second))
                    << u'\n';
        allUses += counts.first;
    }
    context.Out << Printable(QStringLiteral("%1 languages, %2 uses").arg(languages.size()).arg(allUses))
                << u'\n';
    return ecSuccess;
}

// "memory copy FROM TO": every unit of one memory added to another (a local
// file to the team server or back), all or nothing.
int RunMemoryCopy(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("memory copy");
    if (line.Positional.size() != 3)
        RaiseUsage(QStringLiteral("%1: expected FROM and TO").arg(command));
    const QString from = line.Positional[1];
    const QString to = line.Positional[2];
    if (from == to)
        RaiseUsage(QStringLiteral("%1: FROM and TO are the same memory").arg(command));
    const std::unique_ptr<TLangEditorMemory> source =
        OpenMemory(command, from, TLangEditorMemoryCreation::ExistingOnly);
    // Each use comes as a unit of its own; the same unit in a row is one
    // addition wanted that many times.
    std::vector<TLangEditorMemoryAddition> additions;
    if (!source->ForEachUnit([&](int langId, const TLangEditorMemoryUnit &unit) {
            if (!additions.empty()) {
                TLangEditorMemoryAddition &last = additions.back();
                if (last.LangId == langId && last.Unit.Source == unit.Source &&
                    last.Unit.Target == unit.Target && last.Unit.File == unit.File &&
                    last.Unit.Key == unit.Key) {
                    ++last.Count;
                    return;
                }
            }
            additions.push_back({langId, unit, 1});
        }))
        throw ELangToolError(QStringLiteral("%1: %2; nothing was copied").arg(command, source->Error()));
    const std::unique_ptr<TLangEditorMemory> target =
        OpenMemory(command, to, TLangEditorMemoryCreation::CreateMissing);
    qsizetype added = 0;
    if (!target->AddUnits(additions, &added))
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, target->Error()));
    qsizetype uses = 0;
    for (const TLangEditorMemoryAddition &addition : additions)
        uses += addition.Count;
    context.Out
        << Printable(
               QStringLiteral("%1: %2 uses read, %3 added to %4").arg(from).arg(uses).arg(added).arg(to))
        << u'\n';
    return ecSuccess;
}

} // namespace

int RunMemory(const TContext &context, const TCommandLine &line)
{
    const QString action = line.Positional.value(0);
    if (action == u"add")
        return RunMemoryAdd(context, line);
    if (action == u"stats")
        return RunMemoryStats(context, line);
    if (action == u"copy")
        return RunMemoryCopy(context, line);
    const QString command = QStringLiteral("memory");
    const auto [exchange, file] =
        ActionAndArgument(command, line, {QStringLiteral("export"), QStringLiteral("import")});
    RequireExchangeFile(command, file);
    const bool named = line.Has(kMemoryOption.Name);
    const QString database = MemoryLocation(line);
    const bool import = exchange == u"import";
    const QString input = import ? InputPath(context, file) : QString();
    if (!import)
        RequireOutputIsNoInput(context, command, file, {{database, QStringLiteral("translation memory")}});
    const std::unique_ptr<TLangEditorMemory> memory =
        OpenMemory(command, database, CreationOf(named, import));
    if (import) {
        const TMemoryTmxResult result = ImportMemoryTmx(*memory, input);
        if (!result.Error.isEmpty())
            throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
        // The units left out, each with its place and why; the ones taken
        // are in the memory, so the run still succeeds.
        for (const QString &unit : result.NotTaken)
            context.Error(QStringLiteral("warning: %1: %2").arg(command, unit));
        context.Out << Printable(QStringLiteral("%1: %2 units read, %3 uses added to the translation memory")
                                     .arg(file)
                                     .arg(result.Units)
                                     .arg(result.Added))
                    << u'\n';
    } else {
        const TMemoryTmxResult result = ExportMemoryTmx(*memory, file);
        if (!result.Error.isEmpty())
            throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
        context.Out << Printable(QStringLiteral("%1: %2 units written").arg(file).arg(result.Units)) << u'\n';
    }
    return ecSuccess;
}

int RunGlossary(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("glossary");
    const auto [action, argument] = ActionAndArgument(
        command, line, {QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("terms")});
    const bool named = line.Has(kGlossaryOption.Name);
    const QString database = named ? line.Value(kGlossaryOption.Name) : TLangEditorGlossary::DefaultFile();
    const QString sourceTag =
        line.Has(kSourceLanguageOption.Name) ? line.Value(kSourceLanguageOption.Name) : QStringLiteral("en");
    const QString targetTag = line.Value(kTargetLanguageOption.Name);
    for (const QString &tag : {sourceTag, targetTag})
        if (!tag.isEmpty() && GlossaryCanonicalTag(tag).isEmpty())
            RaiseUsage(QStringLiteral("%1: \"%2\" is not a BCP 47 language tag").arg(command, tag));
    if (action == u"terms" && targetTag.isEmpty())
        RaiseUsage(QStringLiteral("%1 terms: needs --target-language").arg(command));
    if (action != u"terms")
        RequireExchangeFile(command, argument);
    const QString input = action == u"import" ? InputPath(context, argument) : QString();
    if (action == u"export")
        RequireOutputIsNoInput(context, command, argument, {{database, QStringLiteral("glossary")}});

    TLangEditorGlossary glossary(database, CreationOf(named, action == u"import"));
    if (!glossary.IsOpen())
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, glossary.Error()));
    if (action == u"terms") {
        // One line per term found: the text's words, the target term, its
        // part of speech and note.
        const TGlossaryIndex index = glossary.IndexFor(sourceTag, targetTag);
        if (!glossary.Error().isEmpty())
            throw ELangToolError(QStringLiteral("%1: %2").arg(command, glossary.Error()));
        for (const TGlossaryFound &found : index.Find(argument)) {
            const TGlossaryTerm &term = index.Terms()[size_t(found.Term)];
            context.Out << Printable(argument.mid(found.Start, found.Length)) << u'\t'
                        << Printable(term.Target) << u'\t' << Printable(term.PartOfSpeech) << u'\t'
                        << Printable(term.Note) << u'\n';
        }
        return ecSuccess;
    }
    if (action == u"import") {
        const TGlossaryFileResult result = ImportGlossaryFile(glossary, input, sourceTag, targetTag);
        if (!result.Error.isEmpty())
            throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
        // The entries left out are said; the terms of the others are in the
        // glossary, so the run still succeeds.
        for (const QString &entry : result.NotTaken)
            context.Error(QStringLiteral("warning: %1: %2").arg(command, entry));
        context.Out << Printable(QStringLiteral("%1: %2 terms read: %3 added, %4 updated, %5 unchanged")
                                     .arg(argument)
                                     .arg(result.Terms)
                                     .arg(result.Counts.Added)
                                     .arg(result.Counts.Updated)
                                     .arg(result.Counts.Unchanged))
                    << u'\n';
        return ecSuccess;
    }
    const TGlossaryFileResult result = ExportGlossaryFile(glossary, argument);
    if (!result.Error.isEmpty())
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
    context.Out << Printable(QStringLiteral("%1: %2 terms written").arg(argument).arg(result.Terms)) << u'\n';
    return ecSuccess;
}

} // namespace LangTool
