// Bulk SMS from the customer list reaches the SMS stand-in service on
// loopback for the selected customers only: not excluded, mobile key "01".
#include "tests/customers/customer_list_fixture.h"

#include "tests/sms/sms_stand_in_service.h"
#include "tests/sms/sms_dialog_script.h"

using namespace gw;
using namespace gw::test;

// Four customers go into the list, three are marked with Space, and F9 opens the dialog whose
// scripted answer sends the message; the calls the service recorded are then compared with the one
// expected recipient.
TEST_F(CustomerListFixture, BulkSmsReachesTheStandInForSelectedMobileCustomersOnly)
{
    SmsStandInService service;
    ASSERT_TRUE(service.start());
    service.addAccount("member1", {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 20});
    PointSmsServiceAt(folders.programLog(), service.address(), QStringLiteral("AFF000001"));
    // Only the first row qualifies: the second has GWM80 set to T, the third has its number in
    // GWM34 instead of GWM12, and the fourth is left unmarked below.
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
    // The answer has to be in place before F9 opens the dialog; popupHeld is read inside it
    // because the hold is gone again afterwards.
    prompts.answerDialog([&](QDialog *d) {
        popupHeld = !session().cidPopupEnabled();
        return SendFromSmsDialog(d, QStringLiteral("member1"), QStringLiteral("secret"), QStringLiteral("02-1234-5678"));
    });
    key(list->grid(), Qt::Key_F9);
    RegisterSmsDialogService(nullptr);
    const QList<SmsStandInService::Call> sent = service.calls("sms");
    // Stops here on any other count, since sent[0] is read next.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body.value("to").toArray(), (QJsonArray{"010", "1111", "2222"}));
    EXPECT_EQ(sent[0].body.value("message").toString(), QStringLiteral("가나다귀하,메세지를 적으세요.\r\n"));
    EXPECT_TRUE(popupHeld);
    EXPECT_TRUE(session().cidPopupEnabled());
}
