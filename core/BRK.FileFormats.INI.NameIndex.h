#pragma once
// Lookup index shared by the INI document's section list and each section's
// lines: a map from a 32-bit name hash to the chain of positions that carry
// that hash, in ascending order. A lookup walks only the chain of the wanted
// hash, so the first position whose name really matches is found without
// scanning the whole list. The owner rebuilds the index lazily after any
// change it cannot patch, and appends to it when it adds at the end.

#include <QHash>
#include <QtGlobal>

#include <utility>
#include <vector>

class TBRKNameIndex {
public:
    bool IsValid() const { return m_valid; }
    // Number of positions the index covers (valid only while IsValid()).
    qsizetype Size() const { return qsizetype(m_next.size()); }
    void Invalidate() { m_valid = false; }

    // Indexes positions 0..count-1; hashAt(i) gives the hash of position i.
    template <class HashAt> void Build(qsizetype count, HashAt hashAt)
    {
        m_ends.clear();
        m_ends.reserve(count);
        m_next.assign(size_t(count), -1);
        for (qsizetype i = 0; i < count; ++i)
            Link(i, hashAt(i));
        m_valid = true;
    }

    // Adds position Size() with the given hash (the list grew by one at its end).
    void Append(quint32 hash)
    {
        const qsizetype index = Size();
        m_next.push_back(-1);
        Link(index, hash);
    }

    // The first position with this hash for which matches(i) holds, or -1.
    template <class Matches> qsizetype Find(quint32 hash, Matches matches) const
    {
        const auto it = m_ends.constFind(hash);
        if (it == m_ends.constEnd())
            return -1;
        for (qsizetype i = it->first; i >= 0; i = m_next[size_t(i)]) {
            if (matches(i))
                return i;
        }
        return -1;
    }

private:
    void Link(qsizetype index, quint32 hash)
    {
        auto it = m_ends.find(hash);
        if (it == m_ends.end()) {
            m_ends.insert(hash, {index, index});
        } else {
            m_next[size_t(it->second)] = index;
            it->second = index;
        }
    }

    // hash -> (first, last) position of its chain; m_next links the chain.
    QHash<quint32, std::pair<qsizetype, qsizetype>> m_ends;
    std::vector<qsizetype> m_next;
    bool m_valid = false;
};
