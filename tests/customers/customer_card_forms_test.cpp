// What the customer forms of both editions get from the card-form base,
// driven by keys into the focused field: an entry survives a minimise and
// restore and saves into the record it was started on; the SMS dialog opens
// with the caller-ID pop-up held; the points counter stores at once; the
// delivery edition's carried amounts keep their signs. GWM.DBF is read back
// by python3-dbfread.
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txedit.h"
#include "tests/customers/customer_list_fixture.h"
#include "tests/support/minimise.h"

#include <QCheckBox>

using namespace gw;
using namespace gw::test;

namespace {

// Records whether the pop-up was held while the dialog was open.
class PopupWatchingSms : public SmsDialogService {
public:
    void openSmsDialog(const SmsDialogRequest &request) override
    {
        popupHeld << !session().cidPopupEnabled();
        numbers << (request.source ? request.source->currentRow().number.trimmed() : QString());
    }
    QList<bool> popupHeld;
    QStringList numbers;
};

class CustomerCardForms : public CustomerListFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        session().edition = GetParam();
        RecordForm::setRightChecker([](const QString &) { return true; });
        RegisterSmsDialogService(&sms);
    }
    void TearDown() override
    {
        form.reset();
        RegisterSmsDialogService(nullptr);
        RecordForm::setRightChecker({});
        session().edition = 1;
        CustomerListFixture::TearDown();
    }
    void open()
    {
        if (GetParam() == 2)
            form = std::make_unique<TFormGWMain2>();
        else
            form = std::make_unique<TFormGWMain>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    CustomerCardForm *card() { return static_cast<CustomerCardForm *>(form.get()); }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QString mode() { return label(form.get(), "LabelMain"); }
    void press(int k) { key(form.get(), k); }
    double number(const QString &code, const char *field)
    {
        for (const auto &r : records(QStringLiteral("GWM.DBF"))) {
            const QJsonObject o = r.toObject();
            if (o.value(QStringLiteral("GWM05")).toString().trimmed() != code)
                continue;
            const QJsonValue v = o.value(QLatin1String(field));
            return v.isString() ? v.toString().trimmed().toDouble() : v.toDouble();
        }
        return -1e18;
    }

    PopupWatchingSms sms;
    std::unique_ptr<RecordForm> form;
};

} // namespace

TEST_P(CustomerCardForms, AnEntrySurvivesMinimiseAndRestoreAndSavesIntoItsRecord)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "가나다"}}, {{"GWM05", "2"}, {"GWM01", "라마바"}}});
    open();
    ASSERT_EQ(card()->currentCode().trimmed(), QStringLiteral("2"));   // the last of the code order

    // Adding: the typed name stays, the form stays adding, F12 stores it.
    press(Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    edit("xEdit01")->setFocus();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("Kim"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("Kim"));
    EXPECT_FALSE(session().cidPopupEnabled());
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(column(QStringLiteral("GWM01")).value(QStringLiteral("3")), QStringLiteral("Kim"));

    // Changing the first customer: the restore keeps the record and the
    // change goes into it, not into the record the form opened on.
    press(Qt::Key_PageUp);
    press(Qt::Key_PageUp);
    ASSERT_EQ(card()->currentCode().trimmed(), QStringLiteral("1"));
    press(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    edit("xEdit01")->setFocus();
    edit("xEdit01")->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("Lee"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(card()->currentCode().trimmed(), QStringLiteral("1"));
    press(Qt::Key_F12);
    const QMap<QString, QString> names = column(QStringLiteral("GWM01"));
    EXPECT_EQ(names.value(QStringLiteral("1")), QStringLiteral("Lee"));
    EXPECT_EQ(names.value(QStringLiteral("2")), QStringLiteral("라마바"));
    EXPECT_EQ(names.value(QStringLiteral("3")), QStringLiteral("Kim"));
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 3);
}

TEST_P(CustomerCardForms, SmsHoldsTheCallerIdPopupAndPointsStoreAtOnce)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "가나다"}, {"GWM12", "010-1234-5678"}, {"GWM56", "3"}}});
    open();
    ASSERT_TRUE(session().cidPopupEnabled());
    click(form.get(), "SpeedButtonSMS");
    EXPECT_EQ(sms.popupHeld, QList<bool>{true});
    EXPECT_EQ(sms.numbers, QStringList{QStringLiteral("010-1234-5678")});
    EXPECT_TRUE(session().cidPopupEnabled());   // released when the dialog closed

    // The points counter writes the stored record at once, whatever the
    // entry does afterwards.
    press(Qt::Key_F3);
    click(form.get(), "SpeedButton56P");
    click(form.get(), "SpeedButton56P");
    EXPECT_EQ(number(QStringLiteral("1"), "GWM56"), 5);
    EXPECT_EQ(edit("xEdit56")->Text().trimmed(), QStringLiteral("5"));
    press(Qt::Key_Escape);
    EXPECT_EQ(number(QStringLiteral("1"), "GWM56"), 5);
    // Adding, the counter has no stored record to change.
    press(Qt::Key_F2);
    click(form.get(), "SpeedButton56M");
    press(Qt::Key_Escape);
    EXPECT_EQ(number(QStringLiteral("1"), "GWM56"), 5);
}

TEST_P(CustomerCardForms, CarriedAndCountedAmountsKeepTheirSigns)
{
    // Texts the delivery edition carries without showing them, beside the
    // amounts: an edit and save writes them back as they were.
    const QList<QPair<QString, QString>> texts = {{"GWM04", "단골"},   {"GWM19", "M-0007"}, {"GWM24", "대한상사"},
                                                  {"GWM09", "회사원"}, {"GWM26", "과장"}};
    Fields row = {{"GWM05", "1"}, {"GWM01", "가나다"}, {"GWM55", "-120"}, {"GWM57", "-98765"}};
    row += texts;
    addCustomers({{{"GWM05", "2"}, {"GWM01", "앞고객"}}, row});
    open();
    // The customer is shown after another one.
    card()->ShowCustomer(QStringLiteral("         2"), QString());
    card()->ShowCustomer(QStringLiteral("         1"), QString());
    ASSERT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("1"));
    press(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(number(QStringLiteral("1"), "GWM55"), -120);
    EXPECT_EQ(number(QStringLiteral("1"), "GWM57"), -98765);
    for (const auto &[field, value] : texts)
        EXPECT_EQ(column(field).value(QStringLiteral("1")), value) << field.toStdString();
}

// Keys into the focused fields: a date the calendar has not is refused
// where it is typed, the right one stored as typed; the mobile, entered with
// its preset "01", keeps the preset once when the whole number is typed over
// it, and a number longer than 010-1234-5678 is refused.
TEST_P(CustomerCardForms, DatesAndMobilesAreStoredAsTypedOrRefused)
{
    open();
    auto enter = [&](const char *name) {
        edit("xEdit01")->setFocus();
        edit(name)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();   // the phone's preset selection
        return FocusedIn(form.get());
    };
    press(Qt::Key_F2);
    QTest::keyClicks(enter("xEdit01"), QStringLiteral("Kim"));
    QTest::keyClicks(enter("xEdit07"), QStringLiteral("20260230"));
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("2026.02.30 : 없는 날짜입니다.\r2026년 2월은 1일부터 28일까지 있습니다. 확인 요망")});
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit07"));
    edit("xEdit07")->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20260228"));
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(column(QStringLiteral("GWM07")).value(QStringLiteral("1")), QStringLiteral("2026.02.28"));

    const struct {
        const char *typed, *stored;   // stored digits; null: refused
    } mobiles[] = {
        {"01012345678", "01012345678"},   // the whole number over the preset "01"
        {"098765432", "01098765432"},     // what follows the preset
        {"0123456789", nullptr},            // one digit too many
    };
    int code = 1;
    for (const auto &m : mobiles) {
        SCOPED_TRACE(m.typed);
        prompts.clear();
        press(Qt::Key_F2);
        QTest::keyClicks(enter("xEdit01"), QStringLiteral("Lee"));
        QTest::keyClicks(enter("xEdit12"), QString::fromLatin1(m.typed));
        press(Qt::Key_F12);
        if (!m.stored) {
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("휴대폰 번호가 너무 깁니다.\r휴대폰 번호는 "
                                                                     "010-1234-5678처럼 11자리까지 입력하십시오. 확인 요망")});
            EXPECT_EQ(mode(), QStringLiteral("자료입력"));
            continue;
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
        ++code;
        // The number's key, its digits (edition 2 keeps the mobile as typed).
        EXPECT_EQ(column(QStringLiteral("CID12")).value(QString::number(code)), QString::fromLatin1(m.stored));
    }
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Editions, CustomerCardForms, ::testing::Values(1, 2));
