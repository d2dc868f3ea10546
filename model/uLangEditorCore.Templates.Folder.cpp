// The fit test of the template repository over a given folder: which
// templates a folder holds, and how a template's keys score against a
// localization's. Offer (uLangEditorCore.Templates.Offer.cpp) runs both over
// the data folders.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorFormats.h"

#include <QSet>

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
