// The main window's document lifecycle, driven through its own command
// functions with every dialog answered by the scripted stand-ins.

#include "UiTestSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Table.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Base of every expected title below. windowTitle() returns Qt's "[*]" placeholder as plain text
// whether or not the document is modified, since the star is only put in when the title is drawn.
// That is why the titles built from this constant end in "[*]".
const QString kCaption = QStringLiteral("OBLU Localization Editor v1.85.187");

// Splits the file into its first two bytes, handed back through bom, and the rest read as UTF-16.
// bom must not be null. The mark is returned and not checked, so a test that cares about it
// compares it itself. The code units are taken in the byte order of the machine, so the text comes
// out right when that is the order of the file.
QString DecodeUtf16File(const QString &path, QByteArray *bom)
{
    const QByteArray bytes = TestSupport::ReadBytes(path);
    *bom = bytes.left(2);
    const QByteArray body = bytes.mid(2);
    // The size is in bytes, so half of it is the number of characters, and an odd last byte would
    // be dropped. This constructor copies the characters, so the result stays valid after body is
    // gone.
    return QString(reinterpret_cast<const QChar *>(body.constData()), body.size() / 2);
}

} // namespace

// The window is never shown here, so the panels are asked with isHidden(). isVisible() is false
// for every child of a window that is not shown and would prove nothing.
TEST(MainWindow, CreatedEmptyWithCaptionActionsAndHiddenPanels)
{
    TFormFixture f;
    TOBLULangEditorForm &form = *f.Form;
    EXPECT_EQ(form.windowTitle(), kCaption);
    EXPECT_FALSE(form.acSave->isEnabled());
    EXPECT_FALSE(form.acSaveAs->isEnabled());
    EXPECT_FALSE(form.acDeleteKey->isEnabled());
    EXPECT_TRUE(form.pnlSearch->isHidden());
    EXPECT_TRUE(form.pnlWarning->isHidden());
    EXPECT_TRUE(form.vlLangInformation->isHidden());
    // A menu's place in the menu bar is shown or hidden through its action, so the action is asked
    // and not the menu.
    EXPECT_TRUE(form.miTools->menuAction()->isVisible() == false);

    // An empty key sequence means the action must have no shortcut. Three captions appear twice,
    // once as an ac and once as an mi action, and only the mi one carries the key: Qt treats one
    // key on two active actions as ambiguous and triggers neither.
    struct TExpected {
        QAction *Action;
        const char *Caption;
        QKeySequence Shortcut;
    };
    const TExpected expected[] = {
        {form.acNew, "&New...", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {form.acOpen, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form.acSave, "&Save...", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form.acSaveAs, "Save as...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {form.acEditInfo, "Information...", QKeySequence(Qt::Key_F4)},
        {form.acAbout, "&About", QKeySequence(Qt::Key_F1)},
        {form.acCopyOriginal, "Copy Original to Translated", QKeySequence(Qt::ALT | Qt::Key_Right)},
        {form.acSearch, "&Start search", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {form.acJumpToPrevError, "Jump to &previous error", QKeySequence(Qt::ALT | Qt::Key_Up)},
        {form.acJumpToNextError, "Jump to &next error", QKeySequence(Qt::ALT | Qt::Key_Down)},
        {form.acDeleteKey, "Delete key", QKeySequence()},
        {form.acShowInvalidOnly, "Show invalid values only", QKeySequence()},
        {form.acExportToTextFile, "Export errors to text file...", QKeySequence()},
        {form.acImportFromTextFile, "Import translated values from text file...", QKeySequence()},
        {form.miExportToTextFile, "Export errors to text file...", QKeySequence(Qt::ALT | Qt::Key_E)},
        {form.miImportFromTextFile, "Import translated values from text file...",
         QKeySequence(Qt::ALT | Qt::Key_I)},
        {form.miImportTranslatedValues, "Import translated values from file...",
         QKeySequence(Qt::ALT | Qt::Key_F)},
        {form.miDeleteKey, "Delete key", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {form.miEditInBox, "Edit in Box...", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {form.miEditKey, "Edit", QKeySequence(Qt::Key_Return)},
    };
    for (const TExpected &e : expected) {
        SCOPED_TRACE(e.Caption);
        EXPECT_EQ(e.Action->text(), QString::fromUtf8(e.Caption));
        // shortcut() gives only the first key of an action. The second key of acSaveAs is checked
        // in DesktopKeysForSaveAsAndExit.
        EXPECT_EQ(e.Action->shortcut(), e.Shortcut);
    }
    // The two jump actions carry their direction as data, -1 for the previous error and 1 for the
    // next, so swapped values would send the user the wrong way.
    EXPECT_EQ(form.acJumpToPrevError->data().toInt(), -1);
    EXPECT_EQ(form.acJumpToNextError->data().toInt(), 1);
    EXPECT_TRUE(form.acShowInvalidOnly->isCheckable());

    // The menu is flattened to one string with "-" for a separator, so a single comparison catches
    // a missing, added or moved item.
    QStringList fileMenu;
    for (QAction *item : form.miFile->actions())
        fileMenu.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(
        fileMenu.join(u','),
        QStringLiteral("&New...,-,&Open...,Open &recent,&Save...,Save as...,-,Select template...,-,&Exit"));
}

TEST(MainWindow, NewWithTheOnlyTemplateTakesItWithoutShowingTheDialog)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    // The template has to be in the data folder before the command runs, as it is the only one
    // there and the choice without a window depends on that.
    data.Add(QStringLiteral("OBLU-English.lng"), QString::fromUtf8(kEnglishTemplate));
    TOBLULangEditorForm form; // the real template dialog: one template needs no window

    form.acNewExecute();

    EXPECT_EQ(form.TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(form.CurrentFormat(), TLocalizationFormatWindows::Instance());
    EXPECT_TRUE(form.acSave->isEnabled());
    EXPECT_FALSE(form.Modified());
    // The title shows a default name although nothing has been saved yet. The same name is later
    // proposed by the save dialog.
    EXPECT_EQ(form.windowTitle(), kCaption + QStringLiteral(" - OBLU-NewLocalization.lng[*]"));
    // A new document shows every template entry as not translated, an empty
    // default value as unused.
    const TLangEditorTable &table = form.Table();
    QStringList rows;
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos))
        rows.append(table.Row(pos).Key + u'=' + QString::number(table.Row(pos).State));
    EXPECT_EQ(rows.join(u' '), QStringLiteral("Cancel=1 Empty=3 OK=1 Title=1 Caption=1 Files=1 Lines=1"));
    // The 7 is the six rows in state 1 (Cancel, OK, Title, Caption, Files, Lines) plus the one in
    // state 3 (Empty), so unused entries count in the warning too.
    EXPECT_EQ(form.lbValidationWarning->Caption(),
              QStringLiteral("The localization contains 7 non-translated or deprecated entries"));
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(MainWindow, NewWithSeveralTemplatesAsksForOneOfAll)
{
    TFormFixture f;
    // This template has a single entry outside [File], so the expected table is one row. Any row
    // of the English template left in the table, or one made from [File], would break the
    // comparison.
    f.Data.Add(QStringLiteral("OBLU-German.lng"), QStringLiteral("[File]\nVersionId=5400\n[Other]\nX=Y\n"));

    f.NewWith(QStringLiteral("OBLU-German.lng"));

    ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u);
    // No file name is passed to the template dialog for a new document; opening passes the path of
    // the file.
    EXPECT_TRUE(f.TemplateDialog.Calls[0].FileName.isEmpty());
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-German.lng"));
    EXPECT_EQ(f.RowStates(), QStringList{QStringLiteral("Other/X=1")});
    EXPECT_EQ(f.Form->windowTitle(), kCaption + QStringLiteral(" - OBLU-NewLocalization.lng[*]"));
}

// The localization is cleared before the template is asked for, so cancelling does not bring the
// old document back. Extra/Key existed only in the localization and disappears, while OK and Title
// fall from 0 to 1 because their translations are gone.
TEST(MainWindow, NewCancelledShowsThePreviousTemplateAgainstTheClearedLocalization)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    ASSERT_TRUE(f.RowStates().contains(QStringLiteral("Extra/Key=3")));

    f.TemplateDialog.Answers.push_back(std::nullopt);
    f.Form->acNewExecute();

    // Cancelling ends the program only at start-up, when there is no template to fall back on.
    // Here the previous one is still in use.
    EXPECT_EQ(f.Terminated, 0);
    EXPECT_TRUE(f.Form->FileName().isEmpty());
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.RowStates().join(u' '),
              QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/OK=1 Common/Title=1 Main/Caption=1 "
                             "Main/Files=1 Main/Lines=1"));
}

TEST(MainWindow, StartUpRunsAfterTheWindowIsShownAndEndsWhenNoTemplateIsChosen)
{
    TFormFixture f;
    bool visibleWhenAsked = false;
    // Replaces the scripted dialog of the fixture with one that notes whether its owner is already
    // on screen and returns false, which stands for no template chosen.
    f.Form->SetTemplateDialog([&](QWidget *owner, const QString &, QString &) {
        visibleWhenAsked = owner->isVisible();
        return false;
    });
    f.Form->show();
    EXPECT_TRUE(f.Form->pnlWarning->isHidden()); // nothing ran inside show()
    // The start-up work waits in the event queue, so it runs only once events are processed.
    // Without this call the dialog would never be asked.
    QApplication::processEvents();

    EXPECT_TRUE(visibleWhenAsked);
    EXPECT_EQ(f.Terminated, 1);
    EXPECT_TRUE(f.Form->TerminateRequested());
    EXPECT_FALSE(f.Form->pnlWarning->isHidden());
}

TEST(MainWindow, OpenMigratesOlderAndNewerFilesAndReportsIt)
{
    // Notice is the expected answer to two questions: whether a message appears and whether the
    // document counts as modified. Only a file already at 5400 opens quietly; 5300, 6000 and a
    // version of 0 are all brought to 5400, which the message writes as v5.40.
    struct TCase {
        int FileVersion;
        bool Notice;
    };
    // The template is at 5400; 5300 -> 5400 is a renumbering row of the chain.
    for (const TCase c : {TCase{5300, true}, TCase{5400, false}, TCase{6000, true}, TCase{0, true}}) {
        SCOPED_TRACE(c.FileVersion);
        TFormFixture f;
        QString text = QString::fromUtf8(kHalfGerman);
        // This relies on kHalfGerman containing exactly "VersionId=5400". If that text changed,
        // nothing would be replaced and each case would test the same file.
        text.replace(QStringLiteral("VersionId=5400"), QStringLiteral("VersionId=%1").arg(c.FileVersion));
        const QString path =
            f.OpenWith(QStringLiteral("German.lng"), text, QStringLiteral("OBLU-English.lng"));

        ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u);
        EXPECT_EQ(f.TemplateDialog.Calls[0].FileName, path);
        EXPECT_EQ(f.Form->Localization().VersionId(), 5400);
        EXPECT_EQ(f.Form->Modified(), c.Notice);
        if (c.Notice) {
            ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
            EXPECT_EQ(f.Dialogs.Messages[0].Text,
                      QStringLiteral("Your localization has been updated to v5.40"));
            EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Information);
        } else {
            EXPECT_TRUE(f.Dialogs.Messages.empty());
        }
        EXPECT_EQ(f.Form->FileName(), path);
        EXPECT_EQ(f.Form->windowTitle(), kCaption + QStringLiteral(" - ") + path + QStringLiteral("[*]"));
        // The rows are the same for all four versions, so the migration changes no entry here.
        // Obsolete and Extra/Key are in the file but not in the template and get 3, Cancel has no
        // translation and gets 1, and Files has a value but is in state 5 and not 0.
        EXPECT_EQ(
            f.RowStates().join(u' '),
            QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/Obsolete=3 Common/OK=0 Common/Title=0 "
                           "Extra/Key=3 Main/Caption=1 Main/Files=5 Main/Lines=0"));
        // The information of this file is complete except its icon.
        EXPECT_FALSE(f.Form->vlLangInformation->isHidden());
    }
}

TEST(MainWindow, OpenOfAFileThatCannotBeReadKeepsTheDocument)
{
    TFormFixture f;
    const QString opened = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                      QStringLiteral("OBLU-English.lng"));
    const QStringList rowsBefore = f.RowStates();
    // A folder with a matching extension exists under its name and still cannot be read as a file,
    // which a mere check for existence would miss.
    QDir(f.Files.Path()).mkdir(QStringLiteral("folder.lng"));

    for (const QString &name : {QStringLiteral("missing.lng"), QStringLiteral("folder.lng")}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared in each round so that the count of one below covers this open alone.
        f.Dialogs.Messages.clear();
        f.Dialogs.OpenAnswers.push_back(f.Files.File(name));
        f.Form->acOpen->trigger();

        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Critical);
        EXPECT_TRUE(f.Dialogs.Messages[0].Text.startsWith(QStringLiteral("Cannot open file \"") +
                                                          f.Files.File(name)));
        EXPECT_EQ(f.Form->FileName(), opened);
        EXPECT_EQ(f.RowStates(), rowsBefore);
        // The count stays at one because the file is read before the template is asked for, so a
        // failed read never reaches that dialog.
        EXPECT_EQ(f.TemplateDialog.Calls.size(), 1u); // only the first open asked
    }
    // The open dialog offered the supported documents from the last folder.
    ASSERT_FALSE(f.Dialogs.OpenRequests.empty());
    EXPECT_EQ(f.Dialogs.OpenRequests[0].Filter, QStringLiteral("All Supported|*.xml;*.lng;"));
}

TEST(MainWindow, SaveWritesTheCanonicalUtf16File)
{
    TFormFixture f;
    const QString path = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                    QStringLiteral("OBLU-English.lng"));
    // Position {0, 0} is the first row of the first section, Common/Cancel, as the
    // "Cancel=Abbrechen" line in the saved text confirms.
    f.Form->SetTranslatedValue({0, 0}, QStringLiteral("Abbrechen"));
    ASSERT_TRUE(f.Form->Modified());

    f.Form->acSave->trigger();

    EXPECT_FALSE(f.Form->Modified());
    EXPECT_TRUE(f.Dialogs.SaveRequests.empty());
    QByteArray bom;
    const QString text = DecodeUtf16File(path, &bom);
    EXPECT_EQ(bom, QByteArray("\xFF\xFE", 2));
    // Keys are sorted without regard to case: Obsolete comes before OK, which a plain character
    // comparison would reverse. TITLE keeps the spelling of the file although the table calls it
    // Title. The line break inside Lines is written as a backslash and an n, and the untranslated
    // Caption is left out.
    EXPECT_EQ(text, QStringLiteral(
                        "[File]\r\nAuthor=Somebody\r\nLangId=1031\r\nName=Deutsch\r\nVersionId=5400\r\n\r\n"
                        "[Common]\r\nCancel=Abbrechen\r\nObsolete=Alt\r\nOK=OK\r\nTITLE=Titel\r\n\r\n"
                        "[Extra]\r\nKey=Value\r\n\r\n"
                        "[Main]\r\nFiles=%s Dateien\r\nLines=Erste\\nZweite\r\n\r\n"));
}

TEST(MainWindow, SaveOfANewDocumentRunsSaveAsWithTheDefaultName)
{
    TFormFixture f;
    f.NewWith(QStringLiteral("OBLU-English.lng"));
    f.Form->SetTranslatedValue({0, 0}, QStringLiteral("Abbrechen"));
    const QString target = f.Files.File(QStringLiteral("Mine.lng"));
    // The answers are used in order: the first save is cancelled, the second gets the target.
    f.Dialogs.SaveAnswers.push_back(std::nullopt);
    f.Dialogs.SaveAnswers.push_back(target);

    f.Form->acSave->trigger(); // cancelled: nothing changes
    EXPECT_TRUE(f.Form->Modified());
    EXPECT_TRUE(f.Form->FileName().isEmpty());

    f.Form->acSave->trigger();
    ASSERT_EQ(f.Dialogs.SaveRequests.size(), 2u);
    EXPECT_EQ(f.Dialogs.SaveRequests[1].FileName, QStringLiteral("OBLU-NewLocalization.lng"));
    EXPECT_EQ(f.Dialogs.SaveRequests[1].Filter,
              QStringLiteral("OBLU for Windows Localizations (*.lng;)|*.lng;"));
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_EQ(f.Form->FileName(), target);
    // Saving under a new name also moves the remembered folder to that of the target.
    EXPECT_EQ(f.Form->LastPathOpen(), f.Files.Path());
    EXPECT_EQ(f.Form->windowTitle(), kCaption + QStringLiteral(" - ") + target + QStringLiteral("[*]"));
    QByteArray bom;
    // Only the version taken from the template and the one translated entry are written. The other
    // entries have no translation, and a section with none, such as [Main], gets no header.
    EXPECT_EQ(DecodeUtf16File(target, &bom),
              QStringLiteral("[File]\r\nVersionId=5400\r\n\r\n[Common]\r\nCancel=Abbrechen\r\n\r\n"));
}

TEST(MainWindow, CancelledSaveAsAfterYesKeepsTheWindowOpen)
{
    TFormFixture f;
    f.NewWith(QStringLiteral("OBLU-English.lng"));
    f.Form->SetTranslatedValue({0, 0}, QStringLiteral("Abbrechen"));
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    f.Dialogs.SaveAnswers.push_back(std::nullopt);

    // Closing asks about the changes, Yes starts a save, and a document without a file name needs
    // the save dialog. Cancelling there must travel all the way back and refuse the close, or the
    // changes would be lost.
    EXPECT_FALSE(f.Form->close());

    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Text, QStringLiteral("Do you want to save changes?"));
    EXPECT_EQ(f.Dialogs.Messages[0].Title, f.Form->windowTitle());
    EXPECT_EQ(f.Dialogs.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(f.Form->Modified());

    // No discards the changes and lets the window close.
    f.Dialogs.Answers.push_back(QMessageBox::No);
    EXPECT_TRUE(f.Form->close());
    EXPECT_FALSE(f.Form->Modified());
}

TEST(MainWindow, DroppingThreeFilesOpensOnlyTheFirst)
{
    TFormFixture f;
    QList<QUrl> urls;
    for (const QString &name : {QStringLiteral("a.lng"), QStringLiteral("b.lng"), QStringLiteral("c.lng")}) {
        // The files must exist on disk, as the first one is really read after the drop.
        WriteLng(f.Files.File(name), QString::fromUtf8(kHalfGerman));
        urls.append(QUrl::fromLocalFile(f.Files.File(name)));
    }
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    QMimeData mime;
    mime.setUrls(urls);
    // As the system delivers a drop: the table accepts the entering drag, then the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport because a Qt scroll area receives drag and drop there and not
    // on its outer widget. Both events only point to mime, so it has to outlive them.
    QApplication::sendEvent(f.Form->lvEditor->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Form->lvEditor->viewport(), &drop);

    ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u);
    EXPECT_EQ(f.TemplateDialog.Calls[0].FileName, f.Files.File(QStringLiteral("a.lng")));
    EXPECT_EQ(f.Form->FileName(), f.Files.File(QStringLiteral("a.lng")));

    // A file of no format is not opened, and says so; declined, the
    // document dropped first stays.
    f.Dialogs.Answers.push_back(QMessageBox::No);
    // notes.txt is never written to disk, yet the message is about its format and not about a
    // failed open, so the name alone decides. The queued No answers the question that comes with
    // it.
    f.Form->dtDropDrop({f.Files.File(QStringLiteral("notes.txt"))});
    EXPECT_EQ(f.TemplateDialog.Calls.size(), 1u);
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Messages.front().Text.contains(QStringLiteral("not a localization file")));
    EXPECT_EQ(f.Form->FileName(), f.Files.File(QStringLiteral("a.lng")));
}

TEST(MainWindow, SelectTemplateCancelledKeepsEverythingAndErrorsOfCommandsAreShown)
{
    TFormFixture f;
    const QString path = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                    QStringLiteral("OBLU-English.lng"));
    f.TemplateDialog.Answers.push_back(std::nullopt);
    f.Form->miSelectTemplate->trigger();
    ASSERT_EQ(f.TemplateDialog.Calls.size(), 2u);
    // The dialog gets the open file and the template in use, so it can start from the current
    // choice.
    EXPECT_EQ(f.TemplateDialog.Calls[1].FileName, path);
    EXPECT_EQ(f.TemplateDialog.Calls[1].CurrentTemplate, QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Terminated, 0);

    // RunCommand catches the error of the command, shows its text as a critical message and
    // returns false, so an exception does not leave the event loop.
    EXPECT_FALSE(f.Form->RunCommand([] { throw EBRKError(QStringLiteral("Disk is full")); }));
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Text, QStringLiteral("Disk is full"));
    EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Critical);
}

// The keys of the desktop work beside the window's own: Ctrl+Shift+S saves
// under a new name, Ctrl+Q ends the program (asking about changes first).
TEST(MainWindow, DesktopKeysForSaveAsAndExit)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    f.ShowActive();
    // Shortcuts work only in the active window, so the keys are sent after the system has made it
    // active. Otherwise they would be ignored and the checks below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Form.get()));
    f.Form->lvEditor->setFocus();
    EXPECT_EQ(f.Form->acSaveAs->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));

    f.Dialogs.SaveAnswers.push_back(std::nullopt);
    QTest::keyClick(f.Form->lvEditor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(f.Dialogs.SaveRequests.size(), 1u);
    // Saving offers only the format of the current document, while the open dialog lists both
    // kinds.
    EXPECT_EQ(f.Dialogs.SaveRequests[0].Filter,
              QStringLiteral("OBLU for Windows Localizations (*.lng;)|*.lng;"));

    // The change is needed for the question to appear. Cancel then keeps the window, and a second
    // Ctrl+Q answered with No closes it.
    f.Form->SetTranslatedValue({0, 0}, QStringLiteral("Abbrechen"));
    f.Dialogs.Answers.push_back(QMessageBox::Cancel);
    QTest::keyClick(f.Form->lvEditor, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Text, QStringLiteral("Do you want to save changes?"));
    EXPECT_TRUE(f.Form->isVisible());

    f.Dialogs.Answers.push_back(QMessageBox::No);
    QTest::keyClick(f.Form->lvEditor, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(f.Form->isVisible());
}
