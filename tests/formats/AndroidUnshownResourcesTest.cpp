// Resources the editor cannot show as entries stay in the file: a plural or
// array without one item the document can hold, a resource whose name the
// document's keys cannot hold, is kept as it was, with its note, and said; a group label the save wrote with
// its dashes spaced out is read as the label again, not as a note.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"

#include "AndroidTestSupport.h"

#include <gtest/gtest.h>

using AndroidTest::ExportBytes;
using AndroidTest::General;
using AndroidTest::ImportBytes;

namespace {

struct TUnshownCase {
    const char *Resource; // the one resource the editor cannot show, with its note before it
    const char *Name;
};

const TUnshownCase kUnshown[] = {
    {"<!-- Songs in the list -->\n  <plurals name=\"songs\">\n    <item quantity=\"onether\">%d "
     "Lied</item>\n  "
     "</plurals>",
     "songs"},
    {"<!-- Songs in the list -->\n  <plurals name=\"songs\">\n    <item quntaity=\"one\">%d Lied</item>\n    "
     "<item quantity=\"hrtoe\">%d Lieder</item>\n  </plurals>",
     "songs"},
    {"<!-- Nothing yet -->\n  <plurals name=\"songs\"/>", "songs"},
    {"<!-- Only other elements -->\n  <plurals name=\"songs\"><entry quantity=\"one\">x</entry></plurals>",
     "songs"},
    {"<!-- No planets -->\n  <string-array name=\"planets\">\n  </string-array>", "planets"},
    {"<!-- Not items -->\n  <string-array name=\"planets\"><planet>Mars</planet></string-array>", "planets"},
    // A line separator in a name is a line break to the document, whose keys
    // hold none.
    {"<!-- A note -->\n  <string name=\"line\u2028break\">x</string>", "line\u2028break"},
    {"<!-- A note -->\n  <plurals name=\"line\u2028break\"><item quantity=\"one\">x</item></plurals>",
     "line\u2028break"},
};

// No line of "General" belongs to the resource.
bool HasEntry(TBRKIniFile &doc, const QString &name)
{
    TBRKStringList keys;
    doc.ReadKeys(u"General", keys);
    for (qsizetype i = 0; i < keys.Count(); ++i)
        if (AndroidResources::ParseKey(keys.Strings(i)).Resource == name)
            return true;
    return false;
}

// Another app's file gives its bytes back from a save without an edit; after
// an edit of the string beside it the resource is still there as it was, and
// the import says that it is kept untranslated.
TEST(AndroidUnshownResources, APluralOrArrayWithoutAnItemToShowIsKeptAsItWas)
{
    for (const TUnshownCase &c : kUnshown) {
        const QByteArray resource(c.Resource);
        const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <string "
                                "name=\"title\">Title</string>\n  " +
                                resource + "\n</resources>\n";
        const QString name = QString::fromUtf8(c.Name);
        TBRKIniFile doc;
        const TAndroidImportResult result = ImportBytes(doc, file);
        EXPECT_FALSE(HasEntry(doc, name)) << c.Resource;
        ASSERT_EQ(result.Losses.size(), 1) << c.Resource;
        EXPECT_TRUE(result.Losses.first().contains(u'"' + name + u'"'))
            << result.Losses.first().toStdString();
        EXPECT_TRUE(result.Losses.first().contains(QStringLiteral("kept")))
            << result.Losses.first().toStdString();

        EXPECT_EQ(ExportBytes(doc), file) << c.Resource;
        doc.WriteString(QStringLiteral("General"), QStringLiteral("title"), QStringLiteral("Titel"));
        const QByteArray edited = ExportBytes(doc);
        EXPECT_TRUE(edited.contains(resource)) << edited.toStdString();
        EXPECT_TRUE(edited.contains("Titel")) << edited.toStdString();
    }
}

// The product's own files are written anew in the layout: the resource goes
// after the texts with its note, and reads back as the same kept resource.
TEST(AndroidUnshownResources, TheLayoutWritesThemAfterTheTexts)
{
    for (const TUnshownCase &c : kUnshown) {
        const QByteArray resource(c.Resource);
        const QByteArray file = "<resources>\n  <string name=\"langInfo_Name\">Deutsch</string>\n  <string "
                                "name=\"Common_OK\">OK</string>\n  " +
                                resource + "\n</resources>\n";
        TBRKIniFile doc;
        ImportBytes(doc, file);
        const QByteArray saved = ExportBytes(doc);
        // The note, and the element's first line (the layout indents it anew).
        const qsizetype noteEnd = resource.indexOf("-->") + 3;
        const QByteArray note = resource.left(noteEnd);
        const QByteArray element = resource.mid(noteEnd).trimmed().split('\n').first();
        EXPECT_GT(saved.indexOf(note), saved.indexOf("Common_OK")) << saved.toStdString();
        EXPECT_GT(saved.indexOf(element), saved.indexOf(note)) << saved.toStdString();
        TBRKIniFile again;
        ImportBytes(again, saved);
        EXPECT_EQ(ExportBytes(again), saved);
        EXPECT_EQ(General(again, QStringLiteral("Common_OK")), QStringLiteral("OK"));
    }
}

// Whether every comment ends at its first "--": XML allows no other, and the
// resource compiler refuses a file with one (the editor's reader lets it pass).
bool CommentsAreWellFormed(const QByteArray &xml)
{
    for (qsizetype at = xml.indexOf("<!--"); at >= 0; at = xml.indexOf("<!--", at)) {
        const qsizetype dashes = xml.indexOf("--", at + 4);
        if (dashes < 0 || xml.mid(dashes + 2, 1) != ">")
            return false;
        at = dashes + 3;
    }
    return true;
}

// The layout labels each group with the part of the names before "_"; the
// label's dashes are spaced out where they would end the comment, and its
// spaces trimmed by the reader. The reopened file has the same notes: none.
TEST(AndroidUnshownResources, AGroupLabelWithDashesIsNoNoteWhenReadBack)
{
    const char *const names[] = {"Cion Info -->     <striommon_OK",
                                 "a--b_x",
                                 "half-_x",
                                 "-_x",
                                 " padded_x",
                                 "a - - b_x",
                                 "a---b_x",
                                 "a----b_x"};
    for (const char *name : names) {
        const QString key = QString::fromUtf8(name);
        TBRKIniFile doc;
        doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QStringLiteral("Deutsch"));
        doc.WriteString(QStringLiteral("General"), key, QStringLiteral("Text"));
        const QByteArray saved = ExportBytes(doc);
        TBRKIniFile again;
        ImportBytes(again, saved);
        EXPECT_EQ(General(again, key), QStringLiteral("Text")) << saved.toStdString();
        EXPECT_EQ(AndroidResources::Note(again, key), QString()) << saved.toStdString();
        EXPECT_TRUE(CommentsAreWellFormed(saved)) << saved.toStdString();
        EXPECT_EQ(ExportBytes(again), saved);
    }
}

// The XML reader gives an element named by a lone U+FEFF no name: it cannot
// be written back, and is said to be lost rather than written as a broken tag.
TEST(AndroidUnshownResources, AnElementWithoutAReadableNameIsSaidToBeLost)
{
    TBRKIniFile doc;
    const TAndroidImportResult result = ImportBytes(
        doc, "<resources>\n  <\xEF\xBB\xBF x=\"1\"/>\n  <string name=\"k\">v</string>\n</resources>\n");
    ASSERT_FALSE(result.XmlError);
    EXPECT_EQ(result.Losses.size(), 1);
    TBRKIniFile again;
    const TAndroidImportResult reread = ImportBytes(again, ExportBytes(doc));
    EXPECT_FALSE(reread.XmlError) << reread.ErrorDescription.toStdString();
    EXPECT_EQ(General(again, QStringLiteral("k")), QStringLiteral("v"));
}

// An empty comment is no note: none is read, and so none is lost by a save
// that writes the file anew.
TEST(AndroidUnshownResources, AnEmptyCommentIsNoNote)
{
    for (const char *comment : {"<!---->", "<!--   -->", "<!-- -->\n<!---->"}) {
        TBRKIniFile doc;
        ImportBytes(doc, QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resources>\n") +
                             comment + "\n<string name=\"k\">v</string>\n</resources>\n");
        EXPECT_FALSE(doc.ExistsKey(AndroidResources::MetaSection, QStringLiteral("note:k"))) << comment;
    }
}

} // namespace

namespace {

struct TLossCase {
    const char *Body;     // inside <resources>, and after it
    bool Copied;          // UTF-8, so that a save copies the file's own text
    const char *Expected; // the one loss the import tells; empty for none
};

// What a save would not give back is told by the import, one sentence each:
// parts of a plural the document cannot hold in any file, and what stands
// between the resources only where the save cannot copy the file's text.
TEST(AndroidUnshownResources, WhatASaveWouldNotGiveBackIsTold)
{
    const TLossCase cases[] = {
        {"<plurals name=\"p\"><item quantity=\"one\" tools:x=\"1\">a</item></plurals>", true,
         "The attributes of an item of \"p\" are not kept."},
        {"<plurals name=\"p\"><item quantity=\"one\">a</item><b>x</b></plurals>", true,
         "The element <b> in \"p\" is not kept."},
        {"<plurals name=\"p\"><item quantity=\"one\">a</item><item quantity=\"onether\">b</item></plurals>",
         true, "The item of \"p\" with quantity \"onether\" is not kept."},
        {"stray <string name=\"s\">x</string>", false,
         "Text directly inside <resources> is not kept: \"stray\"."},
        {"stray <string name=\"s\">x</string>", true, ""},
        {"<![CDATA[x]]><string name=\"s\">x</string>", false,
         "A CDATA section directly inside <resources> is not kept."},
        {"<![CDATA[x]]><string name=\"s\">x</string>", true, ""},
        {"<string name=\"s\">x</string></resources><!-- after -->", false,
         "A comment after </resources> is not kept."},
        {"<string name=\"s\">x</string></resources><!-- after -->", true, ""},
    };
    for (const TLossCase &c : cases) {
        QByteArray file = QByteArray(c.Copied ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                              : "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n") +
                          "<resources xmlns:tools=\"http://schemas.android.com/tools\">" + c.Body;
        if (!file.contains("</resources>"))
            file += "</resources>";
        TBRKIniFile doc;
        const TAndroidImportResult result = ImportBytes(doc, file);
        EXPECT_FALSE(result.XmlError) << c.Body;
        const QStringList expected = *c.Expected ? QStringList{QString::fromUtf8(c.Expected)} : QStringList();
        EXPECT_EQ(result.Losses, expected) << c.Body;
        if (c.Copied) {
            EXPECT_EQ(ExportBytes(doc), file) << c.Body;
        }
    }
}

} // namespace
