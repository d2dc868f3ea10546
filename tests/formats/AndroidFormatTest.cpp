// Android string-resource files: the exact export, the escaping round trip,
// the import rules and files in the shapes real apps ship.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"

#include "AndroidTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

using TestSupport::LineOf;

using AndroidTest::Android;
using AndroidTest::ExportBytes;
using AndroidTest::General;
using AndroidTest::ImportBytes;

namespace {

// Wraps a fragment in the declaration and the root element, so the tests below can spell out just
// the elements they are about. The body starts on the third line of the result, and a line break
// is added after it before the closing tag. The breaks here are bare LF, unlike the CR LF an
// export writes, so these inputs also exercise the import with the other line ending.
QByteArray Resources(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n" + body + "\n</resources>";
}

// Writes the three values that kInfoBlock spells out as bytes, so the two must be changed
// together. Each key here comes out as an element whose name is the key with langInfo_ in front,
// for instance LangId as langInfo_LangId with the text 1031.
void FillInfo(TBRKIniFile &doc)
{
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QStringLiteral("Deutsch"));
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Author"), QStringLiteral("A. Zivu"));
    doc.WriteString(QStringLiteral("File"), QStringLiteral("LangId"), QStringLiteral("1031"));
}

// The start of an export of a document prepared by FillInfo. It stops after the last information
// string, without the closing tag, so a test can append either the end of the root at once or a
// blank line and the groups of "General".
const QByteArray kInfoBlock = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<resources>\r\n"
                              "    <!-- Localization Info -->\r\n"
                              "    <string name=\"langInfo_Name\">Deutsch</string>\r\n"
                              "    <string name=\"langInfo_Author\">A. Zivu</string>\r\n"
                              "    <string name=\"langInfo_LangId\">1031</string>\r\n";

// The keys of "General" are set out of order, about_info after play_stop for example, so the
// expected bytes also depend on the sorting the export does. A change of the layout, even of one
// space or line break, fails here.
TEST(AndroidFormat, ExportWritesTheExactText)
{
    TBRKIniFile doc;
    FillInfo(doc);
    doc.WriteString(QStringLiteral("File"), QStringLiteral("VersionId"), QStringLiteral("3550"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("app_title"), QStringLiteral("Player"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("play_next"), QStringLiteral("Next..."));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("play_stop"), QStringLiteral("Stop"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("OK"), QStringLiteral("OK"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("about_info"), QString());
    doc.WriteString(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("not exported"));

    EXPECT_EQ(ExportBytes(doc), AndroidTest::kLayoutExample);

    // the file variant writes the same bytes: no byte-order mark, no final line end
    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("strings.xml"));
    Android()->Export(doc, fileName);
    EXPECT_EQ(TestSupport::ReadBytes(fileName), AndroidTest::kLayoutExample);
}

// With nothing in "General" the closing tag follows the information block directly. The blank line
// seen in other exports belongs to the group that follows it, not to the end of the block.
TEST(AndroidFormat, ExportOfInfoOnlyAndOfEmptyInfo)
{
    TBRKIniFile doc;
    FillInfo(doc);
    EXPECT_EQ(ExportBytes(doc), kInfoBlock + "</resources>");

    // A document without a "File" section still gets all three information elements, with empty
    // text. That differs from "General", where an empty value is left out, as menu_a shows in the
    // group test below.
    TBRKIniFile empty;
    EXPECT_EQ(ExportBytes(empty), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                             "<resources>\r\n"
                                             "    <!-- Localization Info -->\r\n"
                                             "    <string name=\"langInfo_Name\"></string>\r\n"
                                             "    <string name=\"langInfo_Author\"></string>\r\n"
                                             "    <string name=\"langInfo_LangId\"></string>\r\n"
                                             "</resources>"));
}

// Every character reaches the file as UTF-8 (two, three and four bytes); one
// XML cannot hold, an unpaired surrogate, is left out of a value and becomes
// "?" in a name or a note.
TEST(AndroidFormat, ExportWritesEveryCharacterAsUtf8)
{
    // The face lies outside the 16-bit range, so in a QString it is a pair of surrogates. The
    // export must join the pair into one four-byte sequence, F0 9F 98 80, and must not treat
    // either half like the unpaired ones used below.
    const QString face = QString::fromUcs4(U"\U0001F600");
    TBRKIniFile doc;
    // Covers the two- and three-byte sequences: u with umlaut becomes C3 BC in both the name and
    // the value, and each of the two Japanese characters takes three bytes, the first being E6 97
    // A5.
    doc.WriteString(QStringLiteral("General"), QString::fromUtf16(u"a_\u00fcber"),
                    QString::fromUtf16(u"\u65e5\u672c ") + face + QString::fromUtf16(u" \u00fc"));
    // The same lone surrogate meets both rules. In the name it turns into "?", giving b_x?, while
    // in the value it vanishes, so "a" and "b" join to "ab". The tags after it must still be
    // recognised as markup and not be escaped.
    doc.WriteString(QStringLiteral("General"), QStringLiteral("b_x") + QChar(0xD800),
                    QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b <b>") + face +
                        QStringLiteral("</b>"));
    // A note is stored in the metadata section under "note:" followed by the name of its entry,
    // and the export writes it as a comment directly above that element, below the comment of the
    // group.
    doc.WriteString(AndroidResources::MetaSection, QString::fromUtf16(u"note:a_\u00fcber"),
                    QStringLiteral("see ") + QChar(0xDC00) + u' ' + face);

    // The group comment is the part of the name before the underscore, here "a" and "b". The
    // literal is broken after \xBC on purpose: a hex escape takes in every hex digit that follows,
    // so the "be" of "ber" would otherwise become part of the escape.
    EXPECT_EQ(ExportBytes(doc), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                           "<resources>\r\n"
                                           "    <!-- Localization Info -->\r\n"
                                           "    <string name=\"langInfo_Name\"></string>\r\n"
                                           "    <string name=\"langInfo_Author\"></string>\r\n"
                                           "    <string name=\"langInfo_LangId\"></string>\r\n"
                                           "\r\n"
                                           "    <!-- a -->\r\n"
                                           "    <!-- see ? \xF0\x9F\x98\x80 -->\r\n"
                                           "    <string name=\"a_\xC3\xBC"
                                           "ber\">\xE6\x97\xA5\xE6\x9C\xAC "
                                           "\xF0\x9F\x98\x80 \xC3\xBC</string>\r\n"
                                           "\r\n"
                                           "    <!-- b -->\r\n"
                                           "    <string name=\"b_x?\">ab <b>\xF0\x9F\x98\x80</b></string>\r\n"
                                           "</resources>"));
}

// Shows how a group heading depends on the sorted neighbours. The order is _hidden, Cancel,
// menu_a, menu_b, which is not the order of raw character codes, where "C" (0x43) would come
// before "_" (0x5F). A name that begins with an underscore has an empty group, hence the comment
// with nothing but spaces, and a name without an underscore goes under Common.
TEST(AndroidFormat, ExportGroupCommentsFollowTheSortedKeys)
{
    TBRKIniFile doc;
    FillInfo(doc);
    doc.WriteString(QStringLiteral("General"), QStringLiteral("menu_a"), QString()); // leads its group, empty
    doc.WriteString(QStringLiteral("General"), QStringLiteral("menu_b"), QStringLiteral("B"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("_hidden"), QStringLiteral("H"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("Cancel"), QStringLiteral("Abbrechen"));
    // The heading belongs to the first key of a group. The empty menu_a leads "menu" but is not
    // written, and no heading is written in its place, so menu_b follows Cancel without a blank
    // line or a comment of its own.
    const QByteArray expected = kInfoBlock + "\r\n"
                                             "    <!--  -->\r\n"
                                             "    <string name=\"_hidden\">H</string>\r\n"
                                             "\r\n"
                                             "    <!-- Common -->\r\n"
                                             "    <string name=\"Cancel\">Abbrechen</string>\r\n"
                                             "    <string name=\"menu_b\">B</string>\r\n"
                                             "</resources>";
    EXPECT_EQ(ExportBytes(doc), expected);
}

// One value in three spellings: as the editor holds it, as the export writes it, and as an import
// of that export returns it. The first and the last differ where writing settles on one form, as
// with "Loading...", which comes back with the single ellipsis character.
struct EscapeCase {
    const char16_t *Value;
    const char16_t *Written; // between the tags
    const char16_t *ReadBack;
};

// GoogleTest finds this overload through the type of its argument and uses it to show the
// parameter. Without it a failing case would be reported as the raw bytes of the struct, which are
// just pointers.
void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.Value).toStdString();
}

// Holds no state. It exists to tie the parameter type to the suite name, which the test body and
// the list of cases below must both use.
class AndroidEscaping : public ::testing::TestWithParam<EscapeCase> {};

// Checks the written text and the value read back separately, so two errors that cancel each
// other, one in the escaping and one in the unescaping, cannot pass.
TEST_P(AndroidEscaping, RoundTripsThroughExportAndImport)
{
    const EscapeCase &c = GetParam();
    TBRKIniFile doc;
    FillInfo(doc);
    doc.WriteString(QStringLiteral("General"), QStringLiteral("a_value"), QString::fromUtf16(c.Value));
    // A neighbour that sorts behind the tested value. If a case produced a broken tag or an open
    // quote that ran on, this entry would be damaged or lost even where the first one looked
    // right.
    doc.WriteString(QStringLiteral("General"), QStringLiteral("z_after"), QStringLiteral("still here"));
    const QByteArray bytes = ExportBytes(doc);
    const QString text = QString::fromUtf8(bytes);
    // The opening tag, the closing tag and the line end are part of the search, so the written
    // form has to be the whole content of the element. A longer text that merely contains it does
    // not match.
    EXPECT_TRUE(text.contains(QStringLiteral("<string name=\"a_value\">") + QString::fromUtf16(c.Written) +
                              QStringLiteral("</string>\r\n")))
        << text.toStdString();

    TBRKIniFile back;
    const TAndroidImportResult result = ImportBytes(back, bytes);
    EXPECT_FALSE(result.XmlError);
    EXPECT_EQ(General(back, QStringLiteral("a_value")), QString::fromUtf16(c.ReadBack));
    EXPECT_EQ(General(back, QStringLiteral("z_after")), QStringLiteral("still here"));
}

// A few cases traced: "Wait...." turns its first three full stops into the ellipsis and keeps the
// fourth. "C:\path" gets its backslash doubled because \p is no escape, while the \n of "One\nTwo"
// is one and stays. "<i>" without an end tag is text and is written as &lt;i&gt;; on reading back
// just the "<" stays a reference, since a plain ">" cannot be taken for the start of a tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, AndroidEscaping,
    ::testing::Values(
        EscapeCase{u"Loading...", u"Loading&#8230;", u"Loading\u2026"},
        EscapeCase{u"Tom & Jerry", u"Tom \\&amp; Jerry", u"Tom & Jerry"},
        EscapeCase{u"Don't", u"Don\\'t", u"Don't"},
        EscapeCase{u"Say \"hi\"", u"Say \\\"hi\\\"", u"Say \"hi\""},
        EscapeCase{u"&#169; 2024", u"\u00A9 2024", u"\u00A9 2024"},
        EscapeCase{u"Wait....", u"Wait&#8230;.", u"Wait\u2026."},
        // spaces Android would collapse or trim stay inside quotes
        EscapeCase{u"   ", u"\"   \"", u"   "}, EscapeCase{u" Play ", u"\" Play \"", u" Play "},
        EscapeCase{u"a  b", u"\"a  b\"", u"a  b"},
        // a "<" that starts no tag is text; the editor shows it as &lt;
        EscapeCase{u"a < b > c", u"a &lt; b &gt; c", u"a &lt; b > c"},
        EscapeCase{u"a &lt;b&gt; c", u"a &lt;b&gt; c", u"a &lt;b> c"},
        EscapeCase{u"<b>bold</b> and <i>it", u"<b>bold</b> and &lt;i&gt;it", u"<b>bold</b> and &lt;i>it"},
        EscapeCase{u"Up to <xliff:g id=\"n\">%d</xliff:g> more", u"Up to <xliff:g id=\"n\">%d</xliff:g> more",
                   u"Up to <xliff:g id=\"n\">%d</xliff:g> more"},
        // a tag whose names go beyond ASCII is markup for the XML reader, so
        // it stays markup
        EscapeCase{u"<b t\u201D=\"1\">x</b>", u"<b t\u201D=\"1\">x</b>", u"<b t\u201D=\"1\">x</b>"},
        EscapeCase{u"<b\u00B7c>x</b\u00B7c>", u"<b\u00B7c>x</b\u00B7c>", u"<b\u00B7c>x</b\u00B7c>"},
        EscapeCase{u"<i \U0001F600=\"2\"/>", u"<i \U0001F600=\"2\"/>", u"<i \U0001F600=\"2\"/>"},
        EscapeCase{u"x]]>y", u"x]]&gt;y", u"x]]>y"}, EscapeCase{u"One\\nTwo", u"One\\nTwo", u"One\\nTwo"},
        EscapeCase{u"C:\\path", u"C:\\\\path", u"C:\\\\path"}, EscapeCase{u"@home", u"\\@home", u"\\@home"},
        // the editor's own escape of "#" stands for the character, which
        // Android reads as it is
        EscapeCase{u"\\#1 hit", u"#1 hit", u"#1 hit"},
        EscapeCase{u"@string/app_title", u"@string/app_title", u"@string/app_title"},
        // a reference read from CDATA may hold what XML reads as markup
        EscapeCase{u"@string/a<b>]]>&x;", u"@string/a&lt;b&gt;]]&gt;&amp;x;", u"@string/a<b>]]>&x;"},
        EscapeCase{u"?attr/<![CDATA[x", u"?attr/&lt;![CDATA[x", u"?attr/<![CDATA[x"},
        EscapeCase{u"Привет €", u"Привет €", u"Привет €"},
        // an unpaired surrogate is left out before the spaces and a leading
        // "@" are judged: what remains keeps its end space, its two spaces
        // and its text
        EscapeCase{u"\u65e5 \xDD00", u"\"\u65e5 \"", u"\u65e5 "},
        EscapeCase{u"a \xD800 b", u"\"a  b\"", u"a  b"}, EscapeCase{u"\xDC00@home", u"\\@home", u"\\@home"}));

// Android's escapes and quoting as the editor reads them (checked once
// against the resource compiler): the editor's value, what Android shows of
// it, and the value again after a save writes it anew and a reopen reads it.
struct TSourceTextCase {
    const char *Xml;       // the element's content in the file
    const char16_t *Value; // the editor's value
    const char16_t *Shown; // what Android shows
};

// Shows the element content from the file in failure reports, as that is what tells one case from
// another.
void PrintTo(const TSourceTextCase &c, std::ostream *os)
{
    *os << c.Xml;
}

class AndroidSourceText : public ::testing::TestWithParam<TSourceTextCase> {};

// Goes through the value in two steps: first the reading is compared with fixed expectations, then
// a save and a reopen must leave that value unchanged. The second step does not check the bytes,
// since several spellings in a file can mean the same value.
TEST_P(AndroidSourceText, ReadsAsAndroidShowsItAndWritesItBack)
{
    const TSourceTextCase &c = GetParam();
    TBRKIniFile doc;
    ImportBytes(doc, Resources(QByteArray("<string name=\"s\">") + c.Xml + "</string>"));
    const QString value = General(doc, QStringLiteral("s"));
    EXPECT_EQ(value, QString::fromUtf16(c.Value));
    // The editor's value is not yet what a user of the app sees. In a\tb it holds a backslash and
    // a "t", and ShownText turns these into a real tab; in the same way "1 &lt; 2" is shown with a
    // plain "<".
    EXPECT_EQ(AndroidResources::ShownText(value), QString::fromUtf16(c.Shown));

    // The value goes into a new document and not back into the imported one. Whatever the import
    // kept beside the value, such as the original bytes, could otherwise be copied out, and the
    // writing of the text would not be tested.
    TBRKIniFile fresh;
    fresh.WriteString(QStringLiteral("General"), QStringLiteral("s"), value);
    const QByteArray saved = ExportBytes(fresh);
    TBRKIniFile again;
    ImportBytes(again, saved);
    // Compared with the value first read and not with the expected one, so that a wrong first
    // reading is not reported a second time as a failure of the round trip.
    EXPECT_EQ(General(again, QStringLiteral("s")), value) << saved.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AndroidSourceText,
    ::testing::Values(
        TSourceTextCase{R"(a\tb)", u"a\\tb", u"a\tb"}, TSourceTextCase{R"(a\nb)", u"a\\nb", u"a\nb"},
        TSourceTextCase{R"(Don\'t)", u"Don't", u"Don't"},
        TSourceTextCase{R"(Say \"hi\")", u"Say \"hi\"", u"Say \"hi\""},
        TSourceTextCase{R"("Don't")", u"Don't", u"Don't"},
        TSourceTextCase{R"(\u00A9 2024)", u"\u00A9 2024", u"\u00A9 2024"},
        TSourceTextCase{R"(\u00e9t\u00E9)", u"\u00e9t\u00e9", u"\u00e9t\u00e9"},
        // characters a translator could not see are shown as escapes
        TSourceTextCase{R"(A\u2009B)", u"A\\u2009B", u"A\u2009B"},
        TSourceTextCase{"10&#160;MB", u"10\\u00A0MB", u"10\u00A0MB"},
        TSourceTextCase{"a&#x7f;b", u"a\\u007Fb", u"a\u007Fb"},
        // a literal "@" or "?" at the start would read as a reference
        TSourceTextCase{R"(\@home)", u"\\@home", u"@home"},
        TSourceTextCase{R"(\?what)", u"\\?what", u"?what"},
        TSourceTextCase{R"(mail\@host)", u"mail@host", u"mail@host"},
        TSourceTextCase{R"(is it\?)", u"is it?", u"is it?"},
        TSourceTextCase{R"(\#1 hit)", u"#1 hit", u"#1 hit"},
        TSourceTextCase{R"(C:\\temp)", u"C:\\\\temp", u"C:\\temp"}, TSourceTextCase{R"(\x)", u"x", u"x"},
        // what reads as a resource reference is one (spaces around it aside);
        // the rest is text with its "@" or "?" escaped
        TSourceTextCase{"  @string/app_name  ", u"@string/app_name", u"@string/app_name"},
        TSourceTextCase{"@dimen/x y", u"@dimen/x y", u"@dimen/x y"},
        TSourceTextCase{"@+id/x", u"@+id/x", u"@+id/x"},
        TSourceTextCase{"@+string/x", u"\\@+string/x", u"@+string/x"},
        TSourceTextCase{"@+*id/x", u"\\@+*id/x", u"@+*id/x"}, TSourceTextCase{"@:x", u"\\@:x", u"@:x"},
        TSourceTextCase{"?x", u"?x", u"?x"}, TSourceTextCase{"?string/x", u"\\?string/x", u"?string/x"},
        TSourceTextCase{"Rock \\&amp; Roll", u"Rock & Roll", u"Rock & Roll"},
        TSourceTextCase{"1 &lt; 2", u"1 &lt; 2", u"1 < 2"},
        // white space: collapsed and trimmed outside quotes, kept inside
        TSourceTextCase{"a  b", u"a b", u"a b"}, TSourceTextCase{"  a  \t b  ", u"a b", u"a b"},
        TSourceTextCase{"one\n   two", u"one two", u"one two"},
        TSourceTextCase{R"("  a  b  ")", u"  a  b  ", u"  a  b  "},
        TSourceTextCase{R"(a" b  c "d)", u"a b  c d", u"a b  c d"},
        TSourceTextCase{R"("a\tb")", u"a\\tb", u"a\tb"}));

// Mixes elements that become entries with others that do not, in one import into a document that
// already holds something. The last lines then save it, to show that what the editor does not list
// is still written.
TEST(AndroidFormat, ImportMapsNamesAndJoinsLines)
{
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("General"), QStringLiteral("kept"), QStringLiteral("before"));
    // The prefix langInfo_ and the attribute "name" are both recognised in any letter case, as the
    // first two elements show. The rest of the prefixed name becomes the key in "File"; the other
    // names go to "General".
    const TAndroidImportResult result =
        ImportBytes(doc, Resources("  <string name=\"LANGINFO_Name\">Deutsch</string>\n"
                                   "  <string NAME=\"langInfo_Author\">A. Zivu</string>\n"
                                   "  <string name=\"Multi_Line\">\n    Hello\n    World\n  </string>\n"
                                   "  <string name=\"spaced\">Hello\r\n      big   World</string>\n"
                                   "  <string>no name</string>\n"
                                   "  <dimen name=\"other_kind\">12dp</dimen>\n"
                                   "  <string name=\"escaped\">\\&amp; \\' \\\" \\n</string>\n"
                                   "  <string name=\"empty\"></string>"));
    EXPECT_TRUE(result.ResourcesFound);
    EXPECT_FALSE(result.XmlError);
    // Counts the elements and not the entries made from them: the dimen and the string without a
    // name are among the eight, although neither gives a key.
    EXPECT_EQ(result.EntryCount, 8);
    EXPECT_EQ(doc.ReadString(QStringLiteral("File"), QStringLiteral("Name"), QString()),
              QStringLiteral("Deutsch"));
    EXPECT_EQ(doc.ReadString(QStringLiteral("File"), QStringLiteral("Author"), QString()),
              QStringLiteral("A. Zivu"));
    // as Android reads it: a run of white space is one space, the ends are trimmed
    EXPECT_EQ(General(doc, QStringLiteral("Multi_Line")), QStringLiteral("Hello World"));
    EXPECT_EQ(General(doc, QStringLiteral("spaced")), QStringLiteral("Hello big World"));
    // no text for a translator: kept as it is, not shown
    EXPECT_EQ(General(doc, QStringLiteral("other_kind")), QStringLiteral("<missing>"));
    // The file holds \&amp; \' \" \n here. The first three lose their backslash, since the bare
    // characters mean the same to the editor, but \n stays as two characters so that a line break
    // remains visible and editable.
    EXPECT_EQ(General(doc, QStringLiteral("escaped")), QStringLiteral("& ' \" \\n"));
    // An empty element still makes a key. Were the key absent, General would return "<missing>",
    // as it does for the dimen above.
    EXPECT_EQ(General(doc, QStringLiteral("empty")), QString());
    EXPECT_EQ(General(doc, QStringLiteral("kept")), QStringLiteral("before")); // not cleared
    // an element without a name is kept as it is, not shown
    const TBRKIniFileSection *general = doc.GetSection(QStringLiteral("General"), false);
    // The lookup gives a null pointer for a section that does not exist, so the test has to stop
    // here before the pointer is used.
    ASSERT_NE(general, nullptr);
    // Looks for a line with an empty key, which is what an unnamed string would leave behind if it
    // were stored like the others.
    EXPECT_LT(general->IndexOf(QStringLiteral("=no name")), 0);
    // Nothing counts as lost, because the elements without an entry are kept for the save. The
    // export below must therefore contain both again, each with its original tags.
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();
    const QString saved = QString::fromUtf8(ExportBytes(doc));
    EXPECT_TRUE(saved.contains(QStringLiteral("<string>no name</string>"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("<dimen name=\"other_kind\">12dp</dimen>")))
        << saved.toStdString();
}

// Each entry keeps the line of its start tag, counted with CR LF, CR and LF
// breaks in the file as read; a name met twice keeps the later element's
// line with its value.
TEST(AndroidFormat, ImportKeepsTheLineOfEachElement)
{
    TBRKIniFile doc;
    ImportBytes(doc,
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<resources>\r\n"
                "  <string name=\"langInfo_Name\">Deutsch</string>\r"
                "  <!-- a comment -->\n\n"
                "  <string\r\n    name=\"spread\">over\n lines</string><string name=\"next\">x</string>\n"
                "  <string name=\"twice\">first</string>\n"
                "  <string name=\"twice\">second</string>\n"
                "</resources>");
    EXPECT_EQ(LineOf(doc, u"File", u"Name"), 3);
    EXPECT_EQ(LineOf(doc, u"General", u"spread"), 6);
    EXPECT_EQ(LineOf(doc, u"General", u"next"), 8);
    EXPECT_EQ(LineOf(doc, u"General", u"twice"), 10);
    EXPECT_EQ(General(doc, QStringLiteral("twice")), QStringLiteral("second"));
}

TEST(AndroidFormat, ImportDropsTheAppOwnKeys)
{
    TBRKIniFile doc;
    // This key is in the document before the import and does not occur in the file. It has to go
    // as well, so the removal works on the resulting section and is not just a filter on the
    // incoming elements.
    doc.WriteString(QStringLiteral("General"), QStringLiteral("changelog"), QStringLiteral("old"));
    ImportBytes(doc, Resources("<string name=\"langInfo_Name\">Deutsch</string>"
                               "<string name=\"about_text\">a</string><string name=\"App_Name\">b</string>"
                               "<string name=\"stays\">c</string>"));
    for (const char *key : {"about_text", "changelog", "app_name"})
        EXPECT_EQ(General(doc, QString::fromLatin1(key)), QStringLiteral("<missing>")) << key;
    EXPECT_EQ(General(doc, QStringLiteral("stays")), QStringLiteral("c"));
}

// The key about_text is one of those an import removes, so its survival shows that nothing at all
// is applied to the document unless the root is found, not even the removal.
TEST(AndroidFormat, ImportWithoutResourcesRootChangesNothing)
{
    // The three ways to have no root: well-formed XML with another root element, an empty input,
    // and text that is not XML.
    const QByteArray inputs[] = {
        "<?xml version=\"1.0\"?><strings><string name=\"about_text\">x</string></strings>", "",
        "not xml at all"};
    for (const QByteArray &input : inputs) {
        TBRKIniFile doc;
        doc.WriteString(QStringLiteral("General"), QStringLiteral("about_text"), QStringLiteral("kept"));
        const TAndroidImportResult result = ImportBytes(doc, input);
        EXPECT_FALSE(result.ResourcesFound);
        EXPECT_EQ(General(doc, QStringLiteral("about_text")), QStringLiteral("kept"));
        // The one section is the "General" made above. A failed import must not leave an empty
        // "File" or metadata section behind.
        EXPECT_EQ(doc.SectionCount(), 1);
    }
    // the root is found ignoring ASCII case, and only among top-level elements
    TBRKIniFile doc;
    ImportBytes(doc, "<Resources><string name=\"k\">v</string></Resources>");
    EXPECT_EQ(General(doc, QStringLiteral("k")), QStringLiteral("v"));
}

// Reading only the information must find what a whole read puts into
// "File": names in any letter case, written with references, a later
// duplicate winning, markup and quoting in a value; nothing else is read.
TEST(AndroidFormat, ImportInfoReadsWhatAWholeImportPutsIntoFile)
{
    TestSupport::TempDir dir;
    const QString path = dir.File(QStringLiteral("Any-English.xml"));
    // The name written as &#108;angInfo_Author matches only once the reference is resolved to "l".
    // VersionId occurs twice in different letter case, and the later 6000 must win over 4500. The
    // plurals element carries an information name without being a string, so both ways of reading
    // have to treat it alike.
    TestSupport::WriteBytes(
        path, Resources("<string name=\"app_name\">App</string>\n"
                        "<string name=\"LANGINFO_Name\">Deutsch</string>\n"
                        "<string name=\"&#108;angInfo_Author\">\"  A. <b>Zivu</b> \"</string>\n"
                        "<string name=\"langInfo_VersionId\">4500</string>\n"
                        "<!-- a note -->\n"
                        "<string name=\"langinfo_VersionId\">6000</string>\n"
                        "<string name=\"lang\">short</string>\n"
                        "<plurals name=\"langInfo_LangId\"><item quantity=\"one\">x</item></plurals>"));
    TBRKIniFile whole;
    Android()->Import(whole, path);
    TBRKIniFile info;
    Android()->ImportInfo(info, path);
    // Both sections are dereferenced in the comparison below. A failure to create the one in the
    // partial read stops the test here.
    ASSERT_NE(info.GetSection(u"File", false), nullptr);
    // The whole text of the section is compared, so a key too many, one too few or another order
    // fails too, without each key being listed here.
    EXPECT_EQ(info.GetSection(u"File", false)->Text(), whole.GetSection(u"File", false)->Text());
    EXPECT_EQ(info.ReadString(u"File", u"VersionId", {}), u"6000");
    // No "General" and no metadata section: the partial read leaves no trace of app_name, the
    // comment or the other elements.
    EXPECT_EQ(info.SectionCount(), 1);

    // Without "nfo_" and without references no name is one of them, however
    // close it looks: such a file is not read for them at all.
    const QString near = dir.File(QStringLiteral("Near-English.xml"));
    // Each name misses by one character: U+0149 is a single letter that looks like an apostrophe
    // and an "n", U+00F6 is an "o" with umlaut, and U+FF3F is a full-width underscore. The last
    // name has no underscore at all. A comparison that folds such characters to their ASCII
    // lookalikes would wrongly accept them.
    TestSupport::WriteBytes(near,
                            Resources(QString::fromUtf16(u"<string name=\"langI\u0149fo_Name\">a</string>\n"
                                                         u"<string name=\"langInf\u00f6_Author\">b</string>\n"
                                                         u"<string name=\"langInfo\uff3fLangId\">c</string>\n"
                                                         u"<string name=\"LANGINFO\">d</string>")
                                          .toUtf8()));
    TBRKIniFile nearWhole;
    Android()->Import(nearWhole, near);
    // The whole import must reject the names as well, otherwise the shortcut of the partial read
    // would give a different answer for the same file.
    EXPECT_EQ(nearWhole.GetSection(u"File", false), nullptr);
    TBRKIniFile nearInfo;
    Android()->ImportInfo(nearInfo, near);
    EXPECT_EQ(nearInfo.SectionCount(), 0);

    // A name in capitals alone is one of them all the same.
    const QString upper = dir.File(QStringLiteral("Upper-English.xml"));
    TestSupport::WriteBytes(upper, Resources("<string name=\"LANGINFO_NAME\">Deutsch</string>"));
    TBRKIniFile upperInfo;
    Android()->ImportInfo(upperInfo, upper);
    EXPECT_EQ(upperInfo.ReadString(u"File", u"Name", {}), QStringLiteral("Deutsch"));
}

TEST(AndroidFormat, MissingFileChangesNothingAndSaysSo)
{
    TestSupport::TempDir dir;
    TBRKIniFile doc;
    TAndroidImportResult result;
    // A value no import of a missing file could give. The check for zero below then proves that
    // the result is reset even though the reading fails at once, so a caller may reuse one result
    // for several files.
    result.EntryCount = 99;
    Android()->Import(doc, dir.File(QStringLiteral("missing.xml")), &result);
    EXPECT_FALSE(result.FileRead);
    EXPECT_FALSE(result.ResourcesFound);
    EXPECT_EQ(result.EntryCount, 0);
    EXPECT_EQ(doc.SectionCount(), 0);
    Android()->Import(doc, dir.File(QStringLiteral("missing.xml"))); // the silent form
    EXPECT_EQ(doc.SectionCount(), 0);
}

// A parse error does not undo what was read before it. The entry that was open at the break keeps
// the part of its text already seen, and the ones after it do not exist, so a caller has to look
// at XmlError to know that the document is incomplete.
TEST(AndroidFormat, FileBrokenHalfWayKeepsTheEntriesBeforeTheBreak)
{
    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, TestSupport::Fixture(QStringLiteral("android/broken-halfway.xml")), &result);
    EXPECT_TRUE(result.FileRead);
    EXPECT_TRUE(result.ResourcesFound);
    EXPECT_TRUE(result.XmlError);
    EXPECT_EQ(result.ErrorLine, 4);
    EXPECT_GT(result.ErrorColumn, 30);
    EXPECT_FALSE(result.ErrorDescription.isEmpty());
    EXPECT_EQ(General(doc, QStringLiteral("first_ok")), QStringLiteral("Eins"));
    EXPECT_EQ(General(doc, QStringLiteral("second_cut")),
              QStringLiteral("a")); // the text read before the break
    EXPECT_EQ(General(doc, QStringLiteral("third_lost")), QStringLiteral("<missing>"));
}

// The encoding named in the XML declaration has to be used for the bytes of the file. The expected
// texts are UTF-16 literals in Cyrillic, so reading the bytes as UTF-8 or Latin-1 could not
// produce them.
TEST(AndroidFormat, DeclaredWindows1251FileIsDecoded)
{
    TBRKIniFile doc;
    Android()->Import(doc, TestSupport::Fixture(QStringLiteral("android/declared-windows-1251.xml")));
    EXPECT_EQ(doc.ReadString(QStringLiteral("File"), QStringLiteral("Name"), QString()),
              QString::fromUtf16(u"Русский"));
    EXPECT_EQ(General(doc, QStringLiteral("player_play")), QString::fromUtf16(u"Воспроизвести"));
}

// The information is complete when name and author are not empty and the language id is a number
// other than zero. "x" is judged like "0", so a text that is no number does not pass as an id.
TEST(AndroidFormat, IsInfoIncomplete)
{
    struct Case {
        const char *Name;
        const char *Author;
        const char *LangId; // nullptr: absent
        bool Incomplete;
    };
    const Case cases[] = {
        {"Deutsch", "A. Zivu", "1049", false}, {"", "A. Zivu", "1049", true},
        {"Deutsch", "", "1049", true},         {"Deutsch", "A. Zivu", nullptr, true},
        {"Deutsch", "A. Zivu", "0", true},     {"Deutsch", "A. Zivu", "x", true},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QString::fromLatin1(c.Name));
        doc.WriteString(QStringLiteral("File"), QStringLiteral("Author"), QString::fromLatin1(c.Author));
        // A null pointer leaves the key out altogether, which is a different state from a key with
        // an unusable value such as "0".
        if (c.LangId)
            doc.WriteString(QStringLiteral("File"), QStringLiteral("LangId"), QString::fromLatin1(c.LangId));
        EXPECT_EQ(Android()->IsInfoIncomplete(doc), c.Incomplete) << c.Name << "/" << c.Author;
    }
}

// Covers the two places where an export can fail, opening the target and writing to it, each with
// its own exception type.
TEST(AndroidFormat, ExportFailuresLeaveTheTargetAlone)
{
    TestSupport::TempDir dir;
    TBRKIniFile doc;
    FillInfo(doc);
    try {
        // The folders in this path do not exist and the export does not create them, so it fails
        // on opening.
        Android()->Export(doc, dir.File(QStringLiteral("no/such/folder/strings.xml")));
        // Reached just when no exception came. It records the failure and leaves the test at once,
        // without throwing, so the handler below does not see it.
        FAIL() << "expected EBRKFileError";
    } catch (const EBRKFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \""))) << e.what();
    }

    const QString fileName = dir.File(QStringLiteral("strings.xml"));
    TestSupport::WriteBytes(fileName, "old content");
    // The fault is a setting of the whole process and not of one stream. It has to be switched off
    // with -1 right after the export, or later writes in the same run would fail too.
    BRKSetWriteFaultForTesting(10);
    // A failed EXPECT lets the test go on to the reset below. An ASSERT here would return early
    // and leave the fault switched on.
    EXPECT_THROW(Android()->Export(doc, fileName), EBRKStreamError);
    BRKSetWriteFaultForTesting(-1);
    // The old bytes are intact although writing had been attempted, so the target must not be
    // emptied or overwritten before the new content has been written completely.
    EXPECT_EQ(TestSupport::ReadBytes(fileName), QByteArray("old content"));
}

// Files in the shapes real apps ship: every <string> value must come in.
struct FixtureCase {
    const char *File;
    // An expected value of "<missing>" says that the key must not exist, since the lookup below
    // uses the same text as its default.
    std::vector<std::pair<const char *, const char16_t *>>
        Strings; // key, value ("File" keys prefixed "File/")
    qsizetype NonStringElements;
    qsizetype MarkupTexts;
};

// Entries from inside an element carry their place in brackets: the quantity for plurals, as in
// player_tracks[one], and a two-digit index from zero for arrays, as in player_repeat_modes[02]
// for the third item. Such keys must also survive a save and a reopen, which the second half of
// the loop checks.
TEST(AndroidFormat, RealWorldFilesKeepEveryStringValue)
{
    const FixtureCase cases[] = {
        {"plurals-and-string-arrays.xml",
         {{"File/Name", u"Deutsch"},
          {"File/Author", u"A. Zivu"},
          {"File/LangId", u"1031"},
          {"player_play", u"Abspielen"},
          {"player_stop", u"Anhalten"},
          {"settings_title", u"Einstellungen"},
          {"player_tracks[one]", u"%d Titel"},
          {"player_tracks[other]", u"%d Titel"},
          {"player_repeat_modes[00]", u"Aus"},
          {"player_repeat_modes[02]", u"Einen"},
          {"player_speeds", u"<missing>"}},
         3,
         0},
        {"tools-namespace-and-flags.xml",
         {{"format_position", u"%s von %s"},
          {"format_percent", u"100% fertig"},
          {"brand_name", u"OBLU"},
          {"dialog_ok", u"OK"},
          {"url_help", u"https://example.org/help?lang=de&v=2"}},
         0,
         0},
        {"cdata-comments-and-escapes.xml",
         {{"dialog_delete", u"Möchten Sie '%1$s' wirklich löschen?"},
          {"dialog_quote", u"Er sagte \"Hallo\""},
          // CDATA is text: its "<" are no tags
          {"dialog_rich", u"&lt;b>Achtung:&lt;/b> Datei &lt;i>%s&lt;/i> fehlt"},
          {"dialog_newline", u"Zeile eins\\nZeile zwei"},
          {"dialog_at", u"\\@Benutzer"},
          {"dialog_ellipsis", u"Lade\u2026"},
          {"dialog_entity", u"Tom & Jerry"},
          {"dialog_long", u"Dieser Text steht auf mehreren Zeilen"},
          {"dialog_empty", u""},
          {"dialog_markup", u"Drücken Sie <b>Start</b> jetzt"}},
         0,
         1},
    };
    for (const FixtureCase &c : cases) {
        const QString path = TestSupport::Fixture(QStringLiteral("android/") + QString::fromLatin1(c.File));
        TBRKIniFile doc;
        TAndroidImportResult result;
        Android()->Import(doc, path, &result);
        EXPECT_FALSE(result.XmlError) << c.File << ": " << result.ErrorDescription.toStdString();
        EXPECT_TRUE(result.Losses.isEmpty()) << c.File << ": " << result.Losses.join(u'\n').toStdString();
        // The strings are picked samples and not a full list of the file. The loop over all keys
        // further down covers the rest, though it can compare them just with themselves after a
        // save.
        for (const auto &[key, value] : c.Strings) {
            QString keyText = QString::fromLatin1(key);
            QString section = QStringLiteral("General");
            if (keyText.startsWith(QStringLiteral("File/"))) {
                section = QStringLiteral("File");
                // Cuts off the five characters of "File/", so "File/LangId" is looked up as LangId
                // in the section "File".
                keyText = keyText.mid(5);
            }
            // The default differs from an empty string on purpose: dialog_empty must be present
            // with no text, and a missing key would otherwise look the same.
            EXPECT_EQ(doc.ReadString(section, keyText, QStringLiteral("<missing>")),
                      QString::fromUtf16(value))
                << c.File << ": " << key;
        }

        // saving and opening again keeps every non-empty string
        TBRKIniFile again;
        ImportBytes(again, ExportBytes(doc));
        TBRKStringList keys;
        doc.ReadKeys(QStringLiteral("General"), keys);
        for (qsizetype i = 0; i < keys.Count(); ++i) {
            const QString value = General(doc, keys.Strings(i));
            // Empty values are passed over because a save may leave them out, and a reopen then
            // reports them as missing.
            if (!value.isEmpty()) {
                EXPECT_EQ(General(again, keys.Strings(i)), value)
                    << c.File << ": " << keys.Strings(i).toStdString();
            }
        }
    }
}

} // namespace

// What an open gives the editor (values, notes, attributes, the file's order,
// its header and trailer comments, resources kept raw) must come back the
// same when the saved file is opened again. The product's own files (with
// langInfo_ strings) are written in the layout, so their texts may come back
// in another order: the lines of "General" are compared sorted.
TEST(AndroidFormat, SavedFileOpensToTheSameDocument)
{
    // What the first open must give (section "General" unless "File/" or
    // "#Android/" says otherwise), so that a reading both opens share cannot
    // pass unseen. The first three files are read in detail above.
    struct TFile {
        const char *Name;
        // A plain key belongs to "General". The prefixes "File/" and "#Android/" choose another
        // section, and the rest after the slash is the key there, which for metadata may itself
        // contain a colon, as in note:player_title.
        std::vector<std::pair<const char *, const char16_t *>> Values;
    };
    // The first three have no expected values and are checked for the round trip alone. In the
    // others a product variant is part of the key, so device_name and device_name{tablet} are two
    // entries, and the attribute of the second is filed under attr:device_name{tablet}. Attribute
    // values begin with the space that separates them from what precedes them in the tag.
    const TFile files[] = {
        {"plurals-and-string-arrays.xml", {}},
        {"tools-namespace-and-flags.xml", {}},
        {"cdata-comments-and-escapes.xml", {}},
        {"aapt2/quoting-whitespace-and-escapes.xml",
         {{"quoted_apostrophe", u"Don't stop the music"},
          {"escaped_apostrophe", u"Don't forget your \"headphones\""},
          {"quoted_edges", u"  Play  "},
          {"quoted_middle", u"Track   01   of the album"},
          {"wrapped_lines", u"Connect the device to the computer. Then tap Sync."},
          {"escaped_breaks", u"First line\\nSecond\\tindented\\\\path"},
          {"unicode_escapes", u"\u00A9 2024 Artist\\u2009Records"},
          {"leading_at", u"\\@everyone listening"},
          {"leading_question", u"\\?unknown track"},
          {"hash_escape", u"#1 hit"},
          {"reference", u"@string/quoted_apostrophe"},
          {"theme_reference", u"?android:attr/textColorPrimary"},
          {"ampersand_old_style", u"Rock & Roll"},
          {"three_dots", u"Loading..."},
          {"percent_format", u"%1$d%% done, %2$s left"},
          {"separator", u" \u00B7 "},
          {"nbsp_reference", u"10\\u00A0MB"},
          {"comment_inside", u"Shuffle all"}}},
        {"aapt2/inline-markup-and-placeholders.xml",
         {{"fetch_more", u"Fetch up to <xliff:g id=\"count\" example=\"5\">%d</xliff:g> more songs"},
          {"nested_styles", u"This is <b>very <i>important</i></b>!"},
          {"link", u"Read the <a href=\"https://example.org/terms?lang=de&amp;v=2\">terms</a>."},
          {"styled_edges", u"<u> spaced underline </u> after"},
          {"songs_found[one]", u"<b>One</b> song found"},
          {"songs_found[other]", u"<b><xliff:g id=\"n\">%d</xliff:g></b> songs found"},
          {"#Android/root", u" xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\""}}},
        {"aapt2/cdata-and-escaped-markup.xml",
         {{"escaped_tags", u"Press &lt;b>OK&lt;/b> when ready"},
          {"less_than", u"Volume &lt; 10 && bass > 3"},
          {"cdata_quotes", u"Quoted in CDATA"}}},
        {"aapt2/plurals-arrays-notes-and-attributes.xml",
         {{"player_title", u"Example Player"},
          {"device_name", u"Phone"},
          {"device_name{tablet}", u"Tablet"},
          {"queue_tracks[one]", u"%d track in the queue"},
          {"queue_tracks[other]", u"%d tracks in the queue"},
          {"repeat_modes[00]", u"Off"},
          {"repeat_modes[01]", u"  All  "},
          {"repeat_modes[02]", u"One"},
          {"empty_label", u""},
          {"#Android/note:player_title", u"Shown in the launcher; keep it short."},
          {"#Android/note:queue_tracks", u"Number of tracks in the queue."},
          {"#Android/attr:brand", u" translatable=\"false\""},
          {"#Android/attr:raw_percent", u" formatted=\"false\""},
          {"#Android/attr:device_name{tablet}", u" product=\"tablet\""}}},
        {"aapt2/values-ru/plural-categories-of-russian.xml",
         {
             {"queue_tracks[one]",
              u"%d \u0442\u0440\u0435\u043A \u0432 \u043E\u0447\u0435\u0440\u0435\u0434\u0438"},
             {"queue_tracks[few]",
              u"%d \u0442\u0440\u0435\u043A\u0430 \u0432 \u043E\u0447\u0435\u0440\u0435\u0434\u0438"},
             {"queue_tracks[many]",
              u"%d \u0442\u0440\u0435\u043A\u043E\u0432 \u0432 \u043E\u0447\u0435\u0440\u0435\u0434\u0438"},
         }},
    };
    // Gives the complete document as one text for comparison. It sorts "General" in the document
    // passed in, not in a copy, so it may be called just after that document has been exported;
    // otherwise the export would start from a changed order.
    const auto text = [](TBRKIniFile &doc) {
        if (TBRKIniFileSection *general = doc.GetSection(QStringLiteral("General"), false))
            general->Sort();
        TBRKMemoryStream stream;
        doc.SaveToStream(stream, nullptr);
        // The stream holds UTF-16 without a terminator that could be relied on, so the length is
        // passed along: half the number of bytes, as each unit takes two.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(stream.Bytes().constData()),
                                  stream.Bytes().size() / 2);
    };
    for (const TFile &file : files) {
        const QByteArray original = TestSupport::ReadBytes(
            TestSupport::Fixture(QStringLiteral("android/") + QString::fromLatin1(file.Name)));
        TBRKIniFile doc;
        // Ends the whole test and not just this round, so the files after the failing one are not
        // checked.
        ASSERT_TRUE(ImportBytes(doc, original).ResourcesFound) << file.Name;
        for (const auto &[where, value] : file.Values) {
            QString key = QString::fromLatin1(where);
            QString section = QStringLiteral("General");
            // A key that matches neither prefix keeps "General". Both the prefix and the slash are
            // cut off, so a key that merely starts with "File" but has no slash after it is not
            // affected.
            for (const QString &prefix : {QStringLiteral("File"), AndroidResources::MetaSection}) {
                if (key.startsWith(prefix + u'/')) {
                    section = prefix;
                    key = key.mid(prefix.size() + 1);
                }
            }
            // Both sides are turned into UTF-8 strings, which makes GoogleTest print readable text
            // when they differ.
            EXPECT_EQ(doc.ReadString(section, key, QStringLiteral("<missing>")).toStdString(),
                      QString::fromUtf16(value).toStdString())
                << file.Name << ": " << where;
        }
        TBRKIniFile again;
        // The export has to run before text(doc) below, which reorders the document.
        const TAndroidImportResult result = ImportBytes(again, ExportBytes(doc));
        EXPECT_TRUE(result.Losses.isEmpty()) << file.Name << ": " << result.Losses.join(u'\n').toStdString();
        // The one deliberate change of a save that writes a text anew: three
        // full stops become the ellipsis. Another app's file is copied as it was.
        QString expected = text(doc);
        // The key "bytes" marks a document that still holds the file it was read from, and such a
        // file is saved as a copy: "Loading..." comes back with its three full stops. Without the
        // key the text is written anew, and the expectation needs the same replacement the export
        // makes.
        if (!doc.ExistsKey(AndroidResources::MetaSection, QStringLiteral("bytes")))
            expected.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
        // Compares every section at once, so a note, an attribute or a header comment lost in the
        // save shows up even if no expected value names it.
        EXPECT_EQ(text(again).toStdString(), expected.toStdString()) << file.Name;
    }
}
