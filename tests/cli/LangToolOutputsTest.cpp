// Where oblu-lang-tool writes, through the executable: the names of standard
// output, a pipe as the output, nothing written where nothing is exported,
// and standard input that is the output file.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

const QString kOld = QStringLiteral("nimbo-old-with-errors.lng");
const QString kComplete = QStringLiteral("nimbo-complete-with-warning.lng");

QString NimboTemplate()
{
    return CliData() + QStringLiteral("/Plugin-Nimbo-English.lng");
}

QStringList Upgrade()
{
    return {QStringLiteral("upgrade"), CliFixture(kOld), QStringLiteral("--template"), NimboTemplate()};
}

// The tool run by the shell, so that standard input is redirected from a file.
TToolRun RunWithInputFrom(const QString &input, const QStringList &arguments, const QString &folder)
{
    TToolSetup setup;
    setup.WorkingFolder = folder;
    setup.Program = QStringLiteral("/bin/sh");
    return RunTool(QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" < \"%1\"").arg(input),
                               QStringLiteral(OBLU_LANG_TOOL)} +
                       arguments,
                   setup);
}

} // namespace

// Every name of the tool's own standard output gets the file alone, with no
// status line after it.
TEST(LangToolOutputs, EveryNameOfStandardOutputGetsTheFileAlone)
{
    TempDir dir;
    const TToolRun toFile =
        RunTool(Upgrade() + QStringList{QStringLiteral("-o"), dir.File(QStringLiteral("out.lng"))});
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err.toStdString();
    const QByteArray written = ReadBytes(dir.File(QStringLiteral("out.lng")));
    for (const char *name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const TToolRun run =
            RunTool(Upgrade() + QStringList{QStringLiteral("-o"), QString::fromLatin1(name)});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.OutBytes, written);
        EXPECT_EQ(run.Err, QString());
    }
}

// A pipe named as the output is written into, not replaced by a file of that
// name.
TEST(LangToolOutputs, APipeAsTheOutputIsWrittenInto)
{
    TempDir dir;
    const QString pipe = dir.File(QStringLiteral("out.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opened first, so that the tool's open finds a reader; the upgraded file
    // fits into the pipe's buffer.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const TToolRun run = RunTool(Upgrade() + QStringList{QStringLiteral("-o"), pipe});
    QByteArray received(1 << 16, Qt::Uninitialized);
    const ssize_t got = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    received.resize(std::max<qsizetype>(got, 0));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(received.startsWith("\xFF\xFE[\0F\0i\0l\0e\0]\0")) << received.left(40).toHex().toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
}

// With nothing to export, standard output and a device get nothing either,
// and the command says so.
TEST(LangToolOutputs, NothingToExportWritesNothingToStandardOutputOrADevice)
{
    for (const auto &[target, shown] :
         {std::pair{"-", "standard output"}, std::pair{"/dev/null", "/dev/null"}}) {
        SCOPED_TRACE(target);
        const TToolRun run =
            RunTool({QStringLiteral("export-errors"), CliFixture(kComplete), QStringLiteral("--template"),
                     NimboTemplate(), QStringLiteral("-o"), QString::fromLatin1(target)});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
        EXPECT_TRUE(
            run.Err.endsWith(QStringLiteral("nothing to export, %1 not written\n").arg(QLatin1String(shown))))
            << run.Err.toStdString();
    }
}

// Standard input redirected from a file is that file: an output that is the
// values read from it is refused as for the file named.
TEST(LangToolOutputs, StandardInputFromAFileIsThatFileAsAnOutput)
{
    TempDir dir;
    WriteBytes(dir.File(QStringLiteral("p.lng")), ReadBytes(CliFixture(kOld)));
    WriteBytes(dir.File(QStringLiteral("values.txt")), ReadBytes(CliFixture(QStringLiteral("values.txt"))));
    struct Case {
        QString Input;
        QStringList Arguments;
        QString Message;
    };
    const Case cases[] = {
        {QStringLiteral("values.txt"),
         {QStringLiteral("import-values"), QStringLiteral("p.lng"), QStringLiteral("--from"),
          QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("values.txt")},
         QStringLiteral("the same file as the --from input \"<stdin>\"")},
        {QStringLiteral("values.txt"),
         {QStringLiteral("import"), QStringLiteral("p.lng"), QStringLiteral("--from"), QStringLiteral("-"),
          QStringLiteral("-o"), QStringLiteral("values.txt")},
         QStringLiteral("the same file as the --from input \"<stdin>\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const QByteArray before = ReadBytes(dir.File(c.Input));
        const TToolRun run = RunWithInputFrom(dir.File(c.Input), c.Arguments, dir.Path());
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        EXPECT_EQ(ReadBytes(dir.File(c.Input)), before);
    }
}
