// A file whose in-place save was killed while it wrote over the file: every
// command puts the kept content back before it looks at the file (to pick a
// template, to take note of what it read), says so on standard error and goes
// on with the restored file, its exit status that of the restored file. A
// copy that cannot be trusted ends the command with exit 2 before it reads or
// writes anything, and leaves every file as it was.
#include "LangToolTestSupport.h"

#include "InterruptedSave.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::TInterruptedSave;
using TestSupport::WriteBytes;

namespace {

QByteArray Lng(const QString &text)
{
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(crlf);
}

QString Keys(const char *prefix, int count, const char *value)
{
    QString keys;
    for (int i = 1; i <= count; ++i)
        keys += QStringLiteral("%1%2=%3 %2\n").arg(QLatin1String(prefix)).arg(i).arg(QLatin1String(value));
    return keys;
}

// Two templates that share no key: a file fits the one whose keys it holds.
const QString kAlpha = QStringLiteral("Alpha-English.lng");
const QString kBeta = QStringLiteral("Beta-English.lng");

// The file before the save: a complete translation for Alpha.
QByteArray Previous()
{
    return Lng(QStringLiteral("[File]\nName=Deutsch\nLangId=1031\nVersionId=100\n[Alpha]\n") +
               Keys("a", 6, "Wert"));
}

// What the killed save was writing: so much longer that the half it wrote
// covers all of the previous content, and what is in the file then fits Beta.
QByteArray Next()
{
    return Lng(QStringLiteral("[File]\nName=Deutsch\nLangId=1031\nVersionId=100\n[Beta]\n") +
               Keys("b", 40, "Ein recht langer Wert"));
}

QByteArray Torn()
{
    const QByteArray next = Next();
    const qsizetype written = (next.size() / 2) & ~qsizetype(1);
    return next.left(written) + Previous().mid(written);
}

struct TScene {
    TScene()
    {
        QDir().mkpath(Data);
        WriteBytes(Data + kAlpha, Lng(QStringLiteral("[File]\nName=English\nVersionId=100\n[Alpha]\n") +
                                      Keys("a", 6, "Value")));
        WriteBytes(Data + kBeta, Lng(QStringLiteral("[File]\nName=English\nVersionId=100\n[Beta]\n") +
                                     Keys("b", 40, "Value")));
        WriteBytes(File, "x");
        Save = TestSupport::LeaveInterruptedSave(File, Previous(), Torn());
    }

    TToolRun Run(QStringList arguments) const
    {
        for (QString &argument : arguments) {
            argument.replace(QStringLiteral("{FILE}"), File)
                .replace(QStringLiteral("{DATA}"), Data)
                .replace(QStringLiteral("{ALPHA}"), Data + kAlpha)
                .replace(QStringLiteral("{OUT}"), Out);
        }
        TToolSetup setup;
        // The user's save folder of this run, never the real one.
        setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + Dir.File(QStringLiteral("home"))};
        return RunTool(arguments, setup);
    }

    TempDir Dir;
    QString Data = Dir.File(QStringLiteral("data/"));
    QString File = Dir.File(QStringLiteral("Deutsch.lng"));
    QString Out = Dir.File(QStringLiteral("out.lng"));
    TInterruptedSave Save;
};

QStringList Lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(LangToolInterruptedSave, TheFileIsRestoredFirstAndTheCommandGoesOnWithIt)
{
    struct Case {
        const char *What;
        QStringList Arguments;
        std::function<void(const TScene &, const TToolRun &)> Check;
    };
    const Case cases[] = {
        {"check against a given template",
         {"check", "{FILE}", "--template", "{ALPHA}"},
         [](const TScene &scene, const TToolRun &run) {
             EXPECT_EQ(Lines(run.Out),
                       QStringList{scene.File + QStringLiteral(": 6 entries, 0 errors, 0 warnings")});
         }},
        {"check picks its template from the restored file",
         {"check", "{FILE}", "--data", "{DATA}", "--json"},
         [](const TScene &, const TToolRun &run) {
             EXPECT_TRUE(run.Out.contains(QStringLiteral("\"template\": \"Alpha-English.lng\"")))
                 << run.Out.toStdString();
             EXPECT_TRUE(run.Out.contains(QStringLiteral("\"errors\": 0"))) << run.Out.toStdString();
         }},
        {"templates that fit the restored file",
         {"templates", "{FILE}", "--data", "{DATA}"},
         [](const TScene &, const TToolRun &run) {
             ASSERT_FALSE(Lines(run.Out).isEmpty());
             EXPECT_TRUE(Lines(run.Out).first().contains(kAlpha)) << run.Out.toStdString();
         }},
        {"upgrade into another file",
         {"upgrade", "{FILE}", "--template", "{ALPHA}", "-o", "{OUT}"},
         [](const TScene &scene, const TToolRun &) {
             const QByteArray out = ReadBytes(scene.Out);
             EXPECT_TRUE(out.contains(TestSupport::Utf16LE(QStringLiteral("a6=Wert 6"))))
                 << out.toStdString();
             EXPECT_FALSE(out.contains(TestSupport::Utf16LE(QStringLiteral("[Beta]"))));
         }},
        {"upgrade in place",
         {"upgrade", "{FILE}", "--template", "{ALPHA}"},
         [](const TScene &scene, const TToolRun &) {
             const QByteArray file = ReadBytes(scene.File);
             EXPECT_TRUE(file.contains(TestSupport::Utf16LE(QStringLiteral("a6=Wert 6"))));
             EXPECT_FALSE(file.contains(TestSupport::Utf16LE(QStringLiteral("[Beta]"))));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const TScene scene;
        const TToolRun run = scene.Run(c.Arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(Lines(run.Err).value(0),
                  QStringLiteral("oblu-lang-tool: %1: The last save of \"%1\" was interrupted. Its previous "
                                 "content, kept in \"%2\", has been restored.")
                      .arg(scene.File, scene.Save.Copy))
            << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("changed while it was read"))) << run.Err.toStdString();
        c.Check(scene, run);
        if (!c.Arguments.contains(QStringLiteral("upgrade")) || c.Arguments.contains(QStringLiteral("-o"))) {
            EXPECT_TRUE(ReadBytes(scene.File) == Previous());
        }
        EXPECT_FALSE(QFileInfo::exists(scene.Save.Journal));
        EXPECT_FALSE(QFileInfo::exists(scene.Save.Copy));
    }
}

// The copy is not the one of the journal (size or checksum), or the journal
// does not read whole: the file may be torn, and no command reads it.
TEST(LangToolInterruptedSave, AnUnrestorableCopyEndsTheCommandWithExit2AndTouchesNothing)
{
    struct Damage {
        const char *What;
        std::function<void(const TInterruptedSave &)> Apply;
        const char *Says;
    };
    const Damage damages[] = {
        {"a copy of another size",
         [](const TInterruptedSave &save) { WriteBytes(save.Copy, ReadBytes(save.Copy) + "\r\n"); },
         "could not be restored from"},
        {"a copy of the same size, other bytes",
         [](const TInterruptedSave &save) {
             QByteArray bytes = ReadBytes(save.Copy);
             bytes[bytes.size() - 4] = 'X';
             WriteBytes(save.Copy, bytes);
         },
         "could not be restored from"},
        {"a damaged journal",
         [](const TInterruptedSave &save) {
             WriteBytes(save.Journal, ReadBytes(save.Journal).replace("\ninode=", "\nnode="));
         },
         "cannot be read"},
    };
    const QStringList commands[] = {
        {"check", "{FILE}", "--template", "{ALPHA}"},
        {"check", "{FILE}", "--data", "{DATA}"},
        {"upgrade", "{FILE}", "--template", "{ALPHA}"},
        {"upgrade", "{FILE}", "--template", "{ALPHA}", "-o", "{OUT}"},
    };
    for (const Damage &damage : damages) {
        for (const QStringList &command : commands) {
            SCOPED_TRACE(damage.What + (": " + command.join(u' ').toStdString()));
            const TScene scene;
            damage.Apply(scene.Save);
            const QByteArray journal = ReadBytes(scene.Save.Journal);
            const QByteArray copy = ReadBytes(scene.Save.Copy);

            const TToolRun run = scene.Run(command);
            EXPECT_EQ(run.ExitCode, 2) << run.Err.toStdString();
            EXPECT_TRUE(
                run.Err.contains(QStringLiteral("oblu-lang-tool: %1: The last save of \"%1\" was interrupted")
                                     .arg(scene.File)))
                << run.Err.toStdString();
            EXPECT_TRUE(run.Err.contains(QString::fromUtf8(damage.Says))) << run.Err.toStdString();
            EXPECT_TRUE(ReadBytes(scene.File) == Torn());
            EXPECT_TRUE(ReadBytes(scene.Save.Journal) == journal);
            EXPECT_TRUE(ReadBytes(scene.Save.Copy) == copy);
            EXPECT_FALSE(QFileInfo::exists(scene.Out));
        }
    }
}
