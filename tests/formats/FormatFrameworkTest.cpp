// Format lookup by file name, the fixed properties and filters of every
// format, and the information-completeness test of the document formats.
#include "uLangEditorFormats.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"

#include <gtest/gtest.h>

namespace {

// These helpers share one signature, no arguments and a base-class pointer as the result, so that
// their addresses fit the Expected field of the lookup table.
const TLocalizationFormat *Windows()
{
    return TLocalizationFormatWindows::Instance();
}
const TLocalizationFormat *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

struct TLookupCase {
    const char *FileName;
    // This is a function pointer, not an object pointer: the table stores which accessor to ask,
    // and the loop calls it only when a row is compared.
    const TLocalizationFormat *(*Expected)();
};

// Stands for "no format found", so rows that expect a null result run through the same comparison
// as the others.
const TLocalizationFormat *None()
{
    return nullptr;
}

TEST(FormatLookup, GetFormatByLastExtensionIgnoringCase)
{
    // The text after the last dot of the last path part decides. "archive.lng.bak" therefore
    // counts as .bak, and in "folder.lng\README" the dot belongs to the folder, so there is no
    // extension at all. A bare "lng" has no dot and finds nothing. Both slash kinds separate
    // folders.
    const TLookupCase cases[] = {
        {"C:\\Program Files\\OBLU\\Data\\Deutsch.LNG", Windows},
        {"/home/user/Russian.lng", Windows},
        {"Russian.Lng", Windows},
        {"res\\values-de\\strings.XML", Android},
        {"res/values-fr/strings.xml", Android},
        {"notes.txt", None},
        {"data.csv", None},
        {"archive.lng.bak", None},
        {"strings.xml.orig", None},
        {"README", None},
        {"", None},
        {"lng", None},
        {"folder.lng\\README", None},
        {"folder.xml/notes", None},
    };
    for (const TLookupCase &c : cases) {
        EXPECT_EQ(TLocalizationFormats::GetFormat(QString::fromUtf8(c.FileName)), c.Expected()) << c.FileName;
    }
}

TEST(FormatLookup, OneObjectPerFormatKind)
{
    EXPECT_EQ(TLocalizationFormatWindows::Instance(), TLocalizationFormatWindows::Instance());
    EXPECT_EQ(TLocalizationFormatAndroid::Instance(), TLocalizationFormatAndroid::Instance());
    // The casts bring both pointers to the common base type, since pointers to two sibling classes
    // cannot be compared directly.
    EXPECT_NE(static_cast<const TLocalizationFormat *>(TLocalizationFormatWindows::Instance()),
              static_cast<const TLocalizationFormat *>(TLocalizationFormatAndroid::Instance()));
    // The text exchange formats handle their extension but are never found by it.
    EXPECT_TRUE(TLocalizationFormatCSV::Instance()->CanHandle(QStringLiteral("x.CSV")));
    EXPECT_TRUE(TLocalizationFormatPlainText::Instance()->CanHandle(QStringLiteral("x.txt")));
    EXPECT_FALSE(TLocalizationFormatPlainText::Instance()->CanHandle(QStringLiteral("x.csv")));
}

struct TPropertyCase {
    const TLocalizationFormat *Format;
    const char *Description;
    const char *Ext;
    const char *Filter;
};

TEST(FormatLookup, DescriptionsExtensionsAndFilters)
{
    // A filter is built from the two columns before it: description, then the extension in
    // brackets, then the pattern. "Plain Text" with ".txt" gives "Plain Text (*.txt;)|*.txt;". The
    // semicolon after the pattern belongs to the expected text even with one extension.
    const TPropertyCase cases[] = {
        {TLocalizationFormatWindows::Instance(), "OBLU for Windows Localizations", ".lng",
         "OBLU for Windows Localizations (*.lng;)|*.lng;"},
        {TLocalizationFormatAndroid::Instance(), "OBLU for Android Localizations", ".xml",
         "OBLU for Android Localizations (*.xml;)|*.xml;"},
        {TLocalizationFormatCSV::Instance(), "Comma Separated File", ".csv",
         "Comma Separated File (*.csv;)|*.csv;"},
        {TLocalizationFormatPlainText::Instance(), "Plain Text", ".txt", "Plain Text (*.txt;)|*.txt;"},
    };
    for (const TPropertyCase &c : cases) {
        EXPECT_EQ(c.Format->GetDescription(), QString::fromUtf8(c.Description));
        EXPECT_EQ(c.Format->GetExt(), QString::fromUtf8(c.Ext));
        EXPECT_EQ(c.Format->GetFilter(), QString::fromUtf8(c.Filter));
    }
    // Lists just the two extensions that GetFormat resolves, with .xml before .lng; the order is
    // part of the expected string.
    EXPECT_EQ(TLocalizationFormats::GetAllSupportedFilter(), QStringLiteral("All Supported|*.xml;*.lng;"));
}

// A 16 x 16, 32-bit icon file with one image.
QByteArray SmallIcon()
{
    // 256 pixels at 4 bytes each make 1024 bytes.
    const int pixels = 16 * 16 * 4;
    // The mask has one bit per pixel, 2 bytes a row, but bitmap rows are padded to 4 bytes: 16
    // rows give 64 bytes.
    const int mask = 16 * 4;
    // 40 bytes of bitmap header, 1024 of pixels and 64 of mask make 1128. The directory entry must
    // state exactly this size.
    const int imageSize = 40 + pixels + mask;
    QByteArray ico;
    // Icon files are little-endian, so the low byte goes first: 1128, which is 0x0468, is stored
    // as 68 04.
    const auto u16 = [&ico](int v) {
        ico.append(char(v & 0xFF));
        ico.append(char((v >> 8) & 0xFF));
    };
    const auto u32 = [&](int v) {
        u16(v & 0xFFFF);
        u16((v >> 16) & 0xFFFF);
    };
    // The file header: a reserved zero, type 1 for icon, and a count of one image.
    u16(0);
    u16(1);
    u16(1);
    // The directory entry starts here: width, height, no palette colours, a reserved byte, then
    // planes, bits per pixel, data size and data offset.
    ico.append(char(16));
    ico.append(char(16));
    ico.append(char(0));
    ico.append(char(0));
    u16(1);
    u16(32);
    u32(imageSize);
    // The image data begins after the 6-byte file header and the single 16-byte directory entry, 6
    // + 16 = 22.
    u32(22);
    u32(40);
    u32(16);
    // The bitmap header gives twice the real height, because the colour rows and the mask rows are
    // counted together.
    u32(32);
    u16(1);
    u16(32);
    u32(0);
    u32(pixels + mask);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    ico.append(QByteArray(pixels, '\x40'));
    ico.append(QByteArray(mask, '\0'));
    return ico;
}

struct TInfoCase {
    const char *What;
    const char *Name;
    const char *Author;
    const char *LangId; // nullptr: key absent
    bool WithIcon;
    bool WindowsIncomplete;
    bool AndroidIncomplete;
};

TEST(FormatInfo, IsInfoIncompletePerFormat)
{
    // Each incomplete row has one thing wrong, so a failure points at the rule that broke. The
    // icon row is the only one where the two formats differ: Windows needs an icon, Android does
    // not. A language id has to be a number other than zero.
    const TInfoCase cases[] = {
        {"complete", "Deutsch", "A. Zivu", "1031", true, false, false},
        {"no icon", "Russian", "A. Zivu", "1049", false, true, false},
        {"no name", "", "A. Zivu", "1049", true, true, true},
        {"no author", "Russian", "", "1049", true, true, true},
        {"no language id", "Russian", "A. Zivu", nullptr, true, true, true},
        {"language id zero", "Russian", "A. Zivu", "0", true, true, true},
        {"language id not a number", "Russian", "A. Zivu", "ru", true, true, true},
    };
    for (const TInfoCase &c : cases) {
        TBRKIniFile doc;
        doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QString::fromUtf8(c.Name));
        doc.WriteString(QStringLiteral("File"), QStringLiteral("Author"), QString::fromUtf8(c.Author));
        // Skipping the write leaves the key absent, which is a different input from a key with an
        // empty value.
        if (c.LangId != nullptr) {
            doc.WriteString(QStringLiteral("File"), QStringLiteral("LangId"), QString::fromUtf8(c.LangId));
        }
        if (c.WithIcon) {
            TBRKMemoryStream icon(SmallIcon());
            doc.WriteBinary(QStringLiteral("File"), QStringLiteral("Icon"), icon);
        }
        EXPECT_EQ(TLocalizationFormatWindows::Instance()->IsInfoIncomplete(doc), c.WindowsIncomplete)
            << c.What;
        EXPECT_EQ(TLocalizationFormatAndroid::Instance()->IsInfoIncomplete(doc), c.AndroidIncomplete)
            << c.What;
        // The exchange formats ask for no information, so they expect false in every row, even
        // without name or author.
        EXPECT_FALSE(TLocalizationFormatCSV::Instance()->IsInfoIncomplete(doc)) << c.What;
        EXPECT_FALSE(TLocalizationFormatPlainText::Instance()->IsInfoIncomplete(doc)) << c.What;
    }

    TBRKIniFile empty;
    EXPECT_TRUE(TLocalizationFormatWindows::Instance()->IsInfoIncomplete(empty));
    EXPECT_FALSE(TLocalizationFormatPlainText::Instance()->IsInfoIncomplete(empty));
}

TEST(FormatInfo, IconValueThatIsNoIconIsIncomplete)
{
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Name"), QStringLiteral("Deutsch"));
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Author"), QStringLiteral("A. Zivu"));
    doc.WriteInteger(QStringLiteral("File"), QStringLiteral("LangId"), 1031);
    // Name, author and language id are valid here, so only this value can make the result true.
    // The Icon key being present is not enough; its content has to be an icon.
    doc.WriteString(QStringLiteral("File"), QStringLiteral("Icon"), QStringLiteral("00000100"));
    EXPECT_TRUE(TLocalizationFormatWindows::Instance()->IsInfoIncomplete(doc));
}

} // namespace
