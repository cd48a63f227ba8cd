#pragma once
// How the SQL bridge answers WHERE terms and ORDER BY through the tags of a
// table's compound index. Internal to the bridge (sql_vtab.cpp).
//
// xBestIndex offers, for the one column with the best terms, a tag whose key
// is that column (or begins with it): =, <, <=, >, >= (BETWEEN arrives as
// >= and <=) are answered by the tag and not checked again by SQLite;
// LIKE and GLOB with a fixed prefix narrow the records to the keys that
// begin with it and SQLite checks the whole pattern. An ORDER BY on that
// column (or, without terms, on any column with an unconditional tag) is
// given in the tag's order. Text columns: a tag answers a value that orders
// as its bytes (sql_text.h), and the stored texts are CP949 as the engine
// writes them. Numbers: INTEGER columns (no decimals).
//
// When the tag cannot answer at xFilter time (index not in step, deleted
// records shown, a value SQL compares differently, a filled-only tag and a
// value an empty field may meet) the bridge walks the records and checks the
// terms itself with SQL's own rules, so the answer does not change.

#include "engine/index.h"

#include <QByteArray>

#include <vector>

struct sqlite3_index_info;
struct sqlite3_value;

namespace gwdb {

class Table;
struct Field;

namespace sqltags {

// Operators as they travel from xBestIndex to xFilter (one per argument).
enum Op : char { Eq = '=', Lt = '<', Le = 'l', Gt = '>', Ge = 'g', Like = 'L', Glob = 'G' };

struct Plan {
    int order = 0;            // tag; 0 = the plain walk
    int field = -1;           // column (field number) of the terms
    bool ordered = false;     // rows in the tag's order (ORDER BY consumed)
    bool descending = false;
    QByteArray ops;           // one Op per xFilter argument
};

// Fills `info` (xBestIndex) with the best tag plan; false leaves the walk.
bool choose(const CompoundIndex &index, const Table &table, sqlite3_index_info *info);
// Reads back what choose() put into idxNum and idxStr.
Plan decode(int idxNum, const char *idxStr);

// A term's value, converted once per xFilter.
struct Value {
    enum Kind { Null, Number, Text, Blob } kind = Null;
    bool integral = false;
    qint64 integer = 0;
    double number = 0;
    QByteArray utf8;     // Text: as SQLite holds it
    static Value from(sqlite3_value *v, bool numericColumn);
};

// SQL's own answer of `field op value` on a record (the walk's check).
bool holds(const Field &f, const char *record, char op, const Value &value);

// The tag entries that answer one term, as a range. Returns false when the
// tag cannot answer this value (the caller walks); `never` when no record
// can meet it; `excludesEmpty` when no empty field meets it.
bool rangeFor(const Field &f, int order, char op, const Value &value, KeyRange &out, bool &never,
              bool &excludesEmpty);

} // namespace sqltags
} // namespace gwdb
