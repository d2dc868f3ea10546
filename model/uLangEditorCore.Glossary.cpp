// The glossary: its store, its lookup and its files.
#include "uLangEditorCore.Glossary.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.CSV.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorCore.Checks.h"
#include "uLangEditorCore.Glossary.Engine.h"
#include "uLangEditorCore.Memory.Postgres.h"
#include "uLangEditorCore.h"
#include "uLangEditorTbx.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <unicode/uloc.h>

#include <algorithm>
#include <map>
#include <mutex>

// --- tags --------------------------------------------------------------------

QString GlossaryCanonicalTag(const QString &tag)
{
    // toLatin1 puts a substitute for each character it cannot hold, so converting back and
    // comparing reveals a tag with such characters. They must not reach ICU in altered form.
    const QByteArray bytes = tag.toLatin1();
    if (tag.isEmpty() || bytes.size() > 64 || QString::fromLatin1(bytes) != tag)
        return {};
    char name[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    // ICU reports through status, and parsed receives the number of bytes it understood. A tag
    // with a bad tail may parse without an error but stop early, so parsed must equal the whole
    // length. An empty name, as "und" gives, is refused too.
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(bytes.constData(), name, sizeof name, &parsed, &status);
    if (U_FAILURE(status) || parsed != bytes.size() || name[0] == 0)
        return {};
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    // The strict flag makes ICU fail on a part it cannot express instead of dropping it. Going
    // through the ICU name and back settles case and separators: "EN-us" becomes "en_US" and then
    // "en-US".
    uloc_toLanguageTag(name, canonical, sizeof canonical, true, &status);
    return U_SUCCESS(status) ? QString::fromLatin1(canonical) : QString();
}

// Not symmetric: a term for "de" serves a "de-AT" document, but a term for "de-AT" does not serve
// a "de" document. The hyphen test keeps a tag from matching a longer one that merely starts with
// the same letters.
bool GlossaryLanguageFits(QStringView termTag, QStringView documentTag)
{
    return documentTag.compare(termTag, Qt::CaseInsensitive) == 0 ||
           (documentTag.size() > termTag.size() && documentTag[termTag.size()] == u'-' &&
            documentTag.first(termTag.size()).compare(termTag, Qt::CaseInsensitive) == 0);
}

// Source languages may fit either way round: "en-US" terms serve "en" and "en" terms serve
// "en-GB". Two different regions, "en-US" and "en-GB", still do not fit each other.
bool GlossarySourceFits(QStringView termTag, QStringView sourceTag)
{
    return GlossaryLanguageFits(termTag, sourceTag) || GlossaryLanguageFits(sourceTag, termTag);
}

// --- lookup ------------------------------------------------------------------

namespace {

// Start and End are offsets into the text as given, End exclusive. Folding can change a word's
// length, so positions must not be derived from Folded.
struct TWord {
    qsizetype Start;
    qsizetype End;
    QString Folded;
};

// Words (runs of letters, digits and marks) and single other characters,
// blanks left out, case-folded.
std::vector<TWord> Words(QStringView text)
{
    std::vector<TWord> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        // A run starts only at a letter or digit, and a mark after it stays in the word. Anything
        // else is a word of one character, except that a surrogate pair is kept whole. "Save
        // as..." gives "save", "as" and three times ".".
        qsizetype end = i + 1;
        if (text[i].isLetterOrNumber())
            while (end < text.size() && (text[end].isLetterOrNumber() || text[end].isMark()))
                ++end;
        else if (text[i].isHighSurrogate() && end < text.size())
            ++end;
        words.push_back({i, end, text.sliced(i, end - i).toString().toCaseFolded()});
        i = end;
    }
    return words;
}

} // namespace

// Terms are grouped by their folded first word, so Find needs one lookup per word of the text,
// however many terms there are. The index owns the terms, and entries refer to them by position.
TGlossaryIndex::TGlossaryIndex(std::vector<TGlossaryTerm> terms) : m_terms(std::move(terms))
{
    for (qsizetype t = 0; t < qsizetype(m_terms.size()); ++t) {
        TEntry entry;
        for (TWord &word : Words(m_terms[size_t(t)].Source))
            entry.Words.push_back(std::move(word.Folded));
        // A source text of blanks alone has no first word to file it under. It stays in m_terms,
        // so the positions of the other terms do not shift.
        if (entry.Words.empty())
            continue;
        entry.Term = t;
        // The key is copied into the map before push_back moves the entry away.
        m_byFirstWord[entry.Words.front()].push_back(std::move(entry));
    }
    // Longer terms first, so that "Save as" stands before "Save" at one place.
    for (std::vector<TEntry> &entries : m_byFirstWord)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry &a, const TEntry &b) { return a.Words.size() > b.Words.size(); });
}

// Reports every match, overlapping ones included: with "Save" and "Save as" in the glossary, the
// text "Save as" gives both, the longer first. Results come in order of their start.
std::vector<TGlossaryFound> TGlossaryIndex::Find(QStringView text) const
{
    std::vector<TGlossaryFound> found;
    if (m_byFirstWord.isEmpty())
        return found;
    const std::vector<TWord> words = Words(text);
    for (size_t i = 0; i < words.size(); ++i) {
        const auto entries = m_byFirstWord.constFind(words[i].Folded);
        if (entries == m_byFirstWord.constEnd())
            continue;
        for (const TEntry &entry : *entries) {
            // The term would run past the end of the text. The search goes on because the entries
            // after it may be shorter and still fit.
            if (i + entry.Words.size() > words.size())
                continue;
            bool match = true;
            // Starts at 1, since the lookup has already matched the first word.
            for (size_t k = 1; match && k < entry.Words.size(); ++k)
                match = words[i + k].Folded == entry.Words[k];
            if (match) {
                // The length is measured in the text, not in the term, so it covers the blanks
                // that really stand between the words. "Save  as" with two blanks gives a length
                // of 8.
                const qsizetype end = words[i + entry.Words.size() - 1].End;
                found.push_back({words[i].Start, end - words[i].Start, entry.Term});
            }
        }
    }
    return found;
}

// A source term counts as translated if any of its target terms occurs in the translation. With
// "file" stored as both "Datei" and "Akte", either one is enough.
std::vector<TGlossaryFound> TGlossaryIndex::Missing(QStringView source, QStringView translation) const
{
    std::vector<TGlossaryFound> missing;
    // A text without a translation is not reported, or each of its terms would count as missing.
    if (translation.isEmpty())
        return missing;
    // Targets are looked for as folded substrings and not as words, so an inflected or compound
    // form that contains the term is accepted: "Dateien" satisfies "Datei".
    const QString folded = translation.toString().toCaseFolded();
    const std::vector<TGlossaryFound> found = Find(source);
    // Find lists the terms of one span next to each other: at one start they are sorted by word
    // count, and equal counts cover the same words. The grouping below relies on that and compares
    // only neighbours.
    for (size_t i = 0; i < found.size();) {
        // The target terms of one source term at one place.
        size_t end = i;
        bool present = false;
        while (end < found.size() && found[end].Start == found[i].Start &&
               found[end].Length == found[i].Length) {
            present = present || folded.contains(m_terms[size_t(found[end].Term)].Target.toCaseFolded());
            ++end;
        }
        // One result stands for the whole group, and it names the group's first term.
        if (!present)
            missing.push_back(found[i]);
        i = end;
    }
    return missing;
}

// --- the SQLite file ------------------------------------------------------------

namespace {

// Qt keeps connections in a registry by name, and adding a name again replaces the earlier
// connection. The counter gives each engine its own name, even when two open the same file. Only
// uniqueness matters, so relaxed ordering is enough.
QAtomicInteger<int> connectionCounter;

// "OBLG" marks this editor's glossary.
constexpr int kApplicationId = 0x4F424C47;
// Stored in the file's user_version. Connect refuses a file with a higher number and accepts an
// equal or lower one, so raise it when older code could no longer read the table.
constexpr int kSchemaVersion = 1;

// Prefers the database's own words and falls back to Qt's combined text when the driver supplied
// none.
QString SqlText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// The constructor does all the opening and does not report failure itself: callers look at IsOpen,
// IsMissing and Error. The public operations start with Begin, which turns them away when opening
// failed. Qt ties a connection to the thread that made it, so an engine belongs to one thread.
class TSqliteGlossaryEngine final : public TLangEditorGlossaryEngine {
public:
    TSqliteGlossaryEngine(const QString &databaseFile, TLangEditorMemoryCreation creation)
        : File(databaseFile),
          Connection(QStringLiteral("oblu-glossary-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    {
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(databaseFile);
        Connect(creation);
    }

    ~TSqliteGlossaryEngine() override
    {
        // The order matters: Qt wants no QSqlDatabase handle left on a connection when it is
        // removed. Assigning an empty one drops this object's handle first.
        Db.close();
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(Connection);
    }

    // A copy would share the connection name, and the first destructor would remove the connection
    // under the other object.
    TSqliteGlossaryEngine(const TSqliteGlossaryEngine &) = delete;
    TSqliteGlossaryEngine &operator=(const TSqliteGlossaryEngine &) = delete;

    bool IsOpen() const override { return Open; }
    bool IsMissing() const override { return Missing; }
    QString Error() const override { return LastError; }

    // Stores all terms or none, in one transaction. The counts in result are raised along the way,
    // so they mean something only when true is returned.
    bool AddTerms(const std::vector<TGlossaryTerm> &terms, TGlossaryCounts &result) override
    {
        if (!Begin())
            return false;
        if (ReadOnly) {
            LastError = QCoreApplication::translate("TLangEditorGlossary",
                                                    "The glossary \"%1\" is read-only; nothing was added.")
                            .arg(File);
            return false;
        }
        // Holds the first error from any step. Once it is set, the loop stops, the commit is
        // skipped and everything ends in the one rollback below.
        QSqlError failure;
        if (!Db.transaction())
            failure = Db.lastError();
        QSqlQuery select(Db);
        select.prepare(QStringLiteral("SELECT note, pos FROM terms WHERE source_lang = ? AND target_lang = ? "
                                      "AND source = ? AND target = ?"));
        QSqlQuery write(Db);
        // The four key columns form the primary key, so REPLACE overwrites the row of the same
        // term instead of adding a second one. It writes all columns, which is why the old note
        // and part of speech are read first.
        write.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO terms (source_lang, target_lang, source, target, note, pos) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const TGlossaryTerm &term : terms) {
            if (failure.isValid())
                break;
            // The same four values, in the same order, fill the placeholders of both statements.
            const QVariant key[] = {term.SourceLanguage, term.TargetLanguage, term.Source, term.Target};
            for (int i = 0; i < 4; ++i)
                select.bindValue(i, key[i]);
            if (!select.exec()) {
                failure = select.lastError();
                break;
            }
            QString note = term.Note;
            QString pos = term.PartOfSpeech;
            // A stored row with note "menu" and "verb", met by a term with no note and "noun",
            // becomes "menu" and "noun" and counts as updated. A repeat within the same list sees
            // the row just written, so an exact duplicate counts as unchanged.
            if (select.next()) {
                // What the file does not give stays as it was.
                if (note.isEmpty())
                    note = select.value(0).toString();
                if (pos.isEmpty())
                    pos = select.value(1).toString();
                if (note == select.value(0).toString() && pos == select.value(1).toString()) {
                    ++result.Unchanged;
                    // Ends the read so that the prepared statement holds no open result while rows
                    // are written or the transaction is committed.
                    select.finish();
                    continue;
                }
                ++result.Updated;
            } else {
                ++result.Added;
            }
            select.finish();
            for (int i = 0; i < 4; ++i)
                write.bindValue(i, key[i]);
            // The columns take no NULL.
            write.bindValue(4, note.isNull() ? QStringLiteral("") : note);
            write.bindValue(5, pos.isNull() ? QStringLiteral("") : pos);
            if (!write.exec())
                failure = write.lastError();
        }
        // A commit that fails, for example because the file stays locked, is handled like a failed
        // write.
        if (!failure.isValid() && !Db.commit())
            failure = Db.lastError();
        if (failure.isValid()) {
            Db.rollback();
            LastError = QCoreApplication::translate("TLangEditorGlossary",
                                                    "The glossary \"%1\" could not store the terms: %2")
                            .arg(File, SqlText(failure));
            return false;
        }
        return true;
    }

    // Rows go to proc while the query is still running, in the order of the key columns. If false
    // is returned, proc may already have seen some terms, so the caller has to discard what it
    // gathered.
    bool ForEachTerm(const std::function<void(const TGlossaryTerm &term)> &proc) override
    {
        if (!Begin())
            return false;
        QSqlQuery query(Db);
        // Rows are read once from first to last, so Qt need not keep those already passed.
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral(
                "SELECT source_lang, target_lang, source, target, note, pos FROM terms ORDER BY "
                "source_lang, target_lang, source, target"))) {
            while (query.next())
                proc({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toString(), query.value(4).toString(), query.value(5).toString()});
        }
        // Covers both a statement that did not start and an error between two rows, since next()
        // returns false for an error as it does at the end.
        if (query.lastError().isValid()) {
            LastError = QCoreApplication::translate("TLangEditorGlossary",
                                                    "The glossary \"%1\" could not be read: %2")
                            .arg(File, SqlText(query.lastError()));
            return false;
        }
        return true;
    }

private:
    // The message goes into OpenError as well, from which Begin restores it at each later call. An
    // engine refused once stays closed.
    void Refuse(const QString &message)
    {
        Open = false;
        OpenError = LastError = message;
        if (Db.isOpen())
            Db.close();
    }

    // Sets error only on failure, so in a chain joined by && it holds the error of the step that
    // broke the chain.
    bool Exec(const QString &statement, QSqlError &error)
    {
        QSqlQuery query(Db);
        if (query.exec(statement))
            return true;
        error = query.lastError();
        return false;
    }

    QVariant Value(const QString &statement, QSqlError &error)
    {
        QSqlQuery query(Db);
        if (query.exec(statement) && query.next())
            return query.value(0);
        error = query.lastError();
        // A statement that ran but gave no row leaves no SQL error behind. One is made up here so
        // that callers can rely on error alone to notice a missing value.
        if (!error.isValid())
            error = QSqlError(QStringLiteral("no result"), QString(), QSqlError::StatementError);
        return {};
    }

    // Sorts out what the location is before anything is written: missing, not a file, new or
    // empty, or an existing database. Open becomes true only at the end of a path that succeeded.
    void Connect(TLangEditorMemoryCreation creation)
    {
        const QFileInfo info(File);
        if (!info.exists() && creation == TLangEditorMemoryCreation::ExistingOnly) {
            // Set apart from other refusals so that a caller can treat an absent glossary as
            // normal and not as an error.
            Missing = true;
            Refuse(QCoreApplication::translate("TLangEditorGlossary", "The glossary \"%1\" does not exist.")
                       .arg(File));
            return;
        }
        if (info.exists() && !info.isFile()) {
            Refuse(QCoreApplication::translate("TLangEditorGlossary", "The glossary \"%1\" is not a file.")
                       .arg(File));
            return;
        }
        // SQLite takes a file of zero bytes for a new database, so such a file gets the table just
        // as one that does not exist yet.
        const bool fresh = !info.exists() || info.size() == 0;
        // The folder has to be writable too, because SQLite creates its journal beside the
        // database when it writes.
        ReadOnly = !fresh && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable());
        // Looked at read-only first: another program's database is never changed.
        Db.setConnectOptions(fresh ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000")
                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000;QSQLITE_OPEN_READONLY"));
        QSqlError error;
        if (!Db.open()) {
            Refuse(
                QCoreApplication::translate("TLangEditorGlossary", "The glossary \"%1\" cannot be opened: %2")
                    .arg(File, SqlText(Db.lastError())));
            return;
        }
        if (fresh) {
            const bool made =
                Exec(QStringLiteral(
                         "CREATE TABLE terms (source_lang TEXT NOT NULL, target_lang TEXT NOT NULL, "
                         "source TEXT NOT NULL, target TEXT NOT NULL, note TEXT NOT NULL, pos TEXT NOT "
                         "NULL, PRIMARY KEY (source_lang, target_lang, source, target))"),
                     error) &&
                Exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), error) &&
                Exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), error);
            if (!made) {
                Refuse(QCoreApplication::translate("TLangEditorGlossary",
                                                   "The glossary \"%1\" cannot be made: %2")
                           .arg(File, SqlText(error)));
                return;
            }
            Open = true;
            return;
        }
        // The three reads share one error. Value does not clear it on success, so a failure in the
        // first is still seen after the last.
        const QVariant id = Value(QStringLiteral("PRAGMA application_id"), error);
        const QVariant version = Value(QStringLiteral("PRAGMA user_version"), error);
        const QVariant check = Value(QStringLiteral("PRAGMA quick_check(1)"), error);
        if (error.isValid() || check.toString() != u"ok") {
            Refuse(QCoreApplication::translate("TLangEditorGlossary",
                                               "The glossary \"%1\" is damaged (%2); it is left as it is.")
                       .arg(File, error.isValid() ? SqlText(error) : check.toString()));
            return;
        }
        // A database that sets no id reports 0 and is refused here, like one with another
        // program's id.
        if (id.toInt() != kApplicationId || version.toInt() > kSchemaVersion) {
            Refuse(
                QCoreApplication::translate(
                    "TLangEditorGlossary",
                    "\"%1\" is not a glossary of this editor (or of a later version); it is left as it is.")
                    .arg(File));
            return;
        }
        if (!ReadOnly) {
            // Connect options take effect only when a connection is opened, so gaining write
            // access takes a close and a second open. A glossary that cannot be written keeps the
            // first connection: it can be read, and AddTerms refuses.
            Db.close();
            Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
            if (!Db.open()) {
                Refuse(QCoreApplication::translate("TLangEditorGlossary",
                                                   "The glossary \"%1\" cannot be opened: %2")
                           .arg(File, SqlText(Db.lastError())));
                return;
            }
        }
        Open = true;
    }

    // Starts each operation with a fresh LastError: empty when the glossary is open, the reason
    // for the refusal when it is not. A failure of an earlier call does not linger.
    bool Begin()
    {
        LastError = OpenError;
        return Open;
    }

    QString File;
    QString Connection;
    QSqlDatabase Db;
    bool Open = false;
    bool Missing = false;
    bool ReadOnly = false;
    // Why opening failed, kept for the engine's whole life, whereas LastError changes with each
    // operation.
    QString OpenError;
    QString LastError;
};

} // namespace

// --- the glossary ------------------------------------------------------------------

TLangEditorGlossary::TLangEditorGlossary(const QString &location, TLangEditorMemoryCreation creation)
    : m_engine(IsMemoryServerAddress(location) ? MakePostgresGlossaryEngine(location, creation)
                                               : std::make_unique<TSqliteGlossaryEngine>(location, creation)),
      m_error(m_engine->Error())
{
}

TLangEditorGlossary::~TLangEditorGlossary() = default;

// The name is appended without a separator, so the folder has to come with its own at the end.
QString TLangEditorGlossary::DefaultFile()
{
    return LangEditorUserDataFolder() + QStringLiteral("glossary.sqlite");
}

// A memory on a server shares its address with the glossary. For any other memory the glossary is
// the one default file, wherever the memory itself lies.
QString TLangEditorGlossary::LocationFor(const QString &memoryLocation)
{
    return IsMemoryServerAddress(memoryLocation) ? memoryLocation : DefaultFile();
}

bool TLangEditorGlossary::IsOpen() const
{
    return m_engine->IsOpen();
}

bool TLangEditorGlossary::IsMissing() const
{
    return m_engine->IsMissing();
}

// The outcome of the last operation, or of opening if there was none yet. A successful AddTerms or
// ForEachTerm empties it.
QString TLangEditorGlossary::Error() const
{
    return m_error;
}

// Checks and normalises the whole list before the engine sees any of it, so one bad term refuses
// them all. The counts are zeroed first and stay zero on failure.
bool TLangEditorGlossary::AddTerms(const std::vector<TGlossaryTerm> &terms, TGlossaryCounts *counts)
{
    if (counts)
        *counts = {};
    std::vector<TGlossaryTerm> canonical;
    canonical.reserve(terms.size());
    for (const TGlossaryTerm &term : terms) {
        TGlossaryTerm copy = term;
        // Tags are part of the key. Without one spelling, "EN-us" and "en-US" would be stored as
        // two different terms.
        copy.SourceLanguage = GlossaryCanonicalTag(term.SourceLanguage);
        copy.TargetLanguage = GlossaryCanonicalTag(term.TargetLanguage);
        // Trimming only tests for emptiness here; the text is passed on with its blanks.
        if (copy.SourceLanguage.isEmpty() || copy.TargetLanguage.isEmpty() ||
            term.Source.trimmed().isEmpty() || term.Target.trimmed().isEmpty()) {
            m_error = QCoreApplication::translate(
                          "TLangEditorGlossary",
                          "The term \"%1\" = \"%2\" (%3 to %4) needs both terms and two language tags; "
                          "nothing was added.")
                          .arg(term.Source.left(80), term.Target.left(80), term.SourceLanguage.left(20),
                               term.TargetLanguage.left(20));
            return false;
        }
        // The stores take no NULL.
        for (QString *text : {&copy.Note, &copy.PartOfSpeech})
            if (text->isNull())
                *text = QStringLiteral("");
        canonical.push_back(std::move(copy));
    }
    // The engine counts into a local value, so the counts of a transaction that was rolled back do
    // not reach the caller.
    TGlossaryCounts result;
    const bool added = m_engine->AddTerms(canonical, result);
    m_error = added ? QString() : m_engine->Error();
    if (added && counts)
        *counts = result;
    return added;
}

bool TLangEditorGlossary::ForEachTerm(const std::function<void(const TGlossaryTerm &term)> &proc)
{
    const bool read = m_engine->ForEachTerm(proc);
    m_error = read ? QString() : m_engine->Error();
    return read;
}

// Collects the terms whose languages fit both tags. A tag that is not usable becomes empty and
// fits no stored tag, which gives an empty index. An index comes back even if reading fails;
// Error() tells the two apart.
TGlossaryIndex TLangEditorGlossary::IndexFor(const QString &sourceTag, const QString &targetTag)
{
    std::vector<TGlossaryTerm> terms;
    const QString source = GlossaryCanonicalTag(sourceTag);
    const QString target = GlossaryCanonicalTag(targetTag);
    ForEachTerm([&](const TGlossaryTerm &term) {
        if (GlossarySourceFits(term.SourceLanguage, source) &&
            GlossaryLanguageFits(term.TargetLanguage, target))
            terms.push_back(term);
    });
    return TGlossaryIndex(std::move(terms));
}

// --- files -------------------------------------------------------------------

namespace {

bool IsTbx(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".tbx"), Qt::CaseInsensitive);
}

bool IsCsv(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

QString KindError(const QString &fileName)
{
    return QCoreApplication::translate("TLangEditorGlossary",
                                       "%1: a glossary file is a .tbx (TBX) or a .csv (CSV) file")
        .arg(fileName);
}

// The order is shared with kColumnNames and with the order in which ExportGlossaryFile writes its
// values; change all three together. cColumns is the number of columns.
enum TColumn { cSource, cTarget, cNote, cPos, cSourceLang, cTargetLang, cColumns };

// Ignores case and outer blanks, so " Part Of Speech" is found. Both "pos" and "part of speech"
// lead to the same column. An unknown name gives -1.
int ColumnOf(const QString &header)
{
    static const std::map<QString, int> names{
        {QStringLiteral("source"), cSource},
        {QStringLiteral("target"), cTarget},
        {QStringLiteral("note"), cNote},
        {QStringLiteral("part of speech"), cPos},
        {QStringLiteral("pos"), cPos},
        {QStringLiteral("source language"), cSourceLang},
        {QStringLiteral("target language"), cTargetLang},
    };
    const auto found = names.find(header.trimmed().toLower());
    return found == names.end() ? -1 : found->second;
}

// The header of an exported file. Each name must also be known to ColumnOf, or an export could not
// be imported again.
const char *const kColumnNames[cColumns] = {"source",         "target",          "note",
                                            "part of speech", "source language", "target language"};

// Turns the rows into terms without judging them: empty texts and bad tags are left for AddTerms
// to refuse. Anything wrong with the file or its header is thrown as EBRKError.
std::vector<TGlossaryTerm> ReadCsv(const QString &fileName, const QString &sourceTag,
                                   const QString &targetTag)
{
    QByteArray bytes;
    {
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    // A leading byte order mark would otherwise become part of the first header name, and that
    // column would not be recognised.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Checked beforehand because fromUtf8 replaces invalid bytes without reporting them, and
    // damaged terms would be stored.
    if (!QByteArrayView(bytes).isValidUtf8())
        throw EBRKError(QCoreApplication::translate("TLangEditorGlossary", "%1: the text is not valid UTF-8")
                            .arg(fileName));
    const QString text = QString::fromUtf8(bytes);
    std::vector<std::vector<QString>> rows;
    TBRKCSVDocument::ParseText(
        text, [&](qsizetype) { rows.emplace_back(); },
        [&](const QString &value, bool, qsizetype) { rows.back().push_back(value); });
    if (rows.empty())
        throw EBRKError(
            QCoreApplication::translate("TLangEditorGlossary", "%1: the file is empty").arg(fileName));
    int columns[cColumns];
    // -1 stands for a column the header does not name.
    std::fill(std::begin(columns), std::end(columns), -1);
    for (size_t c = 0; c < rows[0].size(); ++c) {
        const int column = ColumnOf(rows[0][c]);
        if (column < 0)
            throw EBRKError(QCoreApplication::translate(
                                "TLangEditorGlossary",
                                "%1:1: the column \"%2\" is not known (source, target, note, part of speech, "
                                "source language, target language)")
                                .arg(fileName, rows[0][c].left(80)));
        // If two headers name the same column, the later one counts.
        columns[column] = int(c);
    }
    if (columns[cSource] < 0 || columns[cTarget] < 0)
        throw EBRKError(
            QCoreApplication::translate("TLangEditorGlossary",
                                        "%1:1: the header names no \"source\" or no \"target\" column")
                .arg(fileName));
    if ((columns[cSourceLang] < 0 && sourceTag.isEmpty()) ||
        (columns[cTargetLang] < 0 && targetTag.isEmpty()))
        throw EBRKError(
            QCoreApplication::translate("TLangEditorGlossary",
                                        "%1: the file names no languages; give the target language")
                .arg(fileName));
    std::vector<TGlossaryTerm> terms;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<QString> &row = rows[r];
        // The fallback serves a column the header lacks or a row too short to reach it. A cell
        // that is there but empty stays empty: with a "target language" column, a blank cell does
        // not take targetTag, and AddTerms then refuses the list.
        auto value = [&](int column, const QString &fallback = QString()) {
            return columns[column] >= 0 && size_t(columns[column]) < row.size() ? row[size_t(columns[column])]
                                                                                : fallback;
        };
        // The empty line at the end of a file.
        if (row.size() == 1 && row[0].isEmpty())
            continue;
        terms.push_back({value(cSourceLang, sourceTag), value(cTargetLang, targetTag), value(cSource),
                         value(cTarget), value(cNote), value(cPos)});
    }
    return terms;
}

// `notTaken`: the entries that gave no term, with their lines and why.
std::vector<TGlossaryTerm> ReadTbx(const QString &fileName, const QString &sourceTag,
                                   const QString &targetTag, QStringList &notTaken)
{
    const QString source = GlossaryCanonicalTag(sourceTag);
    const QString target = GlossaryCanonicalTag(targetTag);
    std::vector<TGlossaryTerm> terms;
    for (const TTbxEntry &entry : TTbxFormat::Read(fileName)) {
        // Comparing the size afterwards shows whether this entry gave any term.
        const size_t before = terms.size();
        bool hasSource = false;
        for (const TTbxLanguage &from : entry.Languages) {
            const QString fromTag = GlossaryCanonicalTag(from.Language);
            // The wanted tag takes its own variants: asking for "en" also accepts "en-US"
            // sections, while asking for "en-US" does not accept plain "en".
            if (fromTag.isEmpty() || !GlossaryLanguageFits(source, fromTag))
                continue;
            hasSource = hasSource || !from.Terms.isEmpty();
            for (const TTbxLanguage &to : entry.Languages) {
                const QString toTag = GlossaryCanonicalTag(to.Language);
                // Leaves out the section itself and other variants of the source language, so
                // "en-US" is not paired with "en-GB" when "en" is the source. With no target asked
                // for, every other usable language is taken.
                if (&to == &from || toTag.isEmpty() || GlossaryLanguageFits(source, toTag) ||
                    (!target.isEmpty() && !GlossaryLanguageFits(target, toTag)))
                    continue;
                // Each source term is paired with each target term: two synonyms and three
                // translations give six terms.
                for (const TTbxTerm &a : from.Terms)
                    for (const TTbxTerm &b : to.Terms) {
                        // The most specific note wins: that of the target term, then that of the
                        // source term, then the entry's own.
                        const QString note = !b.Note.isEmpty()   ? b.Note
                                             : !a.Note.isEmpty() ? a.Note
                                                                 : entry.Note;
                        terms.push_back({fromTag, toTag, a.Text, b.Text, note,
                                         b.PartOfSpeech.isEmpty() ? a.PartOfSpeech : b.PartOfSpeech});
                    }
            }
        }
        if (terms.size() != before)
            continue;
        const QString where = QStringLiteral("%1:%2: ").arg(fileName).arg(entry.Line);
        // hasSource separates the reasons: no source term at all, or a source term with nothing to
        // pair it with. The second has its own wording when no target language was asked for.
        if (!hasSource)
            notTaken << where + QCoreApplication::translate(
                                    "TLangEditorGlossary",
                                    "the entry has no term in the source language \"%1\"; not taken")
                                    .arg(sourceTag.left(80));
        else if (!target.isEmpty())
            notTaken << where + QCoreApplication::translate("TLangEditorGlossary",
                                                            "the entry has no term in \"%1\"; not taken")
                                    .arg(targetTag.left(80));
        else
            notTaken << where + QCoreApplication::translate(
                                    "TLangEditorGlossary",
                                    "the entry has no term in another language; not taken");
    }
    return terms;
}

} // namespace

// Reads the complete file before touching the glossary, so a file that cannot be read changes
// nothing. Problems come back in Error; the readers' EBRKError does not leave this function.
TGlossaryFileResult ImportGlossaryFile(TLangEditorGlossary &glossary, const QString &fileName,
                                       const QString &sourceTag, const QString &targetTag)
{
    TGlossaryFileResult result;
    if (!IsTbx(fileName) && !IsCsv(fileName)) {
        result.Error = KindError(fileName);
        return result;
    }
    std::vector<TGlossaryTerm> terms;
    QStringList notTaken;
    try {
        terms = IsTbx(fileName) ? ReadTbx(fileName, sourceTag, targetTag, notTaken)
                                : ReadCsv(fileName, sourceTag, targetTag);
    } catch (const EBRKError &error) {
        result.Error = error.Message();
        return result;
    }
    if (terms.empty()) {
        result.Error =
            QCoreApplication::translate("TLangEditorGlossary",
                                        "%1 holds no terms of the languages asked for; nothing was imported.")
                .arg(fileName);
        // When no entry was usable, the reasons for the single entries come first and the summary
        // last.
        if (!notTaken.isEmpty())
            result.Error = RefusedEntriesText(notTaken) + u'\n' + result.Error;
        return result;
    }
    // The number of terms read from the file. It is set before storing, so it is filled in even if
    // AddTerms then fails; Counts tells what became of the terms.
    result.Terms = qsizetype(terms.size());
    if (!glossary.AddTerms(terms, &result.Counts))
        result.Error = glossary.Error();
    else
        result.NotTaken = std::move(notTaken);
    return result;
}

TGlossaryFileResult ExportGlossaryFile(TLangEditorGlossary &glossary, const QString &fileName)
{
    TGlossaryFileResult result;
    if (!IsTbx(fileName) && !IsCsv(fileName)) {
        result.Error = KindError(fileName);
        return result;
    }
    std::vector<TGlossaryTerm> terms;
    // All terms are gathered before the file is opened, so a glossary that fails halfway does not
    // leave a partial export.
    if (!glossary.ForEachTerm([&](const TGlossaryTerm &term) { terms.push_back(term); })) {
        result.Error = glossary.Error();
        return result;
    }
    if (terms.empty()) {
        result.Error = QCoreApplication::translate("TLangEditorGlossary",
                                                   "The glossary holds no terms; %1 was not written.")
                           .arg(fileName);
        return result;
    }
    try {
        if (IsCsv(fileName)) {
            TBRKCSVDocumentWriter writer(fileName);
            for (const char *name : kColumnNames)
                writer.WriteValue(QString::fromLatin1(name));
            writer.EndRow();
            for (const TGlossaryTerm &term : terms) {
                // The same order as kColumnNames, so each value stands under its header.
                for (const QString *value : {&term.Source, &term.Target, &term.Note, &term.PartOfSpeech,
                                             &term.SourceLanguage, &term.TargetLanguage})
                    writer.WriteValue(*value);
                writer.EndRow();
            }
            // Reached only after all rows were written; an exception on the way skips it.
            writer.Commit();
        } else {
            // One concept entry per source term of a language: its terms in
            // every target language.
            QList<TTbxEntry> entries;
            for (const TGlossaryTerm &term : terms) {
                // Only the entry made last is compared, so terms join an entry only when they
                // follow each other. The part of speech counts too: "Save" as a verb and as a noun
                // are two concepts.
                const bool same = !entries.isEmpty() &&
                                  entries.last().Languages[0].Language == term.SourceLanguage &&
                                  entries.last().Languages[0].Terms[0].Text == term.Source &&
                                  entries.last().Languages[0].Terms[0].PartOfSpeech == term.PartOfSpeech;
                if (!same) {
                    TTbxEntry entry;
                    // Numbered from 1 in the order of writing: c1, c2 and so on.
                    entry.Id = QStringLiteral("c%1").arg(entries.size() + 1);
                    entry.Languages.append(
                        {term.SourceLanguage, {{term.Source, term.PartOfSpeech, QString()}}});
                    entries.append(entry);
                }
                TTbxEntry &entry = entries.last();
                // The first section holds the source term, and targets go into the ones after it.
                // The size test matters when target and source language are equal: without it the
                // first target would land in the source section.
                if (entry.Languages.last().Language != term.TargetLanguage || entry.Languages.size() == 1)
                    entry.Languages.append({term.TargetLanguage, {}});
                // The note is put on the target term, where ReadTbx looks first, so it returns
                // with the same term on import.
                entry.Languages.last().Terms.append({term.Target, term.PartOfSpeech, term.Note});
            }
            TTbxFormat::Write(entries, terms.front().SourceLanguage, fileName);
        }
    } catch (const EBRKError &error) {
        result.Error = error.Message();
        return result;
    }
    result.Terms = qsizetype(terms.size());
    return result;
}

// --- the named check -----------------------------------------------------------

namespace {

// State shared by all running checks, with Lock guarding both the terms and the indexes. Indexes
// are handed out as shared pointers, so a check can finish with its index after
// UseGlossaryForChecks has replaced the terms.
struct TCheckTerms {
    std::mutex Lock;
    std::vector<TGlossaryTerm> Terms;
    std::map<QString, std::shared_ptr<const TGlossaryIndex>> Indexes; // by the entry's language
};

// A local static is made on first use, and C++ guarantees that this happens once even when several
// threads arrive together.
TCheckTerms &CheckTerms()
{
    static TCheckTerms terms;
    return terms;
}

QString TagOfIcuName(const QString &icuName)
{
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // Not strict, unlike GlossaryCanonicalTag: a part of the name without a tag form is dropped
    // instead of failing the whole. "pt_BR" becomes "pt-BR".
    uloc_toLanguageTag(icuName.toUtf8().constData(), tag, sizeof tag, false, &status);
    return U_SUCCESS(status) ? QString::fromLatin1(tag) : QString();
}

// Returns the missing terms as one text, or an empty one when there is nothing to report, which
// includes a subject without a language and an empty glossary.
QString RunGlossaryCheck(const TLangEditorCheckSubject &subject)
{
    if (subject.Language.isEmpty())
        return {};
    std::shared_ptr<const TGlossaryIndex> index;
    {
        TCheckTerms &terms = CheckTerms();
        const std::lock_guard<std::mutex> guard(terms.Lock);
        if (terms.Terms.empty())
            return {};
        // A reference into the map, so assigning to cached fills the slot. Building under the lock
        // keeps two threads from making the same index twice, and a language without fitting terms
        // is remembered as well.
        std::shared_ptr<const TGlossaryIndex> &cached = terms.Indexes[subject.Language];
        if (!cached) {
            const QString target = GlossaryCanonicalTag(TagOfIcuName(subject.Language));
            std::vector<TGlossaryTerm> fitting;
            // The template text is taken to be English, so only terms with an English source, of
            // whatever region, are used.
            for (const TGlossaryTerm &term : terms.Terms)
                if (GlossarySourceFits(term.SourceLanguage, QStringLiteral("en")) &&
                    GlossaryLanguageFits(term.TargetLanguage, target))
                    fitting.push_back(term);
            cached = std::make_shared<const TGlossaryIndex>(std::move(fitting));
        }
        // The pointer is copied under the lock and used after it is released, so the text search
        // does not hold up other checks.
        index = cached;
    }
    QStringList missing;
    for (const TGlossaryFound &found : index->Missing(subject.Template, subject.Translated)) {
        // Quotes the term as the template spells it, not as the glossary does.
        const QString text =
            QCoreApplication::translate("TLangEditorGlossary", "\"%1\" is \"%2\" in the glossary")
                .arg(subject.Template.mid(found.Start, found.Length).toString(),
                     index->Terms()[size_t(found.Term)].Target);
        // A term that occurs several times in the template is reported once.
        if (!missing.contains(text))
            missing << text;
    }
    return missing.join(QStringLiteral("; "));
}

} // namespace

// Loads the terms the check works with and may be called again to switch to another glossary. A
// missing glossary is no error: true is returned, present becomes false and the check has nothing
// to report. error is written only when reading fails.
bool UseGlossaryForChecks(const QString &location, QString *error, bool *present)
{
    static std::once_flag registered;
    // The check is registered once per process, whether or not a glossary is found. Later calls
    // change only the terms.
    std::call_once(registered, [] {
        TLangEditorChecks::Register(
            {QStringLiteral("glossary"),
             QStringLiteral("A term of the template text whose glossary translation the "
                            "translation lacks."),
             true, RunGlossaryCheck});
    });
    std::vector<TGlossaryTerm> terms;
    bool read = true;
    TLangEditorGlossary glossary(location, TLangEditorMemoryCreation::ExistingOnly);
    if (present)
        *present = !glossary.IsMissing();
    if (!glossary.IsMissing()) {
        read = glossary.ForEachTerm([&](const TGlossaryTerm &term) { terms.push_back(term); });
        if (!read) {
            // Drops the terms passed on before the error, so the checks do not work with part of a
            // glossary.
            terms.clear();
            if (error)
                *error = glossary.Error();
        }
    }
    TCheckTerms &shared = CheckTerms();
    // Taken only after reading has finished, so running checks do not wait for the file or the
    // server.
    const std::lock_guard<std::mutex> guard(shared.Lock);
    shared.Terms = std::move(terms);
    // The cached indexes were built from the previous terms. Left in place, they would go on
    // answering for every language already checked. After a failed read both are empty, so the
    // earlier glossary is no longer used either.
    shared.Indexes.clear();
    return read;
}
