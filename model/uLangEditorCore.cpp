// The localization document: its canonical save order and the version id of
// its information section.
#include "uLangEditorCore.h"

#include "BRK.Utils.Strings.h"

namespace {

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
    for (qsizetype s = 0; s < sections.Count(); ++s) {
        TBRKIniFileSection *section = sections.Items(s);
        const qsizetype count = section->Count();
        if (count == 0)
            continue;
        const bool linesOrdered = IsOrdered(count, [&](qsizetype a, qsizetype b) {
            return CompareLogical(section->Strings(a), section->Strings(b), true);
        });
        if (linesOrdered)
            section->Changed(); // sorting notes a change, sorted already or not
        else
            section->SortLogical();
    }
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
