// The template repository: the reference language files in the data folder
// beside the editor, which of them fit a localization, and what follows from a
// template's name (product key, default file name of a new localization).
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorFormats.h"

#include <QHash>
#include <QSet>

namespace {

QString &DataFolderOverride()
{
    static QString folder;
    return folder;
}

// Calls proc for every file directly in the folder (subfolders are neither
// reported nor searched) that a document format handles.
void EnumTemplateFiles(
    const std::function<void(const QString &name, const TLocalizationFormat *format)> &proc)
{
    const QString folder = TLangTemplateRepository::DataFolder();
    TBRKFindFileInfo info;
    if (!FindFirstEntry(folder, fkFile, nullptr, info)) {
        return;
    }
    do {
        if (info.IsFolder) {
            continue;
        }
        if (const TLocalizationFormat *format = TLocalizationFormats::GetFormat(info.Name)) {
            proc(info.Name, format);
        }
    } while (FindNextEntry(info));
}

// Both key lists are upper-cased already, so "equal ignoring case" is plain
// equality here; a set of the other side's keys makes every lookup constant
// time, where a search of the list would make the fit test quadratic in the
// size of the files. Duplicates of a list still count once each.
TScore ScoreKeys(const TBRKStringList &templateKeys, const TBRKStringList &localizationKeys)
{
    const auto toSet = [](const TBRKStringList &keys) {
        QSet<QString> set;
        set.reserve(keys.Count());
        for (qsizetype i = 0; i < keys.Count(); ++i) {
            set.insert(keys.Strings(i));
        }
        return set;
    };
    const auto count = [](const TBRKStringList &keys, const QSet<QString> &other, TScore &score) {
        for (qsizetype i = 0; i < keys.Count(); ++i) {
            if (other.contains(keys.Strings(i))) {
                ++score.Matches;
            } else {
                ++score.Mismatches;
            }
        }
    };
    TScore score;
    count(templateKeys, toSet(localizationKeys), score);
    count(localizationKeys, toSet(templateKeys), score);
    return score;
}

} // namespace

void TLangTemplateRepository::Enum(const QString &localizationFileName, const TEnumProc &proc)
{
    if (localizationFileName.isEmpty()) {
        EnumTemplateFiles(proc);
        return;
    }

    // A localization under a name no document format handles has no format
    // to compare templates by, so nothing fits it.
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(localizationFileName);
    if (format == nullptr) {
        return;
    }
    const std::unique_ptr<TBRKStringList> localizationKeys = GetFileKeys(localizationFileName);
    const QString folder = DataFolder();

    QHash<QString, TScore> scores;
    EnumTemplateFiles([&](const QString &name, const TLocalizationFormat *templateFormat) {
        if (templateFormat != format) {
            return;
        }
        const std::unique_ptr<TBRKStringList> templateKeys = GetFileKeys(folder + name);
        scores.insert(name, ScoreKeys(*templateKeys, *localizationKeys));
    });

    // A template that shares no more than it lacks is not reported: with as
    // many mismatches as matches it is as likely another product's file.
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        if (it.value().Matches > it.value().Mismatches) {
            proc(it.key(), format);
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
    return PathExeFolder() + QStringLiteral("Data/");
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
