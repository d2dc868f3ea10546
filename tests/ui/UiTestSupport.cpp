/*
 * Runs the editor form in tests with scripted dialogs and redirected storage. A test queues
 * answers first; when the form asks, the request is recorded, the front answer is taken, and the
 * test can inspect the records afterwards. The fixture points settings, recovery and user data at
 * its own paths, adds an English template and then builds the form. Those paths and the dialog
 * object are registered globally, so destructors put them back.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "uLangEditor.Recovery.h"
#include "uLangEditorCore.h"
#include "uLangEditorSettings.h"

#include <gtest/gtest.h>

namespace UiTest {

TScriptedDialogs::TScriptedDialogs()
{
    BRKSetUserDialogs(this);
}

TScriptedDialogs::~TScriptedDialogs()
{
    // Unregisters the object before its queues are destroyed, so no later dialog call reaches a
    // dead pointer.
    BRKSetUserDialogs(nullptr);
}

QMessageBox::StandardButton TScriptedDialogs::MessageBox(QWidget *, const QString &title, const QString &text,
                                                         QMessageBox::Icon icon,
                                                         QMessageBox::StandardButtons buttons)
{
    Messages.push_back({title, text, icon, buttons});
    // A box with Ok alone leaves nothing to decide, so it is recorded but uses up no queued
    // answer.
    if (buttons == QMessageBox::Ok)
        return QMessageBox::Ok;
    // An unscripted question fails the test, yet Cancel is still returned so the calling code can
    // finish.
    if (Answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return QMessageBox::Cancel;
    }
    const QMessageBox::StandardButton answer = Answers.front();
    Answers.pop_front();
    return answer;
}

namespace {

// Shared by the open and save dialogs. A queued nullopt means the user cancelled, which returns
// false without a failure; an empty queue also returns false but fails the test.
bool Answer(std::deque<std::optional<QString>> &answers, std::vector<TBRKFileDialogParams> &requests,
            TBRKFileDialogParams &params, const char *what)
{
    // Copied before FileName is overwritten, so the record shows what the caller proposed, not
    // what the script chose.
    requests.push_back(params);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << what << " dialog";
        return false;
    }
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    if (!answer)
        return false;
    params.FileName = *answer;
    return true;
}

} // namespace

bool TScriptedDialogs::OpenFileName(QWidget *, TBRKFileDialogParams &params)
{
    return Answer(OpenAnswers, OpenRequests, params, "open");
}

bool TScriptedDialogs::SaveFileName(QWidget *, TBRKFileDialogParams &params)
{
    return Answer(SaveAnswers, SaveRequests, params, "save");
}

int TScriptedDialogs::RunModal(QDialog &dialog)
{
    ModalDialogs.push_back(dialog.objectName());
    // Unlike the other dialogs, an unscripted modal dialog is no test failure: it counts as
    // rejected, and only its object name is recorded.
    if (ModalAnswers.empty())
        return QDialog::Rejected;
    // Taken off the queue before it runs, so an answer that opens another modal dialog gets the
    // next entry instead of itself.
    const std::function<int(QDialog &)> answer = std::move(ModalAnswers.front());
    ModalAnswers.pop_front();
    return answer(dialog);
}

bool TScriptedDialogs::OpenUrl(const QUrl &url)
{
    OpenedUrls.push_back(url);
    return true;
}

bool TScriptedDialogs::EditText(QWidget *, const QString &title, QString &text)
{
    TextTitles.push_back(title);
    TextInputs.push_back(text);
    if (TextAnswers.empty()) {
        ADD_FAILURE() << "unexpected text box";
        return false;
    }
    const std::optional<QString> answer = TextAnswers.front();
    TextAnswers.pop_front();
    if (!answer)
        return false;
    text = *answer;
    return true;
}

void TScriptedDialogs::Beep()
{
    ++Beeps;
}

// The returned callback captures this object, which must therefore outlive every form that holds
// it.
TOBLULangEditorForm::TSelectTemplateProc TScriptedTemplateDialog::Proc()
{
    return [this](QWidget *, const QString &fileName, QString &templateName) {
        QFile file(fileName);
        // The file is read at the moment of the call, so a test can see what was on disk while the
        // question was open. An unreadable file is recorded as empty bytes.
        Calls.push_back(
            {fileName, templateName, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected template dialog";
            return false;
        }
        const std::optional<QString> answer = Answers.front();
        Answers.pop_front();
        if (!answer)
            return false;
        templateName = *answer;
        return true;
    };
}

void WriteLng(const QString &path, const QString &text)
{
    QString crlf = text;
    // Reducing to LF first keeps existing CRLF pairs from becoming CR CR LF: "a\r\nb\n" turns into
    // "a\nb\n", then "a\r\nb\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    // FF FE is the UTF-16 little-endian byte order mark.
    TestSupport::WriteBytes(path, QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(crlf));
}

TDataFolder::TDataFolder()
{
    TLangTemplateRepository::SetDataFolderForTesting(m_dir.Path());
}

TDataFolder::~TDataFolder()
{
    TLangTemplateRepository::SetDataFolderForTesting(QString());
}

void TDataFolder::Add(const QString &name, const QString &text)
{
    WriteLng(m_dir.File(name), text);
}

const char *const kEnglishTemplate = "[File]\n"
                                     "Name=English\n"
                                     "VersionId=5400\n"
                                     "[Common]\n"
                                     "OK=OK\n"
                                     "Cancel=Cancel\n"
                                     "Title=Title\n"
                                     "Empty=\n"
                                     "[Main]\n"
                                     "Caption=Main window\n"
                                     "Files=Found %d files in %s\n"
                                     "Lines=First\\nSecond\n";

// Differs from the English template on purpose-built points: Cancel, Empty and Caption are absent,
// TITLE differs from Title in case, Obsolete and [Extra] have no counterpart, and Files lacks the
// %d.
const char *const kHalfGerman = "[File]\n"
                                "Name=Deutsch\n"
                                "Author=Somebody\n"
                                "LangId=1031\n"
                                "VersionId=5400\n"
                                "[Common]\n"
                                "OK=OK\n"
                                "TITLE=Titel\n"
                                "Obsolete=Alt\n"
                                "[Main]\n"
                                "Files=%s Dateien\n"
                                "Lines=Erste\\nZweite\n"
                                "[Extra]\n"
                                "Key=Value\n";

TFormFixture::TFormFixture()
{
    // The redirections and the template must be in place before Restart constructs the form.
    SetEditorSettingsFileForTesting(SettingsFile());
    TLangEditorRecovery::SetFolderForTesting(SettingsFolder.File(QStringLiteral("recovery")));
    SetLangEditorUserDataFolderForTesting(SettingsFolder.File(QStringLiteral("data")));
    Data.Add(QStringLiteral("OBLU-English.lng"), QString::fromUtf8(kEnglishTemplate));
    Restart();
}

TFormFixture::~TFormFixture()
{
    // The form goes first, so anything it does while closing still uses the test's paths.
    Form.reset();
    SetEditorSettingsFileForTesting(QString());
    TLangEditorRecovery::SetFolderForTesting(QString());
    SetLangEditorUserDataFolderForTesting(QString());
}

void TFormFixture::Restart()
{
    // Destroying the old form first keeps two from existing at once, as plain assignment would
    // construct the new one beforehand.
    Form.reset();
    Form = std::make_unique<TOBLULangEditorForm>();
    Form->SetTemplateDialog(TemplateDialog.Proc());
    Form->SetTerminateHandler([this] { ++Terminated; });
}

void TFormFixture::NewWith(const QString &templateName)
{
    // Queued first because the template callback takes its answer while the action runs.
    TemplateDialog.Answers.push_back(templateName);
    Form->acNewExecute();
}

QString TFormFixture::OpenWith(const QString &fileName, const QString &text, const QString &templateName)
{
    const QString path = Files.File(fileName);
    WriteLng(path, text);
    TemplateDialog.Answers.push_back(templateName);
    Form->OpenDocument(path);
    return path;
}

QStringList TFormFixture::RowStates() const
{
    QStringList rows;
    const TLangEditorTable &table = Form->Table();
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        rows.append(QStringLiteral("%1/%2=%3").arg(row.Section, row.Key).arg(row.State));
    }
    return rows;
}

void TFormFixture::ShowActive()
{
    Form->SkipStartUpForTesting();
    Form->show();
    QApplication::setActiveWindow(Form.get());
}

QString ScreenshotFolder()
{
    const QString folder = qEnvironmentVariable("OBLU_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        return folder;
    }
    // Being static, the folder is shared by later calls and removed at program exit; a folder
    // named by the environment variable stays.
    static QTemporaryDir temporary;
    return temporary.path();
}

} // namespace UiTest
