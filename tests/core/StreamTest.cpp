/*
 * Runs byte sequences and texts through the text functions on an in-memory stream, then checks the
 * stream's own position and size rules. When reading, a byte order mark at the current position
 * decides the encoding, then the caller's default, then the ANSI code page. When writing, the mark
 * is a separate call that has to come before the text, and the position must be set back before
 * the result can be read. Encodings are compared by address, so the tests count on the accessors
 * returning the same object each time.
 */
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"

#include <gtest/gtest.h>

namespace {

QByteArray Raw(const char *data, qsizetype size)
{
    // The explicit size keeps embedded zero bytes: "a\0b\0" with 4 stays four bytes, where the
    // constructor without a size would stop after "a".
    return QByteArray(data, size);
}

// Used for failure messages, where a bare pointer would say nothing. The ANSI encoding and those
// fetched by number all end up as "code page".
const char *NameOf(const TBRKEncoding *encoding)
{
    if (!encoding)
        return "none";
    if (encoding == TBRKEncoding::UTF16LE())
        return "UTF-16LE";
    if (encoding == TBRKEncoding::UTF16BE())
        return "UTF-16BE";
    if (encoding == TBRKEncoding::UTF8())
        return "UTF-8";
    return "code page";
}

} // namespace

TEST(ReadText, RecognisesTheMarkOrFallsBack)
{
    const TBRKEncoding *ansi = TBRKEncoding::Ansi(); // 1252 in the tests
    const TBRKEncoding *utf8 = TBRKEncoding::UTF8();
    const TBRKEncoding *le = TBRKEncoding::UTF16LE();
    const TBRKEncoding *be = TBRKEncoding::UTF16BE();
    const TBRKEncoding *cyrillic = TBRKEncodings::GetEncoding(1251);
    struct Case {
        const char *What;
        QByteArray Bytes;
        // Null leaves the choice to the mark, or to the ANSI code page when there is none.
        const TBRKEncoding *Default;
        QString Text;
        // Expected even for empty input, where the fallback encoding is still reported.
        const TBRKEncoding *Detected;
    };
    // Some literals are split because "a" is a hexadecimal digit and would be swallowed by the
    // escape before it. Invalid UTF-8 does not turn into replacement characters: C3 28 after a
    // mark gives U+00C3 and "(", and UTF-8 is still reported. All marks at the start are skipped,
    // but one after the text has begun stays as U+FEFF. An odd last byte in UTF-16 is dropped, and
    // FF FE 00 00 counts as UTF-16LE followed by one zero character, not as UTF-32.
    const Case cases[] = {
        {"empty", QByteArray(), nullptr, QString(), ansi},
        {"empty, default", QByteArray(), utf8, QString(), utf8},
        {"lone UTF-8 mark", Raw("\xEF\xBB\xBF", 3), nullptr, QString(), utf8},
        {"lone UTF-16LE mark", Raw("\xFF\xFE", 2), nullptr, QString(), le},
        {"lone UTF-16BE mark", Raw("\xFE\xFF", 2), nullptr, QString(), be},
        {"one byte EF", Raw("\xEF", 1), nullptr, QStringLiteral("\u00ef"), ansi},
        {"one byte EF, default UTF-8", Raw("\xEF", 1), utf8, QStringLiteral("\u00ef"), utf8},
        {"cut UTF-8 mark", Raw("\xEF\xBB", 2), nullptr, QStringLiteral("\u00ef\u00bb"), ansi},
        {"one byte FF", Raw("\xFF", 1), nullptr, QStringLiteral("\u00ff"), ansi},
        {"UTF-8 with mark", Raw("\xEF\xBB\xBF\xC3\xA9", 5), nullptr, QStringLiteral("\u00e9"), utf8},
        {"bad UTF-8 after mark", Raw("\xEF\xBB\xBF\xC3\x28", 5), nullptr, QStringLiteral("\u00c3("), utf8},
        {"UTF-8 without mark", Raw("\xC3\xA9", 2), nullptr, QStringLiteral("\u00c3\u00a9"), ansi},
        {"UTF-8 without mark, default UTF-8", Raw("\xC3\xA9", 2), utf8, QStringLiteral("\u00e9"), utf8},
        // Marks that some tools add in front of a file that has one already.
        {"second mark skipped",
         Raw("\xEF\xBB\xBF\xEF\xBB\xBF"
             "a",
             7),
         nullptr, QStringLiteral("a"), utf8},
        {"third mark skipped",
         Raw("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
             "a\xEF\xBB\xBF",
             13),
         nullptr, QStringLiteral("a\ufeff"), utf8},
        {"second UTF-16LE mark skipped",
         Raw("\xFF\xFE\xFF\xFE"
             "a\0",
             6),
         nullptr, QStringLiteral("a"), le},
        {"mark in a default UTF-8 text skipped", Raw("\xEF\xBB\xBF\xEF\xBB\xBF", 6), utf8, QString(), utf8},
        {"UTF-16LE",
         Raw("\xFF\xFE"
             "a\0b\0",
             6),
         nullptr, QStringLiteral("ab"), le},
        {"UTF-16LE odd",
         Raw("\xFF\xFE"
             "a\0b",
             5),
         nullptr, QStringLiteral("a"), le},
        {"UTF-16LE one byte",
         Raw("\xFF\xFE"
             "a",
             3),
         nullptr, QString(), le},
        {"UTF-32LE mark", Raw("\xFF\xFE\0\0", 4), nullptr, QString(QChar(0)), le},
        {"UTF-16LE lone surrogate kept", Raw("\xFF\xFE\x00\xD8", 4), nullptr, QString(QChar(0xD800)), le},
        {"UTF-16BE", Raw("\xFE\xFF\0a\0b", 6), nullptr, QStringLiteral("ab"), be},
        {"UTF-16BE odd", Raw("\xFE\xFF\0a\0", 5), nullptr, QStringLiteral("a"), be},
        {"mark beats default",
         Raw("\xFF\xFE"
             "a\0",
             4),
         utf8, QStringLiteral("a"), le},
        {"code page default", Raw("\xCF\xF0", 2), cyrillic, QStringLiteral("\u041f\u0440"), cyrillic},
        {"UTF-16LE default, no mark", Raw("a\0b\0", 4), le, QStringLiteral("ab"), le},
    };
    for (const Case &c : cases) {
        TBRKMemoryStream stream(c.Bytes);
        // No row expects null, so a call that fails to report an encoding is caught.
        const TBRKEncoding *detected = nullptr;
        EXPECT_EQ(ReadText(stream, c.Default, &detected), c.Text) << c.What;
        EXPECT_EQ(detected, c.Detected) << c.What << ": " << NameOf(detected);
        // Everything is consumed, including a lone mark and an odd byte that yields no character.
        EXPECT_EQ(stream.Position(), stream.Size()) << c.What;
    }
}

TEST(ReadText, StartsAtTheCurrentPosition)
{
    // The mark sits at offset 2, behind two bytes that belong to someone else. Only the place
    // where reading starts counts, not the start of the stream.
    TBRKMemoryStream marked(Raw("xy\xFF\xFE"
                                "a\0",
                                6));
    marked.SetPosition(2);
    EXPECT_EQ(ReadText(marked, nullptr), QStringLiteral("a"));

    // Without a mark the bytes read to look for one are part of the text.
    TBRKMemoryStream plain(QByteArray("xyabc"));
    plain.SetPosition(2);
    EXPECT_EQ(ReadText(plain, nullptr), QStringLiteral("abc"));

    TBRKMemoryStream atEnd(QByteArray("ab"));
    // With nothing left to read the text is empty and the given default is reported, as for an
    // empty stream.
    atEnd.SetPosition(2);
    const TBRKEncoding *detected = nullptr;
    EXPECT_EQ(ReadText(atEnd, TBRKEncoding::UTF8(), &detected), QString());
    EXPECT_EQ(detected, TBRKEncoding::UTF8());
}

TEST(WriteText, WritesMarksBytesAndText)
{
    struct Case {
        const char *What;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        qint64 (*Write)(TBRKStream &);
        QByteArray Bytes;
    };
    // Null stands for UTF-16LE, both for the text and for the mark. WriteText adds no mark of its
    // own, and a code page has none, so WritePreamble writes nothing for it. A character missing
    // from the code page becomes "?": U+65E5 is not in 1252, so the two characters give E9 3F.
    const Case cases[] = {
        {"text, none", [](TBRKStream &s) { return WriteText(s, u"ab", nullptr); }, Raw("a\0b\0", 4)},
        {"text, UTF-16LE", [](TBRKStream &s) { return WriteText(s, u"ab", TBRKEncoding::UTF16LE()); },
         Raw("a\0b\0", 4)},
        {"text, UTF-16BE", [](TBRKStream &s) { return WriteText(s, u"ab", TBRKEncoding::UTF16BE()); },
         Raw("\0a\0b", 4)},
        {"text, UTF-8", [](TBRKStream &s) { return WriteText(s, u"ab", TBRKEncoding::UTF8()); },
         Raw("ab", 2)},
        {"text, UTF-8 non-ASCII", [](TBRKStream &s) { return WriteText(s, u"\u00e9", TBRKEncoding::UTF8()); },
         Raw("\xC3\xA9", 2)},
        {"text, code page", [](TBRKStream &s) { return WriteText(s, u"\u00e9\u65e5", TBRKEncoding::Ansi()); },
         Raw("\xE9?", 2)},
        {"empty text", [](TBRKStream &s) { return WriteText(s, u"", TBRKEncoding::UTF8()); }, QByteArray()},
        {"empty text, none", [](TBRKStream &s) { return WriteText(s, QStringView(), nullptr); },
         QByteArray()},
        {"mark, none", [](TBRKStream &s) { return WritePreamble(s, nullptr); }, Raw("\xFF\xFE", 2)},
        {"mark, UTF-8", [](TBRKStream &s) { return WritePreamble(s, TBRKEncoding::UTF8()); },
         Raw("\xEF\xBB\xBF", 3)},
        {"mark, UTF-16BE", [](TBRKStream &s) { return WritePreamble(s, TBRKEncoding::UTF16BE()); },
         Raw("\xFE\xFF", 2)},
        {"mark, code page", [](TBRKStream &s) { return WritePreamble(s, TBRKEncodings::GetEncoding(1251)); },
         QByteArray()},
        {"bytes", [](TBRKStream &s) { return WriteBytes(s, QByteArray("\xEF\xBB\xBF", 3)); },
         Raw("\xEF\xBB\xBF", 3)},
        {"no bytes", [](TBRKStream &s) { return WriteBytes(s, QByteArray()); }, QByteArray()},
    };
    for (const Case &c : cases) {
        TBRKMemoryStream stream;
        // The result counts bytes, not characters: "ab" gives 4 in UTF-16 and 2 in UTF-8.
        EXPECT_EQ(c.Write(stream), c.Bytes.size()) << c.What;
        EXPECT_EQ(stream.Bytes(), c.Bytes) << c.What;
    }
}

TEST(WriteText, RoundTripsThroughReadText)
{
    // Holds letters outside 1252 and a character that needs a surrogate pair. Code pages are left
    // out of the loop, as they have no mark to be recognised by and cannot hold all of this text.
    const QString text = QStringLiteral("[File]\r\nName=\u010ce\u0161tina \U0001F600\r\n");
    for (const TBRKEncoding *encoding : {static_cast<const TBRKEncoding *>(nullptr), TBRKEncoding::UTF16LE(),
                                         TBRKEncoding::UTF16BE(), TBRKEncoding::UTF8()}) {
        TBRKMemoryStream stream;
        // Must come before the text, since ReadText looks for the mark where it starts reading.
        WritePreamble(stream, encoding);
        WriteText(stream, text, encoding);
        // Writing leaves the position at the end, where ReadText would find nothing.
        stream.SetPosition(0);
        const TBRKEncoding *detected = nullptr;
        EXPECT_EQ(ReadText(stream, nullptr, &detected), text) << NameOf(encoding);
        // Text written with null comes back as UTF-16LE, because that is the mark written for it.
        EXPECT_EQ(detected, encoding ? encoding : TBRKEncoding::UTF16LE());
    }
}

TEST(MemoryStream, PositionsAndSizes)
{
    TBRKMemoryStream stream(QByteArray("abc"));
    char buffer[8] = {};
    // Asking for more than is left gives a short count, and at the end 0, not an error.
    EXPECT_EQ(stream.Read(buffer, 8), 3);
    EXPECT_EQ(stream.Read(buffer, 8), 0);

    // Writing past the end fills the gap with zeros.
    stream.SetPosition(5);
    // The data ends at 3 and writing starts at 5, so bytes 3 and 4 become zero and the size grows
    // to 6.
    EXPECT_EQ(stream.Write("z", 1), 1);
    EXPECT_EQ(stream.Bytes(), Raw("abc\0\0z", 6));
    EXPECT_EQ(stream.Position(), 6);

    // The position was 6 and is pulled back to the new end when the stream shrinks below it.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(stream.Bytes(), QByteArray("ab"));
    // Growing fills with zeros; the "c" cut off before does not come back.
    stream.SetSize(4);
    EXPECT_EQ(stream.Bytes(), Raw("ab\0\0", 4));

    // A negative position is raised to 0, so ReadRest returns the whole content.
    stream.SetPosition(-3);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.ReadRest(), Raw("ab\0\0", 4));
    // A position past the end is accepted, and reading from there gives no bytes.
    stream.SetPosition(10);
    EXPECT_EQ(stream.ReadRest(), QByteArray());

    // Resets the position too, which was left past the end by the step before.
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}
