/*
 * Runs SQL into a query object that holds the rows, and finds keys and counts records on tables
 * the caller has open. Key searches and condition counts use short-lived cursors of their own over
 * the same table and index, so the form's cursor moves or takes a filter only where a routine does
 * so on purpose. RunQuery fills a SqlQuery and puts it on row 0; the reading methods then convert
 * values of the current row.
 */
#include "data/query_routines.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/engine_error.h"

#include <QCursor>
#include <QGuiApplication>

namespace gw {

namespace {

QString nextCode(DataTable &table, const QString &field, int width, quint32 *lastRecno)
{
    gwdb::Cursor keys(table.table(), table.index());
    keys.setOrder(field.toLatin1());
    QString last;
    if (keys.last()) {
        last = cp949::decode(keys.paddedText(field.toLatin1()));
        if (lastRecno)
            *lastRecno = keys.recno();
    } else if (lastRecno) {
        *lastRecno = 0;
    }
    // The padding keeps text order equal to number order: at width 2, " 9" sorts before "10".
    // Unpadded, "9" would stay last in the tag and 10 would be handed out again. In an empty tag
    // the count starts from an empty text.
    return PadLeftWith(IncrementCode(last, 1), width, QLatin1Char(' '));
}

} // namespace

// --- SqlQuery -------------------------------------------------------------------

void SqlQuery::close()
{
    m_result = {};
    m_row = 0;
    m_open = false;
}

bool SqlQuery::first()
{
    m_row = 0;
    return !eof();
}

bool SqlQuery::next()
{
    if (m_row < m_result.rowCount())
        ++m_row;
    return !eof();
}

bool SqlQuery::goRow(int row)
{
    // The row count itself is allowed as the position past the end: with 5 rows, 9 becomes 5 and
    // gives false, while -3 becomes 0.
    m_row = qBound(0, row, m_result.rowCount());
    return !eof();
}

QVariant SqlQuery::value(const QByteArray &column) const
{
    return m_result.value(m_row, column);
}

QString SqlQuery::text(const QByteArray &column) const
{
    const QVariant v = value(column);
    // Byte arrays hold CP949 text; QVariant's own toString would read them as UTF-8 and garble the
    // Korean.
    if (v.typeId() == QMetaType::QByteArray)
        return cp949::decode(v.toByteArray());
    return v.isNull() ? QString() : v.toString();
}

qint64 SqlQuery::integer(const QByteArray &column) const
{
    return value(column).toLongLong();
}

double SqlQuery::number(const QByteArray &column) const
{
    return value(column).toDouble();
}

// --- routines ---------------------------------------------------------------------

int RunQuery(SqlQuery &query, const QString &sql, const QVariantList &params)
{
    WaitCursor wait;
    // Closed before the statement runs, so one that throws leaves no rows of the previous query
    // behind and isOpen false.
    query.close();
    gwdb::SqlConnection connection(query.folder());
    query.m_result = connection.query(sql, params);
    query.m_open = true;
    query.first();
    return query.recordCount();
}

void ExecuteSql(SqlQuery &query, const QString &sql, const QVariantList &params)
{
    {
        WaitCursor wait;
        query.close();
        try {
            gwdb::SqlConnection connection(query.folder());
            connection.execute(sql, params);
        } catch (const std::exception &) {
            ShowInfoMessage(QStringLiteral("자료 저장 실패, 해당 자료 확인후 다시 처리 요망"));
        }
    }
    query.close();
}

// Reserves nothing: two calls without an append between them give the same code, so a caller that
// appends with it must hold the append lock over both steps.
void GetNextCode(DataTable &table, const QString &field, int width, QString &result)
{
    result = nextCode(table, field, width, nullptr);
}

void GetNextCodeHere(DataTable &table, const QString &field, int width, QString &result)
{
    quint32 last = 0;
    result = nextCode(table, field, width, &last);
    gwdb::Cursor &c = table.cursor();
    c.setOrder(field.toLatin1());
    // Goes to the record the code was computed from, even if another has become last since; 0
    // means the tag had no key.
    if (last)
        c.go(last);
    else
        c.last();
}

quint32 SeekKey(DataTable &table, const QString &tag, const QString &key, bool stay)
{
    if (key.trimmed().isEmpty())
        return 0;
    // The seek runs over the whole tag (the form's filter or scope never
    // hides an existing key); the form's cursor only moves when asked to.
    gwdb::Cursor seeker(table.table(), table.index());
    seeker.setOrder(tag.toLatin1());
    if (!seeker.seek(cp949::encode(key)) || !seeker.found())
        return 0;
    const quint32 found = seeker.recno();
    if (stay)
        table.cursor().go(found);
    return found;
}

qint64 CountMatches(DataTable &table, const gwdb::Condition &condition)
{
    // Counted on a natural-order cursor of its own, so the form's order,
    // scope and record stay as they were; the condition then becomes the
    // form cursor's filter. With the table's index the tags name the
    // records to read.
    gwdb::Cursor counter(table.table(), table.index());
    counter.setFilter(condition);
    const qint64 n = counter.count();
    table.cursor().setFilter(condition);
    return n;
}

qint64 CountMatches(DataTable &table, const QString &programCondition)
{
    // Parsing comes first, so a malformed text throws before the form's filter is touched.
    return CountMatches(table, gwdb::Condition::parse(cp949::encode(programCondition)));
}

qint64 CountRecords(DataTable &table, bool inOrder)
{
    if (!inOrder)
        return table.table().refreshRecordCount();
    return table.cursor().count();
}

} // namespace gw
