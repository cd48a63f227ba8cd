#pragma once
// The caller-ID log CIDLOG.DBF and its archive CIDLOG1.DBF: one structure.

#include "data/table_catalog.h"

namespace gw {

const TableFamily &CallLogFamily();
const TableFile &CallLogTableFile();       // CIDLOG.DBF
const TableFile &CallArchiveTableFile();   // CIDLOG1.DBF

void OpenCallLogTable(DataTable &table);
void OpenCallArchiveTable(DataTable &table);
bool CreateCallLogStructure(DataTable &table, const QString &path);
int ConvertCallLogTable(DataTable &newTable, DataTable &oldTable);

} // namespace gw
