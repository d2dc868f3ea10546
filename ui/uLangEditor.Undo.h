#pragma once
// Undo and redo of the changes the main window makes to the localization.
// Every change is done by the window's own command first; the command object
// pushed afterwards only remembers how to take it back and do it again, so
// its first redo (QUndoStack::push runs it) does nothing.
//
// Behaviour callers rely on:
// - TLangEditorValueCommand: one translated value (edit in place, edit in
//   box, Copy Original to Translated). Undo writes the old value back, or
//   removes the key again when the localization did not have it; redo writes
//   the new value. The row of the table that shows the key, when the table
//   still has it, takes the value, is revalidated (state and glyph) and gets
//   the focus.
// - TLangEditorDeleteKeyCommand: Delete key. Undo writes the key with its old
//   value back and refills the table (the row comes back, focused); redo
//   removes the key and its row again.
// - TLangEditorSnapshotCommand: a change of any size (the Information
//   dialog's OK, an import) kept as the document's sections before and after.
//   Undo and redo put one of them back and refill the table, the information
//   banner and the caption.
// - TLangEditorUndoStep wraps such a change: it takes the "before" snapshot
//   when created; Commit() takes the "after" one and pushes a snapshot
//   command when the two differ. Destroyed without Commit (the change raised
//   or was cancelled) it pushes nothing.
// - The modified mark follows the stack: the window sets it to
//   !isClean() whenever the stack's index changes (Dialogs.Main.Comforts.cpp).

#include "uLangEditorCore.h"

#include <QStringList>
#include <QUndoCommand>

#include <utility>
#include <vector>

class TOBLULangEditorForm;

// The sections of a document and their lines at one moment.
class TLangEditorDocumentSnapshot {
public:
    static TLangEditorDocumentSnapshot Take(TBRKIniFile &doc);
    // Replaces the document's sections by the snapshot's, in its order.
    void Restore(TBRKIniFile &doc) const;
    friend bool operator==(const TLangEditorDocumentSnapshot &,
                           const TLangEditorDocumentSnapshot &) = default;

private:
    std::vector<std::pair<QString, QStringList>> m_sections;
};

class TLangEditorValueCommand : public QUndoCommand {
public:
    TLangEditorValueCommand(TOBLULangEditorForm &form, const QString &section, const QString &key,
                            bool existed, const QString &oldValue, const QString &newValue);
    void undo() override;
    void redo() override;

private:
    void Apply(bool exists, const QString &value);

    TOBLULangEditorForm &m_form;
    QString m_section;
    QString m_key;
    bool m_existed;
    QString m_oldValue;
    QString m_newValue;
    bool m_done = true; // the window made the change before the push
};

class TLangEditorDeleteKeyCommand : public QUndoCommand {
public:
    TLangEditorDeleteKeyCommand(TOBLULangEditorForm &form, const QString &section, const QString &key,
                                const QString &oldValue);
    void undo() override;
    void redo() override;

private:
    TOBLULangEditorForm &m_form;
    QString m_section;
    QString m_key;
    QString m_oldValue;
    bool m_done = true;
};

class TLangEditorSnapshotCommand : public QUndoCommand {
public:
    TLangEditorSnapshotCommand(TOBLULangEditorForm &form, const QString &text,
                               TLangEditorDocumentSnapshot before, TLangEditorDocumentSnapshot after);
    void undo() override;
    void redo() override;

private:
    void Show(const TLangEditorDocumentSnapshot &snapshot);

    TOBLULangEditorForm &m_form;
    TLangEditorDocumentSnapshot m_before;
    TLangEditorDocumentSnapshot m_after;
    bool m_done = true;
};

class TLangEditorUndoStep {
public:
    TLangEditorUndoStep(TOBLULangEditorForm &form, const QString &text);
    TLangEditorUndoStep(const TLangEditorUndoStep &) = delete;
    TLangEditorUndoStep &operator=(const TLangEditorUndoStep &) = delete;
    void Commit();

private:
    TOBLULangEditorForm &m_form;
    QString m_text;
    TLangEditorDocumentSnapshot m_before;
    bool m_committed = false;
};

// The row of the table showing section and key (exact spelling, as the table
// holds them); an invalid position when the table does not show it.
TLangEditorRowPos FindTableRow(const TLangEditorTable &table, const QString &section, const QString &key);
