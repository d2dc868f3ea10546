// Fitting the translation table's columns to its width: the wanted widths
// are kept apart from the shown ones, so that a narrow window narrows the
// columns for the time it is narrow and a wide one hands its room to the
// last column, and neither changes what is remembered.

#include "uLangEditor.TableColumns.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>
#include <numeric>

QList<int> FitColumnWidths(const QList<int> &wanted, int available, int minimum)
{
    QList<int> shown = wanted;
    if (shown.isEmpty() || available <= 0)
        return shown;
    const qint64 total = std::accumulate(wanted.begin(), wanted.end(), qint64(0));
    if (total > available) {
        // The widest columns give way first: every column is cut to one
        // common limit, found so that the cut widths fill the room exactly.
        QList<int> ascending = wanted;
        std::sort(ascending.begin(), ascending.end());
        qint64 room = available;
        qint64 limit = 0;
        for (qsizetype i = 0; i < ascending.size(); ++i) {
            const qsizetype left = ascending.size() - i;
            if (qint64(ascending[i]) * left > room) {
                limit = room / left;
                break;
            }
            room -= ascending[i];
        }
        for (int &width : shown)
            width = std::max(minimum, int(std::min<qint64>(width, limit)));
    }
    const int others = std::accumulate(shown.begin(), shown.end() - 1, 0);
    shown.last() = std::max(minimum, available - others);
    return shown;
}

TLangEditorColumnFit::TLangEditorColumnFit(QHeaderView *header) : QObject(header), m_header(header)
{
    for (int column = 0; column < header->count(); ++column)
        m_wanted.append(header->sectionSize(column));
    header->setStretchLastSection(false);
    header->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &TLangEditorColumnFit::SectionResized);
    connect(header, &QHeaderView::sectionMoved, this, &TLangEditorColumnFit::Refit);
}

int TLangEditorColumnFit::WantedWidth(int column) const
{
    return column >= 0 && column < m_wanted.size() ? m_wanted[column] : 0;
}

void TLangEditorColumnFit::SetWantedWidth(int column, int width)
{
    if (column >= 0 && column < m_wanted.size())
        m_wanted[column] = width;
}

void TLangEditorColumnFit::Refit()
{
    if (m_fitting || m_header->count() != m_wanted.size())
        return;
    QList<int> columns;
    QList<int> wanted;
    for (int position = 0; position < m_header->count(); ++position) {
        const int column = m_header->logicalIndex(position);
        if (m_header->isSectionHidden(column))
            continue;
        columns.append(column);
        wanted.append(m_wanted[column]);
    }
    if (columns.isEmpty())
        return;
    // A header that is not on the screen has no width of its own yet: it
    // shows the wanted widths until it has.
    const int available = m_header->isVisible() ? m_header->width() : 0;
    const qint64 total = std::accumulate(wanted.begin(), wanted.end(), qint64(0));
    m_narrowed = available > 0 && total > available;
    const QList<int> shown =
        available > 0 ? FitColumnWidths(wanted, available, m_header->minimumSectionSize()) : wanted;
    m_fitting = true;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (m_header->sectionSize(columns[i]) != shown[i])
            m_header->resizeSection(columns[i], shown[i]);
    }
    m_fitting = false;
}

bool TLangEditorColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    // The tree view gives its header the width of the rows, so a resized
    // header is a resized table (the window or the vertical scroll bar).
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Refit();
    return QObject::eventFilter(watched, event);
}

void TLangEditorColumnFit::SectionResized(int column, int oldSize, int newSize)
{
    // Hiding and showing a column pass through the size 0; whoever hides or
    // shows one refits afterwards.
    if (m_fitting || oldSize == 0 || newSize == 0 || column < 0 || column >= m_wanted.size())
        return;
    if (!m_header->isVisible()) {
        m_wanted[column] = newSize;
        return;
    }
    int last = -1;
    int others = 0;
    for (int position = m_header->count() - 1; position >= 0; --position) {
        const int shown = m_header->logicalIndex(position);
        if (m_header->isSectionHidden(shown))
            continue;
        if (last < 0)
            last = shown;
        else
            others += m_header->sectionSize(shown);
    }
    // In a narrowed table the user sets the widths as they are shown: they
    // become the wanted ones, and the layout then fits the table exactly.
    if (column != last) {
        if (m_narrowed) {
            for (int position = 0; position < m_header->count(); ++position) {
                const int shown = m_header->logicalIndex(position);
                if (shown != last && !m_header->isSectionHidden(shown))
                    m_wanted[shown] = m_header->sectionSize(shown);
            }
        } else {
            m_wanted[column] = newSize;
        }
    }
    // The last column always reaches the table's edge.
    const int lastWidth = std::max(m_header->minimumSectionSize(), m_header->width() - others);
    if (m_narrowed && column != last)
        m_wanted[last] = lastWidth;
    m_narrowed = others + lastWidth > m_header->width();
    m_fitting = true;
    m_header->resizeSection(last, lastWidth);
    m_fitting = false;
}
