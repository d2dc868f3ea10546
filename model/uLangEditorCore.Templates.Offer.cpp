// What the template dialog and the command-line tool offer for a
// localization: the fitting templates, or, when none fits, every template of
// the file's format, so that a new translation which holds only its first
// entries can still be reopened; and, when there is nothing to offer, why.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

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

// The keys of a file as GetFileKeys lists them (the upper-cased
// "section.key" of every line with a key, duplicates kept), each as a 64-bit
// hash, sorted: the fit compares these instead of building sets of strings.
// Two keys would have to share all 64 bits to be taken for one.
class TKeyPrints {
public:
    TKeyPrints() : m_asciiPlain(AsciiUpperCasesPlainly()) {}

    std::vector<quint64> Of(TBRKIniFile &doc) const
    {
        std::vector<quint64> prints;
        for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
            TBRKIniFileSection &section = *doc.Sections().Items(s);
            // The notes and attributes of an Android file are no keys.
            if (AndroidResources::IsMetaSection(section.Name()))
                continue;
            const QString prefix = section.Name() + u'.';
            const bool plainPrefix = m_asciiPlain && IsAscii(prefix);
            const quint64 prefixHash = plainPrefix ? Hash(kBasis, prefix) : 0;
            for (qsizetype i = 0; i < section.Count(); ++i) {
                const qsizetype length = section.LineKey(i).Length;
                if (length == 0)
                    continue;
                const QStringView key = QStringView(section.Strings(i)).left(length);
                // ASCII upper-cased by hand is what BRKUpperCase gives in a
                // locale that upper-cases a to z plainly.
                prints.push_back(plainPrefix && IsAscii(key)
                                     ? Hash(prefixHash, key)
                                     : Hash(kBasis, BRKUpperCase(prefix + key.toString())));
            }
        }
        std::sort(prints.begin(), prints.end());
        return prints;
    }

private:
    static constexpr quint64 kBasis = 14695981039346656037ULL;

    // FNV-1a over the UTF-16 units with a to z upper-cased (text that is
    // upper-cased already stays as it is).
    static quint64 Hash(quint64 hash, QStringView text)
    {
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - (u'a' - u'A'));
            hash = (hash ^ u) * 1099511628211ULL;
        }
        return hash;
    }

    static bool IsAscii(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    static bool AsciiUpperCasesPlainly()
    {
        const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        return BRKUpperCase(lower) == lower.toUpper();
    }

    bool m_asciiPlain;
};

// Walks two sorted key lists by value: seen(inA, inB) for every distinct key
// with its number of occurrences in each list.
template <class Seen> void WalkKeys(const std::vector<quint64> &a, const std::vector<quint64> &b, Seen seen)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const quint64 value = j >= b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        qsizetype inA = 0;
        qsizetype inB = 0;
        for (; i < a.size() && a[i] == value; ++i)
            ++inA;
        for (; j < b.size() && b[j] == value; ++j)
            ++inB;
        seen(inA, inB);
    }
}

// Score over key prints: as Score over the key lists.
TScore ScoreOf(const std::vector<quint64> &templateKeys, const std::vector<quint64> &localizationKeys)
{
    TScore score;
    WalkKeys(templateKeys, localizationKeys, [&](qsizetype inTemplate, qsizetype inLocalization) {
        (inTemplate > 0 && inLocalization > 0 ? score.Matches : score.Mismatches) +=
            int(inTemplate + inLocalization);
    });
    return score;
}

// How much of a template a localization that fits none closely already
// covers: a new translation holds the first entries of its own product's
// template, so the template sharing the most of them is its own, however
// many entries that template has beyond them.
struct TCoverage {
    qsizetype Shared = 0; // template keys found among the localization's
    qsizetype Size = 0;   // template keys, duplicates counted
};

TCoverage CoverageOf(const std::vector<quint64> &templateKeys, const std::vector<quint64> &localizationKeys)
{
    TCoverage coverage;
    coverage.Size = qsizetype(templateKeys.size());
    WalkKeys(templateKeys, localizationKeys, [&](qsizetype inTemplate, qsizetype inLocalization) {
        if (inLocalization > 0)
            coverage.Shared += inTemplate;
    });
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
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(localizationFileName);
    if (format == nullptr)
        return {};
    TBRKIniFile localization;
    format->Import(localization, localizationFileName);
    return Offer(folders, localizationFileName, localization);
}

TTemplateOffer TLangTemplateRepository::Offer(const QStringList &folders, const QString &localizationFileName,
                                              TBRKIniFile &localization,
                                              std::unique_ptr<TBRKIniFile> *firstTemplate)
{
    if (firstTemplate)
        firstTemplate->reset();
    TTemplateOffer offer;
    offer.Format = TLocalizationFormats::GetFormat(localizationFileName);
    if (offer.Format == nullptr) {
        return offer;
    }
    const TKeyPrints prints;
    const std::vector<quint64> localizationKeys = prints.Of(localization);
    QList<TTemplateCandidate> all;
    QHash<QString, TCoverage> coverage;
    // Everything is read before the first candidate is offered, so a template
    // that cannot be read stops the test as a whole. The best candidate so
    // far keeps its document, for the caller who wants the first one.
    std::unique_ptr<TBRKIniFile> best;
    TTemplateCandidate bestCandidate;
    EnumFolders(folders, [&](const QString &name, const TLocalizationFormat *format) {
        if (format == offer.Format) {
            auto doc = std::make_unique<TBRKIniFile>();
            format->Import(*doc, TemplatePathIn(folders, name));
            const std::vector<quint64> templateKeys = prints.Of(*doc);
            const TTemplateCandidate candidate{name, format, ScoreOf(templateKeys, localizationKeys)};
            all.append(candidate);
            coverage.insert(name, CoverageOf(templateKeys, localizationKeys));
            if (firstTemplate &&
                (!best || candidate.Value() > bestCandidate.Value() ||
                 (candidate.Value() == bestCandidate.Value() && NameBefore(name, bestCandidate.Name)))) {
                best = std::move(doc);
                bestCandidate = candidate;
            }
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
        if (firstTemplate && best && offer.Candidates.first().Name == bestCandidate.Name)
            *firstTemplate = std::move(best);
    } else if (localizationKeys.empty()) {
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
