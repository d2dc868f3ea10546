// The translation memory. The database holds one row per remembered entry;
// exact lookups go through an index on (language, hash of the normalised
// template text), so they cost one index probe whatever the size. Fuzzy
// lookups cannot use an SQL index: each language queried gets an in-memory
// inverted index from character trigrams to its distinct template texts.
// A query counts shared trigrams over the posting lists, keeps the few
// candidates with the highest overlap and only scores those with the edit
// distance, which is the expensive part.

#include "uLangEditorCore.Memory.h"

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
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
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

// Words (runs of letters and digits) and single other characters, lower-case,
// blanks left out.
std::vector<QStringView> Tokens(QStringView text)
{
    // The views point into the caller's buffer, so the text passed in must outlive the returned
    // vector.
    std::vector<QStringView> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        // Every token has at least one character, which MemorySimilarity relies on when it divides
        // by token length. "Save %1..." gives "Save", "%", "1", ".", ".", ".".
        qsizetype end = i + 1;
        if (text[i].isLetterOrNumber())
            while (end < text.size() && text[end].isLetterOrNumber())
                ++end;
        tokens.push_back(text.mid(i, end - i));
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

} // namespace

// Runs the same one-row edit distance as CharDistance, but over words and with fractional
// replacement costs. "open file" against "open files" costs 0.2 over two words, so 100 * (1 - 0.1)
// gives 90.
int MemorySimilarity(QStringView a, QStringView b)
{
    // The tokens are views into these lower-case copies, so both strings must stay alive and
    // unchanged until the table is finished.
    const QString lowerA = a.toString().toLower();
    const QString lowerB = b.toString().toLower();
    const std::vector<QStringView> x = Tokens(lowerA);
    const std::vector<QStringView> y = Tokens(lowerB);
    const size_t longer = std::max(x.size(), y.size());
    // Neither text has a word or a symbol, so they count as equal; this also avoids dividing by
    // zero below.
    if (longer == 0)
        return 100;
    std::vector<double> row(y.size() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = double(j);
    for (size_t i = 1; i <= x.size(); ++i) {
        double diagonal = row[0];
        row[0] = double(i);
        for (size_t j = 1; j <= y.size(); ++j) {
            const double up = row[j];
            const QStringView u = x[i - 1], v = y[j - 1];
            // Between 0 and 1: a word with no character in common costs a full 1, the same as one
            // insertion or deletion.
            const double replace =
                u == v ? 0.0 : double(CharDistance(u, v)) / double(std::max(u.size(), v.size()));
            row[j] = std::min({up + 1.0, row[j - 1] + 1.0, diagonal + replace});
            diagonal = up;
        }
    }
    // Adding 0.5 before the cast rounds to the nearest percent. In long texts this can reach 100
    // despite a difference: a cost of 0.2 over 50 words is 99.6, which rounds to 100 and is then
    // held at 99 below.
    int percent = int(100.0 * (1.0 - row.back() / double(longer)) + 0.5);
    // The original texts are compared here, not the lower-case ones, so "Open" against "open"
    // gives 99. That keeps 100 for pairs that are equal once normalised.
    if (percent >= 100 && MemoryNormalized(a) != MemoryNormalized(b))
        percent = 99;
    return std::max(percent, 0);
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

std::vector<TLangEditorMemoryUnit> MemoryUnitsOf(const TLangEditorTable &table, const QString &file)
{
    std::vector<TLangEditorMemoryUnit> units;
    for (TLangEditorRowPos pos = table.First(); pos.IsValid(); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        if (row.State != vsValid || row.TranslatedValue.isEmpty() || row.DefaultValue.isEmpty())
            continue;
        // Same Section\Key form as the overload above, so places read alike whichever way a file
        // was fed.
        units.push_back({row.DefaultValue, row.TranslatedValue, file, row.Section + u'\\' + row.Key});
    }
    return units;
}

int MemoryLanguageOf(TBRKIniFile &localization)
{
    // Zero stands for no language: FillFromMemory and FeedFolder both skip such a file.
    return localization.ReadInteger(u"File", u"LangId", 0);
}

// --- TLangEditorMemory -------------------------------------------------------------

namespace {

// FNV-1a over the UTF-16 code units: stable across runs, unlike qHash.
qint64 SourceHash(const QString &normalised)
{
    quint64 hash = 14695981039346656037ull;
    for (QChar c : normalised) {
        // The hash is stored in the database. Changing this loop, or the rules of
        // MemoryNormalized, would leave rows already stored under hashes that lookups no longer
        // compute.
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    // SQLite integers are signed 64-bit, so the same bits are stored as a signed value; only
    // equality matters, not the sign.
    return qint64(hash);
}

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

// An id is a text's position in Sources, and TrigramCounts and Shared are parallel to it, so the
// three must grow together. Texts are never removed, even when their last row leaves the database;
// Fuzzy copes with that when it fetches the translation.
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
            // A counter that was still zero marks the first meeting with this text in the query,
            // so touched lists each id once and untouched texts cost nothing.
            for (quint32 id : *it)
                if (Shared[id]++ == 0)
                    touched.push_back(id);
        }
        std::vector<std::pair<double, quint32>> scored;
        const double queryCount = double(trigrams.size());
        for (quint32 id : touched) {
            // Dice is twice the shared trigrams over the sum of both counts. With 10 trigrams on
            // each side and 4 shared it is 8 / 20 = 0.4, which just passes the threshold below.
            const double dice = 2.0 * Shared[id] / (queryCount + TrigramCounts[id]);
            // Reset before the threshold test, so that rejected texts are cleared too. A counter
            // left over would inflate the next query and keep the text out of its touched list.
            Shared[id] = 0;
            // Below this overlap a text is practically never 70 % similar.
            if (dice >= 0.4)
                scored.emplace_back(dice, id);
        }
        // Only the best entries need to be in order, so a partial sort up to this bound is enough;
        // the bound must not exceed the number scored.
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

} // namespace

struct TLangEditorMemory::TImpl {
    QString Connection;
    QSqlDatabase Db;
    // By language id. References to map elements stay valid when other languages are added, so
    // IndexOf can hand one out.
    std::map<int, TFuzzyIndex> Indexes;

    bool Exec(const QString &statement)
    {
        QSqlQuery query(Db);
        return query.exec(statement);
    }

    // The first call for a language reads all its texts and is slow; later calls only look up the
    // map, and StoreFile adds new texts to an index that already exists.
    TFuzzyIndex &IndexOf(int langId)
    {
        auto found = Indexes.find(langId);
        if (found != Indexes.end())
            return found->second;
        TFuzzyIndex &index = Indexes[langId];
        QSqlQuery query(Db);
        query.setForwardOnly(true);
        // Duplicates are dropped by Add; DISTINCT would make SQLite sort every
        // text in a temporary file first.
        query.prepare(QStringLiteral("SELECT source FROM units WHERE lang = ?"));
        query.addBindValue(langId);
        if (query.exec())
            while (query.next())
                index.Add(query.value(0).toString());
        return index;
    }
};

TLangEditorMemory::TLangEditorMemory(const QString &databaseFile) : m_impl(std::make_unique<TImpl>())
{
    m_impl->Connection = QStringLiteral("oblu-memory-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    m_impl->Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_impl->Connection);
    m_impl->Db.setDatabaseName(databaseFile);
    // Leaves the connection closed and the schema untouched; the public methods test IsOpen and
    // then return empty results.
    if (!m_impl->Db.open())
        return;
    // Write-ahead logging lets another connection read while this one feeds.
    m_impl->Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // With write-ahead logging this skips the sync at each commit. A power cut may lose the latest
    // commits but does not corrupt the database.
    m_impl->Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Reading a large memory (the fuzzy index reads every text once) through
    // the page cache alone would copy every page through the kernel.
    m_impl->Exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
    // A negative value is a size in KiB rather than a number of pages, so this is 32 MiB.
    m_impl->Exec(QStringLiteral("PRAGMA cache_size=-32768"));
    m_impl->Exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS units (lang INTEGER NOT NULL, hash INTEGER NOT NULL, "
                       "source TEXT NOT NULL, target TEXT NOT NULL, file TEXT NOT NULL, "
                       "key TEXT NOT NULL)"));
    // Serves the exact and fuzzy lookups; its leading lang column also helps the queries that
    // filter by language alone.
    m_impl->Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS units_source ON units (lang, hash)"));
    // Serves the DELETE in StoreFile, which would otherwise go through all rows of the language
    // for each file.
    m_impl->Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS units_file ON units (lang, file)"));
}

// Qt wants every QSqlDatabase copy gone before the connection is removed. So the name is copied
// out first, then the impl with its Db is destroyed, and only then is the name released.
TLangEditorMemory::~TLangEditorMemory()
{
    const QString connection = m_impl->Connection;
    m_impl.reset();
    QSqlDatabase::removeDatabase(connection);
}

QString TLangEditorMemory::DefaultFile()
{
    return LangEditorUserDataFolder() + QStringLiteral("memory.sqlite");
}

bool TLangEditorMemory::IsOpen() const
{
    return m_impl->Db.isOpen();
}

void TLangEditorMemory::StoreFile(int langId, const QString &file,
                                  const std::vector<TLangEditorMemoryUnit> &units)
{
    if (!IsOpen())
        return;
    // Delete and inserts share one transaction, so another connection does not see the file half
    // replaced, and the rows are not each committed separately. An empty list of units just
    // removes what the file had stored.
    m_impl->Db.transaction();
    QSqlQuery remove(m_impl->Db);
    remove.prepare(QStringLiteral("DELETE FROM units WHERE lang = ? AND file = ?"));
    remove.addBindValue(langId);
    remove.addBindValue(file);
    remove.exec();
    QSqlQuery insert(m_impl->Db);
    insert.prepare(QStringLiteral(
        "INSERT INTO units (lang, hash, source, target, file, key) VALUES (?, ?, ?, ?, ?, ?)"));
    // Looked up with find, not IndexOf, so that storing never builds an index. A language without
    // one gets these rows from the database at its first fuzzy lookup.
    const auto index = m_impl->Indexes.find(langId);
    for (const TLangEditorMemoryUnit &unit : units) {
        // Only the source is normalised; the translation is kept exactly as written because it is
        // inserted into documents. Sources made up of blanks alone are dropped.
        const QString source = MemoryNormalized(unit.Source);
        if (source.isEmpty() || unit.Target.isEmpty())
            continue;
        insert.bindValue(0, langId);
        insert.bindValue(1, SourceHash(source));
        insert.bindValue(2, source);
        insert.bindValue(3, unit.Target);
        insert.bindValue(4, file);
        insert.bindValue(5, unit.Key);
        insert.exec();
        if (index != m_impl->Indexes.end())
            index->second.Add(source);
    }
    m_impl->Db.commit();
}

std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Exact(int langId, const QString &source)
{
    std::vector<TLangEditorMemoryMatch> matches;
    const QString normalised = MemoryNormalized(source);
    if (!IsOpen() || normalised.isEmpty())
        return matches;
    QSqlQuery query(m_impl->Db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT source, target, file, key FROM units WHERE lang = ? AND hash = ?"));
    query.addBindValue(langId);
    query.addBindValue(SourceHash(normalised));
    if (!query.exec())
        return matches;
    while (query.next()) {
        // Different texts can share a hash, so the text itself decides.
        if (query.value(0).toString() != normalised)
            continue;
        const QString target = query.value(1).toString();
        // Rows with the same translation are merged into one match and each adds a place, so the
        // number of places is the number of uses.
        auto match = std::find_if(matches.begin(), matches.end(),
                                  [&](const TLangEditorMemoryMatch &m) { return m.Target == target; });
        if (match == matches.end())
            match = matches.insert(matches.end(), {normalised, target, 100, {}});
        match->Places << query.value(2).toString() + QStringLiteral(": ") + query.value(3).toString();
    }
    // A stable sort keeps translations with equal use in the order the query returned them.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto &a, const auto &b) { return a.Places.size() > b.Places.size(); });
    return matches;
}

// Works in three steps: trigram overlap picks at most 32 candidates, MemorySimilarity scores them,
// and the database supplies the translation of those that are kept.
std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Fuzzy(int langId, const QString &source,
                                                             int minSimilarity, int limit)
{
    std::vector<TLangEditorMemoryMatch> matches;
    const QString normalised = MemoryNormalized(source);
    if (!IsOpen() || normalised.isEmpty())
        return matches;
    TFuzzyIndex &index = m_impl->IndexOf(langId);
    std::vector<std::pair<int, quint32>> scored;
    for (quint32 id : index.Candidates(normalised, 32)) {
        const QString &candidate = index.Sources[id];
        // The identical text is what Exact reports; skipping it keeps Lookup free of duplicates.
        if (candidate == normalised)
            continue;
        const int similarity = MemorySimilarity(normalised, candidate);
        if (similarity >= minSimilarity)
            scored.emplace_back(similarity, id);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    // Prepared once and bound again for each candidate. The source condition guards against equal
    // hashes, and the grouping leaves only the translation used most often.
    QSqlQuery query(m_impl->Db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT target, COUNT(*) AS uses FROM units WHERE lang = ? AND hash = ? AND "
                                 "source = ? GROUP BY target ORDER BY uses DESC LIMIT 1"));
    for (const auto &[similarity, id] : scored) {
        // Counts matches, not candidates tried, so a text without a translation does not use up a
        // place in the limit.
        if (int(matches.size()) >= limit)
            break;
        const QString &candidate = index.Sources[id];
        query.bindValue(0, langId);
        query.bindValue(1, SourceHash(candidate));
        query.bindValue(2, candidate);
        // A text whose file was fed again without it has no translation left.
        if (query.exec() && query.next())
            matches.push_back({candidate, query.value(0).toString(), similarity, {}});
    }
    return matches;
}

std::vector<TLangEditorMemoryMatch> TLangEditorMemory::Lookup(int langId, const QString &source)
{
    std::vector<TLangEditorMemoryMatch> matches = Exact(langId, source);
    for (TLangEditorMemoryMatch &match : Fuzzy(langId, source))
        matches.push_back(std::move(match));
    return matches;
}

// Counts stored rows, so a text used in three places counts three times.
qsizetype TLangEditorMemory::UnitCount(int langId)
{
    QSqlQuery query(m_impl->Db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM units WHERE lang = ?"));
    query.addBindValue(langId);
    return IsOpen() && query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}

// Collects the rows first and then writes accepted translations to the localization, not to the
// table. The table therefore still shows the old state, and a caller displaying one has to
// populate it again.
qsizetype FillFromMemory(TLangEditorMemory &memory, TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    const int langId = MemoryLanguageOf(localization);
    if (langId == 0)
        return 0;
    TLangEditorTable table;
    TLangEditorTableHelper::Populate(table, localization, QString(), true, tmpl);
    qsizetype filled = 0;
    for (TLangEditorRowPos pos = table.First(); pos.IsValid(); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        if (row.State != vsNotTranslated)
            continue;
        // Only the most used translation is tried; if it fails validation the entry stays
        // untranslated, even when others exist.
        const std::vector<TLangEditorMemoryMatch> exact = memory.Exact(langId, row.DefaultValue);
        if (exact.empty())
            continue;
        // Checked by the row's own rule (the Android rule for Android rows),
        // so what is filled is what the table then shows as valid.
        TLangEditorTableRow candidate = row;
        candidate.TranslatedValue = exact.front().Target;
        TLangEditorTableHelper::Revalidate(candidate);
        if (candidate.State != vsValid)
            continue;
        localization.WriteString(row.Section, row.Key, exact.front().Target);
        ++filled;
    }
    return filled;
}

// --- TLangEditorMemoryService --------------------------------------------------------

TLangEditorMemoryService::TLangEditorMemoryService(const QString &databaseFile)
    : m_thread([this, databaseFile] { Work(databaseFile); })
{
}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. The join then waits for the running task; callbacks of dropped lookups are never
// called.
TLangEditorMemoryService::~TLangEditorMemoryService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    m_thread.join();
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

void TLangEditorMemoryService::Work(QString databaseFile)
{
    // Created here and not in the constructor because a Qt database connection may be used only by
    // the thread that opened it. The thread starts in the initialiser list; m_thread is declared
    // last, so the mutex, queue and flags already exist.
    TLangEditorMemory memory(databaseFile);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        // Tested before the queue is touched, so stopping wins over waiting tasks.
        if (m_stop)
            break;
        std::function<void(TLangEditorMemory &)> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while the task
        // just taken has yet to run.
        m_busy = true;
        // The lock is released while the task runs, so callers can go on posting during a slow
        // import.
        lock.unlock();
        try {
            task(memory);
        } catch (const std::exception &) {
            // A file that cannot be read adds nothing to the memory.
        }
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    // Wakes anyone still in WaitIdle, whose condition also accepts m_stop.
    m_busy = false;
    m_idle.notify_all();
}

void TLangEditorMemoryService::Feed(int langId, const QString &file, std::vector<TLangEditorMemoryUnit> units)
{
    // The units are moved into the task, which owns them until it has run. Feeds go to the back,
    // so of two feeds of one file the later one is stored last and replaces the earlier.
    Post([langId, file,
          units = std::move(units)](TLangEditorMemory &memory) { memory.StoreFile(langId, file, units); },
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
        // For a product key "abc" and a file ending in ".ini" the template is "abc-English.ini" in
        // the same folder.
        const QString templateName = dir.filePath(product + QStringLiteral("-English.") + info.suffix());
        // Skips the template itself, which would otherwise be remembered as a translation of its
        // own text, and files that have no template.
        if (QFileInfo(templateName).absoluteFilePath() == fileName || !QFileInfo::exists(templateName))
            continue;
        // The task keeps the bare format pointer, so the format object has to live until the task
        // has run.
        Post(
            [fileName, templateName, format](TLangEditorMemory &memory) {
                TLangIniFile localization, tmpl;
                format->Import(localization, fileName);
                format->Import(tmpl, templateName);
                const int langId = MemoryLanguageOf(localization);
                if (langId != 0)
                    memory.StoreFile(langId, fileName, MemoryUnitsOf(localization, tmpl, fileName));
            },
            false);
    }
}

void TLangEditorMemoryService::Lookup(int langId, const QString &source, QObject *context,
                                      std::function<void(std::vector<TLangEditorMemoryMatch>)> done,
                                      bool afterFeeds)
{
    // Becomes null when the context is destroyed, so an answer arriving after that is dropped
    // instead of calling into a dead object.
    QPointer<QObject> target(context);
    Post(
        [langId, source, target, done = std::move(done)](TLangEditorMemory &memory) {
            std::vector<TLangEditorMemoryMatch> matches = memory.Lookup(langId, source);
            // Posted to the application object, which outlives the window;
            // the context is checked there, in its own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, done, matches = std::move(matches)]() mutable {
                    if (target)
                        done(std::move(matches));
                },
                Qt::QueuedConnection);
        },
        !afterFeeds);
}

// Blocks the caller until the worker has run the task, which is why the lambda may capture locals
// by reference. It must not be called from a task: the worker would wait for itself.
void TLangEditorMemoryService::Run(const std::function<void(TLangEditorMemory &)> &task)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    Post(
        [&](TLangEditorMemory &memory) {
            // An exception leaving the task would skip the signal below and leave the caller
            // waiting forever. It is swallowed, so a task that can fail has to report that through
            // its own captures.
            try {
                task(memory);
            } catch (...) {
            }
            // Held through the notification: the signal lives on the caller's stack, and the
            // caller cannot leave its wait and destroy it before this lock is released.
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
