#pragma once
// The translation table lvEditor: a Qt item model over the widget-free rows of
// TLangEditorTable (model/uLangEditorCore.h) and the tree view that shows them
// as a flat list grouped by section.
//
// Behaviour callers rely on:
// - Top-level items are the groups (one per section, captioned with its name,
//   bold, drawn by the delegate across all columns); their children are the
//   rows. Columns 0..2
//   show the key, the default value and the translated value.
// - The model never writes a document: an applied edit of column 2 is
//   reported by EditApplied and the window stores it (SetTranslatedValue).
// - Rows of state 1, 2, 4, 5 get the error background, state 3 the warning
//   background, light or dark by SetDarkScheme; valid rows and selected rows
//   keep the view's own colours. Column 0 shows glyph ImageIndex of
//   ValidationImages(). A valid row a quality check warns of gets the check's
//   glyph and background, and the checks' messages as the glyph's hint.
// - The view opens editors only on columns 1 (read-only) and 2 of a row; an
//   editor never lets a raw line break into the text: pasted or typed CR LF,
//   CR, LF and U+2028 become the two characters backslash and n.
// - Tab and Shift+Tab move to the next and previous row's translated value,
//   passing over group headers; in an open editor they apply it and open the
//   editor of that next translated value. Past the last (first) translated
//   value, and with Ctrl+Tab (Ctrl+Shift+Tab), the focus leaves the table.
// - After every reset of the model the view expands the groups (one level,
//   never expandAll, which would record every row as a persistent index).

#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QValidator>

#include <functional>

// Registers the window images and ":/DEFAULTICONS" (ui/resources.qrc); safe
// to call any number of times. The form calls it when it is created.
class QMimeData;

void BRKInitUiResources();

// The local files of a drag or drop; empty when it carries none.
QStringList BRKDroppedFiles(const QMimeData *mime);

// The validation glyphs: 0 the error glyph, 1 the warning glyph (16 x 16 with
// 32 x 32 variants for high-density screens).
const QList<QIcon> &ValidationImages();
// The glyph of a valid row that a quality check warns of: an orange triangle
// with an exclamation mark, unlike both validation glyphs.
QIcon CheckWarningImage();
// Banner icons: true the success icon, false the warning icon.
QIcon ValidationBannerIcon(bool success);
// The glyph of btnCancelSearch (image 0 of ilImages).
QIcon CancelSearchImage();

// Replaces every CR LF, CR, LF and U+2028 by backslash n; what the editors and
// the edit box do with line breaks before a text becomes a value.
QString LineBreaksToEscapes(const QString &text);

class TLangEditorTableModel : public QAbstractItemModel, public ILangEditorTableObserver {
    Q_OBJECT
public:
    explicit TLangEditorTableModel(TLangEditorTable &table, QObject *parent = nullptr);
    ~TLangEditorTableModel() override;

    TLangEditorTable &Table() { return m_table; }
    void SetDarkScheme(bool dark);
    bool DarkScheme() const { return m_dark; }

    // Row position of an index (the group's first row for a group item is
    // not given here: an invalid position for groups and invalid indexes).
    TLangEditorRowPos PosFromIndex(const QModelIndex &index) const;
    QModelIndex IndexFromPos(TLangEditorRowPos pos, int column = 0) const;
    bool IsGroup(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Background of a row of the given state: none (invalid colour) for state 0.
    static QColor RowColor(int state, bool dark);
    // Background of a valid row a quality check warns of (light orange, dark
    // brown).
    static QColor CheckWarningColor(bool dark);

    // The quality checks whose warnings valid rows show with CheckWarningImage,
    // CheckWarningColor and their messages as the glyph's hint; none without.
    void SetEntryChecks(TLangEditorEntryChecks *checks) { m_checks = checks; }
    // The findings of a row; none for a row in another state than valid or
    // without checks.
    const std::vector<TLangEditorCheckFinding> &CheckFindings(const TLangEditorTableRow &row) const;
    // "message [id]" per finding, one a line.
    static QString CheckHint(const std::vector<TLangEditorCheckFinding> &findings);

    // Rows whose translated value waits for the translator's review (a fuzzy
    // match taken from the memory): the value in italics, "To review" first
    // in the row's hint. The window tells which rows.
    void SetReviewMarks(std::function<bool(const TLangEditorTableRow &)> toReview)
    {
        m_toReview = std::move(toReview);
    }
    bool ToReview(const TLangEditorTableRow &row) const { return m_toReview && m_toReview(row); }

signals:
    void EditApplied(TLangEditorRowPos pos, const QString &text);

private:
    void TableAboutToBeReset() override;
    void TableReset() override;
    void RowsAboutToBeRemoved(qsizetype group, qsizetype first, qsizetype last) override;
    void RowsRemoved() override;
    void GroupsAboutToBeRemoved(qsizetype first, qsizetype last) override;
    void GroupsRemoved() override;
    void RowChanged(TLangEditorRowPos pos) override;

    TLangEditorTable &m_table;
    bool m_dark = false;
    TLangEditorEntryChecks *m_checks = nullptr;
    std::function<bool(const TLangEditorTableRow &)> m_toReview;
};

// Turns line breaks into backslash n as they enter a line editor.
class TLineBreakValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

class TLangEditorItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A group header's cells draw the group's caption across the whole row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The caption of a group header as a cell of it draws it: the group's
    // name and font over the row from column 0's text to the last column.
    QStyleOptionViewItem HeaderOption(const QStyleOptionViewItem &cell, const QModelIndex &index) const;
    // The option as the delegate paints the cell with it (for hit tests).
    void InitOption(QStyleOptionViewItem *option, const QModelIndex &index) const
    {
        initStyleOption(option, index);
    }
};

class TLangEditorTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TLangEditorTreeView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    TLangEditorTableModel *TableModel() const { return m_model; }

    // The focused row: the current row; the first row of a current group;
    // the first row of the table when nothing is current.
    TLangEditorRowPos FocusedPos() const;
    // A row (not a group header) is current.
    bool HasCurrentRow() const;
    void FocusRow(TLangEditorRowPos pos);

    bool IsEditing() const;
    TLangEditorRowPos EditedPos() const;
    int EditedColumn() const;
    // Applies (commits and closes) the open editor.
    void ApplyEditor();
    bool OpenEditor(TLangEditorRowPos pos, int column);
    void SetEditorText(const QString &text);
    QWidget *Editor() const;

    // The hint for a point of the viewport: ErrorText of the row's state when
    // the point is on the row's glyph, otherwise the cell's tool tip (the
    // developer's note on the entry), empty without one.
    QString HintAt(const QPoint &viewportPos) const;
    QString CurrentHint() const { return m_hint; }
    // Where the glyph of a row is drawn, in viewport coordinates.
    QRect GlyphRect(TLangEditorRowPos pos) const;

signals:
    void FocusedRowChanged();
    void FilesDropped(const QStringList &fileNames);
    void EditRequested();
    void RefreshRequested();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void AfterReset();

    TLangEditorTableModel *m_model = nullptr;
    QPersistentModelIndex m_editIndex;
    QString m_hint;
};
