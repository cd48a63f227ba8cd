// The delivery edition's customer form, driven by control names and keys
// over a temporary data folder: add, edit, delete with the cash-book
// cascade, the keys it writes, the code rules, the Enter checks, the caller
// entry and the call grid; tables read back by python3-dbfread.
#include "customers/form_gwmain2.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "customers/gwmain_keys2.h"
#include "customers/gwmain_seek2.h"
#include "foundation/txedit.h"
#include "tests/customers/customer_list_fixture.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableWidget>

using namespace gw;
using namespace gw::test;

namespace {

// A row past the end, a missing column and a value that is not a string all read as an empty text
// here. An expectation of an empty text therefore only means something once the row is known to
// exist.
QString field(const QJsonArray &records, int row, const char *name)
{
    return records.at(row).toObject().value(QLatin1String(name)).toString();
}

class GwMain2Form : public CustomerListFixture {
protected:
    // The edition is switched before the form is created, so the form never lives under edition 1.
    // The wait for an active window matters because QApplication::focusWidget() returns null while
    // no window of the program is active, and many tests compare it. A failed ASSERT in SetUp
    // skips the test body, so tests can rely on open tables.
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        session().edition = 2;
        form = std::make_unique<TFormGWMain2>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->tablesOpen());
    }
    // The form goes first, while the session and data folder it works on are still in place. The
    // edition and the right checker outlive the fixture object, so both are put back here;
    // otherwise a test that stopped early would pass its checker on to the next one.
    void TearDown() override
    {
        form.reset();
        session().edition = 1;
        RecordForm::setRightChecker({});
        CustomerListFixture::TearDown();
    }
    // Gives null for an unknown name, and the helpers below use the result unchecked, so the name
    // must be that of an existing TxEdit.
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    // Sends no key, so whatever the form does on Enter is not started by this. Use typeEnter()
    // where those checks are the subject.
    void set(const char *name, const QString &text) { edit(name)->SetText(text); }
    QString mode() { return label(form.get(), "LabelMain"); }
    void press(Qt::Key k) { key(form.get(), k); }
    // Puts the caret into a field, enters the text (typed when it is
    // plain ASCII; Korean arrives through the input method) and presses Enter.
    void typeEnter(const char *name, const QString &text)
    {
        TxEdit *e = edit(name);
        e->setFocus();
        // With everything selected, the typed characters replace the old text instead of being
        // inserted into it.
        e->selectAll();
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 128;
        // An empty text counts as plain ASCII and types nothing, so the old text would stay in the
        // field, merely selected.
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->SetText(text);
        // keyClick() delivers to the given widget even when it has lost the focus, so this makes
        // sure Enter is pressed where a user would press it. A failure leaves only this helper;
        // the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QTableWidget *calls() { return form->findChild<QTableWidget *>(QStringLiteral("DBGrid1")); }

    std::unique_ptr<TFormGWMain2> form;
};

} // namespace

TEST(GwMain2Keys, PhoneKeysNeedSevenDigitsForTheFullKeyAndFourForTheTail)
{
    // The last two members are the expected results: the key for the whole number and the key for
    // its last four digits. An empty string means that no such key is made.
    struct Case { const char *typed, *full, *tail; };
    // The rows sit on both sides of each limit. Seven digits ("555-1234") still give a full key
    // while six give only the tail "3456"; four digits are their own tail, and three give nothing
    // at all.
    const Case cases[] = {{"010-1234-5678", "01012345678", "5678"}, {"555-1234", "5551234", "1234"},
                          {"123456", "", "3456"},                   {"12345", "", "2345"},
                          {"1234", "", "1234"},                     {"123", "", ""}};
    for (const Case &c : cases) {
        const PhoneKey k = MakePhoneKey2(QLatin1String(c.typed));
        EXPECT_EQ(k.digits, QLatin1String(c.full)) << c.typed;
        EXPECT_EQ(k.tail, QLatin1String(c.tail)) << c.typed;
    }
    // The third argument follows the first in the key, blanks are dropped both at the ends and
    // inside, and the two empty arguments add nothing.
    EXPECT_EQ(AddressSearchKey2(QStringLiteral(" 101동 202호"), {}, QStringLiteral("서울시 강남구 역삼동"), {}),
              QStringLiteral("101동202호서울시강남구역삼동"));
}

TEST_F(GwMain2Form, AddEditDeleteAKoreanCustomerWithKeysEventsAndCashBook)
{
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    press(Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    // Codes are right-aligned in ten columns, so the first code in an empty table is nine blanks
    // and a 1. Later comparisons with stored codes depend on that padding.
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         1"));
    // The expected day is a literal, so the test relies on a fixed program date and not on the
    // computer's clock.
    EXPECT_EQ(edit("xEdit07")->Text(), QStringLiteral("2026.12.17"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit07"));
    typeEnter("xEdit01", QStringLiteral("홍길동"));
    set("xEdit12", QStringLiteral("010-1234-5678"));
    set("xEdit34", QStringLiteral("555-1234"));
    set("xEdit34B", QStringLiteral("12-345"));
    set("xEdit33", QStringLiteral("101동 202호"));
    set("xEdit32", QStringLiteral("서울시 강남구 역삼동"));
    set("xEdit56", QStringLiteral("7"));
    set("xEdit51", QStringLiteral("2001.03.15"));
    set("xEdit10", QStringLiteral("와이셔츠 2벌"));
    form->findChild<QCheckBox *>(QStringLiteral("CheckBox80"))->setChecked(true);
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    // A free code is saved without asking; the code question belongs to taken codes.
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_EQ(label(form.get(), "StaticTextRec"), QStringLiteral("1 / 1"));

    // The values are read from the file by a separate reader, so they show what reached the disk
    // and not what the form still holds.
    QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    // The keys follow from the typed numbers. "12-345" has five digits, too few for a full key, so
    // CID34B is empty while CID34BN holds "2345". GWM65 joins the digits of all three numbers,
    // short one included: 01012345678, 5551234 and 12345. GWM70 was never typed and takes the same
    // day as GWM07.
    const QList<QPair<const char *, QString>> expected = {
        {"GWM05", QStringLiteral("         1")}, {"GWM01", QStringLiteral("홍길동")},
        {"GWM07", QStringLiteral("2026.12.17")}, {"GWM70", QStringLiteral("2026.12.17")},
        {"CID12", QStringLiteral("01012345678")}, {"CID12N", QStringLiteral("5678")},
        {"CID34", QStringLiteral("5551234")},    {"CID34N", QStringLiteral("1234")},
        {"CID34B", QString()},                   {"CID34BN", QStringLiteral("2345")},
        {"CID27", QString()},                    {"CID35", QString()},
        {"GWM65", QStringLiteral("01012345678555123412345")},
        {"GWM66", QStringLiteral("101동202호서울시강남구역삼동")},
        {"GWM33", QStringLiteral("101동 202호")}, {"GWM51", QStringLiteral("2001.03.15")},
        {"GWM39", QStringLiteral("0")}, {"GWM18", QString()}, {"GWM56", QStringLiteral("         7")},
        {"GWM80", QStringLiteral("T")}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(field(gwm, 0, name), value) << name;
    // The memo texts come back from the table.
    EXPECT_EQ(edit("xEdit10")->Text(), QStringLiteral("와이셔츠 2벌"));

    press(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    typeEnter("xEdit01", QStringLiteral("김철수"));
    press(Qt::Key_F12);
    gwm = records(QStringLiteral("GWM.DBF"));
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("김철수"));
    // Changing the name must not give the customer a new code, since the cash-book rows refer to
    // the customer by it.
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("         1"));

    // Code 12 begins with the same digit as code 1. Its row must survive the delete below, which
    // proves that the cascade compares the whole padded code.
    appendRows(OpenCashBookTable, {{{"GWLST01", "         1"}, {"GWLST02", "2026.01.01"}},
                                   {{"GWLST01", "         1"}, {"GWLST02", "2026.01.02"}},
                                   {{"GWLST01", "        12"}, {"GWLST02", "2026.01.01"}}});
    // The answer has to be queued before the key press, because the question is put and answered
    // inside press().
    prompts.answerNo();
    press(Qt::Key_F4);
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 1);
    prompts.answerYes();
    press(Qt::Key_F4);
    // Question 0 is the declined one, so the confirmed delete is at index 1. It already names the
    // customer by the edited name.
    EXPECT_TRUE(prompts.questions().at(1).startsWith(QStringLiteral("관리번호 : 1\r성      명 : 김철수")));
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
    // Deleting a DBF record only flags it, so the row can still be read from the deleted ones. Its
    // code has been overwritten with a marker and no longer matches code 1.
    EXPECT_EQ(field(records(QStringLiteral("GWM.DBF"), true), 0, "GWM05"), QStringLiteral("<삭제자료>"));
    const QJsonArray book = records(QStringLiteral("GWLST2.DBF"));
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(field(book, 0, "GWLST01"), QStringLiteral("        12"));

    const QJsonArray events = records(QStringLiteral("QNEVENT.DBF"));
    QStringList jobs;
    for (const auto &e : events)
        jobs << e.toObject().value(QStringLiteral("QNEVENT04")).toString().trimmed();
    // There are exactly three events, so the declined delete was not logged.
    EXPECT_EQ(jobs, (QStringList{"입력", "수정", "삭제"}));
}

TEST_F(GwMain2Form, CodesAreNeverBlankOrTakenAndTheCodeFieldJumps)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "갑"}}, {{"GWM05", "2"}, {"GWM01", "을"}}});
    // A taken code asks, and Yes takes the next one.
    press(Qt::Key_F2);
    set("xEdit05", QStringLiteral("1"));
    set("xEdit01", QStringLiteral("병"));
    // Declining keeps the entry open with everything typed, which is why the second F12 can save
    // the same entry without filling the fields again.
    prompts.answerNo();
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    prompts.answerYes();
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.questions().size(), 2);
    // Codes 1 and 2 are taken, so the entry typed as 2's rival for code 1 is stored under 3.
    EXPECT_EQ(column(QStringLiteral("GWM01")).value(QStringLiteral("3")), QStringLiteral("병"));

    // Save and continue: a taken code and a blank one both take the next
    // free code without a question.
    press(Qt::Key_F2);
    set("xEdit05", QStringLiteral("2"));
    set("xEdit01", QStringLiteral("정"));
    // F2 during an entry saves it and opens the next blank one, so the mode stays at adding. Code
    // 2 is taken and the highest is 3, hence 4 below.
    press(Qt::Key_F2);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    set("xEdit05", QString());
    set("xEdit01", QStringLiteral("무"));
    press(Qt::Key_F2);
    // Still the two questions from the F12 part: neither save-and-continue asked anything.
    EXPECT_EQ(prompts.questions().size(), 2);
    const QMap<QString, QString> names = column(QStringLiteral("GWM01"));
    EXPECT_EQ(names.value(QStringLiteral("4")), QStringLiteral("정"));
    EXPECT_EQ(names.value(QStringLiteral("5")), QStringLiteral("무"));
    EXPECT_FALSE(names.contains(QString()));

    // Typing a stored code into the code field and leaving it shows that
    // customer and drops the entry.
    edit("xEdit05")->setFocus();
    edit("xEdit05")->SetText(QStringLiteral("2"));
    // Moving the focus away is what triggers the lookup; setting the text alone would leave the
    // entry open.
    edit("xEdit01")->setFocus();
    // Lets queued events run before the mode and the fields are read.
    QApplication::processEvents();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("을"));
    // Two prepared customers plus the three saved above. A sixth row would mean that the abandoned
    // entry had been stored.
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 5);
}

TEST_F(GwMain2Form, EnterChecksNamesakesAndPhones)
{
    // Customer 1 carries the number both as shown (GWM12) and as bare digits (CID12). Customers 2
    // and 3 share a name, for the case of several namesakes, and customer 4 has a 13-digit number
    // that serves the partial-match check below.
    addCustomers({{{"GWM05", "1"}, {"GWM01", "홍길동"}, {"GWM12", "010-1111-2222"}, {"CID12", "01011112222"},
                   {"GWM32", "서울시"}, {"GWM33", "101동"}},
                  {{"GWM05", "2"}, {"GWM01", "이몽룡"}},
                  {{"GWM05", "3"}, {"GWM01", "이몽룡"}},
                  {{"GWM05", "4"}, {"GWM01", "성춘향"}, {"CID34", "0311112222333"}}});
    press(Qt::Key_F2);
    typeEnter("xEdit01", QStringLiteral("홍길동"));
    // One namesake is reported as a plain message, not a question, so the entry simply continues.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().at(0).startsWith(
        QStringLiteral("동명 이인이 있습니다. 확인요망\r\r관리번호 : 1\r회원번호 : \r고객주소 : 서울시 101동")));

    // Several namesakes: the quick search lists them, OK disabled.
    bool okEnabled = true;
    // Starts at a value the check below rejects, as okEnabled does, so both checks also fail if
    // the handler never runs.
    int rows = 0;
    // The handler runs in place of the dialog's own loop, during the typeEnter() call below, so
    // the captured locals are still alive. It shows the dialog itself before reading the button
    // and the grid.
    prompts.answerDialog([&](QDialog *d) {
        auto *seek = qobject_cast<TFormGWMainSeek2 *>(d);
        EXPECT_NE(seek, nullptr);
        d->show();
        okEnabled = d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled();
        rows = d->findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("고객성명 중복자료 조회"));
        // Rejecting the list must leave the half-typed entry as it is, which the mode check after
        // it confirms.
        return int(QDialog::Rejected);
    });
    typeEnter("xEdit01", QStringLiteral("이몽룡"));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));

    // A stored whole number is reported; a longer number beginning with a
    // stored one is not, nor one of six digits.
    typeEnter("xEdit12", QStringLiteral("01011112222"));
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages().at(1).contains(QStringLiteral("고객성명 : 홍길동")));
    // These nine digits are the beginning of customer 4's 0311112222333. Only a comparison of
    // whole numbers stays silent here; a prefix search would report customer 4.
    typeEnter("xEdit34", QStringLiteral("031111222"));
    // Six digits are below the seven that MakePhoneKey2 needs for a full key.
    typeEnter("xEdit34B", QStringLiteral("111222"));
    EXPECT_EQ(prompts.messages().size(), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
}

TEST_F(GwMain2Form, CallerEntryMarksOnlyItsOwnCallRowAndNeedsTheAddRight)
{
    // Only row 0 has both the day and the number of the call. Row 1 has a longer number that
    // begins with it, row 2 has no number, and row 3 has the right number on another day.
    appendRows(OpenCallLogTable, {{{"DATE", "2026.12.17"}, {"TEL", "0317778888"}},
                                  {{"DATE", "2026.12.17"}, {"TEL", "03177788889"}},
                                  {{"DATE", "2026.12.17"}, {"TEL", ""}},
                                  {{"DATE", "2026.12.16"}, {"TEL", "0317778888"}}});
    // Refuses just the right to add. The call must then be ignored altogether, leaving the form in
    // its viewing mode.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("ADD"); });
    form->StartEntryForCaller(QStringLiteral("0317778888"), QStringLiteral("2026.12.17"), {}, {}, {});
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    // The checker is shared by all forms, so it is cleared before the same call is repeated with
    // the right granted.
    RecordForm::setRightChecker({});

    // The number comes with trailing blanks, as from a fixed-width field, and must still find its
    // log row.
    form->StartEntryForCaller(QStringLiteral("0317778888    "), QStringLiteral("2026.12.17"),
                              QStringLiteral("한국상사"), QStringLiteral("경기도 성남시"), QStringLiteral("1층"));
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(KeepDigits(edit("xEdit34")->Text()), QStringLiteral("0317778888"));
    // Both address parts go into this one field, joined by a single blank.
    EXPECT_EQ(edit("xEdit32")->Text().trimmed(), QStringLiteral("경기도 성남시 1층"));
    set("xEdit01", QStringLiteral("이몽룡"));
    press(Qt::Key_F12);
    QJsonArray log = records(QStringLiteral("CIDLOG.DBF"));
    ASSERT_EQ(log.size(), 4);
    // The log row gets the padded code that the save gave the new customer; the other three rows
    // must stay without a code.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(field(log, row, "CODE"), row == 0 ? QStringLiteral("         1") : QString()) << row;
    EXPECT_EQ(field(log, 0, "STAT"), QStringLiteral("√"));
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    EXPECT_EQ(field(gwm, 0, "GWM24"), QStringLiteral("한국상사"));
    // The joined address is stored a second time here, besides the field checked above.
    EXPECT_EQ(field(gwm, 0, "GWM22"), QStringLiteral("경기도 성남시 1층"));

    // A withheld call marks the withheld row of its date, never a numbered one.
    form->StartEntryForCaller(QString(), QStringLiteral("2026.12.17"), QStringLiteral("회사"), {}, {});
    // Without a number nothing of the caller is filled in.
    EXPECT_EQ(edit("xEdit32")->Text().trimmed(), QString());
    set("xEdit01", QStringLiteral("성춘향"));
    press(Qt::Key_F12);
    log = records(QStringLiteral("CIDLOG.DBF"));
    // Row 1 is of the same day and still unmarked, so marking the first free row of the day would
    // go wrong here.
    EXPECT_EQ(field(log, 1, "CODE"), QString());
    EXPECT_EQ(field(log, 2, "CODE"), QStringLiteral("         2"));

    // ShowCustomer while typing a call's customer saves it without marking.
    form->StartEntryForCaller(QStringLiteral("0317778888"), QStringLiteral("2026.12.16"), {}, {}, {});
    set("xEdit01", QStringLiteral("변학도"));
    // Showing another customer first saves the open entry, which becomes the third record, and
    // only then moves to customer 1.
    form->ShowCustomer(QStringLiteral("         1"), QString());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("이몽룡"));
    // Row 3 is the call this entry was started for, so a save by this route does not count as
    // answering the call.
    EXPECT_EQ(field(records(QStringLiteral("CIDLOG.DBF")), 3, "CODE"), QString());
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 3);
}

TEST_F(GwMain2Form, ShowCustomerKeepsADeclinedEntryAndPointsChangeOnlyAStoredCustomer)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "갑"}, {"GWM56", "1"}}, {{"GWM05", "2"}, {"GWM01", "을"}}});
    form->ShowCustomer(QStringLiteral("         1"), QString());
    press(Qt::Key_F2);
    set("xEdit05", QStringLiteral("2"));
    set("xEdit01", QStringLiteral("병"));
    click(form.get(), "SpeedButton56P");   // adding: no stored customer of its own
    // Customer 1 was on show before the entry began; a click during the entry must not raise that
    // customer's count.
    EXPECT_EQ(column(QStringLiteral("GWM56")).value(QStringLiteral("1")).toInt(), 1);
    // ShowCustomer first tries to save the entry. Code 2 is taken, so a question comes up, and No
    // cancels the move as well as the save.
    prompts.answerNo();
    form->ShowCustomer(QStringLiteral("         1"), QString());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("병"));
    press(Qt::Key_Escape);

    form->ShowCustomer(QStringLiteral("         1"), QString());
    press(Qt::Key_F3);
    click(form.get(), "SpeedButton56P");
    click(form.get(), "SpeedButton56P");
    // The count goes from 1 to 3 in the table while the edit is still open, so each click is
    // written at once and does not wait for F12.
    EXPECT_EQ(column(QStringLiteral("GWM56")).value(QStringLiteral("1")).toInt(), 3);
    // One click more than the count of 3 allows: 3, 2, 1, 0 and then still 0.
    for (int i = 0; i < 4; ++i)
        click(form.get(), "SpeedButton56M");
    EXPECT_EQ(column(QStringLiteral("GWM56")).value(QStringLiteral("1")).toInt(), 0);
    EXPECT_EQ(KeepDigits(edit("xEdit56")->Text()), QStringLiteral("0"));
    press(Qt::Key_Escape);
}

TEST_F(GwMain2Form, CallGridListsOnlyThisCustomersArchivedCallsNewestLast)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "갑"}, {"CID12", "01012345678"}, {"CID34", "025551234"}},
                  {{"GWM05", "2"}, {"GWM01", "을"}}});
    // The rows are stored out of order and mix both of customer 1's numbers. 0101234567 is the
    // mobile number without its last digit and the fourth row has no number; neither may be
    // listed.
    appendRows(OpenCallArchiveTable, {{{"DATE", "2026.12.01"}, {"TIME", "09:00:00"}, {"TEL", "01012345678"}},
                                      {{"DATE", "2026.11.30"}, {"TIME", "18:00:00"}, {"TEL", "025551234"}},
                                      {{"DATE", "2026.12.02"}, {"TIME", "08:00:00"}, {"TEL", "0101234567"}},
                                      {{"DATE", "2026.12.03"}, {"TIME", "08:00:00"}, {"TEL", ""}},
                                      {{"DATE", "2026.12.01"}, {"TIME", "10:30:00"}, {"TEL", "025551234"}}});
    form->ShowCustomer(QStringLiteral("         1"), QString());
    QTableWidget *grid = calls();
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 1)->text();
    // Calls to both numbers form one list sorted by date and then time, so 09:00 on the mobile
    // comes before 10:30 on the landline of the same day.
    EXPECT_EQ(shown, (QStringList{"2026.11.30 18:00:00", "2026.12.01 09:00:00", "2026.12.01 10:30:00"}));
    EXPECT_EQ(grid->currentRow(), 2);

    // A customer without numbers lists nothing, not the withheld calls.
    form->ShowCustomer(QStringLiteral("         2"), QString());
    // An empty key must not be compared with the archive, or the row without a number would match
    // it.
    EXPECT_EQ(calls()->rowCount(), 0);
}

// Paging keeps the grid's rows and the fields from move to move where it
// can: every move still shows exactly the new customer's calls (newest row
// current and selected, whatever the user picked before) and its values.
TEST_F(GwMain2Form, PagingShowsEachCustomersOwnCallsAndFields)
{
    // Only customer 1 has a number in GWM12, so a value left standing in xEdit12 after a move
    // shows up at once. Customer 4 has no number and must empty the grid.
    addCustomers({{{"GWM05", "1"}, {"GWM01", "갑"}, {"GWM12", "010-1111-0001"}, {"CID12", "01011110001"}},
                  {{"GWM05", "2"}, {"GWM01", "을"}, {"CID12", "01011110002"}},
                  {{"GWM05", "3"}, {"GWM01", "병"}, {"CID34", "025550003"}},
                  {{"GWM05", "4"}, {"GWM01", "정"}}});
    appendRows(OpenCallArchiveTable, {{{"DATE", "2026.01.02"}, {"TIME", "10:00:00"}, {"TEL", "01011110001"}},
                                      {{"DATE", "2026.02.01"}, {"TIME", "11:00:00"}, {"TEL", "01011110002"}},
                                      {{"DATE", "2026.01.01"}, {"TIME", "09:00:00"}, {"TEL", "01011110001"}},
                                      {{"DATE", "2026.02.02"}, {"TIME", "12:00:00"}, {"TEL", "01011110002"}},
                                      {{"DATE", "2026.03.03"}, {"TIME", "13:00:00"}, {"TEL", "025550003"}},
                                      // A longer number that begins with customer 1's.
                                      {{"DATE", "2026.04.04"}, {"TIME", "14:00:00"}, {"TEL", "010111100011"}}});
    const QMap<QString, QStringList> expected = {
        {"1", {"2026.01.01 09:00:00", "2026.01.02 10:00:00"}},
        {"2", {"2026.02.01 11:00:00", "2026.02.02 12:00:00"}},
        {"3", {"2026.03.03 13:00:00"}},
        {"4", {}}};
    const QMap<QString, QString> names = {{"1", "갑"}, {"2", "을"}, {"3", "병"}, {"4", "정"}};
    // An ASSERT inside the lambda ends only this check, not the test; the trace adds the code to
    // each failure so that the move can be told.
    auto check = [&](const QString &code) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(edit("xEdit05")->Text().trimmed(), code);
        EXPECT_EQ(edit("xEdit01")->Text().trimmed(), names.value(code));
        EXPECT_EQ(KeepDigits(edit("xEdit12")->Text()), code == QLatin1String("1") ? QStringLiteral("01011110001")
                                                                                   : QString());
        QTableWidget *grid = calls();
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r)
            shown << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 1)->text();
        EXPECT_EQ(shown, expected.value(code));
        if (!shown.isEmpty()) {
            EXPECT_EQ(grid->currentRow(), shown.size() - 1);
            // The current row and the selected rows are separate states in Qt, so both are
            // checked.
            EXPECT_TRUE(grid->selectionModel()->isRowSelected(shown.size() - 1));
        }
    };
    form->ShowCustomer(QStringLiteral("         1"), QString());
    check(QStringLiteral("1"));
    // Leaves the selection on row 0. Customer 2 has two calls as well, so a selection carried over
    // with the kept rows would fail the next check.
    calls()->selectRow(0);   // the user picks the older call
    for (const char *code : {"2", "3", "4"}) {
        press(Qt::Key_PageDown);
        check(QLatin1String(code));
    }
    // Going back visits the customers from the other side: the grid now has to grow from no rows
    // to one and then two.
    for (const char *code : {"3", "2", "1"}) {
        press(Qt::Key_PageUp);
        check(QLatin1String(code));
    }
    // A field changed and given up shows the stored value again.
    press(Qt::Key_F3);
    set("xEdit01", QStringLiteral("무"));
    press(Qt::Key_Escape);
    ASSERT_EQ(mode(), QStringLiteral("자료조회"));
    check(QStringLiteral("1"));
}

TEST_F(GwMain2Form, RecordOrderComesFromGwMain2Ini)
{
    const QString ini = JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI"));
    // Code 2 is stored before code 1, so the last record differs between code order and stored
    // order. That is how the two orders are told apart below.
    addCustomers({{{"GWM05", "2"}, {"GWM01", "갑"}}, {{"GWM05", "1"}, {"GWM01", "을"}}});
    form->close();
    // 99 is what comes back for a missing key, so reading 2 proves that closing the form wrote it.
    EXPECT_EQ(IniFile(ini).readInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), 99), 2);
    form->show();
    // Code order: the last record is code 2.
    EXPECT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("2"));
    form->close();
    // Written while the form is closed, because closing stores the form's own value. 20 is not
    // accepted as a sort item and becomes -1, which means stored order.
    IniFile(ini).writeInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), 20);
    form->show();
    EXPECT_EQ(form->sortItem(), -1);
    EXPECT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("1"));   // natural order
    form->close();
    // The rejected 20 does not survive: the next close writes the value actually in use.
    EXPECT_EQ(IniFile(ini).readInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), 99), -1);
}

TEST_F(GwMain2Form, EnterWalksTheFieldsInTheirOrder)
{
    press(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), edit("xEdit07"));
    QStringList walked{QStringLiteral("xEdit07")};
    // Fourteen steps from xEdit07 make the fifteen names compared below.
    for (int i = 0; i < 14; ++i) {
        press(Qt::Key_Return);
        // Gives a queued focus change the chance to happen before the focused control is asked for
        // its name.
        QApplication::processEvents();
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, (QStringList{"xEdit07", "xEdit01", "xEdit34", "xEdit34B", "xEdit12", "xEdit33", "xEdit70",
                                   "xEdit56", "xEdit51", "xEdit32", "CheckBox80", "xEdit10", "xEdit15", "xEdit41",
                                   "xEdit43"}));
    press(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
}
