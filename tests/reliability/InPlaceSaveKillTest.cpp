// A save killed right after each named step of the file streams' save - the
// one that renames a temporary file over the target, and the in-place one
// for a hard-linked file and for a file in a folder the saver cannot write -
// leaves the file with its old content or its new one whole, or a journal
// from which the next open restores the old content whole and says so. The
// next good save leaves no copy, temporary file or journal behind. A 0600
// file's temporary files and copies are never open to others, at any step,
// and nothing goes to the system's temporary folder.
#include "TestSupport.h"

#include "BRK.Utils.FileSystem.Recovery.h"
#include "BRK.Utils.FileSystem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

constexpr int kLines = 30000; // several MB: more than one block of the in-place copy
constexpr uid_t kNobody = 65534;

enum class TPath { Replace, HardLink, ClosedFolder };
enum class TAfter { Old, New, Restored };

struct TSeam {
    const char *Step;
    TAfter After;
};

// What the file holds after a kill right after each step.
const TSeam kReplaceSeams[] = {
    {"temporary-created", TAfter::Old},
    {"temporary-written", TAfter::Old},
    {"replaced", TAfter::New},
};
const TSeam kInPlaceSeams[] = {
    {"temporary-created", TAfter::Old},    {"temporary-written", TAfter::Old},
    {"keeping-copy", TAfter::Old},         {"copy-kept", TAfter::Old},
    {"journal-written", TAfter::Restored}, {"overwriting", TAfter::Restored},
    {"overwritten", TAfter::Restored},     {"journal-removed", TAfter::New},
};

QString WriterPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/oblu_crash_writer");
}

struct stat StatOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

void Own(const QString &path, uid_t user, mode_t mode)
{
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user, user), 0) << path.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The folders and the child's environment of one file under test.
class TScene {
public:
    TScene(const QString &format, TPath path) : m_path(path)
    {
        m_root = m_dir.Path();
        m_work = m_root + QStringLiteral("work/");
        m_data = m_root + QStringLiteral("data/");
        m_tmp = m_root + QStringLiteral("tmp/");
        for (const QString &folder : {m_work, m_data, m_tmp})
            QDir().mkpath(folder);
        m_target = m_work + QStringLiteral("Deutsch (Schweiz).") + format;
        m_link = m_work + QStringLiteral("second name.") + format;
        m_saves = m_data + QStringLiteral("oblu-lang-editor/saves");
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data);
        m_environment.insert(QStringLiteral("TMPDIR"), m_tmp);
        BRKSetSaveJournalFolderForTesting(m_saves);
    }
    ~TScene()
    {
        BRKSetSaveJournalFolderForTesting(QString());
        ::chmod(QFile::encodeName(m_work).constData(), 0755);
    }

    // Puts the first content in place and sets the scene up around it.
    void Prepare(const QString &format)
    {
        WriteBytes(m_target, "first");
        ASSERT_EQ(::chmod(QFile::encodeName(m_target).constData(), 0600), 0);
        if (m_path == TPath::HardLink) {
            ASSERT_EQ(::link(QFile::encodeName(m_target).constData(), QFile::encodeName(m_link).constData()),
                      0);
        }
        if (m_path == TPath::ClosedFolder) {
            if (::geteuid() == 0) {
                // Root writes every folder: the writer runs as a user who
                // cannot write this one but owns the file and its data folder.
                m_environment.insert(QStringLiteral("OBLU_CRASH_UID"), QString::number(kNobody));
                ASSERT_EQ(::chmod(QFile::encodeName(m_root).constData(), 0755), 0);
                Own(m_target, kNobody, 0600);
                Own(m_data, kNobody, 0755);
                Own(m_tmp, kNobody, 0777);
                ASSERT_EQ(::chmod(QFile::encodeName(m_work).constData(), 0755), 0);
            } else {
                ASSERT_EQ(::chmod(QFile::encodeName(m_work).constData(), 0555), 0);
            }
        }
        ASSERT_EQ(Save(format, 1, nullptr), QProcess::NormalExit);
    }

    // Runs the writer; with a step it is to die right after it.
    QProcess::ExitStatus Save(const QString &format, int seed, const char *crashAt)
    {
        QProcessEnvironment environment = m_environment;
        if (crashAt)
            environment.insert(QStringLiteral("OBLU_CRASH_AT"), QString::fromLatin1(crashAt));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(WriterPath(), {format, m_target, QString::number(kLines), QString::number(seed)});
        EXPECT_TRUE(process.waitForFinished(300000));
        const QByteArray output = process.readAllStandardOutput();
        if (!crashAt) {
            EXPECT_TRUE(output.contains("saved")) << process.readAllStandardError().toStdString();
        }
        return process.exitStatus();
    }

    // Everything a save may have left, with the file's own names left out.
    QStringList Leftovers() const
    {
        QStringList names;
        for (const QString &name : FilesIn(m_work)) {
            if (m_work + name != m_target && m_work + name != m_link)
                names.append(m_work + name);
        }
        for (const QString &name : FilesIn(m_saves))
            names.append(m_saves + u'/' + name);
        return names;
    }

    const QString &Target() const { return m_target; }
    const QString &Link() const { return m_link; }
    const QString &TemporaryFolder() const { return m_tmp; }

private:
    TempDir m_dir;
    TPath m_path;
    QString m_root, m_work, m_data, m_tmp, m_target, m_link, m_saves;
    QProcessEnvironment m_environment;
};

QByteArray Reference(const QString &format, int seed)
{
    TempDir fresh;
    const QString file = fresh.File(QStringLiteral("reference.") + format);
    QProcess process;
    process.start(WriterPath(), {format, file, QString::number(kLines), QString::number(seed)});
    EXPECT_TRUE(process.waitForFinished(300000));
    return ReadBytes(file);
}

using TParam = std::tuple<const char *, TPath>;

class InPlaceSaveKill : public ::testing::TestWithParam<TParam> {};

TEST_P(InPlaceSaveKill, FileIsWholeOrRestoredAndNothingIsLeftOrOpenToOthers)
{
    const QString format = QString::fromLatin1(std::get<0>(GetParam()));
    const TPath path = std::get<1>(GetParam());
    const QByteArray killed = Reference(format, 2);
    const QByteArray good = Reference(format, 3);
    ASSERT_GT(killed.size(), 2 << 20);

    TScene scene(format, path);
    scene.Prepare(format);
    if (HasFatalFailure())
        return;
    // A good save keeps no copy and no journal.
    EXPECT_EQ(scene.Leftovers().join(u' ').toStdString(), "");
    const ino_t inode = StatOf(scene.Target()).st_ino;

    const bool replacing = path == TPath::Replace;
    const auto seams = replacing ? QList<TSeam>(std::begin(kReplaceSeams), std::end(kReplaceSeams))
                                 : QList<TSeam>(std::begin(kInPlaceSeams), std::end(kInPlaceSeams));
    for (const TSeam &seam : seams) {
        SCOPED_TRACE(seam.Step);
        const QByteArray old = ReadBytes(scene.Target());
        ASSERT_NE(old, killed);
        EXPECT_EQ(scene.Save(format, 2, seam.Step), QProcess::CrashExit);

        // Whatever it left is the owner's alone, and none of it went to
        // the system's temporary folder.
        for (const QString &left : scene.Leftovers())
            EXPECT_EQ(StatOf(left).st_mode & 077, 0u) << left.toStdString();
        EXPECT_EQ(FilesIn(scene.TemporaryFolder()).join(u' ').toStdString(), "");
        if (std::strcmp(seam.Step, "overwriting") == 0) {
            EXPECT_TRUE(ReadBytes(scene.Target()) != old && ReadBytes(scene.Target()) != killed)
                << "the kill did not come in the middle of the write";
        }

        // The next open.
        const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(scene.Target());
        switch (seam.After) {
        case TAfter::Old:
        case TAfter::New:
            EXPECT_EQ(recovery.State, TBRKSaveRecovery::TState::None) << recovery.Message.toStdString();
            EXPECT_TRUE(ReadBytes(scene.Target()) == (seam.After == TAfter::Old ? old : killed));
            break;
        case TAfter::Restored:
            EXPECT_EQ(recovery.State, TBRKSaveRecovery::TState::Restored) << recovery.Message.toStdString();
            EXPECT_TRUE(recovery.Message.contains(scene.Target())) << recovery.Message.toStdString();
            EXPECT_TRUE(recovery.Message.contains(u"has been restored")) << recovery.Message.toStdString();
            EXPECT_TRUE(ReadBytes(scene.Target()) == old);
            EXPECT_EQ(BRKRecoverInterruptedSave(scene.Target()).State, TBRKSaveRecovery::TState::None);
            break;
        }

        // The next good save sweeps what the killed one left.
        EXPECT_EQ(scene.Save(format, 3, nullptr), QProcess::NormalExit);
        EXPECT_TRUE(ReadBytes(scene.Target()) == good);
        EXPECT_EQ(scene.Leftovers().join(u' ').toStdString(), "");
        EXPECT_EQ(StatOf(scene.Target()).st_mode & 0777, 0600u);
        if (!replacing) {
            EXPECT_EQ(StatOf(scene.Target()).st_ino, inode);
        }
        if (path == TPath::HardLink) {
            EXPECT_TRUE(ReadBytes(scene.Link()) == good);
        }
    }
}

std::string ParamName(const ::testing::TestParamInfo<TParam> &info)
{
    static const char *const paths[] = {"Replace", "HardLink", "ClosedFolder"};
    return std::string(std::get<0>(info.param)) + paths[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Seams, InPlaceSaveKill,
                         ::testing::Combine(::testing::Values("lng", "xml"),
                                            ::testing::Values(TPath::Replace, TPath::HardLink,
                                                              TPath::ClosedFolder)),
                         ParamName);

} // namespace
