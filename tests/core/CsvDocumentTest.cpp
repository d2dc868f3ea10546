// CSV reading as rows of values with their quoted flags, writing byte for
// byte, the round trip of any value, the file layer and the fixture set of
// tests/fixtures/csv (see its README for where this dialect leaves RFC 4180).
#include "BRK.FileFormats.CSV.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct TValue {
    QString Text;
    bool Quoted = false;
    friend bool operator==(const TValue &, const TValue &) = default;
};
using TRows = std::vector<std::vector<TValue>>;

// Rows as one readable line: "[a|{b}]" is a row of the unquoted value a and
// the quoted value b; CR and LF are shown as \r and \n.
QString Render(const TRows &rows)
{
    QString out;
    for (const auto &row : rows) {
        out += u'[';
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += u'|';
            // Works on a copy, because the line breaks are replaced for display only.
            QString text = row[i].Text;
            text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
            // The braces make the quoted flag part of the text, so comparing two rendered strings
            // compares the flags as well.
            out += row[i].Quoted ? u'{' + text + u'}' : text;
        }
        out += u']';
    }
    return out;
}

// Collects rows, checking on the way that row and column indices count up
// from 0 as the callbacks promise.
class TCollector {
public:
    // The returned function holds a pointer to this collector, which must therefore outlive the
    // parsing. It has to be called before the values of its row, since it adds the row they go
    // into.
    TBRKCSVDocumentRowProc RowProc()
    {
        return [this](qsizetype row) {
            EXPECT_EQ(row, qsizetype(Rows.size()));
            Rows.emplace_back();
        };
    }
    TBRKCSVDocumentValueProc ValueProc()
    {
        return [this](const QString &value, bool quoted, qsizetype column) {
            EXPECT_FALSE(Rows.empty());
            // The number of values already in the current row is the index the next one must have,
            // so a skipped or repeated column shows up at once.
            EXPECT_EQ(column, qsizetype(Rows.back().size()));
            Rows.back().push_back({value, quoted});
        };
    }
    TRows Rows;
};

// Parses with the default quote and delimiter unless told otherwise, and returns the rows as the
// callbacks delivered them.
TRows ParseText(const QString &text, TBRKCSVDocumentSettings settings = {})
{
    TCollector collector;
    TBRKCSVDocument::ParseText(text, settings, collector.RowProc(), collector.ValueProc());
    return collector.Rows;
}

TRows ParseFile(const QString &fileName)
{
    TCollector collector;
    TBRKCSVDocument::ParseFile(fileName, collector.RowProc(), collector.ValueProc());
    return collector.Rows;
}

// One line of the table: What names the case in a failure message, Text is the raw CSV and Rows is
// the expected result in the notation of Render.
struct TReadCase {
    const char16_t *What;
    const char16_t *Text;
    const char16_t *Rows;
};

// Blanks are dropped on both sides of a delimiter but kept at the start and end of a row, so "a ,
// \t b  " gives a and "b  ". A line break always opens another row, which is why text ending in
// one yields a last row with a single empty value, while empty text yields no row.
TEST(CsvRead, RawTextToValuesAndQuotedFlags)
{
    // A value counts as quoted only when a quote opens it and another quote is its last character.
    // Otherwise the outer quotes stay as text: "ab"c is read with its quotes and unflagged, while
    // "ab"c" gives ab"c with the flag set. Quotes further inside still protect a delimiter, so
    // aa"b,c"d is one value, and a doubled quote shrinks to one even in an unquoted value. A quote
    // that is never closed takes in the rest of the text, line breaks included.
    const TReadCase cases[] = {
        {u"empty text: no row at all", u"", u""},
        {u"one value", u"a", u"[a]"},
        {u"unquoted values", u"a,b,c", u"[a|b|c]"},
        {u"quoted values", u"\"a\",\"b\"", u"[{a}|{b}]"},
        {u"doubled quotes", u"\"a\"\"b\",\"\"\"\"", u"[{a\"b}|{\"}]"},
        {u"quotes at both ends of the value", u"\"\"\"a\"\"\"", u"[{\"a\"}]"},
        {u"two quotes only", u"\"\"\"\"\"\"", u"[{\"\"}]"},
        {u"delimiter inside quotes", u"\"a,b\",c", u"[{a,b}|c]"},
        {u"CR LF inside quotes", u"\"a\r\nb\",c\r\nd", u"[{a\\r\\nb}|c][d]"},
        {u"lone LF and CR inside quotes", u"\"a\nb\rc\"", u"[{a\\nb\\rc}]"},
        {u"blanks around a delimiter", u"a , \t b  ", u"[a|b  ]"},
        {u"blanks before a line break stay", u"a  \r\nb", u"[a  ][b]"},
        {u"leading blanks of a row stay", u"  a,b", u"[  a|b]"},
        {u"blanks skipped up to the next delimiter", u"a, ,b", u"[a||b]"},
        {u"quoted value then blanks", u"\"abc\"  ,x", u"[\"abc\"|x]"},
        {u"blanks then a quoted value", u"x,   \"abc\"", u"[x|{abc}]"},
        {u"empty fields", u",,", u"[||]"},
        {u"empty quoted field", u"\"\",x", u"[{}|x]"},
        {u"empty lines", u"a\r\n\r\nb", u"[a][][b]"},
        {u"final line break adds a row", u"a\r\n", u"[a][]"},
        {u"LF, CR and CR LF", u"a\nb\rc\r\nd", u"[a][b][c][d]"},
        {u"LF CR is two breaks", u"a\n\rb", u"[a][][b]"},
        {u"text ends inside quotes", u"a,\"b,c\r\n", u"[a|\"b,c\\r\\n]"},
        {u"text ends right after an opening quote", u"a,\"", u"[a|{}]"},
        {u"quote inside an unquoted value", u"aa\"b,c\"d,e", u"[aa\"b,c\"d|e]"},
        {u"text after the closing quote", u"\"ab\"c,d", u"[\"ab\"c|d]"},
        {u"closing quote, text, quote", u"\"ab\"c\"", u"[{ab\"c}]"},
        {u"doubled quotes in an unquoted value", u"a\"\"b", u"[a\"b]"},
        {u"non-ASCII text", u"\u00e4\u20ac,\U0001F600", u"[\u00e4\u20ac|\U0001F600]"},
    };
    for (const TReadCase &c : cases) {
        EXPECT_EQ(Render(ParseText(QString::fromUtf16(c.Text))), QString::fromUtf16(c.Rows))
            << QString::fromUtf16(c.What).toStdString();
    }
}

TEST(CsvRead, OtherQuoteAndDelimiter)
{
    TBRKCSVDocumentSettings semicolon;
    semicolon.QuoteChar = u'\'';
    semicolon.Delimiter = u';';
    // With ' as the quote character the comma and the double quote are ordinary text. The third
    // value has "" after its closing quote, so it is unquoted and keeps its outer quotes, while
    // the doubled '' inside still becomes one.
    EXPECT_EQ(Render(ParseText(QStringLiteral("'a;b'; c,d ;'it''s'\"\""), semicolon)),
              QStringLiteral("[{a;b}|c,d|'it's'\"\"]"));

    // A tab delimiter is never skipped as padding: two tabs are an empty value.
    TBRKCSVDocumentSettings tab;
    tab.Delimiter = u'\t';
    // The two tabs after a enclose an empty value, the blank before b is skipped as padding, and
    // the tab inside the quotes belongs to the value.
    EXPECT_EQ(Render(ParseText(QStringLiteral("a\t\t b\t\"c\td\""), tab)), QStringLiteral("[a||b|{c\td}]"));
}

TEST(CsvRead, CallbacksMayBeAbsent)
{
    qsizetype rows = 0;
    // Only the row callback is given; the empty value callback must be skipped, not called.
    TBRKCSVDocument::ParseText(u"a,b\r\nc", [&rows](qsizetype) { ++rows; }, {});
    EXPECT_EQ(rows, 2);

    // With neither callback the parser still counts rows, so RowCount can be used alone to measure
    // a text.
    TBRKCSVDocumentWrappedParser parser(u"a\nb\nc", u'"', u',', {}, {});
    parser.Parse();
    EXPECT_EQ(parser.RowCount(), 3);
}

TEST(CsvWrite, EveryValueQuotedQuotesDoubledRowsEndWithCrLf)
{
    TBRKMemoryStream stream;
    {
        TBRKCSVDocumentWriter writer(&stream, false);
        writer.WriteValue(u"Common\\OK");
        writer.WriteValue(u"a\"b");
        writer.WriteValue(u"");
        writer.EndRow();
        writer.WriteValue(u"x,y\r\nz");
        writer.WriteValue(u"\u00e4");
        writer.EndRow();
        writer.WriteValue(u"no end of row");
        // The writer is still alive at the comparison, so what it holds back has to be pushed into
        // the stream first.
        writer.Flush();
        // An empty value is still written as a pair of quotes, and the line break inside a value
        // goes out unchanged. The last value has no line break after it because only EndRow writes
        // one. The two bytes C3 A4 show that UTF-8 is the default encoding.
        EXPECT_EQ(stream.Bytes(), QByteArray("\"Common\\OK\",\"a\"\"b\",\"\"\r\n"
                                             "\"x,y\r\nz\",\"\xc3\xa4\"\r\n"
                                             "\"no end of row\""));
    }
}

TEST(CsvWrite, SettingsEncodingQuoteAndDelimiterNoByteOrderMark)
{
    TBRKCSVDocumentSettings settings;
    settings.Encoding = TBRKEncoding::UTF16LE();
    settings.QuoteChar = u'\'';
    settings.Delimiter = u';';
    TBRKMemoryStream stream;
    {
        // Destroying the writer flushes into a stream it was given.
        TBRKCSVDocumentWriter writer(&stream, false, settings);
        writer.WriteValue(u"it's");
        writer.WriteValue(u"\"");
        writer.EndRow();
    }
    // Only the chosen quote character is doubled: it's becomes 'it''s', while the double quote
    // passes through as it is. The expected bytes begin with the first quote, so a byte-order mark
    // would fail the comparison.
    EXPECT_EQ(stream.Bytes(), TestSupport::Utf16LE(QStringLiteral("'it''s';'\"'\r\n")));
}

// Values made of the characters that matter to CSV, mixed with letters,
// non-ASCII text and a surrogate pair, in rows of 1 to 4 values.
TRows GeneratedRows()
{
    const QString alphabet = QStringLiteral("a\",\r\n \t;'\u00e4\u20ac") + QString::fromUtf16(u"\U0001F600");
    // A fixed seed, and a generator whose sequence the C++ standard defines, give the same values
    // in every run, so a failing row can be reproduced.
    std::mt19937 random(20240611);
    TRows rows;
    for (int r = 0; r < 500; ++r) {
        std::vector<TValue> row;
        const int columns = 1 + int(random() % 4);
        for (int c = 0; c < columns; ++c) {
            QString value;
            // Between 0 and 8 picks, so empty values occur as well.
            const int length = int(random() % 9);
            for (int i = 0; i < length; ++i) {
                // The alphabet has 13 code units, so the index runs from 0 to 11. Index 11 is the
                // first half of the pair and stands for both halves; index 12, the second half, is
                // never drawn alone.
                const qsizetype at = qsizetype(random() % (alphabet.size() - 1));
                // The last two code units are the surrogate pair: kept together.
                value += at == alphabet.size() - 2 ? alphabet.right(2) : QString(alphabet[at]);
            }
            // Flagged as quoted because the writer puts quotes around every value, so that is how
            // each must read back.
            row.push_back({value, true});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Ends every row, the last one included, so reading the result gives one row more than was
// written.
void WriteRows(TBRKCSVDocumentWriter &writer, const TRows &rows)
{
    for (const auto &row : rows) {
        for (const TValue &value : row)
            writer.WriteValue(value.Text);
        writer.EndRow();
    }
}

TEST(CsvRoundTrip, AnyValueReadsBackUnchanged)
{
    const TRows rows = GeneratedRows();
    TBRKMemoryStream stream;
    {
        // The inner scope destroys the writer before the stream is read, which is what brings its
        // last bytes into the stream.
        TBRKCSVDocumentWriter writer(&stream, false);
        WriteRows(writer, rows);
    }
    TRows expected = rows;
    expected.push_back({{QString(), false}}); // the row after the final line break
    const TRows read = ParseText(QString::fromUtf8(stream.Bytes()));
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(read.size(), expected.size());
    // Goes row by row so that a failure shows a single short row and its number instead of all
    // 501.
    for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(Render({read[r]}), Render({expected[r]})) << "row " << r;
}

TEST(CsvRoundTrip, ThroughAFileWithTheSafeSave)
{
    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("rows.csv"));
    const TRows rows = GeneratedRows();
    {
        TBRKCSVDocumentWriter writer(fileName);
        WriteRows(writer, rows);
        // Puts the new content in place of the target; without this call the file would not
        // receive the rows.
        writer.Commit();
    }
    const TRows read = ParseFile(fileName);
    ASSERT_EQ(read.size(), rows.size() + 1);
    // Leaves out the row that stands for the final line break, which the size check above has
    // already accounted for.
    EXPECT_EQ(Render(TRows(read.begin(), read.end() - 1)), Render(rows));
}

// Only this beginning of the message is fixed by the tests; whatever follows it may vary.
QString OpenErrorStart(const QString &fileName)
{
    return QStringLiteral("Cannot open file \"%1\". ").arg(fileName);
}

TEST(CsvFiles, OpenAndCreateErrors)
{
    TestSupport::TempDir dir;
    const QString missing = dir.File(QStringLiteral("missing.csv"));
    try {
        ParseFile(missing);
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error for a missing file";
    } catch (const EBRKFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(OpenErrorStart(missing))) << e.Message().toStdString();
    }

    const QString inMissingFolder = dir.File(QStringLiteral("no/such/folder/out.csv"));
    try {
        TBRKCSVDocumentWriter writer(inMissingFolder);
        FAIL() << "no error for a file that cannot be created";
    } catch (const EBRKFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(OpenErrorStart(inMissingFolder))) << e.Message().toStdString();
    }
    // A failed creation must not leave a file behind.
    EXPECT_FALSE(FileExists(inMissingFolder));
}

TEST(CsvFiles, WriterWithoutCommitLeavesTheTargetAlone)
{
    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("old.csv"));
    TestSupport::WriteBytes(fileName, "\"old\"\r\n");
    {
        TBRKCSVDocumentWriter writer(fileName);
        // Each value takes 12 bytes with its quotes and delimiter, so about 240 KB are written
        // before the writer is dropped without a commit.
        for (int i = 0; i < 20000; ++i) // more than one block reaches the file
            writer.WriteValue(u"new value");
    }
    EXPECT_EQ(TestSupport::ReadBytes(fileName), QByteArray("\"old\"\r\n"));
}

TEST(CsvFiles, ByteOrderMarkWinsOverTheSettings)
{
    TestSupport::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("utf16.csv"));
    // FF FE marks UTF-16 little-endian. No settings are passed, so the text would be read as UTF-8
    // if the mark were ignored.
    TestSupport::WriteBytes(fileName, "\xff\xfe" + TestSupport::Utf16LE(QStringLiteral("\"\u0416\",b")));
    EXPECT_EQ(Render(ParseFile(fileName)), QStringLiteral("[{\u0416}|b]"));

    // Without a mark the settings decide; UTF-8 when they name none.
    const QString plain = dir.File(QStringLiteral("utf8.csv"));
    // D0 96 is the UTF-8 form of the same letter U+0416, so both files must give the same first
    // value apart from the quoted flag.
    TestSupport::WriteBytes(plain, "\xd0\x96,b");
    EXPECT_EQ(Render(ParseFile(plain)), QStringLiteral("[\u0416|b]"));
}

struct TFixtureCase {
    const char *File;
    const char16_t *Rows;
};

TEST(CsvFixtures, Rfc4180CasesAndTheDeliberateDifferences)
{
    // A closing [] stands for the row after a final line break, so its presence depends on how the
    // fixture ends; an editor that adds or strips that line break changes the result. In the last
    // case the byte-order mark must be gone before parsing, since a character ahead of the first
    // quote would make that value unquoted.
    const TFixtureCase cases[] = {
        {"crlf-ends-every-record.csv", u"[aaa|bbb|ccc][zzz|yyy|xxx][]"},
        {"last-record-without-line-break.csv", u"[aaa|bbb|ccc][zzz|yyy|xxx]"},
        {"header-line-is-a-row.csv", u"[field_name|field_name|field_name][aaa|bbb|ccc][zzz|yyy|xxx][]"},
        {"same-field-count-not-required.csv", u"[a|b|c][d][e|f][]"},
        {"blanks-around-delimiters.csv", u"[aaa|bbb|ccc ][]"},
        {"trailing-comma-is-an-empty-field.csv", u"[aaa|bbb|][]"},
        {"quoted-fields.csv", u"[{aaa}|{bbb}|{ccc}][zzz|yyy|xxx]"},
        {"line-breaks-inside-quotes.csv", u"[{aaa}|{b\\r\\nbb}|{ccc}][zzz|yyy|xxx]"},
        {"doubled-quotes-inside-quotes.csv", u"[{aaa}|{b\"bb}|{ccc}]"},
        {"delimiter-inside-quotes.csv", u"[{a,b}|c]"},
        {"empty-quoted-and-unquoted-fields.csv", u"[{}||{}][]"},
        {"lf-and-cr-line-breaks.csv", u"[a|b][c|d][e|f]"},
        {"quote-inside-unquoted-field.csv", u"[aa\"b,c\"|d][]"},
        {"text-after-closing-quote.csv", u"[\"ab\"c|d][]"},
        {"text-ends-inside-quotes.csv", u"[a|\"b,c\\r\\n]"},
        {"empty-lines.csv", u"[a][][b][]"},
        {"utf8-with-byte-order-mark.csv", u"[{\u00e4}|{\u20ac}][]"},
    };
    for (const TFixtureCase &c : cases) {
        const QString fileName = TestSupport::Fixture(QStringLiteral("csv/") + QString::fromUtf8(c.File));
        EXPECT_EQ(Render(ParseFile(fileName)), QString::fromUtf16(c.Rows)) << c.File;
    }
}

} // namespace
