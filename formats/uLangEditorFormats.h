#pragma once
// Exchange formats of the editor: the files a localization is read from and
// written to.
//
// A format holds no data. Each format kind is one immutable object, reached
// through its class's Instance(); a "format" value is a
// `const TLocalizationFormat *` that is compared by identity, nullptr meaning
// "no format". The objects live for the whole run.
//
// Two formats are document formats (a localization can be opened, saved and
// used as a template in them) and are found by file extension with
// TLocalizationFormats::GetFormat: the desktop .lng format and the Android
// string-resource format. The plain-text and CSV formats only carry entries to
// translators and back; callers name them directly, GetFormat never returns
// them.
//
// Where the formats live:
//   TLocalizationFormat, TLocalizationFormats, TLocalizationFormatWindows and
//   the fixed properties of TLocalizationFormatAndroid -> uLangEditorFormats.cpp
//   TLocalizationFormatAndroid::Import/Export         -> uLangEditorFormats.Android.cpp
//   TLocalizationFormatTextBased, TLocalizationFormatCSV,
//   TLocalizationFormatPlainText                       -> uLangEditorFormats.TextBased.cpp

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBRKIniFile;
class TBRKStream;
struct TAndroidImportResult; // uLangEditorFormats.Android.h

class TLocalizationFormat {
public:
    TLocalizationFormat(const TLocalizationFormat &) = delete;
    TLocalizationFormat &operator=(const TLocalizationFormat &) = delete;

    // Human-readable name of the format, e.g. "OBLU for Windows Localizations".
    virtual QString GetDescription() const = 0;
    // File extension with its leading dot, e.g. ".lng".
    virtual QString GetExt() const = 0;
    // True when the document's "File" section lacks information this format
    // needs. The base (used by the text exchange formats) always says false.
    virtual bool IsInfoIncomplete(TBRKIniFile &doc) const;
    // True when the file name's last extension is this format's extension,
    // compared ignoring case under the user's locale ("Russian.LNG" is .lng).
    bool CanHandle(const QString &fileName) const;
    // Fills the document from the file. What happens with an unreadable file,
    // and whether the document is cleared first, is stated by each format.
    virtual void Import(TBRKIniFile &doc, const QString &fileName) const = 0;
    // Fills at least the document's "File" section from the file, as Import
    // does, for callers that need a template's version and nothing else. The
    // base imports the whole file; a format may read less.
    virtual void ImportInfo(TBRKIniFile &doc, const QString &fileName) const;
    // Writes the document to the file, creating or replacing it. A file that
    // cannot be created raises EBRKFileError ("Cannot open file "<name>". <reason>")
    // before anything is written.
    virtual void Export(TBRKIniFile &doc, const QString &fileName) const = 0;
    // File-dialog filter: "<description> (*<ext>;)|*<ext>;".
    QString GetFilter() const;
    // Whether a saved file keeps the document's "VersionId" (false for the
    // Android files, which have no place for it).
    virtual bool KeepsVersion() const { return true; }

    virtual ~TLocalizationFormat() = default;

protected:
    TLocalizationFormat() = default;
};

// Desktop language files (.lng): the INI text the document reads and writes.
class TLocalizationFormatWindows final : public TLocalizationFormat {
public:
    static const TLocalizationFormatWindows *Instance();

    // "OBLU for Windows Localizations"
    QString GetDescription() const override;
    // ".lng"
    QString GetExt() const override;
    // True when Name or Author is empty, LangId reads as 0, or Icon holds no
    // readable icon.
    bool IsInfoIncomplete(TBRKIniFile &doc) const override;
    // The document's LoadFromFile: cleared first; encoding from the byte-order
    // mark, else the system ANSI code page; a missing or unreadable file leaves
    // the document empty and raises nothing. No key is changed.
    void Import(TBRKIniFile &doc, const QString &fileName) const override;
    // Only the "File" section, read in blocks: the rest of a large file is
    // passed over without being kept.
    void ImportInfo(TBRKIniFile &doc, const QString &fileName) const override;
    // UTF-16 LE with FF FE, CR LF line ends, sections without lines left out.
    // A TLangIniFile arranges itself in its canonical order on the way (its
    // SaveToStream). Safe save: an existing file is replaced only once the new
    // one is completely written (a read-only file is replaced too).
    void Export(TBRKIniFile &doc, const QString &fileName) const override;

private:
    TLocalizationFormatWindows() = default;
};

// Android string-resource files (.xml), mapped onto the sections "File"
// (resources named "langInfo_*") and "General" (every other string).
// Import/Export live in uLangEditorFormats.Android.cpp.
class TLocalizationFormatAndroid final : public TLocalizationFormat {
public:
    static const TLocalizationFormatAndroid *Instance();

    // "OBLU for Android Localizations"
    QString GetDescription() const override;
    // ".xml"
    QString GetExt() const override;
    // True when Name or Author is empty or LangId reads as 0; no icon needed.
    bool IsInfoIncomplete(TBRKIniFile &doc) const override;
    bool KeepsVersion() const override { return false; }
    // Adds to the document (never clears it) what the first top-level
    // "resources" element (ASCII case ignored) holds, mapped as described in
    // uLangEditorFormats.Android.h: strings, plural and array items as texts
    // in the editor's escaping, notes, attributes and other resources in the
    // section AndroidResources::MetaSection. "about_text", "changelog" and
    // "app_name" are deleted from "General" afterwards for a file that held
    // only what the layout expresses (the product's own files). A missing file
    // or one without "resources" changes nothing; XML that breaks part-way is
    // imported up to the break. A resource whose name the document refuses
    // (EBRKInvalidName) is left out; the overloads with a result list it.
    // Raises and reports nothing. As the .lng parser does, each text's line
    // gets the line of its element in the file as its object value.
    void Import(TBRKIniFile &doc, const QString &fileName) const override;
    // Only the "langInfo_" strings, into "File".
    void ImportInfo(TBRKIniFile &doc, const QString &fileName) const override;
    // As Import, and tells where reading stopped on broken XML and what a
    // save would not give back (result may be null).
    void Import(TBRKIniFile &doc, const QString &fileName, TAndroidImportResult *result) const;
    // The same from the rest of an open stream.
    void Import(TBRKIniFile &doc, TBRKStream &stream, TAndroidImportResult *result) const;
    // As Import with a result, for a document that is only read and never
    // saved (a template): the file's own text, which only a save copies
    // from, is not kept in the document.
    void ImportForReading(TBRKIniFile &doc, const QString &fileName, TAndroidImportResult *result) const;
    // UTF-8 without byte-order mark, CR LF line ends, none after the closing
    // "</resources>". The three "langInfo_" entries (Name, Author, LangId, also
    // when empty, unless the file read held none and they are still empty),
    // then the non-empty resources sorted by group (key part before the first
    // "_", "Common" without one) and key, each group after an empty line and a
    // "<!-- group -->" comment; or, for a file read whose order was not that,
    // in the file's order. Notes, attributes, plurals, arrays, other resources
    // and the comments before and after come back as read. Texts are written
    // so that Android shows them as the editor does: "..." -> "&#8230;", "&"
    // -> "\&amp;", "\'", "\"", "&lt;", "&gt;", quotes where spaces must stay,
    // markup as elements; a NUL is left out. Resource names are written as
    // they are, except "&", "\"", "<" as references (and no NUL), and a "--"
    // in a comment is spaced out ("- -"). Other "File" keys and other sections
    // are not written. Safe save.
    void Export(TBRKIniFile &doc, const QString &fileName) const override;
    // Writes the XML text to an open stream; the file variant creates the file
    // and hands it over. "</resources>" is written even when building the
    // text fails; the failure is raised after it.
    void Export(TBRKIniFile &doc, TBRKStream &stream) const;

private:
    TLocalizationFormatAndroid() = default;
    // The Import of a file; forSaving keeps the file's own text for a save.
    void ImportFile(TBRKIniFile &doc, const QString &fileName, TAndroidImportResult *result,
                    bool forSaving) const;
};

// The object the text exchange formats write entries to: plain text writes
// into the file stream itself, CSV through a CSV writer on the file. The file
// is written with the safe save of the file streams: Commit() after the last
// entry makes it the target file; a writer destroyed without Commit() (an
// error on the way) leaves an existing target untouched.
class TLocalizationFormatWriter {
public:
    virtual ~TLocalizationFormatWriter() = default;
    virtual void Commit() = 0;
};

// Line-oriented exchange formats: one entry per key, named
// "<section>\<key>" ("<key>" alone for the section with the empty name).
// Import and Export are shared here; the kinds differ only in the three
// operations that touch the file. All of it lives in
// uLangEditorFormats.TextBased.cpp.
class TLocalizationFormatTextBased : public TLocalizationFormat {
public:
    using TEntryProc = std::function<void(const QString &name, const QString &value)>;

    // Clears the document, then stores every entry of the file: a name
    // "a\b\c" is split at its first backslash (key "b\c" of section "a"), a
    // name without one goes to the section with the empty name; WriteString
    // replaces the value of a key met twice. A file that cannot be opened
    // raises EBRKFileError ("Cannot open file "<name>". <reason>") after the
    // document was cleared: import into a scratch document when the content
    // must survive that.
    // An entry whose name the document refuses (EBRKInvalidName: a key with
    // "=" or a leading "[", a line break in a name) is
    // left out and the others still come in; this form forgets the refusals,
    // the one below lists their messages. Line breaks in values are stored as
    // backslash n.
    void Import(TBRKIniFile &doc, const QString &fileName) const override;
    void Import(TBRKIniFile &doc, const QString &fileName, QStringList &refused) const;
    // Writes every key of every section in document order, the "File" section
    // included; lines with an empty key are skipped, and a key that occurs
    // twice in a section is written twice with its first value. The file is
    // created (safe save) even when nothing is written.
    void Export(TBRKIniFile &doc, const QString &fileName) const override;

    // Creates the output file (raises EBRKFileError when it cannot be created)
    // and returns the writer the entries go to; the caller owns it.
    virtual std::unique_ptr<TLocalizationFormatWriter> CreateWriter(const QString &fileName) const = 0;
    // Reads the file and calls proc once per entry, in file order.
    virtual void Read(const QString &fileName, const TEntryProc &proc) const = 0;
    // Appends one entry to the writer.
    virtual void WriteEntry(TLocalizationFormatWriter &writer, const QString &name,
                            const QString &value) const = 0;

protected:
    TLocalizationFormatTextBased() = default;
};

// Comma-separated values (.csv): two quoted fields per row ("name","value"
// CR LF, quotes doubled inside), UTF-8 without a byte-order mark, read and
// written through the CSV document classes (BRK.FileFormats.CSV.h) with the
// default settings. Read takes columns 0 and 1 of every row as name and value;
// further columns are ignored and a row with one column is no entry. A file
// without a byte-order mark is read as UTF-8. A file that cannot be opened
// raises EBRKFileError.
class TLocalizationFormatCSV final : public TLocalizationFormatTextBased {
public:
    static const TLocalizationFormatCSV *Instance();

    // "Comma Separated File"
    QString GetDescription() const override;
    // ".csv"
    QString GetExt() const override;
    std::unique_ptr<TLocalizationFormatWriter> CreateWriter(const QString &fileName) const override;
    void Read(const QString &fileName, const TEntryProc &proc) const override;
    void WriteEntry(TLocalizationFormatWriter &writer, const QString &name,
                    const QString &value) const override;

private:
    TLocalizationFormatCSV() = default;
};

// Plain text (.txt): "name=value" lines ended by CR LF, UTF-8 with byte-order
// mark. Read splits the file into lines at CR LF, CR, LF and U+2028 (a final
// line break adds no line; UTF-8 assumed without a mark) and hands every line
// over, split at its first "=" and not trimmed: a line without "=" has the
// empty name and its whole text as value, an empty line both empty. A file
// that cannot be opened raises EBRKFileError, so that a caller can tell it
// from an empty file (the window reports it and changes nothing).
class TLocalizationFormatPlainText final : public TLocalizationFormatTextBased {
public:
    static const TLocalizationFormatPlainText *Instance();

    // "Plain Text"
    QString GetDescription() const override;
    // ".txt"
    QString GetExt() const override;
    std::unique_ptr<TLocalizationFormatWriter> CreateWriter(const QString &fileName) const override;
    void Read(const QString &fileName, const TEntryProc &proc) const override;
    void WriteEntry(TLocalizationFormatWriter &writer, const QString &name,
                    const QString &value) const override;

private:
    TLocalizationFormatPlainText() = default;
};

// Lookups over the two document formats.
class TLocalizationFormats {
public:
    TLocalizationFormats() = delete;

    // The one file-dialog entry for opening documents: "All Supported|*.xml;*.lng;".
    static QString GetAllSupportedFilter();
    // The desktop format for a .lng name, else the Android format for an .xml
    // name, else nullptr. Only the last extension counts ("a.lng.bak" has none).
    static const TLocalizationFormat *GetFormat(const QString &fileName);
};
