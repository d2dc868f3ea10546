// Pictures of the main window in the light and the dark style, for a look by
// eye, kept where OBLU_SCREENSHOT_DIR names a folder, e.g.
//   OBLU_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
//   xvfb-run -s "-screen 0 2560x1600x24" build/bin/test_ui --gtest_filter='StyleScreenshots*'
// The file names carry the device pixel ratio (main-dark@2x.png).

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(StyleScreenshots, MainWindowLightAndDark)
{
    const QString folder = ScreenshotFolder();

    TFormFixture f;
    f.Data.Add(QStringLiteral("OBLU-German.lng"), QStringLiteral("[File]\nVersionId=5400\n"));
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    form.SkipStartUpForTesting();
    form.pnlWarning->show();
    form.show();
    form.acSearch->trigger();
    form.lvEditor->setFocus();
    form.lvEditor->FocusRow({2, 1});
    Settle();
    const QString ratio =
        form.devicePixelRatio() > 1 ? QStringLiteral("@%1x").arg(form.devicePixelRatio()) : QString();
    auto save = [&](QWidget &widget, const QString &name) {
        EXPECT_TRUE(widget.grab().save(folder + u'/' + name + ratio + QStringLiteral(".png")));
    };

    save(form, QStringLiteral("main-light"));
    form.acDarkStyle->trigger();
    Settle();
    save(form, QStringLiteral("main-dark"));

    form.miView->popup(form.mapToGlobal(QPoint(60, 20)));
    Settle();
    save(*form.miView, QStringLiteral("view-menu-dark"));
    form.miView->hide();

    TOBLULangEditorDefaultLangForm dialog(&form);
    dialog.FillTemplates(QString());
    dialog.Preselect(QStringLiteral("OBLU-German.lng"));
    dialog.show();
    Settle();
    save(dialog, QStringLiteral("template-dark"));
    dialog.hide();

    form.acDarkStyle->trigger();
    dialog.show();
    Settle();
    save(dialog, QStringLiteral("template-light"));
    dialog.hide();
    form.hide();
    TLangEditorStyle::SetDarkStyle(false);
}
