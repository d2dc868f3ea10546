// Translator assistance in the window: memory suggestions taken by one
// keystroke, Fill from memory, the consistency view and the spelling status.
#include "UiTestSupport.h"

#include "BRK.UI.ValidationLabel.h"

#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditor.SpellHighlighter.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Drives the assistance features through a main window: the translation memory is fed directly or
// by opening and saving localizations, a row is focused, and the suggestions are read back and
// taken. The memory answers asynchronously, so a test waits for it and runs the event loop before
// it looks at the suggestions. Edits are judged by the row's value and state, the undo stack and
// the modified flag. The spelling tests write small dictionaries to a temporary folder and point
// the speller at it through a static setting, which they reset at their end. The number below
// equals the LangId of the German files, so units fed under it are found for them.
constexpr int kGerman = 1031;

// Each unit claims to come from "other.lng". Tests pass another key when one source needs two
// targets from different places.
TLangEditorMemoryUnit Unit(const char *source, const char *target, const char *key = "Common\\X")
{
    return {QString::fromUtf8(source), QString::fromUtf8(target), QStringLiteral("other.lng"),
            QString::fromUtf8(key)};
}

// Rows are named by section and key, so the tests do not depend on the order of the table.
TLangEditorRowPos Row(TFormFixture &f, const char *section, const char *key)
{
    return FindTableRow(f.Form->Table(), QString::fromUtf8(section), QString::fromUtf8(key));
}

// The reference points into the table, so the tests call this again for each check instead of
// keeping it across edits.
const TLangEditorTableRow &RowOf(TFormFixture &f, const char *section, const char *key)
{
    return f.Form->Table().Row(Row(f, section, key));
}

// Lets the memory answer every request and the answers arrive.
void SettleMemory(TFormFixture &f)
{
    // Waiting is not enough by itself: the answers reach the window through the event loop. The
    // second pass delivers what the first one posted.
    f.Form->Memory().WaitIdle();
    QApplication::processEvents();
    QApplication::processEvents();
}

// Returns the path of the opened file, which is also how the memory names the place of an entry
// learned from it.
QString OpenHalfGerman(TFormFixture &f)
{
    return f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
                      QStringLiteral("OBLU-English.lng"));
}

} // namespace

// Ctrl+1 takes the first suggestion and Ctrl+2 the second, through the same validation as a typed
// value.
TEST(MemorySuggestions, OneKeystrokeTakesASuggestionAsOneUndoableAndValidatedEdit)
{
    TFormFixture f;
    // A localization opened earlier feeds the memory with its valid entries.
    f.OpenWith(QStringLiteral("Earlier.lng"),
               QStringLiteral("[File]\nLangId=1031\nVersionId=5400\n[Common]\nCancel=Abbrechen\n[Main]"
                              "\nCaption=Hauptfenster\n"),
               QStringLiteral("OBLU-English.lng"));
    // "Main windows" is one letter away from the "Main window" of Main/Caption, which makes it a
    // fuzzy match there. Its "%s" has no counterpart in that source text.
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"), {Unit("Main windows", "Hauptfenster %s")});
    OpenHalfGerman(f);
    f.ShowActive();
    // Lookups go ahead of waiting feeds.
    f.Form->Memory().WaitIdle();

    // Visiting another row first makes the next call a real change of row, whichever row had the
    // focus after opening; the change is what asks for suggestions.
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Title"));
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Cancel"));
    SettleMemory(f);
    // An assertion that stops the test, since the following lines index the list.
    ASSERT_EQ(f.Form->Suggestions().size(), 1u);
    EXPECT_EQ(f.Form->Suggestions()[0].Target, QStringLiteral("Abbrechen"));
    EXPECT_EQ(f.Form->Suggestions()[0].Places,
              QStringList{f.Files.File(QStringLiteral("Earlier.lng")) + QStringLiteral(": Common\\Cancel")});
    EXPECT_EQ(f.Form->lvSuggestions->count(), 1);

    const int steps = f.Form->UndoStack()->count();
    QTest::keyClick(f.Form->lvEditor, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(RowOf(f, "Common", "Cancel").TranslatedValue, QStringLiteral("Abbrechen"));
    EXPECT_EQ(RowOf(f, "Common", "Cancel").State, vsValid);
    EXPECT_EQ(f.Form->UndoStack()->count(), steps + 1);
    EXPECT_TRUE(f.Form->Modified());
    f.Form->acUndo->trigger();
    // Undoing the only edit leads back to the state as opened, so the document counts as
    // unmodified again.
    EXPECT_EQ(RowOf(f, "Common", "Cancel").State, vsNotTranslated);
    EXPECT_FALSE(f.Form->Modified());

    // Exact first, then the fuzzy one; its macros are checked like any value.
    f.Form->lvEditor->FocusRow(Row(f, "Main", "Caption"));
    SettleMemory(f);
    // The exact match comes from Earlier.lng, where Caption is "Hauptfenster"; the fuzzy one is
    // the unit fed by hand.
    ASSERT_EQ(f.Form->Suggestions().size(), 2u);
    EXPECT_EQ(f.Form->Suggestions()[0].Similarity, 100);
    EXPECT_EQ(f.Form->Suggestions()[1].Similarity, 93);
    QTest::keyClick(f.Form->lvEditor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(RowOf(f, "Main", "Caption").TranslatedValue, QStringLiteral("Hauptfenster %s"));
    // A suggestion with differing macros is still written as it is, and the row is marked for it.
    EXPECT_EQ(RowOf(f, "Main", "Caption").State, vsMacrosDiffer);

    // With two suggestions the third key has nothing to take and must leave the value alone.
    QTest::keyClick(f.Form->lvEditor, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(RowOf(f, "Main", "Caption").TranslatedValue, QStringLiteral("Hauptfenster %s")) << "no third";
}

TEST(MemorySuggestions, ARowIsNeverOfferedItsOwnValue)
{
    TFormFixture f;
    // "Titel" is fed from a second place too, so it has to be left out by its text and not merely
    // because it came from this row.
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"),
                          {Unit("Title", "Überschrift"), Unit("Title", "Titel", "Common\\Y")});
    // The file feeds its own "Title=Titel" as it opens.
    OpenHalfGerman(f);
    f.ShowActive();
    f.Form->Memory().WaitIdle();
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Title"));
    SettleMemory(f);
    // Makes sure the row really holds "Titel"; otherwise its absence from the suggestions would
    // prove nothing.
    ASSERT_EQ(RowOf(f, "Common", "Title").TranslatedValue, QStringLiteral("Titel"));
    ASSERT_EQ(f.Form->Suggestions().size(), 1u);
    EXPECT_EQ(f.Form->Suggestions()[0].Target, QStringLiteral("Überschrift"));

    // Another value of the row: the one it had is a suggestion again.
    f.Form->SetTranslatedValue(Row(f, "Common", "Title"), QStringLiteral("Kopf"));
    // The focus has not moved, so the suggestions for the changed value are requested by hand.
    f.Form->RequestSuggestions();
    SettleMemory(f);
    QStringList targets;
    for (const TLangEditorMemoryMatch &match : f.Form->Suggestions())
        targets << match.Target;
    EXPECT_EQ(targets, (QStringList{QStringLiteral("Titel"), QStringLiteral("Überschrift")}));
}

// Follows one guess through its life: taken, saved, undone, redone and confirmed, with the memory
// asked after each save whether it learned it.
TEST(MemorySuggestions, ATakenFuzzyMatchIsToReviewAndStaysOutOfTheMemoryUntilConfirmed)
{
    TFormFixture f;
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"), {Unit("Main windows", "Hauptfenster")});
    const QString file = OpenHalfGerman(f);
    f.ShowActive();
    f.Form->Memory().WaitIdle();
    const TLangEditorRowPos caption = Row(f, "Main", "Caption");
    f.Form->lvEditor->FocusRow(caption);
    SettleMemory(f);
    ASSERT_EQ(f.Form->Suggestions().size(), 1u);
    // The rest needs a match below 100, because an exact one is not marked for review.
    ASSERT_LT(f.Form->Suggestions()[0].Similarity, 100);

    f.Form->TakeSuggestion(0);
    // Column 2 holds the translation. The index stores no content: each data call asks the model
    // again, so the same index shows the row before and after undo and redo.
    const QModelIndex value = f.Form->lvEditor->TableModel()->IndexFromPos(caption, 2);
    EXPECT_TRUE(f.Form->ToReview(QStringLiteral("Main"), QStringLiteral("Caption")));
    EXPECT_TRUE(value.data(Qt::FontRole).value<QFont>().italic());
    EXPECT_TRUE(value.data(Qt::ToolTipRole).toString().contains(QStringLiteral("To review")));
    // Saved while waiting: the memory does not learn the guess.
    f.Form->acSaveExecute();
    SettleMemory(f);
    // Looks up the row's own source, "Main window". The unit fed above has the source "Main
    // windows" and cannot match exactly, so a place found here was learned from the saved file.
    // The list is returned right after Run, which therefore has to finish the function before it
    // returns.
    const auto placesOfGuess = [&] {
        QStringList places;
        f.Form->Memory().Run([&](TLangEditorMemory &memory) {
            for (const TLangEditorMemoryMatch &match : memory.Exact(kGerman, QStringLiteral("Main window")))
                places += match.Places;
        });
        return places;
    };
    EXPECT_TRUE(placesOfGuess().isEmpty());
    // Undone, the row holds what it had; redone, the guess waits again.
    f.Form->acUndo->trigger();
    // The review mark travels with the edit: undo removes it together with the value, and redo
    // brings both back.
    EXPECT_FALSE(value.data(Qt::FontRole).value<QFont>().italic());
    f.Form->acRedo->trigger();
    EXPECT_TRUE(f.Form->ToReview(QStringLiteral("Main"), QStringLiteral("Caption")));
    EXPECT_TRUE(value.data(Qt::FontRole).value<QFont>().italic());

    // Confirmed by applying its editor unchanged: an ordinary value, remembered.
    ASSERT_TRUE(f.Form->lvEditor->OpenEditor(caption, 2));
    f.Form->lvEditor->ApplyEditor();
    EXPECT_FALSE(f.Form->ToReview(QStringLiteral("Main"), QStringLiteral("Caption")));
    EXPECT_FALSE(value.data(Qt::FontRole).value<QFont>().italic());
    // Confirming leaves the text as it was last saved, so the document is marked modified by hand
    // to give the next save something to do.
    f.Form->SetModified(true);
    f.Form->acSaveExecute();
    SettleMemory(f);
    EXPECT_EQ(placesOfGuess(), QStringList{file + QStringLiteral(": Main\\Caption")});

    // An exact match taken is no guess.
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Cancel"));
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"), {Unit("Cancel", "Abbrechen")});
    // The row had the focus before the exact unit was fed, so its suggestions must be asked for
    // anew.
    f.Form->RequestSuggestions(true);
    SettleMemory(f);
    ASSERT_FALSE(f.Form->Suggestions().empty());
    ASSERT_EQ(f.Form->Suggestions()[0].Similarity, 100);
    f.Form->TakeSuggestion(0);
    EXPECT_FALSE(f.Form->ToReview(QStringLiteral("Common"), QStringLiteral("Cancel")));
}

TEST(MemorySuggestions, TakenWhileEditingTheRowReplacesTheEditorsText)
{
    TFormFixture f;
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"), {Unit("Cancel", "Abbrechen")});
    OpenHalfGerman(f);
    f.ShowActive();
    f.Form->Memory().WaitIdle();
    const TLangEditorRowPos pos = Row(f, "Common", "Cancel");
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Title"));
    f.Form->lvEditor->FocusRow(pos);
    SettleMemory(f);
    ASSERT_TRUE(f.Form->lvEditor->OpenEditor(pos, 2));
    f.Form->lvEditor->SetEditorText(QStringLiteral("Abbr"));
    // Counted after the half-typed text. Taking the suggestion must add one step, not one for
    // "Abbr" and another for "Abbrechen".
    const int steps = f.Form->UndoStack()->count();
    f.Form->TakeSuggestion(0);
    EXPECT_FALSE(f.Form->lvEditor->IsEditing());
    EXPECT_EQ(RowOf(f, "Common", "Cancel").TranslatedValue, QStringLiteral("Abbrechen"));
    EXPECT_EQ(f.Form->UndoStack()->count(), steps + 1);
}

// Nothing filled says why, after the count.
TEST(FillFromMemory, NothingFilledSaysWhy)
{
    TFormFixture f;
    OpenHalfGerman(f);
    f.Form->Memory().WaitIdle();
    f.Form->acFillFromMemory->trigger();
    // Matches up to the opening bracket, where the reason begins, so the wording of the reason
    // stays free.
    EXPECT_TRUE(
        f.Form->lbProgress->text().contains(QStringLiteral("filled from the translation memory: 0 (")))
        << f.Form->lbProgress->text().toStdString();
}

TEST(FillFromMemory, FillsUntranslatedEntriesWithValidExactMatchesAsOneStep)
{
    TFormFixture f;
    // Two units fit untranslated rows exactly, one fits a row that has a value, and the last is
    // only a fuzzy match for Main/Caption. The count must therefore be 2, and "Fenster" must not
    // appear.
    f.Form->Memory().Feed(kGerman, QStringLiteral("other.lng"),
                          {Unit("Cancel", "Abbrechen"), Unit("Main window", "Hauptfenster"),
                           Unit("Title", "Überschrift"), // translated already: stays
                           Unit("Main windows", "Fenster")});
    OpenHalfGerman(f);
    f.Form->Memory().WaitIdle();
    // Kept to show that undo also brings back the progress text that the fill message replaces.
    const QString before = f.Form->lbProgress->text();

    f.Form->acFillFromMemory->trigger();
    EXPECT_EQ(RowOf(f, "Common", "Cancel").TranslatedValue, QStringLiteral("Abbrechen"));
    EXPECT_EQ(RowOf(f, "Main", "Caption").TranslatedValue, QStringLiteral("Hauptfenster"));
    EXPECT_EQ(RowOf(f, "Common", "Title").TranslatedValue, QStringLiteral("Titel"));
    EXPECT_TRUE(f.Form->lbProgress->text().contains(QStringLiteral("filled from the translation memory: 2")))
        << f.Form->lbProgress->text().toStdString();
    // Both filled rows share one step, so the single undo below empties them together.
    EXPECT_EQ(f.Form->UndoStack()->count(), 1);

    f.Form->acUndo->trigger();
    EXPECT_EQ(RowOf(f, "Common", "Cancel").State, vsNotTranslated);
    EXPECT_EQ(RowOf(f, "Main", "Caption").State, vsNotTranslated);
    EXPECT_EQ(f.Form->lbProgress->text(), before);
    EXPECT_FALSE(f.Form->Modified());
}

TEST(ConsistencyView, ShowsOnlyEntriesWithHintsAndTheirVariantsKeepingStatesAndCounts)
{
    TFormFixture f;
    // Adds Cancel=Titel beside the existing Title=Titel: two different sources with one
    // translation, which is what gives both rows a hint.
    QString text = QString::fromUtf8(kHalfGerman);
    text.replace(QStringLiteral("OK=OK\n"), QStringLiteral("OK=OK\nCancel=Titel\n"));
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), text, QStringLiteral("OBLU-English.lng"));
    const QStringList allRows = f.RowStates();

    f.Form->acShowInconsistent->trigger();
    // Both rows are valid, so the banner below says that 0 of the 5 invalid rows are shown.
    EXPECT_EQ(f.RowStates(),
              (QStringList{QStringLiteral("Common/Cancel=0"), QStringLiteral("Common/Title=0")}));
    // The whole file's count stays, with how many of its invalid rows the view shows.
    EXPECT_EQ(
        f.Form->lbValidationWarning->Caption(),
        QStringLiteral("The localization contains 5 non-translated or deprecated entries (0 of 5 shown)"));
    f.Form->lvEditor->FocusRow(Row(f, "Common", "Title"));
    // isVisibleTo tells whether the label would show if the window did, so the check works with
    // the window not on screen.
    EXPECT_TRUE(f.Form->lbVariants->isVisibleTo(f.Form.get()));
    // The label names the sources that share the translation, the focused row's own included.
    EXPECT_TRUE(f.Form->lbVariants->text().contains(QStringLiteral("\u201CCancel\u201D")));
    EXPECT_TRUE(f.Form->lbVariants->text().contains(QStringLiteral("\u201CTitle\u201D")));
    // "in" is in other rows' texts ("Main window"), none of them with a hint.
    f.Form->edSearch->setText(QStringLiteral("in"));
    EXPECT_EQ(f.RowStates(), QStringList()) << "the search filters the view";
    f.Form->edSearch->setText(QStringLiteral("Titel"));
    EXPECT_EQ(f.RowStates(),
              (QStringList{QStringLiteral("Common/Cancel=0"), QStringLiteral("Common/Title=0")}));
    f.Form->edSearch->clear();

    f.Form->acShowInconsistent->trigger();
    // Switching the view off must give back the very same rows and states, so the view only
    // filters.
    EXPECT_EQ(f.RowStates(), allRows);
    EXPECT_FALSE(f.Form->lbVariants->isVisibleTo(f.Form.get()));
}

TEST(ConsistencyView, AnEditInTheViewCountsInTheBannerAsOutsideIt)
{
    TFormFixture f;
    QString text = QString::fromUtf8(kHalfGerman);
    text.replace(QStringLiteral("OK=OK\n"), QStringLiteral("OK=OK\nCancel=Titel\n"));
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), text, QStringLiteral("OBLU-English.lng"));
    f.Form->acShowInconsistent->trigger();
    // The emptied row turns from valid to untranslated but stays in the view: the total goes from
    // 5 to 6 and the shown part from 0 to 1.
    f.Form->SetTranslatedValue(Row(f, "Common", "Cancel"), QString());
    EXPECT_EQ(
        f.Form->lbValidationWarning->Caption(),
        QStringLiteral("The localization contains 6 non-translated or deprecated entries (1 of 6 shown)"))
        << "the emptied value counts at once";
    // Outside the view the total is still 6, so the count kept during the edit agrees with that of
    // the full table; only the shown part is dropped.
    f.Form->acShowInconsistent->trigger();
    EXPECT_EQ(f.Form->lbValidationWarning->Caption(),
              QStringLiteral("The localization contains 6 non-translated or deprecated entries"));
}

TEST(SpellingStatus, ALanguageWithoutDictionaryIsNamedOnceAndEditorsGetSpelling)
{
    TestSupport::TempDir dictionaries;
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.aff")), "SET UTF-8\n");
    // The first line of a .dic file is its word count. The .aff file gives just the encoding and
    // no affix rules, so only the listed forms are correct.
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.dic")), "2\nAbbrechen\nTitel\n");
    // Set before any localization is opened, because opening one is what looks for a dictionary.
    TLangEditorSpeller::SetDictionaryFolderForTesting(dictionaries.Path());
    TFormFixture f;
    f.ShowActive();
    // Only the LangId changes and the texts stay German: the language number alone decides which
    // dictionary is sought.
    QString french = QString::fromUtf8(kHalfGerman);
    french.replace(QStringLiteral("LangId=1031"), QStringLiteral("LangId=1036"));

    OpenHalfGerman(f);
    EXPECT_NE(f.Form->Speller(), nullptr);
    EXPECT_TRUE(f.Form->statusBar()->currentMessage().isEmpty());
    const TLangEditorRowPos pos = Row(f, "Common", "Cancel");
    f.Form->lvEditor->FocusRow(pos);
    ASSERT_TRUE(f.Form->lvEditor->OpenEditor(pos, 2));
    QApplication::processEvents();
    ASSERT_NE(f.Form->lvEditor->Editor(), nullptr);
    EXPECT_TRUE(f.Form->lvEditor->Editor()->property("oblu.spelling").toBool());
    // "Abbrechen" is listed and "Titl" is not, which leaves one misspelled word.
    EXPECT_EQ(f.Form->Speller()->Misspelled(QStringLiteral("Abbrechen Titl")).size(), 1u);
    f.Form->lvEditor->ApplyEditor();

    f.OpenWith(QStringLiteral("Francais.lng"), french, QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->Speller(), nullptr);
    EXPECT_TRUE(f.Form->statusBar()->currentMessage().contains(QStringLiteral("French")))
        << f.Form->statusBar()->currentMessage().toStdString();
    // Cleared so that a second message would be noticed. The German file in between makes the next
    // one a real change of language again.
    f.Form->statusBar()->clearMessage();
    OpenHalfGerman(f);
    f.OpenWith(QStringLiteral("Francais2.lng"), french, QStringLiteral("OBLU-English.lng"));
    EXPECT_TRUE(f.Form->statusBar()->currentMessage().isEmpty()) << "said once";
    // The setting is static and would outlast the temporary folder, so it is reset for the tests
    // that follow.
    TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
}

TEST(SpellingInTheTable, TypoRowsAreUnderlinedAndWalkedThrough)
{
    TestSupport::TempDir dictionaries;
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.aff")), "SET UTF-8\n");
    // Covers the German values of the opened file but not "Value". "Hauptfenster" is listed only
    // as one word, so "Haupt" alone counts as misspelled.
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.dic")),
                            "7\nOK\nTitel\nAlt\nDateien\nErste\nZweite\nHauptfenster\n");
    TLangEditorSpeller::SetDictionaryFolderForTesting(dictionaries.Path());
    TFormFixture f;
    OpenHalfGerman(f);
    ASSERT_NE(f.Form->Speller(), nullptr);
    // Misspelled: Extra/Key "Value" and, once typed, Main/Caption.
    f.Form->SetTranslatedValue(Row(f, "Main", "Caption"), QStringLiteral("Haupt fenstr"));

    auto *delegate = dynamic_cast<TLangEditorHighlightDelegate *>(f.Form->lvEditor->itemDelegateForColumn(2));
    ASSERT_NE(delegate, nullptr);
    // "Haupt" starts at 0, "fenstr" at 6 and "%s" at 13, which gives three ranges in that order.
    const auto formats = delegate->CellFormats(QStringLiteral("Haupt fenstr %s"), 2, false);
    ASSERT_EQ(formats.size(), 3); // two words, then the macro
    EXPECT_EQ(formats[0].format.underlineStyle(), SpellErrorFormat().underlineStyle());
    EXPECT_EQ(formats[1].start, 6);
    EXPECT_TRUE(delegate->CellFormats(QStringLiteral("Titel"), 2, false).isEmpty());
    // The same word is an error in the translation column, so the empty result here comes from the
    // column and not from the word.
    EXPECT_TRUE(delegate->CellFormats(QStringLiteral("Value"), 1, false).isEmpty())
        << "the template's text is English";

    QStringList walk;
    for (int i = 0; i < 3; ++i) {
        // The beep counter is read before each jump, because a jump that finds nothing shows
        // itself only by a beep. The third one beeps instead of starting over at Extra/Key.
        const int beeps = f.Dialogs.Beeps;
        f.Form->acJumpToNextSpellingError->trigger();
        const TLangEditorTableRow &row = f.Form->Table().Row(f.Form->FocusedRow());
        walk << (f.Dialogs.Beeps > beeps ? QStringLiteral("!") : row.Section + u'/' + row.Key);
    }
    EXPECT_EQ(walk.join(u' '), QStringLiteral("Extra/Key Main/Caption !"));
    TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
}

TEST(SpellingMenu, SuggestionsAndAddToDictionaryForTheWordUnderTheCursorOnly)
{
    TestSupport::TempDir dictionaries, userData;
    // TRY lists the letters Hunspell may insert or swap in when it builds suggestions; the "e" in
    // it turns "Wlt" into "Welt".
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.aff")), "SET UTF-8\nTRY elnrtW\n");
    TestSupport::WriteBytes(dictionaries.File(QStringLiteral("de_DE.dic")), "2\nHallo\nWelt\n");
    TLangEditorSpeller::SetDictionaryFolderForTesting(dictionaries.Path());
    // The word added further down goes to this temporary folder and not to the data of whoever
    // runs the tests.
    SetLangEditorUserDataFolderForTesting(userData.Path());
    auto speller = TLangEditorSpeller::Create(kGerman);
    ASSERT_NE(speller, nullptr);

    // "Hallo" covers positions 0 to 4 and "Wlt" 9 to 11, so position 2 below lies in a correct
    // word and position 10 in a misspelled one.
    const QString text = QStringLiteral("Hallo %s Wlt");
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    AddSpellingActions(
        menu, *speller, text, 2, [](qsizetype, qsizetype, const QString &) {}, [] {});
    EXPECT_EQ(menu.actions().size(), 1) << "a correct word adds nothing";

    QString replaced;
    bool added = false;
    // Both callbacks run later, when an action is triggered, so the locals they capture must still
    // be alive then. The first one gets start 9 and length 3.
    AddSpellingActions(
        menu, *speller, text, 10,
        [&](qsizetype start, qsizetype length, const QString &suggestion) {
            replaced = QString(text).replace(start, length, suggestion);
        },
        [&] { added = true; });
    QStringList captions;
    for (QAction *action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The spelling entries go above what the menu already held, with a separator between; the
    // triggers below rely on this order.
    ASSERT_EQ(captions, (QStringList{QStringLiteral("Welt"), QStringLiteral("Add to dictionary"),
                                     QStringLiteral("-"), QStringLiteral("Copy")}));
    menu.actions()[0]->trigger();
    EXPECT_EQ(replaced, QStringLiteral("Hallo %s Welt"));
    menu.actions()[1]->trigger();
    EXPECT_TRUE(added);
    EXPECT_TRUE(speller->IsCorrect(QStringLiteral("Wlt")));

    // The edit box underlines through its macro highlighter.
    QTextDocument document(QStringLiteral("Hallo Wlt Wetl %d"));
    TLangEditorMacroHighlighter highlighter(&document);
    // The highlighter gets a function instead of a pointer and calls it when it needs the speller,
    // which therefore has to outlive it.
    highlighter.SetSpeller([&] { return speller.get(); });
    // Highlights at once; otherwise the first pass would wait for the event loop.
    highlighter.rehighlight();
    // A syntax highlighter puts its formats into the block's layout, not into the document's own
    // text, so they are read from there.
    const QList<QTextLayout::FormatRange> formats = document.firstBlock().layout()->formats();
    // "Wlt" at 6 has just been added to the dictionary, so the misspelled word sought is "Wetl",
    // at position 10 with length 4.
    const bool underlined =
        std::any_of(formats.begin(), formats.end(), [](const QTextLayout::FormatRange &range) {
            return range.start == 10 && range.length == 4 &&
                   range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
        });
    EXPECT_TRUE(underlined);
    TLangEditorSpeller::SetDictionaryFolderForTesting(QString());
    SetLangEditorUserDataFolderForTesting(QString());
}
