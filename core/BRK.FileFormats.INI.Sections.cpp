// The section of an INI document and the document's list of sections: the
// key lookups and the name lookups that every read goes through.
#include "BRK.FileFormats.INI.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Strings.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char16_t kLineSeparator = u'\u2028';

bool HasLineBreak(QStringView text)
{
    // Four characters at a time while none of them is below 14 or the
    // separator (a test that never misses one); from there one by one.
    constexpr quint64 kOnes = 0x0001000100010001ULL;
    constexpr quint64 kHighs = 0x8000800080008000ULL;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    for (; end - p >= 4; p += 4) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        const quint64 separators = word ^ (kOnes * kLineSeparator);
        if ((((word - kOnes * 14) & ~word) | ((separators - kOnes) & ~separators)) & kHighs)
            break;
    }
    for (; p < end; ++p) {
        if (*p == u'\r' || *p == u'\n' || *p == kLineSeparator)
            return true;
    }
    return false;
}

// Counts a guard up for the lifetime of a scope, also when a step raises.
class TCounterGuard {
public:
    explicit TCounterGuard(int &counter) : m_counter(counter) { ++m_counter; }
    ~TCounterGuard() { --m_counter; }
    TCounterGuard(const TCounterGuard &) = delete;
    TCounterGuard &operator=(const TCounterGuard &) = delete;

private:
    int &m_counter;
};

} // namespace

// ---------------------------------------------------------------------------
// TBRKIniFileSection

TBRKIniFileSection::TBRKIniFileSection(const QString &name) : m_name(name) {}

TBRKIniFileSection::~TBRKIniFileSection() = default;

void TBRKIniFileSection::SetName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_nameHash = 0;
    if (m_owner) {
        m_owner->m_sections.m_index.Invalidate();
        ++m_owner->m_sections.m_orderVersion;
    }
    Changed();
}

quint32 TBRKIniFileSection::NameHash() const
{
    if (m_nameHash == 0)
        m_nameHash = ::NameHash(m_name, true);
    return m_nameHash;
}

void TBRKIniFileSection::Changed()
{
    if (m_keepIndex == 0)
        m_keyIndex.Invalidate();
    if (m_updateCount == 0 && m_owner)
        m_owner->Changed();
}

void TBRKIniFileSection::BeginUpdate()
{
    ++m_updateCount;
}

void TBRKIniFileSection::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

QStringView TBRKIniFileSection::KeyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : QStringView(line).left(eq);
}

QString TBRKIniFileSection::ValueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.mid(eq + 1);
}

// Identical spellings are equal under any collation, which spares the locale
// comparison on the common path (reading a key spelled as stored).
bool TBRKIniFileSection::SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    return a == b || EqualsIgnoringCase(a, b);
}

void TBRKIniFileSection::EnsureLineKeys()
{
    if (m_keyIndex.IsValid() && m_keyIndex.Size() == Count())
        return;
    m_keyIndex.Build(Count(), [this](qsizetype i) { return TBRKNameIndex::KeyOf(KeyOf(Strings(i))); });
}

void TBRKIniFileSection::EnsureKeyIndex()
{
    EnsureLineKeys();
    m_keyIndex.Link();
}

TBRKNameKey TBRKIniFileSection::LineKey(qsizetype index)
{
    EnsureLineKeys();
    TBRKNameKey key = m_keyIndex.Key(index);
    key.Length = KeyLength(index);
    return key;
}

qsizetype TBRKIniFileSection::KeyLength(qsizetype index) const
{
    const qsizetype filed = m_keyIndex.Length(index);
    return filed < TBRKNameIndex::kLongName ? filed : KeyOf(Strings(index)).size();
}

bool TBRKIniFileSection::FindKey(QStringView key, qsizetype &index)
{
    index = -1;
    if (Count() == 0)
        return false;
    EnsureKeyIndex();
    // The index knows each line's key length, which spares looking for the
    // '=' of every candidate line.
    index = m_keyIndex.Find(
        key, [&](qsizetype i) { return SameName(QStringView(Strings(i)).left(KeyLength(i)), key); });
    return index >= 0;
}

bool TBRKIniFileSection::ReadValue(QStringView key, QString &value)
{
    qsizetype index;
    if (!FindKey(key, index))
        return false;
    const QString &line = Strings(index);
    const qsizetype keyLength = KeyLength(index);
    // A found line has its '=' right after the key, or no '=' and the empty key.
    value = keyLength < line.size() && line[keyLength] == u'=' ? line.mid(keyLength + 1) : line;
    return true;
}

int TBRKIniFileSection::ReadInteger(QStringView key, int def)
{
    QString value;
    int result;
    if (ReadValue(key, value) && TBRKIniFile::TryParseInteger(value, result))
        return result;
    return def;
}

QString TBRKIniFileSection::ReadString(QStringView key, const QString &def)
{
    QString value;
    return ReadValue(key, value) ? value : def;
}

bool TBRKIniFileSection::ReadBool(QStringView key, bool def)
{
    return ReadInteger(key, def ? 1 : 0) != 0;
}

QString TBRKIniFileSection::KeyProblem(QStringView key)
{
    if (HasLineBreak(key))
        return QStringLiteral("a key cannot hold a line break");
    if (key.contains(u'='))
        return QStringLiteral("a key cannot hold \"=\"");
    if (key.startsWith(u'['))
        return QStringLiteral("a key cannot begin with \"[\"");
    return {};
}

QString TBRKIniFileSection::EscapeLineBreaks(const QString &value)
{
    if (!HasLineBreak(value))
        return value;
    // Each break as the parser counts one (U+2028, then a CR, then an LF)
    // becomes one backslash n.
    QString result;
    result.reserve(value.size() + 8);
    const qsizetype length = value.size();
    for (qsizetype i = 0; i < length;) {
        const char16_t c = value[i].unicode();
        if (c != u'\r' && c != u'\n' && c != kLineSeparator) {
            result += value[i++];
            continue;
        }
        if (c == kLineSeparator)
            ++i;
        if (i < length && value[i] == u'\r')
            ++i;
        if (i < length && value[i] == u'\n')
            ++i;
        result += QStringView(u"\\n");
    }
    return result;
}

void TBRKIniFileSection::WriteString(QStringView key, const QString &value)
{
    WriteEntry(key, value);
}

qsizetype TBRKIniFileSection::WriteEntry(QStringView key, const QString &value, bool *added)
{
    if (const QString problem = KeyProblem(key); !problem.isEmpty())
        throw EBRKInvalidName(m_name, key.toString(), problem);
    const QString stored = EscapeLineBreaks(value);
    QString line(key.size() + 1 + stored.size(), Qt::Uninitialized);
    QChar *out = std::copy(key.cbegin(), key.cend(), line.data());
    *out++ = u'=';
    std::copy(stored.cbegin(), stored.cend(), out);
    qsizetype index;
    if (added)
        *added = false;
    if (FindKey(key, index)) {
        // A rewrite in another spelling that indexes alike leaves the index as it is.
        const TBRKNameKey before = TBRKNameIndex::KeyOf(KeyOf(Strings(index)));
        const TBRKNameKey after = TBRKNameIndex::KeyOf(key);
        const bool alike = before.Hash == after.Hash && before.Plain == after.Plain;
        TCounterGuard keepIndex(m_keepIndex);
        if (!alike)
            m_keyIndex.Invalidate();
        Put(index, line);
        return index;
    }
    // An append at the end moves no other line: the index is patched.
    TCounterGuard keepIndex(m_keepIndex);
    const bool patch = m_keyIndex.IsValid() && m_keyIndex.Size() == Count();
    try {
        Add(line);
    } catch (...) {
        m_keyIndex.Invalidate();
        throw;
    }
    if (patch && m_keyIndex.Size() + 1 == Count())
        m_keyIndex.Append(TBRKNameIndex::KeyOf(key));
    else
        m_keyIndex.Invalidate();
    if (added)
        *added = true;
    return Count() - 1;
}

bool TBRKIniFileSection::DeleteKey(QStringView key)
{
    qsizetype index;
    if (!FindKey(key, index))
        return false;
    Delete(index);
    return true;
}

QString TBRKIniFileSection::NameProblem(QStringView name)
{
    // A "]" is no problem: the header loses its last character whatever it
    // is, so "[a]b]" reads back as "a]b" (and the loader makes such names from
    // a header with a trailing blank, which undo and merge must recreate).
    if (HasLineBreak(name))
        return QStringLiteral("a section name cannot hold a line break");
    return {};
}

// ---------------------------------------------------------------------------
// TBRKIniFileSections

TBRKIniFileSection *TBRKIniFileSections::Items(qsizetype index) const
{
    if (index < 0 || index >= Count())
        throw EBRKArgumentOutOfRange();
    return m_items[size_t(index)].get();
}

qsizetype TBRKIniFileSections::IndexOf(const TBRKIniFileSection *section) const
{
    for (qsizetype i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].get() == section)
            return i;
    }
    return -1;
}

void TBRKIniFileSections::Move(qsizetype fromIndex, qsizetype toIndex)
{
    if (fromIndex < 0 || fromIndex >= Count() || toIndex < 0 || toIndex >= Count())
        throw EBRKArgumentOutOfRange();
    if (fromIndex == toIndex)
        return;
    auto first = m_items.begin();
    if (fromIndex < toIndex)
        std::rotate(first + fromIndex, first + fromIndex + 1, first + toIndex + 1);
    else
        std::rotate(first + toIndex, first + fromIndex, first + fromIndex + 1);
    m_index.Invalidate();
    ++m_orderVersion;
}

void TBRKIniFileSections::Sort(const TCompareProc &compare)
{
    if (Count() < 2)
        return;
    m_index.Invalidate();
    ++m_orderVersion;
    QuickSort(0, Count() - 1, compare);
}

// The pivot is the section at the middle index; holding it by pointer follows
// it wherever a swap moves it. Left part by recursion, right part by iteration.
void TBRKIniFileSections::QuickSort(qsizetype left, qsizetype right, const TCompareProc &compare)
{
    do {
        qsizetype i = left;
        qsizetype j = right;
        const TBRKIniFileSection *pivot = m_items[size_t(left + (right - left) / 2)].get();
        do {
            while (compare(*m_items[size_t(i)], *pivot) < 0)
                ++i;
            while (compare(*m_items[size_t(j)], *pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(m_items[size_t(i)], m_items[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSort(left, j, compare);
        left = i;
    } while (left < right);
}

void TBRKIniFileSections::Append(std::unique_ptr<TBRKIniFileSection> section)
{
    const bool patch = m_index.IsValid() && m_index.Size() == Count();
    TBRKIniFileSection *added = section.get();
    m_items.push_back(std::move(section));
    if (patch)
        m_index.Append(TBRKNameIndex::KeyOf(added->Name()));
    else
        m_index.Invalidate();
}

void TBRKIniFileSections::RemoveAt(qsizetype index)
{
    m_items.erase(m_items.begin() + index);
    m_index.Invalidate();
}

void TBRKIniFileSections::Clear()
{
    m_index.Invalidate();
    m_items.clear();
}

qsizetype TBRKIniFileSections::Find(QStringView name)
{
    if (!m_index.IsValid() || m_index.Size() != Count())
        m_index.Build(Count(),
                      [this](qsizetype i) { return TBRKNameIndex::KeyOf(m_items[size_t(i)]->Name()); });
    return m_index.Find(
        name, [&](qsizetype i) { return TBRKIniFileSection::SameName(m_items[size_t(i)]->Name(), name); });
}
