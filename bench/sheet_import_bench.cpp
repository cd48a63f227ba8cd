// Sheet import speed: a 20,000-row .xlsx (second argument) read and appended
// to a customer table of N customers (default 100,000; first argument) with
// fresh codes and the phone keys and search texts of every row, as the
// import menu item does; against SQLite inserting the same rows, each with
// the next code from its index, into a table with the indexes a user would
// create for the same lookups (code, name, the phone keys and tails), in
// one transaction. Prints times and the ratio.
//
// The same rows with three number columns more (a phone kept as a number
// under "000-0000-0000", a decimal, a date cell: 14 columns) are also
// written as an .xls by python3-xlwt, and its reading is timed beside the
// .xlsx's (no reading of 20,000 rows x 14 columns should take over 1.7 s,
// the time of the former .xls reader on the measuring machine).

#include "app/menu_import.h"
#include "bench/bench_support.h"
#include "core/cp949.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "foundation/sheet_import.h"
#include "foundation/xlsx_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace gw;
using namespace gwbench;

namespace {

const char *const kFields[] = {"GWM01", "GWM12", "GWM27", "GWM22", "GWM23", "GWM24",
                               "GWM28", "GWM18", "GWM32", "GWM07", "GWM08"};
const char *const kFormats[] = {"", "@T", "@T", "", "", "", "@T", "", "", "@D", "@J"};

QStringList sheetRow(int i)
{
    return {QStringLiteral("고객%1").arg(i), QStringLiteral("010-%1-%2").arg(2000 + i % 7000).arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("02-555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')), QStringLiteral("서울시 중구 %1번지").arg(i),
            QStringLiteral("%1호").arg(i % 900), QStringLiteral("상회%1").arg(i % 3000), QString(),
            QStringLiteral("c%1@example.com").arg(i), QStringLiteral("비고"), QStringLiteral("2023-7-%1").arg(1 + i % 28),
            QStringLiteral("800101 %1").arg(1000000 + i)};
}

// Writes rows (cells joined by tabs, one row a line, in UTF-8) and three
// number columns per row into an .xls.
const char *const kWriteXls = R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("first")
phone = xlwt.easyxf(num_format_str="000-0000-0000")
day = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for r, line in enumerate(open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]):
    for c, text in enumerate(line.split("\t")):
        if text:
            ws.write(r, c, text)
    ws.write(r, 11, 1000000000 + r, phone)
    ws.write(r, 12, r + 0.25)
    ws.write(r, 13, datetime.date(2023, 1, 1) + datetime.timedelta(days=r % 365), day)
wb.save(sys.argv[2])
)PY";

// Writes an .xls of rows sheetRow gives; false when python3-xlwt could not write it.
bool writeXls(const QString &path, int rows)
{
    const QString cells = path + QStringLiteral(".txt");
    {
        QFile f(cells);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (int r = 0; r < rows; ++r)
            f.write(sheetRow(r).join(QLatin1Char('\t')).toUtf8() + '\n');
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kWriteXls), cells, path});
    return python.waitForFinished(600000) && python.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 20000;
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString data = dir.path() + QLatin1Char('/');
    CreateMissingTables(data);

    // N customers, then the opener builds the index.
    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWM.DBF"));
        for (int i = 0; i < n; ++i) {
            const quint32 recno = t.appendBlank();
            t.setText(t.fieldIndexOrThrow(u"GWM05"), QString::number(i + 1).rightJustified(10).toLatin1());
            t.setText(t.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("기존%1").arg(i)));
            t.unlock(recno);
        }
        t.close();
        QDir(data).remove(QStringLiteral("GWM.NSX"));
    }
    const QString book = data + QStringLiteral("import.xlsx");
    {
        XlsxSheet sheet(book);
        for (int r = 0; r < rows; ++r) {
            const QStringList cells = sheetRow(r);
            for (int c = 0; c < cells.size(); ++c)
                sheet.writeText(r, c, cells[c]);
        }
        if (!sheet.commit())
            return 1;
    }
    const QString xls = data + QStringLiteral("import.xls");
    double xlsMs = -1;
    qsizetype xlsRows = 0;
    if (writeXls(xls, rows)) {
        const auto xlsStart = Clock::now();
        xlsRows = ReadSheetFile(xls).size();
        xlsMs = msSince(xlsStart);
    }
    DataTable gwm;
    OpenCustomerTable(gwm);

    const auto start = Clock::now();
    SheetRows sheet = ReadSheetFile(book);
    const double readMs = msSince(start);
    SheetImportJob job;
    job.table = &gwm;
    job.keyField = QStringLiteral("GWM05");
    for (int c = 0; c < 11; ++c) {
        job.fields << QString::fromLatin1(kFields[c]);
        job.formats << QString::fromLatin1(kFormats[c]);
    }
    job.fillMore = FillImportedPhoneKeys;
    const int posted = AppendSheetRows(job, sheet);
    const double importMs = msSince(start);

    // SQLite: the same rows, the next code from the code index per row.
    sqlite3 *db = nullptr;
    sqlite3_open((data + QStringLiteral("bench.sqlite")).toUtf8().constData(), &db);
    exec(db, "PRAGMA synchronous=OFF");
    exec(db, "CREATE TABLE gwm (GWM05 TEXT, GWM01 TEXT, GWM12 TEXT, GWM27 TEXT, GWM22 TEXT, GWM23 TEXT,"
             " GWM24 TEXT, GWM28 TEXT, GWM18 TEXT, GWM32 TEXT, GWM07 TEXT, GWM08 TEXT, CID12 TEXT, CID12N TEXT,"
             " CID27 TEXT, CID27N TEXT, CID28 TEXT, CID28N TEXT, GWM65 TEXT, GWM66 TEXT)");
    for (const char *c : {"GWM05", "GWM01", "GWM24", "GWM07", "GWM08", "CID12", "CID12N", "CID27", "CID27N",
                          "CID28", "CID28N"})
        exec(db, (QByteArray("CREATE INDEX i_") + c + " ON gwm(" + c + ")").constData());
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO gwm (GWM05, GWM01) VALUES (?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        const QByteArray code = QString::number(i + 1).rightJustified(10).toLatin1();
        const QByteArray name = cp949::encode(QStringLiteral("기존%1").arg(i));
        sqlite3_bind_blob(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");

    const auto sqlStart = Clock::now();
    exec(db, "BEGIN");
    sqlite3_stmt *last = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(GWM05) FROM gwm", -1, &last, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO gwm VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
    for (int r = 0; r < rows; ++r) {
        sqlite3_step(last);
        const qint64 next = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(last, 0))).trimmed().toLongLong() + 1;
        sqlite3_reset(last);
        const QStringList cells = sheetRow(r);
        QList<QByteArray> values{QString::number(next).rightJustified(10).toLatin1()};
        for (int c = 0; c < 11; ++c)
            values << cp949::encode(FormatImportCell(cells[c], QString::fromLatin1(kFormats[c]), QString()));
        for (int k : {1, 2, 6}) {
            const QByteArray digits = cp949::encode(cells[k]).replace("-", "");
            values << digits << digits.right(4);
        }
        values << QByteArray("phones") << QByteArray("addresses");
        for (int v = 0; v < values.size(); ++v)
            sqlite3_bind_blob(ins, v + 1, values[v].constData(), int(values[v].size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    exec(db, "COMMIT");
    const double sqliteMs = msSince(sqlStart);
    sqlite3_finalize(ins);
    sqlite3_finalize(last);
    sqlite3_close(db);

    std::printf("import of %d rows into %d customers: read %.1f ms, read + append %.1f ms (%d posted)\n", rows, n,
                readMs, importMs, posted);
    std::printf("sqlite inserts of the same rows:          %.1f ms   ratio %.2f\n", sqliteMs,
                sqliteMs > 0 ? importMs / sqliteMs : 0.0);
    if (xlsMs < 0)
        std::printf(".xls of %d rows x 14 columns: not written (python3-xlwt missing)\n", rows);
    else
        std::printf(".xls of %d rows x 14 columns: read %.1f ms (%lld rows; .xlsx of 11 columns %.1f ms)\n", rows,
                    xlsMs, static_cast<long long>(xlsRows), readMs);
    return posted == rows && (xlsMs < 0 || xlsRows == rows) ? 0 : 1;
}
