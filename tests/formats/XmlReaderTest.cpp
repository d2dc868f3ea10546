// The XML reader under the Android format: element text, references,
// encodings, partial trees on broken input and hostile documents.
#include "uLangEditorXml.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <ostream>

namespace {

QByteArray Utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

// Text of the first child element of the root.
QString FirstChildText(const QByteArray &xml)
{
    TXmlDocument doc;
    doc.LoadFromBytes(xml);
    const QList<TXmlElement> roots = doc.Elements();
    if (roots.isEmpty() || roots[0].Children().isEmpty())
        return QStringLiteral("<no element>");
    return roots[0].Children()[0].Text();
}

struct TextCase {
    const char *Xml; // the child element, inside <r>...</r>
    const char16_t *Expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.Xml;
}

class XmlElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XmlElementText, FollowsTheTextRule)
{
    const TextCase &c = GetParam();
    const QByteArray xml = QByteArray("<r>") + c.Xml + "</r>";
    EXPECT_EQ(FirstChildText(xml), QString::fromUtf16(c.Expected)) << c.Xml;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlElementText,
    ::testing::Values(
        // trimming of everything up to U+0020, at both ends only
        TextCase{"<s> \t\r\n Hello  World \t</s>", u"Hello  World"},
        // the last run wins when child elements or comments split the text
        TextCase{"<s>first<b>bold</b>last</s>", u"last"},
        TextCase{"<s>before<!-- note -->after</s>", u"after"},
        TextCase{"<s>before<?pi x?>after</s>", u"after"},
        // a white-space run does not count; a run with CDATA does
        TextCase{"<s>kept<b/>   \n  </s>", u"kept"}, TextCase{"<s>gone<b/><![CDATA[   ]]></s>", u""},
        // text and CDATA next to each other are one run; CDATA is not expanded
        TextCase{"<s>x <![CDATA[<y> &amp; ]]>z</s>", u"x <y> &amp; z"},
        // xml:space="preserve", also inherited, keeps white space and blank runs
        TextCase{"<s xml:space=\"preserve\">  a  </s>", u"  a  "},
        TextCase{"<s xml:space=\"preserve\">x<b/>  </s>", u"  "},
        TextCase{"<p xml:space=\"preserve\"> <s> a </s></p>", u" "},
        // predefined entities and character references, resolved once
        TextCase{"<s>&lt;&gt;&amp;&apos;&quot;</s>", u"<>&'\""},
        TextCase{"<s>Loading&#8230; &#x41;&#65;&#x1F600;</s>", u"Loading\u2026 AA\U0001F600"},
        TextCase{"<s>&amp;lt;</s>", u"&lt;"},
        // an "&" that starts no reference stays literal, reading goes on
        TextCase{"<s>Tom \\& Jerry &foo; &#; &#xZZ; & end</s>", u"Tom \\& Jerry &foo; &#; &#xZZ; & end"},
        // references to characters XML does not allow stay literal
        TextCase{"<s>&#0;&#xD800;&#1114112;&#X41;</s>", u"&#0;&#xD800;&#1114112;&#X41;"},
        // line ends inside the text read as LF
        TextCase{"<s>one\r\n   two\rthree</s>", u"one\n   two\nthree"}, TextCase{"<s/>", u""}));

TEST(XmlReader, AttributesResolveReferencesAndAreNotTrimmed)
{
    TXmlDocument doc;
    doc.LoadFromBytes("<r Name=\" x &amp; y \" b='&#10;' c='\\& &lt;'/>");
    const TXmlElement root = doc.FindElement(u"R", true);
    ASSERT_FALSE(root.IsNull());
    EXPECT_TRUE(doc.FindElement(u"R", false).IsNull());
    bool found = false;
    EXPECT_EQ(root.Attribute(u"name", true, &found), QStringLiteral(" x & y "));
    EXPECT_TRUE(found);
    EXPECT_EQ(root.Attribute(u"name", false, &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(root.Attribute(u"b"), QStringLiteral("\n"));
    EXPECT_EQ(root.Attribute(u"c"), QStringLiteral("\\& <"));
    ASSERT_EQ(root.Attributes().size(), 3);
    EXPECT_EQ(root.Attributes()[0].Name, QStringLiteral("Name"));
}

TEST(XmlReader, ChildrenAreElementsInDocumentOrder)
{
    TXmlDocument doc;
    doc.LoadFromBytes("<r>text<a/><!--c--><b>x<i/>y</b>more<c/></r>");
    const QList<TXmlElement> children = doc.Elements().value(0).Children();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0].Name(), QStringLiteral("a"));
    EXPECT_EQ(children[2].Name(), QStringLiteral("c"));
    EXPECT_TRUE(children[1].HasMixedContent());
    EXPECT_TRUE(children[1].HasChildElements());
    EXPECT_FALSE(children[0].HasChildElements());
}

struct EncodingCase {
    const char *Label;
    QByteArray Bytes;
    int CodePage;
    const char16_t *Text;
};

TEST(XmlReader, DecodesByByteOrderMarkOrDeclaration)
{
    const QString unicode = QString::fromUtf16(u"Привет Ä€");
    const QString xml = QStringLiteral("<r><s>") + unicode + QStringLiteral("</s></r>");
    const QByteArray utf16be =
        QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(xml);
    const QByteArray declUtf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    const EncodingCase cases[] = {
        {"utf-8 plain", xml.toUtf8(), 65001, u"Привет Ä€"},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + xml.toUtf8(), 65001, u"Привет Ä€"},
        {"utf-16le bom", QByteArray("\xFF\xFE") + TestSupport::Utf16LE(xml), 1200, u"Привет Ä€"},
        {"utf-16le no bom", TestSupport::Utf16LE(xml), 1200, u"Привет Ä€"},
        {"utf-16be bom", utf16be, 1201, u"Привет Ä€"},
        {"windows-1251 declared",
         "<?xml version='1.0' encoding='windows-1251'?><r><s>\xCF\xF0\xE8\xE2\xE5\xF2 \x88</s></r>", 1251,
         u"Привет €"},
        {"iso-8859-1 declared", "<?xml version=\"1.0\" encoding = \"ISO-8859-1\" ?><r><s>\xC4</s></r>", 28591,
         u"Ä"},
        {"utf-16 declared on 8-bit text", declUtf16 + xml.toUtf8(), 65001, u"Привет Ä€"},
        // The declared code page wins even where the bytes would also be UTF-8.
        {"windows-1252 declared on valid utf-8",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><s>\xC3\xA4</s></r>", 1252, u"\u00c3\u00a4"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-unknown-42\"?><r><s>ok</s></r>", 65001,
         u"ok"},
    };
    for (const EncodingCase &c : cases) {
        TXmlDocument doc;
        doc.LoadFromBytes(c.Bytes);
        EXPECT_FALSE(doc.HasError()) << c.Label;
        EXPECT_EQ(doc.CodePage(), c.CodePage) << c.Label;
        EXPECT_EQ(doc.Elements().value(0).Children().value(0).Text(), QString::fromUtf16(c.Text)) << c.Label;
    }
}

TEST(XmlReader, InvalidUtf8FallsBackToTheAnsiCodePage)
{
    TXmlDocument doc;
    doc.LoadFromBytes("<r><s>caf\xE9</s></r>"); // Latin-1 bytes, no declaration
    EXPECT_EQ(doc.CodePage(), 1252);
    EXPECT_EQ(doc.Elements().value(0).Children().value(0).Text(), QString::fromUtf16(u"café"));

    // Long ASCII runs before, between and after the other bytes; a sequence
    // cut by the end or by an ASCII byte, an overlong form, an encoded
    // surrogate.
    const struct {
        QByteArray Bytes;
        int CodePage;
    } cases[] = {
        {"<r><s>a long ASCII run first \xC3\xA4 then more ASCII text</s></r>", 65001},
        {"<r><s>a long ASCII run first \xE2\x82\xAC\xF0\x9F\x98\x80</s></r>", 65001},
        {"<r><s>a long ASCII run first \xE2\x82 cut by ASCII</s></r>", 1252},
        {"<r><s>a long ASCII run first</s></r>\xE2\x82", 1252},
        {"<r><s>a long ASCII run first \xC0\xAF overlong</s></r>", 1252},
        {"<r><s>a long ASCII run first \xED\xA0\x80 surrogate</s></r>", 1252},
    };
    for (const auto &c : cases) {
        TXmlDocument other;
        other.LoadFromBytes(c.Bytes);
        EXPECT_EQ(other.CodePage(), c.CodePage) << c.Bytes.toStdString();
    }
}

TEST(XmlReader, BrokenInputKeepsWhatWasReadAndTellsWhere)
{
    TXmlDocument doc;
    doc.LoadFromBytes(
        Utf8(u"<r>\n  <s n=\"a\">one</s>\n  <s n=\"äb\">ä < b</s>\n  <s n=\"c\">lost</s>\n</r>"));
    ASSERT_TRUE(doc.HasError());
    EXPECT_EQ(doc.Error().Line, 3);
    // the error is reported just after the "<" that opens no tag; the column
    // counts characters, so the two-byte "ä"s count once each
    EXPECT_EQ(doc.Error().Column, 16);
    EXPECT_FALSE(doc.Error().Description.isEmpty());
    const QList<TXmlElement> children = doc.Elements().value(0).Children();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0].Text(), QStringLiteral("one"));
    EXPECT_EQ(children[1].Attribute(u"n"), QString::fromUtf16(u"äb"));
    EXPECT_EQ(children[1].Text(), QString::fromUtf16(u"ä"));
}

// Every kind of line end, a mark, and a line break inside an attribute value
// (which reads as a space but still ends a line of the file) place the error
// alike; the column counts characters.
TEST(XmlReader, ErrorPositionsCountLinesOfTheFileAndCharacters)
{
    const struct {
        const char *Label;
        const char16_t *Text;
        qsizetype Line;
        qsizetype Column;
    } cases[] = {
        {"LF", u"<r>\n  <s n=\"a\">one</s>\n  <s n=\"äb\">ä < b</s>\n</r>", 3, 16},
        {"CR LF", u"<r>\r\n  <s n=\"a\">one</s>\r\n  <s n=\"äb\">ä < b</s>\r\n</r>", 3, 16},
        {"CR", u"<r>\r  <s n=\"a\">one</s>\r  <s n=\"äb\">ä < b</s>\r</r>", 3, 16},
        {"mark", u"\ufeff<r>\n  <s n=\"a\">one</s>\n  <s n=\"äb\">ä < b</s>\n</r>", 3, 16},
        {"break in an attribute", u"<r a=\"x\n\ty\">\n<s>ä < b</s></r>", 3, 7},
        {"first line", u"<r><s>ä < b</s></r>", 1, 10},
    };
    for (const auto &c : cases) {
        TXmlDocument doc;
        doc.LoadFromBytes(Utf8(c.Text));
        ASSERT_TRUE(doc.HasError()) << c.Label;
        EXPECT_EQ(doc.Error().Line, c.Line) << c.Label;
        EXPECT_EQ(doc.Error().Column, c.Column) << c.Label;
    }
}

TEST(XmlReader, TruncatedAndMismatchedInputKeepOpenElements)
{
    const char *inputs[] = {"<r>\r\n<s>one</s>\r\n<s>two", "<r><s>one</s><s>two</t></r>"};
    for (const char *input : inputs) {
        TXmlDocument doc;
        doc.LoadFromBytes(input);
        EXPECT_TRUE(doc.HasError()) << input;
        const QList<TXmlElement> children = doc.Elements().value(0).Children();
        ASSERT_EQ(children.size(), 2) << input;
        EXPECT_EQ(children[1].Text(), QStringLiteral("two")) << input;
    }
    TXmlDocument doc;
    doc.LoadFromBytes("<r>\r\n<s>one</s>\r\n<s>two");
    EXPECT_EQ(doc.Error().Line, 3); // CR LF ends one line, not two
}

TEST(XmlReader, MissingFileGivesEmptyTreeWithoutError)
{
    TestSupport::TempDir dir;
    TXmlDocument doc;
    EXPECT_FALSE(doc.LoadFromFile(dir.File(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(doc.HasError());
    EXPECT_TRUE(doc.Elements().isEmpty());

    TestSupport::WriteBytes(dir.File(QStringLiteral("ok.xml")), "<resources/>");
    EXPECT_TRUE(doc.LoadFromFile(dir.File(QStringLiteral("ok.xml"))));
    EXPECT_FALSE(doc.FindElement(u"resources", false).IsNull());
}

TEST(XmlReader, DoctypeEntitiesAreNeverExpanded)
{
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&lol" + QByteArray::number(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n<!ENTITY % remote SYSTEM "
              "\"http://127.0.0.1:1/x.dtd\">\n"
              "]>\n<r a=\"&lol9;\"><s>&lol9;|&xxe;</s></r>";
    TXmlDocument doc;
    doc.LoadFromBytes(laughs);
    EXPECT_FALSE(doc.HasError());
    const TXmlElement root = doc.FindElement(u"r", false);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.Attribute(u"a"), QStringLiteral("&lol9;"));
    EXPECT_EQ(root.Children().value(0).Text(), QStringLiteral("&lol9;|&xxe;"));
}

TEST(XmlReader, DeepNestingNeitherCrashesNorRecurses)
{
    constexpr int kDepth = 200000;
    QByteArray deep;
    deep.reserve(kDepth * 7 + 16);
    for (int i = 0; i < kDepth; ++i)
        deep += "<a>";
    deep += "leaf";
    for (int i = 0; i < kDepth; ++i)
        deep += "</a>";
    TXmlDocument doc;
    doc.LoadFromBytes(deep);
    EXPECT_FALSE(doc.HasError());
    TXmlElement element = doc.FindElement(u"a", false);
    int depth = 0;
    while (!element.IsNull() && element.HasChildElements()) {
        element = element.Children()[0];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth - 1);
    EXPECT_EQ(element.Text(), QStringLiteral("leaf"));

    deep.truncate(kDepth * 3); // left open: an error, still no crash
    doc.LoadFromBytes(deep);
    EXPECT_TRUE(doc.HasError());
    EXPECT_EQ(doc.Elements().size(), 1);
}

TEST(XmlReader, ReferenceExpansionTable)
{
    struct Case {
        const char16_t *Raw;
        const char16_t *Expanded;
    };
    const Case cases[] = {
        {u"", u""},
        {u"&", u"&"},
        {u"&&amp;", u"&&"},
        {u"a&amp", u"a&amp"},
        {u"&#x10FFFF;", u"\U0010FFFF"},
        {u"&#x0000000000000041;", u"A"},
        {u"&#99999999999999999999;", u"&#99999999999999999999;"},
        {u"&#xFFFE;", u"&#xFFFE;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlText::ExpandReferences(QString::fromUtf16(c.Raw)), QString::fromUtf16(c.Expanded));
}

} // namespace
