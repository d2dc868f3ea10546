// The commands that write files, through the executable: what they write,
// where (-o or the file itself), and that a failing command writes nothing.
#include "LangToolTestSupport.h"

#include "TestSupport.h"
#include "uLangEditorConverter.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

// Holds no VersionId. Against the Nimbo template two entries count as untranslated: Common\Choice,
// which has one part ("Ja") where the template has "Yes|No", and Common\OK, which is empty.
const QString kOld = QStringLiteral("nimbo-old-with-errors.lng");
// Already carries the template's build (6000, shown as v6.00) and has nothing for export-errors to
// write.
const QString kComplete = QStringLiteral("nimbo-complete-with-warning.lng");

// The tool gets this path while it runs in a Workspace's folder, so it has to resolve from there
// as well as from the test's own folder.
QString TemplatePath()
{
    return CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
}

// A folder with copies of the fixtures, for commands that write beside them
// or over them.
class Workspace {
public:
    // Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor. A failed
    // copy is reported, and the test then goes on without that file.
    Workspace()
    {
        // These five copies are the files that the last test of this file counts. A name added
        // here has to raise that count too.
        for (const QString &name : {kOld, kComplete, QStringLiteral("translated.txt"),
                                    QStringLiteral("translated.csv"), QStringLiteral("values.txt")})
            EXPECT_TRUE(QFile::copy(CliFixture(name), m_dir.File(name)));
        // A folder with the name of a language file: it exists, so it passes a check for
        // existence, but it cannot be opened as a file for reading or writing.
        EXPECT_TRUE(QDir(m_dir.Path()).mkdir(QStringLiteral("folder.lng")));
    }
    // An empty name gives the folder itself; the last test relies on that to list what is in it.
    QString File(const QString &name) const { return m_dir.File(name); }
    // The tool's working folder is the temporary one, so tests pass bare names such as "out.lng",
    // find the result through File(), and can compare messages that repeat the name as it was
    // given.
    TToolRun Run(const QStringList &arguments) const { return RunTool(arguments, m_dir.Path()); }

private:
    // Belongs to one Workspace, so a test that makes a new Workspace per case starts with fresh
    // copies and sees no output of the case before.
    TempDir m_dir;
};

// What a .lng writer produced, decoded (UTF-16 LE with its mark).
QString LngText(const QString &fileName)
{
    // Taken as raw bytes so that the encoding itself is under test; reading through the library
    // would hide a wrong or missing mark.
    const QByteArray bytes = ReadBytes(fileName);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << fileName.toStdString();
    // Skips the two bytes of the mark and counts in 16-bit units: a file of 10 bytes gives (10 -
    // 2) / 2 = 4 characters.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Reads a result back through the library's own import, for tests that ask for single values and
// not for exact bytes. The caller owns the document.
std::unique_ptr<TLangIniFile> ReadLng(const QString &fileName)
{
    auto doc = std::make_unique<TLangIniFile>();
    TLocalizationFormatWindows::Instance()->Import(*doc, fileName);
    return doc;
}

// The order is part of the expectation: File comes first, then the other sections, with the keys
// sorted inside each one and an empty line after each section, the last one included. OK stays
// empty and Choice stays "Ja", because an upgrade does not translate anything.
const QString kUpgradedOld =
    QStringLiteral("[File]\r\nAuthor=L. Brenner\r\nLangId=1031\r\nName=Deutsch\r\n"
                   "VersionId=6000\r\n\r\n"
                   "[Common]\r\nCancel=Abbrechen\r\nChoice=Ja\r\nOK=\r\n\r\n"
                   "[frmSettings]\r\nCaption=Einstellungen\r\n"
                   "Found=%s Dateien in %d gefunden\r\nHint=Tipp\r\nObsolete=Alt\r\n\r\n");

} // namespace

// The upgrade migrates (Nimbo.frmSettings renamed), stamps the template's
// build and writes the canonical order in UTF-16: byte for byte what opening
// the file in the window and saving it writes.
TEST(LangToolUpgrade, WritesWhatTheWindowsOpenAndSaveWrite)
{
    const Workspace ws;
    // The output name is relative and therefore lands in the Workspace.
    const TToolRun run = ws.Run({QStringLiteral("upgrade"), kOld, QStringLiteral("--template"),
                                 TemplatePath(), QStringLiteral("-o"), QStringLiteral("out.lng")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The status line shows the build 6000 as v6.00. It says "updated to" because the input had no
    // such version before; a file that is already there gets "at" instead, as in the next test.
    EXPECT_EQ(run.Out, QStringLiteral("nimbo-old-with-errors.lng: updated to v6.00, saved to out.lng\n"));
    EXPECT_EQ(LngText(ws.File(QStringLiteral("out.lng"))), kUpgradedOld);
    // This also matters for the steps below, which import the same input a second time and need it
    // as it was before the upgrade.
    EXPECT_EQ(ReadBytes(ws.File(kOld)), ReadBytes(CliFixture(kOld))) << "the input is left alone with -o";

    // The window's steps: LoadDocument (Import, Modified cleared, Convert),
    // then Save (version id of the template, the format's Export).
    const auto *format = TLocalizationFormatWindows::Instance();
    // The template is imported as a document of its own because its version id is needed twice: as
    // the target of the conversion and as the stamp written into the result.
    TLangIniFile tmpl;
    format->Import(tmpl, TemplatePath());
    TLangIniFile doc;
    format->Import(doc, ws.File(kOld));
    doc.SetModified(false);
    // The product key comes from the template's path, not from the document. The conversion runs
    // before the version id is stamped, in the same order as in the window.
    TOBLULangEditorConverter::Convert(doc, TLangTemplateRepository::ProductKey(TemplatePath()),
                                      tmpl.VersionId());
    doc.WriteInteger(QStringLiteral("File"), QStringLiteral("VersionId"), tmpl.VersionId());
    // Goes to a second name so that both results exist side by side. Comparing their bytes covers
    // the mark, the line ends and the order as well as the values.
    format->Export(doc, ws.File(QStringLiteral("window.lng")));
    EXPECT_EQ(ReadBytes(ws.File(QStringLiteral("out.lng"))),
              ReadBytes(ws.File(QStringLiteral("window.lng"))));
}

TEST(LangToolUpgrade, WithoutOutputRewritesTheFile)
{
    const Workspace ws;
    // Without -o the input is also the target, so the status line names the same file twice.
    const TToolRun run =
        ws.Run({QStringLiteral("upgrade"), kComplete, QStringLiteral("--template"), TemplatePath()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("nimbo-complete-with-warning.lng: at v6.00, saved to "
                                      "nimbo-complete-with-warning.lng\n"));
    // Already at the template's build: only the encoding and order change.
    EXPECT_TRUE(LngText(ws.File(kComplete)).startsWith(QStringLiteral("[File]\r\nAuthor=L. Brenner\r\n")));
    // The value has two parts split by "|"; both have to survive the rewrite.
    EXPECT_EQ(ReadLng(ws.File(kComplete))->ReadString(QStringLiteral("Common"), QStringLiteral("Choice"), {}),
              QStringLiteral("Ja|Nein"));
}

// Entries in state 1 or 2 with the template's text, in table order; the
// format from --format, else from the output's extension.
TEST(LangToolExportErrors, WritesUntranslatedEntriesInTheChosenFormat)
{
    // One run: the name given to -o, further options, and the exact content expected in the file.
    struct Case {
        QString output;
        QStringList extra;
        QByteArray bytes;
    };
    // The literal is split after the mark on purpose. A hex escape in C++ takes in as many hex
    // digits as follow, so "\xBF" directly before "Common" would swallow the "C".
    const QByteArray plain = "\xEF\xBB\xBF"
                             "Common\\Choice=Yes|No\r\nCommon\\OK=OK\r\n";
    // The CSV form has no byte-order mark and no header line, and both fields are in quotes.
    const QByteArray csv = "\"Common\\Choice\",\"Yes|No\"\r\n\"Common\\OK\",\"OK\"\r\n";
    // The cases show that the extension is compared without regard to case (.CSV), that an unknown
    // one (.dat) gives plain text, and that --format wins over the extension in both directions,
    // written as two arguments or with "=".
    const Case cases[] = {
        {QStringLiteral("errors.txt"), {}, plain},
        {QStringLiteral("errors.CSV"), {}, csv},
        {QStringLiteral("errors.dat"), {}, plain},
        {QStringLiteral("errors.txt"), {QStringLiteral("--format"), QStringLiteral("csv")}, csv},
        {QStringLiteral("errors.csv"), {QStringLiteral("--format=txt")}, plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString() + " " + c.extra.join(u' ').toStdString());
        // Two cases write errors.txt in different formats, so a shared folder could let the file
        // of one pass for the result of the other.
        const Workspace ws;
        const TToolRun run =
            ws.Run(QStringList{QStringLiteral("export-errors"), kOld, QStringLiteral("--template"),
                               TemplatePath(), QStringLiteral("-o"), c.output} +
                   c.extra);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // The count of 2 stands for Common\Choice and Common\OK. The output name is repeated as
        // given, upper-case extension included.
        EXPECT_EQ(run.Out,
                  QStringLiteral("nimbo-old-with-errors.lng: 2 entries exported to %1\n").arg(c.output));
        EXPECT_EQ(ReadBytes(ws.File(c.output)), c.bytes);
    }
}

TEST(LangToolExportErrors, NothingToExportWritesNoFileAndSaysSo)
{
    const Workspace ws;
    // A file from before makes the difference visible between writing nothing and writing an empty
    // file: either truncating or replacing it would change these bytes.
    TestSupport::WriteBytes(ws.File(QStringLiteral("errors.txt")), "earlier export");
    const TToolRun run = ws.Run({QStringLiteral("export-errors"), kComplete, QStringLiteral("--template"),
                                 TemplatePath(), QStringLiteral("-o"), QStringLiteral("errors.txt")});
    // Having nothing to export is a success. The notice goes to standard error, so standard output
    // stays empty.
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, QString());
    EXPECT_EQ(run.Err, QStringLiteral("oblu-lang-tool: nimbo-complete-with-warning.lng: nothing to export, "
                                      "errors.txt not written\n"));
    EXPECT_EQ(ReadBytes(ws.File(QStringLiteral("errors.txt"))), QByteArray("earlier export"));
}

// The merge replaces values and adds keys whatever a template holds; no
// template is involved, so a file without a version id stays without one.
TEST(LangToolImport, MergesTextOrCsvAndSavesInTheFilesFormat)
{
    // Both values are compared with what ReadString returns for a default of {}. Qt treats a null
    // and an empty string as equal, so QString() expects the key to be either missing or empty.
    struct Case {
        QStringList arguments;
        QString okValue;
        QString newKeyValue;
    };
    // The CSV brings a new key, New\Key, and the plain text does not. The third case reads the CSV
    // with the wrong format forced on it: OK stays empty and no new key appears.
    const Case cases[] = {
        {{QStringLiteral("--from"), QStringLiteral("translated.csv")},
         QStringLiteral("Okay"),
         QStringLiteral("Neu")},
        {{QStringLiteral("--from"), QStringLiteral("translated.txt")}, QStringLiteral("Okay"), QString()},
        // Read as plain text, each CSV line is one name ("\"Common\\OK\",\"Okay\"" has no "=").
        {{QStringLiteral("--from"), QStringLiteral("translated.csv"), QStringLiteral("--format"),
          QStringLiteral("txt")},
         QString(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Workspace ws;
        // The input is named before --from and the output after it; -o keeps the input apart from
        // the result that is read back below.
        const TToolRun run = ws.Run(QStringList{QStringLiteral("import"), kOld} + c.arguments +
                                    QStringList{QStringLiteral("-o"), QStringLiteral("out.lng")});
        // Holds for the third case too: a text whose lines bring no values is not an error.
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const auto doc = ReadLng(ws.File(QStringLiteral("out.lng")));
        EXPECT_EQ(doc->ReadString(QStringLiteral("Common"), QStringLiteral("OK"), {}), c.okValue);
        EXPECT_EQ(doc->ReadString(QStringLiteral("New"), QStringLiteral("Key"), {}), c.newKeyValue);
        // A value that was there before the merge stays, whichever format was read.
        EXPECT_EQ(doc->ReadString(QStringLiteral("Common"), QStringLiteral("Cancel"), {}),
                  QStringLiteral("Abbrechen"));
        EXPECT_FALSE(doc->ExistsKey(QStringLiteral("File"), QStringLiteral("VersionId")));
        EXPECT_TRUE(doc->ExistsSection(QStringLiteral("Nimbo.frmSettings")))
            << "no migration without a template";
    }
}

TEST(LangToolFill, FillsUntranslatedEntriesFromTheGivenMemory)
{
    const Workspace ws;
    {
        // The inner block ends the life of the test's own memory object before the executable
        // opens the same database.
        TLangEditorMemory memory(ws.File(QStringLiteral("memory.sqlite")));
        // 1031 is the LangId of the file to be filled. The first entry matches its empty OK. The
        // second offers another translation for frmSettings\Found, which is already translated,
        // and is there to show that it is not taken.
        memory.StoreFile(
            1031, QStringLiteral("earlier.lng"),
            {{QStringLiteral("OK"), QStringLiteral("Okay"), QStringLiteral("earlier.lng"),
              QStringLiteral("Common\\OK")},
             {QStringLiteral("Found %d files in %s"), QStringLiteral("%d Dateien in %s gefunden"),
              QStringLiteral("earlier.lng"), QStringLiteral("frmSettings\\Found")}});
    }
    // With -o, and without it over the file itself.
    for (const QString &output : {QStringLiteral("out.lng"), kOld}) {
        // The order of the two outputs matters. The run with -o leaves the input alone, so the
        // second run starts from the same content; the other way round, OK would already be filled
        // and the count of 1 would not come up again.
        SCOPED_TRACE(output.toStdString());
        QStringList arguments{QStringLiteral("fill"),       kOld,
                              QStringLiteral("--template"), TemplatePath(),
                              QStringLiteral("--memory"),   QStringLiteral("memory.sqlite")};
        if (output != kOld)
            arguments << QStringLiteral("-o") << output;
        const TToolRun run = ws.Run(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // One entry is filled, OK. Choice is untranslated as well, but the memory holds nothing
        // for "Yes|No".
        EXPECT_EQ(run.Out, QStringLiteral("nimbo-old-with-errors.lng: filled from the translation memory: 1, "
                                          "saved to %1\n")
                               .arg(output));
        const auto doc = ReadLng(ws.File(output));
        EXPECT_EQ(doc->ReadString(QStringLiteral("Common"), QStringLiteral("OK"), {}),
                  QStringLiteral("Okay"));
        // Found is looked up under frmSettings, while the input has it under Nimbo.frmSettings:
        // with a template, fill migrates the file as the upgrade does.
        EXPECT_EQ(doc->ReadString(QStringLiteral("frmSettings"), QStringLiteral("Found"), {}),
                  QStringLiteral("%s Dateien in %d gefunden"))
            << "a translated entry stays, even with other macros";
    }
}

TEST(LangToolImportValues, WritesNameValueLinesAndRewritesTheFile)
{
    const Workspace ws;
    // Without -o the file itself is rewritten. There is no template either, so sections keep the
    // names they have in the file.
    const TToolRun run = ws.Run(
        {QStringLiteral("import-values"), kOld, QStringLiteral("--from"), QStringLiteral("values.txt")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // "a=b" has no section and is passed over.
    EXPECT_EQ(run.Out,
              QStringLiteral("nimbo-old-with-errors.lng: 2 values imported from values.txt, saved to "
                             "nimbo-old-with-errors.lng\n"));
    const auto doc = ReadLng(ws.File(kOld));
    EXPECT_EQ(doc->ReadString(QStringLiteral("Common"), QStringLiteral("OK"), {}), QStringLiteral("Okay"));
    // The old value had the macros the other way round ("%s Dateien in %d gefunden"). Unlike fill,
    // this command replaces an entry that is already translated.
    EXPECT_EQ(doc->ReadString(QStringLiteral("Nimbo.frmSettings"), QStringLiteral("Found"), {}),
              QStringLiteral("%d Dateien in %s gefunden"));
    // The line without a section must not end up as a key in a section with an empty name.
    EXPECT_FALSE(doc->ExistsSection(QString()));
    EXPECT_FALSE(doc->ExistsKey(QStringLiteral("File"), QStringLiteral("VersionId")));
}

// An input that is missing or not a file, or an output that cannot be
// created: exit 2, the reason on standard error, and no file written or
// changed.
TEST(LangToolFiles, UnreadableInputOrUnwritableOutputWritesNothing)
{
    const QString tmpl = TemplatePath();
    // The name is for the trace of a failure; errPart is the piece of the message that tells which
    // file was at fault.
    struct Case {
        const char *name;
        QStringList arguments;
        QString errPart;
    };
    // For each command the file that fails varies: the input, the template, the --from file or the
    // output. The message has to name that one, as it was typed. An output folder that does not
    // exist is not created.
    const Case cases[] = {
        {"upgrade, missing file",
         {QStringLiteral("upgrade"), QStringLiteral("missing.lng"), QStringLiteral("--template"), tmpl,
          QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("Cannot open file \"missing.lng\".")},
        {"upgrade, a folder",
         {QStringLiteral("upgrade"), QStringLiteral("folder.lng"), QStringLiteral("--template"), tmpl,
          QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("Cannot open file \"folder.lng\".")},
        {"upgrade, missing template",
         {QStringLiteral("upgrade"), kOld, QStringLiteral("--template"),
          QStringLiteral("missing-English.lng"), QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("template \"missing-English.lng\" not found")},
        {"upgrade, output folder missing",
         {QStringLiteral("upgrade"), kOld, QStringLiteral("--template"), tmpl, QStringLiteral("-o"),
          QStringLiteral("no/such/out.lng")},
         QStringLiteral("Cannot open file \"no/such/out.lng\".")},
        {"export-errors, missing file",
         {QStringLiteral("export-errors"), QStringLiteral("missing.lng"), QStringLiteral("--template"), tmpl,
          QStringLiteral("-o"), QStringLiteral("out.txt")},
         QStringLiteral("Cannot open file \"missing.lng\".")},
        {"export-errors, output is a folder",
         {QStringLiteral("export-errors"), kOld, QStringLiteral("--template"), tmpl, QStringLiteral("-o"),
          QStringLiteral("folder.lng")},
         QStringLiteral("Cannot open file \"folder.lng\".")},
        {"import, missing plain text",
         {QStringLiteral("import"), kOld, QStringLiteral("--from"), QStringLiteral("missing.txt")},
         QStringLiteral("Cannot open file \"missing.txt\".")},
        {"import, missing CSV",
         {QStringLiteral("import"), kOld, QStringLiteral("--from"), QStringLiteral("missing.csv"),
          QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("Cannot open file \"missing.csv\".")},
        {"import, missing file",
         {QStringLiteral("import"), QStringLiteral("missing.lng"), QStringLiteral("--from"),
          QStringLiteral("translated.txt"), QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("Cannot open file \"missing.lng\".")},
        {"import-values, missing input",
         {QStringLiteral("import-values"), kOld, QStringLiteral("--from"), QStringLiteral("missing.txt")},
         QStringLiteral("Cannot open file \"missing.txt\".")},
        {"import-values, input is a folder",
         {QStringLiteral("import-values"), kOld, QStringLiteral("--from"), QStringLiteral("folder.lng"),
          QStringLiteral("-o"), QStringLiteral("out.lng")},
         QStringLiteral("Cannot open file \"folder.lng\".")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The checks on leftovers below need a folder that no earlier case has touched.
        const Workspace ws;
        const TToolRun run = ws.Run(c.arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("oblu-lang-tool: ")));
        EXPECT_TRUE(run.Err.contains(c.errPart)) << run.Err.toStdString();
        // No status line may claim a save that did not take place.
        EXPECT_EQ(run.Out, QString());
        EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("out.lng"))));
        EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("out.txt"))));
        // Matters most for the two cases without -o, import and import-values with a missing
        // --from file, where this file is the target.
        EXPECT_EQ(ReadBytes(ws.File(kOld)), ReadBytes(CliFixture(kOld)));
        // Five is the number of files the Workspace copies in; the filter QDir::Files leaves out
        // folder.lng. A partly written or temporary file under another name would raise the count.
        EXPECT_EQ(QDir(ws.File({})).entryList(QDir::Files).size(), 5) << "no file left behind";
    }
}
