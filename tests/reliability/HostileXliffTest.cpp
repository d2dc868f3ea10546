// XLIFF files made to do harm, in both versions the import reads: entities
// that would read other files or expand a billionfold, nesting that never
// closes, text that is no UTF-8, attributes of many megabytes. Each is a
// clear error (or, where nothing is at stake, a file that names no entry),
// and the localization keeps what it had. Every input is made here.
#include "../model/TableRowSupport.h"
#include "TestSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace TestSupport;
using namespace Qt::StringLiterals;

namespace {

// A document of either version whose one unit for Common\OK has `target`,
// after `doctype`.
QByteArray Document(bool version2, const QByteArray &doctype, const QByteArray &target,
                    const QByteArray &name = "Common\\OK")
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n";
    if (version2)
        return head +
               "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" srcLang=\"en\">\n"
               "<file id=\"f\"><unit id=\"u\" name=\"" +
               name + "\"><segment state=\"translated\"><source>OK</source><target>" + target +
               "</target></segment></unit></file></xliff>\n";
    return head +
           "<xliff version=\"1.2\"><file source-language=\"en\"><body>\n<trans-unit id=\"u\" resname=\"" +
           name + "\"><source>OK</source><target>" + target +
           "</target></trans-unit></body></file></xliff>\n";
}

QByteArray Laughs()
{
    QByteArray doctype = "<!DOCTYPE xliff [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        doctype += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doctype += "&l" + QByteArray::number(i - 1) + ';';
        doctype += "\">";
    }
    return doctype + "]>";
}

TEST(HostileXliff, EveryAttackIsAClearErrorAndChangesNothing)
{
    const QByteArray deep = QByteArray("<mrk mtype=\"x\">").repeated(1000000);
    const QByteArray deep2 = QByteArray("<pc id=\"p\">").repeated(1000000);
    const QByteArray huge(16 * 1024 * 1024, 'A');
    const struct {
        const char *Name;
        bool Version2;
        QByteArray Doctype;
        QByteArray Target;
        QByteArray UnitName;
        QString Error; // in the message; empty: it reads and names no entry
    } cases[] = {
        {"an external entity (XXE)", false, "<!DOCTYPE xliff [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>",
         "[&x;]", "Common\\OK", u"the entity &x; is not read"_s},
        {"an external entity (XXE), 2.0", true,
         "<!DOCTYPE xliff [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>", "[&x;]", "Common\\OK",
         u"the entity &x; is not read"_s},
        {"an entity fetched from the network", true,
         "<!DOCTYPE xliff [<!ENTITY x SYSTEM \"http://example.invalid/x\">]>", "&x;", "Common\\OK",
         u"the entity &x; is not read"_s},
        {"an external parameter entity in the name", false,
         "<!DOCTYPE xliff [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>", "Gut", "&p;",
         u"the entity &p; is not read"_s},
        {"billion laughs", false, Laughs(), "&l9;", "Common\\OK", u"the entity &l9; is not read"_s},
        {"billion laughs, 2.0", true, Laughs(), "&l9;", "Common\\OK", u"the entity &l9; is not read"_s},
        {"nesting that never closes", false, {}, deep, "Common\\OK", u"not well-formed XML"_s},
        {"nesting that never closes, 2.0", true, {}, deep2, "Common\\OK", u"not well-formed XML"_s},
        {"invalid UTF-8",
         false,
         {},
         "Gut \xff\xfe",
         "Common\\OK",
         u"the text is not valid UTF-8 (byte 0xff)"_s},
        {"invalid UTF-8, 2.0",
         true,
         {},
         "Gut \xc0\xaf",
         "Common\\OK",
         u"the text is not valid UTF-8 (byte 0xc0)"_s},
        {"a huge code point", true, {}, "<cp hex=\"" + huge + "\"/>", "Common\\OK", u"names no character"_s},
        {"a huge unit name", false, {}, "Gut", huge, {}},
        {"a huge unit name, 2.0", true, {}, "Gut", huge, {}},
        {"a name of a million escapes, and two million that are none",
         false,
         {},
         "Gut",
         QByteArray("&amp;#x").repeated(2000000) + QByteArray("&amp;#x7;").repeated(1000000),
         {}},
    };
    TempDir dir;
    const QString file = dir.File(QStringLiteral("hostile.xlf"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, Document(c.Version2, c.Doctype, c.Target, c.UnitName));
        TBRKIniFile templateDoc;
        templateDoc.SetSectionText(u"Common", u"OK=OK");
        TBRKIniFile localization;
        localization.SetSectionText(u"Common", u"OK=Okay");
        try {
            const TXliffImportResult result = ImportXliff(localization, templateDoc, file);
            EXPECT_TRUE(c.Error.isEmpty()) << "imported without an error";
            EXPECT_EQ(result.Imported, 0);
            EXPECT_EQ(result.NotInTemplate, 1);
        } catch (const EBRKError &e) {
            ASSERT_FALSE(c.Error.isEmpty()) << e.Message().left(300).toStdString();
            EXPECT_TRUE(e.Message().startsWith(file + u':')) << e.Message().left(300).toStdString();
            EXPECT_TRUE(e.Message().contains(c.Error)) << e.Message().left(300).toStdString();
            EXPECT_LT(e.Message().size(), 4000);
        }
        EXPECT_EQ(localization.ReadString(u"Common", u"OK", {}), u"Okay");
    }
}

// A value made of a hundred thousand codes of every kind, some never closed,
// goes out and comes back whole in both versions.
TEST(HostileXliff, AValueOfManyCodesGoesOutAndComesBack)
{
    QString value;
    for (int i = 0; i < 20000; ++i)
        value += QStringLiteral("<xliff:g>%1$s <b>x<i>%2$d</b>\\n<a<u>&app; \\<q>").arg(i);
    std::vector<TLangEditorTableRow> rows = {TestSupport::Row(u"General", u"many", u"x", u"", vsValid)};
    rows[0].TranslatedValue = value;
    TempDir dir;
    QDir().mkpath(dir.File(QStringLiteral("values")));
    const QString templateFile = dir.File(QStringLiteral("values/strings.xml"));
    WriteBytes(templateFile, "<resources>\n  <string name=\"many\">x</string>\n</resources>\n");
    TBRKIniFile templateDoc;
    TLocalizationFormatAndroid::Instance()->Import(templateDoc, templateFile);
    for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
        TXliffExportInfo info;
        info.SourceLanguage = u"en"_s;
        info.Syntax = TValueSyntax::Android;
        info.Version = version;
        const QString file = dir.File(QStringLiteral("many.xlf"));
        ASSERT_EQ(ExportXliff(rows, TXliffSelection::AllEntries, info, file), 1);
        TBRKIniFile localization;
        ASSERT_EQ(ImportXliff(localization, templateDoc, file).Imported, 1);
        EXPECT_TRUE(localization.ReadString(u"General", u"many", {}) == value);
    }
}

} // namespace
