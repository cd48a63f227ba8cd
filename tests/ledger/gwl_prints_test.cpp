// The ledger prints to the text target, compared with golden files: the
// cash book over a month with its closing summary, and the receipts over
// several pages (the separator never opens a page).
#include "ledger/gwl_prints.h"
#include "ledger/gwlst2_main.h"
#include "ledger/gwlst_main.h"
#include "ledger/gwlrep8.h"

#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "data/tables_customer.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/widest_numbers.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// Print tests share one pattern: rows go straight into the tables, a form opens on them, scripted
// answers are queued for the dialogs to come, and a key press starts the print. The result is read
// back from a file under the program folder and compared whole with a golden file, then searched
// for the lines a test is about.
class LedgerPrints : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        RegisterLedgerPrintTemplates();
        DataFolderInitializer::run(data);
        for (const char *name : {"GWLPrt#1.txt", "GWLPrt#5.txt", "GWLPrt#8.txt"})
            DataFolderInitializer::remove(QLatin1String(name));
    }
    // F9 in `form`: the period dialog on `choice` (F12), then the print
    // dialog's text target into `out`.
    void printMonth(QWidget *form, const char *choice, const QString &out)
    {
        // Answers are queued before the key press because the dialogs open inside it, and they are
        // queued in the order the dialogs come up: period first, print second. The lambda holds
        // `choice` by value since it runs only later, and returns the result F12 left in the
        // dialog.
        prompts.answerDialog([choice](QDialog *d) {
            d->show();
            d->findChild<QRadioButton *>(QLatin1String(choice))->click();
            QTest::keyClick(FocusedIn(d), Qt::Key_F12);
            return d->result();
        });
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        // The path answers the file question that follows the click on BitBtnDoc, so it has to be
        // waiting before F9 goes out.
        prompts.answerFile(out);
        // press() sends its key to the focused control of `window`, so the form has to be set here
        // first.
        window = form;
        press(Qt::Key_F9);
        // An answer still queued means a dialog never came up. Without this check it would be left
        // for a later dialog, and the failure would show far from its cause.
        EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
    }
    // A file that can't be opened gives empty bytes, so a print that wrote nothing shows up as
    // failed text checks in the caller.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(LedgerPrints, CashBookMonthWithItsClosingSummary)
{
    using Row = QList<QPair<QString, QString>>;
    auto entry = [](const char *date, const char *kind, const char *flag, const char *summary,
                    const char *details, qint64 amount, qint64 vat, qint64 total) {
        // The kind decides the column of the total: "2" puts it in GWLST27, anything else in
        // GWLST26. So the first sale has 100,000 + 10,000 = 110,000 in GWLST27, and the purchase
        // 33,000 in GWLST26.
        return Row{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", date}, {"GWLST03", kind}, {"GWLST04", flag},
                   {"GWLST05", QString::fromUtf8(summary)}, {"GWLST40", "√"},
                   {"GWLST22", QString::number(amount)}, {"GWLST23", QString::number(vat)},
                   {QString::fromLatin1(QByteArray(kind) == "2" ? "GWLST27" : "GWLST26"), QString::number(total)}};
    };
    // The rows are chosen so that a wrong filter changes the summary. The two May sales give
    // 150,000 and 15,000; the June sale, also flagged "Y", would make that three entries and
    // 150,001. The meal is flagged "N" and must not raise the purchase count above one.
    appendRows(OpenCashBookTable, {entry("2024.05.02", "2", "Y", "판매", "", 100000, 10000, 110000),
                                   entry("2024.05.03", "2", "Y", "판매", "", 50000, 5000, 55000),
                                   entry("2024.05.04", "1", "Y", "매입", "", 30000, 3000, 33000),
                                   entry("2024.05.05", "1", "N", "식대", "", 0, 0, 8000),
                                   entry("2024.06.01", "2", "Y", "판매", "", 1, 1, 2)});
    TFormGWLST2Main book;
    ASSERT_TRUE(book.start(2024, 5));
    book.show();
    // The action is taken by its place in the grid's list, so another action put ahead of it would
    // be triggered instead.
    book.grid()->actions().first()->trigger();   // balances of the month
    const QString out = folders.programFolder() + QStringLiteral("book.txt");
    printMonth(&book, "RadioButtonMonth", out);
    const QByteArray printed = readAll(out);
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwlprt5_month.txt"));
    // The golden comparison works on the raw bytes; the searches below need them decoded from
    // CP949 first.
    const QString text = cp949::decode(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("거래 내역 현황 ( 월별: 2024.05 )")));
    EXPECT_TRUE(text.contains(QStringLiteral("세금계산서 매출 (2 건)      공급가액       150,000   부가세      15,000")));
    EXPECT_TRUE(text.contains(QStringLiteral("세금계산서 매입 (1 건)      공급가액        30,000   부가세       3,000")));
    // Summary rows by expense plus income, ascending.
    const qsizetype meal = text.indexOf(QStringLiteral("( 1 ) 식대"));
    const qsizetype purchase = text.indexOf(QStringLiteral("( 1 ) 매입"));
    const qsizetype sales = text.indexOf(QStringLiteral("( 2 ) 판매"));
    // The sums are 8,000 for the meal, 33,000 for the purchase and 110,000 + 55,000 = 165,000 for
    // the sales. A missing row has index -1, which breaks the chain of comparisons wherever it
    // stands, so this also proves that all three rows were printed.
    EXPECT_TRUE(meal > 0 && meal < purchase && purchase < sales) << meal << " " << purchase << " " << sales;
}

TEST_F(LedgerPrints, ReceiptsSeparatorNeverOpensAPage)
{
    QList<QList<QPair<QString, QString>>> rows;
    // Two entries fall on each day: i = 1 and 2 on the 1st, 39 and 40 on the 20th. GWLST08 is the
    // running sum of the amounts in closed form: for i = 3, 1,000 + 2,000 + 3,000 = 6,000 = 3 * 4
    // * 500.
    for (int i = 1; i <= 40; ++i)
        rows.append({{"GWLST01", "        12M"}, {"GWLST02", QString::asprintf("2024.05.%02d", (i + 1) / 2)},
                     {"GWLST05", QString::number(i * 1000)}, {"GWLST07", QString::number(i * 1000)},
                     {"GWLST08", QString::number(i * (i + 1) * 500)}});
    appendRows(OpenReceivableTable, rows);
    TFormGWLSTMain ledger;
    ledger.LedgerKey = QStringLiteral("        12M");
    ASSERT_TRUE(ledger.start());
    ledger.show();
    const QString out = folders.programFolder() + QStringLiteral("receipts.txt");
    printMonth(&ledger, "RadioButtonAll", out);
    const QByteArray printed = readAll(out);
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwlprt1_all.txt"));
    const QStringList lines = cp949::decode(printed).split(QStringLiteral("\r\n"));
    int pages = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // Each column heading marks a new page. The line two below it is where the rows of that
        // page begin, so a separator found there would have opened the page.
        if (lines[i].startsWith(QStringLiteral(" 순번"))) {
            ++pages;
            EXPECT_FALSE(lines[i + 2].startsWith(QStringLiteral(" ---"))) << i;
        }
    }
    // With a single page there would be no page break to test, and with no heading found the loop
    // would pass without checking anything.
    EXPECT_GE(pages, 2);
    // The last entry is number 40, dated (40 + 1) / 2 = 20, so the print ran to its end.
    EXPECT_TRUE(cp949::decode(printed).contains(QStringLiteral("  40 2024.05.20")));
}

TEST_F(LedgerPrints, CustomerBooksOfAMonthByDateWithTheirCustomers)
{
    appendRows(OpenCustomerTable,
               {{{"GWM05", "         1"}, {"GWM01", "홍길동"}, {"GWM04", "VIP"}, {"GWM12", "010-1234-5678"},
                 {"CID12", "01012345678"}, {"GWM34", " 02-555-0000"}, {"CID34", "025550000"}},
                {{"GWM05", "         2"}, {"GWM01", "김영희"}, {"GWM34", " 02-555-1234"}, {"CID34", "025551234"}}});
    using Row = QList<QPair<QString, QString>>;
    auto entry = [](const char *key, const char *date, const char *kind, const char *flag, const char *summary,
                    const char *details, qint64 total) {
        // The division comes first and drops the remainder: 22,000 gives 20,000 and 2,000, but
        // 5,000 gives 4,540 and 454, which add up to 4,994. Only GWLST26 or GWLST27 carries the
        // exact total.
        return Row{{"GWLST01", key}, {"GWLST02", date}, {"GWLST03", kind}, {"GWLST04", flag},
                   {"GWLST05", QString::fromUtf8(summary) + QString::fromUtf8(details)},
                   {"GWLST22", QString::number(total / 11 * 10)}, {"GWLST23", QString::number(total / 11)},
                   {QString::fromLatin1(QByteArray(kind) == "2" ? "GWLST27" : "GWLST26"), QString::number(total)}};
    };
    // Neither the order of the rows nor that of their keys is the order of their dates, so only a
    // sort by date gives 3rd, 7th, 10th. Key 9 has no customer row and its entry is still
    // expected; the entry under XXXXXXXXXX and the one in June are not.
    appendRows(OpenCashBookTable, {entry("         1", "2024.05.10", "2", "Y", "회비", "", 22000),
                                   entry("         2", "2024.05.03", "1", "N", "환불", "", 5000),
                                   entry("         9", "2024.05.07", "2", "N", "회비", "", 7000),
                                   entry("XXXXXXXXXX", "2024.05.05", "2", "N", "일반장부", "", 1000),
                                   entry("         1", "2024.06.01", "2", "N", "회비", "", 3000)});
    TFormGWLRep8 dialog;
    dialog.show();
    window = &dialog;
    dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
    const QString out = folders.programFolder() + QStringLiteral("customers.txt");
    // The period is chosen in this form itself, so only the print dialog and the file question
    // need answers.
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
        return d->result();
    });
    prompts.answerFile(out);
    press(Qt::Key_F12);
    EXPECT_TRUE(dialog.isVisible());   // open for another print
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
    const QByteArray printed = readAll(out);
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwlprt8_month.txt"));
    const QString text = cp949::decode(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("거래 내역 현황 ( 월별: 2024.05 )")));
    const qsizetype first = text.indexOf(QStringLiteral("2024.05.03 환불"));
    const qsizetype second = text.indexOf(QStringLiteral("2024.05.07 회비"));
    const qsizetype third = text.indexOf(QStringLiteral("2024.05.10 회비"));
    EXPECT_TRUE(first > 0 && first < second && second < third) << first << " " << second << " " << third;
    EXPECT_FALSE(text.contains(QStringLiteral("일반장부")));
    EXPECT_FALSE(text.contains(QStringLiteral("2024.06.01")));
    // This customer has no GWM12, so the GWM34 number is expected; the other has both and is
    // expected with GWM12.
    EXPECT_TRUE(text.contains(QStringLiteral("김영희     02-555-1234")));
    EXPECT_TRUE(text.contains(QStringLiteral("홍길동     010-1234-5678  VIP")));
    press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LedgerPrints, CustomerPeriodDialogOpensCentredAndKeepsNoPlace)
{
    const QString file = folders.programFolder() + QStringLiteral("LOG/QNPOSITION.INI");
    const QString name = QStringLiteral("FormGWLRep8");
    auto openMoveAndClose = [&] {
        TFormGWLRep8 dialog;
        dialog.show();
        // Lets the events of show() be handled before the geometry is read.
        QCoreApplication::processEvents();
        const QPoint centre = dialog.screen()->availableGeometry().center();
        EXPECT_LE((dialog.geometry().center() - centre).manhattanLength(), 4)
            << dialog.pos().x() << "," << dialog.pos().y();
        // Moves the dialog well away from the centre, so that a place stored on closing would
        // differ from what the checks expect.
        dialog.move(300, 40);
        window = &dialog;
        press(Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    };
    // Nothing stored: centred, and closing stores nothing.
    openMoveAndClose();
    EXPECT_EQ(IniFile(file).readString(name, QStringLiteral("TOP")), QString());
    EXPECT_EQ(IniFile(file).readString(name, QStringLiteral("LEFT")), QString());
    // A place stored under its name (as another program may have left) is
    // neither taken nor changed.
    IniFile(file).writeString(name, QStringLiteral("TOP"), QStringLiteral("90"));
    IniFile(file).writeString(name, QStringLiteral("LEFT"), QStringLiteral("120"));
    // The centre check inside shows that the stored 90 and 120 were not used, and the reads after
    // it that 40 and 300 did not replace them.
    openMoveAndClose();
    EXPECT_EQ(IniFile(file).readString(name, QStringLiteral("TOP")), QStringLiteral("90"));
    EXPECT_EQ(IniFile(file).readString(name, QStringLiteral("LEFT")), QStringLiteral("120"));
}

// Every ledger print from a printer at its own presets: the cash book, the
// receipts and the customers' books with long summaries and every amount
// field at the widest value its table's field holds come out whole on A4,
// no row over another, and no two amounts run together (each reads as one
// number), the totals of the six entries (eleven digits) neither.
TEST_F(LedgerPrints, EveryTemplateComesOutWholeOnThePaper)
{
    appendRows(OpenCustomerTable, {{{"GWM05", "         1"}, {"GWM01", "홍길동상사"}, {"GWM04", "VIP"},
                                    {"GWM12", "010-1234-5678"}, {"CID12", "01012345678"}}});
    using Row = QList<QPair<QString, QString>>;
    // Every amount field of the entries at its widest.
    auto widest = [](void (*open)(DataTable &), std::initializer_list<const char *> names) {
        // The widths come from the table's own fields, so the test follows a field that is made
        // wider; the amounts expected in the print below are literals and would need changing with
        // it.
        Row row;
        for (const char *name : names)
            row.append({QLatin1String(name), widestNumber(open, name)});
        return row;
    };
    const Row cashAmounts = widest(OpenCashBookTable, {"GWLST22", "GWLST23", "GWLST26", "GWLST27", "GWLST30"});
    const Row receiptAmounts =
        widest(OpenReceivableTable, {"GWLST09", "GWLST10", "GWLST05", "GWLST06", "GWLST07", "GWLST08"});
    QList<Row> cash, receipts;
    // Each date gets an entry in the general book and one in the book of customer 1, so each print
    // has six entries to add up. Both GWLST26 and GWLST27 are filled whatever the kind, which
    // keeps every amount column at its widest in each row.
    for (int i = 1; i <= 6; ++i) {
        const QString kind = i % 2 ? QStringLiteral("2") : QStringLiteral("1");
        const QString date = QString::asprintf("2024.05.%02d", i);
        for (const char *key : {"XXXXXXXXXX", "         1"})
            cash.append(Row{{"GWLST01", QLatin1String(key)}, {"GWLST02", date}, {"GWLST03", kind}, {"GWLST04", "Y"},
                         {"GWLST05", QStringLiteral("사무용품 대량 구매 배송비 %1").arg(i)},
                         {"GWLST40", "√"}}
                        + cashAmounts);
        receipts.append(Row{{"GWLST01", "        12M"}, {"GWLST02", date}} + receiptAmounts);
    }
    appendRows(OpenCashBookTable, cash);
    appendRows(OpenReceivableTable, receipts);
    // Returns a function that queues the period answer when called, so that each case queues its
    // own answer for its own run. The customers' books have none, as their form holds the period
    // choice.
    auto period = [this](const char *choice) {
        return [this, choice] {
            prompts.answerDialog([choice](QDialog *d) {
                d->show();
                d->findChild<QRadioButton *>(QLatin1String(choice))->click();
                QTest::keyClick(FocusedIn(d), Qt::Key_F12);
                return d->result();
            });
        };
    };
    TFormGWLST2Main book;
    ASSERT_TRUE(book.start(2024, 5));
    book.show();
    TFormGWLSTMain ledger;
    ledger.LedgerKey = QStringLiteral("        12M");
    ASSERT_TRUE(ledger.start());
    ledger.show();
    TFormGWLRep8 customers;
    customers.show();
    customers.findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
    const struct {
        const char *name;
        QWidget *form;
        Qt::Key key;
        std::function<void()> before;
    } cases[] = {
        {"cash book", &book, Qt::Key_F9, period("RadioButtonMonth")},
        {"receipts", &ledger, Qt::Key_F9, period("RadioButtonAll")},
        {"customers' books", &customers, Qt::Key_F12, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three forms are open at once, so the keys have to be pointed at the one under test.
        window = c.form;
        const PaperRun run = printOnPaper(prompts, folders.programFolder(), [&] { press(c.key); }, c.before);
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        // The first is the widest single amount, the second the total of six of them: 6 *
        // 9,999,999,999 = 59,999,999,994.
        for (const char *amount : {"9,999,999,999", "59,999,999,994"})
            EXPECT_TRUE(run.text.contains(QLatin1String(amount))) << amount << "\n" << run.text.left(2000).toStdString();
        EXPECT_EQ(testsupport::amountsRunTogether(run.pdf), QStringList());
    }
}
