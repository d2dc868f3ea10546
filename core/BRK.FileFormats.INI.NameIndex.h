#pragma once
// Lookup index shared by the INI document's section list and each section's
// lines. It must give exactly the first position whose name equals the wanted
// one ignoring case (EqualsIgnoringCase), in amortised constant time.
//
// The main structure maps a case-folding hash of the name (KeyOf) to a chain
// of positions (a flat table of chains, one per slot of the hash, so a chain
// may also hold other hashes, which the lookup skips). The hash is only exact
// for plain names (printable ASCII), where names equal ignoring case fold
// alike; case folding may also equate another character with a plain
// letter (the Kelvin sign folds to k) and the collation ignores some
// characters altogether, which no hash of the text can foresee. So positions
// whose name holds anything else ("exotic" names) are also listed by name
// length, and
// - a plain query checks its hash chain and the exotic names of its length;
// - an exotic query (rare: section names and keys are ASCII identifiers in
//   practice) checks every position of its length.
// The owner rebuilds the index lazily after any change it cannot patch, and
// appends to it when it adds at the end. A loader that knows the names while
// it reads files their keys (Reset, Append) without the hash table, which is
// linked on the first lookup that needs it (Link): a document that is only
// walked line by line never pays for it.

#include <QHash>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <vector>

struct TBRKNameKey {
    quint32 Hash = 0;
    bool Plain = true;
    qsizetype Length = 0;
};

class TBRKNameIndex {
public:
    // Printable ASCII only: for such names equality ignoring case implies
    // equal fold hashes.
    static bool IsPlain(QStringView name) { return KeyOf(name).Plain; }

    // FNV-1a over the UTF-16 units with ASCII letters upper-cased, and whether
    // the name is plain, in one pass. Plain names that differ only in letter
    // case hash alike (a collision where the locale tells them apart, as
    // Turkish i and I, is settled by the name comparison). No locale service
    // is needed, which keeps lookups cheap.
    static TBRKNameKey KeyOf(QStringView name)
    {
        THasher hasher;
        for (QChar c : name)
            hasher.Add(c.unicode());
        return hasher.Key(name.size());
    }

    // KeyOf one character at a time, for a reader that meets the name's
    // characters while it scans for something else.
    struct THasher {
        quint32 Hash = 2166136261u;
        bool Plain = true;

        void Add(char16_t u)
        {
            if (u < 0x20 || u > 0x7E)
                Plain = false;
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - (u'a' - u'A'));
            Hash = (Hash ^ u) * 16777619u;
        }
        TBRKNameKey Key(qsizetype length) const { return TBRKNameKey{Hash, Plain, length}; }
    };

    // The index stores a key in 8 bytes (every line of a loaded document has
    // one): its length is cut at this, so a name of two thousand million
    // characters or more is filed with this length, and its owner tells its
    // real one (see TBRKIniFileSection::LineKey).
    static constexpr qsizetype kLongName = 0x7FFFFFFF;

    bool IsValid() const { return m_valid; }
    // Number of positions the index covers (valid only while IsValid()).
    qsizetype Size() const { return qsizetype(m_keys.size()); }
    // The name length recorded for position i (kLongName for a longer one).
    qsizetype Length(qsizetype i) const { return qsizetype(m_keys[size_t(i)].LengthAndPlain >> 1); }
    // The key recorded for position i, its length as Length(i).
    TBRKNameKey Key(qsizetype i) const
    {
        const TStored &stored = m_keys[size_t(i)];
        return TBRKNameKey{stored.Hash, (stored.LengthAndPlain & 1) != 0,
                           qsizetype(stored.LengthAndPlain >> 1)};
    }
    void Invalidate() { m_valid = false; }

    // A valid, empty index that is linked when Link is called.
    void Reset()
    {
        m_keys.clear();
        m_heads.clear();
        m_links.clear();
        m_exotic.clear();
        m_valid = true;
        m_linked = false;
    }
    void Reserve(qsizetype additional) { m_keys.reserve(m_keys.size() + size_t(additional)); }
    // Builds the hash table of a valid index filed without it.
    void Link()
    {
        if (m_linked)
            return;
        Rehash();
        m_linked = true;
    }

    // Indexes positions 0..count-1; keyAt(i) gives the TBRKNameKey of position i.
    template <class KeyAt> void Build(qsizetype count, KeyAt keyAt)
    {
        m_keys.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            m_keys[size_t(i)] = Pack(keyAt(i));
        Rehash();
        m_valid = true;
        m_linked = true;
    }

    // Adds position Size() (the list grew by one at its end).
    void Append(const TBRKNameKey &key)
    {
        m_keys.push_back(Pack(key));
        if (!m_linked)
            return;
        if (Size() == kLinearLimit + 1)
            Rehash();
        else if (Size() > kLinearLimit)
            Link(Size() - 1);
    }

    // The first position whose name equals name: matches(i) tells whether
    // position i's name does (names with other hashes included).
    template <class Matches> qsizetype Find(QStringView name, Matches matches) const
    {
        const TStored key = Pack(KeyOf(name));
        const bool plain = (key.LengthAndPlain & 1) != 0;
        if (!plain || Size() <= kLinearLimit) {
            // Small lists are scanned; so is every list for an exotic name.
            // Equal lengths and plainness: LengthAndPlain alike, or both
            // lengths alike and one of them exotic.
            for (qsizetype i = 0; i < Size(); ++i) {
                const TStored &at = m_keys[size_t(i)];
                if ((at.LengthAndPlain | 1) == (key.LengthAndPlain | 1) &&
                    (!plain || at.Hash == key.Hash || !(at.LengthAndPlain & 1)) && matches(i))
                    return i;
            }
            return -1;
        }
        // A chain runs from the last position to the first: the match
        // closest to its end is the first one.
        qsizetype best = -1;
        for (qint32 i = m_heads[Slot(key.Hash)]; i >= 0; i = m_links[size_t(i)].Next) {
            if (m_links[size_t(i)].Hash == key.Hash && matches(i))
                best = i;
        }
        const auto exotic = m_exotic.constFind(qsizetype(key.LengthAndPlain >> 1));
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
    // Up to this many positions a scan of the packed keys beats a hash table,
    // and building the index costs no more than computing the keys.
    static constexpr qsizetype kLinearLimit = 64;

    size_t Slot(quint32 hash) const { return size_t(hash) & (m_heads.size() - 1); }

    void Rehash()
    {
        m_heads.clear();
        m_exotic.clear();
        m_links.clear();
        if (Size() <= kLinearLimit)
            return;
        // A power of two of slots, at least two per position, so that a chain
        // rarely holds more than one hash; Link rehashes when positions
        // outgrow the slots.
        size_t slotCount = 256;
        while (slotCount < size_t(Size()) * 2)
            slotCount *= 2;
        m_heads.assign(slotCount, -1);
        m_links.reserve(slotCount);
        for (qsizetype i = 0; i < Size(); ++i)
            Link(i);
    }

    void Link(qsizetype index)
    {
        if (size_t(index) >= m_heads.size()) {
            Rehash(); // links every position, this one included
            return;
        }
        const TStored &key = m_keys[size_t(index)];
        if (!(key.LengthAndPlain & 1))
            m_exotic[qsizetype(key.LengthAndPlain >> 1)].push_back(index);
        // The new position goes in front: one slot is read and written, the
        // one a lookup of the same name has just read.
        const size_t slot = Slot(key.Hash);
        m_links.push_back({m_heads[slot], key.Hash});
        m_heads[slot] = qint32(index);
    }

    struct TStored {
        quint32 Hash;
        quint32 LengthAndPlain; // length (at most kLongName) << 1 | plain
    };
    static TStored Pack(const TBRKNameKey &key)
    {
        return TStored{key.Hash, quint32(std::min(key.Length, kLongName)) << 1 | (key.Plain ? 1u : 0u)};
    }

    std::vector<TStored> m_keys;
    // Only above kLinearLimit positions: per slot of the hash the last
    // position of its chain (-1 for none); per position the one before it in
    // its chain, down to the chain's first, with the position's hash beside it
    // so that a walk touches nothing else; name length -> exotic positions,
    // ascending. Positions are 32-bit: a section of two thousand million lines
    // cannot be loaded.
    struct TLink {
        qint32 Next;
        quint32 Hash;
    };
    std::vector<qint32> m_heads;
    std::vector<TLink> m_links;
    QHash<qsizetype, std::vector<qsizetype>> m_exotic;
    bool m_valid = false;
    bool m_linked = false;
};
