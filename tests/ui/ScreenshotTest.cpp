// Pictures of the windows for a look by eye, kept where OBLU_SCREENSHOT_DIR
// names a folder (otherwise drawn into a temporary one), e.g.
//   OBLU_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -s "-screen 0 1280x800x24" build/bin/test_ui --gtest_filter='Screenshots*'

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Table.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace UiTest;

TEST(Screenshots, MainWindowAndTemplateDialog)
{
    const QString folder = ScreenshotFolder();

    TFormFixture f;
    f.Data.Add(QStringLiteral("OBLU-German.lng"), QStringLiteral("[File]\nVersionId=5400\n"));
    f.Data.Add(QStringLiteral("Plugin-Nimbo-English.lng"), QStringLiteral("[File]\nVersionId=5400\n"));
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    f.Form->SkipStartUpForTesting();
    f.Form->pnlWarning->show();
    f.Form->show();
    f.Form->lvEditor->FocusRow({2, 1});
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(f.Form->grab().save(folder + QStringLiteral("/main-window.png")));

    TOBLULangEditorDefaultLangForm dialog(f.Form.get());
    dialog.FillTemplates(QString());
    dialog.Preselect(QStringLiteral("OBLU-German.lng"));
    dialog.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/template-dialog.png")));
    dialog.hide();
    f.Form->hide();
}
