// Strict XML reading for the exchange files of translation memories and
// glossaries.
#include "uLangEditorXmlStrict.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorInlineCodes.h"
#include "uLangEditorXml.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// The most problems TStrictXmlReader keeps as text. Later ones are only counted, so 23 problems
// raise 20 lines and "... and 3 more".
constexpr qsizetype kListed = 20;

// The offset of the first byte that starts no valid UTF-8 sequence (overlong
// forms, encoded surrogates and values above U+10FFFF included); -1 when the
// text is valid.
qsizetype FirstInvalidUtf8(QByteArrayView bytes)
{
    // Valid text leaves here; the loop below runs only to find where invalid text goes wrong.
    if (bytes.isValidUtf8())
        return -1;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        qsizetype length = 0;
        char32_t min = 0;
        char32_t code = 0;
        // The lead byte gives the sequence length and the smallest code that needs it. 0xC0 and
        // 0xC1 could only start overlong forms and 0xF5 upwards would pass U+10FFFF, so they end
        // in the last branch, as does a continuation byte with no lead.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, min = 0x80, code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, min = 0x800, code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, min = 0x10000, code = b & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte, and the loop
        // below never reads past the end.
        if (i + length > n)
            return i;
        for (qsizetype k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Well-placed continuation bytes are not enough: E0 80 80 gives code 0, below the 0x800 a
        // three-byte form needs, and ED A0 80 gives the surrogate 0xD800.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// The encoding the XML declaration names; empty without one. Only the
// declaration is parsed here: the document itself is parsed once its text is
// UTF-8.
QString DeclaredEncoding(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    // The end mark is sought in the first 1024 bytes only. A declaration that does not close there
    // counts as none, and the caller then reads the file as UTF-8.
    const qsizetype end = bytes.first(qMin<qsizetype>(bytes.size(), 1024)).indexOf("?>");
    if (end < 0)
        return {};
    pugi::xml_document declaration;
    // The flag is needed because pugixml otherwise drops the declaration node. The parse result is
    // not checked, since a buffer without any element is an error to pugixml even though the node
    // is kept.
    declaration.load_buffer(bytes.data(), size_t(end + 2), pugi::parse_declaration, pugi::encoding_utf8);
    return QString::fromLatin1(declaration.first_child().attribute("encoding").value()).trimmed();
}

} // namespace

QString Utf8Chars(QByteArrayView utf8)
{
    // ConvertInitialBom keeps a leading U+FEFF as a character. Dropping it would lose text and
    // shift the byte offsets that AppendChars derives from the decoded characters.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

// Gives "line:column" for messages. An offset outside the text is clamped to its start or end, so
// a bad offset still yields a position.
QString XmlPosition(QByteArrayView utf8, qsizetype offset)
{
    qsizetype line = 0;
    qsizetype column = 0;
    LineAndColumn(utf8, std::clamp<qsizetype>(offset, 0, utf8.size()), line, column);
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

// Turns the file's bytes into the UTF-8 text the reader parses, or throws. The order of the tests
// matters: a mark or zero bytes decide before the declaration is looked at, because the
// declaration can be read as bytes only when the encoding extends ASCII.
QByteArray XmlUtf8Text(const QString &fileName, QByteArrayView view)
{
    // Past the end this gives 0x100, which equals no byte, so short input matches neither a UTF-8
    // mark nor a zero byte. An empty view does meet the test for 0xFE and above and goes through
    // Decode.
    auto at = [&](qsizetype i) { return i < view.size() ? static_cast<unsigned char>(view[i]) : 0x100; };
    auto strict = [&](QByteArrayView utf8) {
        const qsizetype bad = FirstInvalidUtf8(utf8);
        if (bad >= 0) {
            throw EBRKError(QCoreApplication::translate("TStrictXmlReader",
                                                        "%1:%2: the text is not valid UTF-8 (byte 0x%3)")
                                .arg(fileName, XmlPosition(utf8, bad))
                                .arg(uint(static_cast<unsigned char>(utf8[bad])), 2, 16, QLatin1Char('0')));
        }
        // The copy gives the result its own bytes, independent of the caller's view.
        return utf8.toByteArray();
    };
    // The mark is cut off first, so columns in messages count from the character after it.
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return strict(view.sliced(3));
    if (at(0) == 0 || at(1) == 0 || at(0) >= 0xFE) {
        // UTF-16 or UTF-32, by the mark or by the zero bytes of the first "<".
        int codePage = 0;
        const QString text = XmlText::Decode(view, &codePage);
        // Surrogates are checked before the conversion, because toUtf8 would silently put a
        // replacement character in place of an unpaired one.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                // Everything before the first bad surrogate has passed the check, so the UTF-8
                // length of that part is the offset XmlPosition needs.
                const QByteArray before = text.left(i).toUtf8();
                throw EBRKError(
                    QCoreApplication::translate("TStrictXmlReader",
                                                "%1:%2: the text holds an unpaired surrogate (%3)")
                        .arg(fileName, XmlPosition(before, before.size()), CharacterCodeName(c.unicode())));
            }
        }
        return text.toUtf8();
    }
    const QString declared = DeclaredEncoding(view);
    if (declared.isEmpty() || declared.compare(u"utf-8", Qt::CaseInsensitive) == 0)
        return strict(view);
    const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(declared);
    if (!encoding)
        throw EBRKError(QCoreApplication::translate("TStrictXmlReader",
                                                    "%1: the encoding \"%2\" it declares is not known")
                            .arg(fileName, declared));
    // The code page catches other names for UTF-8 that the plain comparison above did not match.
    const int codePage = encoding->CodePage();
    if (codePage == 65001)
        return strict(view);
    // UTF-16 or UTF-32 text would normally have been caught by its mark or zero bytes above, so
    // such a name contradicts the bytes here and is refused rather than guessed around.
    if (codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001)
        throw EBRKError(QCoreApplication::translate("TStrictXmlReader",
                                                    "%1: it declares \"%2\", but its text is in single bytes")
                            .arg(fileName, declared));
    QString text;
    if (!encoding->TryGetString(view, text))
        throw EBRKError(
            QCoreApplication::translate("TStrictXmlReader", "%1: the text cannot be read as \"%2\"")
                .arg(fileName, declared));
    return text.toUtf8();
}

namespace {

// Passes pugixml's output to the stream, writing each carriage return as a character reference. A
// raw one would be read back as a line feed.
class TStreamWriter : public pugi::xml_writer {
public:
    explicit TStreamWriter(TBRKStream &stream) : m_stream(stream) {}
    // May be called many times for one document. No state is carried between calls, since a
    // carriage return is one byte and cannot be split between two blocks. "a", CR, "b" goes out as
    // "a", "&#13;", "b".
    void write(const void *data, size_t size) override
    {
        const QByteArrayView bytes(static_cast<const char *>(data), qsizetype(size));
        qsizetype start = 0;
        for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', start)) {
            m_stream.WriteAll(bytes.sliced(start, cr - start));
            m_stream.WriteAll("&#13;");
            start = cr + 1;
        }
        m_stream.WriteAll(bytes.sliced(start));
    }

private:
    // Held by reference, so the stream must outlive the writer.
    TBRKStream &m_stream;
};

} // namespace

// The characters XML 1.0 allows. Zero, the other control characters below 0x20, surrogates, U+FFFE
// and U+FFFF are excluded.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void SaveXml(const pugi::xml_document &doc, TBRKStream &stream, const char *indent, unsigned int flags)
{
    TStreamWriter writer(stream);
    doc.save(writer, indent, flags, pugi::encoding_utf8);
}

TStrictXmlReader::TStrictXmlReader(const QString &fileName, QByteArrayView bytes)
    : m_fileName(fileName), m_utf8(XmlUtf8Text(fileName, bytes))
{
    // Without parse_escapes: the references are resolved (and judged) here.
    constexpr unsigned int options = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata;
    // load_buffer parses a copy, so m_utf8 stays unchanged and the parser's offsets remain valid
    // positions in it. Line ends are left alone for AppendChars, white-space-only text is kept,
    // and a raw tab or line break in an attribute becomes a space while "&#10;" survives to be
    // resolved later.
    const pugi::xml_parse_result parsed =
        m_doc.load_buffer(m_utf8.constData(), size_t(m_utf8.size()), options, pugi::encoding_utf8);
    if (!parsed)
        throw EBRKError(QCoreApplication::translate("TStrictXmlReader", "%1:%2: not well-formed XML: %3")
                            .arg(fileName, XmlPosition(m_utf8, qsizetype(parsed.offset)),
                                 QString::fromLatin1(parsed.description())));
    // pugixml accepts several top-level elements, so the rule of a single root is enforced here.
    for (pugi::xml_node child : m_doc.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (m_root)
            throw EBRKError(
                QCoreApplication::translate("TStrictXmlReader",
                                            "%1:%2: a second root element <%3>; an XML file has one")
                    .arg(fileName, XmlPosition(m_utf8, NodeOffset(child)), QString::fromUtf8(child.name())));
        m_root = child;
    }
    if (!m_root)
        throw EBRKError(QCoreApplication::translate("TStrictXmlReader", "%1: the file holds no XML element")
                            .arg(fileName));
}

// The part after the last colon, so "x:seg" gives "seg". The prefix is not resolved to a
// namespace, and the pointer leads into the node's own name, so it is valid only as long as that
// is.
const char *TStrictXmlReader::LocalName(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool TStrictXmlReader::IsElement(const pugi::xml_node &node, const char *localName)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), localName) == 0;
}

// Byte offset of the node in m_utf8. For text and CDATA it is where the content starts, which is
// the base AppendChars adds to.
qsizetype TStrictXmlReader::NodeOffset(const pugi::xml_node &node) const
{
    // For an element the parser gives the offset of its name, after "<".
    const qsizetype offset = qsizetype(node.offset_debug());
    return node.type() == pugi::node_element ? offset - 1 : offset;
}

// Returns a null string when the attribute is missing and an empty, non-null one when it is
// present but empty, so callers can tell the two apart with isNull().
QString TStrictXmlReader::Attribute(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return {};
    const QByteArrayView raw(attribute.value());
    QString value = QStringLiteral(""); // not null: the attribute is there
    // The limit is in bytes of the raw value, before references are resolved. A longer value is
    // recorded as a problem and reads as empty.
    if (raw.size() > kMaxAttribute) {
        Problem(node, QCoreApplication::translate("TStrictXmlReader",
                                                  "the attribute %1 is %2 bytes long; at most %3 are read")
                          .arg(QString::fromUtf8(name))
                          .arg(raw.size())
                          .arg(kMaxAttribute));
        return value;
    }
    // Only problems added by this value get the suffix below. Once the list is full nothing is
    // appended, and the loop has nothing to do.
    const qsizetype before = m_problems.size();
    AppendChars(value, raw, NodeOffset(node), true, true);
    for (qsizetype i = before; i < m_problems.size(); ++i)
        m_problems[i] += QCoreApplication::translate("TStrictXmlReader", " (in the attribute %1)")
                             .arg(QString::fromUtf8(name));
    return value;
}

// Collects the text under root in document order without recursion, so deep nesting costs no
// stack. For "a<b>c</b>d" it takes "a", goes down for "c", climbs back to b and takes "d", giving
// "acd".
QString TStrictXmlReader::Text(const pugi::xml_node &root, const TElementProc &element)
{
    QString text;
    pugi::xml_node node = root.first_child();
    while (node) {
        bool descend = false;
        switch (node.type()) {
        case pugi::node_pcdata:
            AppendChars(text, QByteArrayView(node.value()), NodeOffset(node), true, false);
            break;
        case pugi::node_cdata:
            AppendChars(text, QByteArrayView(node.value()), NodeOffset(node), false, false);
            break;
        case pugi::node_element:
            // The callback may append to the text itself; returning true means the element is
            // dealt with and its content is skipped. With no callback, or on false, the walk goes
            // inside, but only when there is a child to go to.
            descend = !(element && element(node, text)) && node.first_child();
            break;
        default:
            break;
        }
        if (descend) {
            node = node.first_child();
            continue;
        }
        // Climbs until a node has a next sibling. Reaching root must end the walk before root's
        // own siblings are considered, or text after it would be taken in.
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node == root)
                return text;
        }
        node = node.next_sibling();
    }
    return text;
}

void TStrictXmlReader::Problem(const pugi::xml_node &node, const QString &what)
{
    ProblemAt(NodeOffset(node), what);
}

// Records the problem instead of throwing, so that one reading can report many. Reading goes on,
// and it is RaiseProblems that turns the list into an error.
void TStrictXmlReader::ProblemAt(qsizetype offset, const QString &what)
{
    if (m_problems.size() >= kListed) {
        ++m_unlisted;
        return;
    }
    m_problems.append(m_fileName + u':' + XmlPosition(m_utf8, offset) + QStringLiteral(": ") + what);
}

// To be called after reading: until then the text returned may lack the characters that caused
// problems. The list is not cleared, so a second call throws again.
void TStrictXmlReader::RaiseProblems() const
{
    if (m_problems.isEmpty())
        return;
    QStringList lines = m_problems;
    if (m_unlisted > 0)
        lines.append(QCoreApplication::translate("TStrictXmlReader", "... and %1 more").arg(m_unlisted));
    throw EBRKError(lines.join(u'\n'));
}

qsizetype TStrictXmlReader::LineOf(const pugi::xml_node &node)
{
    // The index is built on first use. The 0 for the first line is added by hand because
    // IndexLineStarts gives only the later lines, and it also keeps the index from being empty
    // again.
    if (m_lineStarts.empty()) {
        m_lineStarts.push_back(0);
        IndexLineStarts(m_utf8, m_lineStarts);
    }
    return qsizetype(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), NodeOffset(node)) -
                     m_lineStarts.begin());
}

// `offset` is where the raw text starts; with atOffset (an attribute value,
// which has no offsets of its own) every problem is placed there. A line end
// written as CR LF or CR reads as LF, as XML has it.
void TStrictXmlReader::AppendChars(QString &out, QByteArrayView raw, qsizetype offset, bool references,
                                   bool atOffset)
{
    const QString text = Utf8Chars(raw);
    // Turns an index in the decoded text into a byte offset by measuring the UTF-8 length of what
    // precedes it: an "&" after "é" is at offset + 2. The measuring is skipped when the list is
    // full, as the position would not be used.
    auto byteOf = [&](qsizetype index) -> qsizetype {
        if (atOffset || m_problems.size() >= kListed)
            return offset;
        return offset + QStringView(text).first(index).toUtf8().size();
    };
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF) {
            // The character is left out of the text; only the problem records it.
            ProblemAt(byteOf(i),
                      QCoreApplication::translate("TStrictXmlReader", "%1 is a character XML does not allow")
                          .arg(CharacterCodeName(u)));
        } else if (u != u'&' || !references) {
            out += c;
        } else {
            const qsizetype semicolon = text.indexOf(u';', i + 1);
            const QStringView name =
                semicolon < 0 ? QStringView() : QStringView(text).sliced(i + 1, semicolon - i - 1);
            // A missing semicolon leaves the name empty. The other tests catch a semicolon that
            // belongs to later text: in "a & b; c" the name would be " b", and in "&x&lt;" it
            // would be "x&lt". Only the "&" is dropped then, and reading resumes right after it,
            // so the "&lt;" is still resolved.
            if (name.isEmpty() || name.size() > 32 || name.contains(u'&') || name.contains(u' ')) {
                ProblemAt(byteOf(i),
                          QCoreApplication::translate("TStrictXmlReader",
                                                      "an \"&\" that starts no reference (write &amp;)"));
                continue;
            }
            AppendReference(out, name, byteOf(i));
            // Skips the whole reference, even one that was refused. What it produced is not
            // scanned again, so "&amp;lt;" gives "&lt;".
            i = semicolon;
        }
    }
}

void TStrictXmlReader::AppendReference(QString &out, QStringView name, qsizetype offset)
{
    if (const QChar named = XmlText::PredefinedEntity(name); !named.isNull()) {
        out += named;
        return;
    }
    if (!name.startsWith(u'#')) {
        ProblemAt(offset,
                  QCoreApplication::translate(
                      "TStrictXmlReader",
                      "the entity &%1; is not read: only the five of XML and character references are")
                      .arg(name));
        return;
    }
    // Only a small "x" marks hexadecimal, as in XML. "&#X41;" is taken as decimal and fails on the
    // "X".
    const bool hex = name.size() > 1 && name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // Starts false for "&#;" and "&#x;", which would otherwise count as the value 0.
    bool ok = !digits.isEmpty();
    quint32 value = 0;
    for (QChar c : digits) {
        const int digit =
            hex ? TBRKHexcode::DigitValue(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
        if (digit < 0) {
            ok = false;
            break;
        }
        // Capping at 0x110000, just above the last code point, keeps the next multiplication
        // within 32 bits. Without it "&#4294967361;" would wrap round to 65 and read as "A"; now
        // it stays at the cap, which IsXmlChar refuses.
        value = std::min<quint32>(value * (hex ? 16 : 10) + quint32(digit), 0x110000);
    }
    if (ok && IsXmlChar(value)) {
        const char32_t code = value;
        out += QString::fromUcs4(&code, 1);
        return;
    }
    ProblemAt(
        offset,
        QCoreApplication::translate("TStrictXmlReader", "&%1; refers to no character XML allows").arg(name));
}
