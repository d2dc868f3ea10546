// Typing in the search box: every keystroke refills the translation table
// with the new search text, so a refill must fit in one frame (16 ms) for a
// realistic localization of 5,000 keys and stay well under a third of a
// second for 100,000 keys. The documents are made of varied sentences from a
// word list, the translations partly with accented letters (which leave the
// plain ASCII path of the normalisation), about two thirds translated. The
// search texts are what a user types on the way to "open*file", a quoted
// text and an accented one. The window's own keystroke filters the rows its
// table keeps (BM_SearchKeptRows, up to 1,000,000 keys).

#include "BRK.Platform.Locales.h"
#include "BenchSupport.h"
#include "uLangEditorCore.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

namespace {

constexpr int kKeysPerSection = 50;

const std::array<const char *, 24> kWords = {"open",   "file",   "save",  "close", "window", "settings",
                                             "folder", "cannot", "found", "error", "the",    "of",
                                             "a",      "new",    "copy",  "paste", "delete", "select",
                                             "all",    "print",  "page",  "view",  "help",   "search"};
const std::array<const char *, 24> kTranslatedWords = {
    "öffnen",   "Datei",  "speichern", "schließen", "Fenster", "Einstellungen", "Ordner",   "nicht",
    "gefunden", "Fehler", "die",       "von",       "ein",     "neu",           "kopieren", "einfügen",
    "löschen",  "wählen", "alle",      "drucken",   "Seite",   "Ansicht",       "Hilfe",    "suchen"};

// A small fixed generator, so that every run measures the same documents.
struct TGenerator {
    quint32 State;
    quint32 Next()
    {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
};

QString Sentence(TGenerator &random, const std::array<const char *, 24> &words)
{
    QString text;
    const int count = 2 + int(random.Next() % 6);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u' ';
        text += QString::fromUtf8(words[random.Next() % words.size()]);
    }
    if (random.Next() % 4 == 0)
        text += QStringLiteral(" %s");
    return text;
}

struct TDocuments {
    TLangIniFile Template;
    TLangIniFile Localization;

    explicit TDocuments(int keys)
    {
        BRKSetUserLocale(QStringLiteral("en_US"));
        TGenerator random{quint32(keys)};
        QString tmpl = QStringLiteral("[File]\r\nName=English\r\nVersionId=6000\r\n");
        QString loc = QStringLiteral("[File]\r\nName=Deutsch\r\nVersionId=6000\r\n");
        for (int n = 0; n < keys; ++n) {
            if (n % kKeysPerSection == 0) {
                const QString header = QStringLiteral("[Dialog%1]\r\n").arg(n / kKeysPerSection);
                tmpl += header;
                loc += header;
            }
            const QString key = QStringLiteral("%1_%2")
                                    .arg(QString::fromUtf8(kWords[random.Next() % kWords.size()]))
                                    .arg(n % kKeysPerSection);
            tmpl += key + u'=' + Sentence(random, kWords) + QStringLiteral("\r\n");
            if (n % 3 != 0)
                loc += key + u'=' + Sentence(random, kTranslatedWords) + QStringLiteral("\r\n");
        }
        Template.LoadFromText(tmpl);
        Localization.LoadFromText(loc);
    }
};

TDocuments &Documents(int keys)
{
    static std::map<int, std::unique_ptr<TDocuments>> documents;
    std::unique_ptr<TDocuments> &docs = documents[keys];
    if (!docs)
        docs = std::make_unique<TDocuments>(keys);
    return *docs;
}

// The empty text first: the refill without a search, for comparison.
const std::array<const char *, 8> kSearchTexts = {
    "", "o", "op", "open", "open*f", "open*file", "\"open file\"", "löschen"};

// Arguments: the number of keys, the index of the search text.
void BM_SearchRefill(benchmark::State &state)
{
    TDocuments &docs = Documents(int(state.range(0)));
    const QString search = QString::fromUtf8(kSearchTexts[size_t(state.range(1))]);
    TLangEditorTable table;
    // The table of the window has been filled before the user types.
    TLangEditorTableHelper::Populate(table, docs.Localization, QString(), false, docs.Template);
    for (auto _ : state) {
        TLangEditorTableHelper::Populate(table, docs.Localization, search, false, docs.Template);
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.SetLabel(search.toStdString());
    state.counters["rows"] = double(table.RowCount());
}

void SearchArguments(benchmark::internal::Benchmark *bench)
{
    for (const int keys : {5000, 100000}) {
        for (int search = 0; search < int(kSearchTexts.size()); ++search)
            bench->Args({keys, search});
    }
}

// The window's table keeps every row of its fill and a keystroke only
// filters them: one iteration types a search text letter by letter (each
// fill narrowing the last) and erases it again; the time reported is that of
// one keystroke, the view's part left out. Arguments: the number of keys, the
// index of the search text (not the empty one).
void BM_SearchKeptRows(benchmark::State &state)
{
    TDocuments &docs = Documents(int(state.range(0)));
    const QString search = QString::fromUtf8(kSearchTexts[size_t(state.range(1))]);
    TLangEditorTable table;
    table.SetKeepEntries(true);
    TLangEditorTableHelper::Populate(table, docs.Localization, QString(), false, docs.Template);
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (qsizetype n = 1; n <= search.size(); ++n) {
            TLangEditorTableHelper::Filter(table, search.left(n), false);
            rows = std::max(rows, table.RowCount());
        }
        for (qsizetype n = search.size() - 1; n >= 0; --n)
            TLangEditorTableHelper::Filter(table, search.left(n), false);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9 / double(2 * search.size()));
    }
    state.SetLabel(search.toStdString());
    state.counters["rows"] = double(rows);
}

void KeptRowsArguments(benchmark::internal::Benchmark *bench)
{
    for (const int keys : {100000, 1000000}) {
        for (int search = 1; search < int(kSearchTexts.size()); ++search)
            bench->Args({keys, search});
    }
}

} // namespace

BENCHMARK(BM_SearchRefill)->Apply(SearchArguments)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SearchKeptRows)
    ->Apply(KeptRowsArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.5);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
