// Integer, boolean and rectangle values of the INI document against a
// reference reading of their text rules. Integer: leading spaces, an
// optional sign, decimal digits or hexadecimal ones after "$", "x", "X",
// "0x", "0X", nothing after them, inside the signed 32-bit range; anything
// else gives the default. Rectangle: up to four numbers split at ",", each
// an optional "-" and ASCII or full-width digits, a bad or missing one 0.
// Each line of the input is one value.
#include "FuzzSupport.h"

#include "BRK.FileFormats.INI.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Gives nullopt where ReadInteger must fall back to its default, otherwise the exact value. A sign
// stands before the prefix: "-$10" is -16, while "$-10" is refused because "-" is no digit.
std::optional<qint64> ReferenceInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (text.mid(i).startsWith(u"0x") || text.mid(i).startsWith(u"0X")) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        i += 1;
    }
    // Empty text, spaces alone, a lone sign or a bare prefix such as "0x" hold no digit and are
    // refused.
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // The limit is one above the largest int so that "-2147483648" can still pass; the sign is
        // applied only after the loop. Stopping here also keeps value from overflowing on a long
        // run of digits.
        if (value > 0x80000000LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return value;
}

// Unlike ReferenceInteger it takes no spaces, no "+" and no hexadecimal: " 5" and "+5" give 0.
// ASCII and full-width digits may be mixed in one number.
int ReferenceRectNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= 0xFF10 && u <= 0xFF19)
            digit = u - 0xFF10;
        else
            return 0;
        value = value * 10 + digit;
        if (value > 0x80000000LL)
            return 0;
    }
    value = negative ? -value : value;
    // After the loop only +2147483648 can still lie outside int; -2147483648 fits and is kept.
    return value > 2147483647LL ? 0 : int(value);
}

// Stores the text once and reads that one line as integer, boolean and rectangle. The caller has
// split at line breaks, so the text stays a single line of the document.
void Check(const QString &value)
{
    TBRKIniFile doc;
    doc.WriteString(u"FolderBrowser", u"WindowRect", value);

    const std::optional<qint64> expected = ReferenceInteger(value);
    // With three different defaults, text accepted by mistake cannot pass: the number read would
    // equal at most one of them.
    for (int def : {0, 1, -7}) {
        const int read = doc.ReadInteger(u"FolderBrowser", u"WindowRect", def);
        FUZZ_CHECK(read == (expected ? int(*expected) : def),
                   QStringLiteral("ReadInteger %1 of ").arg(read) + Fuzz::Show(value));
    }
    for (bool def : {false, true})
        FUZZ_CHECK(doc.ReadBool(u"FolderBrowser", u"WindowRect", def) == (expected ? *expected != 0 : def),
                   QStringLiteral("ReadBool of ") + Fuzz::Show(value));

    // Missing parts stay 0 and parts after the fourth are ignored: "5,-3" gives 5, -3, 0, 0.
    int numbers[4] = {0, 0, 0, 0};
    const QList<QStringView> parts = QStringView(value).split(u',');
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i)
        numbers[i] = ReferenceRectNumber(parts[i]);
    QRect rect;
    // The key exists, so even empty or bad text must not bring back the default 1, 2, 3, 4.
    FUZZ_CHECK(doc.ReadRect(u"FolderBrowser", u"WindowRect", rect, QRect(1, 2, 3, 4)), Fuzz::Show(value));
    FUZZ_CHECK(rect.left() == numbers[0] && rect.top() == numbers[1] && rect.right() == numbers[2] &&
                   rect.bottom() == numbers[3],
               QStringLiteral("ReadRect %1,%2,%3,%4 of ")
                       .arg(rect.left())
                       .arg(rect.top())
                       .arg(rect.right())
                       .arg(rect.bottom()) +
                   Fuzz::Show(value));

    // What WriteInteger and WriteRect write reads back.
    if (expected) {
        doc.WriteInteger(u"General", u"Value", int(*expected));
        FUZZ_CHECK(doc.ReadInteger(u"General", u"Value", 0) == int(*expected), Fuzz::Show(value));
    }
    doc.WriteRect(u"General", u"Rect", rect);
    QRect back;
    doc.ReadRect(u"General", u"Rect", back);
    FUZZ_CHECK(back.left() == rect.left() && back.top() == rect.top() && back.right() == rect.right() &&
                   back.bottom() == rect.bottom(),
               Fuzz::Show(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QString text = Fuzz::Text(Fuzz::Bytes(data, size));
    // Each break character splits alone, so "1", CR, LF, "2" gives "1", "" and "2", and the empty
    // value is tested too.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}]")));
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i)
        Check(lines[i]);
    return 0;
}
