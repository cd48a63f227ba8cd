// Customer form speed on N customers (default 100,000; first argument):
// opening the customer record form (its four tables and the first record),
// moving to the last record in each of the 18 sort orders, and the quick
// searches by a phone tail and by a name prefix (the dialog opened first,
// the search timed; R runs each, default 21, second argument, the name
// search at most 3); against SQLite doing the equivalent indexed lookups on
// a table with the same columns and indexes in the same run.
// Prints times and the form/SQLite ratios.

#include "bench/bench_support.h"
#include "customers/form_gwmain.h"
#include "customers/gwmain_seek.h"
#include "data/data_folder_setup.h"
#include "data/tables_customer.h"
#include "engine/cursor.h"

#include "core/cp949.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace gw;

using namespace gwbench;

namespace {

void report(const char *what, double formMs, double sqliteMs)
{
    std::printf("%-34s form %9.2f ms   sqlite %9.2f ms   ratio %6.2f\n", what, formMs, sqliteMs,
                sqliteMs > 0 ? formMs / sqliteMs : 0.0);
}

// The sort orders' columns, in the order of the form's sort combo.
const char *const kSortColumns[] = {"GWM01", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08",
                                    "GWM09", "GWM17", "GWM19", "GWM20", "GWM21", "GWM24",
                                    "GWM26", "GWM31", "GWM55", "GWM56", "GWM57", "GWM70"};
const char *const kTails[] = {"CID12N", "CID34N", "CID34BN", "CID27N", "CID27BN", "CID35N", "CID28N"};

struct Row {
    QByteArray text[18];
    qint64 numbers[3];
    QByteArray cid12, cid12n, cid34, cid34n;
};

Row makeRow(int i)
{
    static const char *const family[] = {"김", "이", "박", "최", "정", "강", "조", "윤"};
    Row r;
    const QString code = QString::number(i + 1).rightJustified(10, QLatin1Char(' '));
    r.text[0] = cp949::encode(QString::fromUtf8(family[i % 8]) + QStringLiteral("고객%1").arg(i % 9973));
    r.text[1] = cp949::encode(QStringLiteral("분류%1").arg(i % 17));
    r.text[2] = code.toLatin1();
    r.text[3] = QByteArray::number(i % 90 + 10);
    r.text[4] = QStringLiteral("20%1.%2.%3").arg(10 + i % 15).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1();
    r.text[5] = QByteArray::number(700101 + i % 300000);
    r.text[6] = cp949::encode(QStringLiteral("직업%1").arg(i % 31));
    r.text[7] = QByteArray::number(10000 + i % 9000);
    r.text[8] = "M" + QByteArray::number(i);
    r.text[9] = "L" + QByteArray::number(i % 5000);
    r.text[10] = QByteArray::number(20000 + i % 7000);
    r.text[11] = cp949::encode(QStringLiteral("상사%1").arg(i % 4001));
    r.text[12] = cp949::encode(QStringLiteral("직책%1").arg(i % 13));
    r.text[13] = QByteArray::number(30000 + i % 6000);
    r.text[17] = r.text[4];
    r.numbers[0] = i % 1000;
    r.numbers[1] = i % 333;
    r.numbers[2] = qint64(i) * 1000 % 9999999;
    r.cid12 = "010" + QByteArray::number(10000000 + i);
    r.cid12n = r.cid12.right(4);
    r.cid34 = "02" + QByteArray::number(5000000 + i);
    r.cid34n = r.cid34.right(4);
    return r;
}

double median(QList<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = std::max(1, argc > 2 ? std::atoi(argv[2]) : 21);
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString data = dir.path() + QLatin1Char('/');
    CreateMissingTables(data);

    // Fill GWM.DBF without its index, then let the opener build the 38 tags.
    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWM.DBF"));
        for (int i = 0; i < n; ++i) {
            const Row r = makeRow(i);
            const quint32 recno = t.appendBlank();
            for (int c = 0; c < 18; ++c)
                if (c < 14 || c == 17)
                    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(kSortColumns[c])), r.text[c]);
            for (int c = 0; c < 3; ++c)
                t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(kSortColumns[14 + c])), r.numbers[c]);
            t.setText(t.fieldIndexOrThrow(u"CID12"), r.cid12);
            t.setText(t.fieldIndexOrThrow(u"CID12N"), r.cid12n);
            t.setText(t.fieldIndexOrThrow(u"CID34"), r.cid34);
            t.setText(t.fieldIndexOrThrow(u"CID34N"), r.cid34n);
            t.unlock(recno);
        }
        t.close();
        QDir(data).remove(QStringLiteral("GWM.NSX"));
        const auto build = Clock::now();
        DataTable opened;
        OpenCustomerTable(opened);
        std::printf("index build (38 tags, %d records): %.1f ms\n", n, msSince(build));
    }

    // SQLite: the same columns and indexes.
    sqlite3 *db = nullptr;
    sqlite3_open((data + QStringLiteral("bench.sqlite")).toUtf8().constData(), &db);
    exec(db, "PRAGMA synchronous=OFF");
    QByteArray create = "CREATE TABLE gwm (";
    for (int c = 0; c < 18; ++c)
        create += QByteArray(kSortColumns[c]) + (c >= 14 && c <= 16 ? " INTEGER," : " TEXT,");
    for (const char *t : kTails)
        create += QByteArray(t) + " TEXT,";
    create += "CID12 TEXT, CID34 TEXT)";
    exec(db, create.constData());
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO gwm (GWM01,GWM04,GWM05,GWM06,GWM07,GWM08,GWM09,GWM17,GWM19,GWM20,GWM21,"
                       "GWM24,GWM26,GWM31,GWM55,GWM56,GWM57,GWM70,CID12,CID12N,CID34,CID34N) VALUES "
                       "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        const Row r = makeRow(i);
        for (int c = 0; c < 18; ++c) {
            if (c >= 14 && c <= 16)
                sqlite3_bind_int64(ins, c + 1, r.numbers[c - 14]);
            else
                sqlite3_bind_blob(ins, c + 1, r.text[c].constData(), int(r.text[c].size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_blob(ins, 19, r.cid12.constData(), int(r.cid12.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 20, r.cid12n.constData(), 4, SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 21, r.cid34.constData(), int(r.cid34.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 22, r.cid34n.constData(), 4, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    for (int c = 0; c < 18; ++c)
        exec(db, (QByteArray("CREATE INDEX i") + kSortColumns[c] + " ON gwm(" + kSortColumns[c] + ")").constData());
    for (const char *t : kTails)
        exec(db, (QByteArray("CREATE INDEX i") + t + " ON gwm(" + t + ")").constData());

    // Opening the form: its tables, the order, the last record shown.
    const auto open = Clock::now();
    TFormGWMain form;
    form.show();
    const double formOpen = msSince(open);
    const auto sOpen = Clock::now();
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM gwm ORDER BY GWM05 DESC LIMIT 1", -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    report("open form (last record shown)", formOpen, msSince(sOpen));

    double formTotal = 0;
    double sqliteTotal = 0;
    for (int c = 0; c < 18; ++c) {
        const auto f = Clock::now();
        form.setSortOrder(c);
        form.customerTable().cursor().last();
        form.ShowRecord();
        const double fm = msSince(f);
        const bool descending = c >= 14 && c <= 16;
        const QByteArray sql = QByteArray("SELECT * FROM gwm ORDER BY ") + kSortColumns[c]
                               + (descending ? " ASC" : " DESC") + ", rowid DESC LIMIT 1";
        const auto s = Clock::now();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
        const double sm = msSince(s);
        formTotal += fm;
        sqliteTotal += sm;
        report((QByteArray("last record, order ") + kSortColumns[c]).constData(), fm, sm);
    }
    report("last record, all 18 orders", formTotal, sqliteTotal);

    // Quick searches as the user runs them: the dialog is opened first (its
    // table and index, timed on its own), then the text is searched. Each
    // search runs `repeats` times, a new dialog each time; the first run and
    // the median of all runs are reported, SQLite's and the engine part's
    // likewise (SQLite keeps its connection, so its later runs are warm).
    struct Search {
        const char *what;
        int item;
        QByteArray text;
    };
    const QByteArray tail = makeRow(n / 2).cid12n;
    const QByteArray name = makeRow(n / 2).text[0];
    for (const Search &search : {Search{"quick search by phone tail", 1, tail},
                                 Search{"quick search by name prefix", 0, name}}) {
        QList<double> openRuns, formRuns, sqliteRuns, engineRuns, walkRuns;
        int engineHits = 0;
        quint32 found = 0;
        int listed = 0, rows = 0;
        QByteArray sql = "SELECT rowid FROM gwm WHERE ";
        if (search.item == 1) {
            for (int i = 0; i < 7; ++i)
                sql += QByteArray(i ? " OR " : "") + kTails[i] + "=?1";
        } else {
            // The name, class or company begins with the text, or the
            // company holds it.
            sql += "(GWM01 >= ?1 AND GWM01 < ?2) OR (GWM04 >= ?1 AND GWM04 < ?2)"
                   " OR (GWM24 >= ?1 AND GWM24 < ?2) OR instr(GWM24, ?1) > 0";
        }
        QByteArray upper = search.text;
        upper[upper.size() - 1] = char(uchar(upper.back()) + 1);
        const int runs = search.item == 1 ? repeats : std::min(repeats, 3);
        for (int run = 0; run < runs; ++run) {
            const auto o = Clock::now();
            TFormGWMainSeek seek;
            seek.show();
            openRuns << msSince(o);
            const auto q = Clock::now();
            seek.setSearchItem(search.item);
            seek.searchEdit()->setText(cp949::decode(search.text));
            seek.runSearch();
            formRuns << msSince(q);
            found = seek.FoundRecNo;
            listed = seek.findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"))->model()->rowCount();
            seek.reject();

            // SQLite: the same condition over the same columns with their
            // indexes.
            const auto s = Clock::now();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            sqlite3_bind_blob(st, 1, search.text.constData(), int(search.text.size()), SQLITE_TRANSIENT);
            if (search.item == 0)
                sqlite3_bind_blob(st, 2, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
            rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                ++rows;
            sqlite3_finalize(st);
            sqliteRuns << msSince(s);

            if (search.item == 1) {
                // The engine's part of the phone-tail search, before the
                // match list is filled and shown: the record numbers from
                // the seven tail tags, as the dialog takes them.
                const auto e = Clock::now();
                const QList<quint32> hits = PhoneKeyRecords(form.customerTable(), true, cp949::decode(search.text));
                engineRuns << msSince(e);
                engineHits = int(hits.size());
                // The same by a cursor's seeks and moves on each tag, each
                // match's record read (as the dialog did before).
                const auto w = Clock::now();
                gwdb::Cursor c(form.customerTable().table(), form.customerTable().index());
                int walked = 0;
                for (const char *t : kTails) {
                    c.setOrder(QByteArray(t));
                    c.seek(search.text);
                    while (!c.eof() && c.recno() && c.paddedText(t).startsWith(search.text)) {
                        ++walked;
                        if (!c.next())
                            break;
                    }
                }
                walkRuns << msSince(w);
            }
        }
        std::printf("%-34s open %.2f ms (median %.2f ms)\n", (QByteArray(search.what) + ": dialog").constData(),
                    openRuns.first(), median(openRuns));
        std::printf("%s %s: form found record %u, listed %d; sqlite rows %d; %d runs\n", search.what,
                    search.item == 1 ? search.text.constData() : "(name)", found, listed, rows, runs);
        report(search.what, formRuns.first(), sqliteRuns.first());
        report((QByteArray(search.what) + ", median").constData(), median(formRuns), median(sqliteRuns));
        if (search.item == 1) {
            std::printf("engine part: %d records\n", engineHits);
            report("phone tail lookups (engine part)", engineRuns.first(), sqliteRuns.first());
            report("engine part, median", median(engineRuns), median(sqliteRuns));
            report("by cursor seeks, median", median(walkRuns), median(sqliteRuns));
        }
    }
    sqlite3_close(db);
    form.close();
    return 0;
}
