#pragma once
// The users table GWPASS.DBF of the data folder: up to ten users in
// physical record order, record 1 the system manager's.
//
// Layout: USERNAME C20, USERID C10, USERPASS C100 (a password hash, see
// password_hash.h), ADD, REP, DEL, PRT, SYS, STAT logical. A table in the
// legacy layout (plain passwords, possibly under the legacy table cipher)
// is rebuilt once into this layout when it is opened: exclusively, into a
// new file renamed into place. A table that does not decrypt to a users
// table raises a clear message and is left as it is.
//
// Settings: the legacy cipher's key is the shared data folder's
// LOG/QNUSER.INI [SERVER] TABLEKEY (default: the installations' built-in
// value); the system manager's initial ID is the same file's
// [SERVER] ADMINID (default "admin"). The manager's row starts without a
// password; logins cannot be switched on until it has one.

#include "data/table_framework.h"

#include <QString>

namespace gw {

// Field names.
namespace UserField {
inline const QString Name = QStringLiteral("USERNAME");
inline const QString Id = QStringLiteral("USERID");
inline const QString Pass = QStringLiteral("USERPASS");
inline const QString Stat = QStringLiteral("STAT");
} // namespace UserField

constexpr int kUserRows = 10;

QString SystemManagerName();          // "전산관리자"
QByteArray UserTableKey();            // never logged or shown
QString InitialSystemManagerId();

QList<gwdb::FieldDef> UserTableFields();

// GWPASS.DBF of folder (existing spelling kept).
QString UserTablePath(const QString &folder);

// Creates GWPASS.DBF in folder with the system manager's row when it is
// missing; an existing table is never touched.
void CreateUserTableIfMissing(const QString &folder);

// Registers CreateUserTableIfMissing with the data-folder initialiser.
void RegisterUserTableCreation();

// Opens the data folder's users table shared (rebuilding a legacy table
// first). Raises UserError for a table that is not a users table or cannot
// be rebuilt, and the engine's errors (missing file, locks).
void OpenUserTable(DataTable &table);

// One row of the table as the forms see it.
struct UserRow {
    QString name;
    QString id;
    QString passHash;   // empty: no password
    bool add = true, rep = true, del = true, prt = true, sys = false, stat = false;
};

// Reads / writes the table's current record (write: caller holds the lock).
UserRow ReadUserRow(const gwdb::Table &table);
// The same of a record image of the table.
UserRow UserRowOf(const gwdb::Table &table, const QByteArray &image);
void WriteUserRow(gwdb::Table &table, const UserRow &row);

} // namespace gw
