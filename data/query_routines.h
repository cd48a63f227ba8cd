#pragma once
// The query, next-key and seek routines every record form, list and report
// shares. They work on tables the caller opened and put the table back as
// they found it, except where stated.

#include "engine/condition.h"
#include "engine/sql.h"

#include <QString>
#include <QVariant>

namespace gw {

class DataTable;

// The query component: the rows of the last statement run over the tables
// of one data folder, with a current row.
class SqlQuery {
public:
    explicit SqlQuery(const QString &folder = {}) : m_folder(folder) {}

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return m_result.rowCount(); }
    bool first();
    bool next();
    bool eof() const { return m_row >= m_result.rowCount(); }
    int row() const { return m_row; }
    bool goRow(int row);

    const gwdb::SqlResult &result() const { return m_result; }
    // Column of the current row: raw value, text (decoded CP949), number.
    QVariant value(const QByteArray &column) const;
    QString text(const QByteArray &column) const;
    qint64 integer(const QByteArray &column) const;
    double number(const QByteArray &column) const;

private:
    friend int RunQuery(SqlQuery &, const QString &, const QVariantList &);
    QString m_folder;
    gwdb::SqlResult m_result;
    int m_row = 0;
    bool m_open = false;
};

// Runs a statement with result rows (values as bound parameters) under the
// hourglass cursor and goes to its first row; returns the row count. SQL
// errors raise the engine's exception.
int RunQuery(SqlQuery &query, const QString &sql, const QVariantList &params = {});

// Runs a statement without result rows. Never raises: any failure shows
// "자료 저장 실패, 해당 자료 확인후 다시 처리 요망" once. The query is closed
// afterwards.
void ExecuteSql(SqlQuery &query, const QString &sql, const QVariantList &params = {});

// The next free key of the tag named like the field: the last key in that
// tag (over the whole table, deleted records invisible) advanced by
// IncrementCode and blank-padded on the left to width. The table's order,
// record, filter and scope are untouched.
void GetNextCode(DataTable &table, const QString &field, int width, QString &result);
// The same, leaving the table on that tag at its last record.
void GetNextCodeHere(DataTable &table, const QString &field, int width, QString &result);

// The record number of the record whose key in the named tag begins with
// key (seeked untrimmed over the whole tag); 0 when the trimmed key is
// empty or nothing is found. With stay the found record becomes current;
// the previous order is always kept.
quint32 SeekKey(DataTable &table, const QString &tag, const QString &key, bool stay);

// The number of records meeting the condition, counted in natural order.
// The condition stays set as the table's filter; the previous record and
// order are restored. A malformed text raises "Invalid Query Expression".
qint64 CountMatches(DataTable &table, const gwdb::Condition &condition);
qint64 CountMatches(DataTable &table, const QString &programCondition);

// Without inOrder the physical record count (deleted records included);
// with it the logical position of the last record in the current order,
// scope and filter.
qint64 CountRecords(DataTable &table, bool inOrder);

} // namespace gw
