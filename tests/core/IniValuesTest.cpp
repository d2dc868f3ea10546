// Typed values in an INI document (integers, booleans, rectangles, binary,
// lists), the information reader and the icon header check.
#include "BRK.FileFormats.INI.h"

#include "BRK.Graphics.Icon.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Clearing first leaves S and k as the sole content, so no case sees what an earlier one stored.
// The pointer returned is the caller's own document, which lets a read be chained in the same
// expression; no ownership passes.
TBRKIniFile *DocWith(const QString &value, TBRKIniFile &doc)
{
    doc.Clear();
    doc.WriteString(u"S", u"k", value);
    return &doc;
}

// An icon file with one directory entry per size and a few bytes of image data each.
QByteArray MakeIcon(QList<int> sizes, quint16 reserved = 0, quint16 type = 1)
{
    // Six header bytes and 16 per directory entry. The zero fill matters, as bytes 2 and 3 of an
    // entry are not set below.
    QByteArray data(6 + 16 * sizes.size(), '\0');
    qToLittleEndian<quint16>(reserved, data.data());
    qToLittleEndian<quint16>(type, data.data() + 2);
    qToLittleEndian<quint16>(quint16(sizes.size()), data.data() + 4);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        char *entry = data.data() + 6 + 16 * i;
        // Width and height are one byte each, so 256 would be stored as 0. Passing 0 stores the
        // same byte.
        entry[0] = char(sizes[i] & 0xFF);
        entry[1] = char(sizes[i] & 0xFF);
        qToLittleEndian<quint16>(1, entry + 4);
        qToLittleEndian<quint16>(32, entry + 6);
        // Must equal the length of the "imgdata!" block appended below, which the offsets on the
        // next line also count on.
        qToLittleEndian<quint32>(8, entry + 8);
        // Offsets count from the start of the file. With two sizes the directory ends at 6 + 32 =
        // 38, so the images lie at 38 and 46 and the file is 54 bytes long.
        qToLittleEndian<quint32>(quint32(6 + 16 * sizes.size() + 8 * i), entry + 12);
    }
    // Kept apart from the loop above because the images follow the whole directory, and because
    // appending may move the buffer that the entry pointers refer to.
    for (qsizetype i = 0; i < sizes.size(); ++i)
        data.append("imgdata!", 8);
    return data;
}

} // namespace

// Leading spaces, one sign and a hexadecimal prefix ($, x or 0x) are accepted. A tab, a trailing
// space or any leftover character makes the whole value unreadable, and the default is returned
// instead of the digits read so far.
TEST(IniValues, ReadIntegerTable)
{
    struct Case {
        const char16_t *value;
        int expected;
    };
    // No row expects this number from parsing, so it marks a fallback clearly.
    const int def = -777;
    // The limits are those of a signed 32-bit integer, in hexadecimal too: $80000000 is refused
    // and does not wrap to a negative number. The smallest value is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {u" 12", 12},
        {u"$1F", 31},
        {u"-5", -5},
        {u"12 ", def},
        {u"12abc", def},
        {u"", def},
        {u"2147483648", def},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-2147483649", def},
        {u"+7", 7},
        {u"x1f", 31},
        {u"X10", 16},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"-$10", -16},
        {u"$", def},
        {u"-", def},
        {u"0x", def},
        {u"\t12", def},
        {u"1e3", def},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", def},
        {u"\uFF11\uFF12", def},
        {u"007", 7},
        {u"  -0", 0},
        {u"00x1F", def},
        {u"- 5", def},
    };
    TBRKIniFile doc;
    for (const Case &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        EXPECT_EQ(DocWith(value, doc)->ReadInteger(u"S", u"k", def), c.expected) << value.toStdString();
        // Reads the same value straight from the section, under "K" although "k" was written, so
        // both routes must agree and key names must ignore case. The unchecked pointer relies on
        // DocWith having just written to S.
        EXPECT_EQ(doc.GetSection(u"S", false)->ReadInteger(u"K", def), c.expected) << value.toStdString();
    }
    EXPECT_EQ(doc.ReadInteger(u"S", u"missing", 3), 3);
    EXPECT_EQ(doc.ReadInteger(u"Missing", u"k", 4), 4);
}

// A readable integer is true unless it is 0; other text gives the default. The words "true" and
// "false" are not integers, so "false" with a default of true reads as true.
TEST(IniValues, ReadBoolUsesTheIntegerRule)
{
    struct Case {
        const char16_t *value;
        bool withFalse;
        bool withTrue;
    };
    // Equal columns mean that the value was parsed; differing columns mean that the default came
    // through.
    const Case cases[] = {
        {u"2", true, true},      {u"0", false, false}, {u"true", false, true},
        {u"false", false, true}, {u"-1", true, true},  {u"", false, true},
    };
    TBRKIniFile doc;
    for (const Case &c : cases) {
        DocWith(QString::fromUtf16(c.value), doc);
        EXPECT_EQ(doc.ReadBool(u"S", u"k", false), c.withFalse) << QString::fromUtf16(c.value).toStdString();
        EXPECT_EQ(doc.ReadBool(u"S", u"k", true), c.withTrue) << QString::fromUtf16(c.value).toStdString();
    }
}

TEST(IniValues, WriteIntegerAndBool)
{
    TBRKIniFile doc;
    doc.WriteInteger(u"S", u"n", -5);
    doc.WriteBool(u"S", u"t", true);
    doc.WriteBool(u"S", u"f", false);
    EXPECT_EQ(doc.ReadSectionText(u"S"), QStringLiteral("n=-5\r\nt=1\r\nf=0\r\n"));
    // The last argument is the default, and writing a value equal to it removes the key. So n (3
    // against 3) and t (false against false) disappear, while f is true against false and stays as
    // 1.
    doc.WriteInteger(u"S", u"n", 3, 3);
    doc.WriteBool(u"S", u"t", false, false);
    doc.WriteBool(u"S", u"f", true, false);
    EXPECT_EQ(doc.ReadSectionText(u"S"), QStringLiteral("f=1\r\n"));
}

// Each field is read by itself and becomes 0 when unreadable or too large, without spoiling its
// neighbours; a fifth field is ignored. The rule differs from ReadInteger: spaces, "$" and "+" are
// refused here, while full-width digits are accepted.
TEST(IniValues, RectanglesTable)
{
    struct Case {
        const char16_t *value;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {u"1,2,3,4", 1, 2, 3, 4},
        {u"-10,-20,30,40", -10, -20, 30, 40},
        {u"1,x,3", 1, 0, 3, 0},
        {u"1,2,3,4,5", 1, 2, 3, 4},
        {u"\uFF11,\uFF12,3,4", 1, 2, 3, 4},
        {u" 1,2 ,$3,+4", 0, 0, 0, 0},
        {u"", 0, 0, 0, 0},
        {u"1,,-,4", 1, 0, 0, 4},
        {u"99999999999,1,2,3", 0, 1, 2, 3},
    };
    TBRKIniFile doc;
    // Differs from each expected rectangle, so a present but unreadable value that wrongly gave
    // the default would show.
    const QRect def(QPoint(7, 7), QPoint(7, 7));
    for (const Case &c : cases) {
        QRect rect;
        EXPECT_TRUE(DocWith(QString::fromUtf16(c.value), doc)->ReadRect(u"S", u"k", rect, def));
        // The four numbers are corner coordinates. QRect's constructor from four integers would
        // take the last two as width and height, hence the two points.
        EXPECT_EQ(rect, QRect(QPoint(c.left, c.top), QPoint(c.right, c.bottom)))
            << QString::fromUtf16(c.value).toStdString();
    }
    QRect rect;
    EXPECT_FALSE(doc.ReadRect(u"S", u"missing", rect, def));
    EXPECT_EQ(rect, def);
    // Without a default the result is all zeros, which is not the same as QRect(), whose right and
    // bottom are -1. The variable still holds the sevens from the call before, so it must be
    // overwritten.
    doc.ReadRect(u"S", u"missing", rect);
    EXPECT_EQ(rect, QRect(QPoint(0, 0), QPoint(0, 0)));

    doc.WriteRect(u"S", u"r", QRect(QPoint(-1, 2), QPoint(300, 400)));
    EXPECT_EQ(doc.ReadString(u"S", u"r", {}), QStringLiteral("-1,2,300,400"));
    doc.ReadRect(u"S", u"r", rect);
    EXPECT_EQ(rect, QRect(QPoint(-1, 2), QPoint(300, 400)));
}

TEST(IniValues, BinaryValues)
{
    TBRKIniFile doc;
    TBRKMemoryStream bytes(QByteArray("\x0A\xFF", 2));
    // At the end of the stream nothing is left to read, so the expected "0aff" shows that
    // WriteBinary takes the content from the start, whatever the position.
    bytes.SetPosition(2);
    doc.WriteBinary(u"S", u"b", bytes);
    EXPECT_EQ(doc.ReadString(u"S", u"b", {}), QStringLiteral("0aff"));

    struct Case {
        const char16_t *value;
        bool ok;
    };
    const Case cases[] = {{u"0AFF", true}, {u"0aff", true}, {u"0af", false}, {u"0agf", false}, {u"", false}};
    for (const Case &c : cases) {
        // Old bytes and a position in the middle show where the data lands. On success two bytes
        // replace "yz" after the kept "x" and the position returns to 0. On failure nothing
        // changes, not even for "0agf", whose first byte is valid.
        TBRKMemoryStream target(QByteArray("xyz"));
        target.SetPosition(1);
        EXPECT_EQ(DocWith(QString::fromUtf16(c.value), doc)->ReadBinary(u"S", u"k", target), c.ok)
            << QString::fromUtf16(c.value).toStdString();
        if (c.ok) {
            EXPECT_EQ(target.Bytes(), QByteArray("x\x0A\xFF", 3));
            EXPECT_EQ(target.Position(), 0);
        } else {
            EXPECT_EQ(target.Bytes(), QByteArray("xyz"));
            EXPECT_EQ(target.Position(), 1);
        }
    }
    TBRKMemoryStream target;
    EXPECT_FALSE(doc.ReadBinary(u"S", u"missing", target));

    // An empty stream deletes the key but still creates the section.
    TBRKMemoryStream empty;
    doc.WriteBinary(u"New", u"b", empty);
    EXPECT_TRUE(doc.ExistsSection(u"New"));
    // Gives the second empty write a key to delete; the first one had none.
    doc.WriteString(u"New", u"b", u"00"_qs);
    doc.WriteBinary(u"New", u"b", empty);
    EXPECT_FALSE(doc.ExistsKey(u"New", u"b"));
}

TEST(IniValues, StringLists)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[L]\r\nCount=5\r\ni1=old\r\nother=x\r\n;comment\r\n");
    TBRKStringList strings;
    strings.Add(u"p"_qs);
    strings.Add(u"q"_qs);
    // Replaces the whole section: the old count, the unrelated key and the comment line all go.
    doc.WriteStrings(u"L", strings);
    EXPECT_EQ(doc.ReadSectionText(u"L"), QStringLiteral("Count=2\r\ni1=p\r\ni2=q\r\n"));

    TBRKStringList read;
    // Must be gone after reading, since the list is replaced and not appended to.
    read.Add(u"stale"_qs);
    EXPECT_EQ(doc.ReadStrings(u"L", read), 2);
    EXPECT_EQ(read.Text(), QStringLiteral("p\r\nq\r\n"));

    doc.LoadFromText(
        u"[L]\r\nCount=3\r\ni1=a\r\ni3=c\r\n[NoCount]\r\nx=1\r\n;c\r\n[Bad]\r\nCount=many\r\ni1=a\r\n");
    EXPECT_EQ(doc.ReadStrings(u"L", read), 3);
    EXPECT_EQ(read.Text(), QStringLiteral("a\r\n\r\nc\r\n")); // a missing entry is empty
    // Without a Count key the section's lines are returned as they stand, comments included. In
    // [Bad] the key exists but is no number, which gives 0 entries and not the raw lines.
    EXPECT_EQ(doc.ReadStrings(u"NoCount", read), 2);
    EXPECT_EQ(read.Text(), QStringLiteral("x=1\r\n;c\r\n"));
    EXPECT_EQ(doc.ReadStrings(u"Bad", read), 0);
    EXPECT_EQ(doc.ReadStrings(u"Missing", read), 0);

    // A section written from its own lines keeps them.
    TBRKIniFileSection *own = doc.GetSection(u"NoCount", false);
    // Source and destination are the same section here, so its lines have to be taken before the
    // section is emptied.
    doc.WriteStrings(u"NoCount", *own);
    EXPECT_EQ(doc.ReadSectionText(u"NoCount"), QStringLiteral("Count=2\r\ni1=x=1\r\ni2=;c\r\n"));
}

// ---------------------------------------------------------------------------
// Icons and the information section

TEST(IniValues, IconHeaderCheck)
{
    struct Case {
        const char *name;
        QByteArray data;
        bool ok;
        int width;
    };
    // Keeps 26 of the 38 bytes that the header and two entries need, so the second entry breaks
    // off after four bytes.
    QByteArray truncatedDirectory = MakeIcon({16, 32}).left(6 + 20);
    QByteArray imageOutside = MakeIcon({16});
    // Points the only image at offset 1000 in a file of 30 bytes.
    qToLittleEndian<quint32>(1000, imageOutside.data() + 6 + 12);
    QByteArray emptyImage = MakeIcon({16});
    qToLittleEndian<quint32>(0, emptyImage.data() + 6 + 8);
    const Case cases[] = {
        {"one 16x16 image", MakeIcon({16}), true, 16},
        {"stored 0 means 256", MakeIcon({0, 16}), true, 256},
        {"reserved not 0", MakeIcon({16}, 1), false, 0},
        {"cursor type", MakeIcon({16}, 0, 2), false, 0},
        {"no images", MakeIcon({}), false, 0},
        {"directory cut off", truncatedDirectory, false, 0},
        {"image data outside", imageOutside, false, 0},
        {"image without bytes", emptyImage, false, 0},
        {"too short", QByteArray("\0\0\1", 3), false, 0},
        {"not an icon", QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000"), false, 0},
    };
    for (const Case &c : cases) {
        TBRKIcon icon;
        TBRKMemoryStream stream(c.data);
        EXPECT_EQ(icon.LoadFromStream(stream), c.ok) << c.name;
        // A refused file must leave the icon empty with both dimensions 0. Height is compared with
        // the width because MakeIcon writes square entries.
        EXPECT_EQ(icon.IsEmpty(), !c.ok) << c.name;
        EXPECT_EQ(icon.Width(), c.width) << c.name;
        EXPECT_EQ(icon.Height(), c.width) << c.name;
        if (c.ok) {
            EXPECT_EQ(icon.Data(), c.data) << c.name;
        }
    }
}

TEST(IniValues, LangGetInfo)
{
    // Size 32 differs from the 16 loaded beforehand, so the width tells which icon the target
    // holds.
    const QString icon = TBRKHexcode::Encode(MakeIcon({32}));
    struct Case {
        const char *name;
        QString iconValue; // null = no key
        bool iconLoaded;
    };
    const Case cases[] = {
        {"valid icon", icon, true},
        {"upper-case hexadecimal", icon.toUpper(), true},
        {"missing", QString(), false},
        {"empty", u""_qs, false},
        {"odd length", icon.left(icon.size() - 1), false},
        {"not hexadecimal", u"zz"_qs + icon.mid(2), false},
        {"not an icon", TBRKHexcode::Encode(QByteArray("just some bytes")), false},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromText(u"[file]\r\nName=Deutsch\r\nAuthor=A. Author\r\nLangId=1031\r\nVersionId=3550\r\n");
        // Testing for null, not for empty, keeps a missing key and a key without a value apart.
        if (!c.iconValue.isNull())
            doc.WriteString(u"File", u"Icon", c.iconValue);
        // Building the document may mark it as changed. Resetting the flag here lets the check at
        // the end of the loop show that LangGetInfo only reads.
        doc.SetModified(false);
        TBRKIcon target;
        TBRKMemoryStream previous(MakeIcon({16}));
        target.LoadFromStream(previous); // a previous icon must not survive a failed load
        TBRKLocalizationInfo info;
        // A bad or missing icon does not fail the call: the text fields are still filled in and
        // only the target is left empty.
        EXPECT_TRUE(LangGetInfo(doc, info, &target)) << c.name;
        EXPECT_EQ(info.Name, QStringLiteral("Deutsch"));
        EXPECT_EQ(info.Author, QStringLiteral("A. Author"));
        EXPECT_EQ(info.LangId, 1031);
        EXPECT_EQ(info.VersionId, 3550);
        EXPECT_EQ(!target.IsEmpty(), c.iconLoaded) << c.name;
        if (c.iconLoaded) {
            EXPECT_EQ(target.Width(), 32) << c.name;
        }
        EXPECT_FALSE(doc.Modified()) << c.name;
    }
    TBRKIniFile empty;
    TBRKLocalizationInfo info;
    // A leftover value that must be reset to 0 when the document has no information. The null icon
    // pointer is allowed and means that no icon is wanted.
    info.LangId = 5;
    EXPECT_TRUE(LangGetInfo(empty, info, nullptr));
    EXPECT_EQ(info.LangId, 0);
    EXPECT_TRUE(info.Name.isEmpty());
}
