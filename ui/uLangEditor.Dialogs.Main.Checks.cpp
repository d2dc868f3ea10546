// The quality checks in the window: valid rows a check warns of show the
// check's glyph, colour and message (the table's model asks m_entryChecks),
// View > "Show quality warnings only" keeps just those rows, the table's
// context menu offers "Ignore this check here", and the status bar counts
// errors and warnings apart (over the whole file after a refill, for the
// edited row alone after an edit).
#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

void ShowCheckCounts(QLabel *label, qsizetype errors, qsizetype warnings)
{
    label->setText(QCoreApplication::translate("TOBLULangEditorForm", "%n errors", nullptr, int(errors)) +
                   QStringLiteral(", ") +
                   QCoreApplication::translate("TOBLULangEditorForm", "%n warnings", nullptr, int(warnings)));
}

} // namespace

void TOBLULangEditorForm::CreateChecks()
{
    m_tableModel->SetEntryChecks(&m_entryChecks);

    acShowCheckWarnings = new QAction(tr("Show &quality warnings only"), this);
    acShowCheckWarnings->setObjectName(QStringLiteral("acShowCheckWarnings"));
    acShowCheckWarnings->setCheckable(true);
    miView->addAction(acShowCheckWarnings);
    connect(acShowCheckWarnings, &QAction::triggered, this,
            [this] { RunCommand([this] { RefreshTable(); }); });

    // Exempts the focused row from the checks that warn of it (the hint
    // names them); shown only for such a row.
    acIgnoreCheck = new QAction(tr("Ignore this check here"), this);
    acIgnoreCheck->setObjectName(QStringLiteral("acIgnoreCheck"));
    acIgnoreCheck->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    addAction(acIgnoreCheck);
    pmEditor->addAction(acIgnoreCheck);
    connect(acIgnoreCheck, &QAction::triggered, this, [this] { RunCommand([this] { IgnoreChecksHere(); }); });
    connect(pmEditor, &QMenu::aboutToShow, this, [this] {
        const QStringList ids = FocusedRowChecks();
        acIgnoreCheck->setVisible(!ids.isEmpty());
        acIgnoreCheck->setToolTip(ids.join(QStringLiteral(", ")));
    });

    lbCheckCounts = new QLabel(this);
    lbCheckCounts->setObjectName(QStringLiteral("lbCheckCounts"));
    statusBar()->addPermanentWidget(lbCheckCounts);
    // An edit changes one row (an exemption its findings): the counts change
    // by what that row counted before and counts now. The colours of a new
    // colour scheme change no count.
    connect(m_tableModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (roles == QList<int>{Qt::BackgroundRole})
                    return;
                // An edit before the count of a refill, which waits for the
                // table's paint, counts the file now.
                if (!m_checkCounts.Counted()) {
                    UpdateCheckCounts();
                    return;
                }
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    const TLangEditorRowPos pos = m_tableModel->PosFromIndex(topLeft.siblingAtRow(row));
                    if (m_table.IsValidPos(pos))
                        m_checkCounts.Recount(m_table, m_table.Row(pos).Entry, m_entryChecks);
                }
                ShowCheckCounts(lbCheckCounts, m_checkCounts.Errors(), m_checkCounts.Warnings());
            });
}

void TOBLULangEditorForm::UpdateChecks()
{
    m_entryChecks.Reset(m_fileName, m_localization, m_template);
    // The rows were filled anew: the figures of the old ones go.
    m_checkCounts.Clear();
    if (!m_entryChecks.LoadError().isEmpty())
        statusBar()->showMessage(m_entryChecks.LoadError());
    if (acShowCheckWarnings && acShowCheckWarnings->isChecked()) {
        m_table.RemoveRowsIf(
            [this](const TLangEditorTableRow &row) { return m_tableModel->CheckFindings(row).empty(); });
    }
    // Counting runs the checks over every entry of the file: after the table
    // has been painted, not before.
    AfterTablePainted([this] {
        if (!m_checkCounts.Counted())
            UpdateCheckCounts();
    });
}

bool TOBLULangEditorForm::ShowsCheckWarningsOnly() const
{
    return acShowCheckWarnings && acShowCheckWarnings->isChecked();
}

void TOBLULangEditorForm::UpdateCheckCounts()
{
    if (!lbCheckCounts)
        return;
    // Over the whole file, whatever the table shows: its kept entries are
    // every entry of the file. Without them (a load that failed part-way)
    // the documents are read.
    if (m_table.Entries()) {
        m_checkCounts.Count(m_table, m_entryChecks);
        ShowCheckCounts(lbCheckCounts, m_checkCounts.Errors(), m_checkCounts.Warnings());
        return;
    }
    qsizetype errors = 0;
    qsizetype warnings = 0;
    TLangEditorTableHelper::ForEachEntry(m_localization, m_template, [&](const TLangEditorEntryView &entry) {
        if (entry.State == vsValid) {
            if (m_entryChecks.Warns(entry.Section, entry.Key, entry.TranslatedValue, entry.DefaultValue,
                                    entry.State))
                ++warnings;
        } else if (TLangEditorTableHelper::IsWarning(entry.State)) {
            ++warnings;
        } else {
            ++errors;
        }
    });
    ShowCheckCounts(lbCheckCounts, errors, warnings);
}

QStringList TOBLULangEditorForm::FocusedRowChecks() const
{
    QStringList ids;
    const TLangEditorRowPos pos = FocusedRow();
    if (m_table.IsValidPos(pos)) {
        for (const TLangEditorCheckFinding &finding : m_tableModel->CheckFindings(m_table.Row(pos)))
            ids.append(finding.Id);
    }
    return ids;
}

void TOBLULangEditorForm::IgnoreChecksHere()
{
    const QStringList ids = FocusedRowChecks();
    if (ids.isEmpty()) {
        BRKUserDialogs().Beep();
        return;
    }
    const TLangEditorRowPos pos = FocusedRow();
    const TLangEditorTableRow &row = m_table.Row(pos);
    // The exemption is kept in the settings file beside the localization,
    // which a new one does not have yet.
    if (m_fileName.isEmpty()) {
        ShowError(tr("Save the localization first: the checks it ignores are kept in %1 beside it")
                      .arg(TLangEditorCheckConfig::FileName));
        return;
    }
    // A settings file that cannot be written raises; RunCommand says so.
    for (const QString &id : ids)
        m_entryChecks.Ignore(row.Section, row.Key, id);
    m_table.NotifyRowChanged(pos);
    statusBar()->showMessage(
        tr("%1 is no longer checked for %2\\%3").arg(ids.join(QStringLiteral(", ")), row.Section, row.Key));
}
