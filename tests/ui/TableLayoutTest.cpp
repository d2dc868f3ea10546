// The translation table's columns within the table's width: no blank room
// beside the last column in a large window, every column on the screen in the
// smallest one, and the group names whole.

#include "UiTestSupport.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.TableColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace UiTest;

TEST(TableColumns, FitColumnWidths)
{
    struct TCase {
        const char *Name;
        QList<int> Wanted;
        int Available;
        QList<int> Expected;
    };
    const TCase cases[] = {
        {"room to spare goes to the last column", {200, 350, 350}, 1600, {200, 350, 1050}},
        {"exactly the room there is", {200, 350, 350}, 900, {200, 350, 350}},
        {"the widest columns give way first", {200, 350, 350}, 624, {200, 212, 212}},
        {"then all columns share alike", {200, 350, 350}, 450, {150, 150, 150}},
        {"a column order of its own", {350, 200, 350}, 624, {212, 200, 212}},
        {"never below the minimum", {200, 350, 350}, 60, {30, 30, 30}},
        {"one column", {350}, 500, {500}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitColumnWidths(c.Wanted, c.Available, 30), c.Expected);
    }
}

namespace {

struct TLayoutFixture : TFormFixture {
    TLayoutFixture()
    {
        OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                 QStringLiteral("OBLU-English.lng"));
        ShowActive();
    }

    void Resize(int width, int height)
    {
        Form->resize(width, height);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QHeaderView *Header() const { return Form->lvEditor->header(); }
    QList<int> Widths() const
    {
        return {Header()->sectionSize(0), Header()->sectionSize(1), Header()->sectionSize(2)};
    }
    // Where the last column ends, against the width the rows have.
    void ExpectRowsReachTheEdgeWithoutScrolling() const
    {
        EXPECT_EQ(Header()->sectionViewportPosition(2) + Header()->sectionSize(2),
                  Form->lvEditor->viewport()->width());
        EXPECT_EQ(Form->lvEditor->horizontalScrollBar()->maximum(), 0);
    }
};

} // namespace

TEST(TableLayout, ALargeWindowGivesItsRoomToTheTranslatedValues)
{
    TLayoutFixture f;
    f.Resize(1600, 900);

    EXPECT_EQ(f.Header()->sectionSize(0), 200);
    EXPECT_EQ(f.Header()->sectionSize(1), 350);
    EXPECT_GT(f.Header()->sectionSize(2), 1000);
    f.ExpectRowsReachTheEdgeWithoutScrolling();
}

TEST(TableLayout, TheSmallestWindowShowsEveryColumnAndWholeGroupNames)
{
    TLayoutFixture f;
    f.Resize(640, 480);
    const int rowsWidth = f.Form->lvEditor->viewport()->width();

    f.ExpectRowsReachTheEdgeWithoutScrolling();
    EXPECT_EQ(f.Header()->sectionSize(0), 200); // the keys keep their width
    EXPECT_GE(f.Header()->sectionSize(2), rowsWidth / 3);

    // Editing a translation at the right does not scroll the group names
    // away to the left.
    const QModelIndex group = f.Form->lvEditor->TableModel()->index(0, 0);
    ASSERT_EQ(group.data().toString(), QStringLiteral("Common"));
    ASSERT_TRUE(f.Form->lvEditor->OpenEditor({0, 0}, 2));
    EXPECT_EQ(f.Form->lvEditor->horizontalScrollBar()->value(), 0);
    const QRect groupRect = f.Form->lvEditor->visualRect(group);
    EXPECT_GE(groupRect.left(), 0);
    EXPECT_GE(groupRect.width(), f.Form->lvEditor->fontMetrics().horizontalAdvance(QStringLiteral("Common")));
    f.Form->lvEditor->ApplyEditor();
}

// What a narrow window shows is not what the columns want: room brings the
// wanted widths back. A width the user sets is taken as shown.
TEST(TableLayout, NarrowingIsUndoneByRoomAndADraggedWidthIsKept)
{
    TLayoutFixture f;
    f.Resize(640, 480);
    const QList<int> narrowed = f.Widths();
    f.Resize(1600, 900);
    EXPECT_EQ(f.Header()->sectionSize(0), 200);
    EXPECT_EQ(f.Header()->sectionSize(1), 350);

    f.Resize(640, 480);
    EXPECT_EQ(f.Widths(), narrowed);
    f.Header()->resizeSection(0, 150); // as dragging the edge of Key does
    EXPECT_EQ(f.Header()->sectionSize(0), 150);
    EXPECT_EQ(f.Header()->sectionSize(1), narrowed[1]);
    f.ExpectRowsReachTheEdgeWithoutScrolling();

    f.Resize(1600, 900);
    EXPECT_EQ(f.Header()->sectionSize(0), 150);
    EXPECT_EQ(f.Header()->sectionSize(1), narrowed[1]);
    f.ExpectRowsReachTheEdgeWithoutScrolling();
}
