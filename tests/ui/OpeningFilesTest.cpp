// Opening files as a desktop program does: the template dialog for files no
// template fits closely, the dialog's reasons when it has nothing to offer,
// the file of the command line, files dropped anywhere on the window, the
// user's own templates, and the program's answers on the terminal.

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditorCore.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// What the template dialog showed when the seam ran it.
struct TShownTemplateDialog {
    int Shown = 0;
    QString Preselected;
    QString Fit; // lbFit's text while visible, else empty
    int Templates = 0;
};

// Answers the next modal dialog (the template dialog) with `result`,
// recording what it showed.
void AnswerTemplateDialog(TScriptedDialogs &dialogs, TShownTemplateDialog &shown, int result)
{
    dialogs.ModalAnswers.push_back([&shown, result](QDialog &dialog) {
        auto &form = dynamic_cast<TOBLULangEditorDefaultLangForm &>(dialog);
        ++shown.Shown;
        shown.Preselected = form.Result();
        shown.Fit = form.lbFit->isHidden() ? QString() : form.lbFit->text();
        shown.Templates = form.TemplateCount();
        return result;
    });
}

void UseRealTemplateDialog(TFormFixture &f)
{
    f.Form->SetTemplateDialog(&TOBLULangEditorDefaultLangForm::Execute);
}

} // namespace

// New, one entry translated, Save as, Open: the file holds far fewer entries
// than the template, and must still open against it.
TEST(OpeningFiles, ANewTranslationReopensThroughOpenWithTheNearestTemplatePreselected)
{
    TFormFixture f;
    // Another template of the format that shares nothing: offered, not chosen.
    f.Data.Add(QStringLiteral("Plugin-Nimbo-English.lng"),
               QStringLiteral("[Player]\nPlay=Play\nStop=Stop\n"));
    f.NewWith(QStringLiteral("OBLU-English.lng"));
    f.Form->Localization().WriteString(QStringLiteral("Main"), QStringLiteral("Caption"),
                                       QStringLiteral("Hauptfenster"));
    const QString saved = f.Files.File(QStringLiteral("OBLU-German.lng"));
    f.Dialogs.SaveAnswers.push_back(saved);
    f.Form->acSaveAsExecute();
    ASSERT_EQ(f.Form->FileName(), saved);

    UseRealTemplateDialog(f);
    f.Form->acNewExecute(); // leave the file, so that Open really loads it
    f.Dialogs.OpenAnswers.push_back(saved);
    TShownTemplateDialog shown;
    AnswerTemplateDialog(f.Dialogs, shown, QDialog::Accepted);
    f.Form->acOpenExecute();

    EXPECT_EQ(shown.Shown, 1);
    EXPECT_EQ(shown.Templates, 2);
    EXPECT_EQ(shown.Preselected, QStringLiteral("OBLU-English.lng"));
    EXPECT_TRUE(shown.Fit.startsWith(QStringLiteral("None of the templates fits this file closely.")))
        << shown.Fit.toStdString();
    EXPECT_EQ(f.Form->FileName(), saved);
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->Localization().ReadString(QStringLiteral("Main"), QStringLiteral("Caption"), QString()),
              QStringLiteral("Hauptfenster"));
}

// Execute shows the dialog through the dialog seam, with the current
// template preselected, and returns what was chosen.
TEST(OpeningFiles, TemplateDialogRunsThroughTheSeamWithTheCurrentTemplatePreselected)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    for (const char *name : {"OBLU-English.lng", "OBLU-German.lng", "Plugin-Nimbo-English.lng"})
        data.Add(QString::fromUtf8(name), QStringLiteral("[File]\nVersionId=1\n"));
    const struct {
        const char *Current;
        const char *Preselected;
    } cases[] = {
        {"OBLU-German.lng", "OBLU-German.lng"},
        {"plugin-nimbo-english.lng", "Plugin-Nimbo-English.lng"},
        {"OBLU-French.lng", "OBLU-English.lng"}, // not listed: the first template
        {"", "OBLU-English.lng"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Current);
        TShownTemplateDialog shown;
        AnswerTemplateDialog(dialogs, shown, QDialog::Accepted);
        QString templateName = QString::fromUtf8(c.Current);
        EXPECT_TRUE(TOBLULangEditorDefaultLangForm::Execute(nullptr, QString(), templateName));
        EXPECT_EQ(shown.Shown, 1);
        EXPECT_EQ(shown.Preselected, QString::fromUtf8(c.Preselected));
        EXPECT_EQ(templateName, QString::fromUtf8(c.Preselected));
        EXPECT_EQ(dialogs.ModalDialogs.back(), QStringLiteral("TOBLULangEditorDefaultLangForm"));
    }

    // Closed by its close box: false, the current template unchanged.
    TShownTemplateDialog shown;
    AnswerTemplateDialog(dialogs, shown, QDialog::Rejected);
    QString templateName = QStringLiteral("OBLU-German.lng");
    EXPECT_FALSE(TOBLULangEditorDefaultLangForm::Execute(nullptr, QString(), templateName));
    EXPECT_EQ(templateName, QStringLiteral("OBLU-German.lng"));
}

TEST(OpeningFiles, TheTemplateDialogOffersToStartATranslationOrSaysWhyItCannot)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    data.Add(QStringLiteral("OBLU-English.lng"), QString::fromUtf8(kEnglishTemplate));
    TestSupport::TempDir files;
    TestSupport::WriteBytes(files.File(QStringLiteral("empty.lng")), "");
    TestSupport::WriteBytes(files.File(QStringLiteral("picture.lng")),
                            QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteLng(files.File(QStringLiteral("unrelated.lng")), QStringLiteral("[Kitchen]\nFork=Gabel\n"));
    TestSupport::WriteBytes(files.File(QStringLiteral("strings.xml")),
                            "<resources><string name=\"a\">A</string></resources>");
    const struct {
        const char *File;
        int Templates; // listed to start a translation from; 0: nothing to choose
        const char *Why;
    } cases[] = {
        {"empty.lng", 1, "The file holds no entries yet. Choose the template to start its translation from."},
        {"unrelated.lng", 1,
         "The file shares no entry with any template of its format. You can start a translation"},
        {"picture.lng", 0, "No template can be offered: the file is not a text file."},
        {"strings.xml", 0,
         "No template can be offered: there is no template of the format \"OBLU for Android "
         "Localizations\" in "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        TShownTemplateDialog shown;
        bool okEnabled = true;
        dialogs.ModalAnswers.push_back([&](QDialog &dialog) {
            auto &form = dynamic_cast<TOBLULangEditorDefaultLangForm &>(dialog);
            ++shown.Shown;
            shown.Fit = form.lbFit->isHidden() ? QString() : form.lbFit->text();
            shown.Templates = form.TemplateCount();
            okEnabled = form.btnOK->isEnabled();
            return int(QDialog::Accepted);
        });
        QString templateName = QStringLiteral("Gone-English.lng");
        const bool chosen = TOBLULangEditorDefaultLangForm::Execute(
            nullptr, files.File(QString::fromUtf8(c.File)), templateName);
        // Shown even for a single template: a file it does not fit is never
        // given one unasked.
        EXPECT_EQ(shown.Shown, 1);
        EXPECT_EQ(shown.Templates, c.Templates);
        EXPECT_EQ(okEnabled, c.Templates > 0);
        EXPECT_EQ(chosen, c.Templates > 0);
        EXPECT_EQ(templateName,
                  c.Templates > 0 ? QStringLiteral("OBLU-English.lng") : QStringLiteral("Gone-English.lng"));
        EXPECT_TRUE(shown.Fit.startsWith(QString::fromUtf8(c.Why))) << shown.Fit.toStdString();
    }
}

// An empty file and one that shares no entry with a template become
// translations against the chosen template, keeping what they hold; a file
// with nothing to offer leaves the open document as it was.
TEST(OpeningFiles, NoDeadEndWhenNoTemplateFitsTheFileOpened)
{
    TFormFixture f;
    const QString german = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                      QStringLiteral("OBLU-English.lng"));
    UseRealTemplateDialog(f);
    const QString empty = f.Files.File(QStringLiteral("empty.lng"));
    TestSupport::WriteBytes(empty, "");
    const QString unrelated = f.Files.File(QStringLiteral("unrelated.lng"));
    WriteLng(unrelated, QStringLiteral("[Kitchen]\nFork=Gabel\n"));
    const QString picture = f.Files.File(QStringLiteral("picture.lng"));
    TestSupport::WriteBytes(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));

    // Nothing to choose: whatever button closes the dialog, German.lng stays.
    for (const int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        TShownTemplateDialog shown;
        AnswerTemplateDialog(f.Dialogs, shown, answer);
        f.Form->OpenDocument(picture);
        EXPECT_EQ(shown.Shown, 1);
        EXPECT_EQ(f.Form->FileName(), german);
        EXPECT_EQ(f.Form->Table().RowCount(), 9);
        EXPECT_FALSE(f.Form->TerminateRequested());
    }

    TShownTemplateDialog shown;
    AnswerTemplateDialog(f.Dialogs, shown, QDialog::Accepted);
    f.Form->OpenDocument(empty);
    EXPECT_EQ(f.Form->FileName(), empty);
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.RowStates().join(u' '),
              QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/OK=1 Common/Title=1 "
                             "Main/Caption=1 Main/Files=1 Main/Lines=1"));

    AnswerTemplateDialog(f.Dialogs, shown, QDialog::Accepted);
    f.Form->OpenDocument(unrelated);
    EXPECT_EQ(f.Form->FileName(), unrelated);
    EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Kitchen/Fork=3")));
    EXPECT_FALSE(f.Form->TerminateRequested());
}

TEST(OpeningFiles, TheFileOfTheCommandLineOpensAtStartInPlaceOfTheLastProject)
{
    TFormFixture f;
    const QString given = f.Files.File(QStringLiteral("German.lng"));
    WriteLng(given, QString::fromUtf8(kHalfGerman));
    f.Form->SetStartFile(given);
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->show();
    QApplication::processEvents();
    ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u);
    EXPECT_EQ(f.TemplateDialog.Calls[0].FileName, given);
    EXPECT_EQ(f.Form->FileName(), given);
    EXPECT_EQ(f.Terminated, 0);

    // A name that is no localization file: the box says so, and with its
    // offer of a new translation declined the start-up goes on as without
    // it: the last project, the file above.
    f.Restart();
    const QString notes = f.Files.File(QStringLiteral("notes.txt"));
    TestSupport::WriteBytes(notes, "Main.Caption=x");
    f.Form->SetStartFile(notes);
    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Dialogs.Messages.clear();
    f.Form->show();
    QApplication::processEvents();
    ASSERT_FALSE(f.Dialogs.Messages.empty());
    EXPECT_TRUE(f.Dialogs.Messages.front().Text.contains(QStringLiteral("not a localization file")))
        << f.Dialogs.Messages.front().Text.toStdString();
    EXPECT_EQ(f.Form->FileName(), given);
    EXPECT_EQ(f.Terminated, 0);
}

TEST(OpeningFiles, AFileDroppedAnywhereOnTheWindowOpens)
{
    TFormFixture f;
    f.ShowActive();
    int number = 0;
    for (QWidget *target :
         {static_cast<QWidget *>(f.Form->pnlWarning), static_cast<QWidget *>(f.Form->menuBar()),
          static_cast<QWidget *>(f.Form->edSearch)}) {
        SCOPED_TRACE(target->metaObject()->className());
        const QString file = f.Files.File(QStringLiteral("German%1.lng").arg(++number));
        WriteLng(file, QString::fromUtf8(kHalfGerman));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
        const size_t calls = f.TemplateDialog.Calls.size();
        // As the system delivers a drop: to the widget under the mouse,
        // passed on to the first one that takes drops.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(f.TemplateDialog.Calls.size(), calls + 1);
        EXPECT_EQ(f.Form->FileName(), file);
    }
    EXPECT_TRUE(f.Form->edSearch->text().isEmpty());
}

// A user of the installed program adds a product's templates without root:
// in $XDG_DATA_HOME/oblu-lang-editor/Data, beside the program's own.
TEST(OpeningFiles, TheTemplateDialogListsTheUsersOwnTemplates)
{
    TFormFixture f;
    TestSupport::TempDir home;
    ASSERT_TRUE(QDir().mkpath(home.File(QStringLiteral("oblu-lang-editor/Data"))));
    WriteLng(home.File(QStringLiteral("oblu-lang-editor/Data/Zeta-English.lng")),
             QStringLiteral("[File]\nVersionId=7\n[Zeta]\nHello=Hello\n"));
    TestSupport::TEnvironment xdgHome("XDG_DATA_HOME", home.Path().toUtf8().constData());
    TestSupport::TEnvironment xdgDirs("XDG_DATA_DIRS",
                                      home.File(QStringLiteral("none")).toUtf8().constData());
    TLangTemplateRepository::SetDataFolderForTesting(QString()); // the real lookup

    TOBLULangEditorDefaultLangForm dialog;
    dialog.FillTemplates(QString());
    const QList<QTreeWidgetItem *> zeta =
        dialog.tlLangs->findItems(QStringLiteral("English.lng"), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_TRUE(std::any_of(zeta.begin(), zeta.end(), [](const QTreeWidgetItem *item) {
        return TOBLULangEditorDefaultLangForm::NodeTemplate(item) == QStringLiteral("Zeta-English.lng");
    }));
    // The program's own templates beside it are still listed.
    EXPECT_GT(dialog.TemplateCount(), 1);

    // Chosen, it is read from the user's folder.
    f.NewWith(QStringLiteral("Zeta-English.lng"));
    EXPECT_EQ(f.Form->Template().ReadString(QStringLiteral("Zeta"), QStringLiteral("Hello"), QString()),
              QStringLiteral("Hello"));
    TLangTemplateRepository::SetDataFolderForTesting(f.Data.Path());
}

// The terminal answers need no window and no display at all.
TEST(OpeningFiles, HelpAndVersionAnswerOnTheTerminalWithoutADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const struct {
        const char *Argument;
        const char *Start;
    } cases[] = {
        {"--version", "oblu-lang-editor 1.85.187\n"},
        {"-v", "oblu-lang-editor 1.85.187\n"},
        {"--help", "Usage: oblu-lang-editor [options] [file]\n"},
        {"-h", "Usage: oblu-lang-editor [options] [file]\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Argument);
        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(OBLU_LANG_EDITOR), {QString::fromLatin1(c.Argument)});
        ASSERT_TRUE(editor.waitForFinished(30000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0);
        EXPECT_TRUE(
            QString::fromUtf8(editor.readAllStandardOutput()).startsWith(QString::fromLatin1(c.Start)));
        EXPECT_EQ(editor.readAllStandardError(), QByteArray());
    }
    // An unknown option is refused with the usage and exit 2, not by Qt
    // aborting for want of a display; Qt's own options still pass to Qt.
    QProcess editor;
    editor.setProcessEnvironment(environment);
    for (const char *unknown : {"--bogus", "-x"}) {
        editor.start(QStringLiteral(OBLU_LANG_EDITOR),
                     {QString::fromLatin1(unknown), QStringLiteral("file.lng")});
        ASSERT_TRUE(editor.waitForFinished(30000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << unknown;
        EXPECT_EQ(editor.exitCode(), 2) << unknown;
        EXPECT_TRUE(editor.readAllStandardError().startsWith(
            QByteArray("oblu-lang-editor: unknown option '") + unknown + "'\nUsage:"))
            << unknown;
    }
    editor.start(QStringLiteral(OBLU_LANG_EDITOR),
                 {QStringLiteral("--platform=offscreen"), QStringLiteral("--nonsense")});
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitCode(), 2);
    EXPECT_TRUE(editor.readAllStandardError().startsWith("oblu-lang-editor: unknown option '--nonsense'"));
}

// The file is read once, before its template is chosen: the document the
// table shows, the notes about it and its read-only state all come from that
// one read, even when another program rewrites the file while the dialog is
// open; so does the template the offer read first. That rewrite is then an
// outside change like any other: the editor asks, and the reload takes the
// new content.
TEST(OpeningFiles, TheFileIsReadOnceBeforeItsTemplateIsChosen)
{
    TFormFixture f;
    const QString path = f.Files.File(QStringLiteral("German.lng"));
    WriteLng(path, QString::fromUtf8(kHalfGerman));
    // Text before the first header: read as this, the file opens read-only
    // with a note.
    const QString rewritten = QStringLiteral("stray text\n[File]\nName=Deutsch\nVersionId=5400\n"
                                             "[Common]\nOK=Anders\n");
    int asked = 0;
    f.Form->SetTemplateDialog([&](QWidget *, const QString &fileName, QString &templateName) {
        ++asked;
        WriteLng(fileName, rewritten);
        QString otherTemplate = QString::fromUtf8(kEnglishTemplate);
        otherTemplate.replace(QStringLiteral("Title=Title"), QStringLiteral("Title=Heading"));
        f.Data.Add(QStringLiteral("OBLU-English.lng"), otherTemplate);
        templateName = QStringLiteral("OBLU-English.lng");
        return true;
    });
    f.Form->OpenDocument(path);
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"TITLE", QString()), QStringLiteral("Titel"));
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"OK", QString()), QStringLiteral("OK"));
    EXPECT_EQ(f.Form->Template().ReadString(u"Common", u"Title", QString()), QStringLiteral("Title"));
    EXPECT_FALSE(f.Form->PartialRead().IsPartial());
    EXPECT_TRUE(f.Dialogs.Messages.empty());

    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    f.Form->CheckOutsideChange();
    ASSERT_FALSE(f.Dialogs.Messages.empty());
    EXPECT_TRUE(f.Dialogs.Messages.front().Text.contains(u"changed by another program"));
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"OK", QString()), QStringLiteral("Anders"));
    EXPECT_TRUE(f.Form->PartialRead().IsPartial());
}
