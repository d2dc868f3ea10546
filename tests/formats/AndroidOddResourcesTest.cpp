// Android resources that are unusual but real: an attribute the document's
// key cannot hold refuses that resource alone; values that read as resource
// references stay references through a save, texts that merely start with
// "@" or "?" stay texts; empty plural and array items stay as the file had
// them.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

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

TEST(AndroidOddAttributes, AProductTheKeyCannotHoldRefusesThatResourceOnly)
{
    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, TestSupport::Fixture(QStringLiteral("android/product-attribute-with-equals.xml")),
                      &result);
    ASSERT_EQ(result.RefusedEntries.size(), 2) << result.RefusedEntries.join(u'\n').toStdString();
    EXPECT_TRUE(result.RefusedEntries[0].contains(QStringLiteral("\"title\" with product \"a=b\"")));
    EXPECT_TRUE(result.RefusedEntries[1].contains(QStringLiteral("\"files\"")));
    // Every other resource comes in, the one of the same name too.
    EXPECT_EQ(General(doc, QStringLiteral("before")), QStringLiteral("Before"));
    EXPECT_EQ(General(doc, QStringLiteral("title")), QStringLiteral("Plain title"));
    EXPECT_EQ(General(doc, QStringLiteral("after{tablet}")), QStringLiteral("After on tablets"));
    EXPECT_EQ(General(doc, QStringLiteral("files[one]")), QStringLiteral("<missing>"));

    // The refused resources stay in the file when another string is edited.
    doc.WriteString(QStringLiteral("General"), QStringLiteral("before"), QStringLiteral("Vorher"));
    const QByteArray saved = ExportBytes(doc);
    EXPECT_TRUE(saved.contains("<string name=\"title\" product=\"a=b\">Odd product</string>"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("<item quantity=\"other\">%d files</item>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(">Vorher<")) << saved.toStdString();
}

// An attribute is found by its whole name, in either quoting; translatable
// is false only where the file says "false".
TEST(AndroidOddAttributes, AttributesAreFoundByTheirWholeName)
{
    TBRKIniFile doc;
    ImportBytes(doc, "<resources xmlns:tools=\"http://schemas.android.com/tools\">\n"
                     "  <string name=\"a\" tools:translatable=\"false\" tools:product=\"tablet\">A</string>\n"
                     "  <string name=\"b\" translatable=\"true\">B</string>\n"
                     "  <string name=\"c\" translatable='false'>C</string>\n"
                     "  <string name=\"d\" formatted=\"false\" translatable=\"false\">D</string>\n"
                     "</resources>\n");
    EXPECT_EQ(AndroidResources::Attribute(doc, u"a", u"product"), QString());
    EXPECT_EQ(AndroidResources::Attribute(doc, u"a", u"tools:product"), QStringLiteral("tablet"));
    EXPECT_TRUE(AndroidResources::IsTranslatable(doc, u"a"));
    EXPECT_TRUE(AndroidResources::IsTranslatable(doc, u"b"));
    EXPECT_FALSE(AndroidResources::IsTranslatable(doc, u"c"));
    EXPECT_FALSE(AndroidResources::IsTranslatable(doc, u"d"));
    EXPECT_EQ(AndroidResources::Attribute(doc, u"d", u"formatted"), QStringLiteral("false"));
}

struct TReferenceCase {
    const char *Name;
    const char *Value; // the editor's value read from the fixture
    bool IsReference;  // the value stands for a reference, not for text
};

TEST(AndroidReferences, ReferencesAndTextsSurviveImportExportImport)
{
    const TReferenceCase cases[] = {
        {"ref_string", "@string/app_name", true},
        {"ref_spaced", "@string/app_name", true},
        {"ref_attr", "?attr/colorPrimary", true},
        {"ref_android_attr", "?android:attr/textColorPrimary", true},
        {"ref_private", "@*android:string/ok", true},
        {"ref_android", "@android:string/ok", true},
        {"ref_null", "@null", true},
        {"text_escaped", "\\@string/app_name", false},
        {"text_at_word", "\\@home", false},
        {"text_quoted", "\\@string/app_name", false},
        {"text_question", "\\?", false},
        {"text_escaped_question", "\\?attr/colorPrimary", false},
    };
    TBRKIniFile doc;
    const TAndroidImportResult result =
        ImportBytes(doc, TestSupport::ReadBytes(TestSupport::Fixture(
                             QStringLiteral("android/aapt2/references-and-at-texts.xml"))));
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();

    // Written anew by a document made in the editor, then read again.
    TBRKIniFile fresh;
    for (const TReferenceCase &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(General(doc, name).toStdString(), std::string(c.Value)) << c.Name;
        fresh.WriteString(QStringLiteral("General"), name, General(doc, name));
    }
    const QByteArray saved = ExportBytes(fresh);
    TBRKIniFile again;
    ImportBytes(again, saved);
    for (const TReferenceCase &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(General(again, name).toStdString(), std::string(c.Value)) << c.Name << "\n"
                                                                            << saved.toStdString();
        // A reference is written as it is, a text with its "@" or "?" escaped.
        const QByteArray written = QByteArray(">") + (c.IsReference ? "" : "\\") +
                                   (c.IsReference ? c.Value : c.Value + 1) + "</string>";
        EXPECT_TRUE(saved.contains(written)) << c.Name << "\n" << saved.toStdString();
    }
    EXPECT_EQ(AndroidResources::ShownText(General(again, QStringLiteral("text_at_word"))),
              QStringLiteral("@home"));
}

TEST(AndroidEmptyItems, EmptyPluralAndArrayItemsStayAsTheFileHadThem)
{
    TBRKIniFile doc;
    Android()->Import(doc, TestSupport::Fixture(QStringLiteral("android/empty-plural-and-array-items.xml")));
    EXPECT_EQ(General(doc, QStringLiteral("songs[many]")), QString());
    EXPECT_EQ(General(doc, QStringLiteral("planets[03]")), QString());

    // Edited next to the empty items, both resources are written anew.
    doc.WriteString(QStringLiteral("General"), QStringLiteral("songs[one]"), QStringLiteral("%d Lied"));
    doc.WriteString(QStringLiteral("General"), QStringLiteral("planets[00]"), QStringLiteral("Merkur"));
    const QByteArray saved = ExportBytes(doc);
    TBRKIniFile again;
    ImportBytes(again, saved);
    for (const char *key :
         {"songs[many]", "nothing_yet[one]", "nothing_yet[other]", "planets[01]", "planets[03]"})
        EXPECT_EQ(General(again, QString::fromLatin1(key)), QString()) << key << "\n" << saved.toStdString();
    EXPECT_EQ(General(again, QStringLiteral("songs[one]")), QStringLiteral("%d Lied"));
    EXPECT_EQ(General(again, QStringLiteral("songs[other]")), QStringLiteral("%d songs"));
    EXPECT_EQ(General(again, QStringLiteral("planets[02]")), QStringLiteral("Earth"));

    // A document whose items are empty without the file having had them so
    // (not translated yet) writes none of them.
    TBRKIniFile fresh;
    fresh.WriteString(QStringLiteral("General"), QStringLiteral("songs[one]"), QStringLiteral("%d Lied"));
    fresh.WriteString(QStringLiteral("General"), QStringLiteral("songs[many]"), QString());
    fresh.WriteString(QStringLiteral("General"), QStringLiteral("later[other]"), QString());
    const QByteArray layout = ExportBytes(fresh);
    EXPECT_FALSE(layout.contains("many")) << layout.toStdString();
    EXPECT_FALSE(layout.contains("later")) << layout.toStdString();

    // The file's empty items are written anew from what the document keeps
    // of them, also for a plural that holds nothing else.
    TBRKIniFile kept;
    kept.WriteString(AndroidResources::MetaSection, QStringLiteral("format"), QStringLiteral("android"));
    kept.WriteString(QStringLiteral("General"), QStringLiteral("songs[one]"), QStringLiteral("%d Lied"));
    kept.WriteString(QStringLiteral("General"), QStringLiteral("songs[many]"), QString());
    kept.WriteString(AndroidResources::MetaSection, QStringLiteral("empty:songs[many]"), QString());
    kept.WriteString(QStringLiteral("General"), QStringLiteral("later[other]"), QString());
    kept.WriteString(AndroidResources::MetaSection, QStringLiteral("empty:later[other]"), QString());
    const QByteArray written = ExportBytes(kept);
    EXPECT_TRUE(written.contains("<item quantity=\"many\"></item>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<plurals name=\"later\">")) << written.toStdString();
    EXPECT_TRUE(written.contains("<item quantity=\"other\"></item>")) << written.toStdString();
}

} // namespace

struct TTwiceNamedCase {
    const char *Resources; // inside <resources>, another app's file
    const char *Key;
    const char *Value;
    bool Empty; // kept as an empty resource
};

// Of two resources of one name only the last is kept, and so is only its
// emptiness: an earlier empty one marks nothing, an earlier full one does not
// hide that the last is empty; the save and a reopen keep what was kept.
TEST(AndroidEmptyItems, TheLastOfTwoResourcesOfOneNameDecidesWhetherItIsEmpty)
{
    const TTwiceNamedCase cases[] = {
        {"<string name=\"s\"></string><string name=\"s\">x</string>", "s", "x", false},
        {"<string name=\"s\">   </string><string name=\"S\">x</string>", "S", "x", false},
        {"<string name=\"s\">x</string><string name=\"s\"/>", "s", "", true},
        {"<string name=\"s\"/><string name=\"t\">y</string><string name=\"s\"/>", "s", "", true},
        {"<plurals name=\"p\"><item quantity=\"one\"/></plurals>"
         "<plurals name=\"p\"><item quantity=\"one\">x</item></plurals>",
         "p[one]", "x", false},
        {"<string-array name=\"a\"><item>x</item></string-array>"
         "<string-array name=\"a\"><item/></string-array>",
         "a[00]", "", true},
    };
    for (const TTwiceNamedCase &c : cases) {
        const QByteArray file = QByteArray("<resources>") + c.Resources + "</resources>";
        const QString key = QString::fromUtf8(c.Key);
        TBRKIniFile doc;
        ImportBytes(doc, file);
        TBRKIniFile again;
        ImportBytes(again, ExportBytes(doc));
        for (TBRKIniFile *read : {&doc, &again}) {
            EXPECT_EQ(General(*read, key), QString::fromUtf8(c.Value)) << c.Resources;
            EXPECT_EQ(read->ExistsKey(AndroidResources::MetaSection, QStringLiteral("empty:") + key), c.Empty)
                << c.Resources;
        }
    }
}

// A file the save cannot copy (not UTF-8) is written anew in its own order.
// Of a resource named twice only the last text is kept, in the document's
// line of the first: the save writes it once, where the first stood, and so
// does the save of its reopening.
TEST(AndroidEmptyItems, AResourceNamedTwiceIsWrittenOnceWhereTheFirstOneStood)
{
    struct TCase {
        const char *Resources; // inside <resources>, out of the layout's order
        const char *Expected;  // the names as the save writes them, in order
    };
    const TCase cases[] = {
        {"<string name=\"b\">x</string><string name=\"a_k\">  </string><string name=\"a_e\">e</string>"
         "<string name=\"a_K\">y</string>",
         "b a_K a_e"},
        {"<string name=\"z\">1</string><string name=\"z\">2</string><string name=\"a\">3</string>", "z a"},
        {"<string name=\"z\">1</string><string name=\"a\">3</string><string name=\"Z\">2</string>", "Z a"},
        // The empty line before the place left out goes with it.
        {"<string name=\"z\">1</string>\n\n<string name=\"a\">3</string>\n\n<string name=\"z\">2</string>",
         "z a"},
        {"<string name=\"z\">1</string>\n\n<string name=\"z\">2</string>\n\n<string name=\"a\">3</string>",
         "z a"},
        // Two plurals of one name whose items differ are one resource named twice.
        {"<plurals name=\"z\"><item quantity=\"other\">1</item></plurals><string name=\"a\">3</string>"
         "<plurals name=\"z\"><item quantity=\"one\">2</item></plurals>",
         "z a"},
        // Only the second place is out of the layout's order: the file is in it.
        {"<string name=\"a\">1</string><string name=\"b\">2</string><string name=\"A\">3</string>", "A b"},
        {"<plurals name=\"z\"><item quantity=\"one\">1</item></plurals><string name=\"a\">3</string>"
         "<plurals name=\"z\"><item quantity=\"one\">2</item></plurals>",
         "z a"},
    };
    for (const TCase &c : cases) {
        const QByteArray file = QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resources>") +
                                c.Resources + "</resources>";
        TBRKIniFile doc;
        ImportBytes(doc, file);
        const QByteArray saved = ExportBytes(doc);
        QStringList names;
        for (qsizetype at = saved.indexOf(" name=\""); at >= 0; at = saved.indexOf(" name=\"", at + 1)) {
            const qsizetype start = at + 7;
            names.append(QString::fromUtf8(saved.mid(start, saved.indexOf('"', start) - start)));
        }
        EXPECT_EQ(names.join(u' '), QString::fromUtf8(c.Expected)) << saved.toStdString();
        TBRKIniFile again;
        ImportBytes(again, saved);
        EXPECT_EQ(ExportBytes(again), saved) << c.Resources;
        // The order the reopen keeps is the one the first read kept.
        EXPECT_EQ(again.ReadString(AndroidResources::MetaSection, QStringLiteral("order"), QString()),
                  doc.ReadString(AndroidResources::MetaSection, QStringLiteral("order"), QString()))
            << c.Resources;
    }
}

// Of a resource named twice the last one is kept with its own note and
// attributes; the earlier one's stay neither in the document nor in a save.
TEST(AndroidEmptyItems, TheLastOfTwoResourcesOfOneNameKeepsOnlyItsOwnNoteAndAttributes)
{
    struct TCase {
        const char *Resources;
        const char *Note;       // of "s" after the read
        const char *Attributes; // of "s" after the read
    };
    const TCase cases[] = {
        {"<!-- first -->\n<string name=\"S\" translatable=\"false\">1</string>\n<string "
         "name=\"s\">2</string>",
         "", ""},
        {"<!-- first -->\n<string name=\"s\">1</string>\n<!-- last -->\n<string name=\"s\">2</string>",
         "last", ""},
        {"<string name=\"s\" translatable=\"false\">1</string>\n<string name=\"s\" "
         "formatted=\"false\">2</string>",
         "", " formatted=\"false\""},
        {"<!-- first -->\n<plurals name=\"s\"><item quantity=\"one\">1</item></plurals>\n"
         "<plurals name=\"s\"><item quantity=\"one\">2</item></plurals>",
         "", ""},
    };
    for (const TCase &c : cases) {
        const QByteArray file = QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resources>\n") +
                                c.Resources + "\n</resources>\n";
        TBRKIniFile doc;
        ImportBytes(doc, file);
        TBRKIniFile again;
        ImportBytes(again, ExportBytes(doc));
        for (TBRKIniFile *read : {&doc, &again}) {
            EXPECT_EQ(read->ReadString(AndroidResources::MetaSection, QStringLiteral("note:s"), QString()),
                      QString::fromUtf8(c.Note))
                << c.Resources;
            EXPECT_EQ(read->ReadString(AndroidResources::MetaSection, QStringLiteral("attr:s"), QString()),
                      QString::fromUtf8(c.Attributes))
                << c.Resources;
        }
    }
}
