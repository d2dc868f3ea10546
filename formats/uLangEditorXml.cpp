#include "uLangEditorXml.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

namespace {

using XmlText::IsBlank;
using XmlText::IsXmlSpace;

// The parser runs with reference expansion off: it would otherwise resolve
// references by its own rules, and the editor needs exact control over which
// "&" stays literal and which character references are acceptable. Comments
// and processing instructions are kept as nodes only because they end a text
// run. A DOCTYPE is kept as a node so that its entity declarations can be
// listed (EntityDeclarations); nothing in it is expanded or fetched.
constexpr unsigned int kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                       pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                                       pugi::parse_doctype;

constexpr int kCpUtf8 = 65001;
constexpr int kCpUtf16LE = 1200;
constexpr int kCpUtf16BE = 1201;
constexpr int kCpUtf32LE = 12000;
constexpr int kCpUtf32BE = 12001;

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters of code 32 or less go from both ends.
QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return (first == 0 && last == text.size()) ? text : text.mid(first, last - first);
}

// Parses the digits of "#N" or "#xH" into a code point; false when they are
// not a valid reference to a character XML allows.
bool ParseCharRef(QStringView ref, char32_t &code)
{
    if (ref.size() < 2 || ref[0] != u'#')
        return false;
    const bool hex = ref[1] == u'x';
    QStringView digits = ref.mid(hex ? 2 : 1);
    if (digits.isEmpty())
        return false;
    quint32 value = 0;
    for (QChar c : digits) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + static_cast<quint32>(digit);
        if (value > 0x10FFFF)
            return false;
    }
    code = value;
    return IsXmlChar(code);
}

// Reads the encoding name of an XML declaration at the start of 8-bit text.
QString DeclaredEncoding(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 512));
    const qsizetype end = head.indexOf("?>");
    const QByteArrayView decl = end < 0 ? head : head.first(end);
    qsizetype pos = decl.indexOf("encoding");
    if (pos < 0)
        return {};
    pos += 8;
    auto skipSpaces = [&] {
        while (pos < decl.size() &&
               (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n'))
            ++pos;
    };
    skipSpaces();
    if (pos >= decl.size() || decl[pos] != '=')
        return {};
    ++pos;
    skipSpaces();
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\''))
        return {};
    const char quote = decl[pos++];
    const qsizetype close = decl.indexOf(quote, pos);
    if (close < 0)
        return {};
    return QString::fromLatin1(decl.sliced(pos, close - pos)).trimmed();
}

QString DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The decoder drops a leading byte-order mark by itself.
    QStringDecoder decoder(encoding);
    return decoder.decode(bytes);
}

QString DecodeUtf8OrAnsi(QByteArrayView bytes, int &codePage)
{
    QString text;
    if (TBRKEncoding::UTF8()->TryGetString(bytes, text)) {
        codePage = kCpUtf8;
        return text;
    }
    const TBRKEncoding *ansi = TBRKEncoding::Ansi();
    codePage = ansi->CodePage();
    return ansi->GetString(bytes);
}

bool IsUnicodeCodePage(int codePage)
{
    return codePage == kCpUtf8 || codePage == kCpUtf16LE || codePage == kCpUtf16BE ||
           codePage == kCpUtf32LE || codePage == kCpUtf32BE;
}

// QByteArrayView::isValidUtf8, with runs of ASCII skipped eight bytes at a
// time: a valid sequence holds no ASCII byte, so the text is valid exactly
// when every run of other bytes is.
bool IsValidUtf8(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        std::uint64_t word;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0))
            p += 8;
        while (p < end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        const char *run = p;
        while (p < end && static_cast<unsigned char>(*p) >= 0x80)
            ++p;
        if (p > run && !QByteArrayView(run, p - run).isValidUtf8())
            return false;
    }
    return true;
}

} // namespace

void IndexLineStarts(QByteArrayView utf8, std::vector<qsizetype> &starts)
{
    const char *begin = utf8.data();
    const char *end = begin + utf8.size();
    const bool hasCR = std::memchr(begin, '\r', size_t(utf8.size())) != nullptr;
    for (const char *p = begin; p < end; ++p) {
        if (!hasCR) {
            p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!p)
                break;
        }
        if (*p == '\n' || (*p == '\r' && (p + 1 >= end || p[1] != '\n')))
            starts.push_back(p - begin + 1);
    }
}

void LineAndColumn(QByteArrayView utf8, qsizetype offset, qsizetype &line, qsizetype &column)
{
    line = 1;
    column = 1;
    offset = qBound<qsizetype>(0, offset, utf8.size());
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n' || (byte == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (byte == '\r') {
            // first half of CR LF: the LF ends the line
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
}

namespace XmlText {

bool IsXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsBlank(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), IsXmlSpace);
}

QString ExpandReferences(QStringView raw)
{
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    // Long enough for "#x" plus leading zeros of any sensible reference.
    constexpr qsizetype kMaxReferenceLength = 32;
    qsizetype i = 0;
    while (i < raw.size()) {
        const QChar c = raw[i];
        if (c != u'&') {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype limit = qMin(raw.size(), i + 1 + kMaxReferenceLength);
        qsizetype semicolon = -1;
        for (qsizetype j = i + 1; j < limit; ++j) {
            if (raw[j] == u';') {
                semicolon = j;
                break;
            }
            if (raw[j] == u'&')
                break;
        }
        if (semicolon > i) {
            const QStringView ref = raw.sliced(i + 1, semicolon - i - 1);
            const QChar named = XmlText::PredefinedEntity(ref);
            char32_t code = 0;
            if (!named.isNull()) {
                out.append(named);
                i = semicolon + 1;
                continue;
            }
            if (ParseCharRef(ref, code)) {
                const char32_t codes[1] = {code};
                out.append(QString::fromUcs4(codes, 1));
                i = semicolon + 1;
                continue;
            }
        }
        out.append(c); // starts no reference: a literal "&"
        ++i;
    }
    return out;
}

// Most files are UTF-8 and say so (or say nothing): their bytes, without the
// mark, are what decoding and encoding again would give, so the parser reads
// them as they are.
QByteArrayView Utf8AsItIs(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    else if (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0 || uchar(bytes[0]) >= 0xFE))
        return {}; // UTF-16/32 by its mark or its first "<"
    const QString declared = DeclaredEncoding(bytes);
    if (!declared.isEmpty() && declared.compare(u"utf-8", Qt::CaseInsensitive) != 0 &&
        TBRKEncodings::GetEncoding(declared))
        return {}; // a code page, or a Unicode name that Decode judges
    if (!IsValidUtf8(bytes))
        return {};
    return bytes.isNull() ? QByteArrayView("", 0) : bytes;
}

QString Decode(QByteArrayView bytes, int *codePage)
{
    int cp = kCpUtf8;
    QString text;
    auto at = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        text = DecodeUtf8OrAnsi(bytes.sliced(3), cp);
    } else if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
               (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0)) {
        // UTF-32 by its mark or by a "<" in four bytes, before the UTF-16
        // tests that the same bytes would also pass.
        cp = kCpUtf32LE;
    } else if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
               (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<')) {
        cp = kCpUtf32BE;
    } else if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0)) {
        cp = kCpUtf16LE;
    } else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<')) {
        cp = kCpUtf16BE;
    } else {
        // 8-bit text: the declaration names the code page. A declared
        // UTF-16/32 cannot be true here (the declaration itself read as
        // single bytes), so such a name, like an unknown one, means UTF-8.
        const QString declared = DeclaredEncoding(bytes);
        const TBRKEncoding *encoding = nullptr;
        if (!declared.isEmpty() && declared.compare(u"utf-8", Qt::CaseInsensitive) != 0)
            encoding = TBRKEncodings::GetEncoding(declared);
        if (encoding && !IsUnicodeCodePage(encoding->CodePage())) {
            cp = encoding->CodePage();
            text = encoding->GetString(bytes);
        } else {
            text = DecodeUtf8OrAnsi(bytes, cp);
        }
    }
    switch (cp) {
    case kCpUtf16LE:
        text = DecodeWith(QStringConverter::Utf16LE, bytes);
        break;
    case kCpUtf16BE:
        text = DecodeWith(QStringConverter::Utf16BE, bytes);
        break;
    case kCpUtf32LE:
        text = DecodeWith(QStringConverter::Utf32LE, bytes);
        break;
    case kCpUtf32BE:
        text = DecodeWith(QStringConverter::Utf32BE, bytes);
        break;
    default:
        break;
    }
    if (codePage)
        *codePage = cp;
    return text;
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace XmlText

// ---------------------------------------------------------------------------
// TXmlElement

namespace {

// Element and attribute names are ASCII in practice: compared byte by unit
// without making a QString; anything else is compared decoded.
bool NameEquals(const char *utf8, QStringView name, bool ignoreAsciiCase)
{
    for (qsizetype i = 0;; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (i == name.size())
            return byte == 0;
        if (byte == 0)
            return false;
        const char16_t wanted = name[i].unicode();
        if ((byte | wanted) >= 0x80) {
            const QString decoded = QString::fromUtf8(utf8);
            return ignoreAsciiCase ? XmlText::EqualsIgnoringAsciiCase(decoded, name) : decoded == name;
        }
        if (byte == wanted)
            continue;
        // Only letters differ in case: they differ in the 0x20 bit alone.
        const char16_t lower = byte | 0x20;
        if (!ignoreAsciiCase || lower != (wanted | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
}

// A text of the parser as a QString with its references resolved.
QString ExpandedText(const char *utf8)
{
    if (!std::strchr(utf8, '&'))
        return QString::fromUtf8(utf8);
    return XmlText::ExpandReferences(QString::fromUtf8(utf8));
}

} // namespace

QString TXmlElement::Name() const
{
    return m_node ? QString::fromUtf8(pugi::xml_node(m_node).name()) : QString();
}

QList<TXmlAttribute> TXmlElement::Attributes() const
{
    QList<TXmlAttribute> result;
    if (!m_node)
        return result;
    for (pugi::xml_attribute attr : pugi::xml_node(m_node).attributes())
        result.append({QString::fromUtf8(attr.name()), ExpandedText(attr.value())});
    return result;
}

QString TXmlElement::Attribute(QStringView name, bool ignoreAsciiCase, bool *found) const
{
    if (found)
        *found = false;
    if (!m_node)
        return {};
    for (pugi::xml_attribute attr : pugi::xml_node(m_node).attributes()) {
        if (NameEquals(attr.name(), name, ignoreAsciiCase)) {
            if (found)
                *found = true;
            return ExpandedText(attr.value());
        }
    }
    return {};
}

QByteArrayView TXmlElement::Utf8Attribute(QStringView name, bool ignoreAsciiCase) const
{
    if (!m_node)
        return {};
    for (pugi::xml_attribute attr : pugi::xml_node(m_node).attributes()) {
        if (NameEquals(attr.name(), name, ignoreAsciiCase))
            return QByteArrayView(attr.value());
    }
    return {};
}

bool TXmlElement::HasName(QStringView name) const
{
    return m_node && NameEquals(pugi::xml_node(m_node).name(), name, false);
}

bool TXmlElement::IsSpacePreserved() const
{
    // xml:space holds for the element and everything inside it until an inner
    // element sets it again; values other than the two defined ones are
    // ignored.
    for (pugi::xml_node node(m_node); node && node.type() == pugi::node_element; node = node.parent()) {
        const pugi::xml_attribute attr = node.attribute("xml:space");
        if (!attr)
            continue;
        const QByteArrayView value(attr.value());
        if (value == "preserve")
            return true;
        if (value == "default")
            return false;
    }
    return false;
}

QString TXmlElement::Text() const
{
    if (!m_node)
        return {};
    const bool preserve = IsSpacePreserved();
    QString last;
    QString run;
    bool inRun = false;
    bool runHasCData = false;
    auto closeRun = [&] {
        if (inRun && (preserve || runHasCData || !IsBlank(run)))
            last = run;
        run.clear();
        inRun = false;
        runHasCData = false;
    };
    for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
            run += ExpandedText(child.value());
            inRun = true;
            break;
        case pugi::node_cdata:
            run += QString::fromUtf8(child.value());
            inRun = true;
            runHasCData = true;
            break;
        default: // elements, comments, processing instructions end a run
            closeRun();
            break;
        }
    }
    closeRun();
    return preserve ? last : TrimControls(last);
}

bool TXmlElement::HasMixedContent() const
{
    if (!m_node)
        return false;
    bool hasElement = false;
    bool hasText = false;
    for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
        if (child.type() == pugi::node_element)
            hasElement = true;
        else if (child.type() == pugi::node_cdata ||
                 (child.type() == pugi::node_pcdata && !IsBlank(QString::fromUtf8(child.value()))))
            hasText = true;
    }
    return hasElement && hasText;
}

QList<TXmlElement> TXmlElement::Children() const
{
    QList<TXmlElement> result;
    if (!m_node)
        return result;
    for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
        if (child.type() == pugi::node_element)
            result.append(TXmlElement(child.internal_object()));
    }
    return result;
}

bool TXmlElement::HasChildElements() const
{
    if (!m_node)
        return false;
    for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// TXmlDocument

TXmlDocument::TXmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}

TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::Clear()
{
    m_doc->reset();
    m_hasError = false;
    m_error = {};
    m_codePage = 0;
    m_lineStarts.clear();
}

bool TXmlDocument::LoadFromFile(const QString &fileName)
{
    Clear();
    std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
    if (!stream)
        return false;
    QByteArray bytes;
    try {
        bytes = stream->ReadRest();
    } catch (const EBRKError &) {
        // An unreadable file reads as no file at all.
        return false;
    }
    LoadFromBytes(bytes);
    return true;
}

void TXmlDocument::LoadFromStream(TBRKStream &stream)
{
    LoadFromBytes(stream.ReadRest());
}

void TXmlDocument::LoadFromBytes(QByteArrayView bytes)
{
    Clear();
    // Every input reaches the parser as UTF-8: it then never looks at the
    // declared encoding (which may name a code page it cannot decode), and
    // error offsets are offsets into text we hold.
    QByteArray decoded;
    QByteArrayView utf8 = XmlText::Utf8AsItIs(bytes);
    if (utf8.data()) {
        m_codePage = kCpUtf8;
    } else {
        decoded = XmlText::Decode(bytes, &m_codePage).toUtf8();
        utf8 = decoded;
    }
    IndexLineStarts(utf8, m_lineStarts);
    const pugi::xml_parse_result result = m_doc->load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        m_hasError = true;
        LineAndColumn(utf8, static_cast<qsizetype>(result.offset), m_error.Line, m_error.Column);
        m_error.Description = QString::fromUtf8(result.description());
    }
}

qsizetype TXmlDocument::LineOf(const TXmlElement &element) const
{
    if (element.IsNull())
        return 0;
    // The offset of the element's name, which the parser leaves in place.
    const ptrdiff_t offset = pugi::xml_node(element.m_node).offset_debug();
    if (offset < 0)
        return 0;
    return qsizetype(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), qsizetype(offset)) -
                     m_lineStarts.begin()) +
           1;
}

QList<TXmlElement> TXmlDocument::Elements() const
{
    QList<TXmlElement> result;
    for (pugi::xml_node child : m_doc->children()) {
        if (child.type() == pugi::node_element)
            result.append(TXmlElement(child.internal_object()));
    }
    return result;
}

TXmlElement TXmlDocument::FindElement(QStringView name, bool ignoreAsciiCase) const
{
    for (pugi::xml_node child : m_doc->children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString childName = QString::fromUtf8(child.name());
        if (ignoreAsciiCase ? XmlText::EqualsIgnoringAsciiCase(childName, name) : childName == name)
            return TXmlElement(child.internal_object());
    }
    return {};
}

// ---------------------------------------------------------------------------
// TXmlNode

namespace {

TXmlNodeKind KindOf(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_element:
        return TXmlNodeKind::Element;
    case pugi::node_pcdata:
        return TXmlNodeKind::Text;
    case pugi::node_cdata:
        return TXmlNodeKind::CData;
    case pugi::node_comment:
        return TXmlNodeKind::Comment;
    default:
        return TXmlNodeKind::Other;
    }
}

// Attribute values are held as written (references are not expanded on
// parsing), so writing them back between double quotes gives the source;
// a value that was in single quotes may hold a double quote, which is then
// written as a reference.
void AppendRawAttributes(QString &out, pugi::xml_node node, QStringView skip)
{
    for (pugi::xml_attribute attr : node.attributes()) {
        if (!skip.isEmpty() && NameEquals(attr.name(), skip, false))
            continue;
        QString value = QString::fromUtf8(attr.value());
        value.replace(u'"', QStringLiteral("&quot;"));
        out += u' ' + QString::fromUtf8(attr.name()) + QStringLiteral("=\"") + value + u'"';
    }
}

void AppendOpening(QString &out, pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_element:
        out += u'<' + QString::fromUtf8(node.name());
        AppendRawAttributes(out, node, {});
        out += node.first_child() ? QStringLiteral(">") : QStringLiteral("/>");
        break;
    case pugi::node_pcdata:
        out += QString::fromUtf8(node.value());
        break;
    case pugi::node_cdata:
        out += QStringLiteral("<![CDATA[") + QString::fromUtf8(node.value()) + QStringLiteral("]]>");
        break;
    case pugi::node_comment:
        out += QStringLiteral("<!--") + QString::fromUtf8(node.value()) + QStringLiteral("-->");
        break;
    case pugi::node_pi:
        out += QStringLiteral("<?") + QString::fromUtf8(node.name()) + u' ' +
               QString::fromUtf8(node.value()) + QStringLiteral("?>");
        break;
    case pugi::node_doctype:
        out += QStringLiteral("<!DOCTYPE ") + QString::fromUtf8(node.value()) + u'>';
        break;
    default:
        break;
    }
}

} // namespace

TXmlElement TXmlNode::Element() const
{
    return m_kind == TXmlNodeKind::Element ? TXmlElement(m_node) : TXmlElement();
}

QString TXmlNode::Value() const
{
    const pugi::xml_node node(m_node);
    switch (m_kind) {
    case TXmlNodeKind::Text:
        return ExpandedText(node.value());
    case TXmlNodeKind::CData:
    case TXmlNodeKind::Comment:
        return QString::fromUtf8(node.value());
    default:
        return {};
    }
}

QByteArrayView TXmlNode::Utf8Value() const
{
    if (m_kind != TXmlNodeKind::Text && m_kind != TXmlNodeKind::CData && m_kind != TXmlNodeKind::Comment)
        return {};
    return QByteArrayView(pugi::xml_node(m_node).value());
}

QString TXmlNode::RawXml() const
{
    // Text is held as written, so this gives the source back (apart from the
    // line ends the parser normalised and the quotes of attribute values).
    QString out;
    const pugi::xml_node root(m_node);
    pugi::xml_node node = root;
    for (;;) {
        AppendOpening(out, node);
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Close every element whose last child is done, up to the root.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            out += QStringLiteral("</") + QString::fromUtf8(node.name()) + u'>';
        }
        if (node == root)
            break;
        node = node.next_sibling();
    }
    return out;
}

TXmlNode TXmlElement::FirstNode() const
{
    const pugi::xml_node child = m_node ? pugi::xml_node(m_node).first_child() : pugi::xml_node();
    return TXmlNode(child.internal_object(), KindOf(child));
}

TXmlNode TXmlNode::Next() const
{
    const pugi::xml_node next = m_node ? pugi::xml_node(m_node).next_sibling() : pugi::xml_node();
    return TXmlNode(next.internal_object(), KindOf(next));
}

QList<TXmlNode> TXmlElement::Nodes() const
{
    QList<TXmlNode> result;
    if (!m_node)
        return result;
    for (pugi::xml_node child : pugi::xml_node(m_node).children())
        result.append(TXmlNode(child.internal_object(), KindOf(child)));
    return result;
}

QString TXmlElement::RawXml() const
{
    return TXmlNode(m_node, m_node ? TXmlNodeKind::Element : TXmlNodeKind::Other).RawXml();
}

QString TXmlElement::RawAttributes(QStringView skip) const
{
    QString out;
    if (m_node)
        AppendRawAttributes(out, pugi::xml_node(m_node), skip);
    return out;
}

QList<TXmlNode> TXmlDocument::Nodes() const
{
    QList<TXmlNode> result;
    for (pugi::xml_node child : m_doc->children())
        result.append(TXmlNode(child.internal_object(), KindOf(child)));
    return result;
}

// ---------------------------------------------------------------------------
// DOCTYPE

namespace {

bool IsNameStartChar(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
}

bool IsNameChar(QChar c)
{
    return IsNameStartChar(c) || c.isDigit() || c == u'-' || c == u'.';
}

// Reads the declarations of a DOCTYPE's content ("resources [<!ENTITY app
// "Termux">]"): the external subset it names and the entities of its
// internal subset. Quoted literals and comments are skipped as wholes, so a
// ">" or "]" inside them ends nothing.
TXmlDocType ReadDocType(QStringView text)
{
    TXmlDocType docType;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && IsXmlSpace(text[i]))
            ++i;
    };
    const auto readName = [&] {
        const qsizetype start = i;
        if (i < n && IsNameStartChar(text[i])) {
            while (i < n && IsNameChar(text[i]))
                ++i;
        }
        return text.sliced(start, i - start).toString();
    };
    // A quoted literal at i; false without one.
    const auto readLiteral = [&](QString &value) {
        if (i >= n || (text[i] != u'"' && text[i] != u'\''))
            return false;
        const qsizetype close = text.indexOf(text[i], i + 1);
        const qsizetype end = close < 0 ? n : close;
        value = text.sliced(i + 1, end - i - 1).toString();
        i = close < 0 ? n : close + 1;
        return true;
    };
    const auto readKeyword = [&](QStringView keyword) {
        if (text.sliced(i).startsWith(keyword)) {
            i += keyword.size();
            return true;
        }
        return false;
    };

    skipSpaces();
    readName(); // the root element's name
    skipSpaces();
    if (readKeyword(u"SYSTEM") || readKeyword(u"PUBLIC"))
        docType.ExternalSubset = true;
    while (i < n && text[i] != u'[')
        ++i;
    if (i >= n)
        return docType;
    ++i;
    while (i < n && text[i] != u']') {
        if (text.sliced(i).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (text[i] == u'"' || text[i] == u'\'') {
            QString ignored;
            readLiteral(ignored);
            continue;
        }
        if (!readKeyword(u"<!ENTITY")) {
            ++i;
            continue;
        }
        TXmlEntity entity;
        skipSpaces();
        if (i < n && text[i] == u'%') {
            entity.Parameter = true;
            ++i;
            skipSpaces();
        }
        entity.Name = readName();
        skipSpaces();
        if (readKeyword(u"SYSTEM") || readKeyword(u"PUBLIC")) {
            entity.External = true;
            QString ignored;
            for (;;) {
                skipSpaces();
                if (!readLiteral(ignored))
                    break;
            }
        } else {
            readLiteral(entity.Value);
        }
        // The rest of the declaration (NDATA, anything broken) up to its ">".
        while (i < n && text[i] != u'>') {
            if (text[i] == u'"' || text[i] == u'\'') {
                QString ignored;
                readLiteral(ignored);
                continue;
            }
            ++i;
        }
        if (!entity.Name.isEmpty())
            docType.Entities.append(entity);
    }
    return docType;
}

} // namespace

QChar XmlText::PredefinedEntity(QStringView name)
{
    if (name == u"lt")
        return u'<';
    if (name == u"gt")
        return u'>';
    if (name == u"amp")
        return u'&';
    if (name == u"apos")
        return u'\'';
    if (name == u"quot")
        return u'"';
    return {};
}

bool XmlText::IsName(QStringView text)
{
    if (text.isEmpty() || !IsNameStartChar(text[0]))
        return false;
    return std::all_of(text.begin() + 1, text.end(), IsNameChar);
}

TXmlDocType TXmlDocument::DocType() const
{
    for (pugi::xml_node child : m_doc->children()) {
        if (child.type() == pugi::node_doctype) {
            TXmlDocType docType = ReadDocType(QString::fromUtf8(child.value()));
            docType.Present = true;
            return docType;
        }
        if (child.type() == pugi::node_element)
            break;
    }
    return {};
}
