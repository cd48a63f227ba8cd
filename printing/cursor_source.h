#pragma once
// Record sources over the engine: a table cursor (positions are record
// numbers) and a query result (positions are row numbers from 1).
//
// The callbacks given to beginReport/endReport let the window that shows the
// records hold its grid's updates and refuse to close while a report walks
// them.

#include "engine/sql.h"
#include "printing/record_source.h"

#include <functional>

namespace gwdb {
class Cursor;
}

namespace printing {

class CursorSource : public RecordSource {
public:
    explicit CursorSource(gwdb::Cursor &cursor) : m_cursor(cursor) {}

    void first() override;
    void next() override;
    bool eof() const override;
    qint64 recordNumber() const override;
    void goTo(qint64 recordNumber) override;
    void beginReport() override;
    void endReport() override;

    gwdb::Cursor &cursor() const { return m_cursor; }
    std::function<void()> onBeginReport;
    std::function<void()> onEndReport;

private:
    gwdb::Cursor &m_cursor;
};

class QueryResultSource : public RowSource {
public:
    explicit QueryResultSource(const gwdb::SqlResult &result) : m_result(result) {}

    void first() override { m_row = 0; }
    void next() override { if (m_row < m_result.rowCount()) ++m_row; }
    bool eof() const override { return m_row >= m_result.rowCount(); }
    qint64 recordNumber() const override { return m_row + 1; }

    // A column of the current row (null past the end).
    QVariant value(QByteArrayView column) const { return m_result.value(m_row, column); }
    const gwdb::SqlResult &result() const { return m_result; }

private:
    const gwdb::SqlResult &m_result;
    int m_row = 0;
};

} // namespace printing
