// A file read only in part (XML that breaks off, text before the first
// section header of a .lng) is never written back over itself: every command
// that writes FILE refuses with exit 2 and the place as LINE:COLUMN before it
// writes anything, also when the output is another name of the file. Another
// output gets what was read.
#include "LangToolTestSupport.h"

#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

#include <QFile>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Turns the readable literals below into files with CRLF line ends. The input must hold bare line
// feeds: a CRLF already there would become CR CR LF.
QByteArray Crlf(const char *lines)
{
    QByteArray bytes(lines);
    bytes.replace("\n", "\r\n");
    return bytes;
}

// Adds the byte-order mark and encodes as UTF-16 LE. Line ends are left alone, so callers write
// \r\n themselves, unlike with Crlf.
QByteArray Lng(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(text);
}

// Holds all three keys used by the XML cases, the ones read before the break as well as the one
// lost after it.
const char *const kAndroidTemplate = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                     "<resources>\n"
                                     "    <string name=\"langInfo_Name\">English</string>\n"
                                     "    <string name=\"langInfo_LangId\">1033</string>\n"
                                     "    <string name=\"dialog_ok\">OK</string>\n"
                                     "    <string name=\"dialog_cancel\">Cancel</string>\n"
                                     "    <string name=\"player_stop\">Stop</string>\n"
                                     "</resources>\n";

// The .lng counterpart, with the same three keys under the section that the .lng case uses.
const char16_t *const kLngTemplate = u"[File]\r\nName=English\r\nVersionId=5400\r\n"
                                     u"[Common]\r\nOK=OK\r\nCancel=Cancel\r\nStop=Stop\r\n";

// One damaged file with the place where reading breaks off. Line and Column count from 1 and are
// what the tool has to report.
struct TPartCase {
    const char *Name;
    const char *FileName;
    QByteArray Bytes;
    qsizetype Line;
    qsizetype Column; // 0: as the XML reader reports it
    const char *Section;
    const char *ReadKey;   // a key before the break, in the document
    const char *UnreadKey; // a key after it, not
};

std::vector<TPartCase> Cases()
{
    return {
        {"MergeConflictMarker", "strings.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "    <string name=\"dialog_cancel\">Abbrechen</string>\n"
              "\n"
              "<<<<<<< HEAD\n"
              "    <string name=\"player_stop\">Anhalten</string>\n"
              "=======\n"
              "    <string name=\"player_stop\">Stopp</string>\n"
              ">>>>>>> translation\n"
              "</resources>"),
         6, 0, "General", "dialog_cancel", "player_stop"},
        {"CutAtATag", "cut.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "    <string name=\"player_stop\">Anhalten</string>\n"
              "    <string name=\"dialog_canc"),
         5, 0, "General", "player_stop", "dialog_cancel"},
        {"LngTextBeforeTheFirstSection", "German.lng",
         Lng(QStringLiteral("\r\n  Stop=Anhalten\r\n[File]\r\nName=Deutsch\r\nVersionId=5400\r\n"
                            "[Common]\r\nOK=Gut\r\n")),
         2, 3, "Common", "OK", "Stop"},
    };
}

// The extension in the table decides which template a case gets, so the FileName of a new XML case
// has to end in ".xml".
bool IsAndroid(const TPartCase &c)
{
    return QString::fromLatin1(c.FileName).endsWith(QStringLiteral(".xml"));
}

qsizetype ColumnOf(const TPartCase &c, const QString &path)
{
    // The .lng case has its column in the table. For XML it comes from the parser and is asked for
    // here, so the tests do not depend on how the parser counts.
    if (c.Column)
        return c.Column;
    // The import is run only for its error position and the document it fills is dropped. The file
    // has to be on disk before this is called.
    TBRKIniFile probe;
    TAndroidImportResult result;
    TLocalizationFormatAndroid::Instance()->Import(probe, path, &result);
    EXPECT_TRUE(result.XmlError);
    return result.ErrorColumn;
}

// The commands that write FILE back, with what each needs beside it.
std::vector<QStringList> WriteBackCommands(const QString &file, const QString &tmpl, const QString &values,
                                           const QString &text)
{
    // Without -o each of these commands writes to FILE itself. Callers can append -o and a name,
    // as it is valid after the other arguments.
    return {
        {QStringLiteral("upgrade"), file, QStringLiteral("--template"), tmpl},
        {QStringLiteral("import-values"), file, QStringLiteral("--from"), values},
        {QStringLiteral("import"), file, QStringLiteral("--from"), text},
    };
}

} // namespace

TEST(LangToolReadInPart, IsNotWrittenBackInPlaceByAnyCommandOrThroughALink)
{
    // Three files, three commands and three ways to name the output make 27 runs, and all of them
    // have to refuse.
    for (const TPartCase &c : Cases()) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const QString file = dir.File(QString::fromLatin1(c.FileName));
        // The template has to be of the same format as the damaged file, so its name and content
        // both depend on the case.
        const QString tmpl =
            dir.File(IsAndroid(c) ? QStringLiteral("OBLU-English.xml") : QStringLiteral("OBLU-English.lng"));
        const QString values = dir.File(QStringLiteral("values.txt"));
        const QString text = dir.File(QStringLiteral("translated.txt"));
        WriteBytes(file, c.Bytes);
        WriteBytes(tmpl, IsAndroid(c) ? Crlf(kAndroidTemplate) : Lng(QString::fromUtf16(kLngTemplate)));
        // The imported key is one that was read before the break. The import therefore has a value
        // to apply, and the refusal can come only from the file being incomplete.
        WriteBytes(values, QByteArray("\xEF\xBB\xBF") + c.Section + "\\" + c.ReadKey + "=Neu\r\n");
        WriteBytes(text, QByteArray("\xEF\xBB\xBF") + c.Section + "\\" + c.ReadKey + "=Neu\r\n");
        const QString link = dir.File(QStringLiteral("link-") + QString::fromLatin1(c.FileName));
        // Without the link, the third output would be an ordinary new file that the tool may
        // write, so a failure here ends the test.
        ASSERT_TRUE(QFile::link(file, link));
        // For the .lng case this gives the path followed by ":2:3: ". It names the input file even
        // when the output is given as the link.
        const QString place = QStringLiteral("%1:%2:%3: ").arg(file).arg(c.Line).arg(ColumnOf(c, file));

        for (QStringList command : WriteBackCommands(file, tmpl, values, text)) {
            // The empty string stands for no -o at all, the other two name the same file directly
            // and through the link.
            for (const QString &output : {QString(), file, link}) {
                QStringList arguments = command;
                if (!output.isEmpty())
                    arguments << QStringLiteral("-o") << output;
                SCOPED_TRACE(arguments.join(u' ').toStdString());
                const TToolRun run = RunTool(arguments);
                EXPECT_EQ(run.ExitCode, 2) << run.Err.toStdString();
                EXPECT_TRUE(run.Err.contains(place + QStringLiteral("the file was read only in part")))
                    << run.Err.toStdString();
                EXPECT_FALSE(run.Out.contains(QStringLiteral("saved to"))) << run.Out.toStdString();
                // The bytes are compared after each run, so a command that reports the error but
                // has already written is caught.
                EXPECT_EQ(ReadBytes(file), c.Bytes);
            }
        }
    }
}

// Another output is written with what was read; the loss is still told.
TEST(LangToolReadInPart, AnotherOutputGetsWhatWasRead)
{
    for (const TPartCase &c : Cases()) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const QString file = dir.File(QString::fromLatin1(c.FileName));
        const QString values = dir.File(QStringLiteral("values.txt"));
        const QString output = dir.File(QStringLiteral("out-") + QString::fromLatin1(c.FileName));
        WriteBytes(file, c.Bytes);
        WriteBytes(values, QByteArray("\xEF\xBB\xBF") + c.Section + "\\" + c.ReadKey + "=Neu\r\n");
        // The output is a new name, so the damaged original stays as it is and the command may
        // succeed.
        const TToolRun run = RunTool({QStringLiteral("import-values"), file, QStringLiteral("--from"), values,
                                      QStringLiteral("-o"), output});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("line %1, column %2").arg(c.Line).arg(ColumnOf(c, file))))
            << run.Err.toStdString();
        EXPECT_EQ(ReadBytes(file), c.Bytes);
        TLangIniFile written;
        // The format is picked from the output's name, so the result is read back as XML or .lng
        // to match the case.
        TLocalizationFormats::GetFormat(output)->Import(written, output);
        const QString section = QString::fromLatin1(c.Section);
        EXPECT_EQ(written.ReadString(section, QString::fromLatin1(c.ReadKey), QString()),
                  QStringLiteral("Neu"));
        // The key behind the break must not turn up in the output, as the import neither read it
        // nor was given it.
        EXPECT_FALSE(written.ExistsKey(section, QString::fromLatin1(c.UnreadKey)));
    }
}

// What a .lng holds beyond keys is read whole, so it is written back as
// before: a line that is neither section nor key, a NUL in a value, bytes
// that are no UTF-8, blank lines and marks before the first header.
TEST(LangToolReadInPart, WhatTheLngReaderKeepsIsWrittenBackInPlace)
{
    // Each of these looks damaged but loses nothing in reading. FC followed by "t" is not valid
    // UTF-8, and the last case has two marks, one from Lng and one at the start of its text.
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"LineWithoutKey",
         Lng(QStringLiteral("[File]\r\nName=Deutsch\r\n[Common]\r\nno key here\r\nOK=Gut\r\n"))},
        {"NulInAValue", Lng(QStringLiteral("[File]\r\nName=Deutsch\r\n[Common]\r\nOK=G") + QChar(0) +
                            QStringLiteral("ut\r\n"))},
        {"NoUtf8", QByteArray("[File]\r\nName=Deutsch\r\n[Common]\r\nOK=G\xFCt\x81\r\n")},
        {"BlankLinesAndMarksFirst",
         Lng(QChar(0xFEFF) + QStringLiteral("\r\n \t\r\n[File]\r\nName=Deutsch\r\n"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const QString file = dir.File(QStringLiteral("German.lng"));
        const QString values = dir.File(QStringLiteral("values.txt"));
        WriteBytes(file, c.Bytes);
        // None of the files has this key, so finding it afterwards proves that the file was really
        // written again.
        WriteBytes(values, QByteArray("\xEF\xBB\xBF") + "File\\Author=Jemand\r\n");
        // There is no -o, so this is the in-place write that a file read only in part is refused.
        const TToolRun run =
            RunTool({QStringLiteral("import-values"), file, QStringLiteral("--from"), values});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("read only in part"))) << run.Err.toStdString();
        TLangIniFile written;
        TLocalizationFormatWindows::Instance()->Import(written, file);
        // The new key shows that the write took place, the old name below that the content from
        // before survived it. The empty default makes a lost key fail the comparison.
        EXPECT_EQ(written.ReadString(u"File", u"Author", QString()), QStringLiteral("Jemand"));
        EXPECT_EQ(written.ReadString(u"File", u"Name", QString()), QStringLiteral("Deutsch"));
    }
}
