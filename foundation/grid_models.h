#pragma once
// The models behind a grid view:
//  - GridFilterModel filters and sorts the rows of the view's data model:
//    the filter row (a text per column; "*" any run of characters and "?"
//    one character, a text without them matches values that begin with it)
//    and the header value filters (one value, blanks, non-blanks or a custom
//    operator), all compared case-blind on the shown text without
//    surrounding blanks.
//  - GridRowsModel shows the filtered rows flat or grouped by one or more
//    columns, level within level: one group row per value ("caption :
//    value (count)") with its rows or the next level's groups below. A
//    group row can show summaries of its rows after its value (each on the
//    levels it names) and the group's summary of each column, aligned.
//    A changed cell of a grouped view is a change of its row (and of the
//    group rows above it); only a change in a grouping column regroups, as
//    a layout change that keeps every group, row and selection a view
//    holds where it now lies.
//  - A summary reads through its format: a number pattern as the print
//    texts write them ("#,##0", "#,#0 건", "- # 건") and a hook that may
//    rework the formatted text.

#include <QAbstractItemModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>
#include <optional>

namespace gw {

enum class FilterOperator {
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike,
    Blank, NotBlank, BeginsWith, NotBeginsWith, EndsWith, NotEndsWith, Contains, NotContains,
};

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

// A value converted to true the way check columns read it: a Boolean, a
// number other than 0, or a text beginning with T, Y or 1.
bool GridValueIsTrue(const QVariant &value);

// The summary of values ("#,##0" for whole numbers, two decimals else;
// Count counts every row). Empty for None.
QString GridSummaryText(SummaryKind kind, const QList<QVariant> &values);

// A number through a pattern: literal text around one run of "#", "0", ","
// and "." ("0" a digit always shown, "#" a digit shown when significant, a
// "," anywhere in the run separates thousands, the places after "." give
// the decimals). "#" alone shows nothing for 0; "#,##0 건" shows "1,234 건".
QString GridFormatNumber(const QString &pattern, double value);

// How a summary reads. Without a pattern the default text of
// GridSummaryText; the hook (when set) gets the formatted text and returns
// what is shown.
struct SummaryFormat {
    QString pattern;
    std::function<QString(const QString &)> hook;
};

// The value of a summary (none when no value is a number; Count counts
// every row).
std::optional<double> GridSummaryValue(SummaryKind kind, const QList<QVariant> &values);
QString GridSummaryText(SummaryKind kind, const QList<QVariant> &values, const SummaryFormat &format);
// The Count summary of a number of rows, as GridSummaryText gives it for as
// many values (the values themselves are not needed).
QString GridCountText(qsizetype rows, const SummaryFormat &format);

// A summary a group row shows after its value, in parentheses: of the rows
// of the group, on the grouping levels given (0 the outermost; empty every
// level).
struct GroupRowSummary {
    int column = 0;
    SummaryKind kind = SummaryKind::Count;
    SummaryFormat format;
    QList<int> levels;
};

class GridFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct ValueFilter {
        enum Mode { Off, Value, Blanks, NonBlanks, Custom } mode = Off;
        FilterOperator op = FilterOperator::Equal;
        QString operand;
    };

    explicit GridFilterModel(QObject *parent = nullptr);

    void setWildcards(QChar anyRun, QChar oneChar);
    QChar anyRunWildcard() const { return m_anyRun; }
    QChar oneCharWildcard() const { return m_oneChar; }

    void setRowFilter(int column, const QString &text);
    QString rowFilter(int column) const { return m_rowFilters.value(column); }
    void setValueFilter(int column, const ValueFilter &filter);
    ValueFilter valueFilter(int column) const { return m_valueFilters.value(column); }
    void clearFilters();

    // Every distinct shown text of the column over all rows of the data
    // model (filtered or not), without blanks, sorted.
    QStringList distinctValues(int column) const;

    // The shown text of a data-model cell, without surrounding blanks.
    QString cellText(int sourceRow, int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool matchesPattern(const QString &value, const QString &pattern) const;
    static bool matches(const QString &value, FilterOperator op, const QString &operand, const GridFilterModel *m);

    QChar m_anyRun = QLatin1Char('*');
    QChar m_oneChar = QLatin1Char('?');
    QHash<int, QString> m_rowFilters;
    QHash<int, ValueFilter> m_valueFilters;
};

class GridRowsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridRowsModel(GridFilterModel *rows, QObject *parent = nullptr);

    // -1: no grouping.
    void setGroupColumn(int column);
    // The grouping levels, outermost first (empty: no grouping).
    void setGroupColumns(const QList<int> &columns);
    const QList<int> &groupColumns() const { return m_groupColumns; }
    // The outermost grouping column; -1 without grouping.
    int groupColumn() const { return m_groupColumns.value(0, -1); }
    // Group rows show these summaries per column, aligned with the columns
    // (empty list: none), each through its column's format.
    void setGroupSummaries(const QList<SummaryKind> &kinds);
    void setGroupSummaryFormat(int column, const SummaryFormat &format);
    // Summaries after the group's value; without any (and without an
    // aligned summary in the first column) a group row shows its plain count.
    void setGroupRowSummaries(const QList<GroupRowSummary> &items);
    bool isGroupRow(const QModelIndex &index) const;
    // The grouping level of a group row (0 the outermost); -1 for a data row.
    int groupLevel(const QModelIndex &index) const;
    // The data rows under a group row (every level below it).
    int groupRowCount(const QModelIndex &index) const;
    // The filter model row of a data row; -1 for a group row.
    int filterRow(const QModelIndex &index) const;
    // The groups of the outermost level.
    int groupCount() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Check columns: the check state role comes from the value.
    void setCheckColumns(const QList<int> &columns) { m_checkColumns = columns; }

private:
    // Node 0 is the root (every filtered row); the others are groups. An
    // index's internal id is the node it lies in: its row is that node's
    // child group, or on the last level its data row.
    struct Node {
        QString value;
        int level = -1;
        int parent = 0;
        int rowInParent = 0;
        QList<int> children; // group nodes of the next level
        QList<int> rows;     // filter model rows, every level below
    };
    void rebuild();
    void split(int node);
    void sourceDataChanged(const QModelIndex &from, const QModelIndex &to);
    void regroupKeepingPlaces();
    // A group node's values from the outermost level, and back.
    QStringList groupPath(int node) const;
    int nodeOfPath(const QStringList &path) const;
    QModelIndex groupIndex(int node, int column) const;
    int groupNode(const QModelIndex &index) const;
    QString groupText(int node) const;
    QString columnSummary(int node, int column, SummaryKind kind, const SummaryFormat &format) const;
    QModelIndex toFilter(const QModelIndex &index) const;

    GridFilterModel *m_rows;
    QList<int> m_groupColumns;
    QList<SummaryKind> m_summaries;
    QHash<int, SummaryFormat> m_summaryFormats;
    QList<GroupRowSummary> m_rowSummaries;
    QList<Node> m_nodes;
    // Where each filter model row is shown: its node (of the last level)
    // and its row there.
    QList<QPair<int, int>> m_places;
    QList<int> m_checkColumns;
};

} // namespace gw
