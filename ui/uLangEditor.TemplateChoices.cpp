// The template chosen per localization, in a settings section of its own
// written after the editor's own settings, before the recent files.

#include "uLangEditor.TemplateChoices.h"

#include "BRK.FileFormats.INI.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Folds "." and ".." textually, so /a/b/../x.lng and /a/x.lng become one key; symbolic links are
// not followed, and Find compares the results case-sensitively.
QString Path(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

QString TLangEditorTemplateChoices::Find(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    const QString path = Path(fileName);
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto &item) { return item.first == path; });
    return found == m_items.end() ? QString() : found->second;
}

void TLangEditorTemplateChoices::Remember(const QString &fileName, const QString &templateName)
{
    if (fileName.isEmpty() || templateName.isEmpty())
        return;
    const QString path = Path(fileName);
    // Erasing before the insert keeps one entry per path, so choosing again for a known file moves
    // it to the front with its new template.
    std::erase_if(m_items, [&](const auto &item) { return item.first == path; });
    m_items.insert(m_items.begin(), {path, templateName});
    if (m_items.size() > size_t(MaxCount))
        m_items.resize(size_t(MaxCount));
}

void TLangEditorTemplateChoices::Load(TBRKIniFile &settings)
{
    m_items.clear();
    // Every number is tried, so a gap in the numbering does not hide later pairs.
    for (int number = 1; number <= MaxCount; ++number) {
        const QString file = settings.ReadString(Section, QStringLiteral("File%1").arg(number), QString());
        const QString templateName =
            settings.ReadString(Section, QStringLiteral("Template%1").arg(number), QString());
        // Find searches the pairs taken so far: of two for one file, the lower number, the more
        // recent choice, wins.
        if (file.isEmpty() || templateName.isEmpty() || !Find(file).isEmpty())
            continue;
        m_items.emplace_back(Path(file), templateName);
    }
}

void TLangEditorTemplateChoices::Save(TBRKIniFile &settings) const
{
    // Without this, saving two pairs over three would leave File3 and Template3 for the next Load.
    settings.DeleteSection(Section);
    for (size_t i = 0; i < m_items.size(); ++i) {
        settings.WriteString(Section, QStringLiteral("File%1").arg(i + 1), m_items[i].first);
        settings.WriteString(Section, QStringLiteral("Template%1").arg(i + 1), m_items[i].second);
    }
}
