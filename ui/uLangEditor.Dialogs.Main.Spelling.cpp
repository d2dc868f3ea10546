// Spelling in the table itself: the translated values underline their
// misspelled words as the editors do, and "Jump to next spelling error"
// walks to them as the error jumps walk to invalid rows, so that typos are
// found without opening every cell.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.Spelling.h"

#include <QAction>
#include <QMenu>

void TOBLULangEditorForm::CreateSpellingCommands()
{
    if (auto *delegate = dynamic_cast<TLangEditorHighlightDelegate *>(lvEditor->itemDelegateForColumn(2)))
        delegate->SetSpeller([this] { return Speller(); });
    acJumpToNextSpellingError = new QAction(tr("&Jump to next spelling error"), this);
    acJumpToNextSpellingError->setObjectName(QStringLiteral("acJumpToNextSpellingError"));
    acJumpToNextSpellingError->setShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down));
    addAction(acJumpToNextSpellingError);
    const QList<QAction *> items = miEdit->actions();
    const qsizetype after = items.indexOf(acJumpToNextError);
    miEdit->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr,
                         acJumpToNextSpellingError);
    connect(acJumpToNextSpellingError, &QAction::triggered, this,
            [this] { RunCommand([this] { acJumpToSpellingErrorExecute(); }); });
}

void TOBLULangEditorForm::acJumpToSpellingErrorExecute()
{
    if (TLangEditorSpeller *speller = Speller()) {
        for (TLangEditorRowPos pos = JumpStart(true); m_table.IsValidPos(pos); pos = m_table.Next(pos)) {
            const QString &value = m_table.Row(pos).TranslatedValue;
            if (!value.isEmpty() && !speller->Misspelled(value).empty()) {
                lvEditor->FocusRow(pos);
                return;
            }
        }
    }
    BRKUserDialogs().Beep();
}
