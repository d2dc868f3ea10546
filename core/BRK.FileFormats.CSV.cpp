// CSV reading and writing (rules in the header).
#include "BRK.FileFormats.CSV.h"

#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"

namespace {

// Pending text is encoded and written once it reaches this many code units;
// it is only cut after a whole field, so a surrogate pair is never split.
constexpr qsizetype kFlushThreshold = 32768;

const TBRKEncoding *EncodingOf(const TBRKCSVDocumentSettings &settings)
{
    return settings.Encoding ? settings.Encoding : TBRKEncoding::UTF8();
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

// ---------------------------------------------------------------------------
// TBRKCSVDocumentParser

TBRKCSVDocumentParser::TBRKCSVDocumentParser(QStringView text, QChar quoteChar, QChar delimiter)
    : m_text(text), m_quote(quoteChar), m_delimiter(delimiter)
{
}

TBRKCSVDocumentParser::~TBRKCSVDocumentParser() = default;

void TBRKCSVDocumentParser::Parse()
{
    const qsizetype n = m_text.size();
    if (n == 0)
        return;
    const QChar *p = m_text.data();

    DoRowStart();
    qsizetype start = 0;
    bool doubled = false; // a QQ was met inside a quoted section of this value
    qsizetype i = 0;
    while (i < n) {
        const QChar c = p[i];
        if (c == m_quote) {
            ++i;
            if (i < n && p[i] == m_quote) {
                // The empty section "": taken as a pair, like any QQ.
                doubled = true;
                ++i;
                continue;
            }
            bool closed = false;
            while (i < n) {
                if (p[i] != m_quote) {
                    ++i;
                } else if (i + 1 < n && p[i + 1] == m_quote) {
                    doubled = true;
                    i += 2;
                } else {
                    ++i;
                    closed = true;
                    break;
                }
            }
            if (!closed)
                break; // the text ends inside the quotes: that is the last value
        } else if (c == m_delimiter) {
            EndValue(start, i, true, doubled);
            ++i;
            // Blanks after a delimiter are padding, never part of the next value;
            // a second delimiter is an (empty) value of its own.
            while (i < n && p[i] != m_delimiter && IsBlank(p[i]))
                ++i;
            start = i;
            doubled = false;
        } else if (c == u'\n' || c == u'\r') {
            EndValue(start, i, false, doubled);
            ++i;
            if (c == u'\r' && i < n && p[i] == u'\n')
                ++i;
            DoRowStart();
            start = i;
            doubled = false;
        } else {
            ++i;
        }
    }
    EndValue(start, n, false, doubled);
}

void TBRKCSVDocumentParser::EndValue(qsizetype start, qsizetype end, bool endedByDelimiter,
                                     bool doubledQuotes)
{
    QStringView raw = m_text.mid(start, end - start);
    bool quoted = false;
    if (raw.isEmpty()) {
        DoValue(QString(), false);
        return;
    }
    if (raw.front() == m_quote && raw.back() == m_quote) {
        // A lone quote (a text that ends right after opening one) has nothing
        // between its first and last character: the empty value.
        raw = raw.size() >= 2 ? raw.mid(1, raw.size() - 2) : QStringView();
        quoted = true;
    } else if (endedByDelimiter) {
        while (!raw.isEmpty() && IsBlank(raw.back()))
            raw.chop(1);
    }
    if (!doubledQuotes) {
        DoValue(raw.toString(), quoted);
        return;
    }
    // Every QQ becomes Q, pairs taken from the left; one pass into a buffer
    // of the raw size, which the value never exceeds.
    QString value(raw.size(), Qt::Uninitialized);
    QChar *out = value.data();
    const QChar *p = raw.data();
    const QChar *const rawEnd = p + raw.size();
    while (p < rawEnd) {
        const QChar c = *p++;
        *out++ = c;
        if (c == m_quote && p < rawEnd && *p == m_quote)
            ++p;
    }
    value.truncate(out - value.constData());
    DoValue(value, quoted);
}

// ---------------------------------------------------------------------------
// TBRKCSVDocumentWrappedParser

TBRKCSVDocumentWrappedParser::TBRKCSVDocumentWrappedParser(QStringView text, QChar quoteChar, QChar delimiter,
                                                           TBRKCSVDocumentRowProc rowProc,
                                                           TBRKCSVDocumentValueProc valueProc)
    : TBRKCSVDocumentParser(text, quoteChar, delimiter), m_rowProc(std::move(rowProc)),
      m_valueProc(std::move(valueProc))
{
}

void TBRKCSVDocumentWrappedParser::DoRowStart()
{
    m_column = 0;
    const qsizetype row = m_rowCount++;
    if (m_rowProc)
        m_rowProc(row);
}

void TBRKCSVDocumentWrappedParser::DoValue(const QString &value, bool quoted)
{
    const qsizetype column = m_column++;
    if (m_valueProc)
        m_valueProc(value, quoted, column);
}

// ---------------------------------------------------------------------------
// TBRKCSVDocument

void TBRKCSVDocument::ParseFile(const QString &fileName, const TBRKCSVDocumentSettings &settings,
                                const TBRKCSVDocumentRowProc &rowProc,
                                const TBRKCSVDocumentValueProc &valueProc)
{
    // The file stream raises the standard open error with the system's reason.
    // The whole text is decoded first: the scanner needs no refills then, and
    // the file is closed before any callback runs.
    QString text;
    {
        TBRKFileStream file(fileName, TBRKFileMode::Read);
        text = ReadText(file, EncodingOf(settings));
    }
    ParseText(text, settings, rowProc, valueProc);
}

void TBRKCSVDocument::ParseFile(const QString &fileName, const TBRKCSVDocumentRowProc &rowProc,
                                const TBRKCSVDocumentValueProc &valueProc)
{
    ParseFile(fileName, TBRKCSVDocumentSettings(), rowProc, valueProc);
}

void TBRKCSVDocument::ParseText(QStringView text, const TBRKCSVDocumentSettings &settings,
                                const TBRKCSVDocumentRowProc &rowProc,
                                const TBRKCSVDocumentValueProc &valueProc)
{
    TBRKCSVDocumentWrappedParser parser(text, settings.QuoteChar, settings.Delimiter, rowProc, valueProc);
    parser.Parse();
}

void TBRKCSVDocument::ParseText(QStringView text, const TBRKCSVDocumentRowProc &rowProc,
                                const TBRKCSVDocumentValueProc &valueProc)
{
    ParseText(text, TBRKCSVDocumentSettings(), rowProc, valueProc);
}

// ---------------------------------------------------------------------------
// TBRKCSVDocumentWriter

TBRKCSVDocumentWriter::TBRKCSVDocumentWriter(const QString &fileName, TBRKCSVDocumentSettings settings)
    : m_settings(settings), m_file(std::make_unique<TBRKFileStream>(fileName, TBRKFileMode::Create))
{
    m_stream = m_file.get();
}

TBRKCSVDocumentWriter::TBRKCSVDocumentWriter(TBRKStream *stream, bool ownsStream,
                                             TBRKCSVDocumentSettings settings)
    : m_settings(settings), m_stream(stream)
{
    if (ownsStream)
        m_ownedStream.reset(stream);
}

TBRKCSVDocumentWriter::~TBRKCSVDocumentWriter()
{
    // A file of our own that was not committed is discarded by its stream, so
    // there is nothing worth writing into it any more.
    if (m_file || !m_stream)
        return;
    try {
        Flush();
    } catch (...) {
        // Destructors must not raise; Flush() reports errors to callers that ask.
    }
}

void TBRKCSVDocumentWriter::WriteValue(QStringView value)
{
    const QChar quote = m_settings.QuoteChar;
    if (m_rowStarted)
        m_pending += m_settings.Delimiter;
    m_rowStarted = true;
    m_pending += quote;
    // Copied in runs up to and including each quote, which is then doubled.
    qsizetype from = 0;
    for (qsizetype at = value.indexOf(quote); at >= 0; at = value.indexOf(quote, from)) {
        m_pending += value.sliced(from, at - from + 1);
        m_pending += quote;
        from = at + 1;
    }
    m_pending += value.sliced(from);
    m_pending += quote;
    FlushIfLarge();
}

void TBRKCSVDocumentWriter::EndRow()
{
    m_pending += QStringView(u"\r\n");
    m_rowStarted = false;
    FlushIfLarge();
}

void TBRKCSVDocumentWriter::Flush()
{
    if (m_pending.isEmpty() || !m_stream)
        return;
    // The buffer keeps its capacity for the next block. It is emptied also
    // when the write fails, so that a later flush does not write it twice.
    try {
        WriteText(*m_stream, m_pending, EncodingOf(m_settings));
    } catch (...) {
        m_pending.truncate(0);
        throw;
    }
    m_pending.truncate(0);
}

void TBRKCSVDocumentWriter::Commit()
{
    Flush();
    if (m_file)
        m_file->Commit();
}

void TBRKCSVDocumentWriter::FlushIfLarge()
{
    if (m_pending.size() >= kFlushThreshold)
        Flush();
}
