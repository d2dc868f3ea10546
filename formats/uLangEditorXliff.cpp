// XLIFF 1.2 and 2.0 writing and XLIFF 1.x and 2.x reading on pugixml.
#include "uLangEditorXliff.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorXml.h"
#include "uLangEditorXmlStrict.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString FromUtf8(const char *text)
{
    return Utf8Chars(text);
}

constexpr auto LocalName = &TStrictXmlReader::LocalName;
constexpr auto IsElement = &TStrictXmlReader::IsElement;

// The namespace the node's own prefix is declared for on the node itself.
std::string NamespaceOf(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    // For a root written as "x:xliff" the attribute looked up is "xmlns:x", for a plain "xliff" it
    // is "xmlns". A declaration on a parent is not searched for, which is enough here because the
    // caller asks only about the root element.
    const std::string attribute = colon ? "xmlns:" + std::string(name, colon) : std::string("xmlns");
    return node.attribute(attribute.c_str()).value();
}

// "&#xH;" at `at` of a character XML cannot carry, written as text: one to
// four hexadecimal digits and ";". The index of the ";" and the character;
// -1 for any other text.
qsizetype UnwritableReferenceEnd(QStringView text, qsizetype at, QChar &character)
{
    // Both "&#x" and "&#X" are taken, and RestoreUnwritable searches in the same way. The two must
    // agree, since WritableText uses this function to foresee what the reader will turn into a
    // character.
    if (!text.sliced(at).startsWith(QLatin1String("&#x"), Qt::CaseInsensitive))
        return -1;
    qsizetype end = at + 3;
    uint value = 0;
    // At most four digits are consumed, so the value fits one UTF-16 unit. A fifth digit then
    // stands where the ";" is expected and the text is refused. In "&#x1F;" the digits at 3 and 4
    // give 31, end stops at 5 and 5 is returned.
    while (end < text.size() && end - at - 3 < 4 && TBRKHexcode::DigitValue(text[end]) >= 0)
        value = value * 16 + uint(TBRKHexcode::DigitValue(text[end++]));
    if (end == at + 3 || end >= text.size() || text[end] != u';')
        return -1;
    character = QChar(char16_t(value));
    // The character is judged alone, so half of a surrogate pair counts as unwritable here
    // whatever stands next to the reference. "&#x41;" is a plain "A", which XML can carry, and
    // gives -1: it stays text.
    return IsUnwritableInXml(QStringView(&character, 1), 0) ? end : -1;
}

// The text as UTF-8 with every character XML cannot carry written as
// "&#xH;" (lower case, no leading zeros): the form translation tools write
// such characters in, and read back as the character. That same text
// standing in a value would read back as the character too: a file that
// would change it is not written.
std::string WritableText(const QString &text)
{
    QString written;
    written.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A value that already contains the text "&#x1;" would be saved as "&amp;#x1;", exactly
        // what U+0001 is saved as, and the reader could not tell them apart. Raising here keeps
        // the rule that what is written reads back unchanged.
        if (QChar character; text[i] == u'&' && UnwritableReferenceEnd(text, i, character) >= 0)
            throw EBRKError(
                QCoreApplication::translate("TXliffFormat",
                                            "The XLIFF file was not written: the text \"%1\" holds \"%2\", "
                                            "which an XLIFF reader takes for the character %3")
                    .arg(text.left(80), text.mid(i, UnwritableReferenceEnd(text, i, character) - i + 1),
                         CharacterCodeName(character.unicode())));
        // The character U+0001 becomes the five characters "&#x1;". The "&" is escaped again when
        // the tree is saved, so the file holds "&amp;#x1;", which is well-formed XML, and the
        // reader undoes both steps in the opposite order.
        if (IsUnwritableInXml(text, i))
            written += QStringLiteral("&#x%1;").arg(uint(text[i].unicode()), 0, 16);
        else
            written += text[i];
    }
    return written.toStdString();
}

// And back: "&#xH;" of a character XML cannot carry is that character. Any
// other such text (a reference a translator wrote as text) stays.
void RestoreUnwritable(QString &text)
{
    // Most texts hold no such sequence and leave here without a copy being made.
    qsizetype at = text.indexOf(QLatin1String("&#x"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    QString restored;
    qsizetype copied = 0; // text before it is in restored
    // A candidate that turns out to be ordinary text is left where it is, and the search goes on
    // one character later. After a hit, "at" is moved to the ";" so that the search resumes behind
    // it.
    for (; at >= 0; at = text.indexOf(QLatin1String("&#x"), at + 1, Qt::CaseInsensitive)) {
        QChar character;
        const qsizetype end = UnwritableReferenceEnd(text, at, character);
        if (end < 0)
            continue;
        // In "a&#x1;b" the candidate is at 1 and its ";" at 5: "a" and U+0001 are appended and
        // copied becomes 6. The "b" follows after the loop.
        restored += QStringView(text).sliced(copied, at - copied);
        restored += character;
        copied = end + 1;
        at = end;
    }
    // A replaced reference leaves copied at its end plus one, so 0 means that no candidate was one
    // and the text stays untouched.
    if (copied == 0)
        return;
    restored += QStringView(text).sliced(copied);
    text = restored;
}

// Reads the units out of the parsed tree. Text is taken from the parser
// without its reference expansion and end-of-line handling, so that every
// character of a value is at a known offset of the text and is judged here:
// a reference to a character XML does not allow, an entity the file would
// need a DTD for, or a control character in a value is a problem reported
// with its place, never a shortened or changed text.
class TReader {
public:
    // The reader keeps a reference to the UTF-8 bytes, not a copy, and works out lines and columns
    // from them. The caller's array must outlive the reader and must be the one the tree was
    // parsed from.
    TReader(const QString &fileName, const QByteArray &utf8) : m_fileName(fileName), m_utf8(utf8) {}

    // Comments, processing instructions and the DOCTYPE do not become nodes with these options, so
    // the walks meet elements, text and CDATA. White space on its own is kept because a blank
    // between two inline codes is part of a segment. Line breaks and tabs in attribute values
    // arrive as spaces. Adding parse_escapes or parse_eol would make AppendChars expand text twice
    // and shift the offsets it reports.
    static constexpr unsigned int kOptions =
        pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata;

    TXliffFile Read(const pugi::xml_document &doc)
    {
        pugi::xml_node root;
        // The parser accepts several top-level elements, so the rule of a single root is checked
        // here.
        for (pugi::xml_node child : doc.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (!root) {
                root = child;
                continue;
            }
            throw EBRKError(
                QCoreApplication::translate(
                    "TXliffFormat", "%1:%2: a second root element <%3> after <%4>; an XML file has one")
                    .arg(m_fileName, ElementPosition(child), FromUtf8(child.name()), FromUtf8(root.name())));
        }
        if (!IsElement(root, "xliff")) {
            throw EBRKError(QCoreApplication::translate("TXliffFormat",
                                                        "%1: not an XLIFF file (its root element is <%2>)")
                                .arg(m_fileName, FromUtf8(root.name())));
        }
        TXliffFile file;
        // The empty unit id marks a problem in this attribute as one outside any unit, so its
        // message carries no unit name.
        QString version = Attribute(root, "version", {});
        // Without a version attribute the namespace decides: the 2.0 namespace means 2.x, and any
        // other or none is read as 1.x.
        if (version.isEmpty())
            m_version2 = NamespaceOf(root) == "urn:oasis:names:tc:xliff:document:2.0";
        else if (version == u"2.0" || version == u"2.1")
            m_version2 = true;
        else if (version != u"1.0" && version != u"1.1" && version != u"1.2")
            throw EBRKError(
                QCoreApplication::translate("TXliffFormat",
                                            "%1: XLIFF %2 is not read (versions 1.0 to 1.2, 2.0 and 2.1 are)")
                    .arg(m_fileName, version));
        // The result knows two versions only: 1.0 and 1.1 are reported as Xliff12, and 2.1 as
        // Xliff20.
        file.Version = m_version2 ? TXliffVersion::Xliff20 : TXliffVersion::Xliff12;
        if (m_version2) {
            file.SourceLanguage = Attribute(root, "srcLang", {});
            file.TargetLanguage = Attribute(root, "trgLang", {});
        }
        bool first = true;
        for (pugi::xml_node fileNode : root.children()) {
            if (!IsElement(fileNode, "file"))
                continue;
            if (first) {
                file.Original = Attribute(fileNode, "original", {});
                if (!m_version2) {
                    file.SourceLanguage = Attribute(fileNode, "source-language", {});
                    file.TargetLanguage = Attribute(fileNode, "target-language", {});
                }
                first = false;
            }
            ReadUnits(fileNode, file.Units);
        }
        // This comes before the check for an empty file, so that a file with both troubles is
        // reported by its actual problems.
        if (!m_problems.isEmpty()) {
            QStringList lines = m_problems;
            if (m_unlisted > 0)
                lines.append(QCoreApplication::translate("TXliffFormat", "... and %1 more").arg(m_unlisted));
            throw EBRKError(lines.join(u'\n'));
        }
        // A file of another kind that merely has an <xliff> root, or one of a
        // version whose units sit elsewhere, must not pass for an empty one.
        if (file.Units.isEmpty()) {
            // The version is filled in for the message alone; m_version2 was settled above.
            if (version.isEmpty())
                version = m_version2 ? QStringLiteral("2.0") : QStringLiteral("1.2");
            throw EBRKError(
                QCoreApplication::translate("TXliffFormat", "%1: the XLIFF %2 file holds no translation unit")
                    .arg(m_fileName, version));
        }
        return file;
    }

private:
    // The number of problems listed in full. Further ones are only counted, which bounds the
    // length of the message for a badly damaged file.
    static constexpr qsizetype kListed = 20;

    QString ElementPosition(const pugi::xml_node &node) const
    {
        // The parser gives the offset of the name, after the "<".
        return XmlPosition(m_utf8, node.offset_debug() - 1);
    }

    void Problem(qsizetype offset, const QString &unitId, const QString &what)
    {
        // Once the list is full, neither a position nor a text is worked out, so byteOf in
        // AppendChars may hand over -1 as the offset from then on.
        if (m_problems.size() >= kListed) {
            ++m_unlisted;
            return;
        }
        const QString where = m_fileName + u':' + XmlPosition(m_utf8, offset) + QStringLiteral(": ");
        // The test is for a null id, not an empty one: null stands for "outside any unit", while a
        // unit whose id is empty but not null still gets its prefix.
        if (unitId.isNull())
            m_problems.append(where + what);
        else
            m_problems.append(
                where + QCoreApplication::translate("TXliffFormat", "unit \"%1\": ").arg(unitId) + what);
    }

    // Appends the characters of a text node (`references`) or of a CDATA
    // section; `offset` is where the raw text starts in m_utf8 (or, for an
    // attribute value, `atOffset`, the place of every problem in it). A line
    // end written as CR LF or CR reads as LF, as XML has it.
    void AppendChars(QString &out, QByteArrayView raw, qsizetype offset, bool references,
                     const QString &unitId, bool atOffset = false)
    {
        // Works on decoded characters although the places are counted in bytes; byteOf converts
        // between the two. Characters that are refused are left out and the scan goes on, so that
        // several problems of one text are found in a single pass. The result is of no use then,
        // but Read raises before it is handed out.
        const QString text = Utf8Chars(raw);
        // The offset of the character at `index`, for the place of a problem;
        // past the listed ones the place is not needed.
        auto byteOf = [&](qsizetype index) -> qsizetype {
            // Encoding the start of the text again for each problem costs time in proportion to
            // its length. Stopping once the list is full keeps a long text full of errors from
            // taking quadratic time.
            if (m_problems.size() >= kListed)
                return -1;
            if (atOffset)
                return offset;
            // For "éa&" the "&" has index 2, but its first two characters take 2 + 1 bytes in
            // UTF-8, so its place is offset + 3.
            return offset + QStringView(text).first(index).toUtf8().size();
        };
        out.reserve(out.size() + text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const char16_t u = c.unicode();
            if (u == u'\r') {
                out += u'\n';
                // CR LF is one line end: the LF is skipped, or the text would gain an empty line.
                if (i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                continue;
            }
            if (u < 0x20 && u != u'\t' && u != u'\n') {
                Problem(byteOf(i), unitId,
                        QCoreApplication::translate("TXliffFormat", "control character %1 in the text")
                            .arg(CharacterCodeName(u)));
                continue;
            }
            if (u == 0xFFFE || u == 0xFFFF) {
                Problem(byteOf(i), unitId,
                        QCoreApplication::translate("TXliffFormat", "%1 is not a character")
                            .arg(CharacterCodeName(u)));
                continue;
            }
            // In a CDATA section "&" is an ordinary character, so "&amp;" stays five characters
            // there.
            if (u != u'&' || !references) {
                out += c;
                continue;
            }
            const qsizetype semicolon = text.indexOf(u';', i + 1);
            // With no ";" left in the text the name is empty, which the next test reports as a
            // stray "&".
            const QStringView name =
                semicolon < 0 ? QStringView() : QStringView(text).sliced(i + 1, semicolon - i - 1);
            // A ";" further on need not belong to this "&". In "a & b; c" the name would be " b",
            // and the blank shows that no reference was meant. The length limit does the same for
            // a distant ";". Only the "&" is dropped, and what follows it is read as text.
            if (name.isEmpty() || name.size() > 32 || name.contains(u'&') || name.contains(u' ')) {
                Problem(byteOf(i), unitId,
                        QCoreApplication::translate("TXliffFormat",
                                                    "an \"&\" that starts no reference (write &amp;)"));
                continue;
            }
            // From here i is at the ";", so the "&" is found at i - name.size() - 1. For "&lt;" at
            // 0 that is 3 - 2 - 1 = 0.
            i = semicolon;
            if (const QChar named = XmlText::PredefinedEntity(name); !named.isNull())
                out += named;
            else if (name.startsWith(u'#'))
                AppendCharacterReference(out, name, byteOf(i - name.size() - 1), unitId);
            else
                Problem(byteOf(i - name.size() - 1), unitId,
                        QCoreApplication::translate(
                            "TXliffFormat",
                            "the entity &%1; is not read: only the five of XML and character references are")
                            .arg(name));
        }
    }

    // Turns "#65" or "#x41", the name between "&" and ";", into its character or into a problem
    // that tells why there is none. The character is appended directly, past the line end handling
    // of AppendChars, so a carriage return written as "&#13;" stays one and does not become LF.
    void AppendCharacterReference(QString &out, QStringView name, qsizetype offset, const QString &unitId)
    {
        // XML allows only a small "x" here. "&#X41;" is taken as decimal, fails at the "X" and is
        // reported.
        const bool hex = name.size() > 1 && name[1] == u'x';
        const QStringView digits = name.mid(hex ? 2 : 1);
        // "&#;" and "&#x;" have no digits and are refused without entering the loop.
        bool ok = !digits.isEmpty();
        quint32 value = 0;
        for (QChar c : digits) {
            const int digit =
                hex ? TBRKHexcode::DigitValue(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
            if (digit < 0) {
                ok = false;
                break;
            }
            // Cannot overflow: the largest value kept from the round before is 0x110000, and
            // sixteen times that plus 15 still fits in 32 bits, however many digits follow.
            value = value * (hex ? 16 : 10) + quint32(digit);
            if (value > 0x10FFFF)
                value = 0x110000; // stays out of range, whatever follows
        }
        const QString written = u'&' + name.toString() + u';';
        if (!ok) {
            Problem(offset, unitId,
                    QCoreApplication::translate("TXliffFormat", "%1 is no character reference").arg(written));
        } else if (!IsXmlChar(value)) {
            // The order of the tests matters for the wording only: NUL is also below 0x20 and
            // would otherwise be called a control character.
            QString what;
            if (value == 0)
                what = QCoreApplication::translate("TXliffFormat",
                                                   "%1 refers to the character NUL, which XML does not allow")
                           .arg(written);
            else if (value >= 0xD800 && value <= 0xDFFF)
                what = QCoreApplication::translate("TXliffFormat",
                                                   "%1 refers to a surrogate, which is no character")
                           .arg(written);
            else if (value < 0x20)
                what = QCoreApplication::translate(
                           "TXliffFormat", "%1 refers to the control character %2, which XML does not allow")
                           .arg(written, CharacterCodeName(value));
            else
                what = QCoreApplication::translate("TXliffFormat", "%1 refers to no character XML allows")
                           .arg(written);
            Problem(offset, unitId, what);
        } else {
            // A code above U+FFFF becomes a surrogate pair, two units of the string.
            const char32_t code = value;
            out += QString::fromUcs4(&code, 1);
        }
    }

    // The value of an attribute with its references expanded, or a null string when the attribute
    // is missing. Problems found in it are listed like those of the text. Code that compares
    // attribute(...).value() directly skips this and sees the raw text, which is done for fixed
    // keywords such as "yes".
    QString Attribute(const pugi::xml_node &node, const char *name, const QString &unitId)
    {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            return {};
        // Attribute values have no offsets of their own: problems in them
        // are placed at their element.
        QString value;
        // Only the problems added by this call get the attribute's name appended. When the list
        // was full already, none was added and the loop does nothing.
        const qsizetype before = m_problems.size();
        AppendChars(value, QByteArrayView(attribute.value()), node.offset_debug() - 1, true, unitId, true);
        for (qsizetype i = before; i < m_problems.size(); ++i)
            m_problems[i] +=
                QCoreApplication::translate("TXliffFormat", " (in the attribute %1)").arg(FromUtf8(name));
        // Has to follow the expansion: "&amp;#x1;" first becomes the text "&#x1;" and only then
        // U+0001.
        RestoreUnwritable(value);
        return value;
    }

    // Walks the nodes below root in document order without recursion:
    // enter(node) for every node tells whether to go into its children;
    // leave(node) follows the children of every node gone into.
    template <class TEnter, class TLeave>
    static void Walk(const pugi::xml_node &root, TEnter enter, TLeave leave)
    {
        // The root itself is neither entered nor left. A null root has no first child, so the walk
        // ends at once; Content2 relies on that for a segment without a <source>.
        pugi::xml_node node = root.first_child();
        while (node) {
            if (enter(node)) {
                if (node.first_child()) {
                    node = node.first_child();
                    continue;
                }
                // A node that was gone into but has no children is left right away. An empty <g/>
                // or <pc/> thereby still gives both its Begin and its End.
                leave(node);
            }
            // Climbs until a node has a sibling to go on with, leaving each parent on the way. The
            // comparison with root must come before the root's own siblings are looked at, or the
            // walk would run on into the rest of the document.
            while (!node.next_sibling()) {
                node = node.parent();
                if (node == root)
                    return;
                leave(node);
            }
            node = node.next_sibling();
        }
    }

    // The text of a text node or CDATA section, or the character of a 2.x
    // <cp/>, appended; other nodes add nothing.
    void AppendNodeText(QString &text, const pugi::xml_node &node, const QString &unitId)
    {
        switch (node.type()) {
        case pugi::node_pcdata:
            AppendChars(text, QByteArrayView(node.value()), node.offset_debug(), true, unitId);
            break;
        case pugi::node_cdata:
            AppendChars(text, QByteArrayView(node.value()), node.offset_debug(), false, unitId);
            break;
        case pugi::node_element:
            // In 1.x a <cp> has no such meaning and adds nothing.
            if (m_version2 && IsElement(node, "cp"))
                AppendCodePoint(text, node, unitId);
            break;
        default:
            break;
        }
    }

    // <cp hex="..."/>: a character XML cannot carry, by its code point.
    void AppendCodePoint(QString &text, const pugi::xml_node &node, const QString &unitId)
    {
        const QString hex = Attribute(node, "hex", unitId);
        // Six digits are enough for the highest code point, 10FFFF. A longer value may wrap around
        // in the loop below, but ok is false by then and the result is not used.
        bool ok = hex.size() >= 1 && hex.size() <= 6;
        char32_t code = 0;
        for (QChar c : hex) {
            const int digit = TBRKHexcode::DigitValue(c);
            ok = ok && digit >= 0;
            // A character that is no digit counts as 0 merely to keep the sum defined; ok already
            // records the failure.
            code = code * 16 + char32_t(qMax(digit, 0));
        }
        if (!ok || code > 0x10FFFF) {
            Problem(node.offset_debug() - 1, unitId,
                    QCoreApplication::translate("TXliffFormat", "<cp hex=\"%1\"/> names no character")
                        .arg(hex.size() > 16 ? hex.left(16) + QStringLiteral("...") : hex));
            return;
        }
        // A half of a surrogate pair is a code of its own (the writer gives
        // one on its own a <cp/>): it is that UTF-16 unit.
        if (code <= 0xFFFF)
            text += QChar(char16_t(code));
        else
            text += QString::fromUcs4(&code, 1);
    }

    // All text below the node, of inline elements too: a note, the original
    // of a code, the data of a 2.x unit.
    QString FlatText(const pugi::xml_node &root, const QString &unitId)
    {
        QString text;
        Walk(
            root,
            [&](const pugi::xml_node &node) {
                AppendNodeText(text, node, unitId);
                // Every element is gone into, so text at any depth is collected; the tags
                // themselves leave no trace.
                return node.type() == pugi::node_element;
            },
            [](const pugi::xml_node &) {});
        // Done on the joined text, so that a sequence split between a text node and a CDATA
        // section is recognised too.
        RestoreUnwritable(text);
        return text;
    }

    // Adds text to the content, joined to the last piece when that is text as well. Text nodes,
    // CDATA sections and <cp/> next to each other thus end up as one piece, and Finish sees a
    // "&#xH;" whole even when its parts came from different nodes.
    static void AppendTextPiece(TInlineText &pieces, const QString &text)
    {
        if (text.isEmpty())
            return;
        if (!pieces.isEmpty() && pieces.last().Kind == TInlineKind::Text)
            pieces.last().Text += text;
        else
            pieces.append(InlineTextOf(text).first());
    }

    // What the codes of both versions have in common. Known starts as false and is set by Code1 or
    // Code2 once they have found a text for the code; the writers choose the element by it.
    TInlinePiece Code(const pugi::xml_node &node, TInlineKind kind, const QString &unitId)
    {
        TInlinePiece piece;
        piece.Kind = kind;
        piece.Known = false;
        piece.Id = Attribute(node, "id", unitId);
        piece.Element = FromUtf8(LocalName(node));
        return piece;
    }

    // A code of XLIFF 1.x. <x/>, <bx/>, <ex/> stand for codes kept outside
    // the file; tools that know the code write it as equiv-text. <bpt>,
    // <ept>, <ph> and <it> hold the code itself.
    TInlinePiece Code1(const pugi::xml_node &node, TInlineKind kind, bool holdsCode, const QString &unitId)
    {
        TInlinePiece piece = Code(node, kind, unitId);
        const bool isolated = std::strcmp(LocalName(node), "it") == 0;
        // An end takes the type of its start (Finish); an isolated one has its own.
        if (kind != TInlineKind::End || isolated)
            piece.Type = Attribute(node, "ctype", unitId);
        piece.Display = Attribute(node, "equiv-text", unitId);
        if (holdsCode) {
            piece.Text = FlatText(node, unitId);
            // An empty <ph></ph> tells nothing about the original, so it remains unknown and may
            // still take its equiv-text below.
            piece.Known = !piece.Text.isEmpty();
        }
        // For <g> the equiv-text is kept as Display only. Its Begin and End come from the same
        // element, and one text cannot be the original of both.
        if (!piece.Known && !piece.Display.isEmpty() && std::strcmp(LocalName(node), "g") != 0) {
            piece.Text = piece.Display;
            piece.Known = true;
        }
        return piece;
    }

    // The content of a 1.x <source> or <target> as a flat list. A <g> becomes a Begin on entering
    // and an End on leaving: "a<g id="1">b</g>" gives Text "a", Begin 1, Text "b", End 1.
    TInlineText Content1(const pugi::xml_node &root, const QString &unitId)
    {
        TInlineText pieces;
        Walk(
            root,
            [&](const pugi::xml_node &node) {
                if (node.type() != pugi::node_element) {
                    QString text;
                    AppendNodeText(text, node, unitId);
                    AppendTextPiece(pieces, text);
                    return false;
                }
                const char *name = LocalName(node);
                if (std::strcmp(name, "g") == 0) {
                    pieces.append(Code1(node, TInlineKind::Begin, false, unitId));
                    return true;
                }
                const bool holdsCode = std::strcmp(name, "bpt") == 0 || std::strcmp(name, "ept") == 0 ||
                                       std::strcmp(name, "ph") == 0 || std::strcmp(name, "it") == 0;
                if (holdsCode || std::strcmp(name, "x") == 0 || std::strcmp(name, "bx") == 0 ||
                    std::strcmp(name, "ex") == 0) {
                    TInlineKind kind = TInlineKind::Placeholder;
                    if (std::strcmp(name, "bpt") == 0 || std::strcmp(name, "bx") == 0)
                        kind = TInlineKind::Begin;
                    else if (std::strcmp(name, "ept") == 0 || std::strcmp(name, "ex") == 0)
                        kind = TInlineKind::End;
                    const bool isolated = std::strcmp(name, "it") == 0;
                    // The attribute pos tells which half of a pair an <it> is. With a missing or
                    // other value the half is unknown, and the code is treated as a placeholder.
                    if (isolated) {
                        const char *pos = node.attribute("pos").value();
                        kind = std::strcmp(pos, "open") == 0    ? TInlineKind::Begin
                               : std::strcmp(pos, "close") == 0 ? TInlineKind::End
                                                                : TInlineKind::Placeholder;
                    }
                    TInlinePiece piece = Code1(node, kind, holdsCode, unitId);
                    // A placeholder stays Paired even when it came from an <it>: WriteContent12
                    // writes a pos, and WriteContent20 an isolated, on any code that is not
                    // Paired.
                    piece.Paired = !isolated || kind == TInlineKind::Placeholder;
                    pieces.append(piece);
                    // The element's inside is not walked: Code1 has taken it as the original, and
                    // walking it would add the markup to the translatable text.
                    return false;
                }
                // <mrk>, a <sub> out of place, anything else: their text is read through.
                return true;
            },
            [&](const pugi::xml_node &node) {
                // Spans that are merely read through, such as <mrk>, are left here as well and add
                // nothing.
                if (IsElement(node, "g")) {
                    TInlinePiece end = Code1(node, TInlineKind::End, false, unitId);
                    // The equiv-text was given to the Begin; on the End it would be shown a second
                    // time.
                    end.Display.clear();
                    pieces.append(end);
                }
            });
        Finish(pieces);
        return pieces;
    }

    // A code of XLIFF 2.x: its original is the <data> its reference names.
    TInlinePiece Code2(const pugi::xml_node &node, TInlineKind kind, const char *dataRef, const char *equiv,
                       const char *disp, const QHash<QString, QString> &data, const QString &unitId)
    {
        TInlinePiece piece = Code(node, kind, unitId);
        const QString subType = Attribute(node, "subType", unitId);
        // The 2.0 names of common formats mapped to the ctype names of 1.2, so that the content
        // looks the same whichever version it came from. SetType20 holds the opposite table, and
        // the two have to be changed together.
        static const QHash<QString, QString> kTypes = {
            {QStringLiteral("xlf:b"), QStringLiteral("bold")},
            {QStringLiteral("xlf:i"), QStringLiteral("italic")},
            {QStringLiteral("xlf:u"), QStringLiteral("underlined")},
            {QStringLiteral("xlf:lb"), QStringLiteral("lb")}};
        // A subType outside the table is kept as it stands. Without a subType the type counts, so
        // type="link" gives "link", while type="fmt" with subType="xlf:b" gives "bold".
        piece.Type = kTypes.value(subType, subType.isEmpty() ? Attribute(node, "type", unitId) : subType);
        piece.Display = Attribute(node, disp, unitId);
        const auto found = data.constFind(Attribute(node, dataRef, unitId));
        // The attribute must exist as well: a missing dataRef reads as an empty string, which
        // could otherwise match a <data> without an id.
        if (node.attribute(dataRef) && found != data.cend()) {
            piece.Text = *found;
            // Known even when the <data> is empty, unlike an empty code element of 1.x: here the
            // file names the original expressly.
            piece.Known = true;
        } else if (const QString text = Attribute(node, equiv, unitId); !text.isEmpty()) {
            piece.Text = text;
            piece.Known = true;
        }
        return piece;
    }

    // The content of a 2.x <source> or <target>, built like that of 1.x so that the callers need
    // not tell the versions apart. The originals come from data, which ReadUnit2 has to fill
    // beforehand.
    TInlineText Content2(const pugi::xml_node &root, const QString &unitId,
                         const QHash<QString, QString> &data)
    {
        TInlineText pieces;
        Walk(
            root,
            [&](const pugi::xml_node &node) {
                // A <cp/> is an element but stands for a character, so it joins the text around it
                // instead of splitting it.
                if (node.type() != pugi::node_element || IsElement(node, "cp")) {
                    QString text;
                    AppendNodeText(text, node, unitId);
                    AppendTextPiece(pieces, text);
                    return false;
                }
                if (IsElement(node, "ph")) {
                    pieces.append(
                        Code2(node, TInlineKind::Placeholder, "dataRef", "equiv", "disp", data, unitId));
                    return false;
                }
                if (IsElement(node, "pc")) {
                    // The <pc> carries the attributes of both ends. The Begin takes the ...Start
                    // ones here, and the End the ...End ones when the element is left; both share
                    // its id and type.
                    pieces.append(Code2(node, TInlineKind::Begin, "dataRefStart", "equivStart", "dispStart",
                                        data, unitId));
                    return true;
                }
                const bool start = IsElement(node, "sc");
                if (start || IsElement(node, "ec")) {
                    TInlinePiece piece = Code2(node, start ? TInlineKind::Begin : TInlineKind::End, "dataRef",
                                               "equiv", "disp", data, unitId);
                    piece.Paired = std::strcmp(node.attribute("isolated").value(), "yes") != 0;
                    // An <ec> names its <sc> by startRef. Taking that as the Id gives both halves
                    // the same Id, by which Finish and NestingPairs match them.
                    if (!start && node.attribute("startRef"))
                        piece.Id = Attribute(node, "startRef", unitId);
                    pieces.append(piece);
                    return false;
                }
                // <sm/> and <em/> mark a span and hold no text; <mrk> is read through.
                return !IsElement(node, "sm") && !IsElement(node, "em");
            },
            [&](const pugi::xml_node &node) {
                if (IsElement(node, "pc"))
                    pieces.append(
                        Code2(node, TInlineKind::End, "dataRefEnd", "equivEnd", "dispEnd", data, unitId));
            });
        Finish(pieces);
        return pieces;
    }

    // An end code that names no type takes its start's (<ept> has no ctype);
    // text that translation tools wrote as "&#xH;" is its character.
    static void Finish(TInlineText &pieces)
    {
        // Going through in document order lets an Id be used again: an End gets the type of the
        // closest Begin before it. An End whose Id has no Begin keeps its empty type.
        QHash<QString, QString> beginTypes; // of the last Begin of each Id
        for (TInlinePiece &piece : pieces) {
            RestoreUnwritable(piece.Text);
            if (piece.Kind == TInlineKind::Begin)
                beginTypes.insert(piece.Id, piece.Type);
            else if (piece.Kind == TInlineKind::End && piece.Type.isEmpty())
                piece.Type = beginTypes.value(piece.Id);
        }
    }

    TXliffUnit ReadUnit(const pugi::xml_node &node)
    {
        TXliffUnit unit;
        // The raw id is set first, so that a problem inside the id attribute itself can already
        // name the unit. The expanded value then replaces it.
        unit.Id = FromUtf8(node.attribute("id").value());
        unit.Line = LineOf(node.offset_debug());
        unit.Id = Attribute(node, "id", unit.Id);
        unit.ResName = Attribute(node, "resname", unit.Id);
        unit.Approved = std::strcmp(node.attribute("approved").value(), "yes") == 0;
        // Only direct children count. A <target> inside an <alt-trans> is a suggestion, not the
        // unit's translation, and is not reached.
        for (pugi::xml_node child : node.children()) {
            if (IsElement(child, "source")) {
                unit.SourceContent = Content1(child, unit.Id);
            } else if (IsElement(child, "target")) {
                // Set by the element, not by its text: an empty <target/> is a translation that is
                // empty, and Write12 writes it back as one.
                unit.HasTarget = true;
                unit.TargetContent = Content1(child, unit.Id);
                unit.State = Attribute(child, "state", unit.Id);
            } else if (IsElement(child, "note")) {
                unit.Notes.append(FlatText(child, unit.Id));
            } else if (IsElement(child, "context-group") &&
                       std::strcmp(child.attribute("purpose").value(), "location") == 0) {
                for (pugi::xml_node context : child.children()) {
                    if (IsElement(context, "context") &&
                        std::strcmp(context.attribute("context-type").value(), "sourcefile") == 0) {
                        unit.Locations.append(FlatText(context, unit.Id));
                    }
                }
            }
        }
        // The plain texts are derived from the contents, so the two forms of a unit cannot
        // disagree after reading.
        unit.Source = InlinePlainText(unit.SourceContent);
        unit.Target = InlinePlainText(unit.TargetContent);
        return unit;
    }

    // Text goes through AppendTextPiece, so that the end of one segment and the start of the next
    // become a single piece.
    static void AppendContent(TInlineText &to, const TInlineText &from)
    {
        for (const TInlinePiece &piece : from) {
            if (piece.Kind == TInlineKind::Text)
                AppendTextPiece(to, piece.Text);
            else
                to.append(piece);
        }
    }

    // A 2.x unit: its segments and the ignorable text between them joined.
    // A segment without a target leaves the unit untranslated; an ignorable
    // without one is the same in both languages.
    TXliffUnit ReadUnit2(const pugi::xml_node &node)
    {
        // In order of progress; the index is the rank by which the states of several segments are
        // compared.
        static const QStringList kStates = {QStringLiteral("initial"), QStringLiteral("translated"),
                                            QStringLiteral("reviewed"), QStringLiteral("final")};
        TXliffUnit unit;
        unit.Id = FromUtf8(node.attribute("id").value());
        unit.Line = LineOf(node.offset_debug());
        unit.Id = Attribute(node, "id", unit.Id);
        unit.ResName = Attribute(node, "name", unit.Id);
        // The originals are gathered in a pass of their own, because the codes of every segment
        // look them up while their content is read.
        QHash<QString, QString> data;
        for (pugi::xml_node child : node.children()) {
            if (!IsElement(child, "originalData"))
                continue;
            for (pugi::xml_node item : child.children()) {
                if (IsElement(item, "data"))
                    data.insert(Attribute(item, "id", unit.Id), FlatText(item, unit.Id));
            }
        }
        bool everySegment = true;
        bool anyTarget = false;
        // One above the highest rank, so the first segment sets the state whatever it is.
        qsizetype stateRank = kStates.size();
        for (pugi::xml_node child : node.children()) {
            if (IsElement(child, "notes")) {
                for (pugi::xml_node note : child.children()) {
                    if (IsElement(note, "note"))
                        unit.Notes.append(FlatText(note, unit.Id));
                }
                continue;
            }
            const bool segment = IsElement(child, "segment");
            if (!segment && !IsElement(child, "ignorable"))
                continue;
            pugi::xml_node source;
            pugi::xml_node target;
            // The first <source> and the first <target> count; further ones are passed over.
            for (pugi::xml_node part : child.children()) {
                if (!source && IsElement(part, "source"))
                    source = part;
                else if (!target && IsElement(part, "target"))
                    target = part;
            }
            const TInlineText sourceContent = Content2(source, unit.Id, data);
            AppendContent(unit.SourceContent, sourceContent);
            if (target) {
                AppendContent(unit.TargetContent, Content2(target, unit.Id, data));
                // A target in an <ignorable> alone does not make the unit translated, since it is
                // only the text between segments.
                anyTarget = anyTarget || segment;
            } else if (segment) {
                everySegment = false;
            } else {
                // Without this copy the blank between two sentences would be missing from the
                // joined target.
                AppendContent(unit.TargetContent, sourceContent);
            }
            if (segment) {
                QString state = Attribute(child, "state", unit.Id);
                if (state.isEmpty())
                    state = kStates.first();
                const qsizetype rank = kStates.indexOf(state);
                // The least advanced state wins: "final", "translated" and "reviewed" have the
                // ranks 3, 1 and 2 and give "translated". An unknown state has rank -1, is kept as
                // it stands and sets the rank to 0, after which no known state can replace it.
                if (rank < stateRank || unit.State.isEmpty()) {
                    stateRank = rank < 0 ? 0 : rank;
                    unit.State = state;
                }
            }
        }
        // Reached when the unit holds no <segment>, only ignorable text or nothing.
        if (unit.State.isEmpty())
            unit.State = kStates.first();
        unit.HasTarget = anyTarget && everySegment;
        // A target joined from some of the segments would look like the translation of the whole
        // source, so it is dropped.
        if (!unit.HasTarget)
            unit.TargetContent.clear();
        // As the unit has the lowest state of its segments, "final" here means that every segment
        // is final.
        unit.Approved = unit.State == kStates.last();
        unit.Source = InlinePlainText(unit.SourceContent);
        unit.Target = InlinePlainText(unit.TargetContent);
        return unit;
    }

    // The units of a <file>, in <body> and in <group>s nested to any depth;
    // the walk keeps its own place in the tree.
    void ReadUnits(const pugi::xml_node &fileNode, QList<TXliffUnit> &units)
    {
        Walk(
            fileNode,
            [&](const pugi::xml_node &node) {
                if (IsElement(node, m_version2 ? "unit" : "trans-unit")) {
                    units.append(m_version2 ? ReadUnit2(node) : ReadUnit(node));
                    // ReadUnit and ReadUnit2 read everything below the unit themselves, so the
                    // walk does not go into it.
                    return false;
                }
                return IsElement(node, "group") || (!m_version2 && IsElement(node, "body"));
            },
            [](const pugi::xml_node &) {});
    }

    qsizetype LineOf(qsizetype offset)
    {
        // The index is built at the first call and kept, so that each further unit costs a binary
        // search and not a scan of the file. The 0 for the first line also marks the index as
        // built.
        if (m_lineStarts.empty()) {
            m_lineStarts.push_back(0);
            IndexLineStarts(m_utf8, m_lineStarts);
        }
        return qsizetype(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) -
                         m_lineStarts.begin());
    }

    QString m_fileName;
    // Belongs to the caller. Offsets of the parsed tree point into these bytes.
    const QByteArray &m_utf8;
    QStringList m_problems;
    qsizetype m_unlisted = 0; // problems found after the listed ones
    std::vector<qsizetype> m_lineStarts;
    bool m_version2 = false; // the file is XLIFF 2.x
};

// Attribute values taken from the caller's data go through here, so that unwritable characters are
// encoded and a value that would read back differently raises. Fixed values are set directly.
void SetAttribute(pugi::xml_node &node, const char *name, const QString &value)
{
    node.append_attribute(name) = WritableText(value).c_str();
}

// Text of 1.2, and the notes of both versions: an unwritable character goes out as the text
// "&#xH;", which FlatText and Finish turn back.
void AppendText12(pugi::xml_node &parent, const QString &text)
{
    if (!text.isEmpty())
        parent.append_child(pugi::node_pcdata).set_value(WritableText(text).c_str());
}

// Text of 2.x: a character XML cannot carry is a <cp/>.
void AppendText20(pugi::xml_node &parent, const QString &text)
{
    qsizetype start = 0;
    // Runs one step past the end, so that the text after the last unwritable character is written
    // by the same branch. "a", U+0001, "b" gives the text "a", <cp hex="0001"/> and the text "b".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsUnwritableInXml(text, i))
            continue;
        // The run holds no unwritable character, yet it still needs WritableText: a literal
        // "&#x1;" in it would be read back as a character, and this is what refuses it.
        if (i > start)
            parent.append_child(pugi::node_pcdata)
                .set_value(WritableText(text.mid(start, i - start)).c_str());
        if (i < text.size())
            parent.append_child("cp").append_attribute("hex") =
                QStringLiteral("%1")
                    .arg(uint(text[i].unicode()), 4, 16, QLatin1Char('0'))
                    .toUpper()
                    .toStdString()
                    .c_str();
        start = i + 1;
    }
}

// Writes the flat list as siblings, which 1.2 allows even for pairs that cross, so no nesting has
// to be worked out. A <g> that was read comes back as <bx/> and <ex/>, as its original is unknown.
void WriteContent12(pugi::xml_node parent, const TInlineText &content)
{
    for (const TInlinePiece &piece : content) {
        if (piece.Kind == TInlineKind::Text) {
            AppendText12(parent, piece.Text);
            continue;
        }
        const bool begin = piece.Kind == TInlineKind::Begin;
        // A known original needs an element that can hold it: <ph>, <bpt>, <ept>. An unknown one
        // gets the empty <x/>, <bx/> or <ex/>. Half of a pair on its own is an <it> in both cases,
        // as only that has a pos.
        const char *name = nullptr;
        if (piece.Kind == TInlineKind::Placeholder)
            name = piece.Known ? "ph" : "x";
        else if (!piece.Paired)
            name = "it";
        else if (!piece.Known)
            name = begin ? "bx" : "ex";
        else
            name = begin ? "bpt" : "ept";
        pugi::xml_node code = parent.append_child(name);
        if (!piece.Id.isEmpty())
            SetAttribute(code, "id", piece.Id);
        if (!piece.Paired)
            code.append_attribute("pos") = begin ? "open" : "close";
        // <ept> and <ex/> have the type of their start.
        if (!piece.Type.isEmpty() && (piece.Kind != TInlineKind::End || !piece.Paired))
            SetAttribute(code, "ctype", piece.Type);
        // An unknown code gets no equiv-text: on an <x/> Code1 would read it back as the original
        // and call the code known.
        if (piece.Known) {
            if (!piece.Display.isEmpty())
                SetAttribute(code, "equiv-text", piece.Display);
            AppendText12(code, piece.Text);
        }
    }
}

// The originals of a 2.x unit's codes, each once, named d1, d2...
class TOriginalData {
public:
    // The id of the original, which is added when it is new. Equal originals share one <data>: for
    // "<b>", "</b>", "<b>" the results are d1, d2, d1.
    QString Ref(const QString &original)
    {
        const auto found = m_index.constFind(original);
        if (found != m_index.cend())
            return QStringLiteral("d%1").arg(*found + 1);
        // The size before the append is the index the original is about to get, so this line has
        // to come first.
        m_index.insert(original, m_originals.size());
        m_originals.append(original);
        return QStringLiteral("d%1").arg(m_originals.size());
    }

    // <originalData> before the unit's first segment, when any code has one.
    void Write(pugi::xml_node unit, const pugi::xml_node &segment) const
    {
        if (m_originals.isEmpty())
            return;
        // Has to be called after the source and target are written, since only then are all
        // originals known. The element is therefore put in front of a segment that already exists.
        pugi::xml_node originalData = unit.insert_child_before("originalData", segment);
        for (qsizetype i = 0; i < m_originals.size(); ++i) {
            pugi::xml_node data = originalData.append_child("data");
            data.append_attribute("id") = QStringLiteral("d%1").arg(i + 1).toStdString().c_str();
            AppendText20(data, m_originals[i]);
        }
    }

private:
    QStringList m_originals;
    QHash<QString, qsizetype> m_index; // of each original in m_originals
};

// The opposite of the table in Code2. In 2.0 a subType needs a type beside it, hence "fmt". A type
// that has no counterpart here is not written.
void SetType20(pugi::xml_node &code, const QString &type)
{
    static const QHash<QString, const char *> kSubTypes = {{QStringLiteral("bold"), "xlf:b"},
                                                           {QStringLiteral("italic"), "xlf:i"},
                                                           {QStringLiteral("underlined"), "xlf:u"},
                                                           {QStringLiteral("lb"), "xlf:lb"}};
    if (const char *subType = kSubTypes.value(type)) {
        code.append_attribute("type") = "fmt";
        code.append_attribute("subType") = subType;
    } else if (type == u"link") {
        code.append_attribute("type") = "link";
    }
}

// Which codes of the text are a pair that nests (a <pc> in 2.x): a Begin and
// its End with nothing left open between them.
std::vector<bool> NestingPairs(const TInlineText &content)
{
    // One flag for each piece, Begin and End alike, so that the writer can ask by index. The stack
    // "open" holds the indexes of the paired Begins not yet closed, and "crossing" the Ids whose
    // End came while another span was innermost.
    std::vector<bool> nests(size_t(content.size()), false);
    std::vector<qsizetype> open;
    QSet<QString> crossing;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const TInlinePiece &piece = content[i];
        if (!piece.Paired)
            continue;
        if (piece.Kind == TInlineKind::Begin) {
            open.push_back(i);
        } else if (piece.Kind == TInlineKind::End) {
            // A <pc> has one type for both ends.
            if (!open.empty() && content[open.back()].Id == piece.Id &&
                content[open.back()].Type == piece.Type) {
                nests[size_t(open.back())] = nests[size_t(i)] = true;
                open.pop_back();
            } else {
                crossing.insert(piece.Id); // its start, when open, crosses the innermost span
            }
            // Takes Begins off whose End has already passed, so that they do not block the spans
            // around them. For Begin 1, Begin 2, End 1, End 2: End 1 is noted as crossing, End 2
            // closes Begin 2 and makes it a <pc>, and then Begin 1 comes to the top and is
            // removed. Pair 1 becomes <sc/> and <ec/>.
            while (!open.empty() && crossing.remove(content[open.back()].Id))
                open.pop_back();
        }
    }
    return nests;
}

// Writes the flat list as a tree: "parent" moves into each <pc> at its Begin and out again at its
// End. That works because NestingPairs marks only pairs that nest. The originals go to "data",
// shared by source and target, and are written later by TOriginalData::Write.
void WriteContent20(pugi::xml_node parent, const TInlineText &content, TOriginalData &data)
{
    const std::vector<bool> nests = NestingPairs(content);
    for (qsizetype i = 0; i < content.size(); ++i) {
        const TInlinePiece &piece = content[i];
        if (piece.Kind == TInlineKind::Text) {
            AppendText20(parent, piece.Text);
            continue;
        }
        const bool begin = piece.Kind == TInlineKind::Begin;
        // The End of a <pc> makes no element. Here "parent" is that <pc>, so it gets the
        // attributes of its end before the writer steps back out.
        if (nests[size_t(i)] && !begin) {
            if (piece.Known)
                parent.append_attribute("dataRefEnd") = data.Ref(piece.Text).toStdString().c_str();
            if (!piece.Display.isEmpty())
                SetAttribute(parent, "dispEnd", piece.Display);
            parent = parent.parent();
            continue;
        }
        const char *name = piece.Kind == TInlineKind::Placeholder ? "ph"
                           : nests[size_t(i)]                     ? "pc"
                           : begin                                ? "sc"
                                                                  : "ec";
        pugi::xml_node code = parent.append_child(name);
        // The End of a pair points to its Begin by startRef. An isolated <ec> has no Begin in the
        // unit and carries an id of its own.
        const bool endOfPair = !begin && piece.Paired && piece.Kind == TInlineKind::End;
        SetAttribute(code, endOfPair ? "startRef" : "id", piece.Id);
        if (!piece.Paired)
            code.append_attribute("isolated") = "yes";
        SetType20(code, piece.Type);
        const bool pc = nests[size_t(i)];
        if (piece.Known)
            code.append_attribute(pc ? "dataRefStart" : "dataRef") =
                data.Ref(piece.Text).toStdString().c_str();
        if (!piece.Display.isEmpty())
            SetAttribute(code, pc ? "dispStart" : "disp", piece.Display);
        if (pc)
            parent = code;
    }
}

// The pieces of a unit, or its plain text as pieces when there are none. The result may refer to
// "scratch", which the next call overwrites, so it has to be used up before that.
const TInlineText &ContentOf(const TInlineText &content, const QString &text, TInlineText &scratch)
{
    if (!content.isEmpty())
        return content;
    scratch = InlineTextOf(text);
    return scratch;
}

// Puts every element of the file's structure on a line of its own, indented
// by its depth. Only the structure: the white space of a source, target, note
// or data is part of its text (the parser's own indentation would add to it).
void Indent(pugi::xml_node node, int depth)
{
    static const char *const kStructure[] = {"xliff", "file",    "body",         "trans-unit", "unit",
                                             "notes", "segment", "originalData", "group"};
    const auto structural = [](const pugi::xml_node &element) {
        return std::any_of(std::begin(kStructure), std::end(kStructure),
                           [&](const char *name) { return std::strcmp(element.name(), name) == 0; });
    };
    // Elements such as <source> and <note> are not in the list and return here untouched, as does
    // an element without children, which stays a single tag.
    if (!structural(node) || !node.first_child())
        return;
    // Two blanks for each level, one level deeper than the node: children of the root, at depth 0,
    // get two. The reader looks only for elements at these places and passes over the added text.
    const std::string inner = "\n" + std::string(size_t(depth + 1) * 2, ' ');
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        node.insert_child_before(pugi::node_pcdata, child).set_value(inner.c_str());
        // The recursion goes no deeper than the few structural levels that Write12 and Write20
        // create; the nesting of inline codes does not add to it.
        Indent(child, depth + 1);
        child = next;
    }
    // Puts the end tag on its own line, back at the node's own depth.
    node.append_child(pugi::node_pcdata).set_value(("\n" + std::string(size_t(depth) * 2, ' ')).c_str());
}

void Write12(const TXliffFile &file, pugi::xml_document &doc)
{
    pugi::xml_node xliff = doc.append_child("xliff");
    xliff.append_attribute("version") = "1.2";
    xliff.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
    pugi::xml_node fileNode = xliff.append_child("file");
    SetAttribute(fileNode, "original", file.Original);
    SetAttribute(fileNode, "source-language", file.SourceLanguage);
    if (!file.TargetLanguage.isEmpty())
        SetAttribute(fileNode, "target-language", file.TargetLanguage);
    fileNode.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = fileNode.append_child("body");
    TInlineText scratch;
    for (const TXliffUnit &unit : file.Units) {
        pugi::xml_node node = body.append_child("trans-unit");
        SetAttribute(node, "id", unit.Id);
        if (!unit.ResName.isEmpty())
            SetAttribute(node, "resname", unit.ResName);
        if (unit.Approved)
            node.append_attribute("approved") = "yes";
        node.append_attribute("xml:space") = "preserve";
        WriteContent12(node.append_child("source"), ContentOf(unit.SourceContent, unit.Source, scratch));
        // The state is an attribute of <target> in 1.2, so a unit without a target is written
        // without its state.
        if (unit.HasTarget) {
            pugi::xml_node target = node.append_child("target");
            if (!unit.State.isEmpty())
                SetAttribute(target, "state", unit.State);
            WriteContent12(target, ContentOf(unit.TargetContent, unit.Target, scratch));
        }
        for (const QString &note : unit.Notes) {
            pugi::xml_node noteNode = node.append_child("note");
            noteNode.append_attribute("from") = "developer";
            AppendText12(noteNode, note);
        }
    }
}

void Write20(const TXliffFile &file, pugi::xml_document &doc)
{
    pugi::xml_node xliff = doc.append_child("xliff");
    xliff.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:2.0";
    xliff.append_attribute("version") = "2.0";
    SetAttribute(xliff, "srcLang", file.SourceLanguage);
    if (!file.TargetLanguage.isEmpty())
        SetAttribute(xliff, "trgLang", file.TargetLanguage);
    pugi::xml_node fileNode = xliff.append_child("file");
    fileNode.append_attribute("id") = "f1";
    if (!file.Original.isEmpty())
        SetAttribute(fileNode, "original", file.Original);
    TInlineText scratch;
    qsizetype number = 0;
    for (const TXliffUnit &unit : file.Units) {
        pugi::xml_node node = fileNode.append_child("unit");
        // An id in 2.0 must be a name token, which the caller's Id need not be. The units are
        // therefore numbered u1, u2 and so on, and the ResName, or else the Id, goes into the
        // name. Read then returns "u1" as Id and that name as ResName.
        node.append_attribute("id") = QStringLiteral("u%1").arg(++number).toStdString().c_str();
        const QString name = unit.ResName.isEmpty() ? unit.Id : unit.ResName;
        if (!name.isEmpty())
            SetAttribute(node, "name", name);
        if (!unit.Notes.isEmpty()) {
            pugi::xml_node notes = node.append_child("notes");
            for (const QString &note : unit.Notes) {
                pugi::xml_node noteNode = notes.append_child("note");
                noteNode.append_attribute("category") = "developer";
                // Written as in 1.2, because a <note> in 2.0 holds plain text and no <cp/>.
                AppendText12(noteNode, note);
            }
        }
        pugi::xml_node segment = node.append_child("segment");
        if (!unit.State.isEmpty())
            SetAttribute(segment, "state", unit.State);
        // A new one for each unit, as the references d1, d2 are looked up within their own unit.
        TOriginalData data;
        pugi::xml_node source = segment.append_child("source");
        source.append_attribute("xml:space") = "preserve";
        WriteContent20(source, ContentOf(unit.SourceContent, unit.Source, scratch), data);
        if (unit.HasTarget) {
            pugi::xml_node target = segment.append_child("target");
            target.append_attribute("xml:space") = "preserve";
            WriteContent20(target, ContentOf(unit.TargetContent, unit.Target, scratch), data);
        }
        // Comes last, when source and target have registered their originals. The element lands
        // between <notes> and <segment>, the order 2.0 asks for.
        data.Write(node, segment);
    }
}

} // namespace

QString TXliffFormat::OpenFilter()
{
    return QCoreApplication::translate("TXliffFormat", "XLIFF") +
           QStringLiteral(" (*.xlf;*.xliff;)|*.xlf;*.xliff;");
}

void TXliffFormat::Write(const TXliffFile &file, const QString &fileName)
{
    TBRKFileStream stream(fileName, TBRKFileMode::Create);
    Write(file, stream);
    // Reached only when everything was written; an error raised before leaves the file without a
    // Commit.
    stream.Commit();
}

void TXliffFormat::Write(const TXliffFile &file, TBRKStream &stream)
{
    // The whole tree is built before the first byte goes to the stream, so a text refused by
    // WritableText raises while the stream is still untouched.
    pugi::xml_document doc;
    if (file.Version == TXliffVersion::Xliff20)
        Write20(file, doc);
    else
        Write12(file, doc);
    Indent(doc.document_element(), 0);
    stream.WriteAll("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Raw output, because Indent has already placed the line breaks; the library's own indentation
    // would add white space inside the segments. The declaration was written by hand above.
    SaveXml(doc, stream, "", pugi::format_raw | pugi::format_no_declaration);
    stream.WriteAll("\n");
}
TXliffFile TXliffFormat::Read(const QString &fileName)
{
    QByteArray bytes;
    {
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    const QByteArray utf8 = XmlUtf8Text(fileName, bytes);
    // Frees the raw bytes before the tree is built, so that a large file is not held once more
    // than needed.
    bytes = QByteArray();
    // Neither the parser nor the walks below recurse: a file nested a million
    // levels deep costs memory in proportion to its size, never call stack.
    // A DOCTYPE is skipped, never read: no entity is expanded, none fetched.
    pugi::xml_document doc;
    // The parser works on its own copy, so utf8 stays as it was and the offsets in the tree remain
    // valid for it. The encoding is given because the text has been converted already; nothing is
    // to be guessed.
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                          TReader::kOptions, pugi::encoding_utf8);
    if (!parsed) {
        throw EBRKError(QCoreApplication::translate("TXliffFormat", "%1:%2: not well-formed XML: %3")
                            .arg(fileName, XmlPosition(utf8, static_cast<qsizetype>(parsed.offset)),
                                 QString::fromLatin1(parsed.description())));
    }
    return TReader(fileName, utf8).Read(doc);
}
