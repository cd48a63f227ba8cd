/*
 * Finds, adds, deletes and recodes customers, and keeps the other tables that store a customer's
 * code in step. The code is held in GWM05, right-justified to 10 places, and the receivables add a
 * suffix to it. A delete also marks the rows of two ledgers; a change of code rewrites the
 * customer first, then a fixed list of tables, and the picture last. Callers pass in the open
 * customer and event-log tables, while the other tables are opened and closed here.
 */
#include "customers/customer_records.h"

#include "foundation/card_form.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "customers/picture_service_registration.h"
#include "data/event_log.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_call_log.h"
#include "data/tables_service.h"
#include "foundation/person_records.h"
#include "foundation/record_form.h"

#include <QStringList>

namespace gw {

namespace {

// Code 12 becomes eight spaces and 12. Trimming first makes a second call harmless, and a code
// longer than 10 places keeps its full length.
QString padded(const QString &code)
{
    return code.trimmed().rightJustified(10, QLatin1Char(' '));
}

void deleteLedgerRows(void (*open)(DataTable &), const QByteArray &key)
{
    DataTable ledger;
    open(ledger);
    gwdb::Cursor &c = ledger.cursor();
    c.setOrder(QByteArray("GWLST01"));
    gwdb::Table &t = ledger.table();
    // Each pass seeks the key afresh instead of stepping on from a row just deleted. The loop ends
    // when the key is not found or the seek lands on a deleted row, so a marked row is not marked
    // again.
    while (c.seek(key) && c.found() && !c.isDeleted()) {
        t.editRecord(c.recno(), [&t] { t.markDeleted(); });
    }
    ledger.close();
}

// One table that keeps the code: its opener, the tag and field holding it,
// and the suffix the key carries there.
struct CodeHolder {
    QString caption;
    void (*open)(DataTable &);
    const char *field;
    const char *suffix;
    bool callLog;   // only rows whose DBNAME is "GWM"
};

// A table that stores the customer code has to be listed here, or its rows keep the old code after
// a change. The order is that of the rewriting, and ChangeCustomerCode() relies on it to report
// how far it got.
const QList<CodeHolder> &codeHolders()
{
    static const QList<CodeHolder> holders = {
        {QStringLiteral("미수금(GWLST)"), OpenReceivableTable, "GWLST01", "M", false},
        {QStringLiteral("현금출납(GWLST2)"), OpenCashBookTable, "GWLST01", "", false},
        {QStringLiteral("상담주문(GWT)"), OpenConsultTable, "GWT05", "", false},
        {QStringLiteral("상담마감(GWTLST)"), OpenConsultArchiveTable, "GWT05", "", false},
        {QStringLiteral("고객예약(GWR)"), OpenReservationTable, "GWR20", "", false},
        {QStringLiteral("발신자(CIDLOG)"), OpenCallLogTable, "CODE", "", true},
        {QStringLiteral("발신자보관(CIDLOG1)"), OpenCallArchiveTable, "CODE", "", true},
    };
    return holders;
}

// Rewrites every row of one holder from oldKey to newKey, each under its
// lock (re-checked after locking).
void rekeyHolder(const CodeHolder &h, const QByteArray &oldKey, const QByteArray &newKey)
{
    DataTable table;
    h.open(table);
    gwdb::Cursor &c = table.cursor();
    gwdb::Table &t = table.table();
    const int field = t.fieldIndexOrThrow(QString::fromLatin1(h.field));
    const int dbName = h.callLog ? t.fieldIndexOrThrow(u"DBNAME") : -1;
    // The field is read with its padding and tested by its beginning, so spaces after the key do
    // not matter. In the call logs the same code may belong to another table, hence the DBNAME
    // test.
    auto mine = [&] { return c.paddedText(h.field).startsWith(oldKey) && (!h.callLog || c.text("DBNAME") == "GWM"); };
    // Record numbers are collected first and rewritten afterwards, because changing the key during
    // the walk would move rows within the very index being read.
    QList<quint32> rows;
    bool tagged = true;
    try {
        c.setOrder(QByteArray(h.field));
    } catch (const gwdb::EngineError &) {
        tagged = false;   // a table without a tag on the code: one filtered pass
    }
    if (tagged) {
        for (bool ok = c.seek(oldKey); ok && c.paddedText(h.field).startsWith(oldKey); ok = c.next())
            if (mine())
                rows.append(c.recno());
    } else {
        c.setOrder(0);
        c.setFilter(gwdb::Condition::compare(h.field, gwdb::CompareOp::Equal, oldKey));
        for (bool ok = c.first(); ok; ok = c.next())
            if (mine())
                rows.append(c.recno());
        c.clearFilter();
    }
    for (quint32 recno : rows) {
        t.editRecord(recno, [&] {
            if (t.paddedText(field).startsWith(oldKey) && (dbName < 0 || t.text(dbName) == "GWM"))
                t.setText(field, newKey);
        });
    }
    table.close();
}

QString movePicture(const QString &oldCode, const QString &newCode)
{
    // Picture keys carry no padding: code 12 has the key M12.
    return RenameKeyPicture(QStringLiteral("M") + oldCode.trimmed(), QStringLiteral("M") + newCode.trimmed());
}

} // namespace

QString NextCustomerCode(DataTable &gwm)
{
    QString code;
    GetNextCode(gwm, QStringLiteral("GWM05"), 10, code);
    return code;
}

bool CustomerCodeTaken(DataTable &gwm, const QString &code)
{
    // A blank code counts as free and is tested first, since padding would turn it into a key of
    // ten spaces.
    return !code.trimmed().isEmpty() && SeekKey(gwm, QStringLiteral("GWM05"), padded(code), false) != 0;
}

quint32 AppendCustomer(DataTable &gwm, QString &code, const std::function<void(gwdb::Table &)> &fill)
{
    return CardForm::AppendKeyed(gwm, code, fill);
}

// The code is sought as given, without padding, so it has to come in its stored form. The order is
// restored in either case, but the position only after a failed seek: on success the cursor stays
// on the customer.
bool GoToCustomerCode(gwdb::Cursor &c, const QString &code)
{
    const int order = c.order();
    const quint32 previous = c.recno();
    c.setOrder(QByteArray("GWM05"));
    const bool found = c.seek(cp949::encode(code)) && c.found();
    if (!found && previous)
        c.go(previous);
    c.setOrder(order);
    return found;
}

bool MarkCustomerCallRow(DataTable &callLog, const QString &tel, const QString &date, const QString &code)
{
    // The filter narrows by prefix; the whole number and date decide, so a
    // withheld call (no number) never marks a numbered one.
    const QByteArray number = cp949::encode(tel.trimmed());
    const QByteArray day = cp949::encode(date.trimmed());
    gwdb::Cursor &log = callLog.cursor();
    log.setOrder(0);
    log.setFilter(gwdb::Condition::compare("DATE", gwdb::CompareOp::Equal, day)
                  && gwdb::Condition::compare("TEL", gwdb::CompareOp::Equal, number));
    quint32 row = 0;
    // The walk goes backwards in natural order, so of two calls with the same number and date the
    // one later in the file is marked.
    for (bool ok = log.last(); ok && !row; ok = log.prev())
        if (log.text("TEL") == number && log.text("DATE") == day)
            row = log.recno();
    log.clearFilter();
    if (!row)
        return false;
    gwdb::Table &t = callLog.table();
    t.editRecord(row, [&] {
        t.setText(t.fieldIndexOrThrow(u"STAT"), cp949::encode(QStringLiteral("√")));
        t.setText(t.fieldIndexOrThrow(u"DBNAME"), QByteArray("GWM"));
        t.setText(t.fieldIndexOrThrow(u"CODE"), cp949::encode(code));
    });
    return true;
}

QString CustomerDeleteQuestion(const gwdb::Cursor &c)
{
    return PersonDeleteQuestion(c, QStringLiteral("고객"));
}

void DeleteCustomer(DataTable &gwm, quint32 recno, DataTable &eventLog)
{
    gwdb::Table &t = gwm.table();
    QByteArray record;
    // The code is needed for the log and the ledger keys after the customer is gone, so the record
    // is read first. If it cannot be read, nothing is deleted or logged.
    if (!t.readRecord(recno, record))
        return;
    const int codeField = t.fieldIndexOrThrow(u"GWM05");
    // Cutting out the full field width keeps the leading spaces that the ledger keys need: code 12
    // gives eight spaces, 12 and then M for the receivables.
    const QString code = cp949::decode(record.mid(t.field(codeField).offset, t.field(codeField).width));
    RecordForm::MarkAndDeleteRecord(t, recno, codeField);
    AppendEventLog(QStringLiteral("GWM"), QStringLiteral("삭제"), code, QString(), eventLog);
    deleteLedgerRows(OpenReceivableTable, cp949::encode(code + QStringLiteral("M")));
    deleteLedgerRows(OpenCashBookTable, cp949::encode(code));
}

QString ChangeCustomerCode(DataTable &gwm, quint32 recno, const QString &oldCode, const QString &newCode,
                           DataTable &eventLog)
{
    const QString from = padded(oldCode);
    const QString to = padded(newCode);
    AppendEventLog(QStringLiteral("GWM"), QStringLiteral("변경"), from, to, eventLog);
    gwdb::Table &t = gwm.table();
    t.editRecord(recno, [&] { t.setText(t.fieldIndexOrThrow(u"GWM05"), cp949::encode(to)); });

    QStringList done = {QStringLiteral("고객자료(GWM)")};
    const QList<CodeHolder> &holders = codeHolders();
    for (int i = 0; i < holders.size(); ++i) {
        const CodeHolder &h = holders[i];
        QString failure;
        try {
            rekeyHolder(h, cp949::encode(from + QLatin1String(h.suffix)),
                        cp949::encode(to + QLatin1String(h.suffix)));
        } catch (const gwdb::EngineError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            // Earlier changes are not rolled back, so the message has to tell the user how far it
            // got. If GWR fails, the changed list names GWM, GWLST, GWLST2, GWT and GWTLST, and
            // the other names GWR, CIDLOG, CIDLOG1 and the picture.
            QStringList left;
            for (int j = i; j < holders.size(); ++j)
                left << holders[j].caption;
            left << QStringLiteral("그림");
            throw UserError(QStringLiteral("관리번호 변경이 중단되었습니다: %1\r%2\r\r변경된 자료: %3\r변경되지 않은 자료: %4")
                                .arg(h.caption, failure, done.join(QStringLiteral(", ")),
                                     left.join(QStringLiteral(", "))));
        }
        done << h.caption;
    }
    // Reached only when no table reported a failure, so the picture keeps its old key after an
    // interrupted change.
    return movePicture(from, to);
}

} // namespace gw
