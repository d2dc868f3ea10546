// Values as text and inline codes for the exchange files, and back.
#include "uLangEditorCore.InlineCodes.h"

#include "uLangEditorCore.AndroidChecks.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A code of the value: where it stands and what it is.
struct TSpan {
    // Offsets count UTF-16 units of the whole value. Spans may overlap and come in any order until
    // InlineCodesOf sorts them and drops those that start inside one already taken.
    qsizetype Start = 0;
    qsizetype Length = 0;
    TInlineKind Kind = TInlineKind::Placeholder;
    QString Type;
    QString Display;
    QString TagName; // Android tags: pairs a Begin with its End
};

// The colon is a name character, so that "xliff:g" is read as one name, which AndroidSpans
// compares whole.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// An Android tag at `at`: "<" and a name, or "</" and a name, up to the ">"
// outside quoted attribute values. Its length, or 0 when no tag starts here.
qsizetype TagLength(QStringView value, qsizetype at)
{
    qsizetype i = at + 1;
    if (i < value.size() && value[i] == u'/')
        ++i;
    if (i >= value.size() || !IsNameChar(value[i]))
        return 0;
    // A ">" between double quotes does not end the tag: in <a title="x>y"> the first one is passed
    // over and the length runs to the last. A "<" ends the attempt even between quotes.
    bool quoted = false;
    for (; i < value.size(); ++i) {
        if (value[i] == u'"')
            quoted = !quoted;
        else if (value[i] == u'>' && !quoted)
            return i - at + 1;
        else if (value[i] == u'<')
            return 0; // XML has no "<" inside a tag: this one starts no tag
    }
    // The value ended before a closing ">", so the "<" stays plain text.
    return 0;
}

QString TagNameOf(QStringView tag)
{
    // Expects a tag that TagLength accepted, so at least one name character follows. The name
    // stops at the first other character: "br" for <br/>, "a" for a tag with attributes.
    qsizetype i = tag.startsWith(u"</") ? 2 : 1;
    const qsizetype start = i;
    while (i < tag.size() && IsNameChar(tag[i]))
        ++i;
    return tag.sliced(start, i - start).toString();
}

QString TagType(const QString &name)
{
    static const QHash<QString, QString> kTypes = {{QStringLiteral("b"), QStringLiteral("bold")},
                                                   {QStringLiteral("i"), QStringLiteral("italic")},
                                                   {QStringLiteral("u"), QStringLiteral("underlined")},
                                                   {QStringLiteral("a"), QStringLiteral("link")}};
    // The lookup ignores case but the fallback keeps the name as written: "B" gives "bold", "Font"
    // gives "x-Font". Pairing goes by the name itself, not by this type.
    return kTypes.value(name.toLower(), QStringLiteral("x-") + name);
}

// Collects tags and line breaks, folds each closed xliff:g into one span, then looks for format
// specifiers and entities in what is left. The last two are appended behind the tags, so the
// result is not in order of place.
std::vector<TSpan> AndroidSpans(QStringView value)
{
    // The tags and line breaks in order; an escape is read whole, so that
    // "\\n" is a backslash and an "n" and "\<" starts no tag.
    std::vector<TSpan> found;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            if (value[i + 1] == u'n')
                found.push_back(
                    {i, 2, TInlineKind::Placeholder, QStringLiteral("lb"), QStringLiteral("\n"), {}});
            // Steps over the escaped character whatever it is. A backslash that ends the value has
            // nothing to escape and stays text.
            ++i;
            continue;
        }
        const qsizetype length = c == u'<' ? TagLength(value, i) : 0;
        if (length == 0)
            continue;
        const QStringView tag = value.sliced(i, length);
        const QString name = TagNameOf(tag);
        // The test for "/>" comes first, so a self-closing tag is one Placeholder and is not left
        // waiting for an End.
        const TInlineKind kind = tag.endsWith(u"/>")     ? TInlineKind::Placeholder
                                 : tag.startsWith(u"</") ? TInlineKind::End
                                                         : TInlineKind::Begin;
        found.push_back({i, length, kind, TagType(name), tag.toString(), name});
        // The loop's own increment adds the last step, so reading goes on right behind the tag and
        // nothing inside it is taken for an escape or another tag.
        i += length - 1;
    }
    // An <xliff:g> and its end tag, as they nest, are one code with all
    // between them (its content is not to be translated).
    std::vector<qsizetype> groupEnd(found.size(), -1);
    std::vector<qsizetype> open;
    for (qsizetype k = 0; k < qsizetype(found.size()); ++k) {
        if (found[size_t(k)].TagName != u"xliff:g")
            continue;
        if (found[size_t(k)].Kind == TInlineKind::Begin) {
            open.push_back(k);
        } else if (found[size_t(k)].Kind == TInlineKind::End && !open.empty()) {
            groupEnd[size_t(open.back())] = k;
            open.pop_back();
        }
    }
    std::vector<TSpan> spans;
    qsizetype covered = 0; // the end of the last group taken
    for (qsizetype k = 0; k < qsizetype(found.size()); ++k) {
        const TSpan &item = found[size_t(k)];
        // Skips what lies inside the group just taken, its End and any nested group included. The
        // outer Begin is met first, so the outermost closed group wins.
        if (item.Start < covered)
            continue;
        // A group's Begin without an End also has -1 and stays an ordinary Begin, so the text
        // behind it is not swallowed.
        if (groupEnd[size_t(k)] < 0) {
            spans.push_back(item);
            continue;
        }
        const TSpan &close = found[size_t(groupEnd[size_t(k)])];
        covered = close.Start + close.Length;
        // For <xliff:g id="x">%s</xliff:g> at 0 the start tag takes 16 characters and the end tag
        // stands at 18 with 10 more: content is 16, covered 28, the span 28 long and its Display
        // "%s".
        const qsizetype content = item.Start + item.Length;
        spans.push_back({item.Start,
                         covered - item.Start,
                         TInlineKind::Placeholder,
                         QStringLiteral("x-xliff-g"),
                         value.sliced(content, close.Start - content).toString(),
                         {}});
    }
    // Format specifiers and entity references stand in the text between the
    // tags; a tag's attributes are blanked so that they hold none.
    QString text = value.toString();
    // Overwrites in place without changing the length, so positions found in `text` hold in
    // `value` too. Groups are blanked as well: a "%s" within one gives no second code.
    for (const TSpan &span : spans)
        std::fill(text.begin() + span.Start, text.begin() + span.Start + span.Length, u'x');
    std::vector<TSpan> more;
    const TJavaFormatParse format = TAndroidResourceChecks::ParseJavaFormat(text);
    // When the format does not parse, none of its specifiers becomes a code and they all stay
    // text; the entity references are still looked for.
    if (format.IsValid()) {
        for (const TJavaFormatSpecifier &specifier : format.Specifiers) {
            if (specifier.Text != u"%%")
                more.push_back({specifier.Position,
                                specifier.Text.size(),
                                TInlineKind::Placeholder,
                                QStringLiteral("x-format"),
                                specifier.Text,
                                {}});
        }
    }
    for (const TAndroidEntityReference &reference : TAndroidResourceChecks::EntityReferences(text))
        more.push_back({reference.Start,
                        reference.Length,
                        TInlineKind::Placeholder,
                        QStringLiteral("x-entity"),
                        value.sliced(reference.Start, reference.Length).toString(),
                        {}});
    spans.insert(spans.end(), more.begin(), more.end());
    return spans;
}

std::vector<TSpan> DesktopSpans(QStringView value)
{
    std::vector<TSpan> spans;
    // A link stands for another entry's whole text.
    if (value.startsWith(u'$') && !value.contains(u' ')) {
        spans.push_back(
            {0, value.size(), TInlineKind::Placeholder, QStringLiteral("x-link"), value.toString(), {}});
        return spans;
    }
    for (const TLangEditorToken &token : LangEditorTokens(value)) {
        if (token.Kind == TLangEditorTokenKind::Macro)
            spans.push_back({token.Start,
                             token.Length,
                             TInlineKind::Placeholder,
                             QStringLiteral("x-format"),
                             value.sliced(token.Start, token.Length).toString(),
                             {}});
        else if (token.Kind == TLangEditorTokenKind::LineBreak)
            spans.push_back({token.Start,
                             token.Length,
                             TInlineKind::Placeholder,
                             QStringLiteral("lb"),
                             QStringLiteral("\n"),
                             {}});
    }
    return spans;
}

// Gives Begins and Ends their Ids: an End that closes the innermost open
// Begin of its name takes that Begin's; every other code a new one.
void NumberCodes(TInlineText &text, const std::vector<QString> &tagNames)
{
    // Expects in `tagNames` an entry for each piece at the same index, empty for text and for
    // codes that are not tags.
    int next = 0;
    QHash<QString, std::vector<qsizetype>> open; // per tag name the Begins not yet closed, innermost last
    for (qsizetype i = 0; i < text.size(); ++i) {
        TInlinePiece &piece = text[i];
        if (piece.Kind == TInlineKind::Text)
            continue;
        if (piece.Kind == TInlineKind::End) {
            // Pairs by name alone, so crossed tags still find each other: b, i, end of b, end of i
            // get the Ids 1, 2, 1, 2.
            std::vector<qsizetype> &begins = open[tagNames[size_t(i)]];
            if (!begins.empty()) {
                piece.Id = text[begins.back()].Id;
                begins.pop_back();
                continue;
            }
            // An End with no open Begin falls through to an Id of its own, so that it is not
            // mistaken for part of another pair.
            piece.Paired = false;
        }
        piece.Id = QString::number(++next);
        if (piece.Kind == TInlineKind::Begin)
            open[tagNames[size_t(i)]].push_back(i);
    }
    // Which Begins lack an End is known only once the whole text has been walked.
    for (const std::vector<qsizetype> &begins : std::as_const(open)) {
        for (qsizetype k : begins)
            text[k].Paired = false;
    }
}

// Codes' originals pass through here as well as text. On Android U+0007 becomes a backslash, a
// small "u" and "0007"; Desktop keeps the character as it is.
void AppendValueText(QString &value, QStringView text, TValueSyntax syntax)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028)) {
            // CR LF is one line break: the LF is skipped here, else it would give a second one.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            value += QLatin1String("\\n");
        } else if (syntax == TValueSyntax::Android && IsUnwritableInXml(text, i)) {
            // As the Android reading writes an invisible character.
            value +=
                QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
        } else {
            value += c;
        }
    }
}

} // namespace

TValueSyntax ValueSyntaxOf(TBRKIniFile &doc)
{
    return AndroidResources::HasMeta(doc) ? TValueSyntax::Android : TValueSyntax::Desktop;
}

// Spans taken and the gaps between them cover the value once, from start to end, so the originals
// of the codes together with the text between them make up the value again.
TInlineText InlineCodesOf(QStringView value, TValueSyntax syntax)
{
    std::vector<TSpan> spans = syntax == TValueSyntax::Android ? AndroidSpans(value) : DesktopSpans(value);
    // Marks what the codes cover, so that an unwritable character inside a tag travels in that
    // tag's original and gets no "x-char" of its own.
    std::vector<bool> inCode(size_t(value.size()), false);
    for (const TSpan &span : spans)
        std::fill(inCode.begin() + span.Start, inCode.begin() + span.Start + span.Length, true);
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (IsUnwritableInXml(value, i) && !inCode[size_t(i)])
            spans.push_back({i,
                             1,
                             TInlineKind::Placeholder,
                             QStringLiteral("x-char"),
                             CharacterCodeName(value[i].unicode()),
                             {}});
    }
    // The loop below walks forward only, while format specifiers, entities and "x-char" spans were
    // appended behind the others.
    std::sort(spans.begin(), spans.end(), [](const TSpan &a, const TSpan &b) { return a.Start < b.Start; });
    TInlineText text;
    std::vector<QString> tagNames;
    qsizetype at = 0;
    for (const TSpan &span : spans) {
        if (span.Start < at)
            continue; // within a code taken already
        // For "Hi %s!" the span starts at 3: "Hi " is added as text, then the code, `at` becomes
        // 5, and "!" is left for the end. One name is added per gap, so InlineTextOf has to give
        // one piece for the names to stay in step.
        if (span.Start > at) {
            text.append(InlineTextOf(value.sliced(at, span.Start - at).toString()));
            tagNames.emplace_back();
        }
        TInlinePiece code;
        code.Kind = span.Kind;
        code.Text = value.sliced(span.Start, span.Length).toString();
        code.Type = span.Type;
        code.Display = span.Display;
        text.append(code);
        tagNames.push_back(span.TagName);
        at = span.Start + span.Length;
    }
    if (at < value.size())
        text.append(InlineTextOf(value.sliced(at).toString()));
    tagNames.emplace_back();
    NumberCodes(text, tagNames);
    return text;
}

void MatchInlineIds(const TInlineText &source, TInlineText &translation)
{
    // Becomes the highest Id of the source, so that a code found only in the translation gets one
    // the source does not use.
    int next = 0;
    // The source's codes by kind and original, each taken once, in order.
    QHash<QString, std::vector<QString>> sourceIds;
    // Walks backwards so that each list has its first code at the back, where it is taken cheaply:
    // two "%s" with Ids 1 and 2 are listed as 2, 1, and the translation's first "%s" gets 1.
    for (qsizetype k = source.size() - 1; k >= 0; --k) {
        const TInlinePiece &piece = source[k];
        next = qMax(next, piece.Id.toInt());
        if (piece.Kind != TInlineKind::Text)
            sourceIds[QString::number(int(piece.Kind)) + piece.Text].push_back(piece.Id);
    }
    QHash<QString, QString> renamed; // the translation's Begin Ids, for their Ends
    for (TInlinePiece &piece : translation) {
        if (piece.Kind == TInlineKind::Text)
            continue;
        // A paired End follows its Begin, whose new Id is therefore known. It must not search by
        // its own text, or the pair could come apart. An unpaired End is matched like any other
        // code.
        if (piece.Kind == TInlineKind::End && piece.Paired && renamed.contains(piece.Id)) {
            piece.Id = renamed.value(piece.Id);
            continue;
        }
        std::vector<QString> &ids = sourceIds[QString::number(int(piece.Kind)) + piece.Text];
        QString id;
        // With "%1$s" and "%2$s" as 1 and 2 in the source, a translation that swaps them gets 2
        // and 1, and an extra code there gets 3.
        if (ids.empty()) {
            id = QString::number(++next);
        } else {
            id = ids.back();
            ids.pop_back();
        }
        // Must come before the new Id is stored, for the old one is the key under which the End
        // finds it.
        renamed.insert(piece.Id, id);
        piece.Id = id;
    }
}

QString ValueOfInlineCodes(const TInlineText &text, TValueSyntax syntax, QStringList &unknown)
{
    // The way back from TagType, without "link": the type says nothing of an a tag's attributes,
    // so one without its original is reported in `unknown`.
    static const QHash<QString, QString> kTags = {{QStringLiteral("bold"), QStringLiteral("b")},
                                                  {QStringLiteral("italic"), QStringLiteral("i")},
                                                  {QStringLiteral("underlined"), QStringLiteral("u")}};
    QString value;
    // `unknown` is appended to and not cleared here, so a caller that reuses a list has to empty
    // it first.
    QSet<QString> reported; // Begins told about: their Ends are the same code
    for (const TInlinePiece &piece : text) {
        if (piece.Kind == TInlineKind::Text || piece.Known) {
            AppendValueText(value, piece.Text, syntax);
        } else if (piece.Type == u"lb" && piece.Kind == TInlineKind::Placeholder) {
            value += QLatin1String("\\n");
        } else if (syntax == TValueSyntax::Android && piece.Kind != TInlineKind::Placeholder &&
                   kTags.contains(piece.Type)) {
            const QString tag = kTags.value(piece.Type);
            value += piece.Kind == TInlineKind::Begin ? u'<' + tag + u'>' : QStringLiteral("</") + tag + u'>';
        } else if (piece.Kind != TInlineKind::End || !reported.contains(piece.Id)) {
            // A Begin and its End share an Id and give one entry. An End whose Begin was not
            // reported is described itself.
            if (piece.Kind == TInlineKind::Begin)
                reported.insert(piece.Id);
            QString code = u'<' + piece.Element;
            if (!piece.Id.isEmpty())
                code += QStringLiteral(" id=\"%1\"").arg(piece.Id);
            code += u'>';
            if (!piece.Type.isEmpty())
                code += QStringLiteral(" (%1)").arg(piece.Type);
            unknown.append(code);
        }
    }
    return value;
}
