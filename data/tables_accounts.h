#pragma once
// The accounts tables: receipts (GWLST.DBF), cash books (GWLST2.DBF) and
// fixed items (GWLST3.DBF), trading parties (GWD.DBF) and document lines
// (GWDL.DBF), quotations (GWG.DBF) and their lines (GWGLST.DBF).

#include "data/table_catalog.h"

namespace gw {

const TableFamily &ReceivableFamily();
const TableFamily &CashBookFamily();
const TableFamily &DocumentFamily();
const TableFamily &DocumentLineFamily();
const TableFamily &QuoteFamily();
const TableFamily &QuoteLineFamily();
const TableFile &ReceivableTableFile();     // GWLST.DBF
const TableFile &CashBookTableFile();       // GWLST2.DBF
const TableFile &FixedItemTableFile();      // GWLST3.DBF
const TableFile &DocumentTableFile();       // GWD.DBF (name kept from the caller)
const TableFile &DocumentLineTableFile();   // GWDL.DBF (name kept from the caller)
const TableFile &QuoteTableFile();          // GWG.DBF
const TableFile &QuoteLineTableFile();      // GWGLST.DBF

void OpenReceivableTable(DataTable &table);
void OpenCashBookTable(DataTable &table);
void OpenFixedItemTable(DataTable &table);
bool CreateReceivableStructure(DataTable &table, const QString &path);
int ConvertReceivableTable(DataTable &newTable, DataTable &oldTable);
bool CreateCashBookStructure(DataTable &table, const QString &path);
int ConvertCashBookTable(DataTable &newTable, DataTable &oldTable);

void OpenDocumentTable(DataTable &table);
void OpenDocumentLineTable(DataTable &table);
bool CreateDocumentStructure(DataTable &table, const QString &path);
int ConvertDocumentTable(DataTable &newTable, DataTable &oldTable);
bool CreateDocumentLineStructure(DataTable &table, const QString &path);
int ConvertDocumentLineTable(DataTable &newTable, DataTable &oldTable);

void OpenQuoteTable(DataTable &table);
void OpenQuoteLineTable(DataTable &table);
bool CreateQuoteStructure(DataTable &table, const QString &path);
int ConvertQuoteTable(DataTable &newTable, DataTable &oldTable);
bool CreateQuoteLineStructure(DataTable &table, const QString &path);
int ConvertQuoteLineTable(DataTable &newTable, DataTable &oldTable);

} // namespace gw
