// The recovery copy. The text is written from the sections directly rather
// than through the document's save, which would put the document into its
// canonical order while the translator is working on it.

#include "uLangEditor.Recovery.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "uLangEditorCore.Memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The override lives in a function-local static and is returned by reference, so that
// SetFolderForTesting can assign through the call. An empty string means that no override is set.
QString &FolderForTesting()
{
    static QString folder;
    return folder;
}

const QString kTextFile = QStringLiteral("Recovery.txt");
const QString kInfoFile = QStringLiteral("Recovery.ini");
const QString kInfoSection = QStringLiteral("Recovery");

// QSaveFile writes to a temporary file and puts it in place of the target at commit, so a failed
// open, a short write or a failed commit leaves the previous file as it was.
void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EBRKFileError(fileName, file.errorString());
}

// A section A whose text is k=v becomes "[A]", CR LF, "k=v", CR LF. Sections are taken in their
// present order and their text goes in unparsed.
QString DocumentText(TBRKIniFile &doc)
{
    QString text;
    TBRKIniFileSections &sections = doc.Sections();
    for (qsizetype i = 0; i < sections.Count(); ++i) {
        const TBRKIniFileSection &section = *sections.Items(i);
        text += u'[' + section.Name() + QStringLiteral("]\r\n");
        text += section.Text();
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

QString TLangEditorRecovery::LegacyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery/");
}

QString TLangEditorRecovery::Folder()
{
    QString folder = FolderForTesting();
    if (!folder.isEmpty())
        return folder.endsWith(u'/') ? folder : folder + u'/';
    folder = LangEditorUserDataFolder() + QStringLiteral("recovery/");
    // A copy left where earlier builds kept it moves over whole (one rename
    // in the same data folder), unless this folder is in use already.
    const QString legacy = LegacyFolder();
    if (legacy != folder && QFileInfo::exists(legacy) && !QFileInfo::exists(folder))
        QDir().rename(legacy, folder);
    return folder;
}

void TLangEditorRecovery::SetFolderForTesting(const QString &folder)
{
    FolderForTesting() = folder;
}

void TLangEditorRecovery::Write(TBRKIniFile &doc, const TInfo &info)
{
    const QString folder = Folder();
    if (!QDir().mkpath(folder))
        throw EBRKFileError(
            folder, QCoreApplication::translate("TLangEditorRecovery", "The folder cannot be created."));
    // The description goes away first, so that a copy half replaced is never
    // taken for a whole one.
    QFile::remove(folder + kInfoFile);
    WriteFile(folder + kTextFile, DocumentText(doc).toUtf8());
    TBRKIniFile description;
    description.WriteString(kInfoSection, u"FileName", info.FileName);
    description.WriteString(kInfoSection, u"Template", info.TemplateName);
    description.WriteString(kInfoSection, u"Saved", info.Saved.toString(Qt::ISODate));
    if (info.PartialLine > 0)
        description.WriteString(kInfoSection, u"PartialRead",
                                QStringLiteral("%1:%2").arg(info.PartialLine).arg(info.PartialColumn));
    WriteFile(folder + kInfoFile,
              description.ReadSectionText(kInfoSection).prepend(u"[Recovery]\r\n").toUtf8());
}

bool TLangEditorRecovery::Exists()
{
    const QString folder = Folder();
    return QFile::exists(folder + kInfoFile) && QFile::exists(folder + kTextFile);
}

bool TLangEditorRecovery::Read(TBRKIniFile &doc, TInfo &info)
{
    if (!Exists())
        return false;
    const QString folder = Folder();
    QFile infoFile(folder + kInfoFile);
    QFile textFile(folder + kTextFile);
    if (!infoFile.open(QIODevice::ReadOnly) || !textFile.open(QIODevice::ReadOnly))
        return false;
    TBRKIniFile description;
    description.LoadFromText(QString::fromUtf8(infoFile.readAll()));
    info.FileName = description.ReadString(kInfoSection, u"FileName", QString());
    info.TemplateName = description.ReadString(kInfoSection, u"Template", QString());
    info.Saved =
        QDateTime::fromString(description.ReadString(kInfoSection, u"Saved", QString()), Qt::ISODate);
    // "LINE:COLUMN"; a copy of a file read whole has none.
    const QStringList partial =
        description.ReadString(kInfoSection, u"PartialRead", QString()).split(u':', Qt::SkipEmptyParts);
    info.PartialLine = partial.size() == 2 ? qMax(0, partial[0].toInt()) : 0;
    info.PartialColumn = info.PartialLine > 0 ? qMax(1, partial[1].toInt()) : 0;
    doc.Clear();
    doc.LoadFromText(QString::fromUtf8(textFile.readAll()));
    return true;
}

void TLangEditorRecovery::Remove()
{
    const QString folder = Folder();
    // The description goes first here too: an interruption between the two calls leaves a text
    // alone, which Exists() does not count as a copy.
    QFile::remove(folder + kInfoFile);
    QFile::remove(folder + kTextFile);
}
