#pragma once
// The Memory settings dialog: the translator's own memory file or the team's
// memory on a PostgreSQL server, by its host, port, database and user or by
// the name of an entry of the libpq service file.
//
// Behaviour callers rely on:
// - Execute shows the dialog modally through BRKUserDialogs().RunModal and
//   changes `settings` only when it closes with OK; true then.
// - The server's fields are enabled only while "Team server" is chosen, the
//   service's only while "Team server from the service file" is; they keep
//   what was typed when another choice is made, for the next switch.
// - OK is disabled while "Team server" is chosen without a host or a
//   database, and while the service is chosen without a name libpq can take
//   (letters, digits, "_", "." and "-"). There is no password field: the
//   note under the fields says where the password comes from.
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
    QRadioButton *rbService = nullptr;
    QLineEdit *edHost = nullptr;
    QSpinBox *sbPort = nullptr;
    QLineEdit *edDatabase = nullptr;
    QLineEdit *edUser = nullptr;
    QLineEdit *edService = nullptr;
    QDialogButtonBox *bbButtons = nullptr;

private:
    void Update();
};
