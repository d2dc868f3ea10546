// The template repository on a small data folder written by each test: which
// templates are listed, which fit a localization, the file keys they are
// compared by, and the names derived from a template's name.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Utils.FileSystem.h"
#include "TestSupport.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDir;
using TestSupport::Utf16LE;
using TestSupport::WriteBytes;

// Google Test builds a new fixture object for each TEST_F, so each test starts with its own
// temporary directory and an empty data folder in it. A test writes templates below Data() and
// localizations through Outside(), then asks the repository what it reports. The repository's
// functions are static, so the folder they search is shared state that SetUp redirects and
// TearDown puts back.
class TemplateRepository : public ::testing::Test {
protected:
    // The folder is created before the repository is pointed at it, so a test that writes no
    // template sees an empty folder rather than a missing one.
    void SetUp() override
    {
        QDir().mkpath(Data());
        TLangTemplateRepository::SetDataFolderForTesting(Data());
    }
    // An empty path ends the override, and DataFolder() then gives the folder beside the
    // executable again. Without this the path of this test's directory would stay set for tests
    // outside the fixture.
    void TearDown() override { TLangTemplateRepository::SetDataFolderForTesting(QString()); }

    // The trailing slash is part of the result: callers append file names directly, and the paths
    // expected from TemplatePathIn are built the same way.
    QString Data() const { return m_dir.Path() + QStringLiteral("Data/"); }
    // Localizations go here so that they are not listed as templates themselves; a copy inside
    // Data() would match its own keys and be reported.
    QString Outside(const QString &name) const { return m_dir.File(name); }

    // A .lng file with the lines given (section headers included).
    static void WriteLng(const QString &path, const QStringList &lines)
    {
        // The two bytes are the UTF-16 little-endian byte order mark, followed by text in that
        // encoding, so names beyond ASCII survive. Lines are separated by CRLF, with none after
        // the last.
        WriteBytes(path, QByteArray("\xFF\xFE", 2) + Utf16LE(lines.join(QStringLiteral("\r\n"))));
    }
    // Lines of one section with the keys given, each with a value.
    static QStringList Section(const QString &name, const QStringList &keys)
    {
        // The header is written even when no keys follow. An empty key list thus gives a section
        // that adds nothing to the scores, which the keysOf cases and the "Own" section rely on.
        QStringList lines{u'[' + name + u']'};
        for (const QString &key : keys) {
            // Keys are written as given, in order and with repeats, so a test can put the same key
            // twice into a section. The values play no part in the comparison.
            lines << key + QStringLiteral("=Text of ") + key;
        }
        return lines;
    }
    // Numbering starts at 1, so Keys("Key", 3) is Key1, Key2, Key3 and a count of 0 gives an empty
    // list. Lists with the same prefix share their beginnings: the shorter one is a subset of the
    // longer, which is how the tests set the number of shared keys.
    static QStringList Keys(const QString &prefix, int count)
    {
        QStringList keys;
        for (int i = 1; i <= count; ++i) {
            keys << prefix + QString::number(i);
        }
        return keys;
    }
    static void WriteXml(const QString &path, const QStringList &names)
    {
        QByteArray xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<resources>\r\n");
        for (const QString &name : names) {
            // The name goes into the attribute without escaping, so callers must not pass quotes,
            // ampersands or angle brackets.
            xml += "    <string name=\"" + name.toUtf8() + "\">Text</string>\r\n";
        }
        xml += "</resources>";
        WriteBytes(path, xml);
    }

    // The names Enum reports, sorted, each checked to come with its format.
    static QStringList Reported(const QString &localization)
    {
        QStringList names;
        TLangTemplateRepository::Enum(
            localization, [&](const QString &name, const TLocalizationFormat *format) {
                // The formats are compared as pointers: Enum has to pass the very object that
                // GetFormat returns for the name, not an equal one. The check is an EXPECT, so a
                // wrong format fails the test but the name is still collected.
                EXPECT_EQ(format, TLocalizationFormats::GetFormat(name)) << name.toStdString();
                names << name;
            });
        // Sorting makes the result independent of the order in which Enum calls back. The sort is
        // case-sensitive, so expected lists must be written in that order, with capitals before
        // small letters.
        names.sort();
        return names;
    }

    TempDir m_dir;
};

// An empty localization name turns the comparison off, so what is listed depends on name and kind
// alone. The extension counts in either letter case and has to be the last one, which leaves out
// "OBLU-English.lng.bak".
TEST_F(TemplateRepository, EnumWithoutNameListsTemplateFilesOnly)
{
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    WriteLng(Data() + QStringLiteral("OBLU-German.LNG"),
             Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    WriteXml(Data() + QStringLiteral("OBLU-English.xml"), {QStringLiteral("a")});
    WriteBytes(Data() + QStringLiteral("readme.txt"), "notes");
    WriteBytes(Data() + QStringLiteral("OBLU-English.lng.bak"), "old");
    // A directory whose name ends like a template must not be taken for one.
    QDir().mkpath(Data() + QStringLiteral("Folder.lng"));
    QDir().mkpath(Data() + QStringLiteral("Old"));
    // The file would be a valid template one level up; only its place in a subfolder keeps it off
    // the list.
    WriteLng(Data() + QStringLiteral("Old/OBLU-Russian.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("A")}));

    EXPECT_EQ(Reported(QString()),
              (QStringList{QStringLiteral("OBLU-English.lng"), QStringLiteral("OBLU-English.xml"),
                           QStringLiteral("OBLU-German.LNG")}));
}

TEST_F(TemplateRepository, MissingOrEmptyDataFolderReportsNothing)
{
    // The localization exists and has a key, so the empty results below come from the lack of
    // templates and not from an unreadable file.
    WriteLng(Outside(QStringLiteral("my.lng")), Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    EXPECT_TRUE(Reported(QString()).isEmpty());
    EXPECT_TRUE(Reported(Outside(QStringLiteral("my.lng"))).isEmpty());
    // This folder is never created. A missing data folder has to behave like an empty one, both
    // with and without a localization name.
    TLangTemplateRepository::SetDataFolderForTesting(Outside(QStringLiteral("nowhere")));
    EXPECT_TRUE(Reported(QString()).isEmpty());
    EXPECT_TRUE(Reported(Outside(QStringLiteral("my.lng"))).isEmpty());
}

TEST_F(TemplateRepository, ReportsTheTemplatesOfTheSameProduct)
{
    // The localization has 19 keys and shares 17 with each OBLU template (Name and Key1 to Key16),
    // which makes 34 matches. English lacks Author and Extra and has five keys of its own, so 7
    // mismatches; German has three of its own, so 5. The Nimbo template shares none: 0 matches
    // against 10 + 19 = 29 mismatches.
    const QStringList oblu = Keys(QStringLiteral("Key"), 20);
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("File"), {QStringLiteral("Name"), QStringLiteral("VersionId")}) +
                 Section(QStringLiteral("Main"), oblu));
    WriteLng(Data() + QStringLiteral("OBLU-German.lng"),
             Section(QStringLiteral("File"), {QStringLiteral("Name"), QStringLiteral("VersionId")}) +
                 Section(QStringLiteral("Main"), oblu.mid(0, 18)));
    WriteLng(Data() + QStringLiteral("Plugin-Nimbo-English.lng"),
             Section(QStringLiteral("Nimbo"), Keys(QStringLiteral("Sync"), 10)));
    // A translation lacking a few keys and holding one the templates lack.
    WriteLng(Outside(QStringLiteral("Deutsch.lng")),
             Section(QStringLiteral("File"), {QStringLiteral("Name"), QStringLiteral("Author")}) +
                 Section(QStringLiteral("Main"), oblu.mid(0, 16) + QStringList{QStringLiteral("Extra")}));

    EXPECT_EQ(Reported(Outside(QStringLiteral("Deutsch.lng"))),
              (QStringList{QStringLiteral("OBLU-English.lng"), QStringLiteral("OBLU-German.lng")}));
}

// A shared key counts once for each side that holds it, a key on one side only counts as one
// mismatch, and a tie is not enough. For the duplicate, the template's 6 shared entries and the
// localization's 5 add up to 11 against 10. These numbers sit right at the limit, so changing any
// key count here changes what the test proves.
TEST_F(TemplateRepository, ReportedOnlyWhenMatchesOutnumberMismatches)
{
    const QStringList shared = Keys(QStringLiteral("Shared"), 5);
    // Tie: 5 shared keys are 10 matches; 5 keys only in the template and 5
    // only in the localization are 10 mismatches.
    WriteLng(Data() + QStringLiteral("Tie-English.lng"),
             Section(QStringLiteral("Main"), shared + Keys(QStringLiteral("Template"), 5)));
    // The same, but one shared key twice in the template: 11 matches.
    WriteLng(Data() + QStringLiteral("Duplicate-English.lng"),
             Section(QStringLiteral("Main"),
                     shared + QStringList{QStringLiteral("Shared1")} + Keys(QStringLiteral("Template"), 5)));
    // 10 matches against 9 mismatches.
    WriteLng(Data() + QStringLiteral("Close-English.lng"),
             Section(QStringLiteral("Main"), shared + Keys(QStringLiteral("Template"), 4)));
    WriteLng(Outside(QStringLiteral("loc.lng")),
             Section(QStringLiteral("Main"), shared + Keys(QStringLiteral("Local"), 5)));

    EXPECT_EQ(Reported(Outside(QStringLiteral("loc.lng"))),
              (QStringList{QStringLiteral("Close-English.lng"), QStringLiteral("Duplicate-English.lng")}));
}

// Section and key names both differ in case between the files. Compared exactly they would share
// nothing and the template would not be reported; ignoring case they give 4 matches and no
// mismatch.
TEST_F(TemplateRepository, KeysMatchIgnoringCase)
{
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("Title"), QStringLiteral("Caption")}));
    WriteLng(Outside(QStringLiteral("upper.lng")),
             Section(QStringLiteral("MAIN"), {QStringLiteral("TITLE"), QStringLiteral("caption")}));
    EXPECT_EQ(Reported(Outside(QStringLiteral("upper.lng"))),
              QStringList{QStringLiteral("OBLU-English.lng")});
}

TEST_F(TemplateRepository, OnlyTemplatesOfTheLocalizationsFormatAreCompared)
{
    // The same ten names go into both formats, so the keys alone would make each localization fit
    // the template of the other format too. Only the filter by format can tell them apart, and it
    // is checked in both directions.
    const QStringList names = Keys(QStringLiteral("play_item"), 10);
    // The .lng template holds exactly the keys an Android file is read into.
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"), Section(QStringLiteral("General"), names));
    WriteXml(Data() + QStringLiteral("OBLU-English.xml"), names);
    WriteXml(Data() + QStringLiteral("OBLU-Other.xml"), Keys(QStringLiteral("other_item"), 10));
    WriteXml(Outside(QStringLiteral("strings.xml")), names);
    WriteLng(Outside(QStringLiteral("desktop.lng")), Section(QStringLiteral("General"), names));

    EXPECT_EQ(Reported(Outside(QStringLiteral("strings.xml"))),
              QStringList{QStringLiteral("OBLU-English.xml")});
    EXPECT_EQ(Reported(Outside(QStringLiteral("desktop.lng"))),
              QStringList{QStringLiteral("OBLU-English.lng")});
    // A name no document format handles fits nothing.
    WriteLng(Outside(QStringLiteral("desktop.txt")), Section(QStringLiteral("General"), names));
    EXPECT_TRUE(Reported(Outside(QStringLiteral("desktop.txt"))).isEmpty());
}

// The keys are identical, 20 matches and no mismatch, so only the place of the template can
// explain the empty result.
TEST_F(TemplateRepository, TemplateInSubfolderIsNeverFound)
{
    const QStringList keys = Keys(QStringLiteral("Key"), 10);
    QDir().mkpath(Data() + QStringLiteral("Archive"));
    WriteLng(Data() + QStringLiteral("Archive/OBLU-English.lng"), Section(QStringLiteral("Main"), keys));
    WriteLng(Outside(QStringLiteral("loc.lng")), Section(QStringLiteral("Main"), keys));
    EXPECT_TRUE(Reported(Outside(QStringLiteral("loc.lng"))).isEmpty());
}

// An entry is SECTION.KEY in upper case. The line with an empty key is dropped, while the second
// Zeta stays, because duplicates count in the score. Upper-casing follows Unicode and may lengthen
// a name: the sharp s becomes SS, giving STRASSE.
TEST_F(TemplateRepository, FileKeysInFileOrderUpperCasedWithDuplicates)
{
    WriteLng(Outside(QStringLiteral("keys.lng")),
             {QStringLiteral("[File]"), QStringLiteral("Name=Deutsch"), QStringLiteral("[Main]"),
              QStringLiteral("Zeta=1"), QStringLiteral("=no key"), QStringLiteral("alpha=2"),
              QStringLiteral("Zeta=3"), QStringLiteral("[Stra\u00DFe]"),
              QStringLiteral("\u00E9t\u00E9=summer")});
    const std::unique_ptr<TBRKStringList> keys =
        TLangTemplateRepository::GetFileKeys(Outside(QStringLiteral("keys.lng")));
    QStringList list;
    keys->AssignTo(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("FILE.NAME"), QStringLiteral("MAIN.ZETA"),
                                 QStringLiteral("MAIN.ALPHA"), QStringLiteral("MAIN.ZETA"),
                                 QStringLiteral("STRASSE.\u00C9T\u00C9")}));

    // For these names the result is an empty list and not a null pointer, so callers can use it
    // without a check.
    EXPECT_EQ(TLangTemplateRepository::GetFileKeys(Outside(QStringLiteral("missing.lng")))->Count(), 0);
    EXPECT_EQ(TLangTemplateRepository::GetFileKeys(Outside(QStringLiteral("keys.txt")))->Count(), 0);
}

struct TNameCase {
    const char *Template;
    // A Windows language identifier, such as 1031 for German (Germany); 0 stands for no language
    // chosen and gives "NewLocalization".
    int LangId;
    const char *ProductKey;
    const char *DefaultFileName;
};

// A new translation holds only the entries touched so far: far fewer than
// the template has. It must still be offered its templates, best first.
TEST_F(TemplateRepository, NoneFitsCloselyOffersEveryTemplateOfTheFormatBestFirst)
{
    const QStringList keys = Keys(QStringLiteral("Key"), 30);
    const QStringList file =
        Section(QStringLiteral("File"), {QStringLiteral("Name"), QStringLiteral("VersionId")});
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"), file + Section(QStringLiteral("Main"), keys));
    WriteLng(Data() + QStringLiteral("OBLU-German.lng"),
             file + Section(QStringLiteral("Main"), keys.mid(0, 25)));
    WriteLng(Data() + QStringLiteral("Plugin-Nimbo-English.lng"),
             Section(QStringLiteral("Other"), Keys(QStringLiteral("X"), 5)));
    WriteXml(Data() + QStringLiteral("OBLU-English.xml"), {QStringLiteral("Main.Key1")});
    // The file holds 8 keys, Name, VersionId and Key1 to Key6, and both OBLU templates have all of
    // them. The mismatches are therefore just the template's surplus: 27 - 8 = 19 for German and
    // 32 - 8 = 24 for English.
    const QString sparse = Outside(QStringLiteral("OBLU-French.lng"));
    WriteLng(sparse, file + Section(QStringLiteral("Main"), keys.mid(0, 6)));

    const TTemplateOffer offer = TLangTemplateRepository::Offer({Data()}, sparse);
    EXPECT_EQ(offer.Kind, TTemplateOfferKind::NoneFitsClosely);
    EXPECT_EQ(offer.Format, TLocalizationFormatWindows::Instance());
    QStringList names;
    // The order of the candidates is part of what is checked, so unlike in Reported() the names
    // are not sorted.
    for (const TTemplateCandidate &candidate : offer.Candidates)
        names << QStringLiteral("%1 %2/%3")
                     .arg(candidate.Name)
                     .arg(candidate.Score.Matches)
                     .arg(candidate.Score.Mismatches);
    // German: 16 matches, 19 mismatches; English: 16 against 24; the plug-in
    // shares nothing but is of the format, so it is offered too.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("OBLU-German.lng 16/19"), QStringLiteral("OBLU-English.lng 16/24"),
                           QStringLiteral("Plugin-Nimbo-English.lng 0/13")}));
    // Enum keeps to the templates that fit.
    EXPECT_TRUE(Reported(sparse).isEmpty());
}

// When none fits closely the score would prefer the smallest template, since
// it counts every template key the file lacks; the file's own template is the
// one it shares the most keys with. Every template here is of the file's
// format; the file holds Main.K1..K8 and keys of its own (Own.Y1..).
TEST_F(TemplateRepository, NoneFitsCloselyOffersTheTemplateSharingTheMostFirst)
{
    const QStringList file = Section(QStringLiteral("Main"), Keys(QStringLiteral("K"), 8));
    // Builds a template with a chosen overlap: keysOf(3, 4) holds Main.K1 to K3, which the file
    // has, and Else.Z1 to Z4, which it never has. At most 8 can be shared, as the file stops at
    // K8.
    const auto keysOf = [&](int shared, int others) {
        return Section(QStringLiteral("Main"), Keys(QStringLiteral("K"), shared)) +
               Section(QStringLiteral("Else"), Keys(QStringLiteral("Z"), others));
    };
    const struct {
        const char *Name;
        QStringList Templates[2]; // of a.lng and B.lng
        // Keys that only the localization has. They add the same number of mismatches to both
        // templates; with 20 of them the last case scores 0/29 for a.lng and 2/67 for B.lng, so
        // B.lng comes first although its surplus of mismatches is larger.
        int OwnKeys;
        const char *Expected; // candidate names, best first
    } cases[] = {
        // A file holding part of a big template: 8 of the big one's 40
        // against 3 of a small one.
        {"most shared beats a smaller template", {keysOf(3, 4), keysOf(8, 32)}, 0, "B.lng a.lng"},
        // The same number shared: the smaller share of the template missing.
        {"shared tie: less of the template missing", {keysOf(4, 30), keysOf(4, 10)}, 0, "B.lng a.lng"},
        {"shared tie, second order", {keysOf(4, 10), keysOf(4, 30)}, 0, "a.lng B.lng"},
        // Equal in both: the name, ignoring case ("B" < "a" in code units).
        {"full tie: the name", {keysOf(2, 10), keysOf(2, 10)}, 0, "a.lng B.lng"},
        // The best by score shares nothing, another shares one key: that is
        // no unrelated file.
        {"best score shares nothing", {keysOf(0, 1), keysOf(1, 40)}, 20, "B.lng a.lng"},
    };
    // The index matches Templates. The names differ in case on purpose, so that the full tie shows
    // whether the comparison by name ignores it.
    const QString names[] = {QStringLiteral("a.lng"), QStringLiteral("B.lng")};
    for (const auto &c : cases) {
        // Removing the folder deletes the folder itself as well, so it has to be made again before
        // the templates of this case are written.
        QDir(Data()).removeRecursively();
        QDir().mkpath(Data());
        for (int i = 0; i < 2; ++i)
            WriteLng(Data() + names[i], c.Templates[i]);
        const QString localization = Outside(QStringLiteral("French.lng"));
        WriteLng(localization, file + Section(QStringLiteral("Own"), Keys(QStringLiteral("Y"), c.OwnKeys)));
        const TTemplateOffer offer = TLangTemplateRepository::Offer({Data()}, localization);
        // The numbers in each case must keep matches from exceeding mismatches for both templates,
        // or the offer becomes Fitting and another order applies. In the first case they are 6
        // against 9 and 16 against 32.
        EXPECT_EQ(offer.Kind, TTemplateOfferKind::NoneFitsClosely) << c.Name;
        QStringList offered;
        for (const TTemplateCandidate &candidate : offer.Candidates)
            offered << candidate.Name;
        EXPECT_EQ(offered.join(u' ').toStdString(), c.Expected) << c.Name;
    }
}

// One .lng template serves all the cases, so each result follows from the file alone. Section
// headers without keys count as an empty file, and strings.xml gets NoTemplates because the folder
// holds no template of its format.
TEST_F(TemplateRepository, NothingToOfferSaysWhy)
{
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("A"), QStringLiteral("B")}));
    WriteLng(Outside(QStringLiteral("fits.lng")),
             Section(QStringLiteral("Main"), {QStringLiteral("A"), QStringLiteral("B")}));
    WriteBytes(Outside(QStringLiteral("empty.lng")), "");
    WriteLng(Outside(QStringLiteral("sections-only.lng")),
             {QStringLiteral("[Main]"), QStringLiteral("[Other]")});
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. The 20 bytes include the zero that closes the literal; a change to the literal needs a
    // new count.
    WriteBytes(Outside(QStringLiteral("picture.lng")),
               QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR=\x01\x02", 20));
    WriteLng(Outside(QStringLiteral("unrelated.lng")),
             Section(QStringLiteral("Colors"), {QStringLiteral("Red")}));
    WriteXml(Outside(QStringLiteral("strings.xml")), {QStringLiteral("a")});
    // The content looks like a key with a value, but the extension belongs to no localization
    // format, and that decides.
    WriteBytes(Outside(QStringLiteral("notes.txt")), "Main.A=1");
    const struct {
        const char *File;
        TTemplateOfferKind Kind;
    } cases[] = {
        {"fits.lng", TTemplateOfferKind::Fitting},
        {"empty.lng", TTemplateOfferKind::EmptyFile},
        {"sections-only.lng", TTemplateOfferKind::EmptyFile},
        {"picture.lng", TTemplateOfferKind::BinaryFile},
        {"unrelated.lng", TTemplateOfferKind::Unrelated},
        {"strings.xml", TTemplateOfferKind::NoTemplates},
        {"notes.txt", TTemplateOfferKind::NotLocalization},
    };
    for (const auto &c : cases) {
        const TTemplateOffer offer =
            TLangTemplateRepository::Offer({Data()}, Outside(QString::fromUtf8(c.File)));
        EXPECT_EQ(offer.Kind, c.Kind) << c.File;
        // Fitting is the only kind in this table that comes with candidates. NoneFitsClosely has
        // them too, so a row of that kind would need another check.
        EXPECT_EQ(offer.Candidates.isEmpty(), c.Kind != TTemplateOfferKind::Fitting) << c.File;
    }
}

// Listing, path lookup and scoring must all resolve a name to the same file; otherwise a user
// could be offered one template by its score and be given another.
TEST_F(TemplateRepository, ANameInSeveralFoldersComesFromTheFirst)
{
    const QString user = Outside(QStringLiteral("user/"));
    QDir().mkpath(user);
    WriteLng(user + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    WriteLng(Data() + QStringLiteral("OBLU-English.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("B"), QStringLiteral("C")}));
    WriteLng(Data() + QStringLiteral("OBLU-German.lng"),
             Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    // The order is the precedence: the user's folder hides a file of the same name in the data
    // folder, while names found only in the data folder still come through.
    const QStringList folders{user, Data()};

    QStringList names;
    TLangTemplateRepository::EnumFolders(
        folders, [&](const QString &name, const TLocalizationFormat *) { names << name; });
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("OBLU-English.lng"), QStringLiteral("OBLU-German.lng")}));
    EXPECT_EQ(TLangTemplateRepository::TemplatePathIn(folders, QStringLiteral("OBLU-English.lng")),
              user + QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(TLangTemplateRepository::TemplatePathIn(folders, QStringLiteral("OBLU-German.lng")),
              Data() + QStringLiteral("OBLU-German.lng"));

    // The user's English (key A) is the one scored.
    WriteLng(Outside(QStringLiteral("a.lng")), Section(QStringLiteral("Main"), {QStringLiteral("A")}));
    // The file has the single key A, so a template holding just A scores 2. Had the data folder's
    // English with B and C been read, it would score 0 matches and 3 mismatches.
    const TTemplateOffer offer = TLangTemplateRepository::Offer(folders, Outside(QStringLiteral("a.lng")));
    ASSERT_EQ(offer.Candidates.size(), 2);
    EXPECT_EQ(offer.Candidates[0].Score.Matches, 2);
    EXPECT_EQ(offer.Candidates[1].Score.Matches, 2);
}

// In these cases the product key is the text before the last hyphen of the file name, with its
// letter case kept and the folder dropped for both kinds of slash. The default name adds a hyphen,
// the language name and the template's extension. With no hyphen, as in "English.lng", the key is
// empty and the default name starts with the hyphen. An identifier without a known language gives
// "Unknown Language".
TEST(TemplateNames, ProductKeyAndDefaultFileName)
{
    const TNameCase cases[] = {
        {"OBLU-English.lng", 0, "OBLU", "OBLU-NewLocalization.lng"},
        {"Plugin-Nimbo-English.lng", 0, "Plugin-Nimbo", "Plugin-Nimbo-NewLocalization.lng"},
        {"C:\\OBLU\\Data\\OBLU-English.lng", 1031, "OBLU", "OBLU-German (Germany).lng"},
        {"/opt/oblu/Data/OBLU-English.xml", 1049, "OBLU", "OBLU-Russian (Russia).xml"},
        {"oblu-English.lng", 1033, "oblu", "oblu-English (United States).lng"},
        {"LookDesigner-English.lng", 0x7ABC, "LookDesigner", "LookDesigner-Unknown Language.lng"},
        {"English.lng", 0, "", "-NewLocalization.lng"},
    };
    for (const TNameCase &c : cases) {
        const QString name = QString::fromUtf8(c.Template);
        EXPECT_EQ(TLangTemplateRepository::ProductKey(name), QString::fromUtf8(c.ProductKey)) << c.Template;
        EXPECT_EQ(TLangTemplateRepository::DefaultFileName(name, c.LangId),
                  QString::fromUtf8(c.DefaultFileName))
            << c.Template << " " << c.LangId;
    }
}

TEST(TemplateNames, DataFolderBesideTheExecutable)
{
    // Clears the override first, so the default folder is tested whatever ran before.
    TLangTemplateRepository::SetDataFolderForTesting(QString());
    const QString folder = TLangTemplateRepository::DataFolder();
    EXPECT_EQ(folder, PathExeFolder() + QStringLiteral("Data/"));
    // The path is given without a trailing slash and comes back with one, which lets callers
    // append a file name directly. The folder does not have to exist for this.
    TLangTemplateRepository::SetDataFolderForTesting(QStringLiteral("/tmp/templates"));
    EXPECT_EQ(TLangTemplateRepository::DataFolder(), QStringLiteral("/tmp/templates/"));
    // This test does not use the fixture, so no TearDown removes the override for it.
    TLangTemplateRepository::SetDataFolderForTesting(QString());
}

} // namespace
