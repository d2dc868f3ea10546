/*
 * Lets the user choose between the local memory file and a team server, and returns the choice as
 * a settings value. Execute creates the form, Show copies the given settings into the widgets, and
 * Chosen reads them back once the dialog is accepted. The widgets are the only state in between.
 * Update derives the enabled fields and the OK button from them, so it has to run after a change
 * to the choice, host, database or service name.
 */
#include "uLangEditor.Dialogs.MemorySettings.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.Memory.Postgres.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The radio buttons need this common parent: Qt makes radio buttons of one parent exclusive, so
// checking one unchecks the others without a button group.
TLangEditorMemorySettingsForm::TLangEditorMemorySettingsForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Memory"));
    rbLocal = new QRadioButton(tr("Local file"), this);
    rbTeam = new QRadioButton(tr("Team server"), this);
    rbService = new QRadioButton(tr("Team server from the service file"), this);
    edHost = new QLineEdit(this);
    sbPort = new QSpinBox(this);
    sbPort->setRange(0, 65535);
    // 0 leaves the port to the server's default (or the service file).
    sbPort->setSpecialValueText(tr("Default"));
    edDatabase = new QLineEdit(this);
    edUser = new QLineEdit(this);
    edService = new QLineEdit(this);
    // The name of an entry of ~/.pg_service.conf (or the file PGSERVICEFILE
    // names): its host, port, database, user and password come from there.
    edService->setPlaceholderText(tr("an entry of ~/.pg_service.conf"));
    auto *note = new QLabel(tr("The password is taken from ~/.pgpass or the libpq service file; the editor "
                               "never stores it."),
                            this);
    note->setWordWrap(true);
    bbButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *server = new QFormLayout;
    server->addRow(tr("Host:"), edHost);
    server->addRow(tr("Port:"), sbPort);
    server->addRow(tr("Database:"), edDatabase);
    server->addRow(tr("User:"), edUser);
    auto *service = new QFormLayout;
    service->addRow(tr("Service:"), edService);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbLocal);
    layout->addWidget(rbTeam);
    layout->addLayout(server);
    layout->addWidget(rbService);
    layout->addLayout(service);
    layout->addWidget(note);
    layout->addWidget(bbButtons);

    // rbLocal needs no connection, because switching to or from it also toggles one of the other
    // two. Port and user have none either, as OK does not depend on them.
    connect(rbTeam, &QRadioButton::toggled, this, [this] { Update(); });
    connect(rbService, &QRadioButton::toggled, this, [this] { Update(); });
    connect(edService, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(edHost, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(edDatabase, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(bbButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bbButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rbLocal->setChecked(true);
    // Checking rbLocal toggles neither connected button, so the first state has to be set by hand.
    Update();
}

void TLangEditorMemorySettingsForm::Show(const TLangEditorMemorySettings &settings)
{
    (!settings.Team ? rbLocal : settings.ByService ? rbService : rbTeam)->setChecked(true);
    edHost->setText(settings.Host);
    // The spin box limits the value to its range: 70000 would show as 65535.
    sbPort->setValue(settings.Port);
    edDatabase->setText(settings.Database);
    edUser->setText(settings.User);
    edService->setText(settings.Service);
    // Setting a text equal to the old one emits no textChanged, so the signals alone may not bring
    // the state up to date.
    Update();
}

// Fields of the choices not made are returned too, so a reader must go by Team and ByService
// first. The service choice sets both flags, the local one neither.
TLangEditorMemorySettings TLangEditorMemorySettingsForm::Chosen() const
{
    TLangEditorMemorySettings settings;
    settings.Team = !rbLocal->isChecked();
    settings.ByService = rbService->isChecked();
    settings.Host = edHost->text().trimmed();
    settings.Port = sbPort->value();
    settings.Database = edDatabase->text().trimmed();
    settings.User = edUser->text().trimmed();
    settings.Service = edService->text().trimmed();
    return settings;
}

void TLangEditorMemorySettingsForm::Update()
{
    const bool team = rbTeam->isChecked();
    const bool byService = rbService->isChecked();
    // The casts give the list one element type; without them the loop could not deduce it.
    for (QWidget *field : {static_cast<QWidget *>(edHost), static_cast<QWidget *>(sbPort),
                           static_cast<QWidget *>(edDatabase), static_cast<QWidget *>(edUser)})
        field->setEnabled(team);
    edService->setEnabled(byService);
    const QString serviceName = edService->text().trimmed();
    // The texts are trimmed as in Chosen, so OK judges what will be returned: a database of two
    // blanks counts as empty. A service name is complete when the address parser reports no error
    // for it.
    const bool complete =
        team        ? !edHost->text().trimmed().isEmpty() && !edDatabase->text().trimmed().isEmpty()
        : byService ? ParseMemoryServerAddress(QStringLiteral("service=") + serviceName).Error.isEmpty()
                    : true;
    bbButtons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

bool TLangEditorMemorySettingsForm::Execute(QWidget *owner, TLangEditorMemorySettings &settings)
{
    TLangEditorMemorySettingsForm dialog(owner);
    dialog.Show(settings);
    if (BRKUserDialogs().RunModal(dialog) != QDialog::Accepted)
        return false;
    settings = dialog.Chosen();
    return true;
}
