// XLIFF through the executable: export-errors writes it, import reads it into
// the template's entries.
#include "LangToolTestSupport.h"

#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXliff.h"

#include <gtest/gtest.h>

#include <QFile>

using TestSupport::TempDir;

namespace {

// CliFixture finds the original by this bare name, and the tool, run inside the workspace, gets it
// as a relative path. The output compared below therefore shows no folder.
const QString kOld = QStringLiteral("nimbo-old-with-errors.lng");

QString TemplatePath()
{
    return CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
}

// Each test works on its own copy of the old file, so the fixture stays as the reference to
// compare with. Run starts the tool inside the folder, which makes relative names such as
// errors.xlf land there.
struct TWorkspace {
    TempDir Dir;
    TWorkspace() { EXPECT_TRUE(QFile::copy(CliFixture(kOld), Dir.File(kOld))); }
    TToolRun Run(const QStringList &arguments) const { return RunTool(arguments, Dir.Path()); }
};

// Reads the file with the library rather than the tool and gives one "resname=target" text per
// unit, in the order Read returns them. A unit without a translation ends in the equals sign, as
// in Common\OK=.
QStringList UnitNames(const QString &file)
{
    QStringList names;
    for (const TXliffUnit &unit : TXliffFormat::Read(file).Units)
        names.append(unit.ResName + u'=' + unit.Target);
    return names;
}

TEST(LangToolXliff, ExportErrorsWritesTheEntriesToTranslateOrAll)
{
    const QStringList base{QStringLiteral("export-errors"), kOld, QStringLiteral("--template"),
                           TemplatePath(), QStringLiteral("-o")};
    const TWorkspace ws;
    TToolRun run = ws.Run(base + QStringList{QStringLiteral("errors.xlf")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("nimbo-old-with-errors.lng: 2 entries exported to errors.xlf\n"));
    // The whole list is compared, so an extra unit or another order fails as well. Common\Choice
    // comes out with the target it has, Ja, and Common\OK with none.
    EXPECT_EQ(UnitNames(ws.Dir.File(QStringLiteral("errors.xlf"))),
              (QStringList{"Common\\Choice=Ja", "Common\\OK="}));

    run = ws.Run(base + QStringList{QStringLiteral("all.dat"), QStringLiteral("--format=xlf"),
                                    QStringLiteral("--all")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList all = UnitNames(ws.Dir.File(QStringLiteral("all.dat")));
    // More than the two units of the first run, without tying the test to the template's size.
    // Common\Cancel, absent from that run, shows that translated entries come too.
    EXPECT_GT(all.size(), 2);
    EXPECT_TRUE(all.contains(QStringLiteral("Common\\Cancel=Abbrechen"))) << all.join(u' ').toStdString();
    EXPECT_EQ(TXliffFormat::Read(ws.Dir.File(QStringLiteral("all.dat"))).TargetLanguage, u"de-DE");

    // --all is for XLIFF only.
    run = ws.Run(base + QStringList{QStringLiteral("all.txt"), QStringLiteral("--all")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("oblu-lang-tool: export-errors: --all needs XLIFF output")))
        << run.Err.toStdString();
}

// Seven units go in and the summary has to account for each: units 1 and 2 are merged, New\Key is
// not in the template, Common\Cancel has no target, and the last three repeat earlier units. That
// gives 2 + 1 + 1 + 3 = 7.
TEST(LangToolXliff, ImportMergesTheTemplatesEntriesOnly)
{
    const TWorkspace ws;
    // The doubled backslash is C++ escaping; the file holds Common\OK. One repeat reuses id 1 and
    // the other two bring new ids, so repeats cannot be told by the id alone.
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("translated.xlf")),
                            "<?xml version='1.0'?>\n"
                            "<xliff version='1.1' xmlns='urn:oasis:names:tc:xliff:document:1.1'>"
                            "<file original='x' source-language='en'><body>"
                            "<trans-unit id='1' resname='Common\\OK'><source>OK</source>"
                            "<target state='translated'>Okay</target></trans-unit>"
                            "<trans-unit id='2' resname='Common\\Choice'><source>Yes|No</source>"
                            "<target>Ja|Nein</target></trans-unit>"
                            "<trans-unit id='3' resname='New\\Key'><source>New</source><target>Neu</target>"
                            "</trans-unit>"
                            "<trans-unit id='4' resname='Common\\Cancel'><source>Cancel</source></trans-unit>"
                            // Repeats of units above with their text: nothing more merged.
                            "<trans-unit id='5' resname='Common\\OK'><source>OK</source><target>Okay</target>"
                            "</trans-unit>"
                            "<trans-unit id='1' resname='Common\\OK'><source>OK</source><target>Okay</target>"
                            "</trans-unit>"
                            "<trans-unit id='6' resname='Common\\Choice'><source>Yes|No</source>"
                            "<target>Ja|Nein</target></trans-unit>"
                            "</body></file></xliff>");
    const TToolRun run = ws.Run({QStringLiteral("import"), kOld, QStringLiteral("--from"),
                                 QStringLiteral("translated.xlf"), QStringLiteral("--template"),
                                 TemplatePath(), QStringLiteral("-o"), QStringLiteral("out.lng")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("nimbo-old-with-errors.lng: merged translated.xlf (XLIFF: 2 values, 1 "
                                      "units not in the template, 1 not translated, 3 repeated units "
                                      "counted once), saved to out.lng\n"));
    TLangIniFile doc;
    TLocalizationFormatWindows::Instance()->Import(doc, ws.Dir.File(QStringLiteral("out.lng")));
    EXPECT_EQ(doc.ReadString(u"Common", u"OK", {}), u"Okay");
    EXPECT_EQ(doc.ReadString(u"Common", u"Choice", {}), u"Ja|Nein");
    // The unit for Common\Cancel had no target, so the old file's translation has to survive
    // instead of being emptied.
    EXPECT_EQ(doc.ReadString(u"Common", u"Cancel", {}), u"Abbrechen");
    // New\Key was only counted; had it been written, its section would exist.
    EXPECT_FALSE(doc.ExistsSection(u"New"));
}

// Each case must fail with exit code 2 and its own message, leave the old file byte for byte as it
// was and create no out.lng. One workspace serves all cases, since none of them may change it.
TEST(LangToolXliff, ImportUsageAndBrokenFiles)
{
    const TWorkspace ws;
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("broken.xlf")), "<xliff>\n<file>");
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("t.txt")), "Common\\OK=Okay\r\n");
    const QByteArray head = "<?xml version='1.0' encoding='windows-1251'?>\n<xliff><file><body>\n";
    // Without a resname, the id is what carries the entry's key.
    const QByteArray unit = "<trans-unit id='Common\\OK'><source>OK</source><target>";
    // The unit's opening text is 54 characters long and two more follow, so the ampersand of &#0;
    // stands in column 57, as the expected 3:57 says.
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("nul.xlf")),
                            head + unit + "\xc4\xe0&#0;</target></trans-unit></body></file></xliff>");
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("twice.xlf")),
                            head + unit + "\xc4\xe0</target></trans-unit>\n" + unit +
                                "\xcd\xe5\xf2</target></trans-unit></body></file></xliff>");
    // Ends with --from, so each case's arguments begin with the file to import.
    const QStringList import{QStringLiteral("import"), kOld, QStringLiteral("--from")};
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("v20.xlf")),
                            "<xliff version='2.0' xmlns='urn:oasis:names:tc:xliff:document:2.0' srcLang='en'>"
                            "<file id='f'/></xliff>");
    // The body is laid out as in XLIFF 1.x and holds a translated unit, which leaves the version
    // number as the reason to refuse it.
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("v30.xlf")),
                            "<xliff version='3.0'><file><body>" + unit +
                                "x</target></trans-unit></body></file></xliff>");
    // The target wraps its text in an inline code that the source, a plain OK, does not have.
    // Everything is on one line, hence g.xlf:1 in the message.
    TestSupport::WriteBytes(
        ws.Dir.File(QStringLiteral("g.xlf")),
        "<xliff version='1.2'><file><body>" + unit +
            "<g id='1' ctype='bold'>Okay</g></target></trans-unit></body></file></xliff>");
    // The first three cases name out.lng with -o and the other five give no output, so the loop
    // checks both the new file and the old one. broken.xlf comes twice: without --template the
    // missing option is reported, with it the XML error.
    const struct {
        QStringList Arguments;
        int ExitCode;
        const char *Error;
    } cases[] = {
        {{QStringLiteral("v20.xlf"), QStringLiteral("--template"), TemplatePath(), QStringLiteral("-o"),
          QStringLiteral("out.lng")},
         2,
         "v20.xlf: the XLIFF 2.0 file holds no translation unit"},
        {{QStringLiteral("v30.xlf"), QStringLiteral("--template"), TemplatePath(), QStringLiteral("-o"),
          QStringLiteral("out.lng")},
         2,
         "v30.xlf: XLIFF 3.0 is not read"},
        {{QStringLiteral("g.xlf"), QStringLiteral("--template"), TemplatePath(), QStringLiteral("-o"),
          QStringLiteral("out.lng")},
         2,
         "g.xlf:1: unit \"Common\\OK\": <g id=\"1\"> (bold) stands for a code this file does not hold"},
        {{QStringLiteral("broken.xlf")}, 2, "option '--template' is required"},
        {{QStringLiteral("t.txt"), QStringLiteral("--template"), TemplatePath()},
         2,
         "import: --template and --data are for XLIFF input only"},
        {{QStringLiteral("broken.xlf"), QStringLiteral("--template"), TemplatePath()},
         2,
         "not well-formed XML"},
        {{QStringLiteral("nul.xlf"), QStringLiteral("--template"), TemplatePath()},
         2,
         "nul.xlf:3:57: unit \"Common\\OK\": &#0; refers to the character NUL"},
        {{QStringLiteral("twice.xlf"), QStringLiteral("--template"), TemplatePath()},
         2,
         "twice.xlf:4: unit \"Common\\OK\" translates Common\\OK again, unlike the unit at line 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TToolRun run = ws.Run(import + c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Error))) << run.Err.toStdString();
        EXPECT_EQ(TestSupport::ReadBytes(ws.Dir.File(kOld)), TestSupport::ReadBytes(CliFixture(kOld)));
        EXPECT_FALSE(QFile::exists(ws.Dir.File(QStringLiteral("out.lng"))));
    }
}

// --format xlf2 writes XLIFF 2.0, which an import reads by its root whatever
// its name; a translation tool's work comes back with its placeholders.
TEST(LangToolXliff, Version20OutAndBack)
{
    const TWorkspace ws;
    const TToolRun exported =
        ws.Run({QStringLiteral("export-errors"), kOld, QStringLiteral("--template"), TemplatePath(),
                QStringLiteral("-o"), QStringLiteral("all.xlf"), QStringLiteral("--format"),
                QStringLiteral("xlf2"), QStringLiteral("--all")});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    const QString file = ws.Dir.File(QStringLiteral("all.xlf"));
    const TXliffFile written = TXliffFormat::Read(file);
    EXPECT_EQ(written.Version, TXliffVersion::Xliff20);
    EXPECT_EQ(written.TargetLanguage, u"de-DE");
    QByteArray bytes = TestSupport::ReadBytes(file);
    // Without this name the search below would give -1 and the target would be inserted at an
    // unrelated place.
    ASSERT_TRUE(bytes.contains("name=\"Common\\OK\""));
    // The tool translates Common\OK; the file is named as nothing in particular.
    const qsizetype unit = bytes.indexOf("name=\"Common\\OK\"");
    // The search starts at the unit's name, so it finds the end of that unit's source and not of
    // an earlier one. The 9 added next is the length of the closing source tag, which puts the new
    // target directly behind it.
    const qsizetype source = bytes.indexOf("</source>", unit);
    bytes.insert(source + 9, "<target>Okay</target>");
    TestSupport::WriteBytes(ws.Dir.File(QStringLiteral("back.dat")), bytes);
    const TToolRun imported =
        ws.Run({QStringLiteral("import"), kOld, QStringLiteral("--from"), QStringLiteral("back.dat"),
                QStringLiteral("--format"), QStringLiteral("xlf2"), QStringLiteral("--template"),
                TemplatePath(), QStringLiteral("-o"), QStringLiteral("out.lng")});
    EXPECT_EQ(imported.ExitCode, 0) << imported.Err.toStdString();
    EXPECT_TRUE(imported.Out.contains(u"XLIFF: ")) << imported.Out.toStdString();
    TLangIniFile doc;
    TLocalizationFormatWindows::Instance()->Import(doc, ws.Dir.File(QStringLiteral("out.lng")));
    EXPECT_EQ(doc.ReadString(u"Common", u"OK", {}), u"Okay");
}

} // namespace
