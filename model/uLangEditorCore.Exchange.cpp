// Exchange with translators: the error export, the merge of a translated text
// file, the import of name=value files, and the file-dialog rules they need.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXliff.h"

#include <QCoreApplication>
#include <QHash>

#include <unicode/uloc.h>

#include <algorithm>

namespace {

bool IsExported(const TLangEditorTableRow &row)
{
    return row.State == vsNotTranslated || row.State == vsNotTranslatedCompletely;
}

// Writes what the rows hand over and, only when something was collected,
// exports it: an export with nothing to do must not create or replace a file.
template <class TForEachRow>
qsizetype ExportRows(const TForEachRow &forEachRow, const QString &fileName,
                     const TLocalizationFormat *format)
{
    Q_ASSERT(format);
    if (!format)
        return 0;
    TBRKIniFile doc;
    qsizetype count = 0;
    forEachRow([&](const TLangEditorTableRow &row) {
        if (!IsExported(row))
            return;
        // The template's text: that is what the translator translates.
        doc.WriteString(row.Section, row.Key, row.DefaultValue);
        ++count;
    });
    if (count > 0)
        format->Export(doc, fileName);
    return count;
}

// The first extension of a filter entry's mask list ("*.txt;*.text;" ->
// ".txt"); empty when the entry does not exist or its mask names none ("*.*").
QString FilterEntryExt(const QString &filter, qsizetype filterIndex)
{
    if (filterIndex < 0)
        return {};
    const QStringList parts = filter.split(u'|');
    const qsizetype maskIndex = filterIndex * 2 + 1;
    if (maskIndex >= parts.size())
        return {};
    const QString &masks = parts[maskIndex];
    const qsizetype end = masks.indexOf(u';');
    QStringView mask = QStringView(masks).left(end < 0 ? masks.size() : end);
    if (!mask.startsWith(u"*."))
        return {};
    mask = mask.mid(1);
    if (mask.size() < 2 || mask.contains(u'*') || mask.contains(u'?'))
        return {};
    return mask.toString();
}

// ---- XLIFF ----

QString XliffName(const TLangEditorTableRow &row)
{
    return row.Section + u'\\' + row.Key;
}

QString XliffState(int state, TXliffVersion version)
{
    if (version == TXliffVersion::Xliff20) {
        // 2.0 has no state for a translation to review: it is a draft.
        return state == vsValid           ? QStringLiteral("final")
               : state == vsNotTranslated ? QStringLiteral("initial")
                                          : QStringLiteral("translated");
    }
    switch (state) {
    case vsValid:
        return QStringLiteral("translated");
    case vsNotTranslated:
        return QStringLiteral("needs-translation");
    default:
        return QStringLiteral("needs-review-translation");
    }
}

bool IsXliffUnit(const TLangEditorTableRow &row, TXliffSelection selection)
{
    if (selection == TXliffSelection::EntriesToTranslate)
        return IsExported(row);
    return !row.DefaultValue.isEmpty();
}

template <class TForEachRow>
qsizetype ExportXliffRows(const TForEachRow &forEachRow, TXliffSelection selection,
                          const TXliffExportInfo &info, const QString &fileName)
{
    TXliffFile file;
    file.Version = info.Version;
    file.Original = info.Original;
    file.SourceLanguage = info.SourceLanguage;
    file.TargetLanguage = info.TargetLanguage;
    forEachRow([&](const TLangEditorTableRow &row) {
        if (!IsXliffUnit(row, selection))
            return;
        TXliffUnit unit;
        unit.Id = unit.ResName = XliffName(row);
        unit.SourceContent = InlineCodesOf(row.DefaultValue, info.Syntax);
        unit.Source = InlinePlainText(unit.SourceContent);
        unit.HasTarget = !row.TranslatedValue.isEmpty();
        unit.TargetContent = InlineCodesOf(row.TranslatedValue, info.Syntax);
        MatchInlineIds(unit.SourceContent, unit.TargetContent);
        unit.Target = InlinePlainText(unit.TargetContent);
        unit.State = XliffState(row.State, info.Version);
        // Tools take a translation that is not approved for a draft.
        unit.Approved = unit.HasTarget && row.State == vsValid;
        if (!row.Note.isEmpty())
            unit.Notes.append(row.Note);
        file.Units.append(unit);
    });
    if (!file.Units.isEmpty())
        TXliffFormat::Write(file, fileName);
    return file.Units.size();
}

QString LanguageTagOf(TBRKIniFile &doc)
{
    const int lcid = doc.ReadInteger(QStringLiteral("File"), QStringLiteral("LangId"), 0);
    TBRKLocaleInfo info;
    if (lcid <= 0 || !BRKFindLocale(quint32(lcid), &info))
        return {};
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(info.Name.toUtf8().constData(), tag, sizeof tag, false, &status);
    return U_SUCCESS(status) ? QString::fromLatin1(tag) : QString();
}

// The entries of the template a unit may name, in the template's spelling.
// Not the information section, nor an Android file's hidden section, nor an
// entry the app keeps in one language; but every plural category of a plural
// the template has, since a language may need categories the template's
// language does not (the table shows them, the file keeps them).
class TTemplateEntries {
public:
    explicit TTemplateEntries(TBRKIniFile &templateDoc)
        : m_doc(templateDoc), m_android(AndroidResources::HasMeta(templateDoc))
    {
    }

    // "a\b\c" is tried as section "a", key "b\c" and as section "a\b", key "c".
    bool Find(const QString &name, QString &section, QString &key)
    {
        for (qsizetype at = name.indexOf(u'\\'); at >= 0; at = name.indexOf(u'\\', at + 1)) {
            const QStringView sectionName = QStringView(name).left(at);
            if (TBRKIniFileSection::SameName(sectionName, u"File") ||
                AndroidResources::IsMetaSection(sectionName))
                continue;
            TBRKIniFileSection *found = m_doc.GetSection(sectionName, false);
            if (!found)
                continue;
            const QStringView keyName = QStringView(name).sliced(at + 1);
            qsizetype index = -1;
            if (found->FindKey(keyName, index))
                key = TBRKIniFileSection::KeyOf(found->Strings(index)).toString();
            else if (!FindPluralItem(*found, keyName, key))
                continue;
            if (m_android && !AndroidResources::IsTranslatable(m_doc, key))
                return false;
            section = found->Name();
            return true;
        }
        return false;
    }

private:
    bool FindPluralItem(TBRKIniFileSection &section, QStringView keyName, QString &key)
    {
        if (!m_android)
            return false;
        const AndroidResources::TEntryKey parsed = AndroidResources::ParseKey(keyName);
        if (parsed.Kind != AndroidResources::TEntryKind::PluralItem ||
            !AndroidResources::PluralQuantities().contains(parsed.Quantity))
            return false;
        // A plural of the template has at least one of the categories.
        for (const QString &quantity : AndroidResources::PluralQuantities()) {
            qsizetype index = -1;
            if (section.FindKey(AndroidResources::PluralItemKey(parsed.Resource, quantity), index)) {
                const QString resource =
                    AndroidResources::ParseKey(TBRKIniFileSection::KeyOf(section.Strings(index))).Resource;
                key = AndroidResources::PluralItemKey(resource, parsed.Quantity);
                return true;
            }
        }
        return false;
    }

    TBRKIniFile &m_doc;
    const bool m_android;
};

bool IsUntranslated(const TXliffUnit &unit)
{
    if (!unit.HasTarget || unit.Target.isEmpty())
        return true;
    // Tools prefill the target with the source until it is translated; in
    // any other state a target equal to its source is a translation.
    return (unit.State == u"new" || unit.State == u"needs-translation" || unit.State == u"initial") &&
           unit.Target == unit.Source;
}

} // namespace

qsizetype ImportTranslatedValues(TBRKIniFile &localization, const TBRKStringList &lines, QStringList *refused)
{
    qsizetype written = 0;
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        // The address splits at its last path delimiter, so keys that hold a
        // backslash themselves cannot be addressed; sections can.
        const QString name = lines.Names(i);
        const QString section = TrimBlanks(PathGetDir(name));
        const QString key = TrimBlanks(PathGetFileName(name));
        if (section.isEmpty() || key.isEmpty())
            continue;
        // The value is taken as the translator wrote it: blanks can matter.
        try {
            localization.WriteString(section, key, lines.ValueFromIndex(i));
        } catch (const EBRKInvalidName &error) {
            if (refused)
                refused->append(error.Message());
            continue;
        }
        ++written;
    }
    return written;
}

qsizetype ImportTranslatedValuesFromFile(TBRKIniFile &localization, const QString &fileName,
                                         QStringList *refused)
{
    // The file stream reports a file that cannot be opened with the system's
    // reason; then nothing has been written.
    TBRKStringList lines;
    {
        TBRKFileStream file(fileName, TBRKFileMode::Read);
        lines.LoadFromStream(file, nullptr);
    }
    return ImportTranslatedValues(localization, lines, refused);
}

qsizetype ImportFromTextFile(TBRKIniFile &localization, const QString &fileName,
                             const TLocalizationFormat *textFormat, QStringList *refused)
{
    Q_ASSERT(textFormat);
    if (!textFormat)
        return 0;
    // Read into a scratch document: the format's Import clears its document
    // first, and a read error must leave the localization as it was.
    TBRKIniFile imported;
    QStringList notStored;
    if (const auto *textBased = dynamic_cast<const TLocalizationFormatTextBased *>(textFormat))
        textBased->Import(imported, fileName, notStored);
    else
        textFormat->Import(imported, fileName);
    // Every name of the scratch document passed the same rules, so the merge
    // refuses nothing.
    localization.Merge(imported, true);
    if (refused)
        refused->append(notStored);
    qsizetype entries = 0;
    for (qsizetype i = 0; i < imported.SectionCount(); ++i)
        entries += imported.Sections().Items(i)->Count();
    return entries;
}

qsizetype ExportErrors(std::span<const TLangEditorTableRow> rows, const QString &fileName,
                       const TLocalizationFormat *format)
{
    return ExportRows(
        [rows](const auto &proc) {
            for (const TLangEditorTableRow &row : rows)
                proc(row);
        },
        fileName, format);
}

qsizetype ExportErrors(const TLangEditorTable &table, const QString &fileName,
                       const TLocalizationFormat *format)
{
    return ExportRows(
        [&table](const auto &proc) {
            for (qsizetype g = 0; g < table.GroupCount(); ++g) {
                for (const TLangEditorTableRow &row : table.Group(g).Rows)
                    proc(row);
            }
        },
        fileName, format);
}

QString RefusedEntriesText(const QStringList &refused)
{
    // A file with thousands of bad lines must not give a box taller than the
    // screen: the first ones show what is wrong.
    constexpr qsizetype kShown = 20;
    QStringList lines = refused.mid(0, kShown);
    if (refused.size() > kShown)
        lines.append(QCoreApplication::translate("TLangEditorExchange", "... and %1 more.")
                         .arg(refused.size() - kShown));
    return lines.join(u'\n');
}

QString TextFormatsFilter()
{
    return TLocalizationFormatPlainText::Instance()->GetFilter() + u'|' +
           TLocalizationFormatCSV::Instance()->GetFilter();
}

QString ExportFilesFilter()
{
    return TextFormatsFilter() + u'|' +
           QCoreApplication::translate("TLangEditorExchange", "XLIFF, entries to translate") +
           QStringLiteral(" (*.xlf;)|*.xlf;|") +
           QCoreApplication::translate("TLangEditorExchange", "XLIFF, all entries") +
           QStringLiteral(" (*.xlf;)|*.xlf;|") +
           QCoreApplication::translate("TLangEditorExchange", "XLIFF 2.0, entries to translate") +
           QStringLiteral(" (*.xlf;)|*.xlf;|") +
           QCoreApplication::translate("TLangEditorExchange", "XLIFF 2.0, all entries") +
           QStringLiteral(" (*.xlf;)|*.xlf;");
}

QString ImportFilesFilter()
{
    return TextFormatsFilter() + u'|' + TXliffFormat::OpenFilter();
}

TXliffSelection XliffSelectionForFilterIndex(qsizetype filterIndex)
{
    return (filterIndex - kXliffFilterIndex) % 2 == 0 ? TXliffSelection::EntriesToTranslate
                                                      : TXliffSelection::AllEntries;
}

TXliffVersion XliffVersionForFilterIndex(qsizetype filterIndex)
{
    return filterIndex >= kXliffFilterIndex + 2 ? TXliffVersion::Xliff20 : TXliffVersion::Xliff12;
}

const TLocalizationFormat *TextFormatForFilterIndex(qsizetype filterIndex)
{
    if (filterIndex == 0)
        return TLocalizationFormatPlainText::Instance();
    return TLocalizationFormatCSV::Instance();
}

QString SaveNameForFilter(const QString &fileName, const QString &filter, qsizetype filterIndex)
{
    const QString ext = FilterEntryExt(filter, filterIndex);
    if (fileName.isEmpty() || ext.isEmpty())
        return fileName;
    // A name whose extension the filter lists keeps it: the type list of the
    // dialog narrows what is shown, the name says what is written.
    const QString typedExt = PathGetFileExt(fileName);
    if (!typedExt.isEmpty() && FileExtInFilter(filter, typedExt))
        return fileName;
    return fileName + ext;
}

TXliffExportInfo XliffExportInfo(const QString &fileName, TBRKIniFile &localization, TBRKIniFile &templateDoc)
{
    TXliffExportInfo info;
    info.Original = PathGetFileName(fileName);
    info.SourceLanguage = LanguageTagOf(templateDoc);
    if (info.SourceLanguage.isEmpty())
        info.SourceLanguage = QStringLiteral("und");
    info.TargetLanguage = LanguageTagOf(localization);
    info.Syntax = ValueSyntaxOf(templateDoc);
    return info;
}

qsizetype ExportXliff(std::span<const TLangEditorTableRow> rows, TXliffSelection selection,
                      const TXliffExportInfo &info, const QString &fileName)
{
    return ExportXliffRows(
        [rows](const auto &proc) {
            for (const TLangEditorTableRow &row : rows)
                proc(row);
        },
        selection, info, fileName);
}

qsizetype ExportXliff(const TLangEditorTable &table, TXliffSelection selection, const TXliffExportInfo &info,
                      const QString &fileName)
{
    return ExportXliffRows(
        [&table](const auto &proc) {
            for (qsizetype g = 0; g < table.GroupCount(); ++g) {
                for (const TLangEditorTableRow &row : table.Group(g).Rows)
                    proc(row);
            }
        },
        selection, info, fileName);
}

TXliffImportResult ImportXliff(TBRKIniFile &localization, TBRKIniFile &templateDoc, const QString &fileName)
{
    const TXliffFile file = TXliffFormat::Read(fileName);
    TXliffImportResult result;
    TBRKIniFile imported;
    TTemplateEntries entries(templateDoc);
    // The first unit that translates an entry is the one that counts; a later
    // one with the same text only repeats it. One with another text would be
    // lost, so it stops the import before anything is merged.
    struct TTaken {
        qsizetype Line;
        QString Value;
    };
    QHash<QString, TTaken> taken;
    QStringList conflicts;
    QStringList unknownCodes;
    const TValueSyntax syntax = ValueSyntaxOf(templateDoc);
    for (const TXliffUnit &unit : file.Units) {
        if (IsUntranslated(unit)) {
            ++result.Untranslated;
            continue;
        }
        QString section;
        QString key;
        QStringList names{unit.ResName, unit.Id};
        names += unit.Locations;
        const bool found = std::any_of(names.cbegin(), names.cend(),
                                       [&](const QString &name) { return entries.Find(name, section, key); });
        if (!found) {
            ++result.NotInTemplate;
            continue;
        }
        QStringList unknown;
        const QString value = ValueOfInlineCodes(unit.TargetContent, syntax, unknown);
        for (const QString &code : unknown)
            unknownCodes.append(QCoreApplication::translate("TLangEditorExchange",
                                                            "%1:%2: unit \"%3\": %4 stands for a code this "
                                                            "file does not hold")
                                    .arg(fileName)
                                    .arg(unit.Line)
                                    .arg(unit.Id, code));
        if (!unknown.isEmpty())
            continue;
        // Names hold no line break: the pair is unique this way.
        const QString entry = section + u'\n' + key;
        if (const auto first = taken.constFind(entry); first != taken.cend()) {
            ++result.Repeated;
            if (first->Value != value) {
                conflicts.append(QCoreApplication::translate("TLangEditorExchange",
                                                             "%1:%2: unit \"%3\" translates %4\\%5 again, "
                                                             "unlike the unit at line %6")
                                     .arg(fileName)
                                     .arg(unit.Line)
                                     .arg(unit.Id, section, key)
                                     .arg(first->Line));
            }
            continue;
        }
        taken.insert(entry, {unit.Line, value});
        imported.WriteString(section, key, value);
        ++result.Imported;
    }
    if (!unknownCodes.isEmpty()) {
        QStringList lines = unknownCodes.mid(0, 20);
        if (unknownCodes.size() > lines.size())
            lines.append(QCoreApplication::translate("TLangEditorExchange", "... and %1 more")
                             .arg(unknownCodes.size() - lines.size()));
        lines.append(QCoreApplication::translate("TLangEditorExchange",
                                                 "Markup or placeholders whose original is not known: "
                                                 "nothing is imported, as they would be lost."));
        throw EBRKError(lines.join(u'\n'));
    }
    if (!conflicts.isEmpty()) {
        conflicts.append(QCoreApplication::translate(
            "TLangEditorExchange",
            "Two translations of one entry: nothing is imported, as one would be lost."));
        throw EBRKError(conflicts.join(u'\n'));
    }
    localization.Merge(imported, true);
    return result;
}
