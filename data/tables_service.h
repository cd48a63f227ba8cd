#pragma once
// Consultations (GWT.DBF open, GWTLST.DBF closed), reservations (GWR.DBF),
// property listings (GWU.DBF) and the waybill batch (KRDEXT.DBF).

#include "data/table_catalog.h"

namespace gw {

const TableFamily &ConsultFamily();
const TableFamily &ReservationFamily();
const TableFamily &ListingFamily();
const TableFamily &WaybillFamily();
const TableFile &ConsultTableFile();          // GWT.DBF
const TableFile &ConsultArchiveTableFile();   // GWTLST.DBF
const TableFile &ReservationTableFile();      // GWR.DBF
const TableFile &ListingTableFile();          // GWU.DBF
const TableFile &WaybillTableFile();          // KRDEXT.DBF

void OpenConsultTable(DataTable &table);
void OpenConsultArchiveTable(DataTable &table);
bool CreateConsultStructure(DataTable &table, const QString &path);
int ConvertConsultTable(DataTable &newTable, DataTable &oldTable);

void OpenReservationTable(DataTable &table);
bool CreateReservationStructure(DataTable &table, const QString &path);
int ConvertReservationTable(DataTable &newTable, DataTable &oldTable);

void OpenListingTable(DataTable &table);
bool CreateListingStructure(DataTable &table, const QString &path);
int ConvertListingTable(DataTable &newTable, DataTable &oldTable);

void OpenWaybillTable(DataTable &table);
bool CreateWaybillStructure(DataTable &table, const QString &path);
// Carries no row: the rebuilt batch table stays empty.
int ConvertWaybillTable(DataTable &newTable, DataTable &oldTable);

} // namespace gw
