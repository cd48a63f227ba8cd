#pragma once
// One waybill batch in the shared table KRDEXT.DBF: the selected customers
// copied under a batch key of their own, and the batch deleted again.

#include <QString>
#include <functional>

namespace gwdb {
class Cursor;
}

namespace gw {

class DataTable;

struct WaybillChoices {
    int address = 0;        // 0 home, 1 office, 2/3 the DM address (else home / office)
    int fee = 0;            // 0 "선불", 1 "착불", 2 "신용"
    QString date;           // KRD10; empty when the date is not printed
    QString note;           // KRD36, trimmed
    bool nameWithCompany = false;
    bool feeApplied = false;
    qint64 feeAmount = 0;
};

// Copies the customers of source from its current record to its end into
// waybills (opened in its KRD11 order) under a new batch key and returns
// the key. The key is taken under the table's append lock: the stamp of
// now, moved on by a second while rows carry it; the first row is written
// before the lock is let go, so two workstations never share a key.
// The rows are written in bounded batches; afterBatch runs after each one,
// outside the table's locks (the window lets pending events through).
QString CopyWaybillBatch(DataTable &waybills, gwdb::Cursor &source, const WaybillChoices &choices,
                         const std::function<void()> &afterBatch = {});

// Limits the table to the batch and goes to its first row; false when the
// batch has no row.
bool LimitToWaybillBatch(DataTable &waybills, const QString &key);

// Deletes the batch rows (bound statement over the data folder's tables).
void DeleteWaybillBatch(const QString &key);

} // namespace gw
