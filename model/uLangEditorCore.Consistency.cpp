// Consistency hints: two passes of grouping over the table's rows, one keyed
// by the template text, one by the translation.

#include "uLangEditorCore.Consistency.h"

#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"

#include <vector>

namespace {

QString EntryName(QStringView section, QStringView key)
{
    QString name;
    name.reserve(section.size() + 1 + key.size());
    return name.append(section).append(u'\\').append(key);
}

struct TEntry {
    QString Name;
    QString Source;
    QString Target;
};

// Groups the entries by `groupKey` and, for each group with more than one
// distinct `variant` (compared with or without case), calls `note` for every
// entry of it with the variants.
template <typename TKey, typename TVariant, typename TNote>
void FindGroups(const std::vector<TEntry> &entries, TKey groupKey, TVariant variant, bool ignoreCase,
                TNote note)
{
    QHash<QString, std::vector<const TEntry *>> groups;
    std::vector<QString> order;
    for (const TEntry &entry : entries) {
        auto &group = groups[groupKey(entry)];
        if (group.empty())
            order.push_back(groupKey(entry));
        group.push_back(&entry);
    }
    for (const QString &name : order) {
        const auto &group = groups[name];
        QStringList variants;
        QStringList seen;
        for (const TEntry *entry : group) {
            const QString text = variant(*entry);
            const QString identity = ignoreCase ? text.toCaseFolded() : text;
            if (!seen.contains(identity)) {
                seen << identity;
                variants << text;
            }
        }
        if (variants.size() > 1)
            for (const TEntry *entry : group)
                note(*entry, variants);
    }
}

// An entry takes part with both texts, links excluded.
void AddEntry(std::vector<TEntry> &entries, QStringView section, QStringView key, QStringView def,
              QStringView translated, int state)
{
    if (def.isEmpty() || translated.isEmpty() || state == vsLink)
        return;
    entries.push_back({EntryName(section, key), MemoryNormalized(def), MemoryNormalized(translated)});
}

void BuildHints(const std::vector<TEntry> &entries, QHash<QString, TLangEditorConsistencyHint> &hints)
{
    hints.clear();
    // Translations differing only in case are still different translations.
    FindGroups(
        entries, [](const TEntry &e) { return e.Source; }, [](const TEntry &e) { return e.Target; }, false,
        [&](const TEntry &e, const QStringList &variants) { hints[e.Name].Translations = variants; });
    FindGroups(
        entries, [](const TEntry &e) { return e.Target; }, [](const TEntry &e) { return e.Source; }, true,
        [&](const TEntry &e, const QStringList &variants) { hints[e.Name].Sources = variants; });
}

} // namespace

void TLangEditorConsistency::Build(const TLangEditorTable &table)
{
    std::vector<TEntry> entries;
    for (TLangEditorRowPos pos = table.First(); pos.IsValid(); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        AddEntry(entries, row.Section, row.Key, row.DefaultValue, row.TranslatedValue, row.State);
    }
    BuildHints(entries, m_hints);
}

void TLangEditorConsistency::Build(TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    // The documents' lines are read where they are: no table of copied rows.
    std::vector<TEntry> entries;
    TLangEditorTableHelper::ForEachEntry(localization, tmpl, [&](const TLangEditorEntryView &entry) {
        AddEntry(entries, entry.Section, entry.Key, entry.DefaultValue, entry.TranslatedValue, entry.State);
    });
    BuildHints(entries, m_hints);
}

const TLangEditorConsistencyHint *TLangEditorConsistency::Hint(const QString &section,
                                                               const QString &key) const
{
    const auto found = m_hints.constFind(EntryName(section, key));
    return found == m_hints.constEnd() ? nullptr : &*found;
}
