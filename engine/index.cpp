#include "engine/index.h"

#include "engine/btree.h"
#include "engine/engine_error.h"
#include "engine/expr.h"
#include "engine/expr_ast.h"
#include "engine/nsx_file.h"
#include "engine/table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace gwdb {

namespace {

[[noreturn]] void indexError(const QString &message)
{
    throw EngineError(ErrorKind::IndexError, message);
}

ExprSchema schemaOf(const Table &table)
{
    ExprSchema s;
    for (const Field &f : table.fields())
        s.fields.push_back({f.name.toLatin1(), f.type, f.width, f.decimals, f.offset});
    return s;
}

// Compiled key and condition of one tag.
struct TagRuntime {
    TagDef def;
    Expr key;
    Expr condition;
    KeyType type = KeyType::Text;
    TagShape shape;
    // The record bytes the key and the condition read (offset, length), the
    // delete mark first: a write that leaves them alone leaves the tag alone.
    std::vector<std::pair<int, int>> reads;
};

void collectReads(const detail::AstNode *n, const ExprSchema &schema, std::vector<std::pair<int, int>> &out)
{
    if (!n)
        return;
    if (n->kind == detail::AstKind::Field) {
        const int f = schema.indexOf(n->name);
        if (f >= 0)
            out.emplace_back(schema.fields.at(f).offset, schema.fields.at(f).width);
    }
    for (const detail::AstPtr &a : n->args)
        collectReads(a.get(), schema, out);
}

bool readsSame(const TagRuntime &t, const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &[at, len] : t.reads)
        if (at + len > a.size() || std::memcmp(a.constData() + at, b.constData() + at, size_t(len)) != 0)
            return false;
    return true;
}

bool isCall(const detail::AstNode *n, const char *name, size_t args)
{
    return n && n->kind == detail::AstKind::Call && n->name == name && n->args.size() == args;
}

// The field a key begins with: the key itself, or the left end of a chain
// of text concatenations.
TagShape shapeOf(const TagRuntime &t, const ExprSchema &schema)
{
    TagShape shape;
    const detail::AstNode *n = t.key.syntax().get();
    bool whole = true;
    while (n && n->kind == detail::AstKind::Binary && n->op == detail::BinaryOp::Add
           && t.type == KeyType::Text) {
        n = n->args.at(0).get();
        whole = false;
    }
    if (n && n->kind == detail::AstKind::Field) {
        const int i = schema.indexOf(n->name);
        if (i >= 0 && (t.type == KeyType::Text || whole)) {
            shape.field = i;
            shape.fieldWidth = schema.fields[i].width;
            shape.wholeKey = whole;
        }
    }
    const detail::AstNode *c = t.condition.syntax().get();
    if (!c) {
        shape.condition = TagShape::Condition::None;
    } else if (c->kind == detail::AstKind::Not && isCall(c->args.at(0).get(), "DELETED", 0)) {
        shape.condition = TagShape::Condition::NotDeleted;
    } else if (c->kind == detail::AstKind::Not && isCall(c->args.at(0).get(), "EMPTY", 1)
               && c->args[0]->args[0]->kind == detail::AstKind::Field && shape.field >= 0
               && schema.indexOf(c->args[0]->args[0]->name) == shape.field) {
        shape.condition = TagShape::Condition::NotEmptyField;
    } else {
        shape.condition = TagShape::Condition::Other;
    }
    return shape;
}

KeyType keyTypeOf(const Expr &e)
{
    switch (e.type()) {
    case ExprType::Number:
        return KeyType::Number;
    case ExprType::Logical:
        return KeyType::Logical;
    case ExprType::Text:
        break;
    }
    return KeyType::Text;
}

TagRuntime compileTag(const TagDef &def, const ExprSchema &schema)
{
    TagRuntime t;
    t.def = def;
    t.key = Expr::compile(def.keyExpr, schema);
    if (t.key.isNull())
        throw EngineError(ErrorKind::InvalidExpression, QStringLiteral("Invalid Query Expression"));
    t.condition = Expr::compile(def.condition, schema);
    if (!t.condition.isNull() && t.condition.type() != ExprType::Logical)
        throw EngineError(ErrorKind::InvalidExpression, QStringLiteral("Invalid Query Expression"));
    t.type = keyTypeOf(t.key);
    t.shape = shapeOf(t, schema);
    t.reads.emplace_back(0, 1);
    collectReads(t.key.syntax().get(), schema, t.reads);
    if (!t.condition.isNull())
        collectReads(t.condition.syntax().get(), schema, t.reads);
    return t;
}

bool included(const TagRuntime &t, QByteArrayView image)
{
    if (image.isEmpty() || image[0] == '*')
        return false;
    return t.condition.isNull() || t.condition.test(RecordImage{image, nullptr});
}

void keyInto(const TagRuntime &t, QByteArrayView image, QByteArray &out)
{
    const RecordImage rec{image, nullptr};
    switch (t.type) {
    case KeyType::Number:
        out = CompoundIndex::encodeNumberKey(t.key.number(rec));
        return;
    case KeyType::Logical:
        out = QByteArray(1, t.key.test(rec) ? 'T' : 'F');
        return;
    case KeyType::Text:
        t.key.textInto(rec, out);
        if (out.size() > CompoundIndex::kMaxKeyLength)
            out.truncate(CompoundIndex::kMaxKeyLength);
        return;
    }
}

// Guards one read (shared lock) or write (exclusive lock, update mark).
struct ReadScope {
    explicit ReadScope(NsxFile &f) : file(f) { file.beginRead(); }
    ~ReadScope() { file.endRead(); }
    NsxFile &file;
};

// Runs a read of the tree: first from the cached pages without the lock when
// the header shows nothing changed since they were read, else (or when a page
// is missing from the cache) under the shared lock.
template <class F>
auto readOp(NsxFile &file, F &&f) -> decltype(f())
{
    if (file.beginCachedRead()) {
        try {
            auto r = f();
            file.endCachedRead();
            return r;
        } catch (const NsxFile::CacheMiss &) {
            file.endCachedRead();
        } catch (...) {
            file.endCachedRead();
            throw;
        }
    }
    ReadScope rs(file);
    return f();
}

bool sameEntry(const QByteArray &k1, quint32 r1, QByteArrayView k2, quint32 r2)
{
    return r1 == r2 && compareKeys(k1, k2) == 0;
}

// Table change counters are 32 bits; the index keeps the value it is current with.
bool countersMatch(quint64 index, quint32 table) { return quint32(index) == table; }

} // namespace

// ---------------------------------------------------------------- Impl

struct CompoundIndex::Impl : public TableObserver {
    Table *table = nullptr;
    QString dbfPath;   // the table's path when the index was attached
    QString path;
    std::unique_ptr<NsxFile> file;
    ExprSchema schema;
    std::vector<TagRuntime> tags;
    bool rewriteMarked = false;

    // A batch of the table (Table::runBatch): one index write, begun at its
    // first record and ended with it.
    bool inBatch = false;
    static constexpr size_t kBatchDirtyPages = 8192;     // 64 MB of changed pages
    static constexpr size_t kBatchCachedPages = 16384;
    struct LastWrite {
        quint32 recno = 0;
        QByteArray oldImage, newImage;
    } last;

    ~Impl() override
    {
        if (table)
            table->removeObserver(this);
    }

    const TagRuntime &tagAt(int order) const
    {
        if (order < 1 || order > int(tags.size()))
            throw EngineError(ErrorKind::InvalidArgument,
                              QStringLiteral("색인 순서 번호가 올바르지 않습니다: %1").arg(order));
        return tags[size_t(order - 1)];
    }

    // Ascending ranks [low, high) of a scope.
    void range(int order, const IndexScope &scope, quint64 &low, quint64 &high) const
    {
        const TagRuntime &t = tagAt(order);
        NsxTree tree(*file, order - 1);
        const bool desc = t.def.descending;
        const bool hasLow = desc ? scope.hasBottom : scope.hasTop;
        const bool hasHigh = desc ? scope.hasTop : scope.hasBottom;
        const QByteArray &lowKey = desc ? scope.bottom : scope.top;
        const QByteArray &highKey = desc ? scope.top : scope.bottom;
        low = hasLow ? tree.rank({lowKey, 0, TreeProbe::Lower}) : 0;
        high = hasHigh ? tree.rank({highKey, 0, TreeProbe::PrefixUpper}) : tree.size();
        if (high < low)
            high = low;
    }

    IndexEntry at(int order, quint64 rank) const
    {
        IndexEntry e;
        NsxTree(*file, order - 1).entryAt(rank, e.key, e.recno);
        // Every record of an entry exists: appends reach the table before
        // their keys reach the index (both under the index lock).
        if (e.recno > table->recordCount() && e.recno > table->refreshRecordCount())
            file->markDamaged();
        return e;
    }

    // A step of a walk lands strictly beyond where it started (up: after it
    // in ascending order), or the tree is damaged: every walk moves or stops.
    IndexEntry stepFrom(const IndexEntry &from, IndexEntry to, bool up) const
    {
        if (from.isValid() && to.isValid()) {
            int c = compareKeys(to.key, from.key);
            if (c == 0)
                c = to.recno < from.recno ? -1 : (to.recno > from.recno ? 1 : 0);
            if (up ? c <= 0 : c >= 0)
                file->markDamaged();
        }
        return to;
    }

    // Runs a read of the tree; when the index turns out marked or damaged
    // (a writer died in its update, a page failed its check), rebuilds it
    // in place while the table stays shared and runs the read once more.
    template <class F>
    auto read(F &&f) -> decltype(f())
    {
        try {
            return readOp(*file, f);
        } catch (const EngineError &e) {
            if (e.kind() != ErrorKind::IndexError || !repair())
                throw;
        }
        return readOp(*file, f);
    }

    // Rebuilds a marked or unreadable index from the records while other
    // holders keep it open. False when there was nothing this holder can
    // repair (the file was replaced, or it is sound after all).
    bool repair();

    // --- write hook -------------------------------------------------------
    // The keys of a write are worked out, and the room for them taken,
    // under the index lock and the update mark before the record goes out;
    // the pages follow it.
    void prepareWrite(Table &, quint32 recno, const QByteArray &oldImage,
                      const QByteArray &newImage) override
    {
        // Inside a batch whose write is open: the file was checked at its
        // first record, the lock and the mark are held.
        if (inBatch && file->isWriting()) {
            try {
                applyWrite(recno, oldImage, newImage, +1);
                file->reserve();
            } catch (...) {
                // The tree in memory is part-way through this record: give
                // up the pages of the batch. The mark stays set, so the next
                // write (or any holder's next read) rebuilds the index from
                // the records, which hold everything posted so far.
                file->abandonWrite();
                throw;
            }
            last = {recno, oldImage, newImage};
            return;
        }
        // The index belongs to one open of one table: a Table reopened on
        // another file, or an index file replaced meanwhile, must not take
        // these keys.
        if (table->path() != dbfPath || !file->stillInPlace())
            indexError(QStringLiteral("색인 파일이 이 테이블의 것이 아닙니다. 테이블과 색인을 다시 여십시오: %1")
                           .arg(path));
        for (int attempt = 0;; ++attempt) {
            try {
                file->beginWrite();
            } catch (const EngineError &e) {
                if (attempt == 0 && e.kind() == ErrorKind::IndexError && repair())
                    continue;
                throw;
            }
            try {
                applyWrite(recno, oldImage, newImage, +1);
                file->reserve();
                last = {recno, oldImage, newImage};
                return;
            } catch (const EngineError &e) {
                // Keys that disagree with the records: the index is damaged.
                // Nothing but the mark went out; rebuild and try once more.
                if (attempt == 0 && e.kind() == ErrorKind::IndexError) {
                    file->abandonWrite();
                    if (repair())
                        continue;
                    throw;
                }
                file->cancelWrite();
                throw;
            } catch (...) {
                file->cancelWrite();
                throw;
            }
        }
    }

    void writeAbandoned(Table &) override
    {
        if (!inBatch) {
            file->cancelWrite();
            return;
        }
        // The batch's earlier records are written and their keys are in
        // memory: take back only this record's keys.
        if (!file->isWriting())
            return;
        try {
            applyWrite(last.recno, last.newImage, last.oldImage, -1);
        } catch (...) {
            file->abandonWrite();   // mark left set: rebuilt from the records
        }
    }

    void recordWritten(Table &, quint32, const QByteArray &, const QByteArray &) override
    {
        if (inBatch) {
            // The pages wait for the end of the batch; a very large batch
            // writes them out part-way to bound memory (under the same mark).
            file->spill(kBatchDirtyPages, kBatchCachedPages);
            return;
        }
        commitWrite();
    }

    void batchBegin(Table &) override { inBatch = true; }

    void batchEnd(Table &) override
    {
        inBatch = false;
        if (file->isWriting())
            commitWrite();
    }

    // Writes the pages and the header; a failure leaves the mark set, so
    // the index is rebuilt from the records.
    void commitWrite()
    {
        try {
            file->endWrite();
        } catch (...) {
            file->abandonWrite();
            throw;
        }
    }

    // step: +1 for a write, -1 to take back the last one (images swapped).
    void applyWrite(quint32 recno, const QByteArray &oldImage, const QByteArray &newImage, int step)
    {
        QByteArray oldKey, newKey;
        for (size_t i = 0; i < tags.size(); ++i) {
            const TagRuntime &t = tags[i];
            if (readsSame(t, oldImage, newImage))
                continue;
            const bool wasIn = included(t, oldImage);
            const bool isIn = included(t, newImage);
            if (wasIn)
                keyInto(t, oldImage, oldKey);
            if (isIn)
                keyInto(t, newImage, newKey);
            if (wasIn && isIn && oldKey == newKey)
                continue;
            NsxTree tree(*file, int(i));
            // A key that is not there means the index was already behind
            // the table: say so rather than go on silently stale.
            if (wasIn && !tree.remove(oldKey, recno))
                indexError(QStringLiteral("색인이 테이블과 맞지 않습니다. 테이블을 다시 열어 색인을 재구성하십시오: %1")
                               .arg(path));
            if (isIn)
                tree.insert(newKey, recno);
        }
        // One step per record write: a write whose keys never arrived (the
        // writer died) leaves the index one step behind the table.
        file->header().tableCounter = quint32(file->header().tableCounter + quint64(qint64(step)));
    }

    void tableRewriteBegin(Table &) override
    {
        // Marked until the rebuild replaces the file: a process that dies in
        // between leaves a marked index, rebuilt on the next open.
        if (!rewriteMarked) {
            try {
                file->beginWrite();
            } catch (const EngineError &e) {
                // Marked or damaged already: the rebuild replaces it anyway.
                if (e.kind() != ErrorKind::IndexError)
                    throw;
            }
            rewriteMarked = true;
        }
    }

    void tableRewritten(Table &) override { rebuildNow(); }

    void rebuildNow();
    void attach(Table &t, const QString &p, std::unique_ptr<NsxFile> f);
};

// Keys of every tag from the table's records, each list sorted.
static std::vector<KeyArena> collectKeys(const Table &table, const std::vector<TagRuntime> &tags)
{
    std::vector<KeyArena> arenas(tags.size());
    const quint32 count = const_cast<Table &>(table).refreshRecordCount();
    const int recLen = table.recordLength();
    for (size_t t = 0; t < tags.size(); ++t) {
        const int width = tags[t].type == KeyType::Number ? 8
                          : tags[t].key.fixedWidth() >= 0 ? tags[t].key.fixedWidth() : 16;
        arenas[t].items.reserve(count);
        arenas[t].bytes.reserve(qsizetype(count) * width);
    }
    QByteArray chunk;
    QByteArray key;
    const quint32 step = 4096;
    for (quint32 first = 1; first <= count; first += step) {
        const quint32 got = table.readRecords(first, std::min(step, count - first + 1), chunk);
        for (quint32 i = 0; i < got; ++i) {
            const QByteArrayView image(chunk.constData() + qsizetype(i) * recLen, recLen);
            for (size_t t = 0; t < tags.size(); ++t) {
                if (!included(tags[t], image))
                    continue;
                keyInto(tags[t], image, key);
                arenas[t].add(key, first + i);
            }
        }
        if (got == 0)
            break;
    }
    for (auto &a : arenas)
        a.sort();
    return arenas;
}

// Tags in groups whose keys together stay within a memory budget, so that a
// table with many tags is read a few times rather than held in memory whole.
static std::vector<std::vector<size_t>> groupTags(const std::vector<TagRuntime> &tags, quint32 records)
{
    constexpr quint64 kBudget = quint64(256) << 20;
    std::vector<std::vector<size_t>> groups;
    quint64 used = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        const int width = tags[i].type == KeyType::Number ? 8
                          : tags[i].type == KeyType::Logical ? 1
                          : tags[i].key.fixedWidth() >= 0 ? tags[i].key.fixedWidth() : 64;
        const quint64 need = quint64(records) * quint64(sizeof(KeyArena::Item) + size_t(width));
        if (groups.empty() || used + need > kBudget) {
            groups.emplace_back();
            used = 0;
        }
        groups.back().push_back(i);
        used += need;
    }
    return groups;
}

static std::vector<TagRuntime> pick(const std::vector<TagRuntime> &tags, const std::vector<size_t> &which)
{
    std::vector<TagRuntime> out;
    for (size_t i : which)
        out.push_back(tags[i]);
    return out;
}

// True when every tag of the file holds exactly the keys the records give.
static bool matchesTable(NsxFile &file, const Table &table)
{
    const ExprSchema schema = schemaOf(table);
    std::vector<TagRuntime> tags;
    for (const NsxTag &t : file.header().tags)
        tags.push_back(compileTag(TagDef{t.name, t.keyExpr, t.condition, t.descending}, schema));
    QByteArray key;
    quint32 recno = 0;
    for (const std::vector<size_t> &group : groupTags(tags, table.recordCount())) {
        const std::vector<KeyArena> want = collectKeys(table, pick(tags, group));
        file.beginRead();
        struct End {
            NsxFile &f;
            ~End() { f.endRead(); }
        } end{file};
        if (file.header().tags.size() != qsizetype(tags.size()))
            return false;
        for (size_t g = 0; g < group.size(); ++g) {
            NsxTree tree(file, int(group[g]));
            if (tree.size() != want[g].items.size())
                return false;
            quint64 r = 0;
            for (const KeyArena::Item &it : want[g].items) {
                if (!tree.entryAt(r++, key, recno) || recno != it.recno
                    || compareKeys(key, want[g].key(it)) != 0)
                    return false;
            }
        }
    }
    return true;
}

// Where an index of this process is built before it replaces NAME.NSX.
static QString buildPathFor(const QString &nsxPath)
{
    return nsxPath + QStringLiteral(".%1.tmp").arg(::getpid());
}

// Writes a complete index of the table's records to `target` (not renamed).
// The table counter it is current with is read first, so a write it missed
// leaves it behind, never ahead.
static void buildIndexFile(Table &table, const QString &target, const QList<TagDef> &defs,
                           quint64 changeCounter)
{
    const ExprSchema schema = schemaOf(table);
    std::vector<TagRuntime> tags;
    for (const TagDef &d : defs)
        tags.push_back(compileTag(d, schema));
    const quint32 tableCounter = table.changeCounter();
    NsxBuilder builder(target);
    for (const std::vector<size_t> &group : groupTags(tags, table.refreshRecordCount())) {
        std::vector<KeyArena> arenas = collectKeys(table, pick(tags, group));
        for (size_t g = 0; g < group.size(); ++g) {
            const size_t t = group[g];
            NsxTag nt;
            nt.name = defs[int(t)].name;
            nt.keyExpr = defs[int(t)].keyExpr;
            nt.condition = defs[int(t)].condition;
            nt.descending = defs[int(t)].descending;
            nt.keyType = quint8(tags[t].type);
            builder.addTag(nt, arenas[g]);
            arenas[g] = KeyArena();
        }
    }
    builder.finish(tableCounter, changeCounter);
}

static void writeIndexFile(Table &table, const QString &nsxPath, const QList<TagDef> &defs)
{
    if (!table.isExclusive())
        throw EngineError(ErrorKind::NotExclusive,
                          QStringLiteral("색인을 만들려면 테이블을 단독으로 열어야 합니다."));
    const QString temp = buildPathFor(nsxPath);
    try {
        buildIndexFile(table, temp, defs, quint64(QDateTime::currentMSecsSinceEpoch()));
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(nsxPath).constData()) != 0)
            throw EngineError(ErrorKind::IoError,
                              QStringLiteral("색인 파일을 바꿀 수 없습니다: %1").arg(nsxPath));
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

void CompoundIndex::Impl::attach(Table &t, const QString &p, std::unique_ptr<NsxFile> f)
{
    table = &t;
    dbfPath = t.path();
    path = p;
    file = std::move(f);
    schema = schemaOf(t);
    tags.clear();
    for (const NsxTag &nt : file->header().tags) {
        TagDef d{nt.name, nt.keyExpr, nt.condition, nt.descending};
        tags.push_back(compileTag(d, schema));
    }
    file->claimSlot();
    t.addObserver(this);
}

void CompoundIndex::Impl::rebuildNow()
{
    QList<TagDef> defs;
    for (const TagRuntime &t : tags)
        defs.push_back(t.def);
    writeIndexFile(*table, path, defs);
    NsxFile::Check check;
    auto fresh = NsxFile::open(path, check);
    if (!fresh)
        indexError(QStringLiteral("색인 파일을 열 수 없습니다: %1").arg(path));
    file = std::move(fresh);   // closing the old descriptor drops its lock
    file->claimSlot();
    rewriteMarked = false;
}

bool CompoundIndex::Impl::repair()
{
    if (table->path() != dbfPath || !file->stillInPlace())
        return false;
    struct End {
        NsxFile &f;
        ~End() { f.endRepair(); }
    } end{*file};
    // The lock taken exclusively holds off every reader and every writer of
    // the table's records that keeps this index (they write their records
    // under it): the records stand still while they are read.
    if (!file->beginRepair())
        return true;   // another holder repaired it meanwhile
    QList<TagDef> defs;
    for (const TagRuntime &t : tags)
        defs.push_back(t.def);
    const QString temp = buildPathFor(path);
    try {
        const quint64 counter = std::max<quint64>(file->header().changeCounter + 1,
                                                  quint64(QDateTime::currentMSecsSinceEpoch()));
        buildIndexFile(*table, temp, defs, counter);
        file->replaceContents(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    QFile::remove(temp);
    file->clearDeadSlots(file->deadSlots());
    return true;
}

// ---------------------------------------------------------------- statics

CompoundIndex::CompoundIndex(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
CompoundIndex::~CompoundIndex() = default;

QString CompoundIndex::pathFor(const QString &dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty())
        return dbfPath + QStringLiteral(".NSX");
    const bool lower = suffix == suffix.toLower();
    return dbfPath.left(dbfPath.size() - suffix.size()) + (lower ? QStringLiteral("nsx") : QStringLiteral("NSX"));
}

// Files NAME.NSX.<pid>.tmp are indexes being built; one that is still
// there when nobody can be building (the table is open here and the index
// lock is held: a build needs the table alone or the lock exclusively) was
// left by a build that was killed.
static void removeBuildLeftovers(const QString &nsxPath)
{
    const QFileInfo fi(nsxPath);
    QDir dir = fi.absoluteDir();
    const QString prefix = fi.fileName() + QLatin1Char('.');
    const QStringList names = dir.entryList({prefix + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QStringView pid = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - 4);
        bool numeric = false;
        const qint64 n = pid.toLongLong(&numeric);
        // A live process of this machine with that number keeps its file.
        if (numeric && n > 0 && (::kill(pid_t(n), 0) != 0 && errno == ESRCH))
            dir.remove(name);
    }
}

IndexInspection CompoundIndex::inspect(const QString &nsxPath, const Table &table)
{
    IndexInspection out;
    NsxFile::Check check;
    auto file = NsxFile::open(nsxPath, check);
    if (!file) {
        out.state = check == NsxFile::Check::Missing ? IndexState::Missing : IndexState::Foreign;
        return out;
    }
    const ExprSchema schema = schemaOf(table);
    // Everything is read under the index lock: a writer that keeps this
    // index writes its record and steps both change counters while it holds
    // the lock exclusively, so the counters read here always belong together.
    file->lockShared();
    struct Unlock {
        NsxFile &f;
        ~Unlock() { f.unlock(); }
    } unlock{*file};
    removeBuildLeftovers(nsxPath);
    const bool readable = file->refreshHeader();
    const NsxHeader h = file->header();
    if (!readable || h.tags.isEmpty()) {
        out.state = IndexState::Foreign;
        return out;
    }
    try {
        for (const NsxTag &t : h.tags) {
            TagDef d{t.name, t.keyExpr, t.condition, t.descending};
            if (quint8(compileTag(d, schema).type) != t.keyType) {
                out.state = IndexState::Foreign;
                out.tags.clear();
                return out;
            }
            out.tags.push_back(d);
        }
    } catch (const EngineError &) {
        out.state = IndexState::Foreign;
        out.tags.clear();
        return out;
    }
    out.state = IndexState::Stale;
    if (h.updateMark != 0) {
        // Seen under the lock: nobody is writing, so the writer that set it
        // died (or the file was found damaged).
        out.marked = true;
        return out;
    }
    if (!countersMatch(h.tableCounter, table.changeCounter()))
        return out;
    // A holder that died outside an update left nothing half-done (its
    // record writes happen under the mark); the records confirm it.
    const std::vector<int> dead = file->deadSlots();
    try {
        if (!dead.empty() && !matchesTable(*file, table))
            return out;
    } catch (const EngineError &e) {
        if (e.kind() != ErrorKind::IndexError)
            throw;
        out.marked = true;
        return out;
    }
    file->clearDeadSlots(dead);
    out.state = IndexState::Current;
    return out;
}

std::unique_ptr<CompoundIndex> CompoundIndex::build(Table &table, const QString &nsxPath,
                                                    const QList<TagDef> &tags)
{
    if (tags.isEmpty())
        throw EngineError(ErrorKind::InvalidArgument, QStringLiteral("색인 태그가 없습니다."));
    writeIndexFile(table, nsxPath, tags);
    NsxFile::Check check;
    auto file = NsxFile::open(nsxPath, check);
    if (!file)
        indexError(QStringLiteral("색인 파일을 열 수 없습니다: %1").arg(nsxPath));
    auto impl = std::make_unique<Impl>();
    impl->attach(table, nsxPath, std::move(file));
    return std::unique_ptr<CompoundIndex>(new CompoundIndex(std::move(impl)));
}

std::unique_ptr<CompoundIndex> CompoundIndex::open(Table &table, const QString &nsxPath)
{
    const IndexInspection insp = inspect(nsxPath, table);
    if (insp.state != IndexState::Current && !insp.marked)
        indexError(QStringLiteral("색인 파일을 다시 만들어야 합니다: %1").arg(nsxPath));
    NsxFile::Check check;
    auto file = NsxFile::open(nsxPath, check);
    if (!file)
        indexError(QStringLiteral("색인 파일을 열 수 없습니다: %1").arg(nsxPath));
    auto impl = std::make_unique<Impl>();
    impl->attach(table, nsxPath, std::move(file));
    // Left marked by a writer that died: rebuilt in place, the table stays
    // shared and every other holder carries on.
    if (insp.marked)
        impl->repair();
    return std::unique_ptr<CompoundIndex>(new CompoundIndex(std::move(impl)));
}

std::unique_ptr<CompoundIndex> CompoundIndex::openOrBuild(Table &table, const QString &nsxPath,
                                                          const QList<TagDef> &tags,
                                                          const Reopen &reopen)
{
    const IndexInspection insp = inspect(nsxPath, table);
    if (insp.state == IndexState::Current || (insp.marked && !table.isExclusive()))
        return open(table, nsxPath);
    const QList<TagDef> defs = insp.state == IndexState::Stale ? insp.tags : tags;
    const bool wasShared = !table.isExclusive();
    if (wasShared) {
        if (!reopen)
            throw EngineError(ErrorKind::NotExclusive,
                              QStringLiteral("색인을 만들려면 테이블을 단독으로 열어야 합니다."));
        reopen(table, true);
    }
    if (!wasShared)
        return build(table, nsxPath, defs);
    try {
        writeIndexFile(table, nsxPath, defs);
    } catch (...) {
        reopen(table, false);   // leave the table as it came, then report
        throw;
    }
    reopen(table, false);
    return open(table, nsxPath);
}

// ---------------------------------------------------------------- tags

QString CompoundIndex::path() const { return d->path; }

int CompoundIndex::tagCount() const { return int(d->tags.size()); }

TagDef CompoundIndex::tag(int order) const { return d->tagAt(order).def; }

int CompoundIndex::orderOf(const QByteArray &tagName) const
{
    const QByteArray want = tagName.trimmed().toUpper();
    for (size_t i = 0; i < d->tags.size(); ++i) {
        if (d->tags[i].def.name.toUpper() == want)
            return int(i) + 1;
    }
    return 0;
}

KeyType CompoundIndex::keyType(int order) const { return d->tagAt(order).type; }

const TagShape &CompoundIndex::shape(int order) const { return d->tagAt(order).shape; }

QByteArray CompoundIndex::keyOf(int order, const QByteArray &recordImage) const
{
    QByteArray k;
    keyInto(d->tagAt(order), recordImage, k);
    return k;
}

bool CompoundIndex::includes(int order, const QByteArray &recordImage) const
{
    return included(d->tagAt(order), recordImage);
}

QByteArray CompoundIndex::encodeNumberKey(double value)
{
    if (value == 0)
        value = 0;   // -0 and 0 share a key
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    QByteArray out(8, '\0');
    qToBigEndian<quint64>(bits, out.data());
    return out;
}

double CompoundIndex::decodeNumberKey(const QByteArray &key)
{
    if (key.size() != 8)
        return 0;
    quint64 bits = qFromBigEndian<quint64>(key.constData());
    bits = (bits & (quint64(1) << 63)) ? bits & ~(quint64(1) << 63) : ~bits;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// ---------------------------------------------------------------- navigation

namespace {

// Ascending neighbour of `from` inside [lo, hi): forward = the first entry
// after it, backward = the last entry before it. -1 when there is none.
qint64 neighbour(const NsxTree &tree, const IndexEntry &from, bool forward, quint64 lo, quint64 hi)
{
    if (forward) {
        quint64 r = tree.rank({from.key, from.recno, TreeProbe::Upper});
        if (r < lo)
            r = lo;
        return r < hi ? qint64(r) : -1;
    }
    quint64 r = tree.rank({from.key, from.recno, TreeProbe::Lower});
    if (r > hi)
        r = hi;
    return r > lo ? qint64(r - 1) : -1;
}

} // namespace

IndexEntry CompoundIndex::first(int order, const IndexScope &scope) const
{
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> IndexEntry {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        if (lo >= hi)
            return {};
        return d->at(order, desc ? hi - 1 : lo);
    });
}

IndexEntry CompoundIndex::last(int order, const IndexScope &scope) const
{
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> IndexEntry {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        if (lo >= hi)
            return {};
        return d->at(order, desc ? lo : hi - 1);
    });
}

IndexEntry CompoundIndex::next(int order, const IndexEntry &from, const IndexScope &scope) const
{
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> IndexEntry {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        const qint64 r = neighbour(NsxTree(*d->file, order - 1), from, !desc, lo, hi);
        return r < 0 ? IndexEntry{} : d->stepFrom(from, d->at(order, quint64(r)), !desc);
    });
}

IndexEntry CompoundIndex::prev(int order, const IndexEntry &from, const IndexScope &scope) const
{
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> IndexEntry {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        const qint64 r = neighbour(NsxTree(*d->file, order - 1), from, desc, lo, hi);
        return r < 0 ? IndexEntry{} : d->stepFrom(from, d->at(order, quint64(r)), desc);
    });
}

SeekResult CompoundIndex::seek(int order, const QByteArray &key, const IndexScope &scope) const
{
    const TagRuntime &t = d->tagAt(order);
    const QByteArray sought = key.left(kMaxKeyLength);
    return d->read([&]() -> SeekResult {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        NsxTree tree(*d->file, order - 1);
        SeekResult out;
        if (!t.def.descending) {
            IndexEntry e;
            const quint64 r = tree.seek({sought, 0, TreeProbe::Lower}, e.key, e.recno);
            if (r < lo)
                e = d->at(order, lo);
            else if (r >= hi)
                return out;
            out.entry = e;
        } else {
            const quint64 r = std::min(tree.rank({sought, 0, TreeProbe::PrefixUpper}), hi);
            if (r <= lo)
                return out;
            out.entry = d->at(order, r - 1);
        }
        out.found = out.entry.isValid() && out.entry.key.startsWith(sought);
        return out;
    });
}

qint64 CompoundIndex::count(int order, const IndexScope &scope) const
{
    d->tagAt(order);
    return d->read([&]() -> qint64 {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        return qint64(hi - lo);
    });
}

qint64 CompoundIndex::position(int order, const IndexEntry &at, const IndexScope &scope) const
{
    if (!at.isValid())
        return 0;
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> qint64 {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        NsxTree tree(*d->file, order - 1);
        QByteArray k;
        quint32 recno = 0;
        const quint64 r = tree.seek({at.key, at.recno, TreeProbe::Lower}, k, recno);
        if (r < lo || r >= hi || !sameEntry(k, recno, at.key, at.recno))
            return 0;
        return desc ? qint64(hi - r) : qint64(r - lo + 1);
    });
}

IndexEntry CompoundIndex::entryAt(int order, qint64 pos, const IndexScope &scope) const
{
    const bool desc = d->tagAt(order).def.descending;
    return d->read([&]() -> IndexEntry {
        quint64 lo, hi;
        d->range(order, scope, lo, hi);
        if (pos < 1 || quint64(pos) > hi - lo)
            return {};
        return d->at(order, desc ? hi - quint64(pos) : lo + quint64(pos) - 1);
    });
}

namespace {

class RangeReader : public TagReader {
public:
    using TagReader::records;
    explicit RangeReader(NsxFile &file) : m_file(file) {}

    void ranks(const KeyRange &r, quint64 &lo, quint64 &hi) const override
    {
        checkOrder(r.order);
        const NsxTree tree(m_file, r.order - 1);
        lo = rankOf(tree, r.low, 0);
        hi = rankOf(tree, r.high, tree.size());
        if (hi < lo)
            hi = lo;
    }

    void records(int order, quint64 lo, quint64 hi, std::vector<quint32> &out) const override
    {
        checkOrder(order);
        NsxTree(m_file, order - 1).collect(lo, hi, out);
    }

private:
    quint64 rankOf(const NsxTree &tree, const KeyEdge &e, quint64 open) const
    {
        switch (e.kind) {
        case KeyEdge::Open:
            return open;
        case KeyEdge::BeforeKey:
            return tree.rank({e.key, 0, TreeProbe::Lower});
        case KeyEdge::AfterPrefix:
            return tree.rank({e.key, 0, TreeProbe::PrefixUpper});
        }
        return open;
    }

    void checkOrder(int order) const
    {
        if (order < 1 || order > int(m_file.header().tags.size()))
            throw EngineError(ErrorKind::InvalidArgument,
                              QStringLiteral("색인 순서 번호가 올바르지 않습니다: %1").arg(order));
    }

    NsxFile &m_file;
};

} // namespace

bool CompoundIndex::readInStep(const std::function<void(const TagReader &)> &read) const
{
    if (d->table->path() != d->dbfPath || !d->file->stillInPlace())
        return false;
    NsxFile &file = *d->file;
    const RangeReader reader(file);
    return readOp(file, [&]() -> bool {
        if (!countersMatch(file.header().tableCounter, d->table->changeCounter()))
            return false;
        read(reader);
        return true;
    });
}

IndexEntry CompoundIndex::entryOf(int order, quint32 recno) const
{
    const TagRuntime &t = d->tagAt(order);
    QByteArray image;
    if (!d->table->readRecord(recno, image) || !included(t, image))
        return {};
    IndexEntry e;
    keyInto(t, image, e.key);
    e.recno = recno;
    return e;
}

void CompoundIndex::rebuild() { d->rebuildNow(); }

bool CompoundIndex::checkStructure(QString *why) const
{
    ReadScope rs(*d->file);   // reads every page: always under the lock
    for (int i = 0; i < int(d->tags.size()); ++i) {
        if (!NsxTree(*d->file, i).verify(why))
            return false;
    }
    return true;
}

quint64 CompoundIndex::changeCounter() const
{
    d->file->lockShared();
    d->file->refreshHeader();
    const quint64 c = d->file->header().changeCounter;
    d->file->unlock();
    return c;
}

} // namespace gwdb
