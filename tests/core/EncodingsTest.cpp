/*
 * Checks how text turns into bytes and back: encodings are looked up by number or name, used in
 * both directions, and compared by pointer, since a lookup is expected to give one shared object
 * per code page. UTF-8 decoding is strict and reports failure, while the code pages accept all
 * bytes given here and put a question mark for characters they lack. The system code page and the
 * user locale are shared by all tests, so a test that changes them does so under a guard. The last
 * tests cover hexadecimal text written to and read from streams.
 */
#include "BRK.Exceptions.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "BRK.Utils.Strings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

// Restores the fixed code page of the test run, whatever a test set.
struct AnsiCodePageGuard {
    // Passing 0 means that no code page is set, so that it is derived from the environment and the
    // user locale instead. The locale is not a parameter: a test sets it after the guard is built.
    explicit AnsiCodePageGuard(int codePage) { BRKSetSystemAnsiCodePage(codePage); }
    ~AnsiCodePageGuard()
    {
        // Constants are written back, not the values found on entry. Guards must therefore not be
        // nested: the end of an inner one would leave 1252 in force for the rest of the outer one.
        BRKSetSystemAnsiCodePage(1252);
        BRKSetUserLocale(QStringLiteral("en_US"));
    }
};

// Sets the locale variables the system's codeset is taken from, for one test.
class EnvironmentGuard {
public:
    // LC_ALL outranks the other two variables, and those are removed as well, so that nothing from
    // the caller's environment can supply a codeset.
    explicit EnvironmentGuard(const char *lcAll)
    {
        // All three values are saved before the first one is changed. An unset variable comes back
        // as a null array, which the destructor uses to unset it again instead of setting it to an
        // empty value.
        for (const char *name : kNames)
            m_saved.append(qgetenv(name));
        qputenv("LC_ALL", lcAll);
        qunsetenv("LC_CTYPE");
        qunsetenv("LANG");
    }
    ~EnvironmentGuard()
    {
        // The index pairs each saved value with its name, because the constructor appended them in
        // the order of kNames.
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kNames[i]);
            else
                qputenv(kNames[i], m_saved[i]);
        }
    }

private:
    static constexpr const char *kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    QList<QByteArray> m_saved;
};

// With the default size the data ends at the first NUL byte. Data that contains a NUL needs its
// size given, as in Bytes("a\0b", 3), which would otherwise be just "a".
QByteArray Bytes(const char *data, qsizetype size = -1)
{
    return QByteArray(data, size);
}

} // namespace

// The 1252 expected for Ansi() holds only while no guard is active. Only the three Unicode
// encodings have a mark; for code pages the preamble is empty.
TEST(Encodings, SharedEncodingsHaveTheirCodePagesAndMarks)
{
    struct Case {
        const TBRKEncoding *Encoding;
        int CodePage;
        QByteArray Preamble;
    };
    const Case cases[] = {
        {TBRKEncoding::UTF16LE(), 1200, QByteArray("\xFF\xFE")},
        {TBRKEncoding::UTF16BE(), 1201, QByteArray("\xFE\xFF")},
        {TBRKEncoding::UTF8(), 65001, QByteArray("\xEF\xBB\xBF")},
        {TBRKEncoding::Ansi(), 1252, QByteArray()},
        {TBRKEncodings::GetEncoding(1251), 1251, QByteArray()},
    };
    for (const Case &c : cases) {
        // A null pointer has to stop the test here, as the next lines dereference it.
        ASSERT_NE(c.Encoding, nullptr) << c.CodePage;
        EXPECT_EQ(c.Encoding->CodePage(), c.CodePage);
        EXPECT_EQ(c.Encoding->Preamble(), c.Preamble) << c.CodePage;
    }
}

// The comparisons are between pointers, so equal code pages in two separate objects would fail. 0
// stands for the current ANSI encoding, and a number without an encoding gives null, not a
// fallback.
TEST(Encodings, GetEncodingByNumber)
{
    EXPECT_EQ(TBRKEncodings::GetEncoding(0), TBRKEncoding::Ansi());
    EXPECT_EQ(TBRKEncodings::GetEncoding(1200), TBRKEncoding::UTF16LE());
    EXPECT_EQ(TBRKEncodings::GetEncoding(1201), TBRKEncoding::UTF16BE());
    EXPECT_EQ(TBRKEncodings::GetEncoding(65001), TBRKEncoding::UTF8());
    EXPECT_EQ(TBRKEncodings::GetEncoding(1252), TBRKEncoding::Ansi());
    // Two lookups of the same number must meet in one object, which lets callers compare encodings
    // by address.
    EXPECT_EQ(TBRKEncodings::GetEncoding(1251), TBRKEncodings::GetEncoding(1251));
    EXPECT_EQ(TBRKEncodings::GetEncoding(99999), nullptr);
    EXPECT_EQ(TBRKEncodings::GetEncoding(-1), nullptr);
    EXPECT_EQ(TBRKEncodings::GetEncoding(1), nullptr);
}

// Names are matched without regard to case and surrounding spaces, and several names may lead to
// one code page: "gb2312" and "GBK" both give 936. "UTF-16" without a byte order means
// little-endian, 1200.
TEST(Encodings, GetEncodingByName)
{
    struct Case {
        const char *Name;
        int CodePage; // 0: unknown
    };
    const Case cases[] = {
        {"UTF-8", 65001},       {"utf-8", 65001},
        {"windows-1251", 1251}, {"WINDOWS-1250", 1250},
        {"cp1252", 1252},       {"ISO-8859-5", 28595},
        {"iso-8859-1", 28591},  {"latin1", 28591},
        {"ISO-8859-15", 28605}, {"koi8-r", 20866},
        {"KOI8-U", 21866},      {"UTF-16", 1200},
        {"utf-16le", 1200},     {"UTF-16BE", 1201},
        {"Shift_JIS", 932},     {"GBK", 936},
        {"gb2312", 936},        {"Big5", 950},
        {"windows-874", 874},   {" utf-8 ", 65001},
        {"no-such-charset", 0}, {"", 0},
        {"windows-99999", 0},   {"\u00fctf-8", 0},
    };
    for (const Case &c : cases) {
        // The names are read as UTF-8 so that the one starting with a non-ASCII letter arrives as
        // that letter; it must not be mistaken for "utf-8".
        const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(QString::fromUtf8(c.Name));
        if (c.CodePage == 0) {
            EXPECT_EQ(encoding, nullptr) << c.Name;
            continue;
        }
        ASSERT_NE(encoding, nullptr) << c.Name;
        EXPECT_EQ(encoding->CodePage(), c.CodePage) << c.Name;
        // The lookup by name must end in the same object as the lookup by number, not in a second
        // one with the same code page.
        EXPECT_EQ(encoding, TBRKEncodings::GetEncoding(c.CodePage)) << c.Name;
    }
    EXPECT_EQ(TBRKEncodings::GetEncoding(QStringLiteral("UTF-8")), TBRKEncoding::UTF8());
    EXPECT_EQ(TBRKEncodings::GetEncoding(QStringLiteral("utf-8")), TBRKEncoding::UTF8());
}

// TryGetString reports invalid input and leaves its output as it was, while GetString always
// returns text by falling back. For "ab" followed by a lone C3 the first returns false, and the
// second gives the same text as the 1252 decoder.
TEST(Encodings, StrictUtf8RejectsInvalidSequences)
{
    struct Case {
        QByteArray Bytes;
        bool Valid;
        QString Text; // when valid
    };
    // Some literals are split in two because a hex escape takes in all the hex digits that follow:
    // "\xBFa" would be read as one escape. The valid cases include the borders U+D7FF, just below
    // the surrogates, and U+10FFFF, the highest character.
    const Case cases[] = {
        {Bytes("abc"), true, QStringLiteral("abc")},
        {Bytes("\xC3\xA9"), true, QStringLiteral("\u00e9")},
        {Bytes("\xF0\x9F\x98\x80"), true, QStringLiteral("\U0001F600")},
        {Bytes("\xED\x9F\xBF"), true, QStringLiteral("\ud7ff")},
        {Bytes("\xF4\x8F\xBF\xBF"), true, QStringLiteral("\U0010FFFF")},
        {Bytes("\xEF\xBB\xBF"
               "a"),
         true, QStringLiteral("\ufeffa")},      // a mark inside the bytes is text
        {Bytes("\xC0\xAF"), false, {}},         // overlong "/"
        {Bytes("\xE0\x80\xAF"), false, {}},     // overlong, three bytes
        {Bytes("\xED\xA0\x80"), false, {}},     // encoded high surrogate
        {Bytes("\xED\xBF\xBF"), false, {}},     // encoded low surrogate
        {Bytes("\xF4\x90\x80\x80"), false, {}}, // above U+10FFFF
        {Bytes("\x80"), false, {}},             // lone continuation byte
        {Bytes("ab\xC3"), false, {}},           // cut at the end
        {Bytes("\xE2\x82"
               "x"),
         false,
         {}}, // cut in the middle
        {Bytes("\xFE"), false, {}},
    };
    for (const Case &c : cases) {
        // The preset text shows whether a failed call wrote anything, such as the characters
        // decoded before the bad byte.
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(TBRKEncoding::UTF8()->TryGetString(c.Bytes, text), c.Valid) << c.Bytes.toHex().constData();
        if (c.Valid) {
            EXPECT_EQ(text, c.Text) << c.Bytes.toHex().constData();
            EXPECT_EQ(TBRKEncoding::UTF8()->GetString(c.Bytes), c.Text);
        } else {
            EXPECT_EQ(text, QStringLiteral("untouched"));
            // GetString falls back to the system ANSI code page (1252 here).
            EXPECT_EQ(TBRKEncoding::UTF8()->GetString(c.Bytes), TBRKEncoding::Ansi()->GetString(c.Bytes));
        }
    }
}

TEST(Encodings, CodePagesConvertWithTheWindowsTables)
{
    // The euro signs of 874, 949 and 950 exist only in the Windows tables, not
    // in the IBM or ISO tables of the same numbers.
    struct Case {
        int CodePage;
        QString Text;
        QByteArray Bytes;
    };
    // Each row is checked in both directions. In the 932 row the last byte, 7B, is also the ASCII
    // code of "{", so a decoder that lost track of lead bytes would show a brace there.
    const Case cases[] = {
        {1252, QStringLiteral("\u20ac\u00e9"), Bytes("\x80\xE9")},
        {1251, QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"), Bytes("\xCF\xF0\xE8\xE2\xE5\xF2")},
        {1250, QStringLiteral("\u0159\u0161"), Bytes("\xF8\x9A")},
        {874, QStringLiteral("\u20ac\u0e01"), Bytes("\x80\xA1")},
        {949, QStringLiteral("\u20ac\ub620"), Bytes("\xA2\xE6\x8C\x63")},
        {950, QStringLiteral("\u20ac\u4e2d"), Bytes("\xA3\xE1\xA4\xA4")},
        {932, QStringLiteral("\u65e5\u672c"), Bytes("\x93\xFA\x96\x7B")},
        {936, QStringLiteral("\u4e2d\u6587"), Bytes("\xD6\xD0\xCE\xC4")},
        {20866, QStringLiteral("\u0430"), Bytes("\xC1")},
        {28595, QStringLiteral("\u0430"), Bytes("\xD0")},
    };
    for (const Case &c : cases) {
        const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(c.CodePage);
        ASSERT_NE(encoding, nullptr) << c.CodePage;
        EXPECT_EQ(encoding->GetBytes(c.Text), c.Bytes) << c.CodePage;
        QString text;
        EXPECT_TRUE(encoding->TryGetString(c.Bytes, text));
        EXPECT_EQ(text, c.Text) << c.CodePage;
    }
}

TEST(Encodings, CodePagesNeverFailAndSubstituteWithQuestionMark)
{
    // Bytes with no character (a lone lead byte, an undefined byte) still read.
    QString text;
    // 82 opens a two-byte character in 932 and nothing follows it. Only the "a" is checked, so
    // what stands for the incomplete character is left open.
    EXPECT_TRUE(TBRKEncodings::GetEncoding(932)->TryGetString(Bytes("a\x82"), text));
    EXPECT_EQ(text.left(1), QStringLiteral("a"));
    // 81 has no character in 1252 and is read as the control character of the same number, U+0081.
    EXPECT_TRUE(TBRKEncodings::GetEncoding(1252)->TryGetString(Bytes("\x81"), text));
    EXPECT_EQ(text, QStringLiteral("\u0081"));

    EXPECT_EQ(TBRKEncodings::GetEncoding(1252)->GetBytes(QStringLiteral("a\u65e5b")), Bytes("a?b"));
    EXPECT_EQ(TBRKEncodings::GetEncoding(932)->GetBytes(QStringLiteral("\u20ac")), Bytes("?"));
    EXPECT_EQ(TBRKEncodings::GetEncoding(1258)->GetBytes(QStringLiteral("\ub620")), Bytes("?"));
    // A high surrogate without its partner is no character, and exactly one question mark takes
    // its place.
    EXPECT_EQ(TBRKEncodings::GetEncoding(1251)->GetBytes(QStringLiteral("x") + QChar(0xD800) + u'y'),
              Bytes("x?y"));
}

TEST(Encodings, Utf16DropsAnOddLastByte)
{
    QString text;
    // Of the three bytes 61 00 62 the first two form "a", and the last has no partner. It is
    // dropped and the call still succeeds, unlike incomplete UTF-8.
    EXPECT_TRUE(TBRKEncoding::UTF16LE()->TryGetString(Bytes("a\0b", 3), text));
    EXPECT_EQ(text, QStringLiteral("a"));
    EXPECT_TRUE(TBRKEncoding::UTF16BE()->TryGetString(QByteArray("\0a\0", 3), text));
    EXPECT_EQ(text, QStringLiteral("a"));
    // The euro sign U+20AC shows the byte order: 20 AC here and AC 20 in little-endian. No mark is
    // written by GetBytes.
    EXPECT_EQ(TBRKEncoding::UTF16BE()->GetBytes(QStringLiteral("a\u20ac")), QByteArray("\0a\x20\xAC", 4));
    EXPECT_EQ(TBRKEncoding::UTF16LE()->GetBytes(QStringLiteral("a\u20ac")), QByteArray("a\0\xAC\x20", 4));
}

TEST(Encodings, AnsiFollowsTheSystemCodePage)
{
    {
        // Each case sits in its own block so that its guard has ended before the next one is
        // built.
        AnsiCodePageGuard guard(1251);
        EXPECT_EQ(TBRKEncoding::Ansi()->CodePage(), 1251);
        EXPECT_EQ(TBRKEncodings::GetEncoding(0), TBRKEncodings::GetEncoding(1251));
    }
    {
        // Derived from the user locale's language when not set and the
        // system's codeset is not UTF-8.
        AnsiCodePageGuard guard(0);
        // KOI8-R only tells that the system is not UTF-8. The number comes from the language, so
        // 1251 is expected and not 20866.
        const EnvironmentGuard codeset("ru_RU.KOI8-R");
        BRKSetUserLocale(QStringLiteral("ru_RU"));
        EXPECT_EQ(BRKSystemAnsiCodePage(), 1251);
        // Only the locale changes here, so an ANSI encoding chosen earlier must not stick.
        BRKSetUserLocale(QStringLiteral("ja_JP"));
        EXPECT_EQ(TBRKEncoding::Ansi()->CodePage(), 932);
    }
    {
        // A system code page that cannot be converted still gives an encoding.
        AnsiCodePageGuard guard(12345);
        ASSERT_NE(TBRKEncoding::Ansi(), nullptr);
        EXPECT_EQ(TBRKEncoding::Ansi()->CodePage(), 1252);
    }
    {
        // A UTF-8 system code page: invalid UTF-8 must still read (no endless fallback).
        AnsiCodePageGuard guard(65001);
        // E9 alone is invalid UTF-8, and the ANSI code page it would fall back to is UTF-8 again.
        // The expected letter comes from the code page of the language, 1252 for the en_US locale
        // that the previous guard restored.
        EXPECT_EQ(TBRKEncoding::UTF8()->GetString(Bytes("\xE9")), QStringLiteral("\u00e9"));
    }
    // All guards of the blocks have ended, so the code page of the test run must be back.
    EXPECT_EQ(TBRKEncoding::Ansi()->CodePage(), 1252);
}

// On a UTF-8 system a file without a mark is UTF-8 (the Linux default): the
// language's code page turned "Jä" into "JÃ¤". Bytes that are not UTF-8 are
// still read in the language's legacy code page.
TEST(Encodings, Utf8CodesetMakesTheAnsiCodePageUtf8WithTheLanguagesFallback)
{
    // The environment supplies the codeset and the locale supplies the language. The ansi field is
    // the resulting system code page, and legacy is the code page for bytes that are not UTF-8.
    struct Case {
        const char *environment;
        const char *locale;
        int ansi;
        int legacy;
    };
    // The codeset is recognised as "UTF-8" or "utf8", also with a modifier after it. Another
    // codeset, or none, leaves the language to decide: ISO-8859-15 with de_DE gives 1252, not
    // 28605.
    const Case cases[] = {
        {"de_DE.UTF-8", "de_DE", 65001, 1252},      {"ru_RU.utf8", "ru_RU", 65001, 1251},
        {"ja_JP.UTF-8@x", "ja_JP", 65001, 932},     {"C.UTF-8", "en_US", 65001, 1252},
        {"de_DE.ISO-8859-15", "de_DE", 1252, 1252}, {"de_DE", "de_DE", 1252, 1252},
    };
    for (const Case &c : cases) {
        // Both guards are built anew in each round, so no row sees the settings of the row before.
        AnsiCodePageGuard guard(0);
        const EnvironmentGuard codeset(c.environment);
        BRKSetUserLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(BRKSystemAnsiCodePage(), c.ansi) << c.environment;
        EXPECT_EQ(TBRKEncoding::Legacy()->CodePage(), c.legacy) << c.environment;
    }
    AnsiCodePageGuard guard(0);
    const EnvironmentGuard codeset("de_DE.UTF-8");
    BRKSetUserLocale(QStringLiteral("de_DE"));
    // C3 A4 is a valid pair and reads as one letter in UTF-8. E4 alone, in the second stream, is
    // invalid and reads as the same letter through 1252.
    TBRKMemoryStream utf8(Bytes("J\xC3\xA4"));
    EXPECT_EQ(ReadText(utf8, nullptr, nullptr), u"J\u00e4");
    TBRKMemoryStream legacy(Bytes("J\xE4"));
    EXPECT_EQ(ReadText(legacy, nullptr, nullptr), u"J\u00e4");
    // A fixed UTF-8 code page falls back to the language as well.
    BRKSetSystemAnsiCodePage(65001);
    BRKSetUserLocale(QStringLiteral("ru_RU"));
    // CF opens a two-byte sequence but F0 cannot continue it, so the text is not UTF-8. It is read
    // in 1251, the code page of the locale just set.
    TBRKMemoryStream cyrillic(Bytes("\xCF\xF0"));
    EXPECT_EQ(ReadText(cyrillic, nullptr, nullptr), u"\u041f\u0440");
}

// ICU takes at most 2^30 units per call: a file of 1 GiB or more decoded as
// nothing, and the empty text was taken for success. The conversion goes in
// pieces; shown here with pieces of a few bytes, so that pieces end inside
// multi-byte characters as well.
TEST(Encodings, CodePagesConvertInPiecesAcrossCharacterBoundaries)
{
    // The piece size is a setting outside the encoding objects. The destructor passes 0 to end the
    // override, also when an ASSERT leaves the test early.
    struct ChunkGuard {
        explicit ChunkGuard(qsizetype units) { BRKSetCodePageChunkForTesting(units); }
        ~ChunkGuard() { BRKSetCodePageChunkForTesting(0); }
    };
    const QString text =
        QString::fromUtf16(u"Men\u00fc \u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8 ok \uff71");
    for (int codePage : {1252, 932, 1251, 936}) {
        const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(codePage);
        ASSERT_NE(encoding, nullptr) << codePage;
        // The reference results are made before the small pieces are switched on. The decoded text
        // is compared with them and not with the source text, because 1252, for one, has no
        // Japanese characters and turns them into question marks.
        const QByteArray whole = encoding->GetBytes(text);
        QString expected;
        ASSERT_TRUE(encoding->TryGetString(whole, expected));
        // With pieces of one byte each two-byte character is split: in 932 the bytes 93 and FA of
        // one character come in separate calls, so the converter has to keep its state between
        // them.
        for (qsizetype chunk : {1, 2, 3, 7}) {
            ChunkGuard guard(chunk);
            EXPECT_EQ(encoding->GetBytes(text), whole) << codePage << " / " << chunk;
            QString pieces;
            ASSERT_TRUE(encoding->TryGetString(whole, pieces));
            EXPECT_EQ(pieces, expected) << codePage << " / " << chunk;
        }
    }
}

TEST(Encodings, DefaultAnsiCodePageOfLocale)
{
    struct Case {
        const char *Locale;
        int CodePage;
    };
    // A script in the name outranks the region: zh_HK gives 950 but zh_Hans_HK gives 936. Without
    // a script the language has its own default, 1251 for Serbian and 1250 for Bosnian. Codeset
    // and modifier are ignored, hyphen and underscore are equal, and an empty name gives 1252.
    const Case cases[] = {
        {"en_US", 1252},      {"de_DE", 1252},
        {"", 1252},           {"pt-BR", 1252},
        {"cs_CZ", 1250},      {"pl_PL.UTF-8", 1250},
        {"hu", 1250},         {"sq_AL", 1250},
        {"sr_Latn_RS", 1250}, {"sr_RS", 1251},
        {"sr_Cyrl_BA", 1251}, {"bs_BA", 1250},
        {"bs_Cyrl_BA", 1251}, {"ru_RU", 1251},
        {"uk_UA", 1251},      {"kk_KZ", 1251},
        {"el_GR", 1253},      {"tr_TR", 1254},
        {"az_Latn_AZ", 1254}, {"az_Cyrl_AZ", 1251},
        {"he_IL", 1255},      {"ar_SA", 1256},
        {"fa_IR", 1256},      {"ur_PK", 1256},
        {"et_EE", 1257},      {"lv_LV", 1257},
        {"lt_LT", 1257},      {"vi_VN", 1258},
        {"th_TH", 874},       {"ja_JP", 932},
        {"zh_CN", 936},       {"zh_SG", 936},
        {"zh_Hans_HK", 936},  {"zh_TW", 950},
        {"zh_HK", 950},       {"zh_Hant", 950},
        {"ko_KR", 949},       {"ru_RU@collation=standard", 1251},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BRKDefaultAnsiCodePageOfLocale(QString::fromLatin1(c.Locale)), c.CodePage) << c.Locale;
}

TEST(Encodings, InstalledCodePagesAreConvertible)
{
    const QList<TBRKCodePageInfo> &installed = BRKInstalledCodePages();
    ASSERT_FALSE(installed.isEmpty());
    for (const TBRKCodePageInfo &info : installed) {
        EXPECT_GT(info.CodePage, 0);
        // The name starts with the number and a space, as in "1251 (ANSI - Cyrillic)", which is
        // what the numeric sorting of the list builds on.
        EXPECT_TRUE(info.DisplayName.startsWith(QString::number(info.CodePage) + QLatin1Char(' ')))
            << info.DisplayName.toStdString();
        const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(info.CodePage);
        ASSERT_NE(encoding, nullptr) << info.CodePage;
        EXPECT_EQ(encoding->GetString(encoding->GetBytes(QStringLiteral("Ab1"))), QStringLiteral("Ab1"))
            << info.CodePage;
    }
    // These names select the Windows tables, on which the byte values expected in
    // CodePagesConvertWithTheWindowsTables depend.
    for (int codePage : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        EXPECT_EQ(BRKIcuConverterName(codePage), QStringLiteral("windows-%1").arg(codePage));
    EXPECT_TRUE(BRKIcuConverterName(99999).isEmpty());
}

TEST(Encodings, EnumCodePagesListsDefaultFirstThenNaturalOrder)
{
    QList<int> codePages;
    QStringList names;
    TBRKEncodings::EnumCodePages([&](int codePage, const QString &name) {
        codePages.append(codePage);
        names.append(name);
    });
    ASSERT_GE(codePages.size(), 10);
    EXPECT_EQ(codePages.first(), 0);
    EXPECT_EQ(names.first(), QStringLiteral("Default"));
    // The loop starts at 2 because the first entry, "Default", stands outside the sorting; the
    // first pair compared is entries 1 and 2.
    for (qsizetype i = 2; i < names.size(); ++i)
        EXPECT_LE(CompareLogical(names[i - 1], names[i], true), 0) << names[i].toStdString();
    EXPECT_EQ(codePages.count(0), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("1251 (ANSI - Cyrillic)")));
    EXPECT_TRUE(codePages.contains(65001));
    // Natural order: 874 before 1250 (by number, not by the first digit).
    EXPECT_LT(codePages.indexOf(874), codePages.indexOf(1250));

    // A second run must give the same list in the same order.
    QList<int> again;
    TBRKEncodings::EnumCodePages([&](int codePage, const QString &) { again.append(codePage); });
    EXPECT_EQ(again, codePages);
}

TEST(Encodings, CodePageCacheGivesOneObjectAcrossThreads)
{
    const QList<int> codePages = {10007, 28597, 21866, 857, 855, 1256};
    constexpr int kThreads = 8;
    // Each thread writes only to its own element, and the outer vectors are not resized while the
    // threads run, so no lock is needed.
    std::vector<std::vector<const TBRKEncoding *>> results(kThreads);
    std::vector<QString> decoded(kThreads);
    // The latch holds the threads back until all eight have started, so that their first lookups
    // fall together and compete to create the same objects.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop goes on changing t while the
        // threads run.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int codePage : codePages)
                results[t].push_back(TBRKEncodings::GetEncoding(codePage));
            // Converting on one shared encoding from several threads at once.
            const TBRKEncoding *cyrillic = TBRKEncodings::GetEncoding(1251);
            QString text;
            for (int i = 0; i < 200; ++i)
                text = cyrillic->GetString(Bytes("\xCF\xF0\xE8\xE2\xE5\xF2"));
            decoded[t] = text;
        });
    }
    // The results may be read only after all threads have been joined.
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(results[t].size(), size_t(codePages.size()));
        for (qsizetype i = 0; i < codePages.size(); ++i) {
            EXPECT_NE(results[t][i], nullptr);
            EXPECT_EQ(results[t][i], results[0][i]);
            EXPECT_EQ(results[t][i], TBRKEncodings::GetEncoding(codePages[i]));
        }
        EXPECT_EQ(decoded[t], QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
    }
}

TEST(Hexcode, Encode)
{
    // The size is needed because the first byte is NUL. Digits come out in lower case, and each
    // byte takes two, so 00 is not shortened.
    EXPECT_EQ(TBRKHexcode::Encode(QByteArray("\x00\x7F\x80\xFF", 4)), QStringLiteral("007f80ff"));
    EXPECT_EQ(TBRKHexcode::Encode(QByteArray()), QString());
    EXPECT_EQ(TBRKHexcode::Encode(QByteArray("\x0A\xBC")), QStringLiteral("0abc"));
}

TEST(Hexcode, DecodeWritesAtThePositionOrLeavesTheStreamAlone)
{
    struct Case {
        const char16_t *Text;
        bool Ok;
        QByteArray After; // stream content afterwards; it starts as "ABCDEF" at position 2
        qint64 Position;
    };
    // Decoding overwrites from the position on and does not insert: "0A" replaces only the C and
    // moves the position to 3. Seven bytes written at position 2 extend the six-byte stream to
    // nine.
    const Case cases[] = {
        {u"0A", true,
         QByteArray("AB\x0A"
                    "DEF"),
         3},
        {u"3132", true, QByteArray("AB12EF"), 4},
        {u"fFaA", true,
         QByteArray("AB\xFF\xAA"
                    "EF"),
         4},
        {u"30313233343536", true, QByteArray("AB0123456"), 9},
        {u"0a0", false, QByteArray("ABCDEF"), 2},
        {u"zz", false, QByteArray("ABCDEF"), 2},
        {u"30zz", false, QByteArray("ABCDEF"), 2},
        {u"3g", false, QByteArray("ABCDEF"), 2},
        {u"", false, QByteArray("ABCDEF"), 2},
    };
    // The whole text must be valid before anything is written. "30zz" begins with a good pair, yet
    // neither the content nor the position may change. An odd number of digits and an empty text
    // count as failures too.
    for (const Case &c : cases) {
        TBRKMemoryStream stream(QByteArray("ABCDEF"));
        stream.SetPosition(2);
        EXPECT_EQ(TBRKHexcode::Decode(QStringView(c.Text), &stream), c.Ok)
            << QStringView(c.Text).toString().toStdString();
        EXPECT_EQ(stream.Bytes(), c.After) << QStringView(c.Text).toString().toStdString();
        EXPECT_EQ(stream.Position(), c.Position) << QStringView(c.Text).toString().toStdString();
    }
    EXPECT_FALSE(TBRKHexcode::Decode(u"0A", nullptr));

    // On an empty stream, a failed call must not make it grow.
    TBRKMemoryStream empty;
    EXPECT_FALSE(TBRKHexcode::Decode(u"zz", &empty));
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.Position(), 0);
}

TEST(Hexcode, EncodeStreamAndFile)
{
    TBRKMemoryStream memory(QByteArray("\x01\x02\x03"));
    // The position is moved away from the start to show that the whole stream is encoded, not just
    // what follows the position.
    memory.SetPosition(2);
    EXPECT_EQ(TBRKHexcode::EncodeStream(memory), QStringLiteral("010203"));

    TestSupport::TempDir dir;
    TestSupport::WriteBytes(dir.File("icon.bin"), QByteArray("\x00\xAB", 2));
    EXPECT_EQ(TBRKHexcode::EncodeFile(dir.File("icon.bin")), QStringLiteral("00ab"));
    TBRKFileStream file(dir.File("icon.bin"), TBRKFileMode::Read);
    file.SetPosition(1);
    EXPECT_EQ(TBRKHexcode::EncodeStream(file), QStringLiteral("00ab"));
    // After encoding, the position is at the end of the two-byte file and not back at 1.
    EXPECT_EQ(file.Position(), 2);

    try {
        TBRKHexcode::EncodeFile(dir.File("missing.ico"));
        FAIL() << "no error for a missing file";
    } catch (const EBRKFileError &error) {
        // Only the start of the message is compared, since the reason that follows it depends on
        // the system.
        EXPECT_TRUE(error.Message().startsWith(
            QStringLiteral("Cannot open file \"%1\". ").arg(dir.File("missing.ico"))));
    }
}
