#pragma once
// TBRKIniFile: the in-memory INI document every file of the editor is read
// into (localizations and templates through TLangIniFile, the settings file,
// the temporary documents of migration and exchange). An ordered list of named
// sections, each an ordered list of verbatim text lines key=value.
//
// Behaviour callers rely on:
// - Lines are kept exactly as read: nothing is trimmed, unquoted or unescaped.
//   Loading drops only empty lines and lines before the first section header.
//   A line's key is the text before its first '=', its value everything after
//   it; a line without '=' has the empty key and its whole text as value.
// - Section names and keys are compared ignoring case (EqualsIgnoringCase:
//   equal length, then the user locale's collation ignoring case); the stored
//   spelling is what gets saved. Reads and writes act on the first section and
//   the first line whose name matches; a section may hold several lines with
//   one key, and ReadKeys lists all of them.
// - What is written reads back the same: the document takes a name or a value
//   only where it can (WriteString, GetSection with create, RenameSection,
//   MoveKey), so every caller gets the same rules. Line breaks in a value are
//   stored as backslash n; a key with a line break, "=" or a leading "[", or a
//   new section name with a line break, raises EBRKInvalidName naming the
//   entry and changes nothing. Loading takes every header as it is.
// - Lookups are amortised constant time per call, also in sections of
//   hundreds of thousands of lines: each section keeps a hash index of its
//   keys (rebuilt lazily after changes), the document one of its section
//   names, and the last section found is remembered.
// - Object values of section lines: loading sets each line's to its 1-based
//   line number in the text (an empty line and a header count as lines), so
//   that a report can point into the file as it was read; MoveKey and
//   RenameKey carry it to the new line, a rewritten line keeps its own, an
//   added one gets 0. Nothing else reads or sets them.
// - Loading keeps the decoded text in one block (the UTF-16 a file holds is
//   read straight into it) and every line as a string that shares that block
//   (no allocation per line), with its key's length and hash filed for the
//   lookups; a line rewritten gets a string of its own. So a loaded document
//   costs about its text and a few words per line.
// - Loading parses the text (header "[" + name + any last character; line
//   breaks CR, LF, CR LF, U+2028 and U+2028 followed by CR, LF or CR LF). A
//   repeated header continues the earlier section, which keeps its spelling.
// - SaveToStream writes the byte-order mark (none/UTF-16LE: FF FE), then for
//   every section that has lines "[name]" CR LF, each line CR LF and one empty
//   line, in the current order. It does not reorder or touch Modified().
//   Sections without lines are not written.
// - SaveToFile is a safe save: the bytes go to a temporary file beside the
//   target, which replaces the target only when complete (a read-only or hidden
//   target is replaced too and keeps its permissions; a shared, hard-linked
//   or unreplaceable target is written in place, see TBRKFileStream). A
//   failed save leaves the old file byte for byte; false when the file cannot
//   be created, write errors (EBRKStreamError) propagate.
// - Modified(): set by every Write*, SetSectionText, Clear, LoadFromText and
//   LoadFromStream (also when nothing really changed); by DeleteKey and
//   DeleteSection only when something was removed, MoveKey/RenameKey only when
//   the key existed, RenameSection only when the spelling changes, Merge only
//   by what it writes. Never by reads, GetSection (even when it creates),
//   SaveToStream or SaveToFile. Cleared by LoadFromFile (whatever the outcome)
//   and by an UpdateFile that saved.
// - Virtual operations are reached by virtual dispatch from every path:
//   SaveToFile, UpdateFile, Assign and Equals save through SaveToStream;
//   LoadFromFile loads through LoadFromStream and that through LoadFromText;
//   ReadString, ReadInteger, ReadBool and friends read through ReadValue.
//   Exceptions to mind in a derived class: the constructor with a file name
//   runs this class's LoadFromFile (no class overrides the load slots), and a
//   derived destructor must call AutoSaveOnDestroy() first so that the AutoSave
//   at destruction reaches its own SaveToStream.
// - Failures: a missing or unopenable file loads as an empty document without
//   a message; bad numbers and hexadecimal values give the default or false;
//   index errors on the section list raise EBRKArgumentOutOfRange.
// - One thread at a time, reads included (they fill the lookup caches).

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.NameIndex.h"
#include "BRK.Graphics.Icon.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class TBRKEncoding;
class TBRKStream;
class TBRKIniFile;

// One named section; its entries are the section's lines.
class TBRKIniFileSection : public TBRKStringList {
public:
    explicit TBRKIniFileSection(const QString &name = {});
    ~TBRKIniFileSection() override;

    const QString &Name() const { return m_name; }
    // A different spelling (case-sensitive comparison) renames the section and
    // notes a change; the same spelling does nothing.
    void SetName(const QString &name);
    // NameHash(Name(), true), computed on first need.
    quint32 NameHash() const;

    // Forwards the change to the owning document unless the section has a
    // batch of its own open; also drops the key index.
    void Changed() override;
    void BeginUpdate() override;
    // Closing the outermost batch calls Changed().
    void EndUpdate() override;

    // The key's value converted by the integer rule; def when the key is
    // missing or the value is not an integer.
    virtual int ReadInteger(QStringView key, int def);
    // True when the key exists; value is the text after the first '='.
    virtual bool ReadValue(QStringView key, QString &value);
    // Rewrites the first line of the key as key=value, spelled as given here,
    // or appends that line when the key is missing. Line breaks of the value
    // are stored as backslash n (EscapeLineBreaks); a key that KeyProblem
    // refuses raises EBRKInvalidName and changes nothing.
    virtual void WriteString(QStringView key, const QString &value);
    // WriteString that tells the index of the line written and, in `added`,
    // whether it was appended (the key was missing); readers of files use it
    // to file each line's place in the source (SetObject).
    qsizetype WriteEntry(QStringView key, const QString &value, bool *added = nullptr);

    // Index of the first line whose key equals key ignoring case.
    bool FindKey(QStringView key, qsizetype &index);
    // The key of line index (0..Count()-1) as the lookups file it: the length
    // of the text before its first '=' (0 without one) and its case-folding
    // hash. Made while loading, so a walk over the lines need not look for
    // the '=' or hash the key again; valid until the section changes.
    TBRKNameKey LineKey(qsizetype index);
    // The value when the key exists (even an empty one), else def.
    QString ReadString(QStringView key, const QString &def);
    // ReadInteger with def's 0/1 as fallback; true when the result is not 0.
    bool ReadBool(QStringView key, bool def);
    // Removes the first line of the key; true when one was removed.
    bool DeleteKey(QStringView key);

    // The key of a line: the text before its first '=', empty without one.
    static QStringView KeyOf(const QString &line);
    // The value of a line: the text after its first '=', the whole line without.
    static QString ValueOf(const QString &line);
    // How the document compares section names and keys: equal ignoring case.
    static bool SameName(QStringView a, QStringView b);
    // Why a key cannot be written so that it reads back as the same key (a
    // line break, "=", a leading "["); empty when it can.
    static QString KeyProblem(QStringView key);
    // Why a new section cannot be given this name (a line break); empty when
    // it can. A "]" reads back ("[a]b]" is a]b).
    static QString NameProblem(QStringView name);
    // Every line break (CR LF, CR, LF, U+2028 with a CR and/or LF after it,
    // each counted as the loader counts it) replaced by backslash n.
    static QString EscapeLineBreaks(const QString &value);

private:
    friend class TBRKIniFile;

    // The keys of every line, filed; EnsureKeyIndex also links their table.
    void EnsureLineKeys();
    void EnsureKeyIndex();
    // The key length of a line the index has filed.
    qsizetype KeyLength(qsizetype index) const;

    QString m_name;
    mutable quint32 m_nameHash = 0;
    int m_updateCount = 0;
    TBRKIniFile *m_owner = nullptr;
    // While > 0, Changed() keeps the key index: the caller patches it itself.
    int m_keepIndex = 0;
    TBRKNameIndex m_keyIndex;
};

// The owned, ordered list of a document's sections.
class TBRKIniFileSections {
public:
    using TCompareProc = std::function<int(const TBRKIniFileSection &, const TBRKIniFileSection &)>;

    TBRKIniFileSections() = default;
    TBRKIniFileSections(const TBRKIniFileSections &) = delete;
    TBRKIniFileSections &operator=(const TBRKIniFileSections &) = delete;

    qsizetype Count() const { return qsizetype(m_items.size()); }
    // Raises EBRKArgumentOutOfRange outside 0..Count()-1.
    TBRKIniFileSection *Items(qsizetype index) const;
    // By identity; -1 when absent.
    qsizetype IndexOf(const TBRKIniFileSection *section) const;
    // Both indices must lie in 0..Count()-1, else EBRKArgumentOutOfRange.
    void Move(qsizetype fromIndex, qsizetype toIndex);
    // In-place quicksort (middle element as pivot, not stable).
    void Sort(const TCompareProc &compare);

private:
    friend class TBRKIniFile;
    friend class TBRKIniFileSection;

    void Append(std::unique_ptr<TBRKIniFileSection> section);
    void RemoveAt(qsizetype index);
    void Clear();
    // First section whose name equals name ignoring case, or -1.
    qsizetype Find(QStringView name);
    void QuickSort(qsizetype left, qsizetype right, const TCompareProc &compare);

    std::vector<std::unique_ptr<TBRKIniFileSection>> m_items;
    TBRKNameIndex m_index;
    // Counts the changes that may put another section before one found
    // earlier (moves, sorts, renames): the document's remembered section is
    // only trusted while this is unchanged.
    quint64 m_orderVersion = 0;
};

// Information section of a localization, as read by LangGetInfo.
struct TBRKLocalizationInfo {
    QString Author;
    int LangId = 0;
    QString Name;
    int VersionId = 0;
};

class TBRKIniFile {
public:
    // Encoding UTF-16LE, no sections; a non-empty file name is loaded at once
    // (with this class's LoadFromFile), leaving the document not modified.
    explicit TBRKIniFile(const QString &fileName = {}, bool autoSave = false);
    // With AutoSave, a modified document with a file name is written to it
    // first (errors are swallowed: the safe save keeps the old file).
    virtual ~TBRKIniFile();

    TBRKIniFile(const TBRKIniFile &) = delete;
    TBRKIniFile &operator=(const TBRKIniFile &) = delete;

    // Sets Modified; calls the change notification when no batch is open.
    virtual void Changed();
    virtual bool ExistsKey(QStringView section, QStringView key);
    virtual bool ExistsSection(QStringView section);
    // True when there are no sections at all (empty sections count).
    virtual bool IsEmpty();
    virtual int ReadInteger(QStringView section, QStringView key, int def);
    virtual bool ReadValue(QStringView section, QStringView key, QString &value);
    // Finds or creates the section, then TBRKIniFileSection::WriteString.
    virtual void WriteString(QStringView section, QStringView key, const QString &value);
    // Clears and loads the file (a missing one gives an empty document);
    // Modified is false afterwards in every case. FileName() is not changed.
    virtual void LoadFromFile(const QString &fileName);
    // LoadFromFile of the lines of one section alone: every header of that
    // name is read as LoadFromFile reads it (the same lines, line numbers and
    // spelling), every other line is passed over. A UTF-16 file (FF FE) is
    // read in blocks of blockUnits characters, so that a large file costs no
    // more memory than a block; another file is loaded whole first. For a
    // reader that wants a document's information section and nothing else.
    void LoadSectionFromFile(const QString &fileName, QStringView section, qsizetype blockUnits = 1 << 18);
    // Reads the rest of the stream as text (byte-order mark, else system ANSI),
    // keeps the detected encoding in Encoding(), then LoadFromText.
    virtual void LoadFromStream(TBRKStream &stream);
    // Clears, then parses the text.
    virtual void LoadFromText(QStringView text);
    // Writes the document at the stream's position; encoding null = UTF-16LE.
    virtual void SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding);
    // With a file name and Modified: SaveToFile(FileName(), Encoding()); clears
    // Modified when that succeeded.
    virtual void UpdateFile();

    // Safe save through SaveToStream; false when the file cannot be created.
    bool SaveToFile(const QString &fileName, const TBRKEncoding *encoding);

    // The first section of that name, or null; with create a missing one is
    // appended with the name as given (this does not note a change). A name
    // that NameProblem refuses is not created: EBRKInvalidName is raised.
    TBRKIniFileSection *GetSection(QStringView name, bool create);
    qsizetype SectionCount() const { return m_sections.Count(); }
    // Raises EBRKArgumentOutOfRange outside 0..SectionCount()-1.
    QString SectionName(qsizetype index) const;
    TBRKIniFileSections &Sections() { return m_sections; }
    bool DeleteSection(QStringView section);
    void RenameSection(QStringView section, const QString &newName);
    // Every line followed by CR LF; empty for a missing section.
    QString ReadSectionText(QStringView section);
    // Finds or creates the section and replaces its lines by those of text
    // (split as TBRKStringList::SetText, empty middle lines kept).
    void SetSectionText(QStringView section, QStringView text);
    // Appends (without clearing) every non-empty key of the section in line order.
    void ReadKeys(QStringView section, TBRKStringList &keys);
    void EnumKeys(QStringView section, const std::function<void(const QString &)> &proc);
    // Removes all sections; notes a change.
    void Clear();

    QString ReadString(QStringView section, QStringView key, const QString &def);
    bool ReadBool(QStringView section, QStringView key, bool def);
    // The rectangle is left, top, right, bottom in QRect's x1, y1, x2, y2
    // (QRect(QPoint(left, top), QPoint(right, bottom))). A present key gives up
    // to four numbers split at ',' (a missing or bad one is 0); a missing key
    // gives def, all four zero when not given. Returns whether the key exists.
    bool ReadRect(QStringView section, QStringView key, QRect &rect,
                  const QRect &def = QRect(QPoint(0, 0), QPoint(0, 0)));
    // Decodes the hexadecimal value into the stream at its position and rewinds
    // it to 0; false (stream untouched) when missing, empty or not hexadecimal.
    bool ReadBinary(QStringView section, QStringView key, TBRKStream &stream);
    // Clears strings; with a "Count" key reads i1..iN (missing ones empty),
    // else takes the section's whole lines. Returns the number of strings.
    qsizetype ReadStrings(QStringView section, TBRKStringList &strings);

    void WriteInteger(QStringView section, QStringView key, int value);
    // Deletes the key instead when value equals def.
    void WriteInteger(QStringView section, QStringView key, int value, int def);
    void WriteBool(QStringView section, QStringView key, bool value);
    void WriteBool(QStringView section, QStringView key, bool value, bool def);
    // "left,top,right,bottom" (see ReadRect).
    void WriteRect(QStringView section, QStringView key, const QRect &rect);
    // The stream's whole content in hexadecimal; an empty stream deletes the
    // key. The section is created in either case.
    void WriteBinary(QStringView section, QStringView key, TBRKStream &stream);
    // Replaces the section's lines by Count=N, i1=..., iN=....
    void WriteStrings(QStringView section, const TBRKStringList &strings);
    bool DeleteKey(QStringView section, QStringView key);
    void RenameKey(QStringView section, QStringView key, QStringView newKey);
    // Removes the key's line and writes its value as newKey into newSection
    // (created when missing; an existing key is overwritten, else the line goes
    // to the end), with the line's object value. Nothing happens when the key
    // is missing.
    void MoveKey(QStringView section, QStringView key, QStringView newSection, QStringView newKey);
    // Copies source into this document: into an existing section every key
    // (skipping keys present here unless overwrite); a missing section gets the
    // source section's whole text, lines without a key included.
    void Merge(TBRKIniFile &source, bool overwrite);
    // Clear, then the source's SaveToStream output (UTF-16LE) loaded back; so
    // empty sections are not copied and a reordering save reorders the copy.
    // Null only clears. Assigning a document to itself keeps its content.
    void Assign(TBRKIniFile *source);
    // Takes over the sections and the encoding of source, which is left
    // without sections; nothing is copied, and the lines stay slices of the
    // text source read. Notes a change here, as a load does.
    void TakeContent(TBRKIniFile &source);
    // Same SaveToStream output in UTF-16LE, byte for byte (which reorders a
    // document whose save reorders).
    bool Equals(TBRKIniFile &other);
    bool operator==(TBRKIniFile &other) { return Equals(other); }

    // Nested batches; closing the outermost one calls Changed() (always).
    void BeginUpdate();
    void EndUpdate();

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Used by UpdateFile only; the detected encoding after a load.
    const TBRKEncoding *Encoding() const { return m_encoding; }
    void SetEncoding(const TBRKEncoding *encoding);
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    bool AutoSave() const { return m_autoSave; }
    void SetAutoSave(bool autoSave) { m_autoSave = autoSave; }
    void SetChangeNotification(std::function<void()> notification)
    {
        m_notification = std::move(notification);
    }

    // The integer text rule: leading spaces, optional sign, decimal digits or
    // hexadecimal after "$", "x", "X", "0x", "0X"; nothing may follow; must fit
    // a signed 32-bit integer.
    static bool TryParseInteger(QStringView text, int &value);

protected:
    friend class TBRKIniFileSection;

    // Runs the AutoSave of destruction once. Every class derived from this one
    // calls it first in its destructor, so the save reaches its overrides.
    void AutoSaveOnDestroy() noexcept;

private:
    // GetSection without the name check: the loader takes every header it reads.
    TBRKIniFileSection *FindOrCreateSection(QStringView name, bool create, bool check);
    // Parses the text into the (cleared) document, every line a slice of it.
    void LoadLines(TBRKSharedText &text);
    // Clear, then load() in a batch; Modified() is false afterwards, also
    // when load raises.
    template <class Load> void LoadUnmodified(const Load &load);
    // LoadSectionFromFile's reading of a UTF-16 stream after its mark.
    void LoadSectionInBlocks(TBRKStream &stream, QStringView section, qsizetype blockUnits);

    bool m_autoSave = false;
    int m_updateCount = 0;
    const TBRKEncoding *m_encoding = nullptr;
    QString m_fileName;
    TBRKIniFileSection *m_lastSection = nullptr;
    quint64 m_lastSectionVersion = 0;
    std::function<void()> m_notification;
    // The text LoadFromStream has read, while LoadFromText takes it over.
    QString m_loadingText;
    bool m_modified = false;
    TBRKIniFileSections m_sections;
};

// Reads Author, LangId, Name and VersionId of the section "File". With an icon,
// the hexadecimal "Icon" value is loaded into it, or the icon is cleared when
// that value is missing, empty, not hexadecimal or not an icon. Never raises;
// always true.
bool LangGetInfo(TBRKIniFile &doc, TBRKLocalizationInfo &info, TBRKIcon *icon);
