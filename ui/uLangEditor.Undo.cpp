// Undo commands of the main window. The rows of the table are found again by
// section and key rather than kept by position: a refill (search, F5, the
// invalid-only view) renumbers every row between the change and its undo.

#include "uLangEditor.Undo.h"

#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Table.h"

#include <QCoreApplication>
#include <QUndoStack>

// Takes back and repeats edits of the localization in three sizes: one value, one deleted key, or
// the whole document as a pair of snapshots. Each command skips its first redo and from then on
// changes the form's document and table together. The value and delete commands look their row up
// with FindTableRow, which compares section and key exactly and gives a default position when no
// row matches. A TLangEditorUndoStep has to be created before the change it covers and committed
// after it.
TLangEditorRowPos FindTableRow(const TLangEditorTable &table, const QString &section, const QString &key)
{
    for (qsizetype g = 0; g < table.GroupCount(); ++g) {
        const TLangEditorTableGroup &group = table.Group(g);
        if (group.Name != section)
            continue;
        // A group with the right name but without the key does not end the search, so a later
        // group of the same name is still looked at.
        for (size_t r = 0; r < group.Rows.size(); ++r) {
            if (group.Rows[r].Key == key)
                return {g, qsizetype(r)};
        }
    }
    return {};
}

// --- Snapshots --------------------------------------------------------------------

TLangEditorDocumentSnapshot TLangEditorDocumentSnapshot::Take(TBRKIniFile &doc)
{
    TLangEditorDocumentSnapshot snapshot;
    TBRKIniFileSections &sections = doc.Sections();
    // The sections go into a list in document order, so Restore can rebuild that order, and two
    // snapshots that differ only in order compare unequal.
    snapshot.m_sections.reserve(size_t(sections.Count()));
    for (qsizetype i = 0; i < sections.Count(); ++i) {
        const TBRKIniFileSection &section = *sections.Items(i);
        QStringList lines;
        section.AssignTo(lines);
        snapshot.m_sections.emplace_back(section.Name(), std::move(lines));
    }
    return snapshot;
}

void TLangEditorDocumentSnapshot::Restore(TBRKIniFile &doc) const
{
    doc.BeginUpdate();
    // Clearing first is what drops sections added since the snapshot, as the loop only puts back
    // those it holds.
    doc.Clear();
    for (const auto &[name, lines] : m_sections) {
        TBRKIniFileSection *section = doc.GetSection(name, true);
        section->AddStrings(lines);
    }
    doc.EndUpdate();
}

// --- One value ----------------------------------------------------------------------

TLangEditorValueCommand::TLangEditorValueCommand(TOBLULangEditorForm &form, const QString &section,
                                                 const QString &key, bool existed, const QString &oldValue,
                                                 const QString &newValue)
    : m_form(form), m_section(section), m_key(key), m_existed(existed), m_oldValue(oldValue),
      m_newValue(newValue)
{
    setText(QCoreApplication::translate("TLangEditorValueCommand", "Edit \"%1\"").arg(key));
}

void TLangEditorValueCommand::undo()
{
    Apply(m_existed, m_oldValue);
}

void TLangEditorValueCommand::redo()
{
    // m_done starts true, so the exchange returns true once and clears it: the redo run by the
    // push ends here, later ones reach Apply.
    if (std::exchange(m_done, false))
        return;
    Apply(true, m_newValue);
}

void TLangEditorValueCommand::Apply(bool exists, const QString &value)
{
    TLangIniFile &doc = m_form.Localization();
    TLangEditorTable &table = m_form.Table();
    const TLangEditorRowPos pos = FindTableRow(table, m_section, m_key);
    if (table.IsValidPos(pos)) {
        TLangEditorTableHelper::SetTranslatedValue(table, pos, doc, value);
        m_form.lvEditor->FocusRow(pos);
    } else {
        // No row shows the key at the moment, so the entry is changed by its names and the focus
        // stays where it is.
        TLangEditorTableHelper::SetEntryValue(table, m_section, m_key, doc, value);
    }
    // A key the localization lacked before the edit goes again: the row then
    // shows the empty value that stands for a missing key.
    if (!exists)
        doc.DeleteKey(m_section, m_key);
}

// --- Delete key ----------------------------------------------------------------------

TLangEditorDeleteKeyCommand::TLangEditorDeleteKeyCommand(TOBLULangEditorForm &form, const QString &section,
                                                         const QString &key, const QString &oldValue)
    : m_form(form), m_section(section), m_key(key), m_oldValue(oldValue)
{
    setText(QCoreApplication::translate("TLangEditorDeleteKeyCommand", "Delete \"%1\"").arg(key));
}

void TLangEditorDeleteKeyCommand::undo()
{
    // The order matters: the row left the table with the delete, so it can only be found and
    // focused after the key is back and the table is refilled.
    m_form.Localization().WriteString(m_section, m_key, m_oldValue);
    m_form.RefreshTable();
    m_form.lvEditor->FocusRow(FindTableRow(m_form.Table(), m_section, m_key));
}

void TLangEditorDeleteKeyCommand::redo()
{
    if (std::exchange(m_done, false))
        return;
    TLangEditorTable &table = m_form.Table();
    const TLangEditorRowPos pos = FindTableRow(table, m_section, m_key);
    // A row a filter hides goes from the kept rows alone.
    TLangEditorTableHelper::DeleteEntry(table, m_section, m_key, m_form.Localization());
    if (table.IsValidPos(pos))
        table.DeleteRow(pos);
}

// --- Changes of any size --------------------------------------------------------------

TLangEditorSnapshotCommand::TLangEditorSnapshotCommand(TOBLULangEditorForm &form, const QString &text,
                                                       TLangEditorDocumentSnapshot before,
                                                       TLangEditorDocumentSnapshot after)
    : m_form(form), m_before(std::move(before)), m_after(std::move(after))
{
    setText(text);
}

void TLangEditorSnapshotCommand::undo()
{
    Show(m_before);
}

void TLangEditorSnapshotCommand::redo()
{
    if (std::exchange(m_done, false))
        return;
    Show(m_after);
}

void TLangEditorSnapshotCommand::Show(const TLangEditorDocumentSnapshot &snapshot)
{
    // The document is replaced before the refresh, so that the table is refilled from the restored
    // sections.
    snapshot.Restore(m_form.Localization());
    m_form.RefreshTable();
    m_form.UpdateCaption();
}

// The document is captured right here; anything changed earlier is in both snapshots and will not
// be undone.
TLangEditorUndoStep::TLangEditorUndoStep(TOBLULangEditorForm &form, const QString &text)
    : m_form(form), m_text(text), m_before(TLangEditorDocumentSnapshot::Take(form.Localization()))
{
}

void TLangEditorUndoStep::Commit()
{
    // The flag is set even when nothing turns out to differ, so one step pushes at most one
    // command and m_before is not used again after being moved from.
    if (std::exchange(m_committed, true))
        return;
    TLangEditorDocumentSnapshot after = TLangEditorDocumentSnapshot::Take(m_form.Localization());
    if (after == m_before)
        return;
    m_form.UndoStack()->push(
        new TLangEditorSnapshotCommand(m_form, m_text, std::move(m_before), std::move(after)));
}
