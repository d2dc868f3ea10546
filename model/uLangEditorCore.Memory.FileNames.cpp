#include "uLangEditorCore.Memory.FileNames.h"

#include <QDir>
#include <QFileInfo>

QString MemoryFileName(const QString &path)
{
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (QDir folder = QFileInfo(absolute).dir();;) {
        // The repository's folder comes first: the products a translator
        // keeps in one memory are laid out alike (res/values-de/strings.xml),
        // and a feed empties what its name held.
        if (QFileInfo::exists(folder.filePath(QStringLiteral(".git"))))
            return folder.isRoot() ? absolute : folder.dirName() + u'/' + folder.relativeFilePath(absolute);
        if (!folder.cdUp())
            return absolute;
    }
}

QStringList MemoryFormerFileNames(const QString &path, const QString &given)
{
    const QString name = MemoryFileName(path);
    QStringList former;
    for (const QString &earlier : {QDir::cleanPath(QFileInfo(path).absoluteFilePath()), given})
        if (!earlier.isEmpty() && earlier != name && !former.contains(earlier))
            former << earlier;
    return former;
}
