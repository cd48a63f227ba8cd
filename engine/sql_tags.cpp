/*
 * Lets SQLite's query planner use the tags of a compound index. While a statement is planned,
 * choose picks one column and one tag and packs them, with the operators it takes over, into
 * idxNum and idxStr; decode unpacks the same two values into a Plan. Value::from then normalizes
 * each right-hand value, rangeFor turns an operator and a value into key bounds, and holds tests
 * the term against a record's own bytes. The bounds may be wider than the term, and choose tells
 * SQLite to omit its own test for comparisons, so those depend on holds for an exact answer.
 */
#include "engine/sql_tags.h"

#include "engine/field.h"
#include "engine/sql_text.h"
#include "engine/table.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gwdb::sqltags {

namespace {

// idxNum carries the tag's order in its low 24 bits and two flags above them: tag 3 walked in
// descending order is 3 + 16777216 + 33554432 = 50331651.
constexpr int kOrdered = 1 << 24;
constexpr int kDescending = 1 << 25;
constexpr int kOrderMask = (1 << 24) - 1;

bool isText(const Field &f) { return f.type == 'C' || f.type == 'D'; }
bool isInteger(const Field &f) { return (f.type == 'N' || f.type == 'F') && f.decimals == 0; }

// The tag that serves a column: its key is the column (a text key may go on
// with more fields), and its condition keeps every record or only the
// filled ones (the latter only where the values allow, checked in xFilter).
int tagFor(const CompoundIndex &index, const Table &table, int column, bool everyRecord)
{
    // SQLite passes -1 for the rowid, which no tag serves. Orders start at 1, so 0 can mean that
    // there is none.
    if (column < 0 || column >= table.fieldCount())
        return 0;
    const Field &f = table.field(column);
    int fallback = 0;
    for (int order = 1; order <= index.tagCount(); ++order) {
        const TagShape &s = index.shape(order);
        if (s.field != column || s.condition == TagShape::Condition::Other)
            continue;
        // A text key may continue past the column because the edges work on key prefixes; a number
        // key has to be the column alone.
        if (isText(f)) {
            if (index.keyType(order) != KeyType::Text || s.fieldWidth > CompoundIndex::kMaxKeyLength)
                continue;
        } else if (!isInteger(f) || index.keyType(order) != KeyType::Number || !s.wholeKey) {
            continue;
        }
        const bool all = s.condition != TagShape::Condition::NotEmptyField;
        if (all && s.wholeKey)
            return order;
        // Reached by tags with a longer key or with filled records only. The first acceptable one
        // is remembered while the search goes on for a tag that holds all records under the plain
        // column. With everyRecord a filled-only tag is never accepted, as its walk would lose the
        // blank records.
        if (all || !everyRecord)
            fallback = fallback ? fallback : order;
    }
    return fallback;
}

// Gives 0 for an operator the index cannot serve, which callers test as false. Patterns count only
// on text columns.
char opOf(unsigned char sqliteOp, bool text)
{
    switch (sqliteOp) {
    case SQLITE_INDEX_CONSTRAINT_EQ: return Eq;
    case SQLITE_INDEX_CONSTRAINT_LT: return Lt;
    case SQLITE_INDEX_CONSTRAINT_LE: return Le;
    case SQLITE_INDEX_CONSTRAINT_GT: return Gt;
    case SQLITE_INDEX_CONSTRAINT_GE: return Ge;
    case SQLITE_INDEX_CONSTRAINT_LIKE: return text ? Like : 0;
    case SQLITE_INDEX_CONSTRAINT_GLOB: return text ? Glob : 0;
    default: return 0;
    }
}

// An edge is a position between keys. before(key) lies ahead of the keys that begin with key and
// after(key) lies behind them, so the pair around "AB" takes in "AB" as well as a longer key such
// as "ABC".
KeyEdge open() { return {}; }
KeyEdge before(const QByteArray &key) { return {KeyEdge::BeforeKey, key}; }
KeyEdge after(const QByteArray &key) { return {KeyEdge::AfterPrefix, key}; }

bool compared(int c, char op)
{
    switch (op) {
    case Eq: return c == 0;
    case Lt: return c < 0;
    case Le: return c <= 0;
    case Gt: return c > 0;
    case Ge: return c >= 0;
    default: return true;   // LIKE and GLOB: SQLite checks them
    }
}

// The fixed start of a LIKE or GLOB pattern.
QByteArray patternPrefix(const QByteArray &pattern, char op)
{
    // LIKE 'AB%C' yields "AB", and a pattern that opens with a wildcard yields an empty prefix,
    // which narrows nothing.
    const char *wild = op == Like ? "%_" : "*?[";
    qsizetype n = 0;
    while (n < pattern.size() && !std::strchr(wild, pattern[n]))
        ++n;
    return pattern.left(n);
}

} // namespace

bool choose(const CompoundIndex &index, const Table &table, sqlite3_index_info *info)
{
    // The column whose terms narrow best: = first, then a prefix pattern,
    // then a range closed on both sides, then one side.
    int best = -1, bestScore = 0, bestOrder = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        // A term is unusable when its right-hand value is not available in the join order SQLite
        // is trying.
        if (!c.usable || c.iColumn < 0 || c.iColumn >= table.fieldCount())
            continue;
        const char op = opOf(c.op, isText(table.field(c.iColumn)));
        if (!op)
            continue;
        // A filled-only tag is good enough at this point because the values are still unknown;
        // rangeFor later reports through excludesEmpty whether a term rules blank fields out.
        const int order = tagFor(index, table, c.iColumn, false);
        if (!order)
            continue;
        bool low = false, high = false, eq = false, prefix = false;
        // Terms on the same column are judged together, so a >= 5 AND a < 9 scores 2 as a closed
        // range, where either half alone would score 1.
        for (int j = 0; j < info->nConstraint; ++j) {
            const auto &o = info->aConstraint[j];
            if (!o.usable || o.iColumn != c.iColumn)
                continue;
            const char p = opOf(o.op, isText(table.field(c.iColumn)));
            eq |= p == Eq;
            prefix |= p == Like || p == Glob;
            low |= p == Gt || p == Ge;
            high |= p == Lt || p == Le;
        }
        const int score = eq ? 4 : prefix ? 3 : (low && high) ? 2 : 1;
        if (score > bestScore) {
            best = c.iColumn;
            bestScore = score;
            bestOrder = order;
        }
    }
    const bool orderBy = info->nOrderBy == 1 && info->aOrderBy[0].iColumn >= 0;
    // Without a usable term the tag can still supply the sort order. It must then contain each
    // record, hence everyRecord, since the walk has to return the whole table.
    if (best < 0 && orderBy) {
        best = info->aOrderBy[0].iColumn;
        bestOrder = tagFor(index, table, best, true);
    }
    if (best < 0 || bestOrder == 0)
        return false;

    // With LIKE or GLOB on the column only those are taken: SQLite adds range
    // terms of its own for a pattern, in Unicode order, which is not the
    // column's order.
    bool pattern = false;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const char op = c.usable && c.iColumn == best ? opOf(c.op, isText(table.field(best))) : 0;
        pattern |= op == Like || op == Glob;
    }
    QByteArray ops;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (!c.usable || c.iColumn != best)
            continue;
        const char op = opOf(c.op, isText(table.field(best)));
        if (!op || (pattern && op != Like && op != Glob))
            continue;
        ops += op;
        // argvIndex is 1-based and equals the operator's place in ops, so the value for ops[0]
        // arrives first. Terms skipped above keep argvIndex 0 and stay with SQLite.
        info->aConstraintUsage[i].argvIndex = int(ops.size());
        // Comparisons are left to holds; LIKE and GLOB keep SQLite's own test, because the key
        // range covers no more than the fixed start of the pattern.
        info->aConstraintUsage[i].omit = op != Like && op != Glob;
    }
    int num = bestOrder;
    // SQLite skips its sort once orderByConsumed is set, so this is allowed only when the chosen
    // tag belongs to the ORDER BY column.
    if (orderBy && info->aOrderBy[0].iColumn == best) {
        info->orderByConsumed = 1;
        num |= kOrdered | (info->aOrderBy[0].desc ? kDescending : 0);
    }
    const double n = std::max<quint32>(1, table.recordCount());
    // Rough guesses that only have to rank the plans. With 1600 records, = expects 10 rows at cost
    // 40, a one-sided range 400 rows at cost 820, and a walk for the order alone 1600 rows at cost
    // 6420.
    const double rows = bestScore == 4 ? 10 : bestScore == 3 ? n / 20 : bestScore == 2 ? n / 16
                        : bestScore == 1 ? n / 4 : n;
    // Records are read one by one in key order: twice a block read each.
    info->estimatedRows = sqlite3_int64(std::max(1.0, rows));
    info->estimatedCost = 20 + 2 * std::max(1.0, rows) + (bestScore == 0 ? 2 * n : 0);
    info->idxNum = num;
    // The column number, a colon, then one character per operator. The string comes from SQLite's
    // allocator, so needToFreeIdxStr lets SQLite release it.
    info->idxStr = sqlite3_mprintf("%d:%s", best, ops.constData());
    info->needToFreeIdxStr = 1;
    return true;
}

Plan decode(int idxNum, const char *idxStr)
{
    Plan p;
    p.order = idxNum & kOrderMask;
    p.ordered = idxNum & kOrdered;
    p.descending = idxNum & kDescending;
    // A plan without a tag comes back as a default Plan, whatever flags were set.
    if (p.order == 0 || !idxStr)
        return Plan{};
    const QByteArray s(idxStr);
    const qsizetype colon = s.indexOf(':');
    p.field = s.left(colon).toInt();
    p.ops = s.mid(colon + 1);
    return p;
}

Value Value::from(sqlite3_value *v, bool numericColumn)
{
    Value out;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return out;
    case SQLITE_BLOB:
        out.kind = Blob;
        return out;
    default:
        break;
    }
    if (numericColumn) {
        // The column's numeric affinity applies to the value first.
        sqlite3_value *copy = sqlite3_value_dup(v);
        const int type = sqlite3_value_numeric_type(copy);
        if (type == SQLITE_INTEGER) {
            out.kind = Number;
            out.integral = true;
            out.integer = sqlite3_value_int64(copy);
            out.number = double(out.integer);
        } else if (type == SQLITE_FLOAT) {
            out.kind = Number;
            out.number = sqlite3_value_double(copy);
        } else {
            // utf8 stays unset here: for a numeric column, holds and rangeFor look only at the
            // kind. Hence numericColumn has to agree with the field later passed to them.
            out.kind = Text;
        }
        sqlite3_value_free(copy);
        return out;
    }
    out.kind = Text;
    // A number compared with a text column is rendered as text here, 12 as "12". The length is
    // asked after the conversion so that it fits the UTF-8 bytes.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    out.utf8 = QByteArray(p ? p : "", sqlite3_value_bytes(v));
    return out;
}

// Follows SQLite's ordering across types: numbers come before texts, and texts before blobs.
bool holds(const Field &f, const char *record, char op, const Value &value)
{
    // choose left these for SQLite to test, so rejecting a record here is not needed.
    if (op == Like || op == Glob)
        return true;
    if (value.kind == Value::Null)
        return false;
    if (isText(f)) {
        if (value.kind == Value::Blob)
            return op == Lt || op == Le;   // every text sorts before a blob
        const QByteArray text = sqltext::toUtf8(fieldcodec::text(f, record));
        return compared(sqltext::compare(text.constData(), int(text.size()), value.utf8.constData(),
                                         int(value.utf8.size())),
                        op);
    }
    if (value.kind != Value::Number)
        return op == Lt || op == Le;       // numbers sort before texts and blobs
    // Compared as 64-bit integers because a double cannot tell 9007199254740993 from
    // 9007199254740992.
    if (value.integral && f.decimals == 0) {
        const qint64 a = fieldcodec::integer(f, record);
        return compared(a < value.integer ? -1 : a > value.integer ? 1 : 0, op);
    }
    const double a = f.decimals > 0 ? fieldcodec::number(f, record) : double(fieldcodec::integer(f, record));
    return compared(a < value.number ? -1 : a > value.number ? 1 : 0, op);
}

// Returns false when the term cannot be expressed as key bounds. True with never set means that no
// record can match, and true with both edges open means that the term is valid but narrows
// nothing. excludesEmpty is set when a blank field cannot satisfy the term; it stays false for
// numbers.
bool rangeFor(const Field &f, int order, char op, const Value &value, KeyRange &out, bool &never,
              bool &excludesEmpty)
{
    out = KeyRange{order, open(), open()};
    never = false;
    excludesEmpty = false;
    if (value.kind == Value::Null) {
        never = op != Like && op != Glob;   // NULL meets no comparison
        return true;
    }
    if (!isText(f)) {
        // The limit is 2^53. Beyond it a double no longer represents each integer, so a key built
        // from one could miss the matching record.
        if (value.kind != Value::Number || std::fabs(value.number) > 9007199254740992.0)
            return false;
        const QByteArray key = CompoundIndex::encodeNumberKey(value.number);
        switch (op) {
        case Eq: out.low = before(key); out.high = after(key); break;
        case Lt: out.high = before(key); break;
        case Le: out.high = after(key); break;
        case Gt: out.low = after(key); break;
        case Ge: out.low = before(key); break;
        default: return false;
        }
        return true;
    }
    if (value.kind != Value::Text)
        return false;
    const int width = f.width;
    if (op == Like || op == Glob) {
        const QByteArray prefix = sqltext::toCp949(patternPrefix(value.utf8, op));
        // A character that CP949 lacks does not survive the round trip, and bounds made from the
        // altered text would select other records.
        if (sqltext::toUtf8(prefix) != patternPrefix(value.utf8, op) || !sqltext::ordersAsBytes(prefix))
            return false;
        excludesEmpty = !prefix.isEmpty();
        // LIKE folds ASCII letters: such a prefix does not narrow by bytes.
        const bool folds = op == Like && std::any_of(prefix.begin(), prefix.end(), [](char c) {
                               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                           });
        // LIKE 'ab%' also matches "AB1", which lies outside the byte range of "ab", so the edges
        // stay open. LIKE '12%' and GLOB 'ab*' do narrow.
        if (!prefix.isEmpty() && !folds) {
            // Keys hold at most width bytes of this field, so a longer prefix is cut. The wider
            // range does no harm, as SQLite tests the full pattern.
            const QByteArray cut = prefix.left(width);
            out.low = before(cut);
            out.high = after(cut);
        }
        return true;
    }
    const QByteArray bytes = sqltext::toCp949(value.utf8);
    if (sqltext::toUtf8(bytes) != value.utf8 || !sqltext::ordersAsBytes(bytes))
        return false;
    // SQL ignores trailing blanks; the key holds the field blank-padded, so
    // for texts that order as bytes the padded value orders the same way.
    QByteArray t = bytes;
    while (t.endsWith(' '))
        t.chop(1);
    // Lt and Le are left out because a blank field sorts below any filled value and so satisfies
    // them.
    excludesEmpty = !t.isEmpty() && (op == Eq || op == Gt || op == Ge);
    if (t.size() <= width) {
        // With width 4, "AB" becomes "AB  ". Gt starts after that prefix and Le ends after it, so
        // tags whose key goes on with more fields keep their equal entries on the right side.
        const QByteArray padded = t.leftJustified(width, ' ');
        switch (op) {
        case Eq: out.low = before(padded); out.high = after(padded); break;
        case Lt: out.high = before(padded); break;
        case Le: out.high = after(padded); break;
        case Gt: out.low = after(padded); break;
        case Ge: out.low = before(padded); break;
        default: return false;
        }
        return true;
    }
    // Longer than the field: no field equals it; a field is below it when
    // its bytes are not above the value's first `width` bytes.
    const QByteArray cut = t.left(width);
    // With width 2 and the value "ABC", the field "AB" is smaller, so < ends after "AB" and >
    // starts there, its first possible match being something like "AC".
    switch (op) {
    case Eq: never = true; break;
    case Lt: case Le: out.high = after(cut); break;
    case Gt: case Ge: out.low = after(cut); break;
    default: return false;
    }
    return true;
}

} // namespace gwdb::sqltags
