// The commands "memory" (the translation memory to and from TMX) and
// "glossary" (its terms to and from TBX and CSV, and the terms of a text).
#include "LangTool.Internal.h"

#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Memory.Tmx.h"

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

int RunMemory(const TContext &context, const TCommandLine &line)
{
    const QString command = QStringLiteral("memory");
    const auto [action, file] =
        ActionAndArgument(command, line, {QStringLiteral("export"), QStringLiteral("import")});
    RequireExchangeFile(command, file);
    const bool named = line.Has(kMemoryOption.Name);
    const QString database = named ? line.Value(kMemoryOption.Name) : TLangEditorMemory::DefaultFile();
    const bool import = action == u"import";
    const QString input = import ? InputPath(context, file) : QString();
    if (!import)
        RequireOutputIsNoInput(context, command, file, {{database, QStringLiteral("translation memory")}});
    TLangEditorMemory memory(database, CreationOf(named, import));
    if (!memory.IsOpen())
        throw ELangToolError(QStringLiteral("%1: %2").arg(command, memory.Error()));
    if (import) {
        const TMemoryTmxResult result = ImportMemoryTmx(memory, input);
        if (!result.Error.isEmpty())
            throw ELangToolError(QStringLiteral("%1: %2").arg(command, result.Error));
        context.Out << Printable(QStringLiteral("%1: %2 units read, %3 uses added to the translation memory")
                                     .arg(file)
                                     .arg(result.Units)
                                     .arg(result.Added))
                    << u'\n';
    } else {
        const TMemoryTmxResult result = ExportMemoryTmx(memory, file);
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
