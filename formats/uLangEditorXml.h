#pragma once
// XML reader of the editor: reads an XML 1.0 file into a read-only tree of
// elements with their attributes and text. The Android string-resource format
// is its only user, so it offers exactly what that format needs and nothing
// that could make reading an untrusted file dangerous.
//
// What a caller can rely on:
// - Encoding: a byte-order mark decides (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE);
//   without one, a UTF-16/32 text is recognised by its first "<" and the
//   encoding named in the XML declaration is used ("windows-1251",
//   "iso-8859-1", ... resolved through TBRKEncodings). No declaration, an
//   encoding name that is unknown, or a UTF-16/32 name on 8-bit text means
//   UTF-8. Bytes that are not valid UTF-8 are decoded by the system ANSI code
//   page instead (the same fallback as every other text file of the program).
// - Element text (TXmlElement::Text): the character data of the element with
//   the five predefined entities and decimal/hexadecimal character references
//   resolved. When child elements, comments or processing instructions split
//   the character data into runs, the text is the last run that counts: a run
//   made only of white space does not count, one holding a CDATA section
//   does. Text and CDATA directly next to each other form one run. Every
//   character of code 32 or less is removed from both ends of the text. With
//   xml:space="preserve" on the element or its nearest ancestor that has the
//   attribute, nothing is trimmed and white-space runs count too.
// - References: "&lt;", "&gt;", "&amp;", "&apos;", "&quot;", "&#N;" and
//   "&#xH;" are resolved in text and attribute values (once: "&amp;lt;" gives
//   "&lt;"). An "&" that starts no such reference stays a literal character,
//   so "Tom \& Jerry" reads as written. A character reference to a character
//   XML does not allow (for example "&#0;") stays literal as well.
// - Safety: entities declared in a DOCTYPE are never expanded and external
//   entities are never fetched; a reference to them stays literal text.
//   DocType() lists what the DOCTYPE declares, and the DOCTYPE is a node of
//   its own (kind Other; RawXml gives "<!DOCTYPE ...>").
//   Nesting depth is not limited and costs no stack (the parser and the tree
//   are not recursive).
// - Errors: reading stops at the first well-formedness error the parser
//   detects. The tree keeps everything read before it (elements left open
//   stay in the tree with the text read so far); HasError() and Error() tell
//   where reading stopped, as a 1-based line and column (column counted in
//   characters). A file that cannot be opened gives an empty tree and no
//   error.
// - Attribute values are not trimmed (XML's own normalisation applies: a tab
//   or line break inside a value reads as a space, a character reference to
//   one keeps it).
//
// A TXmlElement is a light handle into its TXmlDocument: copy it freely, but
// use it only while the document lives and is not reloaded.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class TBRKStream;

namespace pugi {
struct xml_node_struct;
class xml_document;
} // namespace pugi

// Appends where every line after the first starts in UTF-8 text (the offset
// after each line end); CR LF, CR and LF each end a line.
void IndexLineStarts(QByteArrayView utf8, std::vector<qsizetype> &starts);

// 1-based line and column of a byte offset in UTF-8 text: CR LF, CR and LF
// each end a line, and the column counts characters, not bytes.
void LineAndColumn(QByteArrayView utf8, qsizetype offset, qsizetype &line, qsizetype &column);

struct TXmlAttribute {
    QString Name;
    QString Value;
};

// Where reading stopped on a well-formedness error.
struct TXmlReadError {
    qsizetype Line = 0;   // 1-based
    qsizetype Column = 0; // 1-based, in characters of the decoded text
    QString Description;  // the parser's English description, e.g. "Start-end tags mismatch"
};

// One entity a DOCTYPE declares.
struct TXmlEntity {
    QString Name;
    QString Value;          // the replacement text of an internal entity, as written
    bool External = false;  // SYSTEM or PUBLIC: its text is outside the file
    bool Parameter = false; // "<!ENTITY % name ...>", for use inside the DTD only
};

// What the DOCTYPE before the root element declares.
struct TXmlDocType {
    bool Present = false;        // the file has a DOCTYPE
    bool ExternalSubset = false; // it names a DTD outside the file (SYSTEM or PUBLIC)
    QList<TXmlEntity> Entities;  // in the order declared
};

class TXmlNode;

class TXmlElement {
public:
    TXmlElement() = default;

    bool IsNull() const { return m_node == nullptr; }
    QString Name() const;
    // Name() == name, without making a QString.
    bool HasName(QStringView name) const;

    QList<TXmlAttribute> Attributes() const;
    // Value of the first attribute with this name; names compared exactly, or
    // ignoring ASCII case when asked. `found` tells whether there was one.
    QString Attribute(QStringView name, bool ignoreAsciiCase = false, bool *found = nullptr) const;
    // The same attribute's value as the parser holds it: UTF-8, references
    // unresolved (valid while the document lives); a null view without one.
    QByteArrayView Utf8Attribute(QStringView name, bool ignoreAsciiCase = false) const;

    // The element's text by the rule in the header comment above.
    QString Text() const;
    // True when the element's character data is split by child elements
    // (inline markup such as <b>): Text() then holds only the last run.
    bool HasMixedContent() const;

    QList<TXmlElement> Children() const; // child elements in document order
    bool HasChildElements() const;
    // Every child node in document order: elements, text, CDATA, comments.
    QList<TXmlNode> Nodes() const;
    // The first of Nodes() (a null node when there is none); TXmlNode::Next
    // walks on without making the list.
    TXmlNode FirstNode() const;
    // The attributes as written in the file (" a=\"v\"", each after one
    // space), the one named `skip` left out.
    QString RawAttributes(QStringView skip = {}) const;
    // The element as written in the file, as TXmlNode::RawXml gives it.
    QString RawXml() const;

private:
    friend class TXmlDocument;
    friend class TXmlNode;
    explicit TXmlElement(pugi::xml_node_struct *node) : m_node(node) {}
    bool IsSpacePreserved() const;

    pugi::xml_node_struct *m_node = nullptr;
};

class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument &) = delete;
    TXmlDocument &operator=(const TXmlDocument &) = delete;

    // Each load replaces the tree. LoadFromFile returns false (empty tree, no
    // error) when the file cannot be opened or read.
    bool LoadFromFile(const QString &fileName);
    void LoadFromStream(TBRKStream &stream); // reads the rest of the stream
    void LoadFromBytes(QByteArrayView bytes);
    void Clear();

    QList<TXmlElement> Elements() const; // top-level elements in document order
    QList<TXmlNode> Nodes() const;       // top-level nodes, comments included
    // First top-level element with this name (exact, or ignoring ASCII case).
    TXmlElement FindElement(QStringView name, bool ignoreAsciiCase) const;

    // The DOCTYPE's declarations; Present false without one.
    TXmlDocType DocType() const;

    bool HasError() const { return m_hasError; }
    const TXmlReadError &Error() const { return m_error; }

    // 1-based line of the element's start tag in the text read (CR LF, CR and
    // LF each end a line); 0 for a null element.
    qsizetype LineOf(const TXmlElement &element) const;

    // Code page the text was decoded with: 65001 UTF-8, 1200/1201 UTF-16 LE/BE,
    // 12000/12001 UTF-32 LE/BE, otherwise the declared code page. 0 when empty.
    int CodePage() const { return m_codePage; }

private:
    std::unique_ptr<pugi::xml_document> m_doc;
    bool m_hasError = false;
    TXmlReadError m_error;
    int m_codePage = 0;
    std::vector<qsizetype> m_lineStarts; // offset in the parsed UTF-8 text of every line after the first
};

enum class TXmlNodeKind { Element, Text, CData, Comment, Other };

// One child node of an element or of the document.
class TXmlNode {
public:
    bool IsNull() const { return m_node == nullptr; }
    TXmlNodeKind Kind() const { return m_kind; }
    // The next node of the same parent; a null node after the last.
    TXmlNode Next() const;
    // The element, for an Element node; a null element otherwise.
    TXmlElement Element() const;
    // Text: the character data with references resolved (as Text() does);
    // CData and Comment: their content as written; elements: empty.
    QString Value() const;
    // Text, CData and Comment: the content as the parser holds it, in UTF-8
    // with references unresolved (valid while the document lives).
    QByteArrayView Utf8Value() const;
    // The node as written in the file: an element with everything inside it,
    // a comment with its markers. Walks without recursion.
    QString RawXml() const;

private:
    friend class TXmlElement;
    friend class TXmlDocument;
    TXmlNode(pugi::xml_node_struct *node, TXmlNodeKind kind) : m_node(node), m_kind(kind) {}
    pugi::xml_node_struct *m_node = nullptr;
    TXmlNodeKind m_kind = TXmlNodeKind::Other;
};

// The building blocks of the reader, open for tests and for the format.
namespace XmlText {
// Resolves the predefined entities and character references; leaves every
// other "&" as it is.
QString ExpandReferences(QStringView raw);
// Decodes the bytes of an XML file by its byte-order mark or declaration.
QString Decode(QByteArrayView bytes, int *codePage = nullptr);
// The bytes of an XML file that is UTF-8 and says so (or says nothing), its
// mark left out: the very text Decode would give, still in UTF-8. A null view
// for a file in any other encoding.
QByteArrayView Utf8AsItIs(QByteArrayView bytes);
bool EqualsIgnoringAsciiCase(QStringView a, QStringView b);
// XML's white space: space, tab, line feed, carriage return.
bool IsXmlSpace(QChar c);
// True when the text is empty or only XML's white space.
bool IsBlank(QStringView text);
// True when the text is an XML name (what may follow "&" in a reference to
// an entity): a letter, "_" or ":" first, then also digits, "-" and ".".
bool IsName(QStringView text);
// The character one of XML's five predefined entities stands for ("lt",
// "gt", "amp", "apos", "quot"); a null QChar for any other name.
QChar PredefinedEntity(QStringView name);
} // namespace XmlText
