// What the template dialog and the command-line tool offer for a
// localization: the fitting templates, or, when none fits, every template of
// the file's format, so that a new translation which holds only its first
// entries can still be reopened; and, when there is nothing to offer, why.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// A file whose text holds control characters (NUL among them) is no text
// file, whatever its name says; tabs, line and page breaks are text.
bool IsText(const QString &fileName)
{
    TBRKFileStream stream(fileName, TBRKFileMode::Read);
    const QString text = ReadText(stream, TBRKEncoding::UTF8());
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v';
    });
}

// How much of a template a localization that fits none closely already
// covers: a new translation holds the first entries of its own product's
// template, so the template sharing the most of them is its own, however
// many entries that template has beyond them.
struct TCoverage {
    qsizetype Shared = 0; // template keys found among the localization's
    qsizetype Size = 0;   // template keys, duplicates counted
};

TCoverage CoverageOf(const TBRKStringList &templateKeys, const QSet<QString> &localizationKeys)
{
    TCoverage coverage;
    coverage.Size = templateKeys.Count();
    for (qsizetype i = 0; i < coverage.Size; ++i) {
        if (localizationKeys.contains(templateKeys.Strings(i)))
            ++coverage.Shared;
    }
    return coverage;
}

// Most shared entries first; of as many, the template with the smaller share
// of its entries missing from the file (compared as fractions without
// rounding); then the name.
bool CoversMore(const TCoverage &a, const TCoverage &b)
{
    if (a.Shared != b.Shared)
        return a.Shared > b.Shared;
    return (a.Size - a.Shared) * b.Size < (b.Size - b.Shared) * a.Size;
}

bool NameBefore(const QString &a, const QString &b)
{
    if (const int order = CompareStrings(a, b, true))
        return order < 0;
    return a < b;
}

} // namespace

void TLangTemplateRepository::EnumFolders(const QStringList &folders, const TEnumProc &proc)
{
    QSet<QString> seen;
    for (const QString &folder : folders) {
        EnumFolder(folder, [&](const QString &name, const TLocalizationFormat *format) {
            if (!seen.contains(name)) {
                seen.insert(name);
                proc(name, format);
            }
        });
    }
}

QString TLangTemplateRepository::TemplatePathIn(const QStringList &folders, const QString &templateName)
{
    for (const QString &folder : folders) {
        if (QFileInfo(folder + templateName).isFile()) {
            return folder + templateName;
        }
    }
    return folders.isEmpty() ? templateName : folders.first() + templateName;
}

QString TLangTemplateRepository::TemplatePath(const QString &templateName)
{
    return TemplatePathIn(DataFolders(), templateName);
}

TTemplateOffer TLangTemplateRepository::Offer(const QStringList &folders, const QString &localizationFileName)
{
    TTemplateOffer offer;
    offer.Format = TLocalizationFormats::GetFormat(localizationFileName);
    if (offer.Format == nullptr) {
        return offer;
    }
    const std::unique_ptr<TBRKStringList> localizationKeys = GetFileKeys(localizationFileName);
    QSet<QString> localizationKeySet;
    localizationKeySet.reserve(localizationKeys->Count());
    for (qsizetype i = 0; i < localizationKeys->Count(); ++i)
        localizationKeySet.insert(localizationKeys->Strings(i));
    QList<TTemplateCandidate> all;
    QHash<QString, TCoverage> coverage;
    // Everything is read before the first candidate is offered, so a template
    // that cannot be read stops the test as a whole.
    EnumFolders(folders, [&](const QString &name, const TLocalizationFormat *format) {
        if (format == offer.Format) {
            const std::unique_ptr<TBRKStringList> templateKeys = GetFileKeys(TemplatePathIn(folders, name));
            all.append({name, format, Score(*templateKeys, *localizationKeys)});
            coverage.insert(name, CoverageOf(*templateKeys, localizationKeySet));
        }
    });
    std::sort(all.begin(), all.end(), [](const TTemplateCandidate &a, const TTemplateCandidate &b) {
        if (a.Value() != b.Value()) {
            return a.Value() > b.Value();
        }
        return NameBefore(a.Name, b.Name);
    });

    for (const TTemplateCandidate &candidate : std::as_const(all)) {
        if (Fits(candidate.Score)) {
            offer.Candidates.append(candidate);
        }
    }
    if (!offer.Candidates.isEmpty()) {
        offer.Kind = TTemplateOfferKind::Fitting;
    } else if (localizationKeys->Count() == 0) {
        offer.Kind =
            IsText(localizationFileName) ? TTemplateOfferKind::EmptyFile : TTemplateOfferKind::BinaryFile;
    } else if (all.isEmpty()) {
        offer.Kind = TTemplateOfferKind::NoTemplates;
    } else {
        // The fit score would favour the smallest template here, as it counts
        // every template entry the file lacks against it.
        std::sort(all.begin(), all.end(), [&](const TTemplateCandidate &a, const TTemplateCandidate &b) {
            const TCoverage ca = coverage.value(a.Name);
            const TCoverage cb = coverage.value(b.Name);
            if (CoversMore(ca, cb))
                return true;
            return !CoversMore(cb, ca) && NameBefore(a.Name, b.Name);
        });
        if (coverage.value(all.first().Name).Shared == 0) {
            // Not a single shared key: offering templates would only invite
            // the user to edit some other product's file against them.
            offer.Kind = TTemplateOfferKind::Unrelated;
        } else {
            offer.Kind = TTemplateOfferKind::NoneFitsClosely;
            offer.Candidates = all;
        }
    }
    return offer;
}
