#pragma once
// The glossary: terms per language pair (source term, target term, a note
// and a part of speech, both optional) that a translator keeps so that a
// product names one thing one way. Stored in an SQLite database beside the
// translation memory (glossary.sqlite in the user's data folder), or, for a
// team whose memory is on a PostgreSQL server, in tables of its own in that
// database; exchanged as TBX-Basic and CSV, and looked up for the terms
// found in an entry's template text.
//
// Behaviour callers rely on:
// - Language tags are BCP 47, compared in their canonical form. A term of
//   "de" serves documents of "de-DE" and "de-AT"; one of "de-AT" only those.
//   The source side is the template texts' language: a lookup of "en" takes
//   the terms of every English ("en-US" too), one of "en-US" those of "en"
//   and "en-US".
// - A term is found in a text as whole words, ignoring case; a term of
//   several words also across other blanks ("Save  as"). Lookups run on a
//   TGlossaryIndex built once per language pair, without the database.
// - Adding a term of the same languages, source and target again replaces
//   its note and part of speech (when the new ones are given) and adds
//   nothing; an import is all or nothing. Two editors adding one term to
//   the team's glossary at once leave one term.

#include "uLangEditorCore.Memory.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

struct TGlossaryTerm {
    QString SourceLanguage; // BCP 47 tags
    QString TargetLanguage;
    QString Source;
    QString Target;
    QString Note;         // may be empty
    QString PartOfSpeech; // may be empty ("noun", "verb"...)

    friend bool operator==(const TGlossaryTerm &, const TGlossaryTerm &) = default;
};

// The canonical form of a BCP 47 tag ("de-DE" for "DE_de" is not a tag, but
// "de-de" gives "de-DE"); empty when it is not a well-formed tag.
QString GlossaryCanonicalTag(const QString &tag);
// Whether terms of `termTag` serve a document of `documentTag` (both canonical).
bool GlossaryLanguageFits(QStringView termTag, QStringView documentTag);
// Whether terms whose source is of `termTag` serve a lookup of template texts
// of `sourceTag`: either tag fits the other.
bool GlossarySourceFits(QStringView termTag, QStringView sourceTag);

// One place a term stands in a text.
struct TGlossaryFound {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype Term = 0; // index into TGlossaryIndex::Terms()
};

class TGlossaryIndex {
public:
    TGlossaryIndex() = default;
    explicit TGlossaryIndex(std::vector<TGlossaryTerm> terms);

    const std::vector<TGlossaryTerm> &Terms() const { return m_terms; }
    bool IsEmpty() const { return m_terms.empty(); }

    // Every place a term's source stands in the text, by place; at one place
    // the longer term first, and each target term of the source once.
    std::vector<TGlossaryFound> Find(QStringView text) const;
    // The terms found in the source whose target term the translation lacks
    // (ignoring case); of a source term with several target terms one
    // suffices. An empty translation lacks nothing (it is not translated).
    std::vector<TGlossaryFound> Missing(QStringView source, QStringView translation) const;

private:
    struct TEntry {
        std::vector<QString> Words; // folded
        qsizetype Term = 0;
    };
    std::vector<TGlossaryTerm> m_terms;
    QHash<QString, std::vector<TEntry>> m_byFirstWord;
};

struct TGlossaryCounts {
    qsizetype Added = 0;
    qsizetype Updated = 0;   // note or part of speech replaced
    qsizetype Unchanged = 0; // held already as it is
};

class TLangEditorGlossaryEngine;

class TLangEditorGlossary {
public:
    // Opens the database file, or the team's database of a server address
    // (as the memory takes it, see IsMemoryServerAddress); a missing one (or
    // missing tables) is made with CreateMissing. A database that is not
    // this editor's glossary, or is damaged, is left as it is and refused
    // (Error). A server that does not answer is tried again at each call.
    explicit TLangEditorGlossary(const QString &location, TLangEditorMemoryCreation creation =
                                                              TLangEditorMemoryCreation::CreateMissing);
    ~TLangEditorGlossary();
    TLangEditorGlossary(const TLangEditorGlossary &) = delete;
    TLangEditorGlossary &operator=(const TLangEditorGlossary &) = delete;

    // glossary.sqlite in LangEditorUserDataFolder(), beside the memory.
    static QString DefaultFile();
    // The glossary that goes with a memory: the team's server of a server
    // address, else DefaultFile().
    static QString LocationFor(const QString &memoryLocation);

    bool IsOpen() const;
    // Opened ExistingOnly where no glossary was made yet.
    bool IsMissing() const;
    // Why the last call did not do all it was asked; empty after one that did.
    QString Error() const;

    // All or nothing (false with Error). Terms with an empty source or target
    // or a language that is not a tag are refused before anything is stored.
    bool AddTerms(const std::vector<TGlossaryTerm> &terms, TGlossaryCounts *counts = nullptr);
    // Every term, by languages, source and target; false (with Error) when
    // the glossary could not be read to its end.
    bool ForEachTerm(const std::function<void(const TGlossaryTerm &term)> &proc);
    // The terms that serve documents of the two tags.
    TGlossaryIndex IndexFor(const QString &sourceTag, const QString &targetTag);

private:
    std::unique_ptr<TLangEditorGlossaryEngine> m_engine;
    QString m_error;
};

struct TGlossaryFileResult {
    qsizetype Terms = 0; // terms written, or read
    TGlossaryCounts Counts;
    QString Error; // why nothing was written or stored; empty on success
    // An import's entries that gave no term of the languages asked for, as
    // "FILE:LINE: why"; the others were stored. With none stored at all the
    // import fails and Error names them.
    QStringList NotTaken;
};

// The file's kind by its name: ".tbx" TBX, ".csv" CSV (any case).
//
// CSV (UTF-8, a byte-order mark allowed): a header row names the columns,
// ignoring case: "source", "target", "note", "part of speech" (or "pos"),
// "source language", "target language". The export writes them all.
// TBX: the terms of a concept entry in the source language pair with each of
// the entry's terms in the other languages (or only in targetTag, when
// given); a term's note, else its entry's, is the note. An entry without a
// term in the source language, or without one in another language (in
// targetTag, when given), is left out and named in NotTaken.
// sourceTag and targetTag give the languages a file does not name (CSV
// without its language columns); sourceTag defaults to "en".
TGlossaryFileResult ImportGlossaryFile(TLangEditorGlossary &glossary, const QString &fileName,
                                       const QString &sourceTag = QStringLiteral("en"),
                                       const QString &targetTag = QString());
// Writes every term (safe save). An empty glossary writes nothing and says so.
TGlossaryFileResult ExportGlossaryFile(TLangEditorGlossary &glossary, const QString &fileName);

// The named check "glossary": a term of the template text whose target term
// the translation lacks. Registered (once) by UseGlossaryForChecks, which
// reads the terms of the glossary file now; every later run, on any thread,
// takes those of the entry's language. Without terms (no such file, or one
// that cannot be read; a server that holds no glossary yet) the check says
// nothing. False, with the reason in `error`, when the file exists (or the
// server is named) but could not be read. `present`: whether there is a
// glossary there (the file, or the server's tables), read or not.
bool UseGlossaryForChecks(const QString &location, QString *error = nullptr, bool *present = nullptr);
