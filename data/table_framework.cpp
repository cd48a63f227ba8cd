/*
 * Opens, creates, converts, compares and empties table files through the gwdb engine. A DataTable
 * owns a table, an optional index on it and a cursor over both, so they are built in that order
 * and released in reverse. Folder, name and password must be set before opening, because the path
 * is worked out at that moment. The free functions take a description or already opened tables,
 * and engine errors pass through them to the caller, except in ZapTable, which turns them into
 * false.
 */
#include "data/table_framework.h"

#include "core/gw_error.h"
#include "core/server_folder.h"

#include "core/session.h"
#include "core/text_routines.h"
#include "engine/engine_error.h"

#include <QDir>
#include <QFileInfo>

namespace gw {

namespace {

// The existing entry of `folder` named `name` without regard to case, or
// folder/name as given.
QString lookupPath(const QString &folder, const QString &name)
{
    QDir dir(folder);
    const QString exact = dir.filePath(name);
    // The exact spelling wins, which also avoids listing the folder. On a case-sensitive file
    // system a request for "GWM.DBF" can still find "gwm.dbf" through the scan below. When nothing
    // matches, the exact path comes back, so a result does not prove that the file exists.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return exact;
}

} // namespace

DataTable::DataTable() = default;
DataTable::~DataTable() = default;

QString DataTable::path() const
{
    return lookupPath(m_folder, m_name);
}

void DataTable::open(gwdb::OpenMode mode)
{
    // Closing first means that a failed open leaves this object closed rather than still attached
    // to the previous table.
    close();
    auto table = std::make_unique<gwdb::Table>();
    table->open(path(), mode, m_password);
    // Ownership moves here only after the open succeeded. The cursor refers to the Table object
    // itself, whose address the move does not change.
    m_table = std::move(table);
    m_cursor = std::make_unique<gwdb::Cursor>(*m_table);
}

void DataTable::openWithIndex(const QList<gwdb::TagDef> &tags)
{
    close();
    auto table = std::make_unique<gwdb::Table>();
    const QString p = path();
    const QByteArray password = m_password;
    table->open(p, gwdb::OpenMode::Shared, password);
    // The mode is fixed when a table is opened, so changing it takes a close and a new open. The
    // same Table object is reused, which keeps references to it valid. Path and password are
    // captured by value.
    auto reopen = [p, password](gwdb::Table &t, bool exclusive) {
        t.close();
        t.open(p, exclusive ? gwdb::OpenMode::Exclusive : gwdb::OpenMode::Shared, password);
    };
    m_index = gwdb::CompoundIndex::openOrBuild(*table, gwdb::CompoundIndex::pathFor(p), tags, reopen);
    m_table = std::move(table);
    m_cursor = std::make_unique<gwdb::Cursor>(*m_table, m_index.get());
}

void DataTable::close()
{
    // The cursor was built on the index and the table, and the index on the table, so they go in
    // this order. A second call finds null pointers and does nothing.
    m_cursor.reset();
    m_index.reset();
    if (m_table)
        m_table->close();
    m_table.reset();
}

bool DataTable::isOpen() const
{
    return m_table && m_table->isOpen();
}

namespace {
[[noreturn]] void notOpen()
{
    throw UserError(QStringLiteral("테이블이 열려있지 않습니다"));
}
} // namespace

gwdb::Table &DataTable::table()
{
    if (!isOpen())
        notOpen();
    return *m_table;
}

const gwdb::Table &DataTable::table() const
{
    if (!isOpen())
        notOpen();
    return *m_table;
}

gwdb::Cursor &DataTable::cursor()
{
    if (!isOpen() || !m_cursor)
        notOpen();
    return *m_cursor;
}

void OpenDescribedTable(DataTable &table, const TableDescription &d, const QString &dataFolder)
{
    table.setFolder(d.subFolder.isEmpty() ? dataFolder : QDir(dataFolder).filePath(d.subFolder));
    if (!d.fileName.isEmpty())
        table.setTableName(d.fileName);
    if (d.tags.isEmpty())
        table.open(gwdb::OpenMode::Shared);
    else
        table.openWithIndex(d.tags);
    // An existing index may hold fewer tags than the description, so the order is capped: order 5
    // with 3 tags selects 3. Without an index it is 0, the natural order.
    table.cursor().setOrder(table.index() ? std::min(d.orderAfterOpen, table.index()->tagCount()) : 0);
    table.cursor().first();
}

bool CreateDescribedStructure(const TableDescription &d, const QString &path)
{
    // These checks run before anything is written. A maximum of 0 means no limit; with a maximum
    // of 12, 12 fields pass and 13 are refused.
    const QFileInfo target(path);
    if (!target.absoluteDir().exists() || d.fields.isEmpty()
        || (d.maxFieldCount > 0 && d.fields.size() > d.maxFieldCount))
        return false;
    gwdb::Table::create(path, d.fields);
    return true;
}

int ConvertDescribedTable(DataTable &newTable, DataTable &oldTable,
                          const std::function<void(gwdb::Cursor &, gwdb::Table &)> &perRecord)
{
    gwdb::Table &dst = newTable.table();
    const gwdb::Table &src = oldTable.table();
    // Which new fields the old table has with the same type letter.
    QList<int> from;
    // The result holds, per new field, the old field's position or -1. 'N' and 'F' count as
    // different types here.
    for (int i = 0; i < dst.fieldCount(); ++i) {
        const gwdb::Field &f = dst.field(i);
        const int j = src.fieldIndex(f.name);
        from.append(j >= 0 && src.field(j).type == f.type ? j : -1);
    }
    // A cursor of its own, without an index, reads in natural order and leaves the old table's
    // main cursor where it is.
    gwdb::Cursor old(oldTable.table());
    for (bool ok = old.first(); ok; ok = old.next()) {
        dst.appendBlank();
        try {
            for (int i = 0; i < dst.fieldCount(); ++i) {
                if (from[i] < 0)
                    continue;
                const gwdb::Field &f = dst.field(i);
                const QByteArray name = src.field(from[i]).name.toLatin1();
                switch (f.type) {
                case 'N':
                case 'F':
                    // The new field's decimals choose the route: with none, the value is read and
                    // written as an integer.
                    if (f.decimals > 0)
                        dst.setNumber(i, old.number(name));
                    else
                        dst.setInteger(i, old.integer(name));
                    break;
                case 'L':
                    dst.setLogical(i, old.logical(name));
                    break;
                case 'M':
                    dst.setMemo(i, old.memo(name));
                    break;
                default:
                    dst.setText(i, old.paddedText(name));
                    break;
                }
            }
            // Runs after the copies, so it can replace copied values, and before the post, so its
            // changes are written with the same record.
            if (perRecord)
                perRecord(old, dst);
            dst.post();
        } catch (...) {
            // Releases the new record on failure too, before the error goes on to the caller.
            dst.unlock();
            throw;
        }
        dst.unlock();
    }
    return 1;
}

bool CompareStructures(const gwdb::Table &oldTable, const gwdb::Table &newTable)
{
    if (oldTable.fieldCount() != newTable.fieldCount())
        return false;
    for (int i = 0; i < oldTable.fieldCount(); ++i) {
        const gwdb::Field &f = oldTable.field(i);
        const int j = newTable.fieldIndex(f.name);
        if (j < 0)
            return false;
        const gwdb::Field &g = newTable.field(j);
        // A logical is one byte whatever width its table declares.
        if (f.type != g.type || (f.type != 'L' && f.width != g.width))
            return false;
    }
    return true;
}

bool ZapTable(const QString &baseName)
{
    return ZapTable(GetServerFolder(), baseName);
}

bool ZapTable(const QString &dataFolder, const QString &baseName)
{
    if (session().networkClient)
        return false;
    const QString path = lookupPath(dataFolder, baseName + QStringLiteral(".DBF"));
    if (!QFileInfo::exists(path))
        return false;
    try {
        gwdb::Table t;
        t.open(path, gwdb::OpenMode::Exclusive);
        // A current index is emptied with the table (its write hook).
        std::unique_ptr<gwdb::CompoundIndex> index;
        const QString nsx = gwdb::CompoundIndex::pathFor(path);
        if (QFileInfo::exists(nsx)
            && gwdb::CompoundIndex::inspect(nsx, t).state == gwdb::IndexState::Current)
            index = gwdb::CompoundIndex::open(t, nsx);
        t.zap();
        // The index goes before its table is closed, as in DataTable::close.
        index.reset();
        t.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TryOpenExclusive(const QString &path)
{
    return gwdb::Table::tryOpenExclusive(path);
}

void MakePhoneTailKey(QString &digits, QString &tail)
{
    // "1234" clears both texts, while "12345" is kept and gives the tail "2345".
    if (digits.size() < 5) {
        digits.clear();
        tail.clear();
        return;
    }
    tail = TakeRight(digits, 4);
}

} // namespace gw
