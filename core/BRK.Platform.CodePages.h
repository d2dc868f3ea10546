#pragma once
// Code-page services of the platform, on ICU's converters: the system ANSI
// code page, the installed code pages with their display names, charset names
// of XML declarations and the ICU converter name of a code page number.
//
// Code page numbers are the Windows numbers (1252, 1251, 932, 65001, 1200...),
// because those are what localization files store in their "ANSICP" key.
// Every function is thread-safe.

#include <QList>
#include <QString>

// The system ANSI code page: the one set with BRKSetSystemAnsiCodePage; else
// 65001 (UTF-8) when the system's narrow encoding, the codeset of the locale
// (LC_ALL, LC_CTYPE, LANG), is UTF-8, as on most Linux systems; else
// BRKLegacyAnsiCodePage().
int BRKSystemAnsiCodePage();
// True when the locale's codeset (see above) is UTF-8.
bool BRKSystemCodesetIsUtf8();
// The code page for bytes that are not valid UTF-8 (legacy files): the one set
// with BRKSetSystemAnsiCodePage unless that is 65001, else the
// Windows default ANSI code page of the user locale's language (BRKUserLocale():
// 1250 Central European, 1251 Cyrillic, 1253 Greek, 1254 Turkish, 1255 Hebrew,
// 1256 Arabic, 1257 Baltic, 1258 Vietnamese, 874 Thai, 932 Japanese,
// 936 Simplified Chinese, 949 Korean, 950 Traditional Chinese, 1252 for all others).
// The derived value follows later changes of the user locale.
int BRKLegacyAnsiCodePage();
// Fixes the system ANSI code page (tests fix 1252); 0 returns to deriving it from
// the user locale. A number that is not installed is accepted as given.
void BRKSetSystemAnsiCodePage(int codePage);

// The Windows default ANSI code page of an ICU locale id ("ru_RU", "sr_Latn_RS",
// "zh_Hant", "" ...); 1252 for languages without one of their own.
int BRKDefaultAnsiCodePageOfLocale(const QString &icuLocale);

struct TBRKCodePageInfo {
    int CodePage = 0;
    QString DisplayName; // e.g. "1251 (ANSI - Cyrillic)"
};

// The code pages ICU can convert here, ascending by number, each once, with its
// descriptive display name. Built on first use. UTF-16 (1200, 1201) is not
// listed: like on Windows it has no code-page information, and the shared
// UTF-16 encodings serve it.
const QList<TBRKCodePageInfo> &BRKInstalledCodePages();

// True (and the info filled in) when the code page is in BRKInstalledCodePages().
bool BRKGetCodePageInfo(int codePage, TBRKCodePageInfo *info = nullptr);

// The code page number of a charset name as XML declarations and MIME use them
// ("windows-1251", "ISO-8859-5", "UTF-16", "koi8-r", "Shift_JIS", "cp1252"...),
// compared ignoring case. "UTF-16" gives 1200. False for an unknown name; the
// number found need not be installed.
bool BRKCodePageFromName(const QString &charsetName, int &codePage);

// The name to pass to ucnv_open for a code page: "windows-NNNN" for the Windows
// tables (never "cpNNN" or an IBM CCSID: for 874, 949 and 950 those are other
// tables), "ISO-8859-1", "UTF-8", "UTF-16LE", "UTF-16BE" where ICU names them so.
// Empty for a number that is neither installed nor 1200/1201.
QString BRKIcuConverterName(int codePage);
