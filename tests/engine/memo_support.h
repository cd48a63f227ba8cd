#pragma once
// The memo texts the memo tests and their helper process write in turn: the
// n-th text names its number and has a length of its own, so a text torn
// between two writes never reads as a whole one.
#include <QByteArray>

namespace memotest {

inline QByteArray loopText(quint32 n)
{
    return "M" + QByteArray::number(n) + ":" + QByteArray(int(n % 4) * 23, char('a' + n % 26)) + ";";
}

} // namespace memotest
