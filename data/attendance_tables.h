#pragma once
// Staff attendance: one table per month, MONTH/M<YYYYMM>.DBF, each a copy of
// the template MONTH/GWMON.DBF, with its own one-tag index.

#include "data/table_catalog.h"

namespace gw {

const TableFamily &AttendanceFamily();
// The template MONTH/GWMON.DBF; its tags are those of every month table.
const TableFile &AttendanceTemplateFile();

// Opens MONTH/M<yyyymm>.DBF in staff-name order, copying the template to it
// first when it is missing. A missing template is the engine's error.
void OpenAttendanceMonthTable(DataTable &table, const QString &yyyymm);
// Reopens table on MONTH/fileName when that file exists; otherwise nothing.
void SwitchToMonthTable(DataTable &table, const QString &fileName);
bool CreateAttendanceStructure(DataTable &table, const QString &path);
// Carries the old rows when the old table has GWMON01 as text; an old table
// without it gives no rows (never blank ones).
int ConvertAttendanceTable(DataTable &newTable, DataTable &oldTable);

// The system check's MONTH hooks.
bool EnsureMonthTemplate(DataTable &table);
bool PackMonthTable(DataTable &table, const QString &fileName);

// The data folder's MONTH folder (existing spelling kept).
QString MonthFolder();

} // namespace gw
