#pragma once
// Comma-separated values of the BRK class library: a reader that hands every
// row start and every value of a text to callbacks, and a writer that quotes
// every field. The CSV exchange format of the editor reads and writes through
// these with the default settings.
//
// Reading rules (Q the quote character, D the delimiter):
// - An empty text has no row and no value. Otherwise row 0 starts at the first
//   character, and every line break (LF, CR, CR LF) ends the current value and
//   starts a new row. So an empty line is a row with one empty value, and a
//   text ending with a line break has a last row with one empty value.
// - D ends the current value; spaces and tabs after D are skipped (never D
//   itself, also when D is a space or a tab), so the next value starts at the
//   first other character.
// - Q opens a quoted section in which D and line breaks are ordinary
//   characters and QQ stands for one Q; the first Q not followed by Q closes
//   it. QQ right after the opening Q closes the section at once (the empty
//   field ""). A text that ends inside a section ends the last value there.
// - A value's raw text runs from its start to the character that ended it.
//   Empty raw text: the empty value, not quoted. Raw text that starts and ends
//   with Q: the text between them, quoted (a raw text of the single character
//   Q gives the empty value, quoted). Otherwise the raw text, not quoted; when
//   D ended it, spaces and tabs at its end are removed (`"abc"  ,` gives the
//   five characters "abc" with its quotes, not quoted). Then, when the value
//   held a QQ inside a quoted section, every QQ of it becomes one Q.
// - Nothing else is interpreted: there is no header row, no comment line, and
//   a Q in the middle of an unquoted value opens a section all the same.
//
// Writing rules: every value is enclosed in Q with each Q in it doubled (empty
// values too), values of a row are separated by D, and a row ends with CR LF.
// Text is encoded in the settings' encoding without a byte-order mark. Any
// value, with quotes, delimiters, line breaks or any other character, reads
// back unchanged through the reader with the same settings.

#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class TBRKEncoding;
class TBRKStream;
class TBRKFileStream;

// How a CSV text is encoded and delimited. Passed by value.
struct TBRKCSVDocumentSettings {
    // Null: UTF-8. On reading, a byte-order mark of the file wins.
    const TBRKEncoding *Encoding = nullptr;
    QChar QuoteChar = u'"';
    QChar Delimiter = u',';
};

// Called with the row index (from 0) each time a row starts.
using TBRKCSVDocumentRowProc = std::function<void(qsizetype rowIndex)>;
// Called for each value with its text, whether it was enclosed in quote
// characters, and its column index within the row (from 0).
using TBRKCSVDocumentValueProc =
    std::function<void(const QString &value, bool quoted, qsizetype columnIndex)>;

// The scanner over a span of text (see the reading rules above). It reports
// row starts and values through its two hooks; the text must outlive Parse().
class TBRKCSVDocumentParser {
public:
    TBRKCSVDocumentParser(QStringView text, QChar quoteChar, QChar delimiter);
    virtual ~TBRKCSVDocumentParser();

    TBRKCSVDocumentParser(const TBRKCSVDocumentParser &) = delete;
    TBRKCSVDocumentParser &operator=(const TBRKCSVDocumentParser &) = delete;

    // Scans the whole text once, calling DoRowStart and DoValue in text order.
    void Parse();

protected:
    virtual void DoRowStart() = 0;
    virtual void DoValue(const QString &value, bool quoted) = 0;

private:
    void EndValue(qsizetype start, qsizetype end, bool endedByDelimiter, bool doubledQuotes);

    QStringView m_text;
    QChar m_quote;
    QChar m_delimiter;
};

// The parser that forwards to the two callbacks (either may be empty),
// numbering rows from 0 and columns from 0 within each row.
class TBRKCSVDocumentWrappedParser : public TBRKCSVDocumentParser {
public:
    TBRKCSVDocumentWrappedParser(QStringView text, QChar quoteChar, QChar delimiter,
                                 TBRKCSVDocumentRowProc rowProc, TBRKCSVDocumentValueProc valueProc);

    // Rows started so far.
    qsizetype RowCount() const { return m_rowCount; }

protected:
    void DoRowStart() override;
    void DoValue(const QString &value, bool quoted) override;

private:
    TBRKCSVDocumentRowProc m_rowProc;
    TBRKCSVDocumentValueProc m_valueProc;
    qsizetype m_rowCount = 0;
    qsizetype m_column = 0;
};

// Class-level reading.
class TBRKCSVDocument {
public:
    TBRKCSVDocument() = delete;

    // Opens the file for reading (other readers and writers allowed), decodes
    // its whole text (byte-order mark, else the settings' encoding; invalid
    // UTF-8 is read in the system ANSI code page) and parses it. Raises
    // EBRKFileError "Cannot open file "<name>". <reason>" when the file cannot
    // be opened; no callback is called then.
    static void ParseFile(const QString &fileName, const TBRKCSVDocumentSettings &settings,
                          const TBRKCSVDocumentRowProc &rowProc, const TBRKCSVDocumentValueProc &valueProc);
    // The same with the default settings.
    static void ParseFile(const QString &fileName, const TBRKCSVDocumentRowProc &rowProc,
                          const TBRKCSVDocumentValueProc &valueProc);
    // Parses a text in memory with the settings' quote character and delimiter.
    static void ParseText(QStringView text, const TBRKCSVDocumentSettings &settings,
                          const TBRKCSVDocumentRowProc &rowProc, const TBRKCSVDocumentValueProc &valueProc);
    static void ParseText(QStringView text, const TBRKCSVDocumentRowProc &rowProc,
                          const TBRKCSVDocumentValueProc &valueProc);
};

// Writes rows of quoted fields (see the writing rules above). Text is
// collected and encoded in blocks; it reaches the stream at the latest with
// Flush() or Commit().
class TBRKCSVDocumentWriter {
public:
    // Creates the file (safe save: the target is replaced only by Commit()).
    // Raises EBRKFileError "Cannot open file "<name>". <reason>" when it cannot
    // be created. Destroyed without Commit(), it leaves the target untouched.
    explicit TBRKCSVDocumentWriter(const QString &fileName, TBRKCSVDocumentSettings settings = {});
    // Writes at the stream's position; with ownsStream the writer deletes the
    // stream when destroyed. Destroying the writer flushes what is pending
    // (write errors are swallowed there: call Flush() to see them).
    TBRKCSVDocumentWriter(TBRKStream *stream, bool ownsStream, TBRKCSVDocumentSettings settings = {});
    ~TBRKCSVDocumentWriter();

    TBRKCSVDocumentWriter(const TBRKCSVDocumentWriter &) = delete;
    TBRKCSVDocumentWriter &operator=(const TBRKCSVDocumentWriter &) = delete;

    // Appends one field to the current row (the delimiter first unless it is
    // the row's first field).
    void WriteValue(QStringView value);
    // Writes CR LF; the next value starts a new row. A row that is never ended
    // simply stops after its last field.
    void EndRow();
    // Encodes and writes the pending text. Raises EBRKStreamError on a write error.
    void Flush();
    // Flush(), then, for a file the writer created, replaces the target with it
    // (further writes raise). For a given stream it only flushes.
    void Commit();

private:
    void FlushIfLarge();

    TBRKCSVDocumentSettings m_settings;
    std::unique_ptr<TBRKFileStream> m_file; // the file created on a name
    std::unique_ptr<TBRKStream> m_ownedStream;
    TBRKStream *m_stream = nullptr;
    QString m_pending;
    bool m_rowStarted = false;
};
