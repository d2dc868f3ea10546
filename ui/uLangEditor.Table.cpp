// The translation table's item model and view. The rows live in a
// TLangEditorTable; the model only presents them and passes the table's
// changes on to Qt, so 100,000 rows cost no widget or item objects, and the
// uniform row heights let the view scroll them without measuring each row.

#include "uLangEditor.Table.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

// --- Images ---------------------------------------------------------------------

void BRKInitUiResources()
{
    // The static initialiser makes the registration run once, however often icons are loaded.
    static const bool done = [] {
        // The macro declares a function of the global namespace, so this function has to stay
        // outside any namespace.
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Registers the resources before it touches a ":/images" path, so callers need no set-up of their
// own. The @2x file serves as the 32-pixel picture for high-density screens.
QIcon LoadIcon(const QString &name)
{
    BRKInitUiResources();
    QIcon icon;
    // The same pictures for selected rows: the style would otherwise tint
    // the glyph with the highlight colour, and the focused row's error red
    // or warning yellow would no longer tell its state.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
        icon.addFile(QStringLiteral(":/images/%1.png").arg(name), QSize(16, 16), mode);
        icon.addFile(QStringLiteral(":/images/%1@2x.png").arg(name), QSize(32, 32), mode);
    }
    return icon;
}

} // namespace

// The order is a contract: a row's ImageIndex indexes this list, 0 for the error and 1 for the
// warning, and ValidationBannerIcon takes entry 1. The list is built at the first call rather than
// at program start, because pixmaps need the application object.
const QList<QIcon> &ValidationImages()
{
    static const QList<QIcon> images = {LoadIcon(QStringLiteral("ValidationError")),
                                        LoadIcon(QStringLiteral("ValidationWarning"))};
    return images;
}

QIcon CheckWarningImage()
{
    // Draws a triangle with an exclamation mark once and keeps it, as data() asks for it on each
    // paint of a row with findings.
    static const QIcon icon = [] {
        QIcon result;
        for (const int size : {16, 32}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // The coordinates are given on a grid of 16 units and scaled: at size 32 the factor is
            // 2, so the apex (8, 1.5) lands at (16, 3).
            const qreal s = size / 16.0;
            const QPointF corners[] = {{8 * s, 1.5 * s}, {15 * s, 14.5 * s}, {1 * s, 14.5 * s}};
            painter.setPen(QPen(QColor(0xB3, 0x5C, 0x00), s));
            painter.setBrush(QColor(0xFF, 0x9A, 0x1F));
            painter.drawPolygon(corners, 3);
            painter.setPen(QPen(Qt::black, 1.8 * s, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(8 * s, 5.5 * s), QPointF(8 * s, 9.5 * s));
            // With the round cap, a single point comes out as a dot as wide as the pen, 1.8 units.
            painter.drawPoint(QPointF(8 * s, 12 * s));
            // The painter must let go of the pixmap before the icon takes its copies.
            painter.end();
            // The same picture selected, as the validation glyphs keep theirs.
            result.addPixmap(pixmap, QIcon::Normal);
            result.addPixmap(pixmap, QIcon::Selected);
        }
        return result;
    }();
    return icon;
}

QIcon ValidationBannerIcon(bool success)
{
    return success ? LoadIcon(QStringLiteral("ValidationSuccess")) : ValidationImages().at(1);
}

namespace {

const QIcon &BlankImage()
{
    static const QIcon blank = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        return QIcon(pixmap);
    }();
    return blank;
}

} // namespace

QIcon CancelSearchImage()
{
    return LoadIcon(QStringLiteral("CancelSearch"));
}

// Turns real line breaks into the two characters backslash and n, so that a value stays on one
// line. CR LF counts as one break, and a lone CR, a lone LF and U+2028 as one each; escape
// sequences already in the text pass through unchanged.
QString LineBreaksToEscapes(const QString &text)
{
    QString result;
    // A first size, not a limit: a lone break grows from one character to two.
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            result += u"\\n";
        } else if (c == u'\n' || c == QChar(0x2028)) {
            result += u"\\n";
        } else {
            result += c;
        }
    }
    return result;
}

// --- Model ----------------------------------------------------------------------

TLangEditorTableModel::TLangEditorTableModel(TLangEditorTable &table, QObject *parent)
    : QAbstractItemModel(parent), m_table(table)
{
    // The model holds the table by reference and registers as its observer, so the table must
    // outlive the model; the destructor still calls into it to detach.
    m_table.SetObserver(this);
}

TLangEditorTableModel::~TLangEditorTableModel()
{
    m_table.SetObserver(nullptr);
}

void TLangEditorTableModel::SetDarkScheme(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    if (m_table.GroupCount() == 0)
        return;
    // Only the backgrounds change; one signal per group keeps it cheap.
    for (qsizetype g = 0; g < m_table.GroupCount(); ++g) {
        // A dataChanged range has to lie under one parent, so the rows of different groups cannot
        // share a signal.
        const QModelIndex parentIndex = index(int(g), 0);
        const int rows = rowCount(parentIndex);
        if (rows > 0)
            emit dataChanged(index(0, 0, parentIndex), index(rows - 1, 2, parentIndex), {Qt::BackgroundRole});
    }
}

// A valid row gets an invalid QColor, which data() turns into an empty variant, so the view keeps
// its normal background. A state that is neither valid nor a warning counts as an error.
QColor TLangEditorTableModel::RowColor(int state, bool dark)
{
    if (state == vsValid)
        return {};
    if (TLangEditorTableHelper::IsWarning(state))
        return dark ? QColor(0x33, 0x33, 0x00) : QColor(0xFF, 0xFF, 0xEA);
    return dark ? QColor(0x33, 0x00, 0x00) : QColor(0xFF, 0xEA, 0xEA);
}

QColor TLangEditorTableModel::CheckWarningColor(bool dark)
{
    return dark ? QColor(0x33, 0x1A, 0x00) : QColor(0xFF, 0xF0, 0xE0);
}

// Checks apply to valid rows alone: a row with a validation error or warning shows that state and
// gives no findings. The static empty list lets both cases return a reference.
const std::vector<TLangEditorCheckFinding> &
TLangEditorTableModel::CheckFindings(const TLangEditorTableRow &row) const
{
    static const std::vector<TLangEditorCheckFinding> none;
    if (!m_checks || row.State != vsValid)
        return none;
    return m_checks->Findings(row.Section, row.Key, row.TranslatedValue, row.DefaultValue, row.State);
}

// One line per finding, the message followed by its id in square brackets.
QString TLangEditorTableModel::CheckHint(const std::vector<TLangEditorCheckFinding> &findings)
{
    QStringList lines;
    for (const TLangEditorCheckFinding &finding : findings)
        lines.append(finding.Message + QStringLiteral(" [") + finding.Id + u']');
    return lines.join(u'\n');
}

// The rule the whole index scheme rests on: a group's index carries a null internal pointer, a
// value row's index carries the address of its group. Indexes of value rows therefore hold only
// while their group stays at that address.
bool TLangEditorTableModel::IsGroup(const QModelIndex &index) const
{
    return index.isValid() && index.internalPointer() == nullptr;
}

TLangEditorRowPos TLangEditorTableModel::PosFromIndex(const QModelIndex &index) const
{
    // The model test comes before the pointer is used, since an index of another model could carry
    // a pointer to something else. Groups and invalid indexes give the default position.
    if (!index.isValid() || index.model() != this || !index.internalPointer())
        return {};
    // The group number is read from the group itself, while the row number comes from the index.
    const auto *group = static_cast<const TLangEditorTableGroup *>(index.internalPointer());
    return {group->Index, index.row()};
}

QModelIndex TLangEditorTableModel::IndexFromPos(TLangEditorRowPos pos, int column) const
{
    if (!m_table.IsValidPos(pos))
        return {};
    // The const_cast serves to store the address in the index; it is read back as a pointer to
    // const.
    return createIndex(int(pos.Row), column, const_cast<TLangEditorTableGroup *>(&m_table.Group(pos.Group)));
}

QModelIndex TLangEditorTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= 3)
        return {};
    if (!parent.isValid())
        return row < m_table.GroupCount() ? createIndex(row, column, nullptr) : QModelIndex();
    // Value rows have no children, so a parent that is not a group gives an invalid index.
    if (!IsGroup(parent) || parent.row() >= m_table.GroupCount())
        return {};
    const TLangEditorTableGroup &group = m_table.Group(parent.row());
    if (row >= qsizetype(group.Rows.size()))
        return {};
    // Row 2, column 1 under group 0 is the default value of that group's third row.
    return createIndex(row, column, const_cast<TLangEditorTableGroup *>(&group));
}

QModelIndex TLangEditorTableModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !child.internalPointer())
        return {};
    const auto *group = static_cast<const TLangEditorTableGroup *>(child.internalPointer());
    // Parents are in column 0 by Qt's convention, which matches rowCount giving children to that
    // column alone.
    return createIndex(int(group->Index), 0, nullptr);
}

int TLangEditorTableModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_table.GroupCount());
    if (IsGroup(parent) && parent.column() == 0 && parent.row() < m_table.GroupCount())
        return int(m_table.Group(parent.row()).Rows.size());
    return 0;
}

int TLangEditorTableModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant TLangEditorTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (IsGroup(index)) {
        // The caption belongs to column 0; the delegate spreads it over the other columns when it
        // paints.
        if (index.row() >= m_table.GroupCount() || index.column() != 0)
            return {};
        if (role == Qt::DisplayRole)
            return m_table.Group(index.row()).Name;
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    const TLangEditorRowPos pos = PosFromIndex(index);
    if (!m_table.IsValidPos(pos))
        return {};
    const TLangEditorTableRow &row = m_table.Row(pos);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.Value(index.column());
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        // An ImageIndex outside the list means the row has no validation glyph; then the check
        // findings decide between the orange triangle and the blank picture.
        if (row.ImageIndex >= 0 && row.ImageIndex < ValidationImages().size())
            return ValidationImages().at(row.ImageIndex);
        if (!CheckFindings(row).empty())
            return CheckWarningImage();
        // A valid row keeps the glyph's place, so that all keys line up.
        return BlankImage();
    case Qt::ToolTipRole: {
        // The developer's note to translators; as rich text so that a long
        // note wraps and a note quoting markup shows it as written.
        QString tip;
        if (ToReview(row))
            tip =
                QStringLiteral("<p>%1</p>")
                    .arg(tr("To review: taken from a fuzzy match of the translation memory").toHtmlEscaped());
        if (!row.Note.isEmpty())
            tip += QStringLiteral("<p>%1</p>").arg(row.Note.toHtmlEscaped());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::FontRole: {
        // Italics mark the translated value of a row still to be reviewed; the key and the default
        // value stay upright.
        if (index.column() != 2 || !ToReview(row))
            return {};
        QFont font;
        font.setItalic(true);
        return font;
    }
    case Qt::BackgroundRole: {
        // Follows the same precedence as the glyph: findings colour a valid row, otherwise the
        // validation state does.
        const QColor color = row.State == vsValid && !CheckFindings(row).empty()
                                 ? CheckWarningColor(m_dark)
                                 : RowColor(row.State, m_dark);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return {};
    }
}

// Does not store the value: it emits EditApplied and leaves the change to whoever is connected.
// The view learns of a changed row through RowChanged, so true means the edit was passed on.
bool TLangEditorTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != 2)
        return false;
    const TLangEditorRowPos pos = PosFromIndex(index);
    if (!m_table.IsValidPos(pos))
        return false;
    emit EditApplied(pos, value.toString());
    return true;
}

Qt::ItemFlags TLangEditorTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (IsGroup(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The default value is editable in Qt's sense so that an editor can open for copying; the
    // editor is read-only and setData refuses the column.
    if (index.column() == 1 || index.column() == 2)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TLangEditorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("Key");
    case 1:
        return tr("Default Value");
    case 2:
        return tr("Translated Value");
    default:
        return {};
    }
}

// The table's notices come in pairs around a change, and Qt requires the begin call while the old
// rows are still in place and the end call once they are gone.
void TLangEditorTableModel::TableAboutToBeReset()
{
    beginResetModel();
}

void TLangEditorTableModel::TableReset()
{
    endResetModel();
}

void TLangEditorTableModel::RowsAboutToBeRemoved(qsizetype group, qsizetype first, qsizetype last)
{
    // The first and last rows are both included, in the table's notice as in Qt's call.
    beginRemoveRows(index(int(group), 0), int(first), int(last));
}

void TLangEditorTableModel::RowsRemoved()
{
    endRemoveRows();
}

void TLangEditorTableModel::GroupsAboutToBeRemoved(qsizetype first, qsizetype last)
{
    // Groups are the top level, so their parent is the invalid index.
    beginRemoveRows({}, int(first), int(last));
}

void TLangEditorTableModel::GroupsRemoved()
{
    endRemoveRows();
}

void TLangEditorTableModel::RowChanged(TLangEditorRowPos pos)
{
    emit dataChanged(IndexFromPos(pos, 0), IndexFromPos(pos, 2));
}

// --- Editors --------------------------------------------------------------------

QValidator::State TLineBreakValidator::validate(QString &input, int &pos) const
{
    // Returns Acceptable in every case: the validator serves to rewrite the input, not to reject
    // it. Text without breaks leaves here untouched, cursor included.
    if (!input.contains(u'\r') && !input.contains(u'\n') && !input.contains(QChar(0x2028)))
        return Acceptable;
    // Keep the cursor behind the same characters it was behind.
    const QString before = LineBreaksToEscapes(input.left(pos));
    // The part before the cursor had to be converted first, as input is overwritten here. With a
    // break after "a" and the cursor behind it at 2, that part becomes three characters and the
    // cursor moves to 3.
    input = LineBreaksToEscapes(input);
    pos = int(before.size());
    return Acceptable;
}

QWidget *TLangEditorItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    // Keys have no editor.
    if (index.column() != 1 && index.column() != 2)
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Pasted line breaks become visible escape sequences. The editor is the validator's parent and
    // deletes it.
    editor->setValidator(new TLineBreakValidator(editor));
    // The default value can be selected and copied, not changed.
    if (index.column() == 1)
        editor->setReadOnly(true);
    return editor;
}

// Builds the style option for a group caption as if one cell spanned the row: content from column
// 0, rectangle from all visible columns. Without a tree view it keeps the cell's own rectangle.
QStyleOptionViewItem TLangEditorItemDelegate::HeaderOption(const QStyleOptionViewItem &cell,
                                                           const QModelIndex &index) const
{
    QStyleOptionViewItem header = cell;
    const QModelIndex caption = index.siblingAtColumn(0);
    initStyleOption(&header, caption);
    // The style then draws the background as one complete item, not as the first or middle piece
    // of a row.
    header.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    // From where column 0 shows its text (past the indentation of the tree)
    // to the end of the last column: the place of one cell spanning them all.
    const auto *view = qobject_cast<const QTreeView *>(cell.widget);
    if (!view)
        return header;
    const QHeaderView *columns = view->header();
    int left = cell.rect.left();
    int right = cell.rect.right();
    for (int section = 0; section < columns->count(); ++section) {
        if (columns->isSectionHidden(section))
            continue;
        const int start = columns->sectionViewportPosition(section);
        left = std::min(left, start);
        // A QRect's right edge is inclusive, hence the minus 1: unscrolled columns of 200, 350 and
        // 350 pixels end at 899.
        right = std::max(right, start + columns->sectionSize(section) - 1);
    }
    // The loop has widened the rectangle to the start of column 0, which includes the tree's
    // indentation, so the indentation is taken off once here, on the right side for right-to-left
    // layouts.
    const int indent = view->rootIsDecorated() ? view->indentation() : 0;
    if (header.direction == Qt::RightToLeft)
        right -= indent;
    else
        left += indent;
    header.rect = QRect(QPoint(left, cell.rect.top()), QPoint(right, cell.rect.bottom()));
    return header;
}

void TLangEditorItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TLangEditorTableModel *>(index.model());
    if (!model || !model->IsGroup(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A group header is one caption across the whole row. Each of its cells
    // draws the part of that caption that falls into the cell, so the row
    // looks as one spanning cell would, while the view lays out every row
    // alike and need not ask which rows span.
    const QStyleOptionViewItem header = HeaderOption(option, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    painter->save();
    // Intersecting keeps the clip the view has already set. Without this clip each cell would draw
    // the full caption over its neighbours.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    style->drawControl(QStyle::CE_ItemViewItem, &header, painter, widget);
    painter->restore();
}

void TLangEditorItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    // Closing the read-only default value editor must not write anything.
    if (index.column() != 2)
        return;
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (lineEdit)
        model->setData(index, LineBreaksToEscapes(lineEdit->text()), Qt::EditRole);
}

// --- View -----------------------------------------------------------------------

TLangEditorTreeView::TLangEditorTreeView(QWidget *parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setItemDelegate(new TLangEditorItemDelegate(this));
    // Move events are needed without a pressed button, because mouseMoveEvent hides a tool tip
    // that no longer fits the place under the mouse.
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Files are dropped on the table as a whole, so there is no place between rows to point at.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    // Makes the item view send Tab and Shift+Tab to moveCursor, which picks the next translated
    // value.
    setTabKeyNavigation(true);
}

void TLangEditorTreeView::setModel(QAbstractItemModel *model)
{
    // The base call comes first because it installs the new selection model that is connected to
    // below.
    QTreeView::setModel(model);
    m_model = qobject_cast<TLangEditorTableModel *>(model);
    if (!model)
        return;
    header()->resizeSection(0, 200);
    header()->resizeSection(1, 350);
    header()->resizeSection(2, 350);
    // Connected after the base class made its own connections, so the view has already reset
    // itself, dropping its expanded state, when AfterReset expands the groups again.
    connect(model, &QAbstractItemModel::modelReset, this, &TLangEditorTreeView::AfterReset);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { emit FocusedRowChanged(); });
    // The model may already hold groups, for which no reset signal will come.
    AfterReset();
}

void TLangEditorTreeView::AfterReset()
{
    if (!m_model)
        return;
    const int groups = m_model->rowCount();
    // Groups expanded while a layout is pending are only noted, and the one
    // layout that follows places every row in one pass. expandToDepth would
    // lay the rows out group by group, moving all later items each time:
    // quadratic in the number of groups.
    scheduleDelayedItemsLayout();
    for (int g = 0; g < groups; ++g)
        expand(m_model->index(g, 0));
    // A reset closes the open editor, so its index is forgotten as well.
    m_editIndex = QPersistentModelIndex();
}

// Where an action should start from: the current row, the first row of a current group header, or
// the table's first row when nothing is current. HasCurrentRow tells whether a value row is really
// selected.
TLangEditorRowPos TLangEditorTreeView::FocusedPos() const
{
    if (!m_model)
        return {};
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        if (m_model->IsGroup(current))
            return m_model->Table().IsValidPos({current.row(), 0}) ? TLangEditorRowPos{current.row(), 0}
                                                                   : TLangEditorRowPos{};
        return m_model->PosFromIndex(current);
    }
    return m_model->Table().First();
}

// False on a group header, whose index yields the default position.
bool TLangEditorTreeView::HasCurrentRow() const
{
    return m_model && m_model->Table().IsValidPos(m_model->PosFromIndex(currentIndex()));
}

void TLangEditorTreeView::FocusRow(TLangEditorRowPos pos)
{
    if (!m_model)
        return;
    const QModelIndex target = m_model->IndexFromPos(pos, 0);
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target);
}

bool TLangEditorTreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Editors only on the default value (to copy from) and the translation.
    if (index.isValid() && (index.column() < 1 || index.column() > 2 || !m_model || m_model->IsGroup(index)))
        return false;
    const bool opened = QTreeView::edit(index, trigger, event);
    // Noted only on success; Editor, EditedPos and EditedColumn all depend on this index.
    if (opened && index.isValid())
        m_editIndex = index;
    return opened;
}

void TLangEditorTreeView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten first: Tab in an editor closes it and opens the next one
    // inside the base class's closeEditor.
    if (editor == Editor())
        m_editIndex = QPersistentModelIndex();
    QTreeView::closeEditor(editor, hint);
}

QModelIndex TLangEditorTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action != MoveNext && action != MovePrevious) || !m_model)
        return QTreeView::moveCursor(action, modifiers);
    // Tab and Shift+Tab go from translated value to translated value; a
    // group header has none and is passed over. Past the last one the focus
    // leaves the table as Tab does elsewhere.
    const TLangEditorTable &table = m_model->Table();
    const bool forward = action == MoveNext;
    const QModelIndex current = currentIndex();
    TLangEditorRowPos pos;
    if (!current.isValid()) {
        pos = forward ? table.First() : table.Last();
    } else if (m_model->IsGroup(current)) {
        // From a header, Tab enters the group's first row and Shift+Tab goes to the row before it,
        // the end of the preceding group.
        const TLangEditorRowPos first{current.row(), 0};
        pos = forward ? first : table.Prior(first);
    } else {
        const TLangEditorRowPos at = m_model->PosFromIndex(current);
        pos = forward ? table.Next(at) : table.Prior(at);
    }
    // The rows of a collapsed group are not on the screen.
    while (table.IsValidPos(pos) && !isExpanded(m_model->index(int(pos.Group), 0))) {
        // Leaves a collapsed group in one step. With group 1 collapsed, Tab from the last row of
        // group 0 first gives row 0 of group 1, then row 0 of group 2; backwards, Prior of the
        // group's first row leads out of it.
        const TLangEditorRowPos groupStart{pos.Group, 0};
        pos = forward ? (table.IsValidPos({pos.Group + 1, 0}) ? TLangEditorRowPos{pos.Group + 1, 0}
                                                              : TLangEditorRowPos{})
                      : table.Prior(groupStart);
    }
    // A position past either end gives an invalid index, which tells the base class there is no
    // further cell.
    return m_model->IndexFromPos(pos, 2);
}

QWidget *TLangEditorTreeView::Editor() const
{
    // The index is persistent, so it follows its row when rows above are removed and turns invalid
    // when the row itself goes.
    return m_editIndex.isValid() ? indexWidget(m_editIndex) : nullptr;
}

bool TLangEditorTreeView::IsEditing() const
{
    return Editor() != nullptr;
}

TLangEditorRowPos TLangEditorTreeView::EditedPos() const
{
    return IsEditing() && m_model ? m_model->PosFromIndex(m_editIndex) : TLangEditorRowPos{};
}

int TLangEditorTreeView::EditedColumn() const
{
    return IsEditing() ? m_editIndex.column() : -1;
}

// Commits before closing: closing with NoHint does not save, and commitData needs the editor still
// registered with the view. Nothing happens when no editor is open.
void TLangEditorTreeView::ApplyEditor()
{
    QWidget *editor = Editor();
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TLangEditorTreeView::OpenEditor(TLangEditorRowPos pos, int column)
{
    if (!m_model)
        return false;
    const QModelIndex target = m_model->IndexFromPos(pos, column);
    if (!target.isValid())
        return false;
    setCurrentIndex(target);
    scrollTo(target);
    // AllEditTriggers forces the editor open although the view's own trigger is the double click.
    return edit(target, AllEditTriggers, nullptr);
}

void TLangEditorTreeView::SetEditorText(const QString &text)
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(Editor()))
        lineEdit->setText(text);
}

// The glyph's place in viewport coordinates, or an empty rectangle. Valid rows have one too, since
// their blank picture counts as a decoration.
QRect TLangEditorTreeView::GlyphRect(TLangEditorRowPos pos) const
{
    if (!m_model)
        return {};
    const QModelIndex cell = m_model->IndexFromPos(pos, 0);
    if (!cell.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(cell);
    // The delegate lays the cell out exactly as it paints it.
    if (auto *delegate = dynamic_cast<TLangEditorItemDelegate *>(itemDelegateForIndex(cell)))
        delegate->InitOption(&option, cell);
    if (!(option.features & QStyleOptionViewItem::HasDecoration))
        return {};
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

// Off the glyph the hint is the row's tool tip, with the review remark and the note; on the glyph
// it explains the findings or the validation state. Group headers and empty space give no hint.
QString TLangEditorTreeView::HintAt(const QPoint &viewportPos) const
{
    if (!m_model)
        return {};
    const QModelIndex index = indexAt(viewportPos);
    const TLangEditorRowPos pos = m_model->PosFromIndex(index);
    if (!m_model->Table().IsValidPos(pos))
        return {};
    if (!GlyphRect(pos).contains(viewportPos))
        return index.data(Qt::ToolTipRole).toString();
    const TLangEditorTableRow &row = m_model->Table().Row(pos);
    if (const auto &findings = m_model->CheckFindings(row); !findings.empty())
        return TLangEditorTableModel::CheckHint(findings);
    // An Android value says which argument or tag differs.
    return TLangEditorChecks::ExplainState(row.State, row.TranslatedValue, row.DefaultValue,
                                           row.AndroidResource);
}

void TLangEditorTreeView::mouseMoveEvent(QMouseEvent *event)
{
    const QString hint = HintAt(event->position().toPoint());
    // Moving from the glyph to the text of the same row changes the hint, so the old tip goes at
    // once and the next tool tip event brings the new one.
    if (hint != m_hint) {
        QToolTip::hideText();
        m_hint = hint;
    }
    QTreeView::mouseMoveEvent(event);
}

bool TLangEditorTreeView::viewportEvent(QEvent *event)
{
    // Handled here rather than by the base class, which would show the ToolTipRole text over the
    // glyph as well.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        m_hint = HintAt(help->pos());
        if (m_hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), m_hint, viewport());
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void TLangEditorTreeView::keyPressEvent(QKeyEvent *event)
{
    // F2 and F5 count without modifiers; combinations such as Shift+F5 go on to the base class.
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F2) {
            emit EditRequested();
            return;
        }
        if (event->key() == Qt::Key_F5) {
            emit RefreshRequested();
            return;
        }
    }
    // Tab stays among the translations; Ctrl+Tab leaves the table, as it
    // leaves other widgets that use Tab themselves.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Ctrl+Tab moves forward; Ctrl+Shift+Tab moves back, whether it arrives as Backtab or as Tab
    // with Shift held.
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // Past the item view's own focusNextPrevChild, which moves among the
        // cells: the widget chain's moves the focus to the next widget.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QAbstractScrollArea::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                                !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QTreeView::keyPressEvent(event);
}

// The local files among the dropped URLs, in their order. Web addresses are skipped, so a mixed
// drop still counts for its files; null or data without URLs gives an empty list.
QStringList BRKDroppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// An entering drag is judged as a moving one: local files or nothing.
void TLangEditorTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TLangEditorTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class is not called, so whether a drop is welcome depends on the files alone and
    // not on the model or the row under the mouse.
    if (!BRKDroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLangEditorTreeView::dropEvent(QDropEvent *event)
{
    const QStringList files = BRKDroppedFiles(event->mimeData());
    // Tested again on the drop itself, so FilesDropped is not emitted with an empty list.
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(files);
}
