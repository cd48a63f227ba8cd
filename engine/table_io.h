#pragma once
// Small POSIX file helpers of the table engine (whole reads and writes at an
// offset, retried on interruption) and case-insensitive file lookup.

#include <QByteArray>
#include <QtEndian>
#include <QString>

#include <sys/types.h>

struct iovec;

namespace gwdb::io {

// Little-endian integers inside file headers and memo pointers.
inline quint32 le32(const char *p) { return qFromLittleEndian<quint32>(p); }
inline quint16 le16(const char *p) { return qFromLittleEndian<quint16>(p); }
inline void putLe32(char *p, quint32 v) { qToLittleEndian(v, p); }
inline void putLe16(char *p, quint16 v) { qToLittleEndian(v, p); }

bool preadAll(int fd, char *buf, size_t n, off_t off);
bool pwriteAll(int fd, const char *buf, size_t n, off_t off);
// One contiguous range written from several buffers in one call (retried on
// short writes and interruption).
bool pwritevAll(int fd, struct iovec *iov, int count, off_t off);
qint64 fileSize(int fd);
// The existing file whose name equals path's name without regard to case
// (the path itself when it exists or nothing matches).
QString resolveCase(const QString &path);
// Writes data to a temporary file next to target, flushes it to disk and
// renames it over target. Throws IoError.
void writeFileAtomically(const QString &target, const QByteArray &data);
QString errnoText();

} // namespace gwdb::io
