// The group headers of the translation table: one caption per section across
// the whole row, selected and walked like a row, never edited.

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include "uLangEditor.Table.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace PictureChecks;
using namespace UiTest;

namespace {

const QString kLongSection = QStringLiteral("Dialogs of the player window");

// A section whose name is far wider than the key column, and a short one.
struct THeadersFixture : TFormFixture {
    THeadersFixture()
    {
        const QString rows =
            QStringLiteral("[%1]\nPlay=Play\nStop=Stop\n[Main]\nTitle=Title\nQuit=Quit\n").arg(kLongSection);
        Data.Add(QStringLiteral("OBLU-Headers.lng"), QStringLiteral("[File]\nName=English\n") + rows);
        OpenWith(QStringLiteral("Headers.lng"), QStringLiteral("[File]\nName=Deutsch\n") + rows,
                 QStringLiteral("OBLU-Headers.lng"));
        Form->SkipStartUpForTesting();
        Form->resize(900, 500);
        Form->show();
        View().setColumnWidth(0, 70);
        View().setColumnWidth(1, 220);
        View().setColumnWidth(2, 220);
        Settle();
    }

    TLangEditorTreeView &View() const { return *Form->lvEditor; }
    QModelIndex Header(int group, int column) const { return View().model()->index(group, column); }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The picture of the table's rows, in the viewport's coordinates.
    QImage Rows() const { return View().viewport()->grab().toImage(); }
    // The part of a header row inside one column, a few pixels in from its edges.
    QRect Strip(int group, int column) const
    {
        const QRect row = View().visualRect(Header(group, 0));
        const int left = View().columnViewportPosition(column);
        return QRect(left + 3, row.top() + 2, View().columnWidth(column) - 6, row.height() - 4);
    }
};

} // namespace

TEST(TableGroupHeaders, PictureOfTheHeaders)
{
    THeadersFixture f;
    ASSERT_EQ(f.Header(0, 0).data().toString(), kLongSection);
    f.View().setCurrentIndex(f.Header(1, 0));
    f.Settle();
    const QImage picture = f.Form->grab().toImage();
    EXPECT_TRUE(picture.save(ScreenshotFolder() + QStringLiteral("/table-group-headers.png")));
}

TEST(TableGroupHeaders, TheCaptionRunsAcrossTheRowPastTheKeyColumn)
{
    THeadersFixture f;
    TLangEditorTreeView &view = f.View();
    auto *delegate = dynamic_cast<TLangEditorItemDelegate *>(view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Every cell of a header draws the same caption over the same place:
    // from where the key column shows its text to the end of the last column.
    const QRect keyText = view.visualRect(f.Header(0, 0));
    const int end = view.columnViewportPosition(2) + view.columnWidth(2) - 1;
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        QStyleOptionViewItem cell;
        cell.initFrom(&view);
        cell.widget = &view;
        cell.rect = view.visualRect(f.Header(0, column));
        const QStyleOptionViewItem header = delegate->HeaderOption(cell, f.Header(0, column));
        EXPECT_EQ(header.text, kLongSection);
        EXPECT_TRUE(header.font.bold());
        EXPECT_EQ(header.rect.left(), keyText.left());
        EXPECT_EQ(header.rect.right(), end);
        EXPECT_EQ(header.rect.top(), cell.rect.top());
    }

    // Drawn: the long name reaches into the default value's column, the
    // short one ends inside the key column and leaves it blank.
    const QImage rows = f.Rows();
    EXPECT_GT(DistinctColours(rows, f.Strip(0, 1)), 2) << "the long caption is cut at the key column";
    EXPECT_EQ(DistinctColours(rows, f.Strip(1, 1)), 1) << "a caption drawn again in a later column";
    EXPECT_EQ(DistinctColours(rows, f.Strip(1, 2)), 1);

    // A selected header is highlighted across the whole row.
    view.setCurrentIndex(f.Header(1, 0));
    f.Settle();
    const QImage selected = f.Rows();
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    for (int column = 1; column < 3; ++column) {
        // The style may shade the highlight a little.
        const QColor drawn(selected.pixel(f.Strip(1, column).center()));
        EXPECT_LE(std::abs(drawn.red() - highlight.red()) + std::abs(drawn.green() - highlight.green()) +
                      std::abs(drawn.blue() - highlight.blue()),
                  12)
            << "column " << column << ": " << drawn.name().toStdString();
    }
}

TEST(TableGroupHeaders, AHeaderIsNeverEditedWhereverItIsClicked)
{
    THeadersFixture f;
    TLangEditorTreeView &view = f.View();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const QModelIndex header = f.Header(1, column);
        EXPECT_FALSE(view.model()->flags(header) & Qt::ItemIsEditable);
        const QPoint at = view.visualRect(header).center();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        f.Settle();
        EXPECT_FALSE(view.IsEditing());
        EXPECT_TRUE(view.TableModel()->IsGroup(view.indexAt(at)));
        // The header stays where it was: a double click does not fold it.
        view.expand(f.Header(1, 0));
    }
    // An edit asked for a header's cell opens nothing either.
    static_cast<QAbstractItemView &>(view).edit(f.Header(0, 2));
    EXPECT_FALSE(view.IsEditing());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(&view));
}

TEST(TableGroupHeaders, TheKeysWalkOverHeadersAsOverRows)
{
    THeadersFixture f;
    f.ShowActive();
    TLangEditorTreeView &view = f.View();
    view.setFocus();
    const auto current = [&] {
        const QModelIndex index = view.currentIndex();
        if (view.TableModel()->IsGroup(index))
            return QStringLiteral("[%1]").arg(view.model()->index(index.row(), 0).data().toString());
        return f.Form->Table().Row(view.TableModel()->PosFromIndex(index)).Key;
    };
    // A click anywhere on a header makes the header current, and the row it
    // stands for is its first row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(f.Header(1, 2)).center());
    EXPECT_EQ(current(), QStringLiteral("[Main]"));
    EXPECT_EQ(view.FocusedPos(), (TLangEditorRowPos{1, 0}));
    const struct {
        Qt::Key Key;
        const char *Current;
    } steps[] = {{Qt::Key_Down, "Quit"}, {Qt::Key_Up, "[Main]"},
                 {Qt::Key_Up, "Stop"},   {Qt::Key_Home, "[Dialogs of the player window]"},
                 {Qt::Key_Down, "Play"}, {Qt::Key_End, "Title"}};
    for (const auto &step : steps) {
        QTest::keyClick(&view, step.Key);
        EXPECT_EQ(current(), QString::fromUtf8(step.Current)) << step.Current;
    }
}
