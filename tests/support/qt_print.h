#pragma once
// Readable GoogleTest output for Qt text types: failures show QString,
// QStringList and QByteArray contents. Every test file gets this header
// through the test support target (-include), so all files of a test
// executable agree on how these types print.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "QByteArray(\"" << b.toHex(' ').toStdString() << "\")";
}
