// Builds the main window: the actions with their captions and shortcuts, the
// menus, the layout of the client area, and the wiring of the actions to
// their commands. Only the commands of this window are connected here; the
// units that provide the other commands connect to their actions.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.TableColumns.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates an action owned by `owner`, which deletes it with itself. The object name is set next to
// the caption, so code that looks an action up by name does not depend on the translated text.
// Without a shortcut argument the key sequence is empty and setShortcut is not called.
QAction *NewAction(QObject *owner, const char *name, const QString &caption,
                   const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// A menu item that stands for an action but has a shortcut of its own: it
// shows the action's caption, follows its enabled state and executes it.
QAction *MenuItemFor(QAction *action, const char *name, const QKeySequence &shortcut)
{
    // The item gets the same parent as the action, so both live equally long. Caption and enabled
    // state are copied once here, because the changed signal reports later changes only; the
    // connection below then keeps them in step.
    auto *item = new QAction(action->text(), action->parent());
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    item->setEnabled(action->isEnabled());
    // The item is the context object of this connection, so the connection ends with the item and
    // the lambda never runs on a deleted one. The shortcut is left out of the copy on purpose: it
    // is the one thing in which item and action differ.
    QObject::connect(action, &QAction::changed, item, [action, item] {
        item->setText(action->text());
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    });
    // Triggering goes through the action itself, so whatever is connected to the action serves the
    // item too. That is why ConnectCommands connects acDeleteKey but not miDeleteKey.
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
}

} // namespace

// Has to run before CreateMenus and ConnectCommands, which use the pointers set here. Each object
// name repeats the member's name; keep the two equal when renaming.
void TOBLULangEditorForm::CreateActions()
{
    acNew = NewAction(this, "acNew", tr("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    acOpen = NewAction(this, "acOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    acSave = NewAction(this, "acSave", tr("&Save..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    acSaveAs = NewAction(this, "acSaveAs", tr("Save as..."));
    // The desktop's usual key works beside the window's own; the menu shows
    // the first one.
    acSaveAs->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    acEditInfo = NewAction(this, "acEditInfo", tr("Information..."), QKeySequence(Qt::Key_F4));
    acAbout = NewAction(this, "acAbout", tr("&About"), QKeySequence(Qt::Key_F1));
    acCopyOriginal = NewAction(this, "acCopyOriginal", tr("Copy Original to Translated"),
                               QKeySequence(Qt::ALT | Qt::Key_Right));
    acSearch = NewAction(this, "acSearch", tr("&Start search"), QKeySequence(Qt::CTRL | Qt::Key_F));
    acJumpToPrevError = NewAction(this, "acJumpToPrevError", tr("Jump to &previous error"),
                                  QKeySequence(Qt::ALT | Qt::Key_Up));
    // The data is the direction of the jump, -1 for back and 1 for forward. ConnectCommands reads
    // it with toInt() and hands it to acJumpToErrorExecute, so one handler serves both actions.
    // Without the data toInt() would give 0.
    acJumpToPrevError->setData(-1);
    acJumpToNextError =
        NewAction(this, "acJumpToNextError", tr("Jump to &next error"), QKeySequence(Qt::ALT | Qt::Key_Down));
    acJumpToNextError->setData(1);
    acDeleteKey = NewAction(this, "acDeleteKey", tr("Delete key"));
    // Starts disabled, as no row is focused yet. miDeleteKey, made further down, copies this state
    // and follows it from then on.
    acDeleteKey->setEnabled(false);
    acShowInvalidOnly = NewAction(this, "acShowInvalidOnly", tr("Show invalid values only"));
    acShowInvalidOnly->setCheckable(true);
    acExportToTextFile = NewAction(this, "acExportToTextFile", tr("Export errors to text file..."));
    acImportFromTextFile =
        NewAction(this, "acImportFromTextFile", tr("Import translated values from text file..."));

    // Window-wide shortcuts need the actions on the window itself.
    addActions({acNew, acOpen, acSave, acSaveAs, acEditInfo, acAbout, acCopyOriginal, acSearch,
                acJumpToPrevError, acJumpToNextError, acDeleteKey, acShowInvalidOnly, acExportToTextFile,
                acImportFromTextFile});

    miSelectTemplate = NewAction(this, "miSelectTemplate", tr("Select template..."));
    miExit = NewAction(this, "miExit", tr("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // miExit is made after the list above was added to the window, so it is added by itself to
    // make Ctrl+Q work window-wide.
    addAction(miExit);
    miImportFromTextFile =
        MenuItemFor(acImportFromTextFile, "miImportFromTextFile", QKeySequence(Qt::ALT | Qt::Key_I));
    miExportToTextFile =
        MenuItemFor(acExportToTextFile, "miExportToTextFile", QKeySequence(Qt::ALT | Qt::Key_E));
    // Not added to the window, unlike miExit. Its place is the Tools menu, which starts hidden,
    // and Qt does not serve a shortcut through a hidden menu, so Alt+F works only once that menu
    // is shown.
    miImportTranslatedValues =
        NewAction(this, "miImportTranslatedValues", tr("Import translated values from file..."),
                  QKeySequence(Qt::ALT | Qt::Key_F));

    // The table's context menu; its shortcuts work while the table has the focus.
    miEditKey = NewAction(this, "miEditKey", tr("Edit"));
    miEditKey->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    miEditInBox = NewAction(this, "miEditInBox", tr("Edit in Box..."));
    miEditInBox->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    miDeleteKey = MenuItemFor(acDeleteKey, "miDeleteKey", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // With the default window-wide context, Return and Ctrl+Delete would be taken from the search
    // box as well. The narrower context works only for a widget that holds the actions, which is
    // why CreateMenus adds these three to lvEditor.
    for (QAction *item : {miEditKey, miEditInBox, miDeleteKey})
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// Needs the actions from CreateActions and the table from CreateLayout, since lvEditor is used at
// the end. CreateComforts and CreateAssistance later insert their items relative to acOpen,
// acJumpToPrevError and the first Edit item, so removing one of those from its menu moves the
// inserted items too.
void TOBLULangEditorForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    miFile = bar->addMenu(tr("&File"));
    miFile->addAction(acNew);
    miFile->addSeparator();
    miFile->addAction(acOpen);
    miFile->addAction(acSave);
    miFile->addAction(acSaveAs);
    miFile->addSeparator();
    miFile->addAction(miSelectTemplate);
    miFile->addSeparator();
    miFile->addAction(miExit);

    miEdit = bar->addMenu(tr("&Edit"));
    miEdit->addAction(acEditInfo);
    miEdit->addSeparator();
    miEdit->addAction(acCopyOriginal);
    miEdit->addAction(acJumpToPrevError);
    miEdit->addAction(acJumpToNextError);
    miEdit->addAction(acDeleteKey);
    miEdit->addSeparator();
    miEdit->addAction(miImportFromTextFile);
    miEdit->addAction(miExportToTextFile);
    miEdit->addSeparator();
    miEdit->addAction(acSearch);

    miView = bar->addMenu(tr("&View"));
    miView->addAction(acShowInvalidOnly);

    // Shown by Ctrl+L in the search box, for the rest of the run.
    miTools = bar->addMenu(tr("Tools"));
    miTools->addAction(miImportTranslatedValues);
    // Hiding the menu's own action removes the whole entry from the menu bar; the item inside
    // keeps its state.
    miTools->menuAction()->setVisible(false);

    miHelp = bar->addMenu(tr("?"));
    miHelp->addAction(acAbout);

    pmEditor = new QMenu(this);
    pmEditor->setObjectName(QStringLiteral("pmEditor"));
    pmEditor->addAction(miEditKey);
    pmEditor->setDefaultAction(miEditKey);
    pmEditor->addAction(miEditInBox);
    pmEditor->addAction(miDeleteKey);
    // Being in pmEditor alone would not give the shortcuts a widget to work in. The view holds the
    // same three actions, so the keys work without the menu ever being opened.
    lvEditor->addActions({miEditKey, miEditInBox, miDeleteKey});
    // With this policy the view opens no menu itself but emits customContextMenuRequested, which
    // ConnectCommands answers by showing pmEditor.
    lvEditor->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Builds the client area from top to bottom: search panel, table, warning panel, information line.
// The order of the addWidget calls is the order on screen. m_tableModel must exist before this
// runs, and all panels except the table start hidden.
void TOBLULangEditorForm::CreateLayout()
{
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    pnlSearch = new QWidget(pnlMain);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto *searchLayout = new QHBoxLayout(pnlSearch);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    edSearch = new QLineEdit(pnlSearch);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setFixedWidth(373);
    lbSearchResult = new QLabel(pnlSearch);
    lbSearchResult->setObjectName(QStringLiteral("lbSearchResult"));
    // A copy of the label's font is changed and set back, so size and family stay those of the
    // desktop.
    QFont bold = lbSearchResult->font();
    bold.setBold(true);
    lbSearchResult->setFont(bold);
    btnCancelSearch = new QToolButton(pnlSearch);
    btnCancelSearch->setObjectName(QStringLiteral("btnCancelSearch"));
    btnCancelSearch->setIcon(CancelSearchImage());
    btnCancelSearch->setAutoRaise(true);
    searchLayout->addWidget(edSearch);
    // The stretch of 1 gives the label all the width the fixed search box and the button leave,
    // which keeps the button at the right edge even when the label is empty.
    searchLayout->addWidget(lbSearchResult, 1);
    searchLayout->addWidget(btnCancelSearch);
    pnlSearch->hide();
    mainLayout->addWidget(pnlSearch);

    lvEditor = new TLangEditorTreeView(pnlMain);
    lvEditor->setObjectName(QStringLiteral("lvEditor"));
    lvEditor->setModel(m_tableModel);
    m_columnFit = new TLangEditorColumnFit(lvEditor->header());
    // Only the table has a stretch factor, so it takes the height that is left and gives some back
    // when a panel below it appears.
    mainLayout->addWidget(lvEditor, 1);

    pnlWarning = new QWidget(pnlMain);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    auto *warningLayout = new QVBoxLayout(pnlWarning);
    warningLayout->setContentsMargins(0, 2, 0, 2);
    warningLayout->setSpacing(0);
    lbValidationWarning = new TBRKValidationLabel(pnlWarning);
    lbValidationWarning->setObjectName(QStringLiteral("lbValidationWarning"));
    lbValidationWarningHint = new QLabel(
        tr("Move mouse cursor to error glyph to see more information about the error"), pnlWarning);
    lbValidationWarningHint->setObjectName(QStringLiteral("lbValidationWarningHint"));
    // Disabled only to draw the hint in the greyed text colour; the label has no function that
    // this would switch off.
    lbValidationWarningHint->setEnabled(false);
    // The left margin is 4 + 21 = 25 pixels. CreateComforts gives the progress line in the same
    // panel the same sum, so change both together or the two lines no longer align.
    lbValidationWarningHint->setContentsMargins(4 + 21, 0, 4, 2);
    warningLayout->addWidget(lbValidationWarning);
    warningLayout->addWidget(lbValidationWarningHint);
    pnlWarning->hide();
    mainLayout->addWidget(pnlWarning);

    // Always the lowest element of the window.
    vlLangInformation = new TBRKValidationLabel(pnlMain);
    vlLangInformation->setObjectName(QStringLiteral("vlLangInformation"));
    vlLangInformation->SetCaption(tr("Information about the localization is not completely defined"));
    vlLangInformation->SetLink(true);
    vlLangInformation->hide();
    mainLayout->addWidget(vlLangInformation);

    setCentralWidget(pnlMain);
}

// Needs the actions, the table, its model and both validation labels, so it runs after
// CreateActions and CreateLayout. Handlers of the form go through RunCommand, while actions
// triggered by other signals are wrapped once already by their own connection.
void TOBLULangEditorForm::ConnectCommands()
{
    // Takes a pointer to a member function without parameters and calls it inside RunCommand. The
    // checked flag that triggered carries is dropped; a handler of a checkable action has to ask
    // the action, which is already switched when the signal arrives.
    auto command = [this](QAction *action, void (TOBLULangEditorForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    command(acNew, &TOBLULangEditorForm::acNewExecute);
    command(acOpen, &TOBLULangEditorForm::acOpenExecute);
    command(acSave, &TOBLULangEditorForm::acSaveExecute);
    command(acSaveAs, &TOBLULangEditorForm::acSaveAsExecute);
    command(miSelectTemplate, &TOBLULangEditorForm::miSelectTemplateClick);
    command(acEditInfo, &TOBLULangEditorForm::acEditInfoExecute);
    command(acAbout, &TOBLULangEditorForm::acAboutExecute);
    command(acCopyOriginal, &TOBLULangEditorForm::acCopyOriginalExecute);
    command(acDeleteKey, &TOBLULangEditorForm::acDeleteKeyExecute);
    command(acShowInvalidOnly, &TOBLULangEditorForm::acShowInvalidOnlyExecute);
    command(miEditKey, &TOBLULangEditorForm::miEditKeyClick);
    command(miEditInBox, &TOBLULangEditorForm::miEditInBoxClick);
    // jump is captured by value, so each connection keeps its own action and reads the direction
    // from it at the time of the click.
    for (QAction *jump : {acJumpToPrevError, acJumpToNextError}) {
        connect(jump, &QAction::triggered, this,
                [this, jump] { RunCommand([this, jump] { acJumpToErrorExecute(jump->data().toInt()); }); });
    }
    connect(miExit, &QAction::triggered, this, &QWidget::close);

    connect(lvEditor, &TLangEditorTreeView::FocusedRowChanged, this,
            [this] { RunCommand([this] { lvEditorFocusedRowChanged(); }); });
    connect(lvEditor, &TLangEditorTreeView::FilesDropped, this,
            [this](const QStringList &files) { RunCommand([this, files] { dtDropDrop(files); }); });
    // Editing requested by the view takes the path of the menu item and so reaches miEditKeyClick
    // through RunCommand. Connecting the handler here as well would run it twice.
    connect(lvEditor, &TLangEditorTreeView::EditRequested, miEditKey, &QAction::trigger);
    connect(lvEditor, &TLangEditorTreeView::RefreshRequested, this,
            [this] { RunCommand([this] { RefreshTable(); }); });
    // A text applied in a cell ends in SetTranslatedValue, just like a suggestion taken without an
    // open editor. Position and text are copied into the inner lambda.
    connect(m_tableModel, &TLangEditorTableModel::EditApplied, this,
            [this](TLangEditorRowPos pos, const QString &text) {
                RunCommand([=, this] { SetTranslatedValue(pos, text); });
            });
    // A click with no focused row leaves out the two edit items. miDeleteKey is not touched here
    // because it follows acDeleteKey. The position arrives in viewport coordinates, so it is
    // mapped from the viewport and not from the view, whose header would shift the menu.
    connect(lvEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const bool hasRow = FocusedRow().IsValid();
        miEditKey->setVisible(hasRow);
        miEditInBox->setVisible(hasRow);
        pmEditor->popup(lvEditor->viewport()->mapToGlobal(pos));
    });
    connect(lbValidationWarning, &TBRKValidationLabel::Clicked, this,
            [this] { RunCommand([this] { lbValidationWarningClick(); }); });
    connect(vlLangInformation, &TBRKValidationLabel::Clicked, acEditInfo, &QAction::trigger);
    ConnectSearch();
}
