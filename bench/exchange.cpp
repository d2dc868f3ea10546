// Speed of the exchange with other translation tools (goals: a TMX file of
// 500,000 units imported into an empty memory within 10 s; the glossary terms
// of an entry's template text found within 5 ms among 50,000 terms).
#include "BenchSupport.h"
#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Memory.Tmx.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorTmx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Words of 2 to 4 made-up syllables, and texts of 1 to 14 of them.
class TWords {
public:
    TWords()
    {
        static const char *const syllables[] = {"ka",  "lo",  "mi",  "ter", "san", "dor", "ve",
                                                "bru", "fi",  "nal", "op",  "en",  "qui", "ra",
                                                "sto", "wen", "zu",  "pal", "ex",  "tion"};
        for (int i = 0; i < 20000; ++i) {
            QString word;
            const int count = 2 + int(m_random() % 3);
            for (int s = 0; s < count; ++s)
                word += QLatin1String(syllables[m_random() % 20]);
            m_words << word;
        }
    }
    QString Word() { return m_words[qsizetype(m_random() % quint32(m_words.size()))]; }
    QString Text(int most = 14)
    {
        QString text;
        const int count = 1 + int(m_random() % quint32(most));
        for (int w = 0; w < count; ++w)
            text += (w ? QStringLiteral(" ") : QString()) + Word();
        return text;
    }

private:
    std::mt19937 m_random{20270101};
    QStringList m_words;
};

constexpr int kUnits = 500000;

// A TMX file of kUnits units of English and German, written once.
struct TTmxFixture {
    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("memory.tmx"));

    TTmxFixture()
    {
        TWords words;
        TTmxFile file;
        file.SourceLanguage = QStringLiteral("en");
        for (int i = 0; i < kUnits; ++i) {
            TTmxUnit unit;
            unit.Id = QString::number(i);
            unit.Variants.append({QStringLiteral("en"), words.Text() + QStringLiteral(" %1").arg(i), {}});
            unit.Variants.append({QStringLiteral("de-DE"), words.Text(), {}});
            file.Units.append(std::move(unit));
        }
        TTmxFormat::Write(file, File);
    }
};

TTmxFixture &Tmx()
{
    static TTmxFixture fixture;
    return fixture;
}

// The reading of the file alone, the first part of an import.
void TmxRead(benchmark::State &state)
{
    const QString file = Tmx().File;
    for (auto _ : state) {
        TTmxFile read = TTmxFormat::Read(file);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(TmxRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void TmxImport(benchmark::State &state)
{
    const QString tmx = Tmx().File;
    int round = 0;
    for (auto _ : state) {
        TLangEditorMemory memory(Tmx().Dir.filePath(QStringLiteral("memory-%1.sqlite").arg(round++)));
        const TMemoryTmxResult result = ImportMemoryTmx(memory, tmx);
        if (!result.Error.isEmpty() || result.Added != kUnits)
            state.SkipWithError(result.Error.toStdString().c_str());
    }
}
BENCHMARK(TmxImport)->Unit(benchmark::kMillisecond)->Iterations(1);

void GlossaryLookup(benchmark::State &state)
{
    TWords words;
    std::vector<TGlossaryTerm> terms;
    for (int i = 0; i < 50000; ++i)
        terms.push_back({QStringLiteral("en"), QStringLiteral("de"), words.Text(3), words.Text(3), {}, {}});
    const TGlossaryIndex index(std::move(terms));
    std::vector<QString> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back(words.Text(40));
    size_t next = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        found += qsizetype(index.Find(texts[next++ % texts.size()]).size());
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(GlossaryLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
