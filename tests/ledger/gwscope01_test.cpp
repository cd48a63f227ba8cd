// The period dialog: its results as the choices give them, driven by keys,
// and every choice applied as a key scope over entries of several months
// and ledgers.
#include "ledger/gwl_receivables.h"
#include "foundation/gwscope01.h"

#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/focused.h"

#include <QRadioButton>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class PeriodDialog : public LedgerFixture {
protected:
    // Shows the dialog, lets `drive` press keys into it, and returns
    // whether it closed with OK.
    bool run(TFormGWScope01 &dialog, const std::function<void()> &drive)
    {
        // show() returns at once, unlike exec(), so the keys can be sent from here. The result is
        // Rejected until the dialog is accepted, so one that is still open also gives false.
        dialog.show();
        drive();
        return dialog.result() == QDialog::Accepted;
    }
    // The focused widget is looked up at each press, because the key before may have moved the
    // focus.
    static void press(QWidget *window, int key) { QTest::keyClick(FocusedIn(window), Qt::Key(key)); }
};

} // namespace

TEST_F(PeriodDialog, ChoicesGiveTheirBoundsAndCaptions)
{
    {
        TFormGWScope01 d;
        ASSERT_TRUE(run(d, [&] { press(&d, Qt::Key_F12); }));
        EXPECT_EQ(d.ScopeMode, 1);
        EXPECT_EQ(d.DateFrom, QStringLiteral("2024.05.20"));
        EXPECT_EQ(d.DateTo, QStringLiteral("2024.05.20"));
        EXPECT_EQ(d.ScopeCaption, QStringLiteral("일별: 2024.05.20"));
    }
    {
        TFormGWScope01 d;
        ASSERT_TRUE(run(d, [&] {
            // The click also puts the focus in the month, so the digits go there and the field
            // supplies the dot. The first Return then leads on to OK.
            d.findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
            QTest::keyClicks(FocusedIn(&d), QStringLiteral("202404"));
            press(&d, Qt::Key_Return);
            press(&d, Qt::Key_Return);   // Enter on OK
        }));
        EXPECT_EQ(d.ScopeMode, 2);
        EXPECT_EQ(d.DateFrom, QStringLiteral("2024.04"));
        EXPECT_EQ(d.ScopeCaption, QStringLiteral("월별: 2024.04"));
    }
    {
        TFormGWScope01 d;
        ASSERT_TRUE(run(d, [&] {
            d.findChild<QRadioButton *>(QStringLiteral("RadioButtonRange"))->click();
            EXPECT_EQ(FocusedIn(&d)->objectName(), QStringLiteral("xEditFrom"));
            // Both ends are left as the dialog proposes them: the first of the current month and
            // the current day.
            press(&d, Qt::Key_Return);
            EXPECT_EQ(FocusedIn(&d)->objectName(), QStringLiteral("xEditTo"));
            press(&d, Qt::Key_F12);
        }));
        EXPECT_EQ(d.ScopeMode, 3);
        EXPECT_EQ(d.ScopeCaption, QStringLiteral("기간별: 2024.05.01 ~ 2024.05.20"));
    }
    {
        TFormGWScope01 d;
        ASSERT_TRUE(run(d, [&] {
            d.findChild<QRadioButton *>(QStringLiteral("RadioButtonAll"))->click();
            press(&d, Qt::Key_F12);
        }));
        EXPECT_EQ(d.ScopeMode, 4);
        // The open bounds are single bytes, 0x01 below and 0xFF above the digits a date is written
        // with, so dates of whatever year fall between them.
        EXPECT_EQ(TFormGWScope01::boundBytes(d.DateFrom), QByteArray("\x01"));
        EXPECT_EQ(TFormGWScope01::boundBytes(d.DateTo), QByteArray("\xFF"));
        EXPECT_EQ(d.ScopeCaption, QStringLiteral("전체"));
    }
    {
        TFormGWScope01 d;
        ASSERT_TRUE(run(d, [&] {
            // An emptied day does not stop F12: the bound is then the date's blanks and dots, ten
            // characters wide like a full date.
            d.findChild<TxEdit *>(QStringLiteral("xEditDay"))->Clear();
            press(&d, Qt::Key_F12);
        }));
        EXPECT_EQ(d.DateFrom, QStringLiteral("    .  .  "));
    }
    {
        TFormGWScope01 d;
        EXPECT_FALSE(run(d, [&] { press(&d, Qt::Key_Escape); }));
    }
    // This dialog does not offer the choice of the whole range; findChild() gives null for a
    // button that does not exist.
    TFormGWLRep5 rep5;
    EXPECT_EQ(rep5.findChild<QRadioButton *>(QStringLiteral("RadioButtonAll")), nullptr);
    EXPECT_EQ(rep5.windowTitle(), QStringLiteral("범위설정"));
}

TEST_F(PeriodDialog, EveryChoiceScopesTheKeysOfOneLedger)
{
    // Both ledgers get the same five dates, so a scope that ran over into the other key would show
    // up as extra rows.
    QList<QList<QPair<QString, QString>>> rows;
    for (const char *key : {"        12M", "        13M"}) {
        for (const char *date : {"2024.04.30", "2024.05.01", "2024.05.20", "2024.05.31", "2024.06.01"})
            rows.append({{"GWLST01", QLatin1String(key)}, {"GWLST02", QLatin1String(date)}});
    }
    appendRows(OpenReceivableTable, rows);
    struct Case {
        QString from, to;
        QStringList dates;
    };
    // The month case has 2024.05 as both bounds, so the upper one has to work as a prefix: in a
    // plain comparison 2024.05.31 is longer and would sort after it. 2024.04.30 and 2024.06.01 are
    // the nearest dates that must stay out.
    const QList<Case> cases = {
        {QStringLiteral("2024.05.20"), QStringLiteral("2024.05.20"), {QStringLiteral("2024.05.20")}},
        {QStringLiteral("2024.05"), QStringLiteral("2024.05"),
         {QStringLiteral("2024.05.01"), QStringLiteral("2024.05.20"), QStringLiteral("2024.05.31")}},
        {QStringLiteral("2024.04.30"), QStringLiteral("2024.05.20"),
         {QStringLiteral("2024.04.30"), QStringLiteral("2024.05.01"), QStringLiteral("2024.05.20")}},
        {TFormGWScope01::allFrom(), TFormGWScope01::allTo(),
         {QStringLiteral("2024.04.30"), QStringLiteral("2024.05.01"), QStringLiteral("2024.05.20"),
          QStringLiteral("2024.05.31"), QStringLiteral("2024.06.01")}},
    };
    DataTable table;
    OpenReceivableTable(table);
    ReceivableLedger ledger(table, QStringLiteral("        12M"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        gwdb::Cursor &cursor = table.cursor();
        // The same cursor is scoped anew for each case; if the single day's scope stayed in force,
        // the month would give one date instead of three.
        ledger.scopePeriod(cursor, TFormGWScope01::boundBytes(c.from), TFormGWScope01::boundBytes(c.to));
        QStringList seen;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            EXPECT_EQ(cursor.text("GWLST01"), QByteArray("        12M"));
            seen << QString::fromLatin1(cursor.text("GWLST02"));
        }
        // The lists are compared in order, so the cursor must also deliver the dates rising,
        // without gaps or repeats.
        EXPECT_EQ(seen, c.dates);
    }
}
