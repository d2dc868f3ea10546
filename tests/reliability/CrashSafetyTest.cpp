// A save interrupted by the death of the process - at a chosen byte count
// (the file size limit kills the writer with SIGXFSZ exactly there) or by
// SIGKILL while the bytes are going out - must leave the previous file byte
// for byte, and the next successful save must leave no temporary file
// behind, also none of the killed one. Both for a localization saved with
// the desktop format and for the settings file saved by UpdateFile.
#include "TestSupport.h"

#include "BRK.Utils.FileSystem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

using namespace TestSupport;

namespace {

QString WriterPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/oblu_crash_writer");
}

struct TRun {
    QProcess::ExitStatus Status = QProcess::NormalExit;
    int ExitCode = -1;
    QByteArray Output;
};

QStringList Arguments(const QString &mode, const QString &file, int lines, int seed)
{
    return {mode, file, QString::number(lines), QString::number(seed)};
}

TRun RunWriter(const QStringList &arguments)
{
    QProcess process;
    process.start(WriterPath(), arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << "the writer did not finish";
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput()};
}

bool Saved(const TRun &run)
{
    return run.Status == QProcess::NormalExit && run.ExitCode == 0 && run.Output.contains("saved");
}

// Every file of the folder but the target itself.
QStringList Others(const QString &folder, const QString &target)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QFileInfo(target).fileName());
    return names;
}

// Starts the writer and kills it once its temporary file holds at least
// `bytes` bytes; false when the save ended before that.
bool KillWhileWriting(const QStringList &arguments, const QString &folder, const QString &target,
                      qint64 bytes)
{
    QProcess process;
    process.start(WriterPath(), arguments);
    if (!process.waitForReadyRead(60000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
        for (const QString &name : Others(folder, target)) {
            if (QFileInfo(folder + name).size() >= bytes) {
                ::kill(pid_t(process.processId()), SIGKILL);
                process.waitForFinished(60000);
                return process.exitStatus() == QProcess::CrashExit;
            }
        }
        if (process.state() == QProcess::NotRunning)
            return false;
        QThread::usleep(200);
    }
    process.kill();
    process.waitForFinished();
    return false;
}

class CrashSafety : public ::testing::TestWithParam<const char *> {};

TEST_P(CrashSafety, InterruptedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    const QString mode = QString::fromLatin1(GetParam());
    TempDir dir;
    // A name with a space and non-ASCII letters, as translators' files have.
    const QString target = dir.File(mode == u"lng" ? QStringLiteral("Deutsch (Österreich).lng")
                                                   : QStringLiteral("Editor Einstellungen.ini"));
    ASSERT_TRUE(Saved(RunWriter(Arguments(mode, target, 2000, 1))));
    const QByteArray previous = ReadBytes(target);
    ASSERT_GT(previous.size(), 100000);
    ASSERT_TRUE(Others(dir.Path(), target).isEmpty());

    // About 20 MB to write: killed at the first byte, at the buffer's edge
    // (256 KiB) and beyond, well before the end.
    const QStringList large = Arguments(mode, target, 150000, 2);
    for (qint64 limit : {qint64(1), qint64(262143), qint64(262144), qint64(262145), qint64(5000000)}) {
        const TRun killed = RunWriter(large + QStringList{QString::number(limit)});
        EXPECT_EQ(killed.Status, QProcess::CrashExit) << "limit " << limit;
        EXPECT_EQ(ReadBytes(target), previous) << "limit " << limit;
    }
    EXPECT_TRUE(KillWhileWriting(large, dir.Path(), target, 3000000)) << "the save was not caught in flight";
    EXPECT_EQ(ReadBytes(target), previous);
    // The killed saves could not clean up after themselves.
    EXPECT_FALSE(Others(dir.Path(), target).isEmpty());

    // The next save completes: the new content, and nothing else in the folder.
    ASSERT_TRUE(Saved(RunWriter(Arguments(mode, target, 3000, 3))));
    const TempDir fresh;
    const QString reference = fresh.File(QStringLiteral("reference"));
    ASSERT_TRUE(Saved(RunWriter(Arguments(mode, reference, 3000, 3))));
    EXPECT_EQ(ReadBytes(target), ReadBytes(reference));
    EXPECT_EQ(Others(dir.Path(), target).join(u' ').toStdString(), "");
}

// The cleanup takes only what belongs to no running save: a temporary file of
// another save of the same target that is still being written survives and
// still commits, other files that merely look alike stay.
TEST(StaleTemporaryFiles, OnlyAbandonedOnesOfTheSameTargetAreRemoved)
{
    TempDir dir;
    const QString target = dir.File(QStringLiteral("Français [draft].lng"));
    const QString abandoned = target + QStringLiteral(".0123abcd.tmp");
    const QStringList unrelated = {target + QStringLiteral(".0123ABCD.tmp"), target + QStringLiteral(".tmp"),
                                   dir.File(QStringLiteral("Other.lng.0123abcd.tmp")),
                                   target + QStringLiteral(".0123abcd.tmp.bak")};
    WriteBytes(abandoned, "half a file");
    for (const QString &name : unrelated)
        WriteBytes(name, "keep");

    TBRKFileStream inFlight(target, TBRKFileMode::Create);
    inFlight.WriteAll("second save");
    {
        TBRKFileStream first(target, TBRKFileMode::Create);
        first.WriteAll("first save");
        first.Commit();
    }
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    for (const QString &name : unrelated)
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    EXPECT_EQ(ReadBytes(target), "first save");
    inFlight.Commit();
    EXPECT_EQ(ReadBytes(target), "second save");
    EXPECT_EQ(Others(dir.Path(), target).size(), unrelated.size());
}

INSTANTIATE_TEST_SUITE_P(LocalizationAndSettings, CrashSafety, ::testing::Values("lng", "settings"));

} // namespace
