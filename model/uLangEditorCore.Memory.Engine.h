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

    // Set for the length of one StoreFile: once it holds true the store gives
    // up as a failed one does (false with Error, the file's earlier units
    // kept). An engine that cannot stop in the middle of a store never looks.
    void SetStoreCancel(const std::atomic<bool> *cancel) { m_storeCancel = cancel; }

protected:
    bool StoreCancelled() const { return m_storeCancel && m_storeCancel->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool> *m_storeCancel = nullptr;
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

// A token of a text as the similarity weighs it (see MemorySimilarity).
struct TMemorySimilarityToken {
    QStringView Text;
    bool Word = false;
};

// A text made ready for MemorySimilarity once: normalised, lowered, cut into
// its tokens, its words and its light tokens set apart. A lookup compares
// its source with a thousand candidates and so cuts the source up once, not
// once per candidate.
class TMemorySimilarityText {
public:
    explicit TMemorySimilarityText(QStringView text);
    // The tokens look into the text's own characters: no copies.
    TMemorySimilarityText(const TMemorySimilarityText &) = delete;
    TMemorySimilarityText &operator=(const TMemorySimilarityText &) = delete;

    const std::vector<TMemorySimilarityToken> &Tokens() const { return m_tokens; }

private:
    friend int MemorySimilarity(const TMemorySimilarityText &a, const TMemorySimilarityText &b);

    QString m_normal;
    QString m_lower;
    std::vector<TMemorySimilarityToken> m_tokens;
    double m_weight = 0;
    qsizetype m_words = 0;
    QString m_wordsOnly;     // the words, one blank between them
    QStringList m_lightOnly; // the light tokens in their order
};

int MemorySimilarity(const TMemorySimilarityText &a, const TMemorySimilarityText &b);

// The keys under which the team memory files a normalised text for the
// fuzzy lookup, and those a lookup of a text asks for (64-bit digests). A
// text is filed under each of its words; a short one (up to three words,
// where the letters of the words count) also under its words written
// together ("Log in" under "login") and under both halves of each word
// with the word's length, so that one edit in a word leaves a half in
// common ("Exit" and "Edit" share the end "it" of a four-letter word). A
// lookup asks for the halves of its words at the lengths one edit can
// give; each with its weight, a word's above a half's.
std::vector<qint64> MemoryFilingKeys(QStringView normalised);
std::vector<std::pair<qint64, int>> MemoryLookupKeys(QStringView normalised);

// Scores the candidates against the source and keeps those from
// minSimilarity up, best first (stable among equals), the source itself left
// out.
std::vector<std::pair<int, QString>>
MemoryScoreCandidates(const QString &normalised, const std::vector<QString> &candidates, int minSimilarity);
