// Import and export of Android string-resource files (strings.xml). The
// mapping onto the document is described in uLangEditorFormats.Android.h; the
// texts are turned from Android's form into the editor's and back in
// uLangEditorFormats.AndroidText.cpp.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.AndroidText.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXml.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

const QString AndroidResources::MetaSection = QStringLiteral("#Android");

namespace {

const QString kFileSection = QStringLiteral("File");
const QString kGeneralSection = QStringLiteral("General");
const QString kInfoPrefix = QStringLiteral("langInfo_");
const QString kNotePrefix = QStringLiteral("note:");
const QString kAttrPrefix = QStringLiteral("attr:");
const QString kRawPrefix = QStringLiteral("raw:");
const QString kEmptyPrefix = QStringLiteral("empty:");
const QString kEntitiesKey = QStringLiteral("entities");
const QString kFormatKey = QStringLiteral("format");
const QString kFolderKey = QStringLiteral("folder");
const QString kHeaderKey = QStringLiteral("header");
const QString kRootKey = QStringLiteral("root");
const QString kTrailerKey = QStringLiteral("trailer");
const QString kOrderKey = QStringLiteral("order");
const QString kInfoKey = QStringLiteral("info");
const QString kInfoKeysKey = QStringLiteral("infokeys");
const QString kBytesKey = QStringLiteral("bytes");
const QString kSpansKey = QStringLiteral("spans");
const QString kLineEndKey = QStringLiteral("lineend");
const QString kIndentKey = QStringLiteral("indent");

// The information keys the layout always writes, in its order.
const char16_t *const kLayoutInfoKeys[] = {u"Name", u"Author", u"LangId"};

bool IsLayoutInfoKey(QStringView key)
{
    return std::any_of(std::begin(kLayoutInfoKeys), std::end(kLayoutInfoKeys),
                       [key](const char16_t *name) { return key.compare(name, Qt::CaseInsensitive) == 0; });
}
const QString kXliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
const QString kToolsNamespace = QStringLiteral("http://schemas.android.com/tools");

// Texts of the app's own about box, change log and launcher name come from
// the app build, never from a translation file: they are dropped on import of
// the product's own files (those that hold only what the layout expresses).
const QString kNeverImportedKeys[] = {QStringLiteral("about_text"), QStringLiteral("changelog"),
                                      QStringLiteral("app_name")};

// The export groups strings by the part of the key before the first "_".
QStringView GroupOf(QStringView key)
{
    static const QString common = QStringLiteral("Common");
    const qsizetype underscore = key.indexOf(u'_');
    return underscore < 0 ? QStringView(common) : key.left(underscore);
}

// The text of a comment as a save writes it: "--" (or "-->") would end the
// comment early and the file for the reader there, so such dashes are spaced
// out, and a dash at the end gets a space before the comment's end.
QString CommentText(QStringView text)
{
    QString spaced = text.toString();
    if (!text.contains(u'-'))
        return spaced;
    while (spaced.contains(QStringLiteral("--")))
        spaced.replace(QStringLiteral("--"), QStringLiteral("- -"));
    if (spaced.endsWith(u'-'))
        spaced += u' ';
    return spaced;
}

// The layout's order of two resource keys given with their groups: by group,
// then by key; below, at or above 0 as CompareStrings. A read and a save
// judge a file's order alike.
int CompareInLayout(QStringView groupA, QStringView a, QStringView groupB, QStringView b)
{
    const int byGroup = groupA == groupB ? 0 : CompareStrings(groupA, groupB, false);
    return byGroup != 0 ? byGroup : CompareStrings(a, b, false);
}

// Meta values stay one line of the document.
QString EscapeMeta(const QString &value)
{
    const auto special = [](QChar c) {
        return c == u'\\' || c == u'\n' || c == u'\r' || c.unicode() == 0x2028;
    };
    // A file's whole text is kept this way: the runs between the characters
    // that need an escape are copied at once.
    const QChar *const begin = value.constData();
    const QChar *const end = begin + value.size();
    const QChar *run = std::find_if(begin, end, special);
    if (run == end)
        return value;
    QString out;
    out.reserve(value.size() + value.size() / 16 + 16);
    out.append(begin, run - begin);
    for (const QChar *p = run; p < end;) {
        const QChar *next = std::find_if(p, end, special);
        out.append(p, next - p);
        if (next == end)
            break;
        const QChar c = *next;
        p = next + 1;
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case 0x2028:
            out += QStringLiteral("\\L");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString UnescapeMeta(QStringView value)
{
    qsizetype slash = value.indexOf(u'\\');
    if (slash < 0)
        return value.toString();
    QString out;
    out.reserve(value.size());
    qsizetype run = 0;
    while (slash >= 0) {
        out.append(value.sliced(run, slash - run));
        if (slash + 1 >= value.size()) {
            out += u'\\'; // a backslash at the end stands for itself
            run = value.size();
            break;
        }
        const QChar next = value[slash + 1];
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'L')
            out += QChar(0x2028);
        else
            out += next;
        run = slash + 2;
        slash = value.indexOf(u'\\', run);
    }
    out.append(value.sliced(run));
    return out;
}

QString ReadMeta(TBRKIniFile &doc, const QString &key)
{
    return UnescapeMeta(doc.ReadString(AndroidResources::MetaSection, key, QString()));
}

void WriteMeta(TBRKIniFile &doc, const QString &key, const QString &value)
{
    doc.WriteString(AndroidResources::MetaSection, key, EscapeMeta(value));
}

// A meta line the caller built whole ("key=value", the value one line of
// its own making), taken into the document without another copy.
void AddMetaLine(TBRKIniFile &doc, const QString &key, const QString &line)
{
    TBRKIniFileSection *section = doc.GetSection(AndroidResources::MetaSection, true);
    qsizetype index = -1;
    if (section->FindKey(key, index))
        section->WriteString(key, line.sliced(key.size() + 1));
    else
        section->Add(line);
}

// A meta value as the document holds it, without a copy; empty when missing.
// The view lasts while the document is not changed.
QStringView MetaView(TBRKIniFile &doc, const QString &key)
{
    TBRKIniFileSection *section = doc.GetSection(AndroidResources::MetaSection, false);
    qsizetype index = -1;
    if (!section || !section->FindKey(key, index))
        return {};
    const QString &line = section->Strings(index);
    return QStringView(line).sliced(TBRKIniFileSection::KeyOf(line).size() + 1);
}

// A file's bytes as a meta line: one character per byte, printable ASCII as
// itself and every other byte b as U+0100 + b. So the value stays one line of
// the document (and of a recovery copy) without an escape pass, an undo copy
// shares it, and its offsets are the file's byte offsets.
QString BytesLine(const QString &key, QByteArrayView bytes)
{
    QString line(key.size() + 1 + bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    out = std::copy(key.utf16(), key.utf16() + key.size(), out);
    *out++ = u'=';
    const unsigned char *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = in[i];
        out[i] = char16_t(b >= 0x20 && b < 0x7F ? b : 0x100 + b);
    }
    return line;
}

// The bytes of such a value; false when it holds a character no byte gives
// (a damaged document).
bool BytesOf(QStringView value, QByteArray &bytes)
{
    bytes.resize(value.size());
    const char16_t *in = value.utf16();
    char *out = bytes.data();
    char16_t over = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        over |= char16_t(in[i] & 0xFE00);
        out[i] = char(in[i] & 0xFF);
    }
    return over == 0;
}

bool IsQuantity(QStringView text)
{
    return AndroidResources::PluralQuantities().contains(text);
}

// What a resource holds as the document has it, folded into 64 bits: the
// import files it with the resource's bytes, and a save copies those bytes
// only while the document still gives the same print. A resource that
// differs in any text, item or attribute is written anew. The element and
// its note are told apart, since the note stands before the element in the
// file's text. Each step folds four characters and cannot map two different
// prints onto one, so texts that differ in one place always differ in print.
constexpr quint64 kPrintBasis = 0xcbf29ce484222325ULL;
constexpr quint64 kPrintPrime = 0x9e3779b97f4a7c15ULL;

inline quint64 PrintStep(quint64 print, quint64 word)
{
    print = (print ^ word) * kPrintPrime;
    return print ^ (print >> 29);
}

quint64 PrintText(quint64 print, QStringView text)
{
    // Two lanes of four characters each, so that the steps of one do not
    // wait for those of the other; the second starts on its own and joins
    // by a step, which keeps a lane that differs a print that differs.
    const char16_t *p = text.utf16();
    qsizetype left = text.size();
    quint64 other = 0x2545f4914f6cdd1dULL; // a lane of its own, whatever came before
    for (; left >= 8; left -= 8, p += 8) {
        quint64 words[2];
        std::memcpy(words, p, sizeof words);
        print = PrintStep(print, words[0]);
        other = PrintStep(other, words[1]);
    }
    for (; left > 0; left -= 4, p += 4) {
        quint64 word = 0;
        std::memcpy(&word, p, size_t(std::min<qsizetype>(left, 4)) * sizeof(char16_t));
        print = PrintStep(print, word);
    }
    // The length ends the text, so that "ab" + "c" differs from "a" + "bc".
    return PrintStep(PrintStep(print, other), quint64(text.size()) | 0x8000000000000000ULL);
}

quint64 PrintNumber(quint64 print, quint64 number)
{
    return PrintStep(print, number ^ 0x4000000000000000ULL);
}

// The print of a resource: its kind, key, text or items (by their index, in
// order), and its attributes as the notes section holds them.
quint64 ElementPrint(AndroidResources::TEntryKind kind, QStringView resource, QStringView value,
                     const std::vector<std::pair<int, QStringView>> &items, QStringView attributes)
{
    quint64 print = PrintNumber(kPrintBasis, quint64(kind));
    print = PrintText(print, resource);
    if (kind == AndroidResources::TEntryKind::String)
        print = PrintText(print, value);
    for (const auto &[index, item] : items)
        print = PrintText(PrintNumber(print, quint64(index)), item);
    return PrintText(print, attributes);
}

// The print of a note as the notes section holds it; a resource without a
// note has none.
quint64 NotePrint(QStringView note)
{
    return PrintText(kPrintBasis, note);
}

// --- Where each resource stands in the file's bytes ----------------------------
//
// A file that is not one of the product's own is saved as it was read, except
// for the resources the translator changed. For that the import notes the
// byte range of every element inside <resources> (with the white space and
// comments before it) in the UTF-8 text the parser read. The reader has
// checked the text already, so this scan only has to find where the markup
// of well-formed XML ends.

// Whether the markup at `at` starts with `marker` (a literal, compared in
// place: the scan asks this at every "<" of the file).
template <qsizetype N> bool Opens(QByteArrayView text, qsizetype at, const char (&marker)[N])
{
    return text.size() - at >= N - 1 && std::memcmp(text.data() + at, marker, N - 1) == 0;
}

// The byte after the end of what starts at `at` and ends with `marker`
// ("-->", "]]>", "?>"); the text's end when the marker is missing.
qsizetype After(QByteArrayView text, qsizetype at, QByteArrayView marker)
{
    const qsizetype found = text.indexOf(marker, at);
    return found < 0 ? text.size() : found + marker.size();
}

// From the "<" of a start or end tag, the byte after its ">"; attribute
// values in quotes may hold ">". `selfClosing` tells a "/>".
qsizetype AfterTag(QByteArrayView text, qsizetype at, bool *selfClosing = nullptr)
{
    char quote = 0;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            if (selfClosing)
                *selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return text.size();
}

// From the "<" of markup, the byte after it: a comment, CDATA, a processing
// instruction, a DOCTYPE with its internal subset, or a whole element with
// everything inside it.
qsizetype AfterMarkup(QByteArrayView text, qsizetype at)
{
    if (Opens(text, at, "<!--"))
        return After(text, at + 4, "-->");
    if (Opens(text, at, "<![CDATA["))
        return After(text, at + 9, "]]>");
    if (Opens(text, at, "<?"))
        return After(text, at + 2, "?>");
    if (Opens(text, at, "<!")) {
        // A DOCTYPE: its internal subset in brackets may hold ">" in
        // declarations, quoted values and comments.
        int depth = 0;
        char quote = 0;
        for (qsizetype i = at + 2; i < text.size(); ++i) {
            const char c = text[i];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '<' && Opens(text, i, "<!--"))
                i = After(text, i + 4, "-->") - 1;
            else if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth <= 0)
                return i + 1;
        }
        return text.size();
    }
    // An element: count start and end tags down to its own end tag.
    qsizetype depth = 0;
    qsizetype i = at;
    while (i < text.size()) {
        if (text[i] != '<') {
            const qsizetype next = text.indexOf('<', i);
            if (next < 0)
                break;
            i = next;
            continue;
        }
        if (Opens(text, i, "<!--") || Opens(text, i, "<![CDATA[") || Opens(text, i, "<?")) {
            i = AfterMarkup(text, i);
        } else if (Opens(text, i, "</")) {
            i = AfterTag(text, i);
            if (--depth <= 0)
                return i;
        } else {
            bool selfClosing = false;
            i = AfterTag(text, i, &selfClosing);
            if (!selfClosing)
                ++depth;
            else if (depth == 0)
                return i;
        }
    }
    return text.size();
}

// The byte ranges of one element inside <resources>: from the end of the
// element before it (or the start of the content), past the white space and
// comments before it, to the end of its end tag.
struct TSpan {
    qsizetype Start = 0;     // after the element before
    qsizetype NoteStart = 0; // the first comment before the element, or ElementStart
    qsizetype ElementStart = 0;
    qsizetype End = 0;
};

// What a resource held when read: the print of its element and, when it has
// a note, of the note.
struct TPrints {
    quint64 Element = 0;
    bool HasNote = false;
    quint64 Note = 0;
};

// Writes the digits of a number (lower-case beyond 9) and returns the place
// after them.
template <int Base> char16_t *WriteNumber(char16_t *out, quint64 number)
{
    char16_t digits[24];
    int at = 24;
    do {
        const int digit = int(number % Base);
        digits[--at] = char16_t(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        number /= Base;
    } while (number != 0);
    return std::copy(digits + at, digits + 24, out);
}

// One element in the note of where the resources stand ("spans"): a tab,
// the lengths of the white space before its note, of the note with what
// follows it up to the element, and of the element, the print of the
// element and that of its note (empty without one), its key.
void AppendSpan(QString &line, const TSpan &span, const TPrints &prints, QStringView key)
{
    char16_t buffer[3 * 21 + 2 * 17 + 1];
    char16_t *out = buffer;
    *out++ = u'\t';
    out = WriteNumber<10>(out, quint64(span.NoteStart - span.Start));
    *out++ = u',';
    out = WriteNumber<10>(out, quint64(span.ElementStart - span.NoteStart));
    *out++ = u',';
    out = WriteNumber<10>(out, quint64(span.End - span.ElementStart));
    *out++ = u',';
    out = WriteNumber<16>(out, prints.Element);
    *out++ = u',';
    if (prints.HasNote)
        out = WriteNumber<16>(out, prints.Note);
    *out++ = u',';
    line.append(reinterpret_cast<const QChar *>(buffer), out - buffer);
    line.append(key);
}

// The layout of the root element in the text: where its content starts and
// ends and the spans of its child elements. Empty (Found false) for a root
// that has no end tag.
struct TRootSpans {
    bool Found = false;
    qsizetype TagEnd = 0;       // the ">" of <resources ...>
    qsizetype ContentStart = 0; // after it
    qsizetype ContentEnd = 0;   // the "<" of </resources>
    std::vector<TSpan> Elements;
};

// The start of that note: the key, the root's three offsets in the file.
QString SpansLineStart(const QString &key, const TRootSpans &root, qsizetype base, qsizetype room)
{
    QString line;
    line.reserve(room);
    line += key;
    line += u'=';
    char16_t buffer[3 * 21];
    char16_t *out = buffer;
    out = WriteNumber<10>(out, quint64(root.TagEnd + base));
    *out++ = u',';
    out = WriteNumber<10>(out, quint64(root.ContentStart + base));
    *out++ = u',';
    out = WriteNumber<10>(out, quint64(root.ContentEnd + base));
    line.append(reinterpret_cast<const QChar *>(buffer), out - buffer);
    return line;
}

TRootSpans ScanRoot(QByteArrayView text)
{
    TRootSpans root;
    qsizetype i = 0;
    // The declaration, comments, processing instructions and the DOCTYPE
    // before the root.
    while (true) {
        i = text.indexOf('<', i);
        if (i < 0 || i + 1 >= text.size())
            return root;
        const char next = text[i + 1];
        if (next != '!' && next != '?')
            break;
        i = AfterMarkup(text, i);
    }
    bool selfClosing = false;
    root.ContentStart = AfterTag(text, i, &selfClosing);
    if (selfClosing || root.ContentStart >= text.size())
        return root;
    root.TagEnd = root.ContentStart - 1;
    TSpan span{root.ContentStart, -1, 0, 0};
    qsizetype at = root.ContentStart;
    while (at < text.size()) {
        if (text[at] != '<') {
            at = text.indexOf('<', at);
            if (at < 0)
                return root;
            continue;
        }
        if (Opens(text, at, "</")) {
            root.ContentEnd = at;
            root.Found = true;
            return root;
        }
        const bool isElement = !Opens(text, at, "<!") && !Opens(text, at, "<?");
        if (span.NoteStart < 0 && Opens(text, at, "<!--"))
            span.NoteStart = at;
        const qsizetype end = AfterMarkup(text, at);
        if (isElement) {
            span.ElementStart = at;
            if (span.NoteStart < 0)
                span.NoteStart = at;
            span.End = end;
            root.Elements.push_back(span);
            span = TSpan{end, -1, 0, 0};
        }
        at = end;
    }
    return root;
}

} // namespace

// --- Keys, notes and attributes ------------------------------------------------

bool AndroidResources::IsMetaSection(QStringView section)
{
    return section.compare(MetaSection, Qt::CaseInsensitive) == 0;
}

bool AndroidResources::HasMeta(TBRKIniFile &doc)
{
    const TBRKIniFileSection *section = doc.GetSection(MetaSection, false);
    if (!section)
        return false;
    for (qsizetype i = 0; i < section->Count(); ++i) {
        const QStringView key = TBRKIniFileSection::KeyOf(section->Strings(i));
        if (key.compare(kFormatKey, Qt::CaseInsensitive) != 0 &&
            key.compare(kFolderKey, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

const QStringList &AndroidResources::PluralQuantities()
{
    static const QStringList quantities = {QStringLiteral("zero"), QStringLiteral("one"),
                                           QStringLiteral("two"),  QStringLiteral("few"),
                                           QStringLiteral("many"), QStringLiteral("other")};
    return quantities;
}

AndroidResources::TEntryKey AndroidResources::ParseKey(QStringView key)
{
    TEntryKey entry;
    QStringView resource = key;
    if (key.endsWith(u']')) {
        const qsizetype open = key.lastIndexOf(u'[');
        if (open > 0) {
            const QStringView inner = key.sliced(open + 1, key.size() - open - 2);
            bool digits = !inner.isEmpty() && inner.size() <= 6;
            for (QChar c : inner)
                digits = digits && c >= u'0' && c <= u'9';
            if (digits) {
                entry.Kind = TEntryKind::ArrayItem;
                entry.Index = inner.toInt();
                resource = key.left(open);
            } else if (IsQuantity(inner)) {
                entry.Kind = TEntryKind::PluralItem;
                entry.Quantity = inner.toString();
                resource = key.left(open);
            }
        }
    }
    entry.Resource = resource.toString();
    entry.Name = entry.Resource;
    if (resource.endsWith(u'}')) {
        const qsizetype open = resource.lastIndexOf(u'{');
        if (open > 0) {
            entry.Name = resource.left(open).toString();
            entry.Product = resource.sliced(open + 1, resource.size() - open - 2).toString();
        }
    }
    return entry;
}

QString AndroidResources::PluralItemKey(const QString &resource, const QString &quantity)
{
    return resource + u'[' + quantity + u']';
}

QString AndroidResources::ArrayItemKey(const QString &resource, int index)
{
    return resource + u'[' + QStringLiteral("%1").arg(index, 2, 10, QChar(u'0')) + u']';
}

QString AndroidResources::Note(TBRKIniFile &doc, QStringView key)
{
    if (!doc.GetSection(MetaSection, false))
        return {};
    return ReadMeta(doc, kNotePrefix + ParseKey(key).Resource);
}

QString AndroidResources::Attribute(TBRKIniFile &doc, QStringView key, QStringView attribute)
{
    if (!doc.GetSection(MetaSection, false))
        return {};
    const QString attributes = ReadMeta(doc, kAttrPrefix + ParseKey(key).Resource);
    return AndroidText::AttributeValue(attributes, attribute);
}

bool AndroidResources::IsTranslatable(TBRKIniFile &doc, QStringView key)
{
    return Attribute(doc, key, u"translatable") != u"false";
}

QString AndroidResources::FolderOf(TBRKIniFile &doc)
{
    return doc.GetSection(MetaSection, false) ? ReadMeta(doc, kFolderKey) : QString();
}

QString AndroidResources::ShownText(QStringView value)
{
    return AndroidText::ShownText(value);
}

namespace {

bool MayHoldTwoPercents(QStringView value)
{
    int count = 0;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n && count < 2; ++i) {
        const QChar c = value[i];
        if (c == u'%' ||
            (i + 1 < n && ((c == u'&' && value[i + 1] == u'#') || (c == u'\\' && value[i + 1] == u'u'))))
            ++count;
    }
    return count >= 2;
}

} // namespace

QStringList AndroidResources::CompilerRefusals(TBRKIniFile &doc)
{
    QStringList refusals;
    const TBRKIniFileSection *general = doc.GetSection(kGeneralSection, false);
    QByteArray scratch;
    for (qsizetype i = 0; general && i < general->Count(); ++i) {
        const QString &line = general->Strings(i);
        const QStringView key = TBRKIniFileSection::KeyOf(line);
        if (key.isEmpty() || !line.contains(u'%'))
            continue;
        // A single format argument is never refused, so a value needs two
        // "%" to be looked at. Its text has a "%" the value lacks only where
        // a character reference or a \u escape stands for one, and so those
        // count as one each.
        const QStringView value = QStringView(line).sliced(key.size() + 1);
        if (!MayHoldTwoPercents(value))
            continue;
        if (ParseKey(key).Kind != TEntryKind::String)
            continue;
        if (!Attribute(doc, key, u"formatted").isEmpty() || !IsTranslatable(doc, key))
            continue;
        scratch.clear();
        if (AndroidText::Encode(value, scratch).PositionalFormatOk)
            continue;
        refusals.append(QCoreApplication::translate(
                            "TLocalizationFormatAndroid",
                            "The string \"%1\" has several format arguments without positions; the resource "
                            "compiler refuses it unless they are numbered (%2$s) or the string is marked "
                            "formatted=\"false\".")
                            .arg(key.toString(), QStringLiteral("%1")));
    }
    return refusals;
}

// --- Import --------------------------------------------------------------------

namespace {

class TImporter {
public:
    // infoOnly: the "langInfo_" strings alone, nothing else of the file.
    TImporter(TBRKIniFile &doc, const TXmlDocument &xml, TAndroidImportResult &result, bool infoOnly = false)
        : m_doc(doc), m_xml(xml), m_result(result), m_infoOnly(infoOnly)
    {
    }

    // The bytes the document was read from: a file that is not one of the
    // product's own is then saved as it was read, but for what the translator
    // changes (see TSourceSpans).
    // keep: whether the document keeps them for a save (not for a template,
    // which is never saved).
    void SetSource(QByteArrayView bytes, bool keep)
    {
        m_source = bytes;
        m_keepSource = keep;
    }

    // The file's text and where its resources stand, when a save can copy
    // what was not changed: UTF-8 as it was read, XML read to the end, no
    // "langInfo_" strings. Empty otherwise.
    struct TSourceSpans {
        QByteArrayView File; // the file's bytes
        QByteArrayView Text; // UTF-8 as the parser read it (File without a byte-order mark)
        qsizetype Base = 0;  // bytes of the file before Text (a byte-order mark)
        TRootSpans Root;
        std::vector<QString> Keys; // per element of Root: its resource key, raw:N, or empty
        // Per element: what its resource held as the import wrote it. Known
        // (PrintsKnown) when every resource key of the file was unique
        // ignoring case and the document held nothing before: then each
        // resource's lines are its own, as a save collects them.
        std::vector<TPrints> Prints;
        bool PrintsKnown = false;
        // With PrintsKnown, the note of the spans as written while reading
        // (each element's key and texts are at hand then).
        QString Line;
    };
    const TSourceSpans &Spans() const { return m_spans; }

    void Run(const QString &fileName)
    {
        const TXmlDocument &xml = m_xml;
        if (xml.HasError()) {
            m_result.XmlError = true;
            m_result.ErrorLine = xml.Error().Line;
            m_result.ErrorColumn = xml.Error().Column;
            m_result.ErrorDescription = xml.Error().Description;
        }
        const TXmlElement resources = xml.FindElement(u"resources", true);
        if (resources.IsNull())
            return;
        m_result.ResourcesFound = true;
        // The prints are taken while reading only into an empty document,
        // whose lines are then all this file's.
        const auto lines = [this](const QString &name) {
            const TBRKIniFileSection *section = m_doc.GetSection(name, false);
            return section ? section->Count() : 0;
        };
        m_printsKnown = lines(kGeneralSection) == 0 && lines(AndroidResources::MetaSection) == 0;
        ReadEntities();
        if (m_infoOnly) {
            ReadInfo(resources);
            return;
        }
        const QByteArrayView utf8 = m_source.data() ? XmlText::Utf8AsItIs(m_source) : QByteArrayView();
        if (utf8.data())
            m_mayReferToUndeclared = MayReferToUndeclared(utf8);
        if (m_keepSource && !xml.HasError()) {
            m_spans.Text = utf8;
            if (m_spans.Text.data()) {
                m_spans.File = m_source;
                m_spans.Base = m_source.size() - m_spans.Text.size();
                m_spans.Root = ScanRoot(m_spans.Text);
            }
        }
        m_printsKnown = m_printsKnown && m_spans.Root.Found;
        if (m_printsKnown)
            m_spans.Line = SpansLineStart(kSpansKey, m_spans.Root, m_spans.Base,
                                          64 + qsizetype(m_spans.Root.Elements.size()) * 64);

        QString header;
        bool afterRoot = false;
        for (const TXmlNode &node : xml.Nodes()) {
            if (node.Kind() == TXmlNodeKind::Element) {
                if (node.Element().Name() == resources.Name() && !afterRoot) {
                    afterRoot = true;
                    continue;
                }
                LoseUnlessCopied(
                    QCoreApplication::translate("TLocalizationFormatAndroid",
                                                "The element <%1> outside <resources> is not kept.")
                        .arg(node.Element().Name()));
            } else if (node.Kind() == TXmlNodeKind::Comment || node.Kind() == TXmlNodeKind::Other) {
                if (afterRoot)
                    LoseUnlessCopied(QCoreApplication::translate(
                        "TLocalizationFormatAndroid", "A comment after </resources> is not kept."));
                else
                    header += node.RawXml() + QStringLiteral("\r\n");
            }
        }
        WriteMeta(m_doc, kFormatKey, QStringLiteral("android"));
        const QString folder = fileName.isEmpty() ? QString() : QFileInfo(fileName).dir().dirName();
        if (folder.startsWith(QStringLiteral("values-")))
            WriteMeta(m_doc, kFolderKey, folder);
        if (!header.isEmpty())
            WriteMeta(m_doc, kHeaderKey, header);
        const QString root = resources.RawAttributes();
        if (!root.isEmpty())
            WriteMeta(m_doc, kRootKey, root);

        ReadResources(resources);

        // The spans stand only when the scan found the elements the reader
        // found; a product's own file is written in its layout instead.
        const bool copied =
            m_spans.Root.Found && !m_hasInfo && m_spans.Root.Elements.size() == m_spans.Keys.size();
        if (!copied)
            m_spans = TSourceSpans();
        else
            m_spans.PrintsKnown = m_printsKnown && UniqueResources();
        if (!m_spans.PrintsKnown)
            m_spans.Line.clear();
        if (!copied)
            m_result.Losses.append(m_structureLosses);
    }

private:
    void Lose(const QString &what) { m_result.Losses.append(what); }

    // Whether an element below this one has a name the reader gives as
    // nothing; walked without recursion, as nesting may be of any depth.
    static bool HoldsNamelessElement(const TXmlElement &element)
    {
        QList<TXmlElement> pending = element.Children();
        while (!pending.isEmpty()) {
            const TXmlElement child = pending.takeLast();
            if (child.Name().isEmpty())
                return true;
            pending.append(child.Children());
        }
        return false;
    }

    // The entities the DOCTYPE declares. A reference to one stays that
    // reference in the texts, so the document keeps their names; the DOCTYPE
    // itself goes with the header. Nothing outside the file is ever read.
    void ReadEntities()
    {
        const TXmlDocType docType = m_xml.DocType();
        if (!docType.Present)
            return;
        const bool report = !m_infoOnly;
        if (report && docType.ExternalSubset)
            Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                             "The DOCTYPE names a DTD outside the file; it is not read."));
        for (const TXmlEntity &entity : docType.Entities) {
            if (entity.Parameter) {
                if (report)
                    Lose(
                        QCoreApplication::translate("TLocalizationFormatAndroid",
                                                    "The parameter entity \"%1\" of the DOCTYPE is not read.")
                            .arg(entity.Name));
                continue;
            }
            if (report && entity.External)
                Lose(QCoreApplication::translate(
                         "TLocalizationFormatAndroid",
                         "The entity \"%1\" is declared outside the file; its text is not "
                         "read, and its references are kept as they are.")
                         .arg(entity.Name));
            if (!m_entities.contains(entity.Name))
                m_entities.append(entity.Name);
        }
        if (report && !m_entities.isEmpty())
            WriteMeta(m_doc, kEntitiesKey, m_entities.join(u'\t'));
    }

    // Whether the file's text may refer to an entity it does not declare:
    // false when every "&" of its UTF-8 text starts a character reference,
    // one of XML's five or an entity of the DOCTYPE. The texts then need not
    // be searched for such a reference one by one.
    bool MayReferToUndeclared(QByteArrayView utf8) const
    {
        const char *const end = utf8.data() + utf8.size();
        for (const char *p = utf8.data(); p < end; ++p) {
            p = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
            if (!p)
                return false;
            if (p + 1 < end && p[1] == '#')
                continue;
            const char *const semicolon =
                static_cast<const char *>(std::memchr(p, ';', size_t(std::min<qsizetype>(end - p, 256))));
            if (!semicolon)
                return true;
            const QByteArrayView name(p + 1, semicolon - p - 1);
            const QString text = QString::fromUtf8(name);
            if (XmlText::PredefinedEntity(text).isNull() && !m_entities.contains(text))
                return true;
        }
        return false;
    }

    // A reference to an entity the file does not declare cannot be shown:
    // Android's compiler refuses it, and the editor reads it as text.
    void ReportUndeclaredEntities(const QString &key, const TXmlElement &element)
    {
        if (m_infoOnly)
            return;
        const QString raw = element.RawXml();
        for (qsizetype at = raw.indexOf(u'&'); at >= 0; at = raw.indexOf(u'&', at + 1)) {
            const qsizetype semicolon = raw.indexOf(u';', at + 1);
            if (semicolon < 0)
                break;
            const QString name = raw.mid(at + 1, semicolon - at - 1);
            if (name.isEmpty() || name.startsWith(u'#') || !XmlText::PredefinedEntity(name).isNull() ||
                m_entities.contains(name) || !XmlText::IsName(name))
                continue;
            Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                             "\"%1\" refers to the entity \"&%2;\", which the file does not "
                                             "declare; it is read as the text \"&%2;\".")
                     .arg(key, name));
        }
    }
    // What lies outside the resources is lost only when the save cannot copy
    // the file's own text around them.
    void LoseUnlessCopied(const QString &what) { m_structureLosses.append(what); }

    // A section the import writes into, looked up once.
    struct TTarget {
        const QString &Name;
        TBRKIniFileSection *Section = nullptr;
    };

    // Writes a text; like the .lng parser, its line keeps the line of the
    // element it was read from, for reports that point into the file. False
    // when the document refuses the name; `replaced` tells whether the key was
    // there already (a resource named twice), `empty` whether the text is.
    bool WriteText(TTarget &target, const QString &key, const TXmlElement &element, bool *replaced = nullptr,
                   bool *empty = nullptr)
    {
        const QString value = AndroidText::Decode(element, m_entities);
        if (m_mayReferToUndeclared && value.contains(u'&'))
            ReportUndeclaredEntities(key, element);
        qsizetype index = -1;
        bool added = false;
        try {
            if (!target.Section) {
                // A refused key must not leave a new, empty section behind.
                if (const QString problem = TBRKIniFileSection::KeyProblem(key); !problem.isEmpty())
                    throw EBRKInvalidName(target.Name, key, problem);
                target.Section = m_doc.GetSection(target.Name, true);
                // Room for every resource at once: the list would otherwise
                // move its lines each time it grows by a quarter.
                const qsizetype room = target.Section->Count() + m_resourceCount;
                if (&target == &m_general && room > target.Section->Capacity())
                    target.Section->SetCapacity(room);
            }
            index = target.Section->WriteEntry(key, value, &added);
        } catch (const EBRKInvalidName &error) {
            m_result.RefusedEntries.append(error.Message());
            return false;
        }
        if (replaced)
            *replaced = !added;
        if (empty)
            *empty = value.isEmpty();
        target.Section->SetObject(index, qintptr(m_xml.LineOf(element)));
        m_lastLine = index;
        return true;
    }

    // White space between resources: blank, and an empty line when it holds
    // two line breaks. Read without a copy unless it holds a reference.
    static bool IsBlankText(const TXmlNode &node, qsizetype &lineBreaks)
    {
        const QByteArrayView raw = node.Utf8Value();
        if (raw.contains('&')) {
            const QString text = node.Value();
            lineBreaks = text.count(u'\n');
            return XmlText::IsBlank(text);
        }
        lineBreaks = raw.count('\n');
        return std::all_of(raw.cbegin(), raw.cend(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    }

    void ReadInfo(const TXmlElement &resources)
    {
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next()) {
            const TXmlElement element = node.Element();
            if (!element.HasName(u"string"))
                continue;
            // Most names are told apart by their first byte, without a
            // string: a name written without references is what it reads.
            const QByteArrayView raw = element.Utf8Attribute(u"name", true);
            if (!raw.contains('&') &&
                (raw.size() < kInfoPrefix.size() || (raw.front() != 'l' && raw.front() != 'L')))
                continue;
            const QString name = element.Attribute(u"name", true);
            if (IsInfoName(name))
                WriteText(m_file, name.mid(kInfoPrefix.size()), element);
        }
    }

    static bool IsInfoName(const QString &name)
    {
        return name.size() >= kInfoPrefix.size() && (name[0] == u'l' || name[0] == u'L') &&
               StartsWith(name, kInfoPrefix, true);
    }

    void ReadResources(const TXmlElement &resources)
    {
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next())
            m_resourceCount += node.Kind() == TXmlNodeKind::Element ? 1 : 0;
        QStringList comments;
        QString rawComments;
        bool blankLine = false;
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next()) {
            switch (node.Kind()) {
            case TXmlNodeKind::Comment:
                // An empty comment says nothing to the translator: no note.
                if (QString text = node.Value().trimmed(); !text.isEmpty())
                    comments.append(std::move(text));
                rawComments += node.RawXml() + QStringLiteral("\r\n    ");
                break;
            case TXmlNodeKind::Text: {
                qsizetype lineBreaks = 0;
                if (!IsBlankText(node, lineBreaks))
                    LoseUnlessCopied(
                        QCoreApplication::translate("TLocalizationFormatAndroid",
                                                    "Text directly inside <resources> is not kept: \"%1\".")
                            .arg(node.Value().trimmed().left(40)));
                else if (lineBreaks >= 2 && !m_order.isEmpty())
                    blankLine = true;
                break;
            }
            case TXmlNodeKind::CData:
                LoseUnlessCopied(
                    QCoreApplication::translate("TLocalizationFormatAndroid",
                                                "A CDATA section directly inside <resources> is not kept."));
                break;
            case TXmlNodeKind::Element:
                if (blankLine)
                    m_order.append(QString());
                blankLine = false;
                if (m_spans.Root.Found) {
                    // The resource key the element went under: what it added
                    // to the order, nothing for one the document refused (or
                    // could not name: a save copies such an element as it stood).
                    const qsizetype before = m_order.size();
                    m_written.Lines.clear();
                    m_written.Known = false;
                    ReadResource(node, comments, rawComments);
                    const bool named =
                        m_order.size() > before && ((m_written.Known && !m_written.Lines.empty()) ||
                                                    TBRKIniFileSection::KeyProblem(m_order.last()).isEmpty());
                    m_spans.Keys.push_back(named ? m_order.last() : QString());
                    m_spans.Prints.push_back(named && m_printsKnown ? WrittenPrints() : TPrints());
                    const size_t at = m_spans.Keys.size() - 1;
                    if (m_printsKnown && at < m_spans.Root.Elements.size())
                        AppendSpan(m_spans.Line, m_spans.Root.Elements[at], m_spans.Prints[at],
                                   m_spans.Keys[at]);
                } else {
                    ReadResource(node, comments, rawComments);
                }
                comments.clear();
                rawComments.clear();
                break;
            default:
                break;
            }
        }
        if (!rawComments.isEmpty()) {
            QString trailer = rawComments;
            while (trailer.endsWith(u' '))
                trailer.chop(1);
            WriteMeta(m_doc, kTrailerKey, trailer);
        }
        Finish();
    }

    void ReadResource(const TXmlNode &node, QStringList comments, const QString &rawComments)
    {
        const TXmlElement element = node.Element();
        bool hasName = false;
        const QString name = element.Attribute(u"name", true, &hasName);
        ++m_result.EntryCount;

        const bool isString = element.HasName(u"string");
        const bool isPlurals = !isString && element.HasName(u"plurals");
        const bool isArray = !isString && !isPlurals && element.HasName(u"string-array");
        if (isString && IsInfoName(name)) {
            // The localization information; the comment before it is the
            // layout's own label.
            if (!WriteText(m_file, name.mid(kInfoPrefix.size()), element))
                return;
            const QString key = name.mid(kInfoPrefix.size());
            m_order.append(kInfoPrefix + key);
            m_hasInfo = true;
            if (!IsLayoutInfoKey(key) && !m_infoKeys.contains(key, Qt::CaseInsensitive))
                m_infoKeys.append(key);
            return;
        }
        const bool plainName = IsPlainName(name);
        if ((isString || isPlurals || isArray) && hasName && !plainName) {
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "The resource \"%1\" has a name the editor cannot show as an entry; it is kept "
                     "as it is, untranslated.")
                     .arg(name));
        }
        if (!isString && !isPlurals && !isArray && element.Name().isEmpty()) {
            // An element whose name the reader gives as nothing (a lone
            // U+FEFF) cannot be written back as XML.
            Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                             "An element without a readable name is not kept."));
            return;
        }
        // Nor can one inside a resource: a value would read it as the text
        // "</>", a kept element would be written broken.
        if (HoldsNamelessElement(element)) {
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "The resource \"%1\" holds an element without a readable name; it is not kept.")
                     .arg(hasName ? name : element.Name()));
            return;
        }
        if ((!isString && !isPlurals && !isArray) || !hasName || name.isEmpty() || !plainName) {
            KeepRaw(node, rawComments);
            return;
        }

        if (!isString && !HasUsableItem(element, isPlurals)) {
            // Without one item the document can hold, the resource would
            // have no line there and a save would drop it with its note: it
            // stays in the file as it was.
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "The resource \"%1\" holds no item the editor can show; it is kept "
                     "as it is, untranslated.")
                     .arg(name));
            KeepRaw(node, rawComments);
            return;
        }

        QString resource = name;
        const QString attributes = element.RawAttributes(u"name");
        const QString product = attributes.isEmpty() ? QString() : element.Attribute(u"product");
        if (!product.isEmpty() && product != u"default") {
            if (!IsPlainName(product)) {
                // The product is part of the entry's key, which cannot hold
                // it: this resource alone stays out of the table, and the
                // file keeps it as it was.
                m_result.RefusedEntries.append(
                    QCoreApplication::translate(
                        "TLocalizationFormatAndroid",
                        "The resource \"%1\" with product \"%2\" cannot be an entry (a "
                        "product holds no \"=\", brackets, braces or line breaks); it "
                        "is kept in the file as it is, untranslated.")
                        .arg(name, product));
                KeepRaw(node, rawComments);
                return;
            }
            resource += u'{' + product + u'}';
        }
        // The layout's group label before the first string of a group is no
        // note: the save writes it again where it belongs.
        // The label is read as the save wrote it: trimmed, its dashes spaced.
        if (!comments.isEmpty() && IsGroupLabel(comments.first(), GroupOf(resource)))
            comments.removeFirst();
        m_written.Kind = isString    ? AndroidResources::TEntryKind::String
                         : isPlurals ? AndroidResources::TEntryKind::PluralItem
                                     : AndroidResources::TEntryKind::ArrayItem;
        m_written.Note = {};
        m_written.Attributes = {};
        if (!comments.isEmpty())
            m_written.Note = WriteMetaLine(kNotePrefix + resource, comments.join(u'\n'));
        if (!attributes.isEmpty())
            m_written.Attributes = WriteMetaLine(kAttrPrefix + resource, attributes);
        if (m_printsKnown && !isString)
            m_itemResources.append(resource);

        bool replaced = false;
        if (isString) {
            // An empty string is a resource of its own (Android shows nothing
            // rather than the default language's text): kept while empty.
            bool empty = false;
            if (WriteText(m_general, resource, element, &replaced, &empty)) {
                m_written.Lines.emplace_back(-1, m_lastLine);
                MarkEmpty(resource, empty, replaced);
            }
        } else {
            int index = 0;
            for (const TXmlElement &item : element.Children()) {
                if (!item.HasName(u"item")) {
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "The element <%1> in \"%2\" is not kept.")
                             .arg(item.Name(), resource));
                    continue;
                }
                QString key;
                int itemIndex = index;
                if (isPlurals) {
                    const QString quantity = item.Attribute(u"quantity");
                    if (!IsQuantity(quantity)) {
                        Lose(QCoreApplication::translate(
                                 "TLocalizationFormatAndroid",
                                 "The item of \"%1\" with quantity \"%2\" is not kept.")
                                 .arg(resource, quantity));
                        continue;
                    }
                    key = AndroidResources::PluralItemKey(resource, quantity);
                    itemIndex = int(AndroidResources::PluralQuantities().indexOf(quantity));
                } else {
                    key = AndroidResources::ArrayItemKey(resource, index++);
                }
                if (!item.RawAttributes(u"quantity").isEmpty())
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "The attributes of an item of \"%1\" are not kept.")
                             .arg(resource));
                bool itemReplaced = false;
                bool itemEmpty = false;
                // An empty item is kept as the file had it, as an empty string is.
                if (WriteText(m_general, key, item, &itemReplaced, &itemEmpty)) {
                    m_written.Lines.emplace_back(itemIndex, m_lastLine);
                    MarkEmpty(key, itemEmpty, itemReplaced);
                }
                replaced = replaced || itemReplaced;
            }
        }
        // A plural or array whose name came before (ignoring case) is merged
        // into it even where their items differ: a resource named twice.
        if (!isString) {
            const QString folded = resource.toCaseFolded();
            if (m_itemNames.contains(folded))
                replaced = true;
            else
                m_itemNames.insert(folded);
        }
        if (replaced) {
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "A second resource named \"%1\" (names are told apart ignoring case); only the last "
                     "one is kept.")
                     .arg(resource));
        }
        if (replaced) {
            m_printsKnown = false;
            m_orderNamesTwice = true;
            // The last one is kept with its own note and attributes: the
            // earlier one's do not stay behind where it has none.
            if (comments.isEmpty())
                m_doc.DeleteKey(AndroidResources::MetaSection, kNotePrefix + resource);
            if (attributes.isEmpty())
                m_doc.DeleteKey(AndroidResources::MetaSection, kAttrPrefix + resource);
        }
        m_written.Resource = resource;
        m_written.Known = true;
        m_order.append(resource);
        FollowLayoutOrder(resource);
    }

    // Records whether the text just written under `key` is an empty one the
    // file keeps. A text that replaced one of the same name (told apart
    // ignoring case) takes its place, and so decides alone.
    void MarkEmpty(const QString &key, bool empty, bool replaced)
    {
        if (replaced)
            m_empty.removeIf(
                [&key](const QString &marked) { return marked.compare(key, Qt::CaseInsensitive) == 0; });
        if (empty)
            m_empty.append(key);
    }

    // A meta value written for a resource; its text as the document holds
    // it, for the resource's print.
    QStringView WriteMetaLine(const QString &key, const QString &value)
    {
        WriteMeta(m_doc, key, value);
        return MetaView(m_doc, key);
    }

    // The prints of the resource just read, from the lines it wrote: its text
    // or items (by index), attributes and note.
    TPrints WrittenPrints() const
    {
        TPrints prints;
        if (!m_written.Known || m_written.Lines.empty())
            return prints; // nothing in the document: a save has no unit for it
        QStringView value;
        std::vector<std::pair<int, QStringView>> items;
        for (const auto &[index, lineIndex] : m_written.Lines) {
            const QString &line = m_general.Section->Strings(lineIndex);
            const QStringView text = QStringView(line).sliced(TBRKIniFileSection::KeyOf(line).size() + 1);
            if (index < 0)
                value = text;
            else
                items.emplace_back(index, text);
        }
        std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        prints.Element = ElementPrint(m_written.Kind, m_written.Resource, value, items, m_written.Attributes);
        prints.HasNote = !m_written.Note.isEmpty();
        if (prints.HasNote)
            prints.Note = NotePrint(m_written.Note);
        return prints;
    }

    // Whether no resource key came twice ignoring case, so that each
    // resource's lines are its own. Two strings of one name share their line
    // ("replaced" above); a plural or array can meet a string or another one
    // of its name without: those are few, and looked up.
    bool UniqueResources()
    {
        QStringList folded;
        folded.reserve(m_itemResources.size());
        for (const QString &resource : std::as_const(m_itemResources)) {
            qsizetype line = -1;
            if (!TBRKNameIndex::IsPlain(resource) ||
                (m_general.Section && m_general.Section->FindKey(resource, line)))
                return false;
            folded.append(resource.toCaseFolded());
        }
        folded.sort();
        return std::adjacent_find(folded.cbegin(), folded.cend()) == folded.cend();
    }

    // Whether the texts came in the layout's order so far: by group, then by
    // key, each unit against the one before it.
    void FollowLayoutOrder(const QString &resource)
    {
        const QStringView group = GroupOf(resource);
        if (m_layoutOrder && !m_lastUnit.isNull())
            m_layoutOrder = CompareInLayout(m_lastGroup, m_lastUnit, group, resource) <= 0;
        m_lastUnit = resource;
        m_lastGroup = group;
    }

    // Android names are letters, digits, "_" and "."; anything else could not
    // be told apart from the keys of plural and array items, and a line break
    // (U+2028 is one to the document) cannot be part of a key.
    static bool IsPlainName(const QString &name)
    {
        return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'=' || c.unicode() < 0x20 ||
                   c == QChar::LineSeparator;
        });
    }

    static bool IsGroupLabel(const QString &comment, QStringView group)
    {
        if (comment == group)
            return true;
        return (group.contains(u'-') || group.trimmed().size() != group.size()) &&
               comment == CommentText(group).trimmed();
    }

    // Whether a plural or array has an <item> the document takes in: any
    // item of an array, an item of a plural with a known quantity.
    static bool HasUsableItem(const TXmlElement &element, bool isPlurals)
    {
        for (const TXmlElement &item : element.Children())
            if (item.HasName(u"item") && (!isPlurals || IsQuantity(item.Attribute(u"quantity"))))
                return true;
        return false;
    }

    void KeepRaw(const TXmlNode &node, const QString &rawComments)
    {
        const QString key = kRawPrefix + QStringLiteral("%1").arg(++m_rawCount, 5, 10, QChar(u'0'));
        WriteMeta(m_doc, key, rawComments + node.RawXml());
        m_order.append(key);
    }

    // Of a resource named twice only the last one is kept, spelled as it was,
    // on the document's line of the first one: the file's order names it
    // once, where that line stood, as the reopened save reads it.
    static void KeepFirstOfEachName(QStringList &order)
    {
        QHash<QString, qsizetype> first; // folded name -> its place in kept
        QStringList kept;
        kept.reserve(order.size());
        for (QString &item : order) {
            if (!item.isEmpty() && !item.startsWith(kRawPrefix)) {
                const QString folded = item.toCaseFolded();
                if (const auto at = first.constFind(folded); at != first.cend()) {
                    kept[*at] = std::move(item);
                    continue;
                }
                first.insert(folded, kept.size());
            }
            kept.append(std::move(item));
        }
        // The empty line before a place left out stays only where a
        // resource follows it, once, as a reopen reads the lines between.
        for (qsizetype i = kept.size() - 1; i >= 0; --i)
            if (kept[i].isEmpty() && (i + 1 == kept.size() || kept[i + 1].isEmpty()))
                kept.removeAt(i);
        order = std::move(kept);
    }

    // Whether the resources of an order come in the layout's order, as
    // FollowLayoutOrder judges them one by one.
    static bool InLayoutOrder(const QStringList &order)
    {
        QStringView last;
        for (const QString &item : order) {
            if (item.isEmpty() || item.startsWith(kRawPrefix))
                continue;
            if (!last.isNull() && CompareInLayout(GroupOf(last), last, GroupOf(item), item) > 0)
                return false;
            last = item;
        }
        return true;
    }

    void Finish()
    {
        if (!m_hasInfo)
            WriteMeta(m_doc, kInfoKey, QStringLiteral("none"));
        else if (!m_infoKeys.isEmpty())
            WriteMeta(m_doc, kInfoKeysKey, m_infoKeys.join(u'\t'));
        // Another app's file keeps its own order when it is not the layout's:
        // a save then keeps it instead of sorting the file by groups.
        if (!m_hasInfo && (m_rawCount > 0 || !m_layoutOrder)) {
            if (m_orderNamesTwice) {
                KeepFirstOfEachName(m_order);
                // The second place may have been all that broke the
                // layout's order.
                m_layoutOrder = InLayoutOrder(m_order);
            }
            if (m_rawCount > 0 || !m_layoutOrder)
                WriteMeta(m_doc, kOrderKey, m_order.join(u'\t'));
        }
        if (m_hasInfo) {
            // The product's own files (with their information) are saved in
            // the layout, whatever order they were read in: the launcher name
            // and the about texts come from the app build, and an empty value
            // is one not translated yet. Other apps' files keep them.
            for (const QString &key : kNeverImportedKeys)
                m_doc.DeleteKey(kGeneralSection, key);
        } else {
            for (const QString &resource : std::as_const(m_empty))
                WriteMeta(m_doc, kEmptyPrefix + resource, QString());
        }
    }

    TBRKIniFile &m_doc;
    const TXmlDocument &m_xml;
    TAndroidImportResult &m_result;
    const bool m_infoOnly;
    QByteArrayView m_source;
    bool m_keepSource = false;
    bool m_mayReferToUndeclared = true; // see MayReferToUndeclared
    TSourceSpans m_spans;
    // The last text resource as the import wrote it (see WrittenPrints).
    struct TWritten {
        bool Known = false;
        AndroidResources::TEntryKind Kind = AndroidResources::TEntryKind::String;
        QString Resource;
        std::vector<std::pair<int, qsizetype>> Lines; // item index (-1 for a string), line in "General"
        QStringView Note;
        QStringView Attributes;
    } m_written;
    qsizetype m_lastLine = -1; // the line WriteText wrote last
    bool m_printsKnown = false;
    QStringList m_itemResources; // the plurals and arrays read (see UniqueResources)
    QStringList m_structureLosses;
    qsizetype m_resourceCount = 0; // elements inside <resources>
    TTarget m_general{kGeneralSection};
    TTarget m_file{kFileSection};
    QStringList m_order;
    QString m_lastUnit;      // the last text's resource key (FollowLayoutOrder)
    QStringView m_lastGroup; // its group, a view into m_lastUnit
    bool m_layoutOrder = true;
    QStringList m_empty;    // strings and items the file held empty
    QStringList m_entities; // the entities the DOCTYPE declares
    QStringList m_infoKeys; // "langInfo_" keys beyond the layout's three, in file order
    int m_rawCount = 0;
    bool m_hasInfo = false;
    QSet<QString> m_itemNames;      // the plurals and arrays read, case-folded
    bool m_orderNamesTwice = false; // a resource came twice, and so stands twice in m_order
};

// Files the document with the file's text and where each resource stands in
// it, so that a save copies what the translator did not change (defined with
// the export, which judges what changed by the same reading of the document).
void RecordSource(TBRKIniFile &doc, const TImporter::TSourceSpans &spans);

void FillDocument(TBRKIniFile &doc, const TXmlDocument &xml, const QString &fileName,
                  TAndroidImportResult &result, bool infoOnly = false, QByteArrayView source = {},
                  bool keepSource = false)
{
    doc.BeginUpdate();
    try {
        TImporter importer(doc, xml, result, infoOnly);
        importer.SetSource(source, keepSource);
        importer.Run(fileName);
        if (importer.Spans().Root.Found)
            RecordSource(doc, importer.Spans());
    } catch (...) {
        doc.EndUpdate();
        throw;
    }
    doc.EndUpdate();
}

} // namespace

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, const QString &fileName) const
{
    Import(doc, fileName, nullptr);
}

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, const QString &fileName,
                                        TAndroidImportResult *result) const
{
    ImportFile(doc, fileName, result, true);
}

void TLocalizationFormatAndroid::ImportForReading(TBRKIniFile &doc, const QString &fileName,
                                                  TAndroidImportResult *result) const
{
    ImportFile(doc, fileName, result, false);
}

void TLocalizationFormatAndroid::ImportFile(TBRKIniFile &doc, const QString &fileName,
                                            TAndroidImportResult *result, bool forSaving) const
{
    TAndroidImportResult local;
    TAndroidImportResult &out = result ? *result : local;
    out = {};
    // The bytes are read here rather than by the reader: a save copies from
    // them what the translator does not change.
    QByteArray bytes;
    if (std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName)) {
        try {
            bytes = stream->ReadRest();
            out.FileRead = true;
        } catch (const EBRKError &) {
            // An unreadable file reads as no file at all.
        }
    }
    TXmlDocument xml;
    if (out.FileRead)
        xml.LoadFromBytes(bytes);
    FillDocument(doc, xml, fileName, out, false, bytes, forSaving);
}

namespace {

// Whether the text can hold a "langInfo_" name at all. Such a name is written
// with "nfo_" in some letter case (under the collation's comparison of its
// first nine characters ignoring case no other character stands for one of
// these four) or with character references. A file that is UTF-8 as it is
// and holds neither has no such string, and its XML need not be read; a file
// in any other encoding is read.
bool MayHoldInfo(QByteArrayView bytes)
{
    const QByteArrayView utf8 = XmlText::Utf8AsItIs(bytes);
    if (!utf8.data())
        return true;
    const char *const begin = utf8.data();
    const char *const end = begin + utf8.size();
    for (const char *p = begin; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        if (!p)
            break;
        if (p + 1 < end && p[1] == '#')
            return true;
    }
    for (const char *p = begin + 3; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '_', size_t(end - p)));
        if (!p)
            return false;
        if ((p[-3] | 0x20) == 'n' && (p[-2] | 0x20) == 'f' && (p[-1] | 0x20) == 'o')
            return true;
    }
    return false;
}

} // namespace

void TLocalizationFormatAndroid::ImportInfo(TBRKIniFile &doc, const QString &fileName) const
{
    std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
    if (!stream)
        return;
    QByteArray bytes;
    try {
        bytes = stream->ReadRest();
    } catch (const EBRKError &) {
        return; // as Import: an unreadable file reads as no file
    }
    if (!MayHoldInfo(bytes))
        return;
    TXmlDocument xml;
    xml.LoadFromBytes(bytes);
    TAndroidImportResult result;
    FillDocument(doc, xml, fileName, result, true);
}

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, TBRKStream &stream,
                                        TAndroidImportResult *result) const
{
    TAndroidImportResult local;
    TAndroidImportResult &out = result ? *result : local;
    out = {};
    const QByteArray bytes = stream.ReadRest();
    TXmlDocument xml;
    xml.LoadFromBytes(bytes);
    out.FileRead = true;
    FillDocument(doc, xml, QString(), out, false, bytes, true);
}

// --- Export --------------------------------------------------------------------

namespace {

// Appends ASCII markup. A file is mostly short pieces like these, and
// QByteArray's own append of a C string measures it and goes through the
// general insert.
template <qsizetype N> void Append(QByteArray &out, const char (&literal)[N])
{
    const qsizetype at = out.size();
    out.resize(at + N - 1);
    std::memcpy(out.data() + at, literal, N - 1);
}

// Resource names are identifiers and are written as they are; only the
// characters that would end the attribute or the file for the reader are
// written as references (a NUL is left out), so that a name taken from a
// damaged file cannot make a later import lose that entry and every one
// after it.
void AppendName(QByteArray &out, QStringView name)
{
    const auto special = [](QChar c) { return c == u'&' || c == u'"' || c == u'<' || c == u'\0'; };
    if (std::none_of(name.begin(), name.end(), special)) {
        AndroidText::AppendUtf8(out, name);
        return;
    }
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char *reference;
        switch (name[i].unicode()) {
        case u'&':
            reference = "&amp;";
            break;
        case u'"':
            reference = "&quot;";
            break;
        case u'<':
            reference = "&lt;";
            break;
        case 0:
            reference = "";
            break;
        default:
            continue;
        }
        AndroidText::AppendUtf8(out, name.sliced(run, i - run));
        out += reference;
        run = i + 1;
    }
    AndroidText::AppendUtf8(out, name.sliced(run));
}

// A comment: the group label, or a resource's note. Groups of resource
// names hold no "-"; a name from a damaged file might, and "--" (or "-->")
// would end the comment early and the file for the reader there. The label
// is only a reading aid: such dashes are spaced out. The same holds for notes.
void AppendCommentText(QByteArray &out, QStringView text)
{
    Append(out, "<!-- ");
    if (text.contains(u'-')) {
        AndroidText::AppendUtf8(out, CommentText(text));
    } else {
        AndroidText::AppendUtf8(out, text);
    }
    Append(out, " -->");
}

// A comment on a line of its own, in the layout.
void AppendComment(QByteArray &out, QStringView text)
{
    Append(out, "    ");
    AppendCommentText(out, text);
    Append(out, "\r\n");
}

// The note and attributes of a resource as the notes section holds them
// (escaped).
struct TMeta {
    QStringView Note;
    QStringView Attributes;
};

// One resource of the export: a string, or the items of a plural or array.
// The texts are views into the document's lines, which stay as they are
// while the export reads them.
struct TUnit {
    QStringView Resource; // name, or name{product}
    QStringView Group;
    QStringView Name;
    QStringView Value;                              // String
    std::vector<std::pair<int, QStringView>> Items; // plural (quantity index) or array items
    const TMeta *Meta = nullptr;                    // when the notes section has any
    AndroidResources::TEntryKind Kind = AndroidResources::TEntryKind::String;

    // The product: what follows the name in braces.
    QStringView Product() const
    {
        const qsizetype after = Name.size() + 1;
        return after < Resource.size() ? Resource.sliced(after, Resource.size() - after - 1) : QStringView();
    }
};

quint64 ElementPrint(const TUnit &unit)
{
    return ElementPrint(unit.Kind, unit.Resource, unit.Value, unit.Items,
                        unit.Meta ? unit.Meta->Attributes : QStringView());
}

// How a resource written anew is laid out: the line end, the indentation of
// its own lines (an end tag on a line of its own) and of its items.
struct TStyle {
    QByteArrayView LineEnd;
    QByteArrayView Indent;
    QByteArrayView ItemIndent;
};
const TStyle kLayoutStyle{"\r\n", "    ", "        "};

// One element of the file's text as the import filed it: where it stands,
// the prints of what it held, its resource key.
struct TChunk {
    qsizetype Start = 0;
    qsizetype NoteStart = 0;
    qsizetype ElementStart = 0;
    qsizetype End = 0;
    quint64 Element = 0;
    quint64 Note = 0;
    bool HasNote = false;
    QStringView Key;
};

class TExporter {
public:
    explicit TExporter(TBRKIniFile &doc)
        : m_doc(doc), m_hasMeta(doc.GetSection(AndroidResources::MetaSection, false)),
          m_entities(m_hasMeta ? ReadMeta(doc, kEntitiesKey).split(u'\t', Qt::SkipEmptyParts) : QStringList())
    {
    }

    // The file as it is written: the start up to <resources>, the resources,
    // the end with the comments after them.
    struct TFile {
        QByteArray Start;
        QByteArray Resources;
        QByteArray End;
        bool Closed = false; // End holds the closing tag already
    };

    void Build(TFile &file)
    {
        if (m_hasMeta && CopyFile(file))
            return;
        CollectUnits(true);
        // The resources come first: they tell which namespaces the root
        // must declare.
        file.Resources.reserve(m_textSize);
        const QString order = m_hasMeta ? ReadMeta(m_doc, kOrderKey) : QString();
        if (order.isEmpty())
            WriteLayout(file.Resources);
        else
            WriteFileOrder(file.Resources, order.split(u'\t'));

        QString root = m_hasMeta ? ReadMeta(m_doc, kRootKey) : QString();
        if (m_usesXliff && !root.contains(QStringLiteral("xmlns:xliff=")))
            root += QStringLiteral(" xmlns:xliff=\"") + kXliffNamespace + u'"';
        if (m_usesTools && !root.contains(QStringLiteral("xmlns:tools=")))
            root += QStringLiteral(" xmlns:tools=\"") + kToolsNamespace + u'"';
        Append(file.Start, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
        if (m_hasMeta)
            AndroidText::AppendUtf8(file.Start, ReadMeta(m_doc, kHeaderKey));
        Append(file.Start, "<resources");
        AndroidText::AppendUtf8(file.Start, root);
        Append(file.Start, ">\r\n");
        // The comments after the last resource, indented as the resources
        // (the note holds the indentation between them, not before the first).
        if (const QString trailer = m_hasMeta ? ReadMeta(m_doc, kTrailerKey) : QString();
            !trailer.isEmpty()) {
            Append(file.End, "    ");
            AndroidText::AppendUtf8(file.End, trailer);
        }
    }

    // Files the file's bytes and the place and print of every resource in
    // them (the import calls this once the document is filled). The root's
    // offsets count bytes of the whole file, its byte-order mark included;
    // each element is told by the lengths of the white space before its
    // note, of the note with what follows it up to the element, and of the
    // element, from the end of the one before.
    void Record(const TImporter::TSourceSpans &spans)
    {
        const TRootSpans &root = spans.Root;
        const size_t count = root.Elements.size();
        if (spans.Keys.size() != count)
            return;
        std::vector<TPrints> found;
        if (!spans.PrintsKnown || spans.Prints.size() != count) {
            // Some resource may share its lines with another: the prints are
            // taken as a save reads the document.
            CollectUnits(false);
            std::vector<const TUnit *> unitOf;
            std::vector<char> earlier;
            MatchChunks(
                spans.Keys, [](const QString &key) { return QStringView(key); }, unitOf, earlier, nullptr);
            found.resize(count);
            for (size_t i = 0; i < count; ++i) {
                if (const TUnit *unit = unitOf[i]) {
                    found[i].Element = ElementPrint(*unit);
                    found[i].HasNote = !NoteOf(*unit).isEmpty();
                    found[i].Note = found[i].HasNote ? NotePrint(NoteOf(*unit)) : 0;
                }
            }
        }
        QString line = spans.Line;
        if (line.isEmpty() || !found.empty()) {
            const std::vector<TPrints> &prints = found.empty() ? spans.Prints : found;
            line = SpansLineStart(kSpansKey, root, spans.Base, 64 + qsizetype(count) * 64);
            for (size_t i = 0; i < count; ++i)
                AppendSpan(line, root.Elements[i], prints[i], spans.Keys[i]);
        }
        AddMetaLine(m_doc, kSpansKey, line);
        AddMetaLine(m_doc, kBytesKey, BytesLine(kBytesKey, spans.File));

        // The file's style for what is written anew: its first line end,
        // the indentation of its first resource.
        const QByteArrayView utf8 = spans.Text;
        const qsizetype lineFeed = utf8.indexOf('\n');
        const QString lineEnd = lineFeed < 0                                 ? QString()
                                : lineFeed > 0 && utf8[lineFeed - 1] == '\r' ? QStringLiteral("\r\n")
                                                                             : QStringLiteral("\n");
        WriteMeta(m_doc, kLineEndKey, lineEnd);
        QByteArrayView indent = "    ";
        if (!root.Elements.empty()) {
            const TSpan &first = root.Elements.front();
            indent = IndentBefore(utf8.sliced(first.Start, first.NoteStart - first.Start), indent);
        }
        WriteMeta(m_doc, kIndentKey, QString::fromUtf8(indent));
    }

private:
    // The spaces and tabs that start the line the text ends on; `otherwise`
    // when the text holds no line break or ends in something else.
    static QByteArrayView IndentBefore(QByteArrayView text, QByteArrayView otherwise)
    {
        const qsizetype lineFeed = std::max(text.lastIndexOf('\n'), text.lastIndexOf('\r'));
        if (lineFeed < 0)
            return otherwise;
        const QByteArrayView indent = text.sliced(lineFeed + 1);
        return std::all_of(indent.begin(), indent.end(), [](char c) { return c == ' ' || c == '\t'; })
                   ? indent
                   : otherwise;
    }

    static bool IsResourceKey(QStringView key) { return !key.isEmpty() && !key.startsWith(kRawPrefix); }

    // The note of a resource as the notes section holds it; empty without one.
    static QStringView NoteOf(const TUnit &unit) { return unit.Meta ? unit.Meta->Note : QStringView(); }

    // Whether a resource has the note its chunk had when read.
    static bool SameNote(const TUnit &unit, const TChunk &chunk)
    {
        const QStringView note = NoteOf(unit);
        return chunk.HasNote ? !note.isEmpty() && NotePrint(note) == chunk.Note : note.isEmpty();
    }

    // Each chunk of a resource with the unit that holds it now (null for one
    // gone), whether a later chunk has the same resource (the document holds
    // the last of a resource the file held twice; the ones before stay as
    // they stood), and, when asked, the units new to the file after the
    // chunk of the resource before them in the document (slot 0: right after
    // <resources>). Most documents hold the file's resources in the file's
    // order and nothing more: they are matched without a lookup.
    template <typename TChunks, typename TKeyOf>
    void MatchChunks(const TChunks &chunks, TKeyOf keyOf, std::vector<const TUnit *> &unitOf,
                     std::vector<char> &earlier, std::vector<std::vector<const TUnit *>> *added)
    {
        const size_t count = chunks.size();
        unitOf.assign(count, nullptr);
        earlier.assign(count, 0);
        if (added)
            added->assign(count + 1, {});
        size_t next = 0;
        bool aligned = true;
        for (size_t i = 0; i < count && aligned; ++i) {
            const QStringView key = keyOf(chunks[i]);
            if (!IsResourceKey(key))
                continue;
            aligned = next < m_units.size() && m_units[next].Resource == key;
            if (aligned)
                unitOf[i] = &m_units[next++];
        }
        if (aligned && next == m_units.size())
            return;

        QHash<QString, qsizetype> lastChunk;
        lastChunk.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            const QStringView key = keyOf(chunks[i]);
            if (!IsResourceKey(key))
                continue;
            qsizetype &last = lastChunk[key.toString().toCaseFolded()];
            if (last > 0)
                earlier[size_t(last - 1)] = 1;
            last = qsizetype(i) + 1; // from 1: 0 is a new entry
        }
        std::fill(unitOf.begin(), unitOf.end(), nullptr);
        size_t slot = 0;
        for (const TUnit &unit : m_units) {
            const auto it = lastChunk.constFind(unit.Resource.toString().toCaseFolded());
            if (it != lastChunk.constEnd()) {
                unitOf[size_t(*it - 1)] = &unit;
                slot = size_t(*it);
            } else if (added && !IsEmpty(unit)) {
                (*added)[slot].push_back(&unit);
            }
        }
    }

    void MatchChunks(const std::vector<TChunk> &chunks, std::vector<const TUnit *> &unitOf,
                     std::vector<char> &earlier, std::vector<std::vector<const TUnit *>> *added)
    {
        MatchChunks(
            chunks, [](const TChunk &chunk) { return chunk.Key; }, unitOf, earlier, added);
    }

    // The chunks filed by Record; false when the note is damaged.
    // The digits of item from at up to the next "," (or the end), in the
    // base; at then stands after the ",". False for no digit, another
    // character or a number too long. A save reads one of these per field of
    // every resource, so it does not go through QString's number parsing.
    template <unsigned Base> static bool ReadField(QStringView item, qsizetype &at, quint64 &value)
    {
        value = 0;
        const qsizetype begin = at;
        for (; at < item.size() && item[at] != u','; ++at) {
            const char16_t c = item[at].unicode();
            unsigned digit = 0;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (Base == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else
                return false;
            if (at - begin >= (Base == 16 ? 16 : 18))
                return false;
            value = value * Base + digit;
        }
        const bool any = at > begin;
        if (at < item.size())
            ++at; // the ","
        return any;
    }

    static bool ParseChunks(QStringView text, qsizetype size, qsizetype (&root)[3],
                            std::vector<TChunk> &chunks)
    {
        qsizetype last = 0;
        bool first = true;
        for (const QStringView item : text.tokenize(u'\t')) {
            // The root: three offsets. An element: three lengths, the print
            // of the element and that of its note (empty without one), the key.
            qsizetype numbers[3] = {};
            qsizetype at = 0;
            for (qsizetype &number : numbers) {
                quint64 value = 0;
                if (!ReadField<10>(item, at, value))
                    return false;
                number = qsizetype(value);
            }
            if (first) {
                if (at < item.size())
                    return false;
                std::copy(std::begin(numbers), std::end(numbers), std::begin(root));
                if (!(0 <= root[0] && root[0] < root[1] && root[1] <= root[2] && root[2] <= size))
                    return false;
                last = root[1];
                first = false;
                continue;
            }
            TChunk chunk;
            quint64 print = 0;
            if (at >= item.size() || !ReadField<16>(item, at, print) || at >= item.size() ||
                item[at - 1] != u',')
                return false;
            chunk.Element = print;
            chunk.HasNote = item[at] != u',';
            if (chunk.HasNote) {
                if (!ReadField<16>(item, at, print) || item[at - 1] != u',')
                    return false;
                chunk.Note = print;
            } else {
                ++at;
            }
            chunk.Start = last;
            chunk.NoteStart = chunk.Start + numbers[0];
            chunk.ElementStart = chunk.NoteStart + numbers[1];
            chunk.End = chunk.ElementStart + numbers[2];
            chunk.Key = item.sliced(at);
            if (!(numbers[2] > 0 && chunk.End <= root[2]))
                return false;
            last = chunk.End;
            chunks.push_back(chunk);
        }
        return !first;
    }

    // The file as it was read, but for the resources the translator changed
    // (written anew in the file's style), deleted (gone with their notes) or
    // added (after the resource before them in the document, which has them
    // at its end unless they were put elsewhere). False when the document
    // holds no usable note of the file's text.
    bool CopyFile(TFile &file)
    {
        const QStringView spans = MetaView(m_doc, kSpansKey);
        QByteArray source;
        if (spans.isEmpty() || !BytesOf(MetaView(m_doc, kBytesKey), source))
            return false;
        qsizetype root[3] = {};
        std::vector<TChunk> chunks;
        if (!ParseChunks(spans, source.size(), root, chunks))
            return false;
        const QByteArray lineEnd = ReadMeta(m_doc, kLineEndKey).toUtf8();
        const QByteArray indent = ReadMeta(m_doc, kIndentKey).toUtf8();
        const QByteArray itemIndent = lineEnd.isEmpty() ? QByteArray() : indent + indent;
        const TStyle style{lineEnd, indent, itemIndent};

        CollectUnits(false);
        std::vector<const TUnit *> unitOf;
        std::vector<char> earlier;
        std::vector<std::vector<const TUnit *>> added;
        MatchChunks(chunks, unitOf, earlier, &added);

        QByteArray &out = file.Resources;
        out.reserve(source.size() + 256);
        const QByteArrayView text(source);
        out += text.first(root[1]);
        if (WritesInfo()) {
            // Information the translator gave a file that held none.
            for (const char16_t *key : kLayoutInfoKeys) {
                out += lineEnd;
                out += indent;
                WriteInfoElement(out, QString::fromUtf16(key));
            }
        }
        const auto writeAdded = [&](size_t at) {
            for (const TUnit *unit : added[at]) {
                out += lineEnd;
                out += indent;
                if (unit->Meta && !unit->Meta->Note.isEmpty()) {
                    AppendCommentText(out, UnescapeMeta(unit->Meta->Note));
                    out += lineEnd;
                    out += indent;
                }
                WriteElement(out, *unit, style);
            }
        };
        writeAdded(0);
        for (size_t i = 0; i < chunks.size(); ++i) {
            const TChunk &chunk = chunks[i];
            const QByteArrayView whole = text.sliced(chunk.Start, chunk.End - chunk.Start);
            const TUnit *unit = unitOf[i];
            if (chunk.Key.startsWith(kRawPrefix)) {
                if (m_doc.ExistsKey(AndroidResources::MetaSection, chunk.Key.toString()))
                    out += whole;
            } else if (chunk.Key.isEmpty() || earlier[i] ||
                       (unit && ElementPrint(*unit) == chunk.Element && SameNote(*unit, chunk))) {
                // A resource the document could not take, the earlier place
                // of a resource named twice, or one the translator left as it was.
                out += whole;
            } else if (unit && !IsEmpty(*unit)) {
                const QByteArrayView lead = text.sliced(chunk.Start, chunk.ElementStart - chunk.Start);
                const QByteArray ownIndent = IndentBefore(lead, indent).toByteArray();
                if (SameNote(*unit, chunk)) {
                    out += lead;
                } else {
                    out += text.sliced(chunk.Start, chunk.NoteStart - chunk.Start);
                    if (unit->Meta && !unit->Meta->Note.isEmpty()) {
                        AppendCommentText(out, UnescapeMeta(unit->Meta->Note));
                        out += lineEnd;
                        out += ownIndent;
                    }
                }
                const QByteArray ownItems = lineEnd.isEmpty() ? QByteArray() : ownIndent + indent;
                WriteElement(out, *unit, TStyle{lineEnd, ownIndent, ownItems});
            }
            // else: deleted, with its note and the white space before it
            writeAdded(i + 1);
        }
        out += text.sliced(chunks.empty() ? root[1] : chunks.back().End);

        // A resource written anew may need a namespace the root lacks.
        const QByteArrayView head = text.first(root[1]);
        if (m_usesTools && !head.contains("xmlns:tools="))
            out.insert(root[0], " xmlns:tools=\"" + kToolsNamespace.toUtf8() + '"');
        if (m_usesXliff && !head.contains("xmlns:xliff="))
            out.insert(root[0], " xmlns:xliff=\"" + kXliffNamespace.toUtf8() + '"');
        file.Closed = true;
        return true;
    }

    // The resources of "General" in layout order (by group, then by key),
    // with their notes and attributes. The lines are read directly; of a key
    // written twice the first line counts, as ReadString reads it.
    void CollectUnits(bool layoutOrder)
    {
        // Most documents hold each resource once, in layout order, with the
        // items of a plural or array together: every file this editor wrote
        // and every file read in its layout. Their units come straight from
        // the lines. Only a document that breaks this order has its
        // resources looked up and sorted. A file saved as it was read wants
        // the document's order.
        IndexMeta();
        if (!layoutOrder) {
            Collect(true);
        } else if (!Collect(false)) {
            Collect(true);
            // Stable: resources the order calls equal keep the document's
            // order, and a document already in order stays as it is.
            std::stable_sort(m_units.begin(), m_units.end(), LayoutOrder);
        }
        for (TUnit &unit : m_units)
            std::sort(unit.Items.begin(), unit.Items.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
    }

    static bool LayoutOrder(const TUnit &a, const TUnit &b)
    {
        return CompareInLayout(a.Group, a.Resource, b.Group, b.Resource) < 0;
    }

    // The units of the lines in their order. With lookUp a line's resource
    // is looked up among all units. Without, it is the last unit's or a new
    // one; false as soon as a new one does not come after the last in layout
    // order. Both ways find the same units: while each unit comes after the
    // one before, every earlier unit comes before the last (the order is
    // transitive), so a line of an earlier unit's resource would not come
    // after the last.
    bool Collect(bool lookUp)
    {
        m_units.clear();
        m_textSize = 0;
        const TBRKIniFileSection *general = m_doc.GetSection(kGeneralSection, false);
        const qsizetype count = general ? general->Count() : 0;
        QHash<QStringView, qsizetype> byResource;
        if (lookUp)
            byResource.reserve(count);
        QSet<QString> seenItems;
        m_units.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const QString &line = general->Strings(i);
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue;
            // Each line becomes a line of XML of about its own length in
            // UTF-8 and the tags around it.
            m_textSize += line.size() + 40;
            const QStringView key = QStringView(line).left(eq);
            const QStringView value = QStringView(line).sliced(eq + 1);
            TUnit next;
            next.Resource = key;
            next.Name = key;
            AndroidResources::TEntryKey entry;
            if (key.endsWith(u']') || key.endsWith(u'}')) {
                // The resource key and the name are the key's beginning, the
                // product what follows the name in braces.
                entry = AndroidResources::ParseKey(key);
                next.Kind = entry.Kind;
                next.Resource = key.left(entry.Resource.size());
                next.Name = key.left(entry.Name.size());
            }
            next.Group = GroupOf(next.Resource);

            TUnit *unit = nullptr;
            if (lookUp) {
                const auto it = byResource.constFind(next.Resource);
                if (it != byResource.constEnd())
                    unit = &m_units[size_t(*it)];
            } else if (!m_units.empty() && m_units.back().Resource == next.Resource) {
                unit = &m_units.back();
            }
            if (!unit) {
                if (!lookUp && !m_units.empty() && !LayoutOrder(m_units.back(), next))
                    return false;
                if (lookUp)
                    byResource.insert(next.Resource, qsizetype(m_units.size()));
                if (!m_meta.isEmpty()) {
                    const auto meta = m_meta.constFind(next.Resource);
                    if (meta != m_meta.constEnd())
                        next.Meta = &*meta;
                }
                unit = &m_units.emplace_back(std::move(next));
                if (unit->Kind == AndroidResources::TEntryKind::String) {
                    unit->Value = value;
                    continue;
                }
            }
            if (entry.Kind == AndroidResources::TEntryKind::String || entry.Kind != unit->Kind)
                continue;
            const QString folded = key.toString().toCaseFolded();
            if (seenItems.contains(folded))
                continue;
            seenItems.insert(folded);
            const int index = entry.Kind == AndroidResources::TEntryKind::PluralItem
                                  ? int(AndroidResources::PluralQuantities().indexOf(entry.Quantity))
                                  : entry.Index;
            unit->Items.emplace_back(index, value);
        }
        return true;
    }

    // The notes and attributes of the resources, as the notes section holds
    // them; of a resource noted twice the last line counts. Most documents
    // have none or few.
    void IndexMeta()
    {
        const TBRKIniFileSection *section = m_doc.GetSection(AndroidResources::MetaSection, false);
        for (qsizetype i = 0; section && i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            const QStringView key = TBRKIniFileSection::KeyOf(line);
            if (key.startsWith(kNotePrefix))
                m_meta[key.sliced(kNotePrefix.size())].Note = QStringView(line).sliced(key.size() + 1);
            else if (key.startsWith(kAttrPrefix))
                m_meta[key.sliced(kAttrPrefix.size())].Attributes = QStringView(line).sliced(key.size() + 1);
        }
    }

    // Empty values are not translated yet and are not written; an empty
    // string the file held is written as it was.
    bool IsEmpty(const TUnit &unit)
    {
        if (unit.Kind == AndroidResources::TEntryKind::String)
            return unit.Value.isEmpty() && !KeptEmpty(unit.Resource);
        return std::all_of(unit.Items.cbegin(), unit.Items.cend(), [&](const auto &item) {
            return item.second.isEmpty() && !KeptEmpty(ItemKey(unit, item.first));
        });
    }

    // A string or item the file held empty, written back while empty.
    bool KeptEmpty(QStringView key)
    {
        return m_hasMeta && m_doc.ExistsKey(AndroidResources::MetaSection, QString(kEmptyPrefix).append(key));
    }

    static QString ItemKey(const TUnit &unit, int index)
    {
        const QString resource = unit.Resource.toString();
        return unit.Kind == AndroidResources::TEntryKind::PluralItem
                   ? AndroidResources::PluralItemKey(resource, AndroidResources::PluralQuantities()[index])
                   : AndroidResources::ArrayItemKey(resource, index);
    }

    bool WritesInfo()
    {
        if (!m_hasMeta || ReadMeta(m_doc, kInfoKey) != u"none")
            return true;
        for (const char16_t *key : {u"Name", u"Author", u"LangId"}) {
            if (!m_doc.ReadString(kFileSection, QString::fromUtf16(key), QString()).isEmpty())
                return true;
        }
        return false;
    }

    void WriteInfoElement(QByteArray &out, const QString &key)
    {
        Append(out, "<string name=\"");
        AppendName(out, kInfoPrefix + key);
        Append(out, "\">");
        Encode(m_doc.ReadString(kFileSection, key, QString()), out);
        Append(out, "</string>");
    }

    void WriteInfoEntry(QByteArray &out, const QString &key)
    {
        Append(out, "    ");
        WriteInfoElement(out, key);
        Append(out, "\r\n");
    }

    // The layout's three, then the other "langInfo_" strings the file held,
    // in its order, while the document still has them.
    void WriteInfo(QByteArray &out)
    {
        Append(out, "    <!-- Localization Info -->\r\n");
        for (const char16_t *key : kLayoutInfoKeys)
            WriteInfoEntry(out, QString::fromUtf16(key));
        if (!m_hasMeta)
            return;
        const QString keys = ReadMeta(m_doc, kInfoKeysKey);
        for (const QStringView key : QStringView(keys).tokenize(u'\t')) {
            if (!IsLayoutInfoKey(key) && m_doc.ExistsKey(kFileSection, key.toString()))
                WriteInfoEntry(out, key.toString());
        }
    }

    // The resources the editor cannot take apart, in file order, after the
    // texts of a file written in the layout.
    void WriteRaw(QByteArray &out)
    {
        const TBRKIniFileSection *section = m_doc.GetSection(AndroidResources::MetaSection, false);
        bool first = true;
        for (qsizetype i = 0; section && i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            const QStringView key = TBRKIniFileSection::KeyOf(line);
            if (!key.startsWith(kRawPrefix))
                continue;
            if (first && !out.isEmpty())
                Append(out, "\r\n");
            first = false;
            Append(out, "    ");
            AndroidText::AppendUtf8(out, UnescapeMeta(QStringView(line).sliced(key.size() + 1)));
            Append(out, "\r\n");
        }
    }

    void WriteLayout(QByteArray &out)
    {
        if (WritesInfo())
            WriteInfo(out);
        for (size_t i = 0; i < m_units.size(); ++i) {
            const TUnit &unit = m_units[i];
            if (IsEmpty(unit))
                continue;
            // The comment belongs to the group's first key in sorted order, so a
            // group whose first key is empty gets no comment of its own.
            // The empty line parts it from what comes before; at the top of a
            // file without the information block there is nothing to part.
            if (i == 0 || unit.Group != m_units[i - 1].Group) {
                if (!out.isEmpty())
                    Append(out, "\r\n");
                AppendComment(out, unit.Group);
            }
            WriteUnit(out, unit);
        }
        if (m_hasMeta)
            WriteRaw(out);
    }

    void WriteFileOrder(QByteArray &out, const QStringList &order)
    {
        QHash<QString, const TUnit *> byResource;
        for (const TUnit &unit : m_units)
            byResource.insert(unit.Resource.toString().toCaseFolded(), &unit);
        QSet<const TUnit *> written;
        bool infoWritten = false;
        const bool info = WritesInfo();
        bool infoInOrder = false;
        for (const QString &item : order)
            infoInOrder = infoInOrder || item.startsWith(kInfoPrefix);
        if (info && !infoInOrder) {
            WriteInfo(out);
            infoWritten = true;
        }
        for (const QString &item : order) {
            if (item.isEmpty()) {
                Append(out, "\r\n");
            } else if (item.startsWith(kRawPrefix)) {
                const QString raw = ReadMeta(m_doc, item);
                if (!raw.isEmpty()) {
                    Append(out, "    ");
                    AndroidText::AppendUtf8(out, raw);
                    Append(out, "\r\n");
                }
            } else if (item.startsWith(kInfoPrefix)) {
                if (info && !infoWritten)
                    WriteInfoEntry(out, item.mid(kInfoPrefix.size()));
            } else if (const TUnit *unit = byResource.value(item.toCaseFolded());
                       unit && !written.contains(unit)) {
                // A resource the order names twice is written once.
                written.insert(unit);
                if (!IsEmpty(*unit))
                    WriteUnit(out, *unit);
            }
        }
        for (const TUnit &unit : m_units) {
            if (!written.contains(&unit) && !IsEmpty(unit))
                WriteUnit(out, unit);
        }
    }

    AndroidText::TEncoded Encode(QStringView value, QByteArray &out)
    {
        const AndroidText::TEncoded encoded = AndroidText::Encode(value, out, m_entities);
        m_usesXliff = m_usesXliff || encoded.UsesXliff;
        return encoded;
    }

    void WriteUnit(QByteArray &out, const TUnit &unit)
    {
        if (unit.Meta && !unit.Meta->Note.isEmpty())
            AppendComment(out, UnescapeMeta(unit.Meta->Note));
        Append(out, "    ");
        WriteElement(out, unit, kLayoutStyle);
        Append(out, "\r\n");
    }

    // The element of a resource, from its "<" to the ">" of its end tag; the
    // items of a plural or array each on a line of their own. Only the
    // attributes the document holds are written: a string with several
    // arguments without positions is written as it is (see
    // AndroidResources::CompilerRefusals).
    void WriteElement(QByteArray &out, const TUnit &unit, const TStyle &style)
    {
        const TMeta meta = unit.Meta ? *unit.Meta : TMeta();
        QString attributes = meta.Attributes.isEmpty() ? QString() : UnescapeMeta(meta.Attributes);
        const QStringView product = unit.Product();
        if (!product.isEmpty() && AndroidText::AttributeValue(attributes, u"product").isEmpty()) {
            // The product as the file gets it, read back to join the text of
            // the other attributes.
            QByteArray text = " product=\"";
            AppendName(text, product);
            attributes += QString::fromUtf8(text) + u'"';
        }
        m_usesTools =
            m_usesTools || (!attributes.isEmpty() && attributes.contains(QStringLiteral(" tools:")));
        switch (unit.Kind) {
        case AndroidResources::TEntryKind::String:
            StartTag(out, "<string name=\"", unit, attributes);
            Append(out, ">");
            Encode(unit.Value, out);
            Append(out, "</string>");
            break;
        case AndroidResources::TEntryKind::PluralItem:
            StartTag(out, "<plurals name=\"", unit, attributes);
            Append(out, ">");
            for (const auto &[index, value] : unit.Items) {
                if (value.isEmpty() && !KeptEmpty(ItemKey(unit, index)))
                    continue;
                out += style.LineEnd;
                out += style.ItemIndent;
                Append(out, "<item quantity=\"");
                AndroidText::AppendUtf8(out, AndroidResources::PluralQuantities()[index]);
                Append(out, "\">");
                Encode(value, out);
                Append(out, "</item>");
            }
            out += style.LineEnd;
            out += style.Indent;
            Append(out, "</plurals>");
            break;
        case AndroidResources::TEntryKind::ArrayItem: {
            // Items are found by their place: one left empty stays in place.
            StartTag(out, "<string-array name=\"", unit, attributes);
            Append(out, ">");
            int next = 0;
            for (const auto &[index, value] : unit.Items) {
                for (; next <= index; ++next) {
                    out += style.LineEnd;
                    out += style.ItemIndent;
                    Append(out, "<item>");
                    if (next == index)
                        Encode(value, out);
                    Append(out, "</item>");
                }
            }
            out += style.LineEnd;
            out += style.Indent;
            Append(out, "</string-array>");
            break;
        }
        }
    }

    // The start tag of a resource without its closing ">", from its start
    // ("    <string name=\"").
    template <qsizetype N>
    static void StartTag(QByteArray &out, const char (&start)[N], const TUnit &unit,
                         const QString &attributes)
    {
        Append(out, start);
        AppendName(out, unit.Name);
        Append(out, "\"");
        AndroidText::AppendUtf8(out, attributes);
    }

    TBRKIniFile &m_doc;
    const bool m_hasMeta;
    const QStringList m_entities; // the entities the file declares (references stay references)
    std::vector<TUnit> m_units;
    QHash<QStringView, TMeta> m_meta; // by resource key; unchanged once read
    qsizetype m_textSize = 0;
    bool m_usesXliff = false;
    bool m_usesTools = false;
};

void RecordSource(TBRKIniFile &doc, const TImporter::TSourceSpans &spans)
{
    TExporter(doc).Record(spans);
}

} // namespace

void TLocalizationFormatAndroid::Export(TBRKIniFile &doc, const QString &fileName) const
{
    // Raises "Cannot open file ..." before anything is written; the target is
    // replaced only by the commit after the last byte.
    TBRKFileStream stream(fileName, TBRKFileMode::Create);
    Export(doc, stream);
    stream.Commit();
}

void TLocalizationFormatAndroid::Export(TBRKIniFile &doc, TBRKStream &stream) const
{
    static const QByteArray kClosing = QByteArrayLiteral("</resources>");
    TExporter::TFile file;
    try {
        TExporter(doc).Build(file);
    } catch (...) {
        // The closing line goes out even when building the file failed; the
        // failure follows.
        try {
            WriteBytes(stream, kClosing);
        } catch (...) {
        }
        throw;
    }
    if (!file.Closed)
        file.End += kClosing;
    for (const QByteArray *part : {&file.Start, &file.Resources, &file.End})
        WriteBytes(stream, *part);
}
