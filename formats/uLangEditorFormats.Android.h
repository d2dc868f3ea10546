#pragma once
// Android string resources in the editor's document model.
//
// An Android strings.xml is read into a TBRKIniFile (through
// TLocalizationFormatAndroid, declared in uLangEditorFormats.h) and written
// back from it. Everything Android gives meaning to lives in the document, so
// that every copy, undo step and recovery file of the document carries it:
//
// Section "File": the localization information, the resources named
//   "langInfo_" + key in the XML (Name, Author, LangId).
//
// Section "General": one line per text the translator sees (one table row):
//   - <string name="N">                       key N
//   - <plurals name="N"><item quantity="Q">   key N[Q]      e.g. songs[one], songs[few]
//   - <string-array name="N"><item> number I  key N[II]     e.g. planets[00], planets[01]
//     (the index from 0, at least two digits, so that items sort in order)
//   - a resource with a product attribute other than "default" is named
//     N{P} instead of N (title{tablet}, title{tablet}[one]); the resource key
//     (N or N{P}) is what notes and attributes below are filed under.
//   Android resource names never hold "[", "]", "{" or "}", so these keys
//   cannot meet a real name.
//
//   The value is the text Android shows, in the editor's own escaping, which
//   the translator reads and types:
//   - inline markup is part of the value as tags: «Up to <xliff:g
//     id="count">%d</xliff:g> <b>more</b>»; attribute values in double
//     quotes with XML's &quot; &amp; &lt;;
//   - "&lt;" is a literal "<" (so it never starts a tag), "&gt;" ">",
//     "&amp;" "&"; "&#N;" and "&#xH;" the character; "&name;" of an entity
//     the file declares (see "entities" below) is a reference to it, kept as
//     it is like a placeholder; any other "&" is itself: «Tom & Jerry»;
//   - the backslash escapes keep Android's meaning: \n line break, \t tab,
//     \\ backslash, \uXXXX the character, \' \" \@ \? \# the character itself;
//     a backslash before anything else is a backslash. Reading writes \\ for
//     every backslash, \n and \t, \uXXXX for invisible characters (controls,
//     format characters, spaces other than U+0020), and \@ or \? for a
//     literal "@" or "?" at the start;
//   - spaces are what Android shows: no quoting, no collapsing («Don't stop»,
//     « Play » with its spaces);
//   - a value that reads as a resource reference as the resource compiler
//     reads one («@string/app_name», «?attr/colorPrimary»,
//     «@*android:string/ok») is that reference; «\@home» is text.
//   Writing turns this back into Android's form (quotes where spaces must
//   stay, \' \" \&amp; &lt; escapes, "..." as &#8230;) so that Android shows
//   the same text with the same spans.
//
// Section "#Android" (MetaSection): what the file holds beyond the texts,
//   never shown as rows, never counted as keys of a template. Values are
//   escaped with \\ \n \r so that they stay one line. Keys:
//   - note:K     the comment(s) before resource K (K a resource key), joined
//                by line breaks: the developer's note to the translator
//   - attr:K     the attributes of resource K other than name, as XML
//                attribute text: « translatable="false" tools:ignore="X"»
//   - empty:K    string or plural/array item K was empty in another app's file
//                (Android then shows nothing, not the default language);
//                written back while empty
//   - raw:N      a resource that holds no text for a translator (<dimen>,
//                <color>, <integer-array>, <eat-comment/>, ...) or that
//                cannot be taken apart safely, as its XML, with its comments;
//                N numbers them in file order
//   - header     the comments before <resources> (a licence header) and the
//                DOCTYPE, as XML
//   - entities   the names of the entities the DOCTYPE declares, separated by
//                tabs: their references in the values stay references
//   - root       the attributes of <resources> (namespace declarations)
//   - trailer    the comments after the last resource, as XML
//   - order      the file's order of resources: their keys (raw:N for raw
//                ones) separated by tabs, an empty item for an empty line.
//                Present only for another app's file (no langInfo_ strings)
//                that was not in the editor's layout order; a save that cannot
//                copy the file's text (see source) then keeps the file's order
//                and adds no group comments, new resources come after it in
//                layout order. The product's own files are always written in
//                the layout, their other resources (raw:N) after the texts
//   - info       "none" when the file held no langInfo_ strings: the save then
//                writes the information block only when it holds something
//   - folder     the name of the file's values-xx folder ("values-pt-rBR"),
//                which tells the language when File/LangId does not
//   - infokeys   the file's "langInfo_" keys beyond Name, Author and LangId
//                (VersionId, Comment, ...), tab-separated: written after them
//   - bytes      another app's file (no langInfo_ strings), UTF-8 and read to
//                its end: its bytes as read, one character per byte (printable
//                ASCII as itself, any other byte b as U+0100 + b), so that the
//                value is one line without escapes. A save copies every
//                resource the translator did not change byte for byte from it,
//                with the white space and comments before it, and everything
//                around the resources; a changed one is written anew in the
//                file's style (lineend, indent), a deleted one leaves with its
//                note, a new one goes after the resource before it in "General".
//                Not kept for a template (ImportForReading), which is never saved
//   - spans      (unescaped) where the root's content stands in bytes, then per
//                element of <resources> the lengths of what precedes it and of
//                itself, a print of what it held when read and of its note
//                (see TExporter::Record), and its resource key
//   - lineend    the file's line end ("\r\n", "\n", or empty for one line)
//   - indent     the indentation of its first resource
//   A document without this section (one made in the editor, or read from a
//   file that held only what the layout expresses) is written in exactly the
//   layout: langInfo_ block, groups sorted with their comments.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TBRKIniFile;

// What an import of an Android string-resource file can tell its caller
// beyond the document it fills. TLocalizationFormatAndroid fills it through
// its Import overloads that take a TAndroidImportResult*; the plain Import of
// the format interface stays silent.
struct TAndroidImportResult {
    bool FileRead = false;       // the file (or stream) could be read; false for a missing file
    bool ResourcesFound = false; // a "resources" element was found and the document was filled from it
    bool XmlError = false;       // reading stopped at a well-formedness error
    qsizetype ErrorLine = 0;     // 1-based line where reading stopped (when XmlError)
    qsizetype ErrorColumn = 0;   // 1-based column, in characters (when XmlError)
    QString ErrorDescription;    // the reader's English description of the error

    qsizetype EntryCount = 0; // resources read (strings, plurals, arrays, kept raw)
    // What a save will not give back as it was, or what the editor keeps but
    // cannot show as an entry, one sentence each in the language of the
    // installed translator ("A second resource named "title" ...; only the
    // last one is kept").
    QStringList Losses;
    // Messages of the resources whose names the document cannot hold (a name
    // with "=", a leading "[" or a line break); they are left out, the others
    // still come in.
    QStringList RefusedEntries;
};

namespace AndroidResources {

// The section of the document that holds the file's notes and attributes.
extern const QString MetaSection; // "#Android"
bool IsMetaSection(QStringView section);
// True when the document was read from an Android file that held more than
// the layout expresses, or carries anything in MetaSection.
bool HasMeta(TBRKIniFile &doc);

enum class TEntryKind { String, PluralItem, ArrayItem };

// A key of the "General" section taken apart.
struct TEntryKey {
    TEntryKind Kind = TEntryKind::String;
    QString Resource; // the resource key: name, or name{product}
    QString Name;     // the resource name as written in the XML
    QString Product;  // empty without a product
    QString Quantity; // PluralItem: zero, one, two, few, many, other
    int Index = -1;   // ArrayItem: from 0
};
TEntryKey ParseKey(QStringView key);
QString PluralItemKey(const QString &resource, const QString &quantity);
QString ArrayItemKey(const QString &resource, int index);
// The plural categories in their usual order.
const QStringList &PluralQuantities();

// The note of the resource a "General" key belongs to (a plural or array item
// has the note of its resource); empty without one.
QString Note(TBRKIniFile &doc, QStringView key);
// An attribute of the resource a key belongs to; empty when absent.
QString Attribute(TBRKIniFile &doc, QStringView key, QStringView attribute);
// False when the resource is marked translatable="false".
bool IsTranslatable(TBRKIniFile &doc, QStringView key);
// The values-xx folder the document was read from; empty when not known.
QString FolderOf(TBRKIniFile &doc);

// The text of a value as Android shows it, without markup: what the editor's
// escaping stands for (tags left out). For tests and the checks.
QString ShownText(QStringView value);

// The strings of the document that the resource compiler refuses as a save
// writes them: several format arguments without positions («%s of %s») in a
// string not marked formatted="false" (nor translatable="false"). One
// sentence each, in document order. A save writes such a string as it is and
// adds no attribute the translator did not ask for; callers say this before
// the save.
QStringList CompilerRefusals(TBRKIniFile &doc);

} // namespace AndroidResources
