// The About box: its texts, its size and the documentation link.

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.About.h"
#include "uLangEditor.Dialogs.Info.h"
#include "uLangEditorFormats.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace UiTest;

// Checks the About box as a bare object whose labels are read without showing it, through the
// static Execute call, and from the main window's action. In the last two cases a scripted answer
// receives the live dialog, acts on it and supplies the modal result, so anything checked
// afterwards is recorded by the dialogs object or copied out by the answer. A further test renders
// the Information and About dialogs to picture files and counts the colours where a chosen child
// widget must have drawn.
TEST(AboutDialog, ShowsNameVersionAndBuildDate)
{
    TOBLULangEditorAboutForm dialog;

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(dialog.lbName->text(), QStringLiteral("OBLU Localization Editor"));
    EXPECT_TRUE(dialog.lbName->font().bold());
    EXPECT_GT(dialog.lbName->font().pointSizeF(), dialog.lbVersion->font().pointSizeF());
    EXPECT_EQ(dialog.lbVersion->text(), QStringLiteral("v1.85.187 (03.07.2025)"));
    // Only the horizontal flag is tested, so the vertical alignment is left free; the object name
    // tells which of the four labels failed.
    for (const QLabel *label : {dialog.lbName, dialog.lbVersion, dialog.lbAuthor, dialog.lbLink})
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->objectName().toStdString();
    EXPECT_TRUE(dialog.lbLink->font().underline());
    EXPECT_EQ(dialog.lbLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(dialog.btnOK->isDefault());
    // The dialog has not been shown here, so its size must already be settled by construction.
    EXPECT_EQ(dialog.size(), QSize(329, 159));
}

TEST(AboutDialog, LinkOpensTheDocumentationThroughTheDialogSeam)
{
    TScriptedDialogs dialogs;
    // Without an address set by the build, the README.md copied beside the
    // executable.
    const QUrl url = TOBLULangEditorAboutForm::DocumentationUrl();
    // Stops the test for a web address: toLocalFile gives an empty string for one, and the two
    // checks below would then be about no file.
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), QStringLiteral("README.md"));
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));

    // Queued before Execute, which hands over its dialog while it is open. The click has to happen
    // in here, as the test has no other hold on that dialog.
    dialogs.ModalAnswers.push_back([&](QDialog &dialog) {
        QLabel *link = qobject_cast<TOBLULangEditorAboutForm *>(&dialog)->lbLink;
        const QPointF at(link->width() / 2.0, link->height() / 2.0);
        // The second button argument is the state after the event: the left button is still held
        // on the press, and none is on the release.
        QMouseEvent press(QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &press);
        QApplication::sendEvent(link, &release);
        return int(QDialog::Accepted);
    });
    TOBLULangEditorAboutForm::Execute(nullptr);

    EXPECT_EQ(dialogs.ModalDialogs, std::vector<QString>{QStringLiteral("TOBLULangEditorAboutForm")});
    // Compares the whole list, so a press and release must open the address exactly once.
    EXPECT_EQ(dialogs.OpenedUrls, std::vector<QUrl>{url});
}

// Pictures of the Information dialog and the About box for a look by eye,
// each checked for the part it must show drawn (the language's icon, the
// fields, the program's name):
//   OBLU_SCREENSHOT_DIR=/tmp/shots xvfb-run -s "-screen 0 1280x800x24"
//   build/bin/test_ui --gtest_filter='Screenshots.Info*'
TEST(Screenshots, InfoAndAboutDialogs)
{
    const QString folder = ScreenshotFolder();
    // Demands more than three distinct colours in the area of the given part, so an area that
    // stayed blank or shows only a plain frame fails even though the picture was saved.
    auto grab = [&](QWidget &widget, const QString &name, const QWidget &part) {
        widget.show();
        // Several rounds, because handling one event can post others, such as layout requests and
        // repaints.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        const QImage picture = widget.grab().toImage();
        EXPECT_TRUE(picture.save(folder + u'/' + name));
        EXPECT_GT(PictureChecks::DistinctColours(picture, PictureChecks::AreaOf(picture, widget, part)), 3)
            << name.toStdString() << " shows nothing there";
        widget.hide();
    };

    TLangIniFile doc;
    doc.LoadFromText(
        u"[File]\nName=Deutsch\nAuthor=Anna\\nBoris\nLangId=1031\nANSICP=1252\nHelp=OBLU-en.chm\n");
    TOBLULangEditorInfoForm info;
    info.ReadKeys(doc, TLocalizationFormatWindows::Instance());
    // findText gives -1 for a name not in the list, which would leave the box with no selection to
    // draw.
    info.iccImages->setCurrentIndex(info.iccImages->findText(QStringLiteral("German")));
    grab(info, QStringLiteral("info-dialog.png"), *info.iccImages);

    TOBLULangEditorInfoForm android;
    android.ReadKeys(doc, TLocalizationFormatAndroid::Instance());
    grab(android, QStringLiteral("info-dialog-android.png"), *android.gbLocalization);

    TOBLULangEditorAboutForm about;
    grab(about, QStringLiteral("about-dialog.png"), *about.lbName);
}

// Shown from the window: a dialog of fixed size whose border offers only the
// close box, neither minimise nor maximise.
TEST(AboutDialog, IsAFixedSizeDialogWithOnlyTheCloseBox)
{
    TFormFixture f;
    Qt::WindowFlags flags;
    QSize minimum;
    QSize maximum;
    f.Dialogs.ModalAnswers.push_back([&](QDialog &dialog) {
        // windowHandle is null until the widget has a native window, and show creates it.
        dialog.show();
        flags = dialog.windowHandle()->flags();
        minimum = dialog.windowHandle()->minimumSize();
        maximum = dialog.windowHandle()->maximumSize();
        dialog.hide();
        return int(QDialog::Accepted);
    });

    f.Form->acAbout->trigger();

    EXPECT_EQ(f.Dialogs.ModalDialogs, std::vector<QString>{QStringLiteral("TOBLULangEditorAboutForm")});
    // Qt::Dialog shares a bit with Qt::Window, so the type is compared whole under the mask
    // instead of being tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum are what keep the window from being resized.
    EXPECT_EQ(minimum, QSize(329, 159));
    EXPECT_EQ(maximum, QSize(329, 159));
}
