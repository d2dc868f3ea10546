// The search bar of the main window: which rows a search text keeps, the
// result line, and the bar's commands and keys.

#include "UiTestSupport.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Walks the table from First() by Next() until the position is no longer valid, so an empty table
// gives an empty set. Several rows of one section count once. The cast is there only to call
// Table() on the const form; nothing is changed through it.
QSet<QString> SectionsInTable(const TOBLULangEditorForm &form)
{
    QSet<QString> sections;
    const TLangEditorTable &table = const_cast<TOBLULangEditorForm &>(form).Table();
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos))
        sections.insert(table.Row(pos).Section);
    return sections;
}

// Hands the key press straight to the widget and returns once it is handled, so the window needs
// neither to be shown nor to be active. sendEvent does not take ownership, which is why the event
// may live on the stack. No release follows.
void PressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Puts all cases into one template and one localization, opens them once, then runs the searches
// one after another against that table. A case is judged only by whether its own section is still
// there.
TEST(SearchBar, KeepsTheRowsWhoseKeyDefaultOrTranslatedValueMatches)
{
    // Tells which part of the row holds the case's text, and with that which of the two files the
    // text is written to.
    enum TField { Key, Default, Translated, SectionName };
    struct TCase {
        const char *Search;
        TField Field;
        const char *Text;
        bool Match;
    };
    // Every case is one row of its own section; the fields that are not
    // searched hold "#", which none of the search texts but "*" finds.
    const TCase cases[] = {
        {"open file", Default, "Open File...", true},
        {"open file", Key, "OpenFile", false}, // the blank belongs to the search text
        {"open*file", Default, "Open File...", true},
        {"open*file", Key, "OpenFile", true},
        {"open*file", Key, "FileOpen", true}, // the parts in any order
        {"\"a*b\"", Default, "A*B", true},    // quoted: one part, "*" included
        {"\"a*b\"", Default, "A and B", false},
        {"'x y'", Translated, "X Y", true},
        {"e-mail", Key, "Email", true},
        {"e-mail", Translated, "E-Mail", true},
        {"cafe", Translated, "Caf\xc3\xa9", true},
        {"pen", Default, "Open", true}, // anywhere inside a word
        {"r_d", Translated, "R D", true},
        {"r&d", Default, "R&D", true},
        {"save*save", Default, "Save", false}, // a part twice needs two occurrences
        {"save*save", Default, "Save and save", true},
        {"*", Key, "Anything", true},
        {"chapter", SectionName, "Chapter", false}, // the section is not searched
    };

    // Both files grow side by side and get the same section headers. Keys and default texts go
    // into the template, translated values into the localization.
    QString tmpl = QStringLiteral("[File]\nVersionId=5400\n");
    QString loc = QStringLiteral("[File]\nVersionId=5400\n");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const TCase &c = cases[i];
        const QString text = QString::fromUtf8(c.Text);
        // The index keeps sections apart when cases share a text. The last case, at index 17,
        // becomes section "Chapter17", so the search for "chapter" would find it if section names
        // were searched; the others are named "Case0" to "Case16".
        const QString section =
            c.Field == SectionName ? text + QString::number(i) : QStringLiteral("Case%1").arg(i);
        tmpl += u'[' + section + QStringLiteral("]\n");
        loc += u'[' + section + QStringLiteral("]\n");
        switch (c.Field) {
        case Key:
            tmpl += text + QStringLiteral("=#\n");
            break;
        case Default:
            tmpl += QStringLiteral("#=") + text + u'\n';
            break;
        case Translated:
            // The key stands only in the localization here, so the row comes from that file alone
            // and the searched text can be found nowhere but in its translated value.
            loc += QStringLiteral("#=") + text + u'\n';
            break;
        case SectionName:
            tmpl += QStringLiteral("#=#\n");
            break;
        }
    }
    TFormFixture f;
    f.Data.Add(QStringLiteral("OBLU-Cases.lng"), tmpl);
    f.OpenWith(QStringLiteral("Cases.lng"), loc, QStringLiteral("OBLU-Cases.lng"));

    for (int i = 0; i < int(std::size(cases)); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 in %2")
                         .arg(QString::fromUtf8(c.Search), QString::fromUtf8(c.Text))
                         .toStdString());
        // Setting the text filters the table at once, as the check below reads it without
        // processing events. Where two neighbouring cases have the same search text, the box
        // reports no change and the filter of the case before simply stays in force.
        f.Form->edSearch->setText(QString::fromUtf8(c.Search));
        const QString section = c.Field == SectionName ? QString::fromUtf8(c.Text) + QString::number(i)
                                                       : QStringLiteral("Case%1").arg(i);
        // Other cases may match as well: "open*file" keeps not only Case2 but also Case0, Case1,
        // Case3 and Case4. So the section is looked for in the set, and the set is not compared as
        // a whole.
        EXPECT_EQ(SectionsInTable(*f.Form).contains(section), c.Match);
    }
}

TEST(SearchBar, ResultLineCountsTheRowsLeftInTheTable)
{
    struct TCase {
        const char *Search;
        bool InvalidOnly;
        const char *Text; // nullptr: empty, colour unchanged
        QColor Colour;
        const char *Banner;
    };
    // kHalfGerman against kEnglishTemplate: 9 rows, 6 of them invalid; OK is
    // translated, Obsolete (unused) only in the localization.
    const QColor red(0xFF, 0x00, 0x00);
    const QColor green(0x00, 0x80, 0x00);
    // The banner counts invalid rows, the result line all rows found. "ok" finds one valid row,
    // hence 1 match but 0 of 6 shown, and with valid rows hidden no match at all. "obsolete" finds
    // one of the six. With all six in view, as for "*", the part in brackets is left out.
    const TCase cases[] = {
        {"ok", false, "1 match found", green,
         "The localization contains 6 non-translated or deprecated entries (0 of 6 shown)"},
        {"ok", true, "No matches found", red,
         "The localization contains 6 non-translated or deprecated entries (0 of 6 shown; valid values "
         "hidden, "
         "click to show them)"},
        {"obsolete", true, "1 match found", green,
         "The localization contains 6 non-translated or deprecated entries (1 of 6 shown; valid values "
         "hidden, "
         "click to show them)"},
        {"zzz", false, "No matches found", red,
         "The localization contains 6 non-translated or deprecated entries (0 of 6 shown)"},
        {"*", false, "9 matches found", green,
         "The localization contains 6 non-translated or deprecated entries"},
        {"", false, nullptr, QColor(), "The localization contains 6 non-translated or deprecated entries"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Search);
        // A new window for each case, so that no mark, search text or label colour carries over
        // from the case before.
        TFormFixture f;
        f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                   QStringLiteral("OBLU-English.lng"));
        // Taken before the search, as the case with an empty text must leave this colour as it
        // was.
        const QColor before = f.Form->lbSearchResult->palette().color(QPalette::WindowText);
        // Marked before the text is set, so that the filtering started by the new text already
        // takes both conditions into account.
        f.Form->acShowInvalidOnly->setChecked(c.InvalidOnly);
        f.Form->edSearch->setText(QString::fromUtf8(c.Search));
        // The box is empty from the start, and setting an empty text again signals no change, so
        // the table has to be refreshed by hand.
        if (!*c.Search)
            f.Form->RefreshTable();

        const QColor colour = f.Form->lbSearchResult->palette().color(QPalette::WindowText);
        if (c.Text) {
            EXPECT_EQ(f.Form->lbSearchResult->text(), QString::fromUtf8(c.Text));
            EXPECT_EQ(colour, c.Colour);
        } else {
            EXPECT_TRUE(f.Form->lbSearchResult->text().isEmpty());
            EXPECT_EQ(colour, before);
        }
        EXPECT_EQ(f.Form->lbValidationWarning->Caption(), QString::fromUtf8(c.Banner));
    }
}

// The search text stays the same while rows leave the table in two ways, by becoming valid and by
// being deleted. The result line has to be counted anew each time.
TEST(SearchBar, ResultLineFollowsRowsLeavingTheTable)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    // Looks the row up in the table as it is at the call, so no position is kept across a change
    // of the rows.
    const auto find = [&](const char *section, const char *key) {
        return FindTableRow(form.Table(), QString::fromUtf8(section), QString::fromUtf8(key));
    };
    // Cancel and Caption, both to translate; Cancel leaves once it is valid
    // and the focus moves on.
    form.acShowInvalidOnly->setChecked(true);
    form.edSearch->setText(QStringLiteral("Ca"));
    // setChecked alone does not trigger the action, so its command is run here by hand.
    form.acShowInvalidOnlyExecute();
    const QString two = form.lbSearchResult->text();
    form.lvEditor->FocusRow(find("Common", "Cancel"));
    form.SetTranslatedValue(find("Common", "Cancel"), QStringLiteral("Abbrechen"));
    form.lvEditor->FocusRow(find("Main", "Caption"));
    ASSERT_EQ(form.Table().RowCount(), 1);
    EXPECT_NE(form.lbSearchResult->text(), two);
    EXPECT_TRUE(form.lbSearchResult->text().startsWith(QStringLiteral("1 ")))
        << form.lbSearchResult->text().toStdString();

    // The one row deleted: nothing is found any more.
    form.acShowInvalidOnly->setChecked(false);
    form.edSearch->setText(QStringLiteral("Obsolete"));
    // The command is given no row, so the one to delete must have the focus first.
    form.lvEditor->FocusRow(find("Common", "Obsolete"));
    form.acDeleteKeyExecute();
    ASSERT_TRUE(form.Table().IsEmpty());
    EXPECT_EQ(form.lbSearchResult->text(), QStringLiteral("No matches found"));
}

TEST(SearchBar, StartSearchShowsTheBarAndBeepsWhenTheBoxHasTheFocus)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    f.ShowActive();
    // The focus starts outside the box, so the first trigger has to move it there and the second
    // one finds it already in place.
    form.lvEditor->setFocus();
    form.edSearch->setText(QStringLiteral("caption"));
    form.edSearch->deselect();

    form.acSearch->trigger();
    EXPECT_TRUE(form.pnlSearch->isVisible());
    EXPECT_TRUE(form.edSearch->hasFocus());
    EXPECT_EQ(form.edSearch->selectedText(), QStringLiteral("caption"));
    EXPECT_EQ(f.Dialogs.Beeps, 0);

    // Takes away the selection made by the first trigger; otherwise the check below could not tell
    // whether the second one selected the text again.
    form.edSearch->deselect();
    form.acSearch->trigger();
    EXPECT_EQ(f.Dialogs.Beeps, 1);
    EXPECT_TRUE(form.edSearch->selectedText().isEmpty()); // nothing changed
    EXPECT_EQ(form.Table().RowCount(), 1);
}

TEST(SearchBar, EscapeAndTheCancelButtonCloseTheSearchAndShowAllRows)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "button");
        TFormFixture f;
        f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                   QStringLiteral("OBLU-English.lng"));
        TOBLULangEditorForm &form = *f.Form;
        f.ShowActive();
        form.acSearch->trigger();
        // A text that no row matches empties the table, so the nine rows counted below can only be
        // back because the filter is gone.
        form.edSearch->setText(QStringLiteral("zzz"));
        ASSERT_TRUE(form.Table().IsEmpty());

        if (escape)
            PressKey(form.edSearch, Qt::Key_Escape);
        else
            form.btnCancelSearch->click();

        EXPECT_FALSE(form.pnlSearch->isVisible());
        EXPECT_TRUE(form.edSearch->text().isEmpty());
        EXPECT_EQ(form.Table().RowCount(), 9);
        EXPECT_TRUE(form.lbSearchResult->text().isEmpty());
        // Only Esc is checked for handing the focus to the table; nothing is expected of the focus
        // after a click on the button.
        if (escape) {
            EXPECT_TRUE(form.lvEditor->hasFocus());
        }
    }
}

TEST(SearchBar, CtrlLInTheBoxShowsTheToolsMenuForTheRestOfTheRun)
{
    TFormFixture f;
    TOBLULangEditorForm &form = *f.Form;
    // Another letter with Ctrl comes first, to show that the menu starts out hidden and that not
    // just any such key reveals it.
    PressKey(form.edSearch, Qt::Key_K, Qt::ControlModifier);
    // The visibility is asked of the menu's action, which stands for its entry in the menu bar;
    // the menu itself would be visible only while popped up.
    EXPECT_FALSE(form.miTools->menuAction()->isVisible());

    PressKey(form.edSearch, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(form.miTools->menuAction()->isVisible());
    // Ends the test on a wrong count, before the first item is accessed.
    ASSERT_EQ(form.miTools->actions().size(), 1);
    EXPECT_EQ(form.miTools->actions()[0]->text(), QStringLiteral("Import translated values from file..."));

    // Closing the search must not hide the menu again.
    form.btnCancelSearch->click();
    EXPECT_TRUE(form.miTools->menuAction()->isVisible());
}
