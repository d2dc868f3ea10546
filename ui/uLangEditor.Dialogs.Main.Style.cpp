// The window's side of the application style and of keyboard and screen
// reader use: the "Dark style" check item of the View menu, the names under
// which assistive tools announce the controls that show no text of their
// own, and the focus order of the client area from top to bottom.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

void TOBLULangEditorForm::CreateStyleCommands()
{
    acDarkStyle = new QAction(tr("&Dark style"), this);
    acDarkStyle->setObjectName(QStringLiteral("acDarkStyle"));
    acDarkStyle->setCheckable(true);
    // The style is the application's: a window created while it is on shows
    // the item checked.
    acDarkStyle->setChecked(TLangEditorStyle::IsDarkStyle());
    addAction(acDarkStyle);
    miView->addSeparator();
    miView->addAction(acDarkStyle);
    // toggled, not triggered: the settings set the check state at start-up
    // and the style must follow it then too.
    connect(acDarkStyle, &QAction::toggled, this, [this](bool dark) {
        TLangEditorStyle::SetDarkStyle(dark);
        // The window hears of the new palette only through its event queue;
        // the rows change colour with the menu item, not a moment later.
        m_tableModel->SetDarkScheme(TLangEditorStyle::IsDarkPalette(QApplication::palette()));
    });

    pnlSearch->setAccessibleName(tr("Search bar"));
    edSearch->setAccessibleName(tr("Search text"));
    edSearch->setAccessibleDescription(
        tr("Shows only the rows whose key, default value or translated value contains the text"));
    lbSearchResult->setAccessibleName(tr("Search result"));
    btnCancelSearch->setAccessibleName(tr("Cancel search"));
    lvEditor->setAccessibleName(tr("Translation table"));
    pnlWarning->setAccessibleName(tr("Validation result"));

    // Top to bottom as the client area shows them; the banners are no stops
    // of their own (their commands are the View menu's option and
    // Information... with F4).
    btnCancelSearch->setFocusPolicy(Qt::TabFocus);
    setTabOrder(edSearch, btnCancelSearch);
    setTabOrder(btnCancelSearch, lvEditor);
}
