// The customer lists driven by their control names and keys over a temporary
// data folder: toggles, show all, the order column and counter, sort, delete
// with its cascade, key change across every table, labels, bulk SMS and the
// outward commands with nothing registered; tables read back by
// python3-dbfread.
#include "tests/customers/customer_list_fixture.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "customers/gwmain_all_scope.h"
#include "customers/gwmain_all_sort.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_sms2.h"
#include "data/tables_service.h"
#include "data/tables_support.h"
#include "engine/engine_settings.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txedit.h"
#include "printing/form_dm.h"
#include "printing/print_host.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/pdf_words.h"
#include "tests/support/xlsxread.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QTest>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTableWidget>

using namespace gw;
using namespace gw::test;

namespace {

// The key a list takes when opened at the fixture's starting clock, 17 December 2026, 10:20:30;
// its last eight digits are that day and time. One second later a list gets a different key.
const QString kKey = QStringLiteral("6C17102030");

class CustomerList : public CustomerListFixture {
protected:
    // Codes 1 to 4 are also record numbers 1 to 4. The rows differ where the tests need it: GWM39
    // is 1, 0, 2 and blank, which decides who gets a label, customer 2 is excluded from SMS by
    // GWM80, and customer 3 has no number in GWM12.
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        addCustomers({
            {{"GWM05", "1"}, {"GWM01", "가나다"}, {"GWM39", "1"}, {"GWM12", "010-1111-2222"}, {"CID12", "01011112222"}},
            {{"GWM05", "2"}, {"GWM01", "라마바"}, {"GWM39", "0"}, {"GWM12", "010-3333-4444"}, {"CID12", "01033334444"}, {"GWM80", "T"}},
            {{"GWM05", "3"}, {"GWM01", "사아자"}, {"GWM39", "2"}, {"GWM34", "02-555-1234"}, {"CID34", "025551234"}},
            {{"GWM05", "4"}, {"GWM01", "차카타"}, {"GWM39", " "}, {"GWM12", "011-555-6666"}, {"CID12", "0115556666"}},
        });
    }
    // The list's label button: the label dialog printing with printKey (F7
    // the current record, F8 from it on, F9 the selection), its printer
    // dialog answered with F5.
    void printLabels(QWidget *list, int printKey)
    {
        // Both answers are queued before the click, because the click returns only after the
        // dialogs are done. They are used in order: the label dialog first, then the printer
        // dialog that its print key brings up.
        prompts.answerDialog([printKey](QDialog *d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("FormDM"));
            QTest::keyClick(FocusedIn(d), Qt::Key(printKey));
            return d->result();
        });
        prompts.answerDialog([](QDialog *d) {
            QTest::keyClick(FocusedIn(d), Qt::Key_F5);
            return d->result();
        });
        click(list, "SpeedButtonDM");
    }
};

} // namespace

TEST_F(CustomerList, TogglesShowAllCounterAndOrderColumn)
{
    auto list = openList<TFormGWMainALL>();
    EXPECT_EQ(list->SelectionKey, kKey);
    // Order 3 (code) by default, starting on the last record.
    EXPECT_EQ(list->model()->orderName(), "GWM05");
    EXPECT_EQ(label(list.get(), "StaticTextRec"), QStringLiteral("4 / 4"));
    const int codeColumn = list->columnOf("GWM05");
    // The column of the current order is painted yellow and the others stay white; column 0 serves
    // as the white sample.
    EXPECT_EQ(list->model()->data(list->model()->index(0, codeColumn), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::white));
    // Rows 0 and 3 are customers 1 and 4, whose GWM39 is 1 and blank. The blank one gets a text of
    // its own instead of an empty cell.
    EXPECT_EQ(list->model()->data(list->model()->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("직장"));
    EXPECT_EQ(list->model()->data(list->model()->index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("오류"));

    list->goRecord(1);
    key(list->grid(), Qt::Key_Space);   // stamps 1, moves to 2
    key(list->grid(), Qt::Key_Return);  // stamps 2, moves to 3
    EXPECT_EQ(label(list.get(), "StaticTextRec"), QStringLiteral("3 / 4"));
    // Read from the file, not the grid: a selection is the list's key stored in GWM99 of each
    // chosen record.
    EXPECT_EQ(stamped(kKey), (QStringList{"1", "2"}));
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("선택"));
    list->goRecord(2);
    key(list->grid(), Qt::Key_Space);   // unstamps 2
    EXPECT_EQ(stamped(kKey), QStringList{"1"});

    // Show all takes a new key: the old stamps stay in the records but no
    // longer count; a row with an older key becomes selected on one toggle.
    now = now.addSecs(1);
    click(list.get(), "SpeedButtonClearl");
    EXPECT_NE(list->SelectionKey, kKey);
    EXPECT_EQ(stamped(kKey), QStringList{"1"});
    EXPECT_EQ(list->model()->data(list->model()->index(0, 0), Qt::DisplayRole).toString(), QString());
    list->goRecord(1);
    key(list->grid(), Qt::Key_Space);
    // The toggle compares the stamp with the current key, so customer 1's older stamp counts as
    // unselected and is overwritten, not cleared.
    EXPECT_EQ(stamped(list->SelectionKey), QStringList{"1"});

    // The order is remembered per workstation under the list's name.
    list->model()->setOrder(1);
    list->close();
    EXPECT_EQ(IniFile(folders.programLog() + QStringLiteral("GWMAIN.INI")).readInteger("FormGWMainALL", "SORTORD", 0), 1);
}

TEST_F(CustomerList, StartRecNoAndChosenRecNo)
{
    TFormGWmainSMS list;
    // Must be set before show, which is when the list moves to its starting record.
    list.StartRecNo = 2;
    list.show();
    EXPECT_EQ(list.currentRecNo(), 2u);
    // Row 1 is customer 2, the one with GWM80 set, and the SMS list marks it as excluded.
    EXPECT_EQ(list.model()->data(list.model()->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("전송제외"));
    QTest::keyClick(list.grid(), Qt::Key_Down);
    list.close();
    // Closing hands back the row the list stood on: it started at 2, and Down moved it to 3.
    EXPECT_EQ(list.ChosenRecNo, 3u);
}

// The sort dialog opens on the item of the list's order: receivables and
// last transaction by their tags' names, the others by order number; an
// order the dialog does not offer checks nothing.
TEST_F(CustomerList, SortDialogOpensOnTheCurrentOrder)
{
    auto list = openList<TFormGWMainALL>();
    struct Case {
        QByteArray tag;
        int order;
        int item;
    };
    // Items count from 0, so order 1 is item 0 and order 17 item 16. GWM58 and GWM70 have no order
    // number here and are found by name as items 17 and 18; GWM99 is not offered and gives -1.
    const Case cases[] = {{"GWM58", 0, 17}, {"GWM70", 0, 18}, {{}, 1, 0}, {{}, 17, 16}, {"GWM99", 0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        if (c.tag.isEmpty())
            list->model()->setOrder(c.order);
        else
            ASSERT_TRUE(list->model()->setOrder(c.tag));
        // A new dialog for each case, since the checked item is settled when it opens. TargetTable
        // has to be set before show for the same reason.
        TFormGWMainAllSort sort(list.get());
        sort.TargetTable = list->model();
        sort.show();
        EXPECT_EQ(sort.checkedItem(), c.item);
        sort.reject();
    }
}

TEST_F(CustomerList, SortDialogKeys)
{
    struct Case {
        const char *keys;
        int start;
        QByteArray tag;
        bool closed;
    };
    // Letters count by case: C picks GWM24 and closes, while c leaves the dialog open and the
    // order at GWM05. For the colon the order is GWM05 before and after, so only the closing tells
    // that the key worked. Z and J lead to the same order.
    const Case cases[] = {
        {"C", 3, "GWM24", true},
        {"c", 3, "GWM05", false},
        {":", 3, "GWM05", true},
        {"Z", 3, "GWM70", true},
        {"I", 3, "GWM58", true},
        {"J", 1, "GWM70", true},
        {"1", 0, "GWM01", true},
    };
    auto list = openList<TFormGWMainALL>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        list->model()->setOrder(c.start);
        bool closed = false;
        prompts.answerDialog([&](QDialog *d) {
            QTest::keyClicks(gw::test::FocusedIn(d), QLatin1String(c.keys));
            // Visibility must be read before hide, which would make each case look closed.
            closed = !d->isVisible();
            d->hide();
            return closed ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        click(list.get(), "SpeedButtonSort");
        EXPECT_EQ(list->model()->orderName().toUpper(), c.tag);
        EXPECT_EQ(closed, c.closed);
    }
    // Receivables order: the column is shown and the caption says so.
    EXPECT_FALSE(list->grid()->isColumnHidden(list->columnOf("GWM01")));
    // Back to the code order first, so that the change to GWM58 below is the work of F6 and not
    // left over from the cases above.
    list->model()->setOrder(3);
    prompts.answerDialog([](QDialog *d) {
        QTest::keyClicks(gw::test::FocusedIn(d), QStringLiteral("I"));
        return int(QDialog::Accepted);
    });
    key(list->grid(), Qt::Key_F6);
    EXPECT_EQ(list->model()->orderName(), "GWM58");
    EXPECT_EQ(label(list.get(), "LabelMain"), QStringLiteral("미수자료"));
    EXPECT_FALSE(list->grid()->isColumnHidden(list->columnOf("GWM58")));
    EXPECT_EQ(list->model()->data(list->model()->index(0, list->columnOf("GWM58")), Qt::BackgroundRole)
                  .value<QBrush>().color(),
              QColor(Qt::yellow));
}

TEST_F(CustomerList, DeleteRunsTheSharedDeleteWithItsCascade)
{
    // The helper right-aligns only GWM05, so keys for other tables are written out with their
    // padding: nine blanks and the digit, plus M in the receivables.
    addCustomers({{{"GWLST01", "         3M"}, {"GWLST02", "2026.01.01"}},
                  {{"GWLST01", "         4M"}, {"GWLST02", "2026.01.01"}}},
                 OpenReceivableTable);
    addCustomers({{{"GWLST01", "         3"}, {"GWLST02", "2026.01.01"}}}, OpenCashBookTable);
    auto list = openList<TFormGWmainSMS>();
    list->goRecord(3);
    // The first F4 is answered No and must leave all four customers; the second is answered Yes.
    // Both questions are then counted.
    prompts.answerNo();
    key(list->grid(), Qt::Key_F4);
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 4);
    prompts.answerYes();
    key(list->grid(), Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 2);
    EXPECT_TRUE(prompts.questions()[1].startsWith(QStringLiteral("관리번호 : 3\r성      명 : 사아자")));
    EXPECT_EQ(column("GWM01").keys(), (QStringList{"1", "2", "4"}));
    // With true the helper returns the deleted records. The deleted customer's code has been
    // overwritten, so the old code can't be found even there.
    const QJsonArray deleted = records(QStringLiteral("GWM.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject().value("GWM05").toString(), QStringLiteral("<삭제자료>"));
    // Customer 4's row is the control: the cascade must take the rows of customer 3 and leave this
    // one.
    const QJsonArray receivables = records(QStringLiteral("GWLST.DBF"));
    ASSERT_EQ(receivables.size(), 1);
    EXPECT_EQ(receivables[0].toObject().value("GWLST01").toString(), QStringLiteral("         4M"));
    EXPECT_TRUE(records(QStringLiteral("GWLST2.DBF")).isEmpty());
    const QJsonArray events = records(QStringLiteral("QNEVENT.DBF"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toObject().value("QNEVENT04").toString(), QStringLiteral("삭제"));
    // The counter reads like "3 / 4"; splitting at blanks makes the total the third part. It stays
    // 4, so the deleted record is still counted.
    EXPECT_EQ(label(list.get(), "StaticTextRec").section(' ', 2), QStringLiteral("4"));

    // A refused right stops before the question.
    RecordForm::setRightChecker([](const QString &) { return false; });
    key(list->grid(), Qt::Key_F4);
    RecordForm::setRightChecker({});
    // Still the two questions from before, so the refusal came before a third could be asked.
    EXPECT_EQ(prompts.questions().size(), 2);
}

TEST_F(CustomerList, KeyChangeRekeysEveryTableAndMovesThePicture)
{
    const QString old = QStringLiteral("         3");
    addCustomers({{{"GWLST01", old + "M"}, {"GWLST02", "2026.01.01"}}}, OpenReceivableTable);
    // Two rows under one code, so the change has to go on past the first match.
    addCustomers({{{"GWLST01", old}, {"GWLST02", "2026.01.01"}}, {{"GWLST01", old}, {"GWLST02", "2026.02.01"}}},
                 OpenCashBookTable);
    addCustomers({{{"GWT05", old}, {"GWT07", "2026.01.01"}}}, OpenConsultTable);
    addCustomers({{{"GWT05", old}, {"GWT07", "2025.01.01"}}}, OpenConsultArchiveTable);
    addCustomers({{{"GWR20", old}, {"GWR01", "2026.03.01"}}}, OpenReservationTable);
    // Both call rows carry the same code, but only the one with DBNAME GWM belongs to the
    // customer; the GWN row must keep its code.
    addCustomers({{{"CODE", old}, {"DBNAME", "GWM"}, {"TEL", "0255512345"}},
                  {{"CODE", old}, {"DBNAME", "GWN"}, {"TEL", "0255500000"}}},
                 OpenCallLogTable);
    addCustomers({{{"CODE", old}, {"DBNAME", "GWM"}}}, OpenCallArchiveTable);
    const QString image = EnsureFolder(data, QStringLiteral("IMAGE"));
    // The picture's name uses the code without its padding: M3.JPG for customer 3, to become
    // M33.JPG. The INI entry below goes by the same name and has to move with it.
    QFile pic(image + QStringLiteral("/M3.JPG"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("jpeg");
    pic.close();
    IniFile(data + QStringLiteral("LOG/GWIMAGE.INI")).writeString("SCRMODE", "M3", "T");

    auto list = openList<TFormGWMainALL>();
    list->goRecord(3);
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->findChild<TxEdit *>(QStringLiteral("xEditANo"))->SetText(QStringLiteral("33"));
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    key(list->grid(), Qt::Key_F2);
    ASSERT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    // Eight blanks and two digits keep the stored width of ten. The codes checked next are sorted
    // as text, which is why 33 comes before 4.
    const QString neu = QStringLiteral("        33");
    EXPECT_EQ(column("GWM01").keys(), (QStringList{"1", "2", "33", "4"}));
    EXPECT_EQ(records("GWLST.DBF")[0].toObject().value("GWLST01").toString(), neu + "M");
    for (const auto &r : records("GWLST2.DBF"))
        EXPECT_EQ(r.toObject().value("GWLST01").toString(), neu);
    EXPECT_EQ(records("GWT.DBF")[0].toObject().value("GWT05").toString(), neu);
    EXPECT_EQ(records("GWTLST.DBF")[0].toObject().value("GWT05").toString(), neu);
    EXPECT_EQ(records("GWR.DBF")[0].toObject().value("GWR20").toString(), neu);
    const QJsonArray calls = records("CIDLOG.DBF");
    EXPECT_EQ(calls[0].toObject().value("CODE").toString(), neu);
    EXPECT_EQ(calls[1].toObject().value("CODE").toString(), old);   // a staff member's row
    EXPECT_EQ(records("CIDLOG1.DBF")[0].toObject().value("CODE").toString(), neu);
    EXPECT_FALSE(QFile::exists(image + "/M3.JPG"));
    EXPECT_TRUE(QFile::exists(image + "/M33.JPG"));
    const IniFile ini(data + QStringLiteral("LOG/GWIMAGE.INI"));
    EXPECT_EQ(ini.readString("SCRMODE", "M33"), "T");
    EXPECT_FALSE(ini.valueExists("SCRMODE", "M3"));
    const QJsonObject event = records("QNEVENT.DBF")[0].toObject();
    EXPECT_EQ(event.value("QNEVENT04").toString(), QStringLiteral("변경"));
    EXPECT_EQ(event.value("QNEVENT05").toString(), old);
    EXPECT_EQ(event.value("QNEVENT06").toString(), neu);

    // A consultation row locked elsewhere stops the next change with its report.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    DataTable holder;
    OpenConsultTable(holder);
    holder.table().lockRecord(1);
    // Still record 3: the first change rewrote the code in place, so this customer now has code 33
    // and is to become 34.
    list->goRecord(3);
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->findChild<TxEdit *>(QStringLiteral("xEditANo"))->SetText(QStringLiteral("34"));
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    key(list->grid(), Qt::Key_F2);
    holder.table().unlock(1);
    // Restored before the ASSERT that follows, so a failure there doesn't leave later tests with
    // the short wait.
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    ASSERT_FALSE(prompts.messages().isEmpty());
    const QString report = prompts.messages().last();
    // The tables are changed one after another, and the report names those done before the stop
    // and those not reached or refused. The locked consultation table therefore appears in the
    // second list.
    EXPECT_TRUE(report.contains(QStringLiteral("변경된 자료: 고객자료(GWM), 미수금(GWLST), 현금출납(GWLST2)")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("변경되지 않은 자료: 상담주문(GWT)"))) << report.toStdString();
    // What was changed before the stop is not rolled back: the consultation row still has 33 while
    // the cash book already has 34.
    EXPECT_EQ(records("GWT.DBF")[0].toObject().value("GWT05").toString(), neu);
    EXPECT_EQ(records("GWLST2.DBF")[0].toObject().value("GWLST01").toString(), QStringLiteral("        34"));
    // One event from the first change and one from this partial change.
    EXPECT_EQ(records("QNEVENT.DBF").size(), 2);
}

TEST_F(CustomerList, LabelWalkUnstampsCustomersWithoutDmAddress)
{
    auto list = openList<TFormGWMainALL>();
    for (quint32 r : {1u, 2u, 3u, 4u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    EXPECT_EQ(stamped(kKey), (QStringList{"1", "2", "3", "4"}));
    // The label dialog gets the list's second cursor, the selection and the
    // DM target of each customer.
    bool shown = false;
    prompts.answerDialog([&](QDialog *dialog) {
        auto *form = qobject_cast<printing::TFormDM *>(dialog);
        EXPECT_NE(form, nullptr);
        if (form) {
            shown = true;
            // Compares addresses: the dialog must work on the list's own second cursor, not on the
            // one that drives the grid.
            EXPECT_EQ(form->SourceTable, &list->scopeTable());
            EXPECT_TRUE(form->UseTarget);
        }
        return int(QDialog::Rejected);
    });
    click(list.get(), "SpeedButtonDM");
    // Customers 2 (GWM39 0) and 4 (blank) lose their stamps before the dialog opens, so rejecting
    // it does not bring them back.
    EXPECT_EQ(stamped(kKey), (QStringList{"1", "3"}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

// The label dialog prints from the list's current customer: F7 a page of
// it, F8 from it to the end of the list in the list's order (customers
// without a DM target passed over), read back from the PDF.
TEST_F(CustomerList, LabelsPrintFromTheListsCurrentCustomer)
{
    {
        // The block closes this table before the list opens the same file.
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        // Each address goes into the field its customer's target points to: GWM22 for GWM39 1,
        // GWM32 for 2. Customer 4 has an address but a blank target, so its text must not turn up
        // in the PDF.
        const QList<QPair<quint32, QPair<const char *, QString>>> addresses = {
            {1, {"GWM22", QStringLiteral("직장일동")}}, {3, {"GWM32", QStringLiteral("자택삼동")}},
            {4, {"GWM22", QStringLiteral("직장사동")}}};
        for (const auto &[recno, field] : addresses)
            t.editRecord(recno, [&] { t.setText(t.fieldIndex(QString::fromLatin1(field.first)), cp949::encode(field.second)); });
    }
    const QString pdf = folders.programFolder() + QStringLiteral("labels.pdf");
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf, PdfPrinterDirectory::Page::Default));
    auto list = openList<TFormGWMainALL>();
    for (quint32 r : {1u, 2u, 3u, 4u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    // Prints from the given record and returns the address words found in the PDF. The old PDF is
    // removed first, so a run that prints nothing can't be mistaken for the one before.
    auto print = [&](quint32 current, int printKey) {
        QFile::remove(pdf);
        list->goRecord(current);
        printLabels(list.get(), printKey);
        QStringList found;
        for (const auto &w : testsupport::pdfWords(pdf))
            if (w.text.startsWith(QStringLiteral("직장")) || w.text.startsWith(QStringLiteral("자택")))
                found << w.text;
        // An address may be found more than once; dropping repeats keeps the first of each, so the
        // order of the customers is still checked.
        found.removeDuplicates();
        return found;
    };
    EXPECT_EQ(print(3, Qt::Key_F7), QStringList{QStringLiteral("자택삼동")});
    EXPECT_EQ(print(1, Qt::Key_F7), QStringList{QStringLiteral("직장일동")});
    EXPECT_EQ(print(3, Qt::Key_F8), QStringList{QStringLiteral("자택삼동")});
    // From customer 1 to the end the walk meets 1, 2, 3 and 4; 2 and 4 have no target, which
    // leaves two addresses.
    EXPECT_EQ(print(1, Qt::Key_F8), (QStringList{QStringLiteral("직장일동"), QStringLiteral("자택삼동")}));
    printing::setPrinterDirectory(nullptr);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    // The grid still stands where it was and the second cursor lost its
    // order's filter.
    EXPECT_EQ(list->currentRecNo(), 1u);
    EXPECT_FALSE(list->scopeTable().cursor().hasFilter());
}

TEST_F(CustomerList, ExportWritesTheSelectedCustomersWithTheInstallationsCaptions)
{
    auto list = openList<TFormGWMainALL>();
    for (quint32 r : {1u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    const QString path = folders.programFolder() + QStringLiteral("고객.xlsx");
    // Both the file name and the F12 for the export dialog are prepared before the click that asks
    // for them.
    prompts.answerFile(path);
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(gw::test::FocusedIn(dialog), Qt::Key_F12);
        return dialog->result();
    });
    click(list.get(), "SpeedButtonMakeXLS");
    const QJsonObject book = testsupport::readXlsx(path);
    ASSERT_TRUE(book.value("ok").toBool()) << book.value("error").toString().toStdString();
    const QJsonArray rows = book.value("rows").toArray();
    // One caption row and the two stamped customers.
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray header = rows[0].toArray();
    ASSERT_EQ(header.size(), 37);
    EXPECT_EQ(header[0].toObject().value("v").toString(), QStringLiteral("관리번호"));
    // This caption can be set per installation, so it is compared with the session's value instead
    // of a fixed text.
    EXPECT_EQ(header[2].toObject().value("v").toString(), session().customerFieldCaption(QStringLiteral("02")));
    EXPECT_EQ(header[36].toObject().value("v").toString(), QStringLiteral("참고사항"));
    // Column 1 holds the name. The two rows come in the list's code order, customer 1 before 3.
    EXPECT_EQ(rows[1].toArray()[1].toObject().value("v").toString(), QStringLiteral("가나다"));
    EXPECT_EQ(rows[2].toArray()[1].toObject().value("v").toString(), QStringLiteral("사아자"));
    EXPECT_TRUE(list->isVisible());
}

namespace {

// Collects what the bulk SMS dialog would be handed.
class CapturingSms : public SmsDialogService {
public:
    // Everything is read during the call: the popup setting because it is switched back
    // afterwards, the rows because the request is only borrowed.
    void openSmsDialog(const SmsDialogRequest &request) override
    {
        popupWhileShown = session().cidPopupEnabled();
        request.source->forEachRow([&](const SmsRecipientRow &row) { names << row.name.trimmed(); });
        message = request.messageText;
    }
    QStringList names;
    QString message;
    // Starts true, so the test's check for false fails if the dialog is never opened.
    bool popupWhileShown = true;
};

} // namespace

TEST_F(CustomerList, BulkSmsSeesSelectedMobileCustomersNotExcluded)
{
    CapturingSms sms;
    RegisterSmsDialogService(&sms);
    auto list = openList<TFormGWmainSMS>();
    for (quint32 r : {1u, 2u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    key(list->grid(), Qt::Key_F9);
    // The recorder lives on this test's stack, so it is taken out before an early exit could leave
    // the service pointing at it.
    RegisterSmsDialogService(nullptr);
    // Three customers are stamped, but 2 is excluded by GWM80 and 3 has no mobile number. Customer
    // 4 has one and was not stamped.
    EXPECT_EQ(sms.names, QStringList{QStringLiteral("가나다")});
    EXPECT_EQ(sms.message, QStringLiteral("[[성명]]귀하,메세지를 적으세요."));
    EXPECT_FALSE(sms.popupWhileShown);
    // The popup is off only while the dialog is open.
    EXPECT_TRUE(session().cidPopupEnabled());

    // F8 toggles the exclusion of the current row in place.
    list->goRecord(2);
    key(list->grid(), Qt::Key_F8);
    EXPECT_EQ(column("GWM80").value("2"), "F");
    // Unlike Space, which moves on to the next row, F8 stays where it is.
    EXPECT_EQ(list->currentRecNo(), 2u);
}

TEST_F(CustomerList, OutwardCommandsWithNothingRegistered)
{
    auto list = openList<TFormGWMainALL>();
    list->goRecord(1);
    key(list->grid(), Qt::Key_Space);
    // Space moved the list on to record 2. The stamp on customer 1 stays, and the waybill command
    // needs it to get as far as the unregistered service.
    list->goRecord(1);
    for (const char *button : {"SpeedButtonGuest", "SpeedButtonLST", "SpeedButtonKRInvoicePrt"}) {
        SCOPED_TRACE(button);
        prompts.clear();
        click(list.get(), button);
        EXPECT_EQ(prompts.messages(), QStringList{FunctionNotAvailableMessage()});
    }
    EXPECT_TRUE(list->isVisible());

    now = now.addSecs(1);   // a list opened in the same second would share the key
    auto sms = openList<TFormGWmainSMS>();
    prompts.clear();
    // Nothing is selected in this list, so F9 first asks whether to take all customers; only a Yes
    // leads on to the service.
    prompts.answerYes();
    key(sms->grid(), Qt::Key_F9);
    EXPECT_EQ(prompts.questions(), QStringList{QStringLiteral("전체고객 자료를 처리시겠습니까?")});
    EXPECT_EQ(prompts.messages(), QStringList{FunctionNotAvailableMessage()});

    // Waybills without a selection refuse.
    prompts.clear();
    // Customer 1 still carries the first list's stamp, but this list has a key of its own and
    // counts no selection.
    click(sms.get(), "SpeedButtonKRInvoicePrt");
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("고객 자료를 먼저 선택해야 합니다. 확인요망")});
}

TEST_F(CustomerList, RecordFormListOpensTheSmsListAndReturnsTheChosenRecord)
{
    RegisterCustomerLists();
    prompts.answerDialog([](QDialog *d) {
        // The service passes a plain QDialog; the cast relies on the list being the dialog opened,
        // whose name is checked below.
        auto *list = static_cast<ListForm *>(d);
        d->show();
        EXPECT_EQ(d->objectName(), QStringLiteral("FormGWMainSMS"));
        EXPECT_EQ(list->currentRecNo(), 2u);
        QTest::keyClick(list->grid(), Qt::Key_Down);
        d->close();
        // The result is Rejected, yet OpenCustomerList must return true and hand back the record:
        // the choice travels through closing the list, not through the dialog's result.
        return int(QDialog::Rejected);
    });
    quint32 chosen = 0;
    ASSERT_TRUE(OpenCustomerList(2, chosen));
    // Taken out again so that later tests start without a registered list service.
    RegisterCustomerListService(nullptr);
    EXPECT_EQ(chosen, 3u);
}

TEST_F(CustomerList, WindowsFitTheScreen)
{
    // A 1024 x 768 screen less 60 pixels in height, so windows may be at most 1024 by 708. Only
    // the size is compared, not the position.
    const QRect screen(0, 60, 1024, 768 - 60);
    auto all = openList<TFormGWMainALL>();
    auto sms = openList<TFormGWmainSMS>();
    TFormGWMainAllSort sort;
    sort.show();
    TFormGWMainAllScope scope;
    scope.show();
    for (QWidget *w : {static_cast<QWidget *>(all.get()), static_cast<QWidget *>(sms.get()),
                       static_cast<QWidget *>(&sort), static_cast<QWidget *>(&scope)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // The frame geometry includes the window's borders and title, which a plain width would
        // leave out.
        EXPECT_LE(w->frameGeometry().width(), screen.width());
        EXPECT_LE(w->frameGeometry().height(), screen.height());
    }
}

// The delivery edition's list and quick search show "동호수" 28 and "주소"
// 20 characters wide.
TEST_F(CustomerList, DeliveryEditionBuildingAndAddressColumnWidths)
{
    auto list = openList<TFormGWMainSMS2>();
    const QFontMetrics listFont = list->grid()->fontMetrics();
    const int building = list->grid()->columnWidth(list->columnOf("GWM33"));
    const int address = list->grid()->columnWidth(list->columnOf("GWM32"));
    // Widths depend on the font, so they are measured in zeros of the grid's own font: at least 28
    // of them and less than 30, which leaves room for a small margin. The address column gets the
    // same treatment with 20 and 22.
    EXPECT_GE(building, listFont.horizontalAdvance(QString(28, QLatin1Char('0'))));
    EXPECT_LT(building, listFont.horizontalAdvance(QString(30, QLatin1Char('0'))));
    EXPECT_GE(address, listFont.horizontalAdvance(QString(20, QLatin1Char('0'))));
    EXPECT_LT(address, listFont.horizontalAdvance(QString(22, QLatin1Char('0'))));

    TFormGWMainSeek2 seek;
    auto *grid = seek.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    const QFontMetrics seekFont = grid->fontMetrics();
    // The checks below use fixed column numbers; the header texts make sure that 6 and 7 are still
    // the columns meant.
    ASSERT_EQ(grid->horizontalHeaderItem(6)->text(), QStringLiteral("동호수"));
    ASSERT_EQ(grid->horizontalHeaderItem(7)->text(), QStringLiteral("주소"));
    EXPECT_GE(grid->columnWidth(6), seekFont.horizontalAdvance(QString(28, QLatin1Char('0'))));
    EXPECT_LT(grid->columnWidth(6), seekFont.horizontalAdvance(QString(30, QLatin1Char('0'))));
    EXPECT_GE(grid->columnWidth(7), seekFont.horizontalAdvance(QString(20, QLatin1Char('0'))));
    EXPECT_LT(grid->columnWidth(7), seekFont.horizontalAdvance(QString(22, QLatin1Char('0'))));
}

// Each list window holds its own commands: the code change (F2) and labels
// only in the general list, the SMS exclusion (F8) and bulk SMS (F9) only
// in the SMS lists, the waybills not in the delivery edition's.
TEST_F(CustomerList, EachWindowHasItsOwnCommandsAndKeys)
{
    struct Case {
        const char *name;
        // A function, not a finished window, so each list is built in its own pass, after the
        // clock has moved on.
        std::function<std::unique_ptr<ListForm>()> open;
        QStringList has, lacks;
        bool keyChange, sms;
    };
    const QList<Case> cases = {
        {"FormGWMainALL", [this] { return std::unique_ptr<ListForm>(openList<TFormGWMainALL>()); },
         {"SpeedButtonRep", "SpeedButtonDM", "SpeedButtonKRInvoicePrt"}, {"BitBtnSMS_NO", "SpeedButtonSMS"}, true,
         false},
        {"FormGWMainSMS", [this] { return std::unique_ptr<ListForm>(openList<TFormGWmainSMS>()); },
         {"BitBtnSMS_NO", "SpeedButtonSMS", "SpeedButtonKRInvoicePrt"}, {"SpeedButtonRep", "SpeedButtonDM"}, false,
         true},
        {"FormGWMainSMS2", [this] { return std::unique_ptr<ListForm>(openList<TFormGWMainSMS2>()); },
         {"BitBtnSMS_NO", "SpeedButtonSMS"}, {"SpeedButtonRep", "SpeedButtonDM", "SpeedButtonKRInvoicePrt"}, false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        now = now.addSecs(1);
        std::unique_ptr<ListForm> list = c.open();
        EXPECT_EQ(list->objectName(), QLatin1String(c.name));
        for (const QString &b : c.has)
            EXPECT_NE(list->findChild<QPushButton *>(b), nullptr) << b.toStdString();
        for (const QString &b : c.lacks)
            EXPECT_EQ(list->findChild<QPushButton *>(b), nullptr) << b.toStdString();

        prompts.clear();
        list->goRecord(1);
        key(list->grid(), Qt::Key_F8);
        // Customer 1 starts without the exclusion. F8 sets it in the SMS lists, while in the
        // general list the key must leave the field alone, so the comparison equals c.sms.
        EXPECT_EQ(column(QStringLiteral("GWM80")).value(QStringLiteral("1")) == QLatin1String("T"), c.sms);
        // A second F8 takes the exclusion off again, because the next pass uses the same customer
        // and expects to find it unset.
        if (c.sms)
            key(list->grid(), Qt::Key_F8);
        key(list->grid(), Qt::Key_F9);   // no selection: the SMS lists ask first (answered No)
        EXPECT_EQ(prompts.questions(),
                  c.sms ? QStringList{QStringLiteral("전체고객 자료를 처리시겠습니까?")} : QStringList());
        int changeDialogs = 0;
        // The answer counts how often it is used: once for F2 in the general list, not at all in
        // the SMS lists.
        prompts.answerDialog([&](QDialog *) {
            ++changeDialogs;
            return int(QDialog::Rejected);
        });
        key(list->grid(), Qt::Key_F2);
        EXPECT_EQ(changeDialogs, c.keyChange ? 1 : 0);
        prompts.clear();
        list->close();
    }
}

// Labels for customers without a DM target (a new customer stores none):
// the label dialog says there is nothing to print for them, and nothing is
// printed.
TEST_F(CustomerList, LabelsOfCustomersWithoutADmTargetPrintNothing)
{
    const QString pdf = folders.programFolder() + QStringLiteral("labels.pdf");
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf, PdfPrinterDirectory::Page::Default));
    auto list = openList<TFormGWMainALL>();
    for (const int printKey : {Qt::Key_F7, Qt::Key_F8}) {
        SCOPED_TRACE(printKey);
        prompts.clear();
        list->goRecord(4);   // the last customer, blank target
        printLabels(list.get(), printKey);
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("선택한 D.M.발송 대상에 해당하는 자료가 없어 인쇄할 라벨이 없습니다.")});
        // The PDF is not removed between the passes, so this also shows that neither key has
        // created it.
        EXPECT_FALSE(QFileInfo::exists(pdf));
        // A refused print must leave the list on the customer it started from.
        EXPECT_EQ(list->currentRecNo(), 4u);
    }
    printing::setPrinterDirectory(nullptr);
}
