// The delivery edition's customer form paging through N customers (default
// 100,000; first argument) with M archived calls (default 1,000,000; second
// argument): each of K moves (default 2,000; third argument) shows the next
// record in code order and refreshes the call grid (the customer's calls of
// CIDLOG1.DBF, oldest first). Against SQLite doing the same with the
// indexes a user would create (customer code; the call table's number,
// date and time) in the same run, the two sides in turn in rounds of 100
// moves. Prints times and the form/SQLite ratio, and the share of the
// form's call lookup (CustomerCalls alone on the same customers).

#include "bench/bench_support.h"
#include "core/cp949.h"
#include "customers/form_gwmain2.h"
#include "customers/gwmain_keys2.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "engine/table.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace gw;
using namespace gwbench;

namespace {

QByteArray mobile(int i) { return "010" + QByteArray::number(10000000 + i); }
QByteArray phone(int i) { return "02" + QByteArray::number(5000000 + i); }

// The number of the k-th call: a customer's mobile or phone, spread evenly.
QByteArray callNumber(qint64 k, int customers)
{
    const int who = int((k * 7919) % customers);
    return k % 3 == 0 ? phone(who) : mobile(who);
}

QByteArray callDate(qint64 k)
{
    return QStringLiteral("20%1.%2.%3").arg(20 + k % 6).arg(1 + k % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + k % 28, 2, 10, QLatin1Char('0')).toLatin1();
}

QByteArray callTime(qint64 k)
{
    return QStringLiteral("%1:%2:00").arg(k % 24, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const qint64 m = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int moves = argc > 3 ? std::atoi(argv[3]) : 2000;
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString data = dir.path() + QLatin1Char('/');
    CreateMissingTables(data);

    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWM.DBF"));
        const int f05 = t.fieldIndexOrThrow(u"GWM05"), f01 = t.fieldIndexOrThrow(u"GWM01"),
                  f12 = t.fieldIndexOrThrow(u"CID12"), f34 = t.fieldIndexOrThrow(u"CID34");
        for (int i = 0; i < n; ++i) {
            const quint32 recno = t.appendBlank();
            t.setText(f05, QByteArray::number(i + 1).rightJustified(10, ' '));
            t.setText(f01, cp949::encode(QStringLiteral("고객%1").arg(i)));
            t.setText(f12, mobile(i));
            t.setText(f34, phone(i));
            t.unlock(recno);
        }
        t.close();
        gwdb::Table calls;
        calls.open(data + QStringLiteral("CIDLOG1.DBF"));
        const int fd = calls.fieldIndexOrThrow(u"DATE"), ft = calls.fieldIndexOrThrow(u"TIME"),
                  fn = calls.fieldIndexOrThrow(u"TEL");
        for (qint64 k = 0; k < m; ++k) {
            const quint32 recno = calls.appendBlank();
            calls.setText(fd, callDate(k));
            calls.setText(ft, callTime(k));
            calls.setText(fn, callNumber(k, n));
            calls.unlock(recno);
        }
        calls.close();
        QDir(data).remove(QStringLiteral("GWM.NSX"));
        QDir(data).remove(QStringLiteral("CIDLOG1.NSX"));
        const auto build = Clock::now();
        DataTable opened;
        OpenCustomerTable(opened);
        DataTable archive;
        OpenCallArchiveTable(archive);
        std::printf("index builds (%d customers, %lld calls): %.1f ms\n", n, static_cast<long long>(m), msSince(build));
    }

    sqlite3 *db = nullptr;
    sqlite3_open((data + QStringLiteral("bench.sqlite")).toUtf8().constData(), &db);
    exec(db, "PRAGMA synchronous=OFF");
    exec(db, "CREATE TABLE gwm (GWM05 TEXT, GWM01 TEXT, CID12 TEXT, CID34 TEXT, CID34B TEXT)");
    exec(db, "CREATE TABLE cidlog1 (DATE TEXT, TIME TEXT, TEL TEXT)");
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO gwm VALUES (?,?,?,?,'')", -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        const QByteArray code = QByteArray::number(i + 1).rightJustified(10, ' ');
        const QByteArray name = cp949::encode(QStringLiteral("고객%1").arg(i));
        sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, mobile(i).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, phone(i).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_prepare_v2(db, "INSERT INTO cidlog1 VALUES (?,?,?)", -1, &ins, nullptr);
    for (qint64 k = 0; k < m; ++k) {
        sqlite3_bind_text(ins, 1, callDate(k).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, callTime(k).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, callNumber(k, n).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    exec(db, "CREATE INDEX igwm05 ON gwm(GWM05)");
    exec(db, "CREATE INDEX itel ON cidlog1(TEL, DATE, TIME)");

    // The form, opened on its first record in code order, paged with PgDn
    // (the command behind the key); every move refreshes the call grid.
    TFormGWMain2 form;
    form.show();
    form.customerTable().cursor().first();
    form.ShowRecord();
    const int shownCalls = form.findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount();

    sqlite3_stmt *nextCustomer = nullptr;
    sqlite3_stmt *customerCalls = nullptr;
    sqlite3_prepare_v2(db, "SELECT GWM05, GWM01, CID12, CID34, CID34B FROM gwm WHERE GWM05 > ? ORDER BY GWM05 LIMIT 1",
                       -1, &nextCustomer, nullptr);
    sqlite3_prepare_v2(db, "SELECT DATE, TIME FROM cidlog1 WHERE TEL IN (?, ?, ?) ORDER BY DATE, TIME", -1,
                       &customerCalls, nullptr);
    QByteArray code = QByteArray::number(1).rightJustified(10, ' ');
    qint64 rows = 0;

    // The moves run in rounds of at most 100, the form's and SQLite's in
    // turn, so that a change in the machine's load falls on both sides.
    DataTable archive;
    OpenCallArchiveTable(archive);
    double formMs = 0, queryMs = 0, sqliteMs = 0;
    for (int done = 0; done < moves;) {
        const int round = std::min(100, moves - done);
        const auto f = Clock::now();
        for (int i = 0; i < round; ++i)
            form.moveCommand(1);   // what PgDn runs
        formMs += msSince(f);
        // The call lookup alone, for the share of the move it takes.
        const auto q = Clock::now();
        for (int i = done; i < done + round; ++i)
            CustomerCalls(archive, {QString::fromLatin1(phone(i)), QString(), QString::fromLatin1(mobile(i))});
        queryMs += msSince(q);
        const auto s = Clock::now();
        for (int i = 0; i < round; ++i) {
            sqlite3_bind_text(nextCustomer, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(nextCustomer) == SQLITE_ROW) {
                code = reinterpret_cast<const char *>(sqlite3_column_text(nextCustomer, 0));
                for (int k = 0; k < 3; ++k) {
                    const char *key = reinterpret_cast<const char *>(sqlite3_column_text(nextCustomer, 2 + k));
                    if (key && *key)
                        sqlite3_bind_text(customerCalls, k + 1, key, -1, SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_null(customerCalls, k + 1);
                }
                while (sqlite3_step(customerCalls) == SQLITE_ROW)
                    ++rows;
                sqlite3_reset(customerCalls);
            }
            sqlite3_reset(nextCustomer);
        }
        sqliteMs += msSince(s);
        done += round;
    }
    sqlite3_finalize(nextCustomer);
    sqlite3_finalize(customerCalls);
    sqlite3_close(db);

    std::printf("first customer's calls shown: %d; sqlite rows over the run: %lld\n", shownCalls,
                static_cast<long long>(rows));
    std::printf("%-40s form %9.2f ms   sqlite %9.2f ms   ratio %6.2f\n",
                QStringLiteral("%1 moves with the call grid").arg(moves).toLatin1().constData(), formMs, sqliteMs,
                sqliteMs > 0 ? formMs / sqliteMs : 0.0);
    std::printf("per move: form %.3f ms (its call lookup %.3f ms), sqlite %.3f ms\n", formMs / moves,
                queryMs / moves, sqliteMs / moves);
    std::printf("%-40s form %9.2f ms   sqlite %9.2f ms   ratio %6.2f\n", "the call lookups alone", queryMs, sqliteMs,
                sqliteMs > 0 ? queryMs / sqliteMs : 0.0);
    return 0;
}
