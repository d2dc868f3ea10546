// Refilling the translation table: what every keystroke in the search box and
// every refresh costs (the table keeps the collation keys of its names between
// fills; the first fill computes them). A template and a localization of 100,000 keys in 2,000
// sections, about two thirds translated, filled with and without a search text.

#include "BRK.Platform.Locales.h"
#include "BenchSupport.h"
#include "uLangEditorCore.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 2000;
constexpr int kKeysPerSection = 50;

struct TDocuments {
    TLangIniFile Template;
    TLangIniFile Localization;

    TDocuments()
    {
        BRKSetUserLocale(QStringLiteral("en_US"));
        QString tmpl;
        QString loc;
        tmpl.reserve(8 * 1024 * 1024);
        loc.reserve(8 * 1024 * 1024);
        tmpl += QStringLiteral("[File]\r\nName=English\r\nVersionId=6000\r\n");
        loc += QStringLiteral("[File]\r\nName=Deutsch\r\nVersionId=6000\r\n");
        for (int s = 0; s < kSections; ++s) {
            const QString header = QStringLiteral("[Dialog%1]\r\n").arg(s);
            tmpl += header;
            loc += header;
            for (int k = 0; k < kKeysPerSection; ++k) {
                const int n = s * kKeysPerSection + k;
                tmpl += QStringLiteral("Caption%1=Open the file number %1 of %s\r\n").arg(k);
                if (n % 3 != 0)
                    loc += QStringLiteral("Caption%1=Datei Nummer %1 von %s öffnen\r\n").arg(k);
            }
        }
        Template.LoadFromText(tmpl);
        Localization.LoadFromText(loc);
    }
};

TDocuments &Documents()
{
    static TDocuments documents;
    return documents;
}

void Populate(benchmark::State &state, const QString &search)
{
    TDocuments &docs = Documents();
    TLangEditorTable table;
    for (auto _ : state) {
        TLangEditorTableHelper::Populate(table, docs.Localization, search, false, docs.Template);
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.counters["rows"] = double(table.RowCount());
}

void BM_PopulateWithoutSearch(benchmark::State &state)
{
    Populate(state, QString());
}

void BM_PopulateWithSearch(benchmark::State &state)
{
    Populate(state, QStringLiteral("file*42"));
}

void BM_PopulateInvalidOnly(benchmark::State &state)
{
    TDocuments &docs = Documents();
    TLangEditorTable table;
    for (auto _ : state) {
        TLangEditorTableHelper::Populate(table, docs.Localization, QString(), true, docs.Template);
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.counters["rows"] = double(table.RowCount());
}

// The first fill of a table: no collation keys kept from an earlier fill.
void BM_PopulateFirstFill(benchmark::State &state)
{
    TDocuments &docs = Documents();
    for (auto _ : state) {
        TLangEditorTable table;
        TLangEditorTableHelper::Populate(table, docs.Localization, QString(), false, docs.Template);
        benchmark::DoNotOptimize(table.RowCount());
    }
}

} // namespace

BENCHMARK(BM_PopulateFirstFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PopulateWithoutSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PopulateWithSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PopulateInvalidOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
