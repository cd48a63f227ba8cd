#pragma once
// The grid layer: a grid (GridControl) holds one or more views; a table view
// (GridTableView, also the banded kind with bands over its columns) shows the
// rows of a data model through a filter (filter row and header value
// filters), sorting, grouping by one or more columns (level within level)
// with group counts and group summaries, expand and collapse, and a footer
// of column summaries, each summary through its column's format. Its
// texts come from ComponentText, so InstallKoreanTexts makes them Korean.
//
// Keys in the rows: Alt+Down opens the current column's header filter,
// the menu key (or Shift+F10) its header menu, Enter or Space clicks a
// button cell; + / - (or Right / Left) expand and collapse a group.
// SetGridLook / SetTableViewLook (grid_look.h) give every view the look.

#include "foundation/grid_models.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QTreeView>

class QLineEdit;
class QListWidget;
class QMenu;

namespace gw {

enum class GridViewKind { Table, BandedTable, Other };
// Default: a column without an editor kind (shown as a plain label).
enum class ColumnKind { Default, Label, Text, CheckBox, ImageCombo, Button };

struct GridBand {
    QString caption;
    int firstColumn = 0;
    int columnCount = 1;
};

class GridTableView;

// The rows of a view; places the filter row between header and rows.
class GridTree : public QTreeView {
    Q_OBJECT
public:
    explicit GridTree(GridTableView *view);
    void setFilterRow(QWidget *row) { m_filterRow = row; }

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    GridTableView *m_view;
    QWidget *m_filterRow = nullptr;
};

class GridTableView : public QWidget {
    Q_OBJECT
public:
    explicit GridTableView(GridViewKind kind = GridViewKind::Table, QWidget *parent = nullptr);
    ~GridTableView() override;

    GridViewKind kind() const { return m_kind; }
    // The detail view of a master-detail grid.
    void setDetail(bool detail) { m_detail = detail; }
    bool isDetail() const { return m_detail; }

    // The rows (not owned; flat table model). Grouped rows come with every
    // group open, or with every group closed when openGroups is false (a
    // caller that closes them at once spares laying out every row).
    void setDataModel(QAbstractItemModel *model, bool openGroups = true);
    QAbstractItemModel *dataModel() const { return m_filter->sourceModel(); }
    GridFilterModel *filterModel() const { return m_filter; }
    GridRowsModel *rowsModel() const { return m_rows; }
    GridTree *tree() const { return m_tree; }
    int columnCount() const;
    QString columnCaption(int column) const;
    // Data rows passing the filters.
    int filteredRowCount() const { return m_filter->rowCount(); }

    // --- columns -----------------------------------------------------------
    void setColumnKind(int column, ColumnKind kind);
    ColumnKind columnKind(int column) const { return m_kinds.value(column, ColumnKind::Default); }
    // Image-combo columns: the text and picture shown for each value.
    void setImageItems(int column, const QHash<QString, QPair<QString, QIcon>> &items);
    void setColumnFilterable(int column, bool on);
    bool columnFilterable(int column) const { return !m_noFilter.contains(column); }
    void setColumnSortable(int column, bool on);
    bool columnSortable(int column) const { return !m_noSort.contains(column); }
    // Qt::Alignment of a column's cells (vertical part from the kind).
    Qt::Alignment cellAlignment(int column) const;
    void setCellAlignment(int column, Qt::Alignment horizontal);
    QPair<QString, QIcon> imageItem(int column, const QString &value) const;

    // --- bands (banded views) -------------------------------------------------
    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }

    // --- look ------------------------------------------------------------------
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    void setColumnFiltering(bool on);
    bool columnFiltering() const { return m_columnFiltering; }
    void setFilterBoxVisible(bool on) { m_filterBox = on; }
    bool filterBoxVisible() const { return m_filterBox; }
    void setDropDownRows(int rows) { m_dropDownRows = rows; }
    int dropDownRows() const { return m_dropDownRows; }
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    void setGroupByBox(bool on) { m_groupByBox = on; }
    bool groupByBox() const { return m_groupByBox; }
    void setDataRowHeight(int pixels);
    int dataRowHeight() const { return m_rowHeight; }

    // --- grouping and summaries -------------------------------------------------
    void groupBy(int column);   // -1 removes the grouping
    // Groups level within level, outermost first (empty: no grouping).
    void groupBy(const QList<int> &columns);
    int groupColumn() const { return m_rows->groupColumn(); }
    const QList<int> &groupColumns() const { return m_rows->groupColumns(); }
    void expandAll();
    void collapseAll();
    void setFooterVisible(bool on);
    bool footerVisible() const;
    void setGroupFootersVisible(bool on);
    bool groupFootersVisible() const { return m_groupFooters; }
    void setSummary(int column, SummaryKind kind);
    SummaryKind summary(int column) const { return m_summaries.value(column, SummaryKind::None); }
    // How a column's summary reads in the footer and in the group rows
    // (aligned with the column).
    enum class SummaryPlace { Footer, Group };
    void setSummaryFormat(int column, SummaryPlace place, const SummaryFormat &format);
    // Summaries a group row shows after its value (see GroupRowSummary).
    void setGroupRowSummaries(const QList<GroupRowSummary> &items);
    // The footer's text of a column over the filtered rows.
    QString footerText(int column) const;

    // --- filters and menus ------------------------------------------------------
    // Shows the value filter drop-down of a column (nothing when the column
    // cannot be filtered or column filtering is off).
    void openHeaderFilter(int column);
    QWidget *headerFilterPopup() const;
    // The header menu of a column (sorting, grouping, alignment, column
    // fitting, footers); the caller owns it.
    QMenu *createHeaderMenu(int column);
    QMenu *createFooterMenu(int column);
    void clickButton(const QModelIndex &index);

signals:
    // A button cell was clicked: the data-model row and the column.
    void buttonClicked(int row, int column);

private:
    friend class GridTree;
    void rebuildFilterRow();
    void applyPick(int column, int pick, const QString &value);
    void customFilter(int column);
    void refreshStrips();
    void spanGroupRows(const QModelIndex &parent);
    // Every group row under a parent, level within level.
    void collectGroups(const QModelIndex &parent, QList<QPersistentModelIndex> &into) const;
    QList<SummaryKind> groupSummaryList() const;

    GridViewKind m_kind;
    bool m_detail = false;
    GridFilterModel *m_filter;
    GridRowsModel *m_rows;
    GridTree *m_tree;
    class GridHeader *m_header;
    QWidget *m_filterRow;
    QList<QLineEdit *> m_filterEdits;
    class BandStrip *m_bandStrip;
    class FooterStrip *m_footer;
    QFrame *m_popup = nullptr;
    QHash<int, ColumnKind> m_kinds;
    QHash<int, QHash<QString, QPair<QString, QIcon>>> m_images;
    QHash<int, Qt::Alignment> m_align;
    QSet<int> m_noFilter;
    QSet<int> m_noSort;
    QList<GridBand> m_bands;
    QHash<int, SummaryKind> m_summaries;
    QHash<int, SummaryFormat> m_footerFormats;
    bool m_columnFiltering = true;
    bool m_filterBox = true;
    bool m_gridLines = true;
    bool m_groupByBox = true;
    bool m_groupFooters = false;
    bool m_openGroupsOnReset = true;
    QList<QPersistentModelIndex> m_groupsBefore;   // during a regroup
    int m_dropDownRows = 31;
    int m_rowHeight = 0;
};

// A grid: a framed holder of views, one of them focused.
class GridControl : public QFrame {
    Q_OBJECT
public:
    explicit GridControl(QWidget *parent = nullptr);
    // Adds a view (the grid takes it over); the first becomes the focused one.
    void addView(GridTableView *view);
    const QList<GridTableView *> &views() const { return m_views; }
    GridTableView *focusedView() const { return m_focused; }
    void setFocusedView(GridTableView *view) { m_focused = view; }

private:
    QList<GridTableView *> m_views;
    GridTableView *m_focused = nullptr;
};

} // namespace gw
