// XLIFF 1.2 writing and XLIFF 1.x reading on pugixml.
#include "uLangEditorXliff.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace {

// Text as UTF-8 without the characters XML 1.0 cannot carry: a reader would
// reject the whole file for one of them.
std::string XmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the 16-bit range, such as U+1F600, is stored as D83D DE00. Both
        // halves are copied here and the inner increment steps over the second, so a surrogate
        // that gets past this test has no partner and is dropped below.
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
    // The result is UTF-8, the encoding in which pugixml takes its narrow strings.
    return clean.toStdString();
}

QString FromUtf8(const char *text)
{
    // pugixml returns an empty string, not a null pointer, for a missing attribute or value, so
    // absent data arrives here as "" and becomes an empty QString.
    return QString::fromUtf8(text);
}

// The element's name without its namespace prefix.
const char *LocalName(const pugi::xml_node &node)
{
    // "x:trans-unit" gives "trans-unit", and a name without a colon comes back whole. The result
    // points into the node's own name, so it must not outlive the document.
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsElement(const pugi::xml_node &node, const char *localName)
{
    // The type is tested first because processing instructions also have names. A null node fails
    // this test too.
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), localName) == 0;
}

// All text below the node, inline elements included.
void AppendText(const pugi::xml_node &node, QString &text)
{
    // Recursion keeps document order: "Press <g>OK</g> now" gives "Press OK now". Comments add
    // nothing.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += FromUtf8(child.value());
        } else if (child.type() == pugi::node_element) {
            AppendText(child, text);
        }
    }
}

QString TextOf(const pugi::xml_node &node)
{
    QString text;
    AppendText(node, text);
    return text;
}

TXliffUnit ReadUnit(const pugi::xml_node &node)
{
    TXliffUnit unit;
    unit.Id = FromUtf8(node.attribute("id").value());
    unit.ResName = FromUtf8(node.attribute("resname").value());
    unit.Approved = std::strcmp(node.attribute("approved").value(), "yes") == 0;
    // Looks at direct children only, so a target nested deeper, as in an <alt-trans> suggestion,
    // doesn't replace the unit's own. If source or target is repeated, the last one wins.
    for (pugi::xml_node child : node.children()) {
        if (IsElement(child, "source")) {
            unit.Source = TextOf(child);
        } else if (IsElement(child, "target")) {
            // Set even for an empty <target/>, which keeps an empty translation apart from a
            // missing one.
            unit.HasTarget = true;
            unit.Target = TextOf(child);
            unit.State = FromUtf8(child.attribute("state").value());
        } else if (IsElement(child, "note")) {
            unit.Notes.append(TextOf(child));
        } else if (IsElement(child, "context-group") &&
                   std::strcmp(child.attribute("purpose").value(), "location") == 0) {
            for (pugi::xml_node context : child.children()) {
                if (IsElement(context, "context") &&
                    std::strcmp(context.attribute("context-type").value(), "sourcefile") == 0) {
                    unit.Locations.append(TextOf(context));
                }
            }
        }
    }
    return unit;
}

void ReadUnits(const pugi::xml_node &parent, QList<TXliffUnit> &units)
{
    for (pugi::xml_node child : parent.children()) {
        if (IsElement(child, "trans-unit")) {
            units.append(ReadUnit(child));
        } else if (IsElement(child, "group") || IsElement(child, "body")) {
            ReadUnits(child, units);
        }
    }
}

// Lets pugixml save into a TBRKStream: the library hands over its output in chunks, and each is
// passed on in order. The stream is held by reference and must outlive the writer.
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
    // Reached only when the overload returns normally; an exception while writing skips the
    // commit.
    stream.Commit();
}

void TXliffFormat::Write(const TXliffFile &file, TBRKStream &stream)
{
    pugi::xml_document doc;
    // pugixml adds a declaration of its own only when the document has none, so this node, placed
    // first, is the one written.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node xliff = doc.append_child("xliff");
    xliff.append_attribute("version") = "1.2";
    xliff.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
    pugi::xml_node fileNode = xliff.append_child("file");
    // pugixml copies the assigned characters, so the temporary string behind c_str() only has to
    // last until the end of the statement. The same holds for the assignments below.
    fileNode.append_attribute("original") = XmlText(file.Original).c_str();
    fileNode.append_attribute("source-language") = XmlText(file.SourceLanguage).c_str();
    if (!file.TargetLanguage.isEmpty()) {
        fileNode.append_attribute("target-language") = XmlText(file.TargetLanguage).c_str();
    }
    fileNode.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = fileNode.append_child("body");
    for (const TXliffUnit &unit : file.Units) {
        pugi::xml_node node = body.append_child("trans-unit");
        node.append_attribute("id") = XmlText(unit.Id).c_str();
        if (!unit.ResName.isEmpty()) {
            node.append_attribute("resname") = XmlText(unit.ResName).c_str();
        }
        if (unit.Approved) {
            node.append_attribute("approved") = "yes";
        }
        node.append_attribute("xml:space") = "preserve";
        // Markup characters are escaped on saving: "a < b" is written as "a &lt; b".
        node.append_child("source").text() = XmlText(unit.Source).c_str();
        if (unit.HasTarget) {
            pugi::xml_node target = node.append_child("target");
            if (!unit.State.isEmpty()) {
                target.append_attribute("state") = XmlText(unit.State).c_str();
            }
            target.text() = XmlText(unit.Target).c_str();
        }
        for (const QString &note : unit.Notes) {
            pugi::xml_node noteNode = node.append_child("note");
            noteNode.append_attribute("from") = "developer";
            noteNode.text() = XmlText(note).c_str();
        }
    }
    TStreamWriter writer(stream);
    // Indentation goes between elements only. One that starts with text is written on one line
    // with it, so no layout spaces get into a source, target or note.
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
}

TXliffFile TXliffFormat::Read(const QString &fileName)
{
    QByteArray bytes;
    {
        // The inner scope destroys the stream before parsing starts; only the bytes are needed
        // from here on.
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    pugi::xml_document doc;
    // Without parse_ws_pcdata a text node of blanks alone would be lost, and "<g>A</g> <g>B</g>"
    // would read as "AB". load_buffer parses a copy, so bytes stays unchanged for finding the
    // error position.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        const QByteArray before = bytes.left(static_cast<qsizetype>(parsed.offset));
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = before.size() - (before.lastIndexOf('\n') + 1) + 1;
        throw EBRKError(QCoreApplication::translate("TXliffFormat", "%1:%2:%3: not well-formed XML: %4")
                            .arg(fileName)
                            .arg(line)
                            .arg(column)
                            .arg(QString::fromLatin1(parsed.description())));
    }
    const pugi::xml_node root = doc.document_element();
    if (!IsElement(root, "xliff")) {
        throw EBRKError(
            QCoreApplication::translate("TXliffFormat", "%1: not an XLIFF file (its root element is <%2>)")
                .arg(fileName, FromUtf8(root.name())));
    }
    TXliffFile file;
    bool first = true;
    for (pugi::xml_node fileNode : root.children()) {
        if (!IsElement(fileNode, "file")) {
            continue;
        }
        if (first) {
            file.Original = FromUtf8(fileNode.attribute("original").value());
            file.SourceLanguage = FromUtf8(fileNode.attribute("source-language").value());
            file.TargetLanguage = FromUtf8(fileNode.attribute("target-language").value());
            first = false;
        }
        ReadUnits(fileNode, file.Units);
    }
    return file;
}
