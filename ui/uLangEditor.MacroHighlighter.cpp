// Macro highlighting. The tokens come from the validation's scanner, so a
// "%" the rule does not take for a macro ("100%", "%5.2f") is not coloured
// either: what is coloured is exactly what the validation compares.

#include "uLangEditor.MacroHighlighter.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.Spelling.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextLayout>

#include <algorithm>

QColor TokenColor(TLangEditorTokenKind kind, bool dark)
{
    if (kind == TLangEditorTokenKind::Macro)
        return dark ? QColor(0xFF, 0x8C, 0xF0) : QColor(0xA0, 0x14, 0x9A);
    return dark ? QColor(0x5F, 0xE0, 0xE0) : QColor(0x00, 0x7A, 0x7A);
}

namespace {

QTextCharFormat TokenFormat(TLangEditorTokenKind kind, bool dark)
{
    QTextCharFormat format;
    format.setForeground(TokenColor(kind, dark));
    format.setFontWeight(QFont::Bold);
    return format;
}

QList<QTextLayout::FormatRange> TokenFormats(const QString &text, bool dark)
{
    QList<QTextLayout::FormatRange> formats;
    for (const TLangEditorToken &token : LangEditorTokens(text))
        formats.append({int(token.Start), int(token.Length), TokenFormat(token.Kind, dark)});
    // A reference to an entity ("&app;" of an Android file) is kept like a
    // macro; it holds no macro or separator, so the ranges never meet.
    if (text.contains(u'&')) {
        for (const TAndroidEntityReference &reference : TAndroidResourceChecks::EntityReferences(text))
            formats.append({int(reference.Start), int(reference.Length),
                            TokenFormat(TLangEditorTokenKind::Macro, dark)});
        std::sort(formats.begin(), formats.end(),
                  [](const auto &a, const auto &b) { return a.start < b.start; });
    }
    return formats;
}

bool IsDark(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

} // namespace

TLangEditorMacroHighlighter::TLangEditorMacroHighlighter(QTextDocument *document, bool dark)
    : QSyntaxHighlighter(document), m_dark(dark)
{
}

void TLangEditorMacroHighlighter::highlightBlock(const QString &text)
{
    for (const QTextLayout::FormatRange &range : TokenFormats(text, m_dark))
        setFormat(range.start, range.length, range.format);
    // Words never hold a token, so the underline replaces no token colour.
    if (TLangEditorSpeller *speller = m_speller ? m_speller() : nullptr)
        for (const TLangEditorSpellSpan &word : speller->Misspelled(text))
            setFormat(int(word.Start), int(word.Length), SpellErrorFormat());
}

QList<QTextLayout::FormatRange> TLangEditorHighlightDelegate::CellFormats(const QString &text, int column,
                                                                          bool dark) const
{
    QList<QTextLayout::FormatRange> formats = TokenFormats(text, dark);
    TLangEditorSpeller *speller = column == 2 && m_speller ? m_speller() : nullptr;
    if (!speller || text.isEmpty())
        return formats;
    // Words never hold a token, so the ranges never meet.
    for (const TLangEditorSpellSpan &word : speller->Misspelled(text))
        formats.append({int(word.Start), int(word.Length), SpellErrorFormat()});
    std::sort(formats.begin(), formats.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    return formats;
}

void TLangEditorHighlightDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    InitOption(&opt, index);
    const QString text = opt.text;
    const bool dark = IsDark(opt.palette);
    const QList<QTextLayout::FormatRange> formats = CellFormats(text, index.column(), dark);
    if (formats.isEmpty() || (index.column() != 1 && index.column() != 2)) {
        TLangEditorItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the cell without its text (background, selection,
    // focus); the text follows with the tokens coloured, clipped to the
    // place the style gives the text.
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    opt.text = text;
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    textRect.adjust(margin, 0, -margin, 0);

    // On the selection colour the tokens take the selected text colour but
    // stay bold, so they can still be told apart.
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor textColor = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QList<QTextLayout::FormatRange> drawn = formats;
    if (selected) {
        for (QTextLayout::FormatRange &range : drawn)
            range.format.setForeground(textColor);
    }
    // The formats are part of the layout (not selections drawn over it), so
    // that bold tokens are measured as bold.
    QTextLayout layout(text, opt.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.setFormats(drawn);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();

    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(textColor);
    const qreal top = textRect.top() + (textRect.height() - (line.isValid() ? line.height() : 0)) / 2;
    layout.draw(painter, QPointF(textRect.left(), top));
    painter->restore();
}

QStringList MissingMacros(QStringView translated, QStringView def)
{
    QStringList present = LangEditorMacros(translated);
    QStringList missing;
    for (const QString &macro : LangEditorMacros(def)) {
        const qsizetype at = present.indexOf(macro);
        if (at >= 0)
            present.removeAt(at);
        else
            missing.append(macro);
    }
    for (const QString &name : TAndroidResourceChecks::MissingEntityReferences(translated, def))
        missing.append(u'&' + name + u';');
    return missing;
}

QString MissingMacrosText(QStringView translated, QStringView def)
{
    const QStringList missing = MissingMacros(translated, def);
    if (missing.isEmpty())
        return {};
    return QCoreApplication::translate("TLangEditorMacroHighlighter", "Macros still missing: %1")
        .arg(missing.join(QStringLiteral(", ")));
}

void DecorateTextBox(QDialog &dialog, QPlainTextEdit &memo, const QString &defaultValue,
                     const TLangEditorSpellerGetter &speller, const QString &note)
{
    if (!note.isEmpty()) {
        // Above the box: the translator reads what the developer meant
        // before typing.
        auto *noteLabel = new QLabel(
            QCoreApplication::translate("TLangEditorMacroHighlighter", "Note for translators: %1").arg(note),
            &dialog);
        noteLabel->setObjectName(QStringLiteral("lbNote"));
        noteLabel->setTextFormat(Qt::PlainText);
        noteLabel->setWordWrap(true);
        noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (auto *layout = qobject_cast<QBoxLayout *>(dialog.layout())) {
            const int memoAt = layout->indexOf(&memo);
            layout->insertWidget(memoAt >= 0 ? memoAt : 0, noteLabel);
        }
    }
    auto *highlighter = new TLangEditorMacroHighlighter(memo.document(), IsDark(memo.palette()));
    if (speller) {
        highlighter->SetSpeller(speller);
        highlighter->rehighlight();
        AttachSpelling(memo, speller);
    }
    auto *label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("lbMissingMacros"));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TokenColor(TLangEditorTokenKind::Macro, IsDark(memo.palette())));
    label->setPalette(palette);
    auto update = [label, &memo, defaultValue] {
        // The box shows line breaks where the value has backslash n.
        const QString text = MissingMacrosText(LineBreaksToEscapes(memo.toPlainText()), defaultValue);
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    QObject::connect(&memo, &QPlainTextEdit::textChanged, label, update);
    update();
    if (auto *layout = qobject_cast<QBoxLayout *>(dialog.layout())) {
        const int memoAt = layout->indexOf(&memo);
        layout->insertWidget(memoAt >= 0 ? memoAt + 1 : layout->count(), label);
    }
}

TLangEditorBoxHighlighting::TLangEditorBoxHighlighting(const QString &defaultValue,
                                                       const TLangEditorSpellerGetter &speller,
                                                       const QString &note)
{
    BRKSetTextBoxDecorator([defaultValue, speller, note](QDialog &dialog, QPlainTextEdit &memo) {
        DecorateTextBox(dialog, memo, defaultValue, speller, note);
    });
}

TLangEditorBoxHighlighting::~TLangEditorBoxHighlighting()
{
    BRKSetTextBoxDecorator({});
}
