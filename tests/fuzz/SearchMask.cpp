// The search mask of the table's search box. The first line of the input is
// the mask, the rest the text. The parts must be the normalised mask split
// at "*" (or the quoted text as one part), the match must agree with a plain
// reading of the rule (each part at its first place that no earlier part
// claimed), the matcher and the free function must agree, and a text always
// matches the quoted mask made of itself.
#include "FuzzSupport.h"

#include "BRK.Utils.Strings.h"

#include <vector>

namespace {

QStringList ReferenceParts(const QString &mask)
{
    if (mask.isEmpty())
        return {};
    const QChar first = mask.front();
    if (mask.size() >= 2 && (first == u'"' || first == u'\'') && mask.back() == first)
        return {TBRKSearchString::Normalize(QStringView(mask).sliced(1, mask.size() - 2))};
    return TBRKSearchString::Normalize(mask).split(u'*');
}

bool ReferenceMatch(const QStringList &parts, const QString &text)
{
    std::vector<std::pair<qsizetype, qsizetype>> claimed;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        bool found = false;
        for (qsizetype at = text.indexOf(part); at >= 0 && !found; at = text.indexOf(part, at + 1)) {
            found = true;
            for (const auto &[start, end] : claimed)
                if (at < end && start < at + part.size())
                    found = false;
            if (found)
                claimed.emplace_back(at, at + part.size());
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QString input = Fuzz::Text(Fuzz::Bytes(data, size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString mask = lineEnd < 0 ? input : input.left(lineEnd);
    const QString text = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);

    const TBRKSearchString search(mask);
    const QStringList parts = ReferenceParts(mask);
    FUZZ_CHECK(search.Parts() == parts, QStringLiteral("parts of ") + Fuzz::Show(mask));
    FUZZ_CHECK(search.IsEmpty() == parts.isEmpty(), Fuzz::Show(mask));

    const QString normalized = TBRKSearchString::Normalize(text);
    const bool matches = search.Matches(text);
    FUZZ_CHECK(matches == ReferenceMatch(parts, normalized),
               Fuzz::Show(mask) + QStringLiteral(" on ") + Fuzz::Show(text));
    FUZZ_CHECK(matches == search.MatchesNormalized(normalized) || parts.isEmpty(), Fuzz::Show(mask));
    FUZZ_CHECK(matches == MatchesSearchMask(mask, text), Fuzz::Show(mask));

    const TBRKSearchString itself(u'"' + text + u'"');
    FUZZ_CHECK(itself.Matches(text), Fuzz::Show(text));
    return 0;
}
