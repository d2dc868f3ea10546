// The rows of the translation table and the operations that fill, count and
// edit them. Filling is the hot path: every keystroke in the search box and
// every refresh rebuilds the whole table. So the keys of a section are merged
// through a hash of their upper-cased names instead of pairwise comparisons,
// the values are views of the lines already found instead of a second lookup
// per key, keys are sorted by collation keys computed once per name, and
// strings are copied only for the rows that pass the filters. The window's
// table keeps every row between fills, with the normal form the search
// matches, so that a keystroke only filters them and shows those it keeps
// through indexes.

#include "uLangEditorCore.h"

#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.Checks.h"
#include "uLangEditorFormats.Android.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorProgress.h"

#include <QHash>
#include <QVarLengthArray>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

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

// Every row of the last fill of a table that keeps its entries, in table
// order: the groups shown point into them, so a search arranges indexes and
// copies no row. The search's normal form of each row's key, default and
// translated value is made once, by the first search after the fill (a fill
// the user does not search costs none), and again for an edited row, so
// that a keystroke folds nothing: as Latin-1 bytes in one buffer where the
// normal form fits (plain ASCII and most accented Latin text), as a string of
// its own where it does not.
struct TLangEditorTable::TEntries {
    struct TSection {
        QString Name;
        qsizetype End = 0; // one past the section's last row
    };
    // A row's normal forms in FoldedBytes: the three fields one after the
    // other from Start, unless Other names the row's strings.
    struct TFoldedRow {
        qsizetype Start = 0;
        quint32 Length[3] = {0, 0, 0};
        qint32 Other = -1; // into Other, or -1
    };
    struct TOther {
        QString Field[3]; // null: the field's normal form is in the bytes
    };
    // Bytes that grow without being cleared first: every byte is written
    // before it is read.
    struct TBytes {
        std::unique_ptr<char[]> Data;
        size_t Size = 0;
        size_t Capacity = 0;
        // Room for `extra` more bytes at Data + Size.
        char *Room(size_t extra)
        {
            if (Size + extra > Capacity) {
                const size_t capacity = std::max(Capacity * 2, Size + extra);
                std::unique_ptr<char[]> grown(new char[capacity]);
                if (Size > 0)
                    std::memcpy(grown.get(), Data.get(), Size);
                Data = std::move(grown);
                Capacity = capacity;
            }
            return Data.get() + Size;
        }
    };

    std::vector<TSection> Sections;
    std::vector<TLangEditorTableRow> Rows;
    std::vector<bool> Removed;
    std::vector<bool> InTemplate;   // the row stays when the localization loses its key
    std::vector<TFoldedRow> Folded; // none until the first search, then every row's
    TBytes FoldedBytes;
    std::vector<TOther> Other;
    bool AsciiPlain = false;
    TLangEditorProgress Progress;

    // The last fill, which a search typed on narrows.
    bool HasLastFill = false;
    bool LastInvalidOnly = false;
    QStringList LastParts;
    std::vector<qsizetype> LastRows;

    // Makes the normal forms of a row (anew after an edit).
    void Fold(qsizetype index);
    // Makes those of every row, unless they are made.
    void FoldAll();

    qsizetype Invalid = 0;

    void Count(const TLangEditorTableRow &row, qsizetype sign)
    {
        if (row.State != vsValid)
            Invalid += sign;
        if (row.DefaultValue.isEmpty())
            return;
        Progress.Total += sign;
        if (row.State == vsValid)
            Progress.Translated += sign;
    }

    bool Has(qsizetype entry) const
    {
        return entry >= 0 && entry < qsizetype(Rows.size()) && !Removed[size_t(entry)];
    }

    // The entry of a section and key (ignoring case, as the rows were
    // merged); -1 when none is kept.
    qsizetype Find(QStringView section, QStringView key) const
    {
        qsizetype first = 0;
        for (const TSection &kept : Sections) {
            if (EqualsIgnoringCase(kept.Name, section)) {
                for (qsizetype entry = first; entry < kept.End; ++entry) {
                    if (Has(entry) && EqualsIgnoringCase(Rows[size_t(entry)].Key, key))
                        return entry;
                }
                return -1;
            }
            first = kept.End;
        }
        return -1;
    }

    // The localization's key of the entry was deleted: the row goes, or
    // stays without translation when the template has it.
    void Remove(qsizetype entry);
};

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
    ClearRows();
    m_entries.reset();
    EndUpdate();
}

void TLangEditorTable::ClearRows()
{
    BeginUpdate();
    m_groups.clear();
    m_addedRows.clear();
    m_rowCount = 0;
    EndUpdate();
}

TLangEditorTableGroup &TLangEditorTable::NewGroup(const QString &name,
                                                  std::vector<TLangEditorTableRow> *store)
{
    auto group = std::make_unique<TLangEditorTableGroup>();
    group->Name = name;
    group->Index = GroupCount();
    group->Rows.m_store = store;
    m_groups.push_back(std::move(group));
    return *m_groups.back();
}

void TLangEditorTable::AddRow(TLangEditorTableRow row)
{
    // Rows arrive section by section, so only the last group can be the row's.
    // Adding is meant for an update bracket (Populate): outside one the
    // observer gets a reset of its own.
    BeginUpdate();
    if (m_groups.empty() || m_groups.back()->Name != row.Section ||
        m_groups.back()->Rows.m_store != &m_addedRows)
        NewGroup(row.Section, &m_addedRows);
    m_groups.back()->Rows.m_index.push_back(qsizetype(m_addedRows.size()));
    m_addedRows.push_back(std::move(row));
    ++m_rowCount;
    EndUpdate();
}

void TLangEditorTable::AddGroup(const QString &section, std::vector<TLangEditorTableRow> rows)
{
    if (rows.empty())
        return;
    BeginUpdate();
    std::vector<qsizetype> &index = NewGroup(section, &m_addedRows).Rows.m_index;
    index.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        index[i] = qsizetype(m_addedRows.size()) + qsizetype(i);
    m_addedRows.insert(m_addedRows.end(), std::make_move_iterator(rows.begin()),
                       std::make_move_iterator(rows.end()));
    m_rowCount += qsizetype(rows.size());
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
    if (m_entries && rows.m_store == &m_entries->Rows)
        m_entries->Remove(rows[size_t(pos.Row)].Entry);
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
    rows.m_index.erase(rows.m_index.begin() + pos.Row);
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
            rows.m_index.erase(rows.m_index.begin() + first, rows.m_index.begin() + last + 1);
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
    const TLangEditorGroupRows &rows = m_groups[size_t(pos.Group)]->Rows;
    return (*rows.m_store)[size_t(rows.m_index[size_t(pos.Row)])];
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

// One key of a section while the two documents are merged: views into the
// documents' own lines, which stay untouched while the table is filled.
// Strings are made only for the rows that pass the filters.
struct TMergedKey {
    QStringView Key;
    QStringView DefaultValue;
    QStringView TranslatedValue;
    // The lines the values end, whose storage a row's values share.
    const QString *DefaultLine = nullptr;
    const QString *TranslatedLine = nullptr;
    bool HasTranslated = false;
    bool InTemplate = false;      // a row of the template's, whatever the localization holds
    qintptr TranslatedObject = 0; // the object of the localization's line
    qsizetype NextSameHash = -1;  // chain of keys whose hashes collide
    qsizetype SortKey = 0;        // offset and length of the collation key
    qsizetype SortKeyLength = 0;
};

// A value of a row: the end of its line, as a string that shares the line's
// storage (a document's lines share its text), else a copy.
QString ValueString(QStringView value, const QString *line)
{
    if (line && !value.isEmpty() && value.data() + value.size() == line->constData() + line->size())
        return BRKSharedTail(*line, value.data() - line->constData());
    return value.toString();
}

// Whether the user locale upper-cases a to z as plain ASCII does (not so in
// Turkish, for example); only then may ASCII text skip the locale's rules.
bool UserLocaleUpperCasesAsciiPlainly()
{
    const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    return BRKUpperCase(lower) == lower.toUpper();
}

// A hash of the upper-cased name, so that names equal ignoring case (which
// upper-case alike, the rule of the INI lookups) always collide; the final
// word is EqualsIgnoringCase. It is the case-folding hash the document files
// for each line's key (which folds a to z alone): for ASCII names, when the
// user locale upper-cases a to z plainly, that is the hash of the upper-cased
// name, so the filed hash of a line is taken as it is; other names are
// upper-cased by BRKUpperCase first.
class TUpperCaseHasher {
public:
    TUpperCaseHasher() : m_asciiPlain(UserLocaleUpperCasesAsciiPlainly()) {}

    // filed: the document's key of the line the name is the key of, if any.
    quint32 Hash(QStringView name, const TBRKNameKey *filed = nullptr) const
    {
        if (m_asciiPlain && ((filed && filed->Plain) || IsPlainAscii(name)))
            return filed ? filed->Hash : TBRKNameIndex::KeyOf(name).Hash;
        return TBRKNameIndex::KeyOf(BRKUpperCase(name)).Hash;
    }

    static bool IsPlainAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return false;
        }
        return true;
    }

private:
    bool m_asciiPlain = false;
};

// The keys of one section of both documents, template first, each name once
// (ignoring case; the first spelling wins) with the value of its first line
// in each document: what ReadKeys, the duplicate removal and ReadString give,
// in one pass over the lines. The hash table is reused from section to
// section, so filling allocates nothing once it has grown.
class TKeyMerger {
public:
    void Start(qsizetype expected)
    {
        m_keys.clear();
        m_hashes.clear();
        qsizetype size = 16;
        while (size < expected * 2)
            size *= 2;
        m_slots.assign(size_t(size), -1);
    }

    void AddLines(TBRKIniFileSection *section, bool fromTemplate)
    {
        if (!section)
            return;
        const qsizetype count = section->Count();
        for (qsizetype i = 0; i < count; ++i) {
            // The document filed where each line's key ends while it read the
            // line: no line is searched for its '=' again.
            const TBRKNameKey &filed = section->LineKey(i);
            if (filed.Length == 0)
                continue; // no key: not a row (ReadKeys skips it)
            const QString &line = section->Strings(i);
            const QStringView key = QStringView(line).left(filed.Length);
            const QStringView value = QStringView(line).sliced(filed.Length + 1);
            const quint32 hash = m_hasher.Hash(key, &filed);
            TMergedKey *found = Find(key, hash);
            if (fromTemplate) {
                if (!found) {
                    TMergedKey &added = Add(key, hash);
                    added.DefaultValue = value;
                    added.DefaultLine = &line;
                    added.InTemplate = true;
                }
            } else if (!found) {
                TMergedKey &added = Add(key, hash);
                added.TranslatedValue = value;
                added.TranslatedLine = &line;
                added.HasTranslated = true;
                added.TranslatedObject = section->Objects(i);
            } else if (!found->HasTranslated) {
                found->TranslatedValue = value;
                found->TranslatedLine = &line;
                found->HasTranslated = true;
                found->TranslatedObject = section->Objects(i);
            }
        }
    }

    // A key the template stands for without holding it (a plural category
    // of the localization's language): its default value, unless the
    // template holds the key itself. `key` must outlive the merge.
    void AddDefault(QStringView key, QStringView def)
    {
        const quint32 hash = m_hasher.Hash(key);
        TMergedKey *found = Find(key, hash);
        if (!found)
            found = &Add(key, hash);
        if (found->DefaultValue.isEmpty()) {
            found->DefaultValue = def;
            found->DefaultLine = nullptr;
        }
        found->InTemplate = true;
    }

    std::vector<TMergedKey> &Keys() { return m_keys; }

private:
    qsizetype SlotOf(quint32 hash) const { return qsizetype(hash & quint32(m_slots.size() - 1)); }

    TMergedKey *Find(QStringView key, quint32 hash)
    {
        for (qsizetype slot = SlotOf(hash); m_slots[size_t(slot)] >= 0;
             slot = (slot + 1) & qsizetype(m_slots.size() - 1)) {
            const qsizetype first = m_slots[size_t(slot)];
            if (m_hashes[size_t(first)] != hash)
                continue;
            for (qsizetype i = first; i >= 0; i = m_keys[size_t(i)].NextSameHash) {
                // Most names of the localization are spelled as in the
                // template: an exact match needs no collation.
                const QStringView other = m_keys[size_t(i)].Key;
                if (other == key || EqualsIgnoringCase(other, key))
                    return &m_keys[size_t(i)];
            }
            return nullptr;
        }
        return nullptr;
    }

    TMergedKey &Add(QStringView key, quint32 hash)
    {
        if (qsizetype(m_keys.size() + 1) * 2 > qsizetype(m_slots.size()))
            Grow();
        const qsizetype index = qsizetype(m_keys.size());
        TMergedKey entry;
        entry.Key = key;
        m_hashes.resize(size_t(index + 1));
        m_hashes[size_t(index)] = hash;
        for (qsizetype slot = SlotOf(hash);; slot = (slot + 1) & qsizetype(m_slots.size() - 1)) {
            qsizetype &head = m_slots[size_t(slot)];
            if (head < 0) {
                head = index;
                break;
            }
            if (m_hashes[size_t(head)] == hash) {
                // Same hash, other name: chain it behind the slot's keys.
                entry.NextSameHash = head;
                head = index;
                break;
            }
        }
        m_keys.push_back(entry);
        return m_keys.back();
    }

    void Grow()
    {
        m_slots.assign(m_slots.size() * 2, -1);
        // Re-insert the chains' heads: the newest key of each hash.
        std::vector<bool> linked(m_keys.size(), false);
        for (const TMergedKey &key : m_keys) {
            if (key.NextSameHash >= 0)
                linked[size_t(key.NextSameHash)] = true;
        }
        for (qsizetype i = qsizetype(m_keys.size()) - 1; i >= 0; --i) {
            if (linked[size_t(i)])
                continue;
            qsizetype slot = SlotOf(m_hashes[size_t(i)]);
            while (m_slots[size_t(slot)] >= 0)
                slot = (slot + 1) & qsizetype(m_slots.size() - 1);
            m_slots[size_t(slot)] = i;
        }
    }

    std::vector<TMergedKey> m_keys;
    std::vector<quint32> m_hashes;
    std::vector<qsizetype> m_slots;
    TUpperCaseHasher m_hasher;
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
            if (EqualsIgnoringCase(name, u"File") || AndroidResources::IsMetaSection(name))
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

} // namespace

// The user locale's case-sensitive collation as binary sort keys: a key is
// computed once per name and sorting then compares bytes, instead of running
// the collation for every one of the n log n comparisons. The collator is
// opened as the platform layer opens it for CompareStrings (same locale, root
// for C/POSIX, tertiary strength), so the order is the same. The keys are
// kept with the table between fills, since a refill after every keystroke of
// a search sees the same names again; they are dropped when the locale
// changes or when far more names are kept than the documents hold.
struct TLangEditorTable::TSortKeyCache {
    struct TEntry {
        qsizetype Offset = 0;
        qsizetype Length = 0;
    };

    QByteArray LocaleId;
    UCollator *Collator = nullptr;
    std::vector<uint8_t> Arena;
    QHash<QString, TEntry> Entries;

    ~TSortKeyCache() { Close(); }

    void Close()
    {
        if (Collator)
            ucol_close(Collator);
        Collator = nullptr;
        Arena.clear();
        Entries.clear();
    }

    // Makes the cache fit the current locale and a fill of about `names` names.
    bool Prepare(qsizetype names)
    {
        QByteArray id = BRKUserLocale().toUtf8();
        if (id == "C" || id == "POSIX" || id == "en_US_POSIX")
            id.clear();
        if (Collator && id != LocaleId)
            Close();
        if (Entries.size() > names * 4 + 4096) {
            Arena.clear();
            Entries.clear();
        }
        if (!Collator) {
            LocaleId = id;
            UErrorCode status = U_ZERO_ERROR;
            Collator = ucol_open(id.constData(), &status);
            if (U_FAILURE(status) || !Collator) {
                status = U_ZERO_ERROR;
                Collator = ucol_open("", &status);
            }
            if (U_FAILURE(status))
                Collator = nullptr;
            if (Collator)
                ucol_setStrength(Collator, UCOL_TERTIARY);
        }
        return Collator != nullptr;
    }

    TEntry Key(QStringView name)
    {
        // A non-owning string looks the name up without copying it.
        const QString probe = QString::fromRawData(name.data(), name.size());
        const auto it = Entries.constFind(probe);
        if (it != Entries.constEnd())
            return it.value();
        TEntry entry;
        entry.Offset = qsizetype(Arena.size());
        const auto *text = reinterpret_cast<const UChar *>(name.utf16());
        const int32_t textLength = int32_t(name.size());
        int32_t capacity = textLength * 4 + 16;
        Arena.resize(size_t(entry.Offset + capacity));
        int32_t needed = ucol_getSortKey(Collator, text, textLength, Arena.data() + entry.Offset, capacity);
        if (needed > capacity) {
            Arena.resize(size_t(entry.Offset + needed));
            needed = ucol_getSortKey(Collator, text, textLength, Arena.data() + entry.Offset, needed);
        }
        Arena.resize(size_t(entry.Offset + needed));
        entry.Length = needed;
        Entries.insert(name.toString(), entry);
        return entry;
    }

    int Compare(const TEntry &a, const TEntry &b) const
    {
        // Sort keys end with a zero byte, so a key that is a prefix of a
        // longer one is decided by that byte.
        const int result = std::memcmp(Arena.data() + a.Offset, Arena.data() + b.Offset,
                                       size_t(std::min(a.Length, b.Length)));
        if (result != 0)
            return result;
        return a.Length < b.Length ? -1 : (a.Length > b.Length ? 1 : 0);
    }
};

TLangEditorTable::TSortKeyCache &TLangEditorTable::SortKeys()
{
    if (!m_sortKeys)
        m_sortKeys = std::make_unique<TSortKeyCache>();
    return *m_sortKeys;
}

namespace {

bool IsAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The search's normal form of plain ASCII text (upper-cased, "-", "." and
// "'" dropped, "_" as a blank, "&" as " & "): exactly what
// TBRKSearchString::Normalize gives for it as long as the user locale
// upper-cases a to z plainly (not so in Turkish, for example). `out` holds
// three characters per character of the text; returns the length written,
// or -1 for a text that is not plain ASCII.
template <typename Char> qsizetype FoldPlainAscii(QStringView text, Char *out)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return -1;
        if (u >= u'a' && u <= u'z') {
            out[n++] = Char(u - 0x20);
        } else if (u == u'-' || u == u'.' || u == u'\'') {
            continue;
        } else if (u == u'_') {
            out[n++] = Char(u' ');
        } else if (u == u'&') {
            out[n++] = Char(u' ');
            out[n++] = Char(u'&');
            out[n++] = Char(u' ');
        } else {
            out[n++] = Char(u);
        }
    }
    return n;
}

// Normalises fields for the search match: plain ASCII text, the common case,
// into one reused buffer, any other text through Normalize itself.
class TSearchNormalizer {
public:
    explicit TSearchNormalizer(bool asciiPlain) : m_asciiPlain(asciiPlain) {}

    // Whether Normalize takes the fast path for the text.
    bool IsFast(QStringView text) const { return m_asciiPlain && IsAscii(text); }

    QStringView Normalize(QStringView text)
    {
        if (!IsFast(text)) {
            m_other = TBRKSearchString::Normalize(text);
            return m_other;
        }
        m_buffer.resize(text.size() * 3);
        return QStringView(m_buffer.constData(), FoldPlainAscii(text, m_buffer.data()));
    }

private:
    bool m_asciiPlain = false;
    QString m_buffer;
    QString m_other;
};

// Writes the normal form of a text at `out` as Latin-1 (room for three bytes
// per character) and returns its length, or returns -1 with the normal form
// in `other` when it holds a character Latin-1 has not. Plain ASCII is folded
// in the same pass that finds it is plain.
qsizetype FoldToLatin1(QStringView text, bool asciiPlain, char *out, QString &other)
{
    if (asciiPlain) {
        const qsizetype length = FoldPlainAscii(text, out);
        if (length >= 0)
            return length;
    }
    QString normalized = TBRKSearchString::Normalize(text);
    for (qsizetype i = 0; i < normalized.size(); ++i) {
        const char16_t c = normalized[i].unicode();
        if (c > 0xFF) {
            other = std::move(normalized);
            return -1;
        }
        out[i] = char(c);
    }
    return normalized.size();
}

qsizetype FindPart(std::string_view text, const std::string &part, qsizetype from)
{
    const size_t at = text.find(part, size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

qsizetype FindPart(QStringView text, const QString &part, qsizetype from)
{
    return text.indexOf(part, from);
}

// TBRKSearchString::MatchesNormalized over normal forms of either kind: each
// part found claims its characters, and a later part must be found where
// none is claimed ("A*A" needs two A's).
template <typename Text, typename Part> bool MatchesParts(Text text, const std::vector<Part> &parts)
{
    struct TClaimed {
        qsizetype Start;
        qsizetype End;
    };
    QVarLengthArray<TClaimed, 8> claimed;
    for (const Part &part : parts) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = FindPart(text, part, from);
            if (at < 0)
                return false;
            const qsizetype end = at + qsizetype(part.size());
            const bool free = std::none_of(claimed.begin(), claimed.end(), [&](const TClaimed &range) {
                return at < range.End && range.Start < end;
            });
            if (free) {
                claimed.append({at, end});
                break;
            }
            from = at + 1;
        }
    }
    return true;
}

// The parts of a search text, ready to be found in the kept normal forms.
class TFoldedSearch {
public:
    explicit TFoldedSearch(const QStringList &parts)
    {
        for (const QString &part : parts) {
            if (part.isEmpty())
                continue;
            m_parts.push_back(part);
            std::string &latin1 = m_latin1.emplace_back();
            for (const QChar c : part) {
                if (c.unicode() > 0xFF)
                    m_latin1Possible = false;
                latin1 += char(c.unicode());
            }
        }
    }

    bool Matches(std::string_view text) const { return m_latin1Possible && MatchesParts(text, m_latin1); }
    bool Matches(QStringView text) const { return MatchesParts(text, m_parts); }

private:
    std::vector<QString> m_parts; // the parts that are not empty
    std::vector<std::string> m_latin1;
    bool m_latin1Possible = true; // no part holds a character beyond Latin-1
};

// The language of an Android localization: its LangId, else its values-xx
// folder.
QString AndroidLocale(TBRKIniFile &localization)
{
    return TLangEditorChecks::DocumentLanguage(localization);
}

// The plural rows of an Android "General" section: every category the
// language needs, the template's "other" text as default where the template
// has no text of its own for it; a category the language does not use has no
// default and so is unused. A category of the language that no integer count
// selects (`required` lacks it) is never shown by getQuantityString: it is a
// row where the translation holds it and none otherwise. Without known
// categories the template's stand.
void AddPluralCategories(TKeyMerger &merger, const QStringList &categories, const QStringList &required,
                         std::deque<QString> &storage)
{
    if (categories.isEmpty())
        return;
    struct TPlural {
        QString Resource;
        QStringView Other;
    };
    QHash<QString, TPlural> plurals;
    for (const TMergedKey &key : merger.Keys()) {
        if (key.DefaultValue.isEmpty() || !key.Key.endsWith(u']'))
            continue;
        const AndroidResources::TEntryKey entry = AndroidResources::ParseKey(key.Key);
        if (entry.Kind != AndroidResources::TEntryKind::PluralItem)
            continue;
        TPlural &plural = plurals[entry.Resource.toCaseFolded()];
        if (plural.Resource.isEmpty())
            plural.Resource = entry.Resource;
        if (entry.Quantity == u"other" || plural.Other.isEmpty())
            plural.Other = key.DefaultValue;
    }
    for (const TPlural &plural : std::as_const(plurals)) {
        for (const QString &category : categories) {
            storage.push_back(AndroidResources::PluralItemKey(plural.Resource, category));
            merger.AddDefault(storage.back(), plural.Other);
        }
    }
    for (TMergedKey &key : merger.Keys()) {
        if (!key.Key.endsWith(u']'))
            continue;
        const AndroidResources::TEntryKey entry = AndroidResources::ParseKey(key.Key);
        if (entry.Kind != AndroidResources::TEntryKind::PluralItem)
            continue;
        const bool optional = !required.contains(entry.Quantity) && key.TranslatedValue.isEmpty();
        if (optional || !categories.contains(entry.Quantity))
            key.DefaultValue = {};
    }
}

// The rows of one plural resource stand together in the key order, but
// alphabetically (few, many, one, other): each run of them is put in the
// order translators read the categories in, CLDR's (zero, one, two, few,
// many, other).
void OrderPluralRows(const std::vector<TMergedKey> &keys, std::vector<qsizetype> &order)
{
    const auto pluralItem = [&](size_t at) {
        const QStringView key = keys[size_t(order[at])].Key;
        return key.endsWith(u']') ? AndroidResources::ParseKey(key) : AndroidResources::TEntryKey();
    };
    const auto rank = [](const QString &quantity) {
        return AndroidResources::PluralQuantities().indexOf(quantity);
    };
    std::vector<std::pair<int, qsizetype>> run;
    for (size_t start = 0; start < order.size();) {
        const AndroidResources::TEntryKey first = pluralItem(start);
        size_t end = start + 1;
        if (first.Kind != AndroidResources::TEntryKind::PluralItem) {
            start = end;
            continue;
        }
        run.assign(1, {rank(first.Quantity), order[start]});
        for (; end < order.size(); ++end) {
            const AndroidResources::TEntryKey next = pluralItem(end);
            if (next.Kind != AndroidResources::TEntryKind::PluralItem ||
                !EqualsIgnoringCase(next.Resource, first.Resource))
                break;
            run.emplace_back(rank(next.Quantity), order[end]);
        }
        std::stable_sort(run.begin(), run.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < run.size(); ++i)
            order[start + i] = run[i].second;
        start = end;
    }
}

// An Android entry that is no row: one the app keeps in one language only
// (translatable="false") or a plural category the language does not use,
// unless the translation holds it anyway.
bool SkipsAndroidEntry(const TMergedKey &key, TBRKIniFile &tmpl)
{
    if (!key.TranslatedValue.isEmpty())
        return false;
    return (key.DefaultValue.isEmpty() && key.Key.endsWith(u']')) ||
           !AndroidResources::IsTranslatable(tmpl, key.Key);
}

int ValidateKey(const TMergedKey &key, bool android)
{
    return android ? TLangEditorTableHelper::ValidateAndroid(key.TranslatedValue, key.DefaultValue)
                   : TLangEditorTableHelper::Validate(key.TranslatedValue, key.DefaultValue);
}

// The Android part of a row: its rule and the developer's note.
void SetAndroidRow(TLangEditorTableRow &row, TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    row.AndroidResource = true;
    row.Note = AndroidResources::Note(tmpl, row.Key);
    if (row.Note.isEmpty())
        row.Note = AndroidResources::Note(localization, row.Key);
}

// Walks the rows of both documents in table order, one section at a time:
// the merged keys of the section, the order in which they are shown and
// whether they are Android texts (validated by the Android rule).
template <class TVisitSection>
void WalkSections(TBRKIniFile &localization, TBRKIniFile &tmpl, TLangEditorTable::TSortKeyCache &sortKeys,
                  TVisitSection &&visit)
{
    QStringList sections = MergedSectionNames(localization, tmpl);
    std::sort(sections.begin(), sections.end(),
              [](const QString &a, const QString &b) { return CompareStrings(a, b, false) < 0; });

    qsizetype names = 0;
    for (TBRKIniFile *doc : {&tmpl, &localization}) {
        for (qsizetype i = 0; i < doc->SectionCount(); ++i)
            names += doc->Sections().Items(i)->Count();
    }
    const bool sortKeysValid = sortKeys.Prepare(names);
    const bool android = tmpl.GetSection(AndroidResources::MetaSection, false) != nullptr ||
                         localization.GetSection(AndroidResources::MetaSection, false) != nullptr;
    const QString language = android ? AndroidLocale(localization) : QString();
    const QStringList pluralCategories =
        android ? TAndroidResourceChecks::PluralCategories(language) : QStringList();
    const QStringList integerCategories =
        android ? TAndroidResourceChecks::IntegerPluralCategories(language) : QStringList();
    TKeyMerger merger;
    std::vector<qsizetype> order;
    for (const QString &section : std::as_const(sections)) {
        TBRKIniFileSection *templateSection = tmpl.GetSection(section, false);
        TBRKIniFileSection *localSection = localization.GetSection(section, false);
        merger.Start((templateSection ? templateSection->Count() : 0) +
                     (localSection ? localSection->Count() : 0));
        merger.AddLines(templateSection, true);
        merger.AddLines(localSection, false);
        const bool androidTexts = android && EqualsIgnoringCase(section, u"General");
        std::deque<QString> addedKeys; // the keys the merger views, until the visit is done
        if (androidTexts)
            AddPluralCategories(merger, pluralCategories, integerCategories, addedKeys);
        std::vector<TMergedKey> &keys = merger.Keys();

        order.resize(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        if (sortKeysValid) {
            for (TMergedKey &key : keys) {
                const TLangEditorTable::TSortKeyCache::TEntry entry = sortKeys.Key(key.Key);
                key.SortKey = entry.Offset;
                key.SortKeyLength = entry.Length;
            }
            std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                const TMergedKey &ka = keys[size_t(a)];
                const TMergedKey &kb = keys[size_t(b)];
                const int result =
                    sortKeys.Compare({ka.SortKey, ka.SortKeyLength}, {kb.SortKey, kb.SortKeyLength});
                return result != 0 ? result < 0 : a < b;
            });
        } else {
            std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                return CompareStrings(keys[size_t(a)].Key, keys[size_t(b)].Key, false) < 0;
            });
        }
        if (androidTexts) {
            order.erase(
                std::remove_if(order.begin(), order.end(),
                               [&](qsizetype index) { return SkipsAndroidEntry(keys[size_t(index)], tmpl); }),
                order.end());
            OrderPluralRows(keys, order);
        }
        visit(section, std::as_const(keys), std::as_const(order), androidTexts);
    }
}

// Whether every text that matches the parts `next` also matches the parts
// `previous`, so that a fill with `next` may look at the rows of the fill
// with `previous` alone. Parts are matched in mask order, each where its
// first free occurrence is: with the same earlier parts and a last part
// extended (the user typed on), the earlier parts are found at the same
// places, and the place of the extended part holds the shorter one too.
bool PartsNarrow(const QStringList &previous, const QStringList &next)
{
    if (previous.isEmpty())
        return true;
    if (next.size() < previous.size())
        return false;
    const qsizetype last = previous.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        if (previous[i] != next[i])
            return false;
    }
    return next[last].startsWith(previous[last]);
}

} // namespace

void TLangEditorTable::TEntries::Fold(qsizetype index)
{
    const TLangEditorTableRow &row = Rows[size_t(index)];
    TFoldedRow &folded = Folded[size_t(index)];
    // An edited row's forms go to the end: its old ones may be shorter.
    folded.Start = qsizetype(FoldedBytes.Size);
    for (int field = 0; field < 3; ++field) {
        const QString &value = row.Value(field);
        QString other;
        const qsizetype length =
            FoldToLatin1(value, AsciiPlain, FoldedBytes.Room(size_t(value.size()) * 3), other);
        if (length >= 0) {
            FoldedBytes.Size += size_t(length);
            folded.Length[field] = quint32(length);
            if (folded.Other >= 0)
                Other[size_t(folded.Other)].Field[field] = QString();
            continue;
        }
        folded.Length[field] = 0;
        if (folded.Other < 0) {
            folded.Other = qint32(Other.size());
            Other.emplace_back();
        }
        Other[size_t(folded.Other)].Field[field] = std::move(other);
    }
}

void TLangEditorTable::TEntries::FoldAll()
{
    if (Folded.size() == Rows.size())
        return;
    // The normal forms are about as long as the fields: one buffer that
    // need not grow while the rows are folded.
    size_t characters = 0;
    for (const TLangEditorTableRow &row : Rows)
        characters += size_t(row.Key.size() + row.DefaultValue.size() + row.TranslatedValue.size());
    FoldedBytes.Room(characters + characters / 16);
    Folded.resize(Rows.size());
    for (qsizetype entry = 0; entry < qsizetype(Rows.size()); ++entry)
        Fold(entry);
}

TLangEditorTable::TLangEditorTable() = default;
TLangEditorTable::~TLangEditorTable() = default;

void TLangEditorTable::SetKeepEntries(bool keep)
{
    m_keepEntries = keep;
    if (!keep)
        m_entries.reset();
}

void TLangEditorTable::SetEntries(std::unique_ptr<TEntries> entries)
{
    m_entries = std::move(entries);
}

TLangEditorProgress TLangEditorTable::Progress() const
{
    return m_entries ? m_entries->Progress : TLangEditorProgress{};
}

qsizetype TLangEditorTable::EntryCount() const
{
    return m_entries ? qsizetype(m_entries->Rows.size()) : 0;
}

const TLangEditorTableRow *TLangEditorTable::EntryRow(qsizetype entry) const
{
    return m_entries && m_entries->Has(entry) ? &m_entries->Rows[size_t(entry)] : nullptr;
}

qsizetype TLangEditorTable::InvalidEntries() const
{
    return m_entries ? m_entries->Invalid : -1;
}

void TLangEditorTableHelper::Populate(TLangEditorTable &table, TBRKIniFile &localization,
                                      const QString &searchText, bool invalidOnly, TBRKIniFile &tmpl)
{
    table.BeginUpdate();
    table.Clear();
    TLangEditorTable::TSortKeyCache &sortKeys = table.SortKeys();

    if (table.KeepsEntries()) {
        auto entries = std::make_unique<TLangEditorTable::TEntries>();
        entries->AsciiPlain = UserLocaleUpperCasesAsciiPlainly();
        // At least as many rows as either document has lines, most often
        // about that many: growing the rows would move them all again.
        qsizetype lines[2] = {0, 0};
        for (int d = 0; d < 2; ++d) {
            TBRKIniFile &doc = d == 0 ? tmpl : localization;
            for (qsizetype i = 0; i < doc.SectionCount(); ++i)
                lines[d] += doc.Sections().Items(i)->Count();
        }
        entries->Rows.reserve(size_t(std::max(lines[0], lines[1])));
        WalkSections(localization, tmpl, sortKeys,
                     [&](const QString &section, const std::vector<TMergedKey> &keys,
                         const std::vector<qsizetype> &order, bool androidTexts) {
                         for (const qsizetype index : order) {
                             const TMergedKey &key = keys[size_t(index)];
                             TLangEditorTableRow &row = entries->Rows.emplace_back();
                             row.Key = key.Key.toString();
                             row.DefaultValue = ValueString(key.DefaultValue, key.DefaultLine);
                             row.TranslatedValue = ValueString(key.TranslatedValue, key.TranslatedLine);
                             row.Section = section;
                             row.State = ValidateKey(key, androidTexts);
                             row.ImageIndex = GlyphIndex(row.State);
                             if (androidTexts)
                                 SetAndroidRow(row, localization, tmpl);
                             row.Entry = qsizetype(entries->Rows.size()) - 1;
                             entries->InTemplate.push_back(key.InTemplate);
                             entries->Count(row, 1);
                         }
                         if (!order.empty())
                             entries->Sections.push_back({section, qsizetype(entries->Rows.size())});
                     });
        entries->Removed.assign(entries->Rows.size(), false);
        table.SetEntries(std::move(entries));
        Filter(table, searchText, invalidOnly);
        table.EndUpdate();
        return;
    }

    const TBRKSearchString search(searchText, u'*');
    const bool searching = !searchText.isEmpty();
    TSearchNormalizer normalizer(UserLocaleUpperCasesAsciiPlainly());
    auto matches = [&](QStringView text) { return search.MatchesNormalized(normalizer.Normalize(text)); };
    std::vector<TLangEditorTableRow> rows;
    WalkSections(localization, tmpl, sortKeys,
                 [&](const QString &section, const std::vector<TMergedKey> &keys,
                     const std::vector<qsizetype> &order, bool androidTexts) {
                     rows.clear();
                     rows.reserve(keys.size());
                     for (const qsizetype index : order) {
                         const TMergedKey &key = keys[size_t(index)];
                         const int state = ValidateKey(key, androidTexts);
                         if (state == vsValid && invalidOnly)
                             continue;
                         if (searching && !matches(key.Key) && !matches(key.TranslatedValue) &&
                             !matches(key.DefaultValue))
                             continue;
                         TLangEditorTableRow &row = rows.emplace_back();
                         row.Key = key.Key.toString();
                         row.DefaultValue = ValueString(key.DefaultValue, key.DefaultLine);
                         row.TranslatedValue = ValueString(key.TranslatedValue, key.TranslatedLine);
                         row.Section = section;
                         row.State = state;
                         row.ImageIndex = GlyphIndex(state);
                         if (androidTexts)
                             SetAndroidRow(row, localization, tmpl);
                     }
                     table.AddGroup(section, std::move(rows));
                     rows = {};
                 });
    table.EndUpdate();
}

void TLangEditorTableHelper::Filter(TLangEditorTable &table, const QString &searchText, bool invalidOnly)
{
    TLangEditorTable::TEntries *entries = table.Entries();
    if (!entries)
        return;
    const TBRKSearchString search(searchText, u'*');
    const QStringList parts = search.Parts();
    const bool searching = !searchText.isEmpty();
    if (searching)
        entries->FoldAll();
    const TFoldedSearch folded(parts);
    auto fieldMatches = [&](qsizetype entry, int field) {
        const TLangEditorTable::TEntries::TFoldedRow &row = entries->Folded[size_t(entry)];
        if (row.Other >= 0) {
            const QString &other = entries->Other[size_t(row.Other)].Field[field];
            if (!other.isNull())
                return folded.Matches(QStringView(other));
        }
        qsizetype start = row.Start;
        for (int before = 0; before < field; ++before)
            start += qsizetype(row.Length[before]);
        return folded.Matches(std::string_view(entries->FoldedBytes.Data.get() + start, row.Length[field]));
    };
    auto shows = [&](qsizetype entry) {
        if (entries->Removed[size_t(entry)])
            return false;
        if (invalidOnly && entries->Rows[size_t(entry)].State == vsValid)
            return false;
        return !searching || fieldMatches(entry, 0) || fieldMatches(entry, 2) || fieldMatches(entry, 1);
    };

    std::vector<qsizetype> shown;
    if (entries->HasLastFill && (invalidOnly || !entries->LastInvalidOnly) &&
        PartsNarrow(entries->LastParts, parts)) {
        shown.reserve(entries->LastRows.size());
        for (const qsizetype entry : entries->LastRows) {
            if (shows(entry))
                shown.push_back(entry);
        }
    } else {
        const qsizetype count = qsizetype(entries->Rows.size());
        shown.reserve(size_t(searching || invalidOnly ? count / 8 : count));
        for (qsizetype entry = 0; entry < count; ++entry) {
            if (shows(entry))
                shown.push_back(entry);
        }
    }

    // The groups are runs of the shown entries of one section each, as
    // indexes into the kept rows.
    table.BeginUpdate();
    table.ClearRows();
    size_t section = 0;
    for (auto run = shown.begin(); run != shown.end();) {
        while (*run >= entries->Sections[section].End)
            ++section;
        const qsizetype end = entries->Sections[section].End;
        const auto runEnd = std::lower_bound(run, shown.end(), end);
        TLangEditorTableGroup &group = table.NewGroup(entries->Sections[section].Name, &entries->Rows);
        group.Rows.m_index.assign(run, runEnd);
        table.m_rowCount += qsizetype(runEnd - run);
        run = runEnd;
    }
    entries->HasLastFill = true;
    entries->LastInvalidOnly = invalidOnly;
    entries->LastParts = parts;
    entries->LastRows = std::move(shown);
    table.EndUpdate();
}

void TLangEditorTableHelper::ForEachEntry(TBRKIniFile &localization, TBRKIniFile &tmpl,
                                          const std::function<void(const TLangEditorEntryView &entry)> &visit)
{
    TLangEditorTable::TSortKeyCache sortKeys;
    WalkSections(localization, tmpl, sortKeys,
                 [&](const QString &section, const std::vector<TMergedKey> &keys,
                     const std::vector<qsizetype> &order, bool androidTexts) {
                     TLangEditorEntryView entry;
                     entry.Section = section;
                     for (const qsizetype index : order) {
                         const TMergedKey &key = keys[size_t(index)];
                         entry.Key = key.Key;
                         entry.DefaultValue = key.DefaultValue;
                         entry.TranslatedValue = key.TranslatedValue;
                         entry.TranslatedObject = key.TranslatedObject;
                         entry.State = ValidateKey(key, androidTexts);
                         visit(entry);
                     }
                 });
}

void TLangEditorTableHelper::Revalidate(TLangEditorTableRow &row)
{
    row.State = row.AndroidResource ? ValidateAndroid(row.TranslatedValue, row.DefaultValue)
                                    : Validate(row.TranslatedValue, row.DefaultValue);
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

namespace {

// Keeps a kept entry and the kept progress in step with a new value.
void UpdateEntry(TLangEditorTable::TEntries &entries, qsizetype entry, const QString &value)
{
    TLangEditorTableRow &kept = entries.Rows[size_t(entry)];
    entries.Count(kept, -1);
    kept.TranslatedValue = value;
    TLangEditorTableHelper::Revalidate(kept);
    entries.Count(kept, 1);
    // A row not folded yet is folded by the next search.
    if (entry < qsizetype(entries.Folded.size()))
        entries.Fold(entry);
    // The row may now match a search or the invalid-only filter that it did
    // not match before: the next fill looks at every row.
    entries.HasLastFill = false;
}

} // namespace

void TLangEditorTable::TEntries::Remove(qsizetype entry)
{
    if (!Has(entry))
        return;
    if (InTemplate[size_t(entry)]) {
        UpdateEntry(*this, entry, QString());
        return;
    }
    Removed[size_t(entry)] = true;
    Count(Rows[size_t(entry)], -1);
}

void TLangEditorTableHelper::SetEntryValue(TLangEditorTable &table, const QString &section,
                                           const QString &key, TBRKIniFile &localization,
                                           const QString &value)
{
    localization.WriteString(section, key, value);
    if (TLangEditorTable::TEntries *entries = table.Entries()) {
        if (const qsizetype entry = entries->Find(section, key); entry >= 0)
            UpdateEntry(*entries, entry, value);
    }
}

void TLangEditorTableHelper::DeleteEntry(TLangEditorTable &table, const QString &section, const QString &key,
                                         TBRKIniFile &localization)
{
    localization.DeleteKey(section, key);
    if (TLangEditorTable::TEntries *entries = table.Entries())
        entries->Remove(entries->Find(section, key));
}

void TLangEditorTableHelper::SetTranslatedValue(TLangEditorTable &table, TLangEditorRowPos pos,
                                                TBRKIniFile &localization, const QString &value)
{
    if (!table.IsValidPos(pos))
        return;
    TLangEditorTableRow &row = table.Row(pos);
    // An empty text is written as an empty value: the key stays in the file
    // and the row turns to "not translated".
    localization.WriteString(row.Section, row.Key, value);
    // A row shown from the kept entries is the kept entry itself.
    TLangEditorTable::TEntries *entries = table.Entries();
    if (entries && entries->Has(row.Entry) && &row == &entries->Rows[size_t(row.Entry)]) {
        UpdateEntry(*entries, row.Entry, value);
    } else {
        row.TranslatedValue = value;
        Revalidate(row);
    }
    table.NotifyRowChanged(pos);
}
