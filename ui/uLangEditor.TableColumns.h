#pragma once
// The column widths of the translation table within the table's width.
//
// Each column has a wanted width: the designed one (Key 200, Default Value
// 350, Translated Value 350), the one the settings file remembers, or the one
// the user dragged it to. What the table shows follows from the wanted widths
// and the room there is:
// - Wider than the wanted widths together: every column gets its wanted
//   width and the last shown column takes the rest, so the rows reach the
//   table's right edge and no room is left blank.
// - Narrower: the widest columns give way first, down to one common limit
//   (never below the header's minimum), so that all of them, the translated
//   values included, stay on the screen without scrolling sideways, and the
//   key column keeps its width as long as the value columns are wider.
// Dragging a column's edge sets its wanted width and the last shown column
// gives or takes the difference; in a narrowed table the widths shown then
// all become the wanted ones. The last shown column always reaches the edge.
// The wanted widths, not the narrowed ones, are what the settings file keeps,
// so a start in a small window does not shrink the layout for good.

#include <QList>
#include <QObject>

class QHeaderView;

// The widths to show for the wanted widths of the shown columns (in display
// order) in `available` pixels, each at least `minimum`.
QList<int> FitColumnWidths(const QList<int> &wanted, int available, int minimum);

class TLangEditorColumnFit : public QObject {
    Q_OBJECT
public:
    // Takes the header's present section sizes as the wanted widths and
    // keeps its sections fitted from then on.
    explicit TLangEditorColumnFit(QHeaderView *header);

    int WantedWidth(int column) const;
    // Sets a wanted width (for a hidden column too) without refitting.
    void SetWantedWidth(int column, int width);
    // Shows the sections as the rules above give them for the header's width.
    void Refit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SectionResized(int column, int oldSize, int newSize);

    QHeaderView *m_header;
    QList<int> m_wanted;
    bool m_narrowed = false; // the wanted widths did not fit at the last fit
    bool m_fitting = false;
};
