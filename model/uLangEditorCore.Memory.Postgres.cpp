// The team memory on PostgreSQL. One row per unit and place (language,
// file, key, template text, translation) with its number of uses, so that
// concurrent feeds change counts by upserts instead of adding and removing
// copies; the distinct template texts of each language in a table of their
// own, each filed under its search keys, from which a fuzzy lookup takes its
// candidates.

#include "uLangEditorCore.Memory.Postgres.h"

#include "uLangEditorCore.Memory.Engine.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

// --- addresses -----------------------------------------------------------------------

bool IsMemoryServerAddress(const QString &location)
{
    return location.startsWith(u"postgresql://") || location.startsWith(u"postgres://") ||
           location.startsWith(u"service=");
}

namespace {

QString Decoded(QStringView part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

} // namespace

TMemoryServerAddress ParseMemoryServerAddress(const QString &location)
{
    TMemoryServerAddress address;
    if (location.startsWith(u"service=")) {
        // The name goes to libpq among its connection keywords: nothing but
        // a plain name may reach them.
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        address.Service = location.mid(8);
        if (!name.match(address.Service).hasMatch())
            address.Error = QCoreApplication::translate(
                "TLangEditorMemory", "a service name consists of letters, digits, \"_\", \".\" and \"-\"");
        return address;
    }
    QStringView rest(location);
    rest = rest.mid(rest.indexOf(u"://") + 3);
    QStringView query;
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest = rest.first(mark);
    }
    QStringView authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.first(slash);
        address.Database = Decoded(rest.mid(slash + 1));
    }
    bool password = false;
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QStringView user = authority.first(at);
        password = user.contains(u':');
        address.User = Decoded(user);
        authority = authority.mid(at + 1);
    }
    QStringView port;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        address.Host = Decoded(authority.mid(1, close < 0 ? -1 : close - 1));
        if (close >= 0 && authority.mid(close + 1).startsWith(u':'))
            port = authority.mid(close + 2);
    } else {
        const qsizetype colon = authority.lastIndexOf(u':');
        address.Host = Decoded(colon < 0 ? authority : authority.first(colon));
        if (colon >= 0)
            port = authority.mid(colon + 1);
    }
    QString portText = port.toString();
    for (QStringView parameter : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf(u'=');
        const QStringView name = parameter.first(equals < 0 ? parameter.size() : equals);
        const QString value = equals < 0 ? QString() : Decoded(parameter.mid(equals + 1));
        if (name == u"host")
            address.Host = value;
        else if (name == u"port")
            portText = value;
        else if (name == u"user")
            address.User = value;
        else if (name == u"dbname")
            address.Database = value;
        else if (name == u"password")
            password = true;
        else if (address.Error.isEmpty())
            address.Error = QCoreApplication::translate("TLangEditorMemory",
                                                        "\"%1\" is not a parameter of a team memory address")
                                .arg(name.toString());
    }
    if (password) {
        // A password in an address ends up in settings files, shell histories
        // and process lists.
        address.Error = QCoreApplication::translate(
            "TLangEditorMemory",
            "it holds a password; the password belongs in ~/.pgpass or the libpq service file");
        return address;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        address.Port = portText.toInt(&ok);
        if (!ok || address.Port < 1 || address.Port > 65535) {
            address.Port = 0;
            address.Error =
                QCoreApplication::translate("TLangEditorMemory", "the port must be a number from 1 to 65535");
        }
    }
    return address;
}

QString TMemoryServerAddress::Text() const
{
    if (!Service.isEmpty())
        return QStringLiteral("service=") + Service;
    QString text = QStringLiteral("postgresql://");
    if (!User.isEmpty())
        text += QString::fromUtf8(QUrl::toPercentEncoding(User)) + u'@';
    text += QString::fromUtf8(QUrl::toPercentEncoding(Host));
    if (Port > 0)
        text += u':' + QString::number(Port);
    if (!Database.isEmpty())
        text += u'/' + QString::fromUtf8(QUrl::toPercentEncoding(Database));
    return text;
}

QSqlDatabase AddMemoryServerConnection(const TMemoryServerAddress &address, const QString &connection,
                                       QString *error)
{
    if (!address.Error.isEmpty()) {
        *error =
            QCoreApplication::translate("TLangEditorMemory", "The team memory address cannot be used: %1.")
                .arg(address.Error);
        return {};
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *error = QCoreApplication::translate("TLangEditorMemory",
                                             "The team memory %1 needs Qt's PostgreSQL driver (the "
                                             "package libqt6sql6-psql), which is not installed.")
                     .arg(address.Text());
        return {};
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    // A server that does not answer must not hold the editor's memory
    // thread for long; libpq's own default is to wait for ever.
    QString options = QStringLiteral("connect_timeout=5");
    if (!address.Service.isEmpty()) {
        options += QStringLiteral(";service=") + address.Service;
    } else {
        db.setHostName(address.Host);
        if (address.Port > 0)
            db.setPort(address.Port);
        db.setDatabaseName(address.Database);
        db.setUserName(address.User);
    }
    db.setConnectOptions(options);
    return db;
}

// --- the engine ------------------------------------------------------------------------

namespace {

QAtomicInteger<int> connectionCounter;

constexpr int kSchemaVersion = 2;
// The advisory lock under which one editor makes or upgrades the tables
// while others wait ("OBLM").
constexpr qint64 kSchemaLock = 0x4F424C4D;
// Rows per INSERT: one round trip for many rows, far below the server's
// limit of bound values per statement.
constexpr int kRowsPerStatement = 500;
// A transaction that lost a deadlock or a serialisation to another editor's
// is run again this often before the call fails.
constexpr int kAttempts = 5;

// Search keys per INSERT.
constexpr size_t kKeysPerStatement = 20000;

// How many texts of one search key a fuzzy lookup reads at most: all of a
// rare key, the newest of a common word's.
constexpr int kTextsPerKey = 10000;

// Numbers as one bound value: PostgreSQL's text of an array.
QString NumberArray(const std::vector<qint64> &numbers)
{
    QString text = QStringLiteral("{");
    for (qint64 number : numbers) {
        if (text.size() > 1)
            text += u',';
        text += QString::number(number);
    }
    return text + u'}';
}

// From how many units a feed may have changed the table of texts enough for
// the server's planner to need its figures anew.
constexpr size_t kRecountedFeed = 10000;

const char *const kNotSearched =
    QT_TRANSLATE_NOOP("TLangEditorMemory", "The translation memory \"%1\" could not be searched: %2");
const char *const kNotStored = QT_TRANSLATE_NOOP(
    "TLangEditorMemory", "The translation memory \"%1\" could not store the translations: %2");
const char *const kNotAdded = QT_TRANSLATE_NOOP(
    "TLangEditorMemory", "The translation memory \"%1\" could not add the translations: %2");

// The server's message on one line: libpq breaks its own with a hint on a
// line of its own, which a status bar or a log line cannot show.
QString ServerText(const QSqlError &error)
{
    const QString text = error.databaseText().simplified();
    return text.isEmpty() ? error.text().simplified() : text;
}

// The columns of the unique index of a unit: texts of any length enter it
// through their digests.
const QString kUnitConflict = QStringLiteral("(lang, md5(file), md5(key), hash, md5(source), md5(target))");

// A unit's row as the statements bind it.
struct TRow {
    int Lang = 0;
    qint64 Hash = 0;
    QString Source;
    QString Target;
    QString File;
    QString Key;
    qint64 Uses = 0;

    auto Order() const { return std::tie(Lang, Hash, Source, Target, File, Key); }
};

class TPostgresMemoryEngine final : public TLangEditorMemoryEngine {
public:
    TPostgresMemoryEngine(const QString &location, TLangEditorMemoryCreation creation)
        : m_address(ParseMemoryServerAddress(location)), m_creation(creation)
    {
        m_name = m_address.Text();
        m_connection = QStringLiteral("oblu-team-memory-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        QString error;
        m_db = AddMemoryServerConnection(m_address, m_connection, &error);
        if (!m_db.isValid()) {
            m_connection.clear();
            Refuse(TLangEditorMemoryState::Failed, error);
            return;
        }
        Connect();
    }

    ~TPostgresMemoryEngine() override
    {
        if (m_connection.isEmpty())
            return;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }

    TPostgresMemoryEngine(const TPostgresMemoryEngine &) = delete;
    TPostgresMemoryEngine &operator=(const TPostgresMemoryEngine &) = delete;

    TLangEditorMemoryState State() const override { return m_state; }
    QString Error() const override { return m_error; }

    bool StoreFile(int langId, const QString &file, const std::vector<TLangEditorMemoryUnit> &units) override
    {
        if (!Begin())
            return false;
        // One row per place and texts, its uses counted (a file may hold
        // the same text and translation under one key twice).
        std::map<std::tuple<qint64, QString, QString, QString>, qint64> counted;
        for (const TLangEditorMemoryUnit &unit : units) {
            const QString source = MemoryNormalized(unit.Source);
            if (source.isEmpty() || unit.Target.isEmpty())
                continue;
            ++counted[{MemorySourceHash(source), source, unit.Target,
                       unit.Key.isNull() ? QStringLiteral("") : unit.Key}];
        }
        std::vector<TRow> rows;
        rows.reserve(counted.size());
        for (const auto &[texts, uses] : counted) {
            const auto &[hash, source, target, key] = texts;
            rows.push_back({langId, hash, source, target, file, key, uses});
        }
        const qint64 fileLock = MemorySourceHash(file);
        const bool stored = InTransaction(kNotStored, [&](QSqlError &failure) {
            // Two feeds of the same file at once would each delete what was
            // there before and both insert: the file's lock makes the second
            // wait for the first and then replace its units.
            QSqlQuery lock(m_db);
            lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"));
            lock.addBindValue(langId);
            lock.addBindValue(int(quint32(quint64(fileLock) & 0xFFFFFFFFu)));
            QSqlQuery remove(m_db);
            remove.prepare(QStringLiteral(
                "DELETE FROM oblu_memory_units WHERE lang = ? AND md5(file) = md5(?) AND file = ?"));
            remove.addBindValue(langId);
            remove.addBindValue(file);
            remove.addBindValue(file);
            if (!lock.exec() || !remove.exec()) {
                failure = lock.lastError().isValid() ? lock.lastError() : remove.lastError();
                return;
            }
            if (InsertUnits(rows, QString(), failure))
                InsertSources(rows, failure);
        });
        if (stored)
            RecountTexts(rows.size());
        return stored;
    }

    std::vector<TLangEditorMemoryMatch> Exact(int langId, const QString &source) override
    {
        std::vector<TLangEditorMemoryMatch> matches;
        if (!Begin())
            return matches;
        const QString normalised = MemoryNormalized(source);
        if (normalised.isEmpty())
            return matches;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT target, file, key, uses FROM oblu_memory_units WHERE lang = ? AND "
                           "hash = ? AND source = ? ORDER BY id"));
        query.addBindValue(langId);
        query.addBindValue(MemorySourceHash(normalised));
        query.addBindValue(normalised);
        if (!query.exec()) {
            Fail(kNotSearched, query.lastError());
            return matches;
        }
        QHash<QString, QSet<QString>> files;
        while (query.next()) {
            const QString target = query.value(0).toString();
            auto match = std::find_if(matches.begin(), matches.end(),
                                      [&](const TLangEditorMemoryMatch &m) { return m.Target == target; });
            if (match == matches.end())
                match = matches.insert(matches.end(), {normalised, target, 100, {}});
            // A place used several times is named that many times, as the
            // local memory names each of its copies.
            const QString place =
                query.value(1).toString() + QStringLiteral(": ") + query.value(2).toString();
            for (qint64 use = query.value(3).toLongLong(); use > 0; --use)
                match->Places << place;
            files[target].insert(query.value(1).toString());
        }
        if (query.lastError().isValid()) {
            Fail(kNotSearched, query.lastError());
            return {};
        }
        MemoryRankTranslations(matches, files);
        return matches;
    }

    std::vector<TLangEditorMemoryMatch> Fuzzy(int langId, const QString &source, int minSimilarity,
                                              int limit) override
    {
        std::vector<TLangEditorMemoryMatch> matches;
        if (!Begin())
            return matches;
        const QString normalised = MemoryNormalized(source);
        if (normalised.isEmpty())
            return matches;
        // The texts filed under most of the keys the source asks for, those
        // of a length nearest the source's first, then the newest. A key
        // that stands for very many texts (a common word) brings only the
        // newest of them: the rarer keys of the source choose among the rest.
        QSqlQuery candidates(m_db);
        candidates.setForwardOnly(true);
        // The limits are written into the statement: with bound ones the
        // server plans for any number of rows.
        candidates.prepare(
            QStringLiteral(
                "SELECT s.source FROM (SELECT k.text, SUM(asked.weight) AS shared, MIN(ABS(k.size - ?)) AS "
                "apart FROM unnest(CAST(? AS bigint[]), CAST(? AS integer[])) AS asked(key, weight) CROSS "
                "JOIN LATERAL (SELECT text, size FROM "
                "oblu_memory_keys WHERE lang = ? AND key = asked.key ORDER BY text DESC LIMIT %1) k GROUP BY "
                "k.text ORDER BY shared DESC, apart, k.text DESC LIMIT %2) best JOIN oblu_memory_sources s "
                "ON s.id = best.text ORDER BY best.shared DESC, best.apart, best.text DESC")
                .arg(kTextsPerKey)
                .arg(kMemoryFuzzyCandidates));
        candidates.addBindValue(int(normalised.size()));
        std::vector<qint64> keys;
        std::vector<qint64> weights;
        for (const auto &[key, weight] : MemoryLookupKeys(normalised)) {
            keys.push_back(key);
            weights.push_back(weight);
        }
        candidates.addBindValue(NumberArray(keys));
        candidates.addBindValue(NumberArray(weights));
        candidates.addBindValue(langId);
        if (!candidates.exec()) {
            Fail(kNotSearched, candidates.lastError());
            return matches;
        }
        std::vector<QString> texts;
        while (candidates.next())
            texts.push_back(candidates.value(0).toString());
        if (candidates.lastError().isValid()) {
            Fail(kNotSearched, candidates.lastError());
            return matches;
        }
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The translation most files agree on, then the most used (as Exact ranks).
        query.prepare(QStringLiteral(
            "SELECT target, COUNT(DISTINCT file) AS files, SUM(uses) AS total FROM oblu_memory_units WHERE "
            "lang = ? AND hash = ? AND source = ? GROUP BY target ORDER BY files DESC, total DESC, target "
            "COLLATE \"C\" LIMIT 1"));
        for (const auto &[similarity, candidate] : MemoryScoreCandidates(normalised, texts, minSimilarity)) {
            if (int(matches.size()) >= limit)
                break;
            query.bindValue(0, langId);
            query.bindValue(1, MemorySourceHash(candidate));
            query.bindValue(2, candidate);
            if (!query.exec()) {
                Fail(kNotSearched, query.lastError());
                return {};
            }
            // A text whose files were all fed again without it has no
            // translation left.
            if (query.next())
                matches.push_back({candidate, query.value(0).toString(), similarity, {}});
        }
        return matches;
    }

    qsizetype UnitCount(int langId) override
    {
        if (!Begin())
            return 0;
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT COALESCE(SUM(uses), 0) FROM oblu_memory_units WHERE lang = ?"));
        query.addBindValue(langId);
        if (query.exec() && query.next())
            return query.value(0).toLongLong();
        Fail(kNotSearched, query.lastError());
        return 0;
    }

    bool ForEachUnit(const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc) override
    {
        if (!Begin())
            return false;
        QSqlQuery query(m_db);
        // Forward only: no row is kept for going back.
        query.setForwardOnly(true);
        // In the order of the texts' characters, as the local memory gives them.
        if (!query.exec(QStringLiteral(
                "SELECT lang, source, target, file, key, uses FROM oblu_memory_units ORDER BY lang, source "
                "COLLATE \"C\", target COLLATE \"C\", file COLLATE \"C\", key COLLATE \"C\""))) {
            return Fail(kNotSearched, query.lastError());
        }
        TLangEditorMemoryUnit unit;
        while (query.next()) {
            unit.Source = query.value(1).toString();
            unit.Target = query.value(2).toString();
            unit.File = query.value(3).toString();
            unit.Key = query.value(4).toString();
            for (qint64 use = query.value(5).toLongLong(); use > 0; --use)
                proc(query.value(0).toInt(), unit);
        }
        if (query.lastError().isValid())
            return Fail(kNotSearched, query.lastError());
        return true;
    }

    bool AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added) override
    {
        if (added)
            *added = 0;
        if (!Begin())
            return false;
        // Each unit wanted as often as its largest count asks; the rows in
        // one order for every editor, so that two imports at once wait for
        // each other instead of deadlocking.
        std::map<std::tuple<int, qint64, QString, QString, QString, QString>, qint64> wanted;
        for (const TLangEditorMemoryAddition &addition : units) {
            const QString source = MemoryNormalized(addition.Unit.Source);
            if (source.isEmpty() || addition.Unit.Target.isEmpty() || addition.Count <= 0)
                continue;
            qint64 &count = wanted[{addition.LangId, MemorySourceHash(source), source, addition.Unit.Target,
                                    addition.Unit.File.isNull() ? QStringLiteral("") : addition.Unit.File,
                                    addition.Unit.Key.isNull() ? QStringLiteral("") : addition.Unit.Key}];
            count = std::max<qint64>(count, addition.Count);
        }
        std::vector<TRow> rows;
        for (const auto &[texts, count] : wanted) {
            const auto &[lang, hash, source, target, file, key] = texts;
            rows.push_back({lang, hash, source, target, file, key, count});
        }
        qsizetype rowsAdded = 0;
        const bool done = InTransaction(kNotAdded, [&](QSqlError &failure) {
            rowsAdded = 0;
            // Only the uses a unit lacks are added: the units there already
            // are read and locked a batch per statement, in the rows' order.
            std::vector<qint64> held(rows.size(), 0);
            const bool read = InsertBatches(
                QStringLiteral("SELECT given.n, u.uses FROM oblu_memory_units u JOIN (VALUES "),
                QStringLiteral("(CAST(? AS integer), CAST(? AS integer), CAST(? AS bigint), CAST(? AS text), "
                               "CAST(? AS text), CAST(? AS text), CAST(? AS text))"),
                QStringLiteral(") AS given(n, lang, hash, source, target, file, key) ON u.lang = given.lang "
                               "AND md5(u.file) = md5(given.file) AND md5(u.key) = md5(given.key) AND u.hash "
                               "= given.hash AND md5(u.source) = md5(given.source) AND md5(u.target) = "
                               "md5(given.target) ORDER BY given.n FOR UPDATE OF u"),
                rows.size(),
                [&](QSqlQuery &query, size_t i) {
                    query.addBindValue(int(i));
                    query.addBindValue(rows[i].Lang);
                    query.addBindValue(rows[i].Hash);
                    query.addBindValue(rows[i].Source);
                    query.addBindValue(rows[i].Target);
                    query.addBindValue(rows[i].File);
                    query.addBindValue(rows[i].Key);
                },
                failure,
                [&](QSqlQuery &query) {
                    while (query.next())
                        held[size_t(query.value(0).toInt())] = query.value(1).toLongLong();
                });
            if (!read)
                return;
            std::vector<TRow> missing;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (held[i] < rows[i].Uses) {
                    missing.push_back(rows[i]);
                    rowsAdded += qsizetype(rows[i].Uses - held[i]);
                }
            }
            if (InsertUnits(
                    missing,
                    QStringLiteral(" ON CONFLICT %1 DO UPDATE SET uses = GREATEST(oblu_memory_units.uses, "
                                   "EXCLUDED.uses)")
                        .arg(kUnitConflict),
                    failure))
                InsertSources(missing, failure);
        });
        if (done && added)
            *added = rowsAdded;
        if (done)
            RecountTexts(rows.size());
        return done;
    }

private:
    void Refuse(TLangEditorMemoryState state, const QString &message)
    {
        m_state = state;
        m_openError = message;
        m_error = message;
        if (m_db.isOpen())
            m_db.close();
    }

    QString Unreachable(const QSqlError &error) const
    {
        return QCoreApplication::translate("TLangEditorMemory", "The team memory %1 cannot be reached: %2")
            .arg(m_name, ServerText(error));
    }

    // Opens the connection and makes sure the memory's tables are there, of
    // a version this editor knows.
    void Connect()
    {
        if (!m_db.open()) {
            Refuse(TLangEditorMemoryState::Unreachable, Unreachable(m_db.lastError()));
            return;
        }
        QString problem;
        TLangEditorMemoryState refused = TLangEditorMemoryState::Failed;
        QSqlError failure;
        const auto exec = [&](const QString &statement, const QVariantList &values = {}) {
            QSqlQuery query(m_db);
            // The server prepares no statements that make tables: those
            // without values are sent as they are.
            bool done = false;
            if (values.isEmpty()) {
                done = query.exec(statement);
            } else {
                query.prepare(statement);
                for (const QVariant &value : values)
                    query.addBindValue(value);
                done = query.exec();
            }
            if (!done) {
                failure = query.lastError();
                return std::optional<QVariant>();
            }
            return std::optional<QVariant>(query.next() ? query.value(0) : QVariant());
        };
        if (!m_db.transaction()) {
            Lost(m_db.lastError());
            return;
        }
        std::optional<QVariant> exists;
        std::optional<QVariant> version;
        bool upgraded = false;
        const bool looked =
            exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kSchemaLock}) &&
            (exists = exec(QStringLiteral("SELECT to_regclass('oblu_memory_schema') IS NOT NULL")));
        if (looked && exists->toBool())
            version = exec(QStringLiteral("SELECT MAX(version) FROM oblu_memory_schema"));
        if (looked && version && version->toInt() > kSchemaVersion) {
            refused = TLangEditorMemoryState::Foreign;
            problem =
                QCoreApplication::translate(
                    "TLangEditorMemory",
                    "The team memory %1 was written by a later version of the editor; it is left as it is.")
                    .arg(m_name);
        } else if (looked && !exists->toBool() && m_creation == TLangEditorMemoryCreation::ExistingOnly) {
            refused = TLangEditorMemoryState::Missing;
            problem = QCoreApplication::translate("TLangEditorMemory",
                                                  "The team memory %1 holds no translation memory yet.")
                          .arg(m_name);
        } else if (looked) {
            // A new memory is made as the first layout was and then
            // upgraded like any memory of that layout: one way to the
            // tables of today for both.
            const QString first[] = {
                QStringLiteral("CREATE TABLE oblu_memory_schema (version integer NOT NULL)"),
                QStringLiteral("CREATE TABLE oblu_memory_units (id bigserial PRIMARY KEY, lang integer NOT "
                               "NULL, hash bigint NOT NULL, source text NOT NULL, target text NOT NULL, file "
                               "text NOT NULL, key text NOT NULL, uses bigint NOT NULL CHECK (uses > 0))"),
                QStringLiteral("CREATE UNIQUE INDEX oblu_memory_units_unit ON oblu_memory_units ") +
                    kUnitConflict,
                QStringLiteral("CREATE INDEX oblu_memory_units_source ON oblu_memory_units (lang, hash)"),
                QStringLiteral("CREATE TABLE oblu_memory_sources (lang integer NOT NULL, hash bigint NOT "
                               "NULL, source text NOT NULL)"),
                QStringLiteral("CREATE UNIQUE INDEX oblu_memory_sources_text ON oblu_memory_sources (lang, "
                               "hash, md5(source))"),
                QStringLiteral("INSERT INTO oblu_memory_schema (version) VALUES (1)"),
            };
            bool made = true;
            if (!exists->toBool()) {
                for (const QString &statement : first)
                    made = made && exec(statement);
            }
            upgraded = made && (!exists->toBool() || version->toInt() < 2);
            if (upgraded)
                made = UpgradeToKeys(failure);
            if (!made)
                problem =
                    QCoreApplication::translate("TLangEditorMemory", "The team memory %1 cannot be made: %2")
                        .arg(m_name, ServerText(failure));
        }
        if (problem.isEmpty() && !failure.isValid() && !m_db.commit())
            failure = m_db.lastError();
        if (problem.isEmpty() && failure.isValid())
            problem =
                QCoreApplication::translate("TLangEditorMemory", "The team memory %1 cannot be opened: %2")
                    .arg(m_name, ServerText(failure));
        if (!problem.isEmpty()) {
            m_db.rollback();
            if (failure.isValid() && !Alive()) {
                Lost(failure);
                return;
            }
            Refuse(refused, problem);
            return;
        }
        // The keys' index answers from the index alone only for what the
        // server has marked as seen by all: a memory just upgraded would read
        // every key's rows from the table (seconds per lookup for millions)
        // until its upkeep came by. Only speed is at stake: a role that does
        // not own the table is only warned.
        if (upgraded)
            QSqlQuery(m_db).exec(QStringLiteral("VACUUM (ANALYZE) oblu_memory_keys"));
        m_state = TLangEditorMemoryState::Ready;
        m_openError.clear();
        m_error.clear();
    }

    // Starts a call: a memory whose server was lost connects again first.
    bool Begin()
    {
        if (m_state == TLangEditorMemoryState::Unreachable)
            Connect();
        m_error = m_openError;
        return m_state == TLangEditorMemoryState::Ready;
    }

    bool Alive()
    {
        if (!m_db.isOpen())
            return false;
        QSqlQuery probe(m_db);
        return probe.exec(QStringLiteral("SELECT 1"));
    }

    void Lost(const QSqlError &error) { Refuse(TLangEditorMemoryState::Unreachable, Unreachable(error)); }

    // A statement failed: the server may be gone (the memory then tries
    // again at its next call), or it refused this one statement.
    bool Fail(const char *what, const QSqlError &error)
    {
        if (!Alive()) {
            Lost(error);
            return false;
        }
        m_error = QCoreApplication::translate("TLangEditorMemory", what).arg(m_name, ServerText(error));
        return false;
    }

    // Runs `body` in a transaction, again when the server chose it as the
    // loser of a deadlock or a serialisation; false (with Error) when it
    // failed.
    template <typename TBody> bool InTransaction(const char *what, TBody body)
    {
        for (int attempt = 1;; ++attempt) {
            if (!m_db.transaction())
                return Fail(what, m_db.lastError());
            QSqlError failure;
            body(failure);
            if (!failure.isValid() && !m_db.commit())
                failure = m_db.lastError();
            if (!failure.isValid()) {
                m_error.clear();
                return true;
            }
            m_db.rollback();
            const QString state = failure.nativeErrorCode();
            if ((state == u"40P01" || state == u"40001") && attempt < kAttempts)
                continue;
            return Fail(what, failure);
        }
    }

    // A feed bigger than the server believes the table of texts to be (the
    // first feed, a memory copied to the server) leaves its planner with the
    // figures of nearly empty tables: a fuzzy lookup then reads and sorts
    // every search key of the language instead of walking their index, until
    // the server's own upkeep counts the tables a minute or so later.
    // Counting at once costs a sample of each (well under a second).
    void RecountTexts(size_t fed)
    {
        if (fed < kRecountedFeed)
            return;
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = "
                                       "'oblu_memory_sources'::regclass")) ||
            !query.next() || query.value(0).toDouble() >= double(fed))
            return;
        // The figures only speed lookups up: the stored units stay stored
        // where they cannot be had (a role that does not own the table is
        // only warned).
        query.exec(QStringLiteral("ANALYZE oblu_memory_sources, oblu_memory_keys"));
    }

    // The second layout: each text has a number, and the table of search
    // keys (see MemoryFilingKeys) chooses the candidates of a fuzzy lookup
    // instead of a trigram index, whose nearest-neighbour search walked
    // nearly the whole index of a large memory (texts of every language
    // among them) for the thousand candidates. The keys of the texts already
    // there are filed before the index is made (faster than keeping it up).
    bool UpgradeToKeys(QSqlError &failure)
    {
        const QString before[] = {
            QStringLiteral("ALTER TABLE oblu_memory_sources ADD COLUMN id bigserial PRIMARY KEY"),
            // Feeds only add keys: the server's upkeep comes by after each
            // hundredth more rather than each fifth, so that a lookup reads
            // the newest keys from the index alone soon after their feed.
            QStringLiteral("CREATE TABLE oblu_memory_keys (lang integer NOT NULL, key bigint NOT NULL, text "
                           "bigint NOT NULL, size integer NOT NULL) WITH "
                           "(autovacuum_vacuum_insert_scale_factor = 0.01)"),
        };
        for (const QString &statement : before) {
            QSqlQuery query(m_db);
            if (!query.exec(statement)) {
                failure = query.lastError();
                return false;
            }
        }
        QSqlQuery page(m_db);
        page.setForwardOnly(true);
        page.prepare(QStringLiteral(
            "SELECT id, lang, source FROM oblu_memory_sources WHERE id > ? ORDER BY id LIMIT 20000"));
        for (qint64 last = 0;;) {
            page.bindValue(0, last);
            if (!page.exec()) {
                failure = page.lastError();
                return false;
            }
            std::vector<TKeyRow> keys;
            while (page.next()) {
                last = page.value(0).toLongLong();
                AddKeys(keys, page.value(1).toInt(), last, page.value(2).toString());
            }
            page.finish();
            if (keys.empty())
                break;
            if (!InsertKeys(keys, failure))
                return false;
        }
        const QString after[] = {
            QStringLiteral("CREATE UNIQUE INDEX oblu_memory_keys_key ON oblu_memory_keys (lang, key, text) "
                           "INCLUDE (size)"),
            QStringLiteral("DROP INDEX IF EXISTS oblu_memory_sources_trigrams"),
            // The planner's figures of the new table, as after a big feed.
            QStringLiteral("ANALYZE oblu_memory_sources, oblu_memory_keys"),
            QStringLiteral("INSERT INTO oblu_memory_schema (version) VALUES (2)"),
        };
        for (const QString &statement : after) {
            QSqlQuery query(m_db);
            if (!query.exec(statement)) {
                failure = query.lastError();
                return false;
            }
        }
        return true;
    }

    struct TKeyRow {
        int Lang = 0;
        qint64 Key = 0;
        qint64 Text = 0;
        int Size = 0;
    };

    static void AddKeys(std::vector<TKeyRow> &keys, int lang, qint64 text, const QString &source)
    {
        for (qint64 key : MemoryFilingKeys(source))
            keys.push_back({lang, key, text, int(source.size())});
    }

    // The keys go as arrays, many thousands per statement: a key's row is
    // small, and parsing rows of bound values would cost more than storing
    // them.
    bool InsertKeys(std::vector<TKeyRow> keys, QSqlError &failure)
    {
        // In the order of their index: the server then adds each page's
        // keys at once instead of visiting pages all over the index.
        std::sort(keys.begin(), keys.end(), [](const TKeyRow &a, const TKeyRow &b) {
            return std::tie(a.Lang, a.Key, a.Text) < std::tie(b.Lang, b.Key, b.Text);
        });
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral(
            "INSERT INTO oblu_memory_keys (lang, key, text, size) SELECT * FROM unnest(CAST(? AS integer[]), "
            "CAST(? AS bigint[]), CAST(? AS bigint[]), CAST(? AS integer[]))"));
        for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
            const size_t last = std::min(keys.size(), first + kKeysPerStatement);
            std::vector<qint64> columns[4];
            for (size_t i = first; i < last; ++i) {
                columns[0].push_back(keys[i].Lang);
                columns[1].push_back(keys[i].Key);
                columns[2].push_back(keys[i].Text);
                columns[3].push_back(keys[i].Size);
            }
            for (int column = 0; column < 4; ++column)
                query.bindValue(column, NumberArray(columns[column]));
            if (!query.exec()) {
                failure = query.lastError();
                return false;
            }
        }
        return true;
    }

    // Inserts the rows, many per statement; `tail` follows each statement.
    bool InsertUnits(const std::vector<TRow> &rows, const QString &tail, QSqlError &failure)
    {
        return InsertBatches(
            QStringLiteral(
                "INSERT INTO oblu_memory_units (lang, hash, source, target, file, key, uses) VALUES "),
            Placeholders(7), tail, rows.size(),
            [&](QSqlQuery &query, size_t i) {
                const TRow &row = rows[i];
                query.addBindValue(row.Lang);
                query.addBindValue(row.Hash);
                query.addBindValue(row.Source);
                query.addBindValue(row.Target);
                query.addBindValue(row.File);
                query.addBindValue(row.Key);
                query.addBindValue(row.Uses);
            },
            failure);
    }

    // The rows' distinct template texts for the fuzzy lookup, in one order
    // (by language, hash and text) for every editor, so that concurrent
    // feeds of the same new text wait for each other in turn.
    bool InsertSources(std::vector<TRow> rows, QSqlError &failure)
    {
        std::sort(rows.begin(), rows.end(),
                  [](const TRow &a, const TRow &b) { return a.Order() < b.Order(); });
        rows.erase(std::unique(rows.begin(), rows.end(),
                               [](const TRow &a, const TRow &b) {
                                   return a.Lang == b.Lang && a.Hash == b.Hash && a.Source == b.Source;
                               }),
                   rows.end());
        // Only the texts new to the memory get search keys: the others have
        // theirs (a feed of the same new text at once waits for this one and
        // then finds it there).
        std::vector<TKeyRow> keys;
        return InsertBatches(
                   QStringLiteral("INSERT INTO oblu_memory_sources (lang, hash, source) VALUES "),
                   Placeholders(3),
                   QStringLiteral(
                       " ON CONFLICT (lang, hash, md5(source)) DO NOTHING RETURNING id, lang, source"),
                   rows.size(),
                   [&](QSqlQuery &query, size_t i) {
                       query.addBindValue(rows[i].Lang);
                       query.addBindValue(rows[i].Hash);
                       query.addBindValue(rows[i].Source);
                   },
                   failure,
                   [&](QSqlQuery &query) {
                       while (query.next())
                           AddKeys(keys, query.value(1).toInt(), query.value(0).toLongLong(),
                                   query.value(2).toString());
                   }) &&
               InsertKeys(keys, failure);
    }

    // "(?, ?, ...)" for a row of `columns` values.
    static QString Placeholders(int columns)
    {
        QString group = QStringLiteral("(?");
        for (int column = 1; column < columns; ++column)
            group += QStringLiteral(", ?");
        return group + u')';
    }

    // Runs head, `group` once for each of up to kRowsPerStatement rows, and
    // tail as one statement per batch; `read` takes each batch's result.
    template <typename TBind, typename TRead = void (*)(QSqlQuery &)>
    bool InsertBatches(
        const QString &head, const QString &group, const QString &tail, size_t count, TBind bind,
        QSqlError &failure, TRead read = [](QSqlQuery &) {})
    {
        for (size_t first = 0; first < count; first += kRowsPerStatement) {
            const size_t last = std::min(count, first + kRowsPerStatement);
            QStringList groups;
            for (size_t i = first; i < last; ++i)
                groups << group;
            QSqlQuery query(m_db);
            query.prepare(head + groups.join(QStringLiteral(", ")) + tail);
            for (size_t i = first; i < last; ++i)
                bind(query, i);
            if (!query.exec()) {
                failure = query.lastError();
                return false;
            }
            read(query);
        }
        return true;
    }

    TMemoryServerAddress m_address;
    TLangEditorMemoryCreation m_creation;
    QString m_name;
    QString m_connection;
    QSqlDatabase m_db;
    TLangEditorMemoryState m_state = TLangEditorMemoryState::Failed;
    QString m_openError;
    QString m_error;
};

} // namespace

std::unique_ptr<TLangEditorMemoryEngine> MakePostgresMemoryEngine(const QString &location,
                                                                  TLangEditorMemoryCreation creation)
{
    return std::make_unique<TPostgresMemoryEngine>(location, creation);
}
