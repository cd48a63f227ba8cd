#pragma once
// A small customer-like fixture table for cursor and SQL tests.

#include "core/cp949.h"
#include "engine/index.h"
#include "engine/table.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace cursortest {

inline QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

struct Row {
    QByteArray name;    // GWM01 C10
    QByteArray code;    // GWM05 C10 (right-aligned by the caller)
    QByteArray phone;   // CID12 C13
    int state = 0;      // GWT40 N1
    bool flag = false;  // GWM80 L
    QByteArray notes;   // GWM88 M
    bool deleted = false;
};

inline QList<gwdb::FieldDef> fixtureFields()
{
    return {{"GWM01", 'C', 10, 0}, {"GWM05", 'C', 10, 0}, {"CID12", 'C', 13, 0},
            {"GWT40", 'N', 1, 0},  {"GWM80", 'L', 10, 0}, {"GWM88", 'M', 10, 0}};
}

inline void appendRow(gwdb::Table &t, const Row &r)
{
    t.appendBlank();
    t.setText(t.fieldIndex(u"GWM01"), r.name);
    t.setText(t.fieldIndex(u"GWM05"), r.code);
    t.setText(t.fieldIndex(u"CID12"), r.phone);
    t.setInteger(t.fieldIndex(u"GWT40"), r.state);
    t.setLogical(t.fieldIndex(u"GWM80"), r.flag);
    if (!r.notes.isEmpty())
        t.setMemo(t.fieldIndex(u"GWM88"), r.notes);
    t.post();
    if (r.deleted)
        t.markDeleted();
    t.unlock();
}

// Creates dir/NAME.DBF with the rows and returns its path.
inline QString makeTable(const QTemporaryDir &dir, const QString &name, const QList<Row> &rows)
{
    const QString path = QDir(dir.path()).filePath(name + ".DBF");
    gwdb::Table::create(path, fixtureFields());
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Shared);
    for (const Row &r : rows)
        appendRow(t, r);
    t.close();
    return path;
}

// Ten customers: codes 1..10 right-aligned; record 4 and 8 deleted.
inline QList<Row> tenRows()
{
    return {
        {k("홍길동"), "         1", "0101234567", 0, false, k("서울 강남구 단골"), false},
        {k("김철수"), "         2", "0109876543", 1, true, {}, false},
        {k("이영희"), "         3", "0212345678", 2, false, k("부산 해운대"), false},
        {k("박지성"), "         4", "0101111111", 0, false, {}, true},
        {k("가나다"), "         5", "01012345678", 1, false, k("강남구 역삼동"), false},
        {"ABC", "         6", "", 0, false, {}, false},
        {k("홍길순"), "         7", "0101234567", 2, true, {}, false},
        {k("삭제됨"), "         8", "0105555555", 1, false, {}, true},
        {k("나나나"), "         9", "0311234567", 0, false, {}, false},
        {k("홍길동"), "        10", "0107777777", 1, false, {}, false},
    };
}

// The ten customers and two more whose keys share prefixes with theirs
// (a Korean name beginning like 홍길동, a number equal to record 1's), for
// the tests of answers through the tags.
inline QList<Row> twelveRows()
{
    return tenRows() << Row{k("홍두깨"), "        11", "0101234999", 2, true, {}, false}
                     << Row{k("나비"), "        12", "0101234567", 0, false, {}, false};
}

// Creates dir/NAME.DBF with twelveRows() and builds its index with `tags`.
inline QString makeIndexedTable(const QTemporaryDir &dir, const QString &name,
                                const QList<gwdb::TagDef> &tags)
{
    const QString path = makeTable(dir, name, twelveRows());
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    gwdb::CompoundIndex::build(t, gwdb::CompoundIndex::pathFor(path), tags);
    return path;
}

} // namespace cursortest
