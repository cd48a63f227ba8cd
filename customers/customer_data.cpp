/*
 * Opens the customer, call-log, event-log, receivable and cash-book tables through a replaceable
 * set of functions, and appends event-log rows. The set is one static object shared by the whole
 * program; it starts with the data layer's openers, and a later open uses whatever was registered
 * last. A shared runner calls the chosen opener and knows the file name for its error message.
 */
#include "customer_data.h"

#include "clock.h"
#include "cp949.h"
#include "gw_error.h"
#include "table_framework.h"
#include "tables_accounts.h"
#include "tables_call_log.h"
#include "tables_customer.h"
#include "tables_support.h"

#include <QDateTime>

namespace gw {

namespace {

// The data layer's openers, unless others were registered.
CustomerDataAccess defaults()
{
    CustomerDataAccess a;
    a.openCustomers = [](DataTable &t) { OpenCustomerTable(t); };
    a.openCallLog = [](DataTable &t) { OpenCallLogTable(t); };
    a.openEventLog = [](DataTable &t) { OpenEventLog(t); };
    a.openReceivables = [](DataTable &t) { OpenReceivableTable(t); };
    a.openCashBook = [](DataTable &t) { OpenCashBookTable(t); };
    return a;
}

// Built on first use, so a call made during another file's static initialisation still finds the
// defaults in place.
CustomerDataAccess &slot()
{
    static CustomerDataAccess access = defaults();
    return access;
}

void run(const CustomerDataAccess::Opener &opener, DataTable &table, const char *file)
{
    if (!opener)
        throw UserError(QStringLiteral("%1 자료를 열 수 없습니다 (테이블 기능 미등록). 확인 요망")
                            .arg(QLatin1String(file)));
    opener(table);
}

void setText(gwdb::Table &t, const char *field, const QString &value)
{
    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
}

} // namespace

void SetCustomerDataAccess(const CustomerDataAccess &access)
{
    // The merge starts from the defaults, not from the current set: registering openCashBook alone
    // also drops an openCustomers registered earlier.
    CustomerDataAccess merged = defaults();
    if (access.openCustomers)
        merged.openCustomers = access.openCustomers;
    if (access.openCallLog)
        merged.openCallLog = access.openCallLog;
    if (access.openEventLog)
        merged.openEventLog = access.openEventLog;
    if (access.openReceivables)
        merged.openReceivables = access.openReceivables;
    if (access.openCashBook)
        merged.openCashBook = access.openCashBook;
    slot() = merged;
}

const CustomerDataAccess &customerDataAccess()
{
    return slot();
}

void OpenCustomers(DataTable &table) { run(slot().openCustomers, table, "GWM.DBF"); }
void OpenCallLog(DataTable &table) { run(slot().openCallLog, table, "CIDLOG.DBF"); }
void OpenEventLogTable(DataTable &table) { run(slot().openEventLog, table, "QNEVENT.DBF"); }
void OpenReceivables(DataTable &table) { run(slot().openReceivables, table, "GWLST.DBF"); }
void OpenCashBook(DataTable &table) { run(slot().openCashBook, table, "GWLST2.DBF"); }

void AppendCustomerEvent(DataTable &eventLog, const QString &tableCode, const QString &job,
                         const QString &before, const QString &after)
{
    // One reading of the clock serves both fields, so a row written around midnight cannot pair
    // one day's date with the next day's time.
    const QDateTime now = currentDateTime();
    gwdb::Table &t = eventLog.table();
    const quint32 recno = t.appendBlank();
    try {
        setText(t, "QNEVENT01", now.toString(QStringLiteral("yyyy.MM.dd")));
        setText(t, "QNEVENT02", now.toString(QStringLiteral("HH:mm")));
        setText(t, "QNEVENT03", tableCode);
        setText(t, "QNEVENT04", job);
        setText(t, "QNEVENT05", cp949::cutText(before, 10));
        setText(t, "QNEVENT06", cp949::cutText(after, 10));
        t.post();
    } catch (...) {
        // A failed field or post must not leave the new row locked for other users; the error
        // still reaches the caller.
        t.unlock(recno);
        throw;
    }
    t.unlock(recno);
}

} // namespace gw
