// oblu-lang-tool fill through the executable: a remembered translation is
// written only where it is valid for the entry it would fill.
#include "LangToolTestSupport.h"

#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <gtest/gtest.h>

using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// A desktop template whose "Greeting" takes one "%s", as the Android file of
// the same product writes "%1$s": a translation remembered from the Android
// file is no valid value for the desktop entry.
constexpr char kTemplate[] = "[File]\nName=English\nLangId=1033\nVersionId=6000\n\n"
                             "[Common]\nCancel=Cancel\nGreeting=Hello %s\nFound=Found %d files\n";
constexpr char kGerman[] = "[File]\nName=Deutsch\nLangId=1031\n\n"
                           "[Common]\nCancel=\nGreeting=\nFound=\n";

TLangEditorMemoryUnit Unit(const char *source, const char *target)
{
    return {QString::fromUtf8(source), QString::fromUtf8(target), QStringLiteral("strings.xml"),
            QStringLiteral("General\\x")};
}

} // namespace

TEST(LangToolFill, PassesOverARememberedTranslationThatIsInvalidForTheEntry)
{
    const TempDir dir;
    WriteBytes(dir.File(QStringLiteral("Fill-English.lng")), kTemplate);
    WriteBytes(dir.File(QStringLiteral("Fill-German.lng")), kGerman);
    {
        TLangEditorMemory memory(dir.File(QStringLiteral("memory.sqlite")));
        ASSERT_TRUE(memory.StoreFile(1031, QStringLiteral("strings.xml"),
                                     {Unit("Cancel", "Abbrechen"), Unit("Hello %s", "Hallo %1$s"),
                                      Unit("Found %d files", "%d Dateien gefunden")}))
            << memory.Error().toStdString();
    }
    const TToolRun run = RunTool({QStringLiteral("fill"), QStringLiteral("Fill-German.lng"),
                                  QStringLiteral("--template"), QStringLiteral("Fill-English.lng"),
                                  QStringLiteral("--memory"), QStringLiteral("memory.sqlite")},
                                 dir.Path());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("Fill-German.lng: filled from the translation memory: 2, saved to "
                                      "Fill-German.lng\n"));

    TLangIniFile back;
    TLocalizationFormatWindows::Instance()->Import(back, dir.File(QStringLiteral("Fill-German.lng")));
    const QString common = QStringLiteral("Common");
    EXPECT_EQ(back.ReadString(common, QStringLiteral("Cancel"), {}), QStringLiteral("Abbrechen"));
    EXPECT_EQ(back.ReadString(common, QStringLiteral("Found"), {}), QStringLiteral("%d Dateien gefunden"));
    EXPECT_EQ(back.ReadString(common, QStringLiteral("Greeting"), QStringLiteral("missing")), QString())
        << "the Android form of the argument is not written into the desktop entry";
}

// Nothing filled tells why: a memory without translations into the file's
// language (another language's are no help), or one whose translations fit
// no entry still to translate.
TEST(LangToolFill, NothingFilledSaysWhy)
{
    const TempDir dir;
    WriteBytes(dir.File(QStringLiteral("Fill-English.lng")), kTemplate);
    const struct {
        const char *Name;
        int Language;
        const char *Source;
        const char *Reason;
    } cases[] = {
        {"another language only", 1036, "Cancel", "holds no translations into language 1031 yet"},
        {"no entry's text remembered", 1031, "Close", "no entry still to translate has its template text"},
    };
    for (const auto &c : cases) {
        WriteBytes(dir.File(QStringLiteral("Fill-German.lng")), kGerman);
        const QString database = dir.File(QString::fromUtf8(c.Name) + QStringLiteral(".sqlite"));
        {
            TLangEditorMemory memory(database);
            ASSERT_TRUE(
                memory.StoreFile(c.Language, QStringLiteral("strings.xml"), {Unit(c.Source, "Schliessen")}));
        }
        const TToolRun run =
            RunTool({QStringLiteral("fill"), QStringLiteral("Fill-German.lng"), QStringLiteral("--template"),
                     QStringLiteral("Fill-English.lng"), QStringLiteral("--memory"), database},
                    dir.Path());
        EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err.toStdString();
        EXPECT_TRUE(
            run.Out.startsWith(QStringLiteral("Fill-German.lng: filled from the translation memory: 0 (")))
            << c.Name << ": " << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains(QString::fromUtf8(c.Reason))) << c.Name << ": " << run.Out.toStdString();
    }
}
