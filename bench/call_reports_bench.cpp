// The two call reports over a large archive: the caller count report's
// queries for one month (log and archive, dates bound): the calls counted
// per number that the print and the chart per number run on, and the
// export's calls with their six columns; and the keyphone extension report
// for the same month, on 1,000,000 archived calls
// (--small: 100,000) spread over one year, 50,000 numbers and 20
// extensions. The peer, in the same run: SQLite (a file database in the
// same folder) holding the same calls in two tables with the indexes a user
// would create (date, extension, number), running the same statements.
// Prints milliseconds per report and the ratios.
//
// Usage: call_reports_bench [--small] [--folder DIR]
// The archive is generated once into DIR and reused by later runs.
#include "app/startup.h"
#include "bench/bench_support.h"
#include "callerid/cid_rep1.h"
#include "callerid/cid_rep2.h"
#include "core/ini_file.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "engine/index.h"
#include "engine/table.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTableWidget>

#include <cstdio>
#include <random>
#include <vector>

using namespace gw;
using gwbench::Clock;

namespace {

// One call in the text form that both the table and SQLite store.
struct Call {
    QByteArray date, time, tel, ext;
};

// Builds the same calls on every run from a fixed seed. An existing archive is reused by its
// record count alone, so after a change to the draws or their order the folder must be generated
// anew, or the two sides would hold different calls.
std::vector<Call> makeCalls(int count)
{
    std::mt19937 rng(20261217);
    std::vector<Call> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Days 0 to 364 cover 1 January to 31 December 2025.
        const int day = int(rng() % 365);
        const QDate d = QDate(2025, 1, 1).addDays(day);
        // One value in 20 becomes a blank number, which leaves 47,500 distinct ones. The rest stay
        // at eight digits after the prefix: 1 gives 01010000037 and 49999 gives 01011849963.
        const int n = int(rng() % 50000);
        // Values 0 to 19 become extensions 300 to 319; 20 to 24, a fifth of the calls, have none.
        const int ext = int(rng() % 25);
        v.push_back({d.toString(QStringLiteral("yyyy.MM.dd")).toLatin1(),
                     QByteArray::number(8 + int(rng() % 10)).rightJustified(2, '0') + ":00:00",
                     n % 20 == 0 ? QByteArray() : "010" + QByteArray::number(10000000 + n * 37),
                     ext < 20 ? QByteArray::number(300 + ext) : QByteArray()});
    }
    return v;
}

// Fills the archive table unless it already holds enough records. The folder must end in a
// separator, as the file name is simply appended.
void generateArchive(const QString &data, const std::vector<Call> &calls)
{
    QDir().mkpath(data);
    CreateMissingTables(data);
    const QString path = data + QStringLiteral("CIDLOG1.DBF");
    {
        // The inner block closes this handle before the table is opened exclusively below.
        gwdb::Table existing;
        existing.open(path);
        if (existing.recordCount() >= quint32(calls.size()))
            return;
    }
    std::printf("generating %zu archived calls ...\n", calls.size());
    // The old index goes before the table is emptied, so the bulk load does not run against it.
    QFile::remove(gwdb::CompoundIndex::pathFor(path));
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    t.zap();
    const int date = t.fieldIndex(QStringLiteral("DATE")), time = t.fieldIndex(QStringLiteral("TIME"));
    const int tel = t.fieldIndex(QStringLiteral("TEL")), ext = t.fieldIndex(QStringLiteral("EXT"));
    for (const Call &c : calls) {
        // Each record is posted and unlocked before the next is appended, so no lock is carried
        // along.
        t.appendBlank();
        t.setText(date, c.date);
        t.setText(time, c.time);
        t.setText(tel, c.tel);
        t.setText(ext, c.ext);
        t.post();
        t.unlock();
    }
    t.close();
    // Opens the archive once outside the timed part, so that whatever this first opening has to
    // set up is not charged to a report.
    DataTable archive;
    OpenCallArchiveTable(archive);
}

// The same statements over SQLite with a user's indexes.
struct Peer {
    // Milliseconds per statement, with the row counts beside them so the output shows whether both
    // sides found the same amount.
    double countsMs = 0, exportMs = 0, extensionsMs = 0;
    qint64 numbers = 0, calls = 0, extensions = 0;
};

// Loads the calls into a new database on every run, then times the three statements. Only cidlog1
// is filled; cidlog stays empty but is still queried, as the statements cover both tables. Loading
// and indexing are not timed.
Peer sqlitePeer(const QString &folder, const std::vector<Call> &calls)
{
    const QString file = folder + QStringLiteral("/peer.sqlite");
    QFile::remove(file);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    // Without synchronous writes the load does not wait for the disk; a database that is rebuilt
    // each run can afford that.
    gwbench::exec(db, "PRAGMA synchronous=OFF;"
                      "CREATE TABLE cidlog1(date TEXT, time TEXT, tel TEXT, ext TEXT, stat TEXT, opname TEXT, memo TEXT);"
                      "CREATE TABLE cidlog(date TEXT, time TEXT, tel TEXT, ext TEXT, stat TEXT, opname TEXT, memo TEXT);");
    // One transaction for the whole load, as otherwise every insert would be committed by itself.
    gwbench::exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO cidlog1 VALUES(?1,?2,?3,?4,'','','')", -1, &ins, nullptr);
    for (const Call &c : calls) {
        sqlite3_bind_text(ins, 1, c.date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, c.time.constData(), -1, SQLITE_TRANSIENT);
        // The explicit length stores a blank number as an empty text, not as NULL, since
        // constData() of an empty QByteArray is not a null pointer.
        sqlite3_bind_text(ins, 3, c.tel.constData(), int(c.tel.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, c.ext.constData(), int(c.ext.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        // Makes the statement ready for the next row without preparing it again.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // Indexes are built after the rows are in, which is cheaper than updating them with every
    // insert. The names come out as cidlog1_date, cidlog1_tel and so on.
    for (const char *t : {"cidlog1", "cidlog"}) {
        for (const char *c : {"date", "tel"})
            gwbench::exec(db, QByteArray("CREATE INDEX ").append(t).append('_').append(c).append(" ON ")
                                  .append(t).append('(').append(c).append(')').constData());
        // A partial index without the blank extensions; it can serve the extension query because
        // that query repeats the same condition.
        gwbench::exec(db, QByteArray("CREATE INDEX ").append(t).append("_ext ON ").append(t)
                              .append("(ext) WHERE ext <> ''").constData());
    }
    // ANALYZE gives SQLite's planner statistics on the loaded data, so the peer is measured with
    // informed plans.
    gwbench::exec(db, "COMMIT; ANALYZE;");

    Peer peer;
    // Builds the same period select over both tables. The numbered parameters appear in both
    // halves, so binding each once serves the whole statement.
    auto month = [](const char *columns) {
        const QByteArray where = " WHERE date >= ?1 AND date <= ?2 AND date < ?3";
        return QByteArray("SELECT ") + columns + " FROM cidlog1" + where + " UNION ALL SELECT " + columns
               + " FROM cidlog" + where;
    };
    const QByteArray counts = "SELECT tel, COUNT(*) AS n FROM (" + month("tel") + ") GROUP BY tel ORDER BY tel";
    // The sort applies to the joined result of both tables, not to the second select alone.
    const QByteArray exported = month("date, time, tel, stat, opname, memo") + " ORDER BY date, time";
    // Counts per extension in each table first, then adds the two counts, so the outer step
    // handles only a few rows per table. Equal counts are ordered by extension.
    const char *extensions =
        "SELECT ext, SUM(n) AS cnt FROM (SELECT ext, COUNT(*) AS n FROM cidlog WHERE date >= ?1 AND date <= ?2"
        " AND ext <> '' GROUP BY ext UNION ALL SELECT ext, COUNT(*) FROM cidlog1 WHERE date >= ?1 AND date <= ?2"
        " AND ext <> '' GROUP BY ext) GROUP BY ext ORDER BY cnt DESC, ext";
    // Returns the time and the row count of one statement. The clock starts after preparing and
    // binding, so only stepping through the rows is measured.
    auto run = [&](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "2025.06.01", -1, SQLITE_STATIC);
        // Dates compare as text, so day 99 closes the month whatever its length: 2025.06.30 sorts
        // before it and 2025.07.01 after it.
        sqlite3_bind_text(st, 2, "2025.06.99", -1, SQLITE_STATIC);
        // Later than every generated date, so it removes no rows. The extension statement has no
        // third parameter; there the bind only returns an error code and the query runs as it is.
        sqlite3_bind_text(st, 3, "2026.12.17", -1, SQLITE_STATIC);
        const auto start = Clock::now();
        qint64 rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        const double ms = gwbench::msSince(start);
        sqlite3_finalize(st);
        return std::make_pair(ms, rows);
    };
    std::tie(peer.countsMs, peer.numbers) = run(counts.constData());
    std::tie(peer.exportMs, peer.calls) = run(exported.constData());
    std::tie(peer.extensionsMs, peer.extensions) = run(extensions);
    sqlite3_close(db);
    return peer;
}

// Sets a report to June 2025, the month the peer's statements are bound to. The two must be
// changed together. Clicking the button, unlike setting its state, also runs what is connected to
// the click. Both widgets are looked up by object name and must exist.
void chooseMonth(QWidget &report)
{
    report.findChild<QRadioButton *>(QStringLiteral("RadioButtonKind2"))->click();
    report.findChild<TxEdit *>(QStringLiteral("xEditMonth"))->SetText(QStringLiteral("2025.06"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs without a display unless a platform was chosen; it has to be set before the
    // QApplication is made.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    int count = 1000000;
    QString folder;
    // Arguments that are not recognised are ignored, and so is a --folder with nothing after it.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--small") == 0)
            count = 100000;
        else if (qstrcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
    }
    // The count is part of the default name, so the small and the full archive are kept in
    // separate folders.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/gwcrm_call_reports_%1").arg(count);
    const QString home = folder + QStringLiteral("/program/");
    const QString data = folder + QStringLiteral("/data/");
    QDir().mkpath(home + QStringLiteral("LOG"));
    // Set before any report is created, so the program's paths lead to the benchmark's own folder
    // and not to an installed one.
    qputenv("GWCRM_HOME", home.toLocal8Bit());
    QApplication app(argc, argv);
    // Names the generated data folder as the server folder, which is how the reports come to read
    // the archive made here.
    IniFile(home + QStringLiteral("LOG/QNUSER.INI"))
        .writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), data);
    // The same engine settings as the program's own start, so the queries run under the same
    // rules.
    ApplyEngineSettings();

    // Made even when the archive is reused, because the peer is loaded from this list each time.
    const std::vector<Call> calls = makeCalls(count);
    generateArchive(data, calls);

    // The form is built and set to its month before the clock starts, so only the query is timed.
    TFormCIDRep1 counts;
    chooseMonth(counts);
    // The counts per number the print and the chart per number run on.
    auto start = Clock::now();
    const int numbers = counts.CountPerValue(QStringLiteral("TEL"));
    const double countsMs = gwbench::msSince(start);
    // The export's query: every call with its six columns.
    start = Clock::now();
    const int exportRows = counts.BuildPeriodFilter(QStringLiteral("DATE, TIME"));
    const double exportMs = gwbench::msSince(start);

    TFormCIDRep2 extensions;
    chooseMonth(extensions);
    start = Clock::now();
    extensions.runQuery();
    const double extensionsMs = gwbench::msSince(start);
    // The grid's rows are counted after the clock has stopped.
    const int extensionRows = extensions.findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount();

    const Peer peer = sqlitePeer(folder, calls);
    std::printf("archived calls: %d\n", count);
    // Here the program's time is on top: 50 ms against SQLite's 100 ms gives 0.50, so a ratio
    // below 1 means the report is the faster one.
    std::printf("month counts per number (the print's and the chart's query): %.1f ms, %d numbers"
                " (sqlite %.1f ms, %lld numbers), ratio %.2f\n",
                countsMs, numbers, peer.countsMs, peer.numbers, countsMs / peer.countsMs);
    std::printf("month's calls with six columns, the export's query: %.1f ms, %d rows (sqlite %.1f ms,"
                " %lld rows), ratio %.2f\n",
                exportMs, exportRows, peer.exportMs, peer.calls, exportMs / peer.exportMs);
    std::printf("extension report: %.1f ms, %d rows (sqlite %.1f ms, %lld rows), ratio %.2f\n", extensionsMs,
                extensionRows, peer.extensionsMs, peer.extensions, extensionsMs / peer.extensionsMs);
    return 0;
}
