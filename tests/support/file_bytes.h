#pragma once
// A file's bytes for tests: the whole file read (empty when it cannot be
// opened), and bytes written over a file (the program ends with code 3 when
// it cannot, which a fuzz child's parent reports).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace testsupport {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAllOrExit(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::_Exit(3);
}

} // namespace testsupport
