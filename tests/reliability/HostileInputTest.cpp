// Hostile and broken files. Each case has a defined outcome - an error, or a
// documented partial read - and none may crash or hang the editor. Large
// inputs are made at test time in a temporary folder.
#include "TestSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.CSV.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>

#include <algorithm>

#include <unistd.h>

using namespace TestSupport;

namespace {

const TLocalizationFormat *Lng()
{
    return TLocalizationFormatWindows::Instance();
}
const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

// A complete 1x1 PNG: signature, IHDR, IDAT and IEND chunks.
const QByteArray kPng =
    QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
                        "0000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082");

TEST(HostileLng, TwoHundredMegabyteSingleLineIsReadAsOneLine)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("single line.lng"));
    const qsizetype length = 200 * 1024 * 1024;
    {
        QByteArray bytes("[File]\r\nName=");
        bytes.append(QByteArray(length, 'x'));
        WriteBytes(file, bytes);
    }
    TLangIniFile doc;
    Lng()->Import(doc, file);
    ASSERT_EQ(doc.SectionCount(), 1);
    QString value;
    ASSERT_TRUE(doc.ReadValue(u"File", u"Name", value));
    EXPECT_EQ(value.size(), length);
    EXPECT_TRUE(Lng()->IsInfoIncomplete(doc));
}

TEST(HostileLng, LineWithoutHeaderOfTwoHundredMegabytesLoadsNothing)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("no header.lng"));
    WriteBytes(file, QByteArray(200 * 1024 * 1024, 'y'));
    TLangIniFile doc;
    Lng()->Import(doc, file);
    EXPECT_TRUE(doc.IsEmpty());
}

// Not a language file at all: NUL bytes, a picture renamed, random binary.
// Without a header line nothing is loaded; the information is incomplete and
// the templates show no key of it.
TEST(HostileLng, BinaryFilesLoadAsEmptyDocuments)
{
    TempDir dir;
    QByteArray random(1 << 20, '\0');
    quint32 state = 12345;
    for (char &c : random) {
        state = state * 1103515245u + 12345u;
        c = char((state >> 16) & 0xFF);
        if (c == '[' || c == '\n' || c == '\r')
            c = 'z';
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"nul bytes.lng", QByteArray(4 << 20, '\0')},
        {"picture.lng", kPng},
        {"random binary.lng", random},
        {"utf-16 nul.lng", QByteArray("\xFF\xFE", 2) + QByteArray(1 << 20, '\0')},
    };
    for (const auto &c : cases) {
        const QString file = dir.File(QString::fromUtf8(c.name));
        WriteBytes(file, c.bytes);
        TLangIniFile doc;
        Lng()->Import(doc, file);
        EXPECT_TRUE(doc.IsEmpty()) << c.name;
        EXPECT_TRUE(Lng()->IsInfoIncomplete(doc)) << c.name;
        EXPECT_EQ(TLangTemplateRepository::GetFileKeys(file)->Count(), 0) << c.name;
    }
}

TEST(HostileLng, PictureRenamedToXmlImportsNothing)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("picture.xml"));
    WriteBytes(file, kPng);
    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, file, &result);
    EXPECT_TRUE(result.FileRead);
    EXPECT_FALSE(result.ResourcesFound);
    EXPECT_TRUE(doc.IsEmpty());
}

void ImportXml(TBRKIniFile &doc, const QByteArray &xml, TAndroidImportResult &result)
{
    TBRKMemoryStream stream(xml);
    Android()->Import(doc, stream, &result);
}

TEST(HostileXml, DeepNestingIsReadWithoutExhaustingTheStack)
{
    const int depth = 1000000;
    QByteArray xml("<resources><string name=\"before\">kept</string>");
    xml.reserve(depth * 7 + 200);
    for (int i = 0; i < depth; ++i)
        xml.append("<a>");
    xml.append("deep");
    for (int i = 0; i < depth; ++i)
        xml.append("</a>");
    xml.append("<string name=\"after\">also kept</string></resources>");
    TAndroidImportResult result;
    TBRKIniFile doc;
    TBRKMemoryStream stream(xml);
    Android()->Import(doc, stream, &result);
    EXPECT_FALSE(result.XmlError);
    EXPECT_EQ(doc.ReadString(u"General", u"before", {}), u"kept");
    EXPECT_EQ(doc.ReadString(u"General", u"after", {}), u"also kept");
    // The nested element is no text for a translator: it is kept as it is.
    EXPECT_TRUE(doc.ExistsKey(AndroidResources::MetaSection, u"raw:00001"));
}

TEST(HostileXml, UnclosedDeepNestingStopsWithAnError)
{
    QByteArray xml("<resources><string name=\"a\">A</string>");
    for (int i = 0; i < 500000; ++i)
        xml.append("<b x='1'>");
    TAndroidImportResult result;
    TBRKIniFile doc;
    TBRKMemoryStream stream(xml);
    Android()->Import(doc, stream, &result);
    EXPECT_TRUE(result.XmlError);
    EXPECT_EQ(doc.ReadString(u"General", u"a", {}), u"A");
}

TEST(HostileXml, HugeFileOfManyStringsAndOneHugeValue)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("values-ru/strings (копия).xml"));
    QDir().mkpath(dir.File(QStringLiteral("values-ru")));
    QByteArray xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n");
    for (int i = 0; i < 200000; ++i)
        xml.append("    <string name=\"key_" + QByteArray::number(i) + "\">Value " + QByteArray::number(i) +
                   "</string>\n");
    xml.append("    <string name=\"huge\">" + QByteArray(50 * 1024 * 1024, 'h') + "</string>\n</resources>");
    WriteBytes(file, xml);
    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, file, &result);
    EXPECT_FALSE(result.XmlError);
    EXPECT_EQ(result.EntryCount, 200001);
    EXPECT_EQ(doc.ReadString(u"General", u"key_199999", {}), u"Value 199999");
    EXPECT_EQ(doc.ReadString(u"General", u"huge", {}).size(), 50 * 1024 * 1024);
}

// Entities declared in a DOCTYPE are never expanded: neither the exponential
// "billion laughs" nor an external entity that would read a local file. The
// reference stays literal text.
TEST(HostileXml, DeclaredEntitiesAreNeitherExpandedNorFetched)
{
    TempDir dir;
    const QString secret = dir.File(QStringLiteral("secret.txt"));
    WriteBytes(secret, "TOP-SECRET-CONTENT");
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE resources [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"" +
                  QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    laughs +=
        "]>\n<resources><string name=\"laugh\">&lol9;</string><string name=\"next\">N</string></resources>";
    const QByteArray external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE resources [\n<!ENTITY xxe SYSTEM \"file://" +
        QFile::encodeName(secret) +
        "\">\n<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\">\n%remote;\n]>\n"
        "<resources><string name=\"leak\">&xxe;</string>"
        "<string name=\"attr\" extra=\"&xxe;\">A</string></resources>";
    {
        TAndroidImportResult result;
        TBRKIniFile doc;
        ImportXml(doc, laughs, result);
        const QString laugh = doc.ReadString(u"General", u"laugh", {});
        EXPECT_EQ(laugh, u"&lol9;");
        EXPECT_EQ(doc.ReadString(u"General", u"next", {}), u"N");
    }
    {
        TAndroidImportResult result;
        TBRKIniFile doc;
        ImportXml(doc, external, result);
        EXPECT_EQ(doc.ReadString(u"General", u"leak", {}), u"&xxe;");
        TBRKMemoryStream saved;
        doc.SaveToStream(saved, TBRKEncoding::UTF8());
        EXPECT_FALSE(saved.Bytes().contains("TOP-SECRET"));
    }
}

// What the export writes must read back whole: a NUL in a value, a quote or
// "<" in a resource name taken from a damaged file, or "--" in the group
// part of such a name (written into a comment) used to end the text for the
// reader there, and every later entry was lost on the next open.
TEST(HostileXml, ExportOfOddNamesAndValuesReadsBackWhole)
{
    const struct {
        QString key, value, valueBack;
    } cases[] = {
        {QStringLiteral("nul_value"), QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"),
         QStringLiteral("beforeafter")},
        {QStringLiteral("backslash_nul"), QStringLiteral("a\\") + QChar(u'\0') + QStringLiteral("&b"),
         QStringLiteral("a\\\\&b")}, // a backslash before "&" is a backslash
        {QStringLiteral("quote\"name"), QStringLiteral("q"), QStringLiteral("q")},
        {QStringLiteral("less<than"), QStringLiteral("l"), QStringLiteral("l")},
        {QStringLiteral("amp&amp;name"), QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("group -->ends<!--_key"), QStringLiteral("g"), QStringLiteral("g")},
        {QStringLiteral("dashes---_key"), QStringLiteral("d"), QStringLiteral("d")},
    };
    for (const auto &c : cases) {
        TBRKIniFile doc;
        doc.WriteString(u"General", u"a_first", QStringLiteral("1"));
        doc.WriteString(u"General", c.key, c.value);
        doc.WriteString(u"General", u"z_last", QStringLiteral("2"));
        TBRKMemoryStream xml;
        Android()->Export(doc, xml);
        xml.SetPosition(0);
        TBRKIniFile back;
        TAndroidImportResult result;
        Android()->Import(back, xml, &result);
        EXPECT_FALSE(result.XmlError) << c.key.toStdString();
        EXPECT_EQ(back.ReadString(u"General", c.key, {}), c.valueBack) << c.key.toStdString();
        EXPECT_EQ(back.ReadString(u"General", u"z_last", {}), u"2") << c.key.toStdString();
    }
}

// The natural comparison is no strict order on strings with characters the
// collation ignores; the sort, sequential and parallel, must still keep
// every entry and stay inside the list.
TEST(HostileSort, NaturalSortOfIgnorableCharactersKeepsEveryEntry)
{
    const QString alphabet = QStringLiteral("0 9 a fl I\u00AD\u200B=.") + QChar(u'\0') + QChar(u'\x01');
    QStringList strings;
    quint32 state = 7;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int length = int(state % 7); length >= 0; --length) {
            state = state * 1103515245u + 12345u;
            text += alphabet[int((state >> 16) % quint32(alphabet.size()))];
        }
        strings << text;
    }
    for (qsizetype count : {qsizetype(50), qsizetype(900), qsizetype(20000)}) {
        TBRKStringList list;
        list.AddStrings(strings.mid(0, count));
        list.SortLogical();
        QStringList sorted;
        list.AssignTo(sorted);
        QStringList expected = strings.mid(0, count);
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << count;
    }
}

TEST(HostileCsv, UnterminatedQuoteOfFiftyMegabytesIsTheLastValue)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("export übersetzt.csv"));
    const qsizetype length = 50 * 1024 * 1024;
    QByteArray bytes("\"Common\\OK\",\"Okay\"\r\n\"Common\\Open\",\"");
    bytes.append(QByteArray(length, 'q'));
    bytes.append("\r\n");
    WriteBytes(file, bytes);
    TBRKIniFile doc;
    TLocalizationFormatCSV::Instance()->Import(doc, file);
    EXPECT_EQ(doc.ReadString(u"Common", u"OK", {}), u"Okay");
    // The quoted section never closes: the value runs to the end of the file
    // with its opening quote (it does not end with one) and the line break,
    // which the document holds as backslash n: one value, no stray lines.
    const QString open = doc.ReadString(u"Common", u"Open", {});
    EXPECT_EQ(open.size(), 1 + length + 2);
    EXPECT_TRUE(open.startsWith(u"\"qqq"));
    EXPECT_TRUE(open.endsWith(u"qqq\\n"));
    EXPECT_EQ(doc.GetSection(u"Common", false)->Count(), 2);
}

// Every key of the settings file holds garbage: the editor starts with the
// defaults and writes a sound file back.
TEST(HostileSettings, GarbageInEveryKeyGivesTheDefaults)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("OBLULangEditor.ini"));
    QByteArray garbage("\xFF\xFE");
    const QString text = QStringLiteral(
        "[General]\r\nShowInvalidValuesOnly=\u0000yes\r\nLastPathImport\r\nLastPathOpen==\r\n"
        "LastProject=\uFFFF/nonexistent/\u202Efile.lng\r\nDefaultLanguage=../../etc/passwd\r\n"
        "[UI]\r\nTable.ColumnsData=zz0102\r\n[FolderBrowser]\r\nWindowRect=99999999999,-,\uFF11,x,5\r\n"
        "WindowMaximized=$FFFFFFFFFF\r\n[FolderBrowser.MRU]\r\n\u0001\u0002\r\n");
    garbage.append(Utf16LE(text + QChar(0xD800) + QStringLiteral("=lone surrogate\r\n")));
    WriteBytes(file, garbage);
    {
        TBRKIniFile settings(file, true);
        EXPECT_FALSE(settings.ReadBool(u"General", u"ShowInvalidValuesOnly", false));
        EXPECT_EQ(settings.ReadString(u"General", u"LastPathImport", QStringLiteral("default")), u"default");
        EXPECT_EQ(settings.ReadString(u"General", u"LastPathOpen", {}), u"=");
        EXPECT_EQ(TLocalizationFormats::GetFormat(settings.ReadString(u"General", u"LastProject", {})),
                  Lng());
        EXPECT_FALSE(FileExists(settings.ReadString(u"General", u"LastProject", {})));
        TBRKMemoryStream columns;
        EXPECT_FALSE(settings.ReadBinary(u"UI", u"Table.ColumnsData", columns));
        EXPECT_EQ(columns.Size(), 0);
        QRect rect;
        settings.ReadRect(u"FolderBrowser", u"WindowRect", rect);
        EXPECT_EQ(rect, QRect(QPoint(0, 0), QPoint(1, 0)));
        EXPECT_FALSE(settings.ReadBool(u"FolderBrowser", u"WindowMaximized", false));
        // The close rewrites "General" and the layout.
        settings.DeleteSection(u"General");
        settings.WriteBool(u"General", u"ShowInvalidValuesOnly", false);
        TBRKMemoryStream layout(QByteArray(21, '\x01'));
        settings.WriteBinary(u"UI", u"Table.ColumnsData", layout);
    }
    TBRKIniFile reread(file);
    EXPECT_EQ(reread.Encoding(), TBRKEncoding::UTF16LE());
    EXPECT_EQ(reread.ReadString(u"UI", u"Table.ColumnsData", {}), QStringLiteral("01").repeated(21));
    EXPECT_EQ(reread.ReadString(u"General", u"ShowInvalidValuesOnly", {}), u"0");
    EXPECT_EQ(reread.SectionName(reread.SectionCount() - 1), u"General");
}

QByteArray TemplateBytes(int i)
{
    return "[File]\r\nName=Lang " + QByteArray::number(i) + "\r\nVersionId=6000\r\n[Common]\r\nOK=OK\r\nKey" +
           QByteArray::number(i) + "=x\r\n";
}

// A data folder of 1,000 templates (and some that are none): every template
// is listed once, the fit test reads them all, and nothing else is listed.
TEST(HostileDataFolder, ThousandTemplatesAreAllListed)
{
    TempDir dir;
    for (int i = 0; i < 1000; ++i)
        WriteBytes(dir.File(QStringLiteral("Product %1-Español.lng").arg(i)), TemplateBytes(i));
    WriteBytes(dir.File(QStringLiteral("notes.txt")), "not a template");
    WriteBytes(dir.File(QStringLiteral("broken-English.xml")), kPng);
    QDir().mkpath(dir.File(QStringLiteral("folder-English.lng")));
    TLangTemplateRepository::SetDataFolderForTesting(dir.Path());

    int lng = 0;
    int xml = 0;
    TLangTemplateRepository::Enum(
        {}, [&](const QString &, const TLocalizationFormat *format) { (format == Lng() ? lng : xml)++; });
    EXPECT_EQ(lng, 1000);
    EXPECT_EQ(xml, 1);

    const QString localization = dir.File(QStringLiteral("../mine.lng"));
    WriteBytes(localization, "[File]\r\nName=Mine\r\nVersionId=6000\r\n[Common]\r\nOK=Gut\r\nKey7=y\r\n");
    QStringList fitting;
    TLangTemplateRepository::Enum(localization,
                                  [&](const QString &name, const TLocalizationFormat *) { fitting << name; });
    // Six matches (Name, VersionId, OK) against two mismatches (Key7 and the
    // template's own key) for every template.
    EXPECT_EQ(fitting.size(), 1000);
    TLangTemplateRepository::SetDataFolderForTesting({});
    QFile::remove(localization);
}

// Links that loop (a folder linked to itself, a link to itself, links to
// each other) and a dangling one: the walk ends, the real template is found.
TEST(HostileDataFolder, SymbolicLinkLoopsAreSkipped)
{
    TempDir dir;
    WriteBytes(dir.File(QStringLiteral("OBLU-English.lng")), TemplateBytes(1));
    ASSERT_EQ(::symlink(".", QFile::encodeName(dir.File(QStringLiteral("loop"))).constData()), 0);
    ASSERT_EQ(::symlink("self-English.lng",
                        QFile::encodeName(dir.File(QStringLiteral("self-English.lng"))).constData()),
              0);
    ASSERT_EQ(
        ::symlink("b-English.lng", QFile::encodeName(dir.File(QStringLiteral("a-English.lng"))).constData()),
        0);
    ASSERT_EQ(
        ::symlink("a-English.lng", QFile::encodeName(dir.File(QStringLiteral("b-English.lng"))).constData()),
        0);
    ASSERT_EQ(
        ::symlink("missing.lng", QFile::encodeName(dir.File(QStringLiteral("gone-English.lng"))).constData()),
        0);
    TLangTemplateRepository::SetDataFolderForTesting(dir.Path() + QStringLiteral("loop/loop/loop/"));
    QStringList names;
    TLangTemplateRepository::Enum({},
                                  [&](const QString &name, const TLocalizationFormat *) { names << name; });
    TLangTemplateRepository::SetDataFolderForTesting({});
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].endsWith(u"OBLU-English.lng"));
    // Opening a looping link as a localization is an empty document, no error.
    TLangIniFile doc;
    Lng()->Import(doc, dir.File(QStringLiteral("self-English.lng")));
    EXPECT_TRUE(doc.IsEmpty());
}

// File names with spaces and non-ASCII letters in every format, saved and
// read back, also over an existing file.
TEST(HostileNames, NonAsciiNamesWithSpacesRoundTripInEveryFormat)
{
    TempDir dir;
    const QString folder = dir.File(QStringLiteral("Übersetzungen 日本語 (neu)/"));
    QDir().mkpath(folder);
    TLangIniFile doc;
    doc.WriteString(u"File", u"Name", QStringLiteral("Türkçe"));
    doc.WriteString(u"File", u"Author", QStringLiteral("Ünal Çelik"));
    doc.WriteString(u"File", u"LangId", QStringLiteral("1055"));
    doc.WriteString(u"General", u"greeting_text", QStringLiteral("Merhaba dünya"));
    const TLocalizationFormat *formats[] = {Lng(), Android(), TLocalizationFormatCSV::Instance(),
                                            TLocalizationFormatPlainText::Instance()};
    for (const TLocalizationFormat *format : formats) {
        const QString file = folder + QStringLiteral("Türkçe – 中文 copy ") + format->GetExt();
        for (int round = 0; round < 2; ++round) {
            format->Export(doc, file);
            TLangIniFile back;
            format->Import(back, file);
            EXPECT_EQ(back.ReadString(u"General", u"greeting_text", {}), u"Merhaba dünya")
                << qPrintable(format->GetDescription());
            EXPECT_EQ(back.ReadString(u"File", u"Author", {}), u"Ünal Çelik")
                << qPrintable(format->GetDescription());
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(TLangTemplateRepository::ProductKey(folder + QStringLiteral("Mein Produkt-Español.lng")),
              u"Mein Produkt");
}

} // namespace
