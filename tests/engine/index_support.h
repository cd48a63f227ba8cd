#pragma once
// Shared helpers of the index tests: a reopen callback for the opener rule
// and a comparison of every tag with what the table's records say.

#include "engine/index.h"
#include "engine/table.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <iterator>
#include <string>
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

namespace indextest {

// The table and tags the multi-process tests and their helper share.
inline QList<gwdb::FieldDef> workerFields()
{
    return {{"NAME", 'C', 12, 0}, {"PHONE", 'C', 8, 0}, {"AMT", 'N', 9, 1}, {"OK", 'L', 1, 0}};
}

inline QList<gwdb::TagDef> workerTags()
{
    return {{"NAME", "NAME", "", false},
            {"PHONE", "PHONE", "!EMPTY(PHONE)", false},
            {"AMT", "AMT", "", false},
            {"NAMED", "NAME+PHONE", "", true},
            {"MIX", "PHONE+STR(AMT)", "OK .and. AMT > 0", false}};
}

} // namespace indextest

namespace indextest {

// A short description of how two entry lists differ ("" when equal).
inline std::string diff(const Entries &got, const Entries &want)
{
    if (got == want)
        return {};
    std::string out = "got " + std::to_string(got.size()) + " entries, want "
                      + std::to_string(want.size()) + ";";
    Entries onlyGot, onlyWant;
    Entries a = got, b = want;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyGot));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyWant));
    auto show = [&](const char *what, const Entries &list) {
        out += std::string(" ") + what + ":";
        for (size_t i = 0; i < list.size() && i < 5; ++i)
            out += " [" + list[i].first.toHex().toStdString() + " #" + std::to_string(list[i].second) + "]";
    };
    show("only in index", onlyGot);
    show("missing", onlyWant);
    if (onlyGot.empty() && onlyWant.empty())
        out += " same entries in another order";
    return out;
}

} // namespace indextest
