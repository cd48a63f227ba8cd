// Bulk SMS from the customer list reaches the SMS stand-in service on
// loopback for the selected customers only: not excluded, mobile key "01".
#include "tests/customers/customer_list_fixture.h"

#include "core/ini_file.h"
#include "sms/sms_dialog.h"
#include "tests/sms/sms_stand_in_service.h"

#include <QLineEdit>
#include <QToolButton>

using namespace gw;
using namespace gw::test;

TEST_F(CustomerListFixture, BulkSmsReachesTheStandInForSelectedMobileCustomersOnly)
{
    SmsStandInService service;
    ASSERT_TRUE(service.start());
    service.addAccount("member1", {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 20});
    IniFile ini(folders.programLog() + QStringLiteral("QNUSER.INI"));
    ini.writeString("SMSSERVICE", "ADDRESS", service.address());
    ini.writeString("SMSSERVICE", "AFFILIATE", "AFF000001");
    ini.writeString("SMSSERVICE", "TIMEOUT", "2");
    ini.writeString("Member", "SMSAUTO", "N");
    addCustomers({
        {{"GWM05", "1"}, {"GWM01", "가나다"}, {"GWM12", "010-1111-2222"}, {"CID12", "01011112222"}},
        {{"GWM05", "2"}, {"GWM01", "라마바"}, {"GWM12", "010-3333-4444"}, {"CID12", "01033334444"}, {"GWM80", "T"}},
        {{"GWM05", "3"}, {"GWM01", "사아자"}, {"GWM34", "02-555-1234"}, {"CID34", "025551234"}},
        {{"GWM05", "4"}, {"GWM01", "차카타"}, {"GWM12", "010-5555-6666"}, {"CID12", "01055556666"}},
    });
    RegisterSmsDialog();
    auto list = openList<TFormGWmainSMS>();
    for (quint32 r : {1u, 2u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    bool popupHeld = false;
    prompts.answerDialog([&](QDialog *d) {
        popupHeld = !session().cidPopupEnabled();
        auto *sms = static_cast<TFormSMSSureM *>(d);
        sms->show();
        sms->activateOnce();
        d->findChild<QLineEdit *>("Cust_ID")->setText("member1");
        d->findChild<QLineEdit *>("Cust_Password")->setText("secret");
        d->findChild<QToolButton *>("ConnectBtn")->click();
        d->findChild<QLineEdit *>("Subject")->setText("02-1234-5678");
        d->findChild<QToolButton *>("SendBtn")->click();
        return int(QDialog::Rejected);
    });
    key(list->grid(), Qt::Key_F9);
    RegisterSmsDialogService(nullptr);
    const QList<SmsStandInService::Call> sent = service.calls("sms");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body.value("to").toArray(), (QJsonArray{"010", "1111", "2222"}));
    EXPECT_EQ(sent[0].body.value("message").toString(), QStringLiteral("가나다귀하,메세지를 적으세요.\r\n"));
    EXPECT_TRUE(popupHeld);
    EXPECT_TRUE(session().cidPopupEnabled());
}
