// What the SMS dialog keeps between sessions: settings in QNUSER.INI and
// SMSMEMO.INI, the password only in the password store and only with
// automatic login on, nothing for the maker's own account.
#include "tests/sms/sms_dialog_fixture.h"

#include "core/cp949.h"

// Plays one or more dialog sessions against the fixture's password store and INI files, then looks
// for traces in each place the dialog can write. State is prepared before a dialog is built, and
// most results are read after done(0), which saves the settings. A second dialog on the same store
// and folders stands for the next program run.
TEST_F(SmsDialogFixture, AutoLoginOffLeavesNoPasswordAnywhere)
{
    store.kept["member1"] = "secret";   // kept by an earlier session with auto-login on
    auto dialog = loggedInDialog(SmsDialogRequest{&source, false, {}, QStringLiteral("안녕하세요"), "GWM01", "GWM12"});
    child<QCheckBox>(dialog.get(), "CheckBox_LogIn")->setChecked(false);
    child<QLineEdit>(dialog.get(), "Subject")->setText("0311234567");
    dialog->done(0);

    EXPECT_FALSE(anyFileContains("secret"));
    // The entry seeded at the start is gone, so turning automatic login off deletes an old
    // password and does not merely skip saving a new one.
    EXPECT_TRUE(store.kept.empty());
    EXPECT_EQ(ini().readString("Member", "SMSAUTO"), "N");
    EXPECT_EQ(ini().readString("Member", "SMSID"), "member1");
    EXPECT_EQ(ini().readString("Member", "SMSREQ"), "0311234567");
    EXPECT_FALSE(ini().valueExists("Member", "SMSPASS"));
    EXPECT_TRUE(ini().valueExists("SMSLOG", "member1"));
    QFile memo(folders.programLog() + "SMSMEMO.INI");
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    // The memo is stored as CP949 bytes with a line end added. The next session must strip that
    // line end again, or the text would grow with each run.
    EXPECT_EQ(memo.readAll(), cp949::encode(QStringLiteral("안녕하세요\r\n")));

    // The next session shows neither ID nor password and does not log in.
    TFormSMSSureM next(SmsDialogRequest{}, &store);
    next.activateOnce();
    EXPECT_TRUE(child<QLineEdit>(&next, "Cust_Password")->text().isEmpty());
    EXPECT_FALSE(next.loggedIn());
    EXPECT_EQ(child<QPlainTextEdit>(&next, "Memo")->toPlainText(), QStringLiteral("안녕하세요"));
    next.done(0);
}

TEST_F(SmsDialogFixture, AutoLoginOnKeepsThePasswordInTheStoreAndLogsInNextTime)
{
    auto dialog = loggedInDialog(SmsDialogRequest{});
    child<QCheckBox>(dialog.get(), "CheckBox_LogIn")->setChecked(true);
    dialog->done(0);
    EXPECT_EQ(store.kept["member1"], "secret");
    EXPECT_FALSE(anyFileContains("secret"));
    EXPECT_EQ(ini().readString("Member", "SMSAUTO"), "Y");

    // Forgets the first session's login so that the count below belongs to the second dialog
    // alone.
    service.clearCalls();
    TFormSMSSureM next(SmsDialogRequest{}, &store);
    next.activateOnce();
    EXPECT_TRUE(next.loggedIn());
    // Exactly one request: activation must not log in twice. The fatal check also guards the index
    // on the next line.
    ASSERT_EQ(service.calls("login").size(), 1);
    EXPECT_EQ(service.calls("login")[0].body.value("password").toString(), "secret");
    next.done(0);
}

TEST_F(SmsDialogFixture, PlainPasswordOfAnEarlierInstallationIsMovedOutOfTheIniFile)
{
    // The store is still empty here, so the INI file is the only place the login below can take
    // its password from.
    ini().writeString("Member", "SMSAUTO", "Y");
    ini().writeString("Member", "SMSID", "member1");
    ini().writeString("Member", "SMSPASS", "secret");
    TFormSMSSureM dialog(SmsDialogRequest{}, &store);
    dialog.activateOnce();
    EXPECT_TRUE(dialog.loggedIn());
    // Checked before done(0): the plain entry goes during opening, not at closing, so it does not
    // depend on the dialog being closed normally.
    EXPECT_FALSE(ini().valueExists("Member", "SMSPASS"));
    EXPECT_FALSE(anyFileContains("secret"));
    dialog.done(0);
    EXPECT_EQ(store.kept["member1"], "secret");
    EXPECT_FALSE(anyFileContains("secret"));

    // With automatic login off it is removed and not used.
    store.kept.clear();
    // With the store emptied and the plain password back in the file, a login could only come from
    // the INI value. The "N" has to prevent that and also keep the value from moving into the
    // store.
    ini().writeString("Member", "SMSAUTO", "N");
    ini().writeString("Member", "SMSPASS", "secret");
    TFormSMSSureM off(SmsDialogRequest{}, &store);
    off.activateOnce();
    EXPECT_FALSE(off.loggedIn());
    EXPECT_FALSE(anyFileContains("secret"));
    off.done(0);
    EXPECT_TRUE(store.kept.empty());
}

TEST_F(SmsDialogFixture, MakersOwnAccountLeavesNothingBehind)
{
    service.addAccount("velmora", {"makerpw", "AFF000001", "maker", 1000, 20});
    // An ordinary customer's ID is already on file, so the test can show that it is left as it was
    // and not overwritten or cleared.
    ini().writeString("Member", "SMSID", "member1");
    // Automatic login is on so that the empty store at the end is due to the account and not to
    // this setting.
    setAutoLogin(true, "member1");
    // The request carries a text, which would otherwise end up in SMSMEMO.INI as in the first
    // test.
    TFormSMSSureM dialog(SmsDialogRequest{&source, false, {}, "hello", "GWM01", "GWM12"}, &store);
    dialog.activateOnce();
    child<QLineEdit>(&dialog, "Cust_ID")->setText("velmora");
    child<QLineEdit>(&dialog, "Cust_Password")->setText("makerpw");
    child<QToolButton>(&dialog, "ConnectBtn")->click();
    ASSERT_TRUE(dialog.loggedIn());
    dialog.done(0);
    EXPECT_EQ(ini().readString("Member", "SMSID"), "member1");
    EXPECT_FALSE(ini().sectionExists("SMSLOG"));
    EXPECT_FALSE(QFile::exists(folders.programLog() + "SMSMEMO.INI"));
    EXPECT_TRUE(store.kept.empty());
    EXPECT_FALSE(anyFileContains("makerpw"));
}
