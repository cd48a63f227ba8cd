#pragma once
// A read-only grid model over a table's rows in one order (and an optional
// filter): rows are fetched on demand by position, so a large table shows
// at once. The model keeps its own cursor and never moves anyone else's.

#include "engine/cursor.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace gw {

class CursorGridModel : public QAbstractTableModel {
public:
    struct Column {
        QByteArray field;
        QString caption;
        // The shown text; empty: the field's text as stored.
        std::function<QString(const gwdb::Cursor &)> display = {};
    };

    CursorGridModel(gwdb::Table &table, gwdb::CompoundIndex *index, QList<Column> columns,
                    QObject *parent = nullptr);
    ~CursorGridModel() override;

    // Order 0 natural, n the n-th tag; an empty condition clears the filter.
    void setOrder(int order);
    // By tag name; false (order unchanged) when the index has no such tag.
    bool setOrder(const QByteArray &tagName);
    int order() const;
    QByteArray orderName() const;
    void setFilter(const gwdb::Condition &condition);
    void clearFilter();
    // Reads the table again (after writes).
    void reload();
    // Reads one shown row again (after a write that keeps its place).
    void refreshRow(int row);
    // Redraws every row (the shown texts depend on something else).
    void repaintRows();
    const QList<Column> &columns() const { return m_columns; }

    quint32 recnoAt(int row) const;
    // The row of a record in the current order; -1 when it is not shown.
    int rowOf(quint32 recno) const;
    // Soft seek in the current (index) order: the row landed on (-1 past
    // the end) and whether the key was found.
    int seekRow(const QByteArray &key, bool *found);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The column whose background is highlighted (-1: none).
    void setHighlightColumn(int column);

private:
    struct Row {
        quint32 recno = 0;
        QStringList texts;
    };
    const Row &rowAt(int row) const;

    gwdb::Table &m_table;
    std::unique_ptr<gwdb::Cursor> m_cursor;
    QList<Column> m_columns;
    int m_count = 0;
    bool m_listed = false;            // filtered: record numbers listed once
    QList<quint32> m_recnos;
    mutable QHash<int, Row> m_cache;
    int m_highlight = -1;
};

} // namespace gw
