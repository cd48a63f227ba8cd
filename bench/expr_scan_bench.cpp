// Full scan with a containment condition over 1,000,000 records: the
// expression engine against SQLite's instr() over the same texts, measured
// in the same run (byte-wise instr over BLOBs, which cannot respect
// character boundaries). Goal: ratio (engine / SQLite) at most 1.

#include "engine/condition.h"
#include "engine/expr.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cstdio>

int main()
{
    constexpr int kRecords = 1000000;
    gwdb::ExprSchema schema;
    schema.fields.append({"GWM01", 'C', 10, 0, 1});
    schema.fields.append({"GWM66", 'C', 100, 0, 11});
    const int len = 111;

    // Texts of the address search key: ASCII digits and CP949 bytes.
    const QByteArray seoul("\xBC\xAD\xBF\xEF \xB0\xAD\xB3\xB2\xB1\xB8 ");   // "서울 강남구 "
    QByteArray data(qsizetype(kRecords) * len, ' ');
    for (int i = 0; i < kRecords; ++i) {
        QByteArray text = seoul + QByteArray::number(i);
        memcpy(data.data() + qsizetype(i) * len + 11, text.constData(), size_t(text.size()));
    }
    const QByteArray needle("\xB0\xAD\xB3\xB2\xB1\xB8 99999");

    const gwdb::Expr e = gwdb::Expr::compile(gwdb::Condition::contains(needle, "GWM66")
                                                 && gwdb::Condition::notDeleted(),
                                             schema);
    QElapsedTimer t;
    t.start();
    int hits = 0;
    for (int i = 0; i < kRecords; ++i)
        hits += e.test({QByteArrayView(data.constData() + qsizetype(i) * len, len)}) ? 1 : 0;
    const qint64 engineMs = t.elapsed();

    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table t(GWM01 text, GWM66 text)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "insert into t values('', ?)", -1, &ins, nullptr);
    for (int i = 0; i < kRecords; ++i) {
        sqlite3_bind_blob(ins, 1, data.constData() + qsizetype(i) * len + 11, 100, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from t where instr(GWM66, ?) > 0", -1, &q, nullptr);
    sqlite3_bind_blob(q, 1, needle.constData(), int(needle.size()), SQLITE_STATIC);
    t.restart();
    sqlite3_step(q);
    const int sqliteHits = sqlite3_column_int(q, 0);
    const qint64 sqliteMs = t.elapsed();
    sqlite3_finalize(q);
    sqlite3_close(db);

    std::printf("engine: %d hits in %lld ms; sqlite: %d hits in %lld ms; ratio %.2f\n", hits,
                static_cast<long long>(engineMs), sqliteHits, static_cast<long long>(sqliteMs),
                sqliteMs > 0 ? double(engineMs) / double(sqliteMs) : 0.0);
    return hits == sqliteHits ? 0 : 1;
}
