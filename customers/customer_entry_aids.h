#pragma once
// The entry aids and neighbouring forms the customer form opens that live
// in other parts of the system: the code-table picker, the postal lookup,
// the memo editor (foundation's, by default) and the customer list (its
// module registers it; until then the form says it is not available yet).
// SetCustomerEntryAids replaces the aids it is given.

#include <QString>

#include <functional>

class QWidget;

namespace gw {

class DataTable;

struct PostalResult {
    QString zipCode;
    QString address1;
    QString address2;
};

struct CustomerEntryAids {
    // Pick list of `key`; true with the picked text.
    std::function<bool(const QString &key, QString &picked)> pickCode;
    // Postal lookup by address words, or by zip (with the group's address 1).
    std::function<bool(bool byZip, const QString &zip, const QString &address, PostalResult &result)> findPostCode;
    // The memo editor on the table's current record; true after OK.
    std::function<bool(DataTable &table, const QString &field, QWidget *source)> editMemo;
    // The customer list starting at a record; the chosen record number (0: none).
    std::function<quint32(quint32 startRecNo)> showCustomerList;
};

void SetCustomerEntryAids(const CustomerEntryAids &aids);
const CustomerEntryAids &customerEntryAids();

} // namespace gw
