// The Memory settings dialog: the choice between the translator's own file
// and the team server, kept only on OK.

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.MemorySettings.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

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

TEST(MemorySettingsDialog, ExecuteChangesTheSettingsOnlyOnOk)
{
    TScriptedDialogs dialogs;
    TLangEditorMemorySettings settings;
    dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TLangEditorMemorySettingsForm &>(dialog);
        form.rbTeam->setChecked(true);
        form.edHost->setText(QStringLiteral("db.example.org"));
        form.sbPort->setValue(6543);
        form.edDatabase->setText(QStringLiteral("oblu_memory"));
        form.edUser->setText(QStringLiteral("anna"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TLangEditorMemorySettingsForm::Execute(nullptr, settings));
    EXPECT_EQ(settings, TLangEditorMemorySettings{});

    dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto &form = static_cast<TLangEditorMemorySettingsForm &>(dialog);
        form.rbTeam->setChecked(true);
        form.edHost->setText(QStringLiteral("db.example.org"));
        form.sbPort->setValue(6543);
        form.edDatabase->setText(QStringLiteral("oblu_memory"));
        form.edUser->setText(QStringLiteral("anna"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(TLangEditorMemorySettingsForm::Execute(nullptr, settings));
    EXPECT_EQ(MemoryLocationOf(settings),
              QStringLiteral("postgresql://anna@db.example.org:6543/oblu_memory"));
}
