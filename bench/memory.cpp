// Speed of the translation memory with 500,000 units of one language (goals:
// an exact lookup within 16 ms, a fuzzy one within 100 ms), and the one-off
// cost of building the fuzzy index of the language on its first lookup.
#include "BenchSupport.h"
#include "uLangEditorCore.Memory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kUnits = 500000;
constexpr int kGerman = 1031;

// Texts shaped like user-interface strings: 1 to 14 words from a vocabulary
// of 5,000 made-up words of 2 to 4 syllables.
class TTextMaker {
public:
    TTextMaker()
    {
        static const char *const syllables[] = {"ka",  "lo",  "mi",  "ter", "san", "dor", "ve",
                                                "bru", "fi",  "nal", "op",  "en",  "qui", "ra",
                                                "sto", "wen", "zu",  "pal", "ex",  "tion"};
        for (int i = 0; i < 5000; ++i) {
            QString word;
            const int count = 2 + int(m_random() % 3);
            for (int s = 0; s < count; ++s)
                word += QLatin1String(syllables[m_random() % 20]);
            m_words << word;
        }
    }
    QString Text()
    {
        QString text;
        const int count = 1 + int(m_random() % 14);
        for (int w = 0; w < count; ++w) {
            if (w)
                text += u' ';
            text += m_words[qsizetype(m_random() % quint32(m_words.size()))];
        }
        return text;
    }
    QString Word() { return m_words[qsizetype(m_random() % quint32(m_words.size()))]; }

private:
    std::mt19937 m_random{20261220};
    QStringList m_words;
};

struct TFilledMemory {
    QTemporaryDir Dir;
    std::unique_ptr<TLangEditorMemory> Memory;
    std::vector<QString> Sources;

    TFilledMemory()
    {
        Memory = std::make_unique<TLangEditorMemory>(Dir.filePath(QStringLiteral("memory.sqlite")));
        TTextMaker maker;
        // 100 files of 5,000 entries, as many products and versions would give.
        for (int file = 0; file < 100; ++file) {
            std::vector<TLangEditorMemoryUnit> units;
            for (int i = 0; i < kUnits / 100; ++i) {
                const QString source = maker.Text();
                units.push_back({source, source.toUpper(), QStringLiteral("file%1.lng").arg(file),
                                 QStringLiteral("Main\\Key%1").arg(i)});
                if (Sources.size() < 1000)
                    Sources.push_back(source);
            }
            Memory->StoreFile(kGerman, QStringLiteral("file%1.lng").arg(file), units);
        }
        // The first fuzzy lookup builds the index of the language.
        Memory->Fuzzy(kGerman, Sources.front());
    }
};

TFilledMemory &Filled()
{
    static TFilledMemory filled;
    return filled;
}

void BM_MemoryExact(benchmark::State &state)
{
    TFilledMemory &filled = Filled();
    size_t i = 0;
    for (auto _ : state) {
        auto matches = filled.Memory->Exact(kGerman, filled.Sources[i++ % filled.Sources.size()]);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MemoryExact)->Unit(benchmark::kMillisecond);

// A known text with one word replaced: the typical near miss after an
// update of the product.
void BM_MemoryFuzzy(benchmark::State &state)
{
    TFilledMemory &filled = Filled();
    TTextMaker maker;
    std::vector<QString> queries;
    for (const QString &source : filled.Sources) {
        QStringList words = source.split(u' ');
        words[words.size() / 2] = maker.Word();
        queries.push_back(words.join(u' ') + QStringLiteral(" extra"));
    }
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto matches = filled.Memory->Fuzzy(kGerman, queries[i++ % queries.size()]);
        found += matches.empty() ? 0 : 1;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["found"] = double(found) / double(i);
}
BENCHMARK(BM_MemoryFuzzy)->Unit(benchmark::kMillisecond);

void BM_MemoryFuzzyIndexBuild(benchmark::State &state)
{
    TFilledMemory &filled = Filled();
    for (auto _ : state) {
        TLangEditorMemory fresh(filled.Dir.filePath(QStringLiteral("memory.sqlite")));
        auto matches = fresh.Fuzzy(kGerman, filled.Sources.front());
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MemoryFuzzyIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
