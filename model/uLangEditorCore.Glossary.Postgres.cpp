// The team's glossary on PostgreSQL: its tables, additions by upserts and
// the terms read back in the order the local file gives them.

#include "uLangEditorCore.Glossary.Postgres.h"

#include "uLangEditorCore.Glossary.Engine.h"
#include "uLangEditorCore.Memory.Postgres.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <tuple>

namespace {

// Keeps a team's glossary in PostgreSQL tables behind the engine interface, through one named Qt
// SQL connection per engine object. The constructor registers the connection and Connect opens it,
// checking or making the tables in a single transaction. AddTerms and ForEachTerm start with
// Begin, which reconnects after a lost server and otherwise repeats the reason the glossary did
// not open. Failed statements end in Fail, which probes the server to tell a refused statement
// from a broken connection. That verdict is shared through the open, unreachable and error
// members.
QAtomicInteger<int> connectionCounter;

// Compared with the highest version stored in the tables: a stored 2 is refused as later than this
// 1, while 1 or less is accepted as it stands.
constexpr int kSchemaVersion = 1;
// The advisory lock under which one editor makes or upgrades the glossary's
// tables while others wait ("OBLG"; the memory's tables have their own).
constexpr qint64 kSchemaLock = 0x4F424C47;
// A transaction that lost a deadlock or a serialisation is run again this
// often before the call fails.
constexpr int kAttempts = 5;

// The server's message on one line (libpq puts its hints on lines of their own).
QString ServerText(const QSqlError &error)
{
    // simplified() folds line breaks and runs of spaces into single spaces. Where the server sent
    // no text, Qt's own description is used.
    const QString text = error.databaseText().simplified();
    return text.isEmpty() ? error.text().simplified() : text;
}

class TPostgresGlossaryEngine final : public TLangEditorGlossaryEngine {
public:
    TPostgresGlossaryEngine(const QString &location, TLangEditorMemoryCreation creation)
        : m_address(ParseMemoryServerAddress(location)), m_name(m_address.Text()), m_creation(creation)
    {
        // Connection names are global to the process, so each engine takes a fresh number: the
        // first ends in 0, the next in 1. Relaxed order is enough because just the uniqueness of
        // the number matters.
        m_connection = QStringLiteral("oblu-team-glossary-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        QString error;
        m_db = AddMemoryServerConnection(m_address, m_connection, &error);
        if (!m_db.isValid()) {
            // An empty name tells the destructor that there is no connection to remove. Connect is
            // not reached, and since m_unreachable stays false, Begin does not try again later.
            m_connection.clear();
            m_openError = m_error = error;
            return;
        }
        Connect();
    }

    ~TPostgresGlossaryEngine() override
    {
        if (m_connection.isEmpty())
            return;
        m_db.close();
        // Qt expects no handle to a connection to be left when it is removed, so the member is
        // emptied before removeDatabase.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // A copy would share the connection name, and the first of the two destroyed would remove the
    // connection under the other.
    TPostgresGlossaryEngine(const TPostgresGlossaryEngine &) = delete;
    TPostgresGlossaryEngine &operator=(const TPostgresGlossaryEngine &) = delete;

    bool IsOpen() const override { return m_open; }
    bool IsMissing() const override { return m_missing; }
    QString Error() const override { return m_error; }

    // Writes the terms in one transaction, rerunning it whole after a deadlock or serialisation
    // failure. `counts` is assigned only after a successful commit, so on false it keeps what the
    // caller had in it. An empty list commits nothing and gives the counts of a fresh
    // TGlossaryCounts.
    bool AddTerms(const std::vector<TGlossaryTerm> &terms, TGlossaryCounts &counts) override
    {
        if (!Begin())
            return false;
        // Row locks taken in one order by every editor.
        std::vector<const TGlossaryTerm *> ordered;
        ordered.reserve(terms.size());
        for (const TGlossaryTerm &term : terms)
            ordered.push_back(&term);
        const auto key = [](const TGlossaryTerm *t) {
            return std::tie(t->SourceLanguage, t->TargetLanguage, t->Source, t->Target);
        };
        // Sorting pointers leaves the caller's list alone. The sort is stable, so if one call
        // gives a term twice, the later entry is written second and its non-empty note and part of
        // speech win.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const TGlossaryTerm *a, const TGlossaryTerm *b) { return key(a) < key(b); });
        for (int attempt = 1;; ++attempt) {
            // Counted afresh in each attempt, as the rows of a broken transaction are undone and
            // must not be counted twice.
            TGlossaryCounts result;
            QSqlError failure;
            if (!m_db.transaction()) {
                failure = m_db.lastError();
            } else {
                // A term held already takes the note and part of speech the
                // addition gives; one that would not change is not written
                // and returns no row.
                QSqlQuery upsert(m_db);
                // With note "x" and pos "noun" held, adding note "" and pos "noun" fails the
                // WHERE, so no row comes back and the term counts as unchanged. Adding note "y"
                // and pos "" stores "y", keeps "noun" and returns false, which counts as updated.
                // A new term returns true.
                upsert.prepare(QStringLiteral(
                    "INSERT INTO oblu_glossary_terms AS t (source_lang, target_lang, source, target, note, "
                    "pos) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (source_lang, target_lang, md5(source), "
                    "md5(target)) DO UPDATE SET note = CASE WHEN EXCLUDED.note = '' THEN t.note ELSE "
                    "EXCLUDED.note END, pos = CASE WHEN EXCLUDED.pos = '' THEN t.pos ELSE EXCLUDED.pos END "
                    "WHERE (EXCLUDED.note <> '' AND EXCLUDED.note <> t.note) OR (EXCLUDED.pos <> '' AND "
                    "EXCLUDED.pos <> t.pos) RETURNING xmax = 0"));
                for (const TGlossaryTerm *term : ordered) {
                    // The order must match the six placeholders of the statement, which are bound
                    // by position.
                    const QVariant values[] = {term->SourceLanguage, term->TargetLanguage,
                                               term->Source,         term->Target,
                                               term->Note,           term->PartOfSpeech};
                    for (int i = 0; i < 6; ++i)
                        upsert.bindValue(i, values[i]);
                    if (!upsert.exec()) {
                        failure = upsert.lastError();
                        break;
                    }
                    // A row made by this statement has no deleting transaction.
                    if (!upsert.next())
                        ++result.Unchanged;
                    else if (upsert.value(0).toBool())
                        ++result.Added;
                    else
                        ++result.Updated;
                    upsert.finish();
                }
                if (!failure.isValid() && !m_db.commit())
                    failure = m_db.lastError();
                // PostgreSQL refuses further statements in a failed transaction until it is rolled
                // back. Without this the next attempt could not start, and the probe in Fail would
                // take a live server for a lost one.
                if (failure.isValid())
                    m_db.rollback();
            }
            if (!failure.isValid()) {
                counts = result;
                m_error.clear();
                return true;
            }
            // These are the SQLSTATE codes for a detected deadlock and a serialisation failure.
            // With kAttempts at 5, attempts 1 to 4 may loop again and a failure of the fifth is
            // reported, as is any other code at once.
            const QString state = failure.nativeErrorCode();
            if ((state == u"40P01" || state == u"40001") && attempt < kAttempts)
                continue;
            return Fail(QCoreApplication::translate("TLangEditorGlossary",
                                                    "The team glossary %1 could not store the terms: %2"),
                        failure);
        }
    }

    // Hands over terms while the rows are being read, so `proc` may already have seen some of them
    // when the call returns false. It should not call back into this engine, whose single
    // connection is busy with the query.
    bool ForEachTerm(const std::function<void(const TGlossaryTerm &term)> &proc) override
    {
        if (!Begin())
            return false;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // By code points, as the local file orders them, whatever the
        // database's collation.
        if (query.exec(QStringLiteral(
                "SELECT source_lang, target_lang, source, target, note, pos FROM oblu_glossary_terms ORDER "
                "BY "
                "source_lang COLLATE \"C\", target_lang COLLATE \"C\", source COLLATE \"C\", target COLLATE "
                "\"C\""))) {
            while (query.next())
                proc({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toString(), query.value(4).toString(), query.value(5).toString()});
        }
        // Checked after the loop, so it catches both a refused query and a read that broke off
        // between rows.
        if (query.lastError().isValid())
            return Fail(QCoreApplication::translate("TLangEditorGlossary",
                                                    "The team glossary %1 could not be read: %2"),
                        query.lastError());
        m_error.clear();
        return true;
    }

private:
    // Closes the glossary with a lasting reason. `reachable` decides what follows: when false, the
    // next Begin connects again; when true, later calls keep failing with the same message.
    void Refuse(const QString &message, bool reachable = true)
    {
        m_open = false;
        m_unreachable = !reachable;
        m_openError = m_error = message;
        if (m_db.isOpen())
            m_db.close();
    }

    QString Unreachable(const QSqlError &error) const
    {
        return QCoreApplication::translate("TLangEditorGlossary",
                                           "The team glossary %1 cannot be reached: %2")
            .arg(m_name, ServerText(error));
    }

    // isOpen() reports the state of the handle, not of the server, so a small query makes the
    // round trip. An open transaction that has failed must be rolled back first, or the probe
    // fails too.
    bool Alive()
    {
        if (!m_db.isOpen())
            return false;
        QSqlQuery probe(m_db);
        return probe.exec(QStringLiteral("SELECT 1"));
    }

    // A statement failed: the server may be gone (the next call connects
    // again), or it refused this one statement.
    bool Fail(const QString &message, const QSqlError &error)
    {
        if (!Alive()) {
            Refuse(Unreachable(error), false);
            return false;
        }
        // The glossary stays open here: m_openError is untouched, so the next Begin clears this
        // message and carries on.
        m_error = message.arg(m_name, ServerText(error));
        return false;
    }

    // Resets m_error to the opening error, which is empty while the glossary is open, so a message
    // from an earlier call does not linger.
    bool Begin()
    {
        if (m_unreachable)
            Connect();
        m_error = m_openError;
        return m_open;
    }

    // Opens the connection and makes sure the glossary's tables are there,
    // of a layout this editor knows.
    void Connect()
    {
        if (!m_db.open()) {
            Refuse(Unreachable(m_db.lastError()), false);
            return;
        }
        QSqlError failure;
        // Runs one statement and returns the first column of its first row, or true if it gives no
        // rows. After a failure the remaining calls do nothing, so the steps below can follow one
        // another and `failure` keeps the first error.
        const auto exec = [&](const QString &statement, const QVariantList &values = {}) -> QVariant {
            if (failure.isValid())
                return {};
            QSqlQuery query(m_db);
            // Statements that make tables are sent as they are: the server
            // prepares none.
            const bool done = values.isEmpty() ? query.exec(statement) : [&] {
                query.prepare(statement);
                for (const QVariant &value : values)
                    query.addBindValue(value);
                return query.exec();
            }();
            if (!done) {
                failure = query.lastError();
                return {};
            }
            return query.next() ? query.value(0) : QVariant(true);
        };
        QString problem;
        if (!m_db.transaction())
            failure = m_db.lastError();
        // Taken before looking for the tables, and held until commit or rollback. Of two editors
        // opening an empty database together, the second waits here and then finds the tables the
        // first has committed, instead of creating them again.
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kSchemaLock});
        const bool exists =
            exec(QStringLiteral("SELECT to_regclass('oblu_glossary_schema') IS NOT NULL")).toBool();
        if (!failure.isValid() && exists) {
            const QVariant version = exec(QStringLiteral("SELECT MAX(version) FROM oblu_glossary_schema"));
            if (!failure.isValid() && version.toInt() > kSchemaVersion)
                problem = QCoreApplication::translate(
                              "TLangEditorGlossary", "The team glossary %1 was written by a later version of "
                                                     "the editor; it is left as it is.")
                              .arg(m_name);
        } else if (!failure.isValid() && m_creation == TLangEditorMemoryCreation::ExistingOnly) {
            // The server was reached, so Begin does not connect again: this engine keeps reporting
            // a missing glossary for the rest of its life.
            m_missing = true;
            problem = QCoreApplication::translate("TLangEditorGlossary",
                                                  "The team memory %1 holds no glossary yet.")
                          .arg(m_name);
        } else if (!failure.isValid()) {
            // PostgreSQL creates tables transactionally, so a failure in any of these steps is
            // undone by the rollback below and leaves no half-made layout.
            exec(QStringLiteral("CREATE TABLE oblu_glossary_schema (version integer NOT NULL)"));
            exec(QStringLiteral(
                "CREATE TABLE oblu_glossary_terms (id bigserial PRIMARY KEY, source_lang text NOT NULL, "
                "target_lang text NOT NULL, source text NOT NULL, target text NOT NULL, note text NOT NULL, "
                "pos text NOT NULL)"));
            // Terms of any length enter the unique index through their digests.
            exec(QStringLiteral("CREATE UNIQUE INDEX oblu_glossary_terms_term ON oblu_glossary_terms "
                                "(source_lang, target_lang, md5(source), md5(target))"));
            exec(QStringLiteral("INSERT INTO oblu_glossary_schema (version) VALUES (?)"), {kSchemaVersion});
        }
        if (problem.isEmpty() && !failure.isValid() && !m_db.commit())
            failure = m_db.lastError();
        if (problem.isEmpty() && failure.isValid())
            problem = QCoreApplication::translate("TLangEditorGlossary",
                                                  "The team glossary %1 cannot be opened: %2")
                          .arg(m_name, ServerText(failure));
        if (!problem.isEmpty()) {
            // Must come before Alive(), whose probe would fail inside a broken transaction. It
            // also releases the advisory lock.
            m_db.rollback();
            // A refusal without an SQL failure, such as a later version, counts as reachable
            // without a probe. If the probe fails, the message is replaced by the one for an
            // unreachable server.
            Refuse(problem, !failure.isValid() || Alive());
            if (m_unreachable)
                m_openError = m_error = Unreachable(failure);
            return;
        }
        m_open = true;
        m_missing = m_unreachable = false;
        m_openError.clear();
        m_error.clear();
    }

    TMemoryServerAddress m_address;
    // Initialised from m_address, so it must stay declared after it.
    QString m_name;
    TLangEditorMemoryCreation m_creation;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_missing = false;
    bool m_unreachable = false;
    // Why the glossary is not open, kept across calls, whereas m_error holds the outcome of the
    // last one.
    QString m_openError;
    QString m_error;
};

} // namespace

// Returns an engine even when opening failed; the caller learns of that from IsOpen, IsMissing and
// Error.
std::unique_ptr<TLangEditorGlossaryEngine> MakePostgresGlossaryEngine(const QString &location,
                                                                      TLangEditorMemoryCreation creation)
{
    return std::make_unique<TPostgresGlossaryEngine>(location, creation);
}
