#pragma once
// What the window tests share: a scripted stand-in for every dialog, a data
// folder with templates, and a main window wired to both.

#include "TestSupport.h"
#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.UI.Dialogs.h"

#include <QDialog>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace UiTest {

// Answers dialogs from queues and records what was asked. Installed for its
// lifetime. A question without a scripted answer fails the test and is
// answered with Cancel; a box with only an OK button is answered OK.
class TScriptedDialogs : public IBRKUserDialogs {
public:
    struct TMessage {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons Buttons;
    };

    TScriptedDialogs();
    ~TScriptedDialogs() override;

    QMessageBox::StandardButton MessageBox(QWidget *owner, const QString &title, const QString &text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    bool OpenFileName(QWidget *owner, TBRKFileDialogParams &params) override;
    bool SaveFileName(QWidget *owner, TBRKFileDialogParams &params) override;
    bool EditText(QWidget *owner, const QString &title, QString &text) override;
    void Beep() override;
    int RunModal(QDialog &dialog) override;
    bool OpenUrl(const QUrl &url) override;

    std::deque<QMessageBox::StandardButton> Answers;
    std::vector<TMessage> Messages;
    // nullopt cancels the dialog.
    std::deque<std::optional<QString>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    std::vector<TBRKFileDialogParams> OpenRequests;
    std::vector<TBRKFileDialogParams> SaveRequests;
    std::deque<std::optional<QString>> TextAnswers;
    std::vector<QString> TextTitles;
    std::vector<QString> TextInputs;
    int Beeps = 0;
    // The editor's own dialogs: each answer may set the dialog's controls and
    // returns its result. Without an answer a dialog is cancelled (the window
    // runs the Information dialog after every New). ModalDialogs records the
    // object name of every dialog shown.
    std::deque<std::function<int(QDialog &)>> ModalAnswers;
    std::vector<QString> ModalDialogs;
    std::vector<QUrl> OpenedUrls;
};

// A template dialog stand-in: records each call and answers from a queue
// (nullopt cancels).
struct TScriptedTemplateDialog {
    struct TCall {
        QString FileName;
        QString CurrentTemplate;
        QByteArray FileBytes; // what the file held when the dialog was asked
    };
    std::deque<std::optional<QString>> Answers;
    std::vector<TCall> Calls;
    TOBLULangEditorForm::TSelectTemplateProc Proc();
};

// A .lng file as the desktop format reads it: UTF-16LE with FF FE, CR LF.
void WriteLng(const QString &path, const QString &text);

// The folder the screenshot tests save their pictures in: OBLU_SCREENSHOT_DIR
// when set (for a look by eye), otherwise a temporary folder of this test run,
// so the drawing code still runs in every test run.
QString ScreenshotFolder();

// Templates written into a temporary data folder that the repository uses.
class TDataFolder {
public:
    TDataFolder();
    ~TDataFolder();
    void Add(const QString &name, const QString &text);
    QString Path() const { return m_dir.Path(); }

private:
    TestSupport::TempDir m_dir;
};

// The standard template (OBLU-English.lng, VersionId 5400) and a localization
// that is half translated against it.
extern const char *const kEnglishTemplate;
extern const char *const kHalfGerman;

// A main window offscreen with scripted dialogs, a scripted template dialog
// and a terminate handler that only records. Its settings file lives in a
// temporary folder of its own (SettingsFile), never beside the test program,
// and so does its recovery copy (a "recovery" folder beside it) and its user
// data (translation memory, personal word list: a "data" folder beside it).
struct TFormFixture {
    TFormFixture();
    ~TFormFixture();

    // Destroys the window (which writes its settings when its start-up ran)
    // and creates a fresh one wired to the same stand-ins, not yet shown.
    void Restart();
    QString SettingsFile() const { return SettingsFolder.File(QStringLiteral("oblu-lang-editor.ini")); }

    TestSupport::TempDir SettingsFolder;
    TScriptedDialogs Dialogs;
    TScriptedTemplateDialog TemplateDialog;
    TDataFolder Data;
    TestSupport::TempDir Files;
    std::unique_ptr<TOBLULangEditorForm> Form;
    int Terminated = 0;

    // New with the template chosen in the scripted dialog.
    void NewWith(const QString &templateName);
    // Writes a localization file and opens it with the given template.
    QString OpenWith(const QString &fileName, const QString &text, const QString &templateName);
    // Rows of the table as "Section/Key=state", in table order.
    QStringList RowStates() const;
    // Shows the window without its start-up and makes it the active window,
    // so that focus and keyboard tests behave as on a desktop.
    void ShowActive();
};

} // namespace UiTest
