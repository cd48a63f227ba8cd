// Listing overview speed on N listings (default 50,000; first argument):
// the overview window's search (condition, walk in key order, rows grouped by
// kind and designation, the grid filled, groups collapsed) by status, for
// every status, by a phone tail and by a unit text; against SQLite selecting
// the same rows with the indexes a user would create (key, status + date,
// the six phone keys) and ordering them by kind, designation and deal, with
// the per-kind counts, in the same run. Prints times and the ratios; apart
// from the ratio, the time the window then takes to draw itself with the
// result (group rows, the rows it shows, the footer's count).

#include "bench/bench_support.h"
#include "core/cp949.h"
#include "listings/gwu_main_all.h"
#include "data/data_folder_setup.h"
#include "data/tables_service.h"
#include "engine/table.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

using namespace gw;
using namespace gwbench;

namespace {

// Narrow UTF-8 literals, turned into CP949 by makeListing. It indexes these three arrays with i %
// 7, i % 5 and i % 3, so a changed entry count must be changed there too. The three counts share
// no divisor, so kind, deal and status run through all 105 combinations before repeating.
const char *const kKinds[] = {"아파트", "빌라", "오피스텔", "상가", "토지", "원룸", "사무실"};
const char *const kDeals[] = {"매매", "전세", "월세", "렌트", "기타"};
const char *const kStatus[] = {"N", "Y", "H"};

// Values are kept as encoded bytes, so the DBF table and SQLite are filled with identical data.
struct Listing {
    QByteArray key, date, designation, kind, deal, status, client, unit, price, mobile, cid12, cid12n, phone,
        cid34, cid34n;
};

// Depends on i alone: both stores are filled by separate calls, and main calls it again to learn a
// phone tail that is known to exist.
Listing makeListing(int i)
{
    Listing l;
    l.key = QByteArray::number(6000000000LL + i);
    // Month and day are padded to two digits, so text order is date order, and days stop at 28 to
    // be valid in every month. Listing 25000 gets 2023.05.25.
    l.date = QStringLiteral("20%1.%2.%3").arg(20 + i % 7).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1();
    l.designation = cp949::encode(QStringLiteral("단지%1").arg(i % 400));
    l.kind = cp949::encode(QString::fromUtf8(kKinds[i % 7]));
    l.deal = cp949::encode(QString::fromUtf8(kDeals[i % 5]));
    l.status = kStatus[i % 3];
    l.client = cp949::encode(QStringLiteral("거래처%1").arg(i % 900));
    // Every 50th unit ends in the word that the unit text search looks for; the others lack it.
    l.unit = cp949::encode(i % 50 == 0 ? QStringLiteral("%1동 %2호 상가").arg(i % 30).arg(i % 1500)
                                        : QStringLiteral("%1동 %2호").arg(i % 30).arg(i % 1500));
    l.price = cp949::encode(QStringLiteral("%1억%2,000").arg(i % 20).arg(i % 9));
    // Adding i to an eight-digit base keeps the number at 11 digits. Listing 25000 gets
    // 01020025000 with the tail 5000, and tails repeat every 10,000 listings.
    l.cid12 = "010" + QByteArray::number(20000000 + i);
    l.cid12n = l.cid12.right(4);
    l.mobile = l.cid12;
    l.cid34 = "031" + QByteArray::number(3000000 + i);
    l.cid34n = l.cid34.right(4);
    l.phone = l.cid34;
    return l;
}

// The ratio covers searching only, with drawing printed beside it; it shows 0.00 if SQLite's time
// is not above zero.
void report(const char *what, int rows, double formMs, double sqliteMs, double drawMs)
{
    std::printf("%-30s %6d rows   overview %9.2f ms   sqlite %9.2f ms   ratio %6.2f   (then drawn in %7.2f ms)\n",
                what, rows, formMs, sqliteMs, sqliteMs > 0 ? formMs / sqliteMs : 0.0, drawMs);
}

// SQLite: the rows of a condition in the overview's order, every column
// read, and the per-kind counts.
double sqliteSearch(sqlite3 *db, const char *where, const QByteArray &value, int *rows)
{
    // The clock starts before the statements are prepared, so SQLite's parsing and planning count
    // in its time.
    const auto start = Clock::now();
    const QByteArray sql = QByteArray("SELECT gwu01, gwu10, gwu11, gwu12, gwu13, gwu20, gwu80, gwu81, gwu90, gwm12, "
                                      "gwm34 FROM gwu") + where + " ORDER BY gwu80, gwu11, gwu81";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    // An empty value means the condition has no parameter. Otherwise the value is bound once as
    // number 1, which also serves a condition that repeats ?1.
    if (!value.isEmpty())
        sqlite3_bind_text(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 11; ++c)
            sqlite3_column_text(st, c);
        ++n;
    }
    sqlite3_finalize(st);
    // The per-kind counts need a second pass with the same condition, so the value is bound again
    // to the new statement.
    const QByteArray count = QByteArray("SELECT gwu80, count(*) FROM gwu") + where + " GROUP BY gwu80";
    sqlite3_prepare_v2(db, count.constData(), -1, &st, nullptr);
    if (!value.isEmpty())
        sqlite3_bind_text(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    *rows = n;
    return msSince(start);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    // OpenListingTable and the window are handed no path further down, so the folder is set in the
    // environment before either is used.
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString data = dir.path() + QLatin1Char('/');
    CreateMissingTables(data);

    // GWU.DBF filled without its index, then the opener builds the tags.
    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWU.DBF"));
        // Looks a field up by name and throws when the table has none, so a misspelt name stops
        // the run.
        auto f = [&t](const char *name) { return t.fieldIndexOrThrow(QString::fromLatin1(name)); };
        for (int i = 0; i < n; ++i) {
            const Listing l = makeListing(i);
            // The field writes are passed in as a callback, and the record number that comes back
            // is what unlock needs.
            const quint32 recno = t.appendRecord([&] {
                t.setText(f("GWU01"), l.key);
                t.setText(f("GWU10"), l.date);
                t.setText(f("GWU11"), l.designation);
                t.setText(f("GWU80"), l.kind);
                t.setText(f("GWU81"), l.deal);
                t.setText(f("GWU90"), l.status);
                t.setText(f("GWU20"), l.client);
                // Unit and price are memo fields, hence setMemo where the other fields take
                // setText.
                t.setMemo(f("GWU12"), l.unit);
                t.setMemo(f("GWU13"), l.price);
                t.setText(f("GWM12"), l.mobile);
                t.setText(f("CID12"), l.cid12);
                t.setText(f("CID12N"), l.cid12n);
                t.setText(f("GWM34"), l.phone);
                t.setText(f("CID34"), l.cid34);
                t.setText(f("CID34N"), l.cid34n);
            });
            t.unlock(recno);
        }
        // The table is closed before its index file is removed and the opener builds a new one, so
        // the build time covers all n listings.
        t.close();
        QDir(data).remove(QStringLiteral("GWU.NSX"));
        const auto build = Clock::now();
        DataTable opened;
        OpenListingTable(opened);
        std::printf("index build (12 tags, %d listings): %.1f ms\n", n, msSince(build));
    }

    sqlite3 *db = nullptr;
    sqlite3_open((data + QStringLiteral("bench.sqlite")).toUtf8().constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=OFF");
    exec(db, "CREATE TABLE gwu (gwu01 TEXT, gwu10 TEXT, gwu11 TEXT, gwu12 TEXT, gwu13 TEXT, gwu20 TEXT, "
             "gwu80 TEXT, gwu81 TEXT, gwu90 TEXT, gwm12 TEXT, gwm34 TEXT, cid12 TEXT, cid12n TEXT, cid34 TEXT, "
             "cid34n TEXT, cid34b TEXT, cid34bn TEXT)");
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    // Fifteen values are bound; the last two columns, cid34b and cid34bn, stay empty strings in
    // every row.
    sqlite3_prepare_v2(db, "INSERT INTO gwu VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'','')", -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        const Listing l = makeListing(i);
        // The order must follow the columns of CREATE TABLE, because the INSERT names none.
        const QByteArray values[] = {l.key, l.date, l.designation, l.unit, l.price, l.client, l.kind, l.deal,
                                     l.status, l.mobile, l.phone, l.cid12, l.cid12n, l.cid34, l.cid34n};
        for (int c = 0; c < 15; ++c)
            sqlite3_bind_text(ins, c + 1, values[c].constData(), int(values[c].size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    // Indexes are created after the load, which is cheaper than updating them per row. ANALYZE
    // comes last so that the planner's statistics cover the finished indexes.
    for (const char *index : {"CREATE INDEX gwu_key ON gwu(gwu01)", "CREATE INDEX gwu_status ON gwu(gwu90, gwu10)",
                              "CREATE INDEX gwu_cid12 ON gwu(cid12)", "CREATE INDEX gwu_cid34 ON gwu(cid34)",
                              "CREATE INDEX gwu_cid34b ON gwu(cid34b)", "CREATE INDEX gwu_cid12n ON gwu(cid12n)",
                              "CREATE INDEX gwu_cid34n ON gwu(cid34n)", "CREATE INDEX gwu_cid34bn ON gwu(cid34bn)",
                              "ANALYZE"})
        exec(db, index);

    TFormGWUMainALL overview;
    // Set before show, because the first showing already searches.
    overview.setStatusChoice(QStringLiteral("N"));
    overview.show();   // the first showing searches once (opens the tables)
    overview.grab();   // and the first drawing loads fonts and pictures
    // The object names must match the window's: findChild returns null for an unknown name, and
    // timed uses both pointers directly.
    auto *phone = overview.findChild<QLineEdit *>(QStringLiteral("cxTextEdit_TEL"));
    auto *unit = overview.findChild<QLineEdit *>(QStringLiteral("cxTextEdit_GWU12"));
    double drawn = 0;
    // Sets all three inputs on each call, so nothing carries over from the previous case. It
    // returns the search time and leaves the drawing time in drawn, which the next call
    // overwrites, so each case is reported before the next one starts.
    auto timed = [&](const QString &status, const QString &tel, const QString &unitText) {
        phone->setText(tel);
        unit->setText(unitText);
        overview.setStatusChoice(status);
        const auto start = Clock::now();
        overview.search();
        const double ms = msSince(start);
        const auto draw = Clock::now();
        overview.grab();
        drawn = msSince(draw);
        return ms;
    };
    int rows = 0;
    double form = timed(QStringLiteral("N"), {}, {});
    double lite = sqliteSearch(db, " WHERE gwu90 = ?", "N", &rows);
    report("status waiting (N)", overview.rows()->rowCount(), form, lite, drawn);
    // Status A is paired with an empty condition on the SQLite side, so nothing is bound there.
    form = timed(QStringLiteral("A"), {}, {});
    lite = sqliteSearch(db, "", {}, &rows);
    report("every status (A)", overview.rows()->rowCount(), form, lite, drawn);
    // With 50,000 listings the probe is number 25000, tail 5000. Listings 5000, 15000, 25000,
    // 35000 and 45000 share it, in both of their phone numbers, yet the OR returns each row once.
    const Listing probe = makeListing(n / 2);
    form = timed(QStringLiteral("A"), QString::fromLatin1(probe.cid12n), {});
    lite = sqliteSearch(db, " WHERE cid12n = ?1 OR cid34n = ?1 OR cid34bn = ?1", probe.cid12n, &rows);
    report("phone tail", overview.rows()->rowCount(), form, lite, drawn);
    // Status N needs i divisible by 3 and the word needs i divisible by 50, so every 150th listing
    // matches: 334 of 50,000.
    form = timed(QStringLiteral("N"), {}, QStringLiteral("상가"));
    // The status is written into the SQL, leaving the search text as the only parameter. It is
    // encoded to CP949 like the stored units, and instr gives 0 when the text is absent.
    lite = sqliteSearch(db, " WHERE gwu90 = 'N' AND instr(gwu12, ?) > 0", cp949::encode(QStringLiteral("상가")), &rows);
    report("status N, unit text", overview.rows()->rowCount(), form, lite, drawn);
    overview.close();
    sqlite3_close(db);
    return 0;
}
