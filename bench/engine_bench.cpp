// Table engine against SQLite on the customer table (GWM.DBF with its real
// fields and its 38 tags), both doing the same work on the same rows in the
// same run:
//   load          N records appended to the table without index (engine:
//                 exclusive open, one append and post per record; SQLite:
//                 one transaction, no index yet)
//   index build   every tag from the records (engine: CompoundIndex::build;
//                 SQLite: the 38 equivalent indexes created in one
//                 transaction; the filled-only tags are partial indexes)
//   append        further records, one at a time, with every index kept
//                 current (engine: shared open, one appendRecord carrying the
//                 values; SQLite: one autocommit INSERT each)
//   append batch  as many again in one batch (engine: Table::runBatch;
//                 SQLite: one transaction)
//   soft seek     the first name at or after a two-syllable prefix (tag
//                 GWM01), reading the record's key
//   caller match  a phone number looked up the way the caller match does it:
//                 a seek on each of the seven CID phone-key tags with the
//                 whole-key form (the digits blank-padded to the key width),
//                 the first-entered record of the hits read
//   $ scan        records whose address key contains a district name
//   filtered count  records meeting "GWM57 >= 500000 .and. GWM39 = '1'"
//   UNION query   one UNION of two selections over the table, through the
//                 SQL bridge (SQLite's virtual tables over the engine) and
//                 on SQLite's own table
//   date-range count  the calls of one month among 1,000,000 call-log rows
//                 (CIDLOG.DBF with its four tags), through the SQL bridge;
//                 SQLite: its own call table with the four equivalent indexes
// SQLite: a file database in the same folder, journal_mode=WAL,
// synchronous=OFF (the engine does not sync record writes either), texts
// stored as UTF-8, blank phone keys as NULL so its partial indexes match the
// filled-only tags.
//
// Usage: engine_bench [--million | records] [--calls rows]
//        (default 100,000 customers, 1,000,000 call-log rows)
// Prints the times and the ratios engine / SQLite (below 1: engine faster).

#include "bench/bench_support.h"
#include "core/cp949.h"
#include "data/table_catalog.h"
#include "data/table_framework.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "engine/cursor.h"
#include "engine/index.h"
#include "engine/sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace gw;

using namespace gwbench;

namespace {

// The SplitMix64 mixing step. Each operation is reversible modulo 2^64, so different inputs give
// different outputs, and unsigned overflow simply wraps.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// Pseudo-random value fixed by row and salt, with no running state, so any row can be generated
// again at any time and in any order. Each drawn property has its own salt to keep it independent
// of the others; changing a salt changes the data set.
quint64 rnd(quint64 i, quint64 salt) { return mix(i * 1315423911ull + salt); }

// --- generated customers ----------------------------------------------------

const QStringList kSurnames = QString::fromUtf8("김 이 박 최 정 강 조 윤 장 임 한 오 서 신 권 황 안 송 류 홍").split(' ');
const QStringList kSyllables = QString::fromUtf8(
    "민 서 지 현 준 수 영 은 하 도 윤 우 연 진 성 호 경 미 선 재 혜 태 승 동 주 희 원 석 나 예").split(' ');
const QStringList kDistricts = QString::fromUtf8(
    "강남구 서초구 송파구 마포구 종로구 중구 용산구 성북구 노원구 은평구 관악구 동작구").split(' ');
const QStringList kTowns = QString::fromUtf8("역삼동 삼성동 대치동 합정동 혜화동 신당동 이태원동 정릉동").split(' ');
const QStringList kCompanies = QString::fromUtf8("한빛상사 대한물산 미래전자 푸른세탁 우리부동산 동방식품").split(' ');
const QStringList kPositions = QString::fromUtf8("대표 과장 부장 사원 실장 팀장").split(' ');

// Takes decimal digits from the low end, so they come out reversed, and pads with zeros once r is
// used up: digits(1234, 6) gives "432100". The result has exactly n characters, which the phone
// formats rely on.
QString digits(quint64 r, int n)
{
    QString s;
    for (int k = 0; k < n; ++k) {
        s += QChar('0' + int(r % 10));
        r /= 10;
    }
    return s;
}

// The area code is two digits for 02 and three otherwise, the last group is four, and the middle
// takes what remains: "0212345678" becomes "02-1234-5678" and "0311234567" becomes "031-123-4567".
QString formatPhone(const QString &d)
{
    const int area = d.startsWith("02") ? 2 : 3;
    const int tail = 4;
    return d.left(area) + '-' + d.mid(area, d.size() - area - tail) + '-' + d.right(tail);
}

// Field names for the three stored forms of one phone: display holds the number with hyphens, key
// its bare digits and tail the last four digits.
struct Phone {
    const char *display;
    const char *key;
    const char *tail;
};
// The seven phones in the caller match's order.
const Phone kPhones[] = {{"GWM12", "CID12", "CID12N"},   {"GWM27", "CID27", "CID27N"},
                         {"GWM27B", "CID27B", "CID27BN"}, {"GWM34", "CID34", "CID34N"},
                         {"GWM34B", "CID34B", "CID34BN"}, {"GWM35", "CID35", "CID35N"},
                         {"GWM28", "CID28", "CID28N"}};

// The digits of phone p of record i, empty when the record has none.
QString phoneDigits(quint64 i, int p)
{
    // The low part of r decides whether the phone exists and the quotient supplies its digits, so
    // the existence test does not narrow the numbers. Adding p to the salt makes the seven phones
    // of a record independent.
    const quint64 r = rnd(i, 100 + p);
    switch (p) {
    case 0: return r % 10 < 9 ? "010" + digits(r / 10, 8) : QString();      // mobile, 90 %
    case 1: return r % 10 < 4 ? "031" + digits(r / 10, 7) : QString();      // office, 40 %
    case 3: return r % 10 < 5 ? "02" + digits(r / 10, 8) : QString();       // home, 50 %
    case 5: return r % 20 == 0 ? "02" + digits(r / 20, 7) : QString();      // home fax, 5 %
    default: return r % 50 == 0 ? "010" + digits(r / 50, 8) : QString();    // 2 %
    }
}

// One record's values by field number of the customer structure: QString
// for text (empty = blank), qint64 for numbers, bool for logicals.
class Generator {
public:
    // Maps each field name to its position once, so that row() can address fields by name while
    // its result stays in field order.
    explicit Generator(const QList<gwdb::FieldDef> &fields) : m_fields(fields)
    {
        for (int f = 0; f < fields.size(); ++f)
            m_index.insert(fields[f].name, f);
    }

    // Builds record i from its number alone; the engine and SQLite loops call it separately and
    // still get equal records. A field that is not set stays an invalid QVariant, which both
    // writers treat as blank.
    std::vector<QVariant> row(quint64 i) const
    {
        std::vector<QVariant> v(size_t(m_fields.size()));
        // Each name used here has to exist in the structure, because QHash::value returns 0 for an
        // unknown name and the value would then land in the first field.
        auto set = [&](const char *name, const QVariant &value) { v[size_t(m_index.value(name))] = value; };
        auto pick = [&](const QStringList &list, quint64 salt) { return list[int(rnd(i, salt) % list.size())]; };
        // 20 surnames and two picks from 30 syllables allow 18,000 names, so with 100,000 records
        // many customers share a name and the name index holds duplicates.
        const QString name = pick(kSurnames, 1) + pick(kSyllables, 2) + pick(kSyllables, 3);
        set("GWM01", name);
        set("GWM04", QString::number(rnd(i, 4) % 500).rightJustified(10));
        set("GWM05", QString::number(i + 1).rightJustified(10));
        set("GWM06", QString::number(rnd(i, 6) % 30).rightJustified(2, '0'));
        set("GWM07", pick(kCompanies, 7));
        set("GWM08", QString("19%1.%2").arg(50 + rnd(i, 8) % 50).arg(1 + rnd(i, 9) % 12, 2, 10, QChar('0')));
        set("GWM17", digits(rnd(i, 17), 5));
        set("GWM21", digits(rnd(i, 21), 5));
        set("GWM22", QString::fromUtf8("서울 ") + pick(kDistricts, 22) + ' ' + pick(kTowns, 23));
        set("GWM23", QString::number(rnd(i, 24) % 900 + 1) + QString::fromUtf8("번지"));
        set("GWM24", pick(kCompanies, 25));
        set("GWM26", pick(kPositions, 26));
        set("GWM31", digits(rnd(i, 31), 5));
        // Kept in a variable because the address key below needs the same text again.
        const QString home = QString::fromUtf8("서울 ") + pick(kDistricts, 32) + ' ' + pick(kTowns, 33);
        set("GWM32", home);
        set("GWM33", QString::number(rnd(i, 34) % 900 + 1) + QString::fromUtf8("호"));
        set("GWM39", QString::number(rnd(i, 39) % 4));
        // Collects the digits of the phones the record has, in kPhones order and without
        // separators. All seven together would be 73 digits, hence the cut to 70.
        QString phonesRun;
        for (int p = 0; p < 7; ++p) {
            const QString d = phoneDigits(i, p);
            if (d.isEmpty())
                continue;
            set(kPhones[p].display, formatPhone(d));
            set(kPhones[p].key, d);
            set(kPhones[p].tail, d.right(4));
            phonesRun += d;
        }
        set("GWM65", phonesRun.left(70));
        // One record in three gets a birth date; in the others these three fields stay blank,
        // which leaves blank keys for the tags that skip them.
        if (rnd(i, 50) % 3 == 0) {
            // Shared by the full date and the sign-prefixed month and day, so the two agree:
            // 1985.03.07 with the lunar flag gives "-03.07", without it "+03.07". Days stop at 28
            // so that every month is valid.
            const QString md = QString("%1.%2").arg(1 + rnd(i, 51) % 12, 2, 10, QChar('0'))
                                   .arg(1 + rnd(i, 52) % 28, 2, 10, QChar('0'));
            const bool lunar = rnd(i, 53) % 4 == 0;
            set("GWM50", QString::number(1950 + rnd(i, 54) % 50) + '.' + md);
            set("GWM50X", lunar);
            set("GWM50LUN", (lunar ? "-" : "+") + md);
        }
        set("GWM55", qint64(rnd(i, 55) % 200));
        set("GWM56", qint64(rnd(i, 56) % 50));
        set("GWM57", qint64(rnd(i, 57) % 1000000));
        // The order is GWM33, GWM23, the home address, then GWM22. Spaces are removed afterwards,
        // so district and town stand side by side, and the containment scan can look for both as
        // one word.
        QString address = v[size_t(m_index.value("GWM33"))].toString() + v[size_t(m_index.value("GWM23"))].toString()
                          + home + v[size_t(m_index.value("GWM22"))].toString();
        address.remove(' ');
        set("GWM66", address);
        set("GWM70", QString("2026.%1.%2").arg(1 + rnd(i, 70) % 12, 2, 10, QChar('0'))
                         .arg(1 + rnd(i, 71) % 28, 2, 10, QChar('0')));
        set("GWM80", rnd(i, 80) % 10 == 0);
        return v;
    }

    const QList<gwdb::FieldDef> &fields() const { return m_fields; }

private:
    QList<gwdb::FieldDef> m_fields;
    QHash<QString, int> m_index;
};

// One append carrying its values: the record and each tag written once.
void writeEngineRecord(gwdb::Table &t, const std::vector<QVariant> &v)
{
    // The values are set inside the callback, so appendRecord sees the complete record before it
    // finishes the append.
    t.appendRecord([&] {
        for (size_t f = 0; f < v.size(); ++f) {
            const QVariant &x = v[f];
            if (!x.isValid())
                continue;
            // The QVariant type picks the setter, which is why row() casts its numbers to qint64:
            // a plain int would fall into the default branch and be written as text. Text is
            // converted to CP949 here, within the timed span.
            switch (x.typeId()) {
            case QMetaType::Bool: t.setLogical(int(f), x.toBool()); break;
            case QMetaType::LongLong: t.setInteger(int(f), x.toLongLong()); break;
            default: t.setText(int(f), cp949::encode(x.toString()));
            }
        }
    });
}

// --- SQLite -------------------------------------------------------------------

void check(int rc, sqlite3 *db, const char *what)
{
    // SQLITE_DONE and SQLITE_ROW are the normal results of a step, so one check serves opening,
    // preparing and stepping. Anything else ends the run, as times from a failed statement would
    // mean nothing.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// For statements without parameters or result rows. A failure prints the message with its SQL and
// ends the program, so callers need no check.
void exec(sqlite3 *db, const QByteArray &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n%s\n", err ? err : "?", sql.constData());
        std::exit(1);
    }
}

// The caller owns the statement and has to finalize it. If the SQL does not compile, the program
// ends here, so the result needs no test.
sqlite3_stmt *prepare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), db, sql.constData());
    return s;
}

// Covers both the whole keys and the tails, such as CID34B and CID34BN. Display fields such as
// GWM12 do not match and keep an empty string when blank.
bool nullWhenBlank(const QByteArray &name)
{
    return name.startsWith("CID") || name.endsWith("LUN");
}

// Binds one generated record to the prepared INSERT and leaves the step to the caller. SQLite
// keeps old bindings across a reset, so every field is bound each time, blanks included; a skipped
// one would carry over the previous record's value.
void bindRow(sqlite3_stmt *s, const Generator &g, const std::vector<QVariant> &v)
{
    sqlite3_reset(s);
    for (size_t f = 0; f < v.size(); ++f) {
        const gwdb::FieldDef &def = g.fields()[int(f)];
        // SQLite numbers parameters from 1, while fields count from 0. The match holds because the
        // INSERT is built from the same field list.
        const int col = int(f) + 1;
        const QVariant &x = v[f];
        if (def.type == 'N' || def.type == 'L') {
            // A number or logical that was not generated is stored as 0, not NULL, so comparisons
            // on these columns see a value in every row.
            sqlite3_bind_int64(s, col, x.isValid() ? (def.type == 'L' ? x.toBool() : x.toLongLong()) : 0);
        } else if (!x.isValid() || x.toString().isEmpty()) {
            if (nullWhenBlank(def.name.toLatin1()))
                sqlite3_bind_null(s, col);
            else
                sqlite3_bind_text(s, col, "", 0, SQLITE_STATIC);
        } else {
            const QByteArray u = x.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is destroyed before the
            // statement is stepped.
            sqlite3_bind_text(s, col, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
}

// The CREATE INDEX statements equivalent to the tags.
QList<QByteArray> sqliteIndexes()
{
    QList<QByteArray> out;
    int n = 0;
    for (const gwdb::TagDef &tag : CustomerTags()) {
        ++n;
        // A tag on DELETED() is mapped to the del column, which is 0 in every row here. Any other
        // key expression goes into the SQL unchanged, so it has to be something SQLite can read as
        // a column or expression.
        QByteArray column = tag.keyExpr.toUpper() == "DELETED()" ? QByteArray("del") : tag.keyExpr;
        QByteArray sql = "CREATE INDEX ix" + QByteArray::number(n) + " ON gwm(" + column
                         + (tag.descending ? " DESC" : "") + ")";
        // The tag's own condition is not translated; every conditional tag becomes an IS NOT NULL
        // index. This matches only as long as nullWhenBlank covers the fields of those tags, since
        // blanks stored as empty strings would be indexed.
        if (!tag.condition.isEmpty())
            sql += " WHERE " + tag.keyExpr + " IS NOT NULL";
        out.append(sql);
    }
    return out;
}

// --- call log ------------------------------------------------------------------

struct Call {
    QByteArray date, time, tel, code;
};

// Builds call i of rows without stored state, so both sides can generate the log separately. rows
// must not be 0; main keeps it at 1,000 or more.
Call callRow(quint64 i, quint64 rows)
{
    // Spreads the calls evenly over the 365 days of 2025 in ascending order. With 1,000,000 rows,
    // call 500,000 gets 500000 * 365 / 1000000 = 182 days after 1 January, which is 2025.07.02.
    const QDate day = QDate(2025, 1, 1).addDays(qint64(i * 365 / rows));
    const quint64 r = rnd(i, 800);
    Call c;
    c.date = day.toString(QStringLiteral("yyyy.MM.dd")).toLatin1();
    // One random number is split into independent parts: r % 12 gives hours 08 to 19, the next two
    // factors of 60 give minutes and seconds, and what is left after 12 * 60 * 60 = 43,200
    // supplies the phone digits.
    c.time = QStringLiteral("%1:%2:%3").arg(8 + r % 12, 2, 10, QChar('0')).arg(r / 12 % 60, 2, 10, QChar('0'))
                 .arg(r / 720 % 60, 2, 10, QChar('0')).toLatin1();
    c.tel = ("010" + digits(r / 43200, 8)).toLatin1();
    // Only even values get a customer number, so about half the calls have an empty code. The
    // number is blank-padded to ten places like GWM05.
    if (r % 2 == 0)
        c.code = QByteArray::number(r / 7 % 100000 + 1).rightJustified(10, ' ');
    return c;
}

// --- report ---------------------------------------------------------------------

struct Line {
    QByteArray what;
    double engineMs;
    double sqliteMs;
    int operations;   // per-operation figures when more than one
};
// Filled by report() and searched by title at the end of main to judge the goals.
QList<Line> g_lines;

// Prints one table row at once and keeps the figures for the goals. For repeated operations it
// adds the time of one in microseconds: 2,000 ms for 100,000 records is 20.00 us. A single
// operation leaves those two columns blank.
void report(const char *what, double engineMs, double sqliteMs, int operations = 1)
{
    g_lines.append({what, engineMs, sqliteMs, operations});
    if (operations > 1)
        std::printf("| %-26s | %10.1f ms | %10.1f ms | %8.2f us | %8.2f us | %6.2f |\n", what, engineMs,
                    sqliteMs, engineMs * 1000 / operations, sqliteMs * 1000 / operations,
                    engineMs / sqliteMs);
    else
        std::printf("| %-26s | %10.1f ms | %10.1f ms | %11s | %11s | %6.2f |\n", what, engineMs, sqliteMs,
                    "", "", engineMs / sqliteMs);
    // Shows each row as soon as it is measured, even when the output goes to a pipe or file, where
    // stdout is normally buffered.
    std::fflush(stdout);
}

} // namespace

// The sections build on each other and cannot be reordered freely: the load creates the records,
// the index build needs them, the appends need the indexes, and the searches run on the enlarged
// table. Each side is given the same records in the same order, so differing counts later point to
// a difference in the searches or the stored data.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qint64 n = 100000;
    quint64 calls = 1000000;
    // A bare positive number sets the customer count and the last one given wins. --calls consumes
    // the argument after it and raises values under 1,000 to 1,000. Unrecognized arguments are
    // ignored.
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--million") == 0)
            n = 1000000;
        else if (std::strcmp(argv[a], "--calls") == 0 && a + 1 < argc)
            calls = quint64(std::max(1000LL, std::atoll(argv[++a])));
        else if (std::atoll(argv[a]) > 0)
            n = std::atoll(argv[a]);
    }
    // A tenth of the customers, held between 1,000 and 10,000: 5,000 customers give 1,000 appends,
    // 50,000 give 5,000 and a million gives 10,000.
    const int appends = int(std::min<qint64>(10000, std::max<qint64>(1000, n / 10)));
    const int seeks = 20000;
    const int matches = 20000;

    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString dbf = folder + "GWM.DBF";
    const Generator gen(CustomerFamily().fields);

    std::printf("customers: %lld records, %d fields, %d tags; appends %d, seeks %d, caller matches %d\n",
                n, int(gen.fields().size()), int(CustomerTags().size()), appends, seeks, matches);
    std::printf("SQLite %s, journal_mode=WAL, synchronous=OFF\n\n", sqlite3_libversion());
    std::printf("| %-26s | %13s | %13s | %11s | %11s | %6s |\n", "operation", "engine", "SQLite",
                "engine/op", "SQLite/op", "ratio");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(28, '-').constData(), QByteArray(15, '-').constData(),
                QByteArray(15, '-').constData(), QByteArray(13, '-').constData(),
                QByteArray(13, '-').constData(), QByteArray(8, '-').constData());

    // --- load ---------------------------------------------------------------
    if (!CreateFamilyStructure(CustomerFamily(), dbf)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dbf));
        return 1;
    }
    double eLoad = 0;
    {
        gwdb::Table t;
        t.open(dbf, gwdb::OpenMode::Exclusive);
        for (qint64 i = 0; i < n; ++i) {
            const auto row = gen.row(quint64(i));
            // The clock starts after the row is generated, so only writing counts. The SQLite loop
            // below does the same.
            const auto start = Clock::now();
            writeEngineRecord(t, row);
            eLoad += msSince(start);
        }
        t.close();
    }

    sqlite3 *db = nullptr;
    // SQLite normally sets the handle even when opening fails, which lets check() read the error
    // message from it.
    check(sqlite3_open(QFile::encodeName(folder + "bench.sqlite").constData(), &db), db, "open");
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=OFF");
    {
        // Both statements are built from the same field list, so the parameter order matches
        // bindRow. The del column comes last and is inserted as a literal 0, so it needs no
        // parameter.
        QByteArray create = "CREATE TABLE gwm(";
        QByteArray insert = "INSERT INTO gwm VALUES(";
        for (const gwdb::FieldDef &f : gen.fields()) {
            create += f.name.toLatin1() + (f.type == 'N' || f.type == 'L' ? " INTEGER, " : " TEXT, ");
            insert += "?,";
        }
        create += "del INTEGER NOT NULL DEFAULT 0)";
        insert += "0)";
        exec(db, create);
        // Also used for both append sections, and finalized only after the batch. Statements made
        // with sqlite3_prepare_v2 are recompiled by SQLite when the schema changes, so it
        // maintains the indexes created in between.
        sqlite3_stmt *ins = prepare(db, insert);
        double sLoad = 0;
        auto start = Clock::now();
        // BEGIN and COMMIT are added to the load time, because the commit is part of what SQLite
        // needs to store the rows.
        exec(db, "BEGIN");
        sLoad += msSince(start);
        for (qint64 i = 0; i < n; ++i) {
            const auto row = gen.row(quint64(i));
            start = Clock::now();
            bindRow(ins, gen, row);
            check(sqlite3_step(ins), db, "insert");
            sLoad += msSince(start);
        }
        start = Clock::now();
        exec(db, "COMMIT");
        sLoad += msSince(start);
        report("load (no index)", eLoad, sLoad, int(n));

        // --- index build ------------------------------------------------------
        double eBuild;
        {
            gwdb::Table t;
            t.open(dbf, gwdb::OpenMode::Exclusive);
            start = Clock::now();
            // The index object is released before its table is closed, and both are gone before
            // the table is opened again below. The time is taken before that cleanup.
            auto index = gwdb::CompoundIndex::build(t, gwdb::CompoundIndex::pathFor(dbf), CustomerTags());
            eBuild = msSince(start);
            index.reset();
            t.close();
        }
        start = Clock::now();
        exec(db, "BEGIN");
        for (const QByteArray &sql : sqliteIndexes())
            exec(db, sql);
        exec(db, "COMMIT");
        report("index build (38 tags)", eBuild, msSince(start));

        // --- appends with every index current -----------------------------------
        DataTable table;
        table.setFolder(folder);
        table.setTableName("GWM.DBF");
        // Opened once with all tags and kept open for the appends and the cursor sections; the
        // UNION section closes it.
        table.openWithIndex(CustomerTags());
        double eAppend = 0, sAppend = 0;
        for (int k = 0; k < appends; ++k) {
            // The numbers continue after the loaded records, so keys such as GWM05 stay unique.
            // The SQLite loop below uses the same range.
            const auto row = gen.row(quint64(n + k));
            start = Clock::now();
            writeEngineRecord(table.table(), row);
            eAppend += msSince(start);
        }
        for (int k = 0; k < appends; ++k) {
            const auto row = gen.row(quint64(n + k));
            start = Clock::now();
            bindRow(ins, gen, row);
            // No transaction is open at this point, so each INSERT commits by itself, matching the
            // single appends of the engine.
            check(sqlite3_step(ins), db, "insert");
            sAppend += msSince(start);
        }
        report("append, indexes current", eAppend, sAppend, appends);

        // --- the same number of appends as one batch / one transaction -----------
        double eBatch = 0, sBatch = 0;
        {
            // Generated before the clock starts, because here the whole batch is timed in one
            // piece and row generation could not be left out.
            std::vector<std::vector<QVariant>> rows;
            for (int k = 0; k < appends; ++k)
                rows.push_back(gen.row(quint64(n + appends + k)));
            start = Clock::now();
            // All appends of the batch run inside this one callback. The timed span covers the
            // whole call, including whatever runBatch does after the last record.
            table.table().runBatch([&] {
                for (const auto &row : rows)
                    writeEngineRecord(table.table(), row);
            });
            eBatch = msSince(start);
            start = Clock::now();
            exec(db, "BEGIN");
            for (const auto &row : rows) {
                bindRow(ins, gen, row);
                check(sqlite3_step(ins), db, "insert");
            }
            exec(db, "COMMIT");
            sBatch = msSince(start);
        }
        sqlite3_finalize(ins);
        report("append batch, indexes", eBatch, sBatch, appends);
        // Records on both sides from here on: 100,000 loaded plus two rounds of 10,000 make
        // 120,000.
        const qint64 total = n + 2 * appends;

        // --- soft seek on the names ---------------------------------------------
        {
            gwdb::Cursor c(table.table(), table.index());
            c.setOrder(QByteArray("GWM01"));
            // The prefixes are drawn once and encoded for each side before its clock starts, so
            // both search for the same names and no conversion is timed.
            std::vector<QString> prefixes;
            for (int k = 0; k < seeks; ++k)
                prefixes.push_back(kSurnames[int(rnd(k, 900) % kSurnames.size())]
                                   + kSyllables[int(rnd(k, 901) % kSyllables.size())]);
            std::vector<QByteArray> keys;
            for (const QString &p : prefixes)
                keys.push_back(cp949::encode(p));
            qint64 eSum = 0, sSum = 0;
            start = Clock::now();
            // A seek that finds no exact key still counts as long as the cursor is not at the end,
            // since it then stands on the next greater name. Only a prefix beyond the last name
            // adds nothing.
            for (const QByteArray &key : keys)
                if (c.seek(key) || !c.eof())
                    eSum += c.integer("GWM05");
            const double eSeek = msSince(start);
            // The SQL form of a soft seek: the first row in name order that is not below the
            // prefix.
            sqlite3_stmt *s = prepare(db, "SELECT GWM05 FROM gwm WHERE GWM01 >= ?1 ORDER BY GWM01 LIMIT 1");
            std::vector<QByteArray> utf8;
            for (const QString &p : prefixes)
                utf8.push_back(p.toUtf8());
            start = Clock::now();
            for (const QByteArray &key : utf8) {
                sqlite3_reset(s);
                // SQLITE_STATIC avoids a copy in the timed loop; it is allowed because the utf8
                // list lives until after the statement is finalized.
                sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_STATIC);
                if (sqlite3_step(s) == SQLITE_ROW)
                    sSum += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))).trimmed().toLongLong();
            }
            const double sSeek = msSince(start);
            sqlite3_finalize(s);
            report("soft seek (GWM01)", eSeek, sSeek, seeks);
            // The sums make both loops really read the field. They are printed only when one of
            // them is 0, meaning that side read nothing, and are not compared with each other.
            if (eSum == 0 || sSum == 0)
                std::printf("  (seek checksums: engine %lld, SQLite %lld)\n", eSum, sSum);
        }

        // --- caller match ---------------------------------------------------------
        {
            // Half the numbers are customers' mobiles, a quarter home phones, a
            // quarter numbers nobody has.
            std::vector<QString> numbers;
            for (int k = 0; k < matches; ++k) {
                const quint64 r = rnd(k, 700);
                const quint64 who = rnd(k, 701) % quint64(total);
                QString d;
                if (r % 4 < 2)
                    d = phoneDigits(who, 0);
                else if (r % 4 == 2)
                    d = phoneDigits(who, 3);
                // Also catches chosen customers without that phone: 10 % have no mobile and 50 %
                // no home number, so about 42 % of all lookups find nobody. No generated phone
                // begins with 0505, so these numbers cannot match by chance.
                if (d.isEmpty())
                    d = "0505" + digits(rnd(k, 702), 7);
                numbers.push_back(d);
            }
            // One cursor per tag, each with its order set before the clock starts, so the loop
            // never pays for switching orders. The separate record cursor reads the hit without
            // moving any of them.
            std::vector<std::unique_ptr<gwdb::Cursor>> tags;
            for (const Phone &p : kPhones) {
                tags.push_back(std::make_unique<gwdb::Cursor>(table.table(), table.index()));
                tags.back()->setOrder(QByteArray(p.key));
            }
            gwdb::Cursor record(table.table(), table.index());
            int eHits = 0, sHits = 0;
            start = Clock::now();
            for (const QString &number : numbers) {
                // The whole-key form: digits blank-padded to the key width, so
                // a seek finds only that whole stored number.
                const QByteArray key = number.toLatin1().leftJustified(13, ' ', true);
                // Keeps the smallest record number over all seven tags, with 0 meaning no hit so
                // far: hits on records 812 and 97 leave 97. All tags are tried even after a hit,
                // because a later one may hold an earlier record.
                quint32 first = 0;
                for (auto &c : tags)
                    if (c->seek(key) && (first == 0 || c->recno() < first))
                        first = c->recno();
                if (first && record.go(first) && !record.text("GWM05").isEmpty())
                    ++eHits;
            }
            const double eMatch = msSince(start);

            // Each inner SELECT yields its smallest rowid or NULL, and the outer min() ignores
            // NULLs. If nobody has the number, the comparison with NULL is never true and no row
            // comes back. ?1 is shared by all seven, so one bind is enough.
            QByteArray sql = "SELECT GWM05, GWM01 FROM gwm WHERE rowid = (SELECT min(r) FROM (";
            for (int p = 0; p < 7; ++p)
                sql += QByteArray(p ? " UNION ALL " : "") + "SELECT min(rowid) AS r FROM gwm WHERE "
                       + kPhones[p].key + " = ?1";
            sql += "))";
            sqlite3_stmt *s = prepare(db, sql);
            std::vector<QByteArray> latin;
            for (const QString &number : numbers)
                latin.push_back(number.toLatin1());
            start = Clock::now();
            for (const QByteArray &number : latin) {
                sqlite3_reset(s);
                sqlite3_bind_text(s, 1, number.constData(), int(number.size()), SQLITE_STATIC);
                // Applies the same test as the engine side: a match counts only if the customer
                // key is not empty.
                if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_bytes(s, 0) > 0)
                    ++sHits;
            }
            const double sMatch = msSince(start);
            sqlite3_finalize(s);
            report("caller match (7 CID tags)", eMatch, sMatch, matches);
            if (eHits != sHits)
                std::printf("  (caller match hits differ: engine %d, SQLite %d)\n", eHits, sHits);
        }

        // --- $ containment scan -----------------------------------------------------
        {
            // District and town without a space between them, the form in which GWM66 holds the
            // address.
            const QString district = QString::fromUtf8("마포구합정동");
            gwdb::Cursor c(table.table(), table.index());
            start = Clock::now();
            const qint64 eCount = c.countMatching(gwdb::Condition::contains(cp949::encode(district), "GWM66"));
            const double eScan = msSince(start);
            sqlite3_stmt *s = prepare(db, "SELECT count(*) FROM gwm WHERE instr(GWM66, ?1) > 0");
            const QByteArray u = district.toUtf8();
            // The statement is already prepared, so only binding, stepping and reading the count
            // are timed.
            start = Clock::now();
            sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_STATIC);
            check(sqlite3_step(s), db, "count");
            const qint64 sCount = sqlite3_column_int64(s, 0);
            const double sScan = msSince(start);
            sqlite3_finalize(s);
            report("$ scan (GWM66)", eScan, sScan);
            if (eCount != sCount)
                std::printf("  ($ scan counts differ: engine %lld, SQLite %lld)\n", eCount, sCount);
        }

        // --- filtered count ------------------------------------------------------------
        {
            gwdb::Cursor c(table.table(), table.index());
            // GWM57 is spread over 0 to 999,999 and GWM39 over four values, so about half times a
            // quarter of the records match: roughly 15,000 of 120,000.
            const gwdb::Condition cond = gwdb::Condition::compare("GWM57", gwdb::CompareOp::GreaterEqual, qint64(500000))
                                         && gwdb::Condition::compare("GWM39", gwdb::CompareOp::Equal, "1");
            start = Clock::now();
            const qint64 eCount = c.countMatching(cond);
            const double eFilter = msSince(start);
            sqlite3_stmt *s = prepare(db, "SELECT count(*) FROM gwm WHERE GWM57 >= ?1 AND GWM39 = ?2");
            start = Clock::now();
            sqlite3_bind_int64(s, 1, 500000);
            sqlite3_bind_text(s, 2, "1", 1, SQLITE_STATIC);
            check(sqlite3_step(s), db, "count");
            const qint64 sCount = sqlite3_column_int64(s, 0);
            const double sFilter = msSince(start);
            sqlite3_finalize(s);
            report("filtered count", eFilter, sFilter);
            if (eCount != sCount)
                std::printf("  (filtered counts differ: engine %lld, SQLite %lld)\n", eCount, sCount);
        }

        // --- UNION through the SQL bridge ---------------------------------------------
        {
            // The same text runs on both sides. GWM55 goes up to 199, so the first part selects
            // about one record in 200, and the second the mobiles ending in 1234. UNION drops a
            // customer found by both.
            const QString sql = QStringLiteral(
                "SELECT GWM05, GWM01 FROM GWM WHERE GWM55 >= ?1 "
                "UNION SELECT GWM05, GWM01 FROM GWM WHERE CID12N = ?2 ORDER BY 1");
            // The bridge opens the folder's tables itself, so the table is closed first. The
            // cursors of the earlier sections have already gone out of scope.
            table.close();
            start = Clock::now();
            // Opening the bridge belongs to the engine's time. SQLite's connection is already open
            // and its statement is prepared before the clock starts.
            gwdb::SqlConnection bridge(folder);
            const gwdb::SqlResult r = bridge.query(sql, {qint64(199), QByteArray("1234")});
            const double eUnion = msSince(start);
            sqlite3_stmt *s = prepare(db, sql.toUtf8());
            start = Clock::now();
            sqlite3_bind_int64(s, 1, 199);
            sqlite3_bind_text(s, 2, "1234", 4, SQLITE_STATIC);
            int rows = 0;
            while (sqlite3_step(s) == SQLITE_ROW)
                ++rows;
            const double sUnion = msSince(start);
            sqlite3_finalize(s);
            report("UNION query (SQL bridge)", eUnion, sUnion);
            if (rows != r.rowCount())
                std::printf("  (UNION rows differ: engine %d, SQLite %d)\n", r.rowCount(), rows);
        }

        // --- date-range count over 1,000,000 call-log rows (SQL bridge) ------------
        {
            const QString cidlog = folder + "CIDLOG.DBF";
            if (!CreateFamilyStructure(CallLogFamily(), cidlog)) {
                std::fprintf(stderr, "cannot create %s\n", qPrintable(cidlog));
                return 1;
            }
            {
                gwdb::Table t;
                t.open(cidlog, gwdb::OpenMode::Exclusive);
                const int fDate = t.fieldIndex(u"DATE"), fTime = t.fieldIndex(u"TIME");
                const int fTel = t.fieldIndex(u"TEL"), fCode = t.fieldIndex(u"CODE");
                // Filling the call log is not timed on either side; only the query is. The index
                // is built once after the last row, so the appends do not have to maintain it.
                for (quint64 i = 0; i < calls; ++i) {
                    const Call c = callRow(i, calls);
                    t.appendBlank();
                    t.setText(fDate, c.date);
                    t.setText(fTime, c.time);
                    t.setText(fTel, c.tel);
                    t.setText(fCode, c.code);
                    t.unlock();
                }
                gwdb::CompoundIndex::build(t, gwdb::CompoundIndex::pathFor(cidlog), CallLogTableFile().tags);
            }
            exec(db, "CREATE TABLE cidlog(date TEXT, time TEXT, ext TEXT, tel TEXT, code TEXT)");
            exec(db, "BEGIN");
            // The ext column is a literal empty string in every row, so the partial index on it
            // below stays empty.
            sqlite3_stmt *ins = prepare(db, "INSERT INTO cidlog VALUES(?1, ?2, '', ?3, ?4)");
            for (quint64 i = 0; i < calls; ++i) {
                const Call c = callRow(i, calls);
                sqlite3_reset(ins);
                sqlite3_bind_text(ins, 1, c.date.constData(), int(c.date.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 2, c.time.constData(), int(c.time.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 3, c.tel.constData(), int(c.tel.size()), SQLITE_TRANSIENT);
                // The code is stored without its padding, and a call without a customer gets an
                // empty string, which the partial index leaves out. Here trimmed() returns
                // temporaries that end with this statement, so SQLite has to copy the bytes.
                sqlite3_bind_text(ins, 4, c.code.trimmed().constData(), int(c.code.trimmed().size()), SQLITE_TRANSIENT);
                check(sqlite3_step(ins), db, "insert call");
            }
            sqlite3_finalize(ins);
            exec(db, "CREATE INDEX cidlog_date ON cidlog(date)");
            exec(db, "CREATE INDEX cidlog_ext ON cidlog(ext) WHERE ext <> ''");
            exec(db, "CREATE INDEX cidlog_tel ON cidlog(tel)");
            exec(db, "CREATE INDEX cidlog_code ON cidlog(code) WHERE code <> ''");
            exec(db, "COMMIT");

            // Comparing dates as text works because yyyy.MM.dd is zero-padded with the year first.
            // June is 30 of 365 days, so about 82,192 of 1,000,000 calls fall in the range.
            const QString sql = QStringLiteral("SELECT count(*) FROM CIDLOG WHERE DATE BETWEEN ?1 AND ?2");
            start = Clock::now();
            gwdb::SqlConnection bridge(folder);
            const double eOpen = msSince(start);
            // An empty result falls back to default values and counts as 0, which the comparison
            // with SQLite's count then reveals.
            const qint64 eCount = bridge.query(sql, {QByteArray("2025.06.01"), QByteArray("2025.06.30")})
                                      .rows.value(0).value(0).toLongLong();
            // Runs from the same start as eOpen, so it includes opening the bridge. This sum goes
            // into the report, while the extra line prints the parts separately.
            const double eRange = msSince(start);
            // The same query once more on the open bridge: the count alone.
            const auto again = Clock::now();
            bridge.query(sql, {QByteArray("2025.06.01"), QByteArray("2025.06.30")});
            std::printf("  (date-range count: bridge opened in %.2f ms, first query %.2f ms, again %.2f ms)\n",
                        eOpen, eRange - eOpen, msSince(again));
            sqlite3_stmt *s = prepare(db, sql.toUtf8());
            start = Clock::now();
            sqlite3_bind_text(s, 1, "2025.06.01", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, "2025.06.30", -1, SQLITE_STATIC);
            check(sqlite3_step(s), db, "count calls");
            const qint64 sCount = sqlite3_column_int64(s, 0);
            const double sRange = msSince(start);
            sqlite3_finalize(s);
            report("date-range count (calls)", eRange, sRange);
            if (eCount != sCount)
                std::printf("  (date-range counts differ: engine %lld, SQLite %lld)\n", eCount, sCount);
        }
    }
    // All statements have been finalized by now; sqlite3_close refuses to close a connection that
    // still has open ones.
    sqlite3_close(db);

    // Finds a reported row by the beginning of its title, first match first, so a prefix has to be
    // long enough to tell "append, indexes" from "append batch". It must also match a title used
    // above: the fallback holds 0 ms against 1 ms, which ratioMet reads as met.
    const auto line = [](const char *what) -> const Line & {
        for (const Line &l : std::as_const(g_lines))
            if (l.what.startsWith(what))
                return l;
        static const Line none{"", 0, 1, 1};
        return none;
    };
    const auto ratioMet = [&](const char *what) { return line(what).engineMs <= line(what).sqliteMs ? "met" : "MISSED"; };
    // Equal times count as met. The caller match has a second goal on the average per lookup: with
    // 20,000 lookups, under 1 ms each means under 20,000 ms in total.
    std::printf("\ngoals (ratio <= 1): index build %s; soft seek %s; append %s; append batch %s; caller match %s "
                "(under 1 ms: %s); date-range count %s\n",
                ratioMet("index build"), ratioMet("soft seek"), ratioMet("append, indexes"),
                ratioMet("append batch"), ratioMet("caller match"),
                line("caller match").engineMs / line("caller match").operations < 1.0 ? "met" : "MISSED",
                ratioMet("date-range"));
    return 0;
}
