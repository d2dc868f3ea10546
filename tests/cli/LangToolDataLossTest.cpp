// Inputs that translators' tools produce and that used to lose entries on the
// way through oblu-lang-tool with exit 0: a doubled byte-order mark, mixed
// marks, names the INI document cannot hold, values with line breaks, UTF-8
// without a mark on a UTF-8 system.
#include "LangToolTestSupport.h"

#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16Mark("\xFF\xFE");

QByteArray Utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

void Write(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::unique_ptr<TLangIniFile> ReadLng(const QString &fileName)
{
    auto doc = std::make_unique<TLangIniFile>();
    TLocalizationFormatWindows::Instance()->Import(*doc, fileName);
    return doc;
}

QString TemplatePath()
{
    return CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
}

const QString kGerman = QStringLiteral("[File]\r\nName=Deutsch\r\nAuthor=L. Brenner\r\nLangId=1031\r\n"
                                       "VersionId=6000\r\n\r\n[Common]\r\nOK=Okay\r\nCancel=Abbrechen\r\n");

} // namespace

// "EF BB BF EF BB BF [File]...": the second mark used to stay in front of the
// first header, so the whole File section was dropped and written back so.
TEST(LangToolDataLoss, DoubledByteOrderMarkKeepsTheFirstSection)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("German.lng"));
    Write(file, kUtf8Mark + kUtf8Mark + kGerman.toUtf8());
    const TToolRun run =
        RunTool({QStringLiteral("upgrade"), file, QStringLiteral("--template"), TemplatePath()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const auto doc = ReadLng(file);
    EXPECT_EQ(doc->ReadString(u"File", u"Name", {}), u"Deutsch");
    EXPECT_EQ(doc->ReadString(u"Common", u"OK", {}), u"Okay");
}

// A UTF-8 mark followed by a UTF-16 mark (or the reverse) reads as no entry at
// all. Written back in place that emptied the file; now the tool refuses with
// exit 2 and leaves the file as it was. Another output may still be written.
TEST(LangToolDataLoss, MixedMarksAreNotWrittenBackInPlace)
{
    const QByteArray contents[] = {
        kUtf8Mark + kUtf16Mark + Utf16(kGerman),
        kUtf16Mark + kUtf8Mark + Utf16(kGerman),
    };
    for (const QByteArray &content : contents) {
        TempDir dir;
        const QString file = dir.File(QStringLiteral("German.lng"));
        const QString values = dir.File(QStringLiteral("values.txt"));
        Write(file, content);
        Write(values, kUtf8Mark + "Common\\OK=Okay\r\n");
        for (const QStringList &command :
             {QStringList{QStringLiteral("import"), file, QStringLiteral("--from"), values},
              QStringList{QStringLiteral("import-values"), file, QStringLiteral("--from"), values},
              QStringList{QStringLiteral("upgrade"), file, QStringLiteral("--template"), TemplatePath()}}) {
            const TToolRun run = RunTool(command);
            EXPECT_EQ(run.ExitCode, 2) << command.first().toStdString();
            EXPECT_TRUE(run.Err.contains(QStringLiteral("no entries could be read")))
                << run.Err.toStdString();
            EXPECT_EQ(ReadBytes(file), content);
        }
        const QString elsewhere = dir.File(QStringLiteral("out.lng"));
        const TToolRun run = RunTool({QStringLiteral("import-values"), file, QStringLiteral("--from"), values,
                                      QStringLiteral("-o"), elsewhere});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(ReadLng(elsewhere)->ReadString(u"Common", u"OK", {}), u"Okay");
    }
}

// A spreadsheet cell with line breaks wrote "[Other]" and "Key=evil" as lines
// of their own, and a key starting with "[" became a header on reload: every
// later key of Common moved. Now the value keeps its breaks as backslash n,
// the key is refused by name on standard error, and the rest comes in.
TEST(LangToolDataLoss, CsvImportKeepsSectionsAndNamesRefusedEntries)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("German.lng"));
    const QString csv = dir.File(QStringLiteral("translated.csv"));
    Write(file, kUtf16Mark + Utf16(kGerman));
    Write(csv, "\"Common\\OK\",\"Okay\n[Other]\nKey=evil\"\r\n"
               "\"Common\\[A\",\"x\"\r\n"
               "\"Common\\Q=v\",\"w\"\r\n"
               "\"Common\\Y\",\"Z\"\r\n");
    const TToolRun run = RunTool({QStringLiteral("import"), file, QStringLiteral("--from"), csv});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("\"Common\\[A\""))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("\"Common\\Q=v\""))) << run.Err.toStdString();
    const auto doc = ReadLng(file);
    EXPECT_FALSE(doc->ExistsSection(u"Other"));
    EXPECT_EQ(doc->ReadString(u"Common", u"OK", {}), u"Okay\\n[Other]\\nKey=evil");
    EXPECT_EQ(doc->ReadString(u"Common", u"Cancel", {}), u"Abbrechen");
    EXPECT_EQ(doc->ReadString(u"Common", u"Y", {}), u"Z");
    EXPECT_FALSE(doc->ExistsKey(u"Common", u"Q"));
}

// An Android resource named "menu_a=b" disappeared on save without a word.
TEST(LangToolDataLoss, AndroidNameTheDocumentCannotHoldIsNamed)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("strings.xml"));
    Write(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                "  <string name=\"langInfo_Name\">Deutsch</string>\n"
                "  <string name=\"menu_a=b\">Menü</string>\n"
                "  <string name=\"Common_OK\">Okay</string>\n</resources>\n");
    const TToolRun run = RunTool({QStringLiteral("upgrade"), file, QStringLiteral("--template"),
                                  CliData() + QStringLiteral("/Plugin-Nimbo-English.xml"),
                                  QStringLiteral("-o"), dir.File(QStringLiteral("out.xml"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("menu_a=b"))) << run.Err.toStdString();
    EXPECT_TRUE(ReadBytes(dir.File(QStringLiteral("out.xml"))).contains("Common_OK"));
}

// The tool runs with LANG=en_US.UTF-8: a name=value file without a mark is
// UTF-8 there, and a legacy Windows-1252 file still reads right.
TEST(LangToolDataLoss, FileWithoutMarkIsUtf8OnAUtf8System)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("German.lng"));
    Write(file, kUtf16Mark + Utf16(kGerman));
    const QString utf8 = dir.File(QStringLiteral("utf8.txt"));
    const QString legacy = dir.File(QStringLiteral("legacy.txt"));
    Write(utf8, "Common\\OK=J\xC3\xA4\r\n");
    Write(legacy, "Common\\Cancel=Schlie\xDF\x65n\r\n");
    for (const QString &values : {utf8, legacy}) {
        const TToolRun run =
            RunTool({QStringLiteral("import-values"), file, QStringLiteral("--from"), values});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    }
    const auto doc = ReadLng(file);
    EXPECT_EQ(doc->ReadString(u"Common", u"OK", {}), u"J\u00e4");
    EXPECT_EQ(doc->ReadString(u"Common", u"Cancel", {}), u"Schlie\u00dfen");
}

// A writable file in a folder the user cannot write could not be saved
// ("Permission denied"): no temporary file can be made beside it. It is
// written in place now. Run as an unprivileged user, for whom the folder's
// permissions hold.
TEST(LangToolDataLoss, WritableFileInAFolderTheUserCannotWriteIsSaved)
{
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "needs root to run the tool as another user";
    TempDir dir;
    const QString folder = dir.File(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/German.lng");
    const QString values = dir.File(QStringLiteral("values.txt"));
    Write(file, kUtf16Mark + Utf16(kGerman));
    Write(values, kUtf8Mark + "Common\\OK=Gut\r\n");
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.Path(), all));
    ASSERT_TRUE(QFile::setPermissions(folder, all));
    ASSERT_TRUE(QFile::setPermissions(values, QFile::ReadOwner | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                QFile::WriteOther));
    // The new content is collected in the user's own data folder first, so
    // the user needs one: without it nothing is written and the message says
    // which folder was missing.
    const QString home = dir.File(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkdir(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    const auto runAsOther = [&](const QString &dataHome) {
        TToolSetup setup;
        setup.Program = QStringLiteral("/usr/bin/setpriv");
        setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + dataHome};
        return RunTool({QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QStringLiteral(OBLU_LANG_TOOL),
                        QStringLiteral("import-values"), file, QStringLiteral("--from"), values},
                       setup);
    };
    const QByteArray before = ReadBytes(file);
    const TToolRun refused = runAsOther(dir.File(QStringLiteral("nowhere/data")));
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("nowhere/data/oblu-lang-editor/saves")))
        << refused.Err.toStdString();
    EXPECT_EQ(ReadBytes(file), before);

    const TToolRun run = runAsOther(home + QStringLiteral("/data"));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(ReadLng(file)->ReadString(u"Common", u"OK", {}), u"Gut");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The copies of the save went with a good save.
    EXPECT_TRUE(QDir(home + QStringLiteral("/data/oblu-lang-editor/saves")).isEmpty());
}
