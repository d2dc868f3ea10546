#pragma once
// Text encodings: the four shared ones (UTF-16LE, UTF-16BE, UTF-8, system
// ANSI), code pages by number or charset name, the list of code pages for the
// information dialog, and the hexadecimal text form of binary values.
// Included at the end of BRK.Utils.Strings.h; compiles on its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

class TBRKStream;

// Conversion between UTF-16 text and the bytes of one encoding. Encodings are
// shared, immutable objects that live for the whole run (compare by pointer);
// every method is thread-safe.
class TBRKEncoding {
public:
    TBRKEncoding(const TBRKEncoding &) = delete;
    TBRKEncoding &operator=(const TBRKEncoding &) = delete;
    virtual ~TBRKEncoding();

    // 1200 UTF-16LE, 1201 UTF-16BE, 65001 UTF-8, else the code page number.
    int CodePage() const { return m_codePage; }
    // The byte-order mark written in front of a text: FF FE, FE FF, EF BB BF;
    // empty for code pages.
    virtual QByteArray Preamble() const;
    // The bytes of the text. Characters a code page cannot represent become its
    // substitution character ("?"); unpaired surrogates become "?" in UTF-8.
    virtual QByteArray GetBytes(QStringView text) const = 0;
    // Decodes the bytes (no mark is skipped: a leading mark becomes U+FEFF).
    // UTF-8 is strict: false, text untouched, on invalid sequences, overlong
    // forms, encoded surrogates or values above U+10FFFF. UTF-16 drops an odd
    // last byte. Code pages never return false (undefined bytes become U+FFFD
    // or the table's own character); a conversion the library cannot do at
    // all raises EBRKError instead of giving a shorter text. Code pages
    // convert texts of any size in pieces (ICU takes at most 2^30 units in
    // one call).
    virtual bool TryGetString(QByteArrayView bytes, QString &text) const = 0;
    // TryGetString, else the bytes in the system ANSI code page, else (that
    // being UTF-8) in the legacy code page.
    QString GetString(QByteArrayView bytes) const;

    static const TBRKEncoding *UTF16LE();
    static const TBRKEncoding *UTF16BE();
    static const TBRKEncoding *UTF8();
    // The encoding of the current system ANSI code page (BRKSystemAnsiCodePage());
    // 1252 when that number is not installed. Never null.
    static const TBRKEncoding *Ansi();
    // The code page of BRKLegacyAnsiCodePage() (never UTF-8; 1252 when not
    // installed): what bytes that are not valid UTF-8 are read in.
    static const TBRKEncoding *Legacy();

protected:
    explicit TBRKEncoding(int codePage) : m_codePage(codePage) {}

private:
    int m_codePage;
};

// Finding encodings by code page or name; the code page list.
class TBRKEncodings {
public:
    // 0: Ansi(); 1200, 1201, 65001: the shared UTF encodings; another installed
    // code page: its encoding, created on first request and cached for the run
    // (one object per code page, also when asked from several threads at once);
    // null when the code page is not installed.
    static const TBRKEncoding *GetEncoding(int codePage);
    // "utf-8" (ignoring case) gives UTF8(); other charset names go through
    // BRKCodePageFromName ("windows-1251", "ISO-8859-5", "koi8-r", "UTF-16"...)
    // and then the number form. Null for an unknown or uninstalled one.
    static const TBRKEncoding *GetEncoding(const QString &name);

    using TEnumCodePageProc = std::function<void(int codePage, const QString &displayName)>;
    // ("Default", 0) first, then every installed code page with its display name
    // in natural, case-insensitive order of the names (CompareLogical). The list
    // is built on the first call.
    static void EnumCodePages(const TEnumCodePageProc &proc);
};

// Binary data as text: two lower-case hexadecimal digits per byte, high nibble
// first ("007f80ff").
class TBRKHexcode {
public:
    static QString Encode(QByteArrayView bytes);
    // The whole content of the stream: a memory stream's bytes as they are; any
    // other stream is read from position 0 to its size (its position ends there).
    static QString EncodeStream(TBRKStream &stream);
    // The whole file; raises EBRKFileError when it cannot be opened.
    static QString EncodeFile(const QString &fileName);
    // Writes the bytes of the text (digits 0-9, a-f, A-F in pairs) at the
    // stream's position and leaves the position after them. False, and the
    // stream untouched, when the stream is null, the text is empty, of odd
    // length or holds a character that is no hexadecimal digit.
    static bool Decode(QStringView text, TBRKStream *stream);
    // The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other
    // character.
    static int DigitValue(QChar c);
};

// The size of the pieces code pages convert in (bytes when decoding, UTF-16
// units when encoding); 0 restores the normal 64 Mi. For tests of the
// piecewise conversion without gigabyte files.
void BRKSetCodePageChunkForTesting(qsizetype units);
