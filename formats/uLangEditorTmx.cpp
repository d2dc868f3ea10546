// TMX 1.4b writing and TMX 1.x reading on pugixml.
#include "uLangEditorTmx.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorXmlStrict.h"

#include <QCoreApplication>
#include <QHash>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace {

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

// Text into the element; every character XML cannot carry (a control, half
// of a surrogate pair on its own) becomes a <ph type="x-char"> with its
// code, so that nothing is lost on the way.
void AppendText(pugi::xml_node parent, const QString &text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsUnwritableInXml(text, i))
            continue;
        if (i > start)
            parent.append_child(pugi::node_pcdata).set_value(Utf8(text.mid(start, i - start)).c_str());
        if (i < text.size()) {
            pugi::xml_node ph = parent.append_child("ph");
            ph.append_attribute("type") = "x-char";
            ph.text() = Utf8(CharacterCodeName(text[i].unicode())).c_str();
        }
        start = i + 1;
    }
}

// An attribute's value. XML cannot carry a control or a lone half of a
// surrogate pair in an attribute in any form: a file that would need one is
// not written.
void SetAttribute(pugi::xml_node node, const char *name, const QString &value, const QString &fileName)
{
    if (const qsizetype bad = FirstUnwritableInXml(value); bad >= 0)
        throw EBRKError(
            QCoreApplication::translate(
                "TTmxFormat", "%1 was not written: the %2 \"%3\" holds %4, which XML cannot carry there")
                .arg(fileName, QString::fromLatin1(name), value.left(80),
                     CharacterCodeName(value[bad].unicode())));
    node.append_attribute(name) = Utf8(value).c_str();
}

// `pairs` numbers the pairs of codes of one segment: TMX pairs <bpt> and
// <ept> by a number, the pieces by an id.
void AppendPiece(pugi::xml_node seg, const TInlinePiece &piece, QHash<QString, int> &pairs,
                 const QString &fileName)
{
    // A code is its original's text; one that XML cannot carry whole goes
    // as text, which keeps every character.
    if (piece.Kind == TInlineKind::Text || FirstUnwritableInXml(piece.Text) >= 0) {
        AppendText(seg, piece.Text);
        return;
    }
    const bool paired = piece.Paired && piece.Kind != TInlineKind::Placeholder;
    pugi::xml_node code;
    if (piece.Kind == TInlineKind::Placeholder) {
        code = seg.append_child("ph");
    } else if (!paired) {
        code = seg.append_child("it");
        code.append_attribute("pos") = piece.Kind == TInlineKind::Begin ? "begin" : "end";
    } else {
        code = seg.append_child(piece.Kind == TInlineKind::Begin ? "bpt" : "ept");
        int number = pairs.value(piece.Id);
        if (number == 0)
            pairs.insert(piece.Id, number = int(pairs.size()) + 1);
        code.append_attribute("i") = number;
    }
    // <ept> has no type: its <bpt> says it.
    if (!piece.Type.isEmpty() && !(paired && piece.Kind == TInlineKind::End))
        SetAttribute(code, "type", piece.Type, fileName);
    code.text() = Utf8(piece.Text).c_str();
}

// The indented save puts a line break and blanks before an element that
// follows no text, which in a segment would become part of its text. An
// empty text before every element and at the end keeps the content as it is.
void KeepAsWritten(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            node.insert_child_before(pugi::node_pcdata, child);
    node.append_child(pugi::node_pcdata);
}

// Whole numbers from 0 up, as TMX's usagecount is.
bool ParseCount(const QString &text, qint64 &count)
{
    bool ok = false;
    count = text.toLongLong(&ok);
    return ok && count >= 0 && !text.startsWith(u'+');
}

class TReader {
public:
    TReader(const QString &fileName, QByteArrayView bytes) : m_xml(fileName, bytes) {}

    TTmxFile Read()
    {
        const pugi::xml_node root = m_xml.Root();
        if (!TStrictXmlReader::IsElement(root, "tmx"))
            throw EBRKError(
                QCoreApplication::translate("TTmxFormat", "%1: not a TMX file (its root element is <%2>)")
                    .arg(m_xml.FileName(), QString::fromUtf8(root.name())));
        const QString version = m_xml.Attribute(root, "version");
        if (!version.startsWith(QStringLiteral("1.")))
            throw EBRKError(QCoreApplication::translate("TTmxFormat",
                                                        "%1: TMX version \"%2\" is not read (1.1 to 1.4 are)")
                                .arg(m_xml.FileName(), version));
        TTmxFile file;
        for (pugi::xml_node child : root.children()) {
            if (TStrictXmlReader::IsElement(child, "header")) {
                file.SourceLanguage = m_xml.Attribute(child, "srclang");
                file.CreationTool = m_xml.Attribute(child, "creationtool");
                file.CreationToolVersion = m_xml.Attribute(child, "creationtoolversion");
            } else if (TStrictXmlReader::IsElement(child, "body")) {
                for (pugi::xml_node tu : child.children())
                    if (TStrictXmlReader::IsElement(tu, "tu"))
                        file.Units.append(ReadUnit(tu));
            }
        }
        m_xml.RaiseProblems();
        return file;
    }

private:
    TTmxUnit ReadUnit(const pugi::xml_node &tu)
    {
        TTmxUnit unit;
        unit.Line = m_xml.LineOf(tu);
        unit.Id = m_xml.Attribute(tu, "tuid");
        unit.SourceLanguage = m_xml.Attribute(tu, "srclang");
        const QString count = m_xml.Attribute(tu, "usagecount");
        if (!count.isNull() && !ParseCount(count, unit.UsageCount))
            m_xml.Problem(tu, QCoreApplication::translate(
                                  "TTmxFormat", "the usagecount \"%1\" is not a whole number from 0 up")
                                  .arg(count.left(40)));
        for (pugi::xml_node child : tu.children()) {
            if (TStrictXmlReader::IsElement(child, "prop")) {
                unit.Properties.append({m_xml.Attribute(child, "type"), SegmentText(child)});
            } else if (TStrictXmlReader::IsElement(child, "tuv")) {
                TTmxVariant variant;
                variant.Language = m_xml.Attribute(child, "xml:lang");
                if (variant.Language.isNull())
                    variant.Language = m_xml.Attribute(child, "lang");
                for (pugi::xml_node seg : child.children())
                    if (TStrictXmlReader::IsElement(seg, "seg"))
                        variant.Text = SegmentText(seg);
                unit.Variants.append(variant);
            }
        }
        return unit;
    }

    QString SegmentText(const pugi::xml_node &seg)
    {
        return m_xml.Text(seg, [this](const pugi::xml_node &element, QString &out) {
            // A character the writer could not put into XML.
            if (!TStrictXmlReader::IsElement(element, "ph") ||
                std::strcmp(element.attribute("type").value(), "x-char") != 0)
                return false;
            const QString code = m_xml.Text(element);
            bool ok = code.startsWith(QStringLiteral("U+")) && code.size() <= 8;
            const uint value = ok ? code.mid(2).toUInt(&ok, 16) : 0;
            if (ok && value <= 0xFFFF) {
                // NUL and a half of a surrogate pair too: the writer gives
                // each UTF-16 unit XML cannot carry a code of its own.
                out += QChar(char16_t(value));
            } else if (ok && value <= 0x10FFFF) {
                const char32_t u = value;
                out += QString::fromUcs4(&u, 1);
            } else {
                m_xml.Problem(element,
                              QCoreApplication::translate(
                                  "TTmxFormat", "<ph type=\"x-char\"> holds \"%1\", not a character code")
                                  .arg(code.left(40)));
            }
            return true;
        });
    }

    TStrictXmlReader m_xml;
};

} // namespace

QString TTmxFormat::OpenFilter()
{
    return QCoreApplication::translate("TTmxFormat", "TMX translation memory") +
           QStringLiteral(" (*.tmx)|*.tmx");
}

void TTmxFormat::Write(const TTmxFile &file, const QString &fileName)
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node tmx = doc.append_child("tmx");
    tmx.append_attribute("version") = "1.4";
    pugi::xml_node header = tmx.append_child("header");
    SetAttribute(header, "creationtool", file.CreationTool, fileName);
    SetAttribute(header, "creationtoolversion", file.CreationToolVersion, fileName);
    header.append_attribute("segtype") = "block";
    SetAttribute(header, "o-tmf", file.CreationTool, fileName);
    header.append_attribute("adminlang") = "en";
    SetAttribute(header, "srclang", file.SourceLanguage, fileName);
    header.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = tmx.append_child("body");
    for (const TTmxUnit &unit : file.Units) {
        pugi::xml_node tu = body.append_child("tu");
        if (!unit.Id.isEmpty())
            SetAttribute(tu, "tuid", unit.Id, fileName);
        if (!unit.SourceLanguage.isEmpty())
            SetAttribute(tu, "srclang", unit.SourceLanguage, fileName);
        if (unit.UsageCount > 0)
            tu.append_attribute("usagecount") = static_cast<long long>(unit.UsageCount);
        for (const TTmxProperty &property : unit.Properties) {
            pugi::xml_node prop = tu.append_child("prop");
            SetAttribute(prop, "type", property.Type, fileName);
            AppendText(prop, property.Value);
            KeepAsWritten(prop);
        }
        for (const TTmxVariant &variant : unit.Variants) {
            pugi::xml_node tuv = tu.append_child("tuv");
            SetAttribute(tuv, "xml:lang", variant.Language, fileName);
            pugi::xml_node seg = tuv.append_child("seg");
            if (variant.Pieces.isEmpty())
                AppendText(seg, variant.Text);
            QHash<QString, int> pairs;
            for (const TInlinePiece &piece : variant.Pieces)
                AppendPiece(seg, piece, pairs, fileName);
            KeepAsWritten(seg);
        }
    }
    // Whole in memory first: a text that cannot be written stops before the file is made.
    TBRKFileStream stream(fileName, TBRKFileMode::Create);
    SaveXml(doc, stream);
    stream.Commit();
}

TTmxFile TTmxFormat::Read(const QString &fileName)
{
    QByteArray bytes;
    {
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    return ReadBytes(bytes, fileName);
}

TTmxFile TTmxFormat::ReadBytes(QByteArrayView bytes, const QString &fileName)
{
    return TReader(fileName, bytes).Read();
}
