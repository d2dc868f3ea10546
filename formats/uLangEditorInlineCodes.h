#pragma once
// The text of an exchange file's source or target (XLIFF, TMX) as runs of
// text and the inline codes between them: the markup and placeholders of a
// value ("<b>", "%1$s", "\n") that translation tools show as protected tags.
// The formats read and write this form; which parts of a value are codes,
// and how codes become a value again, is the model's part
// (uLangEditorCore.InlineCodes.h).

#include <QList>
#include <QString>
#include <QStringView>

enum class TInlineKind {
    Text,        // a run of text
    Placeholder, // a code that stands alone: "%1$s", "<br/>", a line break
    Begin,       // a code that opens a span: "<b>"
    End,         // and the one that closes it: "</b>"
};

struct TInlinePiece {
    TInlineKind Kind = TInlineKind::Text;
    // The text; of a code its original as the value holds it ("<b>", "%s").
    // A code the file names without its original (XLIFF's <g>, an <x/>
    // without equiv-text) has Known false and an empty Text.
    QString Text;
    bool Known = true;
    // Pairs a Begin with its End within one text; a Begin or End whose
    // partner is not in the same text has Paired false.
    QString Id;
    bool Paired = true;
    // The kind of code as exchange files name it: "bold", "italic",
    // "underlined", "link", "lb" (a line break) or "x-..." of our own.
    QString Type;
    // What a tool shows in place of the code (equiv-text); may be empty.
    QString Display;
    // Read only: the element the code was read from ("g", "bpt", "pc"...).
    QString Element;

    friend bool operator==(const TInlinePiece &, const TInlinePiece &) = default;
};

using TInlineText = QList<TInlinePiece>;

// The text with every code's original in its place: what a tool that knows
// no codes sees.
inline QString InlinePlainText(const TInlineText &text)
{
    QString plain;
    for (const TInlinePiece &piece : text)
        plain += piece.Text;
    return plain;
}

// One text piece, for the common case of a text without codes.
inline TInlineText InlineTextOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    TInlinePiece piece;
    piece.Text = text;
    return {piece};
}

// True for a character XML 1.0 cannot carry, not even as a reference: a
// control other than tab and line breaks, half of a surrogate pair on its
// own, the non-characters U+FFFE and U+FFFF. Such characters of a value are
// codes of their own, which each format writes in its own escape.
inline bool IsUnwritableInXml(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
}

// A character by its code as the program's messages and escapes name it:
// "U+0007", "U+1F600".
inline QString CharacterCodeName(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// The first character of the text XML 1.0 cannot carry (IsUnwritableInXml);
// -1 when it can carry all of it.
inline qsizetype FirstUnwritableInXml(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsUnwritableInXml(text, i))
            return i;
    return -1;
}
