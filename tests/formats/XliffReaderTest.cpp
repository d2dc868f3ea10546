// The XLIFF reader reads a unit's text faithfully or says where it cannot:
// the declared encoding through the code pages, references and control
// characters judged one by one, one root element, no entities. Every file is
// small and written here.
#include "TestSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorXliff.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

// The unit's target text starts on line 3, column 46.
QByteArray Document(const QByteArray &target, const QByteArray &encoding = "UTF-8")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding +
           "\"?>\n"
           "<xliff version=\"1.2\"><file original=\"o\" source-language=\"en\"><body>\n"
           "<trans-unit id=\"a\"><source>s</source><target>" +
           target + "</target></trans-unit>\n</body></file></xliff>\n";
}

// Messages decides what is expected: when it is empty the file must read and give Target,
// otherwise it must be refused and Target is not looked at.
struct TCase {
    const char *Name;
    QByteArray Bytes;
    QString Target;       // when it reads
    QStringList Messages; // when it does not: the first right after the file name, the others anywhere
};

// The ASSERT macros return from the function they stand in, so a failed case ends only this call
// and the loops in the tests go on with the next. They also require that it returns void.
void Check(const TCase &c)
{
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const QString file = dir.File(QStringLiteral("in.xlf"));
    WriteBytes(file, c.Bytes);
    try {
        const TXliffFile read = TXliffFormat::Read(file);
        // Reached only when Read did not throw, so a case that expects messages fails here.
        ASSERT_TRUE(c.Messages.isEmpty()) << "read without an error";
        ASSERT_EQ(read.Units.size(), 1);
        EXPECT_EQ(read.Units[0].Target, c.Target);
    } catch (const EBRKError &e) {
        // Guards Messages[0] below, and shows the error when a file that should read was refused.
        ASSERT_FALSE(c.Messages.isEmpty()) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(file + c.Messages[0])) << e.Message().toStdString();
        for (const QString &message : c.Messages)
            EXPECT_TRUE(e.Message().contains(message)) << e.Message().toStdString();
    }
}

// Positions count from column 46, where the target starts: in "ab\xe9z" the bad byte is the third
// character, hence 3:48.
TEST(XliffReader, EncodingsAreHonouredOrRefused)
{
    // Writes the mark FF FE and then each code unit with its low byte first. It goes by code units
    // and not by characters, so an emoji becomes its two surrogates and a lone surrogate is
    // written as it is.
    const auto utf16 = [](const QString &text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    };
    // The surrogate is put in after fromUtf8, as valid UTF-8 cannot carry one. The search includes
    // the brackets so that it meets only the target's text, and the "y" also ends the escape: a
    // letter from a to f there would be read as a further hexadecimal digit.
    const QString loneSurrogate = QString::fromUtf8(Document("xy", "UTF-16"))
                                      .replace(QStringLiteral(">xy<"), QStringLiteral(">\xD800y<"));
    const TCase cases[] = {
        {"windows-1251", Document("\xcf\xf0\xe8\xe2\xe5\xf2", "windows-1251"), QStringLiteral("Привет"), {}},
        {"ISO-8859-1", Document("caf\xe9", "ISO-8859-1"), QStringLiteral("café"), {}},
        {"KOI8-R in lower case", Document("\xf0\xd2\xc9", "koi8-r"), QStringLiteral("При"), {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Document("gr\xc3\xbc\xc3\x9f"), QStringLiteral("grüß"), {}},
        {"no declaration", Document("\xc3\xa9").mid(Document("").indexOf('\n') + 1), QStringLiteral("é"), {}},
        {"UTF-16 with its mark",
         utf16(QString::fromUtf8(Document("\xd0\x9f\xd1\x80\xd0\xb8 \xf0\x9f\x98\x80", "UTF-16"))),
         QStringLiteral("При 😀"),
         {}},
        {"unpaired surrogate in UTF-16",
         utf16(loneSurrogate),
         {},
         {QStringLiteral(":3:46: the text holds an unpaired surrogate (U+D800)")}},
        {"an unknown encoding",
         Document("x", "x-klingon"),
         {},
         {QStringLiteral(": the encoding \"x-klingon\" it declares is not known")}},
        {"UTF-16 declared on single bytes",
         Document("x", "UTF-16"),
         {},
         {QStringLiteral(": it declares \"UTF-16\", but its text is in single bytes")}},
        {"invalid UTF-8 under UTF-8",
         Document("ab\xe9z"),
         {},
         {QStringLiteral(":3:48: the text is not valid UTF-8 (byte 0xe9)")}},
        {"an encoded surrogate is invalid UTF-8",
         Document("\xed\xa0\x80"),
         {},
         {QStringLiteral(":3:46: the text is not valid UTF-8 (byte 0xed)")}},
        {"an overlong form is invalid UTF-8",
         Document("a\xc0\xaf"),
         {},
         {QStringLiteral(":3:47: the text is not valid UTF-8 (byte 0xc0)")}},
        {"invalid UTF-8 without a declaration is no code page",
         Document("\xe9").mid(Document("").indexOf('\n') + 1),
         {},
         {QStringLiteral(":2:46: the text is not valid UTF-8 (byte 0xe9)")}},
    };
    for (const TCase &c : cases)
        Check(c);
}

// A problem inside the text is placed at its own first character, counted in characters of the
// file as written, so a reference such as &lt; counts as four columns.
TEST(XliffReader, ReferencesAndControlCharactersAreJudgedWhereTheyStand)
{
    // For &#X43; the text before it takes 37 columns, and 46 + 37 gives 83; XML allows only a
    // small x there. After "\r\n" the "é" is one column although it has two bytes, and U+007F is
    // allowed, so U+001F is reported at 4:3. Two surrogate references in a row are not joined into
    // one character but reported one by one. Raw line ends become "\n", in CDATA too, while &#13;
    // keeps its carriage return.
    const TCase cases[] = {
        {"a reference in upper-case hexadecimal",
         Document("&lt;&gt;&amp;&apos;&quot; &#65;&#x42;&#X43;"),
         {},
         {QStringLiteral(":3:83: unit \"a\": &#X43; is no character reference")}},
        {"the five entities and character references that read",
         Document("&lt;&gt;&amp;&apos;&quot; &#65;&#x42;&#0067;"),
         QStringLiteral("<>&'\" ABC"),
         {}},
        {"characters from the whole range",
         Document("&#x1F600;&#xFFFD;&#9;"),
         QStringLiteral("😀\uFFFD\t"),
         {}},
        {"NUL",
         Document("ab&#0;cd"),
         {},
         {QStringLiteral(":3:48: unit \"a\": &#0; refers to the character NUL")}},
        {"a surrogate",
         Document("&#xD800;&#xdfff;"),
         {},
         {QStringLiteral(":3:46: unit \"a\": &#xD800; refers to a surrogate"),
          QStringLiteral(":3:54: unit \"a\": &#xdfff; refers to a surrogate")}},
        {"a control character by reference",
         Document("&#27;"),
         {},
         {QStringLiteral(":3:46: unit \"a\": &#27; refers to the control character U+001B")}},
        {"beyond Unicode",
         Document("&#x110000;"),
         {},
         {QStringLiteral(":3:46: unit \"a\": &#x110000; refers to no")}},
        {"a raw control character",
         Document("one\x01two"),
         {},
         {QStringLiteral(":3:49: unit \"a\": control character U+0001 in the text")}},
        {"a raw control character after a line break and a character of two bytes",
         Document("\r\n\xc3\xa9\x7f\x1f"),
         {},
         {QStringLiteral(":4:3: unit \"a\": control character U+001F in the text")}},
        {"a control character in a CDATA section",
         Document("<![CDATA[x\x08]]>"),
         {},
         {QStringLiteral(":3:56: unit \"a\": control character U+0008")}},
        {"a bare ampersand",
         Document("Tom & Jerry"),
         {},
         {QStringLiteral(":3:50: unit \"a\": an \"&\" that starts no")}},
        {"line ends as XML reads them",
         Document("a\r\nb\rc&#13;&#10;d<![CDATA[\r\n]]>"),
         QStringLiteral("a\nb\nc\r\nd\n"),
         {}},
        {"a reference in the id is placed at its element",
         "<xliff><file><body>\n  <trans-unit id=\"a&#0;\"><source/><target>t</target></trans-unit>"
         "</body></file></xliff>",
         {},
         {QStringLiteral(
             ":2:3: unit \"a&#0;\": &#0; refers to the character NUL, which XML does not allow (in "
             "the attribute id)")}},
    };
    for (const TCase &c : cases)
        Check(c);
}

// One error collects the problems of the whole file, one to a line, and stops listing at twenty so
// that a broken file does not flood the user.
TEST(XliffReader, ManyProblemsAreListedUpToTwentyAndCounted)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("in.xlf"));
    // Each &#0; is four columns wide, so reference n starts at column 46 + 4(n - 1).
    WriteBytes(file, Document(QByteArray("&#0;").repeated(25)));
    try {
        TXliffFormat::Read(file);
        ADD_FAILURE() << "read without an error";
    } catch (const EBRKError &e) {
        const QStringList lines = e.Message().split(u'\n');
        // Twenty problems and the line with the count; an ASSERT because the lines are indexed
        // next.
        ASSERT_EQ(lines.size(), 21) << e.Message().toStdString();
        // The twentieth reference starts at 46 + 19 * 4 = 122.
        EXPECT_TRUE(lines[19].startsWith(file + QStringLiteral(":3:122: "))) << lines[19].toStdString();
        // 25 found less 20 listed; this line stands for no single place and so has no file name in
        // front.
        EXPECT_EQ(lines[20], QStringLiteral("... and 5 more"));
    }
}

TEST(XliffReader, DocumentShapeEntitiesAndPlaceholders)
{
    const QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY l0 \"lol\">"
                              "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">]>\n"
                              "<xliff><file><body>\n"
                              "<trans-unit id=\"a\"><source>s</source><target>&l1;</target></trans-unit>"
                              "</body></file></xliff>";
    // The entity points at a file on the machine. Its reference is refused like that of an
    // internal entity, so none of the file's content can end up in a translation; the bracket
    // before it moves the column to 47.
    const QByteArray external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
        "<xliff><file><body>\n"
        "<trans-unit id=\"a\"><source>s</source><target>[&x;]</target></trans-unit>"
        "</body></file></xliff>";
    // Target is the plain text here, so a code counts with the text it holds or with its
    // equiv-text, and <g> and <mrk> add only what they enclose. The second root is reported at 5:1
    // because Document ends with a line break after </xliff>.
    const TCase cases[] = {
        {"a second root element",
         Document("t") + "<xliff version=\"1.2\"/>",
         {},
         {QStringLiteral(":5:1: a second root element <xliff> after <xliff>")}},
        {"billion laughs", laughs, {}, {QStringLiteral(":4:46: unit \"a\": the entity &l1; is not read")}},
        {"an external entity",
         external,
         {},
         {QStringLiteral(":4:47: unit \"a\": the entity &x; is not read")}},
        {"inline codes that hold their text",
         Document("<g id=\"1\">Fett</g> <ph id=\"2\">%s</ph> <bpt id=\"3\">&lt;b&gt;</bpt>x<ept "
                  "id=\"3\">&lt;/b&gt;"
                  "</ept> <mrk mtype=\"protected\">OBLU</mrk>"),
         QStringLiteral("Fett %s <b>x</b> OBLU"),
         {}},
        {"placeholders with their equivalent text",
         Document("Hallo <x id=\"INTERPOLATION\" equiv-text=\"{{name}}\"/><bx id=\"1\" "
                  "equiv-text=\"&lt;i&gt;\"/>!"),
         QStringLiteral("Hallo {{name}}<i>!"),
         {}},
        // The model says so: whether a code is known depends on the values.
        {"a placeholder whose code the file does not hold", Document("Hallo <x id=\"1\"/>"), u"Hallo "_s, {}},
        {"alternative translations and notes are not the target",
         "<xliff><file><body><trans-unit id=\"a\"><source>s</source><target state=\"translated\">T</target>"
         "<alt-trans><source>s</source><target>Alt</target></alt-trans><note>N</note></trans-unit>"
         "</body></file></xliff>",
         QStringLiteral("T"),
         {}},
    };
    for (const TCase &c : cases)
        Check(c);
}

} // namespace
