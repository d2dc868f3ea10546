// The translation memory as TMX: what an export writes, what an import of
// it (and of another tool's file) gives back, the language tags, and files
// that must be refused with nothing stored.
#include "uLangEditorCore.Memory.Tmx.h"

#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Windows language identifiers, as the memory keys its units by them. The tests below tie 1031 to
// the tag "de-DE" and 1036 to "fr-FR".
constexpr int kGerman = 1031;
constexpr int kFrench = 1036;

// One stored place of a translation, flattened together with its language. The defaulted ==
// compares all five members, so two rows with equal texts but another file or key still differ.
struct TRow {
    int Lang;
    QString Source, Target, File, Key;
    friend bool operator==(const TRow &, const TRow &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TRow.
// Without it a failed EXPECT_EQ on rows would show raw bytes instead of the texts.
void PrintTo(const TRow &row, std::ostream *os)
{
    *os << row.Lang << " "
        << (row.Source + u'|' + row.Target + u'|' + row.File + u'|' + row.Key).toStdString();
}

// Keeps the order in which ForEachUnit visits the units. Comparing two results therefore checks
// the order as well as the content.
std::vector<TRow> Rows(TLangEditorMemory &memory)
{
    std::vector<TRow> rows;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
    // walk the rows gathered so far are still returned and the test goes on.
    EXPECT_TRUE(memory.ForEachUnit([&](int lang, const TLangEditorMemoryUnit &unit) {
        rows.push_back({lang, unit.Source, unit.Target, unit.File, unit.Key});
    })) << memory.Error().toStdString();
    return rows;
}

// Each test gets its own fixture, so no units carry over from one test to the next. Dir has to
// stay the first member: the others build their paths from it, and members are destroyed in
// reverse, which closes both memories before the directory object goes.
class TmxTest : public ::testing::Test {
protected:
    TestSupport::TempDir Dir;
    TLangEditorMemory Memory{Dir.File(QStringLiteral("memory.sqlite"))};
    // Starts empty and receives the imports of what Memory exported, so that Rows(Other) shows
    // what the file alone carried across.
    TLangEditorMemory Other{Dir.File(QStringLiteral("other.sqlite"))};
    // Just a path at first; the file appears with an export or with ImportText. Its name matters
    // too: units from another tool are stored under "memory.tmx".
    QString Tmx = Dir.File(QStringLiteral("memory.tmx"));

    // A failed ASSERT in here leaves this helper and not the calling test, which then runs on with
    // the units missing.
    void Store(int lang, const char *file, std::vector<TLangEditorMemoryUnit> units)
    {
        ASSERT_TRUE(Memory.StoreFile(lang, QString::fromUtf8(file), units)) << Memory.Error().toStdString();
    }

    // Overwrites the same file on each call, so the errors of all imports made this way begin with
    // the path in Tmx.
    TMemoryTmxResult ImportText(const QByteArray &text, TLangEditorMemory &memory)
    {
        TestSupport::WriteBytes(Tmx, text);
        return ImportMemoryTmx(memory, Tmx);
    }
};

TEST_F(TmxTest, ExportAndImportKeepEveryPlaceSoTheMostUsedTranslationStaysFirst)
{
    // "Schließen" is used in two places, "Zumachen" in one: the ranking an
    // exact lookup gives must survive the trip through the file.
    Store(kGerman, "a.lng",
          {{u"Close"_qs, u"Schließen"_qs, u"a.lng"_qs, u"Main\\Close"_qs},
           {u"Close"_qs, u"Schließen"_qs, u"a.lng"_qs, u"Dialog\\Close"_qs},
           {u"Found %d files"_qs, u"%d Dateien gefunden"_qs, u"a.lng"_qs, u"Main\\Found"_qs}});
    // An Android text's markup and format arguments.
    Store(kGerman, "strings.xml",
          {{u"Save <b>all</b> %1$s files\\nnow"_qs, u"<b>Alle</b> %1$s Dateien\\njetzt speichern"_qs,
            u"strings.xml"_qs, u"General\\save"_qs}});
    // The rival translation of "Close" has one place against the two of "Schließen", which is what
    // the ranking is checked with further down.
    Store(kGerman, "b.lng", {{u"Close"_qs, u"Zumachen"_qs, u"b.lng"_qs, u"Main\\Close"_qs}});
    Store(kFrench, "fr.lng", {{u"Close"_qs, u"Fermer"_qs, u"fr.lng"_qs, u"Main\\Close"_qs}});

    const TMemoryTmxResult exported = ExportMemoryTmx(Memory, Tmx);
    ASSERT_TRUE(exported.Error.isEmpty()) << exported.Error.toStdString();
    // The six stored places shrink to five units: both places of "Schließen" share one unit, which
    // is where the expected usagecount of 2 comes from.
    EXPECT_EQ(exported.Units, 5); // one per language, template text and translation

    const QByteArray written = TestSupport::ReadBytes(Tmx);
    // Looks for fragments, which leaves the layout and the order of units free. The line break
    // code holds a backslash and an "n", two characters as in the stored text, and not a real line
    // feed.
    for (const char *expected :
         {"srclang=\"en\"", "<tuv xml:lang=\"de-DE\">", "<tuv xml:lang=\"fr-FR\">", "usagecount=\"2\"",
          "<prop type=\"x-oblu-key\">Dialog\\Close</prop>", "<bpt i=\"1\" type=\"bold\">&lt;b&gt;</bpt>",
          "<ph type=\"x-format\">%d</ph>", "<ept i=\"1\">&lt;/b&gt;</ept>", "<ph type=\"x-format\">%1$s</ph>",
          "<ph type=\"lb\">\\n</ph>"})
        EXPECT_TRUE(written.contains(expected)) << expected << "\n" << written.toStdString();

    const TMemoryTmxResult imported = ImportMemoryTmx(Other, Tmx);
    ASSERT_TRUE(imported.Error.isEmpty()) << imported.Error.toStdString();
    // Added counts places and not units: the five units of the file give back 2 + 1 + 1 + 1 + 1 =
    // 6 rows.
    EXPECT_EQ(imported.Added, 6);
    EXPECT_EQ(Rows(Other), Rows(Memory));
    const std::vector<TLangEditorMemoryMatch> exact = Other.Exact(kGerman, u"Close"_qs);
    ASSERT_EQ(exact.size(), 2u);
    // "Schließen" leads "Zumachen" by two places to one. Had the import merged the places of a
    // unit, both would stand at one.
    EXPECT_EQ(exact[0].Target, u"Schließen");
    EXPECT_EQ(exact[0].Places.size(), 2);

    // The same file again brings nothing new.
    const TMemoryTmxResult again = ImportMemoryTmx(Other, Tmx);
    EXPECT_TRUE(again.Error.isEmpty());
    // Places already in the memory are recognised, so importing a file twice must not raise the
    // usage of its translations.
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(Rows(Other), Rows(Memory));
}

TEST_F(TmxTest, TextsComeBackAsTheyWere)
{
    // Markup (paired, unpaired, empty), placeholders, escapes and a
    // character XML cannot hold, in source and translation alike.
    const QString texts[] = {
        u"Glocke\u0007Zeichen"_qs,     u"<b>open</i> <br/> </u>"_qs,
        u"100%% of %d and %-5.2f"_qs,  u"Tab\\there & \"quotes\" <not a tag"_qs,
        u"  blanks at both ends  "_qs, u"\U0001F600 emoji and \u2028 separator"_qs,
    };
    std::vector<TLangEditorMemoryUnit> units;
    int i = 0;
    // The running number gives the six texts the keys S\K0 to S\K5, so that no two share a place.
    // The prefix "de: " makes each translation differ from its source; blanks at the start of a
    // text thereby move inside the translation, while those at its end stay at the end.
    for (const QString &text : texts)
        units.push_back({text, u"de: "_qs + text, u"a.lng"_qs, QStringLiteral("S\\K%1").arg(i++)});
    Store(kGerman, "a.lng", units);
    ASSERT_TRUE(ExportMemoryTmx(Memory, Tmx).Error.isEmpty());
    // XML 1.0 has no way to write U+0007, not even as a character reference, so the export names
    // the character inside a placeholder and the import has to turn that back into the character.
    EXPECT_TRUE(TestSupport::ReadBytes(Tmx).contains("<ph type=\"x-char\">U+0007</ph>"));
    const TMemoryTmxResult imported = ImportMemoryTmx(Other, Tmx);
    ASSERT_TRUE(imported.Error.isEmpty()) << imported.Error.toStdString();
    // The memory keeps template texts normalised (blanks trimmed); the
    // translations are compared as stored.
    EXPECT_EQ(Rows(Other), Rows(Memory));
}

// A plain TEST, since the mapping needs neither a memory nor a directory.
TEST(MemoryLanguageTags, MapBothWays)
{
    struct Case {
        const char *Tag;
        int Lcid;
    };
    // Tags as a file gives them, and the identifier they mean here.
    const Case read[] = {
        {"de-DE", 1031}, {"de", 1031},          {"DE-de", 1031},       {"pt-BR", 1046}, {"pt", 1046},
        {"en-US", 1033}, {"sr-Cyrl-RS", 10266}, {"x-lcid-4242", 4242}, {"", 0},         {"de_DE", 0},
        {"qaa", 0},      {"not a tag", 0},
    };
    // Case does not matter, and a bare language stands for one default region: "de" gives 1031 and
    // "pt" gives 1046, the same as "pt-BR". 0 means that the tag names no language known here, as
    // with the underscore in "de_DE".
    for (const Case &c : read)
        EXPECT_EQ(MemoryLanguageOfTag(QString::fromLatin1(c.Tag)), c.Lcid) << c.Tag;
    // The round trip starts from the identifier because several tags share one: "de" gives 1031,
    // which is written back as "de-DE".
    for (const int lcid : {1031, 1033, 1046, 3082, 10266, 2052})
        EXPECT_EQ(MemoryLanguageOfTag(MemoryLanguageTag(lcid)), lcid)
            << MemoryLanguageTag(lcid).toStdString();
    EXPECT_EQ(MemoryLanguageTag(1031), u"de-DE");
    // An identifier without a tag of its own is written as its number, in the private form that
    // the table above reads back as 4242.
    EXPECT_EQ(MemoryLanguageTag(4242), u"x-lcid-4242");
}

TEST_F(TmxTest, AnotherToolsUnitsAreStoredUnderTheFileAsOftenAsTheyWereUsed)
{
    const TMemoryTmxResult result = ImportText(
        "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en-US\" "
        "segtype=\"sentence\"/><body>\n"
        "<tu tuid=\"7\" usagecount=\"3\"><tuv xml:lang=\"en-US\"><seg>Open <bpt "
        "i=\"1\">&lt;b&gt;</bpt>now<ept "
        "i=\"1\">&lt;/b&gt;</ept></seg></tuv><tuv xml:lang=\"de\"><seg><bpt i=\"1\">&lt;b&gt;</bpt>Jetzt<ept "
        "i=\"1\">&lt;/b&gt;</ept> öffnen</seg></tuv></tu>\n"
        // The same unit twice is one unit used three times, not six.
        "<tu tuid=\"7\" usagecount=\"3\"><tuv xml:lang=\"en-US\"><seg>Open <bpt "
        "i=\"1\">&lt;b&gt;</bpt>now<ept "
        "i=\"1\">&lt;/b&gt;</ept></seg></tuv><tuv xml:lang=\"de\"><seg><bpt i=\"1\">&lt;b&gt;</bpt>Jetzt<ept "
        "i=\"1\">&lt;/b&gt;</ept> öffnen</seg></tuv></tu>\n"
        // No English text: nothing the memory could ever match.
        "<tu><tuv xml:lang=\"fr\"><seg>Fermer</seg></tuv></tu>\n"
        // TMX 1.1 to 1.3 name the language by "lang"; the source comes first.
        "<tu srclang=\"*all*\"><tuv lang=\"fr-FR\"><seg>Fermer</seg></tuv><tuv "
        "lang=\"en\"><seg>Close</seg></tuv>"
        "</tu>\n</body></tmx>\n",
        Memory);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_EQ(result.Units, 4);
    // Three German rows for the usage count of 3, plus one French row. The repeated unit adds
    // nothing, and the one without English is left out.
    EXPECT_EQ(result.Added, 4);
    EXPECT_EQ(result.NotTaken,
              QStringList{Tmx + u":5: the unit has no text in its source language \"en-US\"; not taken"_qs});
    const std::vector<TRow> rows = Rows(Memory);
    ASSERT_EQ(rows.size(), 4u);
    // The inline codes dissolve into the text they hold, so the <bpt> and <ept> around "now" give
    // <b>now</b>. The file is stored without its directory, and the tuid "7" becomes the key.
    EXPECT_EQ(rows[0],
              (TRow{kGerman, u"Open <b>now</b>"_qs, u"<b>Jetzt</b> öffnen"_qs, u"memory.tmx"_qs, u"7"_qs}));
    // With "*all*" the English variant is taken as the source although it stands second in its
    // unit. Without a tuid the key stays empty.
    EXPECT_EQ(rows[3], (TRow{kFrench, u"Close"_qs, u"Fermer"_qs, u"memory.tmx"_qs, QString()}));

    // Exported and imported again, the three uses stay three.
    const QString again = Dir.File(QStringLiteral("again.tmx"));
    ASSERT_TRUE(ExportMemoryTmx(Memory, again).Error.isEmpty());
    const TMemoryTmxResult reimported = ImportMemoryTmx(Other, again);
    ASSERT_TRUE(reimported.Error.isEmpty()) << reimported.Error.toStdString();
    // The rows still name "memory.tmx" although they were read from "again.tmx": the export writes
    // the file of each place into the TMX, and the import prefers that to the name of the file it
    // reads.
    EXPECT_EQ(Rows(Other), rows);
}

TEST_F(TmxTest, UnitsWithNothingToTakeAreNamedAndAFileOfOnlySuchIsRefused)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    const QByteArray good =
        "<tu><tuv xml:lang=\"en\"><seg>OK</seg></tuv><tuv xml:lang=\"de\"><seg>Gut</seg></tuv></tu>\n";
    struct Case {
        const char *Name;
        QByteArray Unit; // on line 3 of its file
        const char *Why;
    };
    // The srclang of a unit overrides the header, and an "en" variant does not stand in for
    // "en-GB". An empty <seg/> counts as no translation, hence the same reason as for a unit with
    // a source alone.
    const Case cases[] = {
        {"no source variant", "<tu><tuv xml:lang=\"de\"><seg>Nur Deutsch</seg></tuv></tu>",
         "the unit has no text in its source language \"en\""},
        {"source of the unit's own srclang missing",
         "<tu srclang=\"en-GB\"><tuv xml:lang=\"en\"><seg>Colour</seg></tuv><tuv "
         "xml:lang=\"de\"><seg>Farbe</seg></tuv></tu>",
         "the unit has no text in its source language \"en-GB\""},
        {"*all* without English", "<tu srclang=\"*all*\"><tuv xml:lang=\"fr\"><seg>Oui</seg></tuv></tu>",
         "the unit has no English text"},
        {"source only", "<tu><tuv xml:lang=\"en\"><seg>Alone</seg></tuv></tu>",
         "the unit has no translation of its source text"},
        {"empty translation",
         "<tu><tuv xml:lang=\"en\"><seg>Empty</seg></tuv><tuv xml:lang=\"de\"><seg/></tuv></tu>",
         "the unit has no translation of its source text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString why = Tmx + u":3: "_qs + QString::fromUtf8(c.Why) + u"; not taken"_qs;
        // Beside a unit that can be taken: imported, the other named.
        TLangEditorMemory memory(Dir.File(QString::fromUtf8(c.Name) + u".sqlite"_qs));
        TMemoryTmxResult result = ImportText(head + c.Unit + "\n" + good + "</body></tmx>", memory);
        EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        // This holds because each case opens a memory of its own. In a shared one the good unit
        // would be known from the case before, and Added would be 0.
        EXPECT_EQ(result.Added, 1);
        EXPECT_EQ(result.NotTaken, QStringList{why});
        // Alone: nothing could be taken, which is no success.
        result = ImportText(head + c.Unit + "\n</body></tmx>", Other);
        // The error first names the units not taken, one per line, and closes with the summary.
        // Other can serve all cases since none of these imports leaves anything in it.
        EXPECT_TRUE(result.Error.startsWith(why + u'\n')) << result.Error.toStdString();
        EXPECT_TRUE(result.Error.endsWith(u"No unit of "_qs + Tmx +
                                          u" could be taken into the memory; nothing was imported."_qs))
            << result.Error.toStdString();
        EXPECT_EQ(Rows(Other), std::vector<TRow>{});
    }
}

// ---- A real peer: the translate toolkit ------------------------------------

QString PythonWithTranslate()
{
    // A static local, so Python is started once per test run and the answer, even a negative one,
    // is kept for later calls.
    static const QString python = [] {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QStringLiteral("import translate.convert.po2tmx")});
        // waitForFinished gives false both when the program cannot be started and after 30
        // seconds. The exit code means something only after a normal exit, so that is asked first.
        const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                        process.exitCode() == 0;
        return ok ? QStringLiteral("/usr/bin/python3") : QString();
    }();
    return python;
}

TEST_F(TmxTest, ImportsWhatPo2tmxWrites)
{
    if (PythonWithTranslate().isEmpty())
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    const QString po = Dir.File(QStringLiteral("de.po"));
    // The translation is split after \x9f because a hex escape takes in all hex digits that
    // follow, and the "e" of "en" is one.
    TestSupport::WriteBytes(po,
                            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                            "#: Main\\Close\nmsgid \"Close\"\nmsgstr \"Schlie\xc3\x9f"
                            "en\"\n\n"
                            "msgid \"Tom & Jerry <b>bold</b> %s\"\nmsgstr \"Tom & Jerry <b>fett</b> %s\"\n\n"
                            "msgid \"Not yet\"\nmsgstr \"\"\n");
    QProcess process;
    process.start(PythonWithTranslate(), {QStringLiteral("-m"), QStringLiteral("translate.convert.po2tmx"),
                                          QStringLiteral("-l"), QStringLiteral("de"), po, Tmx});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Its file names a DTD outside it, which is never fetched.
    ASSERT_TRUE(TestSupport::ReadBytes(Tmx).contains("<!DOCTYPE"));

    const TMemoryTmxResult result = ImportMemoryTmx(Memory, Tmx);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    // Of the four entries in the PO file two arrive: the header with its empty msgid and the
    // untranslated "Not yet" leave nothing in the memory.
    EXPECT_EQ(result.Added, 2);
    ASSERT_EQ(Memory.Exact(kGerman, u"Close"_qs).size(), 1u);
    EXPECT_EQ(Memory.Exact(kGerman, u"Close"_qs)[0].Target, u"Schließen");
    ASSERT_EQ(Memory.Exact(kGerman, u"Tom & Jerry <b>bold</b> %s"_qs).size(), 1u);
    EXPECT_EQ(Memory.Exact(kGerman, u"Tom & Jerry <b>bold</b> %s"_qs)[0].Target,
              u"Tom & Jerry <b>fett</b> %s");
}

TEST_F(TmxTest, TheTranslateToolkitReadsTheExportWithItsCodesAsTheOriginal)
{
    if (PythonWithTranslate().isEmpty())
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    Store(kGerman, "strings.xml",
          {{u"Save <b>all</b> %1$s files"_qs, u"<b>Alle</b> %1$s Dateien speichern"_qs, u"strings.xml"_qs,
            u"General\\save"_qs},
           {u"Tom & Jerry"_qs, u"Tom & Jerry"_qs, u"strings.xml"_qs, u"General\\names"_qs}});
    ASSERT_TRUE(ExportMemoryTmx(Memory, Tmx).Error.isEmpty());
    QProcess process;
    // With -c the first argument after the script is sys.argv[1], here the path of the export. The
    // script prints one "source=target" line per unit.
    process.start(PythonWithTranslate(), {u"-c"_qs,
                                          u"import sys\nfrom translate.storage import tmx\nfor u in "
                                          u"tmx.tmxfile.parsefile(sys.argv[1]).units:\n"
                                          "    print(u.source + '=' + u.target)\n"_qs,
                                          Tmx});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Without SkipEmptyParts the line break after the last unit would add an empty entry. The
    // comparison also fixes the order of the units in the export.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"Save <b>all</b> %1$s files=<b>Alle</b> %1$s Dateien speichern",
                           "Tom & Jerry=Tom & Jerry"}));
}

// ---- Files that must be refused --------------------------------------------

TEST_F(TmxTest, HostileAndBrokenFilesAreRefusedWithTheirPlaceAndNothingIsStored)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    const QByteArray tail = "</body></tmx>\n";
    // Joins raw XML without escaping, so that a case can break it on purpose. The attributes
    // follow "<tu" directly and must bring their own leading blank.
    auto unit = [](const QByteArray &attributes, const QByteArray &source,
                   const QByteArray &target = "Ziel") {
        return "<tu" + attributes + "><tuv xml:lang=\"en\"><seg>" + source +
               "</seg></tuv><tuv xml:lang=\"de\"><seg>" + target + "</seg></tuv></tu>\n";
    };
    // Put before the faulty unit in most cases: an import that stored units while still reading
    // would have kept this one by the time it met the error.
    const QByteArray good = unit("", "Good");
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity from b to j repeats the one before ten times. With the 10 characters of a, fully
    // expanding j would take 10 to the power of 11 divided by 10, that is 10,000,000,000
    // characters.
    for (char c = 'b'; c <= 'j'; ++c)
        laughs +=
            QByteArray("<!ENTITY ") + c + " \"" + (QByteArray("&") + char(c - 1) + ";").repeated(10) + "\">";
    // Spells out its own opening instead of using head, because the DOCTYPE has to stand before
    // the root element.
    laughs += "]>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n" + good + unit("", "&j;") + tail;
    // Nesting costs no stack: a file cut off deep inside is an error like
    // any other, and the same file closed imports.
    const QByteArray deep =
        head + "<tu><tuv xml:lang=\"en\"><seg>" + QByteArray("<hi>").repeated(200000) + "x";
    struct Case {
        const char *Name;
        QByteArray Text;
        const char *Message; // a part of the error
    };
    const Case cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<tmx "
         "version=\"1.4\"><header srclang=\"en\"/><body>\n" +
             good + unit("", "&x;") + tail,
         ":5:"},
        {"billion laughs", laughs, "the entity &j; is not read"},
        {"deep nesting, cut off", deep, "not well-formed XML"},
        {"invalid UTF-8", head + good + unit("", "Gr\xfc\xdf") + tail, "not valid UTF-8 (byte 0xfc)"},
        {"huge attribute", head + good + unit(" tuid=\"" + QByteArray(100000, 'a') + "\"", "x") + tail,
         "the attribute tuid is 100000 bytes long"},
        {"control character reference", head + good + unit("", "Bell&#7;") + tail,
         "&#7; refers to no character"},
        {"bare ampersand", head + good + unit("", "Tom & Jerry") + tail, "an \"&\" that starts no reference"},
        {"usage count too high", head + good + unit(" usagecount=\"99999999999\"", "x") + tail,
         "usagecount 99999999999"},
        {"usage count no number", head + good + unit(" usagecount=\"-1\"", "x") + tail, "not a whole number"},
        {"unknown language",
         head + good +
             "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"qaa\"><seg>b</seg></tuv></tu>" +
             tail,
         "the language \"qaa\""},
        {"source not English", head + good + unit(" srclang=\"de\"", "x") + tail,
         "the source language is \"de\""},
        {"no source language", "<tmx version=\"1.4\"><header/><body>" + good + "</body></tmx>",
         "name no source language"},
        {"no TMX", "<?xml version=\"1.0\"?><xliff version=\"1.2\"/>", "not a TMX file"},
        {"later version", "<tmx version=\"2.0\"><body>" + good + "</body></tmx>", "TMX version \"2.0\""},
        {"no units", head + tail, "holds no translation units"},
    };
    for (const Case &c : cases) {
        const TMemoryTmxResult result = ImportText(c.Text, Memory);
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.Message)))
            << c.Name << ": " << result.Error.toStdString();
        // All cases share Memory, so one unit let through would fail the cases after it as well.
        // German is enough to ask for, since the good unit is translated into German.
        EXPECT_EQ(Memory.UnitCount(kGerman), 0) << c.Name;
    }
    // Has to come after the loop, because it does store a unit and the check for 0 would no longer
    // hold.
    const TMemoryTmxResult closed =
        ImportText(deep + QByteArray("</hi>").repeated(200000) +
                       "</seg></tuv><tuv xml:lang=\"de\"><seg>y</seg></tuv></tu>" + tail,
                   Memory);
    EXPECT_TRUE(closed.Error.isEmpty()) << closed.Error.toStdString();
    // The 200000 <hi> elements leave no trace in the text; the source is found as a plain "x".
    EXPECT_EQ(Memory.Exact(kGerman, u"x"_qs).size(), 1u);
}

// An export without units would be a file that the import refuses as holding no translation units,
// so it is reported as an error instead.
TEST_F(TmxTest, AnEmptyMemoryWritesNoFile)
{
    const TMemoryTmxResult result = ExportMemoryTmx(Memory, Tmx);
    EXPECT_FALSE(result.Error.isEmpty());
    // The directory is new for this test and nothing has written to Tmx before, so a file found
    // here could only come from the export.
    EXPECT_FALSE(QFile::exists(Tmx));
}

} // namespace
