// The values of the table's rows share the storage of the documents' lines
// instead of being copied; a row must still be a string of its own: the same
// text as the line's value, ending with a NUL, and kept when the documents
// are read anew or gone.
#include "uLangEditorCore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TRowText {
    QString Key;
    QString Default;
    QString Translated;
};

std::vector<TRowText> RowsOf(const TLangEditorTable &table)
{
    std::vector<TRowText> rows;
    for (qsizetype g = 0; g < table.GroupCount(); ++g) {
        for (const TLangEditorTableRow &row : table.Group(g).Rows)
            rows.push_back({row.Key, row.DefaultValue, row.TranslatedValue});
    }
    return rows;
}

} // namespace

TEST(TableRowsShareLines, RowValuesOutliveTheDocumentsAndEndWithANul)
{
    auto tmpl = std::make_unique<TLangIniFile>();
    auto localization = std::make_unique<TLangIniFile>();
    tmpl->LoadFromText(u"[Main]\r\nA=Alpha\r\nB=Beta\r\nC=\r\nD=Delta\r\n"_qs);
    localization->LoadFromText(u"[Main]\r\nA=Eins\r\nB=\r\nD=Vier\r\nE=Fünf"_qs);
    // A value written anew is a string of the document's own, not a slice.
    localization->WriteString(u"Main", u"D", u"Vier!"_qs);

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept rows" : "filtered rows");
        TLangEditorTable table;
        table.SetKeepEntries(keep);
        TLangEditorTableHelper::Populate(table, *localization, QString(), false, *tmpl);
        const std::vector<TRowText> before = RowsOf(table);
        ASSERT_EQ(before.size(), 5u);
        const std::vector<TRowText> expected = {{u"A"_qs, u"Alpha"_qs, u"Eins"_qs},
                                                {u"B"_qs, u"Beta"_qs, QString()},
                                                {u"C"_qs, QString(), QString()},
                                                {u"D"_qs, u"Delta"_qs, u"Vier!"_qs},
                                                {u"E"_qs, QString(), u"Fünf"_qs}};
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(before[i].Key, expected[i].Key);
            EXPECT_EQ(before[i].Default, expected[i].Default) << i;
            EXPECT_EQ(before[i].Translated, expected[i].Translated) << i;
            for (const QString *value : {&before[i].Default, &before[i].Translated})
                EXPECT_EQ(value->utf16()[value->size()], 0) << i;
        }
        if (keep) {
            // Both documents gone: the rows keep their text.
            tmpl.reset();
            localization.reset();
        } else {
            tmpl->LoadFromText(u"[Main]\r\nA=Other\r\n"_qs);
            localization->LoadFromText(u"[Main]\r\nA=Andere\r\n"_qs);
        }
        const std::vector<TRowText> after = RowsOf(table);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].Default, expected[i].Default) << i;
            EXPECT_EQ(after[i].Translated, expected[i].Translated) << i;
        }
        if (!keep) {
            tmpl->LoadFromText(u"[Main]\r\nA=Alpha\r\nB=Beta\r\nC=\r\nD=Delta\r\n"_qs);
            localization->LoadFromText(u"[Main]\r\nA=Eins\r\nB=\r\nD=Vier\r\nE=Fünf"_qs);
            localization->WriteString(u"Main", u"D", u"Vier!"_qs);
        }
    }
}
