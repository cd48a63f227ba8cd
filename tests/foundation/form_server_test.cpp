/*
 * Tests the dialog that picks the data folder, and the code dialog it can raise, by pressing their
 * buttons and reading back the user's ini file. A folder is accepted when it holds the postcode
 * table; otherwise the dialog may offer to initialise it through the registered initialisers, or
 * report it and stay open. Answers to prompts are scripted before the click that raises them,
 * since the click does not return until the prompt has been answered. Ini values that affect the
 * opening state are written before the form is shown.
 */
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "foundation/form_server.h"
#include "foundation/form_super_pass.h"
#include "foundation/txedit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using gw::IniFile;
using gw::TFormServer;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

// Creates an empty file. That is enough for these tests, because the folder check passes on a
// postcode table with no content.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QString userIni(const TestFolders &folders)
{
    return folders.programLog() + "QNUSER.INI";
}

// Finds a control by object name and type. It uses EXPECT because ASSERT can only return from a
// void function; the failure message gives the name that was not found.
template <typename T>
T *child(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The end of the wrong-folder message; the test puts the opening words, the typed folder and a
// slash in front of it.
const QString kWrongFolderTail = QStringLiteral(" ]이\r\r잘못되었거나 데이타베이스화일에 문제가 있습니다.\r\r설정값을 변경하셔야 합니다.");

struct FormServerTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;
    // The initialisers sit in a registry shared by the whole program, and the ones added here
    // capture a test's local variables by reference. Clearing it keeps a later test from calling
    // them after those variables are gone.
    void TearDown() override { gw::DataFolderInitializer::clear(); }
};

} // namespace

// The whole successful path: the edit starts with the program folder, the typed one passes the
// check, and OK stores it without any prompt.
TEST_F(FormServerTest, TypedFolderIsStoredAndAcceptedWhenItHoldsThePostcodeTable)
{
    touch(folders.dataFolder() + "postcode.dbf"); // any case
    TFormServer form;
    form.show();
    auto *edit = child<QLineEdit>(form, "xEditServerName");
    EXPECT_EQ(edit->text(), folders.programFolder()); // nothing stored yet
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBoxHomePage")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBoxAutoSave")->isVisible());

    edit->clear();
    QTest::keyClicks(edit, folders.dataFolder());
    child<QPushButton>(form, "BitBtnOK")->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.shown().isEmpty());
    IniFile ini(userIni(folders));
    EXPECT_EQ(ini.readString("SERVER", "ServerName"), folders.dataFolder());
    // Both option boxes are hidden, yet OK still writes their values: home page off, automatic
    // saving on.
    EXPECT_EQ(ini.readString("SERVER", "HomePageMode"), "0");
    EXPECT_EQ(ini.readString("SERVER", "AutoSaveMode"), "1");
    // The rest of the program asks this function for the folder, so it must return the new one at
    // once.
    EXPECT_EQ(gw::GetServerFolder(), folders.dataFolder());
}

// Return and Down must move the focus on without pressing OK, so the form stays visible and
// nothing is reported. The focus is put back before each key, as the first key has already moved
// it away.
TEST_F(FormServerTest, EnterAndTheArrowsMoveOnFromTheFolderEdit)
{
    TFormServer form;
    form.show();
    QApplication::setActiveWindow(&form);
    auto *edit = child<TxEdit>(form, "xEditServerName");
    ASSERT_NE(edit, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down}) {
        edit->setFocus();
        QTest::keyClick(edit, key);
        EXPECT_NE(QApplication::focusWidget(), edit) << key;
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(FormServerTest, WrongFolderIsReportedStoredAndTheDialogStaysOpen)
{
    const QString typed = folders.dataFolder() + "Nowhere"; // case kept, '/' added
    TFormServer form;
    form.show();
    child<QLineEdit>(form, "xEditServerName")->setText(typed);
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompts.messages(), QStringList{"현재 지정된 서버명 [ " + typed + "/" + kWrongFolderTail});
    // The folder is stored exactly as typed, even though it was refused; the slash is added only
    // for the check and the message.
    EXPECT_EQ(IniFile(userIni(folders)).readString("SERVER", "ServerName"), typed);
    EXPECT_FALSE(QDir(typed).exists()); // nothing to initialise with: nothing created

    child<QPushButton>(form, "BitBtnClose")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Closing afterwards rejects the dialog but does not take back the value that OK has already
    // stored.
    EXPECT_EQ(IniFile(userIni(folders)).readString("SERVER", "ServerName"), typed);
}

TEST_F(FormServerTest, AutoTakesTheProgramFolderAndScanTakesTheChosenFilesFolder)
{
    TFormServer form;
    form.show();
    auto *edit = child<QLineEdit>(form, "xEditServerName");
    edit->setText("/elsewhere");
    child<QPushButton>(form, "BitBtnAuto")->click();
    EXPECT_EQ(edit->text(), folders.programFolder());

    // The user picks a file, not a folder; the edit must receive only the folder part of its path.
    prompts.answerFile(folders.dataFolder() + "POSTCODE.DBF");
    child<QPushButton>(form, "BitBtnScan")->click();
    EXPECT_EQ(edit->text(), folders.dataFolder());
    // A cancelled file dialog leaves the edit as the previous scan set it.
    prompts.cancelFile();
    child<QPushButton>(form, "BitBtnScan")->click();
    EXPECT_EQ(edit->text(), folders.dataFolder());
    ASSERT_GE(prompts.shown().size(), 1);
    // The first scan came right after BitBtnAuto had put the program folder in the edit, so that
    // is where the file dialog must start.
    EXPECT_EQ(prompts.shown().front().text, folders.programFolder()); // starts in the typed folder
}

TEST_F(FormServerTest, EmptyNewFolderIsInitialisedOnlyAfterConfirmation)
{
    const QString fresh = folders.dataFolder() + "new/";
    QStringList ran;
    // Stands in for a real initialiser: it records the folder it was given and creates the
    // postcode table there, so that the folder passes the check afterwards.
    gw::DataFolderInitializer::add("postcode", [&](const QString &folder) {
        ran << folder;
        touch(folder + "POSTCODE.DBF");
    });

    TFormServer form;
    form.show();
    child<QLineEdit>(form, "xEditServerName")->setText(fresh);
    // After a No the folder stays unusable, so the question is followed by the wrong-folder
    // message and the dialog remains open for another try.
    prompts.answerNo();
    child<QPushButton>(form, "BitBtnOK")->click();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(prompts.messages().size(), 1); // the wrong-folder message

    prompts.answerYes();
    child<QPushButton>(form, "BitBtnOK")->click();
    // The initialiser ran exactly once, with the slash-ended path, and the same click went on to
    // accept the folder.
    EXPECT_EQ(ran, QStringList{fresh});
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A network client must not set up a shared folder, so even with an initialiser registered there
// is no question, only the wrong-folder message.
TEST_F(FormServerTest, NetworkClientNeverInitialises)
{
    IniFile(userIni(folders)).writeString("SERVER", "NetworkClient", "Y");
    bool ran = false;
    gw::DataFolderInitializer::add("any", [&](const QString &) { ran = true; });
    TFormServer form;
    form.show();
    child<QLineEdit>(form, "xEditServerName")->setText(folders.dataFolder() + "share");
    child<QPushButton>(form, "BitBtnOK")->click();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(gw::IsNetworkClient());
}

// With the home page mode on and a code stored, OK first raises the code dialog, and the settings
// are written only once that has been accepted.
TEST_F(FormServerTest, HomePageModeAsksForTheSystemManagerCode)
{
    touch(folders.dataFolder() + "POSTCODE.DBF");
    IniFile ini(userIni(folders));
    ini.writeString("SERVER", "HomePageMode", "1");
    ini.writeString("SERVER", "SystemManagerCode", "4321");

    TFormServer form;
    form.show();
    EXPECT_TRUE(child<QCheckBox>(form, "CheckBoxHomePage")->isChecked());
    child<QLineEdit>(form, "xEditServerName")->setText(folders.dataFolder());

    // Cancelling the code dialog saves nothing.
    prompts.answerDialog([](QDialog *d) {
        EXPECT_EQ(d->objectName(), "TFormSuperPass");
        d->findChild<QPushButton *>("BitBtnClose")->click();
        return d->result();
    });
    child<QPushButton>(form, "BitBtnOK")->click();
    // The folder key must be missing altogether, which shows that the cancelled attempt stopped
    // before the first write.
    EXPECT_FALSE(ini.valueExists("SERVER", "ServerName"));
    EXPECT_TRUE(form.isVisible());

    // A wrong code leaves OK disabled; the right one enables it for good.
    prompts.answerDialog([](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>("EditPassWord");
        auto *ok = d->findChild<QPushButton *>("BitBtnOk");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "1234");
        EXPECT_FALSE(ok->isEnabled());
        edit->setText("4321");
        EXPECT_TRUE(ok->isEnabled());
        // Once the right code has been entered, OK stays enabled even when the text changes again,
        // so F12 accepts with "x" in the edit.
        edit->setText("x");
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(d, Qt::Key_F12);
        return d->result();
    });
    child<QPushButton>(form, "BitBtnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ini.readString("SERVER", "ServerName"), folders.dataFolder());
    EXPECT_EQ(ini.readString("SERVER", "HomePageMode"), "1");
    // Both scripted answers were used, so the code dialog came up on each of the two clicks.
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

// The stored mode alone is not enough: without a manager code the box starts unticked, and OK
// accepts the folder without asking for one.
TEST_F(FormServerTest, WithoutACodeTheHomePageOptionStaysOff)
{
    touch(folders.dataFolder() + "POSTCODE.DBF");
    IniFile ini(userIni(folders));
    ini.writeString("SERVER", "HomePageMode", "1");
    TFormServer form;
    form.show();
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBoxHomePage")->isChecked());
    child<QLineEdit>(form, "xEditServerName")->setText(folders.dataFolder());
    child<QPushButton>(form, "BitBtnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.shown().isEmpty());

    // The code dialog is also tried directly, without being shown: with no code stored, its OK
    // button must stay disabled.
    gw::TFormSuperPass pass;
    pass.findChild<QLineEdit *>("EditPassWord")->setText("");
    EXPECT_FALSE(pass.findChild<QPushButton *>("BitBtnOk")->isEnabled());
}
