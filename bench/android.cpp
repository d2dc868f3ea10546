// Open + save of an Android strings.xml of 50,000 resources, in the shapes
// real apps ship: mostly plain strings, every 10th in Android quoting, every
// 20th with inline markup and an xliff:g placeholder, every 100th a plural,
// every 50th with a developer's note. The goal is to beat Python's lxml
// parsing and writing the same file (bench/peers.sh measures both side by
// side through oblu-lang-tool).
#include "BenchSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorFormats.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray MakeStrings(int count)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<resources xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "group" + QByteArray::number(i / 500).rightJustified(3, '0') + "_text_" +
                                QByteArray::number(i).rightJustified(5, '0');
        if (i % 50 == 0)
            xml += "    <!-- Note for entry " + QByteArray::number(i) + ": shown in the player. -->\n";
        if (i % 100 == 1) {
            xml += "    <plurals name=\"" + name +
                   "\"><item quantity=\"one\">%d Titel</item><item quantity=\"other\">%d "
                   "Titel</item></plurals>\n";
        } else if (i % 20 == 2) {
            xml += "    <string name=\"" + name +
                   "\">Bis zu <xliff:g id=\"n\">%1$d</xliff:g> <b>weitere</b> \\&amp; mehr</string>\n";
        } else if (i % 10 == 3) {
            xml += "    <string name=\"" + name + "\">\"Don't stop\" Eintrag " + QByteArray::number(i) +
                   "</string>\n";
        } else {
            xml += "    <string name=\"" + name + "\">Text von Eintrag " + QByteArray::number(i) +
                   " im Abspielfenster</string>\n";
        }
    }
    return xml + "</resources>\n";
}

void Open(TBRKIniFile &doc, const QByteArray &xml)
{
    TBRKMemoryStream in(xml);
    TLocalizationFormatAndroid::Instance()->Import(doc, in, nullptr);
}

void Save(TBRKIniFile &doc)
{
    TBRKMemoryStream out;
    TLocalizationFormatAndroid::Instance()->Export(doc, out);
    benchmark::DoNotOptimize(out.Bytes().size());
}

void BM_AndroidOpenSave(benchmark::State &state)
{
    const QByteArray xml = MakeStrings(int(state.range(0)));
    for (auto _ : state) {
        TBRKIniFile doc;
        Open(doc, xml);
        Save(doc);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_AndroidOpenSave)->Arg(50000)->Unit(benchmark::kMillisecond);

// The save alone, of a document read once before the loop: the write half of
// the open + save above.
void BM_AndroidSave(benchmark::State &state)
{
    const QByteArray xml = MakeStrings(int(state.range(0)));
    TBRKIniFile doc;
    Open(doc, xml);
    for (auto _ : state)
        Save(doc);
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_AndroidSave)->Arg(50000)->Unit(benchmark::kMillisecond);

// The open alone: the read half.
void BM_AndroidOpen(benchmark::State &state)
{
    const QByteArray xml = MakeStrings(int(state.range(0)));
    for (auto _ : state) {
        TBRKIniFile doc;
        Open(doc, xml);
        benchmark::DoNotOptimize(doc.SectionCount());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_AndroidOpen)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
