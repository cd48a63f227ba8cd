#include "engine/memo.h"

#include "engine/engine_error.h"
#include "engine/locks.h"
#include "engine/table_io.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gwdb {

using io::preadAll;
using io::pwriteAll;

using io::le32;
using io::putLe32;

namespace {

constexpr quint32 kMaxMemoLength = 64u * 1024u * 1024u;

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

[[noreturn]] void writeFailed(const QString &path)
{
    throw EngineError(ErrorKind::IoError,
                      QStringLiteral("메모 파일에 쓸 수 없습니다: %1 (%2)")
                          .arg(fileName(path), QString::fromLocal8Bit(std::strerror(errno))));
}

QByteArray headerBytes(quint32 nextFree, int blockSize)
{
    QByteArray h(MemoFile::kHeaderSize, '\0');
    putLe32(h.data(), nextFree);
    putLe32(h.data() + 4, quint32(blockSize));
    std::memcpy(h.data() + 8, "SIxMemo", 7);
    return h;
}

} // namespace

MemoFile::~MemoFile() { close(); }

void MemoFile::create(const QString &path, int blockSize)
{
    if (blockSize < 1 || blockSize > 0xFFFF)
        blockSize = kDefaultBlockSize;
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        writeFailed(path);
    const quint32 firstFree = quint32((kHeaderSize + blockSize - 1) / blockSize);
    const QByteArray h = headerBytes(firstFree, blockSize);
    // The header fills whole blocks so that the first free block starts after it.
    QByteArray all = h;
    all.append(QByteArray(int(firstFree) * blockSize - kHeaderSize, '\0'));
    const bool ok = pwriteAll(fd, all.constData(), size_t(all.size()), 0);
    ::close(fd);
    if (!ok)
        writeFailed(path);
}

void MemoFile::open(const QString &path, bool writable)
{
    close();
    m_path = path;
    const QByteArray p = QFile::encodeName(path);
    m_fd = ::open(p.constData(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            throw EngineError(ErrorKind::FileMissing,
                              QStringLiteral("메모 파일이 없습니다: %1").arg(fileName(path)));
        throw EngineError(ErrorKind::IoError,
                          QStringLiteral("메모 파일을 열 수 없습니다: %1").arg(fileName(path)));
    }
    char h[8];
    if (!preadAll(m_fd, h, sizeof h, 0)) {
        close();
        m_path = path;
        damaged();
    }
    const quint32 bs = quint32(static_cast<unsigned char>(h[4]))
                       | quint32(static_cast<unsigned char>(h[5])) << 8;
    if (bs == 0) {
        close();
        m_path = path;
        damaged();
    }
    m_blockSize = int(bs);
}

void MemoFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void MemoFile::damaged() const
{
    throw EngineError(ErrorKind::DamagedFile,
                      QStringLiteral("메모 파일이 손상되었습니다: %1").arg(fileName(m_path)));
}

qint64 MemoFile::fileSize() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return st.st_size;
}

QByteArray MemoFile::read(const MemoRef &ref) const
{
    if (ref.isEmpty())
        return {};
    if (m_fd < 0)
        damaged();
    const qint64 start = qint64(ref.block) * m_blockSize;
    if (start < kHeaderSize || ref.length > kMaxMemoLength)
        damaged();
    // A text reaching past the end of the file stops the read short; a long
    // one is checked against the file's size before its buffer is taken.
    if (ref.length > 65536 && start + qint64(ref.length) > fileSize())
        damaged();
    QByteArray out(qsizetype(ref.length), Qt::Uninitialized);
    if (!preadAll(m_fd, out.data(), ref.length, off_t(start)))
        damaged();
    return out;
}

MemoRef MemoFile::write(QByteArrayView text, const MemoRef &old)
{
    if (text.isEmpty())
        return {};
    if (m_fd < 0)
        damaged();
    if (text.size() > qsizetype(kMaxMemoLength))
        throw EngineError(ErrorKind::ValueTooLarge, QStringLiteral("메모가 너무 깁니다."));
    const quint32 length = quint32(text.size());
    const quint32 blocks = (length + quint32(m_blockSize) - 1) / quint32(m_blockSize);
    const quint32 headerBlocks = quint32((kHeaderSize + m_blockSize - 1) / m_blockSize);
    const qint64 size = fileSize();

    // Reuse the old blocks when the new text fits in them.
    if (!old.isEmpty() && old.block >= headerBlocks) {
        const quint32 oldBlocks = (old.length + quint32(m_blockSize) - 1) / quint32(m_blockSize);
        const qint64 oldStart = qint64(old.block) * m_blockSize;
        if (blocks <= oldBlocks && oldStart + qint64(old.length) <= size) {
            if (!pwriteAll(m_fd, text.data(), length, off_t(oldStart)))
                writeFailed(m_path);
            return MemoRef{length, old.block};
        }
    }

    // New blocks at the end, under the allocation lock.
    locks::lockWait(m_fd, locks::kMemoAllocByte, 1, locks::Kind::Exclusive, locks::busyMessage());
    struct Unlock {
        int fd;
        ~Unlock() { locks::unlock(fd, locks::kMemoAllocByte, 1); }
    } unlocker{m_fd};
    // Blocks are only ever taken at the end of the data, so the next-free
    // pointer must equal it: one behind the end (or inside the header), and
    // one past it (damage that would send the text gigabytes beyond the end),
    // is repaired from the file size.
    const quint64 endBlock = quint64((fileSize() + m_blockSize - 1) / m_blockSize);
    const quint64 next = qMax<quint64>(headerBlocks, endBlock);
    if (next + blocks > 0xFFFFFFFFull)
        throw EngineError(ErrorKind::ValueTooLarge, QStringLiteral("메모 파일이 가득 찼습니다."));
    QByteArray data(qsizetype(blocks) * m_blockSize, '\0');
    std::memcpy(data.data(), text.data(), length);
    if (!pwriteAll(m_fd, data.constData(), size_t(data.size()), off_t(next * quint64(m_blockSize))))
        writeFailed(m_path);
    char nh[4];
    putLe32(nh, quint32(next + blocks));
    if (!pwriteAll(m_fd, nh, 4, 0))
        writeFailed(m_path);
    return MemoRef{length, quint32(next)};
}

} // namespace gwdb
