#pragma once
// Lookup index shared by the INI document's section list and each section's
// lines. It must give exactly the first position whose name equals the wanted
// one ignoring case (EqualsIgnoringCase), in amortised constant time.
//
// The main structure maps the case-insensitive name hash (NameHash) to the
// chain of positions carrying it, in ascending order. The hash is only exact
// for plain names (printable ASCII): the locale's collation may equate a
// compatibility form with a plain letter (full-width A with A, the Kelvin sign
// with K) although their upper-cased forms, and so their hashes, differ. So
// positions whose name holds anything else ("exotic" names) are also listed
// by name length, and
// - a plain query checks its hash chain and the exotic names of its length;
// - an exotic query (rare: section names and keys are ASCII identifiers in
//   practice) checks every position of its length.
// The owner rebuilds the index lazily after any change it cannot patch, and
// appends to it when it adds at the end.

#include <QHash>
#include <QStringView>
#include <QtGlobal>

#include <utility>
#include <vector>

struct TBRKNameKey {
    quint32 Hash = 0;
    qsizetype Length = 0;
    bool Plain = true;
};

class TBRKNameIndex {
public:
    // Printable ASCII only: for such names equality ignoring case implies equal
    // hashes.
    static bool IsPlain(QStringView name)
    {
        for (QChar c : name) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7E)
                return false;
        }
        return true;
    }

    bool IsValid() const { return m_valid; }
    // Number of positions the index covers (valid only while IsValid()).
    qsizetype Size() const { return qsizetype(m_next.size()); }
    void Invalidate() { m_valid = false; }

    // Indexes positions 0..count-1; keyAt(i) gives the TBRKNameKey of position i.
    template <class KeyAt> void Build(qsizetype count, KeyAt keyAt)
    {
        m_ends.clear();
        m_ends.reserve(count);
        m_exotic.clear();
        m_next.assign(size_t(count), -1);
        m_lengths.assign(size_t(count), 0);
        for (qsizetype i = 0; i < count; ++i)
            Link(i, keyAt(i));
        m_valid = true;
    }

    // Adds position Size() (the list grew by one at its end).
    void Append(const TBRKNameKey &key)
    {
        const qsizetype index = Size();
        m_next.push_back(-1);
        m_lengths.push_back(0);
        Link(index, key);
    }

    // The first position whose name equals name: matches(i) tells whether
    // position i's name does (names with other hashes included).
    template <class Matches> qsizetype Find(quint32 hash, QStringView name, Matches matches) const
    {
        if (!IsPlain(name)) {
            for (qsizetype i = 0; i < Size(); ++i) {
                if (m_lengths[size_t(i)] == name.size() && matches(i))
                    return i;
            }
            return -1;
        }
        qsizetype best = -1;
        const auto it = m_ends.constFind(hash);
        if (it != m_ends.constEnd()) {
            for (qsizetype i = it->first; i >= 0; i = m_next[size_t(i)]) {
                if (matches(i)) {
                    best = i;
                    break;
                }
            }
        }
        const auto exotic = m_exotic.constFind(name.size());
        if (exotic != m_exotic.constEnd()) {
            for (qsizetype i : *exotic) {
                if (best >= 0 && i >= best)
                    break;
                if (matches(i))
                    return i;
            }
        }
        return best;
    }

private:
    void Link(qsizetype index, const TBRKNameKey &key)
    {
        m_lengths[size_t(index)] = key.Length;
        if (!key.Plain)
            m_exotic[key.Length].push_back(index);
        auto it = m_ends.find(key.Hash);
        if (it == m_ends.end()) {
            m_ends.insert(key.Hash, {index, index});
        } else {
            m_next[size_t(it->second)] = index;
            it->second = index;
        }
    }

    // hash -> (first, last) position of its chain; m_next links the chain.
    QHash<quint32, std::pair<qsizetype, qsizetype>> m_ends;
    std::vector<qsizetype> m_next;
    std::vector<qsizetype> m_lengths;
    // name length -> exotic positions of that length, ascending.
    QHash<qsizetype, std::vector<qsizetype>> m_exotic;
    bool m_valid = false;
};
