// The editor's settings file, read and written by the same functions the main
// window uses at start-up and when it closes (uLangEditorSettings.h), for an
// INI document in whatever encoding. What must hold for any bytes:
// - ReadEditorSettings never fails and leaves the document unmodified;
// - the column layout codec: one record per complete 7 bytes, decoding what
//   was encoded gives it back, and re-encoding what was decoded gives the
//   complete records again (the visible byte as 1/0);
// - ColumnDisplayOrder places every column exactly once, in the order of the
//   recorded positions, ties by column index;
// - reading what WriteEditorSettings wrote gives what was read (for a
//   non-empty column layout; an empty one deletes only the first
//   "Table.ColumnsData" line), and reading the written document after a save
//   and a reload gives the same again.
// The input bytes also go to DecodeColumnsData as they are, so the codec sees
// every record, not only those that came through valid hexadecimal.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorSettings.h"

#include <algorithm>

namespace {

constexpr qsizetype kRecordSize = 7;

QString ShowLayout(const QList<TLangEditorColumnLayout> &columns)
{
    return QString::fromLatin1(EncodeColumnsData(columns).toHex());
}

void CheckColumnCodec(QByteArrayView bytes)
{
    const QList<TLangEditorColumnLayout> decoded = DecodeColumnsData(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size() / kRecordSize,
               QStringLiteral("%1 records from %2 bytes").arg(decoded.size()).arg(bytes.size()));
    FUZZ_CHECK(DecodeColumnsData(EncodeColumnsData(decoded)) == decoded, ShowLayout(decoded));

    // Every decoded value lies inside its field, so encoding clamps nothing.
    QByteArray expected(bytes.first(decoded.size() * kRecordSize).toByteArray());
    for (qsizetype at = 4; at < expected.size(); at += kRecordSize)
        expected[at] = expected[at] != 0 ? 1 : 0;
    FUZZ_CHECK(EncodeColumnsData(decoded) == expected, ShowLayout(decoded));
}

void CheckDisplayOrder(const QList<TLangEditorColumnLayout> &records, int columnCount)
{
    const QList<int> order = ColumnDisplayOrder(records, columnCount);
    const QString detail = QStringLiteral("%1 columns, records %2").arg(columnCount).arg(ShowLayout(records));
    FUZZ_CHECK(order.size() == columnCount, detail);
    QList<bool> placed(columnCount, false);
    for (int column : order) {
        FUZZ_CHECK(column >= 0 && column < columnCount, detail);
        FUZZ_CHECK(!placed[column], detail);
        placed[column] = true;
    }
    const auto position = [&](int column) {
        if (column < records.size() && records[column].Position < columnCount)
            return records[column].Position;
        return column;
    };
    for (qsizetype i = 1; i < order.size(); ++i) {
        const int a = order[i - 1];
        const int b = order[i];
        FUZZ_CHECK(position(a) < position(b) || (position(a) == position(b) && a < b), detail);
    }
}

// The first field in which two settings differ, empty when none; the texts
// only when withTexts.
QString Difference(const TLangEditorSettings &a, const TLangEditorSettings &b, bool withTexts)
{
    if (a.ShowInvalidValuesOnly != b.ShowInvalidValuesOnly)
        return QStringLiteral("ShowInvalidValuesOnly");
    if (a.HasColumns != b.HasColumns)
        return QStringLiteral("HasColumns");
    if (a.Columns != b.Columns)
        return QStringLiteral("Columns %1 / %2").arg(ShowLayout(a.Columns), ShowLayout(b.Columns));
    if (!withTexts)
        return {};
    const struct {
        const char *Name;
        const QString &A;
        const QString &B;
    } texts[] = {
        {"LastPathImport", a.LastPathImport, b.LastPathImport},
        {"LastPathOpen", a.LastPathOpen, b.LastPathOpen},
        {"LastProject", a.LastProject, b.LastProject},
        {"DefaultLanguage", a.DefaultLanguage, b.DefaultLanguage},
        {"FolderBrowserText", a.FolderBrowserText, b.FolderBrowserText},
        {"FolderBrowserMruText", a.FolderBrowserMruText, b.FolderBrowserMruText},
    };
    for (const auto &text : texts)
        if (text.A != text.B)
            return QStringLiteral("%1 %2 / %3")
                .arg(QString::fromLatin1(text.Name), Fuzz::Show(text.A), Fuzz::Show(text.B));
    return {};
}

TLangEditorSettings Read(TBRKIniFile &doc)
{
    TLangEditorSettings settings;
    doc.SetModified(false);
    try {
        ReadEditorSettings(doc, settings);
    } catch (const EBRKError &error) {
        // Reading a settings file never fails: bad values give the defaults.
        Fuzz::Fail(__FILE__, __LINE__, "ReadEditorSettings raised", error.Message());
    }
    FUZZ_CHECK(!doc.Modified(), QStringLiteral("reading modified the document"));
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    CheckColumnCodec(bytes);

    TBRKIniFile doc;
    TBRKMemoryStream in(bytes);
    doc.LoadFromStream(in);
    const TLangEditorSettings first = Read(doc);
    FUZZ_CHECK(first.HasColumns || first.Columns.isEmpty(), ShowLayout(first.Columns));

    TBRKMemoryStream columnsData;
    if (doc.ReadBinary(LangEditorSettingsKeys::UI, LangEditorSettingsKeys::ColumnsData, columnsData))
        CheckColumnCodec(columnsData.Bytes());
    // The table's own three columns, and tables just shorter and longer than
    // the layout (records past the last column, columns without a record).
    const auto recorded = int(first.Columns.size());
    for (int columnCount : {0, 3, std::max(recorded - 1, 0), recorded, recorded + 2})
        CheckDisplayOrder(first.Columns, columnCount);

    doc.SetModified(false);
    WriteEditorSettings(doc, first);
    FUZZ_CHECK(doc.Modified(), QStringLiteral("writing left the document unmodified"));
    const TLangEditorSettings second = Read(doc);
    TLangEditorSettings expected = first;
    expected.HasColumns = !first.Columns.isEmpty();
    if (first.Columns.isEmpty()) {
        // An empty layout is written by deleting the first "Table.ColumnsData"
        // line, and a repeated line of the file, which reading never looked
        // at, then answers (the window always writes its three columns).
        expected.HasColumns = second.HasColumns;
        expected.Columns = second.Columns;
    }
    const QString written = Difference(expected, second, true);
    FUZZ_CHECK(written.isEmpty(), written);

    TBRKMemoryStream out;
    doc.SaveToStream(out, doc.Encoding());
    out.SetPosition(0);
    TBRKIniFile reloaded;
    reloaded.LoadFromStream(out);
    // Texts a code page cannot hold may change in a settings file that was
    // read in one; in UTF-16 every code unit stays.
    const int codePage = doc.Encoding() ? doc.Encoding()->CodePage() : 1200;
    const bool withTexts = codePage == 1200 || codePage == 1201;
    const QString saved = Difference(second, Read(reloaded), withTexts);
    FUZZ_CHECK(saved.isEmpty(), saved);
    return 0;
}
