#include "maintenance/maint_table_hold.h"

#include "engine/locks.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace gw {

TableHold::~TableHold()
{
    release();
}

TableHold::TableHold(TableHold &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

TableHold &TableHold::operator=(TableHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool TableHold::acquire(const QString &dbfPath)
{
    release();
    const QByteArray native = QFile::encodeName(dbfPath);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool got = false;
        try {
            got = gwdb::locks::tryLock(fd, gwdb::locks::kPresenceByte, 1,
                                       gwdb::locks::Kind::Exclusive);
        } catch (...) {
            got = false;
        }
        if (!got) {
            ::close(fd);
            return false;
        }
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
        return true;
    }
    return false;
}

void TableHold::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

} // namespace gw
