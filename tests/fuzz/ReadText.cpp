// ReadText with every kind of default encoding: no default, the three UTF
// encodings, the system ANSI code page and single- and multi-byte code pages.
// Checks that the mark is recognised exactly as documented, that the rest of
// the stream is consumed, that UTF-16LE is copied code unit by code unit and
// that valid UTF-8 is decoded as such; starting at a later position must give
// the same as the bytes from there.
#include "FuzzSupport.h"

#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <cstring>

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

// True when Qt's lenient decoder takes the bytes without substituting anything.
bool IsValidUtf8(const QByteArray &bytes, QString &text)
{
    text = QString::fromUtf8(bytes);
    return !bytes.contains("\xEF\xBF\xBD") && text.toUtf8() == bytes;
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
    const QByteArray rest = bytes.mid(markLength);
    if (expected == TBRKEncoding::UTF16LE()) {
        FUZZ_CHECK(text.size() == rest.size() / 2, Fuzz::Show(text));
        FUZZ_CHECK(std::memcmp(text.utf16(), rest.constData(), size_t(text.size()) * 2) == 0,
                   Fuzz::Show(text));
    }
    if (expected == TBRKEncoding::UTF8()) {
        QString valid;
        if (IsValidUtf8(rest, valid))
            FUZZ_CHECK(text == valid, Fuzz::Show(text) + QStringLiteral(" / ") + Fuzz::Show(valid));
    }
    if (rest.isEmpty())
        FUZZ_CHECK(text.isEmpty(), Fuzz::Show(text));

    // The same bytes behind one byte of something else, read from position 1.
    if (!bytes.isEmpty()) {
        TBRKMemoryStream shifted(QByteArray(1, 'x') + bytes);
        shifted.SetPosition(1);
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
    // 0 is the system ANSI code page; 1250-1252 single-byte; 932, 936, 949 and
    // 950 the multi-byte ones whose lead bytes may run off the end.
    static const int kCodePages[] = {1200, 1201, 65001, 0, 1250, 1251, 1252, 1253, 874, 932, 936, 949, 950};
    for (int codePage : kCodePages)
        if (const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(codePage))
            Check(bytes, encoding);
    return 0;
}
