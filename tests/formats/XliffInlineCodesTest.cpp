// The inline codes of XLIFF 1.x and 2.x as the reader gives them, the
// structure of 2.x units, the versions read, and the writer's codes read
// back (codes shown as XliffTestSupport.h's Render shows them).
#include "TestSupport.h"
#include "XliffTestSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorXliff.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

// Puts the bytes into a file of their own and reads that, because the reader takes a file name.
// The directory lives until the function ends, so the file is there for the whole read; the result
// is returned by value and does not need it any more.
TXliffFile ReadBytesAsXliff(const QByteArray &bytes)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("in.xlf"));
    WriteBytes(file, bytes);
    return TXliffFormat::Read(file);
}

// Pastes the target in as it stands, so tags in it become elements and a literal "<" has to come
// as &lt;. The file holds just one unit, which is why the test may look at Units[0] alone.
QByteArray Unit12(const QByteArray &target)
{
    return "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file original='o' "
           "source-language='en' datatype='plaintext'><body><trans-unit id='a'><source>s</source><target>" +
           target + "</target></trans-unit></body></file></xliff>";
}

// The data goes into originalData, where a dataRef finds its entry by id; the target is pasted in
// unescaped, as in Unit12.
QByteArray Unit20(const QByteArray &data, const QByteArray &target)
{
    return "<xliff version='2.0' xmlns='urn:oasis:names:tc:xliff:document:2.0' srcLang='en'><file id='f'>"
           "<unit id='u'><originalData>" +
           data + "</originalData><segment><source>s</source><target>" + target +
           "</target></segment></unit></file></xliff>";
}

// Target is XML markup, while Shown is the text that Render makes of the pieces read from it.
struct TCodeCase {
    const char *Name;
    QByteArray Target;
    QString Shown;
};

// Each row goes through the whole reader as the target of a 1.2 unit, so a row also proves that
// its element is accepted there.
TEST(XliffInlineCodes, EveryInlineElementOfVersionOne)
{
    // In the shown form B, E and P are a begin, an end and a placeholder, followed by the id. "!"
    // marks a code without partner; then comes the type, if there is one, and last either "=" with
    // the code's text or "?" when the file does not hold it. So "[B3! bold=<b>]" is an opening
    // code 3 without partner, of type bold, whose text is <b>. In the row on characters, &amp;#x7;
    // is the text &#x7; once XML is resolved and is decoded a second time to U+0007; &amp;#x41;
    // stays as text, since XML can hold an "A" directly.
    const TCodeCase cases[] = {
        {"g: a span whose codes the file does not hold", "<g id='1' ctype='bold'>Warnung:</g> Text",
         u"[B1 bold?]Warnung:[E1 bold?] Text"_s},
        {"g nested in g", "<g id='1'>a<g id='2'>b</g></g>", u"[B1?]a[B2?]b[E2?][E1?]"_s},
        {"an empty g", "<g id='1' ctype='x-y'/>.", u"[B1 x-y?][E1 x-y?]."_s},
        {"x with its equiv-text", "Eins<x id='1' equiv-text='&lt;br/&gt;'/>Zwei", u"Eins[P1=<br/>]Zwei"_s},
        {"x of a line break without equiv-text", "a<x id='7' ctype='lb'/>b", u"a[P7 lb?]b"_s},
        {"bpt and ept hold their codes; ept takes the type of its bpt",
         "<bpt id='1' ctype='italic'>&lt;i&gt;</bpt>kursiv<ept id='1'>&lt;/i&gt;</ept>",
         u"[B1 italic=<i>]kursiv[E1 italic=</i>]"_s},
        {"ph with a sub-flow", "<ph id='6'>&lt;img alt=\"<sub>Bild</sub>\"/&gt;</ph>",
         u"[P6=<img alt=\"Bild\"/>]"_s},
        {"an empty ph is a code the file does not hold", "<ph id='2'/>", u"[P2?]"_s},
        {"it open and close have no partner",
         "<it id='3' pos='open' ctype='bold'>&lt;b&gt;</it>offen<it id='4' pos='close'>&lt;/b&gt;</it>",
         u"[B3! bold=<b>]offen[E4!=</b>]"_s},
        {"bx and ex without and with equiv-text",
         "<bx id='5' ctype='underlined'/>u<ex id='5'/><bx id='6' equiv-text='&lt;u&gt;'/>",
         u"[B5 underlined?]u[E5 underlined?][B6=<u>]"_s},
        {"mrk marks text only",
         "<mrk mtype='term'>OBLU</mrk> <mrk mtype='protected'><ph id='1'>%s</ph></mrk>", u"OBLU [P1=%s]"_s},
        {"characters XML cannot hold, as translation tools write them",
         "Glocke&amp;#x7;Zeichen<ph id='8' ctype='x-char'>&amp;#x1b;</ph>&amp;#x41;&amp;#xFFFE;",
         u"Glocke\u0007Zeichen[P8 x-char=\u001b]&#x41;\uFFFE"_s},
    };
    for (const TCodeCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TXliffFile file = ReadBytesAsXliff(Unit12(c.Target));
        // An ASSERT, because the next line indexes the list; with no unit there it ends the test,
        // and the rows after this one do not run.
        ASSERT_EQ(file.Units.size(), 1);
        EXPECT_EQ(Render(file.Units[0].TargetContent), c.Shown);
        // The version is checked for each row, so a row cannot pass by being read under the rules
        // of the other version.
        EXPECT_EQ(file.Version, TXliffVersion::Xliff12);
    }
}

TEST(XliffInlineCodes, EveryInlineElementOfVersionTwo)
{
    // One set of data serves all rows, and a row uses only the entries its dataRef names. d4 has a
    // <cp/> inside, so a code's own text can also carry a character that XML cannot hold.
    const QByteArray data = "<data id='d1'>&lt;b&gt;</data><data id='d2'>&lt;/b&gt;</data>"
                            "<data id='d3'>%1$s</data><data id='d4'>a<cp hex='0007'/>b</data>";
    // The sub-types xlf:b, xlf:u and xlf:lb come out as bold, underlined and lb, the names the 1.2
    // rows use, so both versions share one vocabulary. An <ec/> takes the id of the <sc/> its
    // startRef names, hence E3 for startRef='3'. A dataRef that leads nowhere is no error: the
    // code is merely unknown, "[P7?]". An empty <pc/> still gives both a begin and an end.
    const TCodeCase cases[] = {
        {"pc with the data of its start and end", "<pc id='1' dataRefStart='d1' dataRefEnd='d2'>fett</pc>",
         u"[B1=<b>]fett[E1=</b>]"_s},
        {"pc without data, by its sub-type",
         "<pc id='6' type='fmt' subType='xlf:b'>x</pc><pc id='7' type='fmt' subType='xlf:u'/>",
         u"[B6 bold?]x[E6 bold?][B7 underlined?][E7 underlined?]"_s},
        {"ph", "<ph id='2' dataRef='d3'/> <ph id='3' type='fmt' subType='xlf:lb'/>", u"[P2=%1$s] [P3 lb?]"_s},
        {"a dataRef that names no data", "<ph id='7' dataRef='nope'/>", u"[P7?]"_s},
        {"sc and ec pair by startRef", "<sc id='3' dataRef='d1'/>x<ec startRef='3' dataRef='d2'/>",
         u"[B3=<b>]x[E3=</b>]"_s},
        {"isolated sc and ec", "<sc id='4' isolated='yes' dataRef='d1'/><ec id='5' isolated='yes'/>",
         u"[B4!=<b>][E5!?]"_s},
        {"cp in the text and in data", "x<cp hex='001B'/>y<ph id='1' dataRef='d4'/>",
         u"x\u001by[P1=a\u0007b]"_s},
        {"mrk, sm and em mark text only",
         "<mrk id='m1' type='term'>OBLU</mrk> <sm id='s1'/>a<em startRef='s1'/>", u"OBLU a"_s},
    };
    for (const TCodeCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TXliffFile file = ReadBytesAsXliff(Unit20(data, c.Target));
        ASSERT_EQ(file.Units.size(), 1);
        EXPECT_EQ(Render(file.Units[0].TargetContent), c.Shown);
        EXPECT_EQ(file.Version, TXliffVersion::Xliff20);
    }
}

// Segments and the ignorable text between them make one text; a segment
// without a target leaves the whole unit untranslated; the state is that of
// the least advanced segment.
TEST(XliffVersionTwo, UnitsSegmentsNotesAndStates)
{
    const TXliffFile file = ReadBytesAsXliff(
        "<?xml version='1.0'?>\n<xliff version='2.1' xmlns='urn:oasis:names:tc:xliff:document:2.0' "
        "srcLang='en' "
        "trgLang='de'>\n<file id='f1' original='German.lng'><group id='g'>\n"
        "<unit id='u1' name='Common\\OK'><notes><note category='developer'>Knopf</note></notes>"
        "<segment state='final'><source>One.</source><target>Eins.</target></segment>"
        "<ignorable><source> </source></ignorable>"
        "<segment state='translated'><source>Two.</source><target>Zwei.</target></segment></unit>\n"
        "<unit id='u2'><segment state='translated'><source>A.</source><target>B.</target></segment>"
        "<segment><source>C.</source></segment></unit>\n"
        "<unit id='u3'><segment><source>OK</source><target>OK</target></segment></unit>"
        "</group></file></xliff>");
    // Units inside a <group> are counted like those directly under the file, and in document
    // order, on which the indexes below rely.
    ASSERT_EQ(file.Units.size(), 3);
    EXPECT_EQ(file.SourceLanguage, u"en");
    EXPECT_EQ(file.TargetLanguage, u"de");
    EXPECT_EQ(file.Original, u"German.lng");
    const TXliffUnit &ok = file.Units[0];
    EXPECT_EQ(ok.Id, u"u1");
    // The unit's name attribute arrives as ResName, beside its id; the C++ escape stands for a
    // single backslash.
    EXPECT_EQ(ok.ResName, u"Common\\OK");
    EXPECT_EQ(ok.Line, 4);
    EXPECT_EQ(ok.Source, u"One. Two.");
    EXPECT_TRUE(ok.HasTarget);
    // The <ignorable> has a source and no target, so its space is taken over from the source;
    // without that the sentences would join as "Eins.Zwei.".
    EXPECT_EQ(ok.Target, u"Eins. Zwei.");
    // The segments are at final and translated, and the lesser of the two counts.
    EXPECT_EQ(ok.State, u"translated");
    // One final segment does not approve the unit while another is only translated.
    EXPECT_FALSE(ok.Approved);
    EXPECT_EQ(ok.Notes, QStringList{u"Knopf"_s});
    // The first segment of u2 does have the target "B.", but the second has none; the half
    // translation is dropped, so Target is empty and not "B.".
    EXPECT_FALSE(file.Units[1].HasTarget);
    EXPECT_EQ(file.Units[1].Target, u""_s);
    // A segment without a state is in its first one.
    EXPECT_EQ(file.Units[2].State, u"initial");
}

// Tells refusals from successes by the message alone: a row with a message must throw an error
// that begins with it, a row without one must read.
TEST(XliffVersionTwo, VersionsAndFilesWithoutUnitsAreRefused)
{
    // The row with the prefix x: has no version attribute and still counts as 2.0, so the
    // namespace decides there; <xliff> with neither is taken as 1.2.
    const struct {
        QByteArray Bytes;
        QString Message; // after the file name; empty when it reads
    } cases[] = {
        {"<xliff version='3.0'><file id='f'/></xliff>",
         u": XLIFF 3.0 is not read (versions 1.0 to 1.2, 2.0 and 2.1 are)"_s},
        {"<xliff version='2.0' xmlns='urn:oasis:names:tc:xliff:document:2.0' srcLang='en'><file "
         "id='f'/></xliff>",
         u": the XLIFF 2.0 file holds no translation unit"_s},
        // A 2.0 file is no 1.2 file with units in the wrong place, and the other way round.
        {"<xliff version='2.0' srcLang='en'><file id='f'><body><trans-unit id='a'><source>x</source>"
         "</trans-unit></body></file></xliff>",
         u": the XLIFF 2.0 file holds no translation unit"_s},
        {"<xliff version='1.2'><file><unit "
         "id='a'><segment><source>x</source></segment></unit></file></xliff>",
         u": the XLIFF 1.2 file holds no translation unit"_s},
        {"<xliff><file/></xliff>", u": the XLIFF 1.2 file holds no translation unit"_s},
        {"<x:xliff xmlns:x='urn:oasis:names:tc:xliff:document:2.0'><x:file id='f'><x:unit id='u'>"
         "<x:segment><x:source>x</x:source></x:segment></x:unit></x:file></x:xliff>",
         {}},
        {Unit20("", "<cp hex='110000'/><cp hex='zz'/>"), u":1:"_s},
        // The oldest version reads as the others of its line.
        {"<xliff version='1.0'><file><body><trans-unit "
         "id='a'><source>x</source></trans-unit></body></file></xliff>",
         {}},
    };
    for (const auto &c : cases) {
        // The rows have no names, so the document itself serves as the trace.
        SCOPED_TRACE(c.Bytes.toStdString());
        TempDir dir;
        const QString file = dir.File(QStringLiteral("in.xlf"));
        WriteBytes(file, c.Bytes);
        try {
            const TXliffFile read = TXliffFormat::Read(file);
            EXPECT_TRUE(c.Message.isEmpty()) << "read without an error";
            // Only two rows get this far, the 1.0 file, which is reported as Xliff12, and the
            // prefixed one, which is Xliff20. A new row that reads must fit this choice or extend
            // it.
            EXPECT_EQ(read.Version,
                      c.Bytes.contains("version='1.0'") ? TXliffVersion::Xliff12 : TXliffVersion::Xliff20);
            // value(0) gives an empty unit when the list is empty, so a wrong result fails the
            // comparison instead of indexing past the end.
            EXPECT_EQ(read.Units.value(0).Source, u"x");
        } catch (const EBRKError &e) {
            // Has to come before the comparison below: with an empty message that would only ask
            // for the file name at the start, and an unexpected error could pass.
            ASSERT_FALSE(c.Message.isEmpty()) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(file + c.Message)) << e.Message().toStdString();
        }
    }
    // Both problems of a <cp/> are told, each where it stands.
    TempDir dir;
    // The table could only check how the message begins, so the same document is read again to
    // look at both problems.
    const QString file = dir.File(QStringLiteral("cp.xlf"));
    WriteBytes(file, Unit20("", "<cp hex='110000'/><cp hex='zz'/>"));
    try {
        TXliffFormat::Read(file);
        ADD_FAILURE() << "read without an error";
    } catch (const EBRKError &e) {
        // 110000 is one past U+10FFFF, the last code point, and "zz" is no hexadecimal number. The
        // reader goes on after the first problem, so one error names both, and contains() is used
        // because a position precedes each.
        EXPECT_TRUE(e.Message().contains(u"unit \"u\": <cp hex=\"110000\"/> names no character"))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(u"unit \"u\": <cp hex=\"zz\"/> names no character"))
            << e.Message().toStdString();
    }
}

// Builds one code as the reader would give it, so that hand-made content can be compared with
// content read back. The id and type must end in a null character, since fromUtf16 gets no length.
TInlinePiece Code(TInlineKind kind, const char16_t *id, const char16_t *type, const QString &original,
                  bool known = true, bool paired = true)
{
    TInlinePiece piece;
    piece.Kind = kind;
    piece.Id = QString::fromUtf16(id);
    piece.Type = QString::fromUtf16(type);
    // For an unknown code the original is ignored and Text and Display stay empty, which is why
    // such calls pass {}.
    piece.Text = known ? original : QString();
    piece.Known = known;
    piece.Paired = paired;
    piece.Display = known ? original : QString();
    return piece;
}

// What the writer writes, the reader reads: codes known and unknown, pairs
// that nest and pairs that overlap, codes without partner, and characters XML
// cannot hold in text, in codes and in attributes.
TEST(XliffWriter, CodesOfBothVersionsReadBack)
{
    using K = TInlineKind;
    // Source and Target are not set here: the content lists are what is written, and the plain
    // text is checked against a literal after reading.
    TXliffUnit unit;
    unit.Id = u"Common\\Bell\u0007"_s;
    unit.ResName = unit.Id;
    unit.HasTarget = true;
    unit.State = u"translated"_s;
    unit.Notes = {u"Note \u0001 one"_s};
    // Spans 1 and 2 cross, in the order B1 B2 E1 E2, so they cannot be written as nested elements.
    // Codes 4 and 5 have no partner, and 5 and 6 are unknown as well.
    unit.SourceContent = {
        Code(K::Begin, u"1", u"bold", u"<b>"_s),
        InlineTextOf(u"1"_s).first(),
        Code(K::Begin, u"2", u"italic", u"<i>"_s),
        InlineTextOf(u"2"_s).first(),
        Code(K::End, u"1", u"bold", u"</b>"_s),
        InlineTextOf(u"3 \u0007 \uFFFF"_s).first(),
        Code(K::End, u"2", u"italic", u"</i>"_s),
        Code(K::Placeholder, u"3", u"x-char", u"\u0007"_s),
        Code(K::Begin, u"4", u"link", u"<a href=\"x\">"_s, true, false),
        Code(K::End, u"5", u"underlined", {}, false, false),
        Code(K::Placeholder, u"6", u"lb", {}, false),
        Code(K::Placeholder, u"7", u"x-format", u"%1$s"_s),
    };
    // Two spans of one type that cross: neither is a <pc>.
    unit.TargetContent = {Code(K::Begin, u"8", u"bold", {}, false),
                          InlineTextOf(u"fett"_s).first(),
                          Code(K::End, u"8", u"bold", {}, false),
                          Code(K::Begin, u"9", u"underlined", u"<u>"_s),
                          InlineTextOf(u"a"_s).first(),
                          Code(K::Begin, u"10", u"underlined", u"<u>"_s),
                          InlineTextOf(u"b"_s).first(),
                          Code(K::End, u"9", u"underlined", u"</u>"_s),
                          InlineTextOf(u"c"_s).first(),
                          Code(K::End, u"10", u"underlined", u"</u>"_s)};
    // The same unit goes through both versions, so whatever the two formats spell differently has
    // to lead back to equal content.
    for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
        SCOPED_TRACE(version == TXliffVersion::Xliff12 ? "1.2" : "2.0");
        TXliffFile file;
        file.Version = version;
        file.SourceLanguage = u"en"_s;
        file.Units = {unit};
        TempDir dir;
        const QString name = dir.File(QStringLiteral("out.xlf"));
        TXliffFormat::Write(file, name);
        const TXliffFile read = TXliffFormat::Read(name);
        ASSERT_EQ(read.Units.size(), 1);
        const TXliffUnit &back = read.Units[0];
        // Both sides are rendered with the same flag, so a difference can only come from writing
        // and reading. The flag is set for 1.2 alone and used for the source, which has types such
        // as x-char and x-format; the target has only bold and underlined.
        const bool ownTypes = version == TXliffVersion::Xliff12;
        EXPECT_EQ(Render(back.SourceContent, ownTypes), Render(unit.SourceContent, ownTypes));
        EXPECT_EQ(Render(back.TargetContent), Render(unit.TargetContent));
        // A known code adds its own text to the plain source and an unknown one adds nothing:
        // codes 5 and 6 leave no trace between <a href="x"> and %1$s, while placeholder 3 gives
        // the U+0007 after </i>.
        EXPECT_EQ(back.Source, u"<b>1<i>2</b>3 \u0007 \uFFFF</i>\u0007<a href=\"x\">%1$s"_s);
        // The name ends in U+0007, which an XML attribute cannot hold directly, so this covers the
        // escaping of attributes, as the notes do for element text.
        EXPECT_EQ(back.ResName, unit.Id);
        EXPECT_EQ(back.Notes, unit.Notes);
        EXPECT_EQ(back.State, u"translated");
    }
}

} // namespace
