// The caller road from a device frame to the logged call: a terminal frame
// (device code 4) is fed to its decoder, the caller is matched against the
// customers by the phone keys, the CIDLOG.DBF row is written and the window
// is asked to show. Timed from the frame's last byte to that ask, on 100,000
// customers (--million: 1,000,000), half the calls from customers and half
// from unknown numbers. The peer, in the same run: SQLite (a file database
// in the same folder, WAL, synchronous=OFF) finding the customer by the same
// seven phone columns, each indexed as a user would, and inserting the call
// row into a call table with the indexes of the call log's tags. Prints
// calls per second and the ratio; then, with the first calls' pages warm,
// how much of a call is the engine's match and append, each measured on its
// own between road calls, and how much the road's own work.
//
// Usage: caller_road_bench [--million] [--calls N] [--folder DIR]
// The customers are generated once into DIR (default: a folder under the
// system's temporary folder named by the count) and reused by later runs.
#include "app/startup.h"
#include "callerid/caller_match.h"
#include "callerid/cid_settings.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "engine/index.h"
#include "engine/table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace gw;

namespace {

using Clock = std::chrono::steady_clock;

struct CountingPopup : CallerPopup {
    void showLatestCall() override { asked = Clock::now(); }
    Clock::time_point asked;
};

QByteArray phone(std::mt19937 &rng, const char *prefix)
{
    std::uniform_int_distribution<int> digit(0, 9);
    QByteArray p(prefix);
    while (p.size() < 11)
        p.append(char('0' + digit(rng)));
    return p;
}

struct Customer {
    QByteArray mobile, office, home;
};

std::vector<Customer> makeCustomers(int count)
{
    std::mt19937 rng(20261217);
    std::vector<Customer> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i)
        v.push_back({phone(rng, "010"), phone(rng, "02"), phone(rng, "031")});
    return v;
}

void generateTables(const QString &data, const std::vector<Customer> &customers)
{
    QDir().mkpath(data);
    CreateMissingTables(data);
    const QString path = data + QStringLiteral("GWM.DBF");
    {
        gwdb::Table existing;
        existing.open(path);
        if (existing.recordCount() >= quint32(customers.size()))
            return;
    }
    // Written without the index, which the opener then builds once.
    std::printf("generating %zu customers ...\n", customers.size());
    QFile::remove(gwdb::CompoundIndex::pathFor(path));
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    t.zap();
    const int code = t.fieldIndex(QStringLiteral("GWM05"));
    const int name = t.fieldIndex(QStringLiteral("GWM01"));
    const int f12 = t.fieldIndex(QStringLiteral("GWM12")), c12 = t.fieldIndex(QStringLiteral("CID12"));
    const int f27 = t.fieldIndex(QStringLiteral("GWM27")), c27 = t.fieldIndex(QStringLiteral("CID27"));
    const int f34 = t.fieldIndex(QStringLiteral("GWM34")), c34 = t.fieldIndex(QStringLiteral("CID34"));
    for (size_t i = 0; i < customers.size(); ++i) {
        const Customer &c = customers[i];
        t.appendBlank();
        t.setText(code, QByteArray::number(qulonglong(i + 1)).rightJustified(10, ' '));
        t.setText(name, "CUSTOMER " + QByteArray::number(qulonglong(i + 1)));
        t.setText(f12, c.mobile);
        t.setText(c12, c.mobile);
        t.setText(f27, c.office);
        t.setText(c27, c.office);
        t.setText(f34, c.home);
        t.setText(c34, c.home);
        t.post();
        t.unlock();
    }
    t.close();
    const auto start = Clock::now();
    DataTable gwm;
    OpenCustomerTable(gwm);
    std::printf("index build: %.0f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

double sqlitePeer(const QString &folder, const std::vector<Customer> &customers,
                  const std::vector<QByteArray> &calls)
{
    const QString file = folder + QStringLiteral("/peer.sqlite");
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                 "CREATE TABLE gwm(code TEXT, cid12 TEXT, cid27 TEXT, cid27b TEXT, cid34 TEXT,"
                 " cid34b TEXT, cid35 TEXT, cid28 TEXT, memo TEXT);"
                 "CREATE TABLE cidlog(date TEXT, time TEXT, ext TEXT, tel TEXT, stat TEXT, code TEXT,"
                 " memo TEXT);"
                 "CREATE INDEX cidlog_date ON cidlog(date);"
                 "CREATE INDEX cidlog_ext ON cidlog(ext) WHERE ext <> '';"
                 "CREATE INDEX cidlog_tel ON cidlog(tel);"
                 "CREATE INDEX cidlog_code ON cidlog(code) WHERE code <> '';",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO gwm VALUES(?1,?2,?3,NULL,?4,NULL,NULL,NULL,'')", -1, &ins, nullptr);
    for (size_t i = 0; i < customers.size(); ++i) {
        const QByteArray code = QByteArray::number(qulonglong(i + 1));
        sqlite3_bind_text(ins, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, customers[i].mobile.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, customers[i].office.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, customers[i].home.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // The seven phone columns indexed (filled ones only, as the tags hold).
    for (const char *c : {"cid12", "cid27", "cid27b", "cid34", "cid34b", "cid35", "cid28"})
        sqlite3_exec(db, QByteArray("CREATE INDEX gwm_") .append(c).append(" ON gwm(").append(c)
                             .append(") WHERE ").append(c).append(" IS NOT NULL").constData(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt *find = nullptr, *log = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT code FROM gwm WHERE cid12=?1 OR cid27=?1 OR cid27b=?1 OR cid34=?1"
                       " OR cid34b=?1 OR cid35=?1 OR cid28=?1 ORDER BY rowid LIMIT 1",
                       -1, &find, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO cidlog VALUES('2026.12.17','10:00:00','',?1,?2,?3,'')", -1,
                       &log, nullptr);
    const auto start = Clock::now();
    for (const QByteArray &number : calls) {
        sqlite3_bind_text(find, 1, number.constData(), -1, SQLITE_TRANSIENT);
        QByteArray code;
        if (sqlite3_step(find) == SQLITE_ROW)
            code = reinterpret_cast<const char *>(sqlite3_column_text(find, 0));
        sqlite3_reset(find);
        sqlite3_bind_text(log, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(log, 2, code.isEmpty() ? "" : "V", -1, SQLITE_STATIC);
        sqlite3_bind_text(log, 3, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(log);
        sqlite3_reset(log);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sqlite3_finalize(find);
    sqlite3_finalize(log);
    sqlite3_close(db);
    return seconds;
}

// Every other call from a customer spread over the table.
std::vector<QByteArray> makeCalls(const std::vector<Customer> &customers, int callCount, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<QByteArray> calls;
    for (int i = 0; i < callCount; ++i)
        calls.push_back(i % 2 == 0 ? customers[size_t(rng() % customers.size())].office
                                   : phone(rng, "0505"));
    return calls;
}

struct Pass {
    double seconds = 0, worst = 0;
};

// Each call timed from the frame's last byte to the pop-up's ask.
Pass roadPass(CidDecoder &decoder, const CountingPopup &popup, const std::vector<QByteArray> &calls)
{
    Pass p;
    for (const QByteArray &number : calls) {
        decoder.feed(QByteArray("\x02" "10") + number);
        const auto start = Clock::now();
        decoder.feed("\x03");   // the frame's last byte
        const double s = std::chrono::duration<double>(popup.asked - start).count();
        p.seconds += s;
        p.worst = std::max(p.worst, s);
    }
    return p;
}

// The split of a call, on the road's own open tables: calls through the
// road, each followed by the engine's match (the phone-key tags read, the
// customer's record read) and its append of the call-log row as the road
// writes it (record, summary memo, four tags) for another call of the same
// mix, each timed on its own (the texts the row carries are made outside
// the timing), so that both see the same machine. Milliseconds a call.
struct Split {
    double roadMs = 0, matchMs = 0, appendMs = 0;
};

Split splitCalls(CallerRoad &road, CidDecoder &decoder, const CountingPopup &popup,
                 const std::vector<QByteArray> &roadCalls, const std::vector<QByteArray> &engineCalls)
{
    CallerKeyLookup keys;
    keys.bind(road.customers());
    gwdb::Table &t = road.callLog().table();
    auto field = [&](const char *name) { return t.fieldIndex(QString::fromLatin1(name)); };
    const int date = field("DATE"), time = field("TIME"), com = field("COM"), tel = field("TEL");
    const int stat = field("STAT"), dbname = field("DBNAME"), code = field("CODE"), memo = field("MEMO");
    const QByteArray matched = cp949::encode(QStringLiteral("√"));
    Split split;
    for (size_t i = 0; i < roadCalls.size() && i < engineCalls.size(); ++i) {
        split.roadMs += 1000 * roadPass(decoder, popup, {roadCalls[i]}).seconds;
        const QByteArray &number = engineCalls[i];
        auto start = Clock::now();
        const gwdb::Cursor *c = keys.find(session().edition, number);
        const QByteArray customer = c ? c->paddedText("GWM05") : QByteArray();
        split.matchMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const QByteArray summary = c ? BuildCustomerSummary(*c, session().edition, 1) : QByteArray();
        start = Clock::now();
        t.appendRecord([&] {
            t.setText(date, "2026.12.17");
            t.setText(time, "10:00:00");
            t.setText(com, "TEL1");
            t.setText(tel, number);
            if (c) {
                t.setText(stat, matched);
                t.setText(dbname, "GWM");
                t.setText(code, customer);
                t.setMemo(memo, summary);
            }
        });
        split.appendMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    keys.release();
    const double n = double(std::min(roadCalls.size(), engineCalls.size()));
    return {split.roadMs / n, split.matchMs / n, split.appendMs / n};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    int count = 100000;
    int callCount = 200;
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--million") == 0)
            count = 1000000;
        else if (qstrcmp(argv[i], "--calls") == 0 && i + 1 < argc)
            callCount = std::max(2, atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
    }
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/gwcrm_caller_road_%1").arg(count);
    const QString home = folder + QStringLiteral("/program/");
    const QString data = folder + QStringLiteral("/data/");
    QDir().mkpath(home + QStringLiteral("LOG"));
    qputenv("GWCRM_HOME", home.toLocal8Bit());
    QApplication app(argc, argv);
    IniFile(home + QStringLiteral("LOG/QNUSER.INI"))
        .writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), data);
    ApplyEngineSettings();

    const std::vector<Customer> customers = makeCustomers(count);
    generateTables(data, customers);

    // The calls measured (200 unless asked) and as many more for the split.
    const std::vector<QByteArray> calls = makeCalls(customers, callCount, 7);

    CallerRoad road;
    CountingPopup popup;
    road.setPopup(&popup);
    road.openTables();
    CidSettings settings;
    settings.ports[0].enabled = true;
    settings.ports[0].portName = QStringLiteral("COM1");
    settings.ports[0].deviceCode = u'4';
    settings.ports[0].lineLabels = {QStringLiteral("TEL1"), QStringLiteral("TEL2"),
                                    QStringLiteral("TEL3"), QStringLiteral("TEL4")};
    CidLineLabel label;
    auto decoder = CreateCidDecoder(settings, 1, &label, &road);

    // The measured calls, the first after the tables were opened.
    const Pass first = roadPass(*decoder, popup, calls);
    const double total = first.seconds, worst = first.worst;
    // The split of a call once the first calls have warmed the index's
    // pages, over 1,000 calls (or as many as measured) of the same mix.
    const int splitCount = std::max(callCount, 1000);
    const Split split = splitCalls(road, *decoder, popup, makeCalls(customers, splitCount, 11),
                                   makeCalls(customers, splitCount, 13));
    road.closeTables();
    const double peer = sqlitePeer(folder, customers, calls);
    std::printf("customers: %d, calls: %zu\n", count, calls.size());
    std::printf("caller road: %.1f calls/s (mean %.2f ms, worst %.2f ms)\n",
                calls.size() / total, 1000 * total / calls.size(), 1000 * worst);
    std::printf("sqlite peer: %.1f calls/s\n", calls.size() / peer);
    std::printf("ratio (road time / sqlite time): %.2f\n", total / peer);
    std::printf("split of a call after the first %zu (%d more): road %.3f ms = engine's match %.3f ms + engine's"
                " append %.3f ms + the road's own %.3f ms\n",
                calls.size(), splitCount, split.roadMs, split.matchMs, split.appendMs,
                split.roadMs - split.matchMs - split.appendMs);
    return 0;
}
