#pragma once
// The tables the customer forms open, behind one small seam: by default the
// data layer's openers (OpenCustomerTable, OpenCallLogTable, OpenEventLog,
// OpenReceivableTable, OpenCashBookTable); SetCustomerDataAccess replaces
// the ones it is given (an empty access restores the defaults).

#include <QString>

#include <functional>

namespace gw {

class DataTable;

struct CustomerDataAccess {
    using Opener = std::function<void(DataTable &)>;
    Opener openCustomers;    // GWM.DBF with its 38 tags, order 1
    Opener openCallLog;      // CIDLOG.DBF, natural order
    Opener openEventLog;     // QNEVENT.DBF
    Opener openReceivables;  // GWLST.DBF, tag GWLST01 = code + "M"
    Opener openCashBook;     // GWLST2.DBF, tag GWLST01 = code
};

void SetCustomerDataAccess(const CustomerDataAccess &access);
const CustomerDataAccess &customerDataAccess();

// Each opener, or a UserError naming the table when none is registered.
void OpenCustomers(DataTable &table);
void OpenCallLog(DataTable &table);
void OpenEventLogTable(DataTable &table);
void OpenReceivables(DataTable &table);
void OpenCashBook(DataTable &table);

// Appends one event-log row (date "YYYY.MM.DD", time "HH:MM", table code,
// job, key before, key after) to an open QNEVENT table.
void AppendCustomerEvent(DataTable &eventLog, const QString &tableCode, const QString &job,
                         const QString &before, const QString &after);

} // namespace gw
