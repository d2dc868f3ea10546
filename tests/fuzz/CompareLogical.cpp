// The natural comparison and the locale comparison it rests on must be
// orders on the strings they see: every string equal to itself,
// antisymmetric (a < b exactly when b > a) and transitive (a <= b <= c gives
// a <= c), with and without case. SortLogical must keep its entries and
// leave them in non-decreasing order. The input's lines are the strings (at
// most 24).
//
// Transitivity is only checked among strings without characters the
// collation ignores (NUL, most controls, soft hyphen...) and without number
// characters other than the ASCII digits ("\u00B9", "\u0663"...): the
// natural comparison compares a digit facing a non-digit character by
// character, and such a character then weighs like nothing, or like the
// digit, while the run it belongs to weighs differently. So "fl" < "\0Icon"
// < "0" < "fl" and "007a7" < "\u00B91b" <= "1b" < "007a7" are what the rule
// gives. The sort must stay safe with such strings all the same (no entry
// lost, no access outside the list).
#include "FuzzSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Utils.Strings.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

bool HasIgnorable(const QString &text)
{
    for (QChar c : text) {
        if (c.isNumber() && !(c >= u'0' && c <= u'9'))
            return true;
        if (CompareStrings(QStringView(&c, 1), u"", false) == 0)
            return true;
    }
    return false;
}

void CheckOrder(const QStringList &strings, const std::function<int(QStringView, QStringView)> &compare,
                const char *name)
{
    std::vector<bool> clean(size_t(strings.size()));
    for (qsizetype i = 0; i < strings.size(); ++i)
        clean[size_t(i)] = !HasIgnorable(strings[i]);
    const qsizetype n = strings.size();
    std::vector<int> c(size_t(n * n));
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < n; ++j)
            c[size_t(i * n + j)] = Sign(compare(strings[i], strings[j]));
    for (qsizetype i = 0; i < n; ++i) {
        FUZZ_CHECK(c[size_t(i * n + i)] == 0, QString::fromLatin1(name) +
                                                  QStringLiteral(": not equal to itself ") +
                                                  Fuzz::Show(strings[i]));
        for (qsizetype j = 0; j < n; ++j) {
            FUZZ_CHECK(c[size_t(i * n + j)] == -c[size_t(j * n + i)],
                       QString::fromLatin1(name) + QStringLiteral(": not antisymmetric ") +
                           Fuzz::Show(strings[i]) + QStringLiteral(" ") + Fuzz::Show(strings[j]));
            for (qsizetype k = 0; k < n; ++k)
                if (clean[size_t(i)] && clean[size_t(j)] && clean[size_t(k)] && c[size_t(i * n + j)] <= 0 &&
                    c[size_t(j * n + k)] <= 0)
                    FUZZ_CHECK(c[size_t(i * n + k)] <= 0,
                               QString::fromLatin1(name) + QStringLiteral(": not transitive ") +
                                   Fuzz::Show(strings[i]) + QStringLiteral(" <= ") + Fuzz::Show(strings[j]) +
                                   QStringLiteral(" <= ") + Fuzz::Show(strings[k]));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QString text = Fuzz::Text(Fuzz::Bytes(data, size));
    QStringList strings = text.split(u'\n');
    if (strings.size() > 24)
        strings.resize(24);

    CheckOrder(
        strings, [](QStringView a, QStringView b) { return CompareLogical(a, b, true); },
        "CompareLogical ignoring case");
    CheckOrder(
        strings, [](QStringView a, QStringView b) { return CompareLogical(a, b, false); }, "CompareLogical");
    CheckOrder(
        strings, [](QStringView a, QStringView b) { return CompareStrings(a, b, true); },
        "CompareStrings ignoring case");
    CheckOrder(
        strings, [](QStringView a, QStringView b) { return CompareStrings(a, b, false); }, "CompareStrings");

    TBRKStringList list;
    list.AddStrings(strings);
    list.SortLogical();
    QStringList sorted;
    list.AssignTo(sorted);
    QStringList expected = strings;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    FUZZ_CHECK(sorted == expected, QStringLiteral("SortLogical lost or duplicated entries"));
    if (std::none_of(strings.begin(), strings.end(), HasIgnorable))
        for (qsizetype i = 0; i + 1 < list.Count(); ++i)
            FUZZ_CHECK(CompareLogical(list.Strings(i), list.Strings(i + 1), true) <= 0,
                       QStringLiteral("SortLogical left ") + Fuzz::Show(list.Strings(i)) +
                           QStringLiteral(" before ") + Fuzz::Show(list.Strings(i + 1)));
    return 0;
}
