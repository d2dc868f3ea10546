// The localization document: its canonical save order and the version id of
// its information section.
#include "uLangEditorCore.h"

#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Strings.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Larger sections are left to the string list's own parallel sort.
constexpr qsizetype kLargeSection = 1000;

// Checked before sorting: files saved by the editor are already in canonical
// order, and confirming that takes one comparison per entry instead of a full
// sort. Entries that compare equal have no fixed order, so leaving them as
// they are is as good as any sort.
template <class Compare> bool IsOrdered(qsizetype count, Compare compare)
{
    for (qsizetype i = 1; i < count; ++i) {
        if (compare(i - 1, i) > 0)
            return false;
    }
    return true;
}

// Sorts the lines of every section in natural order. The comparisons of the
// many small sections of a localization are spread over worker threads while
// this thread waits: each worker only reads a section and sorts a private copy
// of its lines; the sorted copies are put back here, one change per section,
// so the document itself is only ever touched by this thread. A copy that a
// worker could not sort (an error) is sorted here instead.
void SortAllLines(TBRKIniFileSections &sections)
{
    const qsizetype count = sections.Count();
    std::vector<std::unique_ptr<TBRKStringList>> sorted(static_cast<size_t>(count));
    std::vector<char> ordered(static_cast<size_t>(count), 0);
    auto work = [&](qsizetype s) {
        const TBRKIniFileSection &section = *sections.Items(s);
        const qsizetype lines = section.Count();
        if (lines == 0 || lines > kLargeSection)
            return;
        try {
            if (IsOrdered(lines, [&](qsizetype a, qsizetype b) {
                    return CompareLogical(section.Strings(a), section.Strings(b), true);
                })) {
                ordered[size_t(s)] = 1;
                return;
            }
            auto copy = std::make_unique<TBRKStringList>();
            copy->SetCapacity(lines);
            for (qsizetype i = 0; i < lines; ++i)
                copy->Add(section.Strings(i), section.Objects(i));
            copy->SortLogical();
            sorted[size_t(s)] = std::move(copy);
        } catch (...) {
            // Left unsorted: the calling thread sorts it below and sees the error.
        }
    };
    const int threads = int(qBound<qsizetype>(1, qsizetype(QThread::idealThreadCount()), count / 64 + 1));
    if (threads <= 1) {
        for (qsizetype s = 0; s < count; ++s)
            work(s);
    } else {
        std::atomic<qsizetype> next{0};
        auto worker = [&] {
            for (qsizetype s = next++; s < count; s = next++)
                work(s);
        };
        std::vector<std::thread> pool;
        pool.reserve(size_t(threads - 1));
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(worker);
        worker();
        for (std::thread &thread : pool)
            thread.join();
    }
    for (qsizetype s = 0; s < count; ++s) {
        TBRKIniFileSection *section = sections.Items(s);
        if (section->Count() == 0)
            continue;
        if (sorted[size_t(s)])
            section->Assign(*sorted[size_t(s)]);
        else if (ordered[size_t(s)])
            section->Changed(); // sorting notes a change, sorted already or not
        else
            section->SortLogical(); // large sections, and any a worker failed on
    }
}

} // namespace

TLangIniFile::TLangIniFile(const QString &fileName, bool autoSave) : TBRKIniFile(fileName, autoSave) {}

TLangIniFile::~TLangIniFile()
{
    // Runs the AutoSave while this class's SaveToStream is still reachable.
    AutoSaveOnDestroy();
}

int TLangIniFile::CompareSections(const TBRKIniFileSection &a, const TBRKIniFileSection &b)
{
    return CompareLogical(a.Name(), b.Name(), true);
}

void TLangIniFile::SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding)
{
    TBRKIniFileSections &sections = Sections();
    const bool sectionsOrdered = IsOrdered(sections.Count(), [&](qsizetype a, qsizetype b) {
        return CompareSections(*sections.Items(a), *sections.Items(b));
    });
    if (!sectionsOrdered)
        sections.Sort(&TLangIniFile::CompareSections);
    if (TBRKIniFileSection *info = GetSection(u"FILE", false))
        sections.Move(sections.IndexOf(info), 0);
    SortAllLines(sections);
    TBRKIniFile::SaveToStream(stream, encoding);
}

int TLangIniFile::VersionId()
{
    return ReadInteger(u"File", u"VersionId", 0);
}

QString TLangIniFile::VersionText(int versionId)
{
    // Built on the magnitude so that a (meaningless) negative id reads -3.55
    // rather than -3.-55.
    const qint64 magnitude = versionId < 0 ? -qint64(versionId) : qint64(versionId);
    const QString text =
        QStringLiteral("%1.%2").arg(magnitude / 1000).arg((magnitude % 1000) / 10, 2, 10, QLatin1Char('0'));
    return versionId < 0 ? u'-' + text : text;
}

bool ContentYieldsNoEntries(TBRKIniFile &doc, const QString &fileName)
{
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        if (doc.Sections().Items(s)->Count() > 0)
            return false;
    }
    auto stream = TryOpenFileForReading(fileName);
    if (!stream)
        return false;
    // Byte-order marks (of any kind, in any number), NULs and blanks are no
    // content; the first byte of anything else is. The start of the file is
    // enough to tell.
    char buffer[65536];
    const qint64 count = stream->Read(buffer, sizeof buffer);
    for (qint64 i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(buffer[i]);
        if (byte > 0x20 && byte != 0xEF && byte != 0xBB && byte != 0xBF && byte != 0xFE && byte != 0xFF)
            return true;
    }
    return false;
}
