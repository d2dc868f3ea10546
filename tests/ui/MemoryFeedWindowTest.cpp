// What the window feeds the translation memory as files come and go: a file
// opened again unchanged feeds nothing, a save feeds the edit, and a feed
// under way gives way to the file's newer one.
#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.Memory.FileNames.h"
#include "uLangEditorCore.Memory.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace UiTest;

namespace {

constexpr int kGerman = 1031;

const char *const kGermanText = "[File]\nLangId=1031\nVersionId=5400\n[Common]\nOK=OK\nCancel=Abbrechen\n"
                                "[Main]\nCaption=Hauptfenster\n";

// Every unit the window's memory holds, as "key: target".
QStringList Units()
{
    TLangEditorMemory memory(TOBLULangEditorForm::ChosenMemoryLocation());
    QStringList units;
    EXPECT_TRUE(memory.ForEachUnit([&](int, const TLangEditorMemoryUnit &unit) {
        units << unit.Key + QStringLiteral(": ") + unit.Target;
    }));
    units.sort();
    return units;
}

// A unit of the file put into the memory behind the window's back: it stays
// only while no feed of the file is stored.
void PlantMarker(const QString &file)
{
    TLangEditorMemory memory(TOBLULangEditorForm::ChosenMemoryLocation());
    ASSERT_TRUE(memory.AddUnits({{kGerman,
                                  {QStringLiteral("Marker"), QStringLiteral("Markierung"),
                                   MemoryFileName(file), QStringLiteral("Main\\Marker")}}}));
}

} // namespace

TEST(MemoryFeedWindow, AFileOpenedAgainUnchangedFeedsNothingASaveFeedsTheEdit)
{
    TFormFixture f;
    const QString file = f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kGermanText),
                                    QStringLiteral("OBLU-English.lng"));
    f.Form->Memory().WaitIdle();
    const QStringList fed = Units();
    ASSERT_TRUE(fed.contains(QStringLiteral("Common\\Cancel: Abbrechen"))) << fed.join(u'\n').toStdString();
    PlantMarker(file);

    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->OpenDocument(file);
    f.Form->Memory().WaitIdle();
    EXPECT_TRUE(Units().contains(QStringLiteral("Main\\Marker: Markierung"))) << "the same file fed nothing";

    f.Form->SetTranslatedValue(
        FindTableRow(f.Form->Table(), QStringLiteral("Common"), QStringLiteral("Cancel")),
        QStringLiteral("Abbruch"));
    f.Form->acSaveExecute();
    f.Form->Memory().WaitIdle();
    const QStringList saved = Units();
    EXPECT_FALSE(saved.contains(QStringLiteral("Main\\Marker: Markierung")))
        << "the saved file was stored anew";
    EXPECT_TRUE(saved.contains(QStringLiteral("Common\\Cancel: Abbruch"))) << saved.join(u'\n').toStdString();
}

// The file opened again while its last feed is under way: that feed stops
// (it is out of date) and the memory ends with the file as opened last.
TEST(MemoryFeedWindow, AFeedUnderWayStopsForTheFilesNewerOne)
{
    TFormFixture f;
    const auto open = [&](const char *cancel) {
        QString text = QString::fromUtf8(kGermanText);
        text.replace(QStringLiteral("Abbrechen"), QString::fromUtf8(cancel));
        f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), text, QStringLiteral("OBLU-English.lng"));
    };
    open("Abbrechen");
    f.Form->Memory().WaitIdle();

    std::promise<void> inside;
    bool blocked = false;
    bool sawCancel = false;
    f.Form->Memory().SetFeedChunkHookForTesting([&](const std::atomic<bool> &cancelled) {
        if (blocked)
            return;
        blocked = true;
        inside.set_value();
        // Bounded only so that a window that does not stop the feed fails
        // here instead of hanging.
        for (int i = 0; i < 100000 && !cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        sawCancel = cancelled;
    });
    open("Abbruch");
    inside.get_future().wait();
    open("Schluss");
    f.Form->Memory().WaitIdle();
    f.Form->Memory().SetFeedChunkHookForTesting({});
    EXPECT_TRUE(sawCancel);
    const QStringList units = Units();
    EXPECT_TRUE(units.contains(QStringLiteral("Common\\Cancel: Schluss"))) << units.join(u'\n').toStdString();
    EXPECT_FALSE(units.join(u'\n').contains(QStringLiteral("Abbruch")));
}
