// The INI document: parsing, writing, lookups, the change rules, the
// document-wide operations and saving to files.
#include "BRK.FileFormats.INI.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

using TestSupport::LineOf;
using TestSupport::Utf16LE;

namespace {

// "[name]line|line" per section, sections joined by " ".
QString Dump(TBRKIniFile &doc)
{
    // The result keeps the order of the sections and their lines. A section without lines shows as
    // bare brackets, and an empty line inside a section shows as two bars in a row: the lines x=1,
    // an empty one and y=2 under New give "[New]x=1||y=2".
    QStringList parts;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        TBRKIniFileSection *section = doc.Sections().Items(s);
        QStringList lines;
        for (qsizetype i = 0; i < section->Count(); ++i)
            lines << section->Strings(i);
        parts << u'[' + section->Name() + u']' + lines.join(u'|');
    }
    return parts.join(u' ');
}

// Saves into a new memory stream and returns the bytes, byte order mark included. Without an
// encoding the document chooses; for a newly built document that is UTF-16LE, as BytesPerEncoding
// checks.
QByteArray Saved(TBRKIniFile &doc, const TBRKEncoding *encoding = nullptr)
{
    TBRKMemoryStream stream;
    doc.SaveToStream(stream, encoding);
    return stream.Bytes();
}

// Hidden and system files are listed too, so a temporary file left behind by a save shows up even
// if its name starts with a dot. Folders are not listed.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What a lookup must find: the first line whose key equals the key ignoring
// case, found by reading every line; -1 for none.
qsizetype FirstLineOf(TBRKIniFileSection &section, QStringView key)
{
    // Reads the lines in order through KeyOf and uses no index, so it stays a valid yardstick for
    // FindKey: stale hashes in the section cannot mislead both in the same way. The first match
    // ends the scan, which settles duplicates in favour of the earlier line.
    for (qsizetype i = 0; i < section.Count(); ++i) {
        if (EqualsIgnoringCase(TBRKIniFileSection::KeyOf(section.Strings(i)), key))
            return i;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Parsing

TEST(IniFileParse, LinesHeadersAndBreaks)
{
    // The expected text is in the form that Dump returns, so one string checks section names,
    // their order and the lines together.
    struct Case {
        const char16_t *text;
        const char16_t *expected;
    };
    // A header loses its first and its last character without a look at what the last one is.
    // "[File] " with a trailing space therefore names the section "File]", and Dump, which puts
    // brackets around the name, shows "[File]]". Spaces in other lines are kept: the line of three
    // spaces survives, while a line with no characters at all is dropped.
    const Case cases[] = {
        {u"x=1\r\n[A]\r\nk=v", u"[A]k=v"},        // lines before the first header go
        {u"[File] \r\nk=v", u"[File]]k=v"},       // the last character goes, whatever it is
        {u"[]\r\nk=v\r\n[\r\nj=w", u"[]k=v|j=w"}, // [] and [ both name the empty section
        {u"[a]\r\n1=1\r\n[B]\r\nb=b\r\n[A]\r\n2=2", u"[a]1=1|2=2 [B]b=b"}, // repeated header continues
        {u"[S]\r\na=1\r\nb=2\r\n", u"[S]a=1|b=2"},
        {u"[S]\na=1\nb=2", u"[S]a=1|b=2"},
        {u"[S]\ra=1\rb=2", u"[S]a=1|b=2"},
        {u"[S]\u2028a=1\u2028b=2", u"[S]a=1|b=2"},
        {u"[S]\u2028\ra=1\u2028\nb=2\u2028\r\nc=3", u"[S]a=1|b=2|c=3"},
        {u"[S]\n\ra=1\n\r\n\rb=2", u"[S]a=1|b=2"}, // LF CR is two breaks, empty line ignored
        {u"[S]\r\n\r\n\r\na=1", u"[S]a=1"},
        {u"[S]\r\n   \r\n key = value \r\n;comment\r\n#hash\r\na=b=c\r\nno equals",
         u"[S]   | key = value |;comment|#hash|a=b=c|no equals"},
        {u"[S]\r\n[T]\r\n", u"[S] [T]"}, // headers without lines still create
        {u"", u""},
        {u"x=1\r\ny=2", u""},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromText(QString::fromUtf16(c.text));
        EXPECT_EQ(Dump(doc), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

// Reports point into the file: every line keeps its line number in the text
// as its object value, counted by the parser's own breaks (LF CR is two, an
// empty line and a header count), through renames and moves, until the line
// is rewritten as a new one.
TEST(IniFileParse, EveryLineKeepsItsLineNumber)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"x=1\r\n[A]\r\n\r\na=1\n\rb=2\r\n[B]\r\nc=3\u2028d=4\r\n[a]\r\ne=5"_qs);
    EXPECT_EQ(LineOf(doc, u"A", u"a"), 4);
    EXPECT_EQ(LineOf(doc, u"A", u"b"), 6);
    EXPECT_EQ(LineOf(doc, u"B", u"c"), 8);
    EXPECT_EQ(LineOf(doc, u"B", u"d"), 9);
    EXPECT_EQ(LineOf(doc, u"A", u"e"), 11); // the repeated header continues A

    doc.RenameSection(u"B", u"Renamed"_qs);
    doc.MoveKey(u"A", u"a", u"Renamed", u"z");
    doc.RenameKey(u"A", u"b", u"bb");
    doc.MoveKey(u"A", u"e", u"Renamed", u"c"); // overwrites c, with e's line
    // Overwriting the value of an existing key keeps its number, here 9. The key written next has
    // no line in the loaded text, so it is appended and reports 0.
    doc.WriteString(u"Renamed", u"d", u"rewritten"_qs);
    doc.WriteString(u"Renamed", u"new", u"added"_qs);
    EXPECT_EQ(LineOf(doc, u"Renamed", u"z"), 4);
    EXPECT_EQ(LineOf(doc, u"A", u"bb"), 6);
    EXPECT_EQ(LineOf(doc, u"Renamed", u"c"), 11);
    EXPECT_EQ(LineOf(doc, u"Renamed", u"d"), 9);
    EXPECT_EQ(LineOf(doc, u"Renamed", u"new"), 0);
}

TEST(IniFileParse, ReloadClearsEarlierContent)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\na=1");
    // A load replaces the content. If it added to it, the dump would be "[A]a=1 [B]b=1".
    doc.LoadFromText(u"[B]\r\nb=1");
    EXPECT_EQ(Dump(doc), QStringLiteral("[B]b=1"));
}

TEST(IniFileParse, FixturesOnePerQuirk)
{
    struct Case {
        const char *file;
        const char16_t *expected;
    };
    // The last two fixtures hold the same value in different encodings and must give the same
    // text, so decoding has to be finished before the lines are taken apart.
    const Case cases[] = {
        {"lines-before-first-header.ini", u"[A]k=v"},
        {"header-with-trailing-space.ini", u"[File]]Name=x"},
        {"repeated-section-any-case.ini", u"[a]one=1|two=2 [b]x=y"},
        {"mixed-line-breaks.ini", u"[S]crlf=1|lf=2|cr=3|ls=4|last=5"},
        {"verbatim-lines.ini", u"[S] key = value |;comment|a=b=c|   "},
        {"utf8-with-bom.ini", u"[S]k=Grüße"},
        {"ansi-without-bom.ini", u"[S]k=Grüße"},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromFile(TestSupport::Fixture(QStringLiteral("ini/") + QLatin1String(c.file)));
        EXPECT_EQ(Dump(doc), QString::fromUtf16(c.expected)) << c.file;
        // Loading from a file leaves the document unmodified, since it then matches the file.
        // LoadFromText differs: it counts as a change, as the table in IniFileModified shows.
        EXPECT_FALSE(doc.Modified()) << c.file;
    }
}

TEST(IniFileParse, LoadKeepsTheDetectedEncoding)
{
    struct Case {
        const char *file;
        const TBRKEncoding *encoding;
    };
    const Case cases[] = {
        {"utf8-with-bom.ini", TBRKEncoding::UTF8()},
        {"ansi-without-bom.ini", TBRKEncoding::Ansi()},
        {"utf16le-with-bom.ini", TBRKEncoding::UTF16LE()},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromFile(TestSupport::Fixture(QStringLiteral("ini/") + QLatin1String(c.file)));
        // This compares pointers, not names: the document must hold the very object that the
        // TBRKEncoding functions return, so callers can compare encodings by address.
        EXPECT_EQ(doc.Encoding(), c.encoding) << c.file;
        EXPECT_EQ(doc.ReadString(u"S", u"k", {}), QStringLiteral("Grüße")) << c.file;
    }
}

// ---------------------------------------------------------------------------
// Keys and values

TEST(IniFileKeys, VerbatimKeysAndValues)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[S]\r\nkey = value\r\na=b=c\r\n;comment\r\nEmpty=\r\n");
    // A key is the text before the first "=", spaces included. The line "key = value" thus has the
    // key "key " and the value " value", and a lookup without the space falls back to the default.
    EXPECT_EQ(doc.ReadString(u"S", u"key", u"def"_qs), QStringLiteral("def"));
    EXPECT_EQ(doc.ReadString(u"S", u"key ", u"def"_qs), QStringLiteral(" value"));
    EXPECT_EQ(doc.ReadString(u"S", u"a", {}), QStringLiteral("b=c"));
    // A line without "=" has an empty key and its whole text as value, so asking for the empty key
    // finds the comment line.
    EXPECT_EQ(doc.ReadString(u"S", u"", u"def"_qs), QStringLiteral(";comment"));
    // The key exists with nothing after its "=", so the result is the empty value and not the
    // default. The default is for keys and sections that are not found.
    EXPECT_EQ(doc.ReadString(u"S", u"empty", u"def"_qs), QString());
    EXPECT_EQ(doc.ReadString(u"s", u"A", {}), QStringLiteral("b=c")); // names ignore case
    EXPECT_EQ(doc.ReadString(u"Missing", u"a", u"def"_qs), QStringLiteral("def"));
}

TEST(IniFileKeys, DuplicateKeysActOnTheFirst)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[S]\r\nK=1\r\nk=2\r\n");
    EXPECT_EQ(doc.ReadString(u"S", u"k", {}), QStringLiteral("1"));
    TBRKStringList keys;
    keys.Add(u"before"_qs);
    // ReadKeys appends to the list it is given, which is why "before" is still there, and it
    // reports both duplicates in their own spelling.
    doc.ReadKeys(u"S", keys);
    EXPECT_EQ(keys.Text(), QStringLiteral("before\r\nK\r\nk\r\n"));
    // The write replaces the whole first line, key included, so K=1 becomes k=3 and the second
    // line stays as it was. DeleteKey then removes that same first line, after which k=2 is the
    // one that lookups find.
    doc.WriteString(u"S", u"k", u"3"_qs);
    EXPECT_EQ(Dump(doc), QStringLiteral("[S]k=3|k=2"));
    EXPECT_TRUE(doc.DeleteKey(u"S", u"K"));
    EXPECT_EQ(Dump(doc), QStringLiteral("[S]k=2"));
}

TEST(IniFileKeys, WriteStringRespellsOrAppends)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[S]\r\nCaption=old\r\nb=1\r\n");
    // Each of the three writes takes another path: an existing key is overwritten in its place
    // with the caller's spelling, a missing key is appended to its section, and a missing section
    // is created at the end of the document.
    doc.WriteString(u"S", u"caption", u"new"_qs);
    doc.WriteString(u"S", u"c", u"2"_qs);
    doc.WriteString(u"New", u"k", u"v"_qs);
    EXPECT_EQ(Dump(doc), QStringLiteral("[S]caption=new|b=1|c=2 [New]k=v"));
}

TEST(IniFileKeys, LineBreaksInValuesAreStoredAsBackslashN)
{
    // Whatever a caller hands over, a value stays one line of the file.
    struct Case {
        const char16_t *value;
        const char16_t *stored;
    };
    // What counts as one break here matches the parser: CR LF gives one \n, and so does U+2028
    // followed by CR LF, while LF CR gives two. A backslash and n that the caller already wrote
    // stay untouched, so after storing they look the same as a converted break.
    const Case cases[] = {
        {u"Okay\n[Other]\nKey=evil", u"Okay\\n[Other]\\nKey=evil"},
        {u"a\r\nb", u"a\\nb"},
        {u"a\rb", u"a\\nb"},
        {u"a\n\rb", u"a\\n\\nb"},
        {u"a\u2028\r\nb", u"a\\nb"},
        {u"trailing\r\n", u"trailing\\n"},
        {u"\\n stays", u"\\n stays"},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        // The key Z after OK is there to expose a leak. If the break in the first value reached
        // the file as it is, "[Other]" would become a header on reload and Z would move out of
        // Common.
        doc.LoadFromText(u"[Common]\r\nOK=OK\r\nZ=last\r\n");
        doc.WriteString(u"Common", u"OK", QString::fromUtf16(c.value));
        // Reading hands back the stored form: ReadString does not turn \n into a line break again.
        EXPECT_EQ(doc.ReadString(u"Common", u"OK", {}), QString::fromUtf16(c.stored));
        TBRKIniFile reloaded;
        TBRKMemoryStream stream;
        doc.SaveToStream(stream, nullptr);
        // Saving leaves the stream at its end, and loading starts at the current position, so
        // without this step the second document would find nothing to read.
        stream.SetPosition(0);
        reloaded.LoadFromStream(stream);
        EXPECT_TRUE(reloaded.Equals(doc)) << QString::fromUtf16(c.value).toStdString();
        EXPECT_EQ(reloaded.SectionCount(), 1);
        EXPECT_EQ(reloaded.ReadString(u"Common", u"Z", {}), u"last");
    }
}

// Breaks are looked for several characters at a time: each is found at every
// place of values of every length, and the characters near them in code (tab,
// vertical tab, form feed, the separators next to U+2028) are no breaks.
TEST(IniFileKeys, EveryBreakIsFoundWhereverItStands)
{
    const char16_t breaks[] = {u'\n', u'\r', u'\u2028'};
    // The last character, U+0D0A, is a single letter whose two bytes are those of CR and LF. A
    // search that compared bytes in place of whole characters would take it for a break.
    const char16_t others[] = {u'\t', u'\v', u'\f', u'\u000e', u'\u2027', u'\u2029', u'\u0d0a'};
    TBRKIniFile doc;
    // The two loops give 91 placements, from length 1 up to 13. In a search by blocks of eight,
    // for example, length 13 is one whole block and five characters left over, so a break is tried
    // in both parts and at the border between them.
    for (qsizetype length = 1; length <= 13; ++length) {
        for (qsizetype at = 0; at < length; ++at) {
            for (const char16_t other : others) {
                QString value(length, u'x');
                value[at] = QChar(other);
                doc.WriteString(u"S", u"k", value);
                EXPECT_EQ(doc.ReadString(u"S", u"k", {}), value) << length << " " << at;
            }
            for (const char16_t lineBreak : breaks) {
                QString value(length, u'x');
                value[at] = QChar(lineBreak);
                doc.WriteString(u"S", u"k", value);
                // The same character is treated differently by its place: in a value it is
                // converted and stored, in a key it makes the write fail with EBRKInvalidName.
                EXPECT_TRUE(doc.ReadString(u"S", u"k", {}).contains(u"\\n"_qs)) << length << " " << at;
                EXPECT_THROW(doc.WriteString(u"S", value, u"v"_qs), EBRKInvalidName) << length << " " << at;
            }
        }
    }
}

TEST(IniFileKeys, NamesThatCannotReadBackAreRefusedNamingTheEntry)
{
    struct Case {
        const char16_t *section;
        const char16_t *key;
        const char16_t *named; // what the message must name
    };
    // Each name would come back as something else after a save. The line "[A=v" would be read as a
    // header, "Q=v=v" would be split at its first "=" into key Q, and a break would cut the line
    // in two. The third field shows how the message prints the entry: section and key joined by a
    // backslash, breaks written as escapes.
    const Case cases[] = {
        {u"Common", u"[A", u"Common\\[A"},
        {u"Common", u"Q=v", u"Common\\Q=v"},
        {u"Common", u"a\nb", u"Common\\a\\nb"},
        {u"Common", u"a\u2028b", u"Common\\a\\u2028b"},
        {u"", u"=x", u"\"=x\""},
        {u"A\r\n[B", u"k", u"[A\\r\\n[B]"},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromText(u"[Common]\r\nOK=Okay\r\n");
        // LoadFromText has set the flag, so it is cleared here; otherwise the check after the
        // refusal could not tell whether the refused write had set it.
        doc.SetModified(false);
        const QByteArray before = Saved(doc);
        try {
            doc.WriteString(QString::fromUtf16(c.section), QString::fromUtf16(c.key), u"v"_qs);
            ADD_FAILURE() << "not refused: " << QString::fromUtf16(c.key).toStdString();
        } catch (const EBRKInvalidName &error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf16(c.named)))
                << error.Message().toStdString();
            // Key() holds the offending key when the key is at fault. In the last case the section
            // name is refused, so it must be empty. The condition picks that case out by its
            // section, which is neither Common nor empty.
            EXPECT_EQ(error.Key(),
                      QString::fromUtf16(c.section) == u"Common" || QString::fromUtf16(c.section).isEmpty()
                          ? QString::fromUtf16(c.key)
                          : QString());
        }
        EXPECT_EQ(Saved(doc), before);
        EXPECT_FALSE(doc.Modified());
        // The count is needed beside the comparison of bytes, because a section without lines is
        // not written. An empty section created before the refusal would leave the saved bytes
        // unchanged and show up only here.
        EXPECT_EQ(doc.SectionCount(), 1);
    }
    // Loading takes every header as written; the check is for new names only.
    TBRKIniFile doc;
    // The loaded name is "File]", which a caller must use in full to reach the section. Adding a
    // key to it is no new name and is accepted, whereas renaming it to a name with a line break is
    // refused.
    doc.LoadFromText(u"[File] \r\nName=x\r\n");
    doc.WriteString(u"File]", u"Author", u"me"_qs);
    EXPECT_EQ(Dump(doc), u"[File]]Name=x|Author=me");
    EXPECT_THROW(doc.RenameSection(u"File]", u"a\nb"_qs), EBRKInvalidName);
    // A "]" reads back: the header loses its last character whatever it is.
    doc.WriteString(u"A]B", u"k", u"v"_qs);
    // A stream made from bytes stands at its start, so the load can follow directly without
    // SetPosition.
    TBRKMemoryStream saved(Saved(doc));
    TBRKIniFile reloaded;
    reloaded.LoadFromStream(saved);
    EXPECT_TRUE(reloaded.Equals(doc));
    EXPECT_TRUE(reloaded.ExistsKey(u"A]B", u"k"));
}

TEST(IniFileKeys, RefusedMoveKeepsTheKey)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\nx=1\r\n");
    // The new place is checked before the old line is removed. The dump below shows both halves of
    // this: x is still in A, and no section B was created for the failed move.
    EXPECT_THROW(doc.MoveKey(u"A", u"x", u"B", u"y=z"), EBRKInvalidName);
    EXPECT_THROW(doc.MoveKey(u"A", u"x", u"B\r", u"y"), EBRKInvalidName);
    EXPECT_EQ(Dump(doc), u"[A]x=1");
}

TEST(IniFileKeys, EnumKeysSkipsLinesWithoutKey)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[S]\r\n;comment\r\na=1\r\n=x\r\nb=2\r\n");
    QStringList seen;
    // Both ";comment" and "=x" have an empty key and are passed over. For a missing section the
    // callback is not called at all, so the list keeps its two entries.
    doc.EnumKeys(u"S", [&seen](const QString &key) { seen << key; });
    EXPECT_EQ(seen, QStringList({u"a"_qs, u"b"_qs}));
    doc.EnumKeys(u"Missing", [&seen](const QString &key) { seen << key; });
    EXPECT_EQ(seen.size(), 2);
}

// The lookups use hashes and caches; whatever changed the section, the result
// must be the first line whose key equals the wanted one ignoring case.
TEST(IniFileKeys, LookupsMatchTheFirstLineAfterEveryKindOfChange)
{
    TBRKIniFile doc;
    TBRKIniFileSection *section = doc.GetSection(u"S", true);
    // The section pointer is taken once and used through all rounds, so nothing in the list of
    // changes may delete or replace the section S itself.
    auto reference = [section](QStringView key) { return FirstLineOf(*section, key); };
    // The fixed seed makes a failing run repeatable, and the message of the assertion gives the
    // round at which to stop.
    QRandomGenerator random(4711);
    // Twenty stems with a number from 0 to 19 give 400 spellings, few enough that changes and
    // lookups often meet on the same key. The appended number also means that no key is empty.
    auto randomKey = [&random] {
        // The letters at both ends of the alphabet, and the signs next to them
        // in ASCII that case folding must not equate ("{" and "[", "@" and "`").
        static const char16_t *names[] = {u"Alpha", u"alpha", u"BETA", u"beta", u"Gamma", u"",   u"x",
                                          u"X",     u"zeta",  u"ZETA", u"a{",   u"a[",    u"b@", u"b`",
                                          u"c^",    u"c~",    u"d]",   u"d}",   u"e\\",   u"e|"};
        return QString::fromUtf16(names[random.bounded(int(std::size(names)))]) +
               QString::number(random.bounded(20));
    };
    // Some entries go through the document and others straight to the section's list, because the
    // lookup data must be kept up to date on both ways. Insert draws from one more than the count,
    // so a line can also land after the last one.
    const std::function<void()> changes[] = {
        [&] { doc.WriteString(u"S", randomKey(), u"v"_qs); },
        [&] { doc.DeleteKey(u"S", randomKey()); },
        [&] { section->Insert(random.bounded(int(section->Count()) + 1), randomKey() + u"=i"_qs); },
        [&] {
            // The upper limit passed to bounded must be positive, so it is kept at one or more,
            // even when the section has no lines.
            section->Put(random.bounded(int(qMax<qsizetype>(1, section->Count()))), randomKey() + u"=p"_qs);
        },
        [&] { section->Sort(); },
        [&] { section->SortLogical(); },
        [&] { doc.RenameKey(u"S", randomKey(), randomKey()); },
        [&] {
            if (section->Count() > 0)
                section->Delete(random.bounded(int(section->Count())));
        },
    };
    for (int round = 0; round < 600; ++round) {
        changes[random.bounded(int(std::size(changes)))]();
        for (int probe = 0; probe < 5; ++probe) {
            // The lookups come straight after the single change of the round, when anything
            // remembered from the lookups of the previous round is most likely to be out of date.
            const QString key = randomKey();
            // -2 is neither a line nor the -1 that stands for "none". If FindKey reported a hit
            // without setting the index, the comparison would fail instead of passing by chance.
            qsizetype index = -2;
            const bool found = section->FindKey(key, index);
            ASSERT_EQ(found ? index : qsizetype(-1), reference(key))
                << "round " << round << " key " << key.toStdString();
        }
    }
}

// Appends patch the index as it grows through several table sizes; lines
// added below WriteString (duplicates in other spellings, names that only
// the collation equates) must still be found first.
TEST(IniFileKeys, LookupsMatchTheFirstLineWhileTheSectionGrows)
{
    TBRKIniFile doc;
    TBRKIniFileSection *section = doc.GetSection(u"S", true);
    auto reference = [section](QStringView key) { return FirstLineOf(*section, key); };
    QRandomGenerator random(2024);
    // The numbers go up to 1499, so most keys are new and the section keeps growing. "zap{" and
    // "ZAP[" must stay apart, while "kelvin" and the spelling with the Kelvin sign are the same
    // key.
    auto randomKey = [&random] {
        static const char16_t *stems[] = {u"key",         u"KEY",  u"\u00c4rger", u"\u00e4rger", u"kelvin",
                                          u"\u212aelvin", u"zap{", u"ZAP[",       u"Zap{",       u"zAP["};
        return QString::fromUtf16(stems[random.bounded(int(std::size(stems)))]) +
               QString::number(random.bounded(1500));
    };
    // Every third round uses Add, which puts down a line without asking whether the key exists and
    // so creates duplicates. The other rounds use WriteString, which looks the key up first and
    // then overwrites or appends.
    for (int round = 0; round < 3000; ++round) {
        const QString key = randomKey();
        if (round % 3 == 0)
            section->Add(key + u"=added"_qs);
        else
            doc.WriteString(u"S", key, u"written"_qs);
        if (round % 50 != 0)
            continue;
        // This runs in 60 of the 3000 rounds with 20 keys each, 1200 lookups in all. The reference
        // reads the whole section for each of them, which would be slow if done in every round.
        for (int probe = 0; probe < 20; ++probe) {
            const QString wanted = randomKey();
            qsizetype index = -2;
            const bool found = section->FindKey(wanted, index);
            ASSERT_EQ(found ? index : qsizetype(-1), reference(wanted))
                << "round " << round << " key " << wanted.toStdString();
        }
    }
    // Guards the purpose of the test: with few lines the index would not have to grow. The 1000
    // rounds that call Add bring 1000 lines, so lines appended by WriteString must take the count
    // beyond that.
    EXPECT_GT(section->Count(), 1000);
}

TEST(IniFileSections, LookupsMatchTheFirstSectionAfterEveryKindOfChange)
{
    TBRKIniFile doc;
    // The counterpart of FirstLineOf for sections: it walks the list in its current order and
    // returns the first section with an equal name, so it follows moves and sorting without any
    // stored state.
    auto reference = [&doc](QStringView name) -> TBRKIniFileSection * {
        for (qsizetype i = 0; i < doc.SectionCount(); ++i) {
            if (EqualsIgnoringCase(doc.SectionName(i), name))
                return doc.Sections().Items(i);
        }
        return nullptr;
    };
    QRandomGenerator random(815);
    auto randomName = [&random] {
        static const char16_t *names[] = {u"Form",       u"FORM",       u"form",  u"Menu",  u"",
                                          u"\u00c4rger", u"\u00e4rger", u"Zone{", u"zone{", u"ZONE["};
        return QString::fromUtf16(names[random.bounded(int(std::size(names)))]) +
               QString::number(random.bounded(15));
    };
    // Renaming to a drawn name can give two sections the same name, and moving or sorting can then
    // change which of them comes first. A lookup that remembers a section has to notice both.
    const std::function<void()> changes[] = {
        [&] { doc.WriteString(randomName(), u"k", u"v"_qs); },
        [&] { doc.GetSection(randomName(), true); },
        [&] { doc.DeleteSection(randomName()); },
        [&] { doc.RenameSection(randomName(), randomName()); },
        [&] {
            // With fewer than two sections there is nothing to move, and the limits passed to
            // bounded stay positive.
            if (doc.SectionCount() > 1)
                doc.Sections().Move(random.bounded(int(doc.SectionCount())),
                                    random.bounded(int(doc.SectionCount())));
        },
        [&] {
            doc.Sections().Sort([](const TBRKIniFileSection &a, const TBRKIniFileSection &b) {
                return CompareStrings(a.Name(), b.Name(), false);
            });
        },
    };
    for (int round = 0; round < 800; ++round) {
        changes[random.bounded(int(std::size(changes)))]();
        for (int probe = 0; probe < 4; ++probe) {
            const QString name = randomName();
            // The second argument is false, so a lookup creates nothing and leaves the list as the
            // change of this round made it. The pointers are compared, because with duplicate
            // names an equal name would not prove that it is the first one.
            ASSERT_EQ(doc.GetSection(name, false), reference(name))
                << "round " << round << " " << name.toStdString();
        }
    }
}

TEST(IniFileKeys, ForeignObjectValuesDoNotMisleadTheLookup)
{
    TBRKStringList plain;
    // The numbers beside the lines are arbitrary here and no line numbers of a loaded text. A
    // lookup has to go by the text of the lines, whatever object values come in with an assigned
    // list.
    plain.Add(u"a=1"_qs, 123456789);
    plain.Add(u"b=2"_qs, -1);
    TBRKIniFile doc;
    doc.GetSection(u"S", true)->Assign(plain);
    EXPECT_EQ(doc.ReadString(u"S", u"B", {}), QStringLiteral("2"));
    EXPECT_EQ(doc.ReadString(u"S", u"A", {}), QStringLiteral("1"));
}

TEST(IniFileKeys, NamesDifferingInMoreThanCaseAreOtherNames)
{
    // Full-width letters and a superscript two are other characters, not
    // another letter case: each name has a line of its own.
    const QString wide = QString::fromUtf16(u"\uFF2B\uFF45\uFF59"); // Ｋｅｙ
    TBRKIniFile doc;
    doc.LoadFromText(u"[S]\r\nother=0\r\n"_qs + wide + u"=wide\r\nKEY=plain\r\nKey2=Zwei\r\n"_qs);
    // The full-width line stands before "KEY=plain", so a comparison that ignored character width
    // would find "wide" here. The third lookup uses the full-width letters in the opposite case
    // and must find the full-width line.
    EXPECT_EQ(doc.ReadString(u"S", u"key", {}), QStringLiteral("plain"));
    EXPECT_EQ(doc.ReadString(u"S", wide, {}), QStringLiteral("wide"));
    EXPECT_EQ(doc.ReadString(u"S", QString::fromUtf16(u"\uFF4B\uFF25\uFF39"), {}), QStringLiteral("wide"));
    // The superscript two is not the digit 2, so this write appends a new line and must leave
    // Key2=Zwei alone.
    doc.WriteString(u"S", u"Key\u00B2", u"Hoch zwei"_qs);
    EXPECT_EQ(Dump(doc), u"[S]other=0|"_qs + wide + u"=wide|KEY=plain|Key2=Zwei|Key\u00B2=Hoch zwei"_qs);

    // A full-width header is a section of its own, not a continuation.
    doc.LoadFromText(u"[Main]\r\na=1\r\n[\uFF2Dain]\r\nb=2\r\n"_qs);
    EXPECT_EQ(doc.SectionCount(), 2);
    EXPECT_FALSE(doc.ExistsKey(u"Main", u"b"));
    // The Kelvin sign is a capital K: the same name.
    doc.LoadFromText(u"[S]\r\n\u212Aey=kelvin\r\n"_qs);
    EXPECT_EQ(doc.ReadString(u"S", u"key", {}), QStringLiteral("kelvin"));
}

// ---------------------------------------------------------------------------
// Sections

TEST(IniFileSections, GetSectionFindsOrCreates)
{
    TBRKIniFile doc;
    EXPECT_EQ(doc.GetSection(u"A", false), nullptr);
    TBRKIniFileSection *a = doc.GetSection(u"Alpha", true);
    TBRKIniFileSection *b = doc.GetSection(u"Beta", true);
    EXPECT_FALSE(doc.Modified()); // creating is not a change
    // The pointers stay valid while further sections are added, and a search that ignores case
    // returns the same object. Asking for "beta" with creation allowed also finds the existing
    // section and adds no second one.
    EXPECT_EQ(doc.GetSection(u"ALPHA", false), a);
    EXPECT_EQ(doc.GetSection(u"beta", true), b);
    EXPECT_EQ(doc.SectionCount(), 2);
    EXPECT_EQ(doc.SectionName(1), QStringLiteral("Beta"));
    EXPECT_FALSE(doc.IsEmpty());
    // Two sections have the indexes 0 and 1, so 2 is already out of range. Access by index raises
    // an error, whereas IndexOf answers -1 for what is not in the list.
    EXPECT_THROW(doc.SectionName(2), EBRKArgumentOutOfRange);
    EXPECT_THROW(doc.Sections().Items(-1), EBRKArgumentOutOfRange);
    EXPECT_EQ(doc.Sections().IndexOf(b), 1);
    EXPECT_EQ(doc.Sections().IndexOf(nullptr), -1);
}

TEST(IniFileSections, DeleteRenameAndSectionText)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\na=1\r\n[B]\r\nb=1\r\n");
    EXPECT_EQ(doc.ReadString(u"A", u"a", {}), QStringLiteral("1")); // A is now the remembered one
    // The preceding read made A the remembered section. Deleting it must also drop that memory, or
    // the search after the two deletes would return a section that no longer exists.
    EXPECT_TRUE(doc.DeleteSection(u"a"));
    EXPECT_FALSE(doc.DeleteSection(u"a"));
    EXPECT_EQ(doc.GetSection(u"A", false), nullptr);
    doc.RenameSection(u"b", u"Renamed"_qs);
    EXPECT_EQ(doc.GetSection(u"b", false), nullptr);
    EXPECT_EQ(doc.ReadString(u"RENAMED", u"b", {}), QStringLiteral("1"));
    EXPECT_EQ(doc.ReadSectionText(u"Renamed"), QStringLiteral("b=1\r\n"));
    EXPECT_EQ(doc.ReadSectionText(u"Missing"), QString());
    // Unlike loading a document, setting the text of a section keeps empty lines, hence the two
    // bars in the dump. The section New did not exist and is created.
    doc.SetSectionText(u"New", u"x=1\r\n\r\ny=2");
    EXPECT_EQ(Dump(doc), QStringLiteral("[Renamed]b=1 [New]x=1||y=2"));
}

TEST(IniFileSections, MoveAndSortTheList)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[c]\r\n1=1\r\n[a]\r\n1=1\r\n[d]\r\n1=1\r\n[b]\r\n1=1\r\n");
    // The order c a d b becomes a d b c, as the section is taken out first and then put in at
    // index 3. The opposite move restores c a d b. With four sections 3 is the last valid target,
    // so 4 raises an error.
    doc.Sections().Move(0, 3);
    EXPECT_EQ(doc.SectionName(3), QStringLiteral("c"));
    doc.Sections().Move(3, 0);
    EXPECT_THROW(doc.Sections().Move(0, 4), EBRKArgumentOutOfRange);
    doc.Sections().Sort([](const TBRKIniFileSection &x, const TBRKIniFileSection &y) {
        return CompareStrings(x.Name(), y.Name(), true);
    });
    EXPECT_EQ(Dump(doc), QStringLiteral("[a]1=1 [b]1=1 [c]1=1 [d]1=1"));
    EXPECT_EQ(doc.GetSection(u"C", false), doc.Sections().Items(2)); // lookups follow the new order
}

TEST(IniFileSections, DuplicateNamesAfterRenameFindTheFirst)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\na=1\r\n[B]\r\nb=1\r\n");
    // Renaming does not refuse a name that is already taken. Two sections then answer to "a", and
    // lookups stop at the first, so the key b in the second one is not found by name.
    doc.RenameSection(u"B", u"a"_qs);
    EXPECT_EQ(doc.ReadString(u"A", u"b", u"none"_qs), QStringLiteral("none"));
    EXPECT_EQ(doc.GetSection(u"a", false), doc.Sections().Items(0));
}

// ---------------------------------------------------------------------------
// Writing

TEST(IniFileWrite, BytesPerEncoding)
{
    TBRKIniFile doc;
    doc.WriteString(u"A", u"x", u"1"_qs);
    doc.WriteString(u"A", u"y", u"2"_qs);
    // B has no lines and is therefore left out of the output, although it exists in the document.
    // The empty line at the end of the expected text belongs to A: one follows each section that
    // is written.
    doc.GetSection(u"B", true);
    const QString text = QStringLiteral("[A]\r\nx=1\r\ny=2\r\n\r\n");
    const QByteArray utf16 = QByteArray("\xFF\xFE") + Utf16LE(text);
    EXPECT_EQ(Saved(doc), utf16);
    EXPECT_EQ(Saved(doc, TBRKEncoding::UTF16LE()), utf16);
    EXPECT_EQ(Saved(doc, TBRKEncoding::UTF8()), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    // Code page 1252 has no byte order mark, so the output starts with the header itself.
    EXPECT_EQ(Saved(doc, TBRKEncodings::GetEncoding(1252)), text.toLatin1());
    // The expected bytes are put together by hand, high byte first, so that the check does not
    // depend on the encoder under test.
    QByteArray bigEndian("\xFE\xFF");
    for (QChar c : text)
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    EXPECT_EQ(Saved(doc, TBRKEncoding::UTF16BE()), bigEndian);
}

TEST(IniFileWrite, EmptySectionNamesAndEmptyDocuments)
{
    TBRKIniFile doc;
    EXPECT_EQ(Saved(doc), QByteArray("\xFF\xFE"));
    doc.GetSection(u"Empty", true);
    // Only the mark is written, so a section without lines is lost on saving. An empty name alone
    // does not have this effect: below, "[]" is written because it has a line.
    EXPECT_EQ(Saved(doc, TBRKEncoding::UTF8()), QByteArray("\xEF\xBB\xBF"));
    doc.LoadFromText(u"[]\r\nk=v\r\n[B]\r\nb=1");
    EXPECT_EQ(Saved(doc), QByteArray("\xFF\xFE") + Utf16LE(u"[]\r\nk=v\r\n\r\n[B]\r\nb=1\r\n\r\n"_qs));
}

TEST(IniFileWrite, SaveWritesAtTheStreamPositionAndKeepsOrderAndFlag)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[B]\r\nz=1\r\na=2\r\n[A]\r\nk=v\r\n");
    doc.SetModified(false);
    TBRKMemoryStream stream(QByteArray("head"));
    // Saving starts at the current position and does not rewind or clear the stream. The four
    // bytes of "head" stay in front, and the mark follows them in the middle of the stream.
    stream.SetPosition(4);
    doc.SaveToStream(stream, TBRKEncoding::UTF8());
    EXPECT_EQ(stream.Bytes(), QByteArray("head\xEF\xBB\xBF[B]\r\nz=1\r\na=2\r\n\r\n[A]\r\nk=v\r\n\r\n"));
    // Only the caller or UpdateFile decides that the document now matches its file, so writing to
    // a stream leaves the flag alone.
    EXPECT_FALSE(doc.Modified());
}

// ---------------------------------------------------------------------------
// The change rules

TEST(IniFileModified, OperationTable)
{
    struct Case {
        const char *name;
        std::function<void(TBRKIniFile &)> operation;
        bool modified;
    };
    // These three objects are captured by reference in the table and have to outlive the loop that
    // runs the operations.
    TBRKMemoryStream twoBytes(QByteArray("\x0A\xFF", 2));
    TBRKMemoryStream noBytes;
    TBRKStringList strings;
    strings.Add(u"p"_qs);
    // The flag records that a write took place, not that the content differs: writing the same
    // value sets it, and so does an empty update batch. Operations that find nothing to act on
    // leave it alone, and so do creating a section and moving one. WriteInteger with a value equal
    // to its default writes nothing while the key is missing. RenameSection compares the new name
    // with the stored spelling, so "a" to "A" is no change here.
    const Case cases[] = {
        {"WriteString same value", [](TBRKIniFile &d) { d.WriteString(u"A", u"a", u"1"_qs); }, true},
        {"WriteInteger", [](TBRKIniFile &d) { d.WriteInteger(u"A", u"n", 1); }, true},
        {"WriteInteger default, key missing", [](TBRKIniFile &d) { d.WriteInteger(u"A", u"n", 1, 1); },
         false},
        {"WriteInteger default, key present", [](TBRKIniFile &d) { d.WriteInteger(u"A", u"a", 1, 1); }, true},
        {"WriteBool", [](TBRKIniFile &d) { d.WriteBool(u"A", u"b", true); }, true},
        {"WriteRect", [](TBRKIniFile &d) { d.WriteRect(u"A", u"r", QRect()); }, true},
        {"WriteBinary", [&](TBRKIniFile &d) { d.WriteBinary(u"A", u"h", twoBytes); }, true},
        {"WriteBinary empty, key missing", [&](TBRKIniFile &d) { d.WriteBinary(u"A", u"h", noBytes); }, true},
        {"WriteStrings", [&](TBRKIniFile &d) { d.WriteStrings(u"L", strings); }, true},
        {"SetSectionText", [](TBRKIniFile &d) { d.SetSectionText(u"N", u""); }, true},
        {"Clear", [](TBRKIniFile &d) { d.Clear(); }, true},
        {"DeleteKey present", [](TBRKIniFile &d) { d.DeleteKey(u"A", u"a"); }, true},
        {"DeleteKey missing", [](TBRKIniFile &d) { d.DeleteKey(u"A", u"zz"); }, false},
        {"DeleteSection present", [](TBRKIniFile &d) { d.DeleteSection(u"A"); }, true},
        {"DeleteSection missing", [](TBRKIniFile &d) { d.DeleteSection(u"Z"); }, false},
        {"MoveKey present", [](TBRKIniFile &d) { d.MoveKey(u"A", u"a", u"B", u"z"); }, true},
        {"MoveKey missing", [](TBRKIniFile &d) { d.MoveKey(u"A", u"zz", u"B", u"z"); }, false},
        {"RenameKey present", [](TBRKIniFile &d) { d.RenameKey(u"A", u"a", u"c"); }, true},
        {"RenameKey missing", [](TBRKIniFile &d) { d.RenameKey(u"A", u"zz", u"c"); }, false},
        {"RenameSection new spelling", [](TBRKIniFile &d) { d.RenameSection(u"A", u"a"_qs); }, true},
        {"RenameSection same spelling", [](TBRKIniFile &d) { d.RenameSection(u"a", u"A"_qs); }, false},
        {"RenameSection missing", [](TBRKIniFile &d) { d.RenameSection(u"Z", u"Y"_qs); }, false},
        {"LoadFromText", [](TBRKIniFile &d) { d.LoadFromText(u""); }, true},
        {"LoadFromStream",
         [](TBRKIniFile &d) {
             TBRKMemoryStream empty;
             d.LoadFromStream(empty);
         },
         true},
        {"LoadFromFile missing", [](TBRKIniFile &d) { d.LoadFromFile(u"/nonexistent/x.ini"_qs); }, false},
        {"reads",
         [](TBRKIniFile &d) {
             QString value;
             QRect rect;
             TBRKMemoryStream bytes;
             TBRKStringList list;
             d.ReadString(u"A", u"a", {});
             d.ReadInteger(u"A", u"a", 0);
             d.ReadBool(u"A", u"a", false);
             d.ReadRect(u"A", u"a", rect);
             d.ReadBinary(u"A", u"a", bytes);
             d.ReadStrings(u"A", list);
             d.ReadKeys(u"A", list);
             d.ReadSectionText(u"A");
             d.ExistsKey(u"A", u"a");
             d.ExistsSection(u"A");
         },
         false},
        {"GetSection create", [](TBRKIniFile &d) { d.GetSection(u"Created", true); }, false},
        {"SaveToStream", [](TBRKIniFile &d) { Saved(d); }, false},
        {"Sections().Move", [](TBRKIniFile &d) { d.Sections().Move(0, 1); }, false},
        {"Merge nothing new",
         [](TBRKIniFile &d) {
             TBRKIniFile source;
             // The source has only a key that the document already holds, so without overwriting
             // there is nothing to take over and the flag stays clear. The next case uses the same
             // source with overwriting.
             source.LoadFromText(u"[A]\r\na=9");
             d.Merge(source, false);
         },
         false},
        {"Merge overwrite",
         [](TBRKIniFile &d) {
             TBRKIniFile source;
             source.LoadFromText(u"[A]\r\na=9");
             d.Merge(source, true);
         },
         true},
        {"BeginUpdate/EndUpdate",
         [](TBRKIniFile &d) {
             d.BeginUpdate();
             d.EndUpdate();
         },
         true},
    };
    for (const Case &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromText(u"[A]\r\na=1\r\n[B]\r\nb=1\r\n");
        // Each operation starts from a clear flag on a document of its own, so the cases do not
        // influence one another and can be reordered.
        doc.SetModified(false);
        c.operation(doc);
        EXPECT_EQ(doc.Modified(), c.modified) << c.name;
    }
}

TEST(IniFileModified, BatchesAndNotification)
{
    TBRKIniFile doc;
    int calls = 0;
    doc.SetChangeNotification([&calls] { ++calls; });
    // This single write creates the section and adds the line, yet it must be reported only once.
    doc.WriteString(u"A", u"a", u"1"_qs);
    EXPECT_EQ(calls, 1);
    // Batches nest and only the outermost end reports. The write and the deletion inside them are
    // joined into one notification, which takes the count from 1 to 2.
    doc.BeginUpdate();
    doc.BeginUpdate();
    doc.WriteString(u"A", u"b", u"1"_qs);
    doc.DeleteKey(u"A", u"a");
    doc.EndUpdate();
    EXPECT_EQ(calls, 1); // still inside the outer batch
    doc.EndUpdate();
    EXPECT_EQ(calls, 2);
    // A section's own batch holds its changes back until it closes.
    TBRKIniFileSection *section = doc.GetSection(u"A", false);
    section->BeginUpdate();
    section->Add(u"c=1"_qs);
    section->Add(u"d=1"_qs);
    EXPECT_EQ(calls, 2);
    section->EndUpdate();
    EXPECT_EQ(calls, 3);
    doc.LoadFromText(u"[X]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(calls, 4); // one notification for the whole load
}

// ---------------------------------------------------------------------------
// Moving, merging, assigning, comparing

TEST(IniFileWhole, MoveKey)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\nx=1\r\nw=0\r\n[B]\r\nb=2\r\n");
    doc.MoveKey(u"A", u"x", u"B", u"z");
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]w=0 [B]b=2|z=1"));
    doc.SetModified(false);
    // The key is already gone from A, so the second move finds nothing. It must neither set the
    // flag nor disturb the z that the first move put into B.
    doc.MoveKey(u"A", u"x", u"B", u"z");
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]w=0 [B]b=2|z=1"));
    doc.MoveKey(u"B", u"b", u"C", u"c");
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]w=0 [B]z=1 [C]c=2"));
    doc.MoveKey(u"A", u"w", u"B", u"Z"); // an existing target key is overwritten
    // The moved line replaces "z=1" and brings the spelling the caller gave, so the key is now Z.
    // Section A has lost its last line but remains in the document.
    EXPECT_EQ(Dump(doc), QStringLiteral("[A] [B]Z=0 [C]c=2"));
}

TEST(IniFileWhole, RenameKeyMovesToTheEnd)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\na=1\r\nb=2\r\nc=3\r\n");
    // The renamed line is taken out and appended, so it loses its place: a was first, and
    // "first=1" comes last.
    doc.RenameKey(u"A", u"a", u"first");
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]b=2|c=3|first=1"));
}

TEST(IniFileWhole, Merge)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[A]\r\na=1\r\n");
    TBRKIniFile source;
    source.LoadFromText(u"[a]\r\nA=9\r\nb=2\r\n;note\r\n[New]\r\n;comment\r\nn=1\r\n");
    doc.Merge(source, false);
    // A section that is already there takes over only lines with a key, which is why ";note" is
    // missing from A. A section that is new is copied with all its lines, comment included.
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]a=1|b=2 [New];comment|n=1"));
    // With overwriting, the whole line comes from the source, so a=1 turns into A=9 with the
    // source's spelling. Repeating the merge adds no second ";comment" to New.
    doc.Merge(source, true);
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]A=9|b=2 [New];comment|n=1"));
    doc.Merge(doc, true); // merging into itself changes nothing
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]A=9|b=2 [New];comment|n=1"));
}

TEST(IniFileWhole, AssignAndEquality)
{
    TBRKIniFile source;
    source.LoadFromText(u"[A]\r\na=1\r\n[Empty]\r\n[B]\r\nb=2\r\n");
    TBRKIniFile copy;
    copy.LoadFromText(u"[Old]\r\no=1\r\n");
    copy.Assign(&source);
    EXPECT_EQ(Dump(copy), QStringLiteral("[A]a=1 [B]b=2")); // empty sections are not copied
    EXPECT_EQ(copy.Encoding(), TBRKEncoding::UTF16LE());
    // The source still has its section Empty and the copy does not, so equality must disregard
    // sections without lines. Otherwise a document would differ from its own copy.
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(source.Equals(copy));
    copy.WriteString(u"B", u"b", u"3"_qs);
    EXPECT_FALSE(copy == source);
    copy.Assign(&copy);
    EXPECT_EQ(Dump(copy), QStringLiteral("[A]a=1 [B]b=3"));
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(copy.Modified());
}

// The sections change hands: they answer lookups in the new document, and
// an edit through them is a change of that document, never of the one they
// came from.
TEST(IniFileWhole, TakeContentMovesTheSectionsToTheNewOwner)
{
    TBRKIniFile source;
    source.LoadFromText(u"[A]\r\na=1\r\n[Empty]\r\n[B]\r\nb=2\r\n");
    source.SetEncoding(TBRKEncoding::UTF8());
    int sourceNotes = 0;
    source.SetChangeNotification([&] { ++sourceNotes; });
    TBRKIniFile doc;
    doc.LoadFromText(u"[Old]\r\no=1\r\n");
    int docNotes = 0;
    doc.SetChangeNotification([&] { ++docNotes; });

    doc.TakeContent(source);
    // In contrast to Assign, the empty section comes along, because the sections themselves are
    // handed over. The encoding comes with them, and the previous content of the receiver is gone.
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]a=1 [Empty] [B]b=2"));
    EXPECT_EQ(doc.Encoding(), TBRKEncoding::UTF8());
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_FALSE(doc.ExistsSection(u"Old"));
    EXPECT_EQ(doc.ReadString(u"b", u"B", {}), QStringLiteral("2"));

    // Both flags are cleared and both counters noted first, as handing over the content may have
    // touched them. What is seen afterwards can then come only from the edit that follows.
    doc.SetModified(false);
    source.SetModified(false);
    const int sourceNotesBefore = sourceNotes;
    const int docNotesBefore = docNotes;
    // The edit goes through the section and not through the document, so it shows which document
    // the section reports to.
    doc.Sections().Items(0)->WriteString(u"a", u"3"_qs);
    EXPECT_TRUE(doc.Modified());
    EXPECT_FALSE(source.Modified());
    EXPECT_EQ(sourceNotes, sourceNotesBefore);
    EXPECT_NE(docNotes, docNotesBefore);

    // The emptied source is a document of its own still.
    source.WriteString(u"C", u"c", u"4"_qs);
    EXPECT_EQ(Dump(source), QStringLiteral("[C]c=4"));
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]a=3 [Empty] [B]b=2"));
    doc.TakeContent(doc); // taking its own content keeps it
    EXPECT_EQ(Dump(doc), QStringLiteral("[A]a=3 [Empty] [B]b=2"));
}

// ---------------------------------------------------------------------------
// Files

TEST(IniFileFiles, LoadMissingAndUpdateRules)
{
    TestSupport::TempDir dir;
    TBRKIniFile doc(dir.File(u"missing.ini"_qs));
    // A missing file is no error for the constructor. The document starts out empty and unmodified
    // but keeps the name, so the later UpdateFile can create the file.
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_FALSE(doc.Modified());
    doc.UpdateFile(); // not modified: nothing written
    EXPECT_FALSE(QFile::exists(dir.File(u"missing.ini"_qs)));
    doc.WriteString(u"A", u"a", u"1"_qs);
    doc.UpdateFile();
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(TestSupport::ReadBytes(dir.File(u"missing.ini"_qs)),
              QByteArray("\xFF\xFE") + Utf16LE(u"[A]\r\na=1\r\n\r\n"_qs));

    TBRKIniFile memoryOnly;
    memoryOnly.WriteString(u"A", u"a", u"1"_qs);
    memoryOnly.UpdateFile(); // no file name: nothing written, still modified
    EXPECT_TRUE(memoryOnly.Modified());
    // The listing proves two things at once: the document without a name wrote nothing, and the
    // earlier save left no second file beside its result.
    EXPECT_TRUE(FilesIn(dir.Path()) == QStringList({u"missing.ini"_qs}));
}

TEST(IniFileFiles, UpdateFileWritesBackInTheEncodingItWasReadIn)
{
    TestSupport::TempDir dir;
    const QString name = dir.File(u"settings.ini"_qs);
    TestSupport::WriteBytes(name, QByteArray("\xEF\xBB\xBF[S]\r\nk=1\r\n"));
    TBRKIniFile doc(name);
    doc.WriteString(u"S", u"k", u"2"_qs);
    doc.UpdateFile();
    // The mark is back and the text is still UTF-8. The additional empty line comes from the
    // writer, which closes each section with one, although the file that was read had none.
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("\xEF\xBB\xBF[S]\r\nk=2\r\n\r\n"));
    TestSupport::WriteBytes(name, QByteArray("[S]\r\nk=\xE9\r\n"));
    doc.LoadFromFile(name);
    doc.WriteString(u"S", u"j", u"\u00fc"_qs);
    // A failed save elsewhere must change neither the file name nor the encoding of the document.
    // The UpdateFile after it still writes to the original file in the ANSI encoding, with é as
    // the byte E9 and ü as FC.
    EXPECT_FALSE(doc.SaveToFile(dir.File(u"no/such/folder.ini"_qs), nullptr));
    doc.UpdateFile();
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("[S]\r\nk=\xE9\r\nj=\xFC\r\n\r\n"));
}

TEST(IniFileFiles, AutoSaveOnDestruction)
{
    TestSupport::TempDir dir;
    const QString name = dir.File(u"auto.ini"_qs);
    {
        // The second argument turns on saving in the destructor, so the file is written when the
        // inner block ends and can be read after it.
        TBRKIniFile doc(name, true);
        doc.WriteString(u"General", u"k", u"v"_qs);
    }
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("\xFF\xFE") + Utf16LE(u"[General]\r\nk=v\r\n\r\n"_qs));
    {
        TBRKIniFile doc(name, true); // loaded, not modified: not written again
        // The file is changed behind the back of the loaded document. If the destructor wrote an
        // unmodified document, this text would be overwritten.
        TestSupport::WriteBytes(name, QByteArray("changed elsewhere"));
    }
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("changed elsewhere"));
}

TEST(IniFileFiles, FailedSaveLeavesTheOldFile)
{
    TestSupport::TempDir dir;
    const QString name = dir.File(u"doc.ini"_qs);
    const QByteArray old("old content that must survive");
    TestSupport::WriteBytes(name, old);
    TBRKIniFile doc;
    // In UTF-16 the lines come to about 1.26 million bytes, so the largest fault point below,
    // 300000 bytes, lies well inside the output and is reached.
    for (int i = 0; i < 40000; ++i) // well beyond one write buffer
        doc.WriteString(u"S", QStringLiteral("Key%1").arg(i), u"value"_qs);
    for (qint64 failAfter : {qint64(0), qint64(1), qint64(100), qint64(300000)}) {
        // The fault is a global switch and must be turned off again with -1 before the next save.
        // EXPECT_THROW carries on after a failed check, so the line that resets it is reached in
        // either case.
        BRKSetWriteFaultForTesting(failAfter);
        EXPECT_THROW(doc.SaveToFile(name, nullptr), EBRKStreamError) << failAfter;
        BRKSetWriteFaultForTesting(-1);
        EXPECT_EQ(TestSupport::ReadBytes(name), old) << failAfter;
        EXPECT_TRUE(FilesIn(dir.Path()) == QStringList({u"doc.ini"_qs})) << failAfter;
    }
    doc.SetFileName(name);
    BRKSetWriteFaultForTesting(10);
    EXPECT_THROW(doc.UpdateFile(), EBRKStreamError);
    BRKSetWriteFaultForTesting(-1);
    // The flag is cleared only by a save that succeeded. After the error the changes still count
    // as unsaved, and another UpdateFile can try again.
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(TestSupport::ReadBytes(name), old);

    // A target that cannot be opened is reported by the return value, whereas an error during
    // writing is raised as an exception. The missing folder is not created on the way.
    EXPECT_FALSE(doc.SaveToFile(dir.File(u"missing-folder/doc.ini"_qs), nullptr));
    EXPECT_FALSE(QDir(dir.File(u"missing-folder"_qs)).exists());
}

TEST(IniFileFiles, AutoSaveThatFailsDoesNotEscapeTheDestructor)
{
    TestSupport::TempDir dir;
    const QString name = dir.File(u"auto.ini"_qs);
    TestSupport::WriteBytes(name, QByteArray("old"));
    {
        TBRKIniFile doc(name, true);
        doc.WriteString(u"A", u"a", u"1"_qs);
        // The fault is set as the last step of the block, so it strikes the save made by the
        // destructor. An exception leaving a destructor would end the whole program. The switch is
        // reset after the block, since the save has not run before that.
        BRKSetWriteFaultForTesting(3);
    }
    BRKSetWriteFaultForTesting(-1);
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("old"));
    EXPECT_TRUE(FilesIn(dir.Path()) == QStringList({u"auto.ini"_qs}));
}

TEST(IniFileFiles, ReadOnlyAndHiddenFilesAreReplacedAndKeepTheirPermissions)
{
    TestSupport::TempDir dir;
    for (const QString &file : {u"readonly.ini"_qs, u".hidden.ini"_qs}) {
        const QString name = dir.File(file);
        TestSupport::WriteBytes(name, QByteArray("old"));
        // Nobody may write to the file, yet the save has to succeed and the new file has to carry
        // the same restricted permissions.
        const QFile::Permissions permissions = QFile::ReadOwner | QFile::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(name, permissions));
        TBRKIniFile doc;
        doc.WriteString(u"A", u"a", u"1"_qs);
        ASSERT_TRUE(doc.SaveToFile(name, TBRKEncoding::UTF8()));
        EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("\xEF\xBB\xBF[A]\r\na=1\r\n\r\n"))
            << file.toStdString();
        // The mask keeps the bits for owner, group and others and drops those that Qt reports for
        // the current user, which are not part of the permissions that were set.
        EXPECT_EQ(QFile::permissions(name) & 0x7077, permissions) << file.toStdString();
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// ---------------------------------------------------------------------------
// Round trips of generated texts

namespace {

// Surrogate pairs only where the encoding can carry what a header may cut in
// half (the header drops its last code unit, which may leave a lone surrogate).
QString RandomIniText(QRandomGenerator &random, bool surrogates)
{
    static const char16_t *breaks[] = {u"\r\n", u"\n", u"\r", u"\u2028", u"\u2028\r\n", u"\n\r"};
    static const char16_t *pieces[] = {u"Key",    u"key", u"=",  u"==",   u" ",         u"[",
                                       u"]",      u";",   u"#",  u"Wert", u"\u00e9",    u"\u0416",
                                       u"\u4e2d", u"7",   u"\t", u"\\n",  u"\U0001F600"};
    QString text;
    // The pair of surrogates has to stay the last piece in the table, because it is left out by
    // shortening the range by one.
    const int pieceCount = int(std::size(pieces)) - (surrogates ? 0 : 1);
    const int lines = random.bounded(60);
    for (int i = 0; i < lines; ++i) {
        if (random.bounded(6) == 0) {
            text += u'[';
            // Eight numbers, each with or without the umlaut, give 16 names for up to 59 lines.
            // Sections therefore often repeat, and the parser has to continue them.
            text += QStringLiteral("Sec%1").arg(random.bounded(8));
            if (random.bounded(2))
                text += u"\u00c4";
            // A header loses its last character whatever it is, so the ending with a space gives
            // the same section name as the one with a bracket.
            text += random.bounded(10) == 0 ? u' ' : u']';
        } else {
            // Zero pieces give an empty line. A line may also start with the piece "[" and so
            // become a header by chance, with any other piece at its end.
            const int count = random.bounded(6);
            for (int p = 0; p < count; ++p)
                text += QString::fromUtf16(pieces[random.bounded(pieceCount)]);
        }
        text += QString::fromUtf16(breaks[random.bounded(int(std::size(breaks)))]);
    }
    return text;
}

} // namespace

TEST(IniFileRoundTrip, LoadSaveLoadGivesAnEqualDocument)
{
    QRandomGenerator random(20261220);
    const TBRKEncoding *encodings[] = {nullptr, TBRKEncoding::UTF8(), TBRKEncoding::UTF16BE()};
    for (int round = 0; round < 300; ++round) {
        const TBRKEncoding *encoding = encodings[round % 3];
        // A lone surrogate cannot be expressed in UTF-8 and would not come back from the file, so
        // the pair is left out for that encoding. The three encodings take turns, which gives 100
        // rounds each.
        const QString text = RandomIniText(random, encoding != TBRKEncoding::UTF8());
        TBRKIniFile first;
        first.LoadFromText(text);
        TBRKMemoryStream saved;
        first.SaveToStream(saved, encoding);
        saved.SetPosition(0);
        TBRKIniFile second;
        second.LoadFromStream(saved);
        // The first document can hold sections without lines that the saved bytes do not contain.
        // The comparison still holds, because equality disregards such sections.
        ASSERT_TRUE(first == second) << "round " << round << "\n"
                                     << Dump(first).toStdString() << "\n"
                                     << Dump(second).toStdString();
        // Apart from sections without lines, the structure is the same too.
        for (qsizetype s = 0; s < first.SectionCount(); ++s) {
            TBRKIniFileSection *section = first.Sections().Items(s);
            if (section->Count() > 0) {
                // Comparing the text section by section also covers the order of the lines and the
                // spelling of the keys.
                ASSERT_EQ(second.ReadSectionText(section->Name()), section->Text()) << "round " << round;
            }
        }
        // Two saves in a row must give the same bytes, which shows that saving does not change the
        // document. The next check goes further: the reloaded document reproduces the first file
        // byte for byte, so loading and saving again settles at once.
        EXPECT_EQ(Saved(second, encoding), Saved(second, encoding)) << "round " << round;
        EXPECT_EQ(Saved(second, encoding), saved.Bytes()) << "round " << round;
    }
}
