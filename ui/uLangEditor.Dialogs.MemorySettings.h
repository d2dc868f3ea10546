#pragma once
// The Memory settings dialog: the translator's own memory file or the team's
// memory on a PostgreSQL server (host, port, database, user).
//
// Behaviour callers rely on:
// - Execute shows the dialog modally through BRKUserDialogs().RunModal and
//   changes `settings` only when it closes with OK; true then.
// - The server's fields are enabled only while "Team server" is chosen; they
//   keep what was typed when "Local file" is chosen, for the next switch.
// - OK is disabled while "Team server" is chosen without a host or a
//   database. There is no password field: the note under the fields says
//   where the password comes from.
// The dialog's parts are public so that tests drive it without a modal loop.

#include "uLangEditorCore.Memory.Settings.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TLangEditorMemorySettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLangEditorMemorySettingsForm(QWidget *parent = nullptr);

    static bool Execute(QWidget *owner, TLangEditorMemorySettings &settings);

    void Show(const TLangEditorMemorySettings &settings);
    TLangEditorMemorySettings Chosen() const;

    QRadioButton *rbLocal = nullptr;
    QRadioButton *rbTeam = nullptr;
    QLineEdit *edHost = nullptr;
    QSpinBox *sbPort = nullptr;
    QLineEdit *edDatabase = nullptr;
    QLineEdit *edUser = nullptr;
    QDialogButtonBox *bbButtons = nullptr;

private:
    void Update();
};
