// The search bar: pnlSearch with edSearch, lbSearchResult and
// btnCancelSearch. Every change of the search text refills the table from
// the rows kept by the last RefreshTable (FilterTable, which matches the key,
// the default and the translated value of each row with TBRKSearchString)
// and then the result line.
// Hiding the bar always empties the text, so a hidden bar never filters.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include <functional>

namespace {

// The keys of the search box: Esc closes the search (consumed), Ctrl+L shows
// the Tools menu (passed on, so the box still sees it).
class TSearchKeyFilter : public QObject {
public:
    TSearchKeyFilter(QObject *parent, std::function<void()> escape, std::function<void()> ctrlL)
        : QObject(parent), m_escape(std::move(escape)), m_ctrlL(std::move(ctrlL))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_escape();
            return true;
        }
        if (key->key() == Qt::Key_L && key->modifiers() == Qt::ControlModifier)
            m_ctrlL();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_escape;
    std::function<void()> m_ctrlL;
};

} // namespace

void TOBLULangEditorForm::ConnectSearch()
{
    connect(acSearch, &QAction::triggered, this, [this] { RunCommand([this] { acSearchExecute(); }); });
    connect(edSearch, &QLineEdit::textChanged, this, [this] { RunCommand([this] { FilterTable(); }); });
    connect(btnCancelSearch, &QToolButton::clicked, this,
            [this] { RunCommand([this] { btnCancelSearchClick(); }); });
    edSearch->installEventFilter(new TSearchKeyFilter(
        edSearch,
        [this] {
            btnCancelSearch->click();
            lvEditor->setFocus();
        },
        [this] { miTools->menuAction()->setVisible(true); }));
}

void TOBLULangEditorForm::acSearchExecute()
{
    if (edSearch->hasFocus()) {
        BRKUserDialogs().Beep();
        return;
    }
    pnlSearch->setVisible(true);
    edSearch->setFocus();
    edSearch->selectAll();
}

void TOBLULangEditorForm::btnCancelSearchClick()
{
    pnlSearch->setVisible(false);
    {
        // One refill, not one for the emptied text and another one here.
        const QSignalBlocker blocker(edSearch);
        edSearch->clear();
    }
    FilterTable();
}

void TOBLULangEditorForm::UpdateSearchResult()
{
    if (edSearch->text().isEmpty()) {
        lbSearchResult->clear();
        return;
    }
    QPalette palette = lbSearchResult->palette();
    if (m_table.IsEmpty()) {
        lbSearchResult->setText(tr("No matches found"));
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    } else {
        lbSearchResult->setText(tr("%n matches found", nullptr, int(m_table.RowCount())));
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    }
    lbSearchResult->setPalette(palette);
}
