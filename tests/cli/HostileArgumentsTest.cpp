// Arguments that would destroy or mislead: an output that is one of the
// inputs, templates that give nothing, pipes and devices as inputs, files that
// change while they are read, names that would forge a line of the text
// output. Every row says the exit status, the message, and that no file
// changed.
#include "LangToolTestSupport.h"

#include "BRK.Utils.FileSystem.h"
#include "LangTool.Internal.h"
#include "LangTool.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// The UTF-8 byte order mark. It stays above the three texts below because objects of one source
// file are initialised in the order they are written, and those texts are built from it. It also
// serves on its own as a template that holds nothing but the mark.
const QByteArray kMark = "\xEF\xBB\xBF";

// Against this template the German text gives one finding of each kind the tests count on: OK is
// translated, Cancel is empty, Save is missing, and Gone exists in the translation alone. That is
// why a plain check of the pair is expected to exit with 1.
const QByteArray kTemplate = kMark +
                             "[File]\r\nName=English\r\nAuthor=Team\r\nLangId=1033\r\nVersionId=600\r\n\r\n"
                             "[Common]\r\nOK=OK\r\nCancel=Cancel\r\nSave=Save\r\n";
const QByteArray kGerman = kMark +
                           "[File]\r\nName=Deutsch\r\nAuthor=A. Zivu\r\nLangId=1031\r\nVersionId=600\r\n\r\n"
                           "[Common]\r\nOK=Gut\r\nCancel=\r\nGone=Weg\r\n";
// One value for the one key that is present but empty in the German text, so a successful import
// shows up as new text in p.lng.
const QByteArray kValues = kMark + "Common\\Cancel=Abbrechen\r\n";

// Twelve hex digits of the SHA-1 and the size in bytes, so an empty file becomes "da39a3ee5e6b 0".
// That is short enough to read in a failure message and still tells two contents of equal length
// apart.
QByteArray Digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12) + ' ' +
           QByteArray::number(bytes.size());
}

// What a folder holds: every regular file's bytes by name (as a digest, so
// that a failure prints short), links by their target.
QMap<QString, QByteArray> Contents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    // Hidden and System widen the listing to dot files, pipes and dangling links, so a leftover
    // temporary file counts as a change too. The listing is not recursive: a subfolder is recorded
    // by its name and a slash, without its content.
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // The link test comes first because isDir and isFile follow a link and would report its
        // target instead. The isFile test before ReadBytes matters as well: opening a pipe without
        // a writer, or reading a device, could block the test for good.
        if (info.isSymLink())
            contents.insert(info.fileName(), "-> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            contents.insert(info.fileName() + u'/', {});
        else if (info.isFile())
            contents.insert(info.fileName(), Digest(ReadBytes(info.filePath())));
        else
            contents.insert(info.fileName(), "(special)");
    }
    return contents;
}

// A folder with a translation, its template, values to import, and other
// names for the translation: a link, a hard link, a path through "..".
class Workspace {
public:
    Workspace()
    {
        WriteBytes(File(u"p.lng"), kGerman);
        WriteBytes(File(u"T.lng"), kTemplate);
        WriteBytes(File(u"values.txt"), kValues);
        // The bytes are no database. The fill case that names this file expects a refusal, and the
        // folder comparison after it shows that these bytes were left alone.
        WriteBytes(File(u"memory.sqlite"), "not yet a memory");
        // EXPECT is used here because the ASSERT macros return from the function, which a
        // constructor does not allow. The links follow the files since a hard link can be made
        // only to a file that exists.
        EXPECT_TRUE(QDir(m_dir.Path()).mkdir(QStringLiteral("sub")));
        EXPECT_TRUE(QFile::link(File(u"p.lng"), File(u"link.lng")));
        EXPECT_TRUE(QFile::link(File(u"T.lng"), File(u"template-link.lng")));
        // QFile::link makes a symbolic link on Unix, so the hard link needs the system call, with
        // the names encoded as the file system wants them. Both names share one file: bytes
        // written in place through one appear under the other.
        EXPECT_EQ(::link(QFile::encodeName(File(u"p.lng")).constData(),
                         QFile::encodeName(File(u"hard.lng")).constData()),
                  0);
    }
    QString File(QStringView name) const { return m_dir.File(name.toString()); }
    QString Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
};

// Sets the working folder to the workspace, so the short names in the arguments resolve there and
// come back unchanged in the messages the tests look for. The setup is a copy; its other fields
// are passed on as the caller filled them.
TToolRun RunIn(const Workspace &space, const QStringList &arguments, TToolSetup setup = {})
{
    setup.WorkingFolder = space.Path();
    return RunTool(arguments, setup);
}

// Splits at spaces without any quoting: "check - --template T.lng" gives four arguments. A name
// that contains a space or a line break has to be passed as a list instead.
QStringList Split(const QString &arguments)
{
    return arguments.split(u' ', Qt::SkipEmptyParts);
}

// Runs each command in a workspace of its own and compares the folder before and after. Exit
// status 2, the reason on the error stream, an empty standard output and an unchanged folder
// together make up a refusal.
TEST(HostileArguments, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        QString Arguments;
        QString Message;
    };
    const QString file = QStringLiteral("the same file as the input file \"p.lng\"");
    // Ends at the opening quote so that the same fragment matches whichever template the case
    // names, T.lng or p.lng.
    const QString tmpl = QStringLiteral("the same file as the template \"");
    // The first four cases reach p.lng by its own name, a symbolic link, a hard link and a path
    // through "..". Comparing the path texts would catch just the first, and resolving links would
    // still miss the hard link, which can be recognised only by the identity of the file.
    const QList<Case> cases = {
        {u"export-errors p.lng --template T.lng -o p.lng"_qs, file},
        {u"export-errors p.lng --template T.lng -o link.lng"_qs, file},
        {u"export-errors p.lng --template T.lng -o hard.lng"_qs, file},
        {u"export-errors p.lng --template T.lng -o sub/../p.lng"_qs, file},
        {u"export-errors p.lng --template T.lng -o T.lng --format csv"_qs, tmpl},
        {u"upgrade p.lng --template T.lng -o T.lng"_qs, tmpl},
        {u"upgrade p.lng --template T.lng -o template-link.lng"_qs, tmpl},
        // Writing the file back is the command's meaning, but not when the
        // file is its own template.
        {u"upgrade p.lng --template p.lng"_qs, tmpl},
        {u"import-values p.lng --from values.txt -o values.txt"_qs,
         u"the same file as the --from input \"values.txt\""_qs},
        {u"import p.lng --from values.txt -o sub/../values.txt"_qs,
         u"the same file as the --from input \"values.txt\""_qs},
        {u"fill p.lng --template T.lng --memory memory.sqlite -o memory.sqlite"_qs,
         u"the same file as the translation memory \"memory.sqlite\""_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.toStdString());
        Workspace space;
        const auto before = Contents(space.Path());
        const TToolRun run = RunIn(space, Split(c.Arguments));
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(u"nothing was written")) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
        EXPECT_EQ(Contents(space.Path()), before);
    }
}

// The other side of the refusal: the file itself, under any of its names, is
// where the writing commands are meant to write.
TEST(HostileArguments, TheFileItselfUnderAnotherNameIsStillWrittenBack)
{
    // The same four names as in the refusal above, here with a command whose output may be its own
    // input. The result is read through p.lng whatever name was given, so a link that was replaced
    // by a new file would fail the test.
    for (const QString &output : {u"p.lng"_qs, u"link.lng"_qs, u"hard.lng"_qs, u"sub/../p.lng"_qs}) {
        SCOPED_TRACE(output.toStdString());
        Workspace space;
        const TToolRun run = RunIn(
            space, {u"import-values"_qs, u"p.lng"_qs, u"--from"_qs, u"values.txt"_qs, u"-o"_qs, output});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // The file is written as UTF-16 little-endian although the input was UTF-8. The 18 bytes
        // are nine characters, "Cancel=Ab"; the length has to be given because the constructor
        // would otherwise stop at the first zero byte, after "C".
        EXPECT_TRUE(
            ReadBytes(space.File(u"p.lng")).contains(QByteArray("C\0a\0n\0c\0e\0l\0=\0A\0b\0b\0", 18)))
            << "the value went into the file";
    }
}

// Templates that cannot be used: an error of every file that needs them
// (exit 2), also in the JSON report, never a check that passes with every
// entry unused.
TEST(HostileArguments, ATemplateThatGivesNothingIsAnError)
{
    struct Case {
        QString Name;
        QByteArray Bytes; // the name of a folder when null
        QString Message;
        bool ForUpgrade = true; // an upgrade needs the template's "File" section alone
    };
    const QString none = QStringLiteral("gives no entry");
    // QByteArray("") is empty but not null and makes an empty file, while QByteArray() is null and
    // makes a folder. Where the bytes contain zeros the length is given, as for the 16 bytes of
    // the picture, which would otherwise end after the eighth.
    const QList<Case> cases = {
        {u"empty.lng"_qs, QByteArray(""), none},
        {u"bom.lng"_qs, kMark, none},
        {u"bom16.lng"_qs, QByteArray("\xFF\xFE", 2), none},
        {u"blank.lng"_qs, QByteArray("\r\n\r\n  \r\n"), none},
        {u"only-file.lng"_qs, kMark + "[File]\r\nName=English\r\nVersionId=600\r\n", none, false},
        {u"picture.lng"_qs, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), none},
        {u"folder.lng"_qs, QByteArray(), u"Is a directory"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        Workspace space;
        if (c.Bytes.isNull())
            ASSERT_TRUE(QDir(space.Path()).mkdir(c.Name));
        else
            WriteBytes(space.File(c.Name), c.Bytes);
        // Taken after the template was created, so the comparison at the end covers the template
        // as well as the workspace's own files.
        const auto before = Contents(space.Path());

        const TToolRun text = RunIn(space, {u"check"_qs, u"p.lng"_qs, u"--template"_qs, c.Name});
        EXPECT_EQ(text.ExitCode, 2);
        EXPECT_TRUE(text.Err.contains(c.Message)) << text.Err.toStdString();
        EXPECT_FALSE(text.Out.contains(u"Key is unused")) << text.Out.toStdString();

        // Two files are named to show that a template error is reported per file: the report must
        // hold one object for each, not stop after the first.
        const TToolRun json =
            RunIn(space, {u"check"_qs, u"p.lng"_qs, u"other.lng"_qs, u"--template"_qs, c.Name, u"--json"_qs});
        EXPECT_EQ(json.ExitCode, 2);
        const QJsonArray files = QJsonDocument::fromJson(json.OutBytes).object()[u"files"].toArray();
        // An assertion, since the lines below index into the array. Output that is not valid JSON
        // parses to an empty document, which gives size 0 and ends the test here with the raw
        // output printed.
        ASSERT_EQ(files.size(), 2) << json.Out.toStdString();
        const QJsonObject first = files[0].toObject();
        EXPECT_TRUE(first[u"error"][u"message"].toString().contains(c.Message)) << json.Out.toStdString();
        // The member has to be present with the value null. A member left out would read as
        // undefined, for which isNull is false.
        EXPECT_TRUE(first[u"template"].isNull());
        EXPECT_EQ(first[u"entries"].toArray().size(), 0);
        EXPECT_EQ(first[u"counts"][u"warnings"].toInt(), 0);
        EXPECT_FALSE(files[1].toObject()[u"error"].isNull()) << "the second file is not passed either";

        if (c.ForUpgrade) {
            // Without -o an upgrade writes back to p.lng, so the folder comparison below also
            // shows that the translation was not rewritten from a useless template.
            const TToolRun upgrade = RunIn(space, {u"upgrade"_qs, u"p.lng"_qs, u"--template"_qs, c.Name});
            EXPECT_EQ(upgrade.ExitCode, 2);
            EXPECT_TRUE(upgrade.Err.contains(c.Message)) << upgrade.Err.toStdString();
        }
        EXPECT_EQ(Contents(space.Path()), before);
    }
}

// A template the user may not read: root reads every file, so the tool runs
// as another user here.
TEST(HostileArguments, ATemplateTheUserCannotReadIsTheErrorOfEveryFile)
{
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "needs root to run the tool as another user";
    Workspace space;
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    // The other user needs the execute right on the folder to reach the files inside. Without it
    // p.lng could not be opened either, and the error would not be about the template.
    ASSERT_TRUE(QFile::setPermissions(space.Path(), readable | QFile::ExeOwner | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(space.File(u"p.lng"), readable));
    // Read and write for the owner alone: the file belongs to root, so user 65534 is refused while
    // p.lng beside it stays readable.
    ASSERT_TRUE(QFile::setPermissions(space.File(u"T.lng"), QFile::ReadOwner | QFile::WriteOwner));
    const auto before = Contents(space.Path());
    TToolSetup setup;
    setup.Program = QStringLiteral("/usr/bin/setpriv");
    // setpriv takes its own options first, then the program to run, so the tool's path must stay
    // last in this list and its arguments follow it. With a new group id setpriv also wants to be
    // told what becomes of the supplementary groups.
    const QStringList asNobody{u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs,
                               QStringLiteral(OBLU_LANG_TOOL)};
    const TToolRun json = RunIn(
        space, asNobody + QStringList{u"check"_qs, u"p.lng"_qs, u"--template"_qs, u"T.lng"_qs, u"--json"_qs},
        setup);
    EXPECT_EQ(json.ExitCode, 2);
    const QJsonObject file =
        QJsonDocument::fromJson(json.OutBytes).object()[u"files"].toArray()[0].toObject();
    EXPECT_TRUE(file[u"error"][u"message"].toString().contains(u"Permission denied"))
        << json.Out.toStdString();
    EXPECT_EQ(file[u"counts"][u"entries"].toInt(), 0);
    const TToolRun upgrade = RunIn(
        space, asNobody + QStringList{u"upgrade"_qs, u"p.lng"_qs, u"--template"_qs, u"T.lng"_qs}, setup);
    EXPECT_EQ(upgrade.ExitCode, 2);
    EXPECT_TRUE(upgrade.Err.contains(u"Permission denied")) << upgrade.Err.toStdString();
    EXPECT_EQ(Contents(space.Path()), before);
}

TEST(HostileArguments, AnAndroidTemplateThatBreaksOffOrHoldsNothingIsAnError)
{
    struct Case {
        QByteArray Bytes;
        QString Message;
    };
    const QList<Case> cases = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <string name=\"a\">A</string>\n"
         "<<<<<<< HEAD\n  <string name=\"b\">B</string>\n</resources>\n",
         u"line 4, column 2: the XML is broken here"_qs},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources/>\n", u"gives no entry"_qs},
        {"", u"gives no entry"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes.toStdString());
        Workspace space;
        // The translation itself is sound, so the error can come only from the template. Both
        // commands share one workspace because neither may change it.
        WriteBytes(space.File(u"strings.xml"),
                   "<resources>\n  <string name=\"a\">Ah</string>\n</resources>\n");
        WriteBytes(space.File(u"T.xml"), c.Bytes);
        const auto before = Contents(space.Path());
        for (const QString &command : {u"check"_qs, u"upgrade"_qs}) {
            const TToolRun run = RunIn(space, {command, u"strings.xml"_qs, u"--template"_qs, u"T.xml"_qs});
            EXPECT_EQ(run.ExitCode, 2) << command.toStdString();
            EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        }
        EXPECT_EQ(Contents(space.Path()), before);
    }
}

// A child that writes the file into the pipe once the tool opens it.
class PipeWriter {
public:
    PipeWriter(const QString &source, const QString &pipe)
    {
        // The paths are passed as "$0" and "$1" instead of being pasted into the script, so no
        // character in them needs quoting. Opening a pipe for writing blocks until a reader opens
        // it, hence the child that runs beside the tool.
        m_process.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("cat \"$0\" > \"$1\""), source, pipe});
        // Tells that the shell runs, not that it has opened the pipe yet; the tool may still come
        // first.
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~PipeWriter()
    {
        // A writer whose pipe was never opened would wait for ever.
        if (!m_process.waitForFinished(m_process.state() == QProcess::Running ? 100 : 0))
            m_process.kill();
        // kill only sends the signal. This wait collects the child, so the process object is not
        // destroyed while it still runs.
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// The ASSERT inside leaves this helper, not the calling test, and needs a function that returns
// void.
void MakePipe(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// A pipe is read once, as a stream: the check sees the whole file, as for the
// regular file with the same bytes.
TEST(HostileArguments, APipeIsReadOnceAndGivesTheWholeFile)
{
    Workspace space;
    MakePipe(space.File(u"pipe.lng"));
    MakePipe(space.File(u"pipe-template.lng"));
    // The run on regular files is the yardstick. Its exit status 1 stands for the findings in the
    // German text, and the piped runs must give the same status and the same lines.
    const TToolRun plain = RunIn(space, Split(u"check p.lng --template T.lng"_qs));
    ASSERT_EQ(plain.ExitCode, 1) << plain.Err.toStdString();
    {
        // The writer is created before the tool runs and lives to the end of this block. One
        // writer delivers the bytes once, so a tool that opened the pipe a second time would not
        // get them again.
        PipeWriter writer(space.File(u"p.lng"), space.File(u"pipe.lng"));
        const TToolRun piped = RunIn(space, Split(u"check pipe.lng --template T.lng"_qs));
        EXPECT_EQ(piped.ExitCode, 1) << piped.Err.toStdString();
        // The output names the file checked, so that name is exchanged before the comparison, on a
        // copy because replace works in place. The template's name does not appear in the output,
        // which is why the next block compares without any exchange.
        EXPECT_EQ(piped.Out, QString(plain.Out).replace(u"p.lng"_qs, u"pipe.lng"_qs));
    }
    {
        PipeWriter writer(space.File(u"T.lng"), space.File(u"pipe-template.lng"));
        const TToolRun piped = RunIn(space, Split(u"check p.lng --template pipe-template.lng"_qs));
        EXPECT_EQ(piped.ExitCode, 1) << piped.Err.toStdString();
        EXPECT_EQ(piped.Out, plain.Out);
    }
    {
        PipeWriter writer(space.File(u"p.lng"), space.File(u"pipe.lng"));
        // The output is named because a pipe cannot take the result back; the next test has the
        // same command without -o as an error.
        const TToolRun upgrade = RunIn(space, Split(u"upgrade pipe.lng --template T.lng -o out.lng"_qs));
        EXPECT_EQ(upgrade.ExitCode, 0) << upgrade.Err.toStdString();
        EXPECT_TRUE(ReadBytes(space.File(u"out.lng")).contains(QByteArray("G\0u\0t\0", 6)));
    }
}

// Streams that could hang or grow without end, and a pipe written back.
TEST(HostileArguments, StreamsThatWouldHangOrGoOnForEverAreErrors)
{
    struct Case {
        QString Arguments;
        bool Writer;           // a child writes p.lng into pipe.lng
        QString StandardInput; // a device standard input reads
        QString Message;
    };
    // The number must agree with the input limit set in the environment below.
    const QString limit = QStringLiteral("the input goes on beyond 65536 bytes");
    const QList<Case> cases = {
        {u"check pipe.lng --template T.lng"_qs, false, {}, u"a pipe that no program writes to"_qs},
        {u"upgrade p.lng --template pipe.lng"_qs, false, {}, u"a pipe that no program writes to"_qs},
        {u"upgrade pipe.lng --template T.lng"_qs, true, {}, u"pipe.lng is a pipe or a device"_qs},
        {u"check zero.lng --template T.lng"_qs, false, {}, limit},
        {u"check - --template T.lng"_qs, false, u"/dev/zero"_qs, limit},
        {u"import-values - --from values.txt"_qs, false, u"/dev/zero"_qs, limit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.toStdString());
        Workspace space;
        MakePipe(space.File(u"pipe.lng"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), space.File(u"zero.lng")));
        const auto before = Contents(space.Path());
        // Held by pointer because only one case has a writer, and because it has to end before the
        // folder is compared.
        std::unique_ptr<PipeWriter> writer;
        if (c.Writer)
            writer = std::make_unique<PipeWriter>(space.File(u"p.lng"), space.File(u"pipe.lng"));
        TToolSetup setup;
        // Without a writer the wait is set to 0, so the missing writer is reported without delay.
        // The writer case replaces element 0 by a longer wait to give the child time to open the
        // pipe, so the order of this list matters.
        setup.Environment = {u"OBLU_LANG_TOOL_PIPE_WAIT=0"_qs, u"OBLU_LANG_TOOL_INPUT_LIMIT=65536"_qs};
        if (c.Writer)
            setup.Environment[0] = u"OBLU_LANG_TOOL_PIPE_WAIT=600"_qs;
        QStringList arguments = Split(c.Arguments);
        if (!c.StandardInput.isEmpty()) {
            setup.Program = QStringLiteral("/bin/sh");
            // The shell is there for the redirection alone: "$0" is the tool's path and "$@" its
            // arguments, passed through unsplit. With exec the tool takes the shell's place as the
            // process the test started.
            arguments = QStringList{u"-c"_qs, u"exec \"$0\" \"$@\" < "_qs + c.StandardInput,
                                    QStringLiteral(OBLU_LANG_TOOL)} +
                        arguments;
        }
        const TToolRun run = RunIn(space, arguments, setup);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        writer.reset();
        EXPECT_EQ(Contents(space.Path()), before);
    }
}

// The limit is the size of the largest stream taken, not one byte less.
TEST(HostileArguments, AStreamOfExactlyTheLimitIsTaken)
{
    for (const qint64 extra : {0, 1}) {
        SCOPED_TRACE(extra);
        QByteArray bytes = kGerman;
        // Taken before the extra byte is appended: the two rounds offer a stream of exactly the
        // limit and one that is a single byte longer.
        const qint64 limit = bytes.size();
        bytes.append(QByteArray(extra, ' '));
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        LangTool::TInputFiles inputs(&input, {limit, 0});
        if (extra == 0) {
            // The path returned for "-" names a file with the stream's bytes, so comparing them
            // shows that nothing was cut off at the limit.
            EXPECT_EQ(ReadBytes(inputs.Path(u"-"_qs)), bytes);
        } else {
            try {
                inputs.Path(u"-"_qs);
                // Reached only when the call above did not throw; without it a stream that was
                // wrongly accepted would pass unnoticed.
                ADD_FAILURE() << "a stream beyond the limit was taken";
            } catch (const LangTool::ELangToolError &e) {
                EXPECT_EQ(e.ExitCode(), 2);
                EXPECT_TRUE(e.Message().contains(u"beyond"));
            }
        }
    }
}

// The read seam: once the file named by the test was read from, another
// program writes it, as an editor saving at that moment would.
QString g_changedFile;
// What the hook wrote, kept so that the test can work out the digest the changed file must have
// afterwards.
QByteArray g_changedBytes;
// Chooses the kind of change: the same number of bytes with other content, or a section added at
// the end.
bool g_sameSize = false;

void ChangeOnFirstRead(const QString &fileName, qint64)
{
    // The names are compared as text, so the tool has to open the file under exactly the path the
    // test stored here.
    if (g_changedFile.isEmpty() || fileName != g_changedFile)
        return;
    const QString file = g_changedFile;
    // Cleared before the file is touched, so later reads return at once and the change happens a
    // single time. The empty name also tells the test that the hook has fired.
    g_changedFile.clear();
    const QDateTime modified = QFileInfo(file).lastModified();
    QByteArray bytes = ReadBytes(file);
    // Overwrites the last three bytes: "Gone=Weg" and its line end become "Gone=Wexyz", with the
    // size unchanged. A comparison of sizes alone would not notice this.
    if (g_sameSize)
        bytes.replace(bytes.size() - 3, 3, "xyz");
    else
        bytes += "\r\n[Added]\r\nKey=Value\r\n";
    WriteBytes(file, bytes);
    // The clock's granularity must not hide a rewrite of the same size.
    QFile touched(file);
    // Opened for reading and writing, which keeps the content; setFileTime needs an open file. The
    // time is set after the write, as writing would replace it, and lies 7 seconds past the old
    // one.
    touched.open(QIODevice::ReadWrite);
    touched.setFileTime(modified.addSecs(7), QFileDevice::FileModificationTime);
    g_changedBytes = bytes;
}

TEST(HostileArguments, AFileThatChangesWhileItIsReadIsNeitherWrittenBackNorPassed)
{
    struct Case {
        QString Arguments;
        QString Changed;
        bool SameSize;
        QString Output; // must not exist afterwards
    };
    const QList<Case> cases = {
        {u"import-values p.lng --from values.txt"_qs, u"p.lng"_qs, false, {}},
        {u"import-values p.lng --from values.txt"_qs, u"values.txt"_qs, true, {}},
        {u"upgrade p.lng --template T.lng -o out.lng"_qs, u"T.lng"_qs, true, u"out.lng"_qs},
        {u"upgrade p.lng --template T.lng"_qs, u"p.lng"_qs, true, {}},
        {u"export-errors p.lng --template T.lng -o errors.txt"_qs, u"p.lng"_qs, false, u"errors.txt"_qs},
        {u"import p.lng --from values.txt -o out.lng"_qs, u"values.txt"_qs, false, u"out.lng"_qs},
        {u"check p.lng --template T.lng --json"_qs, u"p.lng"_qs, false, {}},
        {u"check p.lng --template T.lng --json"_qs, u"T.lng"_qs, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.Arguments + u" / "_qs + c.Changed).toStdString());
        Workspace space;
        QStringList arguments;
        for (const QString &argument : Split(c.Arguments)) {
            const bool isFile = argument.contains(u'.') && !argument.startsWith(u'-');
            // The tool is called inside the test process, without a working folder of its own, so
            // file names become full paths. An argument with a dot that does not start with "-"
            // counts as a file: "out.lng" is converted, "check" and "--json" are not.
            arguments.append(isFile ? space.File(argument) : argument);
        }
        auto expected = Contents(space.Path());
        g_changedFile = space.File(c.Changed);
        g_sameSize = c.SameSize;
        // The hook is a function of this process, so a tool started as a child would not see it.
        // The name and the kind of change are set first because the hook reads both.
        BRKSetReadHookForTesting(ChangeOnFirstRead);
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int code = LangTool::RunLangTool(arguments, nullptr, out, err, {});
        // Removed before anything else reads files, so neither the checks below nor a later test
        // runs into it.
        BRKSetReadHookForTesting(nullptr);
        ASSERT_TRUE(g_changedFile.isEmpty()) << "the file was never read";
        EXPECT_EQ(code, 2);
        // The two streams are joined because --json puts the error into the report on standard
        // output, while the other commands print it on the error stream.
        const QString message = QString::fromUtf8(err.data()) + QString::fromUtf8(out.data());
        EXPECT_TRUE(message.contains(u"changed while it was read")) << message.toStdString();
        expected[c.Changed] = Digest(g_changedBytes);
        // The hard link shows the same new bytes. The symbolic link needs no update, since it is
        // recorded by its target and not by content.
        if (c.Changed == u"p.lng")
            expected[u"hard.lng"_qs] = expected[c.Changed]; // the same file
        EXPECT_EQ(Contents(space.Path()), expected) << "only the other program's change is in the folder";
        if (!c.Output.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(space.File(c.Output)));
        }
        if (c.Arguments.contains(u"--json")) {
            const QJsonObject file =
                QJsonDocument::fromJson(out.data()).object()[u"files"].toArray()[0].toObject();
            EXPECT_TRUE(file[u"error"][u"message"].toString().contains(u"changed while it was read"));
            EXPECT_EQ(file[u"entries"].toArray().size(), 0);
        }
    }
}

TEST(HostileArguments, ControlCharactersArePrintedAsEscapes)
{
    struct Case {
        QString Raw;
        QString Printed;
    };
    // Characters with a C escape use it, other control characters up to 9f get two hex digits, and
    // the line separators and direction marks get four. A backslash already in the name is kept as
    // it is. The kept neighbours mark the edges: 200d before 200e, 2027 before 2028, 202f after
    // 202e.
    const QList<Case> cases = {
        {u"plain \\ name é\u00a0"_qs, u"plain \\ name é\u00a0"_qs},
        {u"a\nb"_qs, u"a\\nb"_qs},
        {u"a\rb\tc"_qs, u"a\\rb\\tc"_qs},
        {u"\x1b[31mred"_qs, u"\\x1b[31mred"_qs},
        {u"\x7f\x01\x1f "_qs, u"\\x7f\\x01\\x1f "_qs},
        {u"next\u0085line\u009f"_qs, u"next\\x85line\\x9f"_qs},
        {u"a\u2028b\u2029c"_qs, u"a\\u2028b\\u2029c"_qs},
        {u"\u202egnl.exe\u2066x\u2069"_qs, u"\\u202egnl.exe\\u2066x\\u2069"_qs},
        // Every control of the writing direction, and their neighbours kept.
        {u"\u202a\u202b\u202c\u202d\u2067\u2068"_qs, u"\\u202a\\u202b\\u202c\\u202d\\u2067\\u2068"_qs},
        {u"\u200e\u200f\u061c"_qs, u"\\u200e\\u200f\\u061c"_qs},
        {u"\u200d\u2027\u202f\u061b\u00ff"_qs, u"\u200d\u2027\u202f\u061b\u00ff"_qs},
        {u"\a\b\v\f"_qs, u"\\a\\b\\v\\f"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LangTool::Printable(c.Raw), c.Printed) << c.Printed.toStdString();
}

// A file name or a key with a line break or an escape sequence cannot forge a
// finding of its own in the text a CI problem matcher reads; JSON keeps the
// name as it is.
TEST(HostileArguments, NamesCannotForgeALineOfTheTextOutput)
{
    Workspace space;
    // The second line of this name has the form of a finding, and the third starts with the
    // sequence that clears a terminal.
    const QString forged = u"a\nfake.lng:1: error: Common\\OK: Key is not translated\n\x1b[2Jb.lng"_qs;
    QByteArray german = kGerman;
    // The key gets an escape sequence that would set the window title. Its bell character comes
    // out as "\a", which explains the "\ane" in the text expected below.
    german.replace("Gone=Weg", "Go\x1b]0;title\x07ne=Weg");
    WriteBytes(space.File(forged), german);

    const TToolRun text = RunIn(space, {u"check"_qs, forged, u"--template"_qs, u"T.lng"_qs});
    EXPECT_EQ(text.ExitCode, 1) << text.Err.toStdString();
    const QString printed = LangTool::Printable(forged);
    const QStringList lines = text.Out.split(u'\n', Qt::SkipEmptyParts);
    // With no lines the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.isEmpty());
    // A line break that got through unescaped would start a line with "fake.lng" and fail here.
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(printed + u':')) << line.toStdString();
    EXPECT_FALSE(text.Out.contains(u'\x1b'));
    EXPECT_TRUE(text.Out.contains(u"Common\\Go\\x1b]0;title\\ane: Key is unused")) << text.Out.toStdString();

    // The added "x" makes a name that does not exist, to test the error stream as well. One line
    // feed in the whole message means that the name did not split it.
    const TToolRun missing = RunIn(space, {u"check"_qs, forged + u"x"_qs, u"--template"_qs, u"T.lng"_qs});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(missing.Err.count(u'\n'), 1) << missing.Err.toStdString();
    EXPECT_TRUE(missing.Err.contains(printed)) << missing.Err.toStdString();

    const TToolRun json = RunIn(space, {u"check"_qs, forged, u"--template"_qs, u"T.lng"_qs, u"--json"_qs});
    const QJsonObject file =
        QJsonDocument::fromJson(json.OutBytes).object()[u"files"].toArray()[0].toObject();
    // JSON escapes control characters by its own rules, so after parsing the name must equal the
    // original, not its printable form.
    EXPECT_EQ(file[u"file"].toString(), forged);
}

} // namespace
