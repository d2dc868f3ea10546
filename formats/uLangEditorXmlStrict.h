#pragma once
// The strict reading of an exchange file's XML (translation memories,
// glossaries) on pugixml, for the readers of formats/ alone: the text comes
// in faithfully or not at all. And the two pieces their writers share.
//
// - Encoding: a UTF-8 byte-order mark, else a UTF-16/32 one (or the zero
//   bytes of a first "<" in UTF-16/32), else the encoding the declaration
//   names (any code page the platform has), else UTF-8. Bytes that are not
//   valid in that encoding are an error naming their place.
// - The document is parsed without the parser's own reference expansion:
//   every reference is judged here. XML's five entities and character
//   references to characters XML allows are resolved; a reference to any
//   other entity (a DOCTYPE is never read, so nothing is expanded and nothing
//   fetched), a bare "&", a reference to NUL, a surrogate or a control
//   character, a raw control character and an attribute value longer than
//   kMaxAttribute characters are problems, collected with their line and
//   column and raised together (the first 20 listed, the rest counted).
// - Neither the parser nor the walk of Text recurses: nesting of any depth
//   costs memory in proportion to the file, never call stack.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <vector>

class TBRKStream;

// The characters XML 1.0 can carry: tab, line feed, carriage return and
// everything from U+0020 up but surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c);
// The file's text as UTF-8 by the rules of the encoding above; text that
// cannot be decoded faithfully raises EBRKError naming `fileName` and the
// place (line and column where there is one).
QByteArray XmlUtf8Text(const QString &fileName, QByteArrayView bytes);
// Valid UTF-8 as text, a U+FEFF at its start kept: Qt's plain decoding
// takes one there for a byte-order mark and leaves it out, and a text node
// or attribute may well start with one.
QString Utf8Chars(QByteArrayView utf8);
// "line:column" (1-based) of a byte offset of UTF-8 text.
QString XmlPosition(QByteArrayView utf8, qsizetype offset);
// Writes the document as UTF-8 to the stream, indented by `indent` with
// pugixml's `flags`. A carriage return of a text goes as "&#13;": written as
// it is, a reader takes it for a line end and gives a line feed back (the
// parser writes those of attributes so itself). The documents written hold
// no comments, CDATA sections or processing instructions, where a reference
// would not be read as one.
void SaveXml(const pugi::xml_document &doc, TBRKStream &stream, const char *indent = "  ",
             unsigned int flags = pugi::format_indent);

class TStrictXmlReader {
public:
    // Longer attribute values are refused: no attribute of an exchange file
    // (a language, an id, a count) is anywhere near this long.
    static constexpr qsizetype kMaxAttribute = 65536;

    // Decodes and parses; raises EBRKError (naming `fileName`, with line and
    // column) for text that cannot be decoded faithfully, XML that is not
    // well-formed and a second root element.
    TStrictXmlReader(const QString &fileName, QByteArrayView bytes);

    // The root element (never null: a document without one is not well-formed).
    pugi::xml_node Root() const { return m_root; }

    // The element's name without its namespace prefix.
    static const char *LocalName(const pugi::xml_node &node);
    static bool IsElement(const pugi::xml_node &node, const char *localName);

    // An attribute's value with its references resolved; a null string
    // without the attribute.
    QString Attribute(const pugi::xml_node &node, const char *name);
    // Every character below the node in document order. `element` is asked
    // first for each element met: when it returns true it has appended what
    // the element stands for, and the walk skips the element's content.
    using TElementProc = std::function<bool(const pugi::xml_node &element, QString &out)>;
    QString Text(const pugi::xml_node &node, const TElementProc &element = {});

    // A problem at the node (an element: its start tag); `what` is already
    // translated.
    void Problem(const pugi::xml_node &node, const QString &what);
    bool HasProblems() const { return !m_problems.isEmpty(); }
    // Raises the collected problems as one EBRKError, if there are any.
    void RaiseProblems() const;

    // 1-based line of the node's start.
    qsizetype LineOf(const pugi::xml_node &node);
    const QString &FileName() const { return m_fileName; }

private:
    void ProblemAt(qsizetype offset, const QString &what);
    void AppendChars(QString &out, QByteArrayView raw, qsizetype offset, bool references, bool atOffset);
    void AppendReference(QString &out, QStringView name, qsizetype offset);
    qsizetype NodeOffset(const pugi::xml_node &node) const;

    QString m_fileName;
    QByteArray m_utf8;
    pugi::xml_document m_doc;
    pugi::xml_node m_root;
    QStringList m_problems;
    qsizetype m_unlisted = 0;
    std::vector<qsizetype> m_lineStarts;
};
