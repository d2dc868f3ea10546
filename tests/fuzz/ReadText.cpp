// ReadText with every kind of default encoding: no default, the three UTF
// encodings, the system ANSI code page and single- and multi-byte code pages.
// The text it gives is rebuilt here from the bytes by the reader's rules:
// - the mark (EF BB BF, FF FE, FE FF, in that order, each only when whole)
//   decides the encoding and is skipped; without one the default (or the
//   system ANSI code page) is used;
// - UTF-16 is copied code unit by code unit, lone surrogates and an odd last
//   byte aside (the byte is dropped);
// - UTF-8 is decoded only when strictly valid (no overlong forms, no encoded
//   surrogates, nothing above U+10FFFF, no cut sequence), else the bytes are
//   read in the system ANSI code page while the detected encoding stays UTF-8;
// - every U+FEFF left at the start of the text goes (a second mark some tools
//   write), one further inside stays.
// The whole rest of the stream is consumed, and starting at a later position
// gives the same as the bytes from there.
#include "FuzzSupport.h"

#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

namespace {

const TBRKEncoding *ExpectedMark(const QByteArray &bytes, qsizetype &markLength)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        markLength = 3;
        return TBRKEncoding::UTF8();
    }
    if (bytes.startsWith("\xFF\xFE")) {
        markLength = 2;
        return TBRKEncoding::UTF16LE();
    }
    if (bytes.startsWith("\xFE\xFF")) {
        markLength = 2;
        return TBRKEncoding::UTF16BE();
    }
    markLength = 0;
    return nullptr;
}

// Strict UTF-8, written out here so that it does not share the reader's
// decoder: false on any sequence that is not the shortest form of a scalar
// value.
bool DecodeStrictUtf8(const QByteArray &bytes, QString &text)
{
    text.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned lead = p[i];
        if (lead < 0x80) {
            text += QChar(char16_t(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        // By hand: Qt's UTF-32 conversion would take a U+FEFF for a mark.
        if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        i += length;
    }
    return true;
}

QString Utf16(const QByteArray &bytes, bool littleEndian)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
        const auto high = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
        text += QChar(char16_t(low | (high << 8)));
    }
    return text;
}

QString ExpectedText(const QByteArray &rest, const TBRKEncoding *encoding)
{
    QString text;
    if (encoding == TBRKEncoding::UTF16LE()) {
        text = Utf16(rest, true);
    } else if (encoding == TBRKEncoding::UTF16BE()) {
        text = Utf16(rest, false);
    } else if (encoding == TBRKEncoding::UTF8()) {
        if (!DecodeStrictUtf8(rest, text))
            TBRKEncodings::GetEncoding(1252)->TryGetString(rest, text);
    } else {
        // A code page table is the library's; the test is what the reader
        // does around it (mark, position, leading marks).
        encoding->TryGetString(rest, text);
    }
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    return text.mid(marks);
}

void Check(const QByteArray &bytes, const TBRKEncoding *defaultEncoding)
{
    TBRKMemoryStream stream(bytes);
    const TBRKEncoding *detected = nullptr;
    const QString text = ReadText(stream, defaultEncoding, &detected);

    qsizetype markLength = 0;
    const TBRKEncoding *expected = ExpectedMark(bytes, markLength);
    if (!expected)
        expected = defaultEncoding ? defaultEncoding : TBRKEncoding::Ansi();
    FUZZ_CHECK(detected == expected, QStringLiteral("detected code page %1, expected %2")
                                         .arg(detected ? detected->CodePage() : -1)
                                         .arg(expected->CodePage()));
    FUZZ_CHECK(stream.Position() == stream.Size(),
               QStringLiteral("position %1 of %2").arg(stream.Position()).arg(stream.Size()));
    const QString wanted = ExpectedText(bytes.mid(markLength), expected);
    FUZZ_CHECK(text == wanted, QStringLiteral("code page %1: ").arg(expected->CodePage()) + Fuzz::Show(text) +
                                   QStringLiteral(" instead of ") + Fuzz::Show(wanted));

    // The same bytes behind two bytes of something else, read from position 2.
    if (!bytes.isEmpty()) {
        TBRKMemoryStream shifted(QByteArray("\xFF\xFE", 2) + bytes);
        shifted.SetPosition(2);
        const TBRKEncoding *shiftedDetected = nullptr;
        const QString shiftedText = ReadText(shifted, defaultEncoding, &shiftedDetected);
        FUZZ_CHECK(shiftedText == text && shiftedDetected == detected, Fuzz::Show(shiftedText));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    Check(bytes, nullptr);
    // 0 is the system ANSI code page; 1250-1253 and 874 single-byte; 932,
    // 936, 949 and 950 the multi-byte ones whose lead bytes may run off the
    // end.
    static const int kCodePages[] = {1200, 1201, 65001, 0, 1250, 1251, 1252, 1253, 874, 932, 936, 949, 950};
    for (int codePage : kCodePages)
        if (const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(codePage))
            Check(bytes, encoding);
    return 0;
}
