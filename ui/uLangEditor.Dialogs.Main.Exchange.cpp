// The main window's exchange with translators: the export of the entries still
// to be translated, the merge of a translated text or CSV file, and the Tools
// menu's import of name=value files. The widget-free work is done by the
// exchange helpers of uLangEditorCore; this file runs the dialogs, marks the
// document and refreshes the table.
//
// It also makes the menu-item shortcuts Alt+E and Alt+F work. Both are access
// keys of the menu bar as well ("&Edit", "&File"). Qt treats a key that is
// both a shortcut and a menu access key as ambiguous: depending on the press,
// the menu opens or nothing happens, and the command never runs. Users of the
// editor know these keys as the commands' keys, so the menu item wins while it
// can be chosen: enabled, visible and in a menu that is shown in the menu bar
// (the Tools menu only once Ctrl+L has revealed it). Otherwise the key opens
// its menu as usual.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.ExchangeFiles.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>

namespace {

// True while a menu item can be chosen from the menu bar.
bool IsReachable(const QAction *item)
{
    if (!item->isEnabled() || !item->isVisible())
        return false;
    for (const QObject *owner : item->associatedObjects()) {
        if (const auto *menu = qobject_cast<const QMenu *>(owner)) {
            const QAction *menuAction = menu->menuAction();
            if (menuAction->isVisible() && menuAction->isEnabled())
                return true;
        }
    }
    return false;
}

// Gives the listed menu items' shortcuts precedence over the menu bar's access
// keys in one window. It watches the key events of the application, because a
// widget of the window with the focus would otherwise see the key press first:
// a line edit, for one, takes Alt+E for typing an "e". Only events addressed to
// a widget of this window count; popup menus and dialogs are windows of their
// own and keep their keys. The ShortcutOverride is accepted, so that Qt's
// shortcut map does not see the key, and the key press that follows runs the
// item before any widget gets it.
class TMenuItemShortcuts : public QObject {
public:
    explicit TMenuItemShortcuts(QWidget *window) : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }

    void Add(QAction *item) { m_items.append(item); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QAction *item = Match(*key);
        if (!item)
            return false;
        if (type == QEvent::ShortcutOverride) {
            key->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            item->trigger();
        key->accept();
        return true;
    }

private:
    QAction *Match(const QKeyEvent &key) const
    {
        const QKeySequence pressed(key.keyCombination());
        for (QAction *item : m_items) {
            if (item->shortcut() == pressed && IsReachable(item))
                return item;
        }
        return nullptr;
    }

    QWidget *m_window;
    QList<QAction *> m_items;
};

} // namespace

void TOBLULangEditorForm::ConnectExchangeCommands()
{
    auto command = [this](QAction *action, void (TOBLULangEditorForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    command(acExportToTextFile, &TOBLULangEditorForm::acExportToTextFileExecute);
    command(acImportFromTextFile, &TOBLULangEditorForm::acImportFromTextFileExecute);
    command(miImportTranslatedValues, &TOBLULangEditorForm::miImportValuesFromFileClick);

    auto *shortcuts = new TMenuItemShortcuts(this);
    shortcuts->Add(miExportToTextFile);       // Alt+E, also the access key of "&Edit"
    shortcuts->Add(miImportTranslatedValues); // Alt+F, also the access key of "&File"
}

qsizetype TOBLULangEditorForm::ExportErrors(const QString &fileName, const TLocalizationFormat *format)
{
    // The table's rows, so that a search or the invalid-only view in effect
    // limits the export to what the user sees; a value still in its editor
    // is part of them.
    ApplyOpenEditor();
    return ::ExportErrors(m_table, fileName, format);
}

void TOBLULangEditorForm::acExportToTextFileExecute()
{
    const QString filter = ExportFilesFilter();
    if (!RunFileDialog(true, filter, m_lastPathImport))
        return;
    // The name's extension says what is written; a name without one of the
    // listed extensions gets the selected entry's (the rule gives the same
    // name when the dialog applied it already). Of the selected entry only an
    // XLIFF entry's choice of rows counts; an XLIFF name chosen under a text
    // entry gets the rows the text export writes.
    m_fileDialogFileName = SaveNameForFilter(m_fileDialogFileName, filter, m_fileDialogFilterIndex);
    const TExchangeFileKind kind = ExchangeFileKindOfName(m_fileDialogFileName);
    if (kind == TExchangeFileKind::Xliff) {
        ApplyOpenEditor();
        const bool xliffEntry = m_fileDialogFilterIndex >= kXliffFilterIndex;
        TXliffExportInfo info = XliffExportInfo(m_fileName, m_localization, m_template);
        if (xliffEntry)
            info.Version = XliffVersionForFilterIndex(m_fileDialogFilterIndex);
        ReportExport(m_fileDialogFileName,
                     ::ExportXliff(m_table,
                                   xliffEntry ? XliffSelectionForFilterIndex(m_fileDialogFilterIndex)
                                              : TXliffSelection::EntriesToTranslate,
                                   info, m_fileDialogFileName));
        return;
    }
    const TLocalizationFormat *format = TextFormatOfKind(kind);
    ReportExport(m_fileDialogFileName,
                 ExportErrors(m_fileDialogFileName,
                              format ? format : TextFormatForFilterIndex(m_fileDialogFilterIndex)));
}

void TOBLULangEditorForm::acImportFromTextFileExecute()
{
    // The imported values go over what the user typed last, not under it.
    ApplyOpenEditor();
    if (!RunFileDialog(false, ImportFilesFilter(), m_lastPathImport))
        return;
    // A file that cannot be opened (or, for XLIFF, read) raises before
    // anything is merged; the document then stays as it was and is not marked
    // modified.
    // The file is read as its name (or, without a known extension, its
    // content) says, whichever entry of the type list was selected.
    TLangEditorUndoStep undoStep(*this, tr("Import"));
    QStringList refused;
    const TExchangeFileKind kind = ExchangeFileKindToRead(m_fileDialogFileName);
    const qsizetype entries =
        kind == TExchangeFileKind::Xliff
            ? ImportXliff(m_localization, m_template, m_fileDialogFileName).Imported
            : ImportFromTextFile(m_localization, m_fileDialogFileName, TextFormatOfKind(kind), &refused);
    FinishImport(undoStep, m_fileDialogFileName, entries, refused);
}

void TOBLULangEditorForm::miImportValuesFromFileClick()
{
    // The imported values go over what the user typed last, not under it.
    ApplyOpenEditor();
    TBRKFileDialogParams params;
    params.Filter = tr("Text Files (*.txt;)") + QStringLiteral("|*.txt;");
    params.FileName = m_textFileDialogFileName;
    if (!BRKUserDialogs().OpenFileName(this, params))
        return;
    m_textFileDialogFileName = params.FileName;
    // Raises, with nothing written, when the file cannot be opened.
    TLangEditorUndoStep undoStep(*this, tr("Import"));
    QStringList refused;
    const qsizetype entries = ImportTranslatedValuesFromFile(m_localization, params.FileName, &refused);
    FinishImport(undoStep, params.FileName, entries, refused);
}

void TOBLULangEditorForm::ReportExport(const QString &fileName, qsizetype entries)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    statusBar()->showMessage(entries == 0 ? tr("No entry to export: \"%1\" was not written").arg(shown)
                                          : tr("%1 entries written to \"%2\"").arg(entries).arg(shown));
}

void TOBLULangEditorForm::FinishImport(TLangEditorUndoStep &undoStep, const QString &fileName,
                                       qsizetype entries, const QStringList &refused)
{
    SetModified(true);
    RefreshTable();
    undoStep.Commit();
    statusBar()->showMessage(
        tr("%1 entries read from \"%2\"").arg(entries).arg(QDir::toNativeSeparators(fileName)));
    if (refused.isEmpty())
        return;
    BRKUserDialogs().MessageBox(this, windowTitle(),
                                tr("Not everything in \"%1\" could be imported.").arg(fileName) +
                                    QStringLiteral("\n\n") + RefusedEntriesText(refused),
                                QMessageBox::Warning, QMessageBox::Ok);
}
