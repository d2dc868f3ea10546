// Fill from memory in the window writes a remembered translation only where
// it is valid for the row it would fill.
#include "UiTestSupport.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// The desktop entry "Greeting" takes "%s"; the translation remembered from
// the product's Android file writes the same argument "%1$s".
constexpr char kTemplate[] = "[File]\nName=English\nVersionId=5400\n"
                             "[Common]\nCancel=Cancel\nGreeting=Hello %s\nFound=Found %d files\n";
constexpr char kGerman[] = "[File]\nName=Deutsch\nLangId=1031\nVersionId=5400\n"
                           "[Common]\nCancel=\nGreeting=\nFound=\n";

TLangEditorMemoryUnit Unit(const char *source, const char *target)
{
    return {QString::fromUtf8(source), QString::fromUtf8(target), QStringLiteral("strings.xml"),
            QStringLiteral("General\\x")};
}

} // namespace

TEST(FillFromMemory, PassesOverARememberedTranslationThatIsInvalidForTheRow)
{
    TFormFixture f;
    f.Data.Add(QStringLiteral("Fill-English.lng"), QString::fromUtf8(kTemplate));
    f.Form->Memory().Feed(1031, QStringLiteral("strings.xml"),
                          {Unit("Cancel", "Abbrechen"), Unit("Hello %s", "Hallo %1$s"),
                           Unit("Found %d files", "%d Dateien gefunden")});
    f.OpenWith(QStringLiteral("Fill-German.lng"), QString::fromUtf8(kGerman),
               QStringLiteral("Fill-English.lng"));
    f.Form->Memory().WaitIdle();

    f.Form->acFillFromMemory->trigger();
    const auto row = [&](const char *key) -> const TLangEditorTableRow & {
        return f.Form->Table().Row(
            FindTableRow(f.Form->Table(), QStringLiteral("Common"), QString::fromUtf8(key)));
    };
    EXPECT_EQ(row("Cancel").TranslatedValue, QStringLiteral("Abbrechen"));
    EXPECT_EQ(row("Found").TranslatedValue, QStringLiteral("%d Dateien gefunden"));
    EXPECT_EQ(row("Greeting").TranslatedValue, QString());
    EXPECT_EQ(row("Greeting").State, vsNotTranslated) << "no row is filled with a value the table marks";
    EXPECT_TRUE(f.Form->lbProgress->text().contains(QStringLiteral("filled from the translation memory: 2")))
        << f.Form->lbProgress->text().toStdString();
}
