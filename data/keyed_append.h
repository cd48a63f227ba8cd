#pragma once
// Appends with a free key: the key is chosen and the record written as one
// step under the table's append lock, so no other holder of the table (in
// this process or on another workstation) can choose the same key between
// the two. Every append that takes "the next free key" goes through here.

#include <QString>
#include <functional>

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;

// chooseKey runs under the append lock and returns the key as it is to be
// stored in field; fill then sets the record's other fields (it runs inside
// Table::appendRecord, so it may only set and read fields; when it throws,
// nothing is appended). The new record is written, released and current.
// Returns its record number; key (when given) receives the key.
quint32 AppendWithFreeKey(DataTable &table, const QString &field, const std::function<QString()> &chooseKey,
                          const std::function<void(gwdb::Table &)> &fill, QString *key = nullptr);

// The usual free key: GetNextCode of the field's tag, width wide.
quint32 AppendWithNextKey(DataTable &table, const QString &field, int width,
                          const std::function<void(gwdb::Table &)> &fill, QString *key = nullptr);

} // namespace gw
