// A ledger save killed part-way: a second process saves entries in a loop
// (new last entries, and back-dated ones that move every later balance)
// and is killed (SIGKILL) at random moments, several times, in the
// receipts ledger and in a cash-book month. After each kill the table
// opens again with an index that agrees with its records, python3-dbfread
// finds every completed save and at most the one in flight more among the
// records the header counts, and every stored balance is the sum of the
// entries before it, except that entries after a back-dated entry whose
// recompute was cut may still lack exactly that entry's effect; the next
// save in the book mends those. And two processes saving into one book at
// once leave every balance right.
#include "ledger/gwl_cash_book.h"
#include "ledger/gwl_receivables.h"

#include "engine/cursor.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/second_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace gw;
using namespace gw::test;

namespace {

const QString kLedgerKey = QStringLiteral("        12M");
const QString kBookKey = QStringLiteral("        12");

// The two books: the receipts ledger (entries dated 2024.06.01 at the end,
// back-dated ones 2024.01.01) and May 2024 of a customer's cash book (the
// 28th and the 1st).
struct Book {
    const char *name;
    QString file;
    QString endDate, backDate;
};
const Book kReceipts{"receipts", QStringLiteral("GWLST.DBF"), QStringLiteral("2024.06.01"),
                     QStringLiteral("2024.01.01")};
const Book kCash{"cash", QStringLiteral("GWLST2.DBF"), QStringLiteral("2024.05.28"), QStringLiteral("2024.05.01")};

// Saves one entry; n numbers the saves (its own amount, so that an effect
// names its entry), every third one back-dated (or every one, when
// allBack), every fifth a payment or an expense.
void saveEntry(DataTable &table, const Book &book, int n, bool allBack = false)
{
    const bool back = allBack || n % 3 == 2;
    const bool minus = n % 5 == 4;
    const qint64 amount = 1000 + n;
    if (&book == &kReceipts) {
        ReceivableLedger ledger(table, kLedgerKey);
        ReceiptEntry e;
        e.date = back ? book.backDate : book.endDate;
        e.content = QStringLiteral("n%1").arg(n);
        if (minus) {
            e.paid = amount;
        } else {
            e.amount = amount;
            e.credit = amount;
        }
        ledger.save(e, 0);
    } else {
        CashBook cash(table, kBookKey);
        cash.setMonth(2024, 5);
        CashEntry e;
        e.day = back ? QStringLiteral("1") : QStringLiteral("28");
        e.kind = minus ? QStringLiteral("1") : QStringLiteral("2");
        e.flag = QStringLiteral("N");
        e.summary = QStringLiteral("n%1").arg(n);
        e.total = amount;
        cash.save(e, 0);
    }
}

void openBook(DataTable &table, const Book &book)
{
    if (&book == &kReceipts)
        OpenReceivableTable(table);
    else
        OpenCashBookTable(table);
}

// One entry of the book as python3-dbfread reads it.
struct Stored {
    QString date;
    int recno;         // natural order (nothing is deleted here)
    qint64 effect;     // what the entry adds to the running balance
    qint64 carried;    // receipts only
    qint64 balance;
};

class LedgerKill : public LedgerFixture {
protected:
    // The book's entries among the records the table's header counts: a
    // record written beyond the count by an append that was killed before
    // it counted it (python3-dbfread reads up to the end of the file) is no
    // entry of the table; the next append takes its place.
    QList<Stored> read(const Book &book)
    {
        const QJsonObject file = testsupport::readDbf(data + book.file, true);
        EXPECT_TRUE(file.value(QStringLiteral("ok")).toBool());
        const QJsonArray rows = file.value(QStringLiteral("records")).toArray();
        const int counted = file.value(QStringLiteral("numrecords")).toInt();
        EXPECT_LE(rows.size(), counted + 1);
        QList<Stored> out;
        for (int i = 0; i < rows.size() && i < counted; ++i) {
            Stored s{text(rows, i, "GWLST02"), i + 1, 0, 0, 0};
            if (&book == &kReceipts) {
                if (text(rows, i, "GWLST01") != kLedgerKey)
                    continue;
                s.effect = number(rows, i, "GWLST05") + number(rows, i, "GWLST07") != 0 ? number(rows, i, "GWLST07")
                                                                                       : -number(rows, i, "GWLST06");
                s.carried = number(rows, i, "GWLST04");
                s.balance = number(rows, i, "GWLST08");
            } else {
                if (text(rows, i, "GWLST01") != kBookKey)
                    continue;
                s.effect = text(rows, i, "GWLST03") == QLatin1String("2") ? number(rows, i, "GWLST27")
                                                                          : -number(rows, i, "GWLST26");
                s.balance = number(rows, i, "GWLST30");
            }
            out.append(s);
        }
        std::stable_sort(out.begin(), out.end(), [](const Stored &a, const Stored &b) { return a.date < b.date; });
        return out;
    }

    // Empty when every balance is the sum before it; else, when a cut
    // recompute is allowed, empty when the entries from the first wrong
    // one to the end all lack exactly the effect of the newest back-dated
    // entry, which stands before them; else what is wrong.
    static QString check(const Book &book, const QList<Stored> &entries, bool cutAllowed)
    {
        const bool withCarried = &book == &kReceipts;
        qint64 running = 0;
        qsizetype wrong = -1;
        QList<qint64> expected;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const qint64 carried = running;
            running += entries[i].effect;
            expected.append(running);
            if (wrong < 0 && (entries[i].balance != running || (withCarried && entries[i].carried != carried)))
                wrong = i;
        }
        if (wrong < 0)
            return {};
        const QString where = QStringLiteral("entry %1 (record %2) stores %3, the sum is %4")
                                  .arg(wrong)
                                  .arg(entries[wrong].recno)
                                  .arg(entries[wrong].balance)
                                  .arg(expected[wrong]);
        if (!cutAllowed)
            return where;
        qsizetype newestBack = -1;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].date == book.backDate
                && (newestBack < 0 || entries[i].recno > entries[newestBack].recno))
                newestBack = i;
        if (newestBack < 0 || newestBack >= wrong)
            return where + QStringLiteral(", and no back-dated entry stands before it");
        const qint64 lacking = entries[newestBack].effect;
        for (qsizetype i = wrong; i < entries.size(); ++i) {
            const qint64 carried = i == 0 ? 0 : expected[i - 1];
            if (entries[i].balance != expected[i] - lacking
                || (withCarried && entries[i].carried != carried - lacking))
                return where + QStringLiteral(", and entry %1 lacks more than the back-dated entry's %2")
                                   .arg(i)
                                   .arg(lacking);
        }
        return {};
    }

    // The entries the book's index finds, through the program's own open.
    static qint64 indexedEntries(const Book &book)
    {
        DataTable table;
        openBook(table, book);
        gwdb::Cursor &c = table.cursor();
        c.setOrder(QByteArrayLiteral("GWLST01"));
        const QByteArray key = cp949::encode(&book == &kReceipts ? kLedgerKey : kBookKey);
        c.setScope(key, key);
        return c.count();
    }

    void killRepeatedly(const Book &book)
    {
        int saved = 0;      // saves the children reported done
        int parentSaves = 0;
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(round);
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("GW_SECOND"),
                       QStringLiteral("%1,%2").arg(QLatin1String(book.name)).arg(saved + parentSaves));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=LedgerKillChild.SavesInALoop")});
            ASSERT_TRUE(child.waitForStarted(10000));
            // A few saves, then a moment anywhere inside the next ones.
            int reported = 0;
            QByteArray output;
            while (reported < 3 && child.waitForReadyRead(60000)) {
                output += child.readAllStandardOutput();
                reported = int(output.count("saved\n"));
            }
            ASSERT_GE(reported, 3) << output.constData() << child.readAllStandardError().constData();
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            child.kill();
            ASSERT_TRUE(child.waitForFinished(10000));
            output += child.readAllStandardOutput();
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << output.constData();
            saved += int(output.count("saved\n"));

            // The table opens and its index agrees with the records.
            const QList<Stored> entries = read(book);
            ASSERT_EQ(indexedEntries(book), entries.size());
            const int done = saved + parentSaves;
            EXPECT_TRUE(entries.size() == done || entries.size() == done + 1)
                << entries.size() << " entries after " << done << " saves";
            const QString cut = check(book, entries, true);
            EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();

            // The next save mends what a cut recompute left.
            DataTable table;
            openBook(table, book);
            saveEntry(table, book, 90000 + round);
            table.close();
            ++parentSaves;
            saved = int(read(book).size()) - parentSaves;
            const QString mended = check(book, read(book), false);
            EXPECT_TRUE(mended.isEmpty()) << mended.toStdString();
        }
    }
};

} // namespace

// The second process: saves entries into the book named by its first
// argument, numbered from its second, telling the parent after each one,
// until it is killed (or, given a third argument, that many, started when
// the parent says so).
TEST(LedgerKillChild, SavesInALoop)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a kill test";
    const Book &book = args.value(0) == QLatin1String("receipts") ? kReceipts : kCash;
    DataTable table;
    openBook(table, book);
    const int first = args.value(1).toInt();
    const int end = args.size() > 2 ? first + args.value(2).toInt() : 100000;
    if (args.size() > 2) {
        // Counted saves start together with the other process's.
        TellParent("ready");
        WaitForParent();
    }
    const bool allBack = args.value(3) == QLatin1String("back");
    for (int n = first; n < end; ++n) {
        saveEntry(table, book, n, allBack);
        TellParent("saved");
    }
}

TEST_F(LedgerKill, ReceiptsLedgerStaysConsistentWhenASaveIsKilled)
{
    killRepeatedly(kReceipts);
}

TEST_F(LedgerKill, CashBookStaysConsistentWhenASaveIsKilled)
{
    killRepeatedly(kCash);
}

// Two workstations saving back-dated entries into one book at once, each
// save moving every later balance of a book of 200 entries: each save's
// recompute is worked out from the rows as stored when it writes, so no
// balance is computed from rows the other has changed since.
TEST_F(LedgerKill, TwoWorkstationsSavingAtOnceLeaveEveryBalanceRight)
{
    for (const Book *book : {&kReceipts, &kCash}) {
        SCOPED_TRACE(book->name);
        {
            DataTable table;
            openBook(table, *book);
            for (int n = 0; n < 200; ++n)
                saveEntry(table, *book, 3000 + n * 3);   // n % 3 == 0: none back-dated
        }
        auto start = [book](int first) {
            return std::make_unique<SecondProcess>(
                QStringLiteral("LedgerKillChild.SavesInALoop"),
                QStringList{QLatin1String(book->name), QString::number(first), QStringLiteral("30"),
                            QStringLiteral("back")});
        };
        const auto first = start(0);
        const auto second = start(500);
        ASSERT_TRUE(first->waitForLine("ready")) << first->output().constData();
        ASSERT_TRUE(second->waitForLine("ready")) << second->output().constData();
        first->send("go");
        second->send("go");
        ASSERT_TRUE(first->finish()) << first->output().constData();
        ASSERT_TRUE(second->finish()) << second->output().constData();
        const QList<Stored> entries = read(*book);
        EXPECT_EQ(entries.size(), 260);
        const QString wrong = check(*book, entries, false);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    }
}
