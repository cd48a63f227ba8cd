// Customer list speed on N customers (default 100,000; first argument): the
// list moved to its last row in each of the sort dialog's 19 orders, and a
// scope stamping half of them (50,000 of 100,000) with the list's key;
// against SQLite in the same run with the indexes a user would create for
// the same work (one per sort column, one on the scope's column). Prints
// times and the list/SQLite ratios.

#include "bench/bench_support.h"
#include "customers/gwmain_all.h"
#include "customers/gwmain_all_scope.h"
#include "data/data_folder_setup.h"
#include "data/tables_customer.h"

#include "core/cp949.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace gw;

using namespace gwbench;

namespace {

// Both times are totals in milliseconds. A SQLite time of 0 prints the ratio 0.00 instead of
// dividing by zero.
void report(const char *what, double listMs, double sqliteMs)
{
    std::printf("%-34s list %9.2f ms   sqlite %9.2f ms   ratio %6.2f\n", what, listMs, sqliteMs,
                sqliteMs > 0 ? listMs / sqliteMs : 0.0);
}

// The columns of the sort dialog's items, in order (numbers: 14, 15, 16, 17).
const char *const kColumns[] = {"GWM01", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08", "GWM09",
                                "GWM17", "GWM19", "GWM20", "GWM21", "GWM24", "GWM26", "GWM31",
                                "GWM55", "GWM56", "GWM57", "GWM58", "GWM70"};
// Must equal the number of entries in kColumns, because every loop below indexes that array up to
// this bound.
constexpr int kCount = 19;

bool isNumber(int c)
{
    return c >= 14 && c <= 17;
}

// Depends on c and i alone, so the table and SQLite are filled with identical rows without keeping
// them in memory.
QByteArray textValue(int c, int i)
{
    switch (c) {
    case 0:
        // The remainder makes names repeat: 100,000 rows hold 9,973 different names, so this order
        // has many ties.
        return cp949::encode(QStringLiteral("고객%1").arg(i % 9973));
    case 2:
        // Padding on the left makes text order equal number order: without it "10" would sort
        // before "9".
        return QByteArray::number(i + 1).rightJustified(10, ' ');
    case 4:
    case 18:
        return QStringLiteral("20%1.%2.%3").arg(10 + i % 15).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1();
    default:
        // The number of different values varies by column. For c = 1 and i = 150 the prefix is
        // "04" and 150 % 137 is 13, giving "0413".
        return QByteArray(kColumns[c]).right(2) + QByteArray::number(i % (100 + c * 37));
    }
}

qint64 numberValue(int c, int i)
{
    // Position 14 runs from 0 to 999, which the scope's limit of 500 halves, and position 17 from
    // -3 to 3, so negative numbers are sorted too. The others multiply in 64 bits before the
    // remainder: i = 10000 at c = 15 gives 160000 % 99991 = 60009.
    return c == 14 ? i % 1000 : c == 17 ? (i % 7) - 3 : qint64(i) * (c + 1) % 99991;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString data = dir.path() + QLatin1Char('/');
    CreateMissingTables(data);

    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWM.DBF"));
        for (int i = 0; i < n; ++i) {
            const quint32 recno = t.appendBlank();
            for (int c = 0; c < kCount; ++c) {
                const int f = t.fieldIndexOrThrow(QString::fromLatin1(kColumns[c]));
                if (isNumber(c))
                    t.setInteger(f, numberValue(c, i));
                else
                    t.setText(f, textValue(c, i));
            }
            t.unlock(recno);
        }
        // The index file is removed only after the table is closed. The customer table is then
        // opened once here, so the work of that first open stays out of the measured times.
        t.close();
        QDir(data).remove(QStringLiteral("GWM.NSX"));
        DataTable opened;
        OpenCustomerTable(opened);
    }

    sqlite3 *db = nullptr;
    sqlite3_open((data + QStringLiteral("bench.sqlite")).toUtf8().constData(), &db);
    exec(db, "PRAGMA synchronous=OFF");
    // GWM99 comes first and is inserted as a literal NULL, so it takes no parameter and column c
    // binds to parameter c + 1. The scope's UPDATE fills it later.
    QByteArray create = "CREATE TABLE gwm (GWM99 TEXT";
    for (int c = 0; c < kCount; ++c)
        create += QByteArray(",") + kColumns[c] + (isNumber(c) ? " INTEGER" : " TEXT");
    exec(db, (create + ")").constData());
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    QByteArray insert = "INSERT INTO gwm VALUES (NULL";
    for (int c = 0; c < kCount; ++c)
        insert += ",?";
    sqlite3_prepare_v2(db, (insert + ")").constData(), -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < kCount; ++c) {
            if (isNumber(c)) {
                sqlite3_bind_int64(ins, c + 1, numberValue(c, i));
            } else {
                const QByteArray v = textValue(c, i);
                // A blob keeps its CP949 bytes even in a TEXT column, and SQLite compares blobs
                // byte by byte. SQLITE_TRANSIENT makes SQLite copy v, which is gone after this
                // iteration.
                sqlite3_bind_blob(ins, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    // Created after the load and outside the timing. The index on GWM55 serves both its sort order
    // and the scope's condition.
    for (int c = 0; c < kCount; ++c)
        exec(db, (QByteArray("CREATE INDEX i") + kColumns[c] + " ON gwm(" + kColumns[c] + ")").constData());

    TFormGWMainALL list;
    list.show();
    double listTotal = 0;
    double sqliteTotal = 0;
    for (int c = 0; c < kCount; ++c) {
        // The first 17 orders are chosen by number, starting at 1, and the last two, GWM58 and
        // GWM70, by column name. Fetching the displayed text belongs to the timed span, so the row
        // is really read.
        const auto l = Clock::now();
        if (c >= 17)
            list.model()->setOrder(QByteArray(kColumns[c]));
        else
            list.model()->setOrder(c + 1);
        const int last = list.model()->rowCount() - 1;
        list.grid()->setCurrentIndex(list.model()->index(last, 2));
        const QString shown = list.model()->data(list.model()->index(last, 2), Qt::DisplayRole).toString();
        listTotal += msSince(l);
        // SQLite gets the last row by reversing the list's order and taking one row. GWM55 becomes
        // "ORDER BY GWM55 ASC, rowid DESC LIMIT 1": the smallest number and, among equals, the row
        // entered last.
        const bool descending = c >= 14 && c <= 17;
        const QByteArray sql = QByteArray("SELECT * FROM gwm ORDER BY ") + kColumns[c]
                               + (descending ? " ASC" : " DESC") + ", rowid DESC LIMIT 1";
        const auto s = Clock::now();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqliteTotal += msSince(s);
        if (shown.isEmpty())
            std::fprintf(stderr, "no last row in order %s\n", kColumns[c]);
    }
    report("last row in each of 19 orders", listTotal, sqliteTotal);

    // A scope stamping half of the customers: usage 500 and above.
    TFormGWMainAllScope scope;
    // The scope works on the list's own table and selection key, so both are handed over before it
    // is shown, and list has to outlive it.
    scope.TargetTable = &list.scopeTable();
    scope.SelectionKey = list.SelectionKey;
    scope.show();
    scope.findChild<QCheckBox *>(QStringLiteral("CheckBox55"))->setChecked(true);
    scope.findChild<TxEdit *>(QStringLiteral("xEditF55"))->SetText(QStringLiteral("500"));
    scope.findChild<TxEdit *>(QStringLiteral("xEditT55"))->SetText(QString());
    // Started after the fields are filled, so only the work done by the click is measured.
    const auto l = Clock::now();
    scope.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
    const double listScope = msSince(l);
    const auto s = Clock::now();
    exec(db, "BEGIN");
    sqlite3_stmt *up = nullptr;
    sqlite3_prepare_v2(db, "UPDATE gwm SET GWM99 = ? WHERE GWM55 >= 500", -1, &up, nullptr);
    const QByteArray key = cp949::encode(list.SelectionKey);
    sqlite3_bind_blob(up, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(up);
    const int changed = sqlite3_changes(db);
    sqlite3_finalize(up);
    exec(db, "COMMIT");
    const double sqliteScope = msSince(s);
    // The two counts should agree, otherwise the ratio compares unequal work. With 100,000
    // customers the condition i % 1000 >= 500 holds for 50,000.
    std::printf("stamped: list %d, sqlite %d\n", scope.MatchCount, changed);
    report("scope stamping half the customers", listScope, sqliteScope);
    sqlite3_close(db);
    return 0;
}
