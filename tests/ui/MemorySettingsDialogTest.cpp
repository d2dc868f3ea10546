// The Memory settings dialog: the choice between the translator's own file
// and the team server (by its host or by a service name), kept only on OK,
// and the window that uses it.

#include "UiTestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditor.Dialogs.MemorySettings.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace UiTest;

TEST(MemorySettingsDialog, TheServersFieldsFollowTheChoiceAndOkNeedsAHostAndADatabase)
{
    TLangEditorMemorySettingsForm form;
    TLangEditorMemorySettings settings;
    settings.Host = QStringLiteral("db.example.org");
    form.Show(settings);
    QPushButton *ok = form.bbButtons->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(form.rbLocal->isChecked());
    EXPECT_FALSE(form.edHost->isEnabled()) << "the server's fields wait for \"Team server\"";
    EXPECT_TRUE(ok->isEnabled());

    form.rbTeam->setChecked(true);
    EXPECT_TRUE(form.edHost->isEnabled());
    EXPECT_FALSE(ok->isEnabled()) << "no database yet";
    form.edDatabase->setText(QStringLiteral(" oblu_memory "));
    EXPECT_TRUE(ok->isEnabled());
    form.edHost->setText(QStringLiteral("  "));
    EXPECT_FALSE(ok->isEnabled()) << "a host of blanks is none";

    form.rbLocal->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(form.Chosen().Database, QStringLiteral("oblu_memory")) << "kept, trimmed, for the next switch";
    EXPECT_FALSE(form.Chosen().Team);
}

// The service file's entry as a third choice: its field follows the choice,
// OK takes only a name libpq reads as one (the name goes among its
// connection keywords), and the server's fields are kept for a switch back.
TEST(MemorySettingsDialog, AServiceNameIsTheThirdChoiceAndOkNeedsAPlainName)
{
    TLangEditorMemorySettingsForm form;
    TLangEditorMemorySettings settings;
    settings.Team = settings.ByService = true;
    settings.Service = QStringLiteral("oblu-team");
    settings.Host = QStringLiteral("db.example.org");
    form.Show(settings);
    QPushButton *ok = form.bbButtons->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(form.rbService->isChecked());
    EXPECT_TRUE(form.edService->isEnabled());
    EXPECT_FALSE(form.edHost->isEnabled());
    EXPECT_EQ(form.Chosen(), settings);
    EXPECT_EQ(MemoryLocationOf(form.Chosen()), QStringLiteral("service=oblu-team"));

    struct TCase {
        const char *Name;
        bool Accepted;
    };
    const TCase cases[] = {
        {"oblu_team.2", true},
        {" oblu-team ", true},
        {"", false},
        {"oblu team", false},
        {"team host=evil.example", false},
        {"team'", false},
    };
    for (const TCase &c : cases) {
        form.edService->setText(QString::fromUtf8(c.Name));
        EXPECT_EQ(ok->isEnabled(), c.Accepted) << c.Name;
    }

    form.rbTeam->setChecked(true);
    EXPECT_FALSE(form.edService->isEnabled());
    EXPECT_FALSE(ok->isEnabled()) << "a host but no database: the service's name counts for nothing";
    form.edDatabase->setText(QStringLiteral("oblu_memory"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(form.Chosen().ByService);
    EXPECT_EQ(MemoryLocationOf(form.Chosen()), QStringLiteral("postgresql://db.example.org/oblu_memory"));
    EXPECT_EQ(form.Chosen().Service, QStringLiteral("team'")) << "kept for the next switch";
    form.rbLocal->setChecked(true);
    EXPECT_FALSE(form.Chosen().Team);
    EXPECT_FALSE(form.Chosen().ByService);
}

TEST(MemorySettingsDialog, ExecuteChangesTheSettingsOnlyOnOk)
{
    TScriptedDialogs dialogs;
    TLangEditorMemorySettings settings;
    // The dialog filled in for the team server, then closed with `result`.
    const auto team = [](int result) {
        return [result](QDialog &dialog) {
            auto &form = static_cast<TLangEditorMemorySettingsForm &>(dialog);
            form.rbTeam->setChecked(true);
            form.edHost->setText(QStringLiteral("db.example.org"));
            form.sbPort->setValue(6543);
            form.edDatabase->setText(QStringLiteral("oblu_memory"));
            form.edUser->setText(QStringLiteral("anna"));
            return result;
        };
    };
    dialogs.ModalAnswers.push_back(team(QDialog::Rejected));
    EXPECT_FALSE(TLangEditorMemorySettingsForm::Execute(nullptr, settings));
    EXPECT_EQ(settings, TLangEditorMemorySettings{});

    dialogs.ModalAnswers.push_back(team(QDialog::Accepted));
    ASSERT_TRUE(TLangEditorMemorySettingsForm::Execute(nullptr, settings));
    EXPECT_EQ(MemoryLocationOf(settings),
              QStringLiteral("postgresql://anna@db.example.org:6543/oblu_memory"));
}

// The window on the team server the dialog chose: the choice is in the
// settings file at once, and a server that cannot be reached is said in the
// suggestion panel and the status bar while the document stays editable.
TEST(MemorySettingsWindow, ATeamServerChosenIsKeptAndItsAbsenceSaid)
{
    TFormFixture f;
    f.Data.Add(QStringLiteral("Team-English.lng"), QStringLiteral("[File]\nName=English\nVersionId=100\n"
                                                                  "[Main]\nClose=Close\nOpen=Open\n"));
    f.Dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TLangEditorMemorySettingsForm &>(dialog);
        form.rbTeam->setChecked(true);
        // A socket folder that is not there: refused at once, no waiting.
        form.edHost->setText(QStringLiteral("/nonexistent-oblu-socket"));
        form.edDatabase->setText(QStringLiteral("memory"));
        form.edUser->setText(QStringLiteral("anna"));
        return int(QDialog::Accepted);
    });
    f.Form->acMemorySettings->trigger();
    const QString team = QStringLiteral("postgresql://anna@%2Fnonexistent-oblu-socket/memory");
    EXPECT_EQ(f.Form->statusBar()->currentMessage(), QStringLiteral("Translation memory: ") + team);
    {
        TBRKIniFile doc(f.SettingsFile());
        EXPECT_EQ(MemoryLocationOf(ReadMemorySettings(doc)), team);
    }

    f.OpenWith(
        QStringLiteral("Team-Deutsch.lng"),
        QStringLiteral("[File]\nName=Deutsch\nLangId=1031\nVersionId=100\n[Main]\nClose=\nOpen=Offen\n"),
        QStringLiteral("Team-English.lng"));
    f.ShowActive();
    f.Form->lvEditor->FocusRow(FindTableRow(f.Form->Table(), QStringLiteral("Main"), QStringLiteral("Open")));
    f.Form->lvEditor->FocusRow(
        FindTableRow(f.Form->Table(), QStringLiteral("Main"), QStringLiteral("Close")));
    f.Form->Memory().WaitIdle();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_GT(f.Form->lvSuggestions->count(), 0);
    EXPECT_TRUE(f.Form->lvSuggestions->item(0)->text().contains(QStringLiteral("cannot be reached")))
        << f.Form->lvSuggestions->item(0)->text().toStdString();
    EXPECT_TRUE(f.Form->statusBar()->currentMessage().contains(QStringLiteral("cannot be reached")))
        << f.Form->statusBar()->currentMessage().toStdString();
    // The team's glossary is on the same server: its absence is said above
    // the suggestions at every row, not taken for a glossary without terms.
    EXPECT_FALSE(f.Form->lbGlossary->isHidden());
    EXPECT_TRUE(f.Form->lbGlossary->text().startsWith(QStringLiteral("The team glossary ") + team))
        << f.Form->lbGlossary->text().toStdString();
    EXPECT_TRUE(f.Form->lbGlossary->text().contains(QStringLiteral("cannot be reached")));
}

// A settings file that cannot be written (its folder is a file) is said, and
// the memory in use stays: no "Translation memory:" success line.
TEST(MemorySettingsWindow, AChoiceThatCannotBeWrittenIsSaidAndChangesNothing)
{
    TFormFixture f;
    const QString blocker = f.Files.File(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SetEditorSettingsFileForTesting(blocker + QStringLiteral("/settings.ini"));
    f.Dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TLangEditorMemorySettingsForm &>(dialog);
        form.rbTeam->setChecked(true);
        form.edHost->setText(QStringLiteral("/nonexistent-oblu-socket"));
        form.edDatabase->setText(QStringLiteral("memory"));
        return int(QDialog::Accepted);
    });
    f.Form->acMemorySettings->trigger();
    SetEditorSettingsFileForTesting(f.SettingsFile());
    ASSERT_FALSE(f.Dialogs.Messages.empty());
    EXPECT_TRUE(f.Dialogs.Messages.back().Text.contains(QStringLiteral("cannot be written")))
        << f.Dialogs.Messages.back().Text.toStdString();
    EXPECT_FALSE(f.Form->statusBar()->currentMessage().startsWith(QStringLiteral("Translation memory: ")));
}
