#pragma once
// Shared helpers of the index tests: a reopen callback for the opener rule
// and a comparison of every tag with what the table's records say.

#include "index.h"
#include "table.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace indextest {

inline void reopen(gwdb::Table &t, bool exclusive)
{
    const QString p = t.path();
    t.close();
    t.open(p, exclusive ? gwdb::OpenMode::Exclusive : gwdb::OpenMode::Shared);
}

using Entries = std::vector<std::pair<QByteArray, quint32>>;

// Every entry of a tag in tag order, walked with first/next.
inline Entries walk(const gwdb::CompoundIndex &idx, int order)
{
    Entries out;
    for (gwdb::IndexEntry e = idx.first(order); e.isValid(); e = idx.next(order, e))
        out.emplace_back(e.key, e.recno);
    return out;
}

// What a tag must hold according to the records (key, condition, delete mark).
inline Entries expected(const gwdb::CompoundIndex &idx, gwdb::Table &table, int order)
{
    Entries out;
    const quint32 n = table.refreshRecordCount();
    QByteArray image;
    for (quint32 r = 1; r <= n; ++r) {
        table.readRecord(r, image);
        if (idx.includes(order, image))
            out.emplace_back(idx.keyOf(order, image), r);
    }
    std::sort(out.begin(), out.end());
    if (idx.tag(order).descending)
        std::reverse(out.begin(), out.end());
    return out;
}

} // namespace indextest
