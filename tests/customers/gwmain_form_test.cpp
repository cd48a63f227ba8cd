// The customer record form driven by its control names over a temporary data
// folder: add, edit, delete with the ledger cascade, the event log, the
// caller entry and the code rules; GWM.DBF read back by python3-dbfread.
#include "customers/form_gwmain.h"

#include "core/text_routines.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/typed_dates.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

// A misspelt column also reads as empty, so a check for an empty text cannot tell an empty column
// from one that does not exist.
QString field(const QJsonArray &records, int row, const char *name)
{
    return records.at(row).toObject().value(QLatin1String(name)).toString();
}

class GwMainForm : public CustomerFixture {
protected:
    // The base fixture comes first because the form opens its tables from the data folder. The
    // window is not waited for here, so tests that depend on the focus make it active themselves.
    void SetUp() override
    {
        CustomerFixture::SetUp();
        form = std::make_unique<TFormGWMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    // Destroys the form before the base fixture ends, since the form works on that fixture's data
    // folder.
    void TearDown() override
    {
        form.reset();
        CustomerFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    void set(const char *name, const QString &text) { edit(name)->SetText(text); }
    // QPushButton::click() does nothing on a disabled button, so a click that has no effect may
    // also mean that the current mode does not allow the command.
    void click(const char *name) { form->findChild<QPushButton *>(QLatin1String(name))->click(); }
    void tick(const char *name) { form->findChild<QCheckBox *>(QLatin1String(name))->setChecked(true); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }

    // The uneven blanks are deliberate: two inside the first address line and two in front of the
    // second let the test see what the saved record and the address key make of them.
    void typeCustomer(const QString &name)
    {
        set("xEdit01", name);
        set("xEdit32", QStringLiteral("서울시 강남구  역삼동"));
        set("xEdit33", QStringLiteral("  123-4번지"));
        set("xEdit31", QStringLiteral("06234"));
        set("xEdit12", QStringLiteral("010-1234-5678"));
        set("xEdit34", QStringLiteral("02-555-1234"));
        set("xEdit27", QStringLiteral("031-777-8888"));
        set("xEdit50", QStringLiteral("1990.05.17"));
        // Ticked for the first anniversary but not for the one below, so one save shows both signs
        // of the stored calendar key.
        tick("CheckBox50X");
        set("xEdit51", QStringLiteral("2015.10.03"));
        tick("CheckBoxDM31");
        set("xEdit18", QStringLiteral("hong"));
        set("xEdit18MailSite", QStringLiteral("example.com"));
    }

    std::unique_ptr<TFormGWMain> form;
};

} // namespace

TEST_F(GwMainForm, AddEditDeleteWriteTheRecordKeysLedgersAndEventLog)
{
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("0 / 0"));

    click("SpeedButtonAdd");
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    // An open entry holds back the caller pop-up. The check after the save makes sure that the
    // hold is released again and not left behind.
    EXPECT_FALSE(session().cidPopupEnabled());
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         1"));
    typeCustomer(QStringLiteral("홍길동"));
    click("BitBtnSaveOK");
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_TRUE(session().cidPopupEnabled());
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("1 / 1"));

    QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("         1"));
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(gwm, 0, "GWM12"), QStringLiteral("010-1234-5678"));
    // The full key is the number without its hyphens, and CID12N beside it keeps the last four
    // digits, 5678.
    EXPECT_EQ(field(gwm, 0, "CID12"), QStringLiteral("01012345678"));
    EXPECT_EQ(field(gwm, 0, "CID12N"), QStringLiteral("5678"));
    // The leading blank belongs to the stored form of this field: the typed text has eleven
    // characters and the stored one twelve. The key in CID34 has neither the blank nor the
    // hyphens.
    EXPECT_EQ(field(gwm, 0, "GWM34"), QStringLiteral(" 02-555-1234"));
    EXPECT_EQ(field(gwm, 0, "CID34"), QStringLiteral("025551234"));
    EXPECT_EQ(field(gwm, 0, "CID34N"), QStringLiteral("1234"));
    EXPECT_EQ(field(gwm, 0, "CID27"), QStringLiteral("0317778888"));
    EXPECT_EQ(field(gwm, 0, "CID27N"), QStringLiteral("8888"));
    // Phone fields left empty must leave both of their keys empty, and an anniversary without a
    // date gets no calendar key.
    for (const char *empty : {"CID34B", "CID34BN", "CID35", "CID35N", "CID27B", "CID27BN", "CID28", "CID28N",
                              "GWM34B", "GWM35", "GWM28", "GWM52LUN"})
        EXPECT_EQ(field(gwm, 0, empty), QString()) << empty;
    // The digits of the three filled numbers in a row: 01012345678, 025551234 and 0317778888.
    EXPECT_EQ(field(gwm, 0, "GWM65"), QStringLiteral("010123456780255512340317778888"));
    // The second address line comes first. Its leading blanks are gone and the double blank in the
    // other line has become one, but single blanks stay.
    EXPECT_EQ(field(gwm, 0, "GWM66"), QStringLiteral("123-4번지서울시 강남구 역삼동"));
    // A minus marks a ticked lunar box and a plus an unticked one, followed by month and day
    // without the year: 1990.05.17 becomes -05.17.
    EXPECT_EQ(field(gwm, 0, "GWM50LUN"), QStringLiteral("-05.17"));
    EXPECT_EQ(field(gwm, 0, "GWM51LUN"), QStringLiteral("+10.03"));
    EXPECT_EQ(field(gwm, 0, "GWM39"), QStringLiteral("2"));
    EXPECT_EQ(field(gwm, 0, "GWM17"), QStringLiteral("06234"));
    // The two mail fields are stored as one address with the @ put between them, and are split
    // again for display below.
    EXPECT_EQ(field(gwm, 0, "GWM18"), QStringLiteral("hong@example.com"));
    EXPECT_EQ(field(gwm, 0, "GWM33"), QStringLiteral("123-4번지"));

    // The shown record: e-mail halves, notes placeholder.
    EXPECT_EQ(edit("xEdit18")->Text(), QStringLiteral("           hong"));
    // The part after the @ returns to its own field. The name part checked above is right-aligned
    // to fifteen columns.
    EXPECT_EQ(edit("xEdit18MailSite")->Text(), QStringLiteral("example.com"));

    // Edit: a new name; the code stays.
    click("SpeedButtonRep");
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    set("xEdit01", QStringLiteral("  김철수"));
    set("xEdit50", QStringLiteral("    .  .  "));
    click("BitBtnSaveOK");
    gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    // The two blanks typed in front of the new name are not stored.
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("김철수"));
    EXPECT_EQ(field(gwm, 0, "GWM50LUN"), QStringLiteral("-05.17")); // a blank date keeps the key
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("         1"));

    // Ledger rows of this customer and of another one.
    appendRows(OpenReceivableTable, {{{"GWLST01", "         1M"}, {"GWLST02", "2026.01.01"}},
                                                    {{"GWLST01", "         1M"}, {"GWLST02", "2026.01.02"}},
                                                    {{"GWLST01", "         2M"}, {"GWLST02", "2026.01.01"}}});
    // Cash-book rows carry the bare padded code, while the receivables above add an M to it. The
    // delete has to match both forms, and must leave code 12 alone although it begins with the
    // digit 1.
    appendRows(OpenCashBookTable, {{{"GWLST01", "         1"}, {"GWLST02", "2026.01.01"}},
                                                     {{"GWLST01", "        12"}, {"GWLST02", "2026.01.01"}}});
    // Queued before the click because the question is answered while the click is being handled.
    // The declined delete must leave the record in place.
    prompts.answerNo();
    click("SpeedButtonDel");
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 1);
    prompts.answerYes();
    click("SpeedButtonDel");
    ASSERT_EQ(prompts.questions().size(), 2);
    EXPECT_TRUE(prompts.questions().at(1).startsWith(QStringLiteral("관리번호 : 1\r성      명 : 김철수")));
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("0 / 0"));
    // A deleted DBF record stays in the file with a flag, so its overwritten code can still be
    // checked.
    const QJsonArray deleted = records(QStringLiteral("GWM.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWM05"), QStringLiteral("<삭제자료>"));
    const QJsonArray receivables = records(QStringLiteral("GWLST.DBF"));
    ASSERT_EQ(receivables.size(), 1);
    EXPECT_EQ(field(receivables, 0, "GWLST01"), QStringLiteral("         2M"));
    const QJsonArray book = records(QStringLiteral("GWLST2.DBF"));
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(field(book, 0, "GWLST01"), QStringLiteral("        12"));

    const QJsonArray events = records(QStringLiteral("QNEVENT.DBF"));
    // Add, edit and the confirmed delete give one event each; the declined delete gives none.
    ASSERT_EQ(events.size(), 3);
    const char *jobs[] = {"입력", "수정", "삭제"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(field(events, i, "QNEVENT03"), QStringLiteral("GWM"));
        EXPECT_EQ(field(events, i, "QNEVENT04"), QString::fromUtf8(jobs[i]));
        // This holds for the delete event too: it logs the customer's real code and not the marker
        // that replaced it in the record.
        EXPECT_EQ(field(events, i, "QNEVENT05"), QStringLiteral("         1"));
        EXPECT_EQ(field(events, i, "QNEVENT06"), QString());
    }
}

TEST_F(GwMainForm, CodeQuestionAndSaveAndContinueNeverStoreATakenOrBlankCode)
{
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("첫째"));
    click("BitBtnSaveOK");

    // F12 with a taken code asks; No keeps the entry, Yes takes the next code.
    click("SpeedButtonAdd");
    set("xEdit05", QStringLiteral("1"));
    set("xEdit01", QStringLiteral("둘째"));
    prompts.answerNo();
    // With No the entry stays open and filled, so the next click saves the same text under the
    // next code, 2.
    click("BitBtnSaveOK");
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    prompts.answerYes();
    click("BitBtnSaveOK");
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    ASSERT_EQ(prompts.questions().size(), 2);

    // Save-and-continue: a taken code and a blank code both take the next one.
    click("SpeedButtonAdd");
    set("xEdit05", QStringLiteral("2"));
    set("xEdit01", QStringLiteral("셋째"));
    // Code 2 was given out just above, so this entry is stored as 3 without a question and a new
    // blank entry opens.
    click("BitBtnContinue");
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    set("xEdit05", QStringLiteral(" "));
    set("xEdit01", QStringLiteral("넷째"));
    click("BitBtnContinue");
    // The second save-and-continue opened yet another entry. Cancelling drops it, which is why
    // only four records are expected.
    click("BitBtnSaveCancel");
    EXPECT_EQ(prompts.questions().size(), 2);

    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 4);
    QStringList codes;
    for (int i = 0; i < 4; ++i)
        codes << field(gwm, i, "GWM05").trimmed();
    // The loop reads the rows in stored order, so this also shows that each save appended its
    // record with the next code.
    EXPECT_EQ(codes, (QStringList{"1", "2", "3", "4"}));
    // The event log keeps the code as typed.
    const QJsonArray events = records(QStringLiteral("QNEVENT.DBF"));
    ASSERT_EQ(events.size(), 4);
    // The third entry was typed as 2 and stored as 3; the log holds the 2.
    EXPECT_EQ(field(events, 2, "QNEVENT05").trimmed(), QStringLiteral("2"));
}

TEST_F(GwMainForm, CallerEntryMarksItsCallRowWhenTheCustomerIsSaved)
{
    // Row 0 has the right number on another day and row 2 another number on the right day. Only
    // row 1 matches on both.
    appendRows(OpenCallLogTable, {{{"DATE", "2026.12.16"}, {"TEL", "0317778888"}},
                                      {{"DATE", "2026.12.17"}, {"TEL", "0317778888"}, {"TIME", "10:00:00"}},
                                      {{"DATE", "2026.12.17"}, {"TEL", "0212345678"}}});
    form->StartEntryForCaller(QStringLiteral("0317778888"), QStringLiteral("2026.12.17"), QStringLiteral("한국상사"),
                              QStringLiteral("경기도 성남시"), QStringLiteral("1층"));
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    // A number that is not a mobile one goes to this field. KeepDigits drops the edit's separators
    // and padding before the comparison.
    EXPECT_EQ(KeepDigits(edit("xEdit27")->Text()), QStringLiteral("0317778888"));
    EXPECT_EQ(edit("xEdit24")->Text().trimmed(), QStringLiteral("한국상사"));
    // The two address parts stay in separate fields here.
    EXPECT_EQ(edit("xEdit22")->Text().trimmed(), QStringLiteral("경기도 성남시"));
    EXPECT_EQ(edit("xEdit23")->Text().trimmed(), QStringLiteral("1층"));
    set("xEdit01", QStringLiteral("이몽룡"));
    // The log row can only be marked now, because the customer's code is settled by the save.
    click("BitBtnSaveOK");

    const QJsonArray log = records(QStringLiteral("CIDLOG.DBF"));
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(field(log, 1, "STAT"), QStringLiteral("√"));
    EXPECT_EQ(field(log, 1, "DBNAME"), QStringLiteral("GWM"));
    EXPECT_EQ(field(log, 1, "CODE"), QStringLiteral("         1"));
    for (int row : {0, 2}) {
        EXPECT_EQ(field(log, row, "STAT"), QString());
        EXPECT_EQ(field(log, row, "CODE"), QString());
    }

    // A mobile number goes to the mobile field; an empty one fills nothing.
    form->StartEntryForCaller(QStringLiteral("01098765432"), QStringLiteral("2026.12.17"), {}, {}, {});
    EXPECT_EQ(KeepDigits(edit("xEdit12")->Text()), QStringLiteral("01098765432"));
    form->StartEntryForCaller(QString(), QStringLiteral("2026.12.17"), QStringLiteral("회사"), {}, {});
    // The company name was passed in, yet it is left out because the call has no number.
    EXPECT_EQ(edit("xEdit24")->Text().trimmed(), QString());
    click("BitBtnSaveCancel");
}

TEST_F(GwMainForm, ShowCustomerFindsByCodeAndNeverOverwritesADeclinedEntry)
{
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("갑"));
    click("BitBtnSaveOK");
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("을"));
    click("BitBtnSaveOK");

    // The code is passed with its padding, as it is stored and as currentCode() returns it.
    form->ShowCustomer(QStringLiteral("         1"), QString());
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("갑"));
    EXPECT_EQ(form->currentCode(), QStringLiteral("         1"));

    // An add with a taken code whose question is declined stays as typed.
    click("SpeedButtonAdd");
    set("xEdit05", QStringLiteral("2"));
    set("xEdit01", QStringLiteral("병"));
    // ShowCustomer tries to save the open entry before moving, and code 2 is taken, so the
    // question comes up inside that call. The answer No stops the move.
    prompts.answerNo();
    form->ShowCustomer(QStringLiteral("         1"), QString());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("병"));
    click("BitBtnSaveCancel");
    // Neither the declined save nor the cancel added a record.
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 2);
}

TEST_F(GwMainForm, CountersChangeOnlyAStoredCustomer)
{
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("갑"));
    click("SpeedButton56P"); // adding: nothing stored yet
    click("BitBtnSaveOK");
    // The counter click during the entry must not have created a record of its own beside the
    // saved one.
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 1);
    click("SpeedButtonRep");
    click("SpeedButton56M"); // 0 stays 0
    click("SpeedButton56P");
    click("SpeedButton56P");
    click("SpeedButton56M");
    click("BitBtnSaveOK");
    // The clicks run 0, 0, 1, 2, 1. If the first one went below zero, the result would be 0
    // instead of 1.
    EXPECT_EQ(field(records(QStringLiteral("GWM.DBF")), 0, "GWM56").trimmed(), QStringLiteral("1"));
}

TEST_F(GwMainForm, CommandsWithoutARegisteredModuleSayTheyAreNotAvailable)
{
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("갑"));
    click("BitBtnSaveOK");
    for (const char *b : {"SpeedButtonLST", "SpeedButtonLST2", "SpeedButtonBPTEL"}) {
        // Cleared for every button, so the check below sees that button's message alone and
        // exactly once.
        prompts.clear();
        click(b);
        EXPECT_EQ(prompts.messages(), QStringList{FunctionNotAvailableMessage()}) << b;
    }
    // SMS to a customer whose mobile is too short.
    prompts.clear();
    // The customer was saved with a name only, so the number in the message is blank.
    click("SpeedButtonSMS");
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("핸드폰번호 : \r\r핸드폰 번호가 정확하지 않습니다. 확인요망")});
}

TEST_F(GwMainForm, DuplicateWarningsWhileAdding)
{
    // Written straight into the table, so the row must bring its own padded code and search keys;
    // the form would otherwise have derived them on saving.
    appendRows(OpenCustomerTable, {{{"GWM05", "         1"}, {"GWM01", "홍길동"}, {"GWM19", "M-7"},
                                    {"GWM12", "010-1234-5678"}, {"CID12", "01012345678"}, {"CID12N", "5678"},
                                    {"GWM32", "서울시"}, {"GWM33", "1번지"}, {"GWM34", " 02-555-1234"}, {"GWM39", "2"}}});
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("홍길동"));
    QTest::keyClick(edit("xEdit01"), Qt::Key_Return);
    set("xEdit19", QStringLiteral("M-7"));
    QTest::keyClick(edit("xEdit19"), Qt::Key_Return);
    set("xEdit34", QStringLiteral("010-1234-5678"));
    // The number is stored as the customer's mobile but typed into a different phone field, so the
    // check has to look beyond the field's own column.
    QTest::keyClick(edit("xEdit34"), Qt::Key_Return);
    const QStringList m = prompts.messages();
    ASSERT_EQ(m.size(), 3);
    // The stored values appear with their field padding in places, such as the blanks after M-7,
    // so the literal has to keep them.
    EXPECT_EQ(m.at(0), QStringLiteral("동명 이인이 있습니다. 확인요망\r\r관리번호 : 1\r회원번호 : M-7                 \r"
                                      "고객주소 : 서울시 1번지\r휴 대 폰  : 010-1234-5678 \r고객전화 : 02-555-1234"));
    EXPECT_TRUE(m.at(1).startsWith(QStringLiteral("이미 존재하는 회원번호입니다. 확인요망\r\r관리번호 : 1\r")));
    EXPECT_TRUE(m.at(2).startsWith(QStringLiteral("이미 존재하는 전화번호입니다. 확인요망\r\r관리번호 : 1\r")));
    // A longer number that only begins with the stored one is no duplicate.
    prompts.clear();
    set("xEdit27", QStringLiteral("010-1234-56789"));
    // Twelve digits, of which the first eleven are the stored number. Whole numbers are compared,
    // so nothing is reported.
    QTest::keyClick(edit("xEdit27"), Qt::Key_Return);
    EXPECT_TRUE(prompts.messages().isEmpty());
    click("BitBtnSaveCancel");
}

TEST_F(GwMainForm, DivisionCodeAndEmailTakeTheirCaseAsTyped)
{
    click("SpeedButtonAdd");
    // Set up before the first key so that it counts every change of the text from here on.
    QSignalSpy changes(edit("xEdit06"), &QLineEdit::textChanged);
    edit("xEdit06")->setFocus();
    edit("xEdit06")->selectAll();
    QTest::keyClicks(edit("xEdit06"), QStringLiteral("ab"));
    EXPECT_EQ(edit("xEdit06")->Text(), QStringLiteral("AB"));
    // Putting the letter in and correcting its case afterwards would signal twice per key and give
    // 4.
    EXPECT_EQ(changes.size(), 2); // once per keystroke
    edit("xEdit18MailSite")->selectAll();
    QTest::keyClicks(edit("xEdit18MailSite"), QStringLiteral("Mail.Example.COM"));
    EXPECT_EQ(edit("xEdit18MailSite")->Text(), QStringLiteral("mail.example.com"));
    edit("xEdit18")->selectAll();
    QTest::keyClicks(edit("xEdit18"), QStringLiteral("Hong"));
    EXPECT_EQ(edit("xEdit18")->Text(), QStringLiteral("hong"));
    click("BitBtnSaveCancel");
}

TEST_F(GwMainForm, LunarBoxesFollowTheAnniversariesInTheFocusOrder)
{
    QApplication::setActiveWindow(form.get());
    click("SpeedButtonAdd");
    auto box = [&](const char *name) { return form->findChild<QCheckBox *>(QLatin1String(name)); };
    // Puts the focus on the starting control, sends the key there and returns the control that has
    // the focus once pending events have run. This needs an active window, hence the call at the
    // start of the test.
    const auto focusAfter = [](QWidget *from, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        from->setFocus();
        QTest::keyClick(from, key, mods);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    // Leaving the third anniversary forwards goes on at home address 1.
    EXPECT_EQ(focusAfter(edit("xEdit52"), Qt::Key_Tab), edit("xEdit32"));
    // The boxes sit between them: backwards from the address, forwards to it.
    EXPECT_EQ(focusAfter(edit("xEdit32"), Qt::Key_Backtab, Qt::ShiftModifier), box("CheckBox52X"));
    EXPECT_EQ(focusAfter(box("CheckBox80"), Qt::Key_Tab), box("CheckBox50X"));
    EXPECT_EQ(focusAfter(box("CheckBox52X"), Qt::Key_Tab), edit("xEdit32"));
    // After home address 1 comes its zip.
    EXPECT_EQ(focusAfter(edit("xEdit32"), Qt::Key_Tab), edit("xEdit31"));
    click("BitBtnSaveCancel");
}

TEST_F(GwMainForm, WideStoredCountersAreShownWholeAndKept)
{
    {
        // The inner scope ends this table object before a new form opens the same table.
        DataTable t;
        OpenCustomerTable(t);
        gwdb::Table &g = t.table();
        const quint32 recno = g.appendBlank();
        g.setText(g.fieldIndexOrThrow(u"GWM05"), "         1");
        g.setText(g.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("갑")));
        // Eight digits, one more than the edit accepts by typing.
        g.setInteger(g.fieldIndexOrThrow(u"GWM55"), 12345678);
        g.setInteger(g.fieldIndexOrThrow(u"GWM56"), 5);
        // Above 2,147,483,647, so the value is lost if any step on the way holds it in a signed
        // 32-bit integer.
        g.setInteger(g.fieldIndexOrThrow(u"GWM57"), 3000000000LL);
        g.unlock(recno);
    }
    // The first form was shown while the table was still empty. A new one is made so that it
    // starts with the record just written.
    form.reset();
    form = std::make_unique<TFormGWMain>();
    form->show();
    EXPECT_EQ(edit("xEdit55")->Text().trimmed(), QStringLiteral("12,345,678"));
    EXPECT_EQ(edit("xEdit56")->Text().trimmed(), QStringLiteral("5"));
    EXPECT_EQ(edit("xEdit57")->Text().trimmed(), QStringLiteral("3,000,000,000"));

    // An edit that never touches them writes them back whole.
    click("SpeedButtonRep");
    set("xEdit01", QStringLiteral("을"));
    click("BitBtnSaveOK");
    QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    // Writing back what the edit could accept by typing would have cut this value. Only the name
    // was changed, so the stored number has to come back whole.
    EXPECT_EQ(field(gwm, 0, "GWM55").trimmed(), QStringLiteral("12345678"));
    EXPECT_EQ(field(gwm, 0, "GWM57").trimmed(), QStringLiteral("3000000000"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A value typed wider than the edit is refused, with the edit's limit.
    click("SpeedButtonRep");
    set("xEdit55", QStringLiteral("23456789"));
    click("BitBtnSaveOK");
    // The limit is seven digits and 23456789 has eight. The message names the field and its
    // highest value.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("이용실적 : 최대 9,999,999까지 입력할 수 있습니다. 확인요망")});
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    // A refused save writes nothing: the old count is still in the table and the edit stays open
    // for a correction.
    EXPECT_EQ(field(records(QStringLiteral("GWM.DBF")), 0, "GWM55").trimmed(), QStringLiteral("12345678"));
    set("xEdit55", QStringLiteral("1234"));
    click("BitBtnSaveOK");
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    gwm = records(QStringLiteral("GWM.DBF"));
    EXPECT_EQ(field(gwm, 0, "GWM55").trimmed(), QStringLiteral("1234"));
    // After the save the field shows the value with its thousands separator, while the table holds
    // the bare digits.
    EXPECT_EQ(edit("xEdit55")->Text().trimmed(), QStringLiteral("1,234"));
}

// Kept as built: the card print and the notes need a stored customer, and
// the notes placeholder is never stored as notes.
TEST_F(GwMainForm, PrintAndNotesNeedACustomerAndThePlaceholderIsNeverStored)
{
    for (const char *b : {"SpeedButtonPrt", "SpeedButtonMemo"}) {
        prompts.clear();
        click(b);
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("고객 자료가 존재하지 않습니다. 확인 요망")}) << b;
        // A dialog opened in spite of the message would be listed here, so this shows that the
        // command stopped at the message.
        EXPECT_TRUE(prompts.unanswered().isEmpty()) << b;
    }
    prompts.clear();
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("갑"));
    click("BitBtnSaveOK");
    // An empty memo shows this hint as real text in the control, so the save has to tell it from
    // notes the user has typed.
    EXPECT_EQ(form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"))->toPlainText(), QStringLiteral("참고사항란"));
    // Saves once more with the hint standing in the control, the case in which it could be taken
    // for notes.
    click("SpeedButtonRep");
    click("BitBtnSaveOK");
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    DataTable t;
    OpenCustomerTable(t);
    t.cursor().first();
    // Read through the table layer to get the raw bytes of the memo; an empty array means that
    // nothing was stored.
    EXPECT_EQ(t.cursor().memo("GWM88"), QByteArray());
}

// An anniversary typed as a lunar day of 30 is refused as a solar date with
// a word on the lunar box; ticked, the same date is stored as a lunar one.
TEST_F(GwMainForm, AnAnniversaryIsCheckedInTheCalendarItsLunarBoxNames)
{
    // The keys below go to whichever control has the focus, and Qt reports one only for an active
    // window.
    QApplication::setActiveWindow(form.get());
    click("SpeedButtonAdd");
    set("xEdit01", QStringLiteral("홍길동"));
    edit("xEdit50")->setFocus(Qt::TabFocusReason);
    // Eight digits without dots: the edit puts them into year, month and day by itself, giving
    // 2023.02.30.
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20230230"));
    click("BitBtnSaveOK");
    // February 2023 ends on the 28th, so the date fails as a solar one. The last line of the
    // message points to the lunar box, since a lunar month can have 30 days.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("2023.02.30 : 없는 날짜입니다.\r2023년 2월은 1일부터 28일까지 있습니다. 확인 요망"
                                         "\r음력 날짜이면 '음력'에 체크하십시오.")});
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    prompts.clear();
    auto *lunar = form->findChild<QCheckBox *>(QStringLiteral("CheckBox50X"));
    // The click is aimed near the left edge, at half height, to hit the box itself; the middle of
    // the widget could lie beside the label.
    QTest::mouseClick(lunar, Qt::LeftButton, {}, QPoint(6, lunar->height() / 2)); // on its indicator
    EXPECT_TRUE(lunar->isChecked());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    click("BitBtnSaveOK");
    EXPECT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM50"), QStringLiteral("2023.02.30"));
    // The minus sign records the ticked box, and the 30th is kept as typed and not moved to a
    // solar day.
    EXPECT_EQ(field(gwm, 0, "GWM50LUN"), QStringLiteral("-02.30"));
}

// A date typed with its dots is stored as typed; one whose month was left
// out before a typed day is refused by F12, and nothing is stored.
TEST_F(GwMainForm, ADateTypedWithItsDotsIsStoredAsTyped)
{
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    set("xEdit01", QStringLiteral("홍길동"));
    TxEdit *date = edit("xEdit07");
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("2026"));
    // After the year, two steps to the right pass over the month's two columns and leave them
    // blank, so the 12 typed next lands in the day.
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Right);
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Right);
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("12"));
    ASSERT_EQ(date->Text(), QStringLiteral("2026.  .12"));
    prompts.clear();
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("2026.  .12 : 없는 날짜입니다.\r월을 입력하십시오. 확인 요망")});
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    // The refused save puts the focus back on the field to be corrected.
    EXPECT_EQ(QApplication::focusWidget(), date);
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());

    prompts.clear();
    // Selecting everything lets the new date replace the incomplete one, dots included.
    date->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("2026.12.31"));
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM07"), QStringLiteral("2026.12.31"));
}

// A date is stored whole or refused, whichever way its field is left: a
// month or day typed with one digit gets its leading zero (with the dot or
// without), a year of fewer than four digits is refused with one message,
// and an anniversary may leave its year out (".05.12").
TEST_F(GwMainForm, ATypedDateIsStoredWholeOrRefusedOnce)
{
    // Each row is typed once for every way of leaving a field. A null in the third member means
    // that the date is refused, and the fourth is then the text the message quotes: "26.12.31"
    // keeps its year in the first two of four columns and appears as "26  .12.31".
    const struct {
        const char *field, *typed, *stored; // stored null: refused
        const char *shown;                  // the refused text as the message names it
    } cases[] = {
        {"xEdit07", "2026.1.5", "2026.01.05", nullptr},   {"xEdit07", "2026.12.5", "2026.12.05", nullptr},
        {"xEdit07", "2026.3.15", "2026.03.15", nullptr},  {"xEdit07", "2026.11.1", "2026.11.01", nullptr},
        {"xEdit07", "26.12.31", nullptr, "26  .12.31"},   {"xEdit07", "202.1.1", nullptr, "202 .01.01"},
        {"xEdit50", "90.05.12", nullptr, "90  .05.12"},   {"xEdit50", ".05.12", "    .05.12", nullptr},
        {"xEdit50", ".5.1", "    .05.01", nullptr},       {"xEdit50", "1990.5.17", "1990.05.17", nullptr},
    };
    QStringList stored;
    QApplication::setActiveWindow(form.get());
    for (const auto &c : cases) {
        // Enter handling, a focus change and a save key can reach the date check by different
        // routes; each must give the same stored value or the same single message.
        for (LeaveBy way : kLeaveWays) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed + " " + leaveName(way));
            // A save or cancel leaves the focus on no control: browsing disables the entry.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F2);
            ASSERT_EQ(mode(), QStringLiteral("자료입력"));
            set("xEdit01", QStringLiteral("고객%1").arg(stored.size()));
            prompts.clear();
            TypeDateAndLeave(edit(c.field), edit("xEdit01"), QString::fromUtf8(c.typed), way);
            if (!c.stored) {
                // Comparing the whole list also proves that the message came only once, even where
                // leaving the field could have started the check twice.
                EXPECT_EQ(prompts.messages(),
                          QStringList{QString::fromUtf8(c.shown)
                                      + QStringLiteral(" : 없는 날짜입니다.\r년도를 네 자리로 입력하십시오. 확인 요망")});
                EXPECT_EQ(QApplication::focusWidget(), edit(c.field));
                // Drops the refused entry so that the next round can start a new one with F2;
                // nothing is added to the expected list.
                QTest::keyClick(FocusedIn(form.get()), Qt::Key_Escape);
                EXPECT_EQ(mode(), QStringLiteral("자료조회"));
                continue;
            }
            // Leaving by F12 has already saved the entry. Another F12 is sent only after the other
            // ways, which just moved on from the field.
            if (way != LeaveBy::F12)
                QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(mode(), QStringLiteral("자료조회"));
            stored << QString::fromUtf8(c.stored);
        }
    }
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    // Seven of the ten dates are stored, each in four ways, so 28 records are expected and none
    // for the refused dates.
    ASSERT_EQ(gwm.size(), stored.size());
    int row = 0;
    // Repeats the order in which the entries were saved. The inner loop is skipped for a refused
    // date, so the row number moves on only for dates that have a record. The 4 must equal the
    // number of ways in kLeaveWays.
    for (const auto &c : cases)
        for (int i = 0; c.stored && i < 4; ++i, ++row)
            EXPECT_EQ(field(gwm, row, qstrcmp(c.field, "xEdit07") == 0 ? "GWM07" : "GWM50"), stored.at(row))
                << "row " << row;
}

// A data folder whose customer table cannot be opened: F2 starts no entry
// (there is nothing to store it in) and says why.
TEST(GwMainFormWithoutItsTable, F2IsRefused)
{
    // Builds its own folder and does not use the fixture, because CustomerFixture would create the
    // missing tables. The form is declared last and is therefore destroyed before the prompts and
    // the folder.
    TestFolders folders;
    folders.useDataFolder();
    ScriptedPrompts prompts;
    TFormGWMain form;
    form.show();
    ASSERT_FALSE(form.tablesOpen());
    // Removes whatever was reported while the form opened, so that only the answer to F2 is
    // compared.
    prompts.clear();
    QTest::keyClick(FocusedIn(&form), Qt::Key_F2);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("자료 테이블이 열려 있지 않아 자료를 입력할 수 없습니다.\r\r"
                                                             "데이타베이스 서버 설정을 확인하십시오.")});
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료조회"));
}
