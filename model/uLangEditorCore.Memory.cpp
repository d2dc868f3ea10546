// The translation memory. The database holds one row per remembered entry;
// exact lookups go through an index on (language, hash of the normalised
// template text), so they cost one index probe whatever the size. Fuzzy
// lookups cannot use an SQL index: each language queried gets an in-memory
// inverted index from character trigrams to its distinct template texts.
// A query counts shared trigrams over the posting lists, keeps the few
// candidates with the highest overlap and only scores those with the edit
// distance, which is the expensive part.

#include "uLangEditorCore.Memory.h"

#include "uLangEditorCore.Memory.Engine.h"
#include "uLangEditorCore.Memory.Postgres.h"
#include "uLangEditorCore.Memory.Refeed.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>

// --- user data folder ----------------------------------------------------------

namespace {

// The override lives in a function-local static, so it is constructed on first use and does not
// depend on the order in which globals are initialised.
QString &UserDataFolderForTesting()
{
    static QString folder;
    return folder;
}

} // namespace

// Resolves the folder anew on each call, so a changed override takes effect at once. An empty
// override means the standard location.
QString LangEditorUserDataFolder()
{
    QString folder = UserDataFolderForTesting();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/oblu-lang-editor");
    // DefaultFile appends its file name directly, so the separator has to be there whichever way
    // the folder was chosen.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QDir().mkpath(folder);
    return folder;
}

// The override is a plain static without a lock, so set it before other threads ask for the
// folder. Set it also before a service is built with the default argument, because DefaultFile is
// evaluated at that moment.
void SetLangEditorUserDataFolderForTesting(const QString &folder)
{
    UserDataFolderForTesting() = folder;
}

// --- text comparison -------------------------------------------------------------

QString MemoryNormalized(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // A pending blank is only remembered here and written in front of the next visible character.
    // So "  a \t b " becomes "a b": the trailing run is never followed by a character and is never
    // written.
    bool blank = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            // Stays false while nothing has been written yet, which is what trims leading white
            // space.
            blank = !result.isEmpty();
            continue;
        }
        if (blank)
            result += u' ';
        blank = false;
        result += c;
    }
    return result;
}

namespace {

// A token of a text as the similarity weighs it: a word (a run of letters
// and digits) weighs 1; a tag ("<b>", "</b>", "<br/>"), a placeholder ("%d",
// "%1$s", "%%", "{0}", "{name}"), an entity ("&amp;"), the line break "\\n"
// and a run of punctuation ("...", ":", "!?") weigh little, so that markup
// around the same words, or a colon more, leaves the words' likeness high.
using TSimilarityToken = TMemorySimilarityToken;

constexpr double kLightWeight = 0.25;

double Weight(const TSimilarityToken &token)
{
    return token.Word ? 1.0 : kLightWeight;
}

// The end of a light token that is markup or a placeholder starting at i, or
// i when none starts there.
qsizetype MarkupEnd(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    const QChar c = text[i];
    // Up to the closing character, not across a blank or a second opening
    // one, and not empty ("{}" is punctuation).
    const auto closing = [&](QChar open, QChar close, qsizetype longest) {
        for (qsizetype j = i + 1; j < n && j - i <= longest; ++j) {
            if (text[j] == close)
                return j - i > 1 ? j + 1 : i;
            if (text[j] == open || text[j].isSpace())
                return i;
        }
        return i;
    };
    if (c == u'<' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'/')) {
        // A tag may hold attributes with blanks: up to its ">".
        for (qsizetype j = i + 1; j < n && j - i <= 200; ++j) {
            if (text[j] == u'>')
                return j + 1;
            if (text[j] == u'<')
                return i;
        }
        return i;
    }
    if (c == u'{')
        return closing(u'{', u'}', 40);
    if (c == u'&' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'#'))
        return closing(u'&', u';', 12);
    if (c == u'\\' && i + 1 < n && text[i + 1] == u'n')
        return i + 2;
    if (c == u'%' && i + 1 < n) {
        if (text[i + 1] == u'%')
            return i + 2;
        // %[argument$][flags][width][.precision]conversion
        qsizetype j = i + 1;
        while (j < n && (text[j].isDigit() || text[j] == u'$' || text[j] == u'-' || text[j] == u'+' ||
                         text[j] == u'#' || text[j] == u'.' || text[j] == u','))
            ++j;
        if (j < n && text[j].isLetter() && text[j].unicode() < 0x80)
            return j + 1;
    }
    return i;
}

std::vector<TSimilarityToken> SimilarityTokens(QStringView text)
{
    std::vector<TSimilarityToken> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = MarkupEnd(text, i);
        bool word = false;
        if (end == i) {
            end = i + 1;
            if (text[i].isLetterOrNumber()) {
                word = true;
                while (end < text.size() && text[end].isLetterOrNumber())
                    ++end;
            } else {
                // A run of punctuation is one light token ("...", "?!"),
                // ending where markup or a placeholder begins.
                while (end < text.size() && !text[end].isSpace() && !text[end].isLetterOrNumber() &&
                       MarkupEnd(text, end) == end)
                    ++end;
            }
        }
        tokens.push_back({text.mid(i, end - i), word});
        i = end;
    }
    return tokens;
}

// Levenshtein distance with unit costs, keeping a single row of the table instead of the whole
// matrix. "file" against "files" gives 1; against an empty text the result is the other text's
// length.
int CharDistance(QStringView a, QStringView b)
{
    // The distance is symmetric, so the shorter text can be the column side, which keeps the row
    // small.
    if (a.size() < b.size())
        std::swap(a, b);
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value one column to the left. That cell is overwritten as the
        // row is updated in place, so it has to be saved before the inner loop moves on.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[size_t(j)];
            row[size_t(j)] =
                std::min({up + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row.back();
}

// The weighted edit distance over the tokens: inserting or deleting a token
// costs its weight, replacing a word by a word the share of its characters
// that change, two different light tokens one light weight.
double TokenLikeness(const std::vector<TSimilarityToken> &x, double weightX,
                     const std::vector<TSimilarityToken> &y, double weightY)
{
    const double total = std::max(weightX, weightY);
    if (total == 0)
        return 1.0;
    std::vector<double> row(y.size() + 1);
    row[0] = 0;
    for (size_t j = 1; j <= y.size(); ++j)
        row[j] = row[j - 1] + Weight(y[j - 1]);
    for (size_t i = 1; i <= x.size(); ++i) {
        const TSimilarityToken &u = x[i - 1];
        double diagonal = row[0];
        row[0] += Weight(u);
        for (size_t j = 1; j <= y.size(); ++j) {
            const TSimilarityToken &v = y[j - 1];
            const double up = row[j];
            double replace = Weight(u) + Weight(v);
            if (u.Text == v.Text)
                replace = 0;
            else if (u.Word && v.Word)
                replace =
                    double(CharDistance(u.Text, v.Text)) / double(std::max(u.Text.size(), v.Text.size()));
            else if (!u.Word && !v.Word)
                replace = kLightWeight;
            row[j] = std::min({up + Weight(u), row[j - 1] + Weight(v), diagonal + replace});
            diagonal = up;
        }
    }
    return std::max(0.0, 1.0 - row.back() / total);
}

// Texts of up to this many words are also compared by the characters of
// their words: "Log in" and "Login" are a word apart for the tokens but
// nearly the same text.
constexpr qsizetype kShortTextWords = 3;

} // namespace

TMemorySimilarityText::TMemorySimilarityText(QStringView text)
    : m_normal(MemoryNormalized(text)), m_lower(m_normal.toLower()), m_tokens(SimilarityTokens(m_lower))
{
    for (const TSimilarityToken &t : m_tokens) {
        m_weight += Weight(t);
        if (!t.Word) {
            m_lightOnly.append(t.Text.toString());
            continue;
        }
        ++m_words;
        if (!m_wordsOnly.isEmpty())
            m_wordsOnly += u' ';
        m_wordsOnly += t.Text;
    }
}

int MemorySimilarity(const TMemorySimilarityText &a, const TMemorySimilarityText &b)
{
    if (a.m_normal == b.m_normal)
        return 100;
    double likeness = TokenLikeness(a.m_tokens, a.m_weight, b.m_tokens, b.m_weight);
    if (std::max(a.m_words, b.m_words) <= kShortTextWords) {
        // Only where the markup and signs are the same: the words' letters
        // must not lift a text whose placeholders or tags differ.
        const qsizetype longer = std::max(a.m_wordsOnly.size(), b.m_wordsOnly.size());
        if (longer > 0 && a.m_lightOnly == b.m_lightOnly)
            likeness =
                std::max(likeness, 1.0 - double(CharDistance(a.m_wordsOnly, b.m_wordsOnly)) / double(longer));
    }
    // Case and blanks alone never make two texts the same.
    return std::clamp(int(std::lround(100.0 * likeness)), 0, 99);
}

int MemorySimilarity(QStringView a, QStringView b)
{
    return MemorySimilarity(TMemorySimilarityText(a), TMemorySimilarityText(b));
}

namespace {

// FNV-1a over a kind of key, a length and the characters.
qint64 KeyDigest(char16_t kind, qsizetype length, QStringView text)
{
    quint64 hash = 14695981039346656037ull;
    const auto add = [&](char16_t c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    add(kind);
    add(char16_t(std::min<qsizetype>(length, 0xFFFF)));
    for (QChar c : text)
        add(c.unicode());
    return qint64(hash);
}

// A word shared counts for more than a half: a text that has the source's
// words comes before one that only has pieces of them.
constexpr int kWordKeyWeight = 4;

std::vector<std::pair<qint64, int>> SearchKeys(QStringView normalised, bool lookup)
{
    const TMemorySimilarityText text(normalised);
    std::vector<std::pair<qint64, int>> keys;
    QStringList words;
    for (const TSimilarityToken &t : text.Tokens())
        if (t.Word)
            words.append(t.Text.toString());
    for (const QString &word : words)
        keys.emplace_back(KeyDigest(u'w', 0, word), kWordKeyWeight);
    if (words.size() <= kShortTextWords) {
        if (words.size() > 1)
            keys.emplace_back(KeyDigest(u'w', 0, words.join(QString())), kWordKeyWeight);
        for (const QString &word : words) {
            const qsizetype length = word.size();
            // One edit leaves one half of the word as it was; the halves of
            // both sizes of a word of odd length, so that a letter more or
            // less finds a half of the same size.
            for (const qsizetype half : {length / 2, (length + 1) / 2}) {
                // A half of one letter stands for too many texts to choose
                // any: words of three letters or fewer are a third or more
                // apart after one edit anyway.
                if (half < 2)
                    continue;
                for (qsizetype other = lookup ? length - 1 : length; other <= length + (lookup ? 1 : 0);
                     ++other) {
                    keys.emplace_back(KeyDigest(u'p', other, QStringView(word).first(half)), 1);
                    keys.emplace_back(KeyDigest(u's', other, QStringView(word).last(half)), 1);
                }
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const auto &a, const auto &b) { return a.first == b.first; }),
               keys.end());
    return keys;
}

} // namespace

std::vector<qint64> MemoryFilingKeys(QStringView normalised)
{
    std::vector<qint64> keys;
    for (const auto &[key, weight] : SearchKeys(normalised, false))
        keys.push_back(key);
    return keys;
}

std::vector<std::pair<qint64, int>> MemoryLookupKeys(QStringView normalised)
{
    return SearchKeys(normalised, true);
}

// --- units of a document ---------------------------------------------------------

std::vector<TLangEditorMemoryUnit> MemoryUnitsOf(TBRKIniFile &localization, TBRKIniFile &tmpl,
                                                 const QString &file)
{
    // The documents' lines are read where they are: no table of copied rows.
    std::vector<TLangEditorMemoryUnit> units;
    TLangEditorTableHelper::ForEachEntry(localization, tmpl, [&](const TLangEditorEntryView &entry) {
        // Only valid pairs are remembered, so links and entries with missing parts are not offered
        // as suggestions later.
        if (entry.State != vsValid || entry.TranslatedValue.isEmpty() || entry.DefaultValue.isEmpty())
            return;
        QString name = entry.Section.toString();
        name.append(u'\\').append(entry.Key);
        // The entry holds views into the two documents; toString makes copies, so the units stay
        // usable after the documents are gone.
        units.push_back({entry.DefaultValue.toString(), entry.TranslatedValue.toString(), file, name});
    });
    return units;
}

int MemoryLanguageOf(TBRKIniFile &localization)
{
    // Zero stands for no language: FillFromMemory and FeedFolder both skip such a file.
    return localization.ReadInteger(u"File", u"LangId", 0);
}

// --- TLangEditorMemory -------------------------------------------------------------

namespace {

// The distinct three-character runs of a text, sorted. Duplicates are removed so that a text
// appears at most once in each posting list and the shared count never exceeds either text's
// trigram count.
std::vector<quint64> Trigrams(const QString &normalised)
{
    // The added blanks give word starts and ends at the edges trigrams of their own and let a
    // one-letter text have one: "a" becomes " a ". Lower case matches the way MemorySimilarity
    // compares.
    const QString text = u' ' + normalised.toLower() + u' ';
    std::vector<quint64> trigrams;
    trigrams.reserve(size_t(text.size()));
    // Three 16-bit code units are packed side by side into 48 bits, so two different trigrams
    // cannot share a key.
    for (qsizetype i = 0; i + 2 < text.size(); ++i)
        trigrams.push_back(quint64(text[i].unicode()) << 32 | quint64(text[i + 1].unicode()) << 16 |
                           text[i + 2].unicode());
    std::sort(trigrams.begin(), trigrams.end());
    trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());
    return trigrams;
}

// The trigrams of a text of a dozen letters or so.
constexpr size_t kShortQueryTrigrams = 12;

struct TFuzzyIndex {
    std::vector<QString> Sources;
    std::vector<quint16> TrigramCounts;
    QHash<quint64, std::vector<quint32>> Postings;
    QHash<QString, quint32> Ids;
    std::vector<quint16> Shared; // per-query counters, kept zero between queries

    void Add(const QString &source)
    {
        // The same template text usually occurs in several files; a second Add changes nothing, so
        // callers need not check.
        if (Ids.contains(source))
            return;
        const auto id = quint32(Sources.size());
        Ids.insert(source, id);
        Sources.push_back(source);
        const std::vector<quint64> trigrams = Trigrams(source);
        TrigramCounts.push_back(quint16(std::min<size_t>(trigrams.size(), 0xFFFF)));
        for (quint64 trigram : trigrams)
            Postings[trigram].push_back(id);
        Shared.push_back(0);
    }

    // Texts sharing the most trigrams with the query (Dice coefficient),
    // best first.
    std::vector<quint32> Candidates(const QString &query, size_t count)
    {
        const std::vector<quint64> trigrams = Trigrams(query);
        std::vector<quint32> touched;
        for (quint64 trigram : trigrams) {
            const auto it = Postings.constFind(trigram);
            if (it == Postings.constEnd())
                continue;
            for (quint32 id : *it)
                if (Shared[id]++ == 0)
                    touched.push_back(id);
        }
        std::vector<std::pair<double, quint32>> scored;
        const double queryCount = double(trigrams.size());
        // Below this overlap a text is practically never 70 % similar. One
        // letter changed in a short word leaves a short text a quarter
        // ("Exit" and "Edit" share one trigram of four, and score 75); a
        // longer text keeps more, and would only bring many more candidates
        // that score too low.
        const double least = trigrams.size() <= kShortQueryTrigrams ? 0.25 : 0.4;
        for (quint32 id : touched) {
            const double dice = 2.0 * Shared[id] / (queryCount + TrigramCounts[id]);
            Shared[id] = 0;
            if (dice >= least)
                scored.emplace_back(dice, id);
        }
        const size_t keep = std::min(count, scored.size());
        std::partial_sort(scored.begin(), scored.begin() + qsizetype(keep), scored.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        std::vector<quint32> result;
        for (size_t i = 0; i < keep; ++i)
            result.push_back(scored[i].second);
        return result;
    }
};

// Qt keeps connections in a process-wide registry by name, and adding a name twice replaces the
// earlier connection. The counter gives each memory its own name.
QAtomicInteger<int> connectionCounter;

// "OBLM" in the database header marks this editor's memory; user_version
// is the layout of its tables. Both are set when the memory is made.
constexpr int kApplicationId = 0x4F424C4D;
constexpr int kSchemaVersion = 1;

const QStringList &UnitColumns()
{
    static const QStringList columns{QStringLiteral("lang"),   QStringLiteral("hash"),
                                     QStringLiteral("source"), QStringLiteral("target"),
                                     QStringLiteral("file"),   QStringLiteral("key")};
    return columns;
}

// SQLite's primary result code of a failed statement (Qt reports it as the
// native code); extended codes carry it in their low byte.
int SqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

const char *const kNotSearched =
    QT_TRANSLATE_NOOP("TLangEditorMemory", "The translation memory \"%1\" could not be searched: %2");

QString SqliteText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// No write bit for anyone: the user marked the file read-only, which holds
// for a program run as root as well.
bool MarkedReadOnly(const QFileInfo &info)
{
    return !(info.permissions() &
             (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

} // namespace

namespace {

struct TSqliteMemoryImpl {
    QString File;
    QString Connection;
    QSqlDatabase Db;
    TLangEditorMemoryState State = TLangEditorMemoryState::Failed;
    QString OpenError;
    QString Error;
    // By language id. References to map elements stay valid when other languages are added, so
    // IndexOf can hand one out.
    std::map<int, TFuzzyIndex> Indexes;

    bool Usable() const
    {
        return State == TLangEditorMemoryState::Ready || State == TLangEditorMemoryState::ReadOnly;
    }

    QString BusyMessage() const
    {
        return QCoreApplication::translate(
                   "TLangEditorMemory",
                   "The translation memory \"%1\" is busy: another program holds it locked. Try again "
                   "when it is done.")
            .arg(File);
    }

    // The message for a statement that failed while the memory was used.
    QString Failure(const char *what, const QSqlError &error) const
    {
        const int code = SqliteCode(error);
        if (code == kSqliteBusy || code == kSqliteLocked)
            return BusyMessage();
        return QCoreApplication::translate("TLangEditorMemory", what).arg(File, SqliteText(error));
    }

    // Why the memory cannot be used; every later call reports the same.
    void Refuse(TLangEditorMemoryState state, const QString &message)
    {
        State = state;
        OpenError = message;
        Error = message;
        if (Db.isOpen())
            Db.close();
    }

    // A statement of the check before use failed: locked, not a database,
    // or something else.
    void RefuseFor(const QSqlError &error)
    {
        const int code = SqliteCode(error);
        if (code == kSqliteBusy || code == kSqliteLocked)
            Refuse(TLangEditorMemoryState::Busy, BusyMessage());
        else if (code == kSqliteCorrupt || code == kSqliteNotADatabase)
            Refuse(TLangEditorMemoryState::Damaged,
                   QCoreApplication::translate(
                       "TLangEditorMemory",
                       "The translation memory \"%1\" is damaged (%2); it is left as it is.")
                       .arg(File, SqliteText(error)));
        else
            Refuse(TLangEditorMemoryState::Failed,
                   QCoreApplication::translate("TLangEditorMemory",
                                               "The translation memory \"%1\" cannot be opened: %2")
                       .arg(File, SqliteText(error)));
    }

    bool Connect(bool readOnly)
    {
        if (Db.isOpen())
            Db.close();
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(TLangEditorMemory::BusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        Db.setConnectOptions(options);
        if (Db.open())
            return true;
        RefuseFor(Db.lastError());
        return false;
    }

    bool Exec(const QString &statement, QSqlError *error = nullptr)
    {
        QSqlQuery query(Db);
        if (query.exec(statement))
            return true;
        if (error)
            *error = query.lastError();
        return false;
    }

    // The first column of the statement's first row; false (the memory
    // refused) when it fails.
    bool Value(const QString &statement, QVariant &value)
    {
        QSqlQuery query(Db);
        if (!query.exec(statement) || !query.next()) {
            RefuseFor(query.lastError());
            return false;
        }
        value = query.value(0);
        return true;
    }

    // The tables of the database other than SQLite's own, and whether the
    // memory's table has the memory's columns.
    bool Tables(QStringList &tables, bool &unitsAsExpected)
    {
        QSqlQuery query(Db);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                       "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))) {
            RefuseFor(query.lastError());
            return false;
        }
        while (query.next())
            tables << query.value(0).toString();
        unitsAsExpected = false;
        if (tables != QStringList{QStringLiteral("units")})
            return true;
        QSqlQuery columns(Db);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(units)"))) {
            RefuseFor(columns.lastError());
            return false;
        }
        QStringList names;
        while (columns.next())
            names << columns.value(1).toString();
        unitsAsExpected = names == UnitColumns();
        return true;
    }

    // Makes the memory's tables in a database that has none, in one
    // transaction that first looks again (another editor may have made
    // them in the meantime).
    bool CreateSchema()
    {
        QSqlError error;
        const bool done =
            Exec(QStringLiteral("PRAGMA journal_mode=WAL"), &error) &&
            Exec(QStringLiteral("BEGIN IMMEDIATE"), &error) &&
            Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS units (lang INTEGER NOT NULL, hash INTEGER NOT "
                                "NULL, source TEXT NOT NULL, target TEXT NOT NULL, file TEXT NOT NULL, key "
                                "TEXT NOT NULL)"),
                 &error) &&
            Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS units_source ON units (lang, hash)"), &error) &&
            Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS units_file ON units (lang, file)"), &error) &&
            Exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), &error) &&
            Exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), &error) &&
            Exec(QStringLiteral("COMMIT"), &error);
        if (done)
            return true;
        Exec(QStringLiteral("ROLLBACK"));
        const int code = SqliteCode(error);
        if (code == kSqliteBusy || code == kSqliteLocked)
            Refuse(TLangEditorMemoryState::Busy, BusyMessage());
        else
            Refuse(TLangEditorMemoryState::Failed,
                   QCoreApplication::translate("TLangEditorMemory",
                                               "The translation memory \"%1\" cannot be made: %2")
                       .arg(File, SqliteText(error)));
        return false;
    }

    // A memory of earlier builds (no marks, just the memory's table) gets
    // the marks; the units stay as they are.
    bool Adopt()
    {
        QSqlError error;
        if (Exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), &error) &&
            Exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), &error))
            return true;
        RefuseFor(error);
        return false;
    }

    void Open(TLangEditorMemoryCreation creation)
    {
        const QFileInfo info(File);
        if (!info.exists() && creation == TLangEditorMemoryCreation::ExistingOnly) {
            Refuse(TLangEditorMemoryState::Missing,
                   QCoreApplication::translate("TLangEditorMemory",
                                               "The translation memory \"%1\" does not exist.")
                       .arg(File));
            return;
        }
        if (info.exists() && !info.isFile()) {
            Refuse(
                TLangEditorMemoryState::Failed,
                QCoreApplication::translate(
                    "TLangEditorMemory", "The translation memory \"%1\" cannot be opened: it is not a file.")
                    .arg(File));
            return;
        }
        // An empty file (or none) holds nothing to keep: it becomes a new memory.
        const bool fresh = !info.exists() || info.size() == 0;
        const bool readOnly = !fresh && (!info.isWritable() || MarkedReadOnly(info) ||
                                         !QFileInfo(info.absolutePath()).isWritable());
        // The file is read through SQLite alone: closing any other
        // descriptor of it would drop the locks that SQLite holds on it for
        // the process's other connections.
        // The check runs on a read-only connection, so that nothing in a
        // database that turns out to be another program's is ever changed.
        if (!Connect(!fresh))
            return;
        if (fresh && !CreateSchema())
            return;
        QVariant applicationId, version, check;
        if (!Value(QStringLiteral("PRAGMA application_id"), applicationId) ||
            !Value(QStringLiteral("PRAGMA user_version"), version) ||
            !Value(QStringLiteral("PRAGMA quick_check(1)"), check))
            return;
        if (check.toString() != u"ok") {
            Refuse(TLangEditorMemoryState::Damaged,
                   QCoreApplication::translate(
                       "TLangEditorMemory",
                       "The translation memory \"%1\" is damaged (%2); it is left as it is.")
                       .arg(File, check.toString()));
            return;
        }
        QStringList tables;
        bool unitsAsExpected = false;
        if (!Tables(tables, unitsAsExpected))
            return;
        const bool ours = applicationId.toInt() == kApplicationId;
        const bool unmarked = applicationId.toInt() == 0 && version.toInt() == 0;
        if (ours && version.toInt() > kSchemaVersion) {
            Refuse(TLangEditorMemoryState::Foreign,
                   QCoreApplication::translate(
                       "TLangEditorMemory",
                       "The translation memory \"%1\" was written by a later version of the editor; it is "
                       "left as it is.")
                       .arg(File));
            return;
        }
        if (ours && !unitsAsExpected) {
            Refuse(TLangEditorMemoryState::Damaged,
                   QCoreApplication::translate(
                       "TLangEditorMemory",
                       "The translation memory \"%1\" is damaged (its tables are not the memory's); it is "
                       "left as it is.")
                       .arg(File));
            return;
        }
        const bool empty = unmarked && tables.isEmpty();
        if (!ours && !(unmarked && unitsAsExpected) && !empty) {
            Refuse(TLangEditorMemoryState::Foreign,
                   QCoreApplication::translate(
                       "TLangEditorMemory",
                       "\"%1\" is not a translation memory of this editor: it holds another program's data. "
                       "It is left as it is.")
                       .arg(File));
            return;
        }
        if (readOnly) {
            if (empty) {
                Refuse(TLangEditorMemoryState::Failed,
                       QCoreApplication::translate("TLangEditorMemory",
                                                   "The translation memory \"%1\" is empty and read-only.")
                           .arg(File));
                return;
            }
            State = TLangEditorMemoryState::ReadOnly;
        } else {
            if (!fresh && !Connect(false))
                return;
            if (empty ? !CreateSchema() : (!ours && !Adopt()))
                return;
            // Write-ahead logging lets another connection read while this
            // one feeds; only the memory's own database is switched.
            QSqlError error;
            if (!Exec(QStringLiteral("PRAGMA journal_mode=WAL"), &error)) {
                RefuseFor(error);
                return;
            }
            Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            State = TLangEditorMemoryState::Ready;
        }
        // Reading a large memory (the fuzzy index reads every text once)
        // through the page cache alone would copy every page through the
        // kernel.
        Exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
        Exec(QStringLiteral("PRAGMA cache_size=-32768"));
    }

    TFuzzyIndex *IndexOf(int langId)
    {
        auto found = Indexes.find(langId);
        if (found != Indexes.end())
            return &found->second;
        TFuzzyIndex index;
        QSqlQuery query(Db);
        query.setForwardOnly(true);
        // Duplicates are dropped by Add; DISTINCT would make SQLite sort every
        // text in a temporary file first.
        query.prepare(QStringLiteral("SELECT source FROM units WHERE lang = ?"));
        query.addBindValue(langId);
        if (!query.exec()) {
            Error = Failure(kNotSearched, query.lastError());
            return nullptr;
        }
        while (query.next())
            index.Add(query.value(0).toString());
        if (query.lastError().isValid()) {
            Error = Failure(kNotSearched, query.lastError());
            return nullptr;
        }
        return &(Indexes[langId] = std::move(index));
    }

    // Starts a call: false (with the reason) when the memory is not open.
    bool Begin()
    {
        Error = OpenError;
        return Usable();
    }
};

// The translator's own memory: an SQLite file.
class TSqliteMemoryEngine final : public TLangEditorMemoryEngine {
public:
    TSqliteMemoryEngine(const QString &databaseFile, TLangEditorMemoryCreation creation)
        : m_impl(std::make_unique<TSqliteMemoryImpl>())
    {
        m_impl->File = databaseFile;
        m_impl->Connection = QStringLiteral("oblu-memory-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        m_impl->Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_impl->Connection);
        m_impl->Db.setDatabaseName(databaseFile);
        m_impl->Open(creation);
    }
    ~TSqliteMemoryEngine() override
    {
        const QString connection = m_impl->Connection;
        m_impl.reset();
        QSqlDatabase::removeDatabase(connection);
    }
    TSqliteMemoryEngine(const TSqliteMemoryEngine &) = delete;
    TSqliteMemoryEngine &operator=(const TSqliteMemoryEngine &) = delete;

    TLangEditorMemoryState State() const override { return m_impl->State; }
    QString Error() const override { return m_impl->Error; }
    bool StoreFile(int langId, const QString &file, const std::vector<TLangEditorMemoryUnit> &units) override;
    std::vector<TLangEditorMemoryMatch> Exact(int langId, const QString &source) override;
    std::vector<TLangEditorMemoryMatch> Fuzzy(int langId, const QString &source, int minSimilarity,
                                              int limit) override;
    qsizetype UnitCount(int langId) override;
    bool ForEachUnit(const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc) override;
    bool AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added) override;

private:
    std::unique_ptr<TSqliteMemoryImpl> m_impl;
};

} // namespace

bool TSqliteMemoryEngine::StoreFile(int langId, const QString &file,
                                    const std::vector<TLangEditorMemoryUnit> &units)
{
    if (!m_impl->Begin())
        return false;
    if (m_impl->State == TLangEditorMemoryState::ReadOnly) {
        m_impl->Error =
            QCoreApplication::translate(
                "TLangEditorMemory",
                "The translation memory \"%1\" is read-only; the translations of %2 were not stored.")
                .arg(m_impl->File, file);
        return false;
    }
    const char *const kNotStored = QT_TRANSLATE_NOOP(
        "TLangEditorMemory", "The translation memory \"%1\" could not store the translations: %2");
    // The whole file or nothing: a failed statement rolls back what this
    // call did, and the memory keeps what it held of the file before.
    if (!m_impl->Db.transaction()) {
        m_impl->Error = m_impl->Failure(kNotStored, m_impl->Db.lastError());
        return false;
    }
    QSqlQuery remove(m_impl->Db);
    remove.prepare(QStringLiteral("DELETE FROM units WHERE lang = ? AND file = ?"));
    remove.addBindValue(langId);
    remove.addBindValue(file);
    QSqlError failure;
    if (!remove.exec())
        failure = remove.lastError();
    QSqlQuery insert(m_impl->Db);
    insert.prepare(QStringLiteral(
        "INSERT INTO units (lang, hash, source, target, file, key) VALUES (?, ?, ?, ?, ?, ?)"));
    // Only a language whose fuzzy index is built needs the stored texts
    // noted: the first feed of a big file would keep a copy of each.
    const auto index = m_impl->Indexes.find(langId);
    const bool indexed = index != m_impl->Indexes.end();
    std::vector<QString> added;
    // Asked before every row and once more before the commit: a store
    // cancelled at any point rolls back.
    const auto checkCancel = [&] {
        if (!failure.isValid() && StoreCancelled())
            failure = QSqlError(QString(),
                                QCoreApplication::translate("TLangEditorMemory", "the store was cancelled"),
                                QSqlError::UnknownError);
    };
    for (const TLangEditorMemoryUnit &unit : units) {
        checkCancel();
        if (failure.isValid())
            break;
        const QString source = MemoryNormalized(unit.Source);
        if (source.isEmpty() || unit.Target.isEmpty())
            continue;
        insert.bindValue(0, langId);
        insert.bindValue(1, MemorySourceHash(source));
        insert.bindValue(2, source);
        insert.bindValue(3, unit.Target);
        insert.bindValue(4, file);
        insert.bindValue(5, unit.Key);
        if (!insert.exec())
            failure = insert.lastError();
        if (indexed)
            added.push_back(source);
    }
    checkCancel();
    if (!failure.isValid() && !m_impl->Db.commit())
        failure = m_impl->Db.lastError();
    if (failure.isValid()) {
        m_impl->Db.rollback();
        m_impl->Error = m_impl->Failure(kNotStored, failure);
        return false;
    }
    // The fuzzy index follows only what was stored.
    if (indexed)
        for (const QString &source : added)
            index->second.Add(source);
    m_impl->Error.clear();
    return true;
}

std::vector<TLangEditorMemoryMatch> TSqliteMemoryEngine::Exact(int langId, const QString &source)
{
    std::vector<TLangEditorMemoryMatch> matches;
    if (!m_impl->Begin())
        return matches;
    const QString normalised = MemoryNormalized(source);
    if (normalised.isEmpty())
        return matches;
    QSqlQuery query(m_impl->Db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT source, target, file, key FROM units WHERE lang = ? AND hash = ?"));
    query.addBindValue(langId);
    query.addBindValue(MemorySourceHash(normalised));
    if (!query.exec()) {
        m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
        return matches;
    }
    QHash<QString, QSet<QString>> files; // per translation
    while (query.next()) {
        if (query.value(0).toString() != normalised)
            continue;
        const QString target = query.value(1).toString();
        auto match = std::find_if(matches.begin(), matches.end(),
                                  [&](const TLangEditorMemoryMatch &m) { return m.Target == target; });
        if (match == matches.end())
            match = matches.insert(matches.end(), {normalised, target, 100, {}});
        match->Places << query.value(2).toString() + QStringLiteral(": ") + query.value(3).toString();
        files[target].insert(query.value(2).toString());
    }
    // A step that fails half-way (a page that cannot be read) ends the rows
    // early: what was found is not all there is.
    if (query.lastError().isValid()) {
        m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
        return {};
    }
    MemoryRankTranslations(matches, files);
    return matches;
}

std::vector<TLangEditorMemoryMatch> TSqliteMemoryEngine::Fuzzy(int langId, const QString &source,
                                                               int minSimilarity, int limit)
{
    std::vector<TLangEditorMemoryMatch> matches;
    if (!m_impl->Begin())
        return matches;
    const QString normalised = MemoryNormalized(source);
    if (normalised.isEmpty())
        return matches;
    TFuzzyIndex *index = m_impl->IndexOf(langId);
    if (!index)
        return matches;
    std::vector<std::pair<int, quint32>> scored;
    const TMemorySimilarityText prepared(normalised);
    for (quint32 id : index->Candidates(normalised, size_t(kMemoryFuzzyCandidates))) {
        const QString &candidate = index->Sources[id];
        if (candidate == normalised)
            continue;
        const int similarity = MemorySimilarity(prepared, TMemorySimilarityText(candidate));
        if (similarity >= minSimilarity)
            scored.emplace_back(similarity, id);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QSqlQuery query(m_impl->Db);
    query.setForwardOnly(true);
    // The translation most files agree on, then the most used (as Exact ranks).
    query.prepare(QStringLiteral("SELECT target, COUNT(DISTINCT file) AS files, COUNT(*) AS uses FROM units "
                                 "WHERE lang = ? AND hash = ? AND source = ? GROUP BY target "
                                 "ORDER BY files DESC, uses DESC LIMIT 1"));
    for (const auto &[similarity, id] : scored) {
        if (int(matches.size()) >= limit)
            break;
        const QString &candidate = index->Sources[id];
        query.bindValue(0, langId);
        query.bindValue(1, MemorySourceHash(candidate));
        query.bindValue(2, candidate);
        if (!query.exec()) {
            m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
            return {};
        }
        // A text whose file was fed again without it has no translation left.
        if (query.next())
            matches.push_back({candidate, query.value(0).toString(), similarity, {}});
    }
    return matches;
}

qsizetype TSqliteMemoryEngine::UnitCount(int langId)
{
    if (!m_impl->Begin())
        return 0;
    QSqlQuery query(m_impl->Db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM units WHERE lang = ?"));
    query.addBindValue(langId);
    if (query.exec() && query.next())
        return query.value(0).toLongLong();
    m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
    return 0;
}

bool TSqliteMemoryEngine::ForEachUnit(
    const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc)
{
    if (!m_impl->Begin())
        return false;
    QSqlQuery query(m_impl->Db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT lang, source, target, file, key FROM units ORDER BY lang, source, target, file, key"))) {
        m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
        return false;
    }
    TLangEditorMemoryUnit unit;
    while (query.next()) {
        unit.Source = query.value(1).toString();
        unit.Target = query.value(2).toString();
        unit.File = query.value(3).toString();
        unit.Key = query.value(4).toString();
        proc(query.value(0).toInt(), unit);
    }
    // A step that fails half-way ends the rows early: not all was seen.
    if (query.lastError().isValid()) {
        m_impl->Error = m_impl->Failure(kNotSearched, query.lastError());
        return false;
    }
    return true;
}

bool TSqliteMemoryEngine::AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added)
{
    if (added)
        *added = 0;
    if (!m_impl->Begin())
        return false;
    if (m_impl->State == TLangEditorMemoryState::ReadOnly) {
        m_impl->Error =
            QCoreApplication::translate("TLangEditorMemory",
                                        "The translation memory \"%1\" is read-only; nothing was added.")
                .arg(m_impl->File);
        return false;
    }
    const char *const kNotAdded = QT_TRANSLATE_NOOP(
        "TLangEditorMemory", "The translation memory \"%1\" could not add the translations: %2");
    if (!m_impl->Db.transaction()) {
        m_impl->Error = m_impl->Failure(kNotAdded, m_impl->Db.lastError());
        return false;
    }
    QSqlQuery count(m_impl->Db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM units WHERE lang = ? AND hash = ? AND source = ? AND "
                                 "target = ? AND file = ? AND key = ?"));
    QSqlQuery insert(m_impl->Db);
    insert.prepare(QStringLiteral(
        "INSERT INTO units (lang, hash, source, target, file, key) VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery any(m_impl->Db);
    any.prepare(QStringLiteral("SELECT 1 FROM units WHERE lang = ? LIMIT 1"));
    QSqlError failure;
    std::vector<std::pair<int, QString>> stored;
    qsizetype rows = 0;
    // A language the memory held nothing of before can only hold the copies
    // this call adds: those are counted here instead of asked for (an import
    // into an empty memory then costs one statement per row).
    std::map<int, bool> heldBefore;
    QHash<QStringList, qint64> addedHere;
    for (const TLangEditorMemoryAddition &addition : units) {
        const QString source = MemoryNormalized(addition.Unit.Source);
        if (source.isEmpty() || addition.Unit.Target.isEmpty() || addition.Count <= 0)
            continue;
        // The columns take no NULL: a unit without a file or key has empty ones.
        const QVariant values[] = {addition.LangId,
                                   MemorySourceHash(source),
                                   source,
                                   addition.Unit.Target,
                                   addition.Unit.File.isNull() ? QStringLiteral("") : addition.Unit.File,
                                   addition.Unit.Key.isNull() ? QStringLiteral("") : addition.Unit.Key};
        auto held = heldBefore.find(addition.LangId);
        if (held == heldBefore.end()) {
            any.bindValue(0, addition.LangId);
            if (!any.exec()) {
                failure = any.lastError();
                break;
            }
            held = heldBefore.emplace(addition.LangId, any.next()).first;
            any.finish();
        }
        qint64 present = 0;
        QStringList copyKey;
        if (held->second) {
            for (int i = 0; i < 6; ++i)
                count.bindValue(i, values[i]);
            if (!count.exec() || !count.next()) {
                failure = count.lastError();
                break;
            }
            present = count.value(0).toLongLong();
            count.finish();
        } else {
            copyKey = {QString::number(addition.LangId), source, addition.Unit.Target, values[4].toString(),
                       values[5].toString()};
            present = addedHere.value(copyKey);
        }
        const qint64 missing = addition.Count - present;
        if (missing > 0 && !held->second)
            addedHere[copyKey] = addition.Count;
        for (int i = 0; i < 6; ++i)
            insert.bindValue(i, values[i]);
        for (qint64 copy = 0; copy < missing && !failure.isValid(); ++copy, ++rows)
            if (!insert.exec())
                failure = insert.lastError();
        if (failure.isValid())
            break;
        if (missing > 0)
            stored.emplace_back(addition.LangId, source);
    }
    if (!failure.isValid() && !m_impl->Db.commit())
        failure = m_impl->Db.lastError();
    if (failure.isValid()) {
        m_impl->Db.rollback();
        m_impl->Error = m_impl->Failure(kNotAdded, failure);
        return false;
    }
    for (const auto &[langId, source] : stored) {
        const auto index = m_impl->Indexes.find(langId);
        if (index != m_impl->Indexes.end())
            index->second.Add(source);
    }
    m_impl->Error.clear();
    if (added)
        *added = rows;
    return true;
}

// --- shared by the engines -----------------------------------------------------------

qint64 MemorySourceHash(const QString &normalised)
{
    quint64 hash = 14695981039346656037ull;
    for (QChar c : normalised) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return qint64(hash);
}

void MemoryRankTranslations(std::vector<TLangEditorMemoryMatch> &matches,
                            const QHash<QString, QSet<QString>> &files)
{
    std::stable_sort(matches.begin(), matches.end(), [&](const auto &a, const auto &b) {
        const qsizetype filesA = files.value(a.Target).size();
        const qsizetype filesB = files.value(b.Target).size();
        return filesA != filesB ? filesA > filesB : a.Places.size() > b.Places.size();
    });
}

std::vector<std::pair<int, QString>>
MemoryScoreCandidates(const QString &normalised, const std::vector<QString> &candidates, int minSimilarity)
{
    std::vector<std::pair<int, QString>> scored;
    const TMemorySimilarityText query(normalised);
    for (const QString &candidate : candidates) {
        if (candidate == normalised)
            continue;
        const int similarity = MemorySimilarity(query, TMemorySimilarityText(candidate));
        if (similarity >= minSimilarity)
            scored.emplace_back(similarity, candidate);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    return scored;
}

// --- TLangEditorMemory ------------------------------------------------------------------

TLangEditorMemory::TLangEditorMemory(const QString &location, TLangEditorMemoryCreation creation)
    : m_engine(IsMemoryServerAddress(location)
                   ? MakePostgresMemoryEngine(location, creation)
                   : std::unique_ptr<TLangEditorMemoryEngine>(new TSqliteMemoryEngine(location, creation)))
{
}

TLangEditorMemory::~TLangEditorMemory() = default;

QString TLangEditorMemory::DefaultFile()
{
    return LangEditorUserDataFolder() + QStringLiteral("memory.sqlite");
}

TLangEditorMemoryState TLangEditorMemory::State() const
{
    return m_engine->State();
}

bool TLangEditorMemory::IsOpen() const
{
    const TLangEditorMemoryState state = m_engine->State();
    return state == TLangEditorMemoryState::Ready || state == TLangEditorMemoryState::ReadOnly;
}

QString TLangEditorMemory::Error() const
{
    return m_engine->Error();
}

bool TLangEditorMemory::StoreFile(int langId, const QString &file,
                                  const std::vector<TLangEditorMemoryUnit> &units)
{
    return m_engine->StoreFile(langId, file, units);
}

void TLangEditorMemory::SetStoreCancel(const std::atomic<bool> *cancel)
{
    m_engine->SetStoreCancel(cancel);
}

std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Exact(int langId, const QString &source)
{
    return m_engine->Exact(langId, source);
}

std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Fuzzy(int langId, const QString &source,
                                                             int minSimilarity, int limit)
{
    return m_engine->Fuzzy(langId, source, minSimilarity, limit);
}

std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Lookup(int langId, const QString &source)
{
    std::vector<TLangEditorMemoryMatch> matches = Exact(langId, source);
    if (!Error().isEmpty())
        return matches;
    for (TLangEditorMemoryMatch &match : Fuzzy(langId, source))
        matches.push_back(std::move(match));
    return Error().isEmpty() ? matches : std::vector<TLangEditorMemoryMatch>{};
}

qsizetype TLangEditorMemory::UnitCount(int langId)
{
    return m_engine->UnitCount(langId);
}

bool TLangEditorMemory::ForEachUnit(
    const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc)
{
    return m_engine->ForEachUnit(proc);
}

bool TLangEditorMemory::AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added)
{
    return m_engine->AddUnits(units, added);
}

TLangEditorFillResult FillFromMemory(TLangEditorMemory &memory, TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    TLangEditorFillResult result;
    const int langId = MemoryLanguageOf(localization);
    if (langId == 0)
        return result;
    if (!memory.IsOpen()) {
        result.Error = memory.Error();
        return result;
    }
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, localization, QString(), true, tmpl);
    // Written only once every lookup worked: a memory that fails half-way
    // (locked, a damaged page) fills nothing rather than a part.
    std::vector<std::pair<TLangEditorRowPos, QString>> fills;
    for (TLangEditorRowPos pos = table.First(); pos.IsValid(); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        if (row.State != vsNotTranslated)
            continue;
        const std::vector<TLangEditorMemoryMatch> exact = memory.Exact(langId, row.DefaultValue);
        if (!memory.Error().isEmpty()) {
            result.Error = memory.Error();
            return result;
        }
        if (exact.empty())
            continue;
        // Checked by the row's own rule (the Android rule for Android rows),
        // so what is filled is what the table then shows as valid.
        TLangEditorTableRow candidate = row;
        candidate.TranslatedValue = exact.front().Target;
        TLangEditorTableHelper::Revalidate(candidate);
        if (candidate.State == vsValid)
            fills.emplace_back(pos, exact.front().Target);
    }
    for (const auto &[pos, value] : fills) {
        const TLangEditorTableRow &row = table.Row(pos);
        localization.WriteString(row.Section, row.Key, value);
    }
    result.Filled = qsizetype(fills.size());
    return result;
}

// --- TLangEditorMemoryService --------------------------------------------------------

TLangEditorMemoryService::TLangEditorMemoryService(const QString &databaseFile,
                                                   TLangEditorMemoryCreation creation)
    : m_refeeds(std::make_unique<TLangEditorMemoryRefeeds>()), m_shared(IsMemoryServerAddress(databaseFile)),
      m_thread([this, databaseFile, creation] { Work(databaseFile, creation); })
{
}

TLangEditorMemoryService::~TLangEditorMemoryService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_tasks.clear();
        for (const auto &feed : m_openFeeds)
            *feed.second = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TLangEditorMemoryService::SetProblemHandler(QObject *context, TProblemHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_problemContext = context;
    m_problemHandler = std::move(handler);
}

void TLangEditorMemoryService::ReportProblem(const QString &error)
{
    QPointer<QObject> target;
    TProblemHandler handler;
    {
        std::lock_guard lock(m_mutex);
        target = m_problemContext;
        handler = m_problemHandler;
    }
    if (!handler || !target)
        return;
    // As the lookups' answers: through the application object, the context
    // checked in its own thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, handler, error] {
            if (target)
                handler(error);
        },
        Qt::QueuedConnection);
}

// A task posted to the front goes ahead of everything waiting, earlier front tasks included, so of
// two waiting lookups the later one runs first.
void TLangEditorMemoryService::Post(std::function<void(TLangEditorMemory &)> task, bool first)
{
    {
        std::lock_guard lock(m_mutex);
        if (first)
            m_tasks.push_front(std::move(task));
        else
            m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void TLangEditorMemoryService::Work(const QString &databaseFile, TLangEditorMemoryCreation creation)
{
    // Opened for the first task, not before: a locked memory then costs its
    // busy timeout once per task, not twice for the first.
    std::unique_ptr<TLangEditorMemory> memory;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        if (m_stop)
            break;
        std::function<void(TLangEditorMemory &)> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        lock.unlock();
        // A memory that was locked when it was opened may be free now; one
        // that is damaged or foreign stays refused.
        if (!memory || memory->State() == TLangEditorMemoryState::Busy) {
            memory.reset();
            memory = std::make_unique<TLangEditorMemory>(databaseFile, creation);
        }
        try {
            task(*memory);
        } catch (const std::exception &) {
            // A file that cannot be read adds nothing to the memory.
        }
        for (const QString &error : m_refeeds->StoreKept(*memory))
            ReportProblem(error);
        // Destroyed outside the lock: its captures may post to other threads.
        task = nullptr;
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

void TLangEditorMemoryService::Feed(int langId, const QString &file, std::vector<TLangEditorMemoryUnit> units)
{
    Post([this, langId, file, units = std::move(units), cancel = StartFeed(file)](
             TLangEditorMemory &memory) { Store(memory, langId, file, units, cancel); },
         false);
}

void TLangEditorMemoryService::FeedFolder(const QString &folder)
{
    // Listing the folder is quick; reading the files is not. One task per
    // file, so a lookup need not wait for the whole folder.
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString fileName = info.absoluteFilePath();
        const TLocalizationFormat *format = TLocalizationFormats::GetFormat(fileName);
        const QString product = TLangTemplateRepository::ProductKey(fileName);
        if (!format || product.isEmpty())
            continue;
        const QString templateName = dir.filePath(product + QStringLiteral("-English.") + info.suffix());
        if (QFileInfo(templateName).absoluteFilePath() == fileName || !QFileInfo::exists(templateName))
            continue;
        Post(
            [this, fileName, templateName, format, cancel = StartFeed(fileName)](TLangEditorMemory &memory) {
                TLangIniFile localization, tmpl;
                format->Import(localization, fileName);
                format->Import(tmpl, templateName);
                if (const int langId = MemoryLanguageOf(localization); langId != 0)
                    Store(memory, langId, fileName, MemoryUnitsOf(localization, tmpl, fileName), cancel);
            },
            false);
    }
}

void TLangEditorMemoryService::Lookup(int langId, const QString &source, QObject *context, TLookupDone done,
                                      bool afterFeeds)
{
    QPointer<QObject> target(context);
    Post(
        [langId, source, target, done = std::move(done)](TLangEditorMemory &memory) {
            std::vector<TLangEditorMemoryMatch> matches = memory.Lookup(langId, source);
            // Posted to the application object, which outlives the window;
            // the context is checked there, in its own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, done, matches = std::move(matches), error = memory.Error()]() mutable {
                    if (target)
                        done(std::move(matches), std::move(error));
                },
                Qt::QueuedConnection);
        },
        !afterFeeds);
}

void TLangEditorMemoryService::Run(const std::function<void(TLangEditorMemory &)> &task)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    Post(
        [&](TLangEditorMemory &memory) {
            // The task may change what the memory holds of any file.
            m_storedPrints.clear();
            try {
                task(memory);
            } catch (...) {
            }
            std::lock_guard lock(doneMutex);
            done = true;
            doneSignal.notify_all();
        },
        true);
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

// Tasks posted while waiting are waited for as well. A finished lookup may still have its callback
// queued in the application's event loop when this returns.
void TLangEditorMemoryService::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stop || (m_tasks.empty() && !m_busy); });
}
