#pragma once
// The window's side of spell checking (model/uLangEditorCore.Spelling.h):
// underlining in the in-place editor and the edit box, and the context menu
// entries for a misspelled word. The checking itself stays in the model.
//
// Behaviour callers rely on:
// - AttachSpelling(QLineEdit) underlines the misspelled words of the editor
//   (as input-method formats, the one way a line editor shows formatted
//   text) and keeps them up to date as the text changes; its context menu
//   gets the suggestions for the word under the mouse and "Add to
//   dictionary" above the standard entries.
// - AttachSpelling(QPlainTextEdit) gives the edit box the same context menu;
//   its underlines come from the box's TLangEditorMacroHighlighter
//   (SetSpeller), which already formats that document.
// - The speller is asked for through the getter at every use, so a language
//   change or a closed document (null) is respected.

#include <QTextCharFormat>

#include <functional>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class TLangEditorSpeller;

using TLangEditorSpellerGetter = std::function<TLangEditorSpeller *()>;

// Red wavy underline.
QTextCharFormat SpellErrorFormat();

void AttachSpelling(QLineEdit &editor, const TLangEditorSpellerGetter &speller);
void AttachSpelling(QPlainTextEdit &memo, const TLangEditorSpellerGetter &speller);

// Puts the suggestions for the misspelled word of text at position pos (and
// "Add to dictionary") at the top of the menu; `replace` gets the word's
// start, length and the chosen suggestion, `added` runs after a word was
// added. Nothing when the position is on no misspelled word.
void AddSpellingActions(QMenu &menu, TLangEditorSpeller &speller, const QString &text, qsizetype pos,
                        const std::function<void(qsizetype, qsizetype, const QString &)> &replace,
                        const std::function<void()> &added);
