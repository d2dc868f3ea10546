// The hexadecimal codec and ReadBinary. Decode succeeds exactly for a
// non-empty text of an even number of hexadecimal digits, writes the bytes
// at the stream's position (a gap before it reads as zeros) and leaves the
// position after them; on failure the stream keeps its bytes and position.
// Encode of the bytes gives the text back in lower case. ReadBinary agrees
// and rewinds to 0. The input is read both as Latin-1 characters (so that
// digits are easy to reach) and as text.
#include "FuzzSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

namespace {

int Nibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool ReferenceDecode(QStringView text, QByteArray &bytes)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = Nibble(text[i]);
        const int low = Nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.append(char(high * 16 + low));
    }
    return true;
}

void Check(const QString &text, qint64 position)
{
    QByteArray expectedBytes;
    const bool valid = ReferenceDecode(text, expectedBytes);

    const QByteArray initial("prefix");
    TBRKMemoryStream stream(initial);
    stream.SetPosition(position);
    const bool decoded = TBRKHexcode::Decode(text, &stream);
    FUZZ_CHECK(decoded == valid, Fuzz::Show(text));
    if (valid) {
        QByteArray expected = initial;
        if (position > expected.size())
            expected.append(QByteArray(qsizetype(position) - expected.size(), '\0'));
        expected.replace(qsizetype(position), expectedBytes.size(), expectedBytes);
        FUZZ_CHECK(stream.Bytes() == expected, Fuzz::Show(text));
        FUZZ_CHECK(stream.Position() == position + expectedBytes.size(), Fuzz::Show(text));
        FUZZ_CHECK(TBRKHexcode::Encode(expectedBytes) == text.toLower(), Fuzz::Show(text));
    } else {
        FUZZ_CHECK(stream.Bytes() == initial && stream.Position() == position, Fuzz::Show(text));
    }
    FUZZ_CHECK(!TBRKHexcode::Decode(text, nullptr), Fuzz::Show(text));

    if (text.contains(u'\r') || text.contains(u'\n') || text.contains(u'\u2028'))
        return; // not a value a document can hold
    TBRKIniFile doc;
    doc.WriteString(u"UI", u"Table.ColumnsData", text);
    TBRKMemoryStream binary(initial);
    binary.SetPosition(2);
    const bool read = doc.ReadBinary(u"UI", u"Table.ColumnsData", binary);
    FUZZ_CHECK(read == valid, Fuzz::Show(text));
    if (valid)
        FUZZ_CHECK(binary.Position() == 0 && binary.Bytes().mid(2, expectedBytes.size()) == expectedBytes,
                   Fuzz::Show(text));
    else
        FUZZ_CHECK(binary.Position() == 2 && binary.Bytes() == initial, Fuzz::Show(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const qint64 position = qint64(size % 9); // inside, at the end of and past the 6-byte stream
    Check(QString::fromLatin1(bytes), position);
    Check(Fuzz::Text(bytes), position);
    return 0;
}
