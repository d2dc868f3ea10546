// Progress of a localization. The banner's count of invalid rows follows the
// search filter; the progress line must not, so it is counted from the
// documents unless the table already holds every row.
#include "uLangEditorProgress.h"

#include "uLangEditorFormats.Android.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

int TLangEditorProgress::Percent() const
{
    if (Total <= 0)
        return 100;
    return int(Translated * 100 / Total);
}

TLangEditorProgress CountProgress(TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    TLangEditorProgress progress;
    // The table takes each section and key once ignoring case; the template's
    // first spelling wins, and a lookup finds the same value whatever the
    // spelling, so folding the case is enough to skip repeats.
    QSet<QString> sections;
    for (qsizetype s = 0; s < tmpl.SectionCount(); ++s) {
        const QString section = tmpl.SectionName(s);
        if (EqualsIgnoringCase(section, u"File") || AndroidResources::IsMetaSection(section))
            continue;
        const QString folded = section.toCaseFolded();
        if (sections.contains(folded))
            continue;
        sections.insert(folded);
        TBRKStringList keys;
        tmpl.ReadKeys(section, keys);
        QSet<QString> seen;
        for (qsizetype k = 0; k < keys.Count(); ++k) {
            const QString &key = keys.Strings(k);
            const QString foldedKey = key.toCaseFolded();
            if (seen.contains(foldedKey))
                continue;
            seen.insert(foldedKey);
            const QString def = tmpl.ReadString(section, key, QString());
            if (def.isEmpty())
                continue;
            ++progress.Total;
            if (TLangEditorTableHelper::Validate(localization.ReadString(section, key, QString()), def) ==
                vsValid)
                ++progress.Translated;
        }
    }
    return progress;
}

TLangEditorProgress CountProgress(const TLangEditorTable &table)
{
    TLangEditorProgress progress;
    for (qsizetype g = 0; g < table.GroupCount(); ++g) {
        for (const TLangEditorTableRow &row : table.Group(g).Rows) {
            if (row.DefaultValue.isEmpty())
                continue;
            ++progress.Total;
            if (row.State == vsValid)
                ++progress.Translated;
        }
    }
    return progress;
}

QString ProgressText(const TLangEditorProgress &progress, const QLocale &numbers)
{
    return QCoreApplication::translate("TLangEditorProgress", "%1 of %2 entries translated (%3%)")
        .arg(numbers.toString(qlonglong(progress.Translated)), numbers.toString(qlonglong(progress.Total)))
        .arg(progress.Percent());
}
