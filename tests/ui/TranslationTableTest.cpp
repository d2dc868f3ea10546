// The translation table in the window: editing in place and in the box,
// copying the default value, deleting unused keys, the jumps, the invalid-only
// filter, the banner, the hint over a glyph and the row colours.

#include "UiTestSupport.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// The half-translated localization opened against the English template.
struct TTableFixture : TFormFixture {
    // The window is not shown here. Tests that need focus, key events or laid out rows show it
    // themselves.
    TTableFixture()
    {
        OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                 QStringLiteral("OBLU-English.lng"));
    }

    // Walks the rows of the current view, so a row hidden by the search or the invalid-only filter
    // is not found. A position is a group and a row within it, and it shifts when rows before it
    // leave; tests therefore look rows up by name again after such a change. A missing row records
    // a failure and gives a default position, and the test goes on.
    TLangEditorRowPos Find(const QString &section, const QString &key) const
    {
        const TLangEditorTable &table = Form->Table();
        for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
            if (table.Row(pos).Section == section && table.Row(pos).Key == key)
                return pos;
        }
        ADD_FAILURE() << "no row " << section.toStdString() << "/" << key.toStdString();
        return {};
    }

    // Looks the row up on each call, so it shows the state after the latest edit.
    const TLangEditorTableRow &Row(const QString &section, const QString &key) const
    {
        return Form->Table().Row(Find(section, key));
    }

    void Focus(const QString &section, const QString &key) { Form->lvEditor->FocusRow(Find(section, key)); }

    // Reads the localization and not the table, which shows whether an edit has reached the
    // document. An empty text can mean an empty value or no key at all; found tells the two apart.
    QString Stored(const QString &section, const QString &key, bool *found = nullptr)
    {
        QString value;
        const bool exists = Form->Localization().ReadValue(section, key, value);
        if (found)
            *found = exists;
        return value;
    }
};

} // namespace

TEST(TranslationTable, EditingToEmptyKeepsTheKeyAndMarksTheRowNotTranslated)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    ASSERT_FALSE(form.Modified());
    // Column 2 holds the translated value, column 1 the default value and column 0 the key.
    ASSERT_TRUE(form.lvEditor->OpenEditor(f.Find(QStringLiteral("Common"), QStringLiteral("OK")), 2));
    auto *editor = qobject_cast<QLineEdit *>(form.lvEditor->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isReadOnly());
    editor->clear();
    form.miEditKeyClick(); // Edit with an open editor applies it

    EXPECT_FALSE(form.lvEditor->IsEditing());
    // The row was valid before, so clearing its text is what changes the state. The key itself has
    // to stay in the file with an empty value, which is why found is checked as well.
    EXPECT_EQ(f.Row(QStringLiteral("Common"), QStringLiteral("OK")).State, vsNotTranslated);
    bool found = false;
    EXPECT_EQ(f.Stored(QStringLiteral("Common"), QStringLiteral("OK"), &found), QString());
    EXPECT_TRUE(found);
    EXPECT_TRUE(form.Modified());
    // The six invalid rows the file starts with, and now OK as the seventh.
    EXPECT_EQ(form.lbValidationWarning->Caption(),
              QStringLiteral("The localization contains 7 non-translated or deprecated entries"));
}

TEST(TranslationTable, TheTitleShowsTheModifiedMarkWhileTheDocumentIsModified)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    // Qt keeps the "[*]" placeholder in the title text as it is and draws the modified mark there
    // while isWindowModified() is true. The title therefore compares the same in both states, and
    // the flag is checked on its own.
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("German.lng[*]")));
    EXPECT_FALSE(form.isWindowModified());
    form.SetTranslatedValue(f.Find(QStringLiteral("Common"), QStringLiteral("Cancel")),
                            QStringLiteral("Abbrechen"));
    EXPECT_TRUE(form.isWindowModified());
    // Saving has to clear both the document's flag and the window's.
    form.acSaveExecute();
    EXPECT_FALSE(form.Modified());
    EXPECT_FALSE(form.isWindowModified());
}

TEST(TranslationTable, EditorsTurnLineBreaksIntoBackslashN)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    const TLangEditorRowPos pos = f.Find(QStringLiteral("Main"), QStringLiteral("Caption"));
    ASSERT_TRUE(form.lvEditor->OpenEditor(pos, 2));
    auto *editor = qobject_cast<QLineEdit *>(form.lvEditor->Editor());
    ASSERT_NE(editor, nullptr);
    // The text has four breaks of different kinds: CR LF, LF, CR and the line separator U+2028. CR
    // LF must count as one break, or "a" and "b" would be two apart.
    editor->insert(QStringLiteral("a\r\nb\nc\rd") + QChar(0x2028) + u'e'); // as a paste inserts it
    // Each break becomes two characters, a backslash and an n, so the value stays on one line in
    // the field and in the file.
    EXPECT_EQ(editor->text(), QStringLiteral("a\\nb\\nc\\nd\\ne"));
    form.lvEditor->ApplyEditor();
    EXPECT_EQ(f.Stored(QStringLiteral("Main"), QStringLiteral("Caption")),
              QStringLiteral("a\\nb\\nc\\nd\\ne"));

    // The default value opens read-only; the key opens no editor at all.
    ASSERT_TRUE(form.lvEditor->OpenEditor(pos, 1));
    auto *readOnly = qobject_cast<QLineEdit *>(form.lvEditor->Editor());
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->isReadOnly());
    form.lvEditor->ApplyEditor();
    // Applying a read-only editor just closes it; the default value has to be the same afterwards.
    EXPECT_EQ(f.Row(QStringLiteral("Main"), QStringLiteral("Caption")).DefaultValue,
              QStringLiteral("Main window"));
    // The refusal shows in the return value, so a caller can tell that there is no editor to work
    // with.
    EXPECT_FALSE(form.lvEditor->OpenEditor(pos, 0));
}

TEST(TranslationTable, EditInBoxShowsLinesAndStoresBackslashN)
{
    TTableFixture f;
    f.Focus(QStringLiteral("Main"), QStringLiteral("Lines"));
    // The answers are used up in order, one for each time the box is opened. The empty optional
    // stands for Cancel.
    f.Dialogs.TextAnswers.push_back(QStringLiteral("Eins\nZwei\r\nDrei"));
    f.Dialogs.TextAnswers.push_back(std::nullopt);

    f.Form->miEditInBox->trigger();
    ASSERT_EQ(f.Dialogs.TextInputs.size(), 1u);
    // The stored backslash-n sequences are shown as real CR LF line breaks in the box.
    EXPECT_EQ(f.Dialogs.TextInputs[0], QStringLiteral("Erste\r\nZweite"));
    EXPECT_EQ(f.Dialogs.TextTitles[0], QStringLiteral("Editing the \"Lines\" key"));
    // On the way back LF and CR LF are both turned into the two characters backslash and n, so the
    // mixed answer ends up in one form.
    EXPECT_EQ(f.Stored(QStringLiteral("Main"), QStringLiteral("Lines")),
              QStringLiteral("Eins\\nZwei\\nDrei"));
    EXPECT_TRUE(f.Form->Modified());

    // Cleared so that the check at the end sees nothing but what the cancelled box did.
    f.Form->SetModified(false);
    f.Form->miEditInBox->trigger(); // cancelled
    EXPECT_EQ(f.Stored(QStringLiteral("Main"), QStringLiteral("Lines")),
              QStringLiteral("Eins\\nZwei\\nDrei"));
    EXPECT_FALSE(f.Form->Modified());
}

TEST(TranslationTable, CopyOriginalWritesTheDefaultOrFillsTheOpenEditor)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    f.Focus(QStringLiteral("Common"), QStringLiteral("Cancel"));
    form.acCopyOriginal->trigger();
    EXPECT_EQ(f.Stored(QStringLiteral("Common"), QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    // A translation that equals the default counts as translated: the copied text makes the row
    // valid.
    EXPECT_EQ(f.Row(QStringLiteral("Common"), QStringLiteral("Cancel")).State, vsValid);

    const TLangEditorRowPos caption = f.Find(QStringLiteral("Main"), QStringLiteral("Caption"));
    ASSERT_TRUE(form.lvEditor->OpenEditor(caption, 2));
    // With an editor open the default goes into its text alone. The row keeps its empty value
    // until the editor is applied, so the copy can still be changed first.
    form.acCopyOriginal->trigger();
    EXPECT_EQ(qobject_cast<QLineEdit *>(form.lvEditor->Editor())->text(), QStringLiteral("Main window"));
    EXPECT_TRUE(form.Table().Row(caption).TranslatedValue.isEmpty()); // not applied yet
}

TEST(TranslationTable, DeleteKeyOnlyRemovesUnusedKeys)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    struct TCase {
        const char *Section;
        const char *Key;
        bool Deletable;
    };
    // The rows that can be deleted are the two in state 3, keys the template does not use. Not
    // translated, valid and macro error rows belong to the template and have to stay.
    const TCase cases[] = {{"Common", "Cancel", false},
                           {"Common", "OK", false},
                           {"Main", "Files", false},
                           {"Common", "Empty", true},
                           {"Common", "Obsolete", true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Key);
        const QString section = QString::fromUtf8(c.Section);
        const QString key = QString::fromUtf8(c.Key);
        f.Focus(section, key);
        EXPECT_EQ(form.acDeleteKey->isEnabled(), c.Deletable);
        EXPECT_EQ(form.miDeleteKey->isEnabled(), c.Deletable);
        // Counted again for each case because all of them share one form: once Empty is gone,
        // Obsolete starts from eight rows instead of nine.
        const int rows = int(form.Table().RowCount());
        // A row of the template need not have a key in the localization, so a refused deletion is
        // compared with what was there before.
        bool existed = false;
        f.Stored(section, key, &existed);
        form.SetModified(false);

        // The handler is called directly, since trigger() does nothing on a disabled action. This
        // way its own refusal is tested too.
        form.acDeleteKeyExecute();

        bool exists = false;
        f.Stored(section, key, &exists);
        EXPECT_EQ(form.Table().RowCount(), c.Deletable ? rows - 1 : rows);
        EXPECT_EQ(exists, existed && !c.Deletable);
        // A refused deletion must not mark the document as modified.
        EXPECT_EQ(form.Modified(), c.Deletable);
    }
}

TEST(TranslationTable, JumpsWalkFromErrorToErrorOrBeep)
{
    // Rows: Common/Cancel=1 Empty=3 Obsolete=3 OK=0 Title=0, Extra/Key=3,
    // Main/Caption=1 Files=5 Lines=0.
    struct TCase {
        const char *Start; // "Section/Key" focused first; "" none, "Section/" its group header
        int Tag;
        const char *Walk; // the rows focused by three jumps in a row, "!" for a beep
    };
    // Rows in state 0 are skipped and there is no wrapping round. From Common/OK down, Title is
    // valid, so the first stop is Extra/Key. From Main/Caption down, Files is the last error and
    // just Main/Lines follows it, so the second and third jumps beep.
    const TCase cases[] = {
        {"Common/OK", 1, "Extra/Key Main/Caption Main/Files"},
        {"Common/Cancel", 1, "Common/Empty Common/Obsolete Extra/Key"},
        {"Main/Caption", 1, "Main/Files ! !"},
        {"Main/Lines", 1, "! ! !"},
        {"Common/Title", -1, "Common/Obsolete Common/Empty Common/Cancel"},
        {"Main/Files", -1, "Main/Caption Extra/Key Common/Obsolete"},
        {"Main/Lines", -1, "Main/Files Main/Caption Extra/Key"},
        {"Common/Empty", -1, "Common/Cancel ! !"},
        {"Common/Cancel", -1, "! ! !"},
        // Without a current row the walk starts at the first (last) row itself.
        {"", 1, "Common/Cancel Common/Empty Common/Obsolete"},
        {"", -1, "Main/Files Main/Caption Extra/Key"},
        // A group header: its first row going down, the rows before it going up.
        {"Main/", 1, "Main/Caption Main/Files !"},
        {"Extra/", -1, "Common/Obsolete Common/Empty Common/Cancel"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Start) + (c.Tag > 0 ? " down" : " up"));
        // Jumps move the current row, so each case starts with a form of its own.
        TTableFixture f;
        TOBLULangEditorForm &form = *f.Form;
        // The number of parts picks the start: "" splits into one part and nothing is focused,
        // "Main/" into two with an empty key for the header, "Common/OK" into two for a row.
        const QStringList start = QString::fromUtf8(c.Start).split(u'/');
        if (start.size() == 2 && start[1].isEmpty()) {
            const TLangEditorTable &table = form.Table();
            // A header is addressed by its group number, which is read from the first row of that
            // section.
            TLangEditorRowPos first = table.First();
            while (table.IsValidPos(first) && table.Row(first).Section != start[0])
                first = table.Next(first);
            ASSERT_TRUE(table.IsValidPos(first));
            // Headers are the top-level rows of the model, so the group number is the row and
            // there is no parent index.
            form.lvEditor->setCurrentIndex(form.lvEditor->TableModel()->index(int(first.Group), 0));
        } else if (start.size() == 2) {
            f.Focus(start[0], start[1]);
        }
        QStringList walk;
        for (int i = 0; i < 3; ++i) {
            // A beep is recognised by the counter going up during this one jump; otherwise the row
            // that now has the focus is noted.
            const int beeps = f.Dialogs.Beeps;
            (c.Tag > 0 ? form.acJumpToNextError : form.acJumpToPrevError)->trigger();
            const TLangEditorTableRow &row = form.Table().Row(form.FocusedRow());
            walk << (f.Dialogs.Beeps > beeps ? QStringLiteral("!") : row.Section + u'/' + row.Key);
        }
        EXPECT_EQ(walk.join(u' '), QString::fromUtf8(c.Walk));
    }
}

// The invalid-only view hides valid rows, yet it must not take away the row being worked on.
// Validation happens at once, the removal waits for the next change of focus.
TEST(TranslationTable, InvalidOnlyDropsARowThatBecameValidWhenTheFocusMoves)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    form.acShowInvalidOnly->trigger();
    ASSERT_TRUE(form.acShowInvalidOnly->isChecked());
    EXPECT_EQ(f.RowStates().join(u' '), QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/Obsolete=3 "
                                                       "Extra/Key=3 Main/Caption=1 Main/Files=5"));
    f.Focus(QStringLiteral("Main"), QStringLiteral("Caption"));
    // Finishes the row with the focus, which makes it valid but must not remove it yet.
    form.SetTranslatedValue(form.FocusedRow(), QStringLiteral("Hauptfenster"));
    // The row that became valid stays while it has the focus...
    EXPECT_EQ(form.Table().RowCount(), 6);
    EXPECT_EQ(form.Table().Row(form.FocusedRow()).State, vsValid);
    // ...and leaves when the focus moves on.
    f.Focus(QStringLiteral("Main"), QStringLiteral("Files"));
    EXPECT_EQ(form.Table().RowCount(), 5);
    // Files moves from the second place in its group to the first when Caption leaves, so the
    // focus has to follow the row and not its old position.
    EXPECT_EQ(form.Table().Row(form.FocusedRow()).Key, QStringLiteral("Files"));
    // The value contains both %d and %s, which clears the macro error this row had.
    form.SetTranslatedValue(form.FocusedRow(), QStringLiteral("%d Dateien in %s"));
    // The emptied group goes too.
    f.Focus(QStringLiteral("Extra"), QStringLiteral("Key"));
    EXPECT_EQ(f.RowStates().join(u' '),
              QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/Obsolete=3 Extra/Key=3"));
    EXPECT_EQ(form.Table().Row(form.FocusedRow()).Key, QStringLiteral("Key"));
    // Common and Extra are left. Main/Lines was valid and hidden from the start, so Main has no
    // row to show once Caption and Files are valid.
    EXPECT_EQ(form.lvEditor->model()->rowCount(), 2);

    form.acShowInvalidOnly->trigger();
    EXPECT_FALSE(form.acShowInvalidOnly->isChecked());
    // Turning the filter off brings all nine rows back, with the two translated here among them.
    EXPECT_EQ(form.Table().RowCount(), 9);
}

TEST(TranslationTable, BannerCountsTheWholeFileAndSaysWhatTheViewHides)
{
    // Six invalid rows: Common/Cancel, Empty, Obsolete, Extra/Key, Main/Caption, Files.
    struct TCase {
        const char *Search;
        bool InvalidOnly;
        const char *Caption;
        bool Hint;
    };
    // The "of 6 shown" part appears under a search and counts invalid rows, whereas the first
    // number stays that of the whole file. The hint label is hidden in the "zzz" case, where no
    // invalid row is on view to explain.
    const TCase cases[] = {
        {"", false, "The localization contains 6 non-translated or deprecated entries", true},
        {"zzz", false, "The localization contains 6 non-translated or deprecated entries (0 of 6 shown)",
         false},
        {"Cancel", false, "The localization contains 6 non-translated or deprecated entries (1 of 6 shown)",
         true},
        {"", true,
         "The localization contains 6 non-translated or deprecated entries (valid values hidden, click to "
         "show "
         "them)",
         true},
        {"Cancel", true,
         "The localization contains 6 non-translated or deprecated entries (1 of 6 shown; valid values "
         "hidden, "
         "click to show them)",
         true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Search) + (c.InvalidOnly ? " invalid only" : ""));
        TTableFixture f;
        TOBLULangEditorForm &form = *f.Form;
        // setChecked() does not emit triggered(), so the handler is called by hand below, after
        // the search text is in place.
        form.acShowInvalidOnly->setChecked(c.InvalidOnly);
        form.edSearch->setText(QString::fromUtf8(c.Search)); // filters the table
        form.acShowInvalidOnlyExecute();
        EXPECT_EQ(form.lbValidationWarning->Caption(), QString::fromUtf8(c.Caption));
        EXPECT_TRUE(form.lbValidationWarning->IsLink());
        // isHidden() asks about the label itself; isVisible() would be false for any child of a
        // window that is not shown.
        EXPECT_EQ(!form.lbValidationWarningHint->isHidden(), c.Hint);
    }

    // An edit under a search counts at once, for the rows shown and the whole file.
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    form.edSearch->setText(QStringLiteral("Cancel"));
    // The row still matches the search, but it is valid now, so the count goes to 0 of 5 and not 1
    // of 5.
    form.SetTranslatedValue(f.Find(QStringLiteral("Common"), QStringLiteral("Cancel")),
                            QStringLiteral("Abbrechen"));
    EXPECT_EQ(
        form.lbValidationWarning->Caption(),
        QStringLiteral("The localization contains 5 non-translated or deprecated entries (0 of 5 shown)"));
    // The search has to go first: it hides Obsolete, and Focus finds rows of the current view
    // only.
    form.edSearch->clear();
    f.Focus(QStringLiteral("Common"), QStringLiteral("Obsolete"));
    form.acDeleteKeyExecute();
    // One entry translated and one deleted take the count from six to four.
    EXPECT_EQ(form.lbValidationWarning->Caption(),
              QStringLiteral("The localization contains 4 non-translated or deprecated entries"));
}

TEST(TranslationTable, BannerLinkTurnsTheInvalidOnlyViewOnAndOff)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    form.lbValidationWarningClick();
    EXPECT_TRUE(form.acShowInvalidOnly->isChecked());
    // Six of the nine rows are invalid; the other three are Common/OK, Common/Title and
    // Main/Lines.
    EXPECT_EQ(form.Table().RowCount(), 6);
    form.lbValidationWarningClick();
    EXPECT_FALSE(form.acShowInvalidOnly->isChecked());
    EXPECT_EQ(form.Table().RowCount(), 9);

    // A complete file: the link is there only while it hides something.
    f.Data.Add(QStringLiteral("Tiny-English.lng"), QStringLiteral("[File]\nName=English\n[A]\nK=Key\n"));
    // Opened in the same form, so the banner and the filter have to follow the change of document.
    f.OpenWith(QStringLiteral("Tiny-German.lng"), QStringLiteral("[File]\nName=Deutsch\n[A]\nK=Schluessel\n"),
               QStringLiteral("Tiny-English.lng"));
    form.acShowInvalidOnly->setChecked(true);
    form.acShowInvalidOnlyExecute();
    EXPECT_EQ(form.lbValidationWarning->Caption(),
              QStringLiteral(
                  "The localization is completely translated (valid values hidden, click to show them)"));
    EXPECT_TRUE(form.lbValidationWarning->IsLink());
    EXPECT_TRUE(form.lbValidationWarningHint->isHidden());
    // With nothing invalid the view is empty, and the link in the banner is the way back to the
    // rows, so it has to be there although nothing is wrong with the file.
    EXPECT_EQ(form.Table().RowCount(), 0);
    form.lbValidationWarningClick();
    EXPECT_FALSE(form.acShowInvalidOnly->isChecked());
    // One row for A/K; the Name entry in [File] gives none.
    EXPECT_EQ(form.Table().RowCount(), 1);
    EXPECT_EQ(form.lbValidationWarning->Caption(),
              QStringLiteral("The localization is completely translated"));
    EXPECT_FALSE(form.lbValidationWarning->IsLink());
    // The click handler has to check for the link itself, because it is called here directly.
    form.lbValidationWarningClick(); // no link: nothing happens
    EXPECT_FALSE(form.acShowInvalidOnly->isChecked());
}

TEST(TranslationTable, HintShowsTheErrorTextOverTheGlyphOnly)
{
    TTableFixture f;
    TOBLULangEditorForm &form = *f.Form;
    form.SkipStartUpForTesting();
    form.show(); // laid out, so that rows have places
    form.lvEditor->scrollToTop();
    const TLangEditorRowPos files = f.Find(QStringLiteral("Main"), QStringLiteral("Files"));
    // The rectangles below are in the coordinates of the visible area, so the row is brought into
    // view before they are taken.
    form.lvEditor->scrollTo(form.lvEditor->TableModel()->IndexFromPos(files));
    const QRect glyph = form.lvEditor->GlyphRect(files);
    ASSERT_FALSE(glyph.isEmpty());
    EXPECT_EQ(form.lvEditor->HintAt(glyph.center()), QStringLiteral("Required macros was not specified"));
    const QRect keyText = form.lvEditor->visualRect(form.lvEditor->TableModel()->IndexFromPos(files, 0));
    // A point in the same cell as the glyph but at its far end: the row's error alone is not
    // enough for a hint, the place has to match.
    EXPECT_EQ(form.lvEditor->HintAt(QPoint(keyText.right() - 4, keyText.center().y())), QString());
    const QRect value = form.lvEditor->visualRect(form.lvEditor->TableModel()->IndexFromPos(files, 2));
    EXPECT_EQ(form.lvEditor->HintAt(value.center()), QString());
    form.hide();
}

TEST(TranslationTable, RowColoursFollowTheStateAndTheColourScheme)
{
    TTableFixture f;
    TLangEditorTableModel *model = f.Form->lvEditor->TableModel();
    struct TCase {
        const char *Section;
        const char *Key;
        QColor Light;
        QColor Dark;
    };
    // Rows not translated and rows with a macro error share the red tint, unused keys get a yellow
    // one. A default QColor marks a row that gets no colour of its own.
    const TCase cases[] = {
        {"Common", "Cancel", QColor(0xFF, 0xEA, 0xEA), QColor(0x33, 0x00, 0x00)},
        {"Main", "Files", QColor(0xFF, 0xEA, 0xEA), QColor(0x33, 0x00, 0x00)},
        {"Common", "Obsolete", QColor(0xFF, 0xFF, 0xEA), QColor(0x33, 0x33, 0x00)},
        {"Common", "OK", QColor(), QColor()},
    };
    for (bool dark : {false, true}) {
        QPalette palette = f.Form->palette();
        // Only the window colour is changed, and that has to be enough for the model to switch
        // schemes. The light scheme comes first, so the second round tests a real change.
        palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
        f.Form->setPalette(palette); // the window follows the desktop palette
        // Checked without running the event loop: the model must have followed by the time
        // setPalette() returns.
        EXPECT_EQ(model->DarkScheme(), dark);
        for (const TCase &c : cases) {
            SCOPED_TRACE(std::string(c.Key) + (dark ? " dark" : " light"));
            const QModelIndex index =
                model->IndexFromPos(f.Find(QString::fromUtf8(c.Section), QString::fromUtf8(c.Key)), 1);
            const QVariant background = model->data(index, Qt::BackgroundRole);
            const QColor expected = dark ? c.Dark : c.Light;
            // For a valid row data() has to return an empty QVariant, not some neutral colour, so
            // that the view paints its usual background.
            if (expected.isValid())
                EXPECT_EQ(background.value<QColor>(), expected);
            else
                EXPECT_FALSE(background.isValid());
        }
    }
    // Glyphs: the error image for errors, the warning image for unused keys.
    EXPECT_EQ(f.Row(QStringLiteral("Common"), QStringLiteral("Cancel")).ImageIndex, 0);
    EXPECT_EQ(f.Row(QStringLiteral("Common"), QStringLiteral("Obsolete")).ImageIndex, 1);
    // No glyph at all for a valid row.
    EXPECT_EQ(f.Row(QStringLiteral("Common"), QStringLiteral("OK")).ImageIndex, -1);
    // ImageIndex counts in this list: 0 is the error image and 1 the warning image. Both must give
    // a real pixmap at the size asked for.
    EXPECT_FALSE(ValidationImages().at(0).pixmap(QSize(16, 16)).isNull());
    EXPECT_FALSE(ValidationImages().at(1).pixmap(QSize(32, 32)).isNull());
}

TEST(TranslationTable, GroupsAreTheSectionsAndAreExpanded)
{
    TTableFixture f;
    QAbstractItemModel *model = f.Form->lvEditor->model();
    // The model's top level holds the groups, so this is the number of sections, not the nine rows
    // that the table counts.
    ASSERT_EQ(model->rowCount(), 3);
    QStringList groups;
    for (int g = 0; g < model->rowCount(); ++g) {
        groups.append(model->index(g, 0).data().toString());
        EXPECT_TRUE(f.Form->lvEditor->isExpanded(model->index(g, 0)));
        // The delegate draws a header's caption across the row; no row
        // spans, which would have the view ask every row whether it does.
        EXPECT_FALSE(f.Form->lvEditor->isFirstColumnSpanned(g, {}));
    }
    EXPECT_EQ(groups.join(u','), QStringLiteral("Common,Extra,Main"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Translated Value"));
    EXPECT_EQ(f.Form->lvEditor->columnWidth(0), 200);
    EXPECT_EQ(f.Form->lvEditor->columnWidth(1), 350);
}

// Tab goes from translation to translation as in a spreadsheet, over the
// group headers, and carries an open editor along.
TEST(TranslationTable, TabMovesBetweenTranslatedValuesPassingOverGroupHeaders)
{
    TTableFixture f;
    // Keyboard focus needs an active window, so the form is shown and activated before the view
    // takes the focus.
    f.ShowActive();
    TLangEditorTreeView &view = *f.Form->lvEditor;
    view.setFocus();
    const auto tab = [&](bool back = false) {
        // While an editor is open it is the widget that receives the keys, so Tab goes to it;
        // otherwise it goes to the table.
        QWidget *target = view.IsEditing() ? view.Editor() : static_cast<QWidget *>(&view);
        QTest::keyClick(target, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    const auto current = [&] {
        const QModelIndex index = view.currentIndex();
        const TLangEditorRowPos pos = view.TableModel()->PosFromIndex(index);
        if (!f.Form->Table().IsValidPos(pos))
            return QStringLiteral("none");
        const TLangEditorTableRow &row = f.Form->Table().Row(pos);
        // The column is part of the text because Tab has to land on the translated value, not just
        // on the right row.
        return QStringLiteral("%1/%2:%3").arg(row.Section, row.Key).arg(index.column());
    };

    f.Focus(QStringLiteral("Common"), QStringLiteral("Title"));
    tab();
    // Title is the last row of Common, so the step passes the header of Extra and lands on its
    // first row.
    EXPECT_EQ(current(), QStringLiteral("Extra/Key:2"));
    tab(true);
    EXPECT_EQ(current(), QStringLiteral("Common/Title:2"));

    // From a group header: its first row forwards, the row above it back.
    const QModelIndex mainGroup = view.TableModel()->index(2, 0);
    ASSERT_EQ(mainGroup.data().toString(), QStringLiteral("Main"));
    view.setCurrentIndex(mainGroup);
    tab();
    EXPECT_EQ(current(), QStringLiteral("Main/Caption:2"));
    // The first Tab left the header, so it is made current again before the way back is tried.
    view.setCurrentIndex(mainGroup);
    tab(true);
    EXPECT_EQ(current(), QStringLiteral("Extra/Key:2"));

    // The rows of a collapsed group are passed over.
    view.collapse(view.TableModel()->index(1, 0));
    // With Extra folded, the next translation after the end of Common is the first one in Main.
    f.Focus(QStringLiteral("Common"), QStringLiteral("Title"));
    tab();
    EXPECT_EQ(current(), QStringLiteral("Main/Caption:2"));

    // In an editor, Tab applies the value and edits the next translation.
    ASSERT_TRUE(view.OpenEditor(f.Find(QStringLiteral("Main"), QStringLiteral("Caption")), 2));
    qobject_cast<QLineEdit *>(view.Editor())->setText(QStringLiteral("Hauptfenster"));
    tab();
    // The new text is in the document already, without a separate call to apply it.
    EXPECT_EQ(f.Stored(QStringLiteral("Main"), QStringLiteral("Caption")), QStringLiteral("Hauptfenster"));
    ASSERT_TRUE(view.IsEditing());
    // The editor has moved on to the row below, still in column 2, so typing and Tab alone can
    // fill a whole run of translations.
    EXPECT_EQ(view.EditedPos(), f.Find(QStringLiteral("Main"), QStringLiteral("Files")));
    EXPECT_EQ(view.EditedColumn(), 2);
    // Closed here because the tab helper would otherwise send the next key to the editor and not
    // to the table.
    view.ApplyEditor();

    // Past the last translation the table keeps its current row.
    f.Focus(QStringLiteral("Main"), QStringLiteral("Lines"));
    tab();
    // Column 0 is where Focus put the current cell. A Tab that moved to the value of the same row
    // would give 2 here, so this shows that nothing moved at all.
    EXPECT_EQ(current(), QStringLiteral("Main/Lines:0"));
}
