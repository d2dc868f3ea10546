#pragma once
// TBRKStringList: the list of lines of the BRK class library. Each entry is a
// string with a pointer-sized object value that the list does not own. It knows
// name=value lines, splits and joins text at line breaks, reads and writes
// itself through the text streams, and sorts in three ways, spreading large
// sorts over worker threads. The INI section (TBRKIniFileSection) derives from
// it: its lines are the entries and the object value holds the key's hash.
//
// Behaviour callers rely on:
// - A new list is empty, NameValueSeparator() is '=' and IgnoreCase() is true.
// - Indices are 0-based. Reading out of range never raises: Strings() gives an
//   empty string, Objects() 0, Item() an empty entry, Names()/ValueFromIndex()
//   an empty string. Put(), SetObject(), Delete(i) and Insert() out of range do
//   nothing (Insert accepts 0..Count()).
// - Every change of the entries calls Changed() afterwards: Insert (and so Add),
//   Put, deleting, Clear, SetText, Assign, AddStrings, SetValues, and every sort
//   once per call. Operations of several steps (Insert, deleting, SetText,
//   Clear, Assign, AddStrings, RemoveDuplicates, the sorts) run between
//   BeginUpdate() and EndUpdate(); EndUpdate() also runs when a step raises.
//   SetObject() does not call Changed(): the object value is side data (a cached
//   hash, a pointer) that callers keep in step with the string themselves.
// - Storage is one contiguous array. When an entry is added to a full list the
//   capacity grows by a quarter when it is above 64, by 16 when above 8, else
//   by 4. A bulk add (AddStrings, SetText) first makes room for exactly what it
//   adds. Delete moves the tail forward in one block. Clear releases the storage.
// - IndexOf, Remove and RemoveDuplicates compare with the user locale's
//   collation (CompareStrings), ignoring case when IgnoreCase() is set; two
//   strings are equal when the collation says so, even with different lengths.
// - IndexOfName() searches from the last entry backwards, so Values() reads the
//   last line of a name (the INI section's own lookups read the first).
// - Text() ends every string with CR LF, the last one too. SetText() ends a line
//   at CR, LF or U+2028; CR LF, U+2028 CR, U+2028 LF and U+2028 CR LF end one
//   line each; a last line is added only when it has characters. So SetText of
//   Text() gives back the same entries.
// - LoadFromFile() returns false and keeps the entries when the file cannot be
//   opened. SaveToFile() writes through a temporary file that replaces the
//   target only after the last byte (a failed save leaves the target as it
//   was); it returns false when the file cannot be created and lets write
//   errors (EBRKStreamError) through. SaveToStream() with no encoding writes
//   FF FE and UTF-16 little-endian text.
// - No sort is stable. Sort() uses the user locale's case-sensitive collation,
//   SortLogical() the natural order ignoring case (Key2 before Key10),
//   Sort(compare, parallel) the caller's comparison. Object values travel with
//   their strings. Large lists (more than 100 entries; SortLogical: more than
//   1000; Sort(compare, parallel): only with the flag) are sorted in chunks on
//   worker threads while the calling thread waits, so such comparisons must be
//   safe to call from several threads at once. A comparison that raises on a
//   worker thread is swallowed: that part stays partly sorted, but no entry is
//   lost or duplicated. On the calling thread (a sequential sort) it propagates.
// - Copying is not allowed; use Assign().

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

class TBRKStream;
class TBRKEncoding;

// One block of text that the lines of a list are cut from without copies:
// each slice is a QString that shares the block's one allocation (no
// allocation or copy of its own) and keeps it alive as long as it lives; a
// slice that is changed gets storage of its own, as any shared QString does.
// The character after a slice is set to NUL, so that a slice ends with one as
// every Qt string does; it must be a character no slice holds (the line break
// after a line), and the caller reads it before it cuts the slice.
class TBRKSharedText {
public:
    // Takes the text; one that shares no storage (empty, or raw data of
    // someone else's) is copied first, and one shared with other strings is
    // detached, so that the NULs reach no one else's text.
    explicit TBRKSharedText(QString text);

    QStringView Text() const { return m_text; }
    // The characters [offset, offset + length) as a string sharing the block.
    QString Slice(qsizetype offset, qsizetype length);

private:
    QString m_text;
    char16_t *m_data = nullptr;
};

// The characters of text from index from to its end as a string that shares
// text's storage (no copy) where text has storage of its own, else a copy.
// The part ends where text ends, so it ends with text's NUL.
QString BRKSharedTail(const QString &text, qsizetype from);

// One entry: the string and an object value that the list does not own.
struct TBRKStringListItem {
    QString String;
    qintptr Object = 0;
};

// Orders two whole entries (so it may look at the object values): negative,
// 0 or positive. Parallel sorts call it from several threads at once.
using TBRKStringListCompareProc = std::function<int(const TBRKStringListItem &, const TBRKStringListItem &)>;

class TBRKStringList {
public:
    TBRKStringList();
    // With split the text becomes its lines (SetText); without, the single entry.
    TBRKStringList(const QString &text, bool split);
    virtual ~TBRKStringList();

    TBRKStringList(const TBRKStringList &) = delete;
    TBRKStringList &operator=(const TBRKStringList &) = delete;

    // Clears the target, then appends every string (a QStringList has no room
    // for the object values).
    virtual void AssignTo(QStringList &target) const;
    // Replaces the content by the strings and object values of source.
    virtual void Assign(const TBRKStringList &source);
    // Called after every change of the entries; does nothing here.
    virtual void Changed();
    // Replaces the string of entry index (its object value stays).
    virtual void Put(qsizetype index, const QString &text);
    // Replaces all entries by the lines of text.
    virtual void SetText(QStringView text);
    // Bracket a batch of changes; do nothing here.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Replaces the content by the text of the rest of the stream: the byte-order
    // mark decides, else encoding, else (nullptr) the system ANSI code page.
    virtual void LoadFromStream(TBRKStream &stream, const TBRKEncoding *encoding);
    // Writes the encoding's byte-order mark and Text() in it; nullptr = UTF-16 LE.
    virtual void SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding) const;
    // Inserts before the entry at index (0..Count()); otherwise does nothing.
    virtual void Insert(qsizetype index, const QString &text, qintptr object = 0);
    // Index of the first entry equal to text (see IgnoreCase()), or -1.
    virtual qsizetype IndexOf(QStringView text) const;
    // Removes all entries and releases the storage.
    virtual void Clear();

    // Appends and returns the new index.
    qsizetype Add(const QString &text, qintptr object = 0);
    void AddStrings(const QStringList &strings);
    void Delete(qsizetype index);
    // Removes count entries from index; false without change when index is out
    // of range, count is not positive or the range passes the end.
    bool Delete(qsizetype index, qsizetype count);

    qsizetype Count() const { return qsizetype(m_items.size()); }
    // Cheap: a reference into the list (or to a static empty string out of
    // range). Valid until the list changes.
    const QString &Strings(qsizetype index) const
    {
        return index >= 0 && index < Count() ? m_items[size_t(index)].String : EmptyItem().String;
    }
    qintptr Objects(qsizetype index) const
    {
        return index >= 0 && index < Count() ? m_items[size_t(index)].Object : 0;
    }
    void SetObject(qsizetype index, qintptr object);
    const TBRKStringListItem &Item(qsizetype index) const
    {
        return index >= 0 && index < Count() ? m_items[size_t(index)] : EmptyItem();
    }

    qsizetype Capacity() const { return qsizetype(m_items.capacity()); }
    // Never below Count(): a smaller value is taken as Count().
    void SetCapacity(qsizetype capacity);

    // Deletes the entry found by IndexOf and returns its former index, or -1.
    qsizetype Remove(QStringView text);
    // From the last entry to the first, removes an entry when an equal one comes
    // before it; the first of equal entries stays in place. Returns how many.
    qsizetype RemoveDuplicates();

    // The text before the first separator; empty when there is none.
    QString Names(qsizetype index) const;
    // The text after the first separator; the whole string when there is none.
    QString ValueFromIndex(qsizetype index) const;
    // The last entry that starts with name and the separator, or -1.
    qsizetype IndexOfName(QStringView name) const;
    // ValueFromIndex(IndexOfName(name)), or empty.
    QString Values(QStringView name) const;
    // Replaces the entry of name by name, separator, value; appends one when
    // there is none.
    void SetValues(QStringView name, QStringView value);

    QChar NameValueSeparator() const { return m_nameValueSeparator; }
    void SetNameValueSeparator(QChar separator) { m_nameValueSeparator = separator; }
    bool IgnoreCase() const { return m_ignoreCase; }
    void SetIgnoreCase(bool ignoreCase) { m_ignoreCase = ignoreCase; }

    // Every string followed by CR LF; empty for an empty list.
    QString Text() const;
    // The strings joined by delimiter; with trailing it also follows the last.
    QString GetDelimitedText(QStringView delimiter, bool trailing) const;

    // False (entries kept) when the file cannot be opened; else LoadFromStream.
    bool LoadFromFile(const QString &fileName, const TBRKEncoding *encoding = nullptr);
    // Safe save; false when the file cannot be created.
    bool SaveToFile(const QString &fileName, const TBRKEncoding *encoding = nullptr) const;
    // LoadFromStream (no encoding) of a Qt resource such as ":/DEFAULTICONS"
    // (any path QFile opens); false, entries kept, when it cannot be read.
    bool LoadFromResource(const QString &resourcePath);

    // User locale, case-sensitive; parallel for more than 100 entries.
    void Sort();
    // Natural order ignoring case; parallel only for more than 1000 entries.
    void SortLogical();
    // The caller's order; parallel (more than 100 entries) only when asked.
    void Sort(const TBRKStringListCompareProc &compare, bool parallel);

    // How many chunks a sort of count entries is split into: 1 (sequential)
    // unless parallel is allowed, count is above 100 and the processors give
    // a chunk count N (1 with one processor, 8 with two or three, 16 with four
    // or more) with 1 < N < count.
    static qsizetype ParallelChunkCount(qsizetype count, bool parallelAllowed);

protected:
    // For a loader that fills a list in bulk: room for additional entries, then
    // entries appended without Changed(); the loader calls Changed() once
    // when it is done.
    void ReserveQuietly(qsizetype additional) { EnsureRoom(additional); }
    void AppendQuietly(QString &&text, qintptr object) { m_items.push_back({std::move(text), object}); }

private:
    static const TBRKStringListItem &EmptyItem();
    void Grow();
    void EnsureRoom(qsizetype additional);
    void SortItems(const TBRKStringListCompareProc &compare, bool parallelAllowed);

    std::vector<TBRKStringListItem> m_items;
    QChar m_nameValueSeparator = u'=';
    bool m_ignoreCase = true;
};

// Test hook: sorts behave as on a machine with that many processors
// (0 = this machine's own count).
void BRKSetSortProcessorCountForTesting(int processors);
