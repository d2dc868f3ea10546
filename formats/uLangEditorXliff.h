#pragma once
// XLIFF files, the exchange format of computer-aided translation tools: the
// units of a file as plain data, written as XLIFF 1.2 and read from XLIFF 1.1
// or 1.2. Which entries become units, and how a unit's text maps onto an
// entry's value, is the model's part (uLangEditorCore.h).

#include <QList>
#include <QString>
#include <QStringList>

class TBRKStream;

struct TXliffUnit {
    QString Id;      // the id attribute; a file's ids are unique
    QString ResName; // the resname attribute: the entry's name; may be empty
    QString Source;
    QString Target;
    bool HasTarget = false; // a unit without a target element is not translated
    QString State;          // of the target ("translated", "needs-translation"...); may be empty
    bool Approved = false;  // approved="yes": the translation is final
    QStringList Notes;
    // Read only: the "sourcefile" contexts of the unit's location context
    // groups, which converters from gettext files fill from the "#:" lines.
    QStringList Locations;
    qsizetype Line = 0; // read only: the 1-based line of the unit's start tag
};

struct TXliffFile {
    QString Original;       // the file the units come from
    QString SourceLanguage; // BCP 47 tags; the source language is required
    QString TargetLanguage; // may be empty
    QList<TXliffUnit> Units;
};

class TXliffFormat {
public:
    // "XLIFF (*.xlf;*.xliff;)|*.xlf;*.xliff;": the files the import accepts.
    static QString OpenFilter();

    // UTF-8 XLIFF 1.2 with one <file> (datatype "plaintext") holding one
    // <trans-unit xml:space="preserve"> per unit: id, resname (when not
    // empty), approved="yes" (when Approved), <source>, <target> (when
    // HasTarget; its state attribute when not empty), one <note
    // from="developer"> per note (notes come from the app's developers). Text
    // is written as it is, line breaks included; characters XML 1.0 cannot
    // carry (controls other than tab and line breaks, lone surrogates) are
    // left out. Safe save: a file that cannot be created raises EBRKFileError
    // before anything is written; the stream variant writes to an open stream.
    static void Write(const TXliffFile &file, const QString &fileName);
    static void Write(const TXliffFile &file, TBRKStream &stream);

    // Reads the units of every <file> of an XLIFF 1.0, 1.1 or 1.2 document
    // (with or without its namespace, any prefix), also inside <group>s, in
    // document order; Original and the languages come from the first <file>.
    // The text of source and target is that of all their content, inline
    // elements (<g>, <mrk>, <ph>, <bpt>...) taken by their text, <x/>, <bx/>
    // and <ex/> by their equiv-text. Nesting of any depth costs no stack.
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
    // never read: nothing is expanded, nothing fetched), a bare "&", and an
    // <x/>, <bx/> or <ex/> without equiv-text. Such problems are collected
    // over the whole file, the unit named, and raised together (the first 20
    // listed, the rest counted).
    static TXliffFile Read(const QString &fileName);
};
