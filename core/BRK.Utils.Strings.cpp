#include "BRK.Utils.Strings.h"

#include "BRK.Platform.Locales.h"

#include <QVarLengthArray>

#include <mutex>

// ---------------------------------------------------------------------------
// Comparison and hashing

int CompareStrings(QStringView a, QStringView b, bool ignoreCase)
{
    return BRKCompareUserLocale(a, b, ignoreCase);
}

bool EqualsIgnoringCase(QStringView a, QStringView b)
{
    // Names of different lengths never match, even where the locale would
    // call them equal; this also spares the collator most of the lookups.
    if (a.size() != b.size())
        return false;
    return BRKCompareUserLocale(a, b, true) == 0;
}

namespace {

inline bool IsLogicalDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= 0xFF10 && u <= 0xFF19);
}

inline int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : u - 0xFF10;
}

// Compares two runs of digits by value. Leading zeros are skipped, then the
// longer significant part is the bigger number; equal lengths compare digit by
// digit. This is the 64-bit comparison for every run that fits, and stays
// right for runs that do not.
int CompareDigitRuns(QStringView a, QStringView b)
{
    qsizetype i = 0;
    while (i < a.size() && DigitValue(a[i]) == 0)
        ++i;
    qsizetype j = 0;
    while (j < b.size() && DigitValue(b[j]) == 0)
        ++j;
    const qsizetype lengthA = a.size() - i;
    const qsizetype lengthB = b.size() - j;
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (; i < a.size(); ++i, ++j) {
        const int da = DigitValue(a[i]);
        const int db = DigitValue(b[j]);
        if (da != db)
            return da < db ? -1 : 1;
    }
    return 0;
}

} // namespace

int CompareLogical(QStringView a, QStringView b, bool ignoreCase)
{
    // Sorted keys share long prefixes ("Button.Caption12", "Button.Caption13").
    // Every run that ends inside the identical prefix is the same in both
    // strings and compares equal, so the walk may start at the run in which
    // the strings first differ.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < common && a[same] == b[same])
        ++same;
    if (same == a.size() && same == b.size())
        return 0;
    qsizetype start = 0;
    if (same > 0) {
        start = same - 1;
        const bool digits = IsLogicalDigit(a[start]);
        while (start > 0 && IsLogicalDigit(a[start - 1]) == digits)
            --start;
    }

    qsizetype i = start;
    qsizetype j = start;
    while (i < a.size()) {
        if (j >= b.size())
            return 1;
        const bool digitA = IsLogicalDigit(a[i]);
        const bool digitB = IsLogicalDigit(b[j]);
        qsizetype endA = i + 1;
        qsizetype endB = j + 1;
        int result;
        if (digitA && digitB) {
            while (endA < a.size() && IsLogicalDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsLogicalDigit(b[endB]))
                ++endB;
            result = CompareDigitRuns(a.sliced(i, endA - i), b.sliced(j, endB - j));
        } else if (digitA != digitB) {
            result = CompareStrings(a.sliced(i, 1), b.sliced(j, 1), ignoreCase);
        } else {
            while (endA < a.size() && !IsLogicalDigit(a[endA]))
                ++endA;
            while (endB < b.size() && !IsLogicalDigit(b[endB]))
                ++endB;
            result = CompareStrings(a.sliced(i, endA - i), b.sliced(j, endB - j), ignoreCase);
        }
        if (result != 0)
            return result;
        i = endA;
        j = endB;
    }
    return j < b.size() ? -1 : 0;
}

namespace {

inline quint32 ElfHash(const char16_t *units, qsizetype count)
{
    quint32 h = 0;
    for (qsizetype i = 0; i < count; ++i) {
        h = (h << 4) + units[i];
        const quint32 g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

} // namespace

quint32 NameHash(QStringView text, bool ignoreCase)
{
    if (!ignoreCase)
        return ElfHash(text.utf16(), text.size());
    // Names are short: upper-case on the stack, the heap only for long ones.
    QVarLengthArray<char16_t, 256> upper(text.size());
    qsizetype length = BRKUpperCaseInto(text, upper.data(), upper.size());
    if (length > upper.size()) {
        upper.resize(length);
        length = BRKUpperCaseInto(text, upper.data(), upper.size());
    }
    return ElfHash(upper.data(), length);
}

// ---------------------------------------------------------------------------
// Searching and splitting

bool StartsWith(QStringView text, QStringView prefix, bool ignoreCase)
{
    return text.size() >= prefix.size() && CompareStrings(text.first(prefix.size()), prefix, ignoreCase) == 0;
}

qsizetype PosOfChar(QChar c, QStringView text)
{
    return text.indexOf(c) + 1;
}

qsizetype CountChars(QStringView text, QStringView chars)
{
    qsizetype count = 0;
    for (QChar c : text)
        if (chars.contains(c))
            ++count;
    return count;
}

QStringList SplitByChars(QStringView text, QStringView delimiters)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (delimiters.contains(text[i])) {
            parts.append(text.sliced(start, i - start).toString());
            start = i + 1;
        }
    }
    parts.append(text.sliced(start).toString());
    return parts;
}

namespace {

// Upper-casing that keeps every code unit in its place (simple mapping, code
// point by code point), for searches whose positions must fit the original.
QString UpperCasePerCharacter(QStringView text)
{
    QString result = text.toString();
    QChar *data = result.data();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (data[i].isHighSurrogate() && i + 1 < result.size() && data[i + 1].isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(data[i], data[i + 1]));
            if (QChar::requiresSurrogates(upper)) {
                data[i] = QChar(QChar::highSurrogate(upper));
                data[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
        } else {
            const char32_t upper = QChar::toUpper(char32_t(data[i].unicode()));
            if (!QChar::requiresSurrogates(upper))
                data[i] = QChar(char16_t(upper));
        }
    }
    return result;
}

} // namespace

QString ReplaceText(QStringView text, QStringView oldText, QStringView newText, bool ignoreCase)
{
    if (oldText.isEmpty())
        return text.toString();
    QString searchText;
    QString searchOld;
    QStringView haystack = text;
    QStringView needle = oldText;
    if (ignoreCase) {
        searchText = BRKUpperCase(text);
        searchOld = BRKUpperCase(oldText);
        if (searchText.size() != text.size() || searchOld.size() != oldText.size()) {
            searchText = UpperCasePerCharacter(text);
            searchOld = UpperCasePerCharacter(oldText);
        }
        haystack = searchText;
        needle = searchOld;
    }
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = haystack.indexOf(needle, from);
        if (found < 0)
            break;
        if (result.isNull())
            result.reserve(text.size());
        result.append(text.sliced(from, found - from));
        result.append(newText);
        from = found + needle.size();
    }
    if (from == 0)
        return text.toString();
    result.append(text.sliced(from));
    return result;
}

QString TrimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(start, end - start).toString();
}

bool MatchesSearchMask(QStringView mask, QStringView text)
{
    return TBRKSearchString(mask.toString()).Matches(text);
}

// ---------------------------------------------------------------------------
// Search masks

namespace {

// The folding of accented letters that search masks apply before upper-casing.
// The Czech letters are folded in both cases: with only the small ones folded,
// a mask "č" (folded to C) would miss the text "Č" (upper-cased to Č), against
// the matcher's promise to ignore case.
inline QChar FoldAccent(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0xC0)
        return c;
    if ((u >= 0xC0 && u <= 0xC6) || (u >= 0xE0 && u <= 0xE6))
        return u'A';
    if ((u >= 0xC8 && u <= 0xCB) || (u >= 0xE8 && u <= 0xEB))
        return u'E';
    if ((u >= 0xCC && u <= 0xCF) || (u >= 0xEC && u <= 0xEF))
        return u'I';
    if ((u >= 0xD2 && u <= 0xD6) || (u >= 0xF2 && u <= 0xF6))
        return u'O';
    if ((u >= 0xD9 && u <= 0xDC) || (u >= 0xF9 && u <= 0xFC))
        return u'U';
    switch (u) {
    case 0x010C: // Č
    case 0x010D: // č
        return u'C';
    case 0x0158: // Ř
    case 0x0159: // ř
        return u'R';
    case 0x017D: // Ž
    case 0x017E: // ž
        return u'Z';
    case 0x0401:              // Ё
    case 0x0451:              // ё
        return QChar(0x0415); // Cyrillic Е
    default:
        return c;
    }
}

struct TUsedRange {
    qsizetype Start;
    qsizetype End;
};

} // namespace

QString TBRKSearchString::Normalize(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = FoldAccent(text[i]);
    const QString upper = BRKUpperCase(folded);

    QString result;
    result.reserve(upper.size());
    for (QChar c : upper) {
        switch (c.unicode()) {
        case u'-':
        case u'.':
        case u'\'':
            break;
        case u'_':
            result.append(u' ');
            break;
        case u'&':
            result.append(u" & ");
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

QStringList TBRKSearchString::SplitMask(const QString &mask, QChar separator)
{
    if (mask.isEmpty())
        return {};
    const QChar first = mask.front();
    if (mask.size() >= 2 && (first == u'"' || first == u'\'') && mask.back() == first)
        return {Normalize(QStringView(mask).sliced(1, mask.size() - 2))};
    return SplitByChars(Normalize(mask), QStringView(&separator, 1));
}

TBRKSearchString::TBRKSearchString(const QString &mask, QChar separator)
    : m_mask(mask), m_separator(separator), m_parts(SplitMask(mask, separator))
{
}

TBRKSearchString::TBRKSearchString(const TBRKSearchString &other)
{
    std::shared_lock guard(other.m_lock);
    m_mask = other.m_mask;
    m_separator = other.m_separator;
    m_parts = other.m_parts;
}

TBRKSearchString &TBRKSearchString::operator=(const TBRKSearchString &other)
{
    if (this == &other)
        return *this;
    QString mask;
    QChar separator;
    QStringList parts;
    {
        std::shared_lock guard(other.m_lock);
        mask = other.m_mask;
        separator = other.m_separator;
        parts = other.m_parts;
    }
    std::unique_lock guard(m_lock);
    m_mask = std::move(mask);
    m_separator = separator;
    m_parts = std::move(parts);
    return *this;
}

void TBRKSearchString::SetMask(const QString &mask)
{
    std::unique_lock guard(m_lock);
    if (mask == m_mask)
        return;
    m_mask = mask;
    m_parts = SplitMask(mask, m_separator);
}

QString TBRKSearchString::Mask() const
{
    std::shared_lock guard(m_lock);
    return m_mask;
}

QChar TBRKSearchString::Separator() const
{
    std::shared_lock guard(m_lock);
    return m_separator;
}

bool TBRKSearchString::IsEmpty() const
{
    std::shared_lock guard(m_lock);
    return m_parts.isEmpty();
}

QStringList TBRKSearchString::Parts() const
{
    std::shared_lock guard(m_lock);
    return m_parts;
}

bool TBRKSearchString::Matches(QStringView text) const
{
    {
        std::shared_lock guard(m_lock);
        if (m_parts.isEmpty())
            return true;
    }
    return MatchesNormalized(Normalize(text));
}

bool TBRKSearchString::MatchesNormalized(QStringView normalizedText) const
{
    std::shared_lock guard(m_lock);
    // Each found part claims its characters; later parts must be found
    // elsewhere, so "a*a" needs two A's. The claimed ranges are kept instead of
    // blanking the text, which keeps the text untouched and no blank can ever
    // be matched by a later part.
    QVarLengthArray<TUsedRange, 16> used;
    for (const QString &part : m_parts) {
        if (part.isEmpty())
            continue;
        qsizetype from = 0;
        bool found = false;
        while (!found) {
            const qsizetype at = normalizedText.indexOf(part, from);
            if (at < 0)
                return false;
            const qsizetype end = at + part.size();
            found = true;
            for (const TUsedRange &range : used) {
                if (at < range.End && range.Start < end) {
                    found = false;
                    break;
                }
            }
            if (found)
                used.append({at, end});
            else
                from = at + 1;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Versions

TBRKAppVersion TBRKAppVersion::Create(int versionNumber, int buildNumber, const QString &description,
                                      const QDateTime &buildDate)
{
    TBRKAppVersion version;
    version.BuildDate = buildDate.isValid() ? buildDate : QDateTime::currentDateTime();
    version.BuildNumber = buildNumber;
    version.Description = description;
    version.MajorVersion = static_cast<quint16>(versionNumber / 1000);
    version.MinorVersion = static_cast<quint8>((versionNumber % 1000) / 100);
    version.Release = static_cast<quint8>((versionNumber % 100) / 10);
    return version;
}

QString TBRKAppVersion::VersionText() const
{
    QString text = QStringLiteral("%1.%2%3").arg(MajorVersion).arg(MinorVersion).arg(Release);
    if (BuildNumber > 0)
        text += u'.' + QString::number(BuildNumber);
    if (!Description.isEmpty())
        text += u' ' + Description;
    return text;
}

QString TBRKAppVersion::BuildDateText() const
{
    return BuildDate.toString(QStringLiteral("(dd.MM.yyyy)"));
}
