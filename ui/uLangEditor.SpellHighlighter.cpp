// Spelling in the editors: underlines and the context menu.

#include "uLangEditor.SpellHighlighter.h"

#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditorCore.Spelling.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

// Underlines misspelled words in line editors and puts spelling entries into the context menus of
// line editors and edit boxes. Both AttachSpelling overloads take over the menu request, ask the
// getter for the speller at that moment and pass AddSpellingActions a text, a position and two
// callbacks: one replaces the word, the other refreshes the underlines. Word positions count from
// the start of the text passed in, so the edit box hands over one block and adds that block's
// start when it replaces.
QTextCharFormat SpellErrorFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

namespace {

// A line editor shows formats only as those of an input-method event; their
// positions count from the cursor.
void UnderlineMisspelled(QLineEdit &editor, TLangEditorSpeller *speller)
{
    // Stays empty without a speller; the event is sent all the same, because an event without
    // formats is what clears underlines from an earlier check.
    QList<QInputMethodEvent::Attribute> attributes;
    if (speller) {
        const QString text = editor.text();
        // With the cursor at 4, a word starting at 10 gets position 6 and a word starting at 0
        // gets -4.
        for (const TLangEditorSpellSpan &word : speller->Misspelled(text))
            attributes.append({QInputMethodEvent::TextFormat, int(word.Start) - editor.cursorPosition(),
                               int(word.Length), SpellErrorFormat()});
    }
    // The empty preedit string leaves the editor's text as it is; the event carries formats alone.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(&editor, &event);
}

} // namespace

void AddSpellingActions(QMenu &menu, TLangEditorSpeller &speller, const QString &text, qsizetype pos,
                        const std::function<void(qsizetype, qsizetype, const QString &)> &replace,
                        const std::function<void()> &added)
{
    for (const TLangEditorSpellSpan &word : speller.Misspelled(text)) {
        // Both ends count: a word at 4 with length 5 matches positions 4 to 9, so a click just
        // behind its last letter still finds it.
        if (pos < word.Start || pos > word.Start + word.Length)
            continue;
        const QString misspelled = text.mid(word.Start, word.Length);
        // Everything is inserted before the entry that was on top, which keeps the new entries in
        // the order they are created. In an empty menu this is null and insertAction appends.
        QAction *first = menu.actions().value(0);
        const QStringList suggestions = speller.Suggestions(misspelled).mid(0, 8);
        for (const QString &suggestion : suggestions) {
            QAction *action = new QAction(suggestion, &menu);
            // Captures by value, since the action fires after this function and its loop variables
            // are gone.
            QObject::connect(action, &QAction::triggered, &menu,
                             [=] { replace(word.Start, word.Length, suggestion); });
            menu.insertAction(first, action);
        }
        if (suggestions.isEmpty()) {
            QAction *none =
                new QAction(QCoreApplication::translate("TLangEditorSpelling", "No suggestions"), &menu);
            none->setEnabled(false);
            menu.insertAction(first, none);
        }
        QAction *add =
            new QAction(QCoreApplication::translate("TLangEditorSpelling", "Add to dictionary"), &menu);
        add->setObjectName(QStringLiteral("miAddToDictionary"));
        // The speller is captured by reference and must outlive the menu; the word and the
        // callback are copies.
        QObject::connect(add, &QAction::triggered, &menu, [&speller, misspelled, added] {
            speller.AddToDictionary(misspelled);
            added();
        });
        menu.insertAction(first, add);
        menu.insertSeparator(first);
        // One word per menu: the first match ends the search.
        return;
    }
}

void AttachSpelling(QLineEdit &editor, const TLangEditorSpellerGetter &speller)
{
    QPointer<QLineEdit> guarded(&editor);
    auto recheck = [guarded, speller] {
        if (guarded)
            UnderlineMisspelled(*guarded, speller());
    };
    QObject::connect(&editor, &QLineEdit::textChanged, &editor, recheck);
    // The formats are relative to the cursor, so a cursor move without a text change would shift
    // the underlines unless they are sent again.
    QObject::connect(&editor, &QLineEdit::cursorPositionChanged, &editor, recheck);
    recheck();
    editor.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&editor, &QWidget::customContextMenuRequested, &editor,
                     [guarded, speller, recheck](QPoint at) {
                         if (!guarded)
                             return;
                         QLineEdit &line = *guarded;
                         // The caller owns the standard menu. exec blocks until the menu closes,
                         // so the callbacks run while the menu and the speller pointer are still
                         // in scope.
                         std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
                         if (TLangEditorSpeller *checker = speller())
                             AddSpellingActions(
                                 *menu, *checker, line.text(), line.cursorPositionAt(at),
                                 [guarded](qsizetype start, qsizetype length, const QString &replacement) {
                                     if (!guarded)
                                         return;
                                     // insert replaces the selection, and the resulting
                                     // textChanged runs the recheck.
                                     guarded->setSelection(int(start), int(length));
                                     guarded->insert(replacement);
                                 },
                                 recheck);
                         menu->exec(line.mapToGlobal(at));
                     });
}

void AttachSpelling(QPlainTextEdit &memo, const TLangEditorSpellerGetter &speller)
{
    memo.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QPlainTextEdit> guarded(&memo);
    QObject::connect(&memo, &QWidget::customContextMenuRequested, &memo, [guarded, speller](QPoint at) {
        if (!guarded)
            return;
        QPlainTextEdit &box = *guarded;
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu(at));
        const QTextCursor cursor = box.cursorForPosition(at);
        const QTextBlock block = cursor.block();
        if (TLangEditorSpeller *checker = speller())
            AddSpellingActions(
                *menu, *checker, block.text(), cursor.positionInBlock(),
                [guarded, block](qsizetype start, qsizetype length, const QString &replacement) {
                    if (!guarded)
                        return;
                    QTextCursor edit(block);
                    // For a block starting at 20, a word at 3 with length 5 selects 23 to 28 in
                    // the document.
                    edit.setPosition(block.position() + int(start));
                    edit.setPosition(block.position() + int(start + length), QTextCursor::KeepAnchor);
                    edit.insertText(replacement);
                },
                [guarded] {
                    // Adding a word changes no text, so the highlighter would not run by itself.
                    // It is found as a child of the document it was created for.
                    if (auto *highlighter =
                            guarded ? guarded->document()->findChild<QSyntaxHighlighter *>() : nullptr)
                        highlighter->rehighlight();
                });
        menu->exec(box.mapToGlobal(at));
    });
}
