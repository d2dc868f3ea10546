#pragma once
// Byte streams and the text layer on top of them: recognising the encoding of
// a text by its byte-order mark, reading the rest of a stream as text, and
// writing marks, bytes and text. Files, memory and every document format go
// through these.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class TBRKEncoding;

// A seekable sequence of bytes. Positions and sizes are in bytes from 0.
class TBRKStream {
public:
    TBRKStream() = default;
    TBRKStream(const TBRKStream &) = delete;
    TBRKStream &operator=(const TBRKStream &) = delete;
    virtual ~TBRKStream();

    // Reads up to count bytes at the position and moves past them; returns how
    // many were read, 0 at the end. Raises EBRKStreamError on a device error.
    virtual qint64 Read(void *buffer, qint64 count) = 0;
    // Writes all count bytes at the position (growing the stream) and moves past
    // them; returns count. Raises EBRKStreamError when not all could be written.
    virtual qint64 Write(const void *buffer, qint64 count) = 0;
    virtual qint64 Position() const = 0;
    // A negative position is taken as 0; a position past the end is allowed
    // (reading there gives nothing, writing there fills the gap with zeros).
    virtual void SetPosition(qint64 position) = 0;
    virtual qint64 Size() const = 0;
    // Cuts or extends (with zeros) the stream; a position past the new end moves
    // to the end.
    virtual void SetSize(qint64 size) = 0;

    // Everything from the position to the end, read in one block.
    QByteArray ReadRest();
    void WriteAll(QByteArrayView bytes);
};

// A stream over a byte array it owns.
class TBRKMemoryStream : public TBRKStream {
public:
    explicit TBRKMemoryStream(QByteArray initial = {});

    const QByteArray &Bytes() const { return m_bytes; }
    // Empties the stream and sets the position to 0.
    void Clear();

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override { return m_position; }
    void SetPosition(qint64 position) override;
    qint64 Size() const override { return m_bytes.size(); }
    void SetSize(qint64 size) override;

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// The text of the rest of the stream. The byte-order mark decides the encoding
// (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE, tested in that order, each
// only when complete; FF FE 00 00 counts as UTF-16LE); without one the default
// encoding is used, or the system ANSI code page when defaultEncoding is null.
// The mark is skipped. UTF-16LE is copied as code units (an odd last byte is
// dropped). Bytes that are not valid in the encoding (UTF-8) are read in the
// system ANSI code page instead, while *detected still names the encoding
// chosen from the mark or default. Never fails on the bytes themselves; only a
// device error raises EBRKStreamError.
QString ReadText(TBRKStream &stream, const TBRKEncoding *defaultEncoding,
                 const TBRKEncoding **detected = nullptr);

// Writes the encoding's byte-order mark (null: FF FE) and returns its length;
// code pages have none.
qint64 WritePreamble(TBRKStream &stream, const TBRKEncoding *encoding);
// Writes the bytes and returns their count.
qint64 WriteBytes(TBRKStream &stream, QByteArrayView bytes);
// Writes the text without a mark and returns the number of bytes: null writes
// UTF-16LE code units, otherwise the encoding's bytes (characters a code page
// cannot represent become its substitution character). Empty text writes nothing.
qint64 WriteText(TBRKStream &stream, QStringView text, const TBRKEncoding *encoding);
