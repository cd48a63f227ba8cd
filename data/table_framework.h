#pragma once
// What every table of the system shares: its description as data, the
// opened-table object the forms work with, and the generic opener, creator
// and converter that the named Open<Table> / Create<Family>Structure /
// Convert<Family>Table entry points of each table family call.

#include "engine/cursor.h"
#include "engine/index.h"
#include "engine/table.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace gw {

// One table family, described once.
struct TableDescription {
    QString fileName;             // "GWM.DBF"; empty: the caller's DataTable names it
    QString subFolder;            // inside the data folder ("MONTH"), or empty
    int maxFieldCount = 0;        // the creator's maximum field count
    QList<gwdb::FieldDef> fields; // creation order
    QList<gwdb::TagDef> tags;     // creation order; empty: no index
    int orderAfterOpen = 0;       // 0 natural, n = the n-th tag
};

// An opened table: the table file, its compound index (when it has tags)
// and the main cursor the calling form moves. Stands for the engine's table
// component: the form sets folder and name, an opener opens it, the form
// closes it.
class DataTable {
public:
    DataTable();
    ~DataTable();
    DataTable(const DataTable &) = delete;
    DataTable &operator=(const DataTable &) = delete;

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    void setTableName(const QString &name) { m_name = name; }
    QString tableName() const { return m_name; }
    void setPassword(const QByteArray &password) { m_password = password; }
    // folder/name, the existing file's spelling when only its case differs.
    QString path() const;

    // Opens the table alone (no index), shared or exclusive.
    void open(gwdb::OpenMode mode = gwdb::OpenMode::Shared);
    // Opens shared with the index rule: a missing (or foreign, damaged,
    // stale) NAME.NSX is built with `tags` under a short exclusive open
    // (FileLocked when another workstation has the table open); an existing
    // current index is used as it is, whatever its tags.
    void openWithIndex(const QList<gwdb::TagDef> &tags);
    void close();
    bool isOpen() const;

    // The table and its main cursor. Raise UserError "테이블이 열려있지
    // 않습니다" while the table is not open, so a form whose table could not
    // be opened tells its user instead of failing.
    gwdb::Table &table();
    const gwdb::Table &table() const;
    gwdb::CompoundIndex *index() const { return m_index.get(); }
    gwdb::Cursor &cursor();

private:
    QString m_folder;
    QString m_name;
    QByteArray m_password;
    std::unique_ptr<gwdb::Table> m_table;
    std::unique_ptr<gwdb::CompoundIndex> m_index;
    std::unique_ptr<gwdb::Cursor> m_cursor;
};

// The opener pattern: folder = dataFolder (+ the description's subfolder),
// the description's file name unless it leaves the name to the caller, the
// index rule, then the order after opening on the first record. Engine
// errors reach the caller.
void OpenDescribedTable(DataTable &table, const TableDescription &description,
                        const QString &dataFolder);

// The creator pattern: writes the empty table (and its memo file) at path.
// False when the creation cannot start (no such folder, more fields than
// the maximum); engine errors while writing are raised.
bool CreateDescribedStructure(const TableDescription &description, const QString &path);

// The converter pattern: one new record per record of the old table in its
// natural order (deleted records skipped); every field of the new table
// that the old one has with the same type letter is copied (text cut to
// the new width on a whole character, numbers whole or with their decimals,
// logicals, memo texts); the others stay blank. `perRecord`, when given,
// runs before each post for a family's own exceptions. Returns 1.
int ConvertDescribedTable(DataTable &newTable, DataTable &oldTable,
                          const std::function<void(gwdb::Cursor &oldRecord, gwdb::Table &newRecord)>
                              &perRecord = {});

// Same field count, and every field of the old table exists in the new one
// with the same type letter and width (decimals and order not compared; a
// logical compares by name and type only, being one byte at any width).
bool CompareStructures(const gwdb::Table &oldTable, const gwdb::Table &newTable);

// Empties baseName.DBF of the data folder in exclusive mode. False for a
// network client, when the file is missing, or on any engine error.
bool ZapTable(const QString &dataFolder, const QString &baseName);
// The same in the data folder (GetServerFolder).
bool ZapTable(const QString &baseName);

// True when the table at path could be opened exclusively just now.
bool TryOpenExclusive(const QString &path);

// Digits shorter than 5 characters: both texts cleared; otherwise tail =
// the last four characters and the digits stay.
void MakePhoneTailKey(QString &digits, QString &tail);

} // namespace gw
