#pragma once
// The models behind a grid view:
//  - GridFilterModel filters and sorts the rows of the view's data model:
//    the filter row (a text per column; "*" any run of characters and "?"
//    one character, a text without them matches values that begin with it)
//    and the header value filters (one value, blanks, non-blanks or a custom
//    operator), all compared case-blind on the shown text without
//    surrounding blanks.
//  - GridRowsModel shows the filtered rows flat or grouped by one column:
//    one group row per value ("caption : value (count)") with its rows
//    below; a group row can show the group's summary of each column.

#include <QAbstractItemModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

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
    int groupColumn() const { return m_groupColumn; }
    // Group rows show these summaries per column (empty list: none).
    void setGroupSummaries(const QList<SummaryKind> &kinds);
    bool isGroupRow(const QModelIndex &index) const;
    // The filter model row of a data row; -1 for a group row.
    int filterRow(const QModelIndex &index) const;
    int groupCount() const { return int(m_groups.size()); }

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
    struct Group {
        QString value;
        QList<int> rows; // filter model rows
    };
    void rebuild();
    QModelIndex toFilter(const QModelIndex &index) const;

    GridFilterModel *m_rows;
    int m_groupColumn = -1;
    QList<SummaryKind> m_summaries;
    QList<Group> m_groups;
    QList<int> m_checkColumns;
};

} // namespace gw
