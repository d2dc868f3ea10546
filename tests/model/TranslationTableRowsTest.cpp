// Filling and editing the translation table's rows without any widget.

#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorProgress.h"

#include <gtest/gtest.h>

namespace {

// Records what a view would be told.
struct TRecorder : ILangEditorTableObserver {
    // Kept in call order, so a test can check both what was announced and in which sequence.
    QStringList Events;
    void TableAboutToBeReset() override { Events.append(QStringLiteral("reset(")); }
    void TableReset() override { Events.append(QStringLiteral(")")); }
    void RowsAboutToBeRemoved(qsizetype group, qsizetype first, qsizetype last) override
    {
        Events.append(QStringLiteral("rows %1:%2-%3").arg(group).arg(first).arg(last));
    }
    // Left empty like GroupsRemoved: a removal is logged once, by the call that precedes it, so
    // the log holds one entry per removed run.
    void RowsRemoved() override {}
    void GroupsAboutToBeRemoved(qsizetype first, qsizetype last) override
    {
        Events.append(QStringLiteral("groups %1-%2").arg(first).arg(last));
    }
    void GroupsRemoved() override {}
    void RowChanged(TLangEditorRowPos pos) override
    {
        Events.append(QStringLiteral("changed %1:%2").arg(pos.Group).arg(pos.Row));
    }
};

// Writes the table as "Section/Key[default|translated]state" per row, in the order First and Next
// give. The state is printed as its number, so the expected strings depend on the enum values: 0
// is a valid row, 1 an untranslated one, and 3 appears where the default text is empty or the
// template lacks the key.
QString Rows(const TLangEditorTable &table)
{
    QStringList rows;
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        // The four texts go in through one arg call, so that a place marker within one of them is
        // not filled by the next; the number then takes the remaining %5.
        rows.append(QStringLiteral("%1/%2[%3|%4]%5")
                        .arg(row.Section, row.Key, row.DefaultValue, row.TranslatedValue)
                        .arg(row.State));
    }
    return rows.join(u' ');
}

// Holds the two documents and the table that is filled from them. The constructor just loads the
// texts; Populate is a separate call so that a test can first attach an observer or switch on the
// keeping of entries.
struct TDocs {
    TLangIniFile Localization;
    TLangIniFile Template;
    TLangEditorTable Table;
    TDocs(const char *localization, const char *tmpl)
    {
        Localization.LoadFromText(QString::fromUtf8(localization));
        Template.LoadFromText(QString::fromUtf8(tmpl));
    }
    // Reads the documents as they stand at the call, so a later call also picks up edits. Without
    // arguments no row is filtered out.
    void Populate(const QString &search = {}, bool invalidOnly = false)
    {
        TLangEditorTableHelper::Populate(Table, Localization, search, invalidOnly, Template);
    }
};

const char *const kTemplate =
    "[File]\nName=English\n[Main]\nTitle=Title\nOpenFile=Open File...\nkey10=x\nkey2=y\n"
    "Empty=\n=no key\n[Common]\nOK=OK\n";
// Headers and one key differ from the template in case alone. OK, OpenFile and key10 are absent
// here, while OnlyHere and the section Local have no counterpart in the template.
const char *const kLocalization = "[FILE]\nName=Deutsch\n[main]\nTITLE=Titel\nOnlyHere=Nur hier\nkey2=y\n"
                                  "[Local]\nA=1\n";

} // namespace

TEST(TranslationTableRows, PopulateMergesSectionsAndKeysOfBothDocuments)
{
    TDocs d(kLocalization, kTemplate);
    d.Populate();
    // Sections and keys sorted case-sensitively by the user locale; the
    // template's spelling wins; "File" never forms a group; a line without a
    // key is no row.
    EXPECT_EQ(Rows(d.Table), QStringLiteral("Common/OK[OK|]1 Local/A[|1]3 Main/Empty[|]3 Main/key10[x|]1 "
                                            "Main/key2[y|y]0 Main/OnlyHere[|Nur hier]3 "
                                            "Main/OpenFile[Open File...|]1 Main/Title[Title|Titel]0"));
    // Common, Local and Main; [main] and [Main] are merged into one group.
    EXPECT_EQ(d.Table.GroupCount(), 3);
    EXPECT_EQ(d.Table.Group(2).Name, QStringLiteral("Main"));
    // Six of the eight rows: key2 and Title have state 0. A translation equal to the default text,
    // as in key2, counts as valid.
    EXPECT_EQ(TLangEditorTableHelper::CountInvalid(d.Table), 6);
    // The image number is not the state number: the untranslated row Common/OK (state 1) has image
    // 0, and Local/A (state 3) has image 1.
    EXPECT_EQ(d.Table.Row({0, 0}).ImageIndex, 0);
    EXPECT_EQ(d.Table.Row({1, 0}).ImageIndex, 1);
}

TEST(TranslationTableRows, PopulateFiltersBySearchAndInvalidOnly)
{
    struct TCase {
        const char *Search;
        bool InvalidOnly;
        const char *Keys;
    };
    // Letter case does not matter to the search, and "*" stands for any text between parts. Both
    // conditions must hold together: of the six invalid rows, "o" leaves the three with that
    // letter.
    const TCase cases[] = {
        {"open file", false, "OpenFile"}, // the default value Open File... matches, the key not
        {"open*file", false, "OpenFile"},
        {"titel", false, "Title"}, // the translated value
        {"main", false, ""},       // the section is not searched
        {"*", false, "OK A Empty key10 key2 OnlyHere OpenFile Title"},
        {"", true, "OK A Empty key10 OnlyHere OpenFile"},
        {"o", true, "OK OnlyHere OpenFile"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Search);
        // Fresh documents and a fresh table per case, so that no result depends on the search
        // before it.
        TDocs d(kLocalization, kTemplate);
        d.Populate(QString::fromUtf8(c.Search), c.InvalidOnly);
        QStringList keys;
        for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos))
            keys.append(d.Table.Row(pos).Key);
        EXPECT_EQ(keys.join(u' '), QString::fromUtf8(c.Keys));
    }
}

TEST(TranslationTableRows, PopulateIsOneResetAndRemovingValidRowsGoesByRunsFromTheEnd)
{
    // In A the rows k1, k2 and k4 are valid and k3 is empty, B has valid rows alone, and C has an
    // invalid one. This gives two separate runs within a group and one group that goes as a whole.
    TDocs d("[A]\nk1=v\nk2=v\nk3=\nk4=v\n[B]\nx=v\n[C]\ny=\n",
            "[A]\nk1=v\nk2=v\nk3=v\nk4=v\n[B]\nx=v\n[C]\ny=v\n");
    TRecorder recorder;
    // Attached before the fill, otherwise the reset would go unrecorded.
    d.Table.SetObserver(&recorder);
    d.Populate();
    EXPECT_EQ(recorder.Events.join(u' '), QStringLiteral("reset( )"));

    recorder.Events.clear();
    TLangEditorTableHelper::RemoveValidRows(d.Table);
    // Working from the end keeps the positions still to be handled correct: removing row 3 of A
    // does not shift rows 0 to 1. B is announced as a group, without a removal of its row first.
    EXPECT_EQ(recorder.Events.join(u' '), QStringLiteral("groups 1-1 rows 0:3-3 rows 0:0-1"));
    EXPECT_EQ(Rows(d.Table), QStringLiteral("A/k3[v|]1 C/y[v|]1"));
    // C moves from place 2 to 1, and the index stored in the group has to follow.
    EXPECT_EQ(d.Table.Group(1).Index, 1);
    EXPECT_EQ(d.Table.RowCount(), 2);
}

TEST(TranslationTableRows, SetTranslatedValueWritesTheDocumentAndRevalidates)
{
    TDocs d(kLocalization, kTemplate);
    d.Populate();
    TRecorder recorder;
    d.Table.SetObserver(&recorder);
    // Row 5 of Main, after Empty, key10, key2, OnlyHere and OpenFile. The check below stops the
    // test if the sort order changes, since the later steps rely on this position.
    const TLangEditorRowPos title{2, 5};
    ASSERT_EQ(d.Table.Row(title).Key, QStringLiteral("Title"));

    TLangEditorTableHelper::SetTranslatedValue(d.Table, title, d.Localization, QString());

    EXPECT_EQ(d.Table.Row(title).State, vsNotTranslated);
    EXPECT_EQ(d.Table.Row(title).ImageIndex, 0);
    // A starting text that differs from the expected result, so an empty value proves that
    // ReadValue wrote it. Its true result shows that clearing a translation keeps the key in the
    // document; names are found whatever their case.
    QString value = QStringLiteral("unset");
    EXPECT_TRUE(d.Localization.ReadValue(u"Main", u"title", value));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(recorder.Events, QStringList{QStringLiteral("changed 2:5")});

    d.Table.DeleteRow(title);
    d.Table.DeleteRow({0, 0}); // the last row of Common: the group goes
    // The first event is the change checked above. Main keeps five rows, so just its row goes;
    // Common had a single row, so the group is announced instead of the row.
    EXPECT_EQ(recorder.Events.mid(1).join(u' '), QStringLiteral("rows 2:5-5 groups 0-0"));
    EXPECT_EQ(d.Table.Group(0).Name, QStringLiteral("Local"));
    // Stepping back from the first row of Main crosses into Local, whose single row is also its
    // last. Stepping past the last row of the table gives an invalid position.
    EXPECT_EQ(d.Table.Prior({1, 0}), (TLangEditorRowPos{0, 0}));
    EXPECT_FALSE(d.Table.Next(d.Table.Last()).IsValid());
}

namespace {

// Sections in both documents and in one only, keys differing in case,
// accented text (which the search normalises apart from plain ASCII), a
// key whose text holds a quote, macros and parts.
const char *const kKeptTemplate =
    "[File]\nName=English\n[Dialog]\nOpen=Open the file\nSave=Save %s as\nclose=Close|Quit\n"
    "Delete=Delete the file\nÜber=About\n[Menu]\nFile=File\nEdit=Edit\nquote=Say \"open file\"\n"
    "Unused=\n[Only]\nA=Apple\n";
// Save drops the %s and close has one part where the template has two, so both start out invalid.
// Unused has text although its default is empty, and Extra and Local exist here alone.
const char *const kKeptLocalization =
    "[File]\nName=Deutsch\n[dialog]\nOPEN=Datei öffnen\nSave=Speichern als\nclose=Schließen\n"
    "Extra=Übrig\nÜBER=Über\n[Menu]\nFile=Datei\nquote=Sag \"Datei öffnen\"\nUnused=weg\n[Local]\nX=öl\n";

// Like Rows, but with the group number added, so that a row placed in the wrong group shows up
// even when its texts agree.
QString ShownRows(const TLangEditorTable &table)
{
    QStringList rows;
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        rows.append(QStringLiteral("%1/%2[%3|%4]%5 g%6")
                        .arg(row.Section, row.Key, row.DefaultValue, row.TranslatedValue)
                        .arg(row.State)
                        .arg(pos.Group));
    }
    return rows.join(u' ');
}

// What a fresh fill of the documents shows: the reference for the kept rows.
QString FreshRows(TLangIniFile &localization, TLangIniFile &tmpl, const QString &search, bool invalidOnly)
{
    // A new table with default settings, independent of what the tested table has kept. It reads
    // the documents, so a comparison after an edit also proves that the edit reached them.
    TLangEditorTable fresh;
    TLangEditorTableHelper::Populate(fresh, localization, search, invalidOnly, tmpl);
    return ShownRows(fresh);
}

} // namespace

TEST(TranslationTableRows, FilterOfKeptRowsShowsWhatAFreshFillShows)
{
    TDocs d(kKeptLocalization, kKeptTemplate);
    // Set before the fill, because Filter is given no documents and has to work from what the
    // table holds.
    d.Table.SetKeepEntries(true);
    d.Populate();
    // Typing on, erasing, a mask with parts, a quoted text built up and
    // closed (its parts are no longer an extension), accented text, and the
    // invalid-only option turned on and off in between.
    struct TStep {
        const char *Search;
        bool InvalidOnly;
    };
    // The steps run on one table, so their order matters: each starts from what the previous one
    // left. Going from "op" to "ope" can just drop rows, but going back to "op" must bring hidden
    // ones back.
    const TStep steps[] = {{"o", false},
                           {"op", false},
                           {"ope", false},
                           {"op", false},
                           {"", false},
                           {"f", false},
                           {"f*", false},
                           {"f*e", false},
                           {"f*ed", false},
                           {"\"", false},
                           {"\"open", false},
                           {"\"open file", false},
                           {"\"open file\"", false},
                           {"ö", false},
                           {"öf", false},
                           {"o", true},
                           {"oe", true},
                           {"o", false},
                           {"über", false},
                           {"uber", true},
                           {"", true},
                           {"", false},
                           {"a*a", false},
                           {"a*a*e", false}};
    for (const TStep &step : steps) {
        const QString search = QString::fromUtf8(step.Search);
        SCOPED_TRACE(step.Search);
        TLangEditorTableHelper::Filter(d.Table, search, step.InvalidOnly);
        EXPECT_EQ(ShownRows(d.Table), FreshRows(d.Localization, d.Template, search, step.InvalidOnly));
    }
}

TEST(TranslationTableRows, FilterAfterAnEditSeesRowsThePreviousFillLeftOut)
{
    TDocs d(kKeptLocalization, kKeptTemplate);
    d.Table.SetKeepEntries(true);
    d.Populate(QStringLiteral("s"), true);
    // Edit a shown row so that it matches the narrower search and becomes
    // valid; edit another so that it turns invalid: both fills must follow.
    TLangEditorRowPos save;
    for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos)) {
        if (d.Table.Row(pos).Key == u"close")
            save = pos;
    }
    // The position stays invalid unless the loop found the row. It is shown because it matches "s"
    // and is still invalid.
    ASSERT_TRUE(save.IsValid());
    TLangEditorTableHelper::SetTranslatedValue(d.Table, save, d.Localization, QStringLiteral("Sesam|Ende"));
    // The text gets narrower while the invalid-only option is dropped, so looking through the rows
    // shown so far would not be enough: valid rows were left out of them.
    TLangEditorTableHelper::Filter(d.Table, QStringLiteral("se"), false);
    EXPECT_EQ(ShownRows(d.Table), FreshRows(d.Localization, d.Template, QStringLiteral("se"), false));
    // Equality alone would also hold if both sides lacked the edited row.
    EXPECT_TRUE(ShownRows(d.Table).contains(u"Sesam|Ende"));

    TLangEditorRowPos valid;
    // There is no break, so the last valid row shown is taken. Among the matches for "se" that is
    // close, which the edit above made valid.
    for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos)) {
        if (d.Table.Row(pos).State == vsValid)
            valid = pos;
    }
    ASSERT_TRUE(valid.IsValid());
    TLangEditorTableHelper::SetTranslatedValue(d.Table, valid, d.Localization, QString());
    // With "Sesam" cleared, no text contains "ses", so both sides are empty. A search through
    // outdated text would still show the row.
    TLangEditorTableHelper::Filter(d.Table, QStringLiteral("ses"), true);
    EXPECT_EQ(ShownRows(d.Table), FreshRows(d.Localization, d.Template, QStringLiteral("ses"), true));
}

TEST(TranslationTableRows, KeptProgressFollowsEveryEditWhateverTheFilterShows)
{
    TDocs d(kKeptLocalization, kKeptTemplate);
    d.Table.SetKeepEntries(true);
    d.Populate(QStringLiteral("file"));
    // The search shows part of the rows, yet the progress covers the whole documents.
    EXPECT_EQ(d.Table.Progress(), CountProgress(d.Localization, d.Template));

    // Translate, untranslate and break the macros of shown rows; delete an
    // unused key; then filter differently: the figures stay those of the documents.
    d.Populate();
    // For Save, whose default holds %s, the first and third value lack that macro and the last one
    // has it, so its state changes back and forth. The empty text takes a translation away.
    const QString values[] = {QStringLiteral("Datei bearbeiten"), QString(), QStringLiteral("Speichern %d"),
                              QStringLiteral("Speichern %s als")};
    int edits = 0;
    for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos)) {
        const QString key = d.Table.Row(pos).Key;
        if (key != u"Edit" && key != u"Open" && key != u"Save")
            continue;
        for (const QString &value : values) {
            TLangEditorTableHelper::SetTranslatedValue(d.Table, pos, d.Localization, value);
            EXPECT_EQ(d.Table.Progress(), CountProgress(d.Localization, d.Template)) << key.toStdString();
            ++edits;
        }
    }
    // Three keys times four values. Without this count the test would pass even if the loop found
    // none of the keys.
    EXPECT_EQ(edits, 12);
    for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos)) {
        const TLangEditorTableRow &row = d.Table.Row(pos);
        if (row.Key == u"Extra") {
            // The document first, then the table: row refers into the table and supplies the
            // names, so it must not be used once DeleteRow has run. DeleteRow gets no document,
            // hence the separate call.
            d.Localization.DeleteKey(row.Section, row.Key);
            d.Table.DeleteRow(pos);
            // Removing a row shifts those behind it, so the walk must not go on from this
            // position.
            break;
        }
    }
    TLangEditorTableHelper::Filter(d.Table, QStringLiteral("x"), true);
    EXPECT_EQ(d.Table.Progress(), CountProgress(d.Localization, d.Template));
    // A value written for a row the filter hides (an undo does that).
    const TLangEditorProgress before = d.Table.Progress();
    // The entry is found by name, not by position, and in a different case than "Dialog" and
    // "Delete" in the template.
    TLangEditorTableHelper::SetEntryValue(d.Table, QStringLiteral("DIALOG"), QStringLiteral("delete"),
                                          d.Localization, QStringLiteral("Löschen"));
    EXPECT_EQ(d.Table.Progress(), CountProgress(d.Localization, d.Template));
    // Delete had no translation before, so the count must rise by exactly one; this also shows
    // that both counts did not simply stay as they were.
    EXPECT_EQ(d.Table.Progress().Translated, before.Translated + 1);
    // Deleting keys a filter hides: one only the localization has goes, one
    // the template has too (with an empty value) stays without translation.
    TLangEditorTableHelper::DeleteEntry(d.Table, QStringLiteral("menu"), QStringLiteral("UNUSED"),
                                        d.Localization);
    // X is the sole key of Local, so its section has to vanish from the table as well, which the
    // unfiltered list below checks.
    TLangEditorTableHelper::DeleteEntry(d.Table, QStringLiteral("Local"), QStringLiteral("x"),
                                        d.Localization);
    EXPECT_EQ(d.Table.Progress(), CountProgress(d.Localization, d.Template));
    // Lifting the filter brings out all kept rows, and with them any that the deletions failed to
    // remove or update.
    TLangEditorTableHelper::Filter(d.Table, QString(), false);
    EXPECT_EQ(ShownRows(d.Table), FreshRows(d.Localization, d.Template, QString(), false));
    EXPECT_FALSE(ShownRows(d.Table).contains(u"Extra"));
    EXPECT_FALSE(ShownRows(d.Table).contains(u"Local/"));
    EXPECT_TRUE(ShownRows(d.Table).contains(u"Menu/Unused[|]3"));

    d.Table.Clear();
    // Clearing also drops the kept entries from the count, back to the default value.
    EXPECT_EQ(d.Table.Progress(), TLangEditorProgress{});
}

TEST(TranslationTableRows, ForEachEntryVisitsTheRowsOfAFillWithoutSearch)
{
    TDocs d(kKeptLocalization, kKeptTemplate);
    QStringList visited;
    // Needs the two documents but no table. The lines have the same form as those built from the
    // table below, so the comparison covers order, texts and state.
    TLangEditorTableHelper::ForEachEntry(d.Localization, d.Template, [&](const TLangEditorEntryView &entry) {
        visited.append(QStringLiteral("%1/%2[%3|%4]%5")
                           .arg(entry.Section, entry.Key, entry.DefaultValue, entry.TranslatedValue)
                           .arg(entry.State));
    });
    d.Populate();
    QStringList rows;
    for (TLangEditorRowPos pos = d.Table.First(); d.Table.IsValidPos(pos); pos = d.Table.Next(pos)) {
        const TLangEditorTableRow &row = d.Table.Row(pos);
        rows.append(QStringLiteral("%1/%2[%3|%4]%5")
                        .arg(row.Section, row.Key, row.DefaultValue, row.TranslatedValue)
                        .arg(row.State));
    }
    EXPECT_EQ(visited, rows);
    // Six in Dialog, four in Menu and one each in Local and Only; File is left out. ÜBER and Über
    // count as one key. The number also rules out that two empty lists were compared.
    EXPECT_EQ(visited.size(), 12);
}
