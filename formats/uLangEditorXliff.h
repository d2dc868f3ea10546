#pragma once
// XLIFF files, the exchange format of computer-aided translation tools: the
// units of a file as plain data with their inline codes, written as XLIFF 1.2
// or 2.0 and read from XLIFF 1.0 to 1.2, 2.0 and 2.1. Which entries become
// units, and how a unit's text maps onto an entry's value, is the model's
// part (uLangEditorCore.h).

#include "uLangEditorInlineCodes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TBRKStream;

struct TXliffUnit {
    QString Id;      // the id attribute; a file's ids are unique
    QString ResName; // resname (1.x), name (2.x): the entry's name; may be empty
    // The texts as runs and inline codes. Written: when a content is empty,
    // Source or Target is written as plain text. Read: Source and Target are
    // the plain texts of the contents (InlinePlainText).
    QString Source;
    QString Target;
    TInlineText SourceContent;
    TInlineText TargetContent;
    bool HasTarget = false; // a unit without a target element is not translated
    // Of the target: 1.x "translated", "needs-translation"...; 2.x the
    // segment's "initial", "translated", "reviewed", "final" (of several
    // segments the least advanced). May be empty.
    QString State;
    bool Approved = false; // approved="yes": the translation is final
    QStringList Notes;
    // Read only: the "sourcefile" contexts of the unit's location context
    // groups, which converters from gettext files fill from the "#:" lines.
    QStringList Locations;
    qsizetype Line = 0; // read only: the 1-based line of the unit's start tag
};

enum class TXliffVersion {
    Xliff12, // read: 1.0, 1.1 or 1.2
    Xliff20, // read: 2.0 or 2.1
};

struct TXliffFile {
    TXliffVersion Version = TXliffVersion::Xliff12;
    QString Original;       // the file the units come from
    QString SourceLanguage; // BCP 47 tags; the source language is required
    QString TargetLanguage; // may be empty
    QList<TXliffUnit> Units;
};

class TXliffFormat {
public:
    // "XLIFF (*.xlf;*.xliff;)|*.xlf;*.xliff;": the files the import accepts.
    static QString OpenFilter();

    // UTF-8 XLIFF of the file's Version with one <file>. 1.2: <file>
    // (datatype "plaintext") holding one <trans-unit xml:space="preserve">
    // per unit: id, resname (when not empty), approved="yes" (when Approved),
    // <source>, <target> (when HasTarget; its state attribute when not
    // empty), one <note from="developer"> per note. 2.0: one <unit> per unit,
    // its id "u1", "u2"... (ids there are XML names) and the unit's Id as its
    // name, its notes (category "developer"), the originals of its codes as
    // <originalData>, one <segment> with the State (when not empty).
    //
    // Codes: 1.2 a Placeholder as <ph>, a Begin and End as <bpt>/<ept> (as
    // <it> when its partner is missing), each with its original as content,
    // its Type as ctype and its Display as equiv-text; 2.0 as <ph/>, <pc>
    // where a pair nests, else <sc/>/<ec/>, the original in <data>, the
    // Display as disp. Characters XML 1.0 cannot carry (controls other than
    // tab and line breaks, lone surrogates, U+FFFE, U+FFFF) are written as
    // "&#xH;" as text in 1.2 (as translation tools write them; the model makes
    // those of a value a <ph ctype="x-char">) and in every attribute, and as
    // <cp hex="..."/> in the texts of 2.0; a carriage return as "&#13;",
    // which an XML reader does not take for a line end. Safe save: a file
    // that cannot be created raises EBRKFileError before anything is
    // written; the stream variant writes to an open stream.
    static void Write(const TXliffFile &file, const QString &fileName);
    static void Write(const TXliffFile &file, TBRKStream &stream);

    // Reads the units of every <file> of an XLIFF document, in document
    // order, with or without its namespace, any prefix; Original and the
    // languages come from the first <file> (2.x: the root). The version is
    // the root's: 1.0, 1.1 and 1.2 read <trans-unit>s, also inside
    // <group>s; 2.0 and 2.1 read <unit>s (also inside groups) with their
    // segments and ignorables joined in order. A root without a version is
    // 2.x by its namespace, else 1.x; any other version raises EBRKError, as
    // does a file without any unit.
    //
    // Inline codes (1.x): <g> a Begin and End without original (Known
    // false, Type its ctype), <x/>, <bx/>, <ex/> a code whose original is its
    // equiv-text (unknown without), <bpt>, <ept>, <ph>, <it> a code whose
    // original is their content (with the text of their <sub>s); an <ept>
    // or <ex/> takes the Type of its <bpt> or <bx/>. 2.x: <ph/>, <pc>,
    // <sc/>, <ec/> with the original their dataRef names (else unknown),
    // subType xlf:b, xlf:i, xlf:u, xlf:lb as Type bold, italic, underlined,
    // lb; <cp hex="..."/> is its character (a surrogate's code that half of
    // a pair). <mrk>, <sm/>, <em/> mark text and are read through. Text
    // written as "&#xH;" of a character XML cannot carry is that character.
    // Nesting of any depth costs no stack.
    //
    // The text is read faithfully or not at all: the encoding comes from the
    // byte-order mark, else from the declaration (any code page the platform
    // has), else UTF-8. A file that cannot be opened raises EBRKError
    // (EBRKFileError); so does, naming the file with line and column, XML
    // that is not well-formed, a second root element, a root that is no
    // <xliff>, an unknown declared encoding, text that is not valid in its
    // encoding, and in any text read: a character reference to NUL, a
    // surrogate or a control character, a raw control character (other than
    // tab and line breaks), an entity other than XML's five (a DOCTYPE is
    // never read: nothing is expanded, nothing fetched), a bare "&", and a
    // <cp/> that names no character. Such problems are collected over the
    // whole file, the unit named, and raised together (the first 20 listed,
    // the rest counted).
    static TXliffFile Read(const QString &fileName);
};
