#pragma once
// The store behind TLangEditorGlossary: an SQLite file of the translator's
// own (uLangEditorCore.Glossary.cpp) or the tables of a team's memory on
// PostgreSQL (uLangEditorCore.Glossary.Postgres). The glossary checks the
// terms (tags made canonical, no empty term) before they reach an engine;
// both engines answer alike: the same counts for the same additions, the
// terms in the same order.

#include "uLangEditorCore.Glossary.h"

class TLangEditorGlossaryEngine {
public:
    virtual ~TLangEditorGlossaryEngine() = default;

    virtual bool IsOpen() const = 0;
    // Opened ExistingOnly where there is no glossary (no file, no tables).
    virtual bool IsMissing() const = 0;
    // Why the last call failed (or the glossary could not be opened).
    virtual QString Error() const = 0;
    // All or nothing. A term held already keeps the note and part of speech
    // the addition leaves empty; `counts` tells what each addition did.
    virtual bool AddTerms(const std::vector<TGlossaryTerm> &terms, TGlossaryCounts &counts) = 0;
    // By languages, source and target, compared by their code points.
    virtual bool ForEachTerm(const std::function<void(const TGlossaryTerm &term)> &proc) = 0;
};

std::unique_ptr<TLangEditorGlossaryEngine> MakePostgresGlossaryEngine(const QString &location,
                                                                      TLangEditorMemoryCreation creation);
