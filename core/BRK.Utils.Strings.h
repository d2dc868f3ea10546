#pragma once
// String helpers of the class library: locale-aware comparison and the rules
// built on it (case-insensitive equality of names, natural order), the hash of
// section and key names, searching and splitting, search masks and version
// texts. Positions that functions return are 1-based (0 = not found).
//
// All free functions are stateless and thread-safe; comparisons follow the
// user locale of BRK.Platform.Locales.h.

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <shared_mutex>

// ---------------------------------------------------------------------------
// Comparison and hashing

// -1, 0 or 1 from the user locale's linguistic comparison of the whole strings
// (not an ordinal comparison). With ignoreCase only letter case is
// disregarded; accents, width, kana and compatibility forms still count.
// Characters the locale ignores do not count, so strings of different lengths
// may compare equal.
int CompareStrings(QStringView a, QStringView b, bool ignoreCase);

// True when both have the same length and CompareStrings ignoring case gives 0.
// This is how section names, key names and encoding names are matched. Texts of
// different lengths are unequal without consulting the locale.
bool EqualsIgnoringCase(QStringView a, QStringView b);

// Natural order: runs of digits ("0".."9" and the full-width digits U+FF10 to
// U+FF19) compare by numeric value (leading zeros do not count: "a007" equals
// "a7"), everything else run by run with CompareStrings. So "Item2" < "Item10"
// and "file10" > "File9" ignoring case. A digit facing a non-digit compares
// the two characters with CompareStrings. Digit runs of any length compare by
// their exact value (no overflow for runs beyond 19 digits).
int CompareLogical(QStringView a, QStringView b, bool ignoreCase);

// The ELF hash over the UTF-16 code units (h = h * 16 + unit; the top four bits
// are folded back in and cleared); with ignoreCase over the text upper-cased
// with the user locale (BRKUpperCase). Names that are EqualsIgnoringCase and
// upper-case alike hash alike; a name the locale equates with another only
// through case folding (the Kelvin sign folds to k) may not,
// so the hash can only narrow a search, never decide it.
quint32 NameHash(QStringView text, bool ignoreCase);

// ---------------------------------------------------------------------------
// Searching and splitting

// True when the text is at least as long as the prefix and its first
// prefix.size() characters compare equal to the prefix with CompareStrings.
bool StartsWith(QStringView text, QStringView prefix, bool ignoreCase);

// 1-based position of the first occurrence of c, 0 when absent.
qsizetype PosOfChar(QChar c, QStringView text);

// How many characters of the text are in the set `chars`.
qsizetype CountChars(QStringView text, QStringView chars);

// The parts between delimiter characters (any character of `delimiters`
// splits): n delimiters give n + 1 parts, empty parts included; the empty text
// gives one empty part.
QStringList SplitByChars(QStringView text, QStringView delimiters);

// Every occurrence of oldText, found left to right without overlap, replaced by
// newText. With ignoreCase the search runs on the upper-cased texts (user
// locale); should upper-casing change the length of the text (German "ß"
// becomes "SS"), it runs on a character-by-character upper-casing instead, so
// positions always refer to the original text. An empty oldText replaces nothing.
QString ReplaceText(QStringView text, QStringView oldText, QStringView newText, bool ignoreCase);

// The text without the characters up to U+0020 (blanks, tabs, line breaks and
// other control characters) at both ends.
QString TrimBlanks(QStringView text);

// True when the text contains every part of the mask (see TBRKSearchString).
bool MatchesSearchMask(QStringView mask, QStringView text);

// ---------------------------------------------------------------------------
// Search masks

// A search mask split into parts. A text matches when it contains every part,
// each at its own place (no two parts may use the same characters), in any
// order; an empty part is always found; a mask without parts matches all.
//
// Mask and text are compared normalised (Normalize): accented Latin letters
// folded to their base letter, upper-cased, "-", "." and "'" deleted, "_" read
// as a blank and "&" as " & ". The mask is split at the separator ("*" by
// default), unless it is at least two characters long and enclosed in the same
// quotation marks (double or single): then the text between them is one part,
// separator included. A blank in a mask is an ordinary character.
//
// Every operation takes the object's lock, so one matcher may be shared
// between threads (matching holds it shared, SetMask exclusively).
class TBRKSearchString {
public:
    explicit TBRKSearchString(const QString &mask = {}, QChar separator = u'*');
    TBRKSearchString(const TBRKSearchString &other);
    TBRKSearchString &operator=(const TBRKSearchString &other);

    void SetMask(const QString &mask);
    QString Mask() const;
    QChar Separator() const;
    // True when the mask has no parts (the empty mask).
    bool IsEmpty() const;
    // The normalised parts, in mask order.
    QStringList Parts() const;

    bool Matches(QStringView text) const;

    // The normalised form of a text. Callers that match one text against a
    // changing mask, or many masks, normalise it once and use MatchesNormalized.
    static QString Normalize(QStringView text);
    bool MatchesNormalized(QStringView normalizedText) const;

private:
    static QStringList SplitMask(const QString &mask, QChar separator);

    mutable std::shared_mutex m_lock;
    QString m_mask;
    QChar m_separator;
    QStringList m_parts;
};

// ---------------------------------------------------------------------------
// Versions

// A program version made from a version number such as 1850: major = number
// div 1000, minor = (number mod 1000) div 100, release = (number mod 100) div 10;
// the units digit is not kept.
struct TBRKAppVersion {
    QDateTime BuildDate;
    int BuildNumber = 0;
    QString Description;
    quint16 MajorVersion = 0;
    quint8 MinorVersion = 0;
    quint8 Release = 0;

    // An invalid buildDate stands for the current time.
    static TBRKAppVersion Create(int versionNumber, int buildNumber = 0, const QString &description = {},
                                 const QDateTime &buildDate = {});

    // "1.85" (minor and release without separator), then "." and the build
    // number when it is above 0, then a blank and the description when there is
    // one: 1850 with build 187 reads "1.85.187", 3550 without build "3.55".
    QString VersionText() const;
    // The build date as "(dd.MM.yyyy)".
    QString BuildDateText() const;
};

#include "BRK.Utils.Strings.Encodings.h"
