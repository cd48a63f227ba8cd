#pragma once
// SQL over the tables of one data folder, run by SQLite through a virtual
// table module over the engine's tables.
//
// Every NAME.DBF of the folder is a table NAME (any case) of the connection.
// What SQL sees:
//   - records marked deleted do not exist; the rowid is the record number;
//   - C and D fields are TEXT, right-trimmed (a blank field is '' and never
//     NULL), in the collation CP949: plain CP949 byte order, trailing blanks
//     ignored (dBASE compares padded texts as equal), so a padded value and
//     an unpadded one compare equal; M fields are TEXT (the memo text);
//     N fields INTEGER (no decimals) or REAL, blank = 0; L fields INTEGER 1/0.
//   - texts go in and come out as CP949 bytes (QByteArray); inside SQLite
//     they are UTF-8 (sql_text.h), so LIKE, instr(), substr() and length()
//     work on whole characters.
// Writes (INSERT, UPDATE, DELETE) go through gwdb::Table record by record:
// each record is locked (engine lock time-out), written with its index keys
// (the table's .NSX is attached when it is current), and unlocked; a DELETE
// sets the delete mark. Reads take no lock and see every committed record.
//
// Values reach SQL only as bound parameters (?, ?NNN, :name in order):
// QByteArray = text (CP949), QString = text, integral types and bool =
// INTEGER, double = REAL, a null QVariant = NULL; other types are refused.
// The statement text is program text; one statement per call.
//
// SQLite's own syntax holds: a statement has one ORDER BY, after the last
// SELECT of a UNION; [DATE]-style bracketed names are accepted.
// Errors throw EngineError(ErrorKind::QueryError) with SQLite's message.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace gwdb {

struct SqlResult {
    QList<QByteArray> columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    // Column number by name (any case), -1 when missing.
    int columnIndex(QByteArrayView name) const;
    // Value of a column in a row; a null QVariant when either is missing.
    QVariant value(int row, QByteArrayView column) const;
};

class SqlConnection {
public:
    // The tables are the .DBF files in `folder` when the connection is made.
    // Tables are opened (shared) only when a statement uses them.
    explicit SqlConnection(const QString &folder);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Runs a statement that returns rows.
    SqlResult query(const QString &sql, const QVariantList &params = {});
    // Runs a statement without result rows; returns the rows it changed.
    qint64 execute(const QString &sql, const QVariantList &params = {});

    QString folder() const;
    sqlite3 *handle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace gwdb
