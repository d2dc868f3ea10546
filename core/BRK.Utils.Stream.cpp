/*
 * Moves raw bytes through seekable streams and turns the rest of a stream into text and back. The
 * memory stream keeps one byte array and a position that may lie past its end; reading, writing
 * and resizing all work on that pair. Reading text looks at the first bytes for a mark, seeks back
 * to just behind it, then either copies UTF-16LE units directly or collects the remaining bytes
 * and lets the chosen encoding decode them. The write functions continue at the current position,
 * so a mark has to be written before its text.
 */
#include "BRK.Utils.Stream.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Strings.Encodings.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

TBRKStream::~TBRKStream() = default;

QByteArray TBRKStream::ReadRest()
{
    const qint64 remaining = Size() - Position();
    if (remaining <= 0)
        return {};
    if (remaining > std::numeric_limits<qsizetype>::max() / 2)
        throw EBRKStreamError(QStringLiteral("Stream too large to read into memory"));
    QByteArray bytes(static_cast<qsizetype>(remaining), Qt::Uninitialized);
    qint64 done = 0;
    // Read may deliver less than asked for, so it is repeated until the expected count is reached
    // or it returns nothing; the truncation below then drops the unfilled, uninitialised tail.
    while (done < remaining) {
        const qint64 got = Read(bytes.data() + done, remaining - done);
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

void TBRKStream::WriteAll(QByteArrayView bytes)
{
    // An empty view may carry a null pointer, so it never reaches Write.
    if (!bytes.isEmpty())
        Write(bytes.data(), bytes.size());
}

TBRKMemoryStream::TBRKMemoryStream(QByteArray initial) : m_bytes(std::move(initial)) {}

void TBRKMemoryStream::Clear()
{
    m_bytes.clear();
    m_position = 0;
}

qint64 TBRKMemoryStream::Read(void *buffer, qint64 count)
{
    // Negative when the position is past the end: with 4 bytes and position 10 it is at most -6,
    // which reads as end of data.
    const qint64 available = std::min<qint64>(count, m_bytes.size() - m_position);
    if (available <= 0)
        return 0;
    std::memcpy(buffer, m_bytes.constData() + m_position, static_cast<size_t>(available));
    m_position += available;
    return available;
}

qint64 TBRKMemoryStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    const qint64 end = m_position + count;
    // Growing first also fills a gap left by seeking past the end. With 4 bytes, position 10 and
    // count 2, SetSize(12) zeroes bytes 4 to 11, then the copy overwrites 10 and 11. The position
    // is below the new end, so SetSize leaves it alone.
    if (end > m_bytes.size())
        SetSize(end);
    std::memcpy(m_bytes.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = end;
    return count;
}

void TBRKMemoryStream::SetPosition(qint64 position)
{
    m_position = std::max<qint64>(position, 0);
}

void TBRKMemoryStream::SetSize(qint64 size)
{
    size = std::max<qint64>(size, 0);
    if (size > std::numeric_limits<qsizetype>::max() / 2)
        throw EBRKStreamError(QStringLiteral("Stream too large to hold in memory"));
    const qsizetype oldSize = m_bytes.size();
    // resize() leaves new bytes uninitialised; the gap must read as zeros.
    m_bytes.resize(static_cast<qsizetype>(size));
    if (size > oldSize)
        std::memset(m_bytes.data() + oldSize, 0, static_cast<size_t>(size - oldSize));
    // Matters when shrinking: a position behind the cut moves to the new end.
    m_position = std::min(m_position, size);
}

namespace {

// The encoding a byte-order mark stands for, and the mark's length; the order
// matters only in principle (no mark is a prefix of another).
const TBRKEncoding *EncodingOfMark(const unsigned char *bytes, qint64 count, qint64 &markLength)
{
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        markLength = 3;
        return TBRKEncoding::UTF8();
    }
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        markLength = 2;
        return TBRKEncoding::UTF16LE();
    }
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        markLength = 2;
        return TBRKEncoding::UTF16BE();
    }
    markLength = 0;
    return nullptr;
}

// UTF-16LE straight into the string's own buffer: no conversion and no second
// copy of what may be a large file.
QString ReadUtf16LE(TBRKStream &stream)
{
    const qint64 remaining = stream.Size() - stream.Position();
    const qint64 units = remaining / 2;
    if (units <= 0) {
        char odd = 0;
        if (remaining > 0)
            stream.Read(&odd, 1);
        return {};
    }
    // The limit counts two-byte units, so it allows the same number of bytes as the limit in
    // ReadRest.
    if (units > std::numeric_limits<qsizetype>::max() / 4)
        throw EBRKStreamError(QStringLiteral("Stream too large to read into memory"));
    QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
    char *target = reinterpret_cast<char *>(text.data());
    const qint64 wanted = units * 2;
    qint64 done = 0;
    while (done < wanted) {
        const qint64 got = stream.Read(target + done, wanted - done);
        if (got <= 0)
            break;
        done += got;
    }
    // Half a unit from a read that ended early is dropped: 5 bytes give 2 characters.
    text.truncate(static_cast<qsizetype>(done / 2));
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    for (QChar &c : text)
        c = QChar(qFromLittleEndian(c.unicode()));
#endif
    // The odd byte (if any) is consumed too, as the rest of the stream was read.
    if (remaining % 2 != 0 && done == wanted) {
        char odd = 0;
        stream.Read(&odd, 1);
    }
    return text;
}

} // namespace

namespace {

// Some tools write a second byte-order mark (or a mark in front of a file
// that has one): every U+FEFF left at the start goes, or the first line
// would not be the "[" of a header and the whole section would be lost.
QString WithoutLeadingMarks(QString text)
{
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    if (marks > 0)
        text.remove(0, marks);
    return text;
}

} // namespace

QString ReadText(TBRKStream &stream, const TBRKEncoding *defaultEncoding, const TBRKEncoding **detected)
{
    const qint64 start = stream.Position();
    unsigned char head[3] = {0, 0, 0};
    qint64 headCount = 0;
    // A short read must not hide a mark, so reading goes on until three bytes are there or the
    // stream ends.
    while (headCount < 3) {
        const qint64 got = stream.Read(head + headCount, 3 - headCount);
        if (got <= 0)
            break;
        headCount += got;
    }

    qint64 markLength = 0;
    const TBRKEncoding *encoding = EncodingOfMark(head, headCount, markLength);
    if (!encoding)
        encoding = defaultEncoding ? defaultEncoding : TBRKEncoding::Ansi();
    if (detected)
        *detected = encoding;
    // Up to three bytes were consumed for the test, so the position goes back. For FF FE 41 00
    // read from 0, the text starts at 2 and the 41 is read again.
    stream.SetPosition(start + markLength);

    // Comparing pointers is enough because each encoding is one shared object.
    if (encoding == TBRKEncoding::UTF16LE())
        return WithoutLeadingMarks(ReadUtf16LE(stream));
    const QByteArray bytes = stream.ReadRest();
    if (bytes.isEmpty())
        return {};
    QString text;
    if (encoding->TryGetString(bytes, text))
        return WithoutLeadingMarks(std::move(text));
    // GetString rather than TryGetString, because the ANSI code page may itself be UTF-8; it then
    // falls back to the legacy code page.
    return WithoutLeadingMarks(TBRKEncoding::Ansi()->GetString(bytes));
}

qint64 WritePreamble(TBRKStream &stream, const TBRKEncoding *encoding)
{
    // Null means UTF-16LE here and in WriteText, whereas in ReadText a null default means the ANSI
    // code page.
    const QByteArray mark = (encoding ? encoding : TBRKEncoding::UTF16LE())->Preamble();
    stream.WriteAll(mark);
    return mark.size();
}

qint64 WriteBytes(TBRKStream &stream, QByteArrayView bytes)
{
    stream.WriteAll(bytes);
    return bytes.size();
}

qint64 WriteText(TBRKStream &stream, QStringView text, const TBRKEncoding *encoding)
{
    if (text.isEmpty())
        return 0;
    if (!encoding || encoding == TBRKEncoding::UTF16LE()) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // On a little-endian machine the units in memory already have the UTF-16LE byte order, so
        // they are written without a converted copy, two bytes each.
        const qint64 count = text.size() * 2;
        stream.Write(text.utf16(), count);
        return count;
#else
        return WriteBytes(stream, TBRKEncoding::UTF16LE()->GetBytes(text));
#endif
    }
    return WriteBytes(stream, encoding->GetBytes(text));
}
