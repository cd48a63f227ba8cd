/*
 * Keeps table files locked for this process by keeping a descriptor open with the engine's
 * presence byte locked. TableHold takes and drops one such descriptor and enters itself in the
 * process-wide HeldTables, which the engine asks for held descriptors. TableHolds collects the
 * holds of a run and finds them by path. The lock lives with the descriptor, so a hold is
 * registered after locking and deregistered before closing.
 */
#include "maintenance/maint_table_hold.h"

#include "engine/locks.h"
#include "engine/table.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gw {

// The holds of this process, as the engine asks for them.
class HeldTables : public gwdb::locks::HeldFiles {
public:
    static HeldTables &instance()
    {
        static HeldTables tables;
        return tables;
    }
    void add(TableHold *hold)
    {
        if (!m_holds.contains(hold))
            m_holds.append(hold);
        // Setting the hook again on each add does no harm; after the last remove it stays set and
        // heldDescriptor answers -1.
        gwdb::locks::setHeldFiles(this);
    }
    void remove(TableHold *hold) { m_holds.removeAll(hold); }

    int heldDescriptor(const QByteArray &nativePath) override
    {
        struct stat wanted;
        if (m_holds.isEmpty() || ::stat(nativePath.constData(), &wanted) != 0)
            return -1;
        // Files are matched by device and inode, so another spelling of the path or a link still
        // finds the hold.
        for (TableHold *h : std::as_const(m_holds)) {
            struct stat st;
            if (h->m_fd >= 0 && ::fstat(h->m_fd, &st) == 0 && st.st_dev == wanted.st_dev
                && st.st_ino == wanted.st_ino)
                return h->m_fd;
        }
        return -1;
    }
    void takeOver(int heldFd, int currentFd) override
    {
        for (TableHold *h : std::as_const(m_holds)) {
            if (h->m_fd != heldFd)
                continue;
            // A copy of the closing table's descriptor keeps its lock (the
            // same open file), also when a pack put a new file in place.
            const int fd = ::fcntl(currentFd, F_DUPFD_CLOEXEC, 0);
            // The duplicate is made before the old descriptor closes; if that fails, the hold
            // keeps the old one.
            if (fd >= 0) {
                ::close(h->m_fd);
                h->m_fd = fd;
            }
            return;
        }
    }

private:
    QList<TableHold *> m_holds;
};

namespace {

// An exclusively locked descriptor of path, or -1.
int lockedDescriptor(const QByteArray &native)
{
    // Without O_CREAT a missing table gives -1 instead of a new empty file.
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    bool got = false;
    try {
        got = gwdb::locks::tryLock(fd, gwdb::locks::kPresenceByte, 1, gwdb::locks::Kind::Exclusive);
    } catch (...) {
        got = false;
    }
    if (!got) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TableHold::~TableHold()
{
    release();
}

bool TableHold::acquire(const QString &dbfPath)
{
    release();
    const QByteArray native = QFile::encodeName(dbfPath);
    // Five tries at most. If inode 10 was opened but the name now leads to inode 11, the loop
    // closes 10 and starts again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = lockedDescriptor(native);
        if (fd < 0)
            return false;
        // A pack elsewhere may have renamed a new file into place between
        // the open and the lock: hold the file that has the name now.
        struct stat a, b;
        if (::fstat(fd, &a) == 0 && ::stat(native.constData(), &b) == 0
            && (a.st_ino != b.st_ino || a.st_dev != b.st_dev)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = dbfPath;
        HeldTables::instance().add(this);
        return true;
    }
    return false;
}

void TableHold::release()
{
    HeldTables::instance().remove(this);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

bool TableHold::installFrom(const QString &source, const QString &target)
{
    // The lock belongs to the open file, so it goes along when the rename gives that file the
    // target's name.
    const int fd = lockedDescriptor(QFile::encodeName(source));
    if (fd < 0)
        return false;
    const QString sourceMemo = gwdb::Table::memoPathFor(source);
    const QString targetMemo = gwdb::Table::memoPathFor(target);
    // The memo file first: the table itself is still held (or absent).
    bool ok = true;
    if (QFileInfo(sourceMemo).isFile())
        ok = ::rename(QFile::encodeName(sourceMemo).constData(),
                      QFile::encodeName(targetMemo).constData()) == 0;
    else
        QFile::remove(targetMemo);
    if (ok)
        ok = ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        ::close(fd);
        return false;
    }
    // Drops the replaced file only now, when the name already leads to the new locked one.
    release();
    m_fd = fd;
    m_path = target;
    HeldTables::instance().add(this);
    return true;
}

TableHold *TableHolds::holdOf(const QString &dbfPath) const
{
    // Paths are compared as text, so callers must spell a table the same way each time.
    for (const auto &h : m_holds)
        if (h->path() == dbfPath)
            return h.get();
    return nullptr;
}

bool TableHolds::hold(const QString &dbfPath)
{
    if (holdOf(dbfPath))
        return true;
    auto h = std::make_unique<TableHold>();
    if (!h->acquire(dbfPath))
        return false;
    m_holds.push_back(std::move(h));
    return true;
}

TableHold &TableHolds::holdFor(const QString &dbfPath)
{
    if (TableHold *h = holdOf(dbfPath))
        return *h;
    // The new hold has an empty path until it is filled, so holdOf does not find it by its table's
    // path before that. The reference stays valid while the set grows, as the vector stores
    // pointers.
    m_holds.push_back(std::make_unique<TableHold>());
    return *m_holds.back();
}

} // namespace gw
