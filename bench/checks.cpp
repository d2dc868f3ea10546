// Speed of the quality checks over a file's valid entries, as check and the
// window's counts run them: every check on its own, the ones on by default
// and every one (spelling with the German dictionary when it is installed).
// What counts is the cost per entry beside the rest of check, which reads
// 200,000 entries in about 0.1 s: every check together should add less.
#include "BenchSupport.h"
#include "uLangEditorCore.Checks.h"
#include "uLangEditorCore.Spelling.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct TPair {
    QString Translated;
    QString Template;
};

// Mostly plain sentences with a number, as real files are; every few a
// value with format arguments, parts, a placeholder, markup, a URL, an
// accelerator, brackets, a line break or a slip a check finds.
std::vector<TPair> MakePairs(int count)
{
    std::vector<TPair> pairs;
    pairs.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        switch (i % 16) {
        case 0:
            pairs.push_back(
                {QStringLiteral("%d Dateien von Eintrag ") + n + QStringLiteral(" nach %s kopiert"),
                 QStringLiteral("Copied %d files of entry ") + n + QStringLiteral(" to %s")});
            break;
        case 1:
            pairs.push_back({QStringLiteral("Ja ") + n + QStringLiteral("|Nein|Abbrechen"),
                             QStringLiteral("Yes ") + n + QStringLiteral("|No|Cancel")});
            break;
        case 2:
            pairs.push_back({QStringLiteral("{count} Titel in der Wiedergabeliste ") + n,
                             QStringLiteral("{count} tracks in the playlist ") + n});
            break;
        case 3:
            pairs.push_back({QStringLiteral("Siehe <b>Hilfe</b> unter https://example.org/hilfe/") + n,
                             QStringLiteral("See <b>Help</b> at https://example.org/hilfe/") + n});
            break;
        case 4:
            pairs.push_back({QStringLiteral("&Datei ") + n, QStringLiteral("&File ") + n});
            break;
        case 5:
            pairs.push_back(
                {QStringLiteral("Lautst\u00e4rke (in dB): ") + n, QStringLiteral("Volume (in dB): ") + n});
            break;
        case 6:
            pairs.push_back(
                {QStringLiteral("Zeile eins\\nZeile zwei ") + n, QStringLiteral("Line one\\nLine two ") + n});
            break;
        case 7:
            pairs.push_back({QStringLiteral("Die die Datei ") + n + QStringLiteral(" \u00f6ffnet."),
                             QStringLiteral("Which opens the file ") + n + QStringLiteral(":")});
            break;
        default:
            pairs.push_back({QStringLiteral("Text von Eintrag ") + n + QStringLiteral(" im Abspielfenster"),
                             QStringLiteral("Text of entry ") + n + QStringLiteral(" in the player window")});
            break;
        }
    }
    return pairs;
}

void RunOver(benchmark::State &state, const TLangEditorCheckSelection &selection,
             TLangEditorSpeller *speller = nullptr)
{
    const std::vector<TPair> pairs = MakePairs(200000);
    TLangEditorCheckSubject subject;
    subject.Language = QStringLiteral("de_DE");
    subject.Speller = speller;
    for (auto _ : state) {
        size_t findings = 0;
        for (const TPair &pair : pairs) {
            subject.Translated = pair.Translated;
            subject.Template = pair.Template;
            findings += TLangEditorChecks::Run(subject, selection).size();
        }
        benchmark::DoNotOptimize(findings);
    }
    state.SetItemsProcessed(state.iterations() * qint64(pairs.size()));
}

void BM_ChecksDefault(benchmark::State &state)
{
    RunOver(state, TLangEditorCheckSelection());
}
BENCHMARK(BM_ChecksDefault)->Unit(benchmark::kMillisecond);

void BM_ChecksAll(benchmark::State &state)
{
    TLangEditorCheckSelection selection;
    selection.SetOnly({QStringLiteral("all")});
    const std::unique_ptr<TLangEditorSpeller> speller = TLangEditorSpeller::Create(1031);
    if (!speller)
        state.SetLabel("no German dictionary: spelling not measured");
    RunOver(state, selection, speller.get());
}
BENCHMARK(BM_ChecksAll)->Unit(benchmark::kMillisecond);

// One check at a time (registered by main for every check of the registry).
void BM_CheckOne(benchmark::State &state, const TLangEditorCheck *check)
{
    TLangEditorCheckSelection selection;
    selection.SetOnly({check->Id});
    const std::unique_ptr<TLangEditorSpeller> speller = TLangEditorSpeller::Create(1031);
    RunOver(state, selection, speller.get());
}

} // namespace

int main(int argc, char **argv)
{
    for (const TLangEditorCheck &check : TLangEditorChecks::All()) {
        benchmark::RegisterBenchmark(("BM_Check/" + check.Id.toStdString()).c_str(), BM_CheckOne, &check)
            ->Unit(benchmark::kMillisecond);
    }
    return RunBenchmarks(argc, argv);
}
