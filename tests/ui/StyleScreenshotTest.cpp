// Pictures of the main window in the light and the dark style, for a look by
// eye, kept where OBLU_SCREENSHOT_DIR names a folder, e.g.
//   OBLU_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
//   xvfb-run -s "-screen 0 2560x1600x24" build/bin/test_ui --gtest_filter='StyleScreenshots*'
// The file names carry the device pixel ratio (main-dark@2x.png). Each
// picture is checked for the style it shows: the dark table and template
// list darker than the light ones, the menu drawn with its items.

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace PictureChecks;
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
    // Saves the picture and tells how light the part of `area` is in it.
    auto save = [&](QWidget &widget, const QString &name, QWidget &area) {
        const QImage picture = widget.grab().toImage();
        EXPECT_TRUE(picture.save(folder + u'/' + name + ratio + QStringLiteral(".png")));
        const QRect part = AreaOf(picture, widget, area);
        EXPECT_GT(DistinctColours(picture, part), 3) << name.toStdString() << " shows nothing there";
        return MeanLightness(picture, part);
    };
    // Dark text on a light ground against light text on a dark one.
    constexpr double kStyleContrast = 64;

    const double lightTable = save(form, QStringLiteral("main-light"), *form.lvEditor->viewport());
    form.acDarkStyle->trigger();
    Settle();
    const double darkTable = save(form, QStringLiteral("main-dark"), *form.lvEditor->viewport());
    EXPECT_LT(darkTable + kStyleContrast, lightTable);

    form.miView->popup(form.mapToGlobal(QPoint(60, 20)));
    Settle();
    save(*form.miView, QStringLiteral("view-menu-dark"), *form.miView);
    form.miView->hide();

    TOBLULangEditorDefaultLangForm dialog(&form);
    dialog.FillTemplates(QString());
    dialog.Preselect(QStringLiteral("OBLU-German.lng"));
    dialog.show();
    Settle();
    const double darkList = save(dialog, QStringLiteral("template-dark"), *dialog.tlLangs->viewport());
    dialog.hide();

    form.acDarkStyle->trigger();
    dialog.show();
    Settle();
    const double lightList = save(dialog, QStringLiteral("template-light"), *dialog.tlLangs->viewport());
    EXPECT_LT(darkList + kStyleContrast, lightList);
    dialog.hide();
    form.hide();
    TLangEditorStyle::SetDarkStyle(false);
}
