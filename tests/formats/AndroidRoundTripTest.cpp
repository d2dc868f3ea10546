// Saving an Android strings.xml changes only what the translator changed:
// another app's file comes back byte for byte, an edit rewrites the lines of
// its own resource only (checked with a line diff), a new resource goes in
// with the file's indentation, a deleted one takes its note along; the
// product's own files are written in the layout whatever order they had.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"

#include "AndroidTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

const QString kGeneral = QStringLiteral("General");

QByteArray FixtureBytes(const char *name)
{
    return TestSupport::ReadBytes(
        TestSupport::Fixture(QStringLiteral("android/") + QString::fromLatin1(name)));
}

TAndroidImportResult Open(TBRKIniFile &doc, const QByteArray &xml)
{
    TBRKMemoryStream stream(xml);
    TAndroidImportResult result;
    Android()->Import(doc, stream, &result);
    return result;
}

QByteArray Save(TBRKIniFile &doc)
{
    TBRKMemoryStream stream;
    Android()->Export(doc, stream);
    return stream.Bytes();
}

// The lines of a text with their line ends, so that a changed line end shows
// as a changed line.
std::vector<std::string> Lines(const QByteArray &text)
{
    std::vector<std::string> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.emplace_back(text.constData() + start, size_t(i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.constData() + start, size_t(text.size() - start));
    return lines;
}

struct TLineDiff {
    std::vector<std::string> Removed;
    std::vector<std::string> Added;
};

// A line diff by the longest common subsequence.
TLineDiff Diff(const QByteArray &before, const QByteArray &after)
{
    const std::vector<std::string> a = Lines(before);
    const std::vector<std::string> b = Lines(after);
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;)
            common[i][j] =
                a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
    TLineDiff diff;
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            diff.Added.push_back(b[j++]);
        } else {
            diff.Removed.push_back(a[i++]);
        }
    }
    return diff;
}

const char *const kConstructs[] = {
    "line-ends-lf.xml",
    "line-ends-crlf.xml",
    "no-final-newline.xml",
    "indent-two-spaces.xml",
    "indent-tabs.xml",
    "blank-lines-between-resources.xml",
    "adjacent-comments.xml",
    "licence-header.xml",
    "doctype-with-entities.xml",
    "cdata.xml",
    "attributes-in-odd-order.xml",
    "plurals-and-arrays-with-empty-items.xml",
    // files of the other tests, saved the same way
    "tools-namespace-and-flags.xml",
    "cdata-comments-and-escapes.xml",
    "aapt2/quoting-whitespace-and-escapes.xml",
    "aapt2/inline-markup-and-placeholders.xml",
    "aapt2/cdata-and-escaped-markup.xml",
    "aapt2/plurals-arrays-notes-and-attributes.xml",
};

TEST(AndroidRoundTrip, UneditedFileIsSavedWithTheSameBytes)
{
    for (const char *file : kConstructs) {
        const QByteArray original = FixtureBytes(file);
        TBRKIniFile doc;
        const TAndroidImportResult result = Open(doc, original);
        ASSERT_TRUE(result.ResourcesFound) << file;
        EXPECT_FALSE(result.XmlError) << file;
        EXPECT_EQ(Save(doc).toStdString(), original.toStdString()) << file;
        // and again from the saved file
        TBRKIniFile again;
        Open(again, Save(doc));
        EXPECT_EQ(Save(again).toStdString(), original.toStdString()) << file;
    }
}

// A byte-order mark stays, and the file with it.
TEST(AndroidRoundTrip, ByteOrderMarkStays)
{
    const QByteArray original = "\xEF\xBB\xBF" + FixtureBytes("line-ends-lf.xml");
    TBRKIniFile doc;
    Open(doc, original);
    EXPECT_EQ(Save(doc), original);
    doc.WriteString(kGeneral, QStringLiteral("edit_me"), QStringLiteral("Neu"));
    const TLineDiff diff = Diff(original, Save(doc));
    EXPECT_EQ(diff.Removed, std::vector<std::string>{"    <string name=\"edit_me\">Alt</string>\n"});
    EXPECT_EQ(diff.Added, std::vector<std::string>{"    <string name=\"edit_me\">Neu</string>\n"});
}

struct TEditCase {
    const char *File;
    const char *Key; // General key
    const char16_t *Value;
    std::vector<std::string> Removed;
    std::vector<std::string> Added;
};

TEST(AndroidRoundTrip, EditRewritesOnlyTheLinesOfItsResource)
{
    const TEditCase cases[] = {
        {"line-ends-lf.xml",
         "edit_me",
         u"Ge\u00e4ndert",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Ge\xC3\xA4ndert</string>\n"}},
        // the resources after an edited one keep "...", references and escapes as they stood
        {"line-ends-lf.xml",
         "title",
         u"Titel",
         {"    <string name=\"title\">Wiedergabe</string>\n"},
         {"    <string name=\"title\">Titel</string>\n"}},
        {"line-ends-crlf.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\r\n"},
         {"    <string name=\"edit_me\">Neu</string>\r\n"}},
        {"no-final-newline.xml",
         "stop",
         u"Stopp",
         {"    <string name=\"stop\">Anhalten</string>\n"},
         {"    <string name=\"stop\">Stopp</string>\n"}},
        {"indent-two-spaces.xml",
         "edit_me",
         u"Neu",
         {"  <string name=\"edit_me\">Alt</string>\n"},
         {"  <string name=\"edit_me\">Neu</string>\n"}},
        // a plural item: the plural is written anew, items one level deeper
        {"indent-two-spaces.xml",
         "songs[other]",
         u"%d Titel",
         {"    <item quantity=\"other\">%d Lieder</item>\n"},
         {"    <item quantity=\"other\">%d Titel</item>\n"}},
        {"indent-tabs.xml",
         "edit_me",
         u"Neu",
         {"\t<string name=\"edit_me\">Alt</string>\n"},
         {"\t<string name=\"edit_me\">Neu</string>\n"}},
        {"indent-tabs.xml", "modes[01]", u"Jede", {"\t\t<item>Alle</item>\n"}, {"\t\t<item>Jede</item>\n"}},
        {"blank-lines-between-resources.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
        {"adjacent-comments.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
        {"licence-header.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
        {"doctype-with-entities.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
        {"cdata.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
        // written anew, the attributes follow the name
        {"attributes-in-odd-order.xml",
         "edit_me",
         u"Neu",
         {"    <string tools:ignore=\"Typos\" name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\" tools:ignore=\"Typos\">Neu</string>\n"}},
        // several arguments without positions: no attribute is added
        {"line-ends-lf.xml",
         "edit_me",
         u"%s von %s",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">%s von %s</string>\n"}},
        {"plurals-and-arrays-with-empty-items.xml",
         "edit_me",
         u"Neu",
         {"    <string name=\"edit_me\">Alt</string>\n"},
         {"    <string name=\"edit_me\">Neu</string>\n"}},
    };
    for (const TEditCase &c : cases) {
        const QByteArray original = FixtureBytes(c.File);
        TBRKIniFile doc;
        Open(doc, original);
        ASSERT_TRUE(doc.ExistsKey(kGeneral, QString::fromLatin1(c.Key))) << c.File << " " << c.Key;
        doc.WriteString(kGeneral, QString::fromLatin1(c.Key), QString::fromUtf16(c.Value));
        const QByteArray saved = Save(doc);
        const TLineDiff diff = Diff(original, saved);
        EXPECT_EQ(diff.Removed, c.Removed) << c.File << " " << c.Key << "\n" << saved.toStdString();
        EXPECT_EQ(diff.Added, c.Added) << c.File << " " << c.Key << "\n" << saved.toStdString();

        // opened again, the edit is there and the rest as it was
        TBRKIniFile again;
        Open(again, saved);
        EXPECT_EQ(again.ReadString(kGeneral, QString::fromLatin1(c.Key), QString()),
                  QString::fromUtf16(c.Value))
            << c.File;
        EXPECT_EQ(Save(again), saved) << c.File;
    }
}

// A string with several arguments without positions is reported, not marked.
TEST(AndroidRoundTrip, CompilerRefusalsAreReportedInsteadOfMarked)
{
    TBRKIniFile doc;
    Open(doc, FixtureBytes("attributes-in-odd-order.xml"));
    EXPECT_TRUE(AndroidResources::CompilerRefusals(doc).isEmpty()); // "progress" says formatted='false'
    doc.WriteString(kGeneral, QStringLiteral("edit_me"), QStringLiteral("%s von %s"));
    doc.WriteString(kGeneral, QStringLiteral("title"), QStringLiteral("%1$s von %2$s"));
    doc.WriteString(kGeneral, QStringLiteral("brand"), QStringLiteral("%s %s")); // not translatable
    const QStringList refusals = AndroidResources::CompilerRefusals(doc);
    ASSERT_EQ(refusals.size(), 1) << refusals.join(u'\n').toStdString();
    EXPECT_TRUE(refusals.first().contains(QStringLiteral("\"edit_me\""))) << refusals.first().toStdString();
    EXPECT_FALSE(Save(doc).contains("formatted=\"false\">%s von %s"));
}

// The second argument of a refused string may be written as a character
// reference or a \u escape; the "%" the string shows is what counts, and so
// such a string is refused like one with two "%", while one argument beside
// a reference or an escaped "%" is not.
TEST(AndroidRoundTrip, CompilerRefusalsCountTheArgumentsTheStringShows)
{
    struct TCase {
        const char16_t *Value;
        bool Refused;
    };
    const TCase cases[] = {
        {u"%s von &#37;s", true},    {u"&#x25;s von %s", true},
        {u"\\u0025s von %s", true},  {u"%s von &#x25;1$s", true},
        {u"%s von %d", true},        {u"%s &amp; mehr", false},
        {u"%s von 100&#37;", false}, {u"%% von %s", false},
        {u"\\u0025 von %1$s", true}, {u"%s", false},
    };
    for (const TCase &c : cases) {
        TBRKIniFile doc;
        Open(doc, FixtureBytes("attributes-in-odd-order.xml"));
        doc.WriteString(kGeneral, QStringLiteral("edit_me"), QString::fromUtf16(c.Value));
        EXPECT_EQ(AndroidResources::CompilerRefusals(doc).size(), c.Refused ? 1 : 0)
            << QString::fromUtf16(c.Value).toStdString();
    }
}

// A save copies a resource only while it holds what it held when read: a
// change of one character anywhere in a text, a note or an attribute, a
// text one character longer, or two plural items that swap their texts, is
// written.
TEST(AndroidRoundTrip, EveryChangeOfAResourceIsWritten)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<resources>\n"
                           "    <!-- A note of nineteen -->\n"
                           "    <string name=\"long\" tools:ignore=\"Typos\">abcdefghijklmnopqrstu</string>\n"
                           "    <plurals name=\"songs\">\n"
                           "        <item quantity=\"one\">a song</item>\n"
                           "        <item quantity=\"other\">songs</item>\n"
                           "    </plurals>\n"
                           "</resources>\n";
    const QString text = QStringLiteral("abcdefghijklmnopqrstu");
    const QString note = QStringLiteral("A note of nineteen");
    const QString attributes = QStringLiteral(" tools:ignore=\"Typos\"");
    struct TChange {
        QString Key;
        QString Value;
        QByteArray Expected; // in the saved file
    };
    std::vector<TChange> changes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString changed = text;
        changed[i] = u'X';
        changes.push_back({kGeneral + u'|' + QStringLiteral("long"), changed, changed.toUtf8()});
    }
    changes.push_back({kGeneral + u'|' + QStringLiteral("long"), text + u'v', (text + u'v').toUtf8()});
    for (qsizetype i = 0; i < note.size(); ++i) {
        QString changed = note;
        changed[i] = u'X';
        changes.push_back({QStringLiteral("note:long"), changed, "<!-- " + changed.toUtf8() + " -->"});
    }
    for (qsizetype i = 1; i < attributes.size() - 1; ++i) {
        QString changed = attributes;
        if (changed[i] == u'"' || changed[i] == u'=' || changed[i] == u':' || changed[i] == u' ')
            continue;
        changed[i] = u'X';
        changes.push_back({QStringLiteral("attr:long"), changed, changed.toUtf8()});
    }
    TBRKIniFile read;
    Open(read, xml);
    ASSERT_EQ(Save(read), xml);
    for (const TChange &change : changes) {
        TBRKIniFile doc;
        Open(doc, xml);
        const bool inGeneral = change.Key.startsWith(kGeneral + u'|');
        doc.WriteString(inGeneral ? kGeneral : AndroidResources::MetaSection,
                        inGeneral ? change.Key.sliced(kGeneral.size() + 1) : change.Key, change.Value);
        const QByteArray saved = Save(doc);
        EXPECT_TRUE(saved.contains(change.Expected))
            << change.Key.toStdString() << " = " << change.Value.toStdString() << ":\n"
            << saved.toStdString();
    }
    // The plural's two texts swapped.
    TBRKIniFile doc;
    Open(doc, xml);
    doc.WriteString(kGeneral, QStringLiteral("songs[one]"), QStringLiteral("songs"));
    doc.WriteString(kGeneral, QStringLiteral("songs[other]"), QStringLiteral("a song"));
    const QByteArray saved = Save(doc);
    EXPECT_TRUE(saved.contains("<item quantity=\"one\">songs</item>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<item quantity=\"other\">a song</item>")) << saved.toStdString();
}

// Resources of one name in different kinds (a string and a plural, a
// plural and an array, in either order and letter case) share what the
// document tells about them: an unedited save still gives the file back.
TEST(AndroidRoundTrip, ResourcesOfOneNameInOtherKindsAreSavedAsTheyWere)
{
    const char *const files[] = {
        "<resources>\n  <string name=\"songs\">Lieder</string>\n"
        "  <plurals name=\"songs\"><item quantity=\"one\">%d Lied</item></plurals>\n</resources>\n",
        "<resources>\n  <plurals name=\"Songs\"><item quantity=\"one\">%d Lied</item></plurals>\n"
        "  <string name=\"songs\">Lieder</string>\n</resources>\n",
        "<resources>\n  <plurals name=\"songs\"><item quantity=\"one\">%d Lied</item></plurals>\n"
        "  <string-array name=\"SONGS\"><item>Lieder</item></string-array>\n</resources>\n",
    };
    for (const char *file : files) {
        TBRKIniFile doc;
        Open(doc, file);
        EXPECT_EQ(Save(doc).toStdString(), std::string(file));
    }
}

// The document's text, as the window's recovery copy keeps it, read back as
// a new document: the file's own text travels in it whole (line ends,
// non-ASCII bytes, a byte-order mark), so the copy saves the file's bytes,
// and an edit made before the copy is saved as it would have been.
TEST(AndroidRoundTrip, TheFileTextSurvivesTheDocumentsOwnText)
{
    const auto throughText = [](TBRKIniFile &doc, TBRKIniFile &again) {
        QString text;
        for (qsizetype i = 0; i < doc.Sections().Count(); ++i) {
            const TBRKIniFileSection &section = *doc.Sections().Items(i);
            text += u'[' + section.Name() + QStringLiteral("]\r\n") + section.Text() + QStringLiteral("\r\n");
        }
        again.LoadFromText(QString::fromUtf8(text.toUtf8()));
    };
    const QByteArray files[] = {
        FixtureBytes("line-ends-crlf.xml"),
        FixtureBytes("no-final-newline.xml"),
        FixtureBytes("doctype-with-entities.xml"),
        FixtureBytes("cdata.xml"),
        "\xEF\xBB\xBF" + FixtureBytes("line-ends-lf.xml"),
        "<resources>\r\t<string name=\"edit_me\">\xC3\xA4\\\\n\xE2\x80\xA8 "
        "\xF0\x9F\x8E\xB5</string>\r</resources>",
    };
    for (const QByteArray &file : files) {
        TBRKIniFile doc;
        Open(doc, file);
        TBRKIniFile again;
        throughText(doc, again);
        EXPECT_EQ(Save(again).toStdString(), file.toStdString());
        doc.WriteString(kGeneral, QStringLiteral("edit_me"), QStringLiteral("Neu"));
        TBRKIniFile edited;
        throughText(doc, edited);
        EXPECT_EQ(Save(edited).toStdString(), Save(doc).toStdString());
        EXPECT_NE(Save(edited), file);
    }
}

const QByteArray kSmall = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<resources>\n"
                          "  <string name=\"first\">Eins</string>\n"
                          "  <!-- The second one, with a note -->\n"
                          "  <string name=\"second\">Zwei</string>\n"
                          "  <string name=\"third\">Drei</string>\n"
                          "</resources>\n";

TEST(AndroidRoundTrip, DeletedResourceTakesItsLinesAndNote)
{
    struct TCase {
        const char *Key;
        std::vector<std::string> Removed;
    };
    const TCase cases[] = {
        {"second", {"  <!-- The second one, with a note -->\n", "  <string name=\"second\">Zwei</string>\n"}},
        {"first", {"  <string name=\"first\">Eins</string>\n"}},
        {"third", {"  <string name=\"third\">Drei</string>\n"}},
    };
    for (const TCase &c : cases) {
        TBRKIniFile doc;
        Open(doc, kSmall);
        ASSERT_TRUE(doc.DeleteKey(kGeneral, QString::fromLatin1(c.Key)));
        const TLineDiff diff = Diff(kSmall, Save(doc));
        EXPECT_EQ(diff.Removed, c.Removed) << c.Key;
        EXPECT_TRUE(diff.Added.empty()) << c.Key << ": " << Save(doc).toStdString();
    }
    // emptied is deleted as well
    TBRKIniFile doc;
    Open(doc, kSmall);
    doc.WriteString(kGeneral, QStringLiteral("third"), QString());
    EXPECT_EQ(Diff(kSmall, Save(doc)).Removed,
              std::vector<std::string>{"  <string name=\"third\">Drei</string>\n"});
}

// A note the translator changes, removes or gives is written in place of the
// old one before its resource, in the file's indentation; nothing else moves.
TEST(AndroidRoundTrip, ANoteChangesOnItsOwnLines)
{
    struct TCase {
        const char *Key;      // the resource whose note changes
        const char16_t *Note; // nullptr: the note is removed
        std::vector<std::string> Removed;
        std::vector<std::string> Added;
    };
    const TCase cases[] = {
        {"second", u"A new note", {"  <!-- The second one, with a note -->\n"}, {"  <!-- A new note -->\n"}},
        {"second", nullptr, {"  <!-- The second one, with a note -->\n"}, {}},
        {"third", u"Third's note", {}, {"  <!-- Third's note -->\n"}},
        // a new resource comes with its note
        {"fourth",
         u"Count four",
         {},
         {"  <!-- Count four -->\n", "  <string name=\"fourth\">Vier</string>\n"}},
    };
    for (const TCase &c : cases) {
        TBRKIniFile doc;
        Open(doc, kSmall);
        const QString key = QString::fromLatin1(c.Key);
        if (!doc.ExistsKey(kGeneral, key))
            doc.WriteString(kGeneral, key, QStringLiteral("Vier"));
        const QString noteKey = QStringLiteral("note:") + key;
        if (c.Note)
            doc.WriteString(AndroidResources::MetaSection, noteKey, QString::fromUtf16(c.Note));
        else
            doc.DeleteKey(AndroidResources::MetaSection, noteKey);
        const QByteArray saved = Save(doc);
        const TLineDiff diff = Diff(kSmall, saved);
        EXPECT_EQ(diff.Removed, c.Removed) << c.Key << "\n" << saved.toStdString();
        EXPECT_EQ(diff.Added, c.Added) << c.Key << "\n" << saved.toStdString();
        TBRKIniFile again;
        Open(again, saved);
        EXPECT_EQ(AndroidResources::Note(again, key), c.Note ? QString::fromUtf16(c.Note) : QString())
            << c.Key;
    }
}

TEST(AndroidRoundTrip, NewResourceGoesAfterTheOneBeforeItWithTheFileIndentation)
{
    // added at the end of "General": after the last resource
    {
        TBRKIniFile doc;
        Open(doc, kSmall);
        doc.WriteString(kGeneral, QStringLiteral("fourth"), QStringLiteral("Vier"));
        const QByteArray saved = Save(doc);
        EXPECT_EQ(saved.toStdString(),
                  QByteArray(kSmall)
                      .replace("</resources>", "  <string name=\"fourth\">Vier</string>\n"
                                               "</resources>")
                      .toStdString());
    }
    // put after "first" in the document: after first's lines, before the note of "second"
    {
        TBRKIniFile doc;
        Open(doc, kSmall);
        doc.GetSection(kGeneral, false)->Insert(1, QStringLiteral("between=Mitte"));
        const TLineDiff diff = Diff(kSmall, Save(doc));
        EXPECT_TRUE(diff.Removed.empty());
        EXPECT_EQ(diff.Added, std::vector<std::string>{"  <string name=\"between\">Mitte</string>\n"});
        EXPECT_LT(Save(doc).indexOf("between"), Save(doc).indexOf("The second one"));
    }
    // before every resource
    {
        TBRKIniFile doc;
        Open(doc, kSmall);
        doc.GetSection(kGeneral, false)->Insert(0, QStringLiteral("zero=Null"));
        EXPECT_LT(Save(doc).indexOf("zero"), Save(doc).indexOf("first"));
        EXPECT_EQ(Diff(kSmall, Save(doc)).Added,
                  std::vector<std::string>{"  <string name=\"zero\">Null</string>\n"});
    }
    // a plural in a CRLF file gets the file's line ends
    {
        TBRKIniFile doc;
        const QByteArray crlf = FixtureBytes("line-ends-crlf.xml");
        Open(doc, crlf);
        doc.WriteString(kGeneral, QStringLiteral("songs[one]"), QStringLiteral("%d Lied"));
        const TLineDiff diff = Diff(crlf, Save(doc));
        EXPECT_TRUE(diff.Removed.empty());
        EXPECT_EQ(diff.Added, (std::vector<std::string>{"    <plurals name=\"songs\">\r\n",
                                                        "        <item quantity=\"one\">%d Lied</item>\r\n",
                                                        "    </plurals>\r\n"}));
    }
    // markup that needs the xliff namespace adds it to the root, nothing else
    {
        TBRKIniFile doc;
        Open(doc, kSmall);
        doc.WriteString(kGeneral, QStringLiteral("third"),
                        QStringLiteral("<xliff:g id=\"n\">%d</xliff:g> St\u00fcck"));
        const TLineDiff diff = Diff(kSmall, Save(doc));
        EXPECT_EQ(diff.Removed,
                  (std::vector<std::string>{"<resources>\n", "  <string name=\"third\">Drei</string>\n"}));
        EXPECT_EQ(diff.Added, (std::vector<std::string>{
                                  "<resources xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n",
                                  "  <string name=\"third\"><xliff:g id=\"n\">%d</xliff:g> St\xC3\xBC"
                                  "ck</string>\n"}));
    }
}

// The product's own files (with langInfo_ strings) are written in the
// layout, whatever order and shape they were read in.
TEST(AndroidRoundTrip, ProductFileReadInAnotherOrderIsWrittenInTheLayout)
{
    const QByteArray shuffled = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<resources>\n"
                                "  <string name=\"play_stop\">Stop</string>\n"
                                "  <string name=\"app_name\">Player</string>\n"
                                "\n"
                                "  <string name=\"OK\">OK</string>\n"
                                "  <string name=\"langInfo_LangId\">1031</string>\n"
                                "  <string name=\"about_info\"></string>\n"
                                "  <string name=\"play_next\">Next...</string>\n"
                                "  <string name=\"langInfo_Author\">A. Zivu</string>\n"
                                "  <string name=\"about_text\">Player by A. Zivu</string>\n"
                                "  <string name=\"app_title\">Player</string>\n"
                                "  <string name=\"changelog\">1.0</string>\n"
                                "  <string name=\"langInfo_Name\">Deutsch</string>\n"
                                "</resources>\n";
    const QByteArray &layout = AndroidTest::kLayoutExample;
    TBRKIniFile doc;
    Open(doc, shuffled);
    EXPECT_EQ(Save(doc).toStdString(), layout.toStdString());
    // opened again it is written in the layout again, app_name and the
    // empty about_info staying out (the ellipsis is then written as it is)
    TBRKIniFile again;
    Open(again, layout);
    EXPECT_EQ(Save(again).toStdString(),
              QByteArray(layout).replace("Next&#8230;", "Next\xE2\x80\xA6").toStdString());
}

// Information strings beyond Name, Author and LangId stay, after them; a
// note, a plural and a kept resource go with the layout.
TEST(AndroidRoundTrip, ProductFileKeepsItsOtherInformationAndResources)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<resources>\n"
                            "  <string name=\"langInfo_Comment\">Nur Test</string>\n"
                            "  <string name=\"play_stop\">Stop</string>\n"
                            "  <dimen name=\"pad\">4dp</dimen>\n"
                            "  <string name=\"langInfo_Name\">Deutsch</string>\n"
                            "  <!-- Count of songs -->\n"
                            "  <plurals name=\"play_songs\"><item quantity=\"one\">%d Lied</item></plurals>\n"
                            "  <string name=\"langInfo_VersionId\">3550</string>\n"
                            "</resources>\n";
    TBRKIniFile doc;
    Open(doc, file);
    EXPECT_EQ(Save(doc).toStdString(),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                          "<resources>\r\n"
                          "    <!-- Localization Info -->\r\n"
                          "    <string name=\"langInfo_Name\">Deutsch</string>\r\n"
                          "    <string name=\"langInfo_Author\"></string>\r\n"
                          "    <string name=\"langInfo_LangId\"></string>\r\n"
                          "    <string name=\"langInfo_Comment\">Nur Test</string>\r\n"
                          "    <string name=\"langInfo_VersionId\">3550</string>\r\n"
                          "\r\n"
                          "    <!-- play -->\r\n"
                          "    <!-- Count of songs -->\r\n"
                          "    <plurals name=\"play_songs\">\r\n"
                          "        <item quantity=\"one\">%d Lied</item>\r\n"
                          "    </plurals>\r\n"
                          "    <string name=\"play_stop\">Stop</string>\r\n"
                          "\r\n"
                          "    <dimen name=\"pad\">4dp</dimen>\r\n"
                          "</resources>"));
    // a File key the editor adds (the version stamp of a save) is not written
    TBRKIniFile stamped;
    Open(stamped, file);
    stamped.WriteString(QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("x.chm"));
    EXPECT_FALSE(Save(stamped).contains("langInfo_Help"));
}

// A resource reference stays a reference through a save that writes it anew
// and a new open.
TEST(AndroidRoundTrip, ReferencesStayReferences)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<resources>\n"
                            "  <string name=\"langInfo_Name\">Deutsch</string>\n"
                            "  <string name=\"a_ref\">@string/a_title</string>\n"
                            "  <string name=\"a_theme\">?android:attr/textColorPrimary</string>\n"
                            "  <string name=\"a_at\">\\@home</string>\n"
                            "</resources>\n";
    TBRKIniFile doc;
    Open(doc, file);
    const QString ref = doc.ReadString(kGeneral, QStringLiteral("a_ref"), QString());
    const QString theme = doc.ReadString(kGeneral, QStringLiteral("a_theme"), QString());
    const QString at = doc.ReadString(kGeneral, QStringLiteral("a_at"), QString());
    const QByteArray saved = Save(doc);
    EXPECT_TRUE(saved.contains(">@string/a_title<")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(">?android:attr/textColorPrimary<")) << saved.toStdString();
    TBRKIniFile again;
    Open(again, saved);
    EXPECT_EQ(again.ReadString(kGeneral, QStringLiteral("a_ref"), QString()), ref);
    EXPECT_EQ(again.ReadString(kGeneral, QStringLiteral("a_theme"), QString()), theme);
    EXPECT_EQ(again.ReadString(kGeneral, QStringLiteral("a_at"), QString()), at);
}

} // namespace

namespace {

// A file the save cannot copy (not UTF-8) and out of the layout's order is
// written anew in its own order, in the layout's style: its header and root,
// one empty line wherever it had one or more between resources, notes,
// attributes, the resources kept raw where they stood with their comments,
// an empty string the file held, the comment after the last resource. The
// reopened save writes the same bytes.
TEST(AndroidRoundTrip, FileInItsOwnOrderIsWrittenInThatOrder)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                            "<!-- Licence -->\n"
                            "<resources xmlns:tools=\"http://schemas.android.com/tools\">\n"
                            "  <string name=\"zeta\">Z</string>\n"
                            "\n"
                            "  <!-- About alpha -->\n"
                            "  <string name=\"alpha\" translatable=\"false\">A</string>\n"
                            "  <!-- Padding -->\n"
                            "  <dimen name=\"pad\">4dp</dimen>\n"
                            "\n"
                            "\n"
                            "\n"
                            "  <plurals name=\"songs\"><item quantity=\"one\">%d Lied</item>"
                            "<item quantity=\"other\">%d Lieder</item></plurals>\n"
                            "  <string name=\"b_x\">caf\xE9</string>\n"
                            "  <string name=\"blank\"/>\n"
                            "  <!-- The end -->\n"
                            "</resources>\n";
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                "<!-- Licence -->\r\n"
                                "<resources xmlns:tools=\"http://schemas.android.com/tools\">\r\n"
                                "    <string name=\"zeta\">Z</string>\r\n"
                                "\r\n"
                                "    <!-- About alpha -->\r\n"
                                "    <string name=\"alpha\" translatable=\"false\">A</string>\r\n"
                                "    <!-- Padding -->\r\n"
                                "    <dimen name=\"pad\">4dp</dimen>\r\n"
                                "\r\n"
                                "    <plurals name=\"songs\">\r\n"
                                "        <item quantity=\"one\">%d Lied</item>\r\n"
                                "        <item quantity=\"other\">%d Lieder</item>\r\n"
                                "    </plurals>\r\n"
                                "    <string name=\"b_x\">caf\xC3\xA9</string>\r\n"
                                "    <string name=\"blank\"></string>\r\n"
                                "    <!-- The end -->\r\n"
                                "</resources>";
    TBRKIniFile doc;
    const TAndroidImportResult result = Open(doc, file);
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();
    const QByteArray saved = Save(doc);
    EXPECT_EQ(saved.toStdString(), expected.toStdString());
    TBRKIniFile again;
    Open(again, saved);
    EXPECT_EQ(Save(again).toStdString(), saved.toStdString());
}

// Another app's file in the layout's order that the save cannot copy (not
// UTF-8) is written in the layout, without the information block it never
// had and so without an empty line before the first group.
TEST(AndroidRoundTrip, FileInTheLayoutsOrderWithoutInformationIsWrittenInTheLayout)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resources>\n"
                            "  <string name=\"a_one\">1</string>\n  <string name=\"b_two\">2</string>\n"
                            "</resources>\n";
    TBRKIniFile doc;
    Open(doc, file);
    EXPECT_EQ(Save(doc).toStdString(), std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                                   "<resources>\r\n"
                                                   "    <!-- a -->\r\n"
                                                   "    <string name=\"a_one\">1</string>\r\n"
                                                   "\r\n"
                                                   "    <!-- b -->\r\n"
                                                   "    <string name=\"b_two\">2</string>\r\n"
                                                   "</resources>"));
    // A resource the editor keeps as it is stays where it stood, and so the
    // file keeps its own order.
    TBRKIniFile kept;
    Open(kept, QByteArray(file).replace("  <string name=\"b_two\">",
                                        "  <dimen name=\"pad\">4dp</dimen>\n  <string name=\"b_two\">"));
    EXPECT_EQ(Save(kept).toStdString(), std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                                    "<resources>\r\n"
                                                    "    <string name=\"a_one\">1</string>\r\n"
                                                    "    <dimen name=\"pad\">4dp</dimen>\r\n"
                                                    "    <string name=\"b_two\">2</string>\r\n"
                                                    "</resources>"));
}

// Information the translator gives another app's file, which held none, is
// written at the start of its resources; the rest stays as it was.
TEST(AndroidRoundTrip, InformationGivenToAFileWithoutIsWrittenFirst)
{
    TBRKIniFile doc;
    Open(doc, kSmall);
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QStringLiteral("Deutsch"));
    doc.WriteString(QStringLiteral("File"), QStringLiteral("LangId"), QStringLiteral("1031"));
    const QByteArray saved = Save(doc);
    const TLineDiff diff = Diff(kSmall, saved);
    EXPECT_TRUE(diff.Removed.empty()) << saved.toStdString();
    EXPECT_EQ(diff.Added, (std::vector<std::string>{"  <string name=\"langInfo_Name\">Deutsch</string>\n",
                                                    "  <string name=\"langInfo_Author\"></string>\n",
                                                    "  <string name=\"langInfo_LangId\">1031</string>\n"}));
    EXPECT_LT(saved.indexOf("langInfo_LangId"), saved.indexOf("first"));
}

// A damaged note of the file's text (a character no byte gives, an element
// of no length or one that runs past the end of the resources) is as no
// note: the save writes the document anew instead of from broken pieces.
TEST(AndroidRoundTrip, ADamagedNoteOfTheFilesTextIsNotUsed)
{
    TBRKIniFile plain;
    Open(plain, kSmall);
    plain.DeleteKey(AndroidResources::MetaSection, QStringLiteral("bytes"));
    plain.DeleteKey(AndroidResources::MetaSection, QStringLiteral("spans"));
    const QByteArray anew = Save(plain);
    ASSERT_NE(anew, kSmall);

    const auto damaged = [](const QString &key, const std::function<QString(QString)> &damage) {
        TBRKIniFile doc;
        Open(doc, kSmall);
        const QString value = doc.ReadString(AndroidResources::MetaSection, key, QString());
        doc.WriteString(AndroidResources::MetaSection, key, damage(value));
        return Save(doc);
    };
    // The spans: the root's three offsets, then per element three lengths,
    // two prints and its key, the elements parted by tabs.
    const auto element = [](const QString &spans, int number, int field, const QString &text) {
        QStringList elements = spans.split(u'\t');
        QStringList fields = elements[number].split(u',');
        fields[field] = text;
        elements[number] = fields.join(u',');
        return elements.join(u'\t');
    };
    EXPECT_EQ(damaged(QStringLiteral("bytes"), [](QString bytes) { return bytes.insert(40, QChar(0x4E00)); }),
              anew);
    EXPECT_EQ(damaged(QStringLiteral("spans"),
                      [&](const QString &spans) { return element(spans, 2, 2, QStringLiteral("0")); }),
              anew);
    EXPECT_EQ(damaged(QStringLiteral("spans"),
                      [&](const QString &spans) { return element(spans, 3, 2, QStringLiteral("900")); }),
              anew);
}

// Markup that needs the xliff namespace declares it on the root once, however
// many strings use it and wherever they stand among those that do not: in the
// layout, in a file's own order and in the copy of another app's file.
TEST(AndroidRoundTrip, XliffNamespaceIsDeclaredOnceWhereverAStringUsesIt)
{
    const QString placeholder = QStringLiteral("<xliff:g id=\"n\">%d</xliff:g> St\u00fcck");
    struct TCase {
        const char *What;
        QByteArray File; // empty: a document made in the editor
        std::vector<std::pair<const char *, QString>> Edits;
    };
    const QByteArray ownOrder = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resources>\n"
                                "  <string name=\"zeta\">Z</string>\n  <string name=\"alpha\">A</string>\n"
                                "</resources>\n";
    const QByteArray declared = "<resources xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                                "  <string name=\"first\">Eins</string>\n</resources>\n";
    const TCase cases[] = {
        {"layout", {}, {{"a_first", placeholder}, {"b_second", QStringLiteral("Zwei")}}},
        {"layout, the last string", {}, {{"a_first", QStringLiteral("Eins")}, {"b_second", placeholder}}},
        {"own order", ownOrder, {{"zeta", placeholder}, {"alpha", QStringLiteral("Alpha")}}},
        {"copy", kSmall, {{"first", placeholder}, {"second", QStringLiteral("Zwei neu")}}},
        {"copy, the root declares it", declared, {{"first", placeholder}}},
        {"layout, the root declares it",
         "<resources xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "  <string name=\"langInfo_Name\">Deutsch</string>\n</resources>\n",
         {{"a_first", placeholder}}},
    };
    for (const TCase &c : cases) {
        TBRKIniFile doc;
        if (!c.File.isEmpty())
            Open(doc, c.File);
        for (const auto &[key, value] : c.Edits)
            doc.WriteString(kGeneral, QString::fromLatin1(key), value);
        const QByteArray saved = Save(doc);
        EXPECT_EQ(saved.count("xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\""), 1)
            << c.What << "\n"
            << saved.toStdString();
        TBRKIniFile again;
        const TAndroidImportResult result = Open(again, saved);
        EXPECT_FALSE(result.XmlError) << c.What << ": " << result.ErrorDescription.toStdString();
        for (const auto &[key, value] : c.Edits)
            EXPECT_EQ(again.ReadString(kGeneral, QString::fromLatin1(key), QString()), value) << c.What;
    }
}

// An attribute of the tools namespace written anew declares the namespace on
// a root that lacks it, once.
TEST(AndroidRoundTrip, ToolsNamespaceIsDeclaredForAnAttributeWrittenAnew)
{
    const QByteArray declared = "<resources xmlns:tools=\"http://schemas.android.com/tools\">\n"
                                "  <string name=\"first\">Eins</string>\n</resources>\n";
    for (const QByteArray &file : {kSmall, declared, QByteArray()}) {
        TBRKIniFile doc;
        if (!file.isEmpty())
            Open(doc, file);
        doc.WriteString(kGeneral, QStringLiteral("first"), QStringLiteral("Erste"));
        doc.WriteString(AndroidResources::MetaSection, QStringLiteral("attr:first"),
                        QStringLiteral(" tools:ignore=\"MissingTranslation\""));
        const QByteArray saved = Save(doc);
        EXPECT_EQ(saved.count("xmlns:tools=\"http://schemas.android.com/tools\""), 1) << saved.toStdString();
        TBRKIniFile again;
        const TAndroidImportResult result = Open(again, saved);
        EXPECT_FALSE(result.XmlError) << saved.toStdString();
        EXPECT_EQ(AndroidResources::Attribute(again, u"first", u"tools:ignore"),
                  QStringLiteral("MissingTranslation"));
    }
}

// Markup in single quotes may hold ">" (as in a start tag, a self-closing
// element or the root): the save still finds where each resource ends, and
// an edit changes its own line only.
TEST(AndroidRoundTrip, AttributeValuesInSingleQuotesMayHoldTheEndOfATag)
{
    const QByteArray file = "<resources xmlns:tools='http://schemas.android.com/tools' tools:a='x>y'>\n"
                            "  <string name='s' tools:ignore='a>b'/>\n"
                            "  <string name='t' tools:ignore='c>d'>T</string>\n"
                            "  <string name=\"u\">U</string>\n"
                            "</resources>\n";
    TBRKIniFile doc;
    Open(doc, file);
    EXPECT_EQ(Save(doc).toStdString(), file.toStdString());
    doc.WriteString(kGeneral, QStringLiteral("u"), QStringLiteral("Neu"));
    const TLineDiff diff = Diff(file, Save(doc));
    EXPECT_EQ(diff.Removed, std::vector<std::string>{"  <string name=\"u\">U</string>\n"});
    EXPECT_EQ(diff.Added, std::vector<std::string>{"  <string name=\"u\">Neu</string>\n"});
}

// A resource for the product "default" is the plain resource: its entry has
// the plain name (as the product's other variants have theirs), its attribute
// stays, and a save writes it once.
TEST(AndroidRoundTrip, TheDefaultProductIsThePlainResource)
{
    const QByteArray file =
        "<resources>\n"
        "  <string name=\"title\" product=\"tablet\">Tablet</string>\n"
        "  <string name=\"title\" product=\"default\">Phone</string>\n"
        "  <plurals name=\"songs\" product=\"default\"><item quantity=\"one\">%d Lied</item>"
        "</plurals>\n"
        "</resources>\n";
    TBRKIniFile doc;
    const TAndroidImportResult result = Open(doc, file);
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();
    EXPECT_EQ(doc.ReadString(kGeneral, QStringLiteral("title"), QString()), QStringLiteral("Phone"));
    EXPECT_EQ(doc.ReadString(kGeneral, QStringLiteral("title{tablet}"), QString()), QStringLiteral("Tablet"));
    EXPECT_EQ(doc.ReadString(kGeneral, QStringLiteral("songs[one]"), QString()), QStringLiteral("%d Lied"));
    EXPECT_FALSE(doc.ExistsKey(kGeneral, QStringLiteral("title{default}")));
    EXPECT_EQ(AndroidResources::Attribute(doc, u"title", u"product"), QStringLiteral("default"));
    EXPECT_EQ(Save(doc).toStdString(), file.toStdString());

    doc.WriteString(kGeneral, QStringLiteral("title"), QStringLiteral("Telefon"));
    const TLineDiff diff = Diff(file, Save(doc));
    EXPECT_EQ(diff.Removed,
              std::vector<std::string>{"  <string name=\"title\" product=\"default\">Phone</string>\n"});
    EXPECT_EQ(diff.Added,
              std::vector<std::string>{"  <string name=\"title\" product=\"default\">Telefon</string>\n"});
}

} // namespace
