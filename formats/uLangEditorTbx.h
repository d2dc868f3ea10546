#pragma once
// TBX files, the exchange format of terminology: the concept entries of a
// glossary as plain data, written as TBX-Basic (TBX 2, <martif>) and read
// from TBX 2 (<martif>: termEntry, langSet, tig or ntig) and TBX 3 (<tbx>:
// conceptEntry, langSec, termSec). Which terms make a glossary's language
// pairs is the model's part (uLangEditorCore.Glossary.h).

#include <QByteArrayView>
#include <QList>
#include <QString>

struct TTbxTerm {
    QString Text;
    QString PartOfSpeech; // <termNote type="partOfSpeech">; may be empty
    QString Note;         // the term's <note>; may be empty
};

struct TTbxLanguage {
    QString Language; // BCP 47 tag (xml:lang)
    QList<TTbxTerm> Terms;
};

struct TTbxEntry {
    QString Id;
    QString Note; // the entry's <note> or definition; may be empty
    QList<TTbxLanguage> Languages;
    qsizetype Line = 0; // read only: the 1-based line of the entry's start tag
};

class TTbxFormat {
public:
    // "TBX terminology (*.tbx)|*.tbx".
    static QString OpenFilter();

    // UTF-8 TBX-Basic: a <martif type="TBX-Basic"> of the given language
    // with one <termEntry> per entry, a <langSet> per language and a <tig>
    // per term. A carriage return is written as "&#13;" and comes back; a
    // text holding a character XML cannot carry (a control, NUL, half of a
    // surrogate pair on its own, U+FFFE, U+FFFF) raises EBRKError naming it
    // before anything is written. Safe save.
    static void Write(const QList<TTbxEntry> &entries, const QString &language, const QString &fileName);

    // The entries in document order; an entry's languages with their terms.
    // Raises EBRKError (EBRKFileError when the file cannot be opened) for the
    // problems of the strict XML reading (uLangEditorXmlStrict.h) and a root
    // that is neither <martif> nor <tbx>, each with its line and column.
    static QList<TTbxEntry> Read(const QString &fileName);
    static QList<TTbxEntry> ReadBytes(QByteArrayView bytes, const QString &fileName);
};
