#pragma once
// The translation memory: every translated entry the translator has met
// (template text -> translation, per target language, with the file and key
// it came from), kept in an SQLite database in the user's data folder, and
// the lookups that suggest earlier translations for a template text. A team
// shares one memory on a PostgreSQL server instead (a memory's location is
// then a server address, see IsMemoryServerAddress); both answer alike.
//
// Behaviour callers rely on:
// - Texts are compared normalised: blanks trimmed, every run of white space
//   one space. An exact match has the same normalised template text; a fuzzy
//   match is scored by MemorySimilarity and reported from 70 % up.
// - StoreFile replaces everything the memory held from that file for that
//   language, so feeding a file again after a save keeps no stale entries.
// - TLangEditorMemory is used by one thread (its database connection belongs
//   to the thread that created it). TLangEditorMemoryService runs one on a
//   worker thread for the window: feeding never blocks the caller, lookups
//   answer through a queued call to a context object.
// - The fuzzy index of a language is built in memory on its first fuzzy
//   lookup (candidates by length and shared trigrams, then the edit distance
//   on the best few) and follows later stores.
// - A memory that cannot be used says why (Error) instead of answering
//   nothing: a locked one within the busy timeout, a damaged or foreign one
//   before anything is written to it. The service opens a busy memory again
//   for its next task.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TBRKIniFile;
class TLangEditorTable;

// The editor's own per-user data (the memory database, the personal word
// list): $XDG_DATA_HOME/oblu-lang-editor/ (QStandardPaths), or the folder set
// for testing. Ends with "/"; created when missing.
QString LangEditorUserDataFolder();
// An empty folder restores the normal location.
void SetLangEditorUserDataFolderForTesting(const QString &folder);

struct TLangEditorMemoryUnit {
    QString Source; // the template's text
    QString Target; // its translation
    QString File;
    QString Key; // Section\Key
};

// A unit to add to the memory as it is (an imported one), wanted Count
// times: the memory ranks translations by how often they were used.
struct TLangEditorMemoryAddition {
    int LangId = 0;
    TLangEditorMemoryUnit Unit;
    int Count = 1;
};

struct TLangEditorMemoryMatch {
    QString Source;
    QString Target;
    int Similarity = 100; // percent; 100 for exact matches only
    QStringList Places;   // "file: Section\Key" where this translation was used (exact matches)
};

// Trim and collapse white space runs to one space.
QString MemoryNormalized(QStringView text);
// Similarity of two texts in percent: an edit distance over tokens in which
// replacing a word costs the character edit distance between the two words
// relative to the longer one (so "file" -> "files" costs 0.2 of a word), and
// inserting or deleting one costs 1; tags, placeholders, entities, "\n" and
// runs of punctuation are light tokens of a quarter word each;
// 100 * (1 - cost / the larger total weight). Texts of at most three words
// with the same light tokens score at least what the character edit distance
// of their words gives ("Log in" / "Login"). Case and blanks
// count for nothing but keep a non-identical pair below 100.
int MemorySimilarity(QStringView a, QStringView b);

// The translated entries of a localization against its template worth
// remembering: both values non-empty and the entry valid (no links, no
// missing parts or macros).
std::vector<TLangEditorMemoryUnit> MemoryUnitsOf(TBRKIniFile &localization, TBRKIniFile &tmpl,
                                                 const QString &file);
// The units of one file as a window takes them from its table, made whole
// on the memory's worker: the rows' strings are shared, not copied, each
// unit's Key is its key within its section and its File is empty; Sections
// names the section of each run of units (a run ends before End, the next
// starts there).
struct TLangEditorMemoryFeed {
    struct TSection {
        QString Name;
        size_t End = 0;
    };
    std::vector<TLangEditorMemoryUnit> Units;
    std::vector<TSection> Sections;
};
// The same units as MemoryUnitsOf from the rows of a table that holds every
// entry, for TLangEditorMemoryService::Feed.
TLangEditorMemoryFeed MemoryFeedOf(const TLangEditorTable &table);
// The target language of a localization: its "LangId" (0 when not set).
int MemoryLanguageOf(TBRKIniFile &localization);

// What stands between a memory file and its use. Only a Ready memory
// stores; a ReadOnly one still answers lookups (they never write).
enum class TLangEditorMemoryState {
    Ready,
    ReadOnly,    // the file (or its folder) cannot be written, or is marked read-only
    Missing,     // a named file that does not exist: it is not made
    Busy,        // another connection held it locked longer than the busy timeout
    Damaged,     // not an SQLite database, cut short, or its check fails
    Foreign,     // another program's database, or a memory of a later layout
    Failed,      // cannot be opened or made at all (no such folder, no permission)
    Unreachable, // the team server does not answer now; every later call tries again
};

// Whether a missing database file is made: the editor's own file in the
// user's data folder is; a file the user names must exist.
enum class TLangEditorMemoryCreation { CreateMissing, ExistingOnly };

class TLangEditorMemoryEngine;
class TLangEditorMemoryRefeeds;

class TLangEditorMemory {
public:
    // Opens the database file and checks it before anything is written to it:
    // SQLite's quick check, and that it is this editor's memory (marked by
    // its application id and layout version, or an unmarked one of earlier
    // builds that holds just the memory's table). A database that is not is
    // left byte for byte as it was. IsOpen tells whether lookups can be
    // made; Error says why not. A server address (postgresql://... or
    // service=NAME) opens the team's memory on that server instead, made
    // there when missing unless ExistingOnly.
    explicit TLangEditorMemory(const QString &location,
                               TLangEditorMemoryCreation creation = TLangEditorMemoryCreation::CreateMissing);
    ~TLangEditorMemory();
    TLangEditorMemory(const TLangEditorMemory &) = delete;
    TLangEditorMemory &operator=(const TLangEditorMemory &) = delete;

    // memory.sqlite in LangEditorUserDataFolder().
    static QString DefaultFile();
    // How long a statement waits for another connection's lock before the
    // memory says it is busy.
    static constexpr int BusyTimeoutMs = 3000;

    TLangEditorMemoryState State() const;
    bool IsOpen() const; // Ready or ReadOnly
    // Why the last call did not do all it was asked (the reason the memory
    // could not be opened, while it is not); empty after a call that did.
    // Every failed write and lookup sets it: a call never fails silently.
    QString Error() const;

    // False (with Error) when nothing was stored: the file's earlier units
    // are then kept as they were.
    bool StoreFile(int langId, const QString &file, const std::vector<TLangEditorMemoryUnit> &units);
    // While set, a StoreFile that finds the flag true gives up as a failed
    // one does (the local memory looks between its rows; a team server's
    // store is not cut short). Null: never.
    void SetStoreCancel(const std::atomic<bool> *cancel);
    // Exact matches, one per distinct translation, with every place it was
    // used: the one used in the most files first, then the most used.
    std::vector<TLangEditorMemoryMatch> Exact(int langId, const QString &source);
    // Fuzzy matches (below 100 %), best first, at most `limit`, one per
    // distinct template text (its translation ranked as Exact ranks them).
    // The thousand stored texts closest to the source by trigrams are
    // scored, not only the few shown.
    std::vector<TLangEditorMemoryMatch> Fuzzy(int langId, const QString &source, int minSimilarity = 70,
                                              int limit = 8);
    // Exact matches, then fuzzy ones.
    std::vector<TLangEditorMemoryMatch> Lookup(int langId, const QString &source);
    qsizetype UnitCount(int langId);

    // Every unit of every language, ordered by language, template text,
    // translation, file and key. False (with Error) when the memory could not
    // be read to its end; `proc` has then seen only a part.
    bool ForEachUnit(const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc);
    // Adds units beside what the memory holds, all or nothing (false with
    // Error). Of each only the copies the memory lacks are added (a unit of
    // the same language, texts, file and key counts as a copy), so adding
    // the same units again adds nothing. `added` receives the rows added.
    bool AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added = nullptr);

private:
    std::unique_ptr<TLangEditorMemoryEngine> m_engine;
};

struct TLangEditorFillResult {
    qsizetype Filled = 0;
    QString Error; // the memory's error; nothing was filled then
};

// Fills every untranslated entry (translation empty, template text not) that
// has an exact match with its most used translation, when that translation
// validates against the template text. The localization is changed only
// when every lookup worked.
TLangEditorFillResult FillFromMemory(TLangEditorMemory &memory, TBRKIniFile &localization, TBRKIniFile &tmpl);

// A memory on a worker thread of its own. Tasks run in order, lookups ahead
// of waiting feeds; destroying the service stops a feed that is running (see
// CancelFeeds), finishes any other running task and drops the rest.
//
// A feed stores nothing when the file's units are those this service stored
// for that file and language last (a file opened again unchanged), unless
// the memory is a team's, where others store the same files. A feed
// that is cancelled stores nothing either: the memory keeps what it held of
// the file before, never a part of the new units.
class TLangEditorMemoryService {
public:
    explicit TLangEditorMemoryService(
        const QString &databaseFile = TLangEditorMemory::DefaultFile(),
        TLangEditorMemoryCreation creation = TLangEditorMemoryCreation::CreateMissing);
    ~TLangEditorMemoryService();
    TLangEditorMemoryService(const TLangEditorMemoryService &) = delete;
    TLangEditorMemoryService &operator=(const TLangEditorMemoryService &) = delete;

    using TLookupDone = std::function<void(std::vector<TLangEditorMemoryMatch> matches, QString error)>;
    using TProblemHandler = std::function<void(const QString &error)>;

    // Where a feed that stored nothing is told (the memory's Error), in the
    // thread of `context` while it lives; none by default. A feed the team
    // server could not be reached for is stored after the next task that
    // reaches it.
    void SetProblemHandler(QObject *context, TProblemHandler handler);
    // Stores the units of one file (queued).
    void Feed(int langId, const QString &file, std::vector<TLangEditorMemoryUnit> units);
    // Stores the units a window took from its table (queued): they are made
    // whole on the worker a chunk at a time, leaving out those whose key maps
    // to their translation in `leaveOut` (taken fuzzy matches not reviewed).
    void Feed(int langId, const QString &file, TLangEditorMemoryFeed feed, QHash<QString, QString> leaveOut);
    // Cancels the feeds of the file queued or running (a newer feed of the
    // file makes them needless): a running one stops between chunks or, in
    // the local memory, between the rows it stores.
    void CancelFeeds(const QString &file);
    // Reads every localization of a data folder against the template of its
    // product ("<product>-English.<ext>") and stores it (queued, one task per
    // file; the folder is listed at once).
    void FeedFolder(const QString &folder);
    // Looks the text up, ahead of the queued feeds or, with afterFeeds, once
    // they are stored; `done` runs in the thread of `context` unless the
    // context is gone by then, with the memory's error when the lookup could
    // not be made.
    void Lookup(int langId, const QString &source, QObject *context, TLookupDone done,
                bool afterFeeds = false);
    // Runs a task on the memory ahead of the queued feeds and waits for it.
    // The task may change what the memory holds of any file: every file's
    // next feed stores it.
    void Run(const std::function<void(TLangEditorMemory &)> &task);
    // Waits until every queued task has run.
    void WaitIdle();

    // Called on the worker after each chunk of units a feed has made, with
    // the feed's cancel flag; for tests that close in the middle of a feed.
    void SetFeedChunkHookForTesting(std::function<void(const std::atomic<bool> &cancelled)> hook);

private:
    using TCancelFlag = std::shared_ptr<std::atomic<bool>>;

    void Post(std::function<void(TLangEditorMemory &)> task, bool first);
    void Work(const QString &databaseFile, TLangEditorMemoryCreation creation);
    void ReportProblem(const QString &error);
    // A cancel flag for a feed of `file`, listed while its task holds it.
    TCancelFlag StartFeed(const QString &file);
    // Stores the units unless they are the ones stored for the file last or
    // the feed was cancelled; on the worker.
    void Store(TLangEditorMemory &memory, int langId, const QString &file,
               const std::vector<TLangEditorMemoryUnit> &units, const TCancelFlag &cancel);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void(TLangEditorMemory &)>> m_tasks;
    bool m_busy = false;
    bool m_stop = false;
    QPointer<QObject> m_problemContext;
    TProblemHandler m_problemHandler;
    // Feeds the team server was away for (used on the worker thread only).
    std::unique_ptr<TLangEditorMemoryRefeeds> m_refeeds;
    // The feeds not yet done, each with its file.
    std::vector<std::pair<QString, TCancelFlag>> m_openFeeds;
    std::function<void(const std::atomic<bool> &)> m_chunkHook;
    // The print of the units last stored per language and file (the
    // worker's alone); not trusted for a team's memory, which others store
    // the same files in.
    std::map<std::pair<int, QString>, quint64> m_storedPrints;
    bool m_shared;
    std::thread m_thread;
};
