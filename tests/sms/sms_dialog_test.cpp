// The SMS dialog against the stand-in service on 127.0.0.1: login states,
// recipients, placeholders, checks, the send loop and its log.
#include "tests/sms/sms_dialog_fixture.h"

#include "core/cp949.h"
#include "tests/support/focused.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QDir>
#include <QTest>
#include <QTimeEdit>

namespace {

// Part of the log's name varies, so it is found by pattern and exactly one file must match. With
// none or several the result is a text such as "<0 logs>", which fails the caller's comparison and
// shows the count. The folder has to end with a separator, because LOG is appended directly.
QByteArray readLog(const QString &dataFolder)
{
    const QStringList logs = QDir(dataFolder + "LOG").entryList({"xSMS*.TXT"}, QDir::Files);
    if (logs.size() != 1)
        return "<" + QByteArray::number(logs.size()) + " logs>";
    QFile file(dataFolder + "LOG/" + logs.first());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs one login per code, with a new dialog for each. Code 1 alone connects. Codes 88 and 99 also
// empty the password field, while the connection and server errors keep what was typed. Code 7 has
// no message: the dialog stays logged out without a prompt.
TEST_F(SmsDialogFixture, LoginCodesGiveTheirMessagesAndStates)
{
    struct Case {
        int code;
        // Empty means that no prompt may appear.
        QString message;
        bool connected;
        bool passwordCleared;
    };
    const QList<Case> cases = {
        {1, {}, true, false},
        {21, QStringLiteral("접속 실패, 윈도우 방화벽 또는 인터넷 회선 및 서버 연결 이상"), false, false},
        {22, QStringLiteral("자료 전송 실패, 잠시후 재접속 요망"), false, false},
        {23, QStringLiteral("자료 수신 실패, 잠시후 재접속 요망"), false, false},
        {40, QStringLiteral("인증 서버 이상, 잠시후 재접속 요망"), false, false},
        {41, QStringLiteral("미가입 사용자입니다. 확인후 재접속 요망"), false, false},
        {88, QStringLiteral("암호 이상, 확인후 재입력 요망"), false, true},
        {99, QStringLiteral("암호 이상, 확인후 재입력 요망"), false, true},
        {7, {}, false, false},
    };
    setAutoLogin(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        prompts.clear();
        service.clearCalls();
        // The answer is scripted before the click, because the login request goes out during it.
        service.script("login", {{c.code}});
        TFormSMSSureM dialog(SmsDialogRequest{}, &store);
        dialog.activateOnce();
        // The telephone number at the end of the title comes from the TEL setting written by the
        // fixture.
        EXPECT_EQ(dialog.windowTitle(),
                  QStringLiteral("슈어엠 문자메세지 서비스(SMS & MMS) - 전송장애문의 : [전국] 1588-0000"));
        EXPECT_FALSE(child<QToolButton>(&dialog, "SendBtn")->isEnabled());
        child<QLineEdit>(&dialog, "Cust_ID")->setText("member1");
        child<QLineEdit>(&dialog, "Cust_Password")->setText("secret");
        child<QToolButton>(&dialog, "ConnectBtn")->click();

        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dialog.loggedIn(), c.connected);
        for (const char *name : {"SendBtn", "BtnResult", "BtnCash"})
            EXPECT_EQ(child<QToolButton>(&dialog, name)->isEnabled(), c.connected) << name;
        // Panel2 goes the opposite way to the three buttons: enabled while logged out, disabled
        // after the login.
        EXPECT_EQ(child<QWidget>(&dialog, "Panel2")->isEnabled(), !c.connected);
        EXPECT_EQ(child<QLineEdit>(&dialog, "Cust_Password")->text().isEmpty(), c.passwordCleared);
        if (c.connected) {
            EXPECT_EQ(child<QLabel>(&dialog, "UserName")->text(), QStringLiteral("홍길동"));
            EXPECT_EQ(child<QLabel>(&dialog, "TotalPrice")->text(), "330");
            // A successful login is followed by one account request, whose answer supplies the
            // name and the balance shown. After a refused login no such request may go out.
            ASSERT_EQ(service.calls("account").size(), 1);
            EXPECT_EQ(service.calls("account")[0].body.value("mode").toString(), "0");
            EXPECT_EQ(service.calls("account")[0].body.value("affiliateCode").toString(), "AFF000001");
        } else {
            EXPECT_TRUE(service.calls("account").isEmpty());
        }
        dialog.done(0);
    }
}

// Covers two kinds of failure: a service whose answers are lost, and an address setting that
// cannot be used. Both leave the dialog logged out with one message.
TEST_F(SmsDialogFixture, UnreachableOrUnsetServiceIsReportedAndSendsNothing)
{
    setAutoLogin(false);
    // Every attempt loses its answer (the network layer itself also repeats
    // a request whose connection closed).
    service.script("login", QList<SmsStandInService::Script>(12, {1, true}));
    {
        TFormSMSSureM dialog(SmsDialogRequest{}, &store);
        dialog.activateOnce();
        child<QLineEdit>(&dialog, "Cust_ID")->setText("member1");
        child<QLineEdit>(&dialog, "Cust_Password")->setText("secret");
        child<QToolButton>(&dialog, "ConnectBtn")->click();
        EXPECT_FALSE(dialog.loggedIn());
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("접속 실패, 윈도우 방화벽 또는 인터넷 회선 및 서버 연결 이상")});
        // A login without an answer is tried again. The exact number of calls is left open, since
        // the network layer adds repeats of its own.
        EXPECT_GE(service.calls("login").size(), 2);
        dialog.done(0);
    }
    for (const QString &address : {QString(), QStringLiteral("http://sms.example.test")}) {
        prompts.clear();
        service.clearCalls();
        ini().writeString("SMSSERVICE", "ADDRESS", address);
        TFormSMSSureM dialog(SmsDialogRequest{}, &store);
        dialog.activateOnce();
        child<QLineEdit>(&dialog, "Cust_ID")->setText("member1");
        child<QLineEdit>(&dialog, "Cust_Password")->setText("secret");
        child<QToolButton>(&dialog, "ConnectBtn")->click();
        EXPECT_FALSE(dialog.loggedIn());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(service.calls().isEmpty());
        dialog.done(0);
    }
}

// Takes one batch from the source rows to the log. Of four rows two are sent: the second has the
// same digits as the first once blanks and hyphens are gone, and the third has too few digits for
// a telephone number.
TEST_F(SmsDialogFixture, BulkSendPersonalisesSplitsDeduplicatesAndLogs)
{
    // The age in the expected message depends on the year in which the test runs.
    const int year = QDate::currentDate().year();
    source.rows = {
        {QStringLiteral("김철수 "), "010-1234-5678", QStringLiteral("1980.01.01")},
        {QStringLiteral("이영희"), "010 1234 5678", QStringLiteral("1990.05.05")},  // same number
        {QStringLiteral("박민수"), "123-456", QStringLiteral("1970.01.01")},         // six digits
        {QStringLiteral("최수진"), "(031) 123-4567", QString()},                     // no birth date
    };
    SmsDialogRequest request;
    request.source = &source;
    request.nameField = "GWM01";
    request.phoneField = "GWM12";
    request.messageText = QStringLiteral("[[성명]]님([[나이]]) 감사합니다");
    auto dialog = loggedInDialog(request);
    // The label counts the four source rows, whereas recipients() already holds just the two that
    // can be sent.
    EXPECT_EQ(child<QLabel>(dialog.get(), "SendCount")->text(), QStringLiteral(" 전송대상 : 4"));
    ASSERT_EQ(dialog->recipients().size(), 2);
    child<QLineEdit>(dialog.get(), "Subject")->setText("02-1234-5678");
    prompts.clear();
    child<QToolButton>(dialog.get(), "SendBtn")->click();

    const QList<SmsStandInService::Call> sms = service.calls("sms");
    ASSERT_EQ(sms.size(), 2);
    // Numbers go out in three parts, the last with four digits: 01012345678 becomes 010, 1234,
    // 5678, and the ten digits 0311234567 become 031, 123, 4567.
    EXPECT_EQ(sms[0].body.value("to").toArray(), (QJsonArray{"010", "1234", "5678"}));
    // The blank after the name in the source row is trimmed, both here and in the message.
    EXPECT_EQ(sms[0].body.value("toName").toString(), QStringLiteral("김철수"));
    // The year of birth counts as one, so someone born in 1980 is 2026 - 1980 + 1 = 47 in 2026. A
    // line break is added at the end of the text.
    EXPECT_EQ(sms[0].body.value("message").toString(),
              QStringLiteral("김철수님(%1) 감사합니다\r\n").arg(year - 1980 + 1));
    EXPECT_EQ(sms[1].body.value("to").toArray(), (QJsonArray{"031", "123", "4567"}));
    // Without a birth date the age placeholder is replaced by nothing, and the message is still
    // sent.
    EXPECT_EQ(sms[1].body.value("message").toString(), QStringLiteral("최수진님() 감사합니다\r\n"));
    for (const auto &call : sms) {
        // The sender is split by length as well, not by area code: the ten digits 0212345678
        // become 021, 234, 5678.
        EXPECT_EQ(call.body.value("from").toArray(), (QJsonArray{"021", "234", "5678"}));
        // Without a reservation the date is eight zeros and the time six.
        EXPECT_EQ(call.body.value("date").toString(), "00000000");
        EXPECT_EQ(call.body.value("time").toString(), "000000");
        EXPECT_EQ(call.body.value("id").toString(), "member1");
        EXPECT_EQ(call.body.value("memberName").toString(), QStringLiteral("홍길동"));
        EXPECT_EQ(call.body.value("affiliateCode").toString(), "AFF000001");
        EXPECT_EQ(call.body.value("dept").toString(), "DeptName");
        EXPECT_EQ(call.body.value("kind").toInt(-1), 0);
    }
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("발송건수 : 2건\r\n실패건수 : 0건\r\n\r\n문자메세지를 이용해 주셔서 감사합니다.")});
    // The log keeps the text with its placeholders, so the names put into the messages do not
    // reach it. The place for the sender between the two blanks is empty, because the request
    // carried no sender number; the one typed into Subject is not logged.
    EXPECT_EQ(readLog(folders.dataFolder()),
              cp949::encode(QStringLiteral("2건  [[성명]]님([[나이]]) 감사합니다")));
    // A batch without failures closes the dialog. The member's id is stored in the settings, and
    // an entry for it appears under SMSLOG.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ini().readString("Member", "SMSID"), "member1");
    EXPECT_TRUE(ini().valueExists("SMSLOG", "member1"));
}

// Compares the batch with what the balance can pay for: one recipient too many, then exactly
// enough, then a unit price of zero.
TEST_F(SmsDialogFixture, CostCheckAndUnitPriceZero)
{
    // Gives 17 different numbers, 01010001000 to 01010001016, so none is dropped as a duplicate.
    for (int i = 0; i < 17; ++i)
        source.rows.append({QStringLiteral("고객%1").arg(i), QStringLiteral("0101000%1").arg(1000 + i), std::nullopt});
    SmsDialogRequest request{&source, false, "0212345678", "hello", "GWM01", "GWM12"};
    auto dialog = loggedInDialog(request);   // balance 330, unit price 20: 16 affordable
    prompts.clear();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    // 330 / 20 is rounded down to 16, one less than the 17 recipients.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("일괄 전송에 필요한 남은 건수가 부족합니다. 추가 충전요망\r\r"
                                         "남은 건수 : 16건\r전송 건수 : 17건")});
    // The cost is checked before the send loop, so not even the first 16 go out. The dialog stays
    // open with its recipients.
    EXPECT_TRUE(service.calls("sms").isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->recipients().size(), 17);
    dialog->done(0);

    // Sixteen messages cost 320 of the 330, so the batch passes.
    source.rows.removeLast();
    auto affordable = loggedInDialog(request);
    prompts.clear();
    child<QToolButton>(affordable.get(), "SendBtn")->click();
    EXPECT_EQ(service.calls("sms").size(), 16);

    service.clearCalls();
    // A price of zero leaves nothing to divide the balance by. The dialog has to stop with one
    // message about the unit price, 단가, and send nothing. The calls were cleared just before, so
    // the check below sees this attempt alone.
    service.account("member1") = {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 0};
    auto free = loggedInDialog(request);
    prompts.clear();
    child<QToolButton>(free.get(), "SendBtn")->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("단가")));
    EXPECT_TRUE(service.calls("sms").isEmpty());
}

// Tries the same dialog three times: with the current minute, which is refused, with a later time
// answered by No, and with that time answered by Yes. It also shows that a stopped attempt leaves
// the dialog ready for the next click.
TEST_F(SmsDialogFixture, ReservationMustLieAfterTheCurrentMinute)
{
    SmsDialogRequest request;
    // In single mode the recipient comes from directName and directNumber, so no source is needed.
    request.singleMode = true;
    request.directName = QStringLiteral("홍길순");
    request.directNumber = "010-9876-5432";
    request.messageText = "hello";
    auto dialog = loggedInDialog(request);
    auto *reserve = child<QCheckBox>(dialog.get(), "CheckBoxReserve");
    reserve->click();
    auto *date = child<QDateEdit>(dialog.get(), "DatePicker");
    auto *time = child<QTimeEdit>(dialog.get(), "TimePicker");
    EXPECT_FALSE(date->isHidden());
    // The time first offered is a full hour.
    EXPECT_EQ(time->time().minute(), 0);

    // Should the clock pass into the next minute before the click, the chosen time is then in the
    // past and is still refused.
    QDateTime now = QDateTime::currentDateTime();
    date->setDate(now.date());
    time->setTime(QTime(now.time().hour(), now.time().minute()));
    prompts.clear();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].endsWith(
        QStringLiteral("예약전송일자는 현재시간 이후로 설정해야 합니다. 변경요망")));
    EXPECT_TRUE(service.calls("sms").isEmpty());

    // The seconds are cut off below, so the margin is two minutes: 10:00:30 becomes 10:02, which
    // is still ahead if the clock reaches 10:01 meanwhile. The date is taken from the same value,
    // which covers a run just before midnight.
    const QDateTime later = QDateTime::currentDateTime().addSecs(120);
    date->setDate(later.date());
    time->setTime(QTime(later.time().hour(), later.time().minute()));
    prompts.clear();
    prompts.answerNo();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(prompts.questions()[0], QStringLiteral("예약 전송 : ") + later.toString("yyyy.MM.dd - HH:mm")
                                          + QStringLiteral("\r\r예약 전송하시겠습니까?"));
    EXPECT_TRUE(service.calls("sms").isEmpty());

    // The prompts are not cleared here, so the check for no messages further down covers the
    // refused question as well as the send.
    prompts.answerYes();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    const auto sms = service.calls("sms");
    ASSERT_EQ(sms.size(), 1);
    EXPECT_EQ(sms[0].body.value("date").toString(), later.toString("yyyyMMdd"));
    // The picker has no seconds to give, so the service receives 00 for them.
    EXPECT_EQ(sms[0].body.value("time").toString(), later.toString("HHmm") + "00");
    EXPECT_EQ(sms[0].body.value("toName").toString(), QStringLiteral("홍길순"));
    EXPECT_TRUE(prompts.messages().isEmpty());   // a single success shows nothing
    EXPECT_FALSE(dialog->isVisible());
}

// The reservation date lands as typed or is refused, as every date field
// does: a day its month has not is refused when the send is asked for and
// nothing is sent; typed with its dots and left by Tab, it is the date sent.
TEST_F(SmsDialogFixture, AReservationDateThatIsNoDayIsRefusedAndNothingIsSent)
{
    SmsDialogRequest request;
    request.singleMode = true;
    request.directName = QStringLiteral("홍길순");
    request.directNumber = "010-9876-5432";
    request.messageText = "hello";
    auto dialog = loggedInDialog(request);
    // Simulated keys go to the widget with the focus, which needs the dialog to be the active
    // window.
    QApplication::setActiveWindow(dialog.get());
    child<QCheckBox>(dialog.get(), "CheckBoxReserve")->click();
    auto *date = child<QDateEdit>(dialog.get(), "DatePicker");
    auto *send = child<QToolButton>(dialog.get(), "SendBtn");
    // The date held before typing; a refusal has to bring it back.
    const QString held = date->text();
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(gw::test::FocusedIn(dialog.get()), QStringLiteral("20990230"));
    // Eight digits typed without dots are shown with them. The impossible day stays in the field
    // until it is checked.
    EXPECT_EQ(date->text(), QStringLiteral("2099.02.30"));
    prompts.clear();
    // By default a QToolButton takes no focus on a mouse click, so the date field has not been
    // left yet and the send itself has to have the date checked.
    QTest::mouseClick(send, Qt::LeftButton);
    // 2099 is not a leap year, so its February ends on the 28th.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("2099.02.30 : 없는 날짜입니다.\r2099년 2월은 1일부터 28일까지 있습니다. 확인 요망")});
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_TRUE(service.calls("sms").isEmpty());
    EXPECT_EQ(date->text(), held);

    prompts.clear();
    // The answer is set before the click, because the question about the reservation comes up
    // while the click is handled.
    prompts.answerYes();
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(gw::test::FocusedIn(dialog.get()), QStringLiteral("2099.02.27"));
    QTest::keyClick(gw::test::FocusedIn(dialog.get()), Qt::Key_Tab);
    QTest::mouseClick(send, Qt::LeftButton);
    const auto sms = service.calls("sms");
    ASSERT_EQ(sms.size(), 1);
    EXPECT_EQ(sms[0].body.value("date").toString(), QStringLiteral("20990227"));
}

// The length is counted in bytes, not characters: a Hangul syllable takes two and a line break
// two. 44 syllables and two letters make 88 + 2 = 90, the longest text tried here that still goes
// as SMS.
TEST_F(SmsDialogFixture, ByteCounterSwitchesToMmsAfterNinetyBytes)
{
    TFormSMSSureM dialog(SmsDialogRequest{}, &store);
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo");
    auto *mms = child<QCheckBox>(&dialog, "CheckBoxMMS");
    auto *bytes = child<QLabel>(&dialog, "ByteLabel");
    memo->setPlainText(QString(44, QChar(0xAC00)) + "ab");   // 90 bytes
    EXPECT_FALSE(mms->isChecked());
    EXPECT_EQ(bytes->text(), "90 Byte");
    // The line break alone lifts the same letters from 90 to 92 bytes, which ticks the MMS box and
    // replaces the count in the label.
    memo->setPlainText(QString(44, QChar(0xAC00)) + "a\nb");  // 88 + 1 + 2 + 1
    EXPECT_TRUE(mms->isChecked());
    EXPECT_EQ(bytes->text(), QStringLiteral("MMS 전송"));
    // setPlainText leaves the cursor at the start, yet the symbol must end up behind the text.
    child<QToolButton>(&dialog, "Label1")->click();
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("♤")));
    // The emoji has no code in cp949, so it is taken out and the rest of the text stays. The count
    // of one message covers the whole test: the switch to MMS above must not have brought up a
    // prompt.
    memo->setPlainText(QStringLiteral("안녕😀"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("안녕"));
    EXPECT_EQ(prompts.messages().size(), 1);
}

// A typed number joins the recipients at the first click on send and stays there when that attempt
// stops. A second click has to find it there instead of adding it again, or the person would get
// the message twice.
TEST_F(SmsDialogFixture, TypedNumberIsAddedOnceAcrossStoppedAttempts)
{
    SmsDialogRequest request;
    request.singleMode = true;
    auto dialog = loggedInDialog(request);
    auto *number = child<QLineEdit>(dialog.get(), "SendNumber");
    EXPECT_TRUE(number->isEnabled());
    EXPECT_EQ(number->text(), "01");
    number->setText("010-2222-3333");
    // With no text each of the next two clicks stops with a message, after the number has been
    // taken over.
    child<QPlainTextEdit>(dialog.get(), "Memo")->clear();
    prompts.clear();
    auto *send = child<QToolButton>(dialog.get(), "SendBtn");
    send->click();
    send->click();
    EXPECT_EQ(prompts.messages(), QStringList(2, QStringLiteral("보낼 메세지가 없습니다. 확인 요망.")));
    EXPECT_EQ(dialog->recipients().size(), 1);
    child<QPlainTextEdit>(dialog.get(), "Memo")->setPlainText("hi");
    send->click();
    const auto sms = service.calls("sms");
    ASSERT_EQ(sms.size(), 1);
    // A typed number comes without a name, so a fixed text is sent as the recipient's name.
    EXPECT_EQ(sms[0].body.value("toName").toString(), QStringLiteral("직접전송"));
    EXPECT_EQ(sms[0].body.value("to").toArray(), (QJsonArray{"010", "2222", "3333"}));
}

// A text of 120 bytes in the request is enough to select MMS. After the batch the dialog asks for
// the account once more and shows the balance from that answer.
TEST_F(SmsDialogFixture, MmsBatchAsksTheBalanceAgain)
{
    source.rows = {{"A", "01011112222", std::nullopt}, {"B", "01033334444", std::nullopt}};
    SmsDialogRequest request{&source, false, "0212345678", QString(120, 'x'), "GWM01", "GWM12"};
    auto dialog = loggedInDialog(request);
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "CheckBoxMMS")->isChecked());
    // The blanks before the title are there to show that they are trimmed.
    child<QLineEdit>(dialog.get(), "EditSubjectMMS")->setText("  title");
    // Drops the calls made by the login, so that the total of three below is two messages and one
    // account request.
    service.clearCalls();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    const auto mms = service.calls("mms");
    ASSERT_EQ(mms.size(), 2);
    // An MMS request is laid out differently from an SMS one: numbers are single strings instead
    // of three parts, kind is text, and date and time share one field of 16 zeros when nothing is
    // reserved.
    EXPECT_EQ(mms[0].body.value("to").toString(), "01011112222");
    EXPECT_EQ(mms[0].body.value("from").toString(), "0212345678");
    EXPECT_EQ(mms[0].body.value("title").toString(), "title");
    EXPECT_EQ(mms[0].body.value("kind").toString(), "0");
    EXPECT_EQ(mms[0].body.value("when").toString(), QString(16, '0'));
    EXPECT_EQ(mms[0].body.value("message").toString(), QString(120, 'x') + "\r\n");
    ASSERT_EQ(service.calls().size(), 3);
    EXPECT_EQ(service.calls().last().name, "account");
    // Two messages at 20 each: 330 - 40 = 290.
    EXPECT_EQ(dialog->account().balance, 290);
    EXPECT_EQ(child<QLabel>(dialog.get(), "TotalPrice")->text(), "290");

    prompts.clear();
    // The key event is sent straight to the dialog, so it does not matter which child has the
    // focus.
    QKeyEvent altF12(QEvent::KeyPress, Qt::Key_F12, Qt::AltModifier);
    QApplication::sendEvent(dialog.get(), &altF12);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("남은잔액 : 290")});
}

// A batch stops at B, whose message may have arrived although its answer did not. B therefore
// stays in the list marked as uncertain, together with C, which was not tried; A is done and
// removed. The next click must ask about B before going on.
TEST_F(SmsDialogFixture, ErrorMidBatchLogsWhatWasSentAndAsksBeforeResending)
{
    source.rows = {{"A", "01011112222", std::nullopt},
                   {"B", "01033334444", std::nullopt},
                   {"C", "01055556666", std::nullopt}};
    SmsDialogRequest request{&source, false, "0212345678", "hello", "GWM01", "GWM12"};
    auto dialog = loggedInDialog(request);
    service.script("sms", {{1}, {1, true}});  // B is sent, but its answer is lost
    prompts.clear();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->recipients().size(), 2);
    EXPECT_TRUE(dialog->recipients()[0].uncertain);
    EXPECT_EQ(prompts.messages().size(), 1);
    // The log counts A alone, because the outcome for B is unknown.
    EXPECT_EQ(readLog(folders.dataFolder()), cp949::encode(QStringLiteral("1건 0212345678 hello")));
    EXPECT_TRUE(child<QToolButton>(dialog.get(), "SendBtn")->isEnabled());

    prompts.clear();
    // No means leaving B out, not giving up the batch: C is still sent. One question is enough,
    // since C was not attempted before.
    prompts.answerNo();
    child<QToolButton>(dialog.get(), "SendBtn")->click();
    ASSERT_EQ(prompts.questions().size(), 1);
    const auto sms = service.calls("sms");
    // Unlike a login, a message without an answer is not repeated by itself, which could deliver
    // it twice.
    ASSERT_EQ(sms.size(), 3);   // A, B once, C
    EXPECT_EQ(sms[2].body.value("to").toArray(), (QJsonArray{"010", "5555", "6666"}));
}

// Opens the web pages under the WEB setting for two members. Joining needs no id in the address;
// the result and charging pages carry it as usercode.
TEST_F(SmsDialogFixture, WebPagesUseTheSettingAndEncodeTheId)
{
    // The affiliate code differs from the one in the settings. This member can log in and see
    // results, but charging is refused with a message.
    service.addAccount("kim&lee", {"pw", "OTHER0001", "K", 100, 20});
    setAutoLogin(false);
    TFormSMSSureM dialog(SmsDialogRequest{}, &store);
    dialog.activateOnce();
    child<QLineEdit>(&dialog, "Cust_ID")->setText("kim&lee");
    child<QLineEdit>(&dialog, "Cust_Password")->setText("pw");
    child<QToolButton>(&dialog, "ConnectBtn")->click();
    ASSERT_TRUE(dialog.loggedIn());
    prompts.clear();
    child<QToolButton>(&dialog, "JoinBtn")->click();
    child<QToolButton>(&dialog, "BtnResult")->click();
    child<QToolButton>(&dialog, "BtnCash")->click();   // affiliate code differs
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("아이디 인증 정보 오류, 신규 회원가입후 충전 요망")});
    const QList<QUrl> urls = prompts.openedUrls();
    // Three clicks, two pages: the refused charging page is not opened.
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toString(QUrl::FullyEncoded), "https://sms.example.test/client/velmora/regist.asp");
    // The & of the id has to become %26, or it would end the usercode value after kim.
    EXPECT_EQ(urls[1].toString(QUrl::FullyEncoded),
              "https://sms.example.test/client/velmora/result.asp?usercode=kim%26lee");
    dialog.done(0);

    // member1 has the affiliate code of the settings, so the charging page opens, and the dialog
    // closes after it.
    auto member = loggedInDialog(SmsDialogRequest{});
    prompts.clear();
    child<QToolButton>(member.get(), "BtnCash")->click();
    ASSERT_EQ(prompts.openedUrls().size(), 1);
    EXPECT_EQ(prompts.openedUrls()[0].toString(QUrl::FullyEncoded),
              "https://sms.example.test/client/velmora/cash.asp?usercode=member1");
    EXPECT_FALSE(member->isVisible());
}
