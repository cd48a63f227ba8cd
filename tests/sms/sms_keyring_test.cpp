// The SMS password in the real desktop keyring. SmsKeyring.RoundTrip runs
// only under the ctest entry of sms_keyring.cmake, which starts a private
// session bus with an unlocked gnome-keyring; SmsNoKeyring runs with no
// reachable session bus.
#include "tests/sms/sms_dialog_fixture.h"

#include <QCoreApplication>

namespace {

// Logs in through the dialog's own widgets, closes it, then opens a second dialog to see what
// survived. No store is passed to the dialogs, so they use their own default, and the two fixtures
// differ in whether a keyring can be reached. Saving and removing the password happen in done(0),
// so the checks on the kept password follow it.
struct SmsKeyring : SmsDialogFixture {
    void SetUp() override
    {
        // The skip leaves SetUp before the base fixture is prepared, and the test body does not
        // run.
        if (qgetenv("GW_SMS_KEYRING") != "1")
            GTEST_SKIP() << "needs the keyring session of sms_keyring.cmake";
        SmsDialogFixture::SetUp();
        // A member ID of this run only, so runs never meet in the keyring.
        id = QStringLiteral("kr%1").arg(QCoreApplication::applicationPid());
        service.addAccount(id, {"keyringpw", "AFF000001", "K", 100, 20});
    }
    QString id;
};

struct SmsNoKeyring : SmsDialogFixture {
    void SetUp() override
    {
        // Must be set before anything opens the session bus, since an open connection does not
        // read the variable again.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/gwcrm-no-bus");
        SmsDialogFixture::SetUp();
    }
};

void logIn(TFormSMSSureM &dialog, const QString &id, const QString &password)
{
    // Widgets are found by object name; findChild() returns null after a rename and the call would
    // crash.
    dialog.findChild<QLineEdit *>("Cust_ID")->setText(id);
    dialog.findChild<QLineEdit *>("Cust_Password")->setText(password);
    dialog.findChild<QToolButton *>("ConnectBtn")->click();
}

} // namespace

TEST_F(SmsKeyring, RoundTrip)
{
    setAutoLogin(true);
    {
        TFormSMSSureM dialog(SmsDialogRequest{});
        dialog.activateOnce();
        logIn(dialog, id, "keyringpw");
        ASSERT_TRUE(dialog.loggedIn());
        dialog.done(0);
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_FALSE(anyFileContains("keyringpw"));
    // A separate store object reads the entry back, so the value comes from the keyring and not
    // from the dialog's memory.
    KeyringSmsPasswordStore keyring;
    QString kept;
    ASSERT_EQ(keyring.read(id, kept), SmsPasswordStore::Status::Ok);
    EXPECT_EQ(kept, "keyringpw");

    {
        TFormSMSSureM next(SmsDialogRequest{});
        next.activateOnce();
        EXPECT_TRUE(next.loggedIn());
        // Unticking automatic login makes done(0) delete the entry, which also leaves nothing of
        // this run behind.
        next.findChild<QCheckBox *>("CheckBox_LogIn")->setChecked(false);
        next.done(0);
    }
    EXPECT_EQ(keyring.read(id, kept), SmsPasswordStore::Status::NotFound);
}

TEST_F(SmsNoKeyring, DialogKeepsNoPasswordAndSaysSo)
{
    setAutoLogin(true);
    {
        TFormSMSSureM dialog(SmsDialogRequest{});
        dialog.activateOnce();
        logIn(dialog, "member1", "secret");
        ASSERT_TRUE(dialog.loggedIn());
        // Drops earlier prompts so that the count below covers only what closing the dialog
        // reports.
        prompts.clear();
        dialog.done(0);
    }
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("비밀번호를 저장하지 않았습니다")));
    EXPECT_FALSE(anyFileContains("secret"));

    TFormSMSSureM next(SmsDialogRequest{});
    next.activateOnce();
    // The ID is still remembered; only the password is lost, so automatic login cannot take place.
    EXPECT_EQ(next.findChild<QLineEdit *>("Cust_ID")->text(), "member1");
    EXPECT_TRUE(next.findChild<QLineEdit *>("Cust_Password")->text().isEmpty());
    EXPECT_FALSE(next.loggedIn());
    next.done(0);
}
