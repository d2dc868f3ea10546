// What the window's note on a .lng read only in part says: where the text
// before the first section starts, and how much of the file was loaded, so
// that the translator can judge what Save as would keep.

#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

TEST(ReadInPartNote, NamesThePlaceOfTheStrayTextAndTheLinesLoaded)
{
    TFormFixture f;
    const QString path = f.Files.File(QStringLiteral("German.lng"));
    TestSupport::WriteBytes(path, "\r\n   Stray=1\r\n[File]\r\nName=Deutsch\r\nVersionId=5400\r\n"
                                  "[Common]\r\nOK=Gut\r\nCancel=Abbrechen\r\n");
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->OpenDocument(path);

    ASSERT_TRUE(f.Form->PartialRead().IsPartial());
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    const TScriptedDialogs::TMessage &note = f.Dialogs.Messages[0];
    EXPECT_EQ(note.Icon, QMessageBox::Warning);
    EXPECT_TRUE(note.Text.contains(QStringLiteral(
        "Line 2, column 4 starts text that stands before the first section header: it belongs to no "
        "section and has not been loaded. Only the 4 lines of the sections have been loaded.")))
        << note.Text.toStdString();
}
