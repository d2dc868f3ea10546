// Pictures of the windows for a look by eye, kept where OBLU_SCREENSHOT_DIR
// names a folder (otherwise drawn into a temporary one), and checked for
// what they must show: the window at the size it was given, its table and
// the template list drawn with their rows. E.g.
//   OBLU_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -s "-screen 0 1280x800x24" build/bin/test_ui --gtest_filter='Screenshots*'

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Table.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace PictureChecks;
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
    f.Form->resize(900, 560);
    f.Form->show();
    f.Form->lvEditor->FocusRow({2, 1});
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QImage window = f.Form->grab().toImage();
    EXPECT_TRUE(window.save(folder + QStringLiteral("/main-window.png")));
    EXPECT_EQ(window.deviceIndependentSize().toSize(), QSize(900, 560));
    // The rows are drawn: their part of the table is no flat background.
    QWidget &rows = *f.Form->lvEditor->viewport();
    EXPECT_GT(DistinctColours(window, AreaOf(window, *f.Form, rows)), 3) << "an empty table";

    TOBLULangEditorDefaultLangForm dialog(f.Form.get());
    dialog.FillTemplates(QString());
    dialog.Preselect(QStringLiteral("OBLU-German.lng"));
    dialog.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/template-dialog.png")));
    EXPECT_GT(DistinctColours(picture, AreaOf(picture, dialog, *dialog.tlLangs->viewport())), 3)
        << "an empty template list";
    dialog.hide();
    f.Form->hide();
}
