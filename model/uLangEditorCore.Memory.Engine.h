#pragma once
// The store behind TLangEditorMemory. The memory itself is one interface
// with two engines: an SQLite file (the translator's own memory, the
// default) and a PostgreSQL database a team shares
// (uLangEditorCore.Memory.Postgres). Both answer the same calls with the
// same results; what lies between them (normalising, the similarity, the
// ranking of translations) is shared here, so that a text found on the
// server ranks as it would in the local file.

#include "uLangEditorCore.Memory.h"

#include <QHash>
#include <QSet>

class TLangEditorMemoryEngine {
public:
    virtual ~TLangEditorMemoryEngine() = default;

    virtual TLangEditorMemoryState State() const = 0;
    virtual QString Error() const = 0;
    virtual bool StoreFile(int langId, const QString &file,
                           const std::vector<TLangEditorMemoryUnit> &units) = 0;
    virtual std::vector<TLangEditorMemoryMatch> Exact(int langId, const QString &source) = 0;
    virtual std::vector<TLangEditorMemoryMatch> Fuzzy(int langId, const QString &source, int minSimilarity,
                                                      int limit) = 0;
    virtual qsizetype UnitCount(int langId) = 0;
    virtual bool
    ForEachUnit(const std::function<void(int langId, const TLangEditorMemoryUnit &unit)> &proc) = 0;
    virtual bool AddUnits(const std::vector<TLangEditorMemoryAddition> &units, qsizetype *added) = 0;
};

// FNV-1a over the UTF-16 code units of a normalised text: stable across runs
// and machines (unlike qHash), so every engine and every editor of a team
// files a text under the same number.
qint64 MemorySourceHash(const QString &normalised);

// A translation several files agree on comes before one a single file
// holds, however often that file repeats it (a typo saved once is copied to
// every key of the same text); then the most used. `files` holds the files
// of each translation.
void MemoryRankTranslations(std::vector<TLangEditorMemoryMatch> &matches,
                            const QHash<QString, QSet<QString>> &files);

// How many stored texts the fuzzy lookup scores: the trigrams only
// preselect, and the closest by trigrams is often not the most similar by
// words (markup and placeholders share few trigrams).
constexpr int kMemoryFuzzyCandidates = 1000;

// Scores the candidates against the source and keeps those from
// minSimilarity up, best first (stable among equals), the source itself left
// out.
std::vector<std::pair<int, QString>>
MemoryScoreCandidates(const QString &normalised, const std::vector<QString> &candidates, int minSimilarity);
