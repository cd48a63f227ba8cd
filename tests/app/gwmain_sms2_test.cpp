// The delivery edition's customer list and its dialogs: toggles, the scope
// (stamp sets read back with python3-dbfread), sort keys and their memory,
// bulk SMS to the SMS stand-in on loopback, the export read back with
// openpyxl, delete with the cash book, and the quick search.
#include "customers/gwmain_all_scope2.h"
#include "customers/gwmain_all_sort2.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_sms2.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "sms/sms_dialog.h"
#include "foundation/txedit.h"
#include "tests/customers/customer_list_fixture.h"
#include "tests/sms/sms_stand_in_service.h"
#include "tests/sms/sms_dialog_script.h"
#include "tests/support/xlsxread.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>

using namespace gw;
using namespace gw::test;

namespace {

// Four customers and a helper that drives the scope dialog are shared by six tests of the edition
// 2 list. SetUp switches the session to edition 2 and adds the customers, so a test finds codes 1
// to 4 in place before it opens a list or dialog. Modal dialogs and questions are answered from a
// queue, so an answer has to be queued before the key or click that raises the prompt. Results are
// mostly checked in the stored tables, the INI files, the workbook or the calls the SMS service
// received, not only in the widgets.
class GwMainSms2 : public CustomerListFixture {
protected:
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        session().edition = 2;
        // The rows are built to tell near matches apart. Names 1 and 4 share "가나"; 1 and 4 have a
        // mobile number ending in 2222, while 3 has it only in the GWM34 number. Customer 2 has a
        // mobile number but GWM80 is "T". "역삼동" is in GWM32 for customer 1 and in GWM22 for
        // customer 2. Changing one value can shift the expected sets of several tests.
        addCustomers({
            {{"GWM05", "1"}, {"GWM01", "가나다"}, {"GWM07", "2026.01.05"}, {"GWM12", "010-1111-2222"},
             {"CID12", "01011112222"}, {"CID12N", "2222"}, {"GWM65", "01011112222"}, {"GWM51", "1975.03.15"},
             {"GWM70", "2026.03.01"}, {"GWM56", "5"}, {"GWM33", "101동 202호"}, {"GWM32", "역삼동"},
             {"GWM66", "101동202호역삼동"}, {"GWM88", "단골 손님"}},
            {{"GWM05", "2"}, {"GWM01", "라마바"}, {"GWM07", "2026.02.10"}, {"GWM12", "010-3333-4444"},
             {"CID12", "01033334444"}, {"CID12N", "4444"}, {"GWM65", "01033334444"}, {"GWM80", "T"}, {"GWM51", "1975.04.01"},
             {"GWM70", "2026.01.01"}, {"GWM56", "12"}, {"GWM22", "역삼동"}},
            {{"GWM05", "3"}, {"GWM01", "사아자"}, {"GWM07", "2026.03.20"}, {"GWM34", "555-2222"},
             {"CID34", "5552222"}, {"CID34N", "2222"}, {"GWM51", "1980.12.28"}, {"GWM70", "2026.02.01"},
             {"GWM56", "0"}, {"GWM33", "303동"}},
            {{"GWM05", "4"}, {"GWM01", "가나라"}, {"GWM07", "2026.04.01"}, {"GWM12", "010-5555-2222"},
             {"CID12", "01055552222"}, {"CID12N", "2222"}, {"GWM51", "2024.01.03"}, {"GWM70", "2025.12.31"},
             {"GWM56", "1"}},
        });
    }
    void TearDown() override
    {
        // The session outlives the test, so the edition goes back to 1 for whatever runs next in
        // this process.
        session().edition = 1;
        CustomerListFixture::TearDown();
    }
    QString iniPath() { return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI")); }

    // Runs the scope dialog with the given ticks and texts on a cursor of
    // GWM.DBF and returns the codes stamped.
    QStringList scope(const QList<QPair<const char *, QString>> &settings, bool mobileOnly, bool yes = true)
    {
        DataTable target;
        OpenCustomerTable(target);
        TFormGWMainAllScope2 dialog;
        dialog.TargetTable = &target;
        // Each call takes a new key (K1, K2 and so on), so stamps left by an earlier call are not
        // counted in this one.
        dialog.SelectionKey = QStringLiteral("K%1").arg(++m_keys);
        dialog.MobileOnly = mobileOnly;
        dialog.show();
        // The ticks remembered from the case before are cleared first.
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->objectName() != QLatin1String("CheckBoxSMS"))
                box->setChecked(false);
        // A name that belongs to a check box ticks it and its text is ignored; any other name must
        // be a TxEdit, which receives the text.
        for (const auto &[name, value] : settings) {
            if (auto *box = dialog.findChild<QCheckBox *>(QLatin1String(name)))
                box->setChecked(true);
            else
                dialog.findChild<TxEdit *>(QLatin1String(name))->SetText(value);
        }
        // Only an empty set of ticks asks.
        if (settings.isEmpty() && yes)
            prompts.answerYes();
        else if (settings.isEmpty())
            prompts.answerNo();
        // F12 runs the dialog from whichever widget has the focus. The answer to the question must
        // already be queued, because it is asked while this key is handled.
        QTest::keyClick(FocusedIn(&dialog), Qt::Key_F12);
        // The table is closed before the stamps are read back from the file.
        target.close();
        return stamped(dialog.SelectionKey);
    }
    int m_keys = 0;
};

} // namespace

TEST_F(GwMainSms2, ScopeConditionsGiveExactStampSets)
{
    struct Case {
        const char *what;
        QList<QPair<const char *, QString>> settings;
        QStringList codes;
    };
    // Range ends are inclusive: delivery from 2026.01.01 takes customer 2 on that very day, but
    // not customer 4 on 2025.12.31. With CheckBox51X only month and day count, so 03.01 to 04.01
    // finds 1975.03.15 and 1975.04.01 although 2024 is typed. A start later in the year than the
    // end wraps round: 12.20 to 01.10 finds 12.28 and 01.03. The points limit is typed with
    // commas, and from 1 upwards leaves out customer 3 with 0.
    const QList<Case> cases = {
        {"code", {{"CheckBox05", {}}, {"xEditF05", "2"}, {"xEditT05", "3"}}, {"2", "3"}},
        {"receipt", {{"CheckBox07", {}}, {"xEditF07", "2026.02.01"}, {"xEditT07", "2026.03.31"}}, {"2", "3"}},
        {"name", {{"CheckBox01", {}}, {"xEdit01", "가나"}}, {"1", "4"}},
        {"phone", {{"CheckBox65", {}}, {"xEdit65", "3333"}}, {"2"}},
        {"year kept", {{"CheckBox51", {}}, {"xEditF51", "1975.03.01"}, {"xEditT51", "1975.03.31"}}, {"1"}},
        {"year ignored", {{"CheckBox51", {}}, {"CheckBox51X", {}}, {"xEditF51", "2024.03.01"}, {"xEditT51", "2024.04.01"}},
         {"1", "2"}},
        {"across the year end",
         {{"CheckBox51", {}}, {"CheckBox51X", {}}, {"xEditF51", "2024.12.20"}, {"xEditT51", "2025.01.10"}}, {"3", "4"}},
        {"address", {{"CheckBox22", {}}, {"xEdit22", "역삼"}}, {"2"}},
        {"building", {{"CheckBox32", {}}, {"xEdit32", "303"}}, {"3"}},
        {"building or address", {{"CheckBox32", {}}, {"xEdit32", "역삼"}}, {"1"}},
        {"notes", {{"CheckBox88", {}}, {"xEdit88", "단골"}}, {"1"}},
        {"delivery", {{"CheckBox70", {}}, {"xEditF70", "2026.01.01"}, {"xEditT70", "2026.02.28"}}, {"2", "3"}},
        {"points", {{"CheckBox56", {}}, {"xEditF56", "1"}, {"xEditT56", "9,999,999"}}, {"1", "2", "4"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scope(c.settings, false), c.codes) << c.what;

    // Nothing ticked: every customer, or with mobile-only those with a
    // mobile key not excluded; answered No, nothing at all.
    EXPECT_EQ(scope({}, false), (QStringList{"1", "2", "3", "4"}));
    // Customer 2 drops out through GWM80 "T", customer 3 because it has no CID12.
    EXPECT_EQ(scope({}, true), (QStringList{"1", "4"}));
    EXPECT_EQ(scope({}, false, false), QStringList());
    // The ticks are kept in GWTYPE2.INI.
    const IniFile ini(JoinPath(ProgramLogFolder(), QStringLiteral("GWTYPE2.INI")));
    // An earlier case ticked this box, but later runs cleared it, so N is what remains. The text
    // of xEdit88 survives those runs because the helper clears ticks only.
    EXPECT_EQ(ini.readString(QStringLiteral("FormGWMainAllScope2"), QStringLiteral("CHECK51X")), QStringLiteral("N"));
    EXPECT_EQ(ini.readString(QStringLiteral("FormGWMainAllScope2"), QStringLiteral("xEdit88")), QStringLiteral("단골"));
}

TEST_F(GwMainSms2, TogglesExclusionSortKeysAndBothSortOrders)
{
    int order = 0;
    {
        auto list = openList<TFormGWMainSMS2>();
        EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM05"));
        list->goRecord(2);
        key(list->grid(), Qt::Key_Return);
        EXPECT_EQ(stamped(list->SelectionKey), QStringList{"2"});
        // The record is set again before each key, so the check does not depend on where the
        // previous key left the cursor.
        list->goRecord(2);
        key(list->grid(), Qt::Key_Space);
        EXPECT_EQ(column(QStringLiteral("GWM99")).value(QStringLiteral("2")), QString());
        list->goRecord(3);
        key(list->grid(), Qt::Key_F8);
        EXPECT_EQ(column(QStringLiteral("GWM80")).value(QStringLiteral("3")), QStringLiteral("T"));

        struct Case { char key; QByteArray tag; int remembered; };
        // The keys run in sequence on one list. 'A' expects the same order and number that '9'
        // gave, and ':' keeps the GWM56 order while the remembered number becomes -1.
        const Case cases[] = {{'3', "GWM07", 2}, {'9', "GWM56", 4}, {'A', "GWM56", 4}, {':', "GWM56", -1}};
        for (const Case &c : cases) {
            prompts.answerDialog([&](QDialog *d) {
                d->show();
                QTest::keyClick(FocusedIn(d), c.key);
                return d->result();
            });
            key(list->grid(), Qt::Key_F6);
            EXPECT_EQ(list->model()->orderName().toUpper(), c.tag) << c.key;
            // The default of 99 is none of the expected numbers, so a missing entry cannot pass.
            EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("FormGWMainAllSort2"), QStringLiteral("SORTORD"), 99),
                      c.remembered);
        }
        // The order number is taken while the list is open, to compare with what is in the INI
        // file after closing.
        order = list->model()->order();
        list->close();
    }
    // The list's own order is kept as an order number, in its own section.
    EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("FormGWMainSMS2"), QStringLiteral("SORTORD"), 0), order);
    // With 4 (points) remembered, opening the dialog orders by points at once.
    IniFile(iniPath()).writeInteger(QStringLiteral("FormGWMainAllSort2"), QStringLiteral("SORTORD"), 4);
    // The list itself is expected to open by GWM05, so the change to GWM56 has to come from the
    // dialog's remembered 4.
    IniFile(iniPath()).writeInteger(QStringLiteral("FormGWMainSMS2"), QStringLiteral("SORTORD"), 3);
    auto list = openList<TFormGWMainSMS2>();
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM05"));
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        // Checked before any key is pressed: opening the dialog alone has changed the order, and
        // rejecting it does not change it back.
        EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM56"));
        d->close();
        return int(QDialog::Rejected);
    });
    click(list.get(), "SpeedButtonSort");
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM56"));
}

TEST_F(GwMainSms2, StartAndChosenRecordAndDeleteWithTheCashBook)
{
    // Cash book codes are right-aligned to ten characters. The two rows differ only in the code,
    // so the one left shows which customer's entries were removed.
    appendRows(OpenCashBookTable, {{{"GWLST01", "         2"}, {"GWLST02", "2026.01.01"}},
                                   {{"GWLST01", "         3"}, {"GWLST02", "2026.01.01"}}});
    TFormGWMainSMS2 list;
    // StartRecNo is set before show, which is why the list is built here directly.
    list.StartRecNo = 2;
    list.show();
    EXPECT_EQ(list.currentRecNo(), 2u);
    prompts.answerYes();
    key(list.grid(), Qt::Key_F4);
    EXPECT_FALSE(column(QStringLiteral("GWM01")).contains(QStringLiteral("2")));
    const QJsonArray book = records(QStringLiteral("GWLST2.DBF"));
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book.at(0).toObject().value(QStringLiteral("GWLST01")).toString(), QStringLiteral("         3"));
    const QJsonArray events = records(QStringLiteral("QNEVENT.DBF"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).toObject().value(QStringLiteral("QNEVENT04")).toString(), QStringLiteral("삭제"));
    EXPECT_EQ(events.at(0).toObject().value(QStringLiteral("QNEVENT05")).toString(), QStringLiteral("         2"));
    // The record is noted before Escape closes the list; the later check against 0 rules out two
    // empty values agreeing.
    const quint32 at = list.currentRecNo();
    key(list.grid(), Qt::Key_Escape);
    EXPECT_EQ(list.ChosenRecNo, at);
    EXPECT_NE(at, 0u);
}

TEST_F(GwMainSms2, BulkSmsReachesTheStandInForSelectedMobileCustomersOnly)
{
    SmsStandInService service;
    ASSERT_TRUE(service.start());
    service.addAccount("member1", {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 20});
    PointSmsServiceAt(folders.programLog(), service.address(), QStringLiteral("AFF000001"));
    RegisterSmsDialog();
    auto list = openList<TFormGWMainSMS2>();
    // Three customers are selected but one number is expected: customer 2 is excluded by GWM80 and
    // customer 3 has no mobile number.
    for (quint32 r : {1u, 2u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    prompts.answerDialog([&](QDialog *d) {
        return SendFromSmsDialog(d, QStringLiteral("member1"), QStringLiteral("secret"), QStringLiteral("02-1234-5678"));
    });
    key(list->grid(), Qt::Key_F9);
    // The registration is undone before the first ASSERT, which could leave the test early.
    RegisterSmsDialogService(nullptr);
    const QList<SmsStandInService::Call> sent = service.calls("sms");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body.value("to").toArray(), (QJsonArray{"010", "1111", "2222"}));
}

TEST_F(GwMainSms2, ExportWritesTheElevenColumnsOfTheSelection)
{
    auto list = openList<TFormGWMainSMS2>();
    for (quint32 r : {1u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    const QString path = folders.programFolder() + QStringLiteral("고객2.xlsx");
    // The file name and the dialog's answer are both queued before the click that starts the
    // export.
    prompts.answerFile(path);
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(FocusedIn(dialog), Qt::Key_F12);
        return dialog->result();
    });
    click(list.get(), "SpeedButtonMakeXLS");
    const QJsonObject book = testsupport::readXlsx(path);
    ASSERT_TRUE(book.value("ok").toBool()) << book.value("error").toString().toStdString();
    const QJsonArray rows = book.value("rows").toArray();
    // One header row plus customers 1 and 3; the row indexes below rely on this count.
    ASSERT_EQ(rows.size(), 3);
    QStringList header;
    for (const auto &cell : rows[0].toArray())
        header << cell.toObject().value("v").toString();
    EXPECT_EQ(header, (QStringList{"고객성명", "접수일자", "자택전화(1)", "자택전화(2)", "휴 대 폰", "동호수", "상세주소",
                                   "출고일자", "누적점수", "기념일", "참고사항"}));
    EXPECT_EQ(rows[1].toArray()[0].toObject().value("v").toString(), QStringLiteral("가나다"));
    EXPECT_EQ(rows[1].toArray()[10].toObject().value("v").toString(), QStringLiteral("단골 손님"));
    EXPECT_EQ(rows[2].toArray()[0].toObject().value("v").toString(), QStringLiteral("사아자"));
}

TEST_F(GwMainSms2, QuickSearchScopesDigitsSingleHitsAndNamesakes)
{
    struct Case { int scope; const char *text; QStringList codes; };
    // Scope 1 searches the phone numbers: 2222 also finds customer 3 through the CID34 number, and
    // a text without digits finds nobody.
    const Case cases[] = {
        {0, "가나", {"1", "4"}},        {1, "2222", {"1", "3", "4"}}, {1, "01033", {"2"}},
        {1, "01011112", {"1"}},          {2, "202호", {"1"}},         {3, "단골", {"1"}},
        {1, "전화", {}},
    };
    for (const Case &c : cases) {
        TFormGWMainSeek2 seek;
        seek.show();
        seek.setSearchItem(c.scope);
        seek.searchEdit()->setText(QString::fromUtf8(c.text));
        seek.searchEdit()->setFocus();
        QTest::keyClick(FocusedIn(&seek), Qt::Key_Return);
        QStringList codes;
        // A single hit closes the dialog as accepted with its record number in FoundRecNo; several
        // hits stay in the grid for the user to choose. With no hit the code list stays empty.
        if (seek.result() == QDialog::Accepted) {
            DataTable t;
            OpenCustomerTable(t);
            t.cursor().go(seek.FoundRecNo);
            codes << QString::fromLatin1(t.cursor().text("GWM05")).trimmed();
        } else {
            auto *grid = seek.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
            if (grid->isVisible())
                for (int r = 0; r < grid->rowCount(); ++r)
                    codes << grid->item(r, 0)->text().trimmed();
        }
        // Sorting keeps the grid's row order out of the comparison.
        codes.sort();
        EXPECT_EQ(codes, c.codes) << c.scope << " " << c.text << " "
                                  << seek.messageLabel()->text().toStdString();
    }
    // The grid's "주소" shows the address this edition keeps.
    TFormGWMainSeek2 seek;
    seek.show();
    seek.setSearchItem(0);
    seek.searchEdit()->setText(QStringLiteral("가나"));
    QTest::keyClick(seek.searchEdit(), Qt::Key_Return);
    auto *grid = seek.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->rowCount(), 2);
    // Row 0 is customer 1, whose address is in GWM32; customer 4, the other hit, has none.
    EXPECT_EQ(grid->item(0, 7)->text().trimmed(), QStringLiteral("역삼동"));
    EXPECT_TRUE(seek.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled());
}
