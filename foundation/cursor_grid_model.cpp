/*
 * Feeds a Qt view from a private cursor, in one of two modes chosen by reload(). Without a filter,
 * row n is the cursor's position n + 1; with one, row n is the n-th record number in m_recnos.
 * rowAt() fetches a row when it is first needed and caches its texts. A change of order or filter
 * has to end in reload(), or the count and cached rows would belong to the old view.
 */
#include "foundation/cursor_grid_model.h"

#include "core/cp949.h"
#include "engine/engine_error.h"

#include <QBrush>
#include <QColor>

namespace gw {

CursorGridModel::CursorGridModel(gwdb::Table &table, gwdb::CompoundIndex *index, QList<Column> columns,
                                 QObject *parent)
    : QAbstractTableModel(parent),
      m_table(table),
      m_cursor(std::make_unique<gwdb::Cursor>(table, index)),
      m_columns(std::move(columns))
{
    reload();
}

CursorGridModel::~CursorGridModel() = default;

void CursorGridModel::setOrder(int order)
{
    m_cursor->setOrder(order);
    reload();
}

bool CursorGridModel::setOrder(const QByteArray &tagName)
{
    try {
        m_cursor->setOrder(tagName);
    } catch (const gwdb::EngineError &) {
        // Leaving before reload() keeps the rows and the cache as they were.
        return false;
    }
    reload();
    return true;
}

int CursorGridModel::order() const
{
    return m_cursor->order();
}

QByteArray CursorGridModel::orderName() const
{
    return m_cursor->orderName();
}

void CursorGridModel::setFilter(const gwdb::Condition &condition)
{
    if (condition.isEmpty())
        m_cursor->clearFilter();
    else
        m_cursor->setFilter(condition);
    reload();
}

void CursorGridModel::clearFilter()
{
    m_cursor->clearFilter();
    reload();
}

void CursorGridModel::reload()
{
    // The reset brackets the whole change, so that views drop their old indexes and do not ask for
    // rows halfway through.
    beginResetModel();
    m_cache.clear();
    m_recnos.clear();
    m_listed = m_cursor->hasFilter();
    if (m_listed) {
        // A filtered view walks all its matches here once, so the cost falls on setting the filter
        // and not on scrolling.
        for (bool ok = m_cursor->first(); ok; ok = m_cursor->next())
            m_recnos.append(m_cursor->recno());
        m_count = int(m_recnos.size());
    } else {
        m_count = int(m_cursor->count());
    }
    endResetModel();
}

void CursorGridModel::refreshRow(int row)
{
    if (row < 0 || row >= m_count)
        return;
    // Only the cached texts go; the count and the listed record numbers stay.
    m_cache.remove(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CursorGridModel::repaintRows()
{
    // Unlike a reload this is no model reset, so views keep their selection and scroll position.
    m_cache.clear();
    if (m_count > 0)
        emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1));
}

// Moves the cursor when the row is not cached. The reference points into m_cache, so use it before
// the next call, which may clear or rehash the cache.
const CursorGridModel::Row &CursorGridModel::rowAt(int row) const
{
    auto it = m_cache.find(row);
    if (it != m_cache.end())
        return *it;
    // Emptied as a whole once it holds more than 2000 rows, and before the insert, so the new row
    // survives.
    if (m_cache.size() > 2000)
        m_cache.clear();
    Row r;
    const bool ok = m_listed ? m_cursor->go(m_recnos.value(row)) : m_cursor->goPosition(row + 1);
    // When the record cannot be reached, a row with recno 0 and no texts is cached and stays blank
    // until its cache entry is dropped.
    if (ok) {
        r.recno = m_cursor->recno();
        // A display function gets the cursor already standing on this row's record.
        for (const Column &c : m_columns)
            r.texts << (c.display ? c.display(*m_cursor) : cp949::decode(m_cursor->text(c.field)));
    }
    return *m_cache.insert(row, r);
}

quint32 CursorGridModel::recnoAt(int row) const
{
    if (row < 0 || row >= m_count)
        return 0;
    return rowAt(row).recno;
}

int CursorGridModel::rowOf(quint32 recno) const
{
    if (recno == 0)
        return -1;
    if (m_listed)
        return int(m_recnos.indexOf(recno));
    // Going by record number can land on a deleted record, which is reported as not shown.
    if (!m_cursor->go(recno) || m_cursor->isDeleted())
        return -1;
    // Positions count from 1 and rows from 0.
    return int(m_cursor->position()) - 1;
}

int CursorGridModel::seekRow(const QByteArray &key, bool *found)
{
    m_cursor->seek(key);
    // Set before the end test, so the caller gets the flag even when -1 is returned.
    if (found)
        *found = m_cursor->found();
    if (m_cursor->eof())
        return -1;
    return int(m_cursor->position()) - 1;
}

int CursorGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : m_count;
}

int CursorGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CursorGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    // value() gives an empty text for a row that could not be read.
    if (role == Qt::DisplayRole)
        return rowAt(index.row()).texts.value(index.column());
    if (role == Qt::BackgroundRole)
        return QBrush(index.column() == m_highlight ? QColor(Qt::yellow) : QColor(Qt::white));
    return {};
}

QVariant CursorGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, o, role);
}

void CursorGridModel::setHighlightColumn(int column)
{
    m_highlight = column;
    // Naming the role limits the update to the background; the cached texts stay valid.
    if (m_count > 0)
        emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1), {Qt::BackgroundRole});
}

} // namespace gw
