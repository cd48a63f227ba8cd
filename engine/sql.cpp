/*
 * Runs one SQL statement at a time on an in-memory SQLite database whose tables are virtual ones,
 * registered from the folder's .DBF files when the connection is constructed. Both query and
 * execute take the same path: prepare compiles the text, bindAll attaches the parameters, and
 * sqlite3_step repeats until the statement is done. Text values become UTF-8 on the way in and
 * CP949 on the way out. Failures leave as exceptions, and the destructors of Statement and Impl
 * then release SQLite's objects.
 */
#include "engine/sql.h"

#include "engine/engine_error.h"
#include "engine/sql_text.h"
#include "engine/sql_vtab.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace gwdb {

namespace {

[[noreturn]] void queryError(const QString &text)
{
    throw EngineError(ErrorKind::QueryError, text);
}

// Call it right after the failing call: sqlite3_errmsg describes the connection's latest error,
// which a further call on it may replace.
[[noreturn]] void sqliteError(sqlite3 *db)
{
    queryError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Finalizes a prepared statement on every path.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    // sqlite3_finalize does nothing with a null pointer, so a statement that was never compiled
    // needs no test here.
    ~Statement() { sqlite3_finalize(stmt); }
};

void bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params)
{
    // Checked up front because SQLite treats an unbound parameter as NULL, so a short list would
    // otherwise run with wrong values instead of failing.
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        queryError(QStringLiteral("SQL 매개변수의 개수가 맞지 않습니다."));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        // SQLite numbers parameters from 1, the list from 0.
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (p.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (p.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray b = sqltext::toUtf8(p.toByteArray());
                // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; b is gone at the
                // end of this case, long before the statement is stepped.
                rc = sqlite3_bind_text(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QString: {
                const QByteArray b = p.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, n, p.toDouble());
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, n, p.toLongLong());
                break;
            default:
                queryError(QStringLiteral("SQL 매개변수의 형식을 쓸 수 없습니다."));
            }
        }
        if (rc != SQLITE_OK)
            sqliteError(db);
    }
}

} // namespace

int SqlResult::columnIndex(QByteArrayView name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlResult::value(int row, QByteArrayView column) const
{
    const int c = columnIndex(column);
    if (row < 0 || row >= rows.size() || c < 0)
        return {};
    return rows[row].value(c);
}

struct SqlConnection::Impl {
    QString folder;
    sqlite3 *db = nullptr;

    ~Impl()
    {
        if (db)
            sqlite3_close_v2(db);
    }

    // Prepares exactly one statement of program text.
    void prepare(const QString &sql, Statement &st)
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st.stmt, &tail) != SQLITE_OK)
            sqliteError(db);
        // Blank text or a lone comment compiles without an error but yields no statement.
        if (!st.stmt)
            queryError(QStringLiteral("SQL 문장이 비어 있습니다."));
        // tail points into text just past the first statement. "SELECT 1;" leaves nothing and
        // "SELECT 1;;" leaves ";", which both pass; "SELECT 1; SELECT 2" leaves a second statement
        // and is refused.
        if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";")
            queryError(QStringLiteral("SQL 문장은 한 번에 하나만 실행할 수 있습니다."));
    }
};

SqlConnection::SqlConnection(const QString &folder) : d(std::make_unique<Impl>())
{
    d->folder = folder;
    // SQLite normally hands back a handle even when opening fails. The message is read from it,
    // and as d is already constructed, the throw still runs ~Impl, which closes it.
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        sqliteError(d->db);
    sqlvtab::registerCollation(d->db);
    QSet<QByteArray> seen;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &fi : files) {
        if (fi.suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray name = fi.completeBaseName().toLatin1();
        // SQL table names ignore case, so of a.dbf and A.DBF on a case-sensitive file system only
        // the first one listed becomes a table.
        if (name.isEmpty() || seen.contains(name.toUpper()))
            continue;
        seen.insert(name.toUpper());
        sqlvtab::registerTable(d->db, name, fi.filePath());
    }
}

// Defined here, where Impl is complete; unique_ptr could not delete it from the header.
SqlConnection::~SqlConnection() = default;

QString SqlConnection::folder() const
{
    return d->folder;
}

sqlite3 *SqlConnection::handle() const
{
    return d->db;
}

SqlResult SqlConnection::query(const QString &sql, const QVariantList &params)
{
    Statement st;
    d->prepare(sql, st);
    bindAll(d->db, st.stmt, params);
    SqlResult result;
    // Zero for a statement that returns no rows; the loop below still runs it to its end.
    const int columns = sqlite3_column_count(st.stmt);
    for (int i = 0; i < columns; ++i)
        result.columns.append(QByteArray(sqlite3_column_name(st.stmt, i)));
    for (;;) {
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            sqliteError(d->db);
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            // The type is asked before the value is fetched, since fetching may convert the cell
            // and leave its type undefined.
            switch (sqlite3_column_type(st.stmt, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant(qint64(sqlite3_column_int64(st.stmt, i))));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(st.stmt, i)));
                break;
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            case SQLITE_BLOB: {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(st.stmt, i));
                // SQLite returns a null pointer for an empty blob; "" in its place gives an empty
                // QByteArray rather than a null one.
                row.append(QVariant(QByteArray(p ? p : "", sqlite3_column_bytes(st.stmt, i))));
                break;
            }
            default: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, i));
                // The byte count is asked only after sqlite3_column_text, so it measures the UTF-8
                // form that p points to.
                row.append(QVariant(sqltext::toCp949(QByteArrayView(p ? p : "", sqlite3_column_bytes(st.stmt, i)))));
                break;
            }
            }
        }
        result.rows.append(row);
    }
    return result;
}

qint64 SqlConnection::execute(const QString &sql, const QVariantList &params)
{
    Statement st;
    d->prepare(sql, st);
    bindAll(d->db, st.stmt, params);
    for (;;) {
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            sqliteError(d->db);
    }
    // SQLite counts the rows of the connection's last finished INSERT, UPDATE or DELETE; another
    // kind of statement leaves the earlier number standing.
    return sqlite3_changes64(d->db);
}

} // namespace gwdb
