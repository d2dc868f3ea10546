// The fit test of the template repository over a given folder: which
// templates a folder holds, and how well each fits a localization. Enum runs
// it over the data folder; the command-line tool runs it over the folder it is
// told and picks the best candidate itself.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorFormats.h"

#include <QList>
#include <QSet>

#include <utility>

void TLangTemplateRepository::EnumFolder(const QString &folder, const TEnumProc &proc)
{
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

void TLangTemplateRepository::EnumScores(const QString &folder, const QString &localizationFileName,
                                         const TScoreProc &proc)
{
    // A localization under a name no document format handles has no format
    // to compare templates by, so nothing fits it.
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(localizationFileName);
    if (format == nullptr) {
        return;
    }
    const std::unique_ptr<TBRKStringList> localizationKeys = GetFileKeys(localizationFileName);

    // Everything is read before the first report, so a template that cannot
    // be read stops the test before the caller has seen any candidate.
    QList<std::pair<QString, TScore>> scores;
    EnumFolder(folder, [&](const QString &name, const TLocalizationFormat *templateFormat) {
        if (templateFormat != format) {
            return;
        }
        const std::unique_ptr<TBRKStringList> templateKeys = GetFileKeys(folder + name);
        scores.append({name, Score(*templateKeys, *localizationKeys)});
    });
    for (const auto &[name, score] : std::as_const(scores)) {
        proc(name, format, score);
    }
}

// Both key lists are upper-cased already, so "equal ignoring case" is plain
// equality here; a set of the other side's keys makes every lookup constant
// time, where a search of the list would make the fit test quadratic in the
// size of the files. Duplicates of a list still count once each.
TScore TLangTemplateRepository::Score(const TBRKStringList &templateKeys,
                                      const TBRKStringList &localizationKeys)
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
