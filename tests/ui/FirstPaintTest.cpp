// What waits until the table shows the rows of a file just opened: the
// status bar's counts of errors and warnings, which run the checks over every
// entry, come after the table's first paint, not before it.
#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Table.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Notes what the counts said when the viewport was painted.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(const QLabel &counts) : m_counts(counts) {}
    QStringList CountsAtPaint;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            CountsAtPaint << m_counts.text();
        return QObject::eventFilter(watched, event);
    }

private:
    const QLabel &m_counts;
};

} // namespace

TEST(FirstPaint, TheCheckCountsFollowTheTablesFirstPaint)
{
    TFormFixture f;
    f.ShowActive();
    QApplication::processEvents();
    const QString before = f.Form->lbCheckCounts->text();

    TPaintWatch watch(*f.Form->lbCheckCounts);
    f.Form->lvEditor->viewport()->installEventFilter(&watch);
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"),
               QStringLiteral("[File]\nLangId=1031\nVersionId=5400\n[Common]\nOK=OK\nCancel=Abbrechen\n"),
               QStringLiteral("OBLU-English.lng"));
    for (int i = 0; i < 20 && f.Form->lbCheckCounts->text() == before; ++i)
        QApplication::processEvents();
    f.Form->lvEditor->viewport()->removeEventFilter(&watch);

    ASSERT_FALSE(watch.CountsAtPaint.isEmpty()) << "the table was painted";
    EXPECT_EQ(watch.CountsAtPaint.first(), before) << "nothing counted before the rows are shown";
    // The template's four other entries not translated, its empty one
    // unused.
    EXPECT_EQ(f.Form->lbCheckCounts->text(), QStringLiteral("4 errors, 1 warning"));
}
