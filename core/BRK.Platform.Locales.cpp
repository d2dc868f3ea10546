#include "BRK.Platform.Locales.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// ---------------------------------------------------------------------------
// Locale names

// Turns a POSIX or ICU locale name into the ICU id we collate with: charset
// (".UTF-8") and POSIX modifiers ("@euro") dropped, canonicalised ("de-DE"
// becomes "de_DE"), and C/POSIX mapped to the root locale "".
QByteArray CanonicalIcuId(const QString &name)
{
    QByteArray raw = name.trimmed().toLatin1();
    const qsizetype at = raw.indexOf('@');
    QByteArray keywords;
    if (at >= 0) {
        // ICU keywords ("@collation=phonebook") are kept, POSIX modifiers are not.
        if (raw.indexOf('=', at) >= 0)
            keywords = raw.mid(at);
        raw.truncate(at);
    }
    const qsizetype dot = raw.indexOf('.');
    if (dot >= 0)
        raw.truncate(dot);
    raw += keywords;

    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_canonicalize(raw.constData(), buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || length >= static_cast<int32_t>(sizeof buffer))
        return {};
    QByteArray id(buffer, length);
    const QByteArray lower = id.toLower();
    if (lower == "c" || lower == "posix" || lower.startsWith("en_us_posix") || lower == "root")
        return {};
    return id;
}

QByteArray LocaleFromEnvironment()
{
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return CanonicalIcuId(QString::fromLatin1(value));
    }
    return {};
}

// ---------------------------------------------------------------------------
// Collation state of one user locale

constexpr char16_t kFirstAscii = 0x09;
constexpr char16_t kAsciiEnd = 0x7F; // exclusive

// Plain ASCII: the printable characters and the five white-space controls.
// The other controls are completely ignorable in the collation, so they are left
// to the collator.
constexpr bool IsPlainAscii(char16_t c)
{
    return (c >= 0x20 && c < kAsciiEnd) || (c >= 0x09 && c <= 0x0D);
}

struct TCollationState {
    QByteArray IcuId;
    UCollator *Collators[2] = {nullptr, nullptr}; // [ignoreCase]; only ever cloned
    // The root collation gives each plain ASCII character exactly one collation
    // element with a primary weight, and no contraction involves one. For
    // strings made only of such characters the collator's answer is the
    // level-by-level comparison of per-character ranks, which the table below
    // holds for the primary, secondary and tertiary level. Hot comparisons of
    // keys like "Caption" or "Item12" then need no trip into ICU.
    bool AsciiTable = false;
    // Rank[level][c] is 1 + the number of plain ASCII characters ordered
    // before c at that level; 0 marks a character that is not plain ASCII.
    std::array<std::array<quint8, 128>, 3> Rank{};
    // Upper-casing plain ASCII is 'a'..'z' -> 'A'..'Z' in this locale (not in
    // Turkish or Azerbaijani, where "i" becomes "İ").
    bool AsciiUpper = false;

    TCollationState() = default;
    TCollationState(const TCollationState &) = delete;
    TCollationState &operator=(const TCollationState &) = delete;
    ~TCollationState()
    {
        for (UCollator *collator : Collators)
            if (collator)
                ucol_close(collator);
    }
};

// True when no contraction (or prefix contraction) of the collator consists of
// plain ASCII characters alone and no plain ASCII character expands. Root has
// contractions that start with ASCII letters ("l" + middle dot), but those need
// a character outside plain ASCII and can never fire inside a plain ASCII
// string; plain ASCII characters are starters, so no discontiguous match
// applies either.
bool EnumeratedContractionsAvoidAscii(const UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    USet *contractions = uset_openEmpty();
    USet *expansions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, expansions, true, &status);
    bool clean = U_SUCCESS(status);
    for (char16_t c = kFirstAscii; clean && c < kAsciiEnd; ++c)
        if (IsPlainAscii(c) && uset_contains(expansions, c))
            clean = false;
    const int32_t count = clean ? uset_getItemCount(contractions) : 0;
    for (int32_t i = 0; clean && i < count; ++i) {
        UChar32 start = 0;
        UChar32 end = 0;
        UChar text[64];
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &status);
        if (U_FAILURE(status)) {
            clean = false;
        } else if (length > 0) {
            bool allAscii = true;
            for (int32_t k = 0; k < length && allAscii; ++k)
                allAscii = text[k] < kAsciiEnd && IsPlainAscii(text[k]);
            clean = !allAscii;
        } else {
            // Not expected in a set of contractions; a plain ASCII one turns
            // the table off rather than being guessed about.
            for (UChar32 c = start; c <= end && clean; ++c)
                clean = !(c < kAsciiEnd && IsPlainAscii(static_cast<char16_t>(c)));
        }
    }
    uset_close(contractions);
    uset_close(expansions);
    return clean;
}

// Versions of the untailored root collation for which the answer of
// EnumeratedContractionsAvoidAscii is known to be yes (a test asks ICU again
// whenever it runs on one of them). Asking means listing every contraction and
// expansion of the root collation, which costs more than the rest of a small
// run of the tool.
constexpr std::array<std::array<uint8_t, U_MAX_VERSION_LENGTH>, 1> kCheckedRootVersions = {
    {{153, 120, 0, 0}}};

bool IsCheckedRootVersion(const UCollator *collator)
{
    UVersionInfo version;
    ucol_getVersion(collator, version);
    return std::any_of(kCheckedRootVersions.cbegin(), kCheckedRootVersions.cend(), [&](const auto &checked) {
        return std::equal(checked.cbegin(), checked.cend(), version);
    });
}

// EnumeratedContractionsAvoidAscii, without asking ICU for a checked version.
bool ContractionsAvoidAscii(const UCollator *collator)
{
    return IsCheckedRootVersion(collator) || EnumeratedContractionsAvoidAscii(collator);
}

void BuildAsciiTable(TCollationState &state)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t rulesLength = 0;
    ucol_getRules(state.Collators[0], &rulesLength);
    // Only the untailored root collation; its attributes must be the defaults
    // the level-by-level model assumes.
    if (rulesLength != 0 ||
        ucol_getAttribute(state.Collators[0], UCOL_FRENCH_COLLATION, &status) == UCOL_ON ||
        ucol_getAttribute(state.Collators[0], UCOL_CASE_LEVEL, &status) == UCOL_ON ||
        ucol_getAttribute(state.Collators[0], UCOL_ALTERNATE_HANDLING, &status) == UCOL_SHIFTED ||
        U_FAILURE(status) || !ContractionsAvoidAscii(state.Collators[0]))
        return;

    UCollator *probe = ucol_clone(state.Collators[0], &status);
    if (U_FAILURE(status))
        return;
    const UCollationStrength strengths[3] = {UCOL_PRIMARY, UCOL_SECONDARY, UCOL_TERTIARY};
    bool ok = true;
    for (int level = 0; level < 3 && ok; ++level) {
        ucol_setStrength(probe, strengths[level]);
        for (char16_t c = kFirstAscii; c < kAsciiEnd && ok; ++c) {
            if (!IsPlainAscii(c))
                continue;
            // Rank = number of characters ordered strictly before c at this level
            // (characters equal at this level share the rank).
            int rank = 0;
            for (char16_t d = kFirstAscii; d < kAsciiEnd; ++d)
                if (IsPlainAscii(d) && ucol_strcoll(probe, &d, 1, &c, 1) == UCOL_LESS)
                    ++rank;
            state.Rank[level][c] = static_cast<quint8>(rank + 1);
        }
        // A plain ASCII character that the collation ignores at the primary level
        // would break the length rule of the table comparison.
        if (level == 0) {
            const char16_t empty = 0;
            for (char16_t c = kFirstAscii; c < kAsciiEnd && ok; ++c)
                if (IsPlainAscii(c) && ucol_strcoll(probe, &c, 1, &empty, 0) != UCOL_GREATER)
                    ok = false;
        }
    }
    ucol_close(probe);
    state.AsciiTable = ok;
}

bool AsciiUpperCaseIsPlain(const QByteArray &icuId)
{
    static const char16_t lower[] = u"abcdefghijklmnopqrstuvwxyz";
    UChar upper[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToUpper(upper, 32, lower, 26, icuId.constData(), &status);
    if (U_FAILURE(status) || length != 26)
        return false;
    for (int i = 0; i < 26; ++i)
        if (upper[i] != lower[i] - 0x20)
            return false;
    return true;
}

std::shared_ptr<const TCollationState> CreateState(const QByteArray &icuId)
{
    auto state = std::make_shared<TCollationState>();
    state->IcuId = icuId;
    for (int ignoreCase = 0; ignoreCase < 2; ++ignoreCase) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *collator = ucol_open(icuId.constData(), &status);
        if (U_FAILURE(status) || !collator) {
            // An id ICU cannot open at all: fall back to the root collation
            // rather than leave the program without comparisons.
            status = U_ZERO_ERROR;
            collator = ucol_open("", &status);
        }
        // Ignoring case compares case-folded texts at the same tertiary
        // strength: the secondary strength would also equate width, kana and
        // compatibility forms ("Key²" with "Key2"), which are other names.
        ucol_setStrength(collator, UCOL_TERTIARY);
        state->Collators[ignoreCase] = collator;
    }
    BuildAsciiTable(*state);
    state->AsciiUpper = AsciiUpperCaseIsPlain(icuId);
    return state;
}

// The shared state. Threads keep their own clones of its collators and notice a
// switch of locale by the generation number.
std::mutex g_lock;
std::shared_ptr<const TCollationState> g_state; // guarded by g_lock
QString g_localeName;                           // guarded by g_lock
std::atomic<quint64> g_generation{0};           // 0 = not yet created
std::atomic<bool> g_asciiFastPath{true};

void EnsureStateLocked()
{
    if (!g_state) {
        const QByteArray id = LocaleFromEnvironment();
        g_state = CreateState(id);
        g_localeName = QString::fromLatin1(id);
        g_generation.fetch_add(1, std::memory_order_acq_rel);
    }
}

struct TThreadCollation {
    quint64 Generation = 0;
    std::shared_ptr<const TCollationState> State;
    UCollator *Collators[2] = {nullptr, nullptr};

    TThreadCollation() = default;
    TThreadCollation(const TThreadCollation &) = delete;
    TThreadCollation &operator=(const TThreadCollation &) = delete;
    ~TThreadCollation() { Release(); }

    void Release()
    {
        for (UCollator *&collator : Collators) {
            if (collator)
                ucol_close(collator);
            collator = nullptr;
        }
    }
};

TThreadCollation &ThreadCollation()
{
    thread_local TThreadCollation local;
    const quint64 generation = g_generation.load(std::memory_order_acquire);
    if (generation == 0 || local.Generation != generation) {
        std::lock_guard<std::mutex> guard(g_lock);
        EnsureStateLocked();
        local.Release();
        local.State = g_state;
        local.Generation = g_generation.load(std::memory_order_acquire);
    }
    return local;
}

UCollator *ThreadCollator(TThreadCollation &local, bool ignoreCase)
{
    UCollator *&collator = local.Collators[ignoreCase ? 1 : 0];
    if (!collator) {
        // Cloning reads the shared collator; the clone is this thread's own.
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_clone(local.State->Collators[ignoreCase ? 1 : 0], &status);
    }
    return collator;
}

// The full case folding of a text (letter case only: width, kana and
// compatibility forms stay as they are), on the stack for names of usual
// length. The text itself when folding fails.
class TFolded {
public:
    explicit TFolded(QStringView text)
    {
        const auto length = static_cast<int32_t>(std::min<qsizetype>(text.size(), INT32_MAX / 3));
        m_buffer.resize(qsizetype(length) * 3 + 1);
        UErrorCode status = U_ZERO_ERROR;
        m_size = u_strFoldCase(m_buffer.data(), static_cast<int32_t>(m_buffer.size()), text.utf16(), length,
                               U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status)) {
            std::copy(text.utf16(), text.utf16() + length, m_buffer.data());
            m_size = length;
        }
    }
    const UChar *Data() const { return m_buffer.data(); }
    int32_t Size() const { return m_size; }

private:
    QVarLengthArray<UChar, 256> m_buffer;
    int32_t m_size = 0;
};

inline int CompareRanks(quint8 a, quint8 b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

// The collator's answer for two plain ASCII strings, from the rank table, in
// one pass. False when either string holds another character: only the
// collator may judge those.
bool CompareAsciiByTable(const TCollationState &state, QStringView a, QStringView b, bool ignoreCase,
                         int &result)
{
    const qsizetype count = std::min(a.size(), b.size());
    const std::array<quint8, 128> &primaryRank = state.Rank[0];
    const auto plain = [&primaryRank](char16_t c) { return c < 0x80 && primaryRank[c] != 0; };
    // The common start weighs alike at every level: only whether it is plain
    // ASCII counts.
    qsizetype i = 0;
    while (i < count && a[i] == b[i]) {
        if (!plain(a[i].unicode()))
            return false;
        ++i;
    }
    int primary = 0;
    int secondary = 0;
    int tertiary = 0;
    for (; i < count; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (!plain(ca) || !plain(cb))
            return false;
        if (ca != cb && primary == 0) {
            primary = CompareRanks(primaryRank[ca], primaryRank[cb]);
            if (secondary == 0)
                secondary = CompareRanks(state.Rank[1][ca], state.Rank[1][cb]);
            if (tertiary == 0)
                tertiary = CompareRanks(state.Rank[2][ca], state.Rank[2][cb]);
        }
    }
    for (QStringView rest : {a.sliced(count), b.sliced(count)})
        for (QChar c : rest)
            if (!plain(c.unicode()))
                return false;
    // Each level decides only when the levels above are equal. Every character
    // carries a primary weight, so at the primary level a proper prefix sorts
    // first; below it the lengths are equal and the first difference decides.
    if (primary != 0)
        result = primary;
    else if (a.size() != b.size())
        result = a.size() < b.size() ? -1 : 1;
    else if (secondary != 0)
        result = secondary;
    else
        result = ignoreCase ? 0 : tertiary;
    return true;
}

// ---------------------------------------------------------------------------
// Locale list

struct TLocaleList {
    QList<TBRKLocaleInfo> List;
    QHash<quint32, qsizetype> IndexOf;
};

QString DisplayNameIn(const char *icuId, const char *displayLocale)
{
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(icuId, displayLocale, buffer, 256, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString(reinterpret_cast<const QChar *>(buffer), std::min(length, 255));
}

QString EnglishDisplayName(const char *icuId)
{
    return DisplayNameIn(icuId, "en");
}

QByteArray IcuLocaleForLcid(quint32 lcid)
{
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(lcid, buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof buffer))
        return {};
    // ICU answers an unknown sublanguage with its language ("de" for 0x5407) and
    // an unknown language with "root": only an exact round trip counts.
    QByteArray id(buffer, length);
    if (uloc_getLCID(id.constData()) != lcid)
        return {};
    return id;
}

TLocaleList BuildLocaleList()
{
    // Candidates in ICU's order, each id once: the available locales and the
    // language of each (some languages are available only with a region).
    QList<QByteArray> ids;
    QSet<QByteArray> seen;
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const QByteArray id(uloc_getAvailable(i));
        char language[ULOC_LANG_CAPACITY];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uloc_getLanguage(id.constData(), language, sizeof language, &status);
        if (U_SUCCESS(status) && length > 0 && length < static_cast<int32_t>(sizeof language)) {
            const QByteArray languageId(language, length);
            if (!seen.contains(languageId)) {
                seen.insert(languageId);
                ids.append(languageId);
            }
        }
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }

    QHash<quint32, QByteArray> chosen;
    QList<quint32> order;
    for (const QByteArray &id : std::as_const(ids)) {
        const quint32 lcid = uloc_getLCID(id.constData());
        if (lcid == 0)
            continue;
        auto found = chosen.find(lcid);
        if (found == chosen.end()) {
            chosen.insert(lcid, id);
            order.append(lcid);
        } else if (id == IcuLocaleForLcid(lcid)) {
            *found = id; // the id ICU itself names for the identifier
        }
    }
    std::sort(order.begin(), order.end());

    TLocaleList result;
    result.List.reserve(order.size());
    for (quint32 lcid : std::as_const(order)) {
        const QByteArray &id = chosen[lcid];
        TBRKLocaleInfo info;
        info.Lcid = lcid;
        info.Name = QString::fromLatin1(id);
        info.DisplayName = EnglishDisplayName(id.constData());
        if (info.DisplayName.isEmpty())
            continue;
        result.IndexOf.insert(lcid, result.List.size());
        result.List.append(info);
    }
    return result;
}

const TLocaleList &LocaleList()
{
    static const TLocaleList list = BuildLocaleList();
    return list;
}

} // namespace

QString BRKUserLocale()
{
    std::lock_guard<std::mutex> guard(g_lock);
    EnsureStateLocked();
    return g_localeName;
}

void BRKSetUserLocale(const QString &icuName)
{
    const QByteArray id = CanonicalIcuId(icuName);
    auto state = CreateState(id);
    std::lock_guard<std::mutex> guard(g_lock);
    g_state = std::move(state);
    g_localeName = QString::fromLatin1(id);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

int BRKCompareUserLocale(QStringView a, QStringView b, bool ignoreCase)
{
    TThreadCollation &local = ThreadCollation();
    const TCollationState &state = *local.State;
    int result = 0;
    if (state.AsciiTable && g_asciiFastPath.load(std::memory_order_relaxed) &&
        CompareAsciiByTable(state, a, b, ignoreCase, result))
        return result;
    // Identical strings are equal under every collation.
    if (a.size() == b.size() && (a.utf16() == b.utf16() || a == b))
        return 0;
    UCollator *collator = ThreadCollator(local, ignoreCase);
    if (!collator)
        return 0;
    UCollationResult order;
    if (ignoreCase) {
        const TFolded foldedA(a);
        const TFolded foldedB(b);
        order = ucol_strcoll(collator, foldedA.Data(), foldedA.Size(), foldedB.Data(), foldedB.Size());
    } else {
        order = ucol_strcoll(collator, a.utf16(), static_cast<int32_t>(a.size()), b.utf16(),
                             static_cast<int32_t>(b.size()));
    }
    return order == UCOL_LESS ? -1 : (order == UCOL_GREATER ? 1 : 0);
}

qsizetype BRKUpperCaseInto(QStringView text, char16_t *buffer, qsizetype capacity)
{
    if (text.isEmpty())
        return 0;
    TThreadCollation &local = ThreadCollation();
    if (local.State->AsciiUpper) {
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            if (text.size() <= capacity)
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const char16_t c = text[i].unicode();
                    buffer[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
                }
            return text.size();
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strToUpper(buffer, static_cast<int32_t>(std::min<qsizetype>(capacity, INT32_MAX)), text.utf16(),
                     static_cast<int32_t>(text.size()), local.State->IcuId.constData(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(status))
        return length;
    // Not expected for valid arguments; Qt's simple mapping keeps callers going.
    const QString fallback = text.toString().toUpper();
    if (fallback.size() <= capacity)
        std::copy(fallback.utf16(), fallback.utf16() + fallback.size(), buffer);
    return fallback.size();
}

QString BRKUpperCase(QStringView text)
{
    // Full case mapping may lengthen the text; one retry with the size asked for.
    QString result(text.size() + 8, Qt::Uninitialized);
    qsizetype length = BRKUpperCaseInto(text, reinterpret_cast<char16_t *>(result.data()), result.size());
    if (length > result.size()) {
        result.resize(length);
        length = BRKUpperCaseInto(text, reinterpret_cast<char16_t *>(result.data()), result.size());
    }
    result.truncate(length);
    return result;
}

const QList<TBRKLocaleInfo> &BRKSystemLocales()
{
    return LocaleList().List;
}

bool BRKFindLocale(quint32 lcid, TBRKLocaleInfo *info)
{
    const TLocaleList &list = LocaleList();
    const auto found = list.IndexOf.constFind(lcid);
    if (found == list.IndexOf.constEnd())
        return false;
    if (info)
        *info = list.List[*found];
    return true;
}

QString BRKLocaleDisplayName(quint32 lcid, bool *known)
{
    TBRKLocaleInfo info;
    QString name;
    if (lcid != 0 && BRKFindLocale(lcid, &info)) {
        name = info.DisplayName;
    } else if (lcid != 0) {
        const QByteArray id = IcuLocaleForLcid(lcid);
        if (!id.isEmpty())
            name = EnglishDisplayName(id.constData());
    }
    if (known)
        *known = !name.isEmpty();
    return name.isEmpty() ? BRKUnknownLocaleName() : name;
}

QString BRKLocaleDisplayNameIn(quint32 lcid, const QString &displayLocale)
{
    QByteArray id;
    if (TBRKLocaleInfo info; lcid != 0 && BRKFindLocale(lcid, &info))
        id = info.Name.toLatin1();
    else if (lcid != 0)
        id = IcuLocaleForLcid(lcid);
    const QByteArray language = displayLocale.toLatin1();
    if (id.isEmpty() || language.isEmpty() || language.startsWith("en") || language == "C")
        return BRKLocaleDisplayName(lcid);
    const QString name = DisplayNameIn(id.constData(), language.constData());
    return name.isEmpty() ? BRKLocaleDisplayName(lcid) : name;
}

QString BRKUnknownLocaleName()
{
    return QCoreApplication::translate("TBRKLocales", "Unknown Language");
}

void BRKSetAsciiCollationFastPathForTesting(bool enabled)
{
    g_asciiFastPath.store(enabled, std::memory_order_relaxed);
}

bool BRKAsciiCollationTableAvailable()
{
    return ThreadCollation().State->AsciiTable;
}

bool BRKRootCollationIsCheckedForTesting(bool *avoidsAscii)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *root = ucol_open("", &status);
    if (U_FAILURE(status) || !root)
        return false;
    const bool checked = IsCheckedRootVersion(root);
    *avoidsAscii = EnumeratedContractionsAvoidAscii(root);
    ucol_close(root);
    return checked;
}
