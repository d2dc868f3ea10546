// Checks of Android string resources: Java format arguments, inline markup and
// the plural categories of a language.
#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorXml.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

namespace {

// ---- Java format specifiers ------------------------------------------------

enum TFormatFlag : unsigned {
    // Each flag has its own bit, so a specifier's flags add up in one unsigned, a repeated flag
    // shows as a bit already set, and a conversion's forbidden flags can be tested with a single
    // mask.
    ffLeft = 1,       // '-'
    ffAlternate = 2,  // '#'
    ffPlus = 4,       // '+'
    ffSpace = 8,      // ' '
    ffZero = 16,      // '0'
    ffGroup = 32,     // ','
    ffParen = 64,     // '('
    ffPrevious = 128, // '<'
};

// Gives 0 for a character that is no flag, which is how the flag loop in ParseJavaFormat knows
// where to stop. The digit 0 counts as a flag here, so in "%05d" it is taken before the width 5 is
// read.
unsigned FlagOf(QChar c)
{
    switch (c.unicode()) {
    case u'-':
        return ffLeft;
    case u'#':
        return ffAlternate;
    case u'+':
        return ffPlus;
    case u' ':
        return ffSpace;
    case u'0':
        return ffZero;
    case u',':
        return ffGroup;
    case u'(':
        return ffParen;
    case u'<':
        return ffPrevious;
    default:
        return 0;
    }
}

// Only the ASCII digits count. QChar::isDigit would also accept the digits of other scripts, whose
// codes would give wrong values in ReadNumber's subtraction of '0'.
bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The fields that may follow "%t": Java's date and time conversions.
bool IsDateTimeField(QChar c)
{
    static const QStringView fields = u"HIklMSLNpzZsQBbhAaCYyjmdeRTrDFc";
    return fields.contains(c);
}

// Reads the digits at pos (advancing it); -1 when there are none. Large
// numbers are capped, they only need to stay numbers.
int ReadNumber(QStringView text, qsizetype &pos)
{
    if (pos >= text.size() || !IsAsciiDigit(text[pos])) {
        return -1;
    }
    int number = 0;
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
        // The cap is applied at each digit, so the product never exceeds 10000009 and cannot
        // overflow an int, however long the run of digits. The loop still consumes the whole run.
        number = qMin(number * 10 + (text[pos].unicode() - u'0'), 1000000);
        ++pos;
    }
    return number;
}

// The checks Java's formatter makes of flags, width and precision against the
// conversion, whatever the arguments turn out to be (with int for %o and %x).
bool FlagsFitConversion(char16_t conversion, unsigned flags, int width, int precision)
{
    // ReadNumber gives -1 for an absent number, so a width or precision of 0 that was written out
    // counts as present.
    const bool hasWidth = width >= 0;
    const bool hasPrecision = precision >= 0;
    auto none = [flags](unsigned bad) { return (flags & bad) == 0; };
    switch (conversion) {
    case u'%':
        // "%%" may have a width and, with a width, the "-" flag: "%-5%" passes and "%-%" does not.
        // The flag "<" is still in the mask here, so "%<%" is refused, as "%<n" is below.
        return !hasPrecision && (flags & ~ffLeft) == 0 && (hasWidth || none(ffLeft));
    case u'n':
        return !hasPrecision && !hasWidth && flags == 0;
    default:
        break;
    }
    // From here on every conversion formats an argument, and "<" only says which one. It is
    // dropped so that the masks below need not allow for it.
    flags &= ~ffPrevious;
    if ((flags & ffLeft) && !hasWidth) {
        return false;
    }
    switch (conversion) {
    case u'b':
    case u'h':
        return none(ffAlternate | ffPlus | ffSpace | ffZero | ffGroup | ffParen);
    // The precision is not looked at for b, h and s, where it limits the length of the output, so
    // "%.3s" passes.
    case u's':
        return none(ffPlus | ffSpace | ffZero | ffGroup | ffParen);
    case u'c':
    case u't':
        return !hasPrecision && none(ffAlternate | ffPlus | ffSpace | ffZero | ffGroup | ffParen);
    default:
        break;
    }
    // Numbers.
    if (((flags & ffZero) && !hasWidth) || ((flags & ffPlus) && (flags & ffSpace)) ||
        ((flags & ffLeft) && (flags & ffZero))) {
        // Reached by "%0d" (zero padding without a width), "%+ d" (two rules for the sign) and
        // "%-05d" (padding on both sides). The checks above have already returned for the
        // conversions that are not numeric.
        return false;
    }
    switch (conversion) {
    case u'd':
        return !hasPrecision && none(ffAlternate);
    case u'o':
    case u'x':
        // The int rules for o and x print the bits without a sign, which leaves nothing for "+",
        // space and "(" to act on. "#" stays allowed for the prefix.
        return !hasPrecision && none(ffGroup | ffPlus | ffSpace | ffParen);
    case u'e':
        return none(ffGroup);
    case u'g':
        return none(ffAlternate);
    case u'a':
        return none(ffGroup | ffParen);
    case u'f':
        return true;
    default:
        return false;
    }
}

// The conversion letter in lower case when Java knows it in the case given.
char16_t KnownConversion(QChar c)
{
    // The two lists differ on purpose: d, o, f, n and % have no upper-case form, so "%D" is
    // unknown while "%X" is returned as 'x'. Folding the case here makes "%S" and "%s" equal in
    // every later comparison.
    static const QStringView lower = u"bhscdoxefgatn%";
    static const QStringView upper = u"BHSCXEGAT";
    if (lower.contains(c)) {
        return c.unicode();
    }
    if (upper.contains(c)) {
        return c.toLower().unicode();
    }
    return 0;
}

// ---- Markup ----------------------------------------------------------------

bool IsNameStart(QChar c)
{
    // A "<" followed by anything else is left as text, so "a < b" and "<3" open no tag.
    return c.isLetter() || c == u'_' || c == u':';
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

// A start tag waiting on the stack of open elements in ScanMarkup, or a self-closing one about to
// be recorded.
struct TMarkupTag {
    QString Name;
    std::map<QString, QString> Attributes; // sorted, so their order does not count
    // Where the element's content begins in the scanned text, just after the ">". A placeholder
    // without an id is named by the text from here to its end tag.
    qsizetype ContentStart = 0;
};

struct TMarkupScan {
    // A set, so how often an item occurs and where it stands are lost, and two values compare
    // equal when they use the same items.
    std::set<QString> Items; // placeholders and tags, as shown to the translator
    // The first problem met, already worded for the translator; empty when the tags nest.
    QString Malformed;
};

// Each attribute is written with a leading space, so the result can follow the element's name
// directly. The map's order makes annotations with the same attributes in another order give the
// same string.
QString Quoted(const std::map<QString, QString> &attributes)
{
    QString text;
    for (const auto &[name, value] : attributes) {
        text += u' ' + name + QLatin1String("=\"") + value + u'"';
    }
    return text;
}

// Reads the attributes of a start tag from pos up to its ">" or "/>", leaving
// pos after it. False when the tag does not end.
bool ReadAttributes(QStringView text, qsizetype &pos, TMarkupTag &tag, bool &selfClosing)
{
    const qsizetype length = text.size();
    while (pos < length) {
        const QChar c = text[pos];
        if (c == u'>') {
            ++pos;
            selfClosing = false;
            return true;
        }
        if (c == u'/' && pos + 1 < length && text[pos + 1] == u'>') {
            pos += 2;
            selfClosing = true;
            return true;
        }
        // Spaces between attributes and stray characters are stepped over one by one. This also
        // guarantees progress, since the name loop below would not move on such a character.
        if (!IsNameStart(c)) {
            ++pos;
            continue;
        }
        const qsizetype nameStart = pos;
        while (pos < length && IsNameChar(text[pos])) {
            ++pos;
        }
        const QString name = text.sliced(nameStart, pos - nameStart).toString();
        while (pos < length && text[pos].isSpace()) {
            ++pos;
        }
        // An attribute without a quoted value is still recorded, with an empty one.
        QString value;
        if (pos < length && text[pos] == u'=') {
            ++pos;
            while (pos < length && text[pos].isSpace()) {
                ++pos;
            }
            if (pos < length && (text[pos] == u'"' || text[pos] == u'\'')) {
                const QChar quote = text[pos];
                // Jumping to the matching quote keeps a ">" or "/>" inside a value from ending the
                // tag, as in title="a > b". Without a closing quote the tag has no end that can be
                // trusted, so the read fails.
                const qsizetype end = text.indexOf(quote, pos + 1);
                if (end < 0) {
                    return false;
                }
                value = text.sliced(pos + 1, end - pos - 1).toString();
                pos = end + 1;
            }
        }
        tag.Attributes[name] = value;
    }
    return false;
}

// With an id the content does not count, so the example text inside may be translated. Without one
// the trimmed content is the only identity: "<xliff:g> %d </xliff:g>" and "<xliff:g>%d</xliff:g>"
// give the same item.
QString PlaceholderItem(const TMarkupTag &tag, QStringView content)
{
    const auto id = tag.Attributes.find(QStringLiteral("id"));
    if (id != tag.Attributes.end()) {
        return QLatin1String("<xliff:g id=\"") + id->second + QLatin1String("\">");
    }
    return QLatin1String("<xliff:g>") + content.trimmed().toString() + QLatin1String("</xliff:g>");
}

// Only an annotation keeps its attributes. For "<a href=...>" the item is just "<a>", so a
// localized link does not count as a difference.
QString TagItem(const TMarkupTag &tag)
{
    if (tag.Name == u"annotation") {
        return QLatin1String("<annotation") + Quoted(tag.Attributes) + u'>';
    }
    return u'<' + tag.Name + u'>';
}

// Markup written as text ("&lt;b>bold&lt;/b>"): what a CDATA section holds,
// and what the file escapes, reads so in the editor's value, and apps hand
// such text to the HTML parser, which makes tags of it. Each "&lt;" that
// starts a tag ending in ">" before the next "<" becomes that tag; "&lt;b&gt;"
// is what the translator writes for text that only looks like a tag.
QString UnescapedTags(QStringView text)
{
    static const QStringView lt = u"&lt;";
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(lt, pos);
        if (at < 0) {
            result += text.sliced(pos);
            break;
        }
        result += text.sliced(pos, at - pos);
        // Steps over the "/" of an end tag only to test the name. The copy further down starts
        // right after "&lt;", so the slash is kept.
        qsizetype name = at + lt.size();
        if (name < text.size() && text[name] == u'/')
            ++name;
        qsizetype end = -1;
        if (name < text.size() && IsNameStart(text[name])) {
            // The search for ">" gives up at a real "<" or at the next "&lt;". In
            // "&lt;b&gt;bold&lt;/b>" the first "&lt;" therefore does not borrow the ">" of the end
            // tag and stays text.
            for (qsizetype i = name; i < text.size() && text[i] != u'<' && end < 0; ++i) {
                if (text[i] == u'>')
                    end = i;
                else if (text[i] == u'&' && text.sliced(i).startsWith(lt))
                    break;
            }
        }
        if (end < 0) {
            // Not a tag: the entity is copied unchanged and the search resumes right after it, so
            // a later "&lt;" gets its own test.
            result += lt;
            pos = at + lt.size();
            continue;
        }
        result += u'<';
        // Copies what follows the entity up to and including ">". For "&lt;b>" at 0, end is 5 and
        // the length 5 + 1 - 0 - 4 = 2, which is "b>".
        result += text.sliced(at + lt.size(), end + 1 - at - lt.size());
        pos = end + 1;
    }
    return result;
}

TMarkupScan ScanMarkup(QStringView text);

// The entry point for comparing values. The unescaped copy is a temporary that lives until
// ScanMarkup returns, which is long enough because the scan result holds strings of its own and no
// views into the text.
TMarkupScan ScanMarkupOf(QStringView text)
{
    if (!text.contains(u"&lt;"))
        return ScanMarkup(text);
    return ScanMarkup(UnescapedTags(text));
}

// Walks from one "<" to the next with a stack of open elements. An element becomes an item when it
// is closed, since a placeholder without an id needs its content for its name. Problems are noted
// without stopping at once where the scan can go on, so a template with bad nesting still yields
// items.
TMarkupScan ScanMarkup(QStringView text)
{
    static const QString placeholder = QStringLiteral("xliff:g");
    TMarkupScan scan;
    QList<TMarkupTag> open;
    // Keeps the first problem only. Later ones often follow from it: after a wrong end tag the
    // element it should have closed is also found open at the end.
    auto note = [&scan](const QString &problem) {
        if (scan.Malformed.isEmpty()) {
            scan.Malformed = problem;
        }
    };
    auto close = [&](const TMarkupTag &tag, qsizetype contentEnd) {
        scan.Items.insert(
            tag.Name == placeholder
                ? PlaceholderItem(tag, text.sliced(tag.ContentStart, contentEnd - tag.ContentStart))
                : TagItem(tag));
    };
    const qsizetype length = text.size();
    qsizetype pos = 0;
    while (pos < length) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0) {
            break;
        }
        const QStringView rest = text.sliced(lt);
        // Moves past the next terminator, or to the end of the text when there is none. The search
        // starts "from" characters after the "<", so that the opening marker's own characters
        // cannot serve as the terminator: the "--" of "<!-->" does not close that comment.
        auto skipTo = [&](QStringView end, qsizetype from) {
            const qsizetype at = text.indexOf(end, lt + from);
            pos = at < 0 ? length : at + end.size();
        };
        if (rest.startsWith(u"<!--")) {
            skipTo(u"-->", 4);
        } else if (rest.startsWith(u"<![CDATA[")) {
            pos = lt + 9; // the content is read like the rest
        } else if (rest.startsWith(u"<?")) {
            skipTo(u"?>", 2);
        } else if (rest.size() > 2 && rest[1] == u'/' && IsNameStart(rest[2])) {
            // An offset into rest, not into text; it starts at 2, behind "</".
            qsizetype end = 2;
            while (end < rest.size() && IsNameChar(rest[end])) {
                ++end;
            }
            const QString name = rest.sliced(2, end - 2).toString();
            // Anything between the name and the ">" is ignored, so "</b >" closes a "<b>".
            const qsizetype gt = text.indexOf(u'>', lt + end);
            pos = gt < 0 ? length : gt + 1;
            if (gt < 0) {
                note(QCoreApplication::translate("TAndroidResourceChecks", "tag %1 does not end")
                         .arg(QLatin1String("</") + name + u'>'));
            } else if (open.isEmpty()) {
                note(QCoreApplication::translate("TAndroidResourceChecks", "tag %1 closes nothing")
                         .arg(QLatin1String("</") + name + u'>'));
            } else if (open.last().Name != name) {
                // The stack is left as it is, so the open element can still be closed by its own
                // end tag later: in "<b></i></b>" the "</i>" is reported and the "</b>" still
                // records "<b>".
                note(QCoreApplication::translate("TAndroidResourceChecks", "tag %1 closes %2")
                         .arg(QLatin1String("</") + name + u'>', u'<' + open.last().Name + u'>'));
            } else {
                // The content ends at the "<" of this end tag.
                close(open.takeLast(), lt);
            }
        } else if (rest.size() > 1 && IsNameStart(rest[1])) {
            TMarkupTag tag;
            pos = lt + 1;
            while (pos < length && IsNameChar(text[pos])) {
                ++pos;
            }
            tag.Name = text.sliced(lt + 1, pos - lt - 1).toString();
            bool selfClosing = false;
            if (!ReadAttributes(text, pos, tag, selfClosing)) {
                note(QCoreApplication::translate("TAndroidResourceChecks", "tag %1 does not end")
                         .arg(u'<' + tag.Name));
                // An unended start tag takes the rest of the text with it, so there is nothing
                // more to scan. It is not pushed on the stack and gives no item.
                pos = length;
                break;
            }
            tag.ContentStart = pos;
            if (selfClosing) {
                // The content is empty, since pos is also ContentStart; a self-closing placeholder
                // without an id becomes "<xliff:g></xliff:g>".
                close(tag, pos);
            } else {
                open.append(tag);
            }
        } else if (rest.startsWith(u"]]>")) {
            pos = lt + 3;
        } else {
            pos = lt + 1; // a "<" of the text
        }
    }
    if (!open.isEmpty()) {
        // Names the innermost open element. All of them are then closed at the end of the text, so
        // their items are still in the set when the value is a template.
        note(QCoreApplication::translate("TAndroidResourceChecks", "tag %1 is not closed")
                 .arg(u'<' + open.last().Name + u'>'));
        while (!open.isEmpty()) {
            close(open.takeLast(), length);
        }
    }
    return scan;
}

// ---- Plural categories -----------------------------------------------------

icu::Locale IcuLocale(const QString &name)
{
    // Kept in a variable because ICU is given a bare pointer into it.
    const QByteArray utf8 = name.toUtf8();
    // A hyphen marks a BCP 47 tag such as "sr-Latn"; a name without one, such as "pt_BR" or "ru",
    // goes to ICU as its own form of id.
    if (name.contains(u'-')) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(utf8.constData(), status);
        return U_SUCCESS(status) ? locale : icu::Locale();
    }
    return icu::Locale(utf8.constData());
}

// The languages ICU holds plural rules of (every other falls back to the
// root rules, "other" only, which would tell nothing about the language).
const QSet<QString> &LanguagesWithPluralRules()
{
    // Built on the first call and kept for the life of the process. If ICU cannot list its locales
    // the set stays empty, and then no language is given plural rules.
    static const QSet<QString> languages = [] {
        QSet<QString> result;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> ids(icu::PluralRules::getAvailableLocales(status));
        if (U_FAILURE(status) || !ids) {
            return result;
        }
        while (const char *id = ids->next(nullptr, status)) {
            if (U_FAILURE(status)) {
                break;
            }
            // Only the language is kept, so one entry such as "pt" answers for every region and
            // script.
            result.insert(QString::fromLatin1(icu::Locale(id).getLanguage()));
        }
        return result;
    }();
    return languages;
}

} // namespace

// ---- Format arguments ------------------------------------------------------

TJavaFormatParse TAndroidResourceChecks::ParseJavaFormat(QStringView value)
{
    TJavaFormatParse result;
    const qsizetype length = value.size();
    int ordinary = 0; // the last argument taken in order
    int last = 0;     // the argument of the specifier before, for "<"
    qsizetype pos = 0;
    while ((pos = value.indexOf(u'%', pos)) >= 0) {
        const qsizetype start = pos++;
        // Expects pos on the last character that belongs to the faulty specifier and reports the
        // text from the "%" up to it. Exits that have already moved past that character step back
        // first. The specifiers read before it stay in the result.
        auto invalid = [&]() {
            result.Invalid = value.sliced(start, qMin(pos + 1, length) - start).toString();
            result.InvalidPosition = start;
            return result;
        };
        // "n$" picks the argument; digits without "$" are flags and width.
        int index = -1;
        // A trial position. The digits may turn out to be a zero flag and a width, as in "%05d",
        // and are then read again from pos, which moves only once a "$" confirms an index.
        qsizetype scan = pos;
        const int number = ReadNumber(value, scan);
        if (number >= 0 && scan < length && value[scan] == u'$') {
            if (number == 0) {
                // Indexes count from 1. Moving pos to the "$" makes the reported text "%0$".
                pos = scan;
                return invalid();
            }
            index = number;
            pos = scan + 1;
        }
        unsigned flags = 0;
        while (pos < length && FlagOf(value[pos]) != 0) {
            const unsigned flag = FlagOf(value[pos]);
            // Java refuses a repeated flag; "%--5d" is reported as "%--".
            if (flags & flag) {
                return invalid();
            }
            flags |= flag;
            ++pos;
        }
        // In "% 1$s" the space is read as a flag and the 1 as a width, which leaves "$" as the
        // conversion, and the specifier is reported as "% 1$".
        const int width = ReadNumber(value, pos);
        int precision = -1;
        if (pos < length && value[pos] == u'.') {
            ++pos;
            precision = ReadNumber(value, pos);
            if (precision < 0) {
                return invalid();
            }
        }
        if (pos >= length) {
            --pos;
            return invalid();
        }
        const char16_t conversion = KnownConversion(value[pos]);
        if (conversion == 0) {
            return invalid();
        }
        if (conversion == u't') {
            if (pos + 1 >= length || !IsDateTimeField(value[pos + 1])) {
                return invalid();
            }
            // Moves to the field letter, so that pos is on the specifier's last character for
            // dates too. The checks below and the step past the end then work alike for all
            // conversions.
            ++pos;
        }
        if (!FlagsFitConversion(conversion, flags, width, precision)) {
            return invalid();
        }
        ++pos;
        TJavaFormatSpecifier specifier;
        specifier.Position = start;
        specifier.Text = value.sliced(start, pos - start).toString();
        specifier.Conversion = QChar(conversion);
        if (conversion != u'%' && conversion != u'n') {
            // The flag "<" wins over an index given in the same specifier. It needs an argument
            // used before it, and last is 0 until there is one.
            if (flags & ffPrevious) {
                if (last == 0) {
                    --pos;
                    return invalid();
                }
                index = last;
            } else if (index < 0) {
                index = ++ordinary;
            }
            // An indexed specifier changes last but not ordinary. In "%2$s %s %<s %s" the
            // arguments are 2, 1, 1 and 2: the plain ones count 1 and 2 on their own, and "<"
            // repeats the 1 before it.
            specifier.Argument = last = index;
        }
        result.Specifiers.append(specifier);
    }
    return result;
}

namespace {

// How one argument is used in a value: the set of its conversions, and the first specifier that
// names it, for messages.
struct TArgumentUse {
    QSet<QChar> Conversions;
    QString FirstText;
};

// The map is sorted by argument number, which CompareJavaFormat relies on to walk two of them side
// by side.
std::map<int, TArgumentUse> ArgumentUses(const TJavaFormatParse &parse)
{
    std::map<int, TArgumentUse> uses;
    for (const TJavaFormatSpecifier &specifier : parse.Specifiers) {
        // "%%" and "%n" have argument 0 and take no part.
        if (specifier.Argument == 0) {
            continue;
        }
        TArgumentUse &use = uses[specifier.Argument];
        if (use.FirstText.isEmpty()) {
            use.FirstText = specifier.Text;
        }
        use.Conversions.insert(specifier.Conversion);
    }
    return uses;
}

// The first specifier of an argument whose conversion the other side lacks.
QString FirstOtherSpecifier(const TJavaFormatParse &parse, int argument, const QSet<QChar> &others)
{
    for (const TJavaFormatSpecifier &specifier : parse.Specifiers) {
        if (specifier.Argument == argument && !others.contains(specifier.Conversion)) {
            return specifier.Text;
        }
    }
    return {};
}

} // namespace

// Reports one difference at most, the one with the lowest argument number, once the translation
// has parsed.
TJavaFormatCheck TAndroidResourceChecks::CompareJavaFormat(QStringView translated, QStringView templateValue)
{
    TJavaFormatCheck check;
    const TJavaFormatParse expected = ParseJavaFormat(templateValue);
    if (!expected.IsValid() || expected.Specifiers.isEmpty()) {
        return check;
    }
    const TJavaFormatParse found = ParseJavaFormat(translated);
    if (!found.IsValid()) {
        check.Issue = TJavaFormatIssue::InvalidSpecifier;
        check.Found = found.Invalid;
        return check;
    }
    const auto expectedUses = ArgumentUses(expected);
    const auto foundUses = ArgumentUses(found);
    auto e = expectedUses.begin();
    auto f = foundUses.begin();
    // A merge of two sorted maps: equal keys advance both, otherwise the smaller key is the one
    // that the other side lacks. For "%1$s %2$d" against a translation with "%1$s" alone, argument
    // 1 matches, f is then at its end and argument 2 is missing.
    while (e != expectedUses.end() || f != foundUses.end()) {
        // When f is at its end the loop condition guarantees that e is not, so e can be read in
        // the branch. The order of the tests matters, as neither iterator may be dereferenced at
        // its end.
        if (f == foundUses.end() || (e != expectedUses.end() && e->first < f->first)) {
            check.Issue = TJavaFormatIssue::MissingArgument;
            check.Argument = e->first;
            check.Expected = e->second.FirstText;
            return check;
        }
        if (e == expectedUses.end() || f->first < e->first) {
            check.Issue = TJavaFormatIssue::AddedArgument;
            check.Argument = f->first;
            check.Found = f->second.FirstText;
            return check;
        }
        if (e->second.Conversions != f->second.Conversions) {
            check.Issue = TJavaFormatIssue::OtherConversion;
            check.Argument = e->first;
            check.Expected = FirstOtherSpecifier(expected, e->first, f->second.Conversions);
            check.Found = FirstOtherSpecifier(found, e->first, e->second.Conversions);
            // One side's conversions can be a subset of the other's, and then it has no differing
            // specifier to show. With "%1$s %1$d" in the template and "%1$s" in the translation,
            // Expected is "%1$d" and Found falls back to "%1$s".
            if (check.Expected.isEmpty()) {
                check.Expected = e->second.FirstText;
            }
            if (check.Found.isEmpty()) {
                check.Found = f->second.FirstText;
            }
            return check;
        }
        ++e;
        ++f;
    }
    return check;
}

QString TJavaFormatCheck::Message() const
{
    switch (Issue) {
    case TJavaFormatIssue::None:
        return {};
    case TJavaFormatIssue::InvalidSpecifier:
        return QCoreApplication::translate("TAndroidResourceChecks", "\"%1\" is no valid format argument")
            .arg(Found);
    case TJavaFormatIssue::MissingArgument:
        return QCoreApplication::translate("TAndroidResourceChecks", "argument %1 is missing").arg(Expected);
    case TJavaFormatIssue::AddedArgument:
        return QCoreApplication::translate("TAndroidResourceChecks", "argument %1 is not in the template")
            .arg(Found);
    case TJavaFormatIssue::OtherConversion:
        // Both texts go into a single arg call. They hold per cent signs and digits themselves,
        // and a second chained arg would take the "%2" of an inserted "%2$d" for its own place
        // marker.
        return QCoreApplication::translate("TAndroidResourceChecks", "%1 is %2 in the template")
            .arg(Found, Expected);
    }
    return {};
}

// ---- Markup ----------------------------------------------------------------

TAndroidMarkupCheck TAndroidResourceChecks::CompareMarkup(QStringView translated, QStringView templateValue)
{
    TAndroidMarkupCheck check;
    const TMarkupScan found = ScanMarkupOf(translated);
    if (!found.Malformed.isEmpty()) {
        check.Issue = TAndroidMarkupIssue::Malformed;
        check.Malformed = found.Malformed;
        return check;
    }
    // Only the template's items are used; a nesting problem in the template is not reported
    // against the translation.
    const TMarkupScan expected = ScanMarkupOf(templateValue);
    // The items come out in the set's sorted order, so Missing and Added do not follow the order
    // of the text.
    for (const QString &item : expected.Items) {
        if (!found.Items.contains(item)) {
            check.Missing.append(item);
        }
    }
    for (const QString &item : found.Items) {
        if (!expected.Items.contains(item)) {
            check.Added.append(item);
        }
    }
    if (!check.Missing.isEmpty() || !check.Added.isEmpty()) {
        check.Issue = TAndroidMarkupIssue::Different;
    }
    return check;
}

// Lists every difference, missing items before added ones, joined by "; ". The result is empty
// when both lists are.
QString TAndroidMarkupCheck::Message() const
{
    if (Issue == TAndroidMarkupIssue::Malformed)
        return Malformed;
    // An xliff:g placeholder is named as such, any other element as a tag.
    auto named = [](const QString &item) {
        return item.startsWith(QLatin1String("<xliff:g"))
                   ? QCoreApplication::translate("TAndroidResourceChecks", "placeholder %1").arg(item)
                   : QCoreApplication::translate("TAndroidResourceChecks", "tag %1").arg(item);
    };
    QStringList parts;
    for (const QString &item : Missing)
        parts.append(QCoreApplication::translate("TAndroidResourceChecks", "%1 is missing").arg(named(item)));
    for (const QString &item : Added) {
        parts.append(QCoreApplication::translate("TAndroidResourceChecks", "%1 is not in the template")
                         .arg(named(item)));
    }
    return parts.join(u"; ");
}

// ---- Plural categories -----------------------------------------------------

namespace {

// Fixes the order of the lists returned below, whatever order ICU or a sorted set would give.
const char *const kPluralOrder[] = {"zero", "one", "two", "few", "many", "other"};

// The plural rules of a language; null for one ICU has none of.
std::unique_ptr<icu::PluralRules> PluralRulesOf(const QString &localeName)
{
    if (localeName.isEmpty()) {
        return {};
    }
    const icu::Locale locale = IcuLocale(localeName);
    // forLocale would succeed for an unknown language by falling back to the root rules, so the
    // language is looked up first and null returned instead.
    if (locale.isBogus() || !LanguagesWithPluralRules().contains(QString::fromLatin1(locale.getLanguage()))) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status)) {
        return {};
    }
    return rules;
}

} // namespace

// Asks the rules which keywords they define, including those that only fractions reach.
QStringList TAndroidResourceChecks::PluralCategories(const QString &localeName)
{
    const std::unique_ptr<icu::PluralRules> rules = PluralRulesOf(localeName);
    if (!rules) {
        return {};
    }
    QStringList categories;
    for (const char *category : kPluralOrder) {
        if (rules->isKeyword(icu::UnicodeString(category))) {
            categories.append(QString::fromLatin1(category));
        }
    }
    return categories;
}

// Finds the categories by trying sample counts instead of analysing the rules. For Russian, 1
// gives one, 2 few and 5 many, and no sample gives other, so it is left out.
QStringList TAndroidResourceChecks::IntegerPluralCategories(const QString &localeName)
{
    const std::unique_ptr<icu::PluralRules> rules = PluralRulesOf(localeName);
    if (!rules) {
        return {};
    }
    // The rules of every language repeat with the last two or three digits
    // of an integer, but for the millions some give a category of their own
    // (French, Spanish and Italian "many").
    std::set<QString> reached;
    auto select = [&](double n) {
        const icu::UnicodeString keyword = rules->select(n);
        std::string name;
        keyword.toUTF8String(name);
        reached.insert(QString::fromStdString(name));
    };
    for (int n = 0; n < 1000; ++n) {
        select(n);
    }
    for (const double n : {1e6, 2e6, 1e7, 1e9}) {
        select(n);
    }
    // The set is sorted alphabetically, so the list is built by going through kPluralOrder.
    QStringList categories;
    for (const char *category : kPluralOrder) {
        if (reached.count(QString::fromLatin1(category))) {
            categories.append(QString::fromLatin1(category));
        }
    }
    return categories;
}

namespace {

bool IsEntityNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':';
}

bool IsEntityNameChar(QChar c)
{
    return IsEntityNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

} // namespace

QList<TAndroidEntityReference> TAndroidResourceChecks::EntityReferences(QStringView value)
{
    QList<TAndroidEntityReference> references;
    // A candidate that fails a test below leaves at on its "&", and the search goes on with the
    // next character, so in "&a&app;" the second "&" is still found.
    for (qsizetype at = value.indexOf(u'&'); at >= 0; at = value.indexOf(u'&', at + 1)) {
        qsizetype end = at + 1;
        // The "#" of a character reference is no name start, so "&#8230;" is dropped here, as is a
        // lone "&" before a space.
        if (end >= value.size() || !IsEntityNameStart(value[end]))
            continue;
        while (end < value.size() && IsEntityNameChar(value[end]))
            ++end;
        if (end >= value.size() || value[end] != u';')
            continue;
        const QStringView name = value.sliced(at + 1, end - at - 1);
        if (!XmlText::PredefinedEntity(name).isNull())
            continue;
        // For "&app;" at 0, end is 4 and the length 5, with both the "&" and the ";" counted.
        references.append({at, end - at + 1, name.toString()});
        at = end;
    }
    return references;
}

QStringList TAndroidResourceChecks::MissingEntityReferences(QStringView translated, QStringView templateValue)
{
    QStringList missing;
    // Without a "&" the template has no references, and the translation need not be scanned.
    if (!templateValue.contains(u'&'))
        return missing;
    QStringList present;
    for (const TAndroidEntityReference &reference : EntityReferences(translated))
        present.append(reference.Name);
    for (const TAndroidEntityReference &reference : EntityReferences(templateValue)) {
        // The second test keeps a name that the template uses twice from being listed twice.
        // References that only the translation has are not reported.
        if (!present.contains(reference.Name) && !missing.contains(reference.Name))
            missing.append(reference.Name);
    }
    return missing;
}

QString TAndroidResourceChecks::AndroidFolderLocale(QStringView folderName)
{
    QList<QStringView> parts = folderName.split(u'-');
    if (!parts.isEmpty() && parts.first() == u"values") {
        parts.removeFirst();
    }
    auto isNetworkCode = [](QStringView part) {
        // A bare "mcc" or "mnc" without digits is no network code; the size test is needed because
        // the loop below would accept an empty rest.
        if (!(part.startsWith(u"mcc") || part.startsWith(u"mnc")) || part.size() == 3) {
            return false;
        }
        for (QChar c : part.sliced(3)) {
            if (!IsAsciiDigit(c)) {
                return false;
            }
        }
        return true;
    };
    // A loop, since a folder may name both a country and a network, as in
    // "values-mcc310-mnc004-en".
    while (!parts.isEmpty() && isNetworkCode(parts.first())) {
        parts.removeFirst();
    }
    if (parts.isEmpty()) {
        return {};
    }
    QString language;
    QString rest;
    const QStringView first = parts.first();
    if (first.startsWith(u"b+")) {
        // A BCP 47 tag with "+" between its subtags.
        const QString tag = first.sliced(2).toString().replace(u'+', u'-');
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(tag.toUtf8().constData(), status);
        if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == 0) {
            return {};
        }
        language = QString::fromLatin1(locale.getLanguage());
        // ICU's name begins with the language, so cutting off that many characters leaves script
        // and region with their underscore: "sr_Latn" gives "_Latn".
        rest = QString::fromLatin1(locale.getName()).mid(language.size());
    } else {
        const bool isLanguage =
            (first.size() == 2 || first.size() == 3) && std::all_of(first.begin(), first.end(), [](QChar c) {
                return c.unicode() >= u'a' && c.unicode() <= u'z';
            });
        // Qualifiers such as "land", "v21" or "night" fail this test by their length or their
        // digits, and the folder then has no locale.
        if (!isLanguage) {
            return {};
        }
        language = first.toString();
        // The region must follow the language directly and have the form "rBR", a small r and two
        // capitals. Any other qualifier there is ignored and the language stands alone.
        if (parts.size() > 1 && parts[1].size() == 3 && parts[1][0] == u'r' && parts[1][1].isUpper() &&
            parts[1][2].isUpper()) {
            rest = u'_' + parts[1].sliced(1).toString();
        }
    }
    static const std::map<QString, QString> legacy = {{"iw", "he"}, {"in", "id"}, {"ji", "yi"}};
    const auto renamed = legacy.find(language);
    // Language and rest are kept apart until here, so the renaming covers both forms of folder
    // name and leaves the region alone: "values-iw-rIL" becomes "he_IL".
    if (renamed != legacy.end()) {
        language = renamed->second;
    }
    return language + rest;
}
