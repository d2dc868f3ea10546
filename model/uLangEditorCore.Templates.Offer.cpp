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
    QList<TTemplateCandidate> all;
    // Everything is read before the first candidate is offered, so a template
    // that cannot be read stops the test as a whole.
    EnumFolders(folders, [&](const QString &name, const TLocalizationFormat *format) {
        if (format == offer.Format) {
            const std::unique_ptr<TBRKStringList> templateKeys = GetFileKeys(TemplatePathIn(folders, name));
            all.append({name, format, Score(*templateKeys, *localizationKeys)});
        }
    });
    std::sort(all.begin(), all.end(), [](const TTemplateCandidate &a, const TTemplateCandidate &b) {
        if (a.Value() != b.Value()) {
            return a.Value() > b.Value();
        }
        if (const int order = CompareStrings(a.Name, b.Name, true)) {
            return order < 0;
        }
        return a.Name < b.Name;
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
    } else if (all.first().Score.Matches == 0) {
        // Not a single shared key: offering templates would only invite the
        // user to edit some other product's file against them.
        offer.Kind = TTemplateOfferKind::Unrelated;
    } else {
        offer.Kind = TTemplateOfferKind::NoneFitsClosely;
        offer.Candidates = all;
    }
    return offer;
}
