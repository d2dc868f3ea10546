// The inputs of oblu-lang-tool taken in directly: which format standard
// input is read in, and the limit of what a pipe gives.
#include "LangTool.Inputs.h"
#include "LangTool.Internal.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

QByteArray Utf16(const char *text, bool bigEndian)
{
    QByteArray bytes;
    for (const char *c = text; *c; ++c) {
        bytes.append(bigEndian ? '\0' : *c);
        bytes.append(bigEndian ? *c : '\0');
    }
    return bytes;
}

// Writes the bytes into the named pipe once a reader opened it, and closes it.
class TPipeWriter {
public:
    TPipeWriter(const QString &pipe, QByteArray bytes)
        : m_pipe(QFile::encodeName(pipe)),
          m_thread([path = QFile::encodeName(pipe), bytes = std::move(bytes)] {
              const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
              if (fd < 0)
                  return;
              for (qsizetype done = 0; done < bytes.size();) {
                  const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                  if (written <= 0)
                      break;
                  done += written;
              }
              ::close(fd);
          })
    {
    }
    // A reader that never came would leave the writer waiting in its open:
    // this one lets it through.
    ~TPipeWriter()
    {
        const int reader = ::open(m_pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        if (reader >= 0)
            ::close(reader);
    }

private:
    QByteArray m_pipe;
    std::thread m_thread;
};

} // namespace

// Standard input has no name: an Android file shows itself by a "<" first
// (after a byte-order mark and white space, in UTF-8 or in either UTF-16),
// and anything else is read as a .lng.
TEST(LangToolInputs, StandardInputIsReadInTheFormatItsContentShows)
{
    const QByteArray le = "\xFF\xFE";
    const QByteArray be = "\xFE\xFF";
    struct Case {
        const char *What;
        QByteArray Bytes;
        const char *Name;
    };
    const Case cases[] = {
        {"XML", "<resources/>", "stdin.xml"},
        {"XML after a UTF-8 mark and blanks", "\xEF\xBB\xBF \r\n\t<resources/>", "stdin.xml"},
        {"UTF-16 LE XML", le + Utf16(" \n<resources/>", false), "stdin.xml"},
        {"UTF-16 BE XML", be + Utf16(" \n<resources/>", true), "stdin.xml"},
        {"UTF-16 LE XML without a mark", Utf16("<resources/>", false), "stdin.xml"},
        {"UTF-16 BE XML without a mark", Utf16("<resources/>", true), "stdin.xml"},
        {".lng", "[File]\r\nLangId=1031\r\n", "stdin.lng"},
        {"UTF-16 LE .lng", le + Utf16(" \n[File]", false), "stdin.lng"},
        {"UTF-16 BE .lng", be + Utf16(" \n[File]", true), "stdin.lng"},
        {"UTF-16 BE with a \"<\" in the high byte", be + QByteArray("<\0", 2), "stdin.lng"},
        {"blanks alone", " \r\n", "stdin.lng"},
        {"nothing", "", "stdin.lng"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        QByteArray bytes = c.Bytes;
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        LangTool::TInputFiles inputs(&input, {1 << 20, 0});
        const QString path = inputs.Path(QStringLiteral("-"));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(ReadBytes(path), c.Bytes);
        // The copy stands for standard input wherever its path comes back.
        EXPECT_TRUE(inputs.IsStream(path));
        EXPECT_EQ(inputs.Path(path), path);
    }
}

// Two pipes of one name in two folders are two inputs: each copy keeps its
// own bytes.
TEST(LangToolInputs, PipesOfOneNameKeepCopiesOfTheirOwn)
{
    TempDir dir;
    const QString first = dir.File(QStringLiteral("in.lng"));
    ASSERT_TRUE(QDir().mkpath(dir.File(QStringLiteral("other"))));
    const QString second = dir.File(QStringLiteral("other/in.lng"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(first).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(second).constData(), 0600), 0);
    LangTool::TInputFiles inputs(nullptr, {1 << 20, 60});
    QString copies[2];
    {
        const TPipeWriter writer(first, "[Common]\r\nOK=first\r\n");
        copies[0] = inputs.Path(first);
    }
    {
        const TPipeWriter writer(second, "[Common]\r\nOK=second\r\n");
        copies[1] = inputs.Path(second);
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_EQ(ReadBytes(copies[0]), "[Common]\r\nOK=first\r\n");
    EXPECT_EQ(ReadBytes(copies[1]), "[Common]\r\nOK=second\r\n");
}

// A regular file is used by its name, and what it was when first seen is
// compared afterwards: any of its size, its modification time to the
// nanosecond or the file under the name tells a change, also where the
// others were put back as they were.
TEST(LangToolInputs, AnyChangeOfARegularFileIsSeen)
{
    const QByteArray text = "[Common]\r\nOK=Gut\r\n";
    struct Case {
        const char *What;
        std::function<void(const QString &file, const struct stat &seen)> Change;
        bool Seen;
    };
    const auto setTime = [](const QString &file, const timespec &time) {
        const timespec times[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    const Case cases[] = {
        {"nothing", [](const QString &, const struct stat &) {}, false},
        {"its time set to what it was",
         [&](const QString &f, const struct stat &s) { setTime(f, s.st_mtim); }, false},
        {"one nanosecond later",
         [&](const QString &f, const struct stat &s) {
             timespec later = s.st_mtim;
             later.tv_nsec = later.tv_nsec == 999999999 ? later.tv_nsec - 1 : later.tv_nsec + 1;
             setTime(f, later);
         },
         true},
        {"longer, its time put back",
         [&](const QString &f, const struct stat &s) {
             TestSupport::WriteBytes(f, text + "X=Y\r\n");
             setTime(f, s.st_mtim);
         },
         true},
        {"another file of the same size and time under the name",
         [&](const QString &f, const struct stat &s) {
             const QString other = f + QStringLiteral(".new");
             TestSupport::WriteBytes(other, QByteArray(text).replace("Gut", "Neu"));
             setTime(other, s.st_mtim);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(f).constData()), 0);
         },
         true},
        {"gone", [](const QString &f, const struct stat &) { QFile::remove(f); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const QString file = dir.File(QStringLiteral("Deutsch.lng"));
        TestSupport::WriteBytes(file, text);
        LangTool::TInputFiles inputs(nullptr, {1 << 20, 0});
        ASSERT_EQ(inputs.Path(file), file);
        struct stat seen {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &seen), 0);
        c.Change(file, seen);
        try {
            inputs.RequireAllUnchanged();
            EXPECT_FALSE(c.Seen) << "the change was not seen";
        } catch (const LangTool::ELangToolError &e) {
            EXPECT_TRUE(c.Seen) << e.Message().toStdString();
            EXPECT_EQ(e.ExitCode(), 2);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("changed while it was read")));
        }
    }
}

// As for standard input, the limit is the size of the largest stream a pipe
// may give: exactly that many bytes are taken, one more is an error.
TEST(LangToolInputs, APipeOfExactlyTheLimitIsTaken)
{
    const QByteArray text = "[File]\r\nLangId=1031\r\n[Common]\r\nOK=Gut\r\n";
    for (const qsizetype extra : {0, 1}) {
        SCOPED_TRACE(extra);
        TempDir dir;
        const QString pipe = dir.File(QStringLiteral("piped.lng"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray bytes = text + QByteArray(extra, ' ');
        const TPipeWriter writer(pipe, bytes);
        LangTool::TInputFiles inputs(nullptr, {text.size(), 60});
        if (extra == 0) {
            const QString copy = inputs.Path(pipe);
            EXPECT_NE(copy, pipe);
            EXPECT_EQ(ReadBytes(copy), bytes);
            EXPECT_TRUE(inputs.IsStream(pipe));
        } else {
            try {
                inputs.Path(pipe);
                ADD_FAILURE() << "a pipe beyond the limit was taken";
            } catch (const LangTool::ELangToolError &e) {
                EXPECT_EQ(e.ExitCode(), 2);
                EXPECT_TRUE(e.Message().contains(QStringLiteral("beyond %1 bytes").arg(text.size())))
                    << e.Message().toStdString();
            }
        }
    }
}

// The environment sets the limits; zero is a limit too (nothing at all, not
// waiting), while what is no number of bytes or seconds leaves the default.
TEST(LangToolInputs, LimitsFromTheEnvironment)
{
    using Limits = LangTool::TStreamLimits;
    struct Case {
        const char *Value;
        qint64 MaxBytes;
        int WaitSeconds;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"5", 5, 5},
        {"-1", Limits::kDefaultMaxBytes, Limits::kDefaultPipeWaitSeconds},
        {"x", Limits::kDefaultMaxBytes, Limits::kDefaultPipeWaitSeconds},
        {"", Limits::kDefaultMaxBytes, Limits::kDefaultPipeWaitSeconds},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value);
        const TestSupport::TEnvironment limit("OBLU_LANG_TOOL_INPUT_LIMIT", c.Value);
        const TestSupport::TEnvironment wait("OBLU_LANG_TOOL_PIPE_WAIT", c.Value);
        const Limits limits = Limits::FromEnvironment();
        EXPECT_EQ(limits.MaxBytes, c.MaxBytes);
        EXPECT_EQ(limits.PipeWaitSeconds, c.WaitSeconds);
    }
    // A wait beyond a day is a day.
    const TestSupport::TEnvironment wait("OBLU_LANG_TOOL_PIPE_WAIT", "1000000");
    EXPECT_EQ(Limits::FromEnvironment().PipeWaitSeconds, 86400);
}
