#pragma once
// Lookup index shared by the INI document's section list and each section's
// lines. It must give exactly the first position whose name equals the wanted
// one ignoring case (EqualsIgnoringCase), in amortised constant time.
//
// The main structure maps a case-folding hash of the name (FoldHash) to the
// chain of positions carrying it, in ascending order. The hash is only exact
// for plain names (printable ASCII), where names equal ignoring case fold
// alike; the locale's collation may also equate a compatibility form with a
// plain letter (full-width A with A, the Kelvin sign with K), which no hash
// of the text can foresee. So positions whose name holds anything else
// ("exotic" names) are also listed by name length, and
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

    // FNV-1a over the UTF-16 units with ASCII letters upper-cased. Plain
    // names that differ only in letter case hash alike (a collision where the
    // locale tells them apart, as Turkish i and I, is settled by the name
    // comparison). No locale service is needed, which keeps lookups cheap.
    static quint32 FoldHash(QStringView name)
    {
        quint32 hash = 2166136261u;
        for (QChar c : name) {
            char16_t u = c.unicode();
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - (u'a' - u'A'));
            hash = (hash ^ (u & 0xFF)) * 16777619u;
            hash = (hash ^ (u >> 8)) * 16777619u;
        }
        return hash;
    }

    static TBRKNameKey KeyOf(QStringView name)
    {
        return TBRKNameKey{FoldHash(name), name.size(), IsPlain(name)};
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
    template <class Matches> qsizetype Find(QStringView name, Matches matches) const
    {
        const quint32 hash = FoldHash(name);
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
