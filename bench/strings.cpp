// Natural comparison and name equality, the comparisons behind the canonical
// save order, the natural sort of string lists and every INI key lookup.
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// Keys as localization files have them: captions, numbered items, hints with
// dots, a few accented ones.
QStringList MakeKeys(int count, bool ascii)
{
    static const char16_t *const stems[] = {u"Caption", u"Item",     u"Hint",     u"Button.Caption",
                                            u"Menu",    u"Title",    u"Message.", u"sCaptionOk",
                                            u"Column",  u"Item.Text"};
    static const char16_t *const accented[] = {u"\u00C9l\u00E9ment", u"\u00DCbersicht", u"Stra\u00DFe"};
    // The fixed seed makes the keys the same in every run, so timings of separate runs can be
    // compared.
    QRandomGenerator random(1234);
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString key = QString::fromUtf16(stems[random.bounded(int(std::size(stems)))]);
        // For ASCII lists the short circuit skips this draw, so the generator runs on differently:
        // the two kinds of list differ in more than their accented stems.
        if (!ascii && random.bounded(4) == 0)
            key = QString::fromUtf16(accented[random.bounded(int(std::size(accented)))]);
        // About two keys in three get a number from 0 to 1999 and, independently, one in five the
        // suffix, as in "Item57.Hint"; duplicates can occur.
        if (random.bounded(3) != 0)
            key += QString::number(random.bounded(2000));
        if (random.bounded(5) == 0)
            key += u".Hint"_qs;
        keys.append(key);
    }
    return keys;
}

void CompareLogicalPairs(benchmark::State &state, bool ascii, bool ignoreCase)
{
    // The count must stay a power of two that matches the mask 4095 below, which wraps the index
    // without a division.
    const QStringList keys = MakeKeys(4096, ascii);
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &a = keys[i & 4095];
        // Pairs keys that are apart in the list: i = 1 compares 1 with 8, i = 4095 compares 4095
        // with 4090. The two indices never coincide, since 6 * i + 1 is odd and so no multiple of
        // 4096.
        const QString &b = keys[(i * 7 + 1) & 4095];
        benchmark::DoNotOptimize(CompareLogical(a, b, ignoreCase));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CompareLogical_Ascii(benchmark::State &state)
{
    CompareLogicalPairs(state, true, state.range(0) != 0);
}
BENCHMARK(BM_CompareLogical_Ascii)->Arg(0)->Arg(1)->ArgName("ignoreCase");

void BM_CompareLogical_Mixed(benchmark::State &state)
{
    CompareLogicalPairs(state, false, state.range(0) != 0);
}
BENCHMARK(BM_CompareLogical_Mixed)->Arg(0)->Arg(1)->ArgName("ignoreCase");

// The same ASCII pairs with every comparison sent to the collator: what the
// rank table saves.
void BM_CompareLogical_Ascii_CollatorOnly(benchmark::State &state)
{
    BRKSetAsciiCollationFastPathForTesting(false);
    CompareLogicalPairs(state, true, state.range(0) != 0);
    // The switch outlives this function, so it must be set back, or benchmarks run later would be
    // measured without the fast path.
    BRKSetAsciiCollationFastPathForTesting(true);
}
BENCHMARK(BM_CompareLogical_Ascii_CollatorOnly)->Arg(0)->Arg(1)->ArgName("ignoreCase");

// Natural sort of many lines, as the canonical save does.
void BM_SortLogical(benchmark::State &state)
{
    const QStringList keys = MakeKeys(int(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs the unsorted order again. The assignment only shares the data; the
        // non-const begin() below detaches the list, so that copy falls into the measured time.
        QStringList copy = keys;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(),
                  [](const QString &a, const QString &b) { return CompareLogical(a, b, true) < 0; });
        benchmark::DoNotOptimize(copy.constData());
    }
    // Counts lines, not sorts, so the rate can be compared between the two sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLogical)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EqualsIgnoringCase(benchmark::State &state)
{
    const QStringList keys = MakeKeys(4096, true);
    QStringList upper;
    for (const QString &key : keys)
        upper.append(key.toUpper());
    qsizetype i = 0;
    for (auto _ : state) {
        // Even i meets its own uppercase form, odd i that of the next key: 2 with 2, 3 with 4,
        // 4095 with 0. So at least half the calls compare names that differ only in case, and the
        // rest mostly different names.
        benchmark::DoNotOptimize(EqualsIgnoringCase(keys[i & 4095], upper[(i + (i & 1)) & 4095]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EqualsIgnoringCase);

void BM_NameHash(benchmark::State &state)
{
    // Argument 1 hashes plain ASCII names, 0 a list with accented ones mixed in.
    const QStringList keys = MakeKeys(4096, state.range(0) != 0);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameHash(keys[i & 4095], true));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameHash)->Arg(1)->Arg(0)->ArgName("ascii");

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
