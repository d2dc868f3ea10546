// Speed of the text exchange formats on a large localization: the CSV export
// and import of 200,000 entries (goal: each under 0.3 s), the same for plain
// text, and the CSV reader alone on the exported text.
#include "BRK.FileFormats.CSV.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "BenchSupport.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 200;
constexpr int kKeysPerSection = 1000;

// 200 sections of 1,000 keys with texts shaped like user-interface strings:
// some with quotes, commas, macros, escaped line breaks and non-ASCII text.
void FillDocument(TBRKIniFile &doc)
{
    const QString texts[] = {
        QStringLiteral("Open file"),
        QStringLiteral("Are you sure you want to delete \"%s\"?"),
        QStringLiteral("Artist, Album, Title"),
        QStringLiteral("Line one\\nLine two"),
        QStringLiteral("Gr\u00f6\u00dfe \u00e4ndern \u2026"),
        QStringLiteral("%d of %d files copied (%s)"),
        QString(),
        QStringLiteral("Off|Track|Playlist"),
    };
    for (int s = 0; s < kSections; ++s) {
        const QString section = QStringLiteral("Section%1").arg(s);
        TBRKIniFileSection *target = doc.GetSection(section, true);
        target->BeginUpdate();
        for (int k = 0; k < kKeysPerSection; ++k) {
            target->Add(QStringLiteral("Key%1=").arg(k) + texts[(s + k) % std::size(texts)] + u' ' +
                        QString::number(k));
        }
        target->EndUpdate();
    }
}

class TFixture {
public:
    TFixture()
    {
        FillDocument(Doc);
        CsvFile = m_dir.filePath(QStringLiteral("entries.csv"));
        TextFile = m_dir.filePath(QStringLiteral("entries.txt"));
        TLocalizationFormatCSV::Instance()->Export(Doc, CsvFile);
        TLocalizationFormatPlainText::Instance()->Export(Doc, TextFile);
    }

    TBRKIniFile Doc;
    QString CsvFile;
    QString TextFile;

private:
    QTemporaryDir m_dir;
};

TFixture &Fixture()
{
    static TFixture fixture;
    return fixture;
}

void Export(benchmark::State &state, const TLocalizationFormat *format, const QString &fileName)
{
    TFixture &f = Fixture();
    for (auto _ : state)
        format->Export(f.Doc, fileName);
    state.SetItemsProcessed(state.iterations() * kSections * kKeysPerSection);
    state.counters["file_bytes"] = double(QFile(fileName).size());
}

void Import(benchmark::State &state, const TLocalizationFormat *format, const QString &fileName)
{
    qsizetype lines = 0;
    for (auto _ : state) {
        TBRKIniFile doc;
        format->Import(doc, fileName);
        lines = 0;
        for (qsizetype s = 0; s < doc.SectionCount(); ++s)
            lines += doc.Sections().Items(s)->Count();
    }
    // A check that the whole file came in, not a measure.
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(state.iterations() * kSections * kKeysPerSection);
}

void BM_CsvExport(benchmark::State &state)
{
    Export(state, TLocalizationFormatCSV::Instance(), Fixture().CsvFile);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State &state)
{
    Import(state, TLocalizationFormatCSV::Instance(), Fixture().CsvFile);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_PlainTextExport(benchmark::State &state)
{
    Export(state, TLocalizationFormatPlainText::Instance(), Fixture().TextFile);
}
BENCHMARK(BM_PlainTextExport)->Unit(benchmark::kMillisecond);

void BM_PlainTextImport(benchmark::State &state)
{
    Import(state, TLocalizationFormatPlainText::Instance(), Fixture().TextFile);
}
BENCHMARK(BM_PlainTextImport)->Unit(benchmark::kMillisecond);

// The reader alone, on the decoded text of the export: what the import costs
// before the document is filled.
void BM_CsvParseText(benchmark::State &state)
{
    QFile file(Fixture().CsvFile);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the exported file");
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    for (auto _ : state) {
        qsizetype values = 0;
        TBRKCSVDocument::ParseText(text, {}, [&values](const QString &, bool, qsizetype) { ++values; });
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_CsvParseText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
