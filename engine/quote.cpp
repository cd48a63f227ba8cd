/*
 * Copies the value byte by byte, appending each double quote twice, so a"b becomes "a""b".
 */
#include "engine/quote.h"

namespace gwdb {

QByteArray quoteText(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size() + 2);
    out.append('"');
    for (char c : value) {
        out.append(c);
        if (c == '"')
            out.append('"');
    }
    out.append('"');
    return out;
}

} // namespace gwdb
