// String helpers: natural order, name equality and hashing, splitting and
// replacing, search masks, version texts, and comparisons under load from
// several threads.
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRandomGenerator>
#include <QTime>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the table does not depend on how large a non-zero
// result is.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The texts are pointers to literals, which live as long as the program, so a table at namespace
// scope needs no QString built before main. Expected is the sign of comparing A with B.
struct LogicalCase {
    const char16_t *A;
    const char16_t *B;
    bool IgnoreCase;
    int Expected;
};

// A text is cut into runs of digits and runs of other characters, and the first pair of runs that
// differs decides. "Item007b" against "Item7a": the text runs match, 007 equals 7 in value, and b
// after a gives 1. "Item19" and "Item110" share "Item1", but the comparison must go back to the
// start of the number, since 19 is less than 110 although 9 is greater than 1.
const LogicalCase kLogicalCases[] = {
    {u"file10", u"File9", true, 1},
    {u"a007", u"a7", true, 0},
    {u"abc", u"abcd", false, -1},
    {u"Item2", u"Item10", false, -1},
    {u"Item10", u"Item10", false, 0},
    {u"a1b", u"a1c", false, -1},
    {u"Item007b", u"Item7a", true, 1},
    {u"", u"", false, 0},
    {u"", u"a", false, -1},
    {u"1", u"", false, 1},
    // Full-width digits count as digits, mixed freely with ASCII ones.
    {u"Item\uFF12", u"Item10", false, -1},
    {u"Item\uFF11\uFF10", u"Item10", false, 0},
    // Runs beyond the 64-bit range still compare by value.
    {u"a99999999999999999999", u"a100000000000000000000", false, -1},
    {u"a000000000000000000000000001", u"a1", false, 0},
    // A digit facing a letter: the two characters decide (digits sort first).
    {u"a1", u"aa", false, -1},
    {u"ab", u"a1", false, 1},
    // Text runs compare with the locale, not by code point: "a" < "B".
    {u"a5", u"B5", false, -1},
    {u"Caption", u"caption", true, 0},
    {u"Caption", u"caption", false, 1},
    {u"\u00E4x", u"zx", false, -1},
    {u"Section2.Key", u"Section10.Key", true, -1},
    // Strings sharing a prefix that ends inside a run.
    {u"Item19", u"Item110", false, -1},
    {u"Item123", u"Item1234", false, -1},
    {u"ab12cd", u"ab12ce", false, -1},
    {u"File10b", u"File10B", true, 0},
    {u"Caption", u"Captions", true, -1},
};

TEST(StringsCompareLogical, Table)
{
    for (const LogicalCase &c : kLogicalCases) {
        const QString a = QString::fromUtf16(c.A);
        const QString b = QString::fromUtf16(c.B);
        EXPECT_EQ(Sign(CompareLogical(a, b, c.IgnoreCase)), c.Expected)
            << a.toStdString() << " / " << b.toStdString();
        // Swapping the arguments must flip the sign, and zero must stay zero. A sort relies on
        // this, and a shortcut that treats its two sides differently would show up here.
        EXPECT_EQ(Sign(CompareLogical(b, a, c.IgnoreCase)), -c.Expected)
            << "reversed " << a.toStdString() << " / " << b.toStdString();
    }
}

// The natural comparison exactly as the rules state it, run by run from the
// start, to check the prefix shortcut of CompareLogical against.
int ReferenceLogical(QStringView a, QStringView b, bool ignoreCase)
{
    // Accepts ASCII digits and the full-width ones and no others, so digits of other scripts count
    // as text.
    auto digit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
    };
    // Expects a run that digit has accepted; code points up to '9' are then ASCII and the rest
    // full-width. It does not guard against overflow, which is fine for the random strings of at
    // most eight characters but would not do for the long numbers in kLogicalCases.
    auto value = [](QStringView run) {
        qint64 v = 0;
        for (QChar c : run)
            v = v * 10 + (c.unicode() <= u'9' ? c.unicode() - u'0' : c.unicode() - 0xFF10);
        return v;
    };
    // At the top of the loop both positions stand at the start of a run. If a has text left and b
    // has none, a is greater; the line after the loop handles the reverse and the case where both
    // end together.
    qsizetype i = 0, j = 0;
    while (i < a.size()) {
        if (j >= b.size())
            return 1;
        qsizetype ei = i + 1, ej = j + 1;
        int r;
        if (digit(a[i]) && digit(b[j])) {
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            // Both values are zero or more, so their difference cannot overflow. Leading zeros
            // vanish in the value: 007 and 7 give 0 and the comparison goes on behind them.
            const qint64 d = value(a.sliced(i, ei - i)) - value(b.sliced(j, ej - j));
            r = d < 0 ? -1 : (d > 0 ? 1 : 0);
        } else if (digit(a[i]) != digit(b[j])) {
            // A digit facing another character compares just these two characters. If the locale
            // called them equal, both sides would move on by one character and start new runs
            // there.
            r = CompareStrings(a.sliced(i, 1), b.sliced(j, 1), ignoreCase);
        } else {
            while (ei < a.size() && !digit(a[ei]))
                ++ei;
            while (ej < b.size() && !digit(b[ej]))
                ++ej;
            r = CompareStrings(a.sliced(i, ei - i), b.sliced(j, ej - j), ignoreCase);
        }
        if (r != 0)
            return r;
        // Each side moves by the length of its own run, so the positions can drift apart: after
        // 007 and 7 they stand three and one characters further on.
        i = ei;
        j = ej;
    }
    return j < b.size() ? -1 : 0;
}

TEST(StringsCompareLogical, AgreesWithRunByRunReference)
{
    static const char16_t alphabet[] = u"aAbB0019.\u00E9\u00C9\uFF11";
    // Leaves out the terminating zero of the literal, which would otherwise be drawn as a letter.
    const qsizetype letters = std::size(alphabet) - 1;
    // The fixed seed repeats the same 20000 pairs on each run. The small alphabet holds two zeros,
    // both cases and a full-width digit, so leading zeros and near-equal strings come up often.
    QRandomGenerator random(77);
    for (int n = 0; n < 20000; ++n) {
        QString a;
        // The upper bound is exclusive, so lengths run from 0 to 7, and b can become one longer.
        const int length = random.bounded(0, 8);
        for (int k = 0; k < length; ++k)
            a.append(QChar(alphabet[random.bounded(letters)]));
        // b: a copy of a with one change somewhere, or a random string.
        QString b = a;
        // An empty string has no position to overwrite, so it must take the appending branch;
        // bounded(b.size()) needs a size above zero. The letter drawn for overwriting can be the
        // one already there, so equal pairs are tested as well.
        if (b.isEmpty() || random.bounded(4) == 0)
            b.append(QChar(alphabet[random.bounded(letters)]));
        else
            b[random.bounded(b.size())] = QChar(alphabet[random.bounded(letters)]);
        const bool ignoreCase = random.bounded(2) == 0;
        // Compares the results directly, without Sign, so CompareLogical has to return the very
        // number the reference does. ASSERT stops at the first mismatch, which keeps one error
        // from printing thousands of lines.
        ASSERT_EQ(CompareLogical(a, b, ignoreCase), ReferenceLogical(a, b, ignoreCase))
            << a.toStdString() << " / " << b.toStdString() << (ignoreCase ? " ignoring case" : "");
    }
}

TEST(StringsCompare, LocaleAwareAndCaseRules)
{
    // Not ordinal: in code points "B" < "a".
    EXPECT_EQ(CompareStrings(u"a", u"B", false), -1);
    // Only inequality is required here, because which case comes first is not the point. What
    // matters is that respecting case never yields 0 for this pair, while ignoring it does.
    EXPECT_NE(CompareStrings(u"a", u"A", false), 0);
    EXPECT_EQ(CompareStrings(u"a", u"A", true), 0);
    // Ignoring case keeps accents apart.
    EXPECT_NE(CompareStrings(u"resume", u"r\u00E9sum\u00E9", true), 0);
    EXPECT_EQ(CompareStrings(u"\u00C4RGER", u"\u00E4rger", true), 0);
}

struct EqualsCase {
    const char16_t *A;
    const char16_t *B;
    bool Expected;
};

TEST(StringsEqualsIgnoringCase, Table)
{
    // Equality of names is narrower than a zero from CompareStrings: the length must match and
    // characters may differ in letter case alone. The Kelvin sign passes because its lower-case
    // form is k, while superscript two is no case form of 2 and fails.
    const EqualsCase cases[] = {
        {u"File", u"FILE", true},
        {u"File", u"Files", false},
        {u"", u"", true},
        {u"Caption", u"Captio", false},
        {u"\u00C4rger", u"\u00E4RGER", true},
        {u"cafe", u"caf\u00E9", false},
        // The locale would call these equal (ß/SS, ignorable control), but
        // names of different lengths never match.
        {u"stra\u00DFe", u"STRASSE", false},
        {u"ab\u0001", u"ab", false},
        {u"Key_1", u"KEY_1", true},
        {u"Key 1", u"Key_1", false},
        // Letter case only: width, kana and compatibility forms are other names.
        {u"\uFF21", u"A", false},                     // full-width A
        {u"\uFF41", u"A", false},                     // full-width a
        {u"Key\u00B2", u"Key2", false},               // superscript two
        {u"\u30AB\u30CA", u"\u304B\u306A", false},    // katakana / hiragana
        {u"\uFF76\uFF85", u"\u30AB\u30CA", false},    // half-width / full katakana
        {u"\uFF2D\uFF41in", u"\uFF4D\uFF21IN", true}, // full-width letters of either case
        {u"\u212Aey", u"KEY", true},                  // the Kelvin sign is a capital K
    };
    for (const EqualsCase &c : cases)
        EXPECT_EQ(EqualsIgnoringCase(QString::fromUtf16(c.A), QString::fromUtf16(c.B)), c.Expected)
            << QString::fromUtf16(c.A).toStdString() << " / " << QString::fromUtf16(c.B).toStdString();
    // The ignorable control character is what makes the collator equate them.
    EXPECT_EQ(CompareStrings(u"ab\u0001", u"AB", true), 0);
}

TEST(StringsNameHash, ElfHashOfUpperCasedUnits)
{
    // Reference values of the ELF hash over UTF-16 code units.
    EXPECT_EQ(NameHash(u"A", false), 0x41u);
    // The hash so far moves up four bits and the next unit is added: 0x41 becomes 0x410, plus 0x42
    // gives 0x452.
    EXPECT_EQ(NameHash(u"AB", false), 0x452u);
    // After "CAPTIO" the hash is 0x47658DF. Adding N gives 0x47658E3E, whose top four bits are
    // then set; they are moved down by 24 bits and combined by exclusive or, giving 8E7E at the
    // end, and then cleared, which leaves 0x7658E7E.
    EXPECT_EQ(NameHash(u"CAPTION", false), 0x7658e7eu);
    EXPECT_EQ(NameHash(u"SECTIONNAMEWITHLONGTEXT", false), 0x8e4b974u); // top bits folded back
    EXPECT_EQ(NameHash(u"", true), 0u);

    EXPECT_EQ(NameHash(u"Caption", true), 0x7658e7eu);
    EXPECT_NE(NameHash(u"Caption", false), NameHash(u"CAPTION", false));
    // The units are upper-cased before hashing: C4, D6 and DC give 0xC4, then 0xD16, then 0xD23C.
    // Non-ASCII letters therefore need real case mapping, not just a change to A to Z.
    EXPECT_EQ(NameHash(u"\u00E4\u00F6\u00FC", true), 0xd23cu);
    // Full upper-casing: ß becomes SS.
    EXPECT_EQ(NameHash(u"Stra\u00DFe", true), 0x8966825u);
    // Longer than the stack buffer.
    const QString longName = QString(600, u'k');
    // Hashing the lower-case text with case ignored must equal hashing the upper-case text as it
    // stands, so a wrong step at this length shows without a literal value.
    EXPECT_EQ(NameHash(longName, true), NameHash(QString(600, u'K'), false));
}

TEST(StringsSearching, StartsWithPosAndCount)
{
    EXPECT_TRUE(StartsWith(u"Caption", u"cap", true));
    EXPECT_FALSE(StartsWith(u"Caption", u"cap", false));
    // An empty prefix fits any text, whereas a prefix longer than the text never does, whatever
    // the case setting.
    EXPECT_TRUE(StartsWith(u"Caption", u"", false));
    EXPECT_FALSE(StartsWith(u"Cap", u"Caption", true));

    // Positions count from 1, so 0 is free to mean that the character does not occur. The result
    // needs one taken off before it can index a QString.
    EXPECT_EQ(PosOfChar(u'=', u"Key=Value=x"), 4);
    EXPECT_EQ(PosOfChar(u'K', u"Key"), 1);
    EXPECT_EQ(PosOfChar(u'#', u"Key"), 0);

    EXPECT_EQ(CountChars(u"a|b||c", u"|"), 3);
    // The second argument is a set of characters and not a word: the three l and two o of "Hello,
    // World" give 5.
    EXPECT_EQ(CountChars(u"Hello, World", u"lo"), 5);
    EXPECT_EQ(CountChars(u"", u"a"), 0);
}

TEST(StringsSplitByChars, Table)
{
    struct Case {
        const char16_t *Text;
        const char16_t *Delimiters;
        QStringList Expected;
    };
    // Delimiters separate fields, so a text with n of them gives n + 1 fields, and an empty text
    // gives one empty field. This differs from SetText of the string list, where a break ends a
    // line. Each character of the delimiter string counts by itself.
    const Case cases[] = {
        {u"a|b||c", u"|", {"a", "b", "", "c"}},
        {u"", u"|", {""}},
        {u"abc", u"|", {"abc"}},
        {u"|", u"|", {"", ""}},
        {u"Section\\Key/Sub", u"\\/", {"Section", "Key", "Sub"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitByChars(QString::fromUtf16(c.Text), QString::fromUtf16(c.Delimiters)), c.Expected)
            << QString::fromUtf16(c.Text).toStdString();
}

TEST(StringsReplaceText, Table)
{
    struct Case {
        const char16_t *Text;
        const char16_t *Old;
        const char16_t *New;
        bool IgnoreCase;
        const char16_t *Expected;
    };
    // Matches are taken from left to right and the search goes on behind each one: in "aaa" the
    // first two letters become b and the last a is left, giving "ba". An empty search text changes
    // nothing. Ignoring case must find matches in the original text, since positions taken from an
    // upper-cased copy would shift after each ß.
    const Case cases[] = {
        {u"a(XX)b", u"(xx)", u"(%s)", true, u"a(%s)b"},
        {u"a(XX)b", u"(xx)", u"(%s)", false, u"a(XX)b"},
        {u"aXa", u"a", u"b", false, u"bXb"},
        {u"aaa", u"aa", u"b", false, u"ba"}, // left to right, no overlap
        {u"abc", u"", u"x", false, u"abc"},
        {u"abab", u"ab", u"", false, u""},
        {u"x", u"x", u"xx", false, u"xx"}, // the replacement is not searched again
        // Upper-casing would lengthen the text (ß -> SS): positions still fit.
        {u"Stra\u00DFe \u00DF end", u"\u00DF", u"ss", true, u"Strasse ss end"},
        {u"Gr\u00FC\u00DFe GR\u00DC\u00DFE", u"gr\u00FC\u00DFe", u"Hi", true, u"Hi Hi"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceText(QString::fromUtf16(c.Text), QString::fromUtf16(c.Old),
                              QString::fromUtf16(c.New), c.IgnoreCase),
                  QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString();
}

TEST(StringsTrimBlanks, ControlCharactersAtBothEnds)
{
    EXPECT_EQ(TrimBlanks(u"\tx\r\n"), u"x");
    // Control characters up to U+001F go together with spaces, but just at the ends; the space
    // between a and b stays. A text of nothing but blanks becomes empty.
    EXPECT_EQ(TrimBlanks(u" \u0001a b\u001F "), u"a b");
    EXPECT_EQ(TrimBlanks(u" \t "), u"");
    EXPECT_EQ(TrimBlanks(u"\u00A0x\u00A0"), u"\u00A0x\u00A0"); // no-break space is not a blank here
}

struct MaskCase {
    const char16_t *Mask;
    const char16_t *Text;
    bool Expected;
};

// The star separates parts that must each occur somewhere, in any order and without sharing
// characters. In "banana", "ana" can start at 1 or 3, and "nan" only at 2, which overlaps both, so
// "ana*nan" fails; "ana*na" fits as 1 to 3 and 4 to 5. A space does not separate parts. In
// matching quotation marks the star is an ordinary character.
const MaskCase kMaskCases[] = {
    {u"ber*eng", u"English - Berlin", true},
    {u"ber eng", u"English Berlin", false},
    {u"open*", u"Open", true},
    {u"CAFE", u"caf\u00E9", true},
    {u"caf\u00E9", u"CAFE", true},
    {u"", u"anything", true},
    {u"*", u"", true},
    {u"a*a", u"banana", true},
    {u"a*a", u"ab", false},
    {u"ab*cd", u"xxCDyyAB", true},
    {u"ana*nan", u"banana", false}, // the parts may not share characters
    {u"ana*na", u"banana", true},
    {u"\"a*b\"", u"xa*by", true},
    {u"\"a*b\"", u"ab", false},
    {u"'a*b'", u"A*B", true},
    {u"\"", u"\"", true},    // a lone quotation mark is an ordinary mask
    {u"\"x'", u"\"x", true}, // different marks: not a quoted mask
    {u"e-mail", u"Email", true},
    {u"dont", u"Don't", true},
    {u"file name", u"FILE_NAME", true},
    {u"save & exit", u"Save&Exit", false}, // "&" is spaced out on both sides
    {u"&", u"Save & Exit", true},
    {u"\u00E4rger", u"Arger", true},
    {u"\u0451\u043B\u043A\u0430", u"\u0415\u043B\u043A\u0430", true},
    {u"\u010Das", u"\u010Cas", true},
    {u"\u017Eena", u"\u017Dena", true},
    {u"ber*xyz", u"English - Berlin", false},
};

TEST(StringsSearchMask, Table)
{
    for (const MaskCase &c : kMaskCases) {
        const QString mask = QString::fromUtf16(c.Mask);
        const QString text = QString::fromUtf16(c.Text);
        // EXPECT lets the loop go on after a failure, so one run shows all the rows that are
        // wrong.
        EXPECT_EQ(MatchesSearchMask(mask, text), c.Expected)
            << mask.toStdString() << " ~ " << text.toStdString();
        // The table refill normalises each text once; both paths must agree.
        const TBRKSearchString search(mask);
        EXPECT_EQ(search.MatchesNormalized(TBRKSearchString::Normalize(text)), c.Expected)
            << mask.toStdString();
    }
}

TEST(StringsSearchMask, PartsAndNormalisation)
{
    // Case and accents are dropped, an underscore becomes a space, and hyphen, apostrophe and full
    // stop vanish. The ampersand gets a space on both sides in addition to those already there,
    // hence two on each side here. This is why "save & exit" does not find "Save&Exit".
    EXPECT_EQ(TBRKSearchString::Normalize(u"R\u00F6ck_n-R\u00F4ll's & co."), u"ROCK NROLLS  &  CO");
    TBRKSearchString search;
    EXPECT_TRUE(search.IsEmpty());
    // An empty mask has no parts that could be missing, so it lets every text through.
    EXPECT_TRUE(search.Matches(u"x"));
    search.SetMask(u"ab*\u00E9"_qs);
    EXPECT_FALSE(search.IsEmpty());
    EXPECT_EQ(search.Parts(), QStringList({"AB", "E"}));
    // Mask returns the text as it was set, while Parts holds the normalised pieces, so a mask can
    // be shown again exactly as entered.
    EXPECT_EQ(search.Mask(), u"ab*\u00E9");
    search.SetMask(u"\"a*b\""_qs);
    EXPECT_EQ(search.Parts(), QStringList({"A*B"}));

    // The second argument replaces the star as separator; the parts may still occur in any order.
    const TBRKSearchString pipe(u"ber|eng"_qs, u'|');
    EXPECT_TRUE(pipe.Matches(u"English - Berlin"));
    const TBRKSearchString copy = pipe;
    EXPECT_EQ(copy.Parts(), pipe.Parts());
}

TEST(StringsSearchMask, SharedBetweenThreads)
{
    TBRKSearchString search(u"ber*eng"_qs);
    // The readers count failures in an atomic and the main thread checks the sum after joining
    // them, which keeps test assertions out of the threads.
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Every mask the writer sets contains "BER".
                if (!search.Matches(u"English - Berlin") || search.Matches(u"Nothing"))
                    ++wrong;
            }
        });
    // Swaps between a mask with two parts and one with a single part while the readers match. Both
    // fit the first text and neither fits "Nothing", so a reader gets the same answers whichever
    // mask it sees; a half-changed mask could break that, for instance by matching everything
    // while it has no parts.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            search.SetMask(i % 2 ? u"ber*eng"_qs : u"ber"_qs);
    });
    for (std::thread &t : readers)
        t.join();
    // The writer loops until it sees this flag, so it must be set before joining the writer, and
    // after the readers have finished so that they meet changing masks throughout.
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
}

TEST(StringsAppVersion, Texts)
{
    struct Case {
        int Number;
        int Build;
        const char *Description;
        const char *Expected;
    };
    // The last digit of the number is dropped and the two before it follow the point: 3519 gives
    // 3.51 and 12345 gives 12.34. A build of zero or less is left out, and a description is added
    // after a space.
    const Case cases[] = {
        {1850, 187, "", "1.85.187"}, {3550, 0, "", "3.55"},          {4000, 0, "", "4.00"},
        {3519, 0, "", "3.51"},       {1850, 0, "beta", "1.85 beta"}, {12345, 7, "RC", "12.34.7 RC"},
        {5, -1, "", "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TBRKAppVersion::Create(c.Number, c.Build, QString::fromUtf8(c.Description)).VersionText(),
                  QString::fromUtf8(c.Expected));

    // The time is one minute before midnight, so a conversion that moves the date forward even
    // slightly would show the wrong day.
    const TBRKAppVersion version =
        TBRKAppVersion::Create(1850, 187, {}, QDateTime(QDate(2024, 3, 7), QTime(23, 59)));
    EXPECT_EQ(version.MajorVersion, 1);
    EXPECT_EQ(version.MinorVersion, 8);
    EXPECT_EQ(version.Release, 5);
    EXPECT_EQ(version.BuildDateText(), u"(07.03.2024)");

    const TBRKAppVersion now = TBRKAppVersion::Create(1000);
    // The check matters because secsTo returns 0 when one of the dates is invalid, which would
    // pass the comparison below. The hour of tolerance leaves room for a slow run.
    ASSERT_TRUE(now.BuildDate.isValid());
    EXPECT_LT(std::abs(now.BuildDate.secsTo(QDateTime::currentDateTime())), 3600);
}

TEST(StringsThreads, ComparisonsAgreeAcrossThreads)
{
    // Non-ASCII texts take the collator path, ASCII ones the table path.
    const QStringList words = {u"\u00C4pfel10"_qs,
                               u"apfel9"_qs,
                               u"Zebra"_qs,
                               u"\u00E9t\u00E92"_qs,
                               u"ETE10"_qs,
                               u"stra\u00DFe"_qs,
                               u"STRASSE"_qs,
                               u"Item007"_qs,
                               u"item7"_qs,
                               u"\u0416\u0443\u043A"_qs,
                               u"\u0436\u0443\u043A"_qs,
                               u"Caption"_qs};
    // Computed on the main thread before any other starts, so the reference does not depend on
    // concurrent use. Twelve words paired with each other in both case modes give 288 numbers,
    // each combining the results of three functions.
    std::vector<int> expected;
    for (const QString &a : words)
        for (const QString &b : words)
            for (bool ignoreCase : {false, true})
                expected.push_back(CompareLogical(a, b, ignoreCase) * 4 +
                                   CompareStrings(a, b, ignoreCase) * 2 + (EqualsIgnoringCase(a, b) ? 1 : 0));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                // The position starts over in each round and moves by one per comparison, so these
                // loops must run in the same order as those that filled expected. The vector is
                // only read here and needs no lock.
                size_t k = 0;
                for (const QString &a : words)
                    for (const QString &b : words)
                        for (bool ignoreCase : {false, true})
                            if (CompareLogical(a, b, ignoreCase) * 4 + CompareStrings(a, b, ignoreCase) * 2 +
                                    (EqualsIgnoringCase(a, b) ? 1 : 0) !=
                                expected[k++])
                                ++mismatches;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
