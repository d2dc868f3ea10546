// Saving an Android file and opening it again: whatever bytes were imported,
// the document they gave is saved (exported) and the saved file imported
// again.
// - The save is well-formed XML with a <resources> root (read here by
//   pugixml itself, not through the product's reader); the product's reader
//   reads it to the end without an error, and refuses no entry and reports
//   no loss the first read did not.
// - Another app's file whose text the document keeps comes back byte for
//   byte from a save without an edit.
// - The reopened document is the one that was saved, section for section and
//   line for line, but for what a save changes on purpose: the order of the
//   sections, of the information strings and of the notes section; the
//   product's own files written in the layout's order, without empty texts
//   (and their notes), information keys in the layout's spelling;
//   "..." as an ellipsis, a NUL left out, "--" in a comment spaced out, the xliff namespace
//   declared where a value uses it; and what a document made anew records of
//   the file's text.
// - Saving the reopened document gives the same bytes again (a group label
//   the layout leaves out after an empty first key aside).
// A file read only up to a broken place is never written back, so an input
// whose XML breaks off is only imported.
#include "FuzzSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QHash>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {

const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

QByteArray Export(TBRKIniFile &doc)
{
    TBRKMemoryStream stream;
    Android()->Export(doc, stream);
    return stream.Bytes();
}

// The notes in which a document records the text of the file it was read
// from, so that a save can copy what did not change: the text itself, where
// each resource stands in it, its line end and indentation.
const QStringList kFileTextKeys = {QStringLiteral("source"), QStringLiteral("bytes"), QStringLiteral("spans"),
                                   QStringLiteral("lineend"), QStringLiteral("indent")};

bool KeepsFileText(TBRKIniFile &doc)
{
    for (const QString &key : {QStringLiteral("source"), QStringLiteral("bytes")})
        if (doc.ExistsKey(AndroidResources::MetaSection, key))
            return true;
    return false;
}

// XML cannot hold "--" inside a comment: the save spaces it out ("- -").
// Both sides have every run of dashes, spaced or not, as one dash.
QString WithoutCommentDashes(QString text)
{
    while (text.contains(QStringLiteral("- -")))
        text.replace(QStringLiteral("- -"), QStringLiteral("--"));
    while (text.contains(QStringLiteral("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("-"));
    return text;
}

// The lines of "General" with the items of each resource together, where its
// first line stands, in the save's order: a plural named twice whose second one brings an item
// the first lacked has that item's line at the end, and a save writes the
// resource once, its items together.
QStringList ByResource(const QStringList &lines)
{
    QStringList resources;
    QHash<QString, QStringList> linesOf;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        const QString resource =
            equals > 0 ? AndroidResources::ParseKey(line.first(equals)).Resource.toCaseFolded() : line;
        auto at = linesOf.find(resource);
        if (at == linesOf.end()) {
            resources.append(resource);
            at = linesOf.insert(resource, {});
        }
        at->append(line);
    }
    // Within a resource, plural items in their categories' order and array
    // items by number, as the save writes them.
    const auto place = [](const QString &line) {
        const qsizetype equals = line.indexOf(u'=');
        const AndroidResources::TEntryKey key =
            AndroidResources::ParseKey(equals > 0 ? QStringView(line).first(equals) : QStringView(line));
        return key.Kind == AndroidResources::TEntryKind::PluralItem
                   ? AndroidResources::PluralQuantities().indexOf(key.Quantity)
                   : qsizetype(key.Index);
    };
    QStringList grouped;
    for (const QString &resource : std::as_const(resources)) {
        QStringList items = linesOf.value(resource);
        std::stable_sort(items.begin(), items.end(),
                         [&place](const QString &a, const QString &b) { return place(a) < place(b); });
        grouped += items;
    }
    return grouped;
}

// The document as the reopen must give it back: every section with its lines
// in order, the sections by name (their order means nothing to the save), and
// the information strings and the notes section sorted (the save writes Name,
// Author and LangId first, whatever order the file had, and also when empty;
// the notes section is looked up by key, the file's order is its "order"
// value). The texts of the product's own files are sorted too: their save
// writes them in the layout's order. withFileText keeps the notes that record
// the file's own text (kFileTextKeys).
QString Comparable(TBRKIniFile &doc, bool withFileText, bool ownFile, const QSet<QString> &written)
{
    QStringList sections;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const QString name = doc.SectionName(s);
        QStringList lines = doc.ReadSectionText(name).split(QStringLiteral("\r\n"));
        if (ownFile && AndroidResources::IsMetaSection(name)) {
            // The layout leaves out an empty text with its note and
            // attributes.
            lines.removeIf([&written](const QString &line) {
                for (const QString &prefix :
                     {QStringLiteral("note:"), QStringLiteral("attr:"), QStringLiteral("empty:")})
                    if (line.startsWith(prefix)) {
                        const qsizetype equals = line.indexOf(u'=');
                        return !written.contains(
                            line.sliced(prefix.size(), equals - prefix.size()).toCaseFolded());
                    }
                return false;
            });
        }
        if (name == u"File") {
            // Keys are told apart ignoring case; the save spells the
            // layout's three its own way.
            for (QString &line : lines) {
                const qsizetype equals = line.indexOf(u'=');
                if (equals > 0)
                    line = line.first(equals).toCaseFolded() + line.sliced(equals);
            }
            // The save writes the three the layout names also when empty.
            for (const QString &empty :
                 {QStringLiteral("name="), QStringLiteral("author="), QStringLiteral("langid=")})
                lines.removeAll(empty);
        }
        if (name == u"General") {
            // An empty text is one not translated yet: the product's own
            // files leave it out, another app's file keeps it by its
            // "empty:" note, which is compared.
            lines.removeIf([](const QString &line) { return line.endsWith(u'='); });
        }
        if (name == u"General" || name == u"File") {
            // XML cannot hold a NUL: the save leaves one written as \u0000
            // out, of a text as of the information.
            for (QString &line : lines)
                line.remove(QStringLiteral("\\u0000"));
        }
        if (name == u"General" && !ownFile)
            lines = ByResource(lines);
        if (name == u"File" || AndroidResources::IsMetaSection(name) || (ownFile && name == u"General"))
            lines.sort();
        if (AndroidResources::IsMetaSection(name)) {
            if (!withFileText)
                lines.removeIf([](const QString &line) {
                    const qsizetype equals = line.indexOf(u'=');
                    return equals > 0 && kFileTextKeys.contains(line.first(equals));
                });
            for (QString &line : lines)
                line = WithoutCommentDashes(line);
        }
        // A section left without lines (the layout's empty texts left out)
        // is one a save cannot write and a reopen does not make.
        if (std::all_of(lines.cbegin(), lines.cend(), [](const QString &line) { return line.isEmpty(); }))
            continue;
        sections.append(u'[' + name + QStringLiteral("]\r\n") + lines.join(QStringLiteral("\r\n")));
    }
    sections.sort();
    // The one change a save makes on purpose: "..." is written as the
    // ellipsis character.
    return sections.join(QString()).replace(QChar(0x2026), QStringLiteral("..."));
}

// A value with xliff: tags needs the namespace declared on <resources>; the
// save adds the declaration the file lacked, and nothing else.
void AllowDeclaredXliff(TBRKIniFile &first, TBRKIniFile &second)
{
    static const QString kDeclaration =
        QStringLiteral(" xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\"");
    const QString &meta = AndroidResources::MetaSection;
    const QString before = first.ReadString(meta, u"root", QString());
    const QString after = second.ReadString(meta, u"root", QString());
    if (after != before + kDeclaration)
        return;
    // A file whose root had no attributes has no "root" note to give back.
    if (before.isEmpty() && !first.ExistsKey(meta, u"root"))
        second.DeleteKey(meta, u"root");
    else
        second.WriteString(meta, u"root", before);
}

// The layout writes a group's label only where the group's first key in
// sorted order has a text: a group whose first key is empty gets none, and
// the file read back has no empty key there, so its save labels the group.
// The labels and the empty lines before them are left out of the comparison
// (the notes are compared in the documents).
QString WithoutGroupLabels(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) {
        return line.isEmpty() ||
               (line.startsWith(QStringLiteral("    <!-- ")) && line.endsWith(QStringLiteral(" -->")) &&
                !line.sliced(9, line.size() - 13).contains(u' '));
    });
    return lines.join(QStringLiteral("\r\n"));
}

QString ShowBytes(const QByteArray &bytes)
{
    return Fuzz::Show(QString::fromUtf8(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TBRKIniFile first;
    TAndroidImportResult firstResult;
    {
        TBRKMemoryStream stream(bytes);
        Android()->Import(first, stream, &firstResult);
    }
    if (firstResult.XmlError || !firstResult.ResourcesFound)
        return 0;

    const QByteArray saved = Export(first);

    pugi::xml_document xml;
    const pugi::xml_parse_result parsed =
        xml.load_buffer(saved.constData(), size_t(saved.size()), pugi::parse_default, pugi::encoding_utf8);
    FUZZ_CHECK(parsed, QStringLiteral("the save is not well-formed at byte %1 (%2): ")
                               .arg(qlonglong(parsed.offset))
                               .arg(QString::fromLatin1(parsed.description())) +
                           ShowBytes(saved.mid(qsizetype(parsed.offset) - 60, 120)));
    FUZZ_CHECK(std::strcmp(xml.document_element().name(), "resources") == 0,
               QStringLiteral("root <%1>").arg(QString::fromUtf8(xml.document_element().name())));

    TBRKIniFile second;
    TAndroidImportResult secondResult;
    {
        TBRKMemoryStream stream(saved);
        Android()->Import(second, stream, &secondResult);
    }
    FUZZ_CHECK(!secondResult.XmlError && secondResult.ResourcesFound,
               QStringLiteral("the save does not read back: ") + secondResult.ErrorDescription +
                   QStringLiteral(" at %1:%2").arg(secondResult.ErrorLine).arg(secondResult.ErrorColumn));
    // A resource the document refused is kept in the file as it was, and so
    // refused again; the save refuses nothing new.
    for (const QString &refused : std::as_const(secondResult.RefusedEntries))
        FUZZ_CHECK(firstResult.RefusedEntries.contains(refused),
                   QStringLiteral("refused on reopening: ") + refused);
    // What the first read could not keep it says again (a name the editor
    // cannot show is kept raw both times); the save adds no loss of its own.
    for (const QString &loss : std::as_const(secondResult.Losses))
        FUZZ_CHECK(firstResult.Losses.contains(loss), QStringLiteral("new on reopening: ") + loss);
    AllowDeclaredXliff(first, second);

    // Another app's file read whole keeps its text: a save without an edit
    // gives back its bytes, and the reopened document is the same to the
    // last key. A file written anew in the layout was read from other
    // bytes, so what the document records of the file's text is left out.
    const bool fileText = KeepsFileText(first);
    if (fileText)
        FUZZ_CHECK(saved == bytes,
                   QStringLiteral("a save without an edit changed the file ") +
                       Fuzz::FirstDifference(QString::fromUtf8(bytes), QString::fromUtf8(saved)));
    const bool ownFile = first.ReadString(AndroidResources::MetaSection, u"info", QString()) != u"none";
    // The resources the layout writes: those with a text.
    QSet<QString> written;
    TBRKStringList keys;
    first.ReadKeys(u"General", keys);
    for (qsizetype i = 0; i < keys.Count(); ++i)
        if (!first.ReadString(u"General", keys.Strings(i), QString()).isEmpty())
            written.insert(AndroidResources::ParseKey(keys.Strings(i)).Resource.toCaseFolded());
    const QString before = Comparable(first, fileText, ownFile, written);
    const QString after = Comparable(second, fileText, ownFile, written);
    FUZZ_CHECK(after == before,
               QStringLiteral("reopened document differs ") + Fuzz::FirstDifference(before, after));

    // The ellipsis a save writes as a reference reads as a character, which
    // a save in the layout writes as it is.
    QString savedText = QString::fromUtf8(saved).replace(QStringLiteral("&#8230;"), QChar(0x2026));
    QString againText = QString::fromUtf8(Export(second)).replace(QStringLiteral("&#8230;"), QChar(0x2026));
    if (ownFile) {
        savedText = WithoutGroupLabels(savedText);
        againText = WithoutGroupLabels(againText);
    }
    FUZZ_CHECK(againText == savedText,
               QStringLiteral("second save differs ") + Fuzz::FirstDifference(savedText, againText));
    return 0;
}
