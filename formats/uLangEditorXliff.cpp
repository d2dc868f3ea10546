// XLIFF 1.2 writing and XLIFF 1.x reading on pugixml.
#include "uLangEditorXliff.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorXml.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Text as UTF-8 without the characters XML 1.0 cannot carry: a reader would
// reject the whole file for one of them.
std::string WritableText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && !c.isSurrogate() &&
                             u != 0xFFFE && u != 0xFFFF;
        if (allowed) {
            clean += c;
        }
    }
    return clean.toStdString();
}

QString FromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The element's name without its namespace prefix.
const char *LocalName(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsElement(const pugi::xml_node &node, const char *localName)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), localName) == 0;
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

QString CodeName(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// The offset of the first byte that starts no valid UTF-8 sequence (overlong
// forms, encoded surrogates and values above U+10FFFF included); -1 when the
// text is valid.
qsizetype FirstInvalidUtf8(QByteArrayView bytes)
{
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
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, min = 0x80, code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, min = 0x800, code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, min = 0x10000, code = b & 0x07;
        } else {
            return i;
        }
        if (i + length > n)
            return i;
        for (qsizetype k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// "line:column" of a byte offset of the UTF-8 text.
QString Position(QByteArrayView utf8, qsizetype offset)
{
    qsizetype line = 0;
    qsizetype column = 0;
    LineAndColumn(utf8, offset, line, column);
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

// The encoding the XML declaration names; empty without one. Only the
// declaration is parsed here: the document itself is parsed once its text is
// UTF-8.
QString DeclaredEncoding(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.first(qMin<qsizetype>(bytes.size(), 1024)).indexOf("?>");
    if (end < 0)
        return {};
    pugi::xml_document declaration;
    declaration.load_buffer(bytes.data(), size_t(end + 2), pugi::parse_declaration, pugi::encoding_utf8);
    return QString::fromLatin1(declaration.first_child().attribute("encoding").value()).trimmed();
}

// The file's text as UTF-8, by its byte-order mark, else the encoding its
// declaration names (through the code pages of the platform), else UTF-8.
// What cannot be decoded faithfully raises EBRKError naming the place.
QByteArray Utf8Text(const QString &fileName, const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    auto at = [&](qsizetype i) { return i < view.size() ? static_cast<unsigned char>(view[i]) : 0x100; };
    auto strict = [&](QByteArrayView utf8) {
        const qsizetype bad = FirstInvalidUtf8(utf8);
        if (bad >= 0) {
            throw EBRKError(
                QCoreApplication::translate("TXliffFormat", "%1:%2: the text is not valid UTF-8 (byte 0x%3)")
                    .arg(fileName, Position(utf8, bad))
                    .arg(uint(static_cast<unsigned char>(utf8[bad])), 2, 16, QLatin1Char('0')));
        }
        return utf8.toByteArray();
    };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return strict(view.sliced(3));
    if (at(0) == 0 || at(1) == 0 || at(0) >= 0xFE) {
        // UTF-16 or UTF-32, by the mark or by the zero bytes of the first "<".
        int codePage = 0;
        const QString text = XmlText::Decode(view, &codePage);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                const QByteArray before = text.left(i).toUtf8();
                throw EBRKError(QCoreApplication::translate(
                                    "TXliffFormat", "%1:%2: the text holds an unpaired surrogate (%3)")
                                    .arg(fileName, Position(before, before.size()), CodeName(c.unicode())));
            }
        }
        return text.toUtf8();
    }
    const QString declared = DeclaredEncoding(view);
    if (declared.isEmpty() || declared.compare(u"utf-8", Qt::CaseInsensitive) == 0)
        return strict(view);
    const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(declared);
    if (!encoding)
        throw EBRKError(
            QCoreApplication::translate("TXliffFormat", "%1: the encoding \"%2\" it declares is not known")
                .arg(fileName, declared));
    const int codePage = encoding->CodePage();
    if (codePage == 65001)
        return strict(view);
    if (codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001)
        throw EBRKError(QCoreApplication::translate("TXliffFormat",
                                                    "%1: it declares \"%2\", but its text is in single bytes")
                            .arg(fileName, declared));
    QString text;
    if (!encoding->TryGetString(view, text))
        throw EBRKError(QCoreApplication::translate("TXliffFormat", "%1: the text cannot be read as \"%2\"")
                            .arg(fileName, declared));
    return text.toUtf8();
}

// Reads the units out of the parsed tree. Text is taken from the parser
// without its reference expansion and end-of-line handling, so that every
// character of a value is at a known offset of the text and is judged here:
// a reference to a character XML does not allow, an entity the file would
// need a DTD for, or a control character in a value is a problem reported
// with its place, never a shortened or changed text.
class TReader {
public:
    TReader(const QString &fileName, const QByteArray &utf8) : m_fileName(fileName), m_utf8(utf8) {}

    static constexpr unsigned int kOptions =
        pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata;

    TXliffFile Read(const pugi::xml_document &doc)
    {
        pugi::xml_node root;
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
        bool first = true;
        for (pugi::xml_node fileNode : root.children()) {
            if (!IsElement(fileNode, "file"))
                continue;
            if (first) {
                file.Original = Attribute(fileNode, "original", {});
                file.SourceLanguage = Attribute(fileNode, "source-language", {});
                file.TargetLanguage = Attribute(fileNode, "target-language", {});
                first = false;
            }
            ReadUnits(fileNode, file.Units);
        }
        if (!m_problems.isEmpty()) {
            QStringList lines = m_problems;
            if (m_unlisted > 0)
                lines.append(QCoreApplication::translate("TXliffFormat", "... and %1 more").arg(m_unlisted));
            throw EBRKError(lines.join(u'\n'));
        }
        return file;
    }

private:
    static constexpr qsizetype kListed = 20;

    QString ElementPosition(const pugi::xml_node &node) const
    {
        // The parser gives the offset of the name, after the "<".
        return Position(m_utf8, node.offset_debug() - 1);
    }

    void Problem(qsizetype offset, const QString &unitId, const QString &what)
    {
        if (m_problems.size() >= kListed) {
            ++m_unlisted;
            return;
        }
        const QString where = m_fileName + u':' + Position(m_utf8, offset) + QStringLiteral(": ");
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
        const QString text = QString::fromUtf8(raw);
        // The offset of the character at `index`, for the place of a problem;
        // past the listed ones the place is not needed.
        auto byteOf = [&](qsizetype index) -> qsizetype {
            if (m_problems.size() >= kListed)
                return -1;
            if (atOffset)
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
                continue;
            }
            if (u < 0x20 && u != u'\t' && u != u'\n') {
                Problem(byteOf(i), unitId,
                        QCoreApplication::translate("TXliffFormat", "control character %1 in the text")
                            .arg(CodeName(u)));
                continue;
            }
            if (u == 0xFFFE || u == 0xFFFF) {
                Problem(
                    byteOf(i), unitId,
                    QCoreApplication::translate("TXliffFormat", "%1 is not a character").arg(CodeName(u)));
                continue;
            }
            if (u != u'&' || !references) {
                out += c;
                continue;
            }
            const qsizetype semicolon = text.indexOf(u';', i + 1);
            const QStringView name =
                semicolon < 0 ? QStringView() : QStringView(text).sliced(i + 1, semicolon - i - 1);
            if (name.isEmpty() || name.size() > 32 || name.contains(u'&') || name.contains(u' ')) {
                Problem(byteOf(i), unitId,
                        QCoreApplication::translate("TXliffFormat",
                                                    "an \"&\" that starts no reference (write &amp;)"));
                continue;
            }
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

    void AppendCharacterReference(QString &out, QStringView name, qsizetype offset, const QString &unitId)
    {
        const bool hex = name.size() > 1 && name[1] == u'x';
        const QStringView digits = name.mid(hex ? 2 : 1);
        bool ok = !digits.isEmpty();
        quint32 value = 0;
        for (QChar c : digits) {
            const int digit =
                hex ? TBRKHexcode::DigitValue(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
            if (digit < 0) {
                ok = false;
                break;
            }
            value = value * (hex ? 16 : 10) + quint32(digit);
            if (value > 0x10FFFF)
                value = 0x110000; // stays out of range, whatever follows
        }
        const QString written = u'&' + name.toString() + u';';
        if (!ok) {
            Problem(offset, unitId,
                    QCoreApplication::translate("TXliffFormat", "%1 is no character reference").arg(written));
        } else if (!IsXmlChar(value)) {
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
                           .arg(written, CodeName(value));
            else
                what = QCoreApplication::translate("TXliffFormat", "%1 refers to no character XML allows")
                           .arg(written);
            Problem(offset, unitId, what);
        } else {
            const char32_t code = value;
            out += QString::fromUcs4(&code, 1);
        }
    }

    QString Attribute(const pugi::xml_node &node, const char *name, const QString &unitId)
    {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            return {};
        // Attribute values have no offsets of their own: problems in them
        // are placed at their element.
        QString value;
        const qsizetype before = m_problems.size();
        AppendChars(value, QByteArrayView(attribute.value()), node.offset_debug() - 1, true, unitId, true);
        for (qsizetype i = before; i < m_problems.size(); ++i)
            m_problems[i] +=
                QCoreApplication::translate("TXliffFormat", " (in the attribute %1)").arg(FromUtf8(name));
        return value;
    }

    // All text below the node, inline elements included, in document order.
    // The walk keeps its place in the tree itself (no recursion), so nesting
    // costs no stack.
    QString TextOf(const pugi::xml_node &root, const QString &unitId)
    {
        QString text;
        pugi::xml_node node = root.first_child();
        while (node) {
            switch (node.type()) {
            case pugi::node_pcdata:
                AppendChars(text, QByteArrayView(node.value()), node.offset_debug(), true, unitId);
                break;
            case pugi::node_cdata:
                AppendChars(text, QByteArrayView(node.value()), node.offset_debug(), false, unitId);
                break;
            case pugi::node_element:
                AppendPlaceholder(text, node, unitId);
                break;
            default:
                break;
            }
            if (node.type() == pugi::node_element && node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && !node.next_sibling()) {
                node = node.parent();
                if (node == root)
                    return text;
            }
            node = node.next_sibling();
        }
        return text;
    }

    // <x/>, <bx/> and <ex/> stand for codes of the original kept outside the
    // file; tools that know the code write it as equiv-text. Without it the
    // code cannot be given back, and the value would lose it unseen.
    void AppendPlaceholder(QString &text, const pugi::xml_node &node, const QString &unitId)
    {
        if (!IsElement(node, "x") && !IsElement(node, "bx") && !IsElement(node, "ex"))
            return;
        if (node.attribute("equiv-text")) {
            text += Attribute(node, "equiv-text", unitId);
            return;
        }
        Problem(
            node.offset_debug() - 1, unitId,
            QCoreApplication::translate(
                "TXliffFormat", "<%1 id=\"%2\"/> stands for a code this file does not hold (no equiv-text)")
                .arg(FromUtf8(node.name()), FromUtf8(node.attribute("id").value())));
    }

    TXliffUnit ReadUnit(const pugi::xml_node &node)
    {
        TXliffUnit unit;
        unit.Id = QString::fromUtf8(node.attribute("id").value());
        unit.Line = LineOf(node.offset_debug());
        unit.Id = Attribute(node, "id", unit.Id);
        unit.ResName = Attribute(node, "resname", unit.Id);
        unit.Approved = std::strcmp(node.attribute("approved").value(), "yes") == 0;
        for (pugi::xml_node child : node.children()) {
            if (IsElement(child, "source")) {
                unit.Source = TextOf(child, unit.Id);
            } else if (IsElement(child, "target")) {
                unit.HasTarget = true;
                unit.Target = TextOf(child, unit.Id);
                unit.State = Attribute(child, "state", unit.Id);
            } else if (IsElement(child, "note")) {
                unit.Notes.append(TextOf(child, unit.Id));
            } else if (IsElement(child, "context-group") &&
                       std::strcmp(child.attribute("purpose").value(), "location") == 0) {
                for (pugi::xml_node context : child.children()) {
                    if (IsElement(context, "context") &&
                        std::strcmp(context.attribute("context-type").value(), "sourcefile") == 0) {
                        unit.Locations.append(TextOf(context, unit.Id));
                    }
                }
            }
        }
        return unit;
    }

    // The units of a <file>, in <body> and in <group>s nested to any depth;
    // the walk keeps its own place in the tree, as TextOf does.
    void ReadUnits(const pugi::xml_node &fileNode, QList<TXliffUnit> &units)
    {
        pugi::xml_node node = fileNode.first_child();
        while (node) {
            const bool container = IsElement(node, "group") || IsElement(node, "body");
            if (IsElement(node, "trans-unit"))
                units.append(ReadUnit(node));
            if (container && node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (!node.next_sibling()) {
                node = node.parent();
                if (node == fileNode)
                    return;
            }
            node = node.next_sibling();
        }
    }

    qsizetype LineOf(qsizetype offset)
    {
        if (m_lineStarts.empty()) {
            m_lineStarts.push_back(0);
            IndexLineStarts(m_utf8, m_lineStarts);
        }
        return qsizetype(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) -
                         m_lineStarts.begin());
    }

    QString m_fileName;
    const QByteArray &m_utf8;
    QStringList m_problems;
    qsizetype m_unlisted = 0; // problems found after the listed ones
    std::vector<qsizetype> m_lineStarts;
};

class TStreamWriter : public pugi::xml_writer {
public:
    explicit TStreamWriter(TBRKStream &stream) : m_stream(stream) {}
    void write(const void *data, size_t size) override
    {
        m_stream.WriteAll(QByteArrayView(static_cast<const char *>(data), static_cast<qsizetype>(size)));
    }

private:
    TBRKStream &m_stream;
};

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
    stream.Commit();
}

void TXliffFormat::Write(const TXliffFile &file, TBRKStream &stream)
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node xliff = doc.append_child("xliff");
    xliff.append_attribute("version") = "1.2";
    xliff.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
    pugi::xml_node fileNode = xliff.append_child("file");
    fileNode.append_attribute("original") = WritableText(file.Original).c_str();
    fileNode.append_attribute("source-language") = WritableText(file.SourceLanguage).c_str();
    if (!file.TargetLanguage.isEmpty()) {
        fileNode.append_attribute("target-language") = WritableText(file.TargetLanguage).c_str();
    }
    fileNode.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = fileNode.append_child("body");
    for (const TXliffUnit &unit : file.Units) {
        pugi::xml_node node = body.append_child("trans-unit");
        node.append_attribute("id") = WritableText(unit.Id).c_str();
        if (!unit.ResName.isEmpty()) {
            node.append_attribute("resname") = WritableText(unit.ResName).c_str();
        }
        if (unit.Approved) {
            node.append_attribute("approved") = "yes";
        }
        node.append_attribute("xml:space") = "preserve";
        node.append_child("source").text() = WritableText(unit.Source).c_str();
        if (unit.HasTarget) {
            pugi::xml_node target = node.append_child("target");
            if (!unit.State.isEmpty()) {
                target.append_attribute("state") = WritableText(unit.State).c_str();
            }
            target.text() = WritableText(unit.Target).c_str();
        }
        for (const QString &note : unit.Notes) {
            pugi::xml_node noteNode = node.append_child("note");
            noteNode.append_attribute("from") = "developer";
            noteNode.text() = WritableText(note).c_str();
        }
    }
    TStreamWriter writer(stream);
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
}

TXliffFile TXliffFormat::Read(const QString &fileName)
{
    QByteArray bytes;
    {
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    const QByteArray utf8 = Utf8Text(fileName, bytes);
    bytes = QByteArray();
    // Neither the parser nor the walks below recurse: a file nested a million
    // levels deep costs memory in proportion to its size, never call stack.
    // A DOCTYPE is skipped, never read: no entity is expanded, none fetched.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                          TReader::kOptions, pugi::encoding_utf8);
    if (!parsed) {
        throw EBRKError(QCoreApplication::translate("TXliffFormat", "%1:%2: not well-formed XML: %3")
                            .arg(fileName, Position(utf8, static_cast<qsizetype>(parsed.offset)),
                                 QString::fromLatin1(parsed.description())));
    }
    return TReader(fileName, utf8).Read(doc);
}
