// INI document speed on a large localization: 200,000 keys in 5,000 sections.
// Load from file, read every key once, canonical save to file, and load plus
// canonical save together (the editor's open/save round). The "unordered"
// variants start from a file whose sections and lines are shuffled, so the
// canonical save has to sort everything.
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BenchSupport.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Fixture() writes an ordered and a shuffled file once into a temporary folder and remembers the
// section and key names of the ordered one. The benchmarks load one of the two into a fresh
// document in each iteration, and their argument chooses which: 0 for ordered, 1 for unordered.
// Where loading or freeing the document is not the subject, the timer is paused around it. Saves
// go to a third file in the same folder, so the inputs stay unchanged between iterations.
constexpr int kSections = 5000;
constexpr int kKeysPerSection = 40;

struct TFixture {
    QTemporaryDir dir;
    QString ordered;
    QString unordered;
    std::vector<std::pair<QString, QString>> keys; // section, key
};

// Writes the UTF-16LE mark and then the string's units in the machine's own byte order, which
// agrees with that mark on little-endian processors.
void WriteUtf16File(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\xFF\xFE", 2);
    // QString counts 16-bit units, so the byte length is twice its size.
    file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Builds the file text and, if keys is given, appends each section and key pair in the order
// written. With shuffled false the numbers simply ascend: Form1 to Form5000, each with Caption1 to
// Caption40.
QString MakeText(bool shuffled, std::vector<std::pair<QString, QString>> *keys)
{
    // The fixed seed repeats the same shuffle in every run, so results of different runs stay
    // comparable.
    QRandomGenerator random(1234);
    std::vector<int> sectionOrder(kSections);
    std::vector<int> keyOrder(kKeysPerSection);
    for (int i = 0; i < kSections; ++i)
        sectionOrder[size_t(i)] = i + 1;
    for (int i = 0; i < kKeysPerSection; ++i)
        keyOrder[size_t(i)] = i + 1;
    if (shuffled)
        std::shuffle(sectionOrder.begin(), sectionOrder.end(), random);
    QString text;
    // A key line is about 50 characters, so 200,000 of them need some 10 million; the reserve
    // covers that and the section headers without regrowing.
    text.reserve(12'000'000);
    // This header section comes first in both variants and is not recorded in keys.
    text += u"[File]\r\nAuthor=Bench\r\nLangId=1031\r\nName=Deutsch\r\nVersionId=3550\r\n\r\n"_qs;
    for (int s : sectionOrder) {
        const QString section = QStringLiteral("Form%1").arg(s);
        text += u'[' + section + u"]\r\n"_qs;
        // The order is shuffled again for each section, going on from the previous one, so the
        // sections don't share one key order.
        if (shuffled)
            std::shuffle(keyOrder.begin(), keyOrder.end(), random);
        for (int k : keyOrder) {
            const QString key = QStringLiteral("Caption%1").arg(k);
            // The first arg() fills %1 and the second %2: section 7 and key 3 give
            // "Caption3=Beschriftung Nummer 3 im Formular 7".
            text += key + QStringLiteral("=Beschriftung Nummer %1 im Formular %2\r\n").arg(k).arg(s);
            if (keys)
                keys->emplace_back(section, key);
        }
        text += u"\r\n"_qs;
    }
    return text;
}

TFixture &Fixture()
{
    static TFixture *fixture = [] {
        auto *f = new TFixture;
        f->ordered = f->dir.filePath(u"ordered.lng"_qs);
        f->unordered = f->dir.filePath(u"unordered.lng"_qs);
        // Only the ordered text fills the key list, so BM_ReadEveryKey looks keys up in the order
        // of the file it loads.
        WriteUtf16File(f->ordered, MakeText(false, &f->keys));
        WriteUtf16File(f->unordered, MakeText(true, nullptr));
        return f;
    }();
    return *fixture;
}

// The document is local to the loop body, so freeing it is timed along with the load.
void BM_Load(benchmark::State &state)
{
    const QString name = state.range(0) ? Fixture().unordered : Fixture().ordered;
    for (auto _ : state) {
        TLangIniFile doc;
        doc.LoadFromFile(name);
        benchmark::DoNotOptimize(doc.SectionCount());
    }
}
BENCHMARK(BM_Load)->Arg(0)->ArgName("unordered")->Unit(benchmark::kMillisecond);

// Each iteration reads from a newly loaded document, so it can't profit from lookups made in an
// earlier one. The document is held by pointer so that it can be freed while the timer is paused.
void BM_ReadEveryKey(benchmark::State &state)
{
    const auto &keys = Fixture().keys;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TLangIniFile>();
        doc->LoadFromFile(Fixture().ordered);
        state.ResumeTiming();
        qsizetype total = 0;
        // Adding up the lengths uses every result, so the lookups can't be dropped as dead code.
        for (const auto &[section, key] : keys)
            total += doc->ReadString(section, key, QString()).size();
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * qint64(keys.size()));
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

void BM_CanonicalSave(benchmark::State &state)
{
    const QString name = state.range(0) ? Fixture().unordered : Fixture().ordered;
    // All iterations, and both variants, overwrite this one file.
    const QString target = Fixture().dir.filePath(u"saved.lng"_qs);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TLangIniFile>();
        doc->LoadFromFile(name);
        state.ResumeTiming();
        if (!doc->SaveToFile(target, nullptr))
            state.SkipWithError("save failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CanonicalSave)->Arg(0)->Arg(1)->ArgName("unordered")->Unit(benchmark::kMillisecond);

// Nothing is paused here: loading, saving and freeing the document all count, unlike in
// BM_CanonicalSave, which times the save alone.
void BM_LoadAndCanonicalSave(benchmark::State &state)
{
    const QString name = state.range(0) ? Fixture().unordered : Fixture().ordered;
    const QString target = Fixture().dir.filePath(u"saved.lng"_qs);
    for (auto _ : state) {
        TLangIniFile doc;
        doc.LoadFromFile(name);
        if (!doc.SaveToFile(target, nullptr))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_LoadAndCanonicalSave)->Arg(0)->Arg(1)->ArgName("unordered")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
