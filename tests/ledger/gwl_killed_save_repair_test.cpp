// A cash-book save killed (SIGKILL) after its entry was written and before
// the running balances after it: the second process stops inside its save
// at the write of the entry (a table observer of its own) and is killed
// there. The entry is whole, the balances after it old. The next opening
// of the book, on another month, makes every month of it right before
// anything shows: GWLST2.DBF read back by python3-dbfread, and the grid of
// the killed month shows the right balances.
#include "ledger/gwlst2_main.h"

#include "engine/table.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/second_process.h"

#include <QProcess>
#include <QTableView>
#include <QThread>

using namespace gw;
using namespace gw::test;

namespace {

// Stops the process at the first record written: tells the parent and
// waits to be killed.
class StopAtFirstWrite : public gwdb::TableObserver {
public:
    void recordWritten(gwdb::Table &, quint32, const QByteArray &, const QByteArray &) override
    {
        TellParent("written");
        for (;;)
            QThread::sleep(1);
    }
    void tableRewritten(gwdb::Table &) override {}
};

CashEntry income(const char *day, qint64 total)
{
    CashEntry e;
    e.day = QLatin1String(day);
    e.kind = QStringLiteral("2");
    e.flag = QStringLiteral("N");
    e.summary = QStringLiteral("n") + QLatin1String(day);
    e.total = total;
    return e;
}

} // namespace

// The killed workstation: the April entry of the 10th raised to 8,000.
TEST(KilledSaveChild, EditsTheFirstEntry)
{
    if (SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a kill test";
    DataTable table;
    OpenCashBookTable(table);
    CashBook book(table, kGeneralBookKey);
    book.setMonth(2024, 4);
    StopAtFirstWrite stop;
    table.table().addObserver(&stop);
    book.save(income("10", 8000), book.firstEntry());
    ADD_FAILURE() << "the save was not stopped";
}

TEST_F(LedgerFixture, AKilledCashBookSaveIsMendedWhenTheBookNextOpens)
{
    {
        DataTable table;
        OpenCashBookTable(table);
        CashBook book(table, kGeneralBookKey);
        book.setMonth(2024, 4);
        book.save(income("10", 5000), 0);
        book.save(income("20", 1000), 0);
        book.save(income("25", 300), 0);
    }
    {
        SecondProcess killed(QStringLiteral("KilledSaveChild.EditsTheFirstEntry"), {QStringLiteral("kill")});
        ASSERT_TRUE(killed.waitForLine("written")) << killed.output().constData();
    }   // killed (SIGKILL) inside its save
    auto balances = [this] {
        QList<qint64> out;
        const QJsonArray rows = sortedBy(records(QStringLiteral("GWLST2.DBF")), "GWLST02");
        for (int i = 0; i < rows.size(); ++i)
            out << number(rows, i, "GWLST27") << number(rows, i, "GWLST30");
        return out;
    };
    ASSERT_EQ(balances(), (QList<qint64>{8000, 5000, 1000, 6000, 300, 6300}));

    TFormGWLST2Main form;
    ASSERT_TRUE(form.start());   // May, the month of today
    EXPECT_EQ(balances(), (QList<qint64>{8000, 8000, 1000, 9000, 300, 9300}));
    form.stepMonth(-1);
    QAbstractItemModel *grid = form.grid()->model();
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << grid->index(row, 12).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("8,000"), QStringLiteral("9,000"), QStringLiteral("9,300")}));
}
