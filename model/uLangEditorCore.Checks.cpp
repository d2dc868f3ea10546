// The named quality checks of a translated value and the reasons behind the
// error states of Android values.
#include "uLangEditorCore.Checks.h"

#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.Spelling.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.Locales.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

namespace {

// ---- Languages ---------------------------------------------------------------

// "de" of "de_DE", "sr" of "sr-Latn".
QStringView BaseLanguage(QStringView language)
{
    qsizetype end = 0;
    while (end < language.size() && language[end] != u'_' && language[end] != u'-')
        ++end;
    return language.first(end);
}

bool IsLanguage(const TLangEditorCheckSubject &subject, std::initializer_list<const char16_t *> languages)
{
    const QStringView base = BaseLanguage(subject.Language);
    for (const char16_t *language : languages) {
        if (base.compare(QStringView(language), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Chinese and Japanese set their punctuation full-width, with no spaces
// between sentences or around it.
bool IsCjk(const TLangEditorCheckSubject &subject)
{
    return IsLanguage(subject, {u"ja", u"zh", u"yue"});
}

// ---- Reading values ----------------------------------------------------------

bool IsBlank(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case 0x00A0: // no-break space
    case 0x2009: // thin space
    case 0x202F: // narrow no-break space (French before ":;?!")
    case 0x3000: // ideographic space
        return true;
    default:
        return false;
    }
}

bool IsDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'0' && u <= u'9';
    return c.digitValue() >= 0;
}

// What a value holds, as bits of TLangEditorCheckSubject's traits.
enum TTrait : unsigned {
    trDigit = 1,       // an ASCII digit, or any character above ASCII (other digits)
    trBracket = 2,     // a bracket or a quote of ASCII, or any character above it
    trAddress = 4,     // "@", ":" or "w.", which URLs and addresses hold
    trDoubleSpace = 8, // two spaces in a row
    trBreak = 16,      // a backslash or a line feed
    trBrace = 32,      // "{"
    trTag = 64,        // "<"
    trAmpersand = 128, // "&"
    trCode = 256,      // "%", "{", "<", "&", "\\", "@" or ":": a code whose digits are no number
    trKnown = 1u << 31,
};

// The traits of each ASCII character on its own; the two that depend on the
// character before (a double space, "w.") are read beside the table.
constexpr std::array<unsigned short, 128> kAsciiTraits = [] {
    std::array<unsigned short, 128> table{};
    for (char16_t u = u'0'; u <= u'9'; ++u)
        table[u] = trDigit;
    for (const char16_t u : {u'(', u')', u'[', u']', u'}', u'"'})
        table[u] = trBracket;
    table[u'{'] = trBracket | trBrace | trCode;
    table[u'@'] = trAddress | trCode;
    table[u':'] = trAddress | trCode;
    table[u'\\'] = trBreak | trCode;
    table[u'\n'] = trBreak;
    table[u'<'] = trTag | trCode;
    table[u'&'] = trAmpersand | trCode;
    table[u'%'] = trCode;
    return table;
}();

unsigned TraitsOf(QStringView text)
{
    // Every value of a file passes here twice per run: one table look-up and
    // no branch per character.
    unsigned traits = trKnown;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        traits |= u < 0x80 ? kAsciiTraits[u] : unsigned(trDigit | trBracket);
        traits |= unsigned(u == u' ' && previous == u' ') * trDoubleSpace;
        traits |= unsigned(u == u'.' && (previous | 0x20) == u'w') * trAddress; // "www."
        previous = u;
    }
    return traits;
}

unsigned TranslatedTraits(const TLangEditorCheckSubject &s)
{
    return s.TranslatedTraits ? s.TranslatedTraits : TraitsOf(s.Translated);
}

unsigned TemplateTraits(const TLangEditorCheckSubject &s)
{
    return s.TemplateTraits ? s.TemplateTraits : TraitsOf(s.Template);
}

// A line break in the editor's escaping of both formats: backslash n; an
// Android "\\" is a backslash and no break.
qsizetype LineBreakAt(QStringView text, qsizetype pos)
{
    if (text[pos] == u'\n')
        return 1;
    if (text[pos] == u'\\' && pos + 1 < text.size() && text[pos + 1] == u'n')
        return 2;
    return 0;
}

struct TLineBreaks {
    int Count = 0;
    bool AtStart = false;
    bool AtEnd = false;
};

TLineBreaks LineBreaksOf(QStringView text)
{
    TLineBreaks breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype length = LineBreakAt(text, i)) {
            ++breaks.Count;
            breaks.AtStart = breaks.AtStart || i == 0;
            breaks.AtEnd = i + length == text.size();
            i += length - 1;
        } else if (text[i] == u'\\') {
            ++i; // an escaped character, "\\" among them
        }
    }
    return breaks;
}

// Backslash n at the end, not the "n" after an escaped backslash; read by
// hand, as it is asked at the end of every value.
bool EndsWithEscapedBreak(QStringView text)
{
    const qsizetype n = text.size();
    return n >= 2 && text[n - 1] == u'n' && text[n - 2] == u'\\' && !(n >= 3 && text[n - 3] == u'\\');
}

// The value without the white space and line breaks at its end.
QStringView TrimEnd(QStringView text)
{
    for (;;) {
        if (!text.isEmpty() && (IsBlank(text.back()) || text.back() == u'\n')) {
            text.chop(1);
        } else if (EndsWithEscapedBreak(text)) {
            text.chop(2);
        } else {
            return text;
        }
    }
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// The length of a tag ("<b>", "</b>", "<xliff:g id="x">", "<br/>") at pos; 0
// when no tag starts there.
qsizetype TagAt(QStringView text, qsizetype pos)
{
    qsizetype i = pos + 1;
    if (i < text.size() && text[i] == u'/')
        ++i;
    if (i >= text.size() || !text[i].isLetter())
        return 0;
    while (i < text.size() && IsNameChar(text[i]))
        ++i;
    if (i < text.size() && text[i] != u'>' && text[i] != u'/' && !IsBlank(text[i]))
        return 0;
    const qsizetype end = text.indexOf(u'>', i);
    if (end < 0 || text.sliced(i, end - i).contains(u'<'))
        return 0;
    return end + 1 - pos;
}

// A character a URL may hold: none of white space, quotes, angle brackets
// and full-width punctuation, which end it in a text.
bool IsUrlChar(QChar c)
{
    if (c.isSpace() || IsBlank(c))
        return false;
    switch (c.unicode()) {
    case u'<':
    case u'>':
    case u'"':
    case u'\'':
    case u'|':
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
        return false;
    default:
        return c.unicode() < 0x3000; // full-width punctuation ends it
    }
}

bool IsAddressChar(QChar c)
{
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'.' || c == u'_' || c == u'%' || c == u'+' ||
           c == u'-';
}

struct TSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
};

qsizetype TrimUrlEnd(QStringView text, qsizetype start, qsizetype end)
{
    while (end > start) {
        const QChar c = text[end - 1];
        if (c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' ||
            c == u']' || c == u'}')
            --end;
        else
            break;
    }
    return end;
}

// The URLs ("https://...", "www....") and e-mail addresses of a value.
std::vector<TSpan> Addresses(QStringView text)
{
    std::vector<TSpan> spans;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        qsizetype start = -1;
        if (c == u':' && text.sliced(pos).startsWith(u"://")) {
            start = pos;
            while (start > 0 && text[start - 1].unicode() < 0x80 && text[start - 1].isLetter())
                --start;
            if (start == pos)
                start = -1;
        } else if ((c == u'w' || c == u'W') && text.sliced(pos).startsWith(u"www.", Qt::CaseInsensitive) &&
                   (pos == 0 || !IsUrlChar(text[pos - 1]))) {
            start = pos;
        } else if (c == u'@' && pos > 0 && IsAddressChar(text[pos - 1])) {
            // An address: local part, "@", a domain with a dot.
            qsizetype left = pos;
            while (left > 0 && IsAddressChar(text[left - 1]))
                --left;
            qsizetype right = pos + 1;
            while (right < text.size() && IsAddressChar(text[right]))
                ++right;
            const qsizetype end = TrimUrlEnd(text, pos + 1, right);
            if (text.sliced(pos + 1, end - pos - 1).contains(u'.')) {
                spans.push_back({left, end - left});
                pos = end;
                continue;
            }
        }
        if (start < 0) {
            ++pos;
            continue;
        }
        qsizetype end = pos;
        while (end < text.size() && IsUrlChar(text[end]))
            ++end;
        end = TrimUrlEnd(text, start, end);
        if (end - start > 4)
            spans.push_back({start, end - start});
        pos = qMax(end, pos + 1);
    }
    return spans;
}

// A value with its codes blanked, on the stack for the usual short value.
using TMasked = QVarLengthArray<QChar, 256>;

// The value with what is no text for a reader blanked out: macros and format
// arguments, "{name}" placeholders, tags (and what an xliff:g placeholder
// holds), URLs, e-mail addresses, character references and escapes.
// `traits`, when known, spares looking for addresses in a value without "@",
// ":" or "w.".
TMasked MaskCodes(QStringView text, unsigned traits = 0)
{
    TMasked masked(text.size());
    std::copy(text.begin(), text.end(), masked.begin());
    auto blank = [&masked](qsizetype start, qsizetype length) {
        for (qsizetype i = start; i < start + length && i < masked.size(); ++i)
            masked[i] = u' ';
    };
    if (!traits || (traits & trAddress)) {
        for (const TSpan &span : Addresses(text))
            blank(span.Start, span.Length);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size()) {
            // "%s", "%1$d", "%-5.2f", "%1d": up to the letter.
            qsizetype end = i + 1;
            while (end < text.size() && (IsDigit(text[end]) || QStringView(u"$.-+# ,(<").contains(text[end])))
                ++end;
            if (end < text.size() && text[end].isLetter() && end - i < 12) {
                blank(i, end + 1 - i);
                i = end;
            }
        } else if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', i);
            if (end > i && end - i < 64) {
                blank(i, end + 1 - i);
                i = end;
            }
        } else if (c == u'<') {
            if (const qsizetype length = TagAt(text, i)) {
                qsizetype end = i + length;
                // The content of a placeholder is not to be translated.
                if (text.sliced(i).startsWith(u"<xliff:g")) {
                    const qsizetype close = text.indexOf(u"</xliff:g>", end);
                    if (close >= 0)
                        end = close + 10;
                }
                blank(i, end - i);
                i = end - 1;
            }
        } else if (c == u'&') {
            const qsizetype end = text.indexOf(u';', i);
            if (end > i && end - i < 12 && !text.sliced(i + 1, end - i - 1).contains(u' ')) {
                blank(i, end + 1 - i);
                i = end;
            }
        } else if (c == u'\\' && i + 1 < text.size()) {
            const qsizetype length = text[i + 1] == u'u' ? 6 : 2;
            blank(i, length);
            i += length - 1;
        }
    }
    return masked;
}

// ---- whitespace, double-space, line-breaks -----------------------------------

QString CheckWhitespace(const TLangEditorCheckSubject &s)
{
    const QStringView t = s.Translated;
    const QStringView d = s.Template;
    // Chinese and Japanese write no space beside their punctuation: a space
    // the template has at an end may go (asked only of such a space).
    auto spaceMayGo = [&s] { return IsCjk(s); };
    const bool templateStarts = IsBlank(d.front());
    const bool translationStarts = IsBlank(t.front());
    if (templateStarts && !translationStarts && !spaceMayGo())
        return QCoreApplication::translate("TLangEditorChecks",
                                           "does not start with a space as the template does");
    if (!templateStarts && translationStarts)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "starts with a space where the template does not");
    const bool templateEnds = IsBlank(d.back());
    const bool translationEnds = IsBlank(t.back());
    if (templateEnds && !translationEnds && !spaceMayGo())
        return QCoreApplication::translate("TLangEditorChecks",
                                           "does not end with a space as the template does");
    if (!templateEnds && translationEnds)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "ends with a space where the template does not");
    return {};
}

QString CheckDoubleSpace(const TLangEditorCheckSubject &s)
{
    if (!(TranslatedTraits(s) & trDoubleSpace) || (TemplateTraits(s) & trDoubleSpace))
        return {};
    return QCoreApplication::translate("TLangEditorChecks", "holds a double space");
}

QString CheckLineBreaks(const TLangEditorCheckSubject &s)
{
    if (!((TranslatedTraits(s) | TemplateTraits(s)) & trBreak))
        return {};
    const TLineBreaks t = LineBreaksOf(s.Translated);
    const TLineBreaks d = LineBreaksOf(s.Template);
    if (d.AtStart && !t.AtStart)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "does not start with a line break as the template does");
    if (!d.AtStart && t.AtStart)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "starts with a line break where the template does not");
    if (d.AtEnd && !t.AtEnd)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "does not end with a line break as the template does");
    if (!d.AtEnd && t.AtEnd)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "ends with a line break where the template does not");
    if (t.Count != d.Count)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "has %1 line breaks where the template has %2")
            .arg(t.Count)
            .arg(d.Count);
    return {};
}

// ---- end-punctuation ---------------------------------------------------------

enum class TEnd { None, Stop, Ellipsis, Colon, Question, Exclamation, Comma, Semicolon };

struct TEnding {
    TEnd Kind = TEnd::None;
    QStringView Text; // as written: ".", "...", "。"
};

TEnding EndingOf(QStringView text, const TLangEditorCheckSubject &s, bool translation)
{
    text = TrimEnd(text);
    // A closing tag at the end is markup around the last words: "<b>Note:</b>".
    while (text.endsWith(u'>')) {
        const qsizetype open = text.lastIndexOf(u"</");
        if (open < 0 || TagAt(text, open) != text.size() - open)
            break;
        text = TrimEnd(text.first(open));
    }
    if (text.isEmpty())
        return {};
    const bool dots = text.size() >= 3 && text.back() == u'.' && text[text.size() - 2] == u'.' &&
                      text[text.size() - 3] == u'.';
    if (dots || text.back() == QChar(0x2026))
        return {TEnd::Ellipsis, dots ? text.last(3) : text.last(1)};
    const QStringView last = text.last(1);
    // Greek asks with ";" and pauses with the ano teleia.
    auto greek = [&] { return translation && IsLanguage(s, {u"el"}); };
    switch (text.back().unicode()) {
    case u'.':
    case 0x3002: // ideographic full stop
    case 0xFF0E: // full-width full stop
    case 0x0964: // danda
    case 0x06D4: // Arabic full stop
        return {TEnd::Stop, last};
    case u':':
    case 0xFF1A:
        return {TEnd::Colon, last};
    case u'?':
    case 0xFF1F:
    case 0x061F: // Arabic question mark
        return {TEnd::Question, last};
    case u'!':
    case 0xFF01:
        return {TEnd::Exclamation, last};
    case u',':
    case 0xFF0C:
    case 0x3001: // ideographic comma
    case 0x060C: // Arabic comma
        return {TEnd::Comma, last};
    case u';':
        return {greek() ? TEnd::Question : TEnd::Semicolon, last};
    case 0xFF1B:
    case 0x061B: // Arabic semicolon
        return {TEnd::Semicolon, last};
    case 0x0387: // Greek ano teleia
    case 0x00B7:
        if (greek())
            return {TEnd::Semicolon, last};
        return {};
    default:
        return {};
    }
}

QString CheckEndPunctuation(const TLangEditorCheckSubject &s)
{
    const TEnding d = EndingOf(s.Template, s, false);
    const TEnding t = EndingOf(s.Translated, s, true);
    if (d.Kind == t.Kind) {
        // A Spanish question opens with "¿" too.
        if (d.Kind == TEnd::Question && IsLanguage(s, {u"es"}) && !s.Translated.contains(QChar(0x00BF)))
            return QCoreApplication::translate("TLangEditorChecks",
                                               "ends with '?' but does not open the question with '\u00bf'");
        return {};
    }
    // Thai and Lao end a sentence with a space, not a full stop.
    if (d.Kind == TEnd::Stop && t.Kind == TEnd::None && IsLanguage(s, {u"th", u"lo", u"km", u"my"}))
        return {};
    if (t.Kind == TEnd::None)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "ends without punctuation where the template ends with '%1'")
            .arg(d.Text);
    if (d.Kind == TEnd::None)
        return QCoreApplication::translate("TLangEditorChecks",
                                           "ends with '%1' where the template ends without punctuation")
            .arg(t.Text);
    return QCoreApplication::translate("TLangEditorChecks",
                                       "ends with '%1' where the template ends with '%2'")
        .arg(t.Text, d.Text);
}

// ---- unchanged ---------------------------------------------------------------

// Words that many languages write as English does: units and
// internationalisms of audio, computing and the web. A text of them alone
// ("Album", "Balance", "%d kHz") is left as it is by a careful translator.
bool IsInternationalWord(QStringView word)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w :
             {"hz",        "khz",      "mhz",        "ghz",      "ms",        "db",        "kb",
              "mb",        "gb",       "tb",         "px",       "pt",        "dpi",       "fps",
              "bit",       "kbit",     "mbit",       "bps",      "kbps",      "cm",        "mm",
              "km",        "kg",       "min",        "album",    "audio",     "balance",   "band",
              "bass",      "blog",     "bluetooth",  "browser",  "byte",      "bytes",     "cache",
              "chat",      "codec",    "cookie",     "cookies",  "copyright", "cursor",    "design",
              "digital",   "disco",    "display",    "email",    "emoji",     "equalizer", "export",
              "feed",      "festival", "film",       "filter",   "flash",     "format",    "gain",
              "genre",     "hardware", "hip",        "hop",      "hotspot",   "import",    "info",
              "instagram", "internet", "interval",   "jazz",     "karaoke",   "link",      "login",
              "logo",      "mail",     "manager",    "metal",    "mix",       "modem",     "monitor",
              "mono",      "motor",    "online",     "offline",  "opera",     "pause",     "piano",
              "pixel",     "player",   "playlist",   "plugin",   "plugins",   "plug",      "ins",
              "pop",       "popup",    "portal",     "radio",    "reggae",    "rock",      "router",
              "server",    "shop",     "smartphone", "software", "sound",     "spam",      "sport",
              "start",     "status",   "stereo",     "stop",     "stream",    "streaming", "studio",
              "tablet",    "tag",      "tags",       "team",     "techno",    "test",      "text",
              "ticket",    "timer",    "tool",       "tools",    "total",     "trailer",   "tuner",
              "tv",        "update",   "video",      "version",  "volume",    "web",       "webcam",
              "website",   "widget",   "wiki",       "zoom"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words.contains(word.toString().toLower());
}

// A word kept in every language: an abbreviation in capitals ("OK", "USB"),
// a word with digits ("MP3"), an internationalism, or one the project names.
bool IsKeptWord(QStringView word, const QStringList *kept)
{
    if (IsInternationalWord(word))
        return true;
    bool lower = false;
    bool digit = false;
    for (const QChar c : word) {
        lower = lower || c.isLower();
        digit = digit || IsDigit(c);
    }
    if (digit || !lower || word.size() == 1)
        return true;
    if (kept) {
        for (const QString &name : *kept) {
            if (word.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Whether the text, its codes left out, holds no word to translate.
bool HoldsOnlyKeptText(QStringView text, const QStringList *kept)
{
    const TMasked masked = MaskCodes(text);
    // A name the project keeps may be several words ("Google Drive").
    QString rest(masked.constData(), masked.size());
    if (kept) {
        for (const QString &name : *kept) {
            if (name.contains(u' '))
                rest.replace(name, QStringLiteral(" "), Qt::CaseInsensitive);
        }
    }
    qsizetype i = 0;
    while (i < rest.size()) {
        if (!rest[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        // "Plug-ins" is two words, each of which may be kept.
        while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == u'\''))
            ++end;
        if (!IsKeptWord(QStringView(rest).sliced(i, end - i), kept))
            return false;
        i = end;
    }
    return true;
}

QString CheckUnchanged(const TLangEditorCheckSubject &s)
{
    if (s.Translated != s.Template || s.Untranslatable)
        return {};
    // The templates are English: an English localization may say the same.
    if (IsLanguage(s, {u"en"}))
        return {};
    if (HoldsOnlyKeptText(s.Template, s.KeptWords))
        return {};
    return QCoreApplication::translate("TLangEditorChecks", "is the same as the template");
}

// ---- numbers -----------------------------------------------------------------

bool IsNumberSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'\'':
    case 0x00A0:
    case 0x202F:
    case 0x2009:
    case 0x066B: // Arabic decimal separator
    case 0x066C: // Arabic thousands separator
        return true;
    default:
        return false;
    }
}

// Three digits at pos and no fourth: a group of thousands.
bool IsThousands(QStringView text, qsizetype pos)
{
    for (qsizetype i = pos; i < pos + 3; ++i) {
        if (i >= text.size() || !IsDigit(text[i]))
            return false;
    }
    return pos + 3 == text.size() || !IsDigit(text[pos + 3]);
}

// A number of a value: its digits (of any script, separators left out, so
// "1,000.5" and "1.000,5" are alike) as a key, and the text as written.
struct TNumber {
    quint64 Key = 14695981039346656037ull;
    QStringView Text;
};

using TNumbers = QVarLengthArray<TNumber, 16>;

// The numbers of `scan` (the value, or the value with its codes blanked),
// their texts taken from the value itself; sorted by key.
TNumbers NumbersOf(QStringView scan, QStringView text)
{
    TNumbers numbers;
    for (qsizetype i = 0; i < scan.size(); ++i) {
        // Letters and blanks, most of a value, pass in the fewest steps.
        const char16_t first = scan[i].unicode();
        if ((first < 0x80 && char16_t(first - u'0') > 9) || !IsDigit(scan[i]))
            continue;
        TNumber number;
        qsizetype end = i;
        while (end < scan.size()) {
            if (IsDigit(scan[end])) {
                const char16_t u = scan[end].unicode();
                const int digit = u < 0x80 ? u - u'0' : scan[end].digitValue();
                number.Key = (number.Key ^ quint64(digit + 1)) * 1099511628211ull;
                ++end;
            } else if ((IsNumberSeparator(scan[end]) && end + 1 < scan.size() && IsDigit(scan[end + 1])) ||
                       (scan[end] == u' ' && IsThousands(scan, end + 1))) {
                // A separator between digits, or a space before a group of
                // thousands ("1 000", as French and Russian are often typed).
                ++end;
            } else {
                break;
            }
        }
        number.Text = text.sliced(i, end - i);
        numbers.append(number);
        i = end - 1;
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const TNumber &x, const TNumber &y) { return x.Key < y.Key; });
    return numbers;
}

QString CheckNumbers(const TLangEditorCheckSubject &s)
{
    const unsigned traits = TranslatedTraits(s) | TemplateTraits(s);
    if (!(traits & trDigit))
        return {};
    // Plain text, the usual case, is read as it is; codes are blanked first.
    const bool codes = traits & trCode;
    // A value without a character any code starts with is its own masked text.
    auto scanOf = [codes](QStringView text, unsigned textTraits, TMasked &masked) {
        if (!codes || !(textTraits & (trCode | trAddress)))
            return text;
        masked = MaskCodes(text, textTraits);
        return QStringView(masked.constData(), masked.size());
    };
    TMasked maskedTranslation;
    TMasked maskedTemplate;
    const TNumbers t = NumbersOf(scanOf(s.Translated, TranslatedTraits(s), maskedTranslation), s.Translated);
    const TNumbers d = NumbersOf(scanOf(s.Template, TemplateTraits(s), maskedTemplate), s.Template);
    QVarLengthArray<QStringView, 4> missing;
    QVarLengthArray<QStringView, 4> added;
    qsizetype a = 0;
    qsizetype b = 0;
    while (a < d.size() || b < t.size()) {
        if (b == t.size() || (a < d.size() && d[a].Key < t[b].Key)) {
            missing.append(d[a++].Text);
        } else if (a == d.size() || t[b].Key < d[a].Key) {
            added.append(t[b++].Text);
        } else {
            ++a;
            ++b;
        }
    }
    if (missing.size() == 1 && added.size() == 1)
        return QCoreApplication::translate("TLangEditorChecks", "number %1 of the template is %2 here")
            .arg(missing[0], added[0]);
    if (!missing.empty())
        return QCoreApplication::translate("TLangEditorChecks", "number %1 is missing").arg(missing[0]);
    if (!added.empty())
        return QCoreApplication::translate("TLangEditorChecks", "number %1 is not in the template")
            .arg(added[0]);
    return {};
}

// ---- urls --------------------------------------------------------------------

QStringList AddressTexts(QStringView text)
{
    QStringList texts;
    for (const TSpan &span : Addresses(text))
        texts.append(text.sliced(span.Start, span.Length).toString());
    return texts;
}

// What every URL or address holds: "@", "://" or "www.".
bool MayHoldAddress(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'@' || (u == u':' && text.sliced(i).startsWith(u"://")) ||
            ((u == u'w' || u == u'W') && text.sliced(i).startsWith(u"www.", Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

QString CheckUrls(const TLangEditorCheckSubject &s)
{
    if (!((TranslatedTraits(s) | TemplateTraits(s)) & trAddress) ||
        (!MayHoldAddress(s.Template) && !MayHoldAddress(s.Translated)))
        return {};
    const QStringList t = AddressTexts(s.Translated);
    const QStringList d = AddressTexts(s.Template);
    for (const QString &address : d) {
        if (!t.contains(address))
            return address.contains(u'@') && !address.contains(u"://")
                       ? QCoreApplication::translate("TLangEditorChecks", "address %1 is missing")
                             .arg(address)
                       : QCoreApplication::translate("TLangEditorChecks", "URL %1 is missing").arg(address);
    }
    for (const QString &address : t) {
        if (!d.contains(address))
            return address.contains(u'@') && !address.contains(u"://")
                       ? QCoreApplication::translate("TLangEditorChecks", "address %1 is not in the template")
                             .arg(address)
                       : QCoreApplication::translate("TLangEditorChecks", "URL %1 is not in the template")
                             .arg(address);
    }
    return {};
}

// ---- brackets ----------------------------------------------------------------

struct TPair {
    char16_t Open;
    char16_t Close;
    bool Nested; // false: guillemets, which Danish and German also set »reversed«
};

constexpr TPair kPairs[] = {
    {u'(', u')', true},     {u'[', u']', true},      {u'{', u'}', true},      {0xFF08, 0xFF09, true},
    {0x3010, 0x3011, true}, {0x300C, 0x300D, true},  {0x300E, 0x300F, true},  {0x300A, 0x300B, true},
    {0x3008, 0x3009, true}, {0x00AB, 0x00BB, false}, {0x2039, 0x203A, false},
};

// The first bracket of the pair that is not matched; 0 when they balance.
QChar Unbalanced(QStringView text, const TPair &pair)
{
    int depth = 0;
    int opens = 0;
    int closes = 0;
    for (const QChar c : text) {
        if (c == pair.Open) {
            ++depth;
            ++opens;
        } else if (c == pair.Close) {
            ++closes;
            if (--depth < 0 && pair.Nested)
                return pair.Close;
        }
    }
    if (opens == closes)
        return QChar();
    return opens > closes ? QChar(pair.Open) : QChar(pair.Close);
}

// Double quotes: ASCII ones, and the curly ones each language pairs in its
// own way („…“, “…”, ”…”), are balanced when they come in twos.
int DoubleQuotes(QStringView text, bool curly)
{
    int count = 0;
    for (const QChar c : text) {
        if (curly ? (c == QChar(0x201C) || c == QChar(0x201D) || c == QChar(0x201E) || c == QChar(0x201F))
                  : c == u'"')
            ++count;
    }
    return count;
}

bool IsBracketOrQuote(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == u'(' || u == u')' || u == u'[' || u == u']' || u == u'{' || u == u'}' || u == u'"';
    for (const TPair &pair : kPairs) {
        if (u == pair.Open || u == pair.Close)
            return true;
    }
    return u >= 0x201C && u <= 0x201F;
}

QString CheckBrackets(const TLangEditorCheckSubject &s)
{
    // A translation without any bracket or quote balances all of them.
    if (!(TranslatedTraits(s) & trBracket) ||
        std::none_of(s.Translated.begin(), s.Translated.end(), IsBracketOrQuote))
        return {};
    for (const TPair &pair : kPairs) {
        const QChar bad = Unbalanced(s.Translated, pair);
        if (bad.isNull() || !Unbalanced(s.Template, pair).isNull())
            continue;
        if (bad == pair.Open)
            return QCoreApplication::translate("TLangEditorChecks", "bracket '%1' is not closed").arg(bad);
        return QCoreApplication::translate("TLangEditorChecks", "bracket '%1' closes nothing").arg(bad);
    }
    for (const bool curly : {false, true}) {
        if (DoubleQuotes(s.Translated, curly) % 2 != 0 && DoubleQuotes(s.Template, curly) % 2 == 0) {
            // The curly ones count together, as the languages pair them.
            return curly ? QCoreApplication::translate("TLangEditorChecks",
                                                       "the quotation marks do not come in pairs")
                         : QCoreApplication::translate("TLangEditorChecks", "quote '\"' is not closed");
        }
    }
    return {};
}

// ---- doubled-words -----------------------------------------------------------

// The first of two equal blank-separated parts with a letter or a
// placeholder in a row ("files: files:", "{0} {0}"); empty when none.
QString DoubledPart(QStringView text)
{
    QStringView previous;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != u' ')
            ++end;
        const QStringView part = text.sliced(i, end - i);
        // Parts of different lengths never match, whatever their case.
        if (part.size() == previous.size() && part.compare(previous, Qt::CaseInsensitive) == 0 &&
            std::any_of(part.begin(), part.end(),
                        [](QChar c) { return c.isLetter() || c == u'{' || c == u'%'; }))
            return part.toString();
        previous = part;
        i = end;
    }
    return {};
}

// The first word written twice in a row ("the the", "the the."); empty when
// none.
QString DoubledWord(QStringView text)
{
    QStringView previous;
    qsizetype previousEnd = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'\\') {
            previous = {};
            i += 2;
            continue;
        }
        if (!text[i].isLetter()) {
            if (!IsBlank(text[i]))
                previous = {};
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].isLetter())
            ++end;
        const QStringView word = text.sliced(i, end - i);
        if (word.size() == previous.size() && previousEnd < i &&
            word.compare(previous, Qt::CaseInsensitive) == 0)
            return word.toString();
        previous = word;
        previousEnd = end;
        i = end;
    }
    return DoubledPart(text);
}

QString CheckDoubledWords(const TLangEditorCheckSubject &s)
{
    const QString word = DoubledWord(s.Translated);
    if (word.isEmpty())
        return {};
    if (word.compare(DoubledWord(s.Template), Qt::CaseInsensitive) == 0)
        return {};
    // Reflexive French verbs ("nous nous voyons") and the German article
    // after a relative pronoun ("die die Datei") double a word by grammar.
    static const QStringList french = {QStringLiteral("nous"), QStringLiteral("vous")};
    static const QStringList german = {QStringLiteral("die"), QStringLiteral("der"), QStringLiteral("das")};
    if ((IsLanguage(s, {u"fr"}) && french.contains(word, Qt::CaseInsensitive)) ||
        (IsLanguage(s, {u"de"}) && german.contains(word, Qt::CaseInsensitive)))
        return {};
    return QCoreApplication::translate("TLangEditorChecks", "the word '%1' is doubled").arg(word);
}

// ---- placeholders ------------------------------------------------------------

// The "{name}" and "{0}" placeholders of a value, ICU's "{count, plural, one
// {# item} other {# items}}" as its argument "count" and the placeholders of
// its messages; sorted.
class TBraceScanner {
public:
    explicit TBraceScanner(QStringView text) : m_text(text) {}

    QStringList Names()
    {
        Message(0);
        m_names.sort();
        return m_names;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    QStringView Word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_' || m_text[m_pos] == u'.'))
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    // Text up to the "}" that ends the message (not read) or the value's end.
    void Message(int depth)
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'}' && depth > 0)
                return;
            if (c == u'{' && depth < 8) {
                const qsizetype start = m_pos;
                if (!Argument(depth))
                    m_pos = start + 1; // a brace of the text
                continue;
            }
            ++m_pos;
        }
    }

    bool Argument(int depth)
    {
        ++m_pos;
        SkipBlanks();
        const QStringView name = Word();
        if (name.isEmpty())
            return false;
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == u'}') {
            ++m_pos;
            m_names.append(name.toString());
            return true;
        }
        if (m_pos >= m_text.size() || m_text[m_pos] != u',')
            return false;
        ++m_pos;
        SkipBlanks();
        const QStringView type = Word();
        SkipBlanks();
        if (type == u"plural" || type == u"select" || type == u"selectordinal") {
            if (m_pos >= m_text.size() || m_text[m_pos] != u',')
                return false;
            ++m_pos;
            // Selectors ("one", "=0", "offset:1") and their messages.
            for (;;) {
                SkipBlanks();
                if (m_pos >= m_text.size())
                    return false;
                if (m_text[m_pos] == u'}') {
                    ++m_pos;
                    break;
                }
                if (m_text[m_pos] == u'{') {
                    ++m_pos;
                    Message(depth + 1);
                    if (m_pos >= m_text.size())
                        return false;
                    ++m_pos;
                    continue;
                }
                while (m_pos < m_text.size() && !m_text[m_pos].isSpace() && m_text[m_pos] != u'{' &&
                       m_text[m_pos] != u'}')
                    ++m_pos;
            }
        } else {
            // "{n, number}", "{d, date, short}": up to its brace.
            const qsizetype end = m_text.indexOf(u'}', m_pos);
            if (end < 0)
                return false;
            m_pos = end + 1;
        }
        m_names.append(name.toString());
        return true;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QStringList m_names;
};

QString CheckPlaceholders(const TLangEditorCheckSubject &s)
{
    if (!((TranslatedTraits(s) | TemplateTraits(s)) & trBrace))
        return {};
    QStringList t = TBraceScanner(s.Translated).Names();
    const QStringList d = TBraceScanner(s.Template).Names();
    t.removeDuplicates();
    for (const QString &name : d) {
        if (!t.contains(name))
            return QCoreApplication::translate("TLangEditorChecks", "placeholder {%1} is missing").arg(name);
    }
    for (const QString &name : std::as_const(t)) {
        if (!d.contains(name))
            return QCoreApplication::translate("TLangEditorChecks", "placeholder {%1} is not in the template")
                .arg(name);
    }
    return {};
}

// ---- xml-tags ----------------------------------------------------------------

// Tags of a desktop value; an Android value's markup decides its state.
QString CheckTags(const TLangEditorCheckSubject &s)
{
    if (s.Android || !(TemplateTraits(s) & trTag))
        return {};
    // Only a template whose own tags nest tells what the translation needs:
    // "<none>" in a desktop text is a word in angle brackets.
    if (!TAndroidResourceChecks::CompareMarkup(s.Template, s.Template).IsOk())
        return {};
    if (TAndroidResourceChecks::CompareMarkup(QStringView(), s.Template).IsOk())
        return {}; // no tag at all
    return TAndroidResourceChecks::CompareMarkup(s.Translated, s.Template).Message();
}

// ---- accelerators ------------------------------------------------------------

// The "&" accelerators of a desktop value: "&" before a letter or digit; "&&"
// is a literal "&".
QStringList Accelerators(QStringView text)
{
    QStringList found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
        } else if (text[i + 1].isLetterOrNumber()) {
            found.append(text.sliced(i, 2).toString());
        }
    }
    return found;
}

QString CheckAccelerators(const TLangEditorCheckSubject &s)
{
    if (s.Android || !(TemplateTraits(s) & trAmpersand))
        return {};
    const QStringList d = Accelerators(s.Template);
    if (d.isEmpty())
        return {};
    const QStringList t = Accelerators(s.Translated);
    if (t.isEmpty())
        return QCoreApplication::translate("TLangEditorChecks",
                                           "has no accelerator where the template has '%1'")
            .arg(d.first());
    if (t.size() != d.size())
        return QCoreApplication::translate("TLangEditorChecks",
                                           "has %1 accelerators where the template has %2")
            .arg(t.size())
            .arg(d.size());
    return {};
}

// ---- translatable-false, spelling --------------------------------------------

QString CheckTranslatable(const TLangEditorCheckSubject &s)
{
    if (!s.Untranslatable)
        return {};
    return QCoreApplication::translate("TLangEditorChecks",
                                       "is translated, though the template marks it translatable=\"false\"");
}

// The dictionary's verdicts on the words seen so far. A file repeats its
// words, so each is looked up once; the words are kept one after another in
// one buffer and found by a hash of their characters, which costs less per
// word than a string of its own in a QHash (a check of 200,000 entries
// passes about a million words here).
class TSpellVerdicts {
public:
    void Clear()
    {
        m_slots.assign(1024, {});
        m_chars.clear();
        m_count = 0;
    }

    // The verdict on `word`, asking `lookUp` only for a word not seen yet.
    template <class TLookUp> bool Of(QStringView word, TLookUp &&lookUp)
    {
        if (m_slots.empty())
            Clear();
        quint64 h = 0xcbf29ce484222325ull;
        for (const QChar c : word)
            h = (h ^ c.unicode()) * 0x100000001b3ull;
        const auto hash = quint32(h ^ (h >> 32));
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            TSlot &slot = m_slots[i];
            if (slot.Verdict == 0) {
                const bool correct = lookUp();
                slot = {hash, quint32(m_chars.size()), quint32(word.size()), quint8(correct ? 2 : 1)};
                m_chars.append(reinterpret_cast<const char16_t *>(word.data()), size_t(word.size()));
                if (++m_count * 2 > m_slots.size())
                    Grow();
                return correct;
            }
            if (slot.Hash == hash && slot.Length == quint32(word.size()) &&
                std::equal(word.begin(), word.end(), m_chars.data() + slot.Offset))
                return slot.Verdict == 2;
        }
    }

private:
    struct TSlot {
        quint32 Hash = 0;
        quint32 Offset = 0; // of the word in m_chars
        quint32 Length = 0;
        quint8 Verdict = 0; // 0 free, 1 not in the dictionary, 2 in it
    };

    void Grow()
    {
        std::vector<TSlot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const TSlot &slot : old) {
            if (slot.Verdict == 0)
                continue;
            size_t i = slot.Hash & mask;
            while (m_slots[i].Verdict != 0)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<TSlot> m_slots;
    std::u16string m_chars;
    size_t m_count = 0;
};

QString CheckSpelling(const TLangEditorCheckSubject &s)
{
    if (!s.Speller)
        return {};
    static thread_local const TLangEditorSpeller *cachedFor = nullptr;
    static thread_local QString cachedDictionary;
    static thread_local TSpellVerdicts known;
    if (cachedFor != s.Speller || cachedDictionary != s.Speller->DictionaryName()) {
        known.Clear();
        cachedFor = s.Speller;
        cachedDictionary = s.Speller->DictionaryName();
    }
    TLangEditorSpellWordList words;
    LangEditorSpellWordsInto(s.Translated, words);
    for (const TLangEditorSpellSpan &span : words) {
        const QStringView word = s.Translated.mid(span.Start, span.Length);
        // A name the template uses (the product's, a file type) is no slip.
        if (known.Of(word, [&] { return s.Speller->IsCorrect(word.toString()); }) ||
            s.Template.contains(word))
            continue;
        return QCoreApplication::translate("TLangEditorChecks", "'%1' is not in the %2 dictionary")
            .arg(word, cachedDictionary);
    }
    return {};
}

// ---- The registry ------------------------------------------------------------

std::vector<TLangEditorCheck> BuiltInChecks()
{
    auto check = [](const char *id, const char *description, bool on,
                    QString (*run)(const TLangEditorCheckSubject &)) {
        return TLangEditorCheck{QString::fromLatin1(id), QString::fromLatin1(description), on, run};
    };
    return {
        check("translatable-false", "A text the template marks translatable=\"false\" is translated", true,
              CheckTranslatable),
        check("whitespace", "Leading or trailing white space differs from the template", true,
              CheckWhitespace),
        check("double-space", "The translation holds a double space the template does not", true,
              CheckDoubleSpace),
        check("line-breaks", "The line breaks differ in number or at the start or end", true,
              CheckLineBreaks),
        check("end-punctuation", "The punctuation at the end differs from the template's", true,
              CheckEndPunctuation),
        check("unchanged", "The translation is the template's text unchanged", true, CheckUnchanged),
        check("numbers", "A number of the template is missing or changed", true, CheckNumbers),
        check("urls", "A URL or e-mail address of the template is missing or changed", true, CheckUrls),
        check("brackets", "Brackets or quotation marks do not balance", true, CheckBrackets),
        check("doubled-words", "A word is written twice in a row", true, CheckDoubledWords),
        check("placeholders", "A {name} or {0} placeholder differs from the template", true,
              CheckPlaceholders),
        check("xml-tags", "The XML or HTML tags of a desktop text differ from the template", true, CheckTags),
        check("accelerators", "The '&' accelerator of the template is missing or doubled", true,
              CheckAccelerators),
        // The dictionary knows few of a product's names and reads slowly: a
        // project asks for it.
        check("spelling", "A word is not in the dictionary of the language", false, CheckSpelling),
    };
}

struct TRegistry {
    std::mutex Lock;
    std::vector<TLangEditorCheck> Checks = BuiltInChecks();
};

TRegistry &Registry()
{
    static TRegistry registry;
    return registry;
}

const QString kAll = QStringLiteral("all");

} // namespace

TLangEditorCheckSelection::TLangEditorCheckSelection()
{
    for (const TLangEditorCheck &check : TLangEditorChecks::All()) {
        if (check.OnByDefault)
            m_on.insert(check.Id);
    }
}

void TLangEditorCheckSelection::SetOnly(const QStringList &ids)
{
    m_runningOf = size_t(-1);
    m_on.clear();
    Enable(ids);
}

void TLangEditorCheckSelection::Enable(const QStringList &ids)
{
    m_runningOf = size_t(-1);
    for (const QString &id : ids) {
        if (id == kAll) {
            for (const TLangEditorCheck &check : TLangEditorChecks::All())
                m_on.insert(check.Id);
        } else {
            m_on.insert(id);
        }
    }
}

void TLangEditorCheckSelection::Disable(const QStringList &ids)
{
    m_runningOf = size_t(-1);
    for (const QString &id : ids) {
        if (id == kAll)
            m_on.clear();
        else
            m_on.erase(id);
    }
}

bool TLangEditorCheckSelection::IsOn(const QString &id) const
{
    return m_on.count(id) != 0;
}

const std::vector<const TLangEditorCheck *> &TLangEditorCheckSelection::Running() const
{
    const std::vector<TLangEditorCheck> &all = TLangEditorChecks::All();
    if (m_runningOf != all.size()) {
        m_running.clear();
        for (const TLangEditorCheck &check : all) {
            if (IsOn(check.Id))
                m_running.push_back(&check);
        }
        m_runningOf = all.size();
    }
    return m_running;
}

QStringList TLangEditorCheckSelection::Unknown(const QStringList &ids)
{
    QStringList unknown;
    for (const QString &id : ids) {
        if (id != kAll && !TLangEditorChecks::Find(id))
            unknown.append(id);
    }
    return unknown;
}

const std::vector<TLangEditorCheck> &TLangEditorChecks::All()
{
    return Registry().Checks;
}

const TLangEditorCheck *TLangEditorChecks::Find(QStringView id)
{
    for (const TLangEditorCheck &check : All()) {
        if (check.Id == id)
            return &check;
    }
    return nullptr;
}

bool TLangEditorChecks::Register(TLangEditorCheck check)
{
    TRegistry &registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    if (check.Id.isEmpty() || check.Id == kAll || !check.Run || Find(check.Id))
        return false;
    registry.Checks.push_back(std::move(check));
    return true;
}

std::vector<TLangEditorCheckFinding> TLangEditorChecks::Run(const TLangEditorCheckSubject &subject,
                                                            const TLangEditorCheckSelection &selection,
                                                            const QStringList &ignored)
{
    std::vector<TLangEditorCheckFinding> findings;
    if (subject.Translated.isEmpty() || subject.Template.isEmpty() || selection.Running().empty() ||
        (!ignored.isEmpty() && ignored.contains(kAll)))
        return findings;
    TLangEditorCheckSubject read = subject;
    read.TranslatedTraits = TraitsOf(subject.Translated);
    read.TemplateTraits = TraitsOf(subject.Template);
    for (const TLangEditorCheck *check : selection.Running()) {
        if (!ignored.isEmpty() && ignored.contains(check->Id))
            continue;
        QString message = check->Run(read);
        if (!message.isEmpty())
            findings.push_back({check->Id, std::move(message)});
    }
    return findings;
}

QString TLangEditorChecks::ExplainState(int state, QStringView translated, QStringView templateValue,
                                        bool android)
{
    if (android && state == vsMacrosDiffer) {
        const TJavaFormatCheck format = TAndroidResourceChecks::CompareJavaFormat(translated, templateValue);
        if (!format.IsOk())
            return format.Message();
        const TAndroidMarkupCheck markup = TAndroidResourceChecks::CompareMarkup(translated, templateValue);
        if (!markup.IsOk())
            return markup.Message();
        const QStringList entities =
            TAndroidResourceChecks::MissingEntityReferences(translated, templateValue);
        if (!entities.isEmpty())
            return QCoreApplication::translate("TLangEditorChecks", "entity &%1; is missing")
                .arg(entities.first());
    }
    return TLangEditorTableHelper::ErrorText(state);
}

QStringList TLangEditorChecks::ParseIds(QStringView list)
{
    QStringList ids;
    for (const QStringView part : list.tokenize(u',')) {
        for (const QStringView word : part.tokenize(u' ', Qt::SkipEmptyParts)) {
            const QString id = word.trimmed().toString().toLower();
            if (!id.isEmpty() && !ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

QString TLangEditorChecks::DocumentLanguage(TBRKIniFile &localization)
{
    const int langId = localization.ReadInteger(QStringLiteral("File"), QStringLiteral("LangId"), 0);
    TBRKLocaleInfo info;
    if (langId > 0 && BRKFindLocale(quint32(langId), &info))
        return info.Name;
    return TAndroidResourceChecks::AndroidFolderLocale(AndroidResources::FolderOf(localization));
}
