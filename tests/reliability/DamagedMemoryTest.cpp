// Translation memories that cannot be used as they are: cut short, random
// bytes, another program's database, a memory of a later layout, read-only,
// locked by another connection, missing, and a disk that fills up while a
// file is fed. Each is either used as far as is sound or refused with a
// message, and a refused file is left byte for byte as it was, by the
// memory and by `oblu-lang-tool fill` (which then exits 2 and writes
// nothing).
#include "MemoryFiles.h"
#include "TestSupport.h"

#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

using namespace TestSupport;

namespace {

constexpr int kGerman = 1031;

TLangEditorMemoryUnit Unit(const QString &source, const QString &target, const QString &key)
{
    return {source, target, QStringLiteral("earlier.lng"), key};
}

// Another connection that holds a lock on the memory as long as it lives.
class TLockHolder {
public:
    TLockHolder(const QString &file, const QStringList &statements)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    ~TLockHolder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kName);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    TLockHolder(const TLockHolder &) = delete;
    TLockHolder &operator=(const TLockHolder &) = delete;

private:
    static constexpr const char *kName = "damaged-memory-lock";
};

// Byte 18 of the header, the write version, is 2 for a WAL database.
bool InWalMode(const QByteArray &database)
{
    return database.size() > 18 && database.startsWith("SQLite format 3") && database[18] == 2;
}

// The files of a folder with their bytes; without the WAL and shared-memory
// files any reader of a WAL database makes.
QMap<QString, QByteArray> FolderContent(const QString &folder, bool withoutWalReaderFiles = false)
{
    QMap<QString, QByteArray> content;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (withoutWalReaderFiles && (name.endsWith(u"-wal") || name.endsWith(u"-shm")))
            continue;
        content.insert(name, ReadBytes(folder + name));
    }
    return content;
}

const QByteArray kTemplate = "[File]\r\nLangId=1033\r\n[Main]\r\nClose=Close\r\nOpen=Open\r\n";
const QByteArray kGermanFile = "[File]\r\nLangId=1031\r\n[Main]\r\nClose=\r\nOpen=Offen\r\n";

struct TToolResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// oblu-lang-tool fill of a German file against its template, as a pipeline
// runs it; the editor's data folder is one of the test's.
TToolResult Fill(const TempDir &dir, const QStringList &memoryArguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.File(QStringLiteral("home-data")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.Path());
    QStringList arguments{QStringLiteral("fill"), QStringLiteral("Tool-German.lng"),
                          QStringLiteral("--template"), QStringLiteral("Tool-English.lng")};
    process.start(QStringLiteral(OBLU_LANG_TOOL), arguments + memoryArguments);
    TToolResult result;
    if (!process.waitForStarted(60000) || !process.waitForFinished(120000) ||
        process.exitStatus() != QProcess::NormalExit)
        return result;
    result.ExitCode = process.exitCode();
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

struct TDamageCase {
    const char *Name;
    // Makes the memory file (in a folder of its own).
    std::function<void(const QString &file)> Make;
    // What another connection runs and holds while the memory and the tool
    // run: a lock.
    QStringList Lock;
    TLangEditorMemoryState State;
    const char *Message; // part of Error() after opening; empty: none
    const char *OnStore; // part of Error() after a store; empty: it is stored
    bool Answers;        // a lookup finds the translation of "Close"
    bool Unchanged;      // the database file keeps its bytes
    int ToolExit;        // of fill --memory FILE
};

TEST(DamagedMemory, IsRefusedWithItsReasonAndLeftAsItWas)
{
    const QString later = QStringLiteral("PRAGMA user_version=%1").arg(2);
    const TDamageCase cases[] = {
        {"cut in the middle of its pages",
         [](const QString &file) {
             MakeMemory(file);
             const QByteArray whole = ReadBytes(file);
             WriteBytes(file, whole.left(whole.size() / 2));
         },
         {},
         TLangEditorMemoryState::Damaged,
         "is damaged",
         "is damaged",
         false,
         true,
         2},
        {"cut inside the database header",
         [](const QString &file) {
             MakeMemory(file);
             WriteBytes(file, ReadBytes(file).left(60));
         },
         {},
         TLangEditorMemoryState::Damaged,
         "is damaged",
         "is damaged",
         false,
         true,
         2},
        {"random bytes",
         [](const QString &file) { WriteBytes(file, PseudoRandomBytes(8192, 7)); },
         {},
         TLangEditorMemoryState::Damaged,
         "file is not a database",
         "file is not a database",
         false,
         true,
         2},
        {"another program's tables",
         [](const QString &file) {
             Sql(file, {QStringLiteral("CREATE TABLE bookmarks (url TEXT, title TEXT)"),
                        QStringLiteral("INSERT INTO bookmarks VALUES ('https://example.org', 'Example')")});
         },
         {},
         TLangEditorMemoryState::Foreign,
         "is not a translation memory of this editor",
         "is not a translation memory",
         false,
         true,
         2},
        {"another program's table of the memory's name",
         [](const QString &file) {
             Sql(file, {QStringLiteral("CREATE TABLE units (id INTEGER PRIMARY KEY, count INTEGER)")});
         },
         {},
         TLangEditorMemoryState::Foreign,
         "is not a translation memory of this editor",
         "is not a translation memory",
         false,
         true,
         2},
        {"the memory's table in another program's database",
         [](const QString &file) {
             Sql(file,
                 {QStringLiteral("PRAGMA application_id=1234"),
                  QStringLiteral("CREATE TABLE units (lang INTEGER NOT NULL, hash INTEGER NOT NULL, source "
                                 "TEXT NOT NULL, target TEXT NOT NULL, file TEXT NOT NULL, key TEXT NOT "
                                 "NULL)")});
         },
         {},
         TLangEditorMemoryState::Foreign,
         "is not a translation memory of this editor",
         "is not a translation memory",
         false,
         true,
         2},
        {"a memory of a later layout",
         [later](const QString &file) {
             MakeMemory(file);
             Sql(file, {later});
         },
         {},
         TLangEditorMemoryState::Foreign,
         "later version of the editor",
         "later version of the editor",
         false,
         true,
         2},
        {"marked read-only",
         [](const QString &file) {
             MakeMemory(file);
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         {},
         TLangEditorMemoryState::ReadOnly,
         "",
         "is read-only",
         true,
         true,
         0},
        {"locked by another program",
         MakeMemory,
         {QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), QStringLiteral("BEGIN EXCLUSIVE"),
          QStringLiteral("DELETE FROM units WHERE key = 'Messages\\M1'")},
         TLangEditorMemoryState::Busy,
         "is busy",
         "is busy",
         false,
         true,
         2},
        // A writer's lock holds up writes only: lookups read the last
        // committed state beside it.
        {"being written by another program",
         MakeMemory,
         {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("DELETE FROM units WHERE key = 'Messages\\M1'")},
         TLangEditorMemoryState::Ready,
         "",
         "is busy",
         true,
         false,
         0},
        // Earlier builds made the memory without its marks; it is taken up.
        {"a memory of earlier builds",
         [](const QString &file) {
             MakeMemory(file);
             Sql(file, {QStringLiteral("PRAGMA application_id=0"), QStringLiteral("PRAGMA user_version=0")});
         },
         {},
         TLangEditorMemoryState::Ready,
         "",
         "",
         true,
         false,
         0},
        // Marked as this editor's memory, but with tables it never makes.
        {"this editor's memory with a table it never makes",
         [](const QString &file) {
             MakeMemory(file);
             Sql(file, {QStringLiteral("CREATE TABLE notes (text TEXT)")});
         },
         {},
         TLangEditorMemoryState::Damaged,
         "its tables are not the memory's",
         "is damaged",
         false,
         true,
         2},
        // A database without tables would become a memory, which a
        // read-only one cannot.
        {"an empty database marked read-only",
         [](const QString &file) {
             Sql(file, {QStringLiteral("CREATE TABLE t (x)"), QStringLiteral("DROP TABLE t")});
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         {},
         TLangEditorMemoryState::Failed,
         "is empty and read-only",
         "is empty and read-only",
         false,
         true,
         2},
        {"an empty file",
         [](const QString &file) { WriteBytes(file, QByteArray()); },
         {},
         TLangEditorMemoryState::Ready,
         "",
         "",
         false,
         false,
         0},
    };
    for (const TDamageCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const QString folder = dir.File(QStringLiteral("memory/"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("memory.sqlite");
        WriteBytes(dir.File(QStringLiteral("Tool-English.lng")), kTemplate);
        WriteBytes(dir.File(QStringLiteral("Tool-German.lng")), kGermanFile);
        c.Make(file);
        const QMap<QString, QByteArray> before = FolderContent(folder);
        // Held until the tool has run. Nothing of the test may open the file
        // meanwhile: closing any descriptor of it would drop the process's
        // locks.
        auto lock = c.Lock.isEmpty() ? nullptr : std::make_unique<TLockHolder>(file, c.Lock);
        {
            TLangEditorMemory memory(file, TLangEditorMemoryCreation::ExistingOnly);
            EXPECT_EQ(memory.State(), c.State) << memory.Error().toStdString();
            EXPECT_EQ(memory.IsOpen(), *c.Message == '\0');
            if (*c.Message) {
                EXPECT_TRUE(memory.Error().contains(QString::fromUtf8(c.Message)))
                    << memory.Error().toStdString();
            } else {
                EXPECT_EQ(memory.Error(), QString());
            }
            const auto found = memory.Exact(kGerman, QStringLiteral("Close"));
            EXPECT_EQ(found.size(), c.Answers ? 1u : 0u);
            if (!memory.IsOpen()) {
                EXPECT_FALSE(memory.Error().isEmpty()) << "a lookup in a refused memory says why";
            }
            const bool stored = memory.StoreFile(
                kGerman, QStringLiteral("new.lng"),
                {Unit(QStringLiteral("Open"), QStringLiteral("Öffnen"), QStringLiteral("Main\\Open"))});
            EXPECT_EQ(stored, *c.OnStore == '\0') << memory.Error().toStdString();
            if (*c.OnStore) {
                EXPECT_TRUE(memory.Error().contains(QString::fromUtf8(c.OnStore)))
                    << memory.Error().toStdString();
            }
        }
        const TToolResult run = Fill(dir, {QStringLiteral("--memory"), file});
        EXPECT_EQ(run.ExitCode, c.ToolExit) << run.Err.toStdString();
        if (c.ToolExit == 2) {
            EXPECT_TRUE(run.Err.startsWith(QStringLiteral("oblu-lang-tool: fill: ")));
            EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Message))) << run.Err.toStdString();
            EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
            EXPECT_EQ(ReadBytes(dir.File(QStringLiteral("Tool-German.lng"))), kGermanFile)
                << "nothing is written when the memory cannot be searched";
        }
        if (c.ToolExit == 0) {
            // Nothing filled is followed by the reason in parentheses.
            EXPECT_TRUE(
                run.Out.startsWith(QStringLiteral("Tool-German.lng: filled from the translation memory: %1")
                                       .arg(c.Answers ? 1 : 0)))
                << run.Out.toStdString();
            EXPECT_TRUE(run.Out.endsWith(QStringLiteral(", saved to Tool-German.lng\n")))
                << run.Out.toStdString();
        }
        lock.reset();
        // A refused file gets no company either (a journal, or the reader
        // files of a WAL database that SQLite leaves to the next writer).
        if (c.Unchanged) {
            EXPECT_EQ(ReadBytes(file), before.value(QStringLiteral("memory.sqlite")));
        }
        if (*c.Message) {
            EXPECT_EQ(FolderContent(folder, InWalMode(before.value(QStringLiteral("memory.sqlite")))),
                      before);
        }
    }
}

TEST(DamagedMemory, MissingFileIsMadeOnlyAtTheEditorsOwnPlace)
{
    TempDir dir;
    WriteBytes(dir.File(QStringLiteral("Tool-English.lng")), kTemplate);
    WriteBytes(dir.File(QStringLiteral("Tool-German.lng")), kGermanFile);
    const QString named = dir.File(QStringLiteral("named.sqlite"));
    {
        TLangEditorMemory memory(named, TLangEditorMemoryCreation::ExistingOnly);
        EXPECT_EQ(memory.State(), TLangEditorMemoryState::Missing);
        EXPECT_TRUE(memory.Error().contains(QStringLiteral("does not exist")))
            << memory.Error().toStdString();
        EXPECT_FALSE(memory.StoreFile(
            kGerman, QStringLiteral("a.lng"),
            {Unit(QStringLiteral("Open"), QStringLiteral("Öffnen"), QStringLiteral("M\\O"))}));
    }
    EXPECT_FALSE(QFile::exists(named));
    const TToolResult missing = Fill(dir, {QStringLiteral("--memory"), named});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(
        missing.Err,
        QStringLiteral("oblu-lang-tool: fill: The translation memory \"%1\" does not exist.\n").arg(named));
    EXPECT_FALSE(QFile::exists(named));
    EXPECT_EQ(ReadBytes(dir.File(QStringLiteral("Tool-German.lng"))), kGermanFile);

    // Without --memory the editor's own memory is used, and made when it is
    // missing, as the window makes it: new, it fills nothing, and says why.
    const TToolResult own = Fill(dir, {});
    EXPECT_EQ(own.ExitCode, 0) << own.Err.toStdString();
    EXPECT_EQ(own.Out, QStringLiteral("Tool-German.lng: filled from the translation memory: 0 (%1 holds no "
                                      "translations into language %2 yet; the editor remembers the "
                                      "translations of every file it saves), saved to Tool-German.lng\n")
                           .arg(dir.File(QStringLiteral("home-data/oblu-lang-editor/memory.sqlite")))
                           .arg(kGerman));
    const QString ownFile = dir.File(QStringLiteral("home-data/oblu-lang-editor/memory.sqlite"));
    ASSERT_TRUE(QFile::exists(ownFile));
    TLangEditorMemory made(ownFile, TLangEditorMemoryCreation::ExistingOnly);
    EXPECT_EQ(made.State(), TLangEditorMemoryState::Ready) << made.Error().toStdString();
}

// The window's memory runs on a worker: one that was locked when the worker
// opened it is opened again for the next task, so it serves once the other
// program is done; until then every task hears that it is busy.
TEST(DamagedMemory, WorkerOpensALockedMemoryAgainOnceItIsFree)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("memory.sqlite"));
    MakeMemory(file);
    auto lock = std::make_unique<TLockHolder>(
        file, QStringList{QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), QStringLiteral("BEGIN EXCLUSIVE"),
                          QStringLiteral("DELETE FROM units WHERE key = 'Messages\\M1'")});
    TLangEditorMemoryService service(file, TLangEditorMemoryCreation::ExistingOnly);
    QString whileLocked;
    service.Run([&](TLangEditorMemory &memory) {
        memory.Exact(kGerman, QStringLiteral("Close"));
        whileLocked = memory.Error();
    });
    EXPECT_TRUE(whileLocked.contains(QStringLiteral("is busy"))) << whileLocked.toStdString();

    lock.reset();
    std::vector<TLangEditorMemoryMatch> found;
    QString afterwards;
    service.Run([&](TLangEditorMemory &memory) {
        found = memory.Exact(kGerman, QStringLiteral("Close"));
        afterwards = memory.Error();
    });
    EXPECT_EQ(afterwards, QString());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Target, QStringLiteral("Schließen"));
}

// The disk fills up while a file is fed: a file size limit makes the writes
// fail as a full disk does. Nothing of the feed is kept, what the memory
// held of that file stays, and the failure is said.
TEST(DamagedMemory, FeedOnAFullDiskSaysSoAndKeepsWhatWasStored)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("memory.sqlite"));
    TLangEditorMemory memory(file);
    ASSERT_TRUE(memory.StoreFile(
        kGerman, QStringLiteral("a.lng"),
        {Unit(QStringLiteral("Close"), QStringLiteral("Schließen"), QStringLiteral("M\\C"))}));
    std::vector<TLangEditorMemoryUnit> large;
    for (int i = 0; i < 5000; ++i)
        large.push_back(Unit(QStringLiteral("A long text of the product, number %1, to fill pages").arg(i),
                             QStringLiteral("Ein langer Text des Produkts, Nummer %1").arg(i),
                             QStringLiteral("Texts\\T%1").arg(i)));

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool stored = memory.StoreFile(kGerman, QStringLiteral("a.lng"), large);
    const QString error = memory.Error();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(stored);
    EXPECT_TRUE(error.contains(QStringLiteral("could not store the translations"))) << error.toStdString();
    const auto kept = memory.Exact(kGerman, QStringLiteral("Close"));
    ASSERT_EQ(kept.size(), 1u) << "the earlier units of the file are kept";
    EXPECT_EQ(kept[0].Target, QStringLiteral("Schließen"));
    EXPECT_EQ(memory.UnitCount(kGerman), 1);
    EXPECT_TRUE(memory.Error().isEmpty()) << "the memory is usable again";
}

} // namespace

// A page of the memory breaks after it was opened and checked: the fill's
// first lookup works, a later one reads the broken page. The fill returns
// the memory's error and leaves the document as it was, the first entry's
// translation included. Another connection's write makes the memory read
// its pages from the file again, so the broken page is seen, not a copy of
// it kept from the check.
TEST(DamagedMemory, ALookupFailingHalfWayThroughAFillChangesNothing)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("memory.sqlite"));
    {
        // Stored first: the first of the two rows of "Open" is on a page
        // that stays whole.
        TLangEditorMemory memory(file);
        ASSERT_TRUE(memory.StoreFile(
            kGerman, QStringLiteral("early.lng"),
            {Unit(QStringLiteral("Open"), QStringLiteral("Öffnen-zuerst"), QStringLiteral("Main\\Open"))}));
    }
    MakeMemory(file);
    {
        // Stored last: its row is on the last page of the units.
        TLangEditorMemory memory(file);
        ASSERT_TRUE(memory.StoreFile(kGerman, QStringLiteral("later.lng"),
                                     {Unit(QStringLiteral("Open"), QStringLiteral("Aufmachen-zuletzt"),
                                           QStringLiteral("Main\\Open"))}));
    }
    const QByteArray bytes = ReadBytes(file);
    const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    const qsizetype lastRow = bytes.indexOf("Aufmachen-zuletzt");
    const qsizetype firstRow = bytes.indexOf("Schlie\xc3\x9f"
                                             "en");
    ASSERT_GT(lastRow, 0);
    ASSERT_GT(firstRow, 0);
    const qsizetype brokenPage = lastRow / pageSize;
    ASSERT_NE(firstRow / pageSize, brokenPage);
    ASSERT_NE(bytes.indexOf("-zuerst") / pageSize, brokenPage);

    TLangEditorMemory memory(file, TLangEditorMemoryCreation::ExistingOnly);
    ASSERT_EQ(memory.State(), TLangEditorMemoryState::Ready) << memory.Error().toStdString();
    {
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        ASSERT_TRUE(raw.seek(brokenPage * pageSize));
        ASSERT_EQ(raw.write(QByteArray(pageSize, '\xff')), pageSize);
    }
    Sql(file, {QStringLiteral("PRAGMA user_version=1")});

    TLangIniFile tmpl;
    tmpl.LoadFromText(QStringLiteral("[File]\r\nLangId=1033\r\n[Main]\r\nClose=Close\r\nOpen=Open\r\n"));
    TLangIniFile german;
    german.LoadFromText(QStringLiteral("[File]\r\nLangId=1031\r\n[Main]\r\nClose=\r\nOpen=\r\n"));
    german.SetModified(false);
    // The first lookup alone still works.
    ASSERT_EQ(memory.Exact(kGerman, QStringLiteral("Close")).size(), 1u) << memory.Error().toStdString();

    const TLangEditorFillResult result = FillFromMemory(memory, german, tmpl);
    EXPECT_EQ(result.Filled, 0);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("could not be searched"))) << result.Error.toStdString();
    EXPECT_FALSE(german.Modified());
    EXPECT_EQ(german.ReadString(u"Main", u"Close", QStringLiteral("?")), QString());
    EXPECT_EQ(german.ReadString(u"Main", u"Open", QStringLiteral("?")), QString());

    // Nor does a lookup answer with part of what it found: the first row of
    // "Open" without the second, or the exact match of "Close" without the
    // fuzzy ones, whose search reads every text.
    EXPECT_TRUE(memory.Exact(kGerman, QStringLiteral("Open")).empty());
    EXPECT_TRUE(memory.Error().contains(QStringLiteral("could not be searched")))
        << memory.Error().toStdString();
    EXPECT_TRUE(memory.Lookup(kGerman, QStringLiteral("Close")).empty());
    EXPECT_TRUE(memory.Error().contains(QStringLiteral("could not be searched")))
        << memory.Error().toStdString();
}

// A unit the database refuses half-way through a store (here by a trigger
// of the test's own) leaves the memory as it was: the file's earlier units
// stay, and none of the new ones is stored.
TEST(DamagedMemory, AStoreThatFailsHalfWayKeepsWhatTheFileHeld)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("memory.sqlite"));
    TLangEditorMemory memory(file);
    ASSERT_TRUE(memory.StoreFile(
        kGerman, QStringLiteral("a.lng"),
        {Unit(QStringLiteral("Close"), QStringLiteral("Schließen"), QStringLiteral("Main\\Close"))}));
    Sql(file, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON units WHEN NEW.source = 'Refused' "
                              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")});

    EXPECT_FALSE(memory.StoreFile(
        kGerman, QStringLiteral("a.lng"),
        {Unit(QStringLiteral("Open"), QStringLiteral("Öffnen"), QStringLiteral("Main\\Open")),
         Unit(QStringLiteral("Refused"), QStringLiteral("Abgelehnt"), QStringLiteral("Main\\Refused"))}));
    EXPECT_TRUE(memory.Error().contains(QStringLiteral("could not store"))) << memory.Error().toStdString();
    EXPECT_EQ(memory.Exact(kGerman, QStringLiteral("Close")).size(), 1u);
    EXPECT_TRUE(memory.Exact(kGerman, QStringLiteral("Open")).empty());
}
