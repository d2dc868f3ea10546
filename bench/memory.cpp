// Speed of the translation memory on both engines: the translator's own
// SQLite file and a team's PostgreSQL database. 500,000 units of each of two
// languages by default (one with texts like user-interface strings, one with
// syllable texts that share many trigrams), OBLU_BENCH_MEMORY_UNITS others
// (the team memory's goals are for 5,000,000: an exact lookup within 5 ms,
// a fuzzy one within 50 ms, feeding 100,000 units within 5 s; the local
// file's an exact lookup within 16 ms and a fuzzy one within 100 ms for
// 500,000). The PostgreSQL benchmarks run
// against OBLU_BENCH_TEAM_MEMORY, the address of a database of their own
// (filled once; a later run that finds the units there uses them).
#include "BenchSupport.h"
#include "uLangEditorCore.Memory.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The texts like user-interface strings stand under French, the syllable
// texts under German (as the memories of earlier runs hold them).
constexpr int kFrench = 1036;
constexpr int kGerman = 1031;

// Texts shaped like user-interface strings: 2 to 20 words, most of them
// short, from a vocabulary of 20,000 words of 2 to 10 letters drawn with the
// letters' frequencies of English, the common words far more often than the
// rare ones (as "the", "file" and "open" are). With `syllables`, the texts
// are 1 to 14 words made of 20 syllables only: every text then shares many
// trigrams with every other, the worst case for the server's trigram index.
class TTextMaker {
public:
    // `texts` draws texts of its own from the same words: those of another
    // number are not among the memory's (its fill draws with 0).
    explicit TTextMaker(bool syllables = false, unsigned texts = 0) : m_syllables(syllables)
    {
        static const char *const parts[] = {"ka",  "lo",  "mi",  "ter", "san", "dor", "ve",
                                            "bru", "fi",  "nal", "op",  "en",  "qui", "ra",
                                            "sto", "wen", "zu",  "pal", "ex",  "tion"};
        // Letters by their frequency in English text.
        static const char letters[] = "eeeeeeeeeeeetttttttttaaaaaaaaooooooooiiiiiiinnnnnnnssssss"
                                      "hhhhhhrrrrrrddddllllccmmuuwwffggyyppbbvkjxqz";
        for (int i = 0; i < (syllables ? 5000 : 20000); ++i) {
            QString word;
            if (syllables) {
                const int count = 2 + int(m_random() % 3);
                for (int s = 0; s < count; ++s)
                    word += QLatin1String(parts[m_random() % 20]);
            } else {
                const int count = 2 + int(std::min(m_random() % 9, m_random() % 9));
                for (int c = 0; c < count; ++c)
                    word += QLatin1Char(letters[m_random() % (sizeof letters - 1)]);
            }
            m_words << word;
        }
        if (texts)
            m_random.seed(20261220 + texts);
    }
    QString Text()
    {
        QString text;
        const int count =
            m_syllables ? 1 + int(m_random() % 14) : 2 + int(std::min(m_random() % 19, m_random() % 19));
        for (int w = 0; w < count; ++w) {
            if (w)
                text += u' ';
            text += Word();
        }
        return text;
    }
    QString Word()
    {
        const auto size = quint32(m_words.size());
        // The lower of two draws: the first words of the vocabulary come
        // twice as often as the average word, the last almost never.
        const quint32 index =
            m_syllables ? m_random() % size : std::min(m_random() % size, m_random() % size);
        return m_words[qsizetype(index)];
    }

private:
    bool m_syllables;
    std::mt19937 m_random{20261220};
    QStringList m_words;
};

int Units()
{
    bool ok = false;
    const int units = qEnvironmentVariableIntValue("OBLU_BENCH_MEMORY_UNITS", &ok);
    return ok && units >= 100 ? units : 500000;
}

// The memory of an engine, or empty with the reason it cannot be had here.
QString Location(const std::string &engine, QTemporaryDir &dir, QString &whyNot)
{
    if (engine == "sqlite")
        return dir.filePath(QStringLiteral("memory.sqlite"));
    const QString team = qEnvironmentVariable("OBLU_BENCH_TEAM_MEMORY");
    if (team.isEmpty())
        whyNot = QStringLiteral("set OBLU_BENCH_TEAM_MEMORY to the address of a PostgreSQL database for the "
                                "benchmarks");
    return team;
}

struct TFilledMemory {
    QTemporaryDir Dir;
    QString Address;
    QString WhyNot;
    std::unique_ptr<TLangEditorMemory> Memory;
    // The first 1,000 texts of each kind (by syllables).
    std::vector<QString> Sources[2];

    explicit TFilledMemory(const std::string &engine)
    {
        Address = Location(engine, Dir, WhyNot);
        if (Address.isEmpty())
            return;
        Memory = std::make_unique<TLangEditorMemory>(Address);
        if (!Memory->IsOpen()) {
            WhyNot = Memory->Error();
            return;
        }
        for (const bool syllables : {false, true})
            if (!Fill(syllables))
                return;
    }

    int Lang(bool syllables) const { return syllables ? kGerman : kFrench; }

private:
    bool Fill(bool syllables)
    {
        const int lang = Lang(syllables);
        const int units = Units();
        // Texts made the same way every run: a team database filled by an
        // earlier run is used as it is.
        const bool filled = Memory->UnitCount(lang) >= units;
        TTextMaker maker(syllables);
        std::vector<QString> &sources = Sources[syllables];
        // 100 files, as many products and versions would give.
        for (int file = 0; file < 100; ++file) {
            std::vector<TLangEditorMemoryUnit> fileUnits;
            for (int i = 0; i < units / 100; ++i) {
                const QString source = maker.Text();
                fileUnits.push_back({source, source.toUpper(), QStringLiteral("file%1.lng").arg(file),
                                     QStringLiteral("Main\\Key%1").arg(i)});
                if (sources.size() < 1000)
                    sources.push_back(source);
            }
            if (!filled && !Memory->StoreFile(lang, QStringLiteral("file%1.lng").arg(file), fileUnits)) {
                WhyNot = Memory->Error();
                return false;
            }
        }
        // The first fuzzy lookup builds the local file's index of the language.
        Memory->Fuzzy(lang, sources.front());
        return true;
    }
};

TFilledMemory *Filled(benchmark::State &state, const std::string &engine)
{
    static std::map<std::string, std::unique_ptr<TFilledMemory>> filled;
    std::unique_ptr<TFilledMemory> &memory = filled[engine];
    if (!memory)
        memory = std::make_unique<TFilledMemory>(engine);
    if (!memory->WhyNot.isEmpty()) {
        state.SkipWithError(memory->WhyNot.toStdString().c_str());
        return nullptr;
    }
    return memory.get();
}

void BM_MemoryExact(benchmark::State &state, const std::string &engine)
{
    TFilledMemory *filled = Filled(state, engine);
    if (!filled)
        return;
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<QString> &sources = filled->Sources[false];
        auto matches = filled->Memory->Exact(kFrench, sources[i++ % sources.size()]);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK_CAPTURE(BM_MemoryExact, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryExact, postgresql, std::string("postgresql"))->Unit(benchmark::kMillisecond);

// A known text with one word replaced: the typical near miss after an
// update of the product.
void BM_MemoryFuzzy(benchmark::State &state, const std::string &engine, bool syllables)
{
    TFilledMemory *filled = Filled(state, engine);
    if (!filled)
        return;
    TTextMaker maker(syllables);
    std::vector<QString> queries;
    for (const QString &source : filled->Sources[syllables]) {
        QStringList words = source.split(u' ');
        words[words.size() / 2] = maker.Word();
        queries.push_back(words.join(u' ') + QStringLiteral(" extra"));
    }
    size_t i = 0;
    for (auto _ : state) {
        auto matches = filled->Memory->Fuzzy(filled->Lang(syllables), queries[i++ % queries.size()]);
        benchmark::DoNotOptimize(matches);
    }
    // Over the same first 100 queries for every run, engine and way of
    // choosing the candidates, not over as many as the time allowed.
    double found = 0, best = 0;
    for (size_t q = 0; q < 100; ++q) {
        const auto matches = filled->Memory->Fuzzy(filled->Lang(syllables), queries[q]);
        found += matches.empty() ? 0 : 1;
        best += matches.empty() ? 0 : matches.front().Similarity;
    }
    state.counters["found"] = found / 100;
    state.counters["best"] = best / 100; // the best match's similarity, 0 for none
}
BENCHMARK_CAPTURE(BM_MemoryFuzzy, sqlite, std::string("sqlite"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryFuzzy, postgresql, std::string("postgresql"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryFuzzy, sqlite_syllables, std::string("sqlite"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryFuzzy, postgresql_syllables, std::string("postgresql"), true)
    ->Unit(benchmark::kMillisecond);

// How often the two engines, holding the same texts, offer the same best
// fuzzy match for the near misses of BM_MemoryFuzzy: each chooses its
// candidates its own way before the same scoring, so a query on which one
// offers a better match than the other shows a match the other's choice
// missed. Counted once over 200 queries of each kind, not timed.
void BM_MemoryFuzzyAgreement(benchmark::State &state)
{
    TFilledMemory *local = Filled(state, "sqlite");
    TFilledMemory *team = local ? Filled(state, "postgresql") : nullptr;
    if (!team)
        return;
    double same = 0, teamBetter = 0, localBetter = 0;
    for (auto _ : state) {
        for (const bool syllables : {false, true}) {
            TTextMaker maker(syllables);
            for (size_t i = 0; i < 200; ++i) {
                QStringList words = local->Sources[syllables][i].split(u' ');
                words[words.size() / 2] = maker.Word();
                const QString query = words.join(u' ') + QStringLiteral(" extra");
                const auto best = [&](TFilledMemory *filled) {
                    const auto matches = filled->Memory->Fuzzy(filled->Lang(syllables), query);
                    return matches.empty() ? 0 : matches.front().Similarity;
                };
                const int fromLocal = best(local);
                const int fromTeam = best(team);
                (fromLocal == fromTeam ? same : fromTeam > fromLocal ? teamBetter : localBetter) += 1;
            }
        }
    }
    state.counters["same"] = same;
    state.counters["team_better"] = teamBetter;
    state.counters["local_better"] = localBetter;
}
BENCHMARK(BM_MemoryFuzzyAgreement)->Unit(benchmark::kMillisecond)->Iterations(1);

// Feeding one file of 100,000 units into the filled memory (a new file each
// time, so that every unit is new).
void BM_MemoryFeed100k(benchmark::State &state, const std::string &engine)
{
    TFilledMemory *filled = Filled(state, engine);
    if (!filled)
        return;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Texts new to the memory, as a new product's are: a text there
        // already costs only its unit.
        TTextMaker maker(false, unsigned(QDateTime::currentMSecsSinceEpoch() % 1000000) + 1);
        const QString file =
            QStringLiteral("feed%1-%2.lng").arg(QDateTime::currentMSecsSinceEpoch()).arg(round++);
        std::vector<TLangEditorMemoryUnit> units;
        for (int i = 0; i < 100000; ++i) {
            const QString source = maker.Text();
            units.push_back({source, source.toUpper(), file, QStringLiteral("Main\\Key%1").arg(i)});
        }
        state.ResumeTiming();
        if (!filled->Memory->StoreFile(kFrench, file, units))
            state.SkipWithError(filled->Memory->Error().toStdString().c_str());
        state.PauseTiming();
        // Taken out again, so that repeated runs keep the memory's size.
        filled->Memory->StoreFile(kFrench, file, {});
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_MemoryFeed100k, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MemoryFeed100k, postgresql, std::string("postgresql"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Importing 100,000 units into the filled memory (a TMX file or a memory
// copied), a fifth of them there already.
void BM_MemoryImport100k(benchmark::State &state, const std::string &engine)
{
    TFilledMemory *filled = Filled(state, engine);
    if (!filled)
        return;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TTextMaker maker(false, unsigned(QDateTime::currentMSecsSinceEpoch() % 1000000) + 1);
        const QString file =
            QStringLiteral("import%1-%2.tmx").arg(QDateTime::currentMSecsSinceEpoch()).arg(round++);
        std::vector<TLangEditorMemoryUnit> units;
        for (int i = 0; i < 100000; ++i) {
            const QString source = maker.Text();
            units.push_back({source, source.toUpper(), file, QStringLiteral("Main\\Key%1").arg(i)});
        }
        filled->Memory->StoreFile(kFrench, file,
                                  std::vector<TLangEditorMemoryUnit>(units.begin(), units.begin() + 20000));
        std::vector<TLangEditorMemoryAddition> additions;
        for (const TLangEditorMemoryUnit &unit : units)
            additions.push_back({kFrench, unit, 1});
        state.ResumeTiming();
        if (!filled->Memory->AddUnits(additions))
            state.SkipWithError(filled->Memory->Error().toStdString().c_str());
        state.PauseTiming();
        filled->Memory->StoreFile(kFrench, file, {});
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_MemoryImport100k, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MemoryImport100k, postgresql, std::string("postgresql"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_MemoryFuzzyIndexBuild(benchmark::State &state)
{
    TFilledMemory *filled = Filled(state, "sqlite");
    if (!filled)
        return;
    for (auto _ : state) {
        TLangEditorMemory fresh(filled->Address);
        auto matches = fresh.Fuzzy(kFrench, filled->Sources[false].front());
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MemoryFuzzyIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
