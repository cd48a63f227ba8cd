/*
 * Shows a data model as a grid through two stacked models: the filter model filters and sorts the
 * data rows, and the rows model groups what is left for the tree to show. A column has the same
 * number in all of them, while a row number must be mapped from model to model before it leaves
 * the view. Edits, header picks and menus write to the models, and the models' signals then bring
 * spans, open groups and the footer up to date. Header, delegate and strips keep no state of their
 * own; they read the view's per-column settings each time they paint.
 */
#include "foundation/grid_view.h"

#include "core/action.h"
#include "core/prompts.h"
#include "foundation/grid_filter_dialog.h"
#include "foundation/korean_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace gw {

namespace {

QString menuText(const char *english, int occurrence = 0)
{
    return ComponentText(TextGroup::GridMenu, english, occurrence);
}

// The items at the head of a header filter drop-down.
enum Pick { PickAll, PickCustom, PickBlanks, PickNonBlanks, PickValue };
// Shared by the drawing and the hit test of the header button; with two different widths a press
// could miss the drawn button.
constexpr int kFilterButtonWidth = 14;

} // namespace

// --- header with filter buttons --------------------------------------------------

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(GridTableView *view)
        : QHeaderView(Qt::Horizontal), m_view(view)
    {
        // A header view made by hand does not report clicks by default, and the view sorts on
        // sectionClicked.
        setSectionsClickable(true);
        setDefaultAlignment(Qt::AlignCenter);
        // Turns a right click into customContextMenuRequested, which the view answers with the
        // header menu.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

    // Needs both the view-wide switch and the column's own. Painting and mouse presses ask here,
    // so a button that is not drawn does not react either.
    bool hasButton(int section) const
    {
        return m_view->columnFiltering() && m_view->columnFilterable(section);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        // The base goes first so that the button lies over the caption, not under it.
        QHeaderView::paintSection(painter, rect, section);
        if (!hasButton(section))
            return;
        // The filter button, always shown; its arrow blue while the column
        // filters.
        const QRect button(rect.right() - kFilterButtonWidth, rect.top() + 2, kFilterButtonWidth - 2,
                           rect.height() - 4);
        painter->save();
        // The base leaves the clip on the caption's area.
        painter->setClipRect(rect);
        painter->setPen(palette().color(QPalette::Mid));
        painter->setBrush(palette().button());
        // One pixel less each way, because an outline drawn with a pen reaches one pixel beyond
        // the rectangle's width and height.
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        // Only the header's value filter counts here; a text in the filter row leaves the arrow in
        // its plain colour.
        const bool filtering =
            m_view->filterModel()->valueFilter(section).mode != GridFilterModel::ValueFilter::Off;
        painter->setPen(Qt::NoPen);
        painter->setBrush(filtering ? QColor(Qt::blue) : palette().color(QPalette::ButtonText));
        const QPoint c = button.center();
        painter->drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1),
                                       QPoint(c.x(), c.y() + 2)}));
        painter->restore();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Gives -1 for a press beyond the last section, which then goes to the base.
        const int section = logicalIndexAt(event->position().toPoint());
        if (section >= 0 && hasButton(section)) {
            // The right edge in viewport coordinates, so scrolling is already taken into account.
            // A section shown at 100 with a width of 80 ends at 180, and presses from x = 166 on
            // hit the button.
            const int right = sectionViewportPosition(section) + sectionSize(section);
            if (event->position().x() >= right - kFilterButtonWidth) {
                // The base never sees this press, so the release that follows does not count as a
                // section click and the column is not sorted as well.
                m_view->openHeaderFilter(section);
                return;
            }
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    GridTableView *m_view;
};

// --- band captions over the header --------------------------------------------------

class BandStrip : public QWidget {
public:
    BandStrip(GridTableView *view, QHeaderView *header) : m_view(view), m_header(header)
    {
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Turns positions in the header's content into positions in this strip. sectionPosition
        // ignores scrolling, so the header's scroll offset is taken off: with the header at 0 and
        // scrolled by 40, a section at 100 is drawn at 60.
        const int offset = m_header->geometry().left() - m_header->offset();
        for (const GridBand &band : m_view->bands()) {
            // Start values that any visible section replaces. When every column of the band is
            // hidden they stay as they are, left is not below right, and the band is skipped.
            int left = INT_MAX, right = INT_MIN;
            for (int c = band.firstColumn; c < band.firstColumn + band.columnCount; ++c) {
                if (m_header->isSectionHidden(c))
                    continue;
                // The band runs from its leftmost to its rightmost visible section. Visible
                // sections at 0 (50 wide) and 50 (70 wide) give left 0 and right 120; hiding the
                // second shrinks the band to 50.
                left = qMin(left, m_header->sectionPosition(c));
                right = qMax(right, m_header->sectionPosition(c) + m_header->sectionSize(c));
            }
            if (left >= right)
                continue;
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(offset + left, 0, right - left, height());
            option.text = band.caption;
            option.textAlignment = Qt::AlignCenter;
            style()->drawControl(QStyle::CE_Header, &option, &p, this);
        }
    }

private:
    GridTableView *m_view;
    QHeaderView *m_header;
};

// --- footer with column summaries -------------------------------------------------------

class FooterStrip : public QWidget {
public:
    FooterStrip(GridTableView *view, QHeaderView *header) : m_view(view), m_header(header)
    {
        setFixedHeight(fontMetrics().height() + 8);
        setContextMenuPolicy(Qt::DefaultContextMenu);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        // The same mapping as in the band strip, so each summary stays under its column while the
        // header scrolls.
        const int offset = m_header->geometry().left() - m_header->offset();
        for (int c = 0; c < m_header->count(); ++c) {
            if (m_header->isSectionHidden(c))
                continue;
            const QRect cell(offset + m_header->sectionPosition(c) + 2, 2, m_header->sectionSize(c) - 4,
                             height() - 4);
            // Computed anew on every paint, so an update() of this strip is all it takes to show
            // changed values. A column without a summary gives an empty text and gets no box.
            const QString text = m_view->footerText(c);
            if (text.isEmpty())
                continue;
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Only the header's left edge is taken off here, unlike in painting: logicalIndexAt adds
        // the scroll offset itself. A click to the right of the last column gives -1 and shows no
        // menu.
        const int column = m_header->logicalIndexAt(event->pos().x() - m_header->geometry().left());
        if (column < 0)
            return;
        // The menu is a child of the view; without this owner every right click would leave one
        // more menu alive until the view goes.
        std::unique_ptr<QMenu> menu(m_view->createFooterMenu(column));
        menu->exec(event->globalPos());
    }

private:
    GridTableView *m_view;
    QHeaderView *m_header;
};

// --- cells: alignment, image-combo items, buttons ---------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridTableView *view) : QStyledItemDelegate(view), m_view(view) {}

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A group row keeps the text and alignment that the rows model gives it. The column
        // settings below describe data cells and would otherwise treat the group's text as an item
        // value.
        if (m_view->rowsModel()->isGroupRow(index))
            return;
        option->displayAlignment = m_view->cellAlignment(index.column());
        if (m_view->columnKind(index.column()) == ColumnKind::ImageCombo) {
            // Looked up by the shown text without surrounding blanks. A value without an item
            // comes back as its own text with a null icon, so it stays readable.
            const auto item = m_view->imageItem(index.column(), index.data(Qt::DisplayRole).toString().trimmed());
            option->text = item.first;
            if (!item.second.isNull()) {
                option->icon = item.second;
                // The style draws the icon only when this feature is set; the icon alone is not
                // enough.
                option->features |= QStyleOptionViewItem::HasDecoration;
            }
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (m_view->columnKind(index.column()) == ColumnKind::Button && !m_view->rowsModel()->isGroupRow(index)) {
            QStyleOptionButton button;
            button.rect = option.rect.adjusted(1, 1, -1, -1);
            button.text = index.data(Qt::DisplayRole).toString().trimmed();
            // A blank cell labels its button with the column's caption, so that no button is left
            // without a text.
            if (button.text.isEmpty())
                button.text = m_view->columnCaption(index.column());
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // A release on a button column counts as the click and is used up here. Group rows pass
        // this test too, but clickButton drops them because they have no filter row.
        if (event->type() == QEvent::MouseButtonRelease
            && m_view->columnKind(index.column()) == ColumnKind::Button) {
            m_view->clickButton(index);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    GridTableView *m_view;
};

// --- the rows -------------------------------------------------------------------

GridTree::GridTree(GridTableView *view)
    : QTreeView(view), m_view(view)
{
}

// The base makes room above the viewport for the header alone. This widens that margin by the
// filter row and stacks header, filter row and viewport in it. A header of 24 and a filter row of
// 22 give a margin of 46: the header starts 46 above the viewport and the filter row 22 above it.
void GridTree::updateGeometries()
{
    QTreeView::updateGeometries();
    // The constructor sets header and model before it hands over the filter row, so a layout may
    // run while there is none.
    if (!m_filterRow)
        return;
    const int headerHeight = header()->isHidden() ? 0 : header()->sizeHint().height();
    // The row has a fixed height, so its minimum height is the wanted one even before it was ever
    // laid out.
    const int rowHeight = m_filterRow->isHidden() ? 0 : m_filterRow->minimumHeight();
    // Set only on a difference, because new margins resize the viewport and a resize leads back
    // here.
    if (viewportMargins().top() != headerHeight + rowHeight)
        setViewportMargins(0, headerHeight + rowHeight, 0, 0);
    const QRect vg = viewport()->geometry();
    header()->setGeometry(vg.left(), vg.top() - headerHeight - rowHeight, vg.width(), headerHeight);
    if (!m_filterRow->isHidden()) {
        m_filterRow->setGeometry(vg.left(), vg.top() - rowHeight, vg.width(), rowHeight);
        // The edits lie at the header's section positions, which may have changed with this
        // layout.
        m_view->rebuildFilterRow();
    }
}

void GridTree::keyPressEvent(QKeyEvent *event)
{
    // Without a current cell the keys act on the first column.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        // No check is needed here; openHeaderFilter itself ignores a column that cannot be
        // filtered.
        m_view->openHeaderFilter(column);
        return;
    }
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        std::unique_ptr<QMenu> menu(m_view->createHeaderMenu(column));
        menu->exec(mapToGlobal(QPoint(header()->sectionViewportPosition(column), 0)));
        return;
    }
    // The keyboard's way to press a button cell. On a group row the key is used up without effect,
    // as clickButton emits nothing for it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && currentIndex().isValid() && m_view->columnKind(column) == ColumnKind::Button) {
        m_view->clickButton(currentIndex());
        return;
    }
    if (event->key() == Qt::Key_Plus && currentIndex().isValid()) {
        // The tree keeps the open state on a row's first column, so the cursor's column must not
        // be used.
        expand(currentIndex().siblingAtColumn(0));
        return;
    }
    if (event->key() == Qt::Key_Minus && currentIndex().isValid()) {
        // An open group closes itself; a data row (or a closed group) its
        // enclosing group.
        const QModelIndex current = currentIndex().siblingAtColumn(0);
        // With the cursor on a row of group B inside group A, the first Minus closes B and moves
        // the cursor to B. B is now a closed group, so the second Minus takes its parent and
        // closes A. An outermost closed group has no parent and stays where it is.
        const bool openGroup = m_view->rowsModel()->isGroupRow(current) && isExpanded(current);
        const QModelIndex i = openGroup || !current.parent().isValid() ? current : current.parent();
        collapse(i.siblingAtColumn(0));
        // The cursor moves to the group just closed; otherwise it would be left on a row that is
        // no longer shown.
        setCurrentIndex(i);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void GridTree::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // Counts the outermost rows only, which is enough: it is 0 both for an empty data model and
    // when the filters leave no row.
    if (model() && model()->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   ComponentText(TextGroup::Grid, "<No data to display>"));
    }
}

void GridTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (m_view->gridLines()) {
        painter->save();
        painter->setPen(palette().color(QPalette::Mid));
        // Drawn over the row's last line of pixels after the cells, so turning the lines on does
        // not change the row height.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

// --- the view -------------------------------------------------------------------------

GridTableView::GridTableView(GridViewKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("GridTableView"));
    // The order matters: the rows model reads the filter model, the tree shows the rows model, and
    // the strips below take the header.
    m_filter = new GridFilterModel(this);
    m_rows = new GridRowsModel(m_filter, this);
    m_tree = new GridTree(this);
    m_tree->setObjectName(QStringLiteral("GridRows"));
    m_header = new GridHeader(this);
    m_tree->setHeader(m_header);
    m_tree->setModel(m_rows);
    m_tree->setItemDelegate(new GridDelegate(this));
    m_tree->setRootIsDecorated(false);
    // Lets the tree work out positions from a single row height, so rows of different heights
    // would be misplaced.
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    // Cells do not open editors. Mouse events still reach the delegate's editorEvent, so button
    // cells work all the same.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting goes through the sectionClicked handler below, which asks columnSortable first; the
    // tree's own sorting would pass that by.
    m_tree->setSortingEnabled(false);
    // A child of the tree, not of its viewport: it lies in the margin above the viewport and does
    // not scroll up and down with the rows.
    m_filterRow = new QWidget(m_tree);
    m_filterRow->setObjectName(QStringLiteral("FilterRow"));
    // The 2 extra pixels are the separator that rebuildFilterRow takes off again, which leaves
    // each edit exactly its own preferred height.
    m_filterRow->setFixedHeight(QLineEdit().sizeHint().height() + 2);
    m_filterRow->hide();
    m_tree->setFilterRow(m_filterRow);
    m_bandStrip = new BandStrip(this, m_header);
    m_bandStrip->hide();
    m_footer = new FooterStrip(this, m_header);
    m_footer->setObjectName(QStringLiteral("Footer"));
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bandStrip);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_footer);

    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (!columnSortable(section))
            return;
        // The first click on a column sorts ascending. A second click finds the same column in
        // ascending order and sorts descending, and a third goes back to ascending.
        const bool ascending = m_filter->sortColumn() != section || m_filter->sortOrder() == Qt::DescendingOrder;
        m_filter->sort(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(m_header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int column = m_header->logicalIndexAt(pos);
        if (column < 0)
            return;
        std::unique_ptr<QMenu> menu(createHeaderMenu(column));
        menu->exec(m_header->mapToGlobal(pos));
    });
    connect(m_header, &QHeaderView::sectionResized, this, [this] { refreshStrips(); });
    connect(m_header, &QHeaderView::geometriesChanged, this, [this] { refreshStrips(); });
    connect(m_tree->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { refreshStrips(); });
    // A reset makes the tree forget spans and open rows, so both are set again here. The tree got
    // the model before this connection was made, so its own reset handler has already run;
    // connected earlier, this work would be wiped out.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        if (groupColumn() >= 0) {
            spanGroupRows({});
            if (m_openGroupsOnReset)
                m_tree->expandAll();
        }
        refreshStrips();
    });
    // A regroup keeps the groups as they were, open or closed; a group it
    // makes comes open, as groups come when the rows are filled, so that
    // the rows moved into it stay in sight.
    connect(m_rows, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        // Persistent indexes follow their groups through the layout change, so a group that
        // remains compares equal afterwards wherever it has moved.
        m_groupsBefore.clear();
        collectGroups({}, m_groupsBefore);
    });
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, [this] {
        QList<QPersistentModelIndex> now;
        collectGroups({}, now);
        const QSet<QPersistentModelIndex> before(m_groupsBefore.cbegin(), m_groupsBefore.cend());
        m_groupsBefore.clear();
        // Done for every group before any is opened, since groups made by the change have no span
        // yet.
        spanGroupRows({});
        for (const QPersistentModelIndex &group : std::as_const(now))
            if (!before.contains(group))
                m_tree->expand(group);
        m_footer->update();
    });
    // Repaints the whole footer for any changed cell, because one value can change the summary of
    // its column.
    connect(m_rows, &QAbstractItemModel::dataChanged, m_footer, qOverload<>(&QWidget::update));
}

// Collects the group rows depth first, each before the groups inside it. A parent holds either
// groups or data rows, never both, so the first data row ends the loop; an ungrouped view stops
// after one look.
void GridTableView::collectGroups(const QModelIndex &parent, QList<QPersistentModelIndex> &into) const
{
    for (int r = 0; r < m_rows->rowCount(parent); ++r) {
        const QModelIndex row = m_rows->index(r, 0, parent);
        if (!m_rows->isGroupRow(row))
            return;
        into.append(row);
        collectGroups(row, into);
    }
}

GridTableView::~GridTableView() = default;

void GridTableView::setDataModel(QAbstractItemModel *model, bool openGroups)
{
    // Must be set before the source model, as the reset arrives during setSourceModel and its
    // handler reads the flag. Afterwards it goes back to true, so later resets open the groups
    // again.
    m_openGroupsOnReset = openGroups;
    m_filter->setSourceModel(model);
    m_openGroupsOnReset = true;
    // The new model may have another number of columns. Edits of columns that still exist keep
    // their text.
    rebuildFilterRow();
}

int GridTableView::columnCount() const
{
    return m_filter->columnCount();
}

QString GridTableView::columnCaption(int column) const
{
    return m_filter->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void GridTableView::setColumnKind(int column, ColumnKind kind)
{
    m_kinds.insert(column, kind);
    // The rows model replaces its whole list, so all check columns are gathered again; a column
    // that has just changed to another kind drops out this way.
    QList<int> checks;
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
        if (it.value() == ColumnKind::CheckBox)
            checks << it.key();
    m_rows->setCheckColumns(checks);
}

void GridTableView::setImageItems(int column, const QHash<QString, QPair<QString, QIcon>> &items)
{
    m_images.insert(column, items);
}

QPair<QString, QIcon> GridTableView::imageItem(int column, const QString &value) const
{
    // An unknown column or value falls back to the value itself without an icon.
    return m_images.value(column).value(value, {value, QIcon()});
}

void GridTableView::setColumnFilterable(int column, bool on)
{
    // The set holds the exceptions, so a column nobody has configured can be filtered. Sorting
    // below works the same way.
    if (on)
        m_noFilter.remove(column);
    else
        m_noFilter.insert(column);
}

void GridTableView::setColumnSortable(int column, bool on)
{
    if (on)
        m_noSort.remove(column);
    else
        m_noSort.insert(column);
}

Qt::Alignment GridTableView::cellAlignment(int column) const
{
    Qt::Alignment horizontal = m_align.value(column, Qt::AlignLeft);
    // An image column is centred whatever setCellAlignment has stored for it.
    if (columnKind(column) == ColumnKind::ImageCombo)
        horizontal = Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}

void GridTableView::setCellAlignment(int column, Qt::Alignment horizontal)
{
    // Vertical flags are dropped because cellAlignment adds its own vertical centring.
    m_align.insert(column, horizontal & Qt::AlignHorizontal_Mask);
    m_tree->viewport()->update();
}

void GridTableView::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    // Other kinds of view store the bands but do not show them.
    m_bandStrip->setVisible(m_kind == GridViewKind::BandedTable && !bands.isEmpty());
}

void GridTableView::setFilterRowVisible(bool on)
{
    // Hiding the row clears nothing: the edits keep their texts and the filter model goes on
    // applying them.
    m_filterRow->setVisible(on);
    rebuildFilterRow();
    // Margins and header placement follow at once.
    QMetaObject::invokeMethod(m_tree, "updateGeometries");
}

bool GridTableView::filterRowVisible() const
{
    // Asks for the row's own switch. isVisible would also be false while the window around the
    // view is not shown yet. The footer is asked the same way.
    return !m_filterRow->isHidden();
}

void GridTableView::setColumnFiltering(bool on)
{
    m_columnFiltering = on;
    m_header->viewport()->update();
}

void GridTableView::setGridLines(bool on)
{
    m_gridLines = on;
    m_tree->viewport()->update();
}

void GridTableView::setDataRowHeight(int pixels)
{
    m_rowHeight = pixels;
    // 0 or a negative height removes the style sheet, which returns the rows to the height the
    // style gives them.
    m_tree->setStyleSheet(pixels > 0 ? QStringLiteral("QTreeView::item { height: %1px; }").arg(pixels)
                                     : QString());
}

// Keeps one edit per column, with edit n bound to column n, and lays the edits under the header
// sections. It runs on every scroll and resize, so existing edits are moved, not made anew, and
// keep their text and cursor.
void GridTableView::rebuildFilterRow()
{
    const int columns = columnCount();
    // Surplus edits go from the end, so the column number captured by each remaining edit stays
    // right.
    while (m_filterEdits.size() > columns)
        delete m_filterEdits.takeLast();
    while (m_filterEdits.size() < columns) {
        const int column = int(m_filterEdits.size());
        auto *edit = new QLineEdit(m_filterRow);
        edit->setObjectName(QStringLiteral("FilterRow%1").arg(column));
        edit->setFrame(false);
        // Changes apply at once.
        connect(edit, &QLineEdit::textChanged, this,
                [this, column](const QString &text) { m_filter->setRowFilter(column, text); });
        m_filterEdits << edit;
    }
    const int separator = 2;
    for (int c = 0; c < columns; ++c) {
        QLineEdit *edit = m_filterEdits[c];
        // The edit of a hidden or unfilterable column is only hidden; its text, and so its filter,
        // remains.
        const bool shown = !m_header->isSectionHidden(c) && columnFilterable(c);
        edit->setVisible(shown);
        if (shown)
            edit->setGeometry(m_header->sectionViewportPosition(c), 0, m_header->sectionSize(c) - separator,
                              m_filterRow->height() > 0 ? m_filterRow->height() - separator
                                                        : edit->sizeHint().height());
    }
}

// The filter edits are real widgets and have to be moved; the two strips read the header's
// positions when they paint, so a repaint is enough.
void GridTableView::refreshStrips()
{
    if (filterRowVisible())
        rebuildFilterRow();
    m_bandStrip->update();
    m_footer->update();
}

// --- grouping and summaries -------------------------------------------------------------

void GridTableView::groupBy(int column)
{
    // A negative column becomes an empty list, which ends grouping.
    groupBy(column >= 0 ? QList<int>{column} : QList<int>{});
}

void GridTableView::groupBy(const QList<int> &columns)
{
    m_rows->setGroupColumns(columns);
    // Flat rows have nothing to open, so the branch marks at the outermost level are shown only
    // with grouping.
    m_tree->setRootIsDecorated(!columns.isEmpty());
    // Opens every group, even if the data was set with its groups closed.
    if (!columns.isEmpty())
        m_tree->expandAll();
}

// Group rows read across the row unless they show summaries aligned with
// the columns; every level alike.
void GridTableView::spanGroupRows(const QModelIndex &parent)
{
    for (int r = 0; r < m_rows->rowCount(parent); ++r) {
        const QModelIndex row = m_rows->index(r, 0, parent);
        if (!m_rows->isGroupRow(row))
            return;
        // A spanned row paints its first column across the whole width, which would cover
        // summaries in the other columns; so the span goes off while group footers are shown.
        m_tree->setFirstColumnSpanned(r, parent, !m_groupFooters);
        spanGroupRows(row);
    }
}

void GridTableView::expandAll()
{
    m_tree->expandAll();
}

void GridTableView::collapseAll()
{
    m_tree->collapseAll();
}

void GridTableView::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool GridTableView::footerVisible() const
{
    return !m_footer->isHidden();
}

QList<SummaryKind> GridTableView::groupSummaryList() const
{
    // A position in this list is a column number, so a column without a summary still needs its
    // entry. With group footers off the list stays empty, which means no aligned summaries.
    QList<SummaryKind> kinds;
    if (m_groupFooters)
        for (int c = 0; c < columnCount(); ++c)
            kinds << summary(c);
    return kinds;
}

void GridTableView::setGroupFootersVisible(bool on)
{
    // Set first, because groupSummaryList reads it, as does spanGroupRows when a change of the
    // model makes it run.
    m_groupFooters = on;
    m_rows->setGroupSummaries(groupSummaryList());
}

void GridTableView::setSummaryFormat(int column, SummaryPlace place, const SummaryFormat &format)
{
    // Group formats are kept by the rows model, which writes the group texts; the footer's formats
    // stay in the view and are read by footerText.
    if (place == SummaryPlace::Group) {
        m_rows->setGroupSummaryFormat(column, format);
        return;
    }
    m_footerFormats.insert(column, format);
    m_footer->update();
}

void GridTableView::setGroupRowSummaries(const QList<GroupRowSummary> &items)
{
    m_rows->setGroupRowSummaries(items);
}

void GridTableView::setSummary(int column, SummaryKind kind)
{
    m_summaries.insert(column, kind);
    // One kind per column serves both the footer and the aligned group summaries, so a change goes
    // to both.
    m_rows->setGroupSummaries(groupSummaryList());
    m_footer->update();
}

// Summarises the rows of the filter model, so the footer follows the filters and counts rows
// inside closed groups, but not the group rows themselves.
QString GridTableView::footerText(int column) const
{
    const SummaryKind kind = summary(column);
    if (kind == SummaryKind::None)
        return {};
    // The count needs no values, so this way out saves reading the column's cells on every paint.
    if (kind == SummaryKind::Count)
        return GridCountText(m_filter->rowCount(), m_footerFormats.value(column));
    QList<QVariant> values;
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        const QModelIndex cell = m_filter->index(r, column);
        const QVariant edit = cell.data(Qt::EditRole);
        // Plain numbers are taken unformatted: a cell that holds 1234.567 and shows "1,234.57"
        // enters the sum as 1234.567. Values of other types are read by their shown text.
        const bool number = edit.typeId() == QMetaType::Int || edit.typeId() == QMetaType::LongLong
                            || edit.typeId() == QMetaType::Double;
        values << (number ? edit : cell.data(Qt::DisplayRole));
    }
    return GridSummaryText(kind, values, m_footerFormats.value(column));
}

// --- header filter drop-down ------------------------------------------------------------

QWidget *GridTableView::headerFilterPopup() const
{
    return m_popup;
}

void GridTableView::openHeaderFilter(int column)
{
    // The keyboard calls this with whatever column the cursor is in, so all conditions are checked
    // here.
    if (!m_columnFiltering || !columnFilterable(column) || column < 0 || column >= columnCount())
        return;
    // Only one drop-down exists at a time.
    delete m_popup;
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("HeaderFilterPopup"));
    // A click outside closes a popup window; with this attribute it is then deleted too, and the
    // handler below clears the pointer.
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    // Each popup remembers its own address, so the late end of an old popup does not clear the
    // pointer to a newer one.
    connect(m_popup, &QObject::destroyed, this, [this, popup = m_popup] {
        if (m_popup == popup)
            m_popup = nullptr;
    });
    auto *list = new QListWidget(m_popup);
    list->setObjectName(QStringLiteral("HeaderFilterList"));
    // The pick is stored beside the text, so a cell value that happens to read like one of the
    // fixed entries is still handled as a value.
    const auto add = [list](const QString &text, int pick) {
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, pick);
    };
    add(ComponentText(TextGroup::Filter, "(All)"), PickAll);
    add(ComponentText(TextGroup::Filter, "(Custom...)"), PickCustom);
    add(ComponentText(TextGroup::Filter, "(Blanks)"), PickBlanks);
    add(ComponentText(TextGroup::Filter, "(NonBlanks)"), PickNonBlanks);
    for (const QString &value : m_filter->distinctValues(column))
        add(value, PickValue);
    // At most dropDownRows rows show; the rest scroll.
    const int rows = qMin(list->count(), m_dropDownRows);
    // The fallback covers a list that cannot give a height for its first row yet.
    const int rowHeight = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 2;
    // Six values and the four fixed entries make 10 rows; at 18 pixels and a frame of 1, with a
    // limit of 10 or more, the list is 182 high.
    list->setFixedHeight(rows * rowHeight + 2 * list->frameWidth());
    list->setProperty("visibleRows", rows);
    list->setCurrentRow(0);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    const auto choose = [this, list, column](QListWidgetItem *item) {
        if (!item)
            return;
        // Read before the popup closes, since the item belongs to the popup's list.
        const int pick = item->data(Qt::UserRole).toInt();
        const QString value = item->text();
        QFrame *popup = m_popup;
        // The popup is let go and closed before the pick is applied, because the custom pick opens
        // a dialog, which should not come up behind an open popup.
        m_popup = nullptr;
        popup->close();
        RunAction([&] { applyPick(column, pick, value); });
    };
    connect(list, &QListWidget::itemClicked, this, choose);
    connect(list, &QListWidget::itemActivated, this, choose);
    const QPoint at = m_header->mapToGlobal(
        QPoint(m_header->sectionViewportPosition(column), m_header->height()));
    // At least 160 wide, so that the entries of a narrow column can still be read.
    m_popup->resize(qMax(m_header->sectionSize(column), 160), list->height());
    m_popup->move(at);
    m_popup->show();
    list->setFocus();
}

void GridTableView::applyPick(int column, int pick, const QString &value)
{
    // Starts with mode Off, so the "(All)" pick just stores it and thereby removes the column's
    // filter.
    GridFilterModel::ValueFilter filter;
    switch (pick) {
    case PickAll: break;
    // Leaves at once, because customFilter stores its own filter and only after the dialog is
    // accepted; going on would overwrite it with an Off filter.
    case PickCustom: customFilter(column); return;
    case PickBlanks: filter.mode = GridFilterModel::ValueFilter::Blanks; break;
    case PickNonBlanks: filter.mode = GridFilterModel::ValueFilter::NonBlanks; break;
    default:
        filter.mode = GridFilterModel::ValueFilter::Value;
        filter.operand = value;
        break;
    }
    m_filter->setValueFilter(column, filter);
    // The arrow's colour depends on the filter just set.
    m_header->viewport()->update();
    m_tree->setFocus();
    // The cursor stays in the filtered column.
    if (m_rows->rowCount() > 0)
        m_tree->setCurrentIndex(m_rows->index(0, column));
}

void GridTableView::customFilter(int column)
{
    GridFilterDialog dialog(columnCaption(column), m_filter->anyRunWildcard(), m_filter->oneCharWildcard(), this);
    // Cancelling returns before anything is stored, so the column keeps the filter it had.
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    GridFilterModel::ValueFilter filter;
    filter.mode = GridFilterModel::ValueFilter::Custom;
    filter.op = dialog.filterOperator();
    filter.operand = dialog.operand();
    m_filter->setValueFilter(column, filter);
    m_header->viewport()->update();
}

void GridTableView::clickButton(const QModelIndex &index)
{
    // Gives -1 for a group row, and then no signal is sent.
    const int row = m_rows->filterRow(index);
    // Reports the row of the data model, so receivers need not know about sorting, filters or
    // groups. With a descending sort, the top row on screen may well be the data model's last one.
    if (row >= 0)
        emit buttonClicked(m_filter->mapToSource(m_filter->index(row, index.column())).row(), index.column());
}

// --- menus ----------------------------------------------------------------------------

QMenu *GridTableView::createHeaderMenu(int column)
{
    // Built anew for each call, so check marks and enabled entries show the present state. The
    // caller has to delete the menu; the view as parent is only a backstop.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("HeaderMenu"));
    const bool sortable = columnSortable(column);
    menu->addAction(menuText("Sort Ascending"), this, [this, column] { m_filter->sort(column, Qt::AscendingOrder); })
        ->setEnabled(sortable);
    menu->addAction(menuText("Sort Descending"), this, [this, column] { m_filter->sort(column, Qt::DescendingOrder); })
        ->setEnabled(sortable);
    // Sorting by column -1 brings back the data model's own order, so the entry is enabled only
    // while some column is sorted.
    menu->addAction(menuText("Clear Sorting"), this, [this] { m_filter->sort(-1); })
        ->setEnabled(m_filter->sortColumn() >= 0);
    menu->addSeparator();
    if (groupColumns().contains(column))
        menu->addAction(menuText("Remove from grouping"), this, [this, column] {
            // Takes out this level alone; the other grouping levels stay in their order.
            QList<int> columns = groupColumns();
            columns.removeAll(column);
            groupBy(columns);
        });
    else
        menu->addAction(menuText("Group By This Field"), this, [this, column] { groupBy(column); });
    QAction *box = menu->addAction(menuText("Group By Box"));
    box->setCheckable(true);
    box->setChecked(m_groupByBox);
    box->setEnabled(false);
    menu->addSeparator();
    QMenu *align = menu->addMenu(menuText("Alignment"));
    align->addAction(menuText("Align Left"), this, [this, column] { setCellAlignment(column, Qt::AlignLeft); });
    align->addAction(menuText("Align Right"), this, [this, column] { setCellAlignment(column, Qt::AlignRight); });
    align->addAction(menuText("Align Center"), this,
                     [this, column] { setCellAlignment(column, Qt::AlignHCenter); });
    menu->addAction(menuText("Remove This Column"), this, [this, column] {
        m_header->hideSection(column);
        refreshStrips();
    });
    QMenu *chooser = menu->addMenu(menuText("Field Chooser"));
    // Lists just the hidden columns, which makes this the way back for a column removed with the
    // entry above.
    for (int c = 0; c < columnCount(); ++c) {
        if (!m_header->isSectionHidden(c))
            continue;
        chooser->addAction(columnCaption(c), this, [this, c] {
            m_header->showSection(c);
            refreshStrips();
        });
    }
    // With no hidden column there is nothing to choose, so the submenu is greyed.
    chooser->setEnabled(!chooser->isEmpty());
    menu->addSeparator();
    menu->addAction(menuText("Best Fit"), this, [this, column] { m_tree->resizeColumnToContents(column); });
    menu->addAction(menuText("Best Fit (all columns)"), this, [this] {
        for (int c = 0; c < columnCount(); ++c)
            m_tree->resizeColumnToContents(c);
    });
    menu->addSeparator();
    // The handler receives the entry's new check state, which is why the entry must be checkable;
    // otherwise it would always get false.
    QAction *footer = menu->addAction(menuText("Footer"), this, [this](bool on) { setFooterVisible(on); });
    footer->setCheckable(true);
    footer->setChecked(footerVisible());
    QAction *groupFooters =
        menu->addAction(menuText("Group Footers"), this, [this](bool on) { setGroupFootersVisible(on); });
    groupFooters->setCheckable(true);
    groupFooters->setChecked(m_groupFooters);
    return menu;
}

QMenu *GridTableView::createFooterMenu(int column)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("FooterMenu"));
    const QList<QPair<const char *, SummaryKind>> kinds = {{"None", SummaryKind::None},
                                                          {"Sum", SummaryKind::Sum},
                                                          {"Min", SummaryKind::Min},
                                                          {"Max", SummaryKind::Max},
                                                          {"Count", SummaryKind::Count},
                                                          {"Average", SummaryKind::Average}};
    for (const auto &k : kinds) {
        // The kind is captured by value, since the action runs long after the loop variable is
        // gone.
        QAction *a = menu->addAction(menuText(k.first), this, [this, column, kind = k.second] {
            setSummary(column, kind);
        });
        a->setCheckable(true);
        // Compares with the column's present kind, so one entry is ticked, "None" included.
        a->setChecked(summary(column) == k.second);
    }
    return menu;
}

// --- grid --------------------------------------------------------------------------------

GridControl::GridControl(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("GridControl"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
}

void GridControl::addView(GridTableView *view)
{
    // Makes the control the view's owner, so the view is deleted together with it.
    view->setParent(this);
    layout()->addWidget(view);
    m_views << view;
    // The first view added becomes the focused one; later views do not take its place.
    if (!m_focused)
        m_focused = view;
}

} // namespace gw
