// The rows of the translation table and the operations that fill, count and
// edit them. Filling is the hot path: every keystroke in the search box and
// every refresh rebuilds the whole table, so the keys of a section are merged
// through a hash of their upper-cased names instead of pairwise comparisons,
// and the values are taken from the lines already found instead of a second
// lookup per key.

#include "uLangEditorCore.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.h"

#include <QHash>

#include <algorithm>

// --- TLangEditorTableRow ------------------------------------------------------

const QString &TLangEditorTableRow::Value(int index) const
{
    static const QString empty;
    switch (index) {
    case 0:
        return Key;
    case 1:
        return DefaultValue;
    case 2:
        return TranslatedValue;
    case 3:
        return Section;
    default:
        return empty;
    }
}

// --- TLangEditorTable ---------------------------------------------------------

void TLangEditorTable::BeginUpdate()
{
    if (m_updateCount++ == 0 && m_observer)
        m_observer->TableAboutToBeReset();
}

void TLangEditorTable::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0 && m_observer)
        m_observer->TableReset();
}

void TLangEditorTable::Clear()
{
    BeginUpdate();
    m_groups.clear();
    m_rowCount = 0;
    EndUpdate();
}

void TLangEditorTable::AddRow(TLangEditorTableRow row)
{
    // Rows arrive section by section, so only the last group can be the row's.
    // Adding is meant for an update bracket (Populate): outside one the
    // observer gets a reset of its own.
    BeginUpdate();
    if (m_groups.empty() || m_groups.back()->Name != row.Section) {
        auto group = std::make_unique<TLangEditorTableGroup>();
        group->Name = row.Section;
        group->Index = GroupCount();
        m_groups.push_back(std::move(group));
    }
    m_groups.back()->Rows.push_back(std::move(row));
    ++m_rowCount;
    EndUpdate();
}

void TLangEditorTable::RenumberGroups(qsizetype from)
{
    for (qsizetype i = from; i < GroupCount(); ++i)
        m_groups[size_t(i)]->Index = i;
}

void TLangEditorTable::DeleteRow(TLangEditorRowPos pos)
{
    if (!IsValidPos(pos))
        return;
    auto &rows = m_groups[size_t(pos.Group)]->Rows;
    if (rows.size() == 1) {
        if (m_observer && m_updateCount == 0)
            m_observer->GroupsAboutToBeRemoved(pos.Group, pos.Group);
        m_groups.erase(m_groups.begin() + pos.Group);
        RenumberGroups(pos.Group);
        --m_rowCount;
        if (m_observer && m_updateCount == 0)
            m_observer->GroupsRemoved();
        return;
    }
    if (m_observer && m_updateCount == 0)
        m_observer->RowsAboutToBeRemoved(pos.Group, pos.Row, pos.Row);
    rows.erase(rows.begin() + pos.Row);
    --m_rowCount;
    if (m_observer && m_updateCount == 0)
        m_observer->RowsRemoved();
}

void TLangEditorTable::RemoveRowsIf(const std::function<bool(const TLangEditorTableRow &)> &remove)
{
    // From the last row to the first, one removal per run of neighbouring rows,
    // so that a view hears few, large changes and keeps its focus and scroll
    // position (a reset would lose both).
    const bool notify = m_observer && m_updateCount == 0;
    for (qsizetype g = GroupCount() - 1; g >= 0; --g) {
        auto &rows = m_groups[size_t(g)]->Rows;
        qsizetype end = qsizetype(rows.size());
        qsizetype removedInGroup = 0;
        const qsizetype groupSize = end;
        while (end > 0) {
            // Find the last run [first, last] to remove below `end`.
            qsizetype last = end - 1;
            while (last >= 0 && !remove(rows[size_t(last)]))
                --last;
            if (last < 0)
                break;
            qsizetype first = last;
            while (first > 0 && remove(rows[size_t(first - 1)]))
                --first;
            const qsizetype count = last - first + 1;
            if (removedInGroup + count == groupSize) {
                // The whole group goes: tell the view about the group alone.
                if (notify)
                    m_observer->GroupsAboutToBeRemoved(g, g);
                m_rowCount -= count;
                m_groups.erase(m_groups.begin() + g);
                RenumberGroups(g);
                if (notify)
                    m_observer->GroupsRemoved();
                break;
            }
            if (notify)
                m_observer->RowsAboutToBeRemoved(g, first, last);
            rows.erase(rows.begin() + first, rows.begin() + last + 1);
            m_rowCount -= count;
            removedInGroup += count;
            if (notify)
                m_observer->RowsRemoved();
            end = first;
        }
    }
}

void TLangEditorTable::NotifyRowChanged(TLangEditorRowPos pos)
{
    if (m_observer && m_updateCount == 0 && IsValidPos(pos))
        m_observer->RowChanged(pos);
}

bool TLangEditorTable::IsValidPos(TLangEditorRowPos pos) const
{
    return pos.Group >= 0 && pos.Group < GroupCount() && pos.Row >= 0 &&
           pos.Row < qsizetype(m_groups[size_t(pos.Group)]->Rows.size());
}

const TLangEditorTableRow &TLangEditorTable::Row(TLangEditorRowPos pos) const
{
    return m_groups[size_t(pos.Group)]->Rows[size_t(pos.Row)];
}

TLangEditorTableRow &TLangEditorTable::Row(TLangEditorRowPos pos)
{
    return m_groups[size_t(pos.Group)]->Rows[size_t(pos.Row)];
}

TLangEditorRowPos TLangEditorTable::First() const
{
    // Groups are never empty, so the first row is the first of the first group.
    return m_groups.empty() ? TLangEditorRowPos{} : TLangEditorRowPos{0, 0};
}

TLangEditorRowPos TLangEditorTable::Last() const
{
    if (m_groups.empty())
        return {};
    return {GroupCount() - 1, qsizetype(m_groups.back()->Rows.size()) - 1};
}

TLangEditorRowPos TLangEditorTable::Next(TLangEditorRowPos pos) const
{
    if (!IsValidPos(pos))
        return {};
    if (pos.Row + 1 < qsizetype(m_groups[size_t(pos.Group)]->Rows.size()))
        return {pos.Group, pos.Row + 1};
    if (pos.Group + 1 < GroupCount())
        return {pos.Group + 1, 0};
    return {};
}

TLangEditorRowPos TLangEditorTable::Prior(TLangEditorRowPos pos) const
{
    if (!IsValidPos(pos))
        return {};
    if (pos.Row > 0)
        return {pos.Group, pos.Row - 1};
    if (pos.Group > 0)
        return {pos.Group - 1, qsizetype(m_groups[size_t(pos.Group - 1)]->Rows.size()) - 1};
    return {};
}

// --- Filling ------------------------------------------------------------------

namespace {

// One key of a section while the two documents are merged.
struct TMergedKey {
    QString Key;
    QString DefaultValue;
    QString TranslatedValue;
    bool HasTranslated = false;
    qsizetype NextSameHash = -1; // chain of keys whose hashes collide
};

// The keys of one section of both documents, template first, each name once
// (ignoring case; the first spelling wins) with the value of its first line
// in each document: what ReadKeys, the duplicate removal and ReadString give,
// in one pass over the lines.
class TKeyMerger {
public:
    void Clear()
    {
        m_keys.clear();
        m_byHash.clear();
    }

    void AddLines(const TBRKIniFileSection *section, bool fromTemplate)
    {
        if (!section)
            return;
        const qsizetype count = section->Count();
        for (qsizetype i = 0; i < count; ++i) {
            const QString &line = section->Strings(i);
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue; // no key: not a row (ReadKeys skips it)
            const QStringView key = QStringView(line).left(eq);
            TMergedKey *found = Find(key);
            if (fromTemplate) {
                if (!found)
                    Add(key.toString()).DefaultValue = line.mid(eq + 1);
            } else if (!found) {
                TMergedKey &added = Add(key.toString());
                added.TranslatedValue = line.mid(eq + 1);
                added.HasTranslated = true;
            } else if (!found->HasTranslated) {
                found->TranslatedValue = line.mid(eq + 1);
                found->HasTranslated = true;
            }
        }
    }

    std::vector<TMergedKey> &Keys() { return m_keys; }

private:
    TMergedKey *Find(QStringView key)
    {
        const quint32 hash = NameHash(key, true);
        auto it = m_byHash.constFind(hash);
        if (it == m_byHash.constEnd()) {
            m_lastHash = hash;
            return nullptr;
        }
        for (qsizetype i = it.value(); i >= 0; i = m_keys[size_t(i)].NextSameHash) {
            if (EqualsIgnoringCase(m_keys[size_t(i)].Key, key))
                return &m_keys[size_t(i)];
        }
        m_lastHash = hash;
        return nullptr;
    }

    // Adds a key whose hash the preceding Find computed.
    TMergedKey &Add(QString key)
    {
        TMergedKey entry;
        entry.Key = std::move(key);
        const qsizetype index = qsizetype(m_keys.size());
        auto it = m_byHash.find(m_lastHash);
        if (it != m_byHash.end()) {
            entry.NextSameHash = it.value();
            it.value() = index;
        } else {
            m_byHash.insert(m_lastHash, index);
        }
        m_keys.push_back(std::move(entry));
        return m_keys.back();
    }

    std::vector<TMergedKey> m_keys;
    QHash<quint32, qsizetype> m_byHash;
    quint32 m_lastHash = 0;
};

// Section names of the template in file order, then those only the
// localization has; each name once ignoring case (the template's spelling
// first), without the information section.
QStringList MergedSectionNames(TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    QStringList names;
    QHash<quint32, QList<qsizetype>> byHash;
    auto addFrom = [&](TBRKIniFile &doc) {
        const qsizetype count = doc.SectionCount();
        for (qsizetype i = 0; i < count; ++i) {
            const QString name = doc.SectionName(i);
            if (EqualsIgnoringCase(name, u"File"))
                continue;
            const quint32 hash = NameHash(name, true);
            QList<qsizetype> &same = byHash[hash];
            const bool known = std::any_of(same.cbegin(), same.cend(), [&](qsizetype other) {
                return EqualsIgnoringCase(names[other], name);
            });
            if (known)
                continue;
            same.append(names.size());
            names.append(name);
        }
    };
    addFrom(tmpl);
    addFrom(localization);
    return names;
}

bool RowMatchesSearch(const TBRKSearchString &search, const TMergedKey &key)
{
    return search.Matches(key.Key) || search.Matches(key.TranslatedValue) || search.Matches(key.DefaultValue);
}

} // namespace

void TLangEditorTableHelper::Populate(TLangEditorTable &table, TBRKIniFile &localization,
                                      const QString &searchText, bool invalidOnly, TBRKIniFile &tmpl)
{
    table.BeginUpdate();
    table.Clear();

    QStringList sections = MergedSectionNames(localization, tmpl);
    std::sort(sections.begin(), sections.end(),
              [](const QString &a, const QString &b) { return CompareStrings(a, b, false) < 0; });

    const TBRKSearchString search(searchText, u'*');
    const bool searching = !searchText.isEmpty();

    TKeyMerger merger;
    std::vector<qsizetype> order;
    for (const QString &section : std::as_const(sections)) {
        merger.Clear();
        merger.AddLines(tmpl.GetSection(section, false), true);
        merger.AddLines(localization.GetSection(section, false), false);
        std::vector<TMergedKey> &keys = merger.Keys();

        order.resize(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return CompareStrings(keys[size_t(a)].Key, keys[size_t(b)].Key, false) < 0;
        });

        for (qsizetype index : order) {
            TMergedKey &key = keys[size_t(index)];
            const int state = Validate(key.TranslatedValue, key.DefaultValue);
            if (state == vsValid && invalidOnly)
                continue;
            if (searching && !RowMatchesSearch(search, key))
                continue;
            TLangEditorTableRow row;
            row.Key = std::move(key.Key);
            row.DefaultValue = std::move(key.DefaultValue);
            row.TranslatedValue = std::move(key.TranslatedValue);
            row.Section = section;
            row.State = state;
            row.ImageIndex = GlyphIndex(state);
            table.AddRow(std::move(row));
        }
    }
    table.EndUpdate();
}

void TLangEditorTableHelper::Revalidate(TLangEditorTableRow &row)
{
    row.State = Validate(row.TranslatedValue, row.DefaultValue);
    row.ImageIndex = GlyphIndex(row.State);
}

qsizetype TLangEditorTableHelper::CountInvalid(const TLangEditorTable &table)
{
    qsizetype count = 0;
    for (qsizetype g = 0; g < table.GroupCount(); ++g) {
        for (const TLangEditorTableRow &row : table.Group(g).Rows) {
            if (row.State != vsValid)
                ++count;
        }
    }
    return count;
}

void TLangEditorTableHelper::RemoveValidRows(TLangEditorTable &table)
{
    table.RemoveRowsIf([](const TLangEditorTableRow &row) { return row.State == vsValid; });
}

void TLangEditorTableHelper::SetTranslatedValue(TLangEditorTable &table, TLangEditorRowPos pos,
                                                TBRKIniFile &localization, const QString &value)
{
    if (!table.IsValidPos(pos))
        return;
    TLangEditorTableRow &row = table.Row(pos);
    row.TranslatedValue = value;
    // An empty text is written as an empty value: the key stays in the file
    // and the row turns to "not translated".
    localization.WriteString(row.Section, row.Key, value);
    Revalidate(row);
    table.NotifyRowChanged(pos);
}
