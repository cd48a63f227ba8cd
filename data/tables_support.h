#pragma once
// Tables that serve the rest of the system: the event log (QNEVENT.DBF),
// the pick lists (QNWITH.DBF), the postal-code book (POSTCODE.DBF) and the
// templates of the money-book (COIN) and schedule (TIME) folders.

#include "data/table_catalog.h"

namespace gw {

const TableFamily &EventLogFamily();
const TableFamily &PickListFamily();
const TableFamily &PostCodeFamily();
const TableFamily &CoinFamily();
const TableFamily &ScheduleFamily();
const TableFile &EventLogTableFile();   // QNEVENT.DBF, no index
const TableFile &PickListTableFile();   // QNWITH.DBF, no index (name kept from the caller)
const TableFile &PostCodeTableFile();   // POSTCODE.DBF (name kept from the caller)
const TableFile &CoinTemplateFile();    // COIN/QNCOIN.DBF; its tags are those of COIN/DB<id>.DBF
const TableFile &ScheduleTemplateFile();// TIME/QNTIME.DBF; its tags are those of TIME/QN<n>.DBF

void OpenEventLog(DataTable &table);
bool CreateEventLogStructure(DataTable &table, const QString &path);
int ConvertEventLogTable(DataTable &newTable, DataTable &oldTable);

void OpenPickListTable(DataTable &table);
bool CreatePickListStructure(DataTable &table, const QString &path);
// From an older layout numbering prefixes ("01.", "A.") are removed from
// every entry; a table of the current layout is copied unchanged.
int ConvertPickListTable(DataTable &newTable, DataTable &oldTable);

void OpenPostCodeTable(DataTable &table);
bool CreatePostCodeStructure(DataTable &table, const QString &path);
int ConvertPostCodeTable(DataTable &newTable, DataTable &oldTable);

// COIN/DB<id>.DBF, created from the template when missing.
void OpenCoinTable(DataTable &table, const QString &id);
bool CreateCoinStructure(DataTable &table, const QString &path);
int ConvertCoinTable(DataTable &newTable, DataTable &oldTable);

// TIME/QN<number>.DBF (the number in decimal), created from the template
// when missing.
void OpenScheduleTable(DataTable &table, int number);
// The same for a schedule file by its own name (QN0001.DBF keeps its zeros).
void OpenScheduleTableFile(DataTable &table, const QString &fileName);
bool CreateScheduleStructure(DataTable &table, const QString &path);
int ConvertScheduleTable(DataTable &newTable, DataTable &oldTable);

// The entry without its numbering prefix: "01." (two characters from "00"
// to "99" and a point) or "A." (a digit or capital letter and a point).
QByteArray StripNumberingPrefix(const QByteArray &value);

} // namespace gw
