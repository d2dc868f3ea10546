// The migration table and the walk along it.

#include "uLangEditorConverter.h"

#include "uLangEditorConverter.Steps.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString &FileSection()
{
    static const QString name = QStringLiteral("File");
    return name;
}

const QString &VersionIdKey()
{
    static const QString name = QStringLiteral("VersionId");
    return name;
}

// The build a document states; 0 for a file that states none (the build of
// the plug-in files before they were versioned) or whose value is no number.
qint32 DocumentVersionId(TBRKIniFile &doc)
{
    return doc.ReadInteger(FileSection(), VersionIdKey(), 0);
}

QList<TConverterInfo> BuildTable()
{
    using namespace OBLUConverterSteps;
    const QString oblu = QStringLiteral("OBLU");
    const QString lookDesigner = QStringLiteral("LookDesigner");
    // The order is part of the table's meaning: the walk takes the first row
    // that matches.
    return {
        {oblu, 3519, 3550, &OBLU3519To3550},
        {oblu, 3550, 3600, &OBLU3550To3600},
        {oblu, 3600, 3601, &OBLU3600To3601},
        {oblu, 3601, 4000, &OBLU3601To4000},
        {oblu, 4000, 4002, &OBLU4000To4002},
        {oblu, 4002, 4010, &OBLU4002To4010},
        {oblu, 4010, 4011, &OBLU4010To4011},
        {oblu, 4011, 4113, &OBLU4011To4113},
        {oblu, 4113, 4500, &OBLU4113To4500},
        {oblu, 4500, 4510, &OBLU4500To4510},
        {oblu, 4510, 4600, nullptr},
        {oblu, 4600, 4700, &OBLU4600To4700},
        {oblu, 4700, 5000, &OBLU4700To5000},
        {oblu, 5000, 5020, nullptr},
        {oblu, 5020, 5030, nullptr},
        {oblu, 5030, 5100, nullptr},
        {oblu, 5100, 5110, nullptr},
        {oblu, 5110, 5120, nullptr},
        {oblu, 5120, 5130, nullptr},
        {oblu, 5130, 5300, nullptr},
        {oblu, 5300, 5400, nullptr},
        {oblu, 5400, 6000, &OBLU5400To6000},
        {lookDesigner, 3600, 4000, &LookDesigner3600To4000},
        {lookDesigner, 3601, 4000, &LookDesigner3600To4000},
        {QStringLiteral("Plugin-Nimbo"), 0, 6000, &PluginNimbo0To6000},
        {QStringLiteral("Plugin-Episodia"), 0, 6000, &PluginEpisodia0To6000},
        {QStringLiteral("Plugin-Playtrail"), 0, 6000, &PluginPlaytrail0To6000},
    };
}

} // namespace

const QList<TConverterInfo> &TOBLULangEditorConverter::Table()
{
    static const QList<TConverterInfo> table = BuildTable();
    return table;
}

namespace {

// The row the walk takes from `current` towards the target; null at its end.
const TConverterInfo *NextRow(const QString &productKey, qint32 current, qint32 targetVersion)
{
    const QList<TConverterInfo> &table = TOBLULangEditorConverter::Table();
    const auto row = std::find_if(table.cbegin(), table.cend(), [&](const TConverterInfo &info) {
        return info.FromVersionId == current && info.ToVersionId <= targetVersion &&
               EqualsIgnoringCase(info.Product, productKey);
    });
    return row == table.cend() ? nullptr : &*row;
}

// Whether the walk runs a step; rows without one only renumber.
bool WalkRunsAStep(TBRKIniFile &doc, const QString &productKey, qint32 targetVersion)
{
    for (qint32 current = DocumentVersionId(doc);;) {
        const TConverterInfo *row = NextRow(productKey, current, targetVersion);
        if (!row)
            return false;
        if (row->Step)
            return true;
        current = row->ToVersionId;
    }
}

// Every line of the document but the version stamp, by section; a "File"
// section that holds nothing else is left out, as the stamp may have made it
// (a file without a kept version has none). The lines are shared with the
// document, so taking this copies no text, and a line a step did not touch
// compares by its address.
using TContent = std::vector<std::pair<QString, std::vector<QString>>>;

TContent ContentWithoutVersion(TBRKIniFile &doc)
{
    TContent content(size_t(doc.SectionCount()));
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const TBRKIniFileSection *section = doc.Sections().Items(s);
        const bool info = EqualsIgnoringCase(section->Name(), FileSection());
        auto &[name, lines] = content[size_t(s)];
        name = section->Name();
        lines.reserve(size_t(section->Count()));
        for (qsizetype i = 0; i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            if (info && EqualsIgnoringCase(TBRKIniFileSection::KeyOf(line), VersionIdKey()))
                continue;
            lines.push_back(line);
        }
    }
    content.erase(std::remove_if(content.begin(), content.end(),
                                 [](const auto &section) {
                                     return section.second.empty() &&
                                            EqualsIgnoringCase(section.first, FileSection());
                                 }),
                  content.end());
    return content;
}

bool SameLine(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool SameContent(const TContent &a, const TContent &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.first == y.first &&
               std::equal(x.second.cbegin(), x.second.cend(), y.second.cbegin(), y.second.cend(), SameLine);
    });
}

} // namespace

bool TOBLULangEditorConverter::Convert(TBRKIniFile &doc, const QString &productKey, qint32 targetVersion)
{
    // The result is "did this call change anything"; the document operations
    // report that only through Modified, so watch the flag from a clear state
    // and give the caller back whatever it had set before.
    const bool wasModified = doc.Modified();
    doc.SetModified(false);

    qint32 current = DocumentVersionId(doc);
    while (const TConverterInfo *row = NextRow(productKey, current, targetVersion)) {
        if (row->Step)
            row->Step(doc);
        doc.WriteInteger(FileSection(), VersionIdKey(), row->ToVersionId);
        // Every row raises the build, so the walk ends.
        current = row->ToVersionId;
    }
    if (DocumentVersionId(doc) != targetVersion)
        doc.WriteInteger(FileSection(), VersionIdKey(), targetVersion);

    const bool changed = doc.Modified();
    doc.SetModified(wasModified || changed);
    return changed;
}

bool TOBLULangEditorConverter::Convert(TBRKIniFile &doc, const QString &productKey, qint32 targetVersion,
                                       bool versionKept)
{
    if (versionKept)
        return Convert(doc, productKey, targetVersion);
    const bool wasModified = doc.Modified();
    if (!WalkRunsAStep(doc, productKey, targetVersion)) {
        // Only the stamp is written, and the file has no place for it: its
        // save gives the same file, so this is no change, also when the
        // stamp made the "File" section (a translation without information).
        Convert(doc, productKey, targetVersion);
        doc.SetModified(wasModified);
        return false;
    }
    const TContent before = ContentWithoutVersion(doc);
    if (!Convert(doc, productKey, targetVersion))
        return false;
    if (!SameContent(ContentWithoutVersion(doc), before))
        return true;
    doc.SetModified(wasModified);
    return false;
}
