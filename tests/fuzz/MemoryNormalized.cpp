// The translation memory's normal form of a template text, which its exact
// lookups hash. For any text: the normal form is its own normal form; it
// holds the text's other characters in their order, with one space where the
// text had a run of white space between two of them and nothing at either
// end; so the same text with other white space (more of it, other kinds, at
// the ends) has the same normal form and the same hash. The similarity score
// agrees: a text and its normal form, or any two texts of one normal form,
// score 100, and a score of 100 means one normal form.
#include "FuzzSupport.h"

#include "uLangEditorCore.Memory.h"

namespace {

QString WithoutWhiteSpace(QStringView text)
{
    QString kept;
    for (QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}

// Every run of white space replaced by another: a tab, a line break and a
// no-break space, so that the text keeps its words but not its blanks.
QString OtherWhiteSpace(QStringView text)
{
    QString other = QStringLiteral("\r\n ");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) {
            other += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1].isSpace())
            ++i;
        other += QStringLiteral("\t\n\u00a0");
    }
    return other + u'\u3000';
}

bool HasLoneSurrogate(QStringView text)
{
    return Fuzz::WithoutLoneSurrogates(text) != text;
}

void CheckShape(QStringView text, const QString &normal)
{
    const QString detail = Fuzz::Show(text) + QStringLiteral(" -> ") + Fuzz::Show(normal);
    FUZZ_CHECK(WithoutWhiteSpace(normal) == WithoutWhiteSpace(text), detail);
    for (qsizetype i = 0; i < normal.size(); ++i) {
        if (!normal[i].isSpace())
            continue;
        FUZZ_CHECK(normal[i] == u' ', detail);
        FUZZ_CHECK(i > 0 && i + 1 < normal.size() && !normal[i - 1].isSpace() && !normal[i + 1].isSpace(),
                   detail);
    }
    // A blank between two characters of the text stays one.
    qsizetype words = 0;
    bool inWord = false;
    for (QChar c : text) {
        if (!c.isSpace() && !inWord)
            ++words;
        inWord = !c.isSpace();
    }
    FUZZ_CHECK(normal.count(u' ') == (words > 0 ? words - 1 : 0), detail);
}

void Check(QStringView text)
{
    const QString normal = MemoryNormalized(text);
    CheckShape(text, normal);
    FUZZ_CHECK(MemoryNormalized(normal) == normal, Fuzz::Show(normal));

    const QString other = OtherWhiteSpace(text);
    FUZZ_CHECK(MemoryNormalized(other) == normal,
               Fuzz::Show(other) + QStringLiteral(" -> ") + Fuzz::Show(MemoryNormalized(other)));

    // Lower-casing turns an unpaired surrogate into U+FFFD or not, by what
    // follows it; the score is held to its rule for whole characters only.
    if (HasLoneSurrogate(text))
        return;
    const int toNormal = MemorySimilarity(text, normal);
    FUZZ_CHECK(toNormal == 100,
               QStringLiteral("%1 % against its normal form: ").arg(toNormal) + Fuzz::Show(text));
    const int toOther = MemorySimilarity(other, text);
    FUZZ_CHECK(toOther == 100, QStringLiteral("%1 % against other white space: ").arg(toOther) +
                                   Fuzz::Show(text) + QStringLiteral(" / ") + Fuzz::Show(other));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    // Similarity is quadratic in the words; a template text is short.
    const QString text = Fuzz::Text(bytes).left(2000);
    Check(text);
    // Two halves: when the score says 100 they share one normal form.
    const QStringView a = QStringView(text).first(text.size() / 2);
    const QStringView b = QStringView(text).sliced(text.size() / 2);
    const int score = MemorySimilarity(a, b);
    FUZZ_CHECK(score >= 0 && score <= 100, QStringLiteral("%1 %").arg(score));
    if (score == 100)
        FUZZ_CHECK(MemoryNormalized(a) == MemoryNormalized(b),
                   Fuzz::Show(a) + QStringLiteral(" / ") + Fuzz::Show(b));
    return 0;
}
