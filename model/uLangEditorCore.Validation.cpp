// Validation of one translated entry against its template entry. The table
// validates every row on every refresh, so the check works on views of the two
// values and allocates nothing: the part count and the macro lists are
// compared while scanning, never collected.
#include "uLangEditorCore.h"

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

qsizetype CountParts(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text) {
        if (c == u'|') {
            ++count;
        }
    }
    return count;
}

// "$Section.Key" makes the program take the text of another entry. The
// products do not resolve such references in translations, so they are
// reported. A value with a space is ordinary text that starts with "$".
bool IsLink(QStringView text)
{
    return !text.isEmpty() && text[0] == u'$' && !text.contains(u' ');
}

} // namespace

int TLangEditorTableHelper::Validate(QStringView translated, QStringView def)
{
    if (translated.isEmpty() && !def.isEmpty()) {
        return vsNotTranslated;
    }
    // An entry the template does not have, or has empty, is never shown by
    // the product, whatever the translation holds.
    if (def.isEmpty()) {
        return vsUnused;
    }
    if (IsLink(translated)) {
        return vsLink;
    }
    if (CountParts(translated) != CountParts(def)) {
        return vsNotTranslatedCompletely;
    }
    if (!SameMacros(translated, def)) {
        return vsMacrosDiffer;
    }
    return vsValid;
}

QString TLangEditorTableHelper::ErrorText(int state)
{
    switch (state) {
    case vsNotTranslated:
        return QStringLiteral("Key is not translated");
    case vsNotTranslatedCompletely:
        return QStringLiteral("Key is not translated completely");
    case vsUnused:
        return QStringLiteral("Key is unused");
    case vsLink:
        return QStringLiteral("Links are not supported");
    case vsMacrosDiffer:
        return QStringLiteral("Required macros was not specified");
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
