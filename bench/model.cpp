// Speed of the localization model's hot paths: validating every entry of the
// table on each refresh (goal: more than 10 million pairs per second) and the
// fit test of the template dialog over a data folder of 20 templates with 5,000
// keys each (goal: under 0.5 s).
#include "BenchSupport.h"
#include "uLangEditorCore.h"

#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Two independent benchmarks share this program. The first builds a million text pairs in memory
// and passes each one to the validator, adding up the results so that the calls can't be optimized
// away. The second writes a folder of templates and one localization to disk, makes that folder
// the template repository's data folder for as long as the fixture lives, and lets the repository
// find the templates that fit. It also checks the answer, as a fast but wrong result would make
// the time meaningless.
struct TPair {
    QString Translated;
    QString Default;
};

// A mix shaped like real tables: mostly valid texts with macros and parts,
// some untranslated, unused, link and macro errors.
std::vector<TPair> MakePairs(int count)
{
    std::vector<TPair> pairs;
    pairs.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The number is joined on with + rather than arg(), so the %s and %d macros in the texts
        // stay as they are.
        const QString n = QString::number(i);
        // Cases 0 to 6 take a tenth of the pairs each and the default the remaining three tenths:
        // of 1,000,000 pairs, 100,000 per case and 300,000 plain valid texts.
        switch (i % 10) {
        case 0:
            pairs.push_back({QString(), QStringLiteral("Open file ") + n});
            break;
        case 1:
            pairs.push_back({QStringLiteral("Ungenutzt"), QString()});
            break;
        case 2:
            pairs.push_back({QStringLiteral("$Common.OK"), QStringLiteral("OK")});
            break;
        case 3:
            // Two parts against three, so the part counts differ.
            pairs.push_back({QStringLiteral("Aus|Titel"), QStringLiteral("Off|Track|Playlist")});
            break;
        case 4:
            // The macro types differ: %s in the translation, %d in the default text.
            pairs.push_back({QStringLiteral("%s Dateien ") + n, QStringLiteral("%d files ") + n});
            break;
        case 5:
            // The macros match in kind and order; %% stands for a literal percent sign.
            pairs.push_back({QStringLiteral("Gefunden: %d Dateien in %s (%d%%) ") + n,
                             QStringLiteral("Found %d files in %s (%d%%) ") + n});
            break;
        case 6:
            pairs.push_back({QStringLiteral("Linear|Rock|Pop|Jazz|Klassik"),
                             QStringLiteral("Flat|Rock|Pop|Jazz|Classical")});
            break;
        default:
            pairs.push_back({QStringLiteral("Die Wiedergabeliste ist leer, Eintrag ") + n,
                             QStringLiteral("The playlist is empty, entry ") + n});
            break;
        }
    }
    return pairs;
}

void BM_Validate(benchmark::State &state)
{
    // Built before the loop, so only the validation is timed.
    const std::vector<TPair> pairs = MakePairs(1000000);
    for (auto _ : state) {
        int sum = 0;
        for (const TPair &pair : pairs) {
            sum += TLangEditorTableHelper::Validate(pair.Translated, pair.Default);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(pairs.size()));
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond);

// 20 templates of 5,000 keys in 25 sections, written as UTF-16 .lng files;
// the localization shares most keys with the first template.
class TDataFolder {
public:
    TDataFolder()
    {
        const QString data = m_dir.path() + QStringLiteral("/Data/");
        // QFile doesn't create missing folders, so the path must exist before the first Write().
        QDir().mkpath(data);
        for (int t = 0; t < 20; ++t) {
            // The product number becomes part of each section name, so no two templates have a
            // section in common.
            Write(data + QStringLiteral("Product%1-English.lng").arg(t), t, 0);
        }
        // Product 0 gives the localization the section names of the first template alone. Skipping
        // 250 keys drops 250 / 25 = 10 per section, which leaves 190 of 200, or 4,750 of 5,000
        // keys. The file lies beside the Data folder, not in it, so it isn't among the templates.
        Write(Localization(), 0, 250);
        TLangTemplateRepository::SetDataFolderForTesting(data);
    }
    // The repository setting is static and would outlive this object. The destructor body runs
    // before m_dir is destroyed, so the setting is replaced before the folder is deleted.
    ~TDataFolder() { TLangTemplateRepository::SetDataFolderForTesting(QString()); }
    QString Localization() const { return m_dir.path() + QStringLiteral("/Deutsch.lng"); }

private:
    static void Write(const QString &path, int product, int skip)
    {
        QString text;
        for (int s = 0; s < 25; ++s) {
            text += QStringLiteral("[P%1Section%2]\r\n").arg(product).arg(s);
            // The skipped keys are the first ones of each section, and the integer division
            // spreads them evenly: with skip 250 the numbers run from 10 to 199.
            for (int k = skip / 25; k < 200; ++k) {
                // One arg() call fills both %1 places; %s and %d are not number places and stay in
                // the text as macros.
                text += QStringLiteral("Key%1=Value of key %1 with %s and %d|part\r\n").arg(k);
            }
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write("\xFF\xFE", 2);
            file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        }
    }

    QTemporaryDir m_dir;
};

void BM_EnumFitTest(benchmark::State &state)
{
    // Creating the folder and its 21 files happens outside the timing loop. The object has to stay
    // alive until the loop ends, because its destructor takes the data folder away.
    TDataFolder folder;
    const QString localization = folder.Localization();
    for (auto _ : state) {
        int reported = 0;
        TLangTemplateRepository::Enum(localization,
                                      [&](const QString &, const TLocalizationFormat *) { ++reported; });
        // Only the first template shares sections with the localization, so the other 19 must not
        // be reported. The count is read as soon as Enum() returns, so the callbacks have to be
        // made before that.
        if (reported != 1) {
            state.SkipWithError("the fit test reported other than the one fitting template");
        }
        benchmark::DoNotOptimize(reported);
    }
}
BENCHMARK(BM_EnumFitTest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
