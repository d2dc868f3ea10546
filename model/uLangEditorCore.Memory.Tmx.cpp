// The translation memory to and from TMX.
#include "uLangEditorCore.Memory.Tmx.h"

#include "BRK.Exceptions.h"
#include "BRK.Platform.Locales.h"
#include "uLangEditor.Version.h"
#include "uLangEditorCore.InlineCodes.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"
#include "uLangEditorTmx.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <unicode/uloc.h>

#include <vector>

namespace {

// The export marks each place with these two types and the import looks for them. Without a match
// a unit is still imported, but its uses are then filed under the TMX file's name instead of their
// places.
const QString kFileProperty = QStringLiteral("x-oblu-file");
const QString kKeyProperty = QStringLiteral("x-oblu-key");
const QString kSourceTag = QStringLiteral("en");

// More uses of one unit than this are not taken from a file: each is a row
// of the memory, and no translation is used this often in one product.
constexpr qint64 kMaxUsageCount = 10000;

QString ToTag(const QString &icuName)
{
    // The strict flag (true) makes ICU fail on a name it can't express as a well-formed tag,
    // instead of leaving parts out; the caller then gets an empty text.
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(icuName.toUtf8().constData(), tag, sizeof tag, true, &status);
    return U_SUCCESS(status) ? QString::fromLatin1(tag) : QString();
}

int LcidOfIcuName(const QByteArray &name)
{
    const quint32 lcid = uloc_getLCID(name.constData());
    // An identifier ICU knows but BRKFindLocale does not counts as unknown, so 0 is the one value
    // for "no language".
    return lcid != 0 && BRKFindLocale(lcid) ? int(lcid) : 0;
}

bool IsEnglish(const QString &tag)
{
    // The hyphen is part of the prefix: "en-GB" is English, while a tag that merely begins with
    // the same letters, such as "enm", is not.
    return tag.compare(kSourceTag, Qt::CaseInsensitive) == 0 ||
           tag.startsWith(kSourceTag + u'-', Qt::CaseInsensitive);
}

// The syntax of a remembered value by the file it came from.
TValueSyntax SyntaxOfPlace(const QString &file)
{
    return file.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? TValueSyntax::Android
                                                                      : TValueSyntax::Desktop;
}

QString PlaceOf(const QString &fileName, qsizetype line)
{
    return QStringLiteral("%1:%2: ").arg(fileName).arg(line);
}

} // namespace

// Falls back to a private tag holding the number, for example "x-lcid-4096", when the locale is
// unknown or has no usable tag. MemoryLanguageOfTag reads that form back, so the language survives
// an export and import.
QString MemoryLanguageTag(int langId)
{
    TBRKLocaleInfo info;
    if (langId > 0 && BRKFindLocale(quint32(langId), &info)) {
        QString tag = ToTag(info.Name);
        // "und" is the tag of an undetermined language; written out, it would lose which language
        // the units belong to.
        if (!tag.isEmpty() && tag != u"und")
            return tag;
    }
    return QStringLiteral("x-lcid-%1").arg(langId);
}

// Gives 0 for a tag that names no known locale. The private form is tried first and returns its
// number without asking whether the locale is known, as the export writes it for just those that
// are not.
int MemoryLanguageOfTag(const QString &tag)
{
    // At most nine digits, so the number fits an int.
    static const QRegularExpression lcid(QStringLiteral(R"(^x-lcid-(\d{1,9})$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = lcid.match(tag); match.hasMatch())
        return match.captured(1).toInt();
    const QByteArray bytes = tag.toLatin1();
    // Characters outside Latin-1 change in the conversion, so comparing the text converted back
    // rejects them.
    if (tag.isEmpty() || bytes.size() > 64 || QString::fromLatin1(bytes) != tag)
        return 0;
    char name[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(bytes.constData(), name, sizeof name, &parsed, &status);
    // ICU stops at the first ill-formed part and may still report success; requiring the whole
    // length to be parsed keeps "de-DE-?" from passing as "de-DE".
    if (U_FAILURE(status) || parsed != bytes.size() || name[0] == 0)
        return 0;
    // A language alone (or with a script) is its most likely region's: the
    // files name "de" 1031, not the identifier of the language (7).
    char country[ULOC_COUNTRY_CAPACITY] = {};
    uloc_getCountry(name, country, sizeof country, &status);
    if (U_FAILURE(status))
        return 0;
    // A region in the tag is taken as it stands; only tags without one are completed below.
    if (country[0] != 0)
        return LcidOfIcuName(name);
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_addLikelySubtags(name, likely, sizeof likely, &status);
    if (U_FAILURE(status))
        return 0;
    char language[ULOC_LANG_CAPACITY] = {};
    uloc_getLanguage(likely, language, sizeof language, &status);
    uloc_getCountry(likely, country, sizeof country, &status);
    if (U_FAILURE(status))
        return 0;
    // The script ICU adds is left out of the name: "de" becomes "de_Latn_DE", is looked up as
    // "de_DE" and gives 1031.
    return LcidOfIcuName(QByteArray(language) + '_' + country);
}

// Gathers the whole memory before writing, so a failed read or an empty memory ends the export
// before the file is touched. Rows that share language, source and target become one unit.
TMemoryTmxResult ExportMemoryTmx(TLangEditorMemory &memory, const QString &fileName)
{
    TMemoryTmxResult result;
    TTmxFile file;
    file.SourceLanguage = kSourceTag;
    file.CreationTool = QStringLiteral("OBLU Localization Editor");
    file.CreationToolVersion = LangEditorVersionText();
    // The rows come ordered by language and texts: the places of one
    // translation follow each other.
    int lastLang = -1;
    const bool read = memory.ForEachUnit([&](int langId, const TLangEditorMemoryUnit &unit) {
        // The empty test must come first, as last() needs an element. Three rows with the same
        // language and texts give one unit with three uses; a change in any of the three values
        // starts the next, which works only while equal rows are adjacent.
        if (file.Units.isEmpty() || langId != lastLang || file.Units.last().Variants[0].Text != unit.Source ||
            file.Units.last().Variants[1].Text != unit.Target) {
            TTmxUnit tu;
            // The first place of a group decides the syntax for the inline codes of the unit;
            // later places only add uses and properties.
            const TValueSyntax syntax = SyntaxOfPlace(unit.File);
            // The source goes in first: its pieces are needed for matching the target's, and the
            // grouping test above reads variant 0 as source and 1 as target.
            tu.Variants.append({kSourceTag, unit.Source, InlineCodesOf(unit.Source, syntax)});
            TInlineText target = InlineCodesOf(unit.Target, syntax);
            MatchInlineIds(tu.Variants[0].Pieces, target);
            tu.Variants.append({MemoryLanguageTag(langId), unit.Target, target});
            file.Units.append(std::move(tu));
            lastLang = langId;
        }
        TTmxUnit &tu = file.Units.last();
        ++tu.UsageCount;
        // File directly before key: the import recognises a place only by this adjacent pair.
        tu.Properties.append({kFileProperty, unit.File});
        tu.Properties.append({kKeyProperty, unit.Key});
    });
    if (!read) {
        result.Error = memory.Error();
        return result;
    }
    if (file.Units.isEmpty()) {
        result.Error = QCoreApplication::translate(
                           "TMemoryTmx", "The translation memory holds no translations; %1 was not written.")
                           .arg(fileName);
        return result;
    }
    try {
        TTmxFormat::Write(file, fileName);
    } catch (const EBRKError &error) {
        result.Error = error.Message();
        return result;
    }
    result.Units = file.Units.size();
    return result;
}

// Takes a file as a whole or not at all. Units are first turned into additions, and the memory is
// touched once, at the end. An entry in `problems` stops the import; one in `notTaken` only leaves
// its unit out and is reported.
TMemoryTmxResult ImportMemoryTmx(TLangEditorMemory &memory, const QString &fileName)
{
    TMemoryTmxResult result;
    TTmxFile file;
    try {
        file = TTmxFormat::Read(fileName);
    } catch (const EBRKError &error) {
        result.Error =
            error.Message() + u'\n' + QCoreApplication::translate("TMemoryTmx", "Nothing was imported.");
        return result;
    }
    if (file.Units.isEmpty()) {
        result.Error =
            QCoreApplication::translate("TMemoryTmx", "%1 holds no translation units; nothing was imported.")
                .arg(fileName);
        return result;
    }
    const QString tmxName = QFileInfo(fileName).fileName();
    QStringList problems;
    QStringList notTaken;
    std::vector<TLangEditorMemoryAddition> additions;
    QHash<QString, int> languages; // a file names few, each in every unit
    for (const TTmxUnit &tu : std::as_const(file.Units)) {
        const QString where = PlaceOf(fileName, tu.Line);
        // A unit's own source language goes before the header's.
        const QString srclang = tu.SourceLanguage.isEmpty() ? file.SourceLanguage : tu.SourceLanguage;
        // With "*all*" no language is marked as the source, so the first English variant is
        // chosen; otherwise the variant's tag must equal srclang, and "en" does not stand in for
        // "en-US".
        const bool any = srclang.compare(QStringLiteral("*all*"), Qt::CaseInsensitive) == 0;
        if (srclang.isEmpty()) {
            problems << where + QCoreApplication::translate("TMemoryTmx",
                                                            "the unit and the header name no source "
                                                            "language (srclang)");
            continue;
        }
        if (!any && !IsEnglish(srclang)) {
            problems << where + QCoreApplication::translate(
                                    "TMemoryTmx",
                                    "the source language is \"%1\"; the memory's template texts are English")
                                    .arg(srclang);
            continue;
        }
        const TTmxVariant *source = nullptr;
        for (const TTmxVariant &variant : tu.Variants)
            if (!source && (any ? IsEnglish(variant.Language)
                                : variant.Language.compare(srclang, Qt::CaseInsensitive) == 0))
                source = &variant;
        // Without its English text there is nothing the memory could match.
        if (!source) {
            notTaken << where +
                            (any ? QCoreApplication::translate("TMemoryTmx",
                                                               "the unit has no English text; not taken")
                                 : QCoreApplication::translate(
                                       "TMemoryTmx", "the unit has no text in its source language \"%1\"; "
                                                     "not taken")
                                       .arg(srclang.left(80)));
            continue;
        }
        // This limit also keeps the conversion of `rest` to int below in range.
        if (tu.UsageCount > kMaxUsageCount) {
            problems << where + QCoreApplication::translate(
                                    "TMemoryTmx", "the usagecount %1 is more than the %2 the memory takes")
                                    .arg(tu.UsageCount)
                                    .arg(kMaxUsageCount);
            continue;
        }
        // The places this editor wrote: pairs of file and key. One place
        // named several times (a unit another tool used often, exported
        // again) is that many uses of it.
        std::vector<std::pair<std::pair<QString, QString>, int>> places;
        // Maps a place to its index in `places`, which keeps the order of the file.
        QHash<std::pair<QString, QString>, size_t> placeIndex;
        qint64 placeCount = 0;
        // The bound leaves room for the second half of a pair, and the extra step after a match
        // skips the key just used. A property that starts no pair is passed over alone, so pairs
        // may stand between other properties.
        for (qsizetype i = 0; i + 1 < tu.Properties.size(); ++i) {
            if (tu.Properties[i].Type != kFileProperty || tu.Properties[i + 1].Type != kKeyProperty)
                continue;
            const std::pair<QString, QString> place{tu.Properties[i].Value, tu.Properties[i + 1].Value};
            const auto known = placeIndex.constFind(place);
            if (known == placeIndex.constEnd()) {
                placeIndex.insert(place, places.size());
                places.emplace_back(place, 1);
            } else {
                ++places[*known].second;
            }
            ++placeCount;
            ++i;
        }
        // Both sizes are remembered to see after the loop whether the unit gave neither an
        // addition nor a problem, and so needs a message of its own.
        const size_t before = additions.size();
        const qsizetype problemsBefore = problems.size();
        for (const TTmxVariant &variant : tu.Variants) {
            // The source is skipped by its address, not its language: an "en-GB" variant beside an
            // "en-US" source is taken as a translation.
            if (&variant == source || variant.Text.isEmpty())
                continue;
            auto known = languages.constFind(variant.Language);
            // An unknown language is remembered too, as 0, so its tag is parsed only once.
            if (known == languages.constEnd())
                known = languages.insert(variant.Language, MemoryLanguageOfTag(variant.Language));
            const int langId = *known;
            if (langId == 0) {
                problems << where +
                                QCoreApplication::translate(
                                    "TMemoryTmx", "the language \"%1\" has no Windows locale identifier here")
                                    .arg(variant.Language.left(80));
                continue;
            }
            // Each target language gets the full set of places with their counts.
            for (const auto &[place, uses] : places)
                additions.push_back({langId, {source->Text, variant.Text, place.first, place.second}, uses});
            // Uses beyond the places named, or all of another tool's.
            const qint64 rest = std::max<qint64>(tu.UsageCount, placeCount == 0 ? 1 : 0) - placeCount;
            if (rest > 0)
                additions.push_back({langId, {source->Text, variant.Text, tmxName, tu.Id}, int(rest)});
        }
        if (additions.size() == before && problems.size() == problemsBefore)
            notTaken << where +
                            QCoreApplication::translate(
                                "TMemoryTmx", "the unit has no translation of its source text; not taken");
    }
    // Counts the units read from the file, including those not taken, and is set even if the
    // import is then refused.
    result.Units = file.Units.size();
    if (!problems.isEmpty()) {
        result.Error = RefusedEntriesText(problems) + u'\n' +
                       QCoreApplication::translate("TMemoryTmx", "Nothing was imported.");
        return result;
    }
    if (additions.empty()) {
        result.Error =
            RefusedEntriesText(notTaken) + u'\n' +
            QCoreApplication::translate("TMemoryTmx",
                                        "No unit of %1 could be taken into the memory; nothing was imported.")
                .arg(fileName);
        return result;
    }
    // The skipped units are reported only when the rest was stored; on failure the memory's error
    // stands alone.
    if (!memory.AddUnits(additions, &result.Added))
        result.Error = memory.Error();
    else
        result.NotTaken = notTaken;
    return result;
}
