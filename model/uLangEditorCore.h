#pragma once
// The localization model: the localization document with its information
// section and canonical save order, the template repository, the validation
// of one entry and the table helpers built on them.

#include "BRK.FileFormats.INI.h"

#include <QString>

// ===========================================================================
// Localization document (uLangEditorCore.cpp)
// ===========================================================================
//
// TLangIniFile is the document of one localization or template: an INI
// document whose information section is "File" (keys Name, Author, LangId,
// ANSICP, Icon, Help, VersionId; looked up ignoring case).
//
// Behaviour callers rely on:
// - Every save to a stream (and so SaveToFile, UpdateFile, Assign, Equals and
//   the format exports) first puts the document itself into canonical order,
//   and the order stays afterwards: sections sorted by name in natural order
//   ignoring case (Item2 before Item10), then the "File" section (any letter
//   case, name kept) moved to the front; the lines of every section sorted as
//   whole lines in natural order ignoring case (SortLogical). Sorting lines
//   notes a change, so Modified() is set after such a save (UpdateFile clears
//   it again when it saved). Sections whose names compare equal have no fixed
//   relative order.
// - The encoding given to SaveToStream is used as is; the .lng export gives
//   none, which writes UTF-16LE with FF FE.
// - VersionId() is ReadInteger("File", "VersionId", 0); callers write it with
//   WriteInteger("File", "VersionId", value).
// - With AutoSave, destroying the document saves in canonical order too.
class TLangIniFile : public TBRKIniFile {
public:
    explicit TLangIniFile(const QString &fileName = {}, bool autoSave = false);
    ~TLangIniFile() override;

    void SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding) override;

    int VersionId();
    // The value divided by 1000, a point, then the hundreds and tens digits of
    // the remainder: 3550 -> "3.55", 4000 -> "4.00", 3519 -> "3.51".
    static QString VersionText(int versionId);

    // Natural, case-insensitive order of two section names (CompareLogical).
    static int CompareSections(const TBRKIniFileSection &a, const TBRKIniFileSection &b);
};

// True when the document holds no line at all although the file it was read
// from has content (anything beyond byte-order marks, NULs and blanks): a
// file in an encoding that was not recognised, or lines before any section
// header. Saving such a document over its file would empty the file, so the
// window warns before it shows it and oblu-lang-tool refuses to write it
// back in place.
bool ContentYieldsNoEntries(TBRKIniFile &doc, const QString &fileName);

// ===========================================================================
// Template repository, entry validation and table helpers
// (uLangEditorCore.Templates.cpp, uLangEditorCore.Validation.cpp)
// ===========================================================================
// -- declarations of the template repository and validation begin here --

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

class TBRKStringList;
class TLocalizationFormat;

// Result of checking a translated value against the template's value; kept
// with every table row.
enum TValidationState {
    vsValid = 0,
    vsNotTranslated = 1,           // translation empty, template value not
    vsNotTranslatedCompletely = 2, // another number of "|"-separated parts
    vsUnused = 3,                  // template value empty or missing (a warning)
    vsLink = 4,                    // translation is a "$" reference to another entry
    vsMacrosDiffer = 5,            // other "%" macros, or in another order
};

class TBRKIniFile;
class TLangEditorTable;
struct TLangEditorEntryView;
struct TLangEditorTableRow;
struct TLangEditorRowPos;

// Class-level helpers of the translation table.
struct TLangEditorProgress;

class TLangEditorTableHelper {
public:
    TLangEditorTableHelper() = delete;

    // The first rule that applies wins: translation empty and template value
    // not -> vsNotTranslated; template value empty -> vsUnused (whatever the
    // translation); translation non-empty, starting with "$" and without a
    // space -> vsLink; another count of "|" -> vsNotTranslatedCompletely;
    // another macro list -> vsMacrosDiffer; else vsValid.
    // A macro is "%", decimal digits (any script), then a letter; its token,
    // digits and letter, is compared exactly. A "%" in the last position starts
    // nothing, and the character a scan stops on is consumed: "%%d", "100%",
    // "%5.2f", "%-5s" and "%1:s" hold no macro, "%d%%" holds d.
    // Allocates nothing; safe to call from any thread.
    static int Validate(QStringView translated, QStringView def);
    // The rule for Android string resources: the rules above but the link
    // (Android resolves no "$" reference, "${app_name}" is text there),
    // then, in place of the macro rule, vsMacrosDiffer when the translation's
    // Java format arguments or its inline markup differ from the template's
    // (TAndroidResourceChecks). Values in the editor's Android escaping.
    static int ValidateAndroid(QStringView translated, QStringView def);
    // "Key is not translated", ...; the empty text for vsValid (and for a
    // number that is no state).
    static QString ErrorText(int state);
    // Image of the validation image list: -1 (none) for vsValid, 1 for the
    // warning vsUnused, 0 for every error.
    static int GlyphIndex(int state);
    // True for vsUnused only.
    static bool IsWarning(int state);

    // Table operations (uLangEditorCore.Table.cpp; see "Translation table rows").
    static void Populate(TLangEditorTable &table, TBRKIniFile &localization, const QString &searchText,
                         bool invalidOnly, TBRKIniFile &tmpl);
    static void Filter(TLangEditorTable &table, const QString &searchText, bool invalidOnly);
    static void ForEachEntry(TBRKIniFile &localization, TBRKIniFile &tmpl,
                             const std::function<void(const TLangEditorEntryView &entry)> &visit);
    static void Revalidate(TLangEditorTableRow &row);
    static qsizetype CountInvalid(const TLangEditorTable &table);
    static void RemoveValidRows(TLangEditorTable &table);
    static void SetTranslatedValue(TLangEditorTable &table, TLangEditorRowPos pos, TBRKIniFile &localization,
                                   const QString &value);
    static void SetEntryValue(TLangEditorTable &table, const QString &section, const QString &key,
                              TBRKIniFile &localization, const QString &value);
    static void DeleteEntry(TLangEditorTable &table, const QString &section, const QString &key,
                            TBRKIniFile &localization);
};

// What the editor colours in a value: the macros of the validation rule above
// ("%", digits, a letter; Start at the "%", Length up to the letter), every
// "|" part separator and every two-character line-break sequence backslash n.
// Tokens come in text order and never overlap; a macro's letter is never also
// a separator ("%|" is no macro). Macro tokens are exactly the macros
// Validate compares, so what is coloured is what is checked.
enum class TLangEditorTokenKind { Macro, PartSeparator, LineBreak };
struct TLangEditorToken {
    qsizetype Start = 0;
    qsizetype Length = 0;
    TLangEditorTokenKind Kind = TLangEditorTokenKind::Macro;
    friend bool operator==(const TLangEditorToken &, const TLangEditorToken &) = default;
};
QList<TLangEditorToken> LangEditorTokens(QStringView text);
// The macros of the value as Validate compares them: "%" and the token
// ("%1d", "%s"), in order of appearance.
QStringList LangEditorMacros(QStringView text);

// Fit test counts of one template against a localization.
struct TScore {
    int Matches = 0;
    int Mismatches = 0;
};

// A template offered for a localization, with its fit test counts.
struct TTemplateCandidate {
    QString Name;
    const TLocalizationFormat *Format = nullptr;
    TScore Score;
    int Value() const { return Score.Matches - Score.Mismatches; }
};

// What the templates offered for a localization are, or why there are none.
enum class TTemplateOfferKind {
    Fitting,         // the templates that fit the file
    NoneFitsClosely, // none fits: every template of the file's format
    NotLocalization, // no document format handles the file's name
    EmptyFile,       // the file holds no entries
    BinaryFile,      // the file is no text
    Unrelated,       // no template of its format shares a key with it
    NoTemplates,     // there is no template of its format
};

struct TTemplateOffer {
    TTemplateOfferKind Kind = TTemplateOfferKind::NotLocalization;
    const TLocalizationFormat *Format = nullptr; // the file's format
    QList<TTemplateCandidate> Candidates;        // best first
};

// The templates: files directly in the data folder that a document format
// handles (.lng desktop, .xml Android); subfolders are not searched. A
// template is named by its file name alone, product-language.ext, the product
// being everything before the last hyphen (Plugin-Nimbo-English.lng).
// Nothing is cached: every call reads the files anew.
class TLangTemplateRepository {
public:
    using TEnumProc = std::function<void(const QString &fileName, const TLocalizationFormat *format)>;

    TLangTemplateRepository() = delete;

    // With an empty name: every template of DataFolders() (EnumFolders). With
    // the name of a localization: the templates of the same format whose keys
    // fit it (matches outnumber mismatches, see GetFileKeys), best first.
    // A name no document format handles fits no template. A missing or empty
    // data folder reports nothing. Errors of a format's Import propagate.
    // Scoring: every key of the template found among the localization's keys
    // counts a match, else a mismatch, and the same the other way round; so a
    // shared key counts two matches, a one-sided key one mismatch, and a
    // duplicated key is counted once per occurrence.
    static void Enum(const QString &localizationFileName, const TEnumProc &proc);

    // The fit test's parts (uLangEditorCore.Templates.Folder.cpp).
    // Every template directly in the folder (ends with a delimiter), in
    // folder-listing order.
    static void EnumFolder(const QString &folder, const TEnumProc &proc);
    // The scoring of the fit test over two key lists of GetFileKeys.
    static TScore Score(const TBRKStringList &templateKeys, const TBRKStringList &localizationKeys);
    // A template fits when its matches outnumber its mismatches.
    static bool Fits(const TScore &score) { return score.Matches > score.Mismatches; }
    // The templates to offer for a localization (uLangEditorCore.Templates.Offer.cpp):
    // those that fit it; when none does but one shares a key with it, every
    // template of its format (NoneFitsClosely), so that a new translation
    // that holds only its first entries can be reopened. Candidates best
    // first: the highest matches minus mismatches, then the name in the
    // user locale ignoring case; when none fits, the most template keys
    // shared with the file, then the smaller share of the template's keys
    // missing from it, then the name. Without candidates Kind says why. A
    // template name found in several folders is taken from the first.
    static TTemplateOffer Offer(const QStringList &folders, const QString &localizationFileName);
    // The same for a localization read already (with the Import of its
    // format): its keys are taken from the document, the file is not read
    // again for them. With firstTemplate, the document of the first
    // candidate of a Fitting offer, as the format's Import read it, is handed
    // over there (else it is left empty), so that the template most likely
    // chosen is not read a second time.
    static TTemplateOffer Offer(const QStringList &folders, const QString &localizationFileName,
                                TBRKIniFile &localization,
                                std::unique_ptr<TBRKIniFile> *firstTemplate = nullptr);
    // Every template of the folders, each name once (from the first folder
    // holding it), folder by folder in folder-listing order.
    static void EnumFolders(const QStringList &folders, const TEnumProc &proc);
    // The file of a template: in the first of the folders that holds it,
    // else in the first folder.
    static QString TemplatePathIn(const QStringList &folders, const QString &templateName);
    // TemplatePathIn(DataFolders(), templateName).
    static QString TemplatePath(const QString &templateName);

    // "SECTION.KEY" upper-cased in the user locale for every line with a
    // non-empty key of every section (the "File" section too), in file order,
    // duplicates kept. Read with the Import of the file's format into a plain
    // INI document; empty for a name no format handles. The caller owns it.
    static std::unique_ptr<TBRKStringList> GetFileKeys(const QString &fileName);
    // The folder set for testing, else DataFolderFor(PathExeFolder()); ends
    // with "/".
    static QString DataFolder();
    // Where a program in exeFolder (ends with "/") finds its templates: the
    // "Data/" folder beside it when that folder exists; else, for an installed
    // copy in <prefix>/bin/, <prefix>/share/oblu-lang-editor/Data/ when that
    // exists (path cleaned, no ".."); else the folder beside it. Ends with "/".
    static QString DataFolderFor(const QString &exeFolder);
    // Where the templates are looked for: the folder set for testing alone,
    // else DataFoldersFor(PathExeFolder()).
    static QStringList DataFolders();
    // The user's own templates first, so that a user can add and update
    // templates without root: $XDG_DATA_HOME/oblu-lang-editor/Data/ (default
    // ~/.local/share), then DataFolderFor(exeFolder), then
    // oblu-lang-editor/Data/ of every $XDG_DATA_DIRS folder (default
    // /usr/local/share:/usr/share). Relative XDG paths are ignored, as the
    // base directory rules ask; each folder once, cleaned, ending with "/".
    static QStringList DataFoldersFor(const QString &exeFolder);
    // Makes DataFolder() and DataFolders() return the folder (a "/" is added
    // when missing); an empty folder restores the normal lookup.
    static void SetDataFolderForTesting(const QString &folder);
    // The file name (folder removed) up to its last hyphen; empty without one.
    static QString ProductKey(const QString &templateName);
    // Product key, "-", the language and the template's extension. The
    // language is "NewLocalization" for LangId 0, otherwise the locale's English
    // display name (or the platform's "unknown language" name) made safe for a
    // file name: OBLU-German (Germany).lng.
    static QString DefaultFileName(const QString &templateName, int langId);
};

// -- declarations of the template repository and validation end here --

// ===========================================================================
// Translation table rows (uLangEditorCore.Table.cpp)
//
// The rows of the editor's translation table, kept apart from any widget so
// that filling, counting and editing can be tested and measured without a
// screen. The window shows a TLangEditorTable through a Qt item model that
// listens as the table's observer.
// ===========================================================================
// -- declarations of the translation table rows begin here --

#include <iterator>
#include <vector>

// Operations of TLangEditorTableHelper on the table (declared above):
// - Populate (table, localization L, search text S, invalid only, template T)
//   refills the table inside one update bracket: sections of T in file order,
//   then those only L has (each once ignoring case, "File" left out), sorted
//   with the user locale's case-sensitive comparison; per section the keys of
//   T then of L with an empty key skipped, each once ignoring case (the
//   template's spelling wins), sorted the same way. A row holds the key, T's
//   value (D), L's value (V) - the first line of the key in each - the
//   section, State = Validate(V, D) and ImageIndex = GlyphIndex(State). A row
//   is left out when it is valid and invalid only is set, or when S is not
//   empty and neither key, V nor D matches S (TBRKSearchString, "*" parts).
//   A table that keeps its entries (SetKeepEntries) keeps every row of the
//   fill, validated and sorted, and its groups show them (positions into the
//   kept rows, no copies).
// - Filter (table, S, invalid only) refills a table that keeps its entries
//   from those entries, with the rows Populate would give for the same
//   documents, without reading the documents again. A search text whose parts
//   extend those of the previous fill (the user typed on) looks only at the
//   rows that fill showed. A table without kept entries stays as it is.
// - ForEachEntry (L, T, visit) visits every row Populate would give without a
//   search, in table order, as views into the documents that are valid during
//   the call only; nothing is copied, so a check of a large file costs no
//   table.
//   Android documents (either holds the section AndroidResources::MetaSection):
//   that section gives no rows; the rows of "General" are validated with
//   ValidateAndroid and carry the note; a template entry marked
//   translatable="false" gives a row only when the localization has it; a
//   plural gets a row for every plural category of the localization's language
//   (TAndroidResourceChecks::PluralCategories of the language of its LangId,
//   else of its values-xx folder),
//   the template's "other" text as default for the categories the template
//   lacks, and a category the language does not use is vsUnused. A category
//   that no integer count selects (only fractions do: Russian "other", Czech
//   "many"; IntegerPluralCategories) gets a row only when the localization
//   has it, since getQuantityString never shows it. A language without known
//   categories keeps the template's.
// - Revalidate (row) recomputes State and ImageIndex from values 2 and 1.
// - CountInvalid (table) counts the rows whose state is not vsValid.
// - RemoveValidRows (table) removes every vsValid row, last to first.
// - SetTranslatedValue (table, pos, localization, value) sets value 2 of the
//   row, writes it with WriteString (section, key, value; an empty value stays
//   an empty value), revalidates the row and tells the observer. Marking the
//   document modified is the window's part. The kept entry of the row and the
//   kept progress follow.
// - SetEntryValue (table, section, key, localization, value) is the same for
//   an entry the table need not show (a filter hides it): WriteString, and the
//   kept entry of that section and key (ignoring case) with the progress.
// - DeleteEntry (table, section, key, localization) deletes the key from the
//   localization and its kept entry, for a row the table need not show; a
//   shown row goes with DeleteRow.

// One row: a section and key of the template and/or the localization.
struct TLangEditorTableRow {
    QString Key;             // value 0: the key name (the template's spelling when both have it)
    QString DefaultValue;    // value 1: the template's value
    QString TranslatedValue; // value 2: the localization's value
    QString Section;         // value 3: the section name; the row's group
    int ImageIndex = -1;     // GlyphIndex(State)
    int State = vsValid;     // TValidationState
    qsizetype Entry = -1;    // the row among the table's kept entries; -1 when it keeps none
    // Android documents: the developer's note on the entry (its resource's
    // comment, the template's first), shown as the row's hint and beside the
    // edit box; validated by ValidateAndroid.
    QString Note;
    bool AndroidResource = false;

    // Values 0..3 as above; an empty string for any other index.
    const QString &Value(int index) const;
};

// One row as ForEachEntry visits it: views into the documents' lines.
struct TLangEditorEntryView {
    QStringView Section;
    QStringView Key;
    QStringView DefaultValue;
    QStringView TranslatedValue;
    qintptr TranslatedObject = 0; // the object of the localization's line; 0 without one
    int State = vsValid;
};

// The rows of a group: positions in the table's store of rows (the kept
// entries of a table that keeps them), so that a fill or a search only
// arranges indexes and never copies a row. Reads like a vector of rows.
class TLangEditorGroupRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TLangEditorTableRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const TLangEditorTableRow *;
        using reference = const TLangEditorTableRow &;

        const_iterator() = default;
        const_iterator(const std::vector<TLangEditorTableRow> *store,
                       std::vector<qsizetype>::const_iterator at)
            : m_store(store), m_at(at)
        {
        }
        reference operator*() const { return (*m_store)[size_t(*m_at)]; }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_at == b.m_at; }

    private:
        const std::vector<TLangEditorTableRow> *m_store = nullptr;
        std::vector<qsizetype>::const_iterator m_at;
    };

    size_t size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }
    const TLangEditorTableRow &operator[](size_t row) const { return (*m_store)[size_t(m_index[row])]; }
    const_iterator begin() const { return {m_store, m_index.begin()}; }
    const_iterator end() const { return {m_store, m_index.end()}; }

private:
    friend class TLangEditorTable;
    friend class TLangEditorTableHelper;
    std::vector<TLangEditorTableRow> *m_store = nullptr;
    std::vector<qsizetype> m_index; // into *m_store
};

// Rows of one section, in table order. Name is the group caption.
struct TLangEditorTableGroup {
    QString Name;
    TLangEditorGroupRows Rows;
    qsizetype Index = -1; // place in its table, kept by the table
};

// The address of a row: group index and row index inside the group.
struct TLangEditorRowPos {
    qsizetype Group = -1;
    qsizetype Row = -1;
    bool IsValid() const { return Group >= 0 && Row >= 0; }
    friend bool operator==(const TLangEditorRowPos &, const TLangEditorRowPos &) = default;
};

// What a view of the table must hear to stay in step (Qt's item model in the
// window). Group and row numbers are those before the change.
class ILangEditorTableObserver {
public:
    virtual ~ILangEditorTableObserver() = default;
    virtual void TableAboutToBeReset() = 0;
    virtual void TableReset() = 0;
    virtual void RowsAboutToBeRemoved(qsizetype group, qsizetype first, qsizetype last) = 0;
    virtual void RowsRemoved() = 0;
    virtual void GroupsAboutToBeRemoved(qsizetype first, qsizetype last) = 0;
    virtual void GroupsRemoved() = 0;
    virtual void RowChanged(TLangEditorRowPos pos) = 0;
};

// The rows of the table grouped by section. Groups follow the order in which
// rows were added; a group disappears with its last row. Groups are owned
// through pointers, so a group's address stays the same while it exists (the
// item model uses it as the parent's identity) and Index() tells its place.
class TLangEditorTable {
public:
    TLangEditorTable();
    ~TLangEditorTable();
    TLangEditorTable(const TLangEditorTable &) = delete;
    TLangEditorTable &operator=(const TLangEditorTable &) = delete;

    void SetObserver(ILangEditorTableObserver *observer) { m_observer = observer; }

    // Update bracket: changes inside it reach the observer as one reset.
    void BeginUpdate();
    void EndUpdate();

    // Removes every row, and the kept entries with them.
    void Clear();
    // Appends to the last group when its name is the row's section (exactly),
    // otherwise starts a new group.
    void AddRow(TLangEditorTableRow row);
    // Appends a group of rows of one section (all rows' Section should be that
    // name); nothing for no rows. Like AddRow meant for an update bracket.
    void AddGroup(const QString &section, std::vector<TLangEditorTableRow> rows);
    // Removes one row; an emptied group goes too. Nothing for an invalid position.
    // The row's key was deleted: its kept entry goes as well.
    void DeleteRow(TLangEditorRowPos pos);
    // Removes every row for which `remove` is true, walking from the last row
    // to the first, inside one update of the observer per run of rows.
    void RemoveRowsIf(const std::function<bool(const TLangEditorTableRow &)> &remove);
    // Tells the observer that the values of a row changed.
    void NotifyRowChanged(TLangEditorRowPos pos);

    qsizetype GroupCount() const { return qsizetype(m_groups.size()); }
    const TLangEditorTableGroup &Group(qsizetype index) const { return *m_groups[size_t(index)]; }
    qsizetype RowCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_rowCount == 0; }

    bool IsValidPos(TLangEditorRowPos pos) const;
    // The row at a valid position.
    const TLangEditorTableRow &Row(TLangEditorRowPos pos) const;
    TLangEditorTableRow &Row(TLangEditorRowPos pos);

    // Table order: groups in order, rows in order inside them. Each returns an
    // invalid position when there is no such row.
    TLangEditorRowPos First() const;
    TLangEditorRowPos Last() const;
    TLangEditorRowPos Next(TLangEditorRowPos pos) const;
    TLangEditorRowPos Prior(TLangEditorRowPos pos) const;

    // Collation keys of the names sorted by earlier fills (Populate's cache).
    struct TSortKeyCache;
    TSortKeyCache &SortKeys();

    // Whether Populate keeps every row of the documents for Filter (the
    // window's table does; a one-time fill need not pay for it).
    void SetKeepEntries(bool keep);
    bool KeepsEntries() const { return m_keepEntries; }
    // The progress over the kept entries (uLangEditorProgress.h), current
    // after every SetTranslatedValue and DeleteRow; nothing without them.
    TLangEditorProgress Progress() const;
    // The kept entries whose state is not vsValid (the rows a fill without
    // search or filter would show invalid), current like Progress; -1
    // without kept entries.
    qsizetype InvalidEntries() const;

    // The kept entries in table order, shown or not: how many, and the row
    // of one (null for an entry whose key was deleted, and out of range).
    qsizetype EntryCount() const;
    const TLangEditorTableRow *EntryRow(qsizetype entry) const;

    // Every row of the last Populate, with what Filter needs to match them.
    struct TEntries;
    TEntries *Entries() { return m_entries.get(); }
    void SetEntries(std::unique_ptr<TEntries> entries);

private:
    friend class TLangEditorTableHelper;
    void RenumberGroups(qsizetype from);
    // Removes the rows shown, keeping the kept entries.
    void ClearRows();

    // Starts a group whose rows are indexes into `store`.
    TLangEditorTableGroup &NewGroup(const QString &name, std::vector<TLangEditorTableRow> *store);

    std::unique_ptr<TSortKeyCache> m_sortKeys;
    std::unique_ptr<TEntries> m_entries;
    bool m_keepEntries = false;
    // The rows added one by one or by group (a table that keeps no entries).
    std::vector<TLangEditorTableRow> m_addedRows;

    std::vector<std::unique_ptr<TLangEditorTableGroup>> m_groups;
    qsizetype m_rowCount = 0;
    int m_updateCount = 0;
    ILangEditorTableObserver *m_observer = nullptr;
};

// -- declarations of the translation table rows end here --

// ===========================================================================
// Exchange with translators (uLangEditorCore.Exchange.cpp)
//
// The widget-free part of the commands that exchange entries with
// translators: the error export, the merge of a translated text file, the
// import of name=value files, and the file-dialog rules of these commands.
// The window runs the dialogs, shows errors in its standard error box and
// marks the document modified and refreshes the table only when these return
// normally.
// ===========================================================================
// -- declarations of the exchange with translators begin here --

#include "uLangEditorCore.InlineCodes.h"
#include "uLangEditorXliff.h"

#include <span>

// Writes every line whose entry name (the text before the first "=") splits
// at its last path delimiter into a section (TrimBlanks of PathGetDir) and a
// key (TrimBlanks of PathGetFileName) that are both not empty: WriteString
// (section, key, the text after the first "=", untrimmed). "a\b\c=x" goes to
// key "c" of section "a\b"; "a=b" and lines without "=" are passed over. The
// template is not consulted. Returns the number of values written. A name the
// document refuses (EBRKInvalidName, see TBRKIniFile) is passed over and its
// message appended to refused (when given); line breaks in values are stored
// as backslash n.
qsizetype ImportTranslatedValues(TBRKIniFile &localization, const TBRKStringList &lines,
                                 QStringList *refused = nullptr);
// The same for the lines of a file, read with the encoding of its byte-order
// mark, else the system ANSI code page. A file that cannot be opened raises
// EBRKFileError ("Cannot open file "<name>". <reason>") before anything is
// written.
qsizetype ImportTranslatedValuesFromFile(TBRKIniFile &localization, const QString &fileName,
                                         QStringList *refused = nullptr);

// Reads the file with the text format's Import into a scratch document and
// merges that into the localization with overwrite: every key of the file
// replaces the value of the same key (an empty value too), missing keys and
// sections are added whatever the template holds. A file that cannot be
// opened raises EBRKFileError (plain text and CSV alike) and leaves the
// localization untouched. Entries whose names the document refuses are left
// out, the rest still comes in; their messages are appended to refused.
// Returns the number of entries the file gave.
qsizetype ImportFromTextFile(TBRKIniFile &localization, const QString &fileName,
                             const TLocalizationFormat *textFormat, QStringList *refused = nullptr);

// Collects the rows in state vsNotTranslated or vsNotTranslatedCompletely, in
// the given order, as WriteString (Section, Key, DefaultValue) of a scratch
// document (the template's text, not the translation) and, when there is at
// least one, writes that with the format's Export. With none, no file is
// created or changed. Returns the number of rows written. Errors of the
// export (EBRKFileError for an output that cannot be created) propagate.
qsizetype ExportErrors(std::span<const TLangEditorTableRow> rows, const QString &fileName,
                       const TLocalizationFormat *format);
// The same over the rows of the table, in table order (so a search in effect
// limits the export to the rows it shows).
qsizetype ExportErrors(const TLangEditorTable &table, const QString &fileName,
                       const TLocalizationFormat *format);

// The messages of refused entries for a message box, one a line; beyond the
// first 20 a last line tells how many more there are.
QString RefusedEntriesText(const QStringList &refused);

// Filter of both commands' file dialogs, plain text first:
// "Plain Text (*.txt;)|*.txt;|Comma Separated File (*.csv;)|*.csv;".
QString TextFormatsFilter();
// The format the selected filter entry (0-based) stands for: entry 0 plain
// text, any other CSV. The chosen name's extension comes first
// (uLangEditorCore.ExchangeFiles.h); this is for a name that says nothing.
const TLocalizationFormat *TextFormatForFilterIndex(qsizetype filterIndex);
// The file name a save dialog returns for a typed name: a name with an
// extension that occurs in the filter (as "*<ext>;", ignoring case) stays as
// it is, whichever entry is selected; otherwise the first extension of the
// selected entry (0-based) is appended: "errors" -> "errors.txt",
// "errors.txt" with the CSV entry -> "errors.txt", "notes.doc" ->
// "notes.doc.txt". An empty name, or
// an entry that does not exist or names no extension ("*.*"), gives the name
// unchanged.
QString SaveNameForFilter(const QString &fileName, const QString &filter, qsizetype filterIndex);

// The exchange with computer-aided translation tools through XLIFF 1.2 or 2.0
// (formats/uLangEditorXliff.h). A unit per entry: id and resname
// "Section\Key", source the template's text, target the localization's (none
// when it is empty), the target's state from the row's validation state
// (valid "translated", not translated "needs-translation", any other error
// "needs-review-translation"; a valid translation is also approved), the
// row's note (an Android developer's comment) as a note.
enum class TXliffSelection {
    EntriesToTranslate, // the rows the error export writes (states 1 and 2)
    AllEntries,         // every row whose template value is not empty
};
// The markup and placeholders of the values become inline codes
// (uLangEditorCore.InlineCodes.h) by the template's syntax. XLIFF 2.0 has the
// states: valid "final", not translated "initial", any other "translated".
struct TXliffExportInfo {
    QString Original;       // the localization's file name, without its folder
    QString SourceLanguage; // BCP 47 tag of the template's LangId ("en-US"; "und" when unknown)
    QString TargetLanguage; // of the localization's LangId; empty when unknown
    TValueSyntax Syntax = TValueSyntax::Desktop;    // Android for an Android template
    TXliffVersion Version = TXliffVersion::Xliff12; // what the export writes
};
// The name of the localization's file (documents do not keep it) and the
// languages of the two documents' "File" sections.
TXliffExportInfo XliffExportInfo(const QString &fileName, TBRKIniFile &localization,
                                 TBRKIniFile &templateDoc);
// Writes the selected rows, in the given order, as an XLIFF file; with none,
// no file is created or changed. Returns the number of units written. Errors of
// the writer (EBRKFileError) propagate.
qsizetype ExportXliff(std::span<const TLangEditorTableRow> rows, TXliffSelection selection,
                      const TXliffExportInfo &info, const QString &fileName);
// The same over the rows of the table, in table order.
qsizetype ExportXliff(const TLangEditorTable &table, TXliffSelection selection, const TXliffExportInfo &info,
                      const QString &fileName);

struct TXliffImportResult {
    qsizetype Imported = 0;      // values merged
    qsizetype NotInTemplate = 0; // units that name no entry of the template
    qsizetype Untranslated = 0;  // units without a translation
    qsizetype Repeated = 0; // units that translate an entry an earlier unit translated, with the same text
};
// Merges the translations of an XLIFF file (1.0 to 1.2, 2.0, 2.1) into the localization, as the
// text imports merge (overwriting), but only for entries of the template
// (section "File" excepted), spelled as the template spells them. Of an
// Android template: not its hidden section nor an entry marked
// translatable="false" (counted as not in the template), but every plural
// category of a plural it has (the localization's language may need more). A unit names
// its entry by resname, else by id, else by a location context (what
// converters from gettext files keep of "#:" lines), whichever first names an
// entry of the template; "a\b\c" is tried as section "a", key "b\c" and as
// section "a\b", key "c". A unit without a target, with an empty one, or whose
// target is a copy of its source in state "new", "needs-translation" or
// (2.x) "initial" (what tools prefill) is untranslated and changes nothing: it
// must not wipe a translation; a copy in any other state ("OK", a brand name)
// is a translation. The target's inline codes become the markup and
// placeholders they stand for, by the template's syntax
// (ValueOfInlineCodes); a code whose original the file does not hold raises
// EBRKError naming its unit and line. Line breaks (CR LF, CR, LF, U+2028)
// become "\n". Of units that
// name one entry the first counts and a later one with the same text is
// Repeated; one with another text raises EBRKError naming both lines (one
// translation would be lost). Errors of the reader (a file that cannot be
// opened, XML that is not well-formed, no XLIFF, text it cannot read
// faithfully, another version, no unit) and those conflicts propagate before
// anything is merged.
TXliffImportResult ImportXliff(TBRKIniFile &localization, TBRKIniFile &templateDoc, const QString &fileName);

// The filters of the window's export and import dialogs: the text formats
// (TextFormatsFilter), then XLIFF. The export offers "XLIFF, entries to
// translate (*.xlf;)", "XLIFF, all entries (*.xlf;)" (both 1.2), "XLIFF 2.0,
// entries to translate (*.xlf;)" and "XLIFF 2.0, all entries (*.xlf;)", the
// import "XLIFF (*.xlf;*.xliff;)" (any version). Entries from
// kXliffFilterIndex on are XLIFF; those before it keep the meaning
// TextFormatForFilterIndex gives them.
constexpr qsizetype kXliffFilterIndex = 2;
QString ExportFilesFilter();
QString ImportFilesFilter();
// The selection and the version of an XLIFF entry of the export filter.
TXliffSelection XliffSelectionForFilterIndex(qsizetype filterIndex);
TXliffVersion XliffVersionForFilterIndex(qsizetype filterIndex);

// -- declarations of the exchange with translators end here --
