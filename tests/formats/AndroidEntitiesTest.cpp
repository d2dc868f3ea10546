// Entities of Android string files: a DOCTYPE's internal entities are kept
// with the file, a reference to one stays that reference in the editor's
// value and in the saved file, a literal "&name;" stays text, and what the
// editor cannot read (entities outside the file, undeclared names) is
// reported on import, never fetched.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXml.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"

#include "AndroidTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using AndroidTest::Android;
using AndroidTest::ExportBytes;
using AndroidTest::General;
using AndroidTest::ImportBytes;

namespace {

const QByteArray kDocType = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<!DOCTYPE resources [<!ENTITY app \"Termux\">]>\n";

TEST(AndroidEntities, DeclarationsAreReadWithoutBeingExpanded)
{
    TXmlDocument xml;
    ASSERT_TRUE(
        xml.LoadFromFile(TestSupport::Fixture(QStringLiteral("android/entity-references-in-doctype.xml"))));
    const TXmlDocType docType = xml.DocType();
    EXPECT_TRUE(docType.Present);
    EXPECT_FALSE(docType.ExternalSubset);
    ASSERT_EQ(docType.Entities.size(), 2);
    EXPECT_EQ(docType.Entities[0].Name, QStringLiteral("app"));
    EXPECT_EQ(docType.Entities[0].Value, QStringLiteral("Termux"));
    // The ">" and "]" inside the quoted value end neither the declaration
    // nor the subset.
    EXPECT_EQ(docType.Entities[1].Name, QStringLiteral("site"));
    EXPECT_EQ(docType.Entities[1].Value, QStringLiteral("example.org/a>b]c"));
    EXPECT_EQ(xml.FindElement(u"resources", false).Children().size(), 4);

    TXmlDocument outside;
    outside.LoadFromBytes("<!DOCTYPE resources SYSTEM \"strings.dtd\" [\n"
                          "  <!ENTITY % inner \"x\">\n"
                          "  <!ENTITY ext PUBLIC \"-//X//Y\" \"http://example.invalid/x.ent\">\n"
                          "  <!ENTITY pic SYSTEM \"pic.png\" NDATA png>\n"
                          "  <!ENTITY last \"z\">\n"
                          "]><resources/>");
    const TXmlDocType external = outside.DocType();
    EXPECT_TRUE(external.ExternalSubset);
    ASSERT_EQ(external.Entities.size(), 4);
    EXPECT_TRUE(external.Entities[0].Parameter);
    EXPECT_EQ(external.Entities[0].Name, QStringLiteral("inner"));
    EXPECT_TRUE(external.Entities[1].External);
    EXPECT_TRUE(external.Entities[2].External);
    EXPECT_FALSE(external.Entities[3].External);
    EXPECT_EQ(external.Entities[3].Name, QStringLiteral("last"));

    TXmlDocument none;
    none.LoadFromBytes("<resources/>");
    EXPECT_FALSE(none.DocType().Present);
}

TEST(AndroidEntities, ReferencesStayReferencesThroughAnEditAndASave)
{
    const QString fixture = TestSupport::Fixture(QStringLiteral("android/entity-references-in-doctype.xml"));
    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, fixture, &result);
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();
    EXPECT_EQ(General(doc, QStringLiteral("title")), QStringLiteral("&app; Settings"));
    EXPECT_EQ(General(doc, QStringLiteral("about")), QStringLiteral("About &app; at &site;"));
    EXPECT_EQ(General(doc, QStringLiteral("literal")), QStringLiteral("Type &amp;app; for the name"));
    EXPECT_EQ(General(doc, QStringLiteral("quoted")), QStringLiteral("&app;  keeps two spaces"));
    // The document itself carries the names (undo copies and recovery files
    // are copies of it).
    EXPECT_EQ(doc.ReadString(AndroidResources::MetaSection, QStringLiteral("entities"), {}),
              QStringLiteral("app\tsite"));

    // The translator edits every string; each is written anew.
    for (const char *key : {"title", "about", "literal", "quoted"}) {
        const QString name = QString::fromLatin1(key);
        doc.WriteString(QStringLiteral("General"), name, QStringLiteral("Neu ") + General(doc, name));
    }
    const QByteArray saved = ExportBytes(doc);
    EXPECT_TRUE(saved.contains("<!DOCTYPE resources [")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<!ENTITY app \"Termux\">")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(">Neu &app; Settings<")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(">Neu About &app; at &site;<")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\\&amp;app; Settings")) << saved.toStdString();

    TBRKIniFile again;
    const TAndroidImportResult reread = ImportBytes(again, saved);
    EXPECT_TRUE(reread.Losses.isEmpty()) << reread.Losses.join(u'\n').toStdString();
    EXPECT_EQ(General(again, QStringLiteral("title")), QStringLiteral("Neu &app; Settings"));
    EXPECT_EQ(General(again, QStringLiteral("about")), QStringLiteral("Neu About &app; at &site;"));
    EXPECT_EQ(General(again, QStringLiteral("literal")), QStringLiteral("Neu Type &amp;app; for the name"));
    EXPECT_EQ(General(again, QStringLiteral("quoted")), QStringLiteral("Neu &app;  keeps two spaces"));
}

struct TEntityText {
    const char *Xml;   // the string's content, in a file that declares "app"
    const char *Value; // the editor's value
};

TEST(AndroidEntities, ReferenceAndLiteralTellApart)
{
    const TEntityText cases[] = {
        {"&app;", "&app;"},
        {"&amp;app;", "&amp;app;"},
        {"\\&amp;app;", "&amp;app;"},
        {"&#38;app;", "&amp;app;"},
        {"&app;&app;", "&app;&app;"},
        {"<b>&app;</b> Pro", "<b>&app;</b> Pro"},
        {"&apple; &app", "&apple; &app"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
    };
    for (const TEntityText &c : cases) {
        TBRKIniFile doc;
        ImportBytes(doc, kDocType + "<resources><string name=\"s\">" + c.Xml + "</string></resources>");
        const QString value = General(doc, QStringLiteral("s"));
        EXPECT_EQ(value.toStdString(), std::string(c.Value)) << c.Xml;
        // Written anew and read again, the value is what it was.
        doc.WriteString(QStringLiteral("General"), QStringLiteral("s"), QStringLiteral("Neu ") + value);
        TBRKIniFile again;
        ImportBytes(again, ExportBytes(doc));
        EXPECT_EQ(General(again, QStringLiteral("s")).toStdString(), "Neu " + std::string(c.Value)) << c.Xml;
    }
}

TEST(AndroidEntities, WithoutADeclarationAnAmpersandNameIsText)
{
    // The same text in a file without DOCTYPE: no reference, so a save
    // writes it as text Android shows as it stands.
    TBRKIniFile doc;
    ImportBytes(doc, "<resources><string name=\"s\">Tom &amp;app; Jerry</string></resources>");
    EXPECT_EQ(General(doc, QStringLiteral("s")), QStringLiteral("Tom &app; Jerry"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("s"), QStringLiteral("Neu &app;"));
    EXPECT_TRUE(ExportBytes(doc).contains(">Neu \\&amp;app;<"));
}

TEST(AndroidEntities, WhatCannotBeReadIsReportedAndNeverFetched)
{
    TBRKIniFile doc;
    const TAndroidImportResult result =
        ImportBytes(doc, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<!DOCTYPE resources SYSTEM \"file:///etc/strings.dtd\" [\n"
                         "  <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
                         "  <!ENTITY % inner \"x\">\n"
                         "]>\n"
                         "<resources>\n"
                         "  <string name=\"outside\">&ext; here</string>\n"
                         "  <string name=\"undeclared\">Hello &nope; there</string>\n"
                         "  <string name=\"plain\">Plain</string>\n"
                         "</resources>\n");
    const QString losses = result.Losses.join(u'\n');
    EXPECT_TRUE(losses.contains(QStringLiteral("DTD outside the file"))) << losses.toStdString();
    EXPECT_TRUE(losses.contains(QStringLiteral("\"ext\" is declared outside the file")))
        << losses.toStdString();
    EXPECT_TRUE(losses.contains(QStringLiteral("\"inner\""))) << losses.toStdString();
    EXPECT_TRUE(losses.contains(QStringLiteral("\"undeclared\" refers to the entity \"&nope;\"")))
        << losses.toStdString();
    EXPECT_FALSE(losses.contains(QStringLiteral("\"plain\""))) << losses.toStdString();
    // The external entity stays a reference (written back as it stood); the
    // undeclared name is text.
    EXPECT_EQ(General(doc, QStringLiteral("outside")), QStringLiteral("&ext; here"));
    EXPECT_EQ(General(doc, QStringLiteral("undeclared")), QStringLiteral("Hello &nope; there"));
    EXPECT_EQ(General(doc, QStringLiteral("plain")), QStringLiteral("Plain"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("outside"), QStringLiteral("&ext; hier"));
    EXPECT_TRUE(ExportBytes(doc).contains(">&ext; hier<"));
}

} // namespace

struct TNonCharacterCase {
    const char16_t *Value;   // the editor's value
    const char16_t *Written; // between the tags of the save
    const char16_t *ReadBack;
};

// The references to declared entities are told from the text around them by
// where they stand, not by a character set aside: a value may hold any
// character, the non-characters XML cannot carry among them, which are written
// as the editor's \uXXXX and read back as that.
TEST(AndroidEntities, NonCharactersAreWrittenAsEscapesBesideReferences)
{
    const TNonCharacterCase cases[] = {
        {u"<\uFFFF\uFFFF", u"&lt;\\uFFFF\\uFFFF", u"&lt;\\uFFFF\\uFFFF"},
        {u"a\uFFFFapp\uFFFFb", u"a\\uFFFFapp\\uFFFFb", u"a\\uFFFFapp\\uFFFFb"},
        {u"\uFFFF", u"\\uFFFF", u"\\uFFFF"},
        {u"x\uFFFEy", u"x\\uFFFEy", u"x\\uFFFEy"},
        {u"\uFDD0 \uFDEF", u"\\uFDD0 \\uFDEF", u"\\uFDD0 \\uFDEF"},
        {u"\\uFFFF&app;\\uFFFF", u"\\uFFFF&app;\\uFFFF", u"\\uFFFF&app;\\uFFFF"},
        {u"&app;\uFFFF&app;", u"&app;\\uFFFF&app;", u"&app;\\uFFFF&app;"},
        {u"<b>\uFFFF&app;</b>", u"<b>\\uFFFF&app;</b>", u"<b>\\uFFFF&app;</b>"},
    };
    for (const TNonCharacterCase &c : cases) {
        const QString value = QString::fromUtf16(c.Value);
        TBRKIniFile doc;
        ImportBytes(doc, kDocType + "<resources><string name=\"s\">x</string></resources>");
        doc.WriteString(QStringLiteral("General"), QStringLiteral("s"), value);
        const QByteArray saved = ExportBytes(doc);
        EXPECT_TRUE(
            saved.contains("<string name=\"s\">" + QString::fromUtf16(c.Written).toUtf8() + "</string>"))
            << saved.toStdString();
        TBRKIniFile again;
        const TAndroidImportResult result = ImportBytes(again, saved);
        EXPECT_FALSE(result.XmlError) << saved.toStdString();
        EXPECT_EQ(General(again, QStringLiteral("s")), QString::fromUtf16(c.ReadBack)) << saved.toStdString();
    }
}
