// Work a refill of the table leaves for after the table shows its rows: it
// runs once the table's viewport has been painted, so that opening a big file
// shows the rows first. A table that is not on screen paints nothing: then
// the work only waits for the events of the refill.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"

#include <QEvent>

namespace {

// Sees the viewport's next paint and hands the work on from the event loop,
// after the frame is shown.
class TPaintWatch : public QObject {
public:
    TPaintWatch(QObject *parent, std::function<void()> painted)
        : QObject(parent), m_painted(std::move(painted))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, m_painted, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};

} // namespace

void TOBLULangEditorForm::AfterTablePainted(std::function<void()> task)
{
    m_afterPaint.push_back(std::move(task));
    if (m_afterPaint.size() > 1)
        return;
    if (!m_paintWatch)
        m_paintWatch = new TPaintWatch(this, [this] { RunAfterPaint(); });
    QWidget *viewport = lvEditor->viewport();
    if (viewport->isVisible())
        viewport->installEventFilter(m_paintWatch);
    else
        QMetaObject::invokeMethod(this, &TOBLULangEditorForm::RunAfterPaint, Qt::QueuedConnection);
}

void TOBLULangEditorForm::RunAfterPaint()
{
    // A task may queue another one (a refill of its own): that one waits for
    // the next paint.
    std::vector<std::function<void()>> tasks;
    tasks.swap(m_afterPaint);
    for (const std::function<void()> &task : tasks)
        task();
}
