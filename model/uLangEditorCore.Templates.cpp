// The template repository: the reference language files in the data folder
// beside the editor, which of them fit a localization, and what follows from a
// template's name (product key, default file name of a new localization).
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &DataFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

void TLangTemplateRepository::Enum(const QString &localizationFileName, const TEnumProc &proc)
{
    if (localizationFileName.isEmpty()) {
        EnumFolders(DataFolders(), proc);
        return;
    }
    // A template that shares no more than it lacks is not reported: with as
    // many mismatches as matches it is as likely another product's file.
    const TTemplateOffer offer = Offer(DataFolders(), localizationFileName);
    if (offer.Kind == TTemplateOfferKind::Fitting) {
        for (const TTemplateCandidate &candidate : offer.Candidates) {
            proc(candidate.Name, candidate.Format);
        }
    }
}

std::unique_ptr<TBRKStringList> TLangTemplateRepository::GetFileKeys(const QString &fileName)
{
    auto keys = std::make_unique<TBRKStringList>();
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(fileName);
    if (format == nullptr) {
        return keys;
    }
    // A plain document: the keys are taken in file order, never in the
    // canonical order a localization document would arrange on saving.
    TBRKIniFile doc;
    format->Import(doc, fileName);
    for (qsizetype i = 0; i < doc.SectionCount(); ++i) {
        const QString section = doc.SectionName(i);
        // The notes and attributes of an Android file are no keys.
        if (AndroidResources::IsMetaSection(section)) {
            continue;
        }
        const QString prefix = section + u'.';
        doc.EnumKeys(section, [&](const QString &key) {
            if (!key.isEmpty()) {
                keys->Add(BRKUpperCase(QString(prefix + key)));
            }
        });
    }
    return keys;
}

QString TLangTemplateRepository::DataFolder()
{
    const QString &folder = DataFolderOverride();
    if (!folder.isEmpty()) {
        return folder;
    }
    return DataFolderFor(PathExeFolder());
}

QString TLangTemplateRepository::DataFolderFor(const QString &exeFolder)
{
    // The folder beside the executable wins: that is the portable layout of
    // the build tree and of a copied program folder, and a translator who
    // drops templates there expects them to be used.
    QString beside = exeFolder + QStringLiteral("Data/");
    if (QFileInfo(beside).isDir()) {
        return beside;
    }
    // An installed program lives in <prefix>/bin and its templates in
    // <prefix>/share/oblu-lang-editor/Data. Taking the prefix from the
    // executable's own place keeps a package relocatable (any prefix, a
    // DESTDIR staging tree, an unpacked .deb).
    QString installed = QDir::cleanPath(exeFolder + QStringLiteral("../share/oblu-lang-editor/Data")) + u'/';
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
    // Neither exists: report the folder beside the executable, where the
    // program's templates are documented to go; a missing folder simply
    // yields no templates.
    return beside;
}

QStringList TLangTemplateRepository::DataFolders()
{
    const QString &folder = DataFolderOverride();
    if (!folder.isEmpty()) {
        return {folder};
    }
    return DataFoldersFor(PathExeFolder());
}

QStringList TLangTemplateRepository::DataFoldersFor(const QString &exeFolder)
{
    QStringList folders;
    const auto add = [&folders](const QString &folder) {
        const QString clean = QDir::cleanPath(folder) + u'/';
        if (!folders.contains(clean)) {
            folders.append(clean);
        }
    };
    const auto addBase = [&add](const QString &base) {
        if (QDir::isAbsolutePath(base)) {
            add(base + QStringLiteral("/oblu-lang-editor/Data"));
        }
    };
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    addBase(QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.local/share"));
    add(DataFolderFor(exeFolder));
    QString bases = qEnvironmentVariable("XDG_DATA_DIRS");
    if (bases.isEmpty()) {
        bases = QStringLiteral("/usr/local/share/:/usr/share/");
    }
    for (const QString &base : bases.split(u':', Qt::SkipEmptyParts)) {
        addBase(base);
    }
    return folders;
}

void TLangTemplateRepository::SetDataFolderForTesting(const QString &folder)
{
    QString &value = DataFolderOverride();
    value = folder;
    if (!value.isEmpty() && !value.endsWith(u'/') && !value.endsWith(u'\\')) {
        value += u'/';
    }
}

QString TLangTemplateRepository::ProductKey(const QString &templateName)
{
    const QString name = PathGetFileName(templateName);
    const qsizetype hyphen = name.lastIndexOf(u'-');
    return hyphen < 0 ? QString() : name.left(hyphen);
}

QString TLangTemplateRepository::DefaultFileName(const QString &templateName, int langId)
{
    QString language;
    if (langId == 0) {
        language = QStringLiteral("NewLocalization");
    } else {
        // Unknown identifiers give the platform's placeholder name, which is
        // sanitised like any other.
        language = PathMakeValidFileName(BRKLocaleDisplayName(static_cast<quint32>(langId)));
    }
    return ProductKey(templateName) + u'-' + language + PathGetFileExt(templateName);
}
