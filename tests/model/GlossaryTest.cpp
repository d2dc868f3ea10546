// The glossary: finding terms in a template text, the terms a translation
// lacks, the languages a term serves, the store and its TBX and CSV files.
#include "uLangEditorCore.Glossary.h"

#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.Checks.h"

#include <QFile>
#include <QProcess>

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Builds a term from English, into German unless told otherwise. The values follow the field order
// of TGlossaryTerm; all are strings, so two of them swapped would still compile. Source, target
// and note are read as UTF-8, which "Ärger" and "Öffnen" need.
TGlossaryTerm Term(const char *source, const char *target, const char *note = "", const char *pos = "",
                   const char *targetLanguage = "de")
{
    return {u"en"_qs,
            QString::fromLatin1(targetLanguage),
            QString::fromUtf8(source),
            QString::fromUtf8(target),
            QString::fromUtf8(note),
            QString::fromUtf8(pos)};
}

// "start+length:target" of every place found.
QStringList Places(const TGlossaryIndex &index, const std::vector<TGlossaryFound> &found)
{
    QStringList places;
    // A find holds only the position of its term in Terms(), so it has to be resolved with the
    // index that produced it; another index would give a wrong target or run out of range.
    for (const TGlossaryFound &f : found)
        places << QStringLiteral("%1+%2:%3")
                      .arg(f.Start)
                      .arg(f.Length)
                      .arg(index.Terms()[size_t(f.Term)].Target);
    return places;
}

const TGlossaryIndex &SampleIndex()
{
    // Built on the first call and shared by the lookup tests, which only read it. "file" is there
    // twice to have two targets for one source, and "Save" is the beginning of "Save as" so that
    // finds can overlap.
    static const TGlossaryIndex index({Term("file", "Datei"), Term("file", "Akte"), Term("Save", "Speichern"),
                                       Term("Save as", "Speichern unter"), Term("e-mail", "E-Mail"),
                                       Term("Ärger", "trouble")});
    return index;
}

TEST(GlossaryLookup, FindsWholeWordsIgnoringCaseLongerTermsFirst)
{
    const TGlossaryIndex &index = SampleIndex();
    struct Case {
        const char16_t *Text;
        QStringList Expected;
    };
    // Start and length refer to the text as it stands: with two blanks "Save  as" is 8 long, and
    // "FILE" starts at 11. Any run of white space matches the blank of a term, a line break too.
    // Overlapping terms are all reported, the longer one first, and terms of the same source in
    // the order of the index.
    const Case cases[] = {
        {u"Save  as a FILE", {"0+8:Speichern unter", "0+4:Speichern", "11+4:Datei", "11+4:Akte"}},
        // Inside a word is no term; neither is a plural.
        {u"profile files filed", {}},
        {u"Send an E-Mail.", {"8+6:E-Mail"}},
        {u"save", {"0+4:Speichern"}},
        {u"Save\nas", {"0+7:Speichern unter", "0+4:Speichern"}},
        {u"ÄRGER", {"0+5:trouble"}},
        {u"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Places(index, index.Find(QStringView(c.Text))), c.Expected)
            << QString::fromUtf16(c.Text).toStdString();
}

TEST(GlossaryLookup, MissingTargetTerms)
{
    const TGlossaryIndex &index = SampleIndex();
    struct Case {
        const char16_t *Source;
        const char16_t *Translation;
        QStringList Missing;
    };
    // Targets are looked for regardless of case, so "speichern" satisfies "Speichern". In "Save as
    // a file" both "Save as" and "Save" are found in the source; "Als Datei speichern" covers the
    // shorter one, and only "Speichern unter" is missing.
    const Case cases[] = {
        {u"Save the file", u"Die Datei speichern", {}},
        {u"Save the file", u"Die Akte speichern", {}}, // one target of several suffices
        {u"Save the file", u"Die Datei sichern", {"0+4:Speichern"}},
        {u"Save as a file", u"Als Datei speichern", {"0+7:Speichern unter"}},
        {u"Save the file", u"", {}}, // not translated: nothing to warn
        {u"Nothing here", u"Nichts", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Places(index, index.Missing(QStringView(c.Source), QStringView(c.Translation))), c.Missing)
            << QString::fromUtf16(c.Source).toStdString() << " / "
            << QString::fromUtf16(c.Translation).toStdString();
}

TEST(GlossaryLanguages, ATermServesItsLanguageAndNarrowerTags)
{
    struct Case {
        const char *Term;
        const char *Document;
        bool Fits;
    };
    // The relation goes one way: "de" serves "de-DE", but a term for "de-DE" does not serve plain
    // "de", nor one region another. The region DE in "dsb-DE" does not make that language German.
    const Case cases[] = {
        {"de", "de-DE", true},     {"de", "de", true},      {"de-DE", "de", false},
        {"de-AT", "de-DE", false}, {"de", "dsb-DE", false}, {"zh-Hant", "zh-Hant-TW", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GlossaryLanguageFits(QString::fromLatin1(c.Term), QString::fromLatin1(c.Document)), c.Fits)
            << c.Term << " " << c.Document;
    // The letter case is put in order, while a text that is no language tag gives an empty string.
    // The underscore form "de_DE" counts as no tag here.
    EXPECT_EQ(GlossaryCanonicalTag(u"DE-de"_qs), u"de-DE");
    EXPECT_EQ(GlossaryCanonicalTag(u"de_DE"_qs), QString());
    EXPECT_EQ(GlossaryCanonicalTag(QString()), QString());
}

// The glossary's behaviour on each of its engines: the translator's own
// SQLite file and the tables of a team's database on a PostgreSQL server (a
// throwaway one).
class GlossaryTest : public ::testing::TestWithParam<const char *> {
protected:
    // Cluster has to be set before the first NewLocation call, which takes it as the sign of which
    // engine to use.
    void SetUp() override
    {
        // The string_view makes this a comparison of texts; two char pointers would compare
        // addresses.
        if (std::string_view(GetParam()) == "postgresql") {
            QString whyNot;
            Cluster = TestSupport::TPgCluster::Shared(&whyNot);
            // A skip in SetUp leaves the function at once and the test body does not run, so no
            // test meets the optionals while they are still empty.
            if (!Cluster)
                GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
        }
        Location = NewLocation(QStringLiteral("glossary.sqlite"));
        // The glossaries are optionals because their location is known only here, once the engine
        // is chosen. Location is kept as well, since UseGlossaryForChecks takes a location and not
        // an open glossary.
        Glossary.emplace(Location);
        Other.emplace(NewLocation(QStringLiteral("other.sqlite")));
        ASSERT_TRUE(Glossary->IsOpen()) << Glossary->Error().toStdString();
    }

    // A glossary of its own for each name: a file of the folder, or a new
    // database on the server.
    QString NewLocation(const QString &name)
    {
        // Without a cluster the name becomes a file in the test's folder. On the server it is
        // ignored and each call makes another database, so a test that needs the same glossary
        // again must keep the returned location.
        if (!Cluster)
            return Dir.File(name);
        QString whyNot;
        const QString location = Cluster->NewDatabase(&whyNot);
        // EXPECT and not ASSERT: the fatal macros return without a value and so compile only in
        // functions returning void. On failure the empty location goes on to the caller.
        EXPECT_FALSE(location.isEmpty()) << whyNot.toStdString();
        return location;
    }

    // The tests compare whole vectors, so the order of ForEachTerm is part of what they check, and
    // it has to be the same on both engines. The expected results go by language first, then by
    // source text with capitals before small letters: "Save" comes before "file", and a German
    // "file" before a French "Close".
    std::vector<TGlossaryTerm> All(TLangEditorGlossary &glossary)
    {
        std::vector<TGlossaryTerm> terms;
        EXPECT_TRUE(glossary.ForEachTerm([&](const TGlossaryTerm &t) { terms.push_back(t); }))
            << glossary.Error().toStdString();
        return terms;
    }

    // Declared before the glossaries and therefore destroyed after them, so the SQLite files are
    // no longer in use when the folder's turn comes.
    TestSupport::TempDir Dir;
    // Null means the SQLite engine. The cluster is obtained through Shared() and is not deleted
    // here.
    TestSupport::TPgCluster *Cluster = nullptr;
    QString Location;
    std::optional<TLangEditorGlossary> Glossary;
    std::optional<TLangEditorGlossary> Other;
};

// What only the SQLite file has: another program's database of that name,
// the file other tools read.
class GlossaryFileTest : public ::testing::Test {
protected:
    // Has to stay above Glossary, whose initializer already asks it for a path.
    TestSupport::TempDir Dir;
    TLangEditorGlossary Glossary{Dir.File(QStringLiteral("glossary.sqlite"))};
};

INSTANTIATE_TEST_SUITE_P(Engines, GlossaryTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<const char *> &engine) {
                             // Test names then end in "sqlite" or "postgresql" instead of a
                             // number. GoogleTest accepts only letters, digits and underscores in
                             // such names, which an added engine's string has to respect.
                             return std::string(engine.param);
                         });

TEST_P(GlossaryTest, AddingAgainUpdatesOnlyWhatChangedAndABadTermAddsNothing)
{
    ASSERT_TRUE(Glossary->IsOpen()) << Glossary->Error().toStdString();
    TGlossaryCounts counts;
    ASSERT_TRUE(
        Glossary->AddTerms({Term("file", "Datei", "a document"), Term("Save", "Speichern")}, &counts));
    EXPECT_EQ(counts.Added, 2);
    // The second call gives "file" a part of speech but no note, and repeats "Save" as it was: one
    // updated, one unchanged. The counts describe this call alone; Added is back to 0 and not
    // still 2.
    ASSERT_TRUE(Glossary->AddTerms({Term("file", "Datei", "", "noun"), Term("Save", "Speichern")}, &counts));
    EXPECT_EQ(counts.Added, 0);
    EXPECT_EQ(counts.Updated, 1);
    EXPECT_EQ(counts.Unchanged, 1);
    // The note the second file did not give stays.
    EXPECT_EQ(All(*Glossary)[1], (Term("file", "Datei", "a document", "noun")));

    // "Open" is a valid term, yet it must not be stored, because the call is refused as a whole
    // when one of its terms is bad. The error names the offending term, "Close".
    EXPECT_FALSE(
        Glossary->AddTerms({Term("Open", "Öffnen"), Term("Close", "Schließen", "", "", "not a tag")}));
    EXPECT_TRUE(Glossary->Error().contains(u"Close"));
    // An empty target is refused as well. The size of 2 below confirms that neither refused call
    // left a term behind.
    EXPECT_FALSE(Glossary->AddTerms({Term("Open", "")}));
    EXPECT_EQ(All(*Glossary).size(), 2u);
}

TEST_P(GlossaryTest, AnIndexHoldsTheTermsOfTheDocumentsLanguages)
{
    ASSERT_TRUE(Glossary->AddTerms({Term("file", "Datei"), Term("file", "Datei (AT)", "", "", "de-AT"),
                                    Term("file", "fichier", "", "", "fr")}));
    // Asks with the source "en-US" although the terms are stored as "en", so each expected list
    // also shows that a region's lookup takes terms without a region.
    auto targets = [&](const char *tag) {
        QStringList list;
        const TGlossaryIndex index = Glossary->IndexFor(u"en-US"_qs, QString::fromLatin1(tag));
        for (const TGlossaryTerm &t : index.Terms())
            list << t.Target;
        return list;
    };
    EXPECT_EQ(targets("de-DE"), QStringList{"Datei"});
    // An Austrian document gets the general German term and its own, the general one first. The
    // German one above does not see the term for "de-AT".
    EXPECT_EQ(targets("de-AT"), (QStringList{"Datei", "Datei (AT)"}));
    EXPECT_EQ(targets("fr-CA"), QStringList{"fichier"});
    EXPECT_EQ(targets("it"), QStringList{});
}

TEST_F(GlossaryFileTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs)
{
    // The translation memory is a database of this editor, but no glossary.
    const QString file = Dir.File(QStringLiteral("memory.sqlite"));
    {
        // The inner block ends the memory's life before the file is read below, so the bytes kept
        // for comparison are those of a closed database.
        TLangEditorMemory memory(file);
        ASSERT_TRUE(
            memory.StoreFile(1031, u"a.lng"_qs, {{u"Close"_qs, u"Schließen"_qs, u"a.lng"_qs, u"M\\C"_qs}}));
    }
    const QByteArray before = TestSupport::ReadBytes(file);
    TLangEditorGlossary foreign(file);
    // Opening reports failure through IsOpen() and Error(), not by an exception. The object stays
    // usable afterwards: AddTerms on it returns false.
    EXPECT_FALSE(foreign.IsOpen());
    EXPECT_TRUE(foreign.Error().contains(u"not a glossary")) << foreign.Error().toStdString();
    EXPECT_FALSE(foreign.AddTerms({Term("file", "Datei")}));
    // Comparing bytes shows that neither the attempt to open nor the refused AddTerms wrote
    // anything into the other database.
    EXPECT_EQ(TestSupport::ReadBytes(file), before);

    // Unlike the fixture's glossaries, which are created on opening, ExistingOnly must leave the
    // folder without a new file.
    TLangEditorGlossary missing(Dir.File(QStringLiteral("none.sqlite")),
                                TLangEditorMemoryCreation::ExistingOnly);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("none.sqlite"))));
}

TEST_P(GlossaryTest, TbxAndCsvFilesGiveBackEveryTerm)
{
    // Chosen for what is hard to write: a note with quotes, commas and a line break, markup in a
    // target, one source with several targets, and target languages with a region.
    const std::vector<TGlossaryTerm> terms{
        Term("file", "Datei", "a stored \"document\", or, a list\nof lines", "noun"), Term("file", "Akte"),
        Term("file", "ablegen", "", "verb"), Term("file", "fichier", "", "noun", "fr-FR"),
        Term("Save as", "Speichern unter <b>", "", "", "de-AT")};
    ASSERT_TRUE(Glossary->AddTerms(terms));
    for (const char *name : {"terms.tbx", "terms.csv"}) {
        // A new glossary for each format. If both imports went into the same one, the second would
        // find its five terms present already and not add them.
        TLangEditorGlossary fresh(
            NewLocation(QStringLiteral("fresh-%1.sqlite").arg(QString::fromLatin1(name))));
        const QString file = Dir.File(QString::fromLatin1(name));
        const TGlossaryFileResult written = ExportGlossaryFile(*Glossary, file);
        ASSERT_TRUE(written.Error.isEmpty()) << written.Error.toStdString();
        EXPECT_EQ(written.Terms, 5);
        const TGlossaryFileResult read = ImportGlossaryFile(fresh, file);
        ASSERT_TRUE(read.Error.isEmpty()) << name << ": " << read.Error.toStdString();
        EXPECT_EQ(read.Counts.Added, 5) << name;
        // Compares all fields and the order, so a note or a part of speech lost in the file shows
        // up even though the counts agree.
        EXPECT_EQ(All(fresh), All(*Glossary)) << name;
    }
}

TEST_P(GlossaryTest, ReadsTbx3AndCsvWithoutLanguageColumns)
{
    const QString tbx = Dir.File(QStringLiteral("v3.tbx"));
    // The entry uses the element names conceptEntry, langSec and termSec, where the other tests
    // here have termEntry, langSet and tig; the import has to take both.
    TestSupport::WriteBytes(
        tbx,
        "<?xml version=\"1.0\"?>\n<tbx type=\"TBX-Basic\" style=\"dca\" xml:lang=\"en\" "
        "xmlns=\"urn:iso:std:iso:30042:ed-2\"><text><body>\n"
        "<conceptEntry id=\"1\"><descrip type=\"definition\">a button</descrip>"
        "<langSec xml:lang=\"en\"><termSec><term>OK</term><termNote type=\"partOfSpeech\">noun</termNote>"
        "</termSec></langSec><langSec xml:lang=\"de\"><termSec><term>OK</term></termSec></langSec>"
        "<langSec xml:lang=\"fr\"><termSec><term>Valider</term></termSec></langSec></conceptEntry>\n"
        "</body></text></tbx>\n");
    const TGlossaryFileResult read = ImportGlossaryFile(*Glossary, tbx, u"en"_qs, u"de"_qs);
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    // The French term is left out because only "de" was asked for. The definition of the entry
    // becomes the note, and the part of speech comes from the source term, the German one having
    // none.
    EXPECT_EQ(All(*Glossary), (std::vector{Term("OK", "OK", "a button", "noun")}));

    const QString csv = Dir.File(QStringLiteral("plain.csv"));
    TestSupport::WriteBytes(
        csv, "\xEF\xBB\xBFSource,Target,POS\r\nfile,Datei,noun\r\n\"Save, as\",Speichern unter,\r\n");
    // Neither the columns nor the arguments give a language, so the pairs can't be stored and the
    // import is an error. With "en" and "de" passed in, the same file is taken.
    EXPECT_FALSE(ImportGlossaryFile(*Other, csv).Error.isEmpty()); // no target language anywhere
    const TGlossaryFileResult plain = ImportGlossaryFile(*Other, csv, u"en"_qs, u"de"_qs);
    ASSERT_TRUE(plain.Error.isEmpty()) << plain.Error.toStdString();
    // The quoted comma stays in "Save, as", and its empty last field gives an empty part of
    // speech. The headings are accepted with capitals.
    EXPECT_EQ(All(*Other),
              (std::vector{Term("Save, as", "Speichern unter"), Term("file", "Datei", "", "noun")}));
}

// A TBX entry that gives no pair of the languages asked for is named with its
// line and why it was left out; the others go in. A file of such entries
// alone stores nothing and says each of them.
TEST_P(GlossaryTest, TbxEntriesLeftOutAreNamedWithTheirLines)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<martif type=\"TBX-Basic\"><text><body>\n";
    const QByteArray taken = "<termEntry><langSet xml:lang=\"en\"><tig><term>file</term></tig></langSet>"
                             "<langSet xml:lang=\"de\"><tig><term>Datei</term></tig></langSet></termEntry>\n";
    const QByteArray noSource = "<termEntry><langSet xml:lang=\"fr\"><tig><term>oui</term></tig></langSet>"
                                "<langSet xml:lang=\"de\"><tig><term>ja</term></tig></langSet></termEntry>\n";
    const QByteArray noTarget = "<termEntry><langSet xml:lang=\"en\"><tig><term>Close</term></tig>"
                                "</langSet><langSet xml:lang=\"fr\"><tig><term>Fermer</term></tig></langSet>"
                                "</termEntry>\n";
    const QByteArray sourceOnly =
        "<termEntry><langSet xml:lang=\"en\"><tig><term>Open</term></tig></langSet></termEntry>\n";
    const QByteArray tail = "</body></text></martif>\n";
    const QString kNoSource =
        QStringLiteral("the entry has no term in the source language \"en\"; not taken");
    struct Case {
        const char *Name;
        QByteArray Body; // the entries, from line 3 on
        QString TargetTag;
        QStringList NotTaken; // "LINE: why"
        std::vector<TGlossaryTerm> Stored;
    };
    // An empty target tag accepts any target language. So the entry with "Fermer" is left out when
    // "de" is asked for, but stored as French in the last case. The source language has to be
    // present in both situations.
    const std::vector<Case> cases = {
        {"no source term after one taken",
         taken + noSource,
         u"de"_qs,
         {u"4: "_qs + kNoSource},
         {Term("file", "Datei")}},
        {"no source term before one taken",
         noSource + taken,
         u"de"_qs,
         {u"3: "_qs + kNoSource},
         {Term("file", "Datei")}},
        {"no term of the target language",
         taken + noTarget,
         u"de"_qs,
         {u"4: the entry has no term in \"de\"; not taken"_qs},
         {Term("file", "Datei")}},
        {"the source language alone, any target",
         sourceOnly + taken,
         QString(),
         {u"3: the entry has no term in another language; not taken"_qs},
         {Term("file", "Datei")}},
        {"every entry taken",
         taken + noTarget,
         QString(),
         {},
         {Term("file", "Datei"), Term("Close", "Fermer", "", "", "fr")}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.Name);
        // A new glossary for each case keeps the stored terms apart, and leaves the fixture's own
        // glossary empty for the final check.
        TLangEditorGlossary fresh(NewLocation(QStringLiteral("fresh-%1.sqlite").arg(i)));
        const QString file = Dir.File(QStringLiteral("entries.tbx"));
        TestSupport::WriteBytes(file, head + c.Body + tail);
        const TGlossaryFileResult result = ImportGlossaryFile(fresh, file, u"en"_qs, c.TargetTag);
        // Entries left out are no error as long as at least one is taken; they are listed in
        // NotTaken instead.
        ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        QStringList expected;
        // The messages have the form "file:line: why". The path is known only at run time, so the
        // table holds the rest and the path is put in front here.
        for (const QString &line : c.NotTaken)
            expected << file + u':' + line;
        EXPECT_EQ(result.NotTaken, expected);
        EXPECT_EQ(All(fresh), c.Stored);
    }

    // Nothing usable: refused, each entry said, nothing stored.
    const QString file = Dir.File(QStringLiteral("none.tbx"));
    TestSupport::WriteBytes(file, head + noSource + noTarget + tail);
    const TGlossaryFileResult none = ImportGlossaryFile(*Glossary, file, u"en"_qs, u"de"_qs);
    // When nothing can be taken, the reasons move into Error, one line for each entry in file
    // order with the summary last, and NotTaken stays empty.
    EXPECT_EQ(none.Error, file + u":3: "_qs + kNoSource + u'\n' + file +
                              u":4: the entry has no term in \"de\"; not taken\n"_qs + file +
                              u" holds no terms of the languages asked for; nothing was imported."_qs);
    EXPECT_TRUE(none.NotTaken.isEmpty());
    EXPECT_TRUE(All(*Glossary).empty());
}

TEST_P(GlossaryTest, BrokenAndHostileFilesAreRefusedWithNothingStored)
{
    // Stops inside the target term, and "close" completes it. The cases put their text in between,
    // so that the rest of the file is well-formed and only the inserted text can be the reason for
    // the refusal.
    const QByteArray entry = "<termEntry><langSet xml:lang=\"en\"><tig><term>a</term></tig></langSet>"
                             "<langSet xml:lang=\"de\"><tig><term>";
    const QByteArray close = "</term></tig></langSet></termEntry>\n";
    const QByteArray head = "<?xml version=\"1.0\"?>\n<martif type=\"TBX-Basic\"><text><body>\n";
    const QByteArray tail = "</body></text></martif>\n";
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE martif [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity from "b" to "j" is ten times the one before it. With ten characters in "a",
    // "&j;" would stand for 10 to the power of 10 characters. The cast is needed because c - 1 is
    // an int.
    for (char c = 'b'; c <= 'j'; ++c)
        laughs +=
            QByteArray("<!ENTITY ") + c + " \"" + (QByteArray("&") + char(c - 1) + ";").repeated(10) + "\">";
    laughs += "]>\n<martif><text><body>" + entry + "&j;" + close + tail;
    struct Case {
        const char *Name;
        const char *File;
        QByteArray Text;
        const char *Message;
    };
    // The message is a part of the expected error, so that each file is refused for its own reason
    // and not for some other. A CSV with an unfamiliar column is refused and not read without it,
    // and "terms.txt" is turned down for its extension.
    const Case cases[] = {
        {"external entity", "x.tbx",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE martif [<!ENTITY x SYSTEM "
         "\"file:///etc/passwd\">]>\n<martif><text><body>" +
             entry + "&x;" + close + tail,
         "the entity &x; is not read"},
        {"billion laughs", "l.tbx", laughs, "the entity &j; is not read"},
        {"deep nesting, cut off", "d.tbx", head + QByteArray("<termEntry>").repeated(100000),
         "not well-formed"},
        {"invalid UTF-8", "u.tbx", head + entry + "Gr\xfc\xdf" + close + tail, "not valid UTF-8"},
        {"huge attribute", "h.tbx", head + "<termEntry id=\"" + QByteArray(70000, 'x') + "\"/>" + tail,
         "the attribute id is 70000 bytes long"},
        {"not TBX", "n.tbx", "<tmx version=\"1.4\"/>", "not a TBX file"},
        {"no terms", "e.tbx", head + tail, "holds no terms"},
        {"CSV invalid UTF-8", "u.csv", "source,target\nGr\xfc\xdf,x\n", "not valid UTF-8"},
        {"CSV unknown column", "c.csv", "source,target,colour\na,b,c\n", "the column \"colour\""},
        {"CSV bad language", "l.csv", "source,target,target language\na,b,de_DE\n", "language tags"},
        {"other kind", "terms.txt", "a=b", ".tbx (TBX) or a .csv"},
    };
    for (const Case &c : cases) {
        const QString file = Dir.File(QString::fromLatin1(c.File));
        TestSupport::WriteBytes(file, c.Text);
        const TGlossaryFileResult result = ImportGlossaryFile(*Glossary, file, u"en"_qs, u"de"_qs);
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.Message)))
            << c.Name << ": " << result.Error.toStdString();
        // The same glossary serves all cases, so a term stored by one of them would make the cases
        // after it fail as well; the first name reported is the one to look at.
        EXPECT_TRUE(All(*Glossary).empty()) << c.Name;
    }
}

TEST_P(GlossaryTest, TheGlossaryCheckWarnsOfATargetTermTheTranslationLacks)
{
    ASSERT_TRUE(Glossary->AddTerms(
        {Term("file", "Datei"), Term("Save", "Speichern"), Term("file", "fichier", "", "", "fr")}));
    // Run() below is not given a glossary; this call sets the one it consults. The setting
    // outlasts the call, which is why the test ends by choosing an empty glossary.
    ASSERT_TRUE(UseGlossaryForChecks(Location));
    auto findings = [](const char16_t *source, const char16_t *translation, const char *language) {
        TLangEditorCheckSubject subject;
        subject.Template = source;
        subject.Translated = translation;
        subject.Language = QString::fromLatin1(language);
        QStringList messages;
        // Other checks may report on the same texts, so only findings with the id "glossary" are
        // kept.
        for (const TLangEditorCheckFinding &finding :
             TLangEditorChecks::Run(subject, TLangEditorCheckSelection()))
            if (finding.Id == u"glossary")
                messages << finding.Message;
        return messages;
    };
    // Both missing terms go into one message, in the order in which they occur in the source. The
    // language comes in the underscore form, which GlossaryCanonicalTag refuses, and still has to
    // match terms for "de".
    EXPECT_EQ(
        findings(u"Save the file", u"Die Akte sichern", "de_DE"),
        QStringList{"\"Save\" is \"Speichern\" in the glossary; \"file\" is \"Datei\" in the glossary"});
    EXPECT_EQ(findings(u"Save the file", u"Die Datei speichern", "de_DE"), QStringList{});
    // "Save" has no French term here and is therefore not mentioned, although the translation does
    // not contain "Speichern" either.
    EXPECT_EQ(findings(u"Save the file", u"Enregistrer le document", "fr"),
              QStringList{"\"file\" is \"fichier\" in the glossary"});
    EXPECT_EQ(findings(u"Save the file", u"Guardar el archivo", "es"), QStringList{});
    // Without a glossary the check says nothing.
    QString error;
    // A new glossary without terms can be chosen without an error and makes the check silent.
    ASSERT_TRUE(UseGlossaryForChecks(NewLocation(QStringLiteral("none.sqlite")), &error))
        << error.toStdString();
    EXPECT_EQ(findings(u"Save the file", u"Die Akte sichern", "de_DE"), QStringList{});
}

// The template texts are English of no region: a term whose source is of a
// region ("en-US", as many glossaries are written) is taken by an import of
// "en" and must then serve the lookups and the check of "en" too, or it is
// stored and never used.
TEST_P(GlossaryTest, ATermOfARegionsEnglishServesTheTemplates)
{
    const QString tbx = Dir.File(QStringLiteral("us.tbx"));
    TestSupport::WriteBytes(tbx,
                            "<?xml version=\"1.0\"?>\n<martif type=\"TBX-Basic\"><text><body>\n"
                            "<termEntry><langSet xml:lang=\"en-US\"><tig><term>color</term></tig></langSet>"
                            "<langSet xml:lang=\"de\"><tig><term>Farbe</term></tig></langSet></termEntry>\n"
                            "</body></text></martif>\n");
    const TGlossaryFileResult read = ImportGlossaryFile(*Glossary, tbx, u"en"_qs, u"de"_qs);
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    // An import for "en" takes the "en-US" entry too; the tests below depend on this term being
    // there.
    ASSERT_EQ(read.Counts.Added, 1);
    ASSERT_TRUE(Glossary->AddTerms({Term("hue", "Farbton")}));
    // Written out in full because Term() fixes the source language to "en".
    ASSERT_TRUE(Glossary->AddTerms({{u"en-GB"_qs, u"de"_qs, u"grey"_qs, u"grau"_qs, QString(), QString()}}));
    struct Case {
        const char *Source; // the lookup's source language
        QStringList Targets;
    };
    // The targets come in the order of their source tags: "en", "en-GB", "en-US". A lookup for
    // "en" takes all three, one for "en-US" leaves out the British "grau", and one for "fr" finds
    // nothing.
    const Case cases[] = {
        {"en", {"Farbton", "grau", "Farbe"}},
        // A region's lookup takes its own terms and the region-less ones.
        {"en-US", {"Farbton", "Farbe"}},
        {"fr", {}},
    };
    for (const Case &c : cases) {
        QStringList targets;
        const TGlossaryIndex index = Glossary->IndexFor(QString::fromLatin1(c.Source), u"de-DE"_qs);
        for (const TGlossaryTerm &t : index.Terms())
            targets << t.Target;
        EXPECT_EQ(targets, c.Targets) << c.Source;
    }

    ASSERT_TRUE(UseGlossaryForChecks(Location));
    TLangEditorCheckSubject subject;
    subject.Template = u"Pick a color";
    subject.Translated = u"Eine Tönung wählen";
    subject.Language = u"de_DE"_qs;
    QStringList messages;
    for (const TLangEditorCheckFinding &finding :
         TLangEditorChecks::Run(subject, TLangEditorCheckSelection()))
        if (finding.Id == u"glossary")
            messages << finding.Message;
    // "Tönung" is not "Farbe", so the check must complain, which it can do only if it reaches the
    // term stored under "en-US". An empty list here would mean the term is stored but not used.
    EXPECT_EQ(messages, QStringList{"\"color\" is \"Farbe\" in the glossary"});
    // Replaces the setting made above, so that checks run later don't consult this test's
    // glossary.
    ASSERT_TRUE(UseGlossaryForChecks(NewLocation(QStringLiteral("none.sqlite"))));
}

TEST_F(GlossaryFileTest, TheTranslateToolkitReadsTheTbx)
{
    QProcess probe;
    probe.start(u"/usr/bin/python3"_qs, {u"-c"_qs, u"import translate.storage.tbx"_qs});
    // waitForFinished also returns false when the interpreter could not be started, so a missing
    // python3 and a missing module both lead to the skip.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3 with the translate toolkit is not installed";
    ASSERT_TRUE(Glossary.AddTerms({Term("file", "Datei", "", "noun"), Term("Save as", "Speichern unter")}));
    const QString file = Dir.File(QStringLiteral("terms.tbx"));
    ASSERT_TRUE(ExportGlossaryFile(Glossary, file).Error.isEmpty());
    QProcess process;
    // With "-c" the script's own name takes argv[0], so the file passed after it is sys.argv[1].
    // Each unit is printed as "source=target" on a line of its own.
    process.start(
        u"/usr/bin/python3"_qs,
        {u"-c"_qs,
         u"import sys\nfrom translate.storage import tbx\nstore = tbx.tbxfile.parsefile(sys.argv[1])\n"
         "for unit in store.units:\n    print(unit.source + '=' + unit.target)\n"_qs,
         file});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Skipping empty parts drops the piece behind the last line break. The order is that of the
    // glossary, "Save as" before "file", although the terms were added the other way round.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"Save as=Speichern unter", "file=Datei"}));
}

} // namespace
