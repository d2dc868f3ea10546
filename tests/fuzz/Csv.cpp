// The CSV reader and writer. Any text parses (and any values come back) with
// every row holding at least one value; and every value the reader produced,
// written by the writer and read back with the same settings, is unchanged
// (except that UTF-8 turns unpaired surrogates into "?"), now quoted, with
// the one documented extra row of one empty value after the last line break.
// The round trip runs with the default settings and with other quote
// characters and delimiters (semicolon, tab, space).
#include "FuzzSupport.h"

#include "BRK.FileFormats.CSV.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <vector>

namespace {

struct TValue {
    QString Text;
    bool Quoted;
};
using TRows = std::vector<std::vector<TValue>>;

TRows Parse(QStringView text, const TBRKCSVDocumentSettings &settings)
{
    TRows rows;
    TBRKCSVDocument::ParseText(
        text, settings,
        [&](qsizetype row) {
            FUZZ_CHECK(row == qsizetype(rows.size()), QStringLiteral("row %1").arg(row));
            rows.emplace_back();
        },
        [&](const QString &value, bool quoted, qsizetype column) {
            FUZZ_CHECK(!rows.empty() && column == qsizetype(rows.back().size()),
                       QStringLiteral("column %1").arg(column));
            rows.back().push_back({value, quoted});
        });
    for (const auto &row : rows)
        FUZZ_CHECK(!row.empty(), QStringLiteral("a row without values"));
    return rows;
}

void RoundTrip(const TRows &rows, const TBRKCSVDocumentSettings &settings)
{
    TBRKMemoryStream stream;
    {
        TBRKCSVDocumentWriter writer(&stream, false, settings);
        for (const auto &row : rows) {
            for (const TValue &value : row)
                writer.WriteValue(value.Text);
            writer.EndRow();
        }
        writer.Flush();
    }
    stream.SetPosition(0);
    const QString written = ReadText(stream, TBRKEncoding::UTF8());
    const TRows back = Parse(written, settings);
    const size_t expectedRows = rows.empty() ? 0 : rows.size() + 1;
    FUZZ_CHECK(back.size() == expectedRows,
               QStringLiteral("%1 rows read back, expected %2").arg(back.size()).arg(expectedRows));
    for (size_t r = 0; r < rows.size(); ++r) {
        FUZZ_CHECK(
            back[r].size() == rows[r].size(),
            QStringLiteral("row %1: %2 values, expected %3").arg(r).arg(back[r].size()).arg(rows[r].size()));
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QString expected = Fuzz::WithoutLoneSurrogates(rows[r][c].Text);
            FUZZ_CHECK(back[r][c].Text == expected && back[r][c].Quoted,
                       QStringLiteral("row %1 column %2: ").arg(r).arg(c) + Fuzz::Show(back[r][c].Text) +
                           QStringLiteral(" expected ") + Fuzz::Show(expected));
        }
    }
    if (!rows.empty())
        FUZZ_CHECK(back.back().size() == 1 && back.back()[0].Text.isEmpty(), QStringLiteral("last row"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QString text = Fuzz::Text(Fuzz::Bytes(data, size));
    const TBRKCSVDocumentSettings variants[] = {
        {nullptr, u'"', u','}, {nullptr, u'\'', u';'}, {nullptr, u'"', u'\t'}, {nullptr, u'"', u' '}};
    for (const TBRKCSVDocumentSettings &settings : variants) {
        const TRows rows = Parse(text, settings);
        FUZZ_CHECK(text.isEmpty() == rows.empty(), QStringLiteral("rows of an empty text"));
        RoundTrip(rows, settings);
    }
    return 0;
}
