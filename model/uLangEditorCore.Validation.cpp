// Validation of one translated entry against its template entry. The table
// validates every row on every refresh, so the check works on views of the two
// values and allocates nothing: one pass over each value counts its parts and
// notes where its macros are.
#include "uLangEditorCore.h"

#include "uLangEditorCore.AndroidChecks.h"

#include <QCoreApplication>

namespace {

bool IsDecimalDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return u >= u'0' && u <= u'9';
    }
    return c.isDigit();
}

bool IsLetterChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }
    return c.isLetter();
}

// Walks the macros of a value in order of appearance. A macro is "%", any
// decimal digits, then a letter; its token is the digits and the letter. A "%"
// in the last position starts nothing, and the character on which a scan
// stops is consumed, so "%%d" holds no macro and "%5.2f" none either.
class TMacroScanner {
public:
    explicit TMacroScanner(QStringView text) : m_text(text) {}

    // Moves to the next macro; false when there is none left.
    bool Next(QStringView &token)
    {
        const qsizetype length = m_text.size();
        while (m_pos < length - 1) {
            if (m_text[m_pos] != u'%') {
                ++m_pos;
                continue;
            }
            qsizetype scan = m_pos + 1;
            while (scan < length && IsDecimalDigit(m_text[scan])) {
                ++scan;
            }
            const qsizetype start = m_pos + 1;
            m_pos = scan + 1;
            if (scan < length && IsLetterChar(m_text[scan])) {
                token = m_text.sliced(start, scan - start + 1);
                return true;
            }
        }
        return false;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool SameMacros(QStringView translated, QStringView def)
{
    TMacroScanner a(translated);
    TMacroScanner b(def);
    QStringView tokenA;
    QStringView tokenB;
    for (;;) {
        const bool hasA = a.Next(tokenA);
        const bool hasB = b.Next(tokenB);
        if (hasA != hasB) {
            return false;
        }
        if (!hasA) {
            return true;
        }
        // Exact, case-sensitive: "%S" is another macro than "%s".
        if (tokenA != tokenB) {
            return false;
        }
    }
}

// What the rule needs of one value, gathered in a single pass: the number of
// "|" and the macro tokens (as positions into the value). Values with more
// macros than fit here are compared by the scanners above instead.
struct TValueScan {
    static constexpr int kMaxMacros = 24;
    qsizetype Parts = 0;
    int MacroCount = 0;
    bool Overflow = false;
    qsizetype Start[kMaxMacros];
    qsizetype Length[kMaxMacros];
};

// Counts every "|" and notes whether there is a "%" at all. Written as a
// branch-free loop over blocks with 16-bit counters so that the compiler turns
// it into vector code: this is most of the time a table refresh spends here.
bool CountParts(const char16_t *data, qsizetype length, qsizetype &parts)
{
    parts = 0;
    unsigned percent = 0;
    while (length > 0) {
        const qsizetype block = length < 0x7FFF ? length : 0x7FFF;
        quint16 pipes = 0;
        quint16 percents = 0;
        for (qsizetype i = 0; i < block; ++i) {
            pipes = quint16(pipes + (data[i] == u'|'));
            percents = quint16(percents | (data[i] == u'%'));
        }
        parts += pipes;
        percent |= percents;
        data += block;
        length -= block;
    }
    return percent != 0;
}

// Counts the parts and notes the macros, jumping from "%" to "%".
void ScanValue(QStringView text, TValueScan &scan)
{
    const char16_t *data = text.utf16();
    const qsizetype length = text.size();
    if (!CountParts(data, length, scan.Parts)) {
        return;
    }
    qsizetype pos = 0;
    while (pos < length - 1) {
        if (data[pos] != u'%') {
            ++pos;
            continue;
        }
        qsizetype stop = pos + 1;
        while (stop < length && IsDecimalDigit(QChar(data[stop]))) {
            ++stop;
        }
        if (stop < length && IsLetterChar(QChar(data[stop]))) {
            if (scan.MacroCount < TValueScan::kMaxMacros) {
                scan.Start[scan.MacroCount] = pos + 1;
                scan.Length[scan.MacroCount] = stop - pos;
                ++scan.MacroCount;
            } else {
                scan.Overflow = true;
            }
        }
        // The character the scan stopped on is consumed ("%%d" holds no macro).
        pos = stop + 1;
    }
}

bool SameMacros(QStringView translated, const TValueScan &a, QStringView def, const TValueScan &b)
{
    if (a.Overflow || b.Overflow) {
        return SameMacros(translated, def);
    }
    if (a.MacroCount != b.MacroCount) {
        return false;
    }
    for (int i = 0; i < a.MacroCount; ++i) {
        if (translated.sliced(a.Start[i], a.Length[i]) != def.sliced(b.Start[i], b.Length[i])) {
            return false;
        }
    }
    return true;
}

// "$Section.Key" makes the program take the text of another entry. The
// products do not resolve such references in translations, so they are
// reported. A value with a space is ordinary text that starts with "$".
bool IsLink(QStringView text)
{
    return !text.isEmpty() && text[0] == u'$' && !text.contains(u' ');
}

// The rules both formats apply before looking into the texts: missing and
// unused, and for desktop texts a link; vsValid when none of them decides.
int StateBeforeContent(QStringView translated, QStringView def, bool links)
{
    if (translated.isEmpty() && !def.isEmpty()) {
        return vsNotTranslated;
    }
    // An entry the template does not have, or has empty, is never shown by
    // the product, whatever the translation holds.
    if (def.isEmpty()) {
        return vsUnused;
    }
    // Android resolves no "$" reference, so "${app_name}..." is plain text
    // (or another tool's placeholder) there.
    if (links && IsLink(translated)) {
        return vsLink;
    }
    return vsValid;
}

} // namespace

QList<TLangEditorToken> LangEditorTokens(QStringView text)
{
    // Macros from the rule's own scanner; separators and line breaks are
    // merged in between, left out where a macro already covers them.
    QList<TLangEditorToken> macros;
    TMacroScanner scanner(text);
    QStringView token;
    while (scanner.Next(token)) {
        const qsizetype start = token.data() - text.data() - 1;
        macros.append({start, token.size() + 1, TLangEditorTokenKind::Macro});
    }
    QList<TLangEditorToken> tokens;
    tokens.reserve(macros.size());
    qsizetype next = 0; // next macro to merge
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (next < macros.size() && macros[next].Start == i) {
            tokens.append(macros[next]);
            i += macros[next].Length - 1;
            ++next;
            continue;
        }
        if (text[i] == u'|') {
            tokens.append({i, 1, TLangEditorTokenKind::PartSeparator});
        } else if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            tokens.append({i, 2, TLangEditorTokenKind::LineBreak});
            ++i;
        }
    }
    return tokens;
}

QStringList LangEditorMacros(QStringView text)
{
    QStringList macros;
    TMacroScanner scanner(text);
    QStringView token;
    while (scanner.Next(token)) {
        macros.append(u'%' + token.toString());
    }
    return macros;
}

int TLangEditorTableHelper::Validate(QStringView translated, QStringView def)
{
    if (const int state = StateBeforeContent(translated, def, true); state != vsValid) {
        return state;
    }
    TValueScan a;
    TValueScan b;
    ScanValue(translated, a);
    ScanValue(def, b);
    if (a.Parts != b.Parts) {
        return vsNotTranslatedCompletely;
    }
    if (!SameMacros(translated, a, def, b)) {
        return vsMacrosDiffer;
    }
    return vsValid;
}

int TLangEditorTableHelper::ValidateAndroid(QStringView translated, QStringView def)
{
    if (const int state = StateBeforeContent(translated, def, false); state != vsValid) {
        return state;
    }
    if (translated.count(u'|') != def.count(u'|')) {
        return vsNotTranslatedCompletely;
    }
    // Java's formatter reads "%1$s" where the desktop rule sees no macro, so
    // Android values are checked by its rules, and their markup with them.
    // A reference to an entity the template uses is a placeholder too.
    if (!TAndroidResourceChecks::CompareJavaFormat(translated, def).IsOk() ||
        !TAndroidResourceChecks::CompareMarkup(translated, def).IsOk() ||
        !TAndroidResourceChecks::MissingEntityReferences(translated, def).isEmpty()) {
        return vsMacrosDiffer;
    }
    return vsValid;
}

QString TLangEditorTableHelper::ErrorText(int state)
{
    switch (state) {
    case vsNotTranslated:
        return QCoreApplication::translate("TLangEditorTableHelper", "Key is not translated");
    case vsNotTranslatedCompletely:
        return QCoreApplication::translate("TLangEditorTableHelper", "Key is not translated completely");
    case vsUnused:
        return QCoreApplication::translate("TLangEditorTableHelper", "Key is unused");
    case vsLink:
        return QCoreApplication::translate("TLangEditorTableHelper", "Links are not supported");
    case vsMacrosDiffer:
        return QCoreApplication::translate("TLangEditorTableHelper", "Required macros was not specified");
    default:
        return QString();
    }
}

int TLangEditorTableHelper::GlyphIndex(int state)
{
    if (state == vsValid) {
        return -1;
    }
    return IsWarning(state) ? 1 : 0;
}

bool TLangEditorTableHelper::IsWarning(int state)
{
    return state == vsUnused;
}
