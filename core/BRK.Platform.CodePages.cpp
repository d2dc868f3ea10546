#include "BRK.Platform.CodePages.h"

#include "BRK.Platform.Locales.h"

#include <QHash>
#include <QStringList>

#include <unicode/ucnv.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// The code pages the program offers, with the descriptive names shown in the
// code page box of the information dialog. Only those ICU can open survive.
// UTF-16 (1200, 1201) is no code page a file can declare in "ANSICP" and has
// no code-page information, so it is converted but not listed.
struct TCodePageName {
    int CodePage;
    const char *DisplayName;
};

constexpr TCodePageName kCodePageNames[] = {
    {437, "437 (OEM - United States)"},
    {850, "850 (OEM - Multilingual Latin I)"},
    {852, "852 (OEM - Latin II)"},
    {855, "855 (OEM - Cyrillic)"},
    {857, "857 (OEM - Turkish)"},
    {862, "862 (OEM - Hebrew)"},
    {866, "866 (OEM - Russian)"},
    {874, "874 (ANSI/OEM - Thai)"},
    {932, "932 (ANSI/OEM - Japanese Shift-JIS)"},
    {936, "936 (ANSI/OEM - Simplified Chinese GBK)"},
    {949, "949 (ANSI/OEM - Korean)"},
    {950, "950 (ANSI/OEM - Traditional Chinese Big5)"},
    {1250, "1250 (ANSI - Central European)"},
    {1251, "1251 (ANSI - Cyrillic)"},
    {1252, "1252 (ANSI - Latin I)"},
    {1253, "1253 (ANSI - Greek)"},
    {1254, "1254 (ANSI - Turkish)"},
    {1255, "1255 (ANSI - Hebrew)"},
    {1256, "1256 (ANSI - Arabic)"},
    {1257, "1257 (ANSI - Baltic)"},
    {1258, "1258 (ANSI/OEM - Vietnamese)"},
    {10000, "10000 (MAC - Roman)"},
    {10007, "10007 (MAC - Cyrillic)"},
    {20127, "20127 (US-ASCII)"},
    {20866, "20866 (Russian - KOI8-R)"},
    {21866, "21866 (Ukrainian - KOI8-U)"},
    {28591, "28591 (ISO 8859-1 Latin I)"},
    {28592, "28592 (ISO 8859-2 Central Europe)"},
    {28593, "28593 (ISO 8859-3 Latin 3)"},
    {28594, "28594 (ISO 8859-4 Baltic)"},
    {28595, "28595 (ISO 8859-5 Cyrillic)"},
    {28596, "28596 (ISO 8859-6 Arabic)"},
    {28597, "28597 (ISO 8859-7 Greek)"},
    {28598, "28598 (ISO 8859-8 Hebrew: Visual Ordering)"},
    {28599, "28599 (ISO 8859-9 Turkish)"},
    {28603, "28603 (ISO 8859-13 Estonian)"},
    {28605, "28605 (ISO 8859-15 Latin 9)"},
    {51949, "51949 (EUC - Korean)"},
    {54936, "54936 (GB18030 Simplified Chinese)"},
    {65001, "65001 (UTF-8)"},
};

// ICU knows these under their own names rather than as "windows-NNNN"
// ("windows-28591" is no alias at all; the others are algorithmic converters).
QString ConverterNameOf(int codePage)
{
    switch (codePage) {
    case 1200:
        return QStringLiteral("UTF-16LE");
    case 1201:
        return QStringLiteral("UTF-16BE");
    case 20127:
        return QStringLiteral("US-ASCII");
    case 28591:
        return QStringLiteral("ISO-8859-1");
    case 54936:
        return QStringLiteral("GB18030");
    case 65001:
        return QStringLiteral("UTF-8");
    default:
        return QStringLiteral("windows-%1").arg(codePage);
    }
}

bool IcuCanOpen(const QString &converterName)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = converterName.toLatin1();
    UConverter *converter = ucnv_open(name.constData(), &status);
    // Most Windows names are aliases of several tables (U_AMBIGUOUS_ALIAS_WARNING):
    // a warning, and ICU picks the Windows one.
    const bool ok = U_SUCCESS(status) && converter;
    if (converter)
        ucnv_close(converter);
    return ok;
}

struct TInstalled {
    QList<TBRKCodePageInfo> List;
    QHash<int, qsizetype> IndexOf;
    // ICU canonical converter name -> code page, to resolve charset names that
    // have no Windows alias in ICU's tables ("latin1" -> ISO-8859-1 -> 28591).
    QHash<QByteArray, int> CodePageOfCanonical;
};

const TInstalled &Installed()
{
    static const TInstalled installed = [] {
        TInstalled result;
        for (const TCodePageName &entry : kCodePageNames) {
            const QString converterName = ConverterNameOf(entry.CodePage);
            if (!IcuCanOpen(converterName))
                continue;
            result.IndexOf.insert(entry.CodePage, result.List.size());
            result.List.append({entry.CodePage, QString::fromLatin1(entry.DisplayName)});
            UErrorCode status = U_ZERO_ERROR;
            const char *canonical = ucnv_getAlias(converterName.toLatin1().constData(), 0, &status);
            if (U_SUCCESS(status) && canonical)
                result.CodePageOfCanonical.insert(QByteArray(canonical), entry.CodePage);
        }
        return result;
    }();
    return installed;
}

std::atomic<int> g_fixedAnsiCodePage{0};

// Remembers the last derivation: the user locale rarely changes, and the ANSI
// encoding is asked for on every read without a byte-order mark.
std::mutex g_derivedLock;
QString g_derivedLocale;
int g_derivedCodePage = 0;

struct TLocaleParts {
    QString Language;
    QString Script;
    QString Region;
};

TLocaleParts SplitLocale(const QString &icuLocale)
{
    // "sr_Latn_RS@collation=...", "zh-Hant-TW", "en_US.UTF-8"
    QString id = icuLocale;
    for (QChar stop : {QChar(u'@'), QChar(u'.')}) {
        const qsizetype at = id.indexOf(stop);
        if (at >= 0)
            id.truncate(at);
    }
    id.replace(u'-', u'_');
    const QStringList parts = id.split(u'_', Qt::SkipEmptyParts);
    TLocaleParts result;
    if (parts.isEmpty())
        return result;
    result.Language = parts[0].toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.size() == 4 && result.Script.isEmpty() && result.Region.isEmpty())
            result.Script = part.toLower();
        else if (result.Region.isEmpty() && (part.size() == 2 || part.size() == 3))
            result.Region = part.toUpper();
    }
    return result;
}

} // namespace

int BRKDefaultAnsiCodePageOfLocale(const QString &icuLocale)
{
    const TLocaleParts locale = SplitLocale(icuLocale);
    const QString &lang = locale.Language;
    const QString &script = locale.Script;
    auto in = [&lang](std::initializer_list<const char16_t *> languages) {
        for (const char16_t *candidate : languages)
            if (lang == QStringView(candidate))
                return true;
        return false;
    };

    // Languages written in either script take the script's code page; the
    // default script is the one Windows assumes for the bare language.
    if (lang == u"sr")
        return script == u"latn" ? 1250 : 1251;
    if (lang == u"bs")
        return script == u"cyrl" ? 1251 : 1250;
    if (lang == u"az" || lang == u"uz")
        return script == u"cyrl" ? 1251 : 1254;
    if (lang == u"zh") {
        if (script == u"hant")
            return 950;
        if (script == u"hans")
            return 936;
        const QString &region = locale.Region;
        return (region == u"TW" || region == u"HK" || region == u"MO") ? 950 : 936;
    }

    if (in({u"cs", u"pl", u"hu", u"sk", u"sl", u"hr", u"ro", u"sq", u"hsb", u"dsb", u"tk"}))
        return 1250;
    if (in({u"ru", u"uk", u"be", u"bg", u"mk", u"kk", u"ky", u"tt", u"ba", u"sah", u"mn", u"tg"}))
        return 1251;
    if (lang == u"el")
        return 1253;
    if (lang == u"tr")
        return 1254;
    if (in({u"he", u"iw", u"yi"}))
        return 1255;
    if (in({u"ar", u"fa", u"ur", u"ps", u"ug", u"prs", u"ckb", u"sd"}))
        return 1256;
    if (in({u"et", u"lv", u"lt"}))
        return 1257;
    if (lang == u"vi")
        return 1258;
    if (lang == u"th")
        return 874;
    if (lang == u"ja")
        return 932;
    if (lang == u"ko")
        return 949;
    return 1252;
}

bool BRKSystemCodesetIsUtf8()
{
    // The variables in the order the C library consults them for LC_CTYPE;
    // the codeset is what follows the "." of "de_DE.UTF-8" (up to an "@").
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const QByteArray locale(value);
        const qsizetype dot = locale.indexOf('.');
        if (dot < 0)
            return false;
        QByteArray codeset = locale.mid(dot + 1);
        if (const qsizetype at = codeset.indexOf('@'); at >= 0)
            codeset.truncate(at);
        codeset = codeset.toLower();
        return codeset == "utf-8" || codeset == "utf8";
    }
    return false;
}

int BRKSystemAnsiCodePage()
{
    const int fixed = g_fixedAnsiCodePage.load(std::memory_order_acquire);
    if (fixed != 0)
        return fixed;
    if (BRKSystemCodesetIsUtf8())
        return 65001;
    return BRKLegacyAnsiCodePage();
}

int BRKLegacyAnsiCodePage()
{
    const int fixed = g_fixedAnsiCodePage.load(std::memory_order_acquire);
    if (fixed != 0 && fixed != 65001)
        return fixed;
    const QString locale = BRKUserLocale();
    std::lock_guard<std::mutex> guard(g_derivedLock);
    if (g_derivedCodePage == 0 || locale != g_derivedLocale) {
        g_derivedLocale = locale;
        g_derivedCodePage = BRKDefaultAnsiCodePageOfLocale(locale);
    }
    return g_derivedCodePage;
}

void BRKSetSystemAnsiCodePage(int codePage)
{
    g_fixedAnsiCodePage.store(codePage > 0 ? codePage : 0, std::memory_order_release);
}

const QList<TBRKCodePageInfo> &BRKInstalledCodePages()
{
    return Installed().List;
}

bool BRKGetCodePageInfo(int codePage, TBRKCodePageInfo *info)
{
    const TInstalled &installed = Installed();
    const auto found = installed.IndexOf.constFind(codePage);
    if (found == installed.IndexOf.constEnd())
        return false;
    if (info)
        *info = installed.List[*found];
    return true;
}

QString BRKIcuConverterName(int codePage)
{
    if (codePage == 1200 || codePage == 1201)
        return ConverterNameOf(codePage);
    return BRKGetCodePageInfo(codePage) ? ConverterNameOf(codePage) : QString();
}

bool BRKCodePageFromName(const QString &charsetName, int &codePage)
{
    const QString trimmed = charsetName.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (QChar c : trimmed)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    const QByteArray name = trimmed.toLatin1().toLower();

    // Names whose meaning in a declaration differs from ICU's reading: "UTF-16"
    // without an order is what Windows calls 1200, and GB2312 documents are read
    // with the GBK table of 936 on Windows.
    static const QHash<QByteArray, int> kOwnNames = {
        {"utf-16", 1200},   {"utf16", 1200},       {"ucs-2", 1200}, {"unicode", 1200}, {"utf-16le", 1200},
        {"utf-16be", 1201}, {"unicodefffe", 1201}, {"gb2312", 936}, {"utf-8", 65001},  {"utf8", 65001},
    };
    const auto own = kOwnNames.constFind(name);
    if (own != kOwnNames.constEnd()) {
        codePage = *own;
        return true;
    }

    UErrorCode status = U_ZERO_ERROR;
    const char *windowsName = ucnv_getStandardName(name.constData(), "WINDOWS", &status);
    if (U_SUCCESS(status) && windowsName) {
        const QByteArray windows(windowsName);
        if (windows.startsWith("windows-")) {
            bool ok = false;
            const int number = windows.mid(8).toInt(&ok);
            if (ok && number > 0) {
                codePage = number;
                return true;
            }
        }
    }

    status = U_ZERO_ERROR;
    const char *canonical = ucnv_getAlias(name.constData(), 0, &status);
    if (U_SUCCESS(status) && canonical) {
        const TInstalled &installed = Installed();
        const auto found = installed.CodePageOfCanonical.constFind(QByteArray(canonical));
        if (found != installed.CodePageOfCanonical.constEnd()) {
            codePage = *found;
            return true;
        }
    }
    return false;
}
