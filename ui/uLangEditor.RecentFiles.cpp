// The recent-files list. It lives in its own settings section, written last,
// so that the sections and key order of the editor's own settings stay as
// they are whatever the list holds.

#include "uLangEditor.RecentFiles.h"

#include "BRK.FileFormats.INI.h"

#include <QDir>

namespace {

QString Key(int number)
{
    return QStringLiteral("File%1").arg(number);
}

} // namespace

void TLangEditorRecentFiles::Add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QString path = QDir::cleanPath(fileName);
    m_items.removeAll(path);
    m_items.prepend(path);
    while (m_items.size() > MaxCount)
        m_items.removeLast();
}

bool TLangEditorRecentFiles::Remove(const QString &fileName)
{
    return m_items.removeAll(QDir::cleanPath(fileName)) > 0;
}

QStringList TLangEditorRecentFiles::Prune(const std::function<bool(const QString &)> &exists)
{
    QStringList gone;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (!exists(m_items[i]))
            gone.prepend(m_items.takeAt(i));
    }
    return gone;
}

void TLangEditorRecentFiles::Load(TBRKIniFile &settings)
{
    m_items.clear();
    for (int number = 1; number <= MaxCount; ++number) {
        const QString path = settings.ReadString(Section, Key(number), QString());
        if (path.isEmpty())
            continue;
        const QString clean = QDir::cleanPath(path);
        if (!m_items.contains(clean))
            m_items.append(clean);
    }
}

void TLangEditorRecentFiles::Save(TBRKIniFile &settings) const
{
    settings.DeleteSection(Section);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        settings.WriteString(Section, Key(int(i + 1)), m_items[i]);
}
