// Nesting a million levels deep: every XML reader of the program walks its
// tree with a stack of its own, so a hostile file costs memory in proportion
// to its size, never call stack. Each input is made here, at test time.
#include "TestSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXliff.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

constexpr int kDepth = 1000000;

// `depth` times `open`, then `inner`, then `depth` times `close`.
QByteArray Nested(QByteArrayView open, QByteArrayView inner, QByteArrayView close, int depth = kDepth)
{
    QByteArray xml;
    xml.reserve((open.size() + close.size()) * depth + inner.size());
    for (int i = 0; i < depth; ++i)
        xml.append(open);
    xml.append(inner);
    for (int i = 0; i < depth; ++i)
        xml.append(close);
    return xml;
}

QByteArray XliffDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
           "<file original=\"deep.lng\" source-language=\"en\" datatype=\"plaintext\"><body>\n" +
           body + "\n</body></file></xliff>\n";
}

QByteArray Unit(const QByteArray &id, const QByteArray &target)
{
    return "<trans-unit id=\"" + id + "\"><source>x</source><target>" + target + "</target></trans-unit>";
}

// The XLIFF reader: units deep in groups, text deep in inline elements, and a
// file whose deep nesting never closes.
TEST(DeepNesting, XliffGroupsAndInlineElements)
{
    const struct {
        const char *Name;
        QByteArray Body;
        QStringList Units; // resname-less units: id=target, in document order
        const char *Error; // instead of units
    } cases[] = {
        {"groups",
         Unit("first", "A") + Nested("<group>", Unit("deepest", "B"), "</group>") + Unit("last", "C"),
         {"first=A", "deepest=B", "last=C"},
         nullptr},
        {"inline g",
         Unit("g", "a" + Nested("<g id=\"1\">", "deep", "</g>") + "z") + Unit("next", "N"),
         {"g=adeepz", "next=N"},
         nullptr},
        {"inline mrk with text on every level",
         Unit("m", Nested("<mrk mtype=\"x\">-", "|", "-</mrk>", 1000)),
         {"m=" + QString(1000, u'-') + u'|' + QString(1000, u'-')},
         nullptr},
        {"unclosed groups", Nested("<group>\n", Unit("u", "U"), "", kDepth), {}, ":1000005:"},
    };
    // 2.0: units deep in groups, text deep in <pc> spans.
    const QByteArray deep2 =
        "<?xml version=\"1.0\"?>\n<xliff version=\"2.0\" "
        "xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" srcLang=\"en\"><file id=\"f\">" +
        Nested("<group id=\"g\">",
               "<unit id=\"u\"><segment><source>x</source><target>a" +
                   Nested("<pc id=\"p\">", "deep", "</pc>") + "z</target></segment></unit>",
               "</group>") +
        "</file></xliff>";
    TempDir dir;
    const QString file = dir.File(QStringLiteral("deep.xlf"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, XliffDocument(c.Body));
        QStringList units;
        try {
            for (const TXliffUnit &unit : TXliffFormat::Read(file).Units)
                units.append(unit.Id + u'=' + unit.Target);
            EXPECT_FALSE(c.Error) << "no error";
        } catch (const EBRKError &e) {
            ASSERT_TRUE(c.Error) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(file + QString::fromLatin1(c.Error)))
                << e.Message().toStdString();
        }
        EXPECT_EQ(units, c.Units);
    }
    WriteBytes(file, deep2);
    const TXliffFile read = TXliffFormat::Read(file);
    ASSERT_EQ(read.Units.size(), 1);
    EXPECT_EQ(read.Units[0].Target, u"adeepz");
    EXPECT_EQ(read.Units[0].TargetContent.size(), 2 * kDepth + 3);
}

// Through the model's import, as the window and the command line run it: the
// deep unit's translation arrives in the entry.
TEST(DeepNesting, XliffImportOfADeepUnit)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("deep.xlf"));
    WriteBytes(
        file, XliffDocument(Nested("<group>", Unit("Common\\OK", "<mrk mtype=\"x\">Gut</mrk>"), "</group>")));
    TBRKIniFile templateDoc;
    templateDoc.SetSectionText(u"Common", u"OK=OK");
    TBRKIniFile localization;
    const TXliffImportResult result = ImportXliff(localization, templateDoc, file);
    EXPECT_EQ(result.Imported, 1);
    EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), u"Gut");
}

// The Android format reads, saves and reads again a string whose inline
// markup nests a million levels and a resource it keeps as raw XML.
TEST(DeepNesting, AndroidInlineMarkupAndRawResourceSurviveASave)
{
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    const QByteArray markup = Nested("<b>", "deep", "</b>");
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                           "<string name=\"styled\">x" +
                           markup + "y</string>\n<integer-array name=\"raw\">" +
                           Nested("<item>", "7", "</item>") +
                           "</integer-array>\n<string name=\"after\">also kept</string>\n</resources>\n";
    TBRKIniFile doc;
    {
        TAndroidImportResult result;
        TBRKMemoryStream stream(xml);
        android->Import(doc, stream, &result);
        ASSERT_FALSE(result.XmlError) << result.ErrorDescription.toStdString();
    }
    const QString styled = doc.ReadString(u"General", u"styled", {});
    EXPECT_EQ(styled, u'x' + QString::fromLatin1(markup) + u'y');
    EXPECT_EQ(doc.ReadString(u"General", u"after", {}), u"also kept");
    QString raw;
    ASSERT_TRUE(doc.ReadValue(AndroidResources::MetaSection, u"raw:00001", raw));

    TBRKMemoryStream saved;
    android->Export(doc, saved);
    TBRKIniFile again;
    TAndroidImportResult result;
    TBRKMemoryStream reread(saved.Bytes());
    android->Import(again, reread, &result);
    ASSERT_FALSE(result.XmlError) << result.ErrorDescription.toStdString();
    EXPECT_EQ(again.ReadString(u"General", u"styled", {}), styled);
    EXPECT_EQ(again.ReadString(u"General", u"after", {}), u"also kept");
    EXPECT_EQ(again.ReadString(AndroidResources::MetaSection, u"raw:00001", {}), raw);
}

} // namespace
