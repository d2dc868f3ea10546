// oblu-lang-tool memory export|import and glossary export|import|terms, and
// the glossary's warning in check, run as a CI job runs them.
#include "LangToolTestSupport.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Feeds TMX, TBX and CSV files to the tool and judges it by exit code, output streams and the
// files left behind. Each test starts in its own temporary folder, and its runs share nothing but
// the files there: a database named with --memory or --glossary, or the default one below
// XDG_DATA_HOME. That is why the order of runs matters: an import has to fill a store before an
// export, a term lookup or a check can find anything. A refused file gives exit 2 and leaves the
// store as it was, while a TMX or TBX file with some usable entries gives exit 0 and a warning for
// the entry left out.
class LangToolMemory : public ::testing::Test {
protected:
    TestSupport::TempDir Dir;
    TToolSetup Setup;

    // Points the tool's default data folder into the temporary folder, so that runs without
    // --memory or --glossary neither read nor change the real data of whoever runs the tests.
    void SetUp() override { Setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + Dir.File(u"home"_qs)}; }

    TToolRun Run(const QStringList &arguments) { return RunTool(arguments, Setup); }
    QString File(const char *name) { return Dir.File(QString::fromLatin1(name)); }
};

const QByteArray kTmx = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
                        "<tu usagecount=\"2\"><tuv xml:lang=\"en\"><seg>OK</seg></tuv><tuv "
                        "xml:lang=\"de-DE\"><seg>Okay</seg></tuv></tu>\n"
                        "<tu><tuv xml:lang=\"en\"><seg>Cancel</seg></tuv><tuv "
                        "xml:lang=\"de\"><seg>Abbrechen</seg></tuv></tu>\n</body></tmx>\n";

TEST_F(LangToolMemory, ImportExportAndImportAgainAddNothingTwice)
{
    TestSupport::WriteBytes(File("in.tmx"), kTmx);
    const QString db = File("memory.sqlite");
    TToolRun run = Run({u"memory"_qs, u"import"_qs, File("in.tmx"), u"--memory"_qs, db});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, File("in.tmx") + u": 2 units read, 3 uses added to the translation memory\n"_qs);

    run = Run({u"memory"_qs, u"export"_qs, File("out.tmx"), u"--memory"_qs, db});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, File("out.tmx") + u": 2 units written\n"_qs);
    const QByteArray written = TestSupport::ReadBytes(File("out.tmx"));
    // Three uses leave as two units, so the count has to travel in the attribute.
    EXPECT_TRUE(written.contains("usagecount=\"2\"")) << written.toStdString();

    // Its own export back into the same memory: every use is held already.
    run = Run({u"memory"_qs, u"import"_qs, File("out.tmx"), u"--memory"_qs, db});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.endsWith(u"2 units read, 0 uses added to the translation memory\n"))
        << run.Out.toStdString();
}

TEST_F(LangToolMemory, AFileThatCannotBeTakenExitsTwoAndChangesNothing)
{
    const QString db = File("memory.sqlite");
    TestSupport::WriteBytes(File("in.tmx"), kTmx);
    ASSERT_EQ(Run({u"memory"_qs, u"import"_qs, File("in.tmx"), u"--memory"_qs, db}).ExitCode, 0);
    // Taken after a successful import, so the refused file below meets a memory that already has
    // content to lose.
    const QByteArray before = TestSupport::ReadBytes(db);
    QByteArray bad = kTmx;
    bad.replace("Abbrechen", "Abbr&#1;echen");
    TestSupport::WriteBytes(File("bad.tmx"), bad);
    const TToolRun run = Run({u"memory"_qs, u"import"_qs, File("bad.tmx"), u"--memory"_qs, db});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(File("bad.tmx") + u":4:"_qs)) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(u"Nothing was imported")) << run.Err.toStdString();
    EXPECT_EQ(TestSupport::ReadBytes(db), before);

    // Usage: no action, a named memory that is not there for an export.
    EXPECT_EQ(Run({u"memory"_qs, File("in.tmx")}).ExitCode, 2);
    EXPECT_EQ(Run({u"memory"_qs, u"export"_qs, File("x.tmx"), u"--memory"_qs, File("none.sqlite")}).ExitCode,
              2);
    // A mistyped memory name must not leave an empty database behind, nor an export file that
    // looks like a result.
    EXPECT_FALSE(QFile::exists(File("none.sqlite")));
    EXPECT_FALSE(QFile::exists(File("x.tmx")));
}

TEST_F(LangToolMemory, UnitsLeftOutAreWarnedOfAndAFileOfNothingToTakeExitsTwo)
{
    const QString db = File("memory.sqlite");
    QByteArray part = kTmx;
    // The header still says that the source language is "en", so the second unit, now French and
    // German, has no source text. It counts as read but adds nothing: 2 units read, and the 2 uses
    // are those of the first unit.
    part.replace("<tu><tuv xml:lang=\"en\"><seg>Cancel</seg>", "<tu><tuv xml:lang=\"fr\"><seg>Cancel</seg>");
    TestSupport::WriteBytes(File("part.tmx"), part);
    TToolRun run = Run({u"memory"_qs, u"import"_qs, File("part.tmx"), u"--memory"_qs, db});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err, u"oblu-lang-tool: warning: memory: "_qs + File("part.tmx") +
                           u":4: the unit has no text in its source language \"en\"; not taken\n"_qs);
    EXPECT_TRUE(run.Out.endsWith(u"2 units read, 2 uses added to the translation memory\n"))
        << run.Out.toStdString();

    // No unit with a translation: nothing is stored, and that is no success.
    const QByteArray before = TestSupport::ReadBytes(db);
    TestSupport::WriteBytes(File("none.tmx"), "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n<tu><tuv "
                                              "xml:lang=\"en\"><seg>Alone</seg></tuv></tu>\n</body></tmx>\n");
    run = Run({u"memory"_qs, u"import"_qs, File("none.tmx"), u"--memory"_qs, db});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(File("none.tmx") + u":2: the unit has no translation of its source text"_qs))
        << run.Err.toStdString();
    // The comparison is case-sensitive: this message has a small "nothing", the one for the
    // malformed file a capital "Nothing".
    EXPECT_TRUE(run.Err.contains(u"nothing was imported"_qs)) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_EQ(TestSupport::ReadBytes(db), before);
}

TEST_F(LangToolMemory, AGlossaryFileWithNothingUsableExitsTwoAndStoresNothing)
{
    struct Case {
        const char *Name;
        QByteArray Bytes;
        const char *Why;
    };
    // Four ways to end with nothing stored: no entry in the wanted language pair, a header without
    // rows, an entry with no source term, and a CSV row with an empty source. The last file also
    // has a good row, OK,Okay, and is still refused whole, unlike a TBX file with one unusable
    // entry. No run names a source language; the message shows that "en" is taken.
    const Case cases[] = {
        {"no.tbx",
         "<martif type=\"TBX-Basic\"><text><body><termEntry><langSet "
         "xml:lang=\"fr\"><tig><term>oui</term></tig>"
         "</langSet><langSet "
         "xml:lang=\"de\"><tig><term>ja</term></tig></langSet></termEntry></body></text></martif>",
         "holds no terms of the languages asked for"},
        {"header.csv", "source,target\n", "holds no terms of the languages asked for"},
        // Each entry left out is named before the refusal.
        {"no-source.tbx",
         "<martif type=\"TBX-Basic\"><text><body>\n<termEntry><langSet "
         "xml:lang=\"fr\"><tig><term>oui</term></tig></langSet></termEntry>\n</body></text></martif>",
         ":2: the entry has no term in the source language \"en\"; not taken"},
        {"empty-source.csv", "source,target\nOK,Okay\n,Leer\n", "needs both terms"},
    };
    // All cases import into the same glossary, so the single export after the loop shows for all
    // of them that no term was kept.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::WriteBytes(File(c.Name), c.Bytes);
        const TToolRun run = Run({u"glossary"_qs, u"import"_qs, File(c.Name), u"--glossary"_qs,
                                  File("glossary.sqlite"), u"--target-language"_qs, u"de"_qs});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Why))) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    }
    // Not one term went in: the export has nothing to write.
    EXPECT_EQ(Run({u"glossary"_qs, u"export"_qs, File("out.csv"), u"--glossary"_qs, File("glossary.sqlite")})
                  .ExitCode,
              2);
    EXPECT_FALSE(QFile::exists(File("out.csv")));
}

TEST_F(LangToolMemory, GlossaryEntriesLeftOutAreWarnedOfAndTheOthersImported)
{
    TestSupport::WriteBytes(File("part.tbx"),
                            "<martif type=\"TBX-Basic\"><text><body>\n"
                            "<termEntry><langSet xml:lang=\"en\"><tig><term>file</term></tig></langSet>"
                            "<langSet xml:lang=\"de\"><tig><term>Datei</term></tig></langSet></termEntry>\n"
                            "<termEntry><langSet xml:lang=\"de\"><tig><term>ja</term></tig></langSet>"
                            "</termEntry>\n</body></text></martif>\n");
    const TToolRun run = Run({u"glossary"_qs, u"import"_qs, File("part.tbx"), u"--glossary"_qs,
                              File("glossary.sqlite"), u"--target-language"_qs, u"de"_qs});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err, u"oblu-lang-tool: warning: glossary: "_qs + File("part.tbx") +
                           u":3: the entry has no term in the source language \"en\"; not taken\n"_qs);
    EXPECT_EQ(run.Out, File("part.tbx") + u": 1 terms read: 1 added, 0 updated, 0 unchanged\n"_qs);
}

TEST_F(LangToolMemory, GlossaryTermsAndTheCheckThatWarnsOfThem)
{
    TestSupport::WriteBytes(File("terms.csv"),
                            "source,target,part of speech\nOK,Okay,noun\nMain window,Hauptfenster,\n");
    // No --glossary here or in the runs below: they all meet in the default glossary, which this
    // import fills.
    TToolRun run = Run({u"glossary"_qs, u"import"_qs, File("terms.csv"), u"--target-language"_qs, u"de"_qs});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, File("terms.csv") + u": 2 terms read: 2 added, 0 updated, 0 unchanged\n"_qs);

    // Terms are found regardless of case and listed in the order of the text, spelled as the text
    // has them: "main WINDOW" matches the stored "Main window". The language de-DE also finds
    // terms stored for de. Columns are separated by tabs, and an empty one keeps its place, so the
    // line for "main WINDOW" ends in two tabs.
    run = Run({u"glossary"_qs, u"terms"_qs, u"Close the main WINDOW, then OK"_qs, u"--target-language"_qs,
               u"de-DE"_qs});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, u"main WINDOW\tHauptfenster\t\t\nOK\tOkay\tnoun\t\n");

    // The editor's glossary (in the user's data folder) takes part in check.
    TestSupport::WriteBytes(File("English.lng"), "[File]\nVersionId=1\n[Main]\nCaption=Main window\nOK=OK\n");
    // Caption is translated as "Fenster", which lacks the glossary's "Hauptfenster" and has to be
    // warned of; OK is translated as the glossary has it and must stay unmentioned. LangId 1031 is
    // German, which ties the file to the terms imported for de.
    TestSupport::WriteBytes(File("German.lng"),
                            "[File]\nLangId=1031\nVersionId=1\n[Main]\nCaption=Fenster\nOK=Okay\n");
    run = Run({u"check"_qs, File("German.lng"), u"--template"_qs, File("English.lng")});
    EXPECT_TRUE(run.Out.contains(u"\"Main window\" is \"Hauptfenster\" in the glossary"))
        << run.Out.toStdString();
    EXPECT_FALSE(run.Out.contains(u"\"OK\" is")) << run.Out.toStdString();

    // The terms came in as CSV and leave as TBX, with nothing but the file name on the command
    // line to ask for that format.
    run = Run({u"glossary"_qs, u"export"_qs, File("terms.tbx")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(TestSupport::ReadBytes(File("terms.tbx")).contains("<term>Hauptfenster</term>"));

    EXPECT_EQ(Run({u"glossary"_qs, u"terms"_qs, u"OK"_qs}).ExitCode, 2); // no target language
    // A language tag takes a hyphen: de-DE was accepted above, while the underscore form is
    // refused as a usage error.
    EXPECT_EQ(
        Run({u"glossary"_qs, u"import"_qs, File("terms.csv"), u"--target-language"_qs, u"de_DE"_qs}).ExitCode,
        2);
}

} // namespace
