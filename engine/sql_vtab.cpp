// One eponymous virtual-table module per table file. A scan reads records
// in blocks straight from the .DBF (no lock, deleted records skipped), or
// the records a tag names for the WHERE terms and ORDER BY (sql_tags.h);
// writes go through a Table of the module's own, one locked record at a
// time, with the table's .NSX attached so that its keys stay current.

#include "engine/sql_vtab.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/field.h"
#include "engine/index.h"
#include "engine/memo.h"
#include "engine/sql_tags.h"
#include "engine/sql_text.h"
#include "engine/table.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace gwdb::sqlvtab {

namespace {

constexpr quint32 kBlock = 256;

int collate(void *, int an, const void *a, int bn, const void *b)
{
    return sqltext::compare(static_cast<const char *>(a), an, static_cast<const char *>(b), bn);
}

struct ModuleData {
    QString path;
};

struct VTab : sqlite3_vtab {
    QString path;
    Table table;
    std::unique_ptr<CompoundIndex> index;
    bool indexTried = false;
    MemoFile memo;
};

struct VCursor : sqlite3_vtab_cursor {
    quint32 recno = 0;
    quint32 count = 0;
    quint32 blockFirst = 0;
    quint32 blockSize = 0;
    QByteArray block;
    const char *record = nullptr;
    // Listed: the rows a tag named (or the walk found and ordered), in the
    // order they are given; their records are read when a column is asked.
    bool listed = false;
    std::vector<quint32> rows;
    size_t pos = 0;
    // Rows a tag counted but did not list yet: a statement that only steps
    // through them (count(*)) never needs their record numbers, which are
    // listed when a column or rowid is first asked.
    bool pending = false;
    size_t pendingCount = 0;
    sqltags::Plan plan;
    std::vector<sqltags::Value> values;
    std::vector<KeyRange> ranges;
    size_t rowCount() const { return pending ? pendingCount : rows.size(); }
};

char *copyMessage(const QString &text)
{
    return sqlite3_mprintf("%s", text.toUtf8().constData());
}

void setError(sqlite3_vtab *vtab, const QString &text)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = copyMessage(text);
}

QByteArray columnType(const Field &f)
{
    switch (f.type) {
    case 'N':
    case 'F':
        return f.decimals > 0 ? "REAL" : "INTEGER";
    case 'L':
        return "INTEGER";
    default:
        return QByteArray("TEXT COLLATE ") + kCollation;
    }
}

int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **err)
{
    auto *data = static_cast<ModuleData *>(aux);
    auto vtab = std::make_unique<VTab>();
    vtab->path = data->path;
    try {
        vtab->table.open(data->path, OpenMode::Shared);
        QByteArray ddl = "CREATE TABLE x(";
        const QList<Field> &fields = vtab->table.fields();
        for (int i = 0; i < fields.size(); ++i) {
            if (i)
                ddl += ", ";
            ddl += '"' + fields[i].name.toLatin1() + "\" " + columnType(fields[i]);
        }
        ddl += ')';
        const int rc = sqlite3_declare_vtab(db, ddl.constData());
        if (rc != SQLITE_OK)
            return rc;
    } catch (const EngineError &e) {
        *err = copyMessage(e.message());
        return SQLITE_ERROR;
    }
    *out = vtab.release();
    std::memset(static_cast<sqlite3_vtab *>(*out), 0, sizeof(sqlite3_vtab));
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *v)
{
    delete static_cast<VTab *>(v);
    return SQLITE_OK;
}

void attachIndex(VTab &vt);

int xBestIndex(sqlite3_vtab *v, sqlite3_index_info *info)
{
    // The walk in record order, unless a tag answers the terms better.
    auto &vt = *static_cast<VTab *>(v);
    const quint32 n = std::max<quint32>(1, vt.table.recordCount());
    info->idxNum = 0;
    info->estimatedCost = double(n);
    info->estimatedRows = n;
    try {
        attachIndex(vt);
        if (vt.index)
            sqltags::choose(*vt.index, vt.table, info);
    } catch (const EngineError &) {
        // No tag plan; the walk answers.
    }
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *c = new VCursor();
    std::memset(static_cast<sqlite3_vtab_cursor *>(c), 0, sizeof(sqlite3_vtab_cursor));
    *out = c;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *c)
{
    delete static_cast<VCursor *>(c);
    return SQLITE_OK;
}

// Moves to the first visible record at or after c->recno.
void settle(VTab &vt, VCursor &c)
{
    const int len = vt.table.recordLength();
    const bool hideDeleted = EngineSettings::deletedInvisible();
    while (c.recno <= c.count) {
        if (c.recno < c.blockFirst || c.recno >= c.blockFirst + c.blockSize) {
            c.blockFirst = c.recno;
            c.blockSize = vt.table.readRecords(c.recno, std::min(kBlock, c.count - c.recno + 1), c.block);
            if (c.blockSize == 0) {
                c.count = c.recno - 1;
                break;
            }
        }
        c.record = c.block.constData() + qsizetype(c.recno - c.blockFirst) * len;
        if (!(hideDeleted && c.record[0] == '*'))
            return;
        ++c.recno;
    }
    c.record = nullptr;
}

// The record of the current listed row; rows close together in ascending
// order are read in one block.
void listPending(VTab &vt, VCursor &c);

const char *listedRecord(VTab &vt, VCursor &c)
{
    listPending(vt, c);
    if (c.record || c.pos >= c.rows.size())
        return c.record;
    const quint32 r = c.rows[c.pos];
    if (r < c.blockFirst || r >= c.blockFirst + c.blockSize) {
        const bool near = c.pos + 1 < c.rows.size() && c.rows[c.pos + 1] > r
                          && c.rows[c.pos + 1] - r < kBlock;
        c.blockFirst = r;
        c.blockSize = vt.table.readRecords(r, near ? std::min(kBlock, c.count - r + 1) : 1, c.block);
        if (c.blockSize == 0)
            return nullptr;
    }
    c.record = c.block.constData() + qsizetype(r - c.blockFirst) * vt.table.recordLength();
    return c.record;
}

// The ranks [lo, hi) of a plan's ranges in the tag (their intersection).
void planRanks(const TagReader &reader, const VCursor &c, quint64 &lo, quint64 &hi)
{
    lo = 0;
    hi = 0;
    reader.ranks(KeyRange{c.plan.order, {}, {}}, lo, hi);
    for (const KeyRange &r : c.ranges) {
        quint64 a, b;
        reader.ranks(r, a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
}

// The rows from a walk that checks the terms by SQL's rules.
void walkRows(VTab &vt, VCursor &c)
{
    const sqltags::Plan &plan = c.plan;
    const Field &f = vt.table.field(plan.field);
    const std::vector<sqltags::Value> &values = c.values;
    c.rows.clear();
    std::vector<std::pair<QByteArray, quint32>> keyed;
    const bool hideDeleted = EngineSettings::deletedInvisible();
    for (RecordScanner scan(vt.table, 1, kBlock); scan.next();) {
        const char *rec = scan.record();
        if (hideDeleted && rec[0] == '*')
            continue;
        bool ok = true;
        for (size_t i = 0; ok && i < values.size(); ++i)
            ok = sqltags::holds(f, rec, plan.ops[qsizetype(i)], values[i]);
        if (!ok)
            continue;
        if (plan.ordered && vt.index)
            keyed.emplace_back(vt.index->keyOf(plan.order, QByteArray(rec, vt.table.recordLength())),
                               scan.recno());
        else
            c.rows.push_back(scan.recno());
    }
    if (!keyed.empty()) {
        std::sort(keyed.begin(), keyed.end());
        if (plan.descending)
            std::reverse(keyed.begin(), keyed.end());
        for (const auto &k : keyed)
            c.rows.push_back(k.second);
    }
}

// Lists the rows a tag counted (see VCursor::pending): from the tag when it
// is still in step with the table, else from the walk.
void listPending(VTab &vt, VCursor &c)
{
    if (!c.pending)
        return;
    c.pending = false;
    bool byTag = false;
    try {
        byTag = vt.index->readInStep([&](const TagReader &reader) {
            c.rows.clear();
            quint64 lo, hi;
            planRanks(reader, c, lo, hi);
            if (lo < hi)
                reader.records(c.plan.order, lo, hi, c.rows);
        });
    } catch (const EngineError &e) {
        if (e.kind() != ErrorKind::IndexError)
            throw;
    }
    if (!byTag) {
        walkRows(vt, c);
        return;
    }
    if (!c.plan.ordered)
        std::sort(c.rows.begin(), c.rows.end());
    else if (c.plan.descending)
        std::reverse(c.rows.begin(), c.rows.end());
}

// The rows of a tag plan: counted by the tag when it answers every term
// right now (listed when first needed), else from the walk.
void listRows(VTab &vt, VCursor &c, const sqltags::Plan &plan, int argc, sqlite3_value **argv)
{
    const Field &f = vt.table.field(plan.field);
    const bool numeric = f.type != 'C' && f.type != 'D';
    c.plan = plan;
    c.values.clear();
    c.ranges.clear();
    bool byTag = vt.index && EngineSettings::deletedInvisible();
    bool complete = vt.index && vt.index->shape(plan.order).condition != TagShape::Condition::NotEmptyField;
    for (int i = 0; i < argc && i < plan.ops.size(); ++i) {
        c.values.push_back(sqltags::Value::from(argv[i], numeric));
        KeyRange r;
        bool never = false, excludesEmpty = false;
        if (!sqltags::rangeFor(f, plan.order, plan.ops[i], c.values.back(), r, never, excludesEmpty))
            byTag = false;
        if (never)
            return;   // no record meets it
        complete |= excludesEmpty;
        c.ranges.push_back(r);
    }
    if (byTag && complete) {
        quint64 lo = 0, hi = 0;
        try {
            byTag = vt.index->readInStep([&](const TagReader &reader) { planRanks(reader, c, lo, hi); });
        } catch (const EngineError &e) {
            if (e.kind() != ErrorKind::IndexError)
                throw;
            byTag = false;
        }
        if (byTag) {
            c.pending = lo < hi;
            c.pendingCount = lo < hi ? size_t(hi - lo) : 0;
            return;
        }
    }
    walkRows(vt, c);
}

int xFilter(sqlite3_vtab_cursor *cur, int idxNum, const char *idxStr, int argc, sqlite3_value **argv)
{
    auto &c = *static_cast<VCursor *>(cur);
    auto &vt = *static_cast<VTab *>(cur->pVtab);
    try {
        c.count = vt.table.refreshRecordCount();
        c.blockFirst = c.blockSize = 0;
        c.record = nullptr;
        c.rows.clear();
        c.pending = false;
        c.pendingCount = 0;
        c.pos = 0;
        const sqltags::Plan plan = sqltags::decode(idxNum, idxStr);
        c.listed = plan.order > 0 && plan.field >= 0 && plan.field < vt.table.fieldCount();
        if (c.listed) {
            listRows(vt, c, plan, argc, argv);
            return SQLITE_OK;
        }
        c.recno = 1;
        settle(vt, c);
    } catch (const EngineError &e) {
        setError(&vt, e.message());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor *cur)
{
    auto &c = *static_cast<VCursor *>(cur);
    auto &vt = *static_cast<VTab *>(cur->pVtab);
    try {
        if (c.listed) {
            ++c.pos;
            c.record = nullptr;
            return SQLITE_OK;
        }
        ++c.recno;
        settle(vt, c);
    } catch (const EngineError &e) {
        setError(&vt, e.message());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *cur)
{
    const auto &c = *static_cast<VCursor *>(cur);
    return c.listed ? c.pos >= c.rowCount() : c.record == nullptr;
}

int xColumn(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int col)
{
    auto &c = *static_cast<VCursor *>(cur);
    auto &vt = *static_cast<VTab *>(cur->pVtab);
    // During an UPDATE, columns the statement does not set are left alone.
    if (sqlite3_vtab_nochange(ctx))
        return SQLITE_OK;
    try {
        if (c.listed)
            listedRecord(vt, c);
    } catch (const EngineError &e) {
        sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
        return SQLITE_ERROR;
    }
    if (!c.record || col < 0 || col >= vt.table.fieldCount()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    try {
        const Field &f = vt.table.field(col);
        switch (f.type) {
        case 'N':
        case 'F':
            if (f.decimals > 0)
                sqlite3_result_double(ctx, fieldcodec::number(f, c.record));
            else
                sqlite3_result_int64(ctx, fieldcodec::integer(f, c.record));
            break;
        case 'L':
            sqlite3_result_int(ctx, fieldcodec::logical(f, c.record) ? 1 : 0);
            break;
        case 'M': {
            const MemoRef ref = fieldcodec::memoRef(f, c.record);
            QByteArray text;
            if (!ref.isEmpty()) {
                if (!vt.memo.isOpen())
                    vt.memo.open(vt.table.memoPath(), false);
                text = sqltext::toUtf8(vt.memo.read(ref));
            }
            sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = sqltext::toUtf8(fieldcodec::text(f, c.record));
            sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    } catch (const EngineError &e) {
        sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *rowid)
{
    auto &c = *static_cast<VCursor *>(cur);
    auto &vt = *static_cast<VTab *>(cur->pVtab);
    if (c.listed) {
        try {
            listPending(vt, c);
        } catch (const EngineError &e) {
            setError(&vt, e.message());
            return SQLITE_ERROR;
        }
        // The rows listed now may be fewer than were counted (another
        // workstation changed the table in between): past them, no row.
        *rowid = c.pos < c.rows.size() ? c.rows[c.pos] : 0;
        return SQLITE_OK;
    }
    *rowid = c.recno;
    return SQLITE_OK;
}

// A value as CP949 text (SQLite's texts are UTF-8).
QByteArray valueText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return sqltext::toCp949(QByteArrayView(p ? p : "", sqlite3_value_bytes(v)));
}

// The table's .NSX is attached before the first write when it is current,
// so the write hook keeps its keys in step; an index that is not current is
// rebuilt by its table's opener.
void attachIndex(VTab &vt)
{
    if (vt.indexTried)
        return;
    vt.indexTried = true;
    const QString nsx = CompoundIndex::pathFor(vt.path);
    if (!QFileInfo::exists(nsx))
        return;
    if (CompoundIndex::inspect(nsx, vt.table).state == IndexState::Current)
        vt.index = CompoundIndex::open(vt.table, nsx);
}

void setField(Table &t, int i, sqlite3_value *v)
{
    if (sqlite3_value_nochange(v))
        return;
    const Field &f = t.field(i);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        t.setBlank(i);
        return;
    }
    switch (f.type) {
    case 'N':
    case 'F':
        if (type == SQLITE_INTEGER)
            t.setInteger(i, sqlite3_value_int64(v));
        else
            t.setNumber(i, sqlite3_value_double(v));
        break;
    case 'L':
        if (type == SQLITE_TEXT) {
            const QByteArray s = valueText(v).trimmed().toUpper();
            t.setLogical(i, s == "T" || s == "Y" || s == "1" || s == "TRUE");
        } else {
            t.setLogical(i, sqlite3_value_double(v) != 0);
        }
        break;
    case 'M':
        t.setMemo(i, valueText(v));
        break;
    default:
        t.setText(i, valueText(v));
        break;
    }
}

int xUpdate(sqlite3_vtab *v, int argc, sqlite3_value **argv, sqlite3_int64 *rowid)
{
    auto &vt = *static_cast<VTab *>(v);
    Table &t = vt.table;
    try {
        attachIndex(vt);
        if (argc == 1) {
            t.lockRecord(quint32(sqlite3_value_int64(argv[0])));
            try {
                t.markDeleted();
            } catch (...) {
                t.unlock();
                throw;
            }
            t.unlock();
            return SQLITE_OK;
        }
        const bool insert = sqlite3_value_type(argv[0]) == SQLITE_NULL;
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL
            && (insert || sqlite3_value_int64(argv[0]) != sqlite3_value_int64(argv[1]))) {
            setError(v, QStringLiteral("레코드 번호는 바꿀 수 없습니다."));
            return SQLITE_CONSTRAINT;
        }
        if (insert)
            *rowid = t.appendBlank();
        else
            t.lockRecord(quint32(sqlite3_value_int64(argv[0])));
        try {
            for (int i = 0; i < t.fieldCount() && i + 2 < argc; ++i)
                setField(t, i, argv[i + 2]);
            t.post();
        } catch (...) {
            t.cancel();
            t.unlock();
            throw;
        }
        t.unlock();
    } catch (const EngineError &e) {
        setError(v, e.message());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 1;
    m.xCreate = nullptr;   // eponymous only: the table exists under the module's name
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = xDisconnect;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    m.xUpdate = xUpdate;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

void registerCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}

void registerTable(sqlite3 *db, const QByteArray &name, const QString &dbfPath)
{
    auto *data = new ModuleData{dbfPath};
    sqlite3_create_module_v2(db, name.constData(), &kModule, data,
                             [](void *p) { delete static_cast<ModuleData *>(p); });
}

} // namespace gwdb::sqlvtab
