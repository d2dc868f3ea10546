// The text forms of typed values in an INI document (integers, booleans,
// rectangles, binary data, lists) and the reader of a localization's
// information section.
#include "BRK.FileFormats.INI.h"

#include "BRK.Exceptions.h"
#include "BRK.Graphics.Icon.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QStringList>

namespace {

// Returns -1 for a character that is no digit in the given base, which TryParseInteger takes as a
// malformed number. Letters count only when base is exactly 16, and full-width digits are refused
// here although RectNumber accepts them.
int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16) {
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
    }
    return -1;
}

// One number of a rectangle: an optional "-" and decimal digits (ASCII or
// full-width); anything else, or a number beyond 32 bits, counts as 0.
int RectNumber(QStringView text)
{
    // Nothing is trimmed, so a space beside a comma makes that number 0: "1, 2" gives 1 and then
    // 0.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (negative)
        ++i;
    if (i >= text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'\uFF10' && u <= u'\uFF19')
            digit = u - u'\uFF10';
        else
            return 0;
        value = value * 10 + digit;
        // The bound is one above the largest int because the sign is applied later and -2147483648
        // must pass. Testing after every digit also keeps the 64-bit value from overflowing on
        // long input.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    // Only an unsigned 2147483648 can still be too large here.
    if (value > 2147483647LL)
        return 0;
    return int(value);
}

const QString kFile = QStringLiteral("File");

} // namespace

// Works in one pass: spaces, sign, base prefix, digits. The out parameter is assigned only on
// success, so a caller must not use it after false.
bool TBRKIniFile::TryParseInteger(QStringView text, int &value)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < length && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        // The prefix comes after the sign, so "-$10" gives -16.
        base = 16;
        ++i;
    } else if (i + 1 < length && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches an empty text, a lone sign and a bare prefix such as "0x". A plain "0" gets past,
    // since the two-character prefix test needs a following x.
    if (i >= length)
        return false;
    // The negative range reaches one further than the positive one, so "-2147483648" is accepted
    // and "2147483648" is not.
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 magnitude = 0;
    for (; i < length; ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    value = int(negative ? -magnitude : magnitude);
    return true;
}

int TBRKIniFile::ReadInteger(QStringView section, QStringView key, int def)
{
    QString text;
    int value;
    // The order matters: text is filled by ReadValue before it is parsed, and value is
    // uninitialised unless both calls succeed.
    if (ReadValue(section, key, text) && TryParseInteger(text, value))
        return value;
    return def;
}

bool TBRKIniFile::ReadBool(QStringView section, QStringView key, bool def)
{
    // Goes through the integer rule, so "2" and "-1" are true, while a word such as "true" is no
    // integer and yields def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TBRKIniFile::ReadRect(QStringView section, QStringView key, QRect &rect, const QRect &def)
{
    QString text;
    if (!ReadValue(section, key, text)) {
        rect = def;
        return false;
    }
    int numbers[4] = {0, 0, 0, 0};
    const QList<QStringView> parts = QStringView(text).split(u',');
    // Parts after the fourth are ignored and missing ones stay 0. A key with an empty value
    // therefore gives four zeros, not def.
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i)
        numbers[i] = RectNumber(parts[i]);
    // The two-point constructor keeps right and bottom as inclusive edges: "10,20,30,40" has a
    // width of 21, not 20.
    rect = QRect(QPoint(numbers[0], numbers[1]), QPoint(numbers[2], numbers[3]));
    return true;
}

bool TBRKIniFile::ReadBinary(QStringView section, QStringView key, TBRKStream &stream)
{
    QString text;
    if (!ReadValue(section, key, text) || text.isEmpty())
        return false;
    if (!TBRKHexcode::Decode(text, &stream))
        return false;
    stream.SetPosition(0);
    return true;
}

qsizetype TBRKIniFile::ReadStrings(QStringView section, TBRKStringList &strings)
{
    strings.Clear();
    TBRKIniFileSection *found = GetSection(section, false);
    if (!found)
        return 0;
    // The presence of the key decides, not its value: a Count that is not a number reads as 0 and
    // gives an empty list rather than the raw lines.
    if (ExistsKey(section, u"Count")) {
        const int count = ReadInteger(section, u"Count", 0);
        for (int i = 1; i <= count; ++i)
            strings.Add(ReadString(section, QString(u'i' + QString::number(i)), QString()));
    } else {
        for (qsizetype i = 0; i < found->Count(); ++i)
            strings.Add(found->Strings(i));
    }
    return strings.Count();
}

void TBRKIniFile::WriteInteger(QStringView section, QStringView key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TBRKIniFile::WriteInteger(QStringView section, QStringView key, int value, int def)
{
    // Leaving out the default only works if the reader passes the same def to ReadInteger.
    if (value == def)
        DeleteKey(section, key);
    else
        WriteInteger(section, key, value);
}

void TBRKIniFile::WriteBool(QStringView section, QStringView key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TBRKIniFile::WriteBool(QStringView section, QStringView key, bool value, bool def)
{
    if (value == def)
        DeleteKey(section, key);
    else
        WriteBool(section, key, value);
}

void TBRKIniFile::WriteRect(QStringView section, QStringView key, const QRect &rect)
{
    // Stores edges, not a size: QRect(0, 0, 10, 10) becomes "0,0,9,9", which ReadRect turns back
    // into the same rectangle.
    WriteString(
        section, key,
        QStringLiteral("%1,%2,%3,%4").arg(rect.left()).arg(rect.top()).arg(rect.right()).arg(rect.bottom()));
}

void TBRKIniFile::WriteBinary(QStringView section, QStringView key, TBRKStream &stream)
{
    // One batch: the write counts as a change even when an empty stream finds
    // no key to delete.
    BeginUpdate();
    try {
        GetSection(section, true);
        if (stream.Size() == 0)
            DeleteKey(section, key);
        else
            WriteString(section, key, TBRKHexcode::EncodeStream(stream));
    } catch (...) {
        // Without this the batch count would stay above zero after an exception, and later changes
        // would no longer reach the notification.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TBRKIniFile::WriteStrings(QStringView section, const TBRKStringList &strings)
{
    // Copied first: the list may be the very section that is about to be cleared.
    QStringList values;
    values.reserve(strings.Count());
    for (qsizetype i = 0; i < strings.Count(); ++i)
        values.append(strings.Strings(i));
    BeginUpdate();
    try {
        // Clearing first removes entries left from a longer list as well as unrelated lines.
        GetSection(section, true)->Clear();
        WriteString(section, u"Count", QString::number(values.size()));
        // Keys start at 1 to match ReadStrings: the values a and b are stored as Count=2, i1=a,
        // i2=b.
        for (qsizetype i = 0; i < values.size(); ++i)
            WriteString(section, QString(u'i' + QString::number(i + 1)), values[i]);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool LangGetInfo(TBRKIniFile &doc, TBRKLocalizationInfo &info, TBRKIcon *icon)
{
    info.Author = doc.ReadString(kFile, u"Author", QString());
    info.LangId = doc.ReadInteger(kFile, u"LangId", 0);
    info.Name = doc.ReadString(kFile, u"Name", QString());
    info.VersionId = doc.ReadInteger(kFile, u"VersionId", 0);
    if (icon) {
        // Stays false if decoding fails or an EBRKError interrupts loading, so these cases all end
        // in the Clear below.
        bool loaded = false;
        try {
            TBRKMemoryStream bytes;
            if (doc.ReadBinary(kFile, u"Icon", bytes) && bytes.Size() > 0) {
                bytes.SetPosition(0);
                loaded = icon->LoadFromStream(bytes);
            }
        } catch (const EBRKError &) {
            // An unreadable icon is reported as an empty icon, never as an error.
        }
        // Keeps a picture the caller's icon held before, or a partly loaded one, from passing for
        // this localization's icon.
        if (!loaded)
            icon->Clear();
    }
    return true;
}
