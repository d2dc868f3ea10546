// Natural sort of a large list of entry lines ("SectionNN\KeyNNN=value"), as
// the canonical save of a big localization does it: sequential quicksort
// against the chunked parallel sort. The Speedup benchmark runs both on the
// same input in every iteration and reports sequential / parallel time.
//
// Run: bench_stringlist (all processors) and
//      taskset -c 0,1 bench_stringlist (two processors: 8 chunks).

#include "BRK.Classes.StringList.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QThread>

#include <chrono>
#include <random>

namespace {

constexpr int LineCount = 1000000;

const QStringList &Lines()
{
    static const QStringList lines = [] {
        std::mt19937 random(1850);
        std::uniform_int_distribution<int> section(0, 199);
        std::uniform_int_distribution<int> key(0, 999999);
        QStringList result;
        result.reserve(LineCount);
        for (int i = 0; i < LineCount; ++i) {
            result.append(QStringLiteral("Section%1\\Key%2=value of entry %3")
                              .arg(section(random))
                              .arg(key(random))
                              .arg(i));
        }
        return result;
    }();
    return lines;
}

int CompareLogicalEntries(const TBRKStringListItem &a, const TBRKStringListItem &b)
{
    return CompareLogical(a.String, b.String, true);
}

// SortLogical() without the parallel split: the same comparison, sequential.
void SortSequential(TBRKStringList &list)
{
    list.Sort(CompareLogicalEntries, false);
}

void SortParallel(TBRKStringList &list)
{
    list.SortLogical();
}

void Refill(TBRKStringList &list)
{
    list.Clear();
    list.AddStrings(Lines());
}

void BM_SortLogicalSequential(benchmark::State &state)
{
    TBRKStringList list;
    for (auto _ : state) {
        state.PauseTiming();
        Refill(list);
        state.ResumeTiming();
        SortSequential(list);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}

void BM_SortLogicalParallel(benchmark::State &state)
{
    TBRKStringList list;
    for (auto _ : state) {
        state.PauseTiming();
        Refill(list);
        state.ResumeTiming();
        SortParallel(list);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
    state.counters["chunks"] = double(TBRKStringList::ParallelChunkCount(LineCount, true));
}

// Wall-clock time throughout: the calling thread only waits during a
// parallel sort, so its CPU time says nothing.
//
// Reported time: the parallel sort; counters: both times in seconds and
// their ratio.
void BM_SortLogicalSpeedup(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    TBRKStringList list;
    double sequential = 0;
    double parallel = 0;
    for (auto _ : state) {
        Refill(list);
        auto start = Clock::now();
        SortSequential(list);
        const double s = std::chrono::duration<double>(Clock::now() - start).count();

        Refill(list);
        start = Clock::now();
        SortParallel(list);
        const double p = std::chrono::duration<double>(Clock::now() - start).count();

        sequential += s;
        parallel += p;
        state.SetIterationTime(p);
    }
    const double n = double(state.iterations());
    state.counters["sequential_s"] = sequential / n;
    state.counters["parallel_s"] = parallel / n;
    state.counters["speedup"] = parallel > 0 ? sequential / parallel : 0;
    state.counters["processors"] = QThread::idealThreadCount();
    state.counters["chunks"] = double(TBRKStringList::ParallelChunkCount(LineCount, true));
}

} // namespace

BENCHMARK(BM_SortLogicalSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SortLogicalParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SortLogicalSpeedup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    Lines();
    return RunBenchmarks(argc, argv);
}
