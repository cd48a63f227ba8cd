#pragma once
// Small POSIX file helpers of the table engine (whole reads and writes at an
// offset, retried on interruption) and case-insensitive file lookup.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace gwdb::io {

bool preadAll(int fd, char *buf, size_t n, off_t off);
bool pwriteAll(int fd, const char *buf, size_t n, off_t off);
qint64 fileSize(int fd);
// The existing file whose name equals path's name without regard to case
// (the path itself when it exists or nothing matches).
QString resolveCase(const QString &path);
// Writes data to a temporary file next to target, flushes it to disk and
// renames it over target. Throws IoError.
void writeFileAtomically(const QString &target, const QByteArray &data);
QString errnoText();

} // namespace gwdb::io
