#pragma once
// The entry aids the customer forms open: the code-table picker, the postal
// lookup and the memo editor of foundation.

#include <QString>

class QWidget;

namespace gw {

class DataTable;

struct PostalResult {
    QString zipCode;
    QString address1;
    QString address2;
};

// Pick list of `key`; true with the picked text.
bool PickCode(const QString &key, QString &picked);
// Postal lookup by address words, or by zip (with the group's address 1).
bool FindPostCode(bool byZip, const QString &zip, const QString &address, PostalResult &result);
// The memo editor on the table's current record; true after OK.
bool EditMemoField(DataTable &table, const QString &field, QWidget *source);

} // namespace gw
