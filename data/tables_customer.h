#pragma once
// Customers (GWM.DBF) and staff (GWN.DBF): one structure, one tag set.

#include "data/table_catalog.h"

namespace gw {

const TableFamily &CustomerFamily();
const TableFile &CustomerTableFile();   // GWM.DBF
const TableFile &StaffTableFile();      // GWN.DBF

void OpenCustomerTable(DataTable &table);
void OpenStaffTable(DataTable &table);
bool CreateCustomerStructure(DataTable &table, const QString &path);
int ConvertCustomerTable(DataTable &newTable, DataTable &oldTable);

// The 38 tags in creation order.
const QList<gwdb::TagDef> &CustomerTags();

} // namespace gw
