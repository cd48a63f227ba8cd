#pragma once
// The customer a caller's number belongs to: the first entered customer (the
// lowest record number) one of whose phone keys holds the whole number.
//
// The phone-key tags answer it in one read of the index, without a
// condition to build and compile or a record to walk. Where they cannot (an
// index without those tags, an index not in step with its table, deleted
// records shown), the key condition is run as a filter, which gives the
// same customer.
#include "engine/condition.h"
#include "engine/cursor.h"

#include <QByteArray>

#include <memory>

namespace gw {

class DataTable;

// The customer-key condition of an edition: every phone key of the edition
// equal, as a whole, to number; an empty condition when number cannot be a
// key (empty, or longer than a key holds).
gwdb::Condition CallerKeyCondition(int edition, const QByteArray &number);

class CallerKeyLookup {
public:
    CallerKeyLookup();
    ~CallerKeyLookup();

    // Works on an open customer table until release(); keeps a cursor of
    // its own there, so the table's main cursor is never moved.
    void bind(DataTable &customers);
    void release();
    bool isBound() const { return m_cursor != nullptr; }

    // Moves the lookup's cursor to the customer of number and returns it;
    // nullptr when nobody has the number.
    gwdb::Cursor *find(int edition, const QByteArray &number);

private:
    // The record number through the tags; false when they cannot answer.
    bool findThroughTags(int edition, const QByteArray &key, quint32 &recno) const;
    bool holdsKey(int edition, const QByteArray &key) const;

    DataTable *m_table = nullptr;
    std::unique_ptr<gwdb::Cursor> m_cursor;
    // Per phone key of the edition order below: its tag order (0: none that
    // serves) and its field.
    int m_orders[7] = {};
    int m_fields[7] = {};
};

} // namespace gw
