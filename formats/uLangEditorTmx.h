#pragma once
// TMX files, the exchange format of translation memories: the units of a
// file as plain data, written as TMX 1.4b and read from TMX 1.1 to 1.4.
// Which memory units become TMX units, how a value's markup maps onto inline
// codes and what a language tag means is the model's part
// (uLangEditorCore.Memory.Tmx.h).

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "uLangEditorInlineCodes.h"

struct TTmxVariant {
    QString Language; // BCP 47 tag (xml:lang)
    // The segment as text: inline codes by their original text. Read fills
    // it; Write uses it when Pieces is empty.
    QString Text;
    // The segment as text and inline codes, written when not empty: a paired
    // Begin and End as <bpt>/<ept> (numbered in the unit), an unpaired one as
    // <it>, a placeholder as <ph>, each holding its original.
    TInlineText Pieces;
};

struct TTmxProperty {
    QString Type;
    QString Value;
};

struct TTmxUnit {
    QString Id;             // tuid; may be empty
    QString SourceLanguage; // the unit's own srclang; empty: the header's
    qint64 UsageCount = 0;  // usagecount; 0 when not given
    QList<TTmxProperty> Properties;
    QList<TTmxVariant> Variants;
    qsizetype Line = 0; // read only: the 1-based line of the unit's start tag
};

struct TTmxFile {
    QString SourceLanguage; // the header's srclang: a tag, or "*all*"
    QString CreationTool;
    QString CreationToolVersion;
    QList<TTmxUnit> Units;
};

class TTmxFormat {
public:
    // "TMX (*.tmx)|*.tmx".
    static QString OpenFilter();

    // UTF-8 TMX 1.4b: a header (segtype "block", datatype "plaintext",
    // adminlang "en"), one <tu> per unit with tuid and usagecount when set,
    // its properties and one <tuv xml:lang> per variant. Every character
    // comes back through Read: one XML 1.0 cannot carry (a control, NUL, half
    // of a surrogate pair on its own, U+FFFE, U+FFFF) goes out in a text as
    // <ph type="x-char"> with its code ("U+0007"), a carriage return as
    // "&#13;". Such a character in an attribute (a tuid, a language) raises
    // EBRKError, and a file that cannot be created EBRKFileError, before
    // anything is written. Safe save.
    static void Write(const TTmxFile &file, const QString &fileName);

    // Reads every <tu> of <body>. A segment's text is all of its content in
    // document order: the inline codes (<bpt>, <ept>, <it>, <ph>, <ut>, <hi>,
    // <sub>) hold the original's text, so it is taken as it stands. The
    // language of a variant is its xml:lang (lang in TMX 1.1 to 1.3).
    // Raises EBRKError (EBRKFileError when the file cannot be opened) for the
    // problems of the strict XML reading (uLangEditorXmlStrict.h), a root
    // that is no <tmx> or of another version than 1.x, and a usagecount that
    // is not a whole number from 0 up; problems are collected over the whole
    // file and raised together, each with its line and column.
    static TTmxFile Read(const QString &fileName);
    // The same from the file's bytes; `fileName` names it in messages.
    static TTmxFile ReadBytes(QByteArrayView bytes, const QString &fileName);
};
