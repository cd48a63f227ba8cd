// The call history of a caller (F6): log and archive together, by the
// caller's number or the customer's code.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_history.h"
#include "callerid/cid_window.h"
#include "core/clock.h"

#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// The archive is opened for this one row and closed on return, so the row is in place before a
// window reads it. Fields not set here, the line label among them, stay blank. DBNAME depends on
// the first character of the code: "         5" starts with a blank, which still counts as a code,
// while "" leaves DBNAME empty.
void archiveRow(const char *date, const char *time, const char *tel, const char *code)
{
    DataTable archive;
    OpenCallArchiveTable(archive);
    gwdb::Table &t = archive.table();
    t.appendBlank();
    auto set = [&](const char *f, const char *v) { t.setText(t.fieldIndex(QString::fromLatin1(f)), v); };
    set("DATE", date);
    set("TIME", time);
    set("TEL", tel);
    set("CODE", code);
    set("DBNAME", code[0] ? "GWM" : "");
    t.post();
    t.unlock();
}

// Needs an item in every cell, as item() gives null for a cell that was never filled.
QStringList rows(QDialog *d)
{
    auto *grid = d->findChild<QTableWidget *>("DBGrid1");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        out << cells.join('|');
    }
    return out;
}

TEST(CallHistory, ListsBothNumbersOfTheCustomerFromLogAndArchive)
{
    CallRoadData data;
    data.addCustomers({{"5", "홍길동", "", "01011112222", "0212345678", "", ""}});
    // The 09:00 row is written before the 08:00 one, so the expected list proves sorting by time
    // and not by record order. Code 55 guards against matching 5 as a part of another code.
    archiveRow("2026.03.02", "09:00:00", "01011112222", "         5");
    archiveRow("2026.03.02", "08:00:00", "0212345678", "         5");
    archiveRow("2026.03.03", "10:00:00", "0299990000", "");          // someone else
    archiveRow("2026.03.03", "11:00:00", "0299990001", "        55"); // another customer
    CallerRoad road;
    road.openTables();
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    road.setPopup(&w);
    setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 30)); });
    ASSERT_TRUE(road.processCallerNumber("L2", "0212345678"));
    // A stranger's call at the same minute as the customer's L2 call. It sits between the two
    // wanted rows in the log and must not be listed.
    ASSERT_TRUE(road.processCallerNumber("L1", "0399998888"));
    setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
    ASSERT_TRUE(road.processCallerNumber("L1", "01011112222"));
    setClock({});
    QStringList listed;
    int current = -1;
    // Queued before F6 is pressed, because the dialog is answered while that key press is still
    // being handled. The list and current row are copied out here, while the dialog exists.
    data.prompts.answerDialog([&](QDialog *d) {
        d->show();
        listed = rows(d);
        current = d->findChild<QTableWidget *>("DBGrid1")->currentRow();
        QTest::keyClick(d->findChild<QTableWidget *>("DBGrid1"), Qt::Key_Return);   // Enter closes
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    QTest::keyClick(w.findChild<QTableView *>("grid"), Qt::Key_F6);
    const QStringList expected = {
        "2026.03.02|월|08:00:00||02-1234-5678",   // archived: no line label
        "2026.03.02|월|09:00:00||010-1111-2222",
        "2026.03.05|목|14:30:00|L2|02-1234-5678",
        "2026.03.05|목|15:00:00|L1|010-1111-2222",
    };
    EXPECT_EQ(listed, expected);
    // Row 3 is the last of four, the 15:00 call just received.
    EXPECT_EQ(current, 3);
    road.setPopup(nullptr);
    road.closeTables();
}

TEST(CallHistory, NoMatchingCallStillOpensEmpty)
{
    CallRoadData data;
    archiveRow("2026.03.02", "09:00:00", "", "");   // a withheld call matches no blank number
    TFormCIDLOGHistory history;
    history.CustomerCode = "        77";
    history.CallerNumber = "01000000000   ";
    history.show();
    EXPECT_TRUE(history.isVisible());
    EXPECT_EQ(history.rowCount(), 0);
    EXPECT_EQ(history.windowTitle(), "현재고객 수신내역");
    // Fourteen blanks, the width of a padded number. The archived row has a blank TEL, so a plain
    // comparison would match it. Hiding and showing gives the window a new chance to read the
    // number.
    history.CallerNumber = "              ";
    history.hide();
    history.show();
    EXPECT_EQ(history.rowCount(), 0);
    history.reject();
}

} // namespace
