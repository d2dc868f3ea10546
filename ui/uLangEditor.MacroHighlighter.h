#pragma once
// Colours for what a translator must keep intact in a value: the macros
// ("%s", "%1d"), the "|" part separators and the "\n" line-break sequences,
// found by LangEditorTokens (model/uLangEditorCore.h), which is the
// validation's own macro rule, and the references to entities of Android
// files ("&app;", coloured as macros); and the list of the default value's
// macros and entity references a translation still lacks.
//
// Behaviour callers rely on:
// - TokenColor gives one colour for macros and another for separators and
//   line breaks, lighter variants on a dark background.
// - TLangEditorMacroHighlighter colours a text document block by block (the
//   edit box: one line per block, so its "\n" are real line breaks there).
// - TLangEditorHighlightDelegate paints the table's value columns with the
//   tokens coloured and keeps everything else of TLangEditorItemDelegate
//   (its editors, the read-only default value); cells without tokens are
//   painted by the base delegate unchanged.
// - MissingMacros(translated, def): the macros of def that translated does
//   not hold, as many times as they are missing, in def's order ("%d %d %s"
//   against "%d" gives "%d", "%s"), then the entity references it lacks
//   ("&app;"), each once.
// - TLangEditorBoxHighlighting: while it exists, every edit box the dialog
//   seam shows (BRKSetTextBoxDecorator) gets the highlighter and, above its
//   buttons, the label lbMissingMacros that lists MissingMacros of the box's
//   text against the default value, updated as the user types; with a
//   speller getter the box also underlines misspelled words and offers the
//   spelling entries in its context menu (uLangEditor.SpellHighlighter.h).
//   With a note (the developer's note on the entry) the label lbNote above
//   the box shows it; without one there is no such label.

#include "uLangEditor.SpellHighlighter.h"
#include "uLangEditor.Table.h"

#include <QSyntaxHighlighter>
#include <QTextLayout>

class QDialog;
class QLabel;
class QPlainTextEdit;

QColor TokenColor(TLangEditorTokenKind kind, bool dark);

class TLangEditorMacroHighlighter : public QSyntaxHighlighter {
public:
    explicit TLangEditorMacroHighlighter(QTextDocument *document, bool dark = false);
    // Misspelled words are underlined too while the getter gives a speller.
    void SetSpeller(TLangEditorSpellerGetter speller) { m_speller = std::move(speller); }

protected:
    void highlightBlock(const QString &text) override;

private:
    bool m_dark;
    TLangEditorSpellerGetter m_speller;
};

class TLangEditorHighlightDelegate : public TLangEditorItemDelegate {
public:
    using TLangEditorItemDelegate::TLangEditorItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // With a speller, the misspelled words of the translated values are
    // underlined as in the editors.
    void SetSpeller(TLangEditorSpellerGetter speller) { m_speller = std::move(speller); }
    // The formats a cell's text is painted with: tokens, and for column 2
    // the spelling underlines.
    QList<QTextLayout::FormatRange> CellFormats(const QString &text, int column, bool dark) const;

private:
    TLangEditorSpellerGetter m_speller;
};

QStringList MissingMacros(QStringView translated, QStringView def);
// "Macros still missing: %d, %s", or empty when none is missing.
QString MissingMacrosText(QStringView translated, QStringView def);

// Adds the highlighter, the missing-macros label and the note's label to an
// edit box.
void DecorateTextBox(QDialog &dialog, QPlainTextEdit &memo, const QString &defaultValue,
                     const TLangEditorSpellerGetter &speller = {}, const QString &note = {});

class TLangEditorBoxHighlighting {
public:
    explicit TLangEditorBoxHighlighting(const QString &defaultValue,
                                        const TLangEditorSpellerGetter &speller = {},
                                        const QString &note = {});
    ~TLangEditorBoxHighlighting();
    TLangEditorBoxHighlighting(const TLangEditorBoxHighlighting &) = delete;
    TLangEditorBoxHighlighting &operator=(const TLangEditorBoxHighlighting &) = delete;
};
