#pragma once
// Locale services of the platform, on ICU: the user locale that every
// locale-aware comparison and upper-casing follows, and the list of locales
// with their Windows locale identifiers (LCIDs), which localization files store
// in their "LangId" key.
//
// Every function is thread-safe. Comparisons may run on several threads at once
// (the parallel sort of string lists); each thread works on its own copy of the
// collator, because an ICU collator must not be used by two threads at a time.

#include <QList>
#include <QString>
#include <QStringView>

// The ICU id of the user locale ("en_US", "de_DE", "ru_RU"...), canonicalised.
// The empty id stands for ICU's root locale, which the C and POSIX locales
// (and en_US_POSIX) map to. Until BRKSetUserLocale is called the locale comes
// from the environment: LC_ALL, else LC_COLLATE, else LANG (charset and
// modifier dropped).
QString BRKUserLocale();

// Switches the user locale at run time; later comparisons on every thread use
// the new locale. "C", "POSIX" and "en_US_POSIX" select the root collation: the
// POSIX collation orders by code point and keeps "a" and "A" apart even when
// case is to be ignored. An empty name selects the root collation as well.
void BRKSetUserLocale(const QString &icuName);

// -1, 0 or 1: the user locale's linguistic comparison of the whole strings.
// Case-sensitive it is ICU's tertiary strength (a and A differ; their order is
// the locale's). With ignoreCase letter case alone is disregarded: both texts
// are case-folded and compared at the same tertiary strength, so "a" equals
// "A", but "a" and "á" still differ, and so do width, kana and compatibility
// forms (full-width "Ａ" and "A", "Key²" and "Key2"). Characters the
// collation ignores (control characters, for example) do not count, so strings
// of different lengths may compare equal.
int BRKCompareUserLocale(QStringView a, QStringView b, bool ignoreCase);

// Upper-cases with the user locale's rules (full mapping: "ß" becomes "SS",
// in Turkish "i" becomes "İ"), so the result may be longer than the text.
QString BRKUpperCase(QStringView text);

// BRKUpperCase into a caller's buffer, for hot paths that must not allocate.
// Returns the length of the upper-cased text; when it exceeds capacity the
// buffer holds nothing useful and the caller retries with that much room.
qsizetype BRKUpperCaseInto(QStringView text, char16_t *buffer, qsizetype capacity);

struct TBRKLocaleInfo {
    quint32 Lcid = 0;
    QString Name;        // ICU id, e.g. "de_DE"
    QString DisplayName; // English, e.g. "German (Germany)"
};

// Every ICU locale (and every language-only id) that has a Windows locale
// identifier, one entry per identifier, ascending by identifier. Where several
// ICU ids share an identifier the one ICU names for the identifier wins, else
// the first in ICU's order. Built on first use.
const QList<TBRKLocaleInfo> &BRKSystemLocales();

// The entry of an identifier in BRKSystemLocales(); false when it has none.
bool BRKFindLocale(quint32 lcid, TBRKLocaleInfo *info = nullptr);

// English display name of a locale identifier: the entry of BRKSystemLocales(),
// else the locale ICU maps the identifier to (when it maps back to the same
// identifier: "es_ES@collation=traditional" for 1034), else
// BRKUnknownLocaleName(). *known tells which of the cases applied.
QString BRKLocaleDisplayName(quint32 lcid, bool *known = nullptr);

// The display name of a locale identifier in the language of displayLocale
// (an ICU or Qt locale name, "de_DE"), as ICU names it ("Deutsch
// (Deutschland)"); BRKLocaleDisplayName for English, "C", an empty name or
// an identifier without a locale.
QString BRKLocaleDisplayNameIn(quint32 lcid, const QString &displayLocale);

// The placeholder for an identifier the platform does not know: "Unknown Language".
QString BRKUnknownLocaleName();

// Test hook: with false every comparison goes to the ICU collator, bypassing
// the table-driven comparison of plain ASCII strings, so tests can prove that
// both give the same answers. On by default.
void BRKSetAsciiCollationFastPathForTesting(bool enabled);
// True when the current user locale's collation allows the table comparison
// (the root collation does; tailored ones such as Danish or Turkish do not).
bool BRKAsciiCollationTableAvailable();
// Test hook: whether the root collation's version is one whose contractions
// are taken as checked without listing them, and in avoidsAscii what listing
// them says (which must then be yes).
bool BRKRootCollationIsCheckedForTesting(bool *avoidsAscii);
