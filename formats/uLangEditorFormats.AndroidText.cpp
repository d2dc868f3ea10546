#include "uLangEditorFormats.AndroidText.h"

#include "BRK.Utils.Strings.Encodings.h"
#include "uLangEditorXml.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

using XmlText::IsXmlSpace;

// Characters a translator could not see or tell apart in the editor; they are
// shown and written as \uXXXX.
bool IsInvisible(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x7F) [[likely]]
        return u < 0x20;
    if (u <= 0xA0)
        return true;
    // The non-characters: XML cannot carry U+FFFE and U+FFFF at all, and
    // none of them shows as anything.
    if ((u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE)
        return true;
    switch (c.category()) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return u != u' ';
    default:
        return false;
    }
}

// The UTF-8 of a character of the Basic Multilingual Plane other than a
// surrogate, at p; the end of it. Inline: most characters are ASCII.
inline char *PutUtf8(char *p, char16_t c)
{
    if (c < 0x80) [[likely]] {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

QString UnicodeEscape(QChar c)
{
    return QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
}

// Length of a reference of the editor's escaping at text[pos] ("&lt;",
// "&gt;", "&amp;", "&quot;", "&apos;", "&#N;", "&#xH;"), 0 when there is none;
// the character it stands for in `c`.
qsizetype ReferenceAt(QStringView text, qsizetype pos, QString &c)
{
    if (pos >= text.size() || text[pos] != u'&')
        return 0;
    const qsizetype semicolon = text.indexOf(u';', pos + 1);
    if (semicolon < 0 || semicolon - pos > 12)
        return 0;
    const QStringView name = text.sliced(pos + 1, semicolon - pos - 1);
    if (name.isEmpty())
        return 0;
    if (name[0] == u'#') {
        const QString expanded = XmlText::ExpandReferences(text.sliced(pos, semicolon - pos + 1));
        if (expanded.startsWith(u'&'))
            return 0;
        c = expanded;
        return semicolon - pos + 1;
    }
    const QChar named = XmlText::PredefinedEntity(name);
    if (named.isNull())
        return 0;
    c = named;
    return semicolon - pos + 1;
}

QString XmlAttributeEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'\n')
            out += QStringLiteral("&#10;");
        else if (c == u'\t')
            out += QStringLiteral("&#9;");
        else if (c.unicode() != 0)
            out += c;
    }
    return out;
}

// --- Decode ------------------------------------------------------------------

// Where a reference to an entity the file declares ("&app;") stands in a
// text: the text holds the reference as it is written, and the spans, kept
// beside it, tell it from the same characters typed by the translator. No
// character of the text is set aside for this, so a value may hold any.
struct TEntitySpan {
    qsizetype Start = 0;  // the "&"
    qsizetype Length = 0; // up to and with the ";"
};
using TEntitySpans = std::vector<TEntitySpan>;

// The spans of `spans` that start at or after `from`, moved by `by`, appended
// to `to`.
void AppendSpans(TEntitySpans &to, const TEntitySpans &spans, qsizetype by, qsizetype from = 0)
{
    for (const TEntitySpan &span : spans)
        if (span.Start >= from)
            to.push_back({span.Start + by, span.Length});
}

// The length of "&name;" at text[pos] for a declared entity name; 0 when
// there is none.
qsizetype EntityReferenceAt(QStringView text, qsizetype pos, const QStringList &entities)
{
    if (entities.isEmpty() || pos >= text.size() || text[pos] != u'&')
        return 0;
    const qsizetype semicolon = text.indexOf(u';', pos + 1);
    if (semicolon < 0)
        return 0;
    return entities.contains(text.sliced(pos + 1, semicolon - pos - 1)) ? semicolon - pos + 1 : 0;
}

// Appends the character data of a text node to `out` with its references
// resolved, those of the declared entities kept as they are written and
// recorded in `spans`.
void AppendNodeText(const TXmlNode &node, const QStringList &entities, QString &out, TEntitySpans &spans)
{
    if (entities.isEmpty() || node.Kind() != TXmlNodeKind::Text || !node.Utf8Value().contains('&')) {
        out += node.Value();
        return;
    }
    const QString raw = QString::fromUtf8(node.Utf8Value());
    const QStringView text = raw;
    out.reserve(out.size() + raw.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
        const qsizetype length = EntityReferenceAt(text, at, entities);
        if (length == 0)
            continue;
        out += XmlText::ExpandReferences(text.sliced(from, at - from));
        spans.push_back({out.size(), length});
        out += text.sliced(at, length);
        from = at + length;
        at = from - 1;
    }
    out += XmlText::ExpandReferences(text.sliced(from));
}

// The resource compiler trims the raw text (before quotes and escapes mean
// anything) of a string without style: the first run loses the white space
// at its start, the last run that at its end. So "abc\ " shows "abc", and
// spaces before a quote that is never closed go as well.
QString TrimmedStart(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && IsXmlSpace(text[first]))
        ++first;
    return first == 0 ? text : text.sliced(first);
}

QString TrimmedEnd(const QString &text)
{
    qsizetype last = text.size();
    while (last > 0 && IsXmlSpace(text[last - 1]))
        --last;
    return last == text.size() ? text : text.left(last);
}

class TDecoder {
public:
    explicit TDecoder(const QStringList &entities) : m_entities(entities) {}

    // One run of text between tags, read as the resource compiler reads it.
    // The buffers keep their room from run to run; the meaning is never
    // longer than the run.
    void Flush()
    {
        if (m_run.isEmpty())
            return;
        const qsizetype length = m_run.size();
        const QChar *run = m_run.constData();
        m_meaning.resize(length);
        QChar *meaning = m_meaning.data();
        qsizetype n = 0;
        bool quoted = false;
        bool lastSpace = false;
        size_t nextSpan = 0;
        m_meaningSpans.clear();
        for (qsizetype i = 0; i < length; ++i) {
            // A declared entity's reference shows its entity's text: it is
            // kept as it is, whatever surrounds it.
            while (nextSpan < m_runSpans.size() && m_runSpans[nextSpan].Start < i)
                ++nextSpan;
            if (nextSpan < m_runSpans.size() && m_runSpans[nextSpan].Start == i) {
                const qsizetype spanLength = m_runSpans[nextSpan++].Length;
                m_meaningSpans.push_back({n, spanLength});
                n = std::copy(run + i, run + i + spanLength, meaning + n) - meaning;
                i += spanLength - 1;
                lastSpace = false;
                continue;
            }
            const QChar c = run[i];
            if (!quoted && IsXmlSpace(c)) {
                if (!lastSpace) {
                    meaning[n++] = u' ';
                    lastSpace = true;
                }
                continue;
            }
            lastSpace = false;
            if (c == u'\\') {
                if (i + 1 >= length)
                    break;
                // A backslash before an entity's reference escapes nothing
                // the editor keeps: the reference stays one.
                if (nextSpan < m_runSpans.size() && m_runSpans[nextSpan].Start == i + 1)
                    continue;
                const QChar next = run[++i];
                QChar meant = next;
                if (next == u'n') {
                    meant = u'\n';
                } else if (next == u't') {
                    meant = u'\t';
                } else if (next == u'u') {
                    int code = 0;
                    int digits = 0;
                    while (digits < 4 && i + 1 < length && TBRKHexcode::DigitValue(run[i + 1]) >= 0) {
                        code = code * 16 + TBRKHexcode::DigitValue(run[++i]);
                        ++digits;
                    }
                    meant = QChar(char16_t(code));
                }
                meaning[n++] = meant;
            } else if (c == u'"') {
                quoted = !quoted;
            } else {
                meaning[n++] = c;
            }
        }
        m_meaning.resize(n);
        m_run.resize(0);
        m_runSpans.clear();
        AppendMeaning();
    }

    void AppendTag(const QString &tag) { m_out += tag; }

    QString Finish()
    {
        Flush();
        // A literal "@" or "?" at the start would read as a reference.
        if (!m_out.isEmpty() && (m_out[0] == u'@' || m_out[0] == u'?'))
            m_out.prepend(u'\\');
        return m_out;
    }

    QString &Run() { return m_run; }
    TEntitySpans &RunSpans() { return m_runSpans; }

private:
    void AppendMeaning()
    {
        // Written in place: no character takes more than six ("\\uXXXX");
        // an entity's name and its marks become "&name;".
        const qsizetype before = m_out.size();
        m_out.resize(before + 6 * m_meaning.size());
        QChar *const base = m_out.data();
        QChar *out = base + before;
        const auto put = [&out](QStringView text) { out = std::copy(text.cbegin(), text.cend(), out); };
        size_t nextSpan = 0;
        for (qsizetype i = 0; i < m_meaning.size(); ++i) {
            if (nextSpan < m_meaningSpans.size() && m_meaningSpans[nextSpan].Start == i) {
                const qsizetype spanLength = m_meaningSpans[nextSpan++].Length;
                put(QStringView(m_meaning).sliced(i, spanLength));
                i += spanLength - 1;
                continue;
            }
            const QChar c = m_meaning[i];
            switch (c.unicode()) {
            case u'\\':
                put(u"\\\\");
                break;
            case u'\n':
                put(u"\\n");
                break;
            case u'\t':
                put(u"\\t");
                break;
            case u'<':
                put(u"&lt;");
                break;
            case u'&': {
                // Only an "&" that would read as a reference needs one itself.
                QString referenced;
                put(ReferenceAt(m_meaning, i, referenced) > 0 ||
                            EntityReferenceAt(m_meaning, i, m_entities) > 0
                        ? u"&amp;"
                        : u"&");
                break;
            }
            default:
                if (IsInvisible(c))
                    put(UnicodeEscape(c));
                else
                    *out++ = c;
            }
        }
        m_out.resize(out - base);
    }

    const QStringList &m_entities;
    QString m_run;
    TEntitySpans m_runSpans;
    QString m_meaning; // the run's characters as Android shows them
    TEntitySpans m_meaningSpans;
    QString m_out;
};

QString StartTag(const TXmlElement &element, bool empty)
{
    QString tag = u'<' + element.Name();
    for (const TXmlAttribute &attr : element.Attributes())
        tag += u' ' + attr.Name + QStringLiteral("=\"") + XmlAttributeEscape(attr.Value) + u'"';
    tag += empty ? QStringLiteral("/>") : QStringLiteral(">");
    return tag;
}

// Text that reads the same in Android and in the editor: one run, nothing
// to unescape, collapse or trim.
bool IsPlain(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (IsXmlSpace(text.front()) || IsXmlSpace(text.back()) || text.front() == u'@' || text.front() == u'?')
        return false;
    QChar previous;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
        case u'"':
        case u'<':
        case u'&':
        case u'\t':
        case u'\n':
        case u'\r':
            return false;
        case u' ':
            if (previous == u' ')
                return false;
            break;
        default:
            // A control character (the XML reader lets one through) is
            // shown as \uXXXX like any other invisible character.
            if (IsInvisible(c))
                return false;
        }
        previous = c;
    }
    return true;
}

// --- Encode ------------------------------------------------------------------

struct TPiece {
    bool IsTag = false;
    bool Closing = false;
    bool SelfClosing = false;
    bool Matched = false;
    QStringView Name;   // tags
    QString Text;       // text: what it shows; tags: the tag as written out
    QStringView Source; // tags: the characters of the value
    TEntitySpans Spans; // text: the declared entities' references in it
};

// The names of tags and attributes as the XML reader takes them: any
// character beyond ASCII may start or continue one (a file's "nam\u201D="x""
// is read as an attribute), so a value's tag with such a name is markup too
// and is written as markup again. Not a character the save cannot write as it
// is: an unpaired surrogate, U+FFFE or U+FFFF; nor a U+FEFF first, which the
// reader takes for a byte-order mark and leaves out of the name. The length
// of the name's character at value[i] (two for a surrogate pair), 0 when
// none starts there.
qsizetype NameCharAt(QStringView value, qsizetype i, bool start)
{
    const char16_t u = value[i].unicode();
    if (u < 0x80) {
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u == u':')
            return 1;
        return !start && ((u >= u'0' && u <= u'9') || u == u'-' || u == u'.') ? 1 : 0;
    }
    if (QChar::isHighSurrogate(u))
        return i + 1 < value.size() && value[i + 1].isLowSurrogate() ? 2 : 0;
    return QChar::isLowSurrogate(u) || u >= 0xFFFE || (start && u == 0xFEFF) ? 0 : 1;
}

// Where the name that starts at value[i] ends; i when none starts there.
qsizetype NameEnd(QStringView value, qsizetype i)
{
    const qsizetype n = value.size();
    qsizetype step = i < n ? NameCharAt(value, i, true) : 0;
    while (step > 0) {
        i += step;
        step = i < n ? NameCharAt(value, i, false) : 0;
    }
    return i;
}

// Reads a tag at value[pos] == '<'; its length, 0 when there is none.
qsizetype ParseTag(QStringView value, qsizetype pos, TPiece &tag)
{
    qsizetype i = pos + 1;
    const qsizetype n = value.size();
    auto skipSpaces = [&] {
        while (i < n && IsXmlSpace(value[i]))
            ++i;
    };
    tag = {};
    tag.IsTag = true;
    if (i < n && value[i] == u'/') {
        tag.Closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    i = NameEnd(value, i);
    if (i == nameStart)
        return 0;
    tag.Name = value.sliced(nameStart, i - nameStart);
    QString out;
    // Room for a short tag: the rest of the value, reserved for each tag of a
    // value with many, took memory in the square of its length.
    out.reserve(qMin<qsizetype>(value.size() - pos, 64));
    out += tag.Closing ? u"</" : u"<";
    out += tag.Name;
    for (;;) {
        const qsizetype beforeSpace = i;
        skipSpaces();
        if (i >= n)
            return 0;
        if (value[i] == u'>') {
            ++i;
            break;
        }
        if (!tag.Closing && value[i] == u'/' && i + 1 < n && value[i + 1] == u'>') {
            tag.SelfClosing = true;
            i += 2;
            break;
        }
        const qsizetype attrStart = i;
        if (tag.Closing || i == beforeSpace || (i = NameEnd(value, i)) == attrStart)
            return 0;
        const QStringView attrName = value.sliced(attrStart, i - attrStart);
        skipSpaces();
        if (i >= n || value[i] != u'=')
            return 0;
        ++i;
        skipSpaces();
        if (i >= n || (value[i] != u'"' && value[i] != u'\''))
            return 0;
        const QChar quote = value[i++];
        const qsizetype close = value.indexOf(quote, i);
        if (close < 0)
            return 0;
        const QString attrValue = XmlText::ExpandReferences(value.sliced(i, close - i));
        i = close + 1;
        out += u' ';
        out += attrName;
        out += u"=\"";
        out += XmlAttributeEscape(attrValue);
        out += u'"';
    }
    out += tag.SelfClosing ? u"/>" : u">";
    tag.Text = std::move(out);
    tag.Source = value.sliced(pos, i - pos);
    return i - pos;
}

// The value as text pieces (what they show) and tags; tags that do not pair
// up are text. The tags' names and sources are views into the value.
std::vector<TPiece> Parse(QStringView value, const QStringList &entities)
{
    std::vector<TPiece> pieces;
    pieces.reserve(size_t(2 * value.count(u'<') + 1));
    QString text;
    TEntitySpans spans;
    auto flushText = [&] {
        if (text.isEmpty())
            return;
        TPiece piece;
        piece.Text = std::move(text);
        piece.Spans = std::move(spans);
        pieces.push_back(std::move(piece));
        text = QString();
        spans = {};
    };
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        if (c == u'<') {
            TPiece tag;
            const qsizetype length = ParseTag(value, i, tag);
            if (length > 0) {
                flushText();
                pieces.push_back(std::move(tag));
                i += length - 1;
                continue;
            }
            text += c;
        } else if (c == u'&') {
            QString character;
            const qsizetype length = ReferenceAt(value, i, character);
            if (const qsizetype entity = EntityReferenceAt(value, i, entities); entity > 0) {
                spans.push_back({text.size(), entity});
                text += value.sliced(i, entity);
                i += entity - 1;
            } else if (length > 0) {
                text += character;
                i += length - 1;
            } else {
                text += c;
            }
        } else if (c == u'\\' && i + 1 < n) {
            const QChar next = value[i + 1];
            switch (next.unicode()) {
            case u'n':
                text += u'\n';
                ++i;
                break;
            case u't':
                text += u'\t';
                ++i;
                break;
            case u'\\':
            case u'\'':
            case u'"':
            case u'@':
            case u'?':
            case u'#':
                text += next;
                ++i;
                break;
            case u'u': {
                int code = 0;
                qsizetype digits = 0;
                while (digits < 4 && i + 2 + digits < n &&
                       TBRKHexcode::DigitValue(value[i + 2 + digits]) >= 0) {
                    code = code * 16 + TBRKHexcode::DigitValue(value[i + 2 + digits]);
                    ++digits;
                }
                if (digits == 4) {
                    text += QChar(char16_t(code));
                    i += 5;
                } else {
                    text += c;
                }
                break;
            }
            default:
                text += c;
            }
        } else if (c == u'\r') {
            // A line break typed into the editor is one line break.
        } else {
            // A run of characters that stand for themselves.
            qsizetype end = i + 1;
            while (end < n && value[end] != u'<' && value[end] != u'&' && value[end] != u'\\' &&
                   value[end] != u'\r')
                ++end;
            text += value.sliced(i, end - i);
            i = end - 1;
        }
    }
    flushText();

    // Pair start and end tags; what does not pair up is text.
    std::vector<size_t> open;
    for (size_t i = 0; i < pieces.size(); ++i) {
        TPiece &piece = pieces[i];
        if (!piece.IsTag)
            continue;
        if (piece.SelfClosing) {
            piece.Matched = true;
        } else if (!piece.Closing) {
            open.push_back(i);
        } else if (!open.empty() && pieces[open.back()].Name == piece.Name) {
            piece.Matched = true;
            pieces[open.back()].Matched = true;
            open.pop_back();
        }
    }
    // Text next to text is one piece; the pieces are joined in place.
    size_t kept = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        TPiece &piece = pieces[i];
        if (piece.IsTag && !piece.Matched) {
            piece.IsTag = false;
            piece.Text = piece.Source.toString();
        }
        if (!piece.IsTag && kept > 0 && !pieces[kept - 1].IsTag) {
            TPiece &before = pieces[kept - 1];
            AppendSpans(before.Spans, piece.Spans, before.Text.size());
            before.Text += piece.Text;
        } else if (kept++ != i)
            pieces[kept - 1] = std::move(piece);
    }
    pieces.resize(kept);
    return pieces;
}

// The types a resource reference may name, as the resource compiler knows
// them.
bool IsResourceType(QStringView type)
{
    static const char16_t *const kTypes[] = {
        u"anim",          u"animator", u"array",    u"attr",      u"^attr-private", u"bool",       u"color",
        u"configVarying", u"dimen",    u"drawable", u"font",      u"fraction",      u"id",         u"integer",
        u"interpolator",  u"layout",   u"macro",    u"menu",      u"mipmap",        u"navigation", u"plurals",
        u"raw",           u"string",   u"style",    u"styleable", u"transition",    u"xml"};
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [type](const char16_t *known) { return type == QStringView(known); });
}

// "[package:][type/]entry" taken apart as the resource compiler does: the
// first "/" ends the type, the first ":" before it the package. False for a
// ":" with no package before it.
bool SplitResourceName(QStringView text, QStringView &type, QStringView &entry)
{
    QStringView package;
    bool packageSeparator = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (type.isEmpty() && text[i] == u'/') {
            type = text.sliced(start, i - start);
            start = i + 1;
        } else if (package.isEmpty() && text[i] == u':') {
            packageSeparator = true;
            package = text.sliced(start, i - start);
            start = i + 1;
        }
    }
    entry = text.sliced(start);
    return !(packageSeparator && package.isEmpty());
}

// A text the resource compiler reads as a reference instead of a string:
// "@null", "@empty", "@[+][*][package:]type/entry" with a type it knows (the
// "+" for ids only, never with "*"), "?[package:][attr/]entry". The names are
// not checked (linking does that), so "@string/x y" is a reference, while
// "@home" and "@ home" are text.
bool IsReference(QStringView value)
{
    if (value.size() < 2 || (value[0] != u'@' && value[0] != u'?'))
        return false;
    QStringView type;
    QStringView entry;
    if (value[0] == u'?')
        return SplitResourceName(value.sliced(1), type, entry) && (type.isEmpty() || type == u"attr") &&
               !entry.isEmpty();
    QStringView rest = value.sliced(1);
    if (rest == u"null" || rest == u"empty")
        return true;
    const bool create = rest.startsWith(u'+');
    if (create)
        rest = rest.sliced(1);
    const bool priv = rest.startsWith(u'*');
    if (priv)
        rest = rest.sliced(1);
    if (!SplitResourceName(rest, type, entry) || !IsResourceType(type) || entry.isEmpty())
        return false;
    return !create || (!priv && type == u"id");
}

// The resource compiler's check of a formatted string: several arguments
// where any has no position cannot be reordered by a translation.
bool PositionalFormatOk(QStringView text)
{
    qsizetype args = 0;
    bool nonPositional = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'%' || i + 1 >= n)
            continue;
        ++i;
        if (text[i] == u'%' || text[i] == u'n')
            continue;
        ++args;
        qsizetype digits = 0;
        while (i + digits < n && text[i + digits].isDigit() && text[i + digits].unicode() < 0x80)
            ++digits;
        if (digits > 0) {
            i += digits;
            if (i < n && text[i] != u'$')
                nonPositional = true;
        } else if (text[i] == u'<') {
            nonPositional = true;
            ++i;
            if (i < n && text[i] == u'$')
                ++i;
        } else {
            nonPositional = true;
        }
        while (i < n && QStringView(u"-#+ ,(0123456789").contains(text[i]))
            ++i;
        // Time.format() patterns are no Java formats.
        if (i < n && QStringView(u"DFKMWZkmwyz").contains(text[i]))
            return true;
        --i;
    }
    return !(args > 1 && nonPositional);
}

// A character AppendSegment writes as it is wherever it stands.
bool WrittenAsIs(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'\\':
    case u'\n':
    case u'\t':
    case u'\'':
    case u'"':
    case u'&':
    case u'<':
    case u'>':
    case u'@':
    case u'?':
        return false;
    default:
        return !c.isSurrogate() && !IsInvisible(c);
    }
}

// A text as AppendSegment writes its characters: without the NULs and
// unpaired surrogates XML cannot hold. Whether the text needs quotes for its
// spaces is judged on this, as a space next to such a character ends up at the
// end of the written text or beside another space.
QString WrittenCharacters(const QString &text)
{
    const auto unwritable = [&text](qsizetype i) {
        const QChar c = text[i];
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text[i - 1].isHighSurrogate();
        return c.unicode() == 0;
    };
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (unwritable(i)) {
            if (kept.isNull())
                kept = text.first(i);
        } else if (!kept.isNull()) {
            kept += text[i];
        }
    }
    return kept.isNull() ? text : kept;
}

void AppendSegment(QString &out, const TPiece &piece, bool quote, bool escapeStart)
{
    const QString &text = piece.Text;
    if (quote)
        out += u'"';
    // Where the text starts in out: what is left out (a NUL) does not move it.
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    auto nextSpan = piece.Spans.cbegin();
    for (qsizetype i = 0; i < n; ++i) {
        if (nextSpan != piece.Spans.cend() && nextSpan->Start == i) {
            // A reference to a declared entity is written as it stood.
            out += QStringView(text).sliced(i, nextSpan->Length);
            i += nextSpan->Length - 1;
            ++nextSpan;
            continue;
        }
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'.':
            if (i + 2 < n && text[i + 1] == u'.' && text[i + 2] == u'.') {
                out += QStringLiteral("&#8230;");
                i += 2;
            } else {
                out += c;
            }
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\'':
            out += QStringLiteral("\\'");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'&':
            out += QStringLiteral("\\&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'@':
        case u'?':
            if (out.size() == start && escapeStart)
                out += u'\\';
            out += c;
            break;
        case 0:
            // XML cannot hold a NUL; it would end the text for the reader.
            break;
        default:
            if (c.isSurrogate()) {
                if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                    out += c;
                    out += text[++i];
                }
            } else if (IsInvisible(c)) {
                out += UnicodeEscape(c);
            } else {
                qsizetype end = i + 1;
                while (end < n && WrittenAsIs(text[end]))
                    ++end;
                out += QStringView(text).sliced(i, end - i);
                i = end - 1;
            }
        }
    }
    if (quote)
        out += u'"';
}

// The resource reference a text stands for: the text without white space at
// its ends, when that reads as a reference. A null view for any other text.
QStringView ReferenceIn(QStringView raw)
{
    qsizetype start = 0;
    while (start < raw.size() && IsXmlSpace(raw[start]))
        ++start;
    if (start >= raw.size() || (raw[start] != u'@' && raw[start] != u'?'))
        return {};
    qsizetype end = raw.size();
    while (end > start && IsXmlSpace(raw[end - 1]))
        --end;
    const QStringView reference = raw.sliced(start, end - start);
    return IsReference(reference) ? reference : QStringView();
}

} // namespace

namespace AndroidText {

QString Decode(const TXmlElement &element, const QStringList &entities)
{
    const TXmlNode first = element.FirstNode();
    if (first.IsNull())
        return {};
    // Most texts are one run: plain, a reference, or read as the resource
    // compiler reads it.
    if (first.Kind() == TXmlNodeKind::Text && first.Next().IsNull()) {
        QString text;
        TEntitySpans spans;
        AppendNodeText(first, entities, text, spans);
        if (IsPlain(text))
            return text;
        if (const QStringView reference = ReferenceIn(text); !reference.isNull())
            return reference.toString();
        TDecoder decoder(entities);
        const QString trimmed = TrimmedStart(text);
        AppendSpans(decoder.RunSpans(), spans, trimmed.size() - text.size());
        decoder.Run() = TrimmedEnd(trimmed);
        return decoder.Finish();
    }
    const QList<TXmlNode> nodes = element.Nodes();
    if (!element.HasChildElements()) {
        QString raw;
        for (const TXmlNode &node : nodes) {
            if (node.Kind() == TXmlNodeKind::Text || node.Kind() == TXmlNodeKind::CData)
                raw += node.Value();
        }
        if (const QStringView reference = ReferenceIn(raw); !reference.isNull())
            return reference.toString();
    }

    // The runs of text between tags and the tags, in order; elements nest,
    // and the walk keeps its own stack.
    struct TSegment {
        bool IsTag = false;
        QString Text;
        TEntitySpans Spans;
    };
    std::vector<TSegment> segments;
    QString run;
    TEntitySpans runSpans;
    const auto endRun = [&] {
        if (!run.isEmpty())
            segments.push_back({false, std::move(run), std::move(runSpans)});
        run = QString();
        runSpans = {};
    };
    struct TFrame {
        QList<TXmlNode> Nodes;
        qsizetype Next = 0;
        QString Name;
    };
    bool styled = false;
    std::vector<TFrame> stack;
    stack.push_back({nodes, 0, {}});
    while (!stack.empty()) {
        if (stack.back().Next >= stack.back().Nodes.size()) {
            if (stack.size() > 1) {
                endRun();
                segments.push_back({true, QStringLiteral("</") + stack.back().Name + u'>', {}});
            }
            stack.pop_back();
            continue;
        }
        const TXmlNode node = stack.back().Nodes[stack.back().Next++];
        switch (node.Kind()) {
        case TXmlNodeKind::Text:
        case TXmlNodeKind::CData:
            AppendNodeText(node, entities, run, runSpans);
            break;
        case TXmlNodeKind::Element: {
            endRun();
            const TXmlElement child = node.Element();
            const QString name = child.Name();
            // xliff:g marks a part not to translate; it is no style.
            if (name != u"xliff:g")
                styled = true;
            QList<TXmlNode> childNodes = child.Nodes();
            segments.push_back({true, StartTag(child, childNodes.isEmpty()), {}});
            if (!childNodes.isEmpty())
                stack.push_back({std::move(childNodes), 0, name});
            break;
        }
        default:
            // Comments and processing instructions show nothing and do not
            // end the run.
            break;
        }
    }
    endRun();
    if (!styled) {
        const auto isText = [](const TSegment &segment) { return !segment.IsTag; };
        const auto firstText = std::find_if(segments.begin(), segments.end(), isText);
        if (firstText != segments.end()) {
            const QString trimmed = TrimmedStart(firstText->Text);
            TEntitySpans spans;
            AppendSpans(spans, firstText->Spans, trimmed.size() - firstText->Text.size());
            firstText->Text = trimmed;
            firstText->Spans = std::move(spans);
            TSegment &lastText = *std::find_if(segments.rbegin(), segments.rend(), isText);
            lastText.Text = TrimmedEnd(lastText.Text);
        }
    }
    TDecoder decoder(entities);
    for (TSegment &segment : segments) {
        if (segment.IsTag) {
            decoder.Flush();
            decoder.AppendTag(segment.Text);
        } else {
            decoder.Run() = std::move(segment.Text);
            decoder.RunSpans() = std::move(segment.Spans);
        }
    }
    return decoder.Finish();
}

// A value Android reads as it is once "'", "\"" and ">" are escaped: no
// markup, reference, escape, entity, ellipsis, invisible character or
// spaces that would be collapsed or trimmed. Most values are like this: they
// are written in one pass. False for any other value, with nothing appended.
static bool AppendPlainly(QByteArray &out, QStringView value, bool &hasPercent)
{
    if (value.isEmpty() || value.front() == u' ' || value.back() == u' ' || value.front() == u'@' ||
        value.front() == u'?')
        return false;
    const qsizetype start = out.size();
    const auto refuse = [&] {
        out.truncate(start);
        return false;
    };
    // At most four bytes a character: "&gt;", or three of UTF-8.
    out.resize(start + 4 * value.size());
    char *p = out.data() + start;
    // The printable ASCII characters other than those handled below, most of
    // any text.
    static constexpr auto kAsIs = [] {
        std::array<bool, 128> asIs{};
        for (char16_t c = 0x21; c < 0x7F; ++c)
            asIs[c] = std::u16string_view(u"\\<&.'\">%").find(c) == std::u16string_view::npos;
        return asIs;
    }();
    char16_t previous = 0;
    for (QChar character : value) {
        const char16_t c = character.unicode();
        if (c < 0x80 && kAsIs[c]) {
            *p++ = char(c);
            previous = c;
            continue;
        }
        switch (c) {
        case u'\\':
        case u'<':
        case u'&':
        case u'\r':
        case u'\n':
            return refuse();
        case u' ':
        case u'.':
            if (previous == c)
                return refuse();
            *p++ = char(c);
            break;
        case u'\'':
        case u'"':
            *p++ = '\\';
            *p++ = char(c);
            break;
        case u'>':
            p = std::copy_n("&gt;", 4, p);
            break;
        case u'%':
            hasPercent = true;
            *p++ = '%';
            break;
        default:
            if (c < 0x20 || (c >= 0x7F && (IsInvisible(character) || character.isSurrogate())))
                return refuse();
            p = PutUtf8(p, c);
        }
        previous = c;
    }
    out.truncate(p - out.data());
    return true;
}

TEncoded Encode(QStringView input, QByteArray &out, const QStringList &entities)
{
    TEncoded encoded;
    bool hasPercent = false;
    if (AppendPlainly(out, input, hasPercent)) {
        encoded.PositionalFormatOk = !hasPercent || PositionalFormatOk(input);
        return encoded;
    }
    // XML cannot hold a NUL; it is left out before anything is read.
    QString withoutNul;
    if (input.contains(QChar(u'\0'))) {
        withoutNul = input.toString();
        withoutNul.remove(QChar(u'\0'));
        input = withoutNul;
    }
    const QStringView value = input;
    if (IsReference(value)) {
        // A reference is written as it stands, but for what XML reads as
        // markup: a text read from a CDATA section may hold "<", "&" or "]]>".
        if (!value.contains(u'<') && !value.contains(u'&') && !value.contains(u'>')) {
            AppendUtf8(out, value);
            return encoded;
        }
        QString xml;
        xml.reserve(value.size() + 16);
        for (QChar c : value) {
            if (c == u'<')
                xml += u"&lt;";
            else if (c == u'&')
                xml += u"&amp;";
            else if (c == u'>')
                xml += u"&gt;";
            else
                xml += c;
        }
        AppendUtf8(out, xml);
        return encoded;
    }
    const std::vector<TPiece> pieces = Parse(value, entities);
    bool styled = false;
    qsizetype firstText = -1;
    qsizetype lastText = -1;
    QString shown;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TPiece &piece = pieces[i];
        if (piece.IsTag) {
            // xliff:g marks a part not to translate; it is no style.
            if (piece.Name != u"xliff:g")
                styled = true;
            if (piece.Name.startsWith(QStringLiteral("xliff:")))
                encoded.UsesXliff = true;
            continue;
        }
        shown += piece.Text;
        if (!WrittenCharacters(piece.Text).isEmpty()) {
            if (firstText < 0)
                firstText = qsizetype(i);
            lastText = qsizetype(i);
        }
    }
    encoded.PositionalFormatOk = PositionalFormatOk(shown);
    QString xml;
    xml.reserve(value.size() + 8);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TPiece &piece = pieces[i];
        if (piece.IsTag) {
            xml += piece.Text;
            continue;
        }
        const QString text = WrittenCharacters(piece.Text);
        // Spaces Android would collapse or, without markup, trim at the ends
        // stay only inside quotes.
        bool quote = text.contains(QStringLiteral("  "));
        if (!styled) {
            quote = quote || (qsizetype(i) == firstText && text.startsWith(u' ')) ||
                    (qsizetype(i) == lastText && text.endsWith(u' '));
        }
        AppendSegment(xml, piece, quote, qsizetype(i) == firstText && i == 0 && !quote);
    }
    AppendUtf8(out, xml);
    return encoded;
}

QString ShownText(QStringView value)
{
    if (IsReference(value))
        return value.toString();
    QString shown;
    for (const TPiece &piece : Parse(value, {})) {
        if (!piece.IsTag)
            shown += piece.Text;
    }
    return shown;
}

void AppendUtf8(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + 3 * text.size());
    char *p = out.data() + start;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!QChar::isSurrogate(c)) {
            p = PutUtf8(p, c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[++i].unicode());
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else {
            *p++ = '?';
        }
    }
    out.truncate(p - out.data());
}

QString AttributeValue(QStringView attributes, QStringView name)
{
    qsizetype pos = 0;
    while (pos < attributes.size()) {
        const qsizetype at = attributes.indexOf(name, pos);
        if (at < 0)
            return {};
        const qsizetype afterName = at + name.size();
        const bool startsName = at == 0 || IsXmlSpace(attributes[at - 1]);
        if (startsName && afterName + 1 < attributes.size() && attributes[afterName] == u'=' &&
            attributes[afterName + 1] == u'"') {
            const qsizetype close = attributes.indexOf(u'"', afterName + 2);
            if (close < 0)
                return {};
            return XmlText::ExpandReferences(attributes.sliced(afterName + 2, close - afterName - 2));
        }
        pos = afterName;
    }
    return {};
}

} // namespace AndroidText
