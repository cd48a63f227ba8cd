#pragma once
// The SQLite virtual-table module over engine tables (see sql.h for what SQL
// sees). Internal to the SQL bridge.

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace gwdb::sqlvtab {

// Name of the collation text columns are declared with.
inline constexpr const char *kCollation = "CP949";

// Registers the CP949 collation: byte order, trailing blanks ignored.
void registerCollation(sqlite3 *db);

// Makes the table at dbfPath available under `name` (an eponymous module:
// no CREATE statement; opened shared on first use).
void registerTable(sqlite3 *db, const QByteArray &name, const QString &dbfPath);

} // namespace gwdb::sqlvtab
