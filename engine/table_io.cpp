/*
 * Moves whole byte ranges between memory and a file descriptor, finds files without regard to case
 * and replaces a file in one step. The read and write loops keep going after short transfers and
 * signals, moving buffer, remaining length and offset together. The atomic write builds on the
 * plain write loop, and it alone throws; the other helpers report failure through their return
 * value.
 */
#include "engine/table_io.h"

#include "engine/engine_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace gwdb::io {

bool preadAll(int fd, char *buf, size_t n, off_t off)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, buf, n, off);
        if (r < 0 && errno == EINTR)
            continue;
        // A return of 0 is the end of the file, so a range that runs past it fails as a whole,
        // though buf may already be partly filled.
        if (r <= 0)
            return false;
        buf += r;
        n -= size_t(r);
        off += r;
    }
    return true;
}

bool pwriteAll(int fd, const char *buf, size_t n, off_t off)
{
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, buf, n, off);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        buf += r;
        n -= size_t(r);
        off += r;
    }
    return true;
}

// Uses up the caller's iovec array: entries are advanced in place, so it cannot be reused
// afterwards.
bool pwritevAll(int fd, struct iovec *iov, int count, off_t off)
{
    while (count > 0) {
        const ssize_t r = ::pwritev(fd, iov, std::min(count, IOV_MAX), off);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        off += r;
        size_t done = size_t(r);
        // With buffers of 10 and 20 bytes and r = 15, the first is dropped, done becomes 5, and
        // the second continues 5 bytes in with 15 left.
        while (count > 0 && done >= iov->iov_len) {
            done -= iov->iov_len;
            ++iov;
            --count;
        }
        if (count > 0) {
            iov->iov_base = static_cast<char *>(iov->iov_base) + done;
            iov->iov_len -= done;
        }
    }
    return true;
}

qint64 fileSize(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

QString resolveCase(const QString &path)
{
    QFileInfo fi(path);
    if (fi.exists())
        return path;
    QDir dir = fi.absoluteDir();
    const QString name = fi.fileName();
    // Among several names that differ only in case, the first in the listing wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return path;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

void writeFileAtomically(const QString &target, const QByteArray &data)
{
    const QString tmp = target + QStringLiteral(".tmp%1").arg(::getpid());
    const QByteArray t = QFile::encodeName(tmp);
    const int fd = ::open(t.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EngineError(ErrorKind::IoError, QStringLiteral("파일을 만들 수 없습니다: %1 (%2)")
                                                  .arg(QFileInfo(target).fileName(), errnoText()));
    // The flush comes before the rename, so the target name never points at data not yet on disk.
    const bool ok = pwriteAll(fd, data.constData(), size_t(data.size()), 0) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(t.constData(), QFile::encodeName(target).constData()) != 0) {
        // Read before unlink, which may change errno.
        const QString why = errnoText();
        ::unlink(t.constData());
        throw EngineError(ErrorKind::IoError, QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)")
                                                  .arg(QFileInfo(target).fileName(), why));
    }
}

} // namespace gwdb::io
