// Text splitting of the string list. The entries must be exactly the lines of
// a straightforward reading of the line-break rule (CR, LF, U+2028, each
// optionally followed by one CR and then one LF after U+2028, or one LF
// after CR), no entry may hold a break, SetText(Text()) must give the same
// entries back, and every entry must split into name and value around its
// first "=".
#include "FuzzSupport.h"

#include "BRK.Classes.StringList.h"

#include <vector>

namespace {

std::vector<QString> SplitLines(QStringView text)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n' && c != u'\u2028') {
            ++i;
            continue;
        }
        lines.push_back(text.mid(start, i - start).toString());
        ++i;
        if (c == u'\u2028') {
            if (i < text.size() && text[i] == u'\r')
                ++i;
            if (i < text.size() && text[i] == u'\n')
                ++i;
        } else if (c == u'\r' && i < text.size() && text[i] == u'\n') {
            ++i;
        }
        start = i;
    }
    if (start < text.size())
        lines.push_back(text.mid(start).toString());
    return lines;
}

void CheckEntries(const TBRKStringList &list, const std::vector<QString> &expected, const char *what)
{
    FUZZ_CHECK(
        list.Count() == qsizetype(expected.size()),
        QStringLiteral("%1: %2 entries, expected %3").arg(what).arg(list.Count()).arg(expected.size()));
    for (qsizetype i = 0; i < list.Count(); ++i)
        FUZZ_CHECK(list.Strings(i) == expected[size_t(i)],
                   QStringLiteral("%1: entry %2 ").arg(what).arg(i) + Fuzz::Show(list.Strings(i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QString text = Fuzz::Text(Fuzz::Bytes(data, size));
    const std::vector<QString> expected = SplitLines(text);

    TBRKStringList list;
    list.SetText(text);
    CheckEntries(list, expected, "SetText");

    TBRKStringList copy;
    copy.SetText(list.Text());
    CheckEntries(copy, expected, "SetText(Text())");

    TBRKStringList split(text, true);
    CheckEntries(split, expected, "constructor");

    for (qsizetype i = 0; i < list.Count(); ++i) {
        const QString &entry = list.Strings(i);
        if (entry.contains(u'='))
            FUZZ_CHECK(list.Names(i) + u'=' + list.ValueFromIndex(i) == entry, Fuzz::Show(entry));
        else
            FUZZ_CHECK(list.Names(i).isEmpty() && list.ValueFromIndex(i) == entry, Fuzz::Show(entry));
    }
    const qsizetype checked = std::min<qsizetype>(list.Count(), 32);
    for (qsizetype i = 0; i < checked; ++i) {
        const qsizetype found = list.IndexOf(list.Strings(i));
        FUZZ_CHECK(found >= 0 && found <= i, QStringLiteral("IndexOf(entry %1) = %2").arg(i).arg(found));
    }
    return 0;
}
