// What translators expect of an editor around the documented commands: undo
// and redo, the progress line, recent files, noticing outside changes of the
// open file, and the recovery copy. The commands themselves stay as they are;
// they call the Record* and Document* hooks below at the points named in
// the window's header.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditor.Recovery.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorFormats.h"
#include "uLangEditorProgress.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

namespace {

// A recovery copy every two minutes while there are unsaved changes.
constexpr int kRecoveryInterval = 2 * 60 * 1000;
// Programs often write a file in several steps; the question waits until
// the writes have settled.
constexpr int kWatchDelay = 300;

} // namespace

void TOBLULangEditorForm::CreateComforts()
{
    // Undo and redo: the first items of the Edit menu.
    m_undoStack = new QUndoStack(this);
    acUndo = m_undoStack->createUndoAction(this, tr("&Undo"));
    acUndo->setObjectName(QStringLiteral("acUndo"));
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    acRedo = m_undoStack->createRedoAction(this, tr("&Redo"));
    acRedo->setObjectName(QStringLiteral("acRedo"));
    acRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The items name the step they undo or redo ("Undo Import"). Qt puts the
    // step's name after the prefix; the translator decides where it goes
    // ("Rückgängig: Import"), as the word order differs between languages.
    connect(m_undoStack, &QUndoStack::undoTextChanged, acUndo, [this](const QString &step) {
        acUndo->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(step));
    });
    connect(m_undoStack, &QUndoStack::redoTextChanged, acRedo, [this](const QString &step) {
        acRedo->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(step));
    });
    addActions({acUndo, acRedo});
    QAction *firstEditItem = miEdit->actions().value(0);
    miEdit->insertAction(firstEditItem, acUndo);
    miEdit->insertAction(firstEditItem, acRedo);
    miEdit->insertSeparator(firstEditItem);
    // An undo or redo leaves the document as it was at that point of the
    // history; it is unsaved exactly when that point is not the saved one.
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this] {
        if (!m_undoStack)
            return;
        if (m_modified != !m_undoStack->isClean())
            SetModified(!m_undoStack->isClean());
        UpdateInfoBanner();
        UpdateActions();
    });

    // Recent files: under Open.
    miOpenRecent = new QMenu(tr("Open &recent"), this);
    miOpenRecent->setObjectName(QStringLiteral("miOpenRecent"));
    const QList<QAction *> fileItems = miFile->actions();
    const qsizetype openAt = fileItems.indexOf(acOpen);
    miFile->insertMenu(fileItems.value(openAt + 1), miOpenRecent);
    UpdateRecentMenu();

    // Progress: the line below the banner.
    lbProgress = new QLabel(pnlWarning);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setContentsMargins(4 + 21, 0, 4, 0);
    if (auto *layout = qobject_cast<QBoxLayout *>(pnlWarning->layout()))
        layout->insertWidget(layout->indexOf(lbValidationWarning) + 1, lbProgress);

    // Macros, separators and line breaks coloured in the value columns.
    for (int column : {1, 2})
        lvEditor->setItemDelegateForColumn(column, new TLangEditorHighlightDelegate(lvEditor));

    m_watcher = new QFileSystemWatcher(this);
    m_watchDelay = new QTimer(this);
    m_watchDelay->setSingleShot(true);
    m_watchDelay->setInterval(kWatchDelay);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watchDelay, qOverload<>(&QTimer::start));
    connect(m_watchDelay, &QTimer::timeout, this, [this] { RunCommand([this] { CheckOutsideChange(); }); });

    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setInterval(kRecoveryInterval);
    connect(m_recoveryTimer, &QTimer::timeout, this, [this] { RunCommand([this] { WriteRecoveryCopy(); }); });
    m_recoveryTimer->start();
}

// --- Undo -----------------------------------------------------------------------------

void TOBLULangEditorForm::RecordValueChange(TLangEditorRowPos pos, const QString &value)
{
    if (!m_table.IsValidPos(pos))
        return;
    const TLangEditorTableRow &row = m_table.Row(pos);
    const bool existed = m_localization.ExistsKey(row.Section, row.Key);
    const QString oldValue = m_localization.ReadString(row.Section, row.Key, QString());
    // Applying an editor without a change is no step of its own.
    if (existed && oldValue == value)
        return;
    m_undoStack->push(new TLangEditorValueCommand(*this, row.Section, row.Key, existed, oldValue, value));
}

void TOBLULangEditorForm::RecordDeleteKey(TLangEditorRowPos pos)
{
    if (!m_table.IsValidPos(pos))
        return;
    const TLangEditorTableRow &row = m_table.Row(pos);
    if (!m_localization.ExistsKey(row.Section, row.Key))
        return;
    m_undoStack->push(new TLangEditorDeleteKeyCommand(
        *this, row.Section, row.Key, m_localization.ReadString(row.Section, row.Key, QString())));
}

void TOBLULangEditorForm::DocumentLoaded()
{
    // Clearing a history that held steps moves its index, and the index
    // handler would take the now clean history for a saved document.
    const bool modified = m_modified;
    m_toReview.clear();
    m_undoStack->clear();
    // A file the migration changed is unsaved from the start: no undo may
    // take it back to a "saved" state.
    if (modified) {
        m_undoStack->resetClean();
        SetModified(true);
    }
    m_historyFileName = m_fileName;
    m_recentFiles.Add(m_fileName);
    UpdateRecentMenu();
    WatchFile();
    FeedMemory();
}

void TOBLULangEditorForm::DocumentCleared()
{
    m_toReview.clear();
    m_undoStack->clear();
    m_historyFileName.clear();
    WatchFile();
}

void TOBLULangEditorForm::DocumentSaved()
{
    // Saving under another name (Save as) starts a new history; a save under
    // the same name only marks the saved point.
    if (m_fileName != m_historyFileName) {
        m_undoStack->clear();
        m_historyFileName = m_fileName;
    }
    m_undoStack->setClean();
    if (m_recoveryWritten) {
        TLangEditorRecovery::Remove();
        m_recoveryWritten = false;
    }
    m_recentFiles.Add(m_fileName);
    UpdateRecentMenu();
    WatchFile();
    FeedMemory();
}

// --- Progress ----------------------------------------------------------------------------

void TOBLULangEditorForm::UpdateProgress()
{
    if (!lbProgress)
        return;
    // Counted once per fill from the documents and kept current per edit by
    // the table, whatever a search or the invalid-only view shows.
    const TLangEditorProgress progress = m_table.Progress();
    lbProgress->setText(ProgressText(progress, locale()));
    lbProgress->setVisible(progress.Total > 0);
}

// --- Recent files ------------------------------------------------------------------------

void TOBLULangEditorForm::UpdateRecentMenu()
{
    if (!miOpenRecent)
        return;
    miOpenRecent->clear();
    const QStringList &items = m_recentFiles.Items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString fileName = items[i];
        // Access keys 1..9 and 0 for the tenth.
        const QString caption =
            QStringLiteral("&%1 %2")
                .arg((i + 1) % 10)
                .arg(QDir::toNativeSeparators(fileName).replace(QStringLiteral("&"), QStringLiteral("&&")));
        QAction *item = miOpenRecent->addAction(caption);
        item->setData(fileName);
        connect(item, &QAction::triggered, this,
                [this, fileName] { RunCommand([this, fileName] { OpenRecentFile(fileName); }); });
    }
    miOpenRecent->setEnabled(!items.isEmpty());
}

void TOBLULangEditorForm::OpenRecentFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        m_recentFiles.Remove(fileName);
        UpdateRecentMenu();
        BRKUserDialogs().MessageBox(
            this, windowTitle(),
            tr("The file \"%1\" no longer exists. It has been removed from the list of recent files.")
                .arg(QDir::toNativeSeparators(fileName)),
            QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (!QuerySaveChanges())
        return;
    OpenDocument(fileName);
}

// --- Outside changes ---------------------------------------------------------------------

void TOBLULangEditorForm::WatchFile()
{
    if (!m_watcher)
        return;
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    const QFileInfo info(m_fileName);
    m_diskTime = m_fileName.isEmpty() ? QDateTime() : info.lastModified();
    m_diskSize = m_fileName.isEmpty() ? -1 : info.size();
    // A save replaces the file by a new one, which the watcher has to be
    // given again.
    if (!m_fileName.isEmpty() && info.isFile())
        m_watcher->addPath(m_fileName);
}

void TOBLULangEditorForm::CheckOutsideChange()
{
    if (m_fileName.isEmpty() || m_askingOutsideChange)
        return;
    const QFileInfo info(m_fileName);
    const bool exists = info.isFile();
    // The editor's own saves leave the file as it was recorded after them.
    if (exists && info.lastModified() == m_diskTime && info.size() == m_diskSize) {
        if (!m_watcher->files().contains(m_fileName))
            m_watcher->addPath(m_fileName);
        return;
    }
    // The question says whether unsaved changes are lost: a value still in
    // its cell editor is one of them.
    ApplyOpenEditor();
    m_askingOutsideChange = true;
    const QString shown = QDir::toNativeSeparators(m_fileName);
    if (!exists) {
        // Nothing to reload: the editor's version is the only one left.
        m_diskTime = QDateTime();
        m_diskSize = -1;
        BRKUserDialogs().MessageBox(
            this, windowTitle(),
            tr("The file \"%1\" has been deleted or moved by another program. The editor keeps "
               "its version; Save writes it again.")
                .arg(shown),
            QMessageBox::Warning, QMessageBox::Ok);
        m_askingOutsideChange = false;
        SetModified(true);
        m_undoStack->resetClean();
        return;
    }
    m_diskTime = info.lastModified();
    m_diskSize = info.size();
    const QString lost = m_modified ? tr(" Your unsaved changes will be lost.") : QString();
    const auto answer = BRKUserDialogs().MessageBox(
        this, windowTitle(),
        tr("The file \"%1\" has been changed by another program.\n\nDo you want to reload it?%2\n\n"
           "No keeps the editor's version; saving it then overwrites the other program's changes.")
            .arg(shown, lost),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    m_askingOutsideChange = false;
    if (!m_watcher->files().contains(m_fileName))
        m_watcher->addPath(m_fileName);
    if (answer == QMessageBox::Yes) {
        LoadDocument(m_fileName, m_format);
        return;
    }
    // The editor's version now differs from the file: it is unsaved, and no
    // undo can make it the saved one again.
    SetModified(true);
    m_undoStack->resetClean();
}

// --- Recovery ----------------------------------------------------------------------------

void TOBLULangEditorForm::WriteRecoveryCopy()
{
    if (!m_modified) {
        RemoveOwnRecoveryCopy();
        return;
    }
    TLangEditorRecovery::TInfo info{m_fileName, m_templateName, QDateTime::currentDateTime()};
    if (m_partialRead.WouldWriteOver(m_fileName)) {
        info.PartialLine = m_partialRead.Line;
        info.PartialColumn = m_partialRead.Column;
    }
    TLangEditorRecovery::Write(m_localization, info);
    m_recoveryWritten = true;
}

void TOBLULangEditorForm::RemoveOwnRecoveryCopy()
{
    if (!m_recoveryWritten)
        return;
    TLangEditorRecovery::Remove();
    m_recoveryWritten = false;
}

void TOBLULangEditorForm::CloseComforts()
{
    RemoveOwnRecoveryCopy();
    delete std::exchange(m_undoStack, nullptr);
}

bool TOBLULangEditorForm::OfferRecovery()
{
    if (!TLangEditorRecovery::Exists())
        return false;
    TLangIniFile copy;
    TLangEditorRecovery::TInfo info;
    if (!TLangEditorRecovery::Read(copy, info))
        return false;
    const QString name = info.FileName.isEmpty()
                             ? tr("a new localization")
                             : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(info.FileName));
    const auto answer = BRKUserDialogs().MessageBox(
        this, windowTitle(),
        tr("The editor did not end normally last time. A recovery copy of %1 with unsaved changes "
           "was kept (%2).\n\nDo you want to restore it?")
            .arg(name, QLocale(QLocale::English).toString(info.Saved, QLocale::ShortFormat)),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        TLangEditorRecovery::Remove();
        return false;
    }
    // The template the copy was made against, or one the user picks.
    const bool templateThere = !info.TemplateName.isEmpty() &&
                               QFileInfo(TLangTemplateRepository::TemplatePath(info.TemplateName)).isFile();
    if (!(templateThere && SetTemplate(info.TemplateName)) && !SelectTemplate(info.FileName))
        return true;
    m_localization.Clear();
    m_table.Clear();
    TLangEditorDocumentSnapshot::Take(copy).Restore(m_localization);
    m_localization.SetModified(false);
    m_fileName = info.FileName;
    if (const TLocalizationFormat *format = TLocalizationFormats::GetFormat(m_fileName))
        m_format = format;
    // A copy of a file read only in part stays read-only against that file.
    m_partialRead = {};
    if (info.PartialLine > 0 && !info.FileName.isEmpty()) {
        m_partialRead.FileName = info.FileName;
        m_partialRead.Line = info.PartialLine;
        m_partialRead.Column = info.PartialColumn;
    }
    SetModified(true);
    RefreshTable();
    UpdateCaption();
    DocumentLoaded();
    // The copy stays this window's until the next save or a clean exit: a
    // second crash must not take the restored work with it.
    m_recoveryWritten = true;
    return true;
}
