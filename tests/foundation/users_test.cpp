/*
 * Runs the users table, the login and the three password dialogs against real files in a test data
 * folder, with scripted answers in place of a user. The tests mostly start from makeTable's four
 * rows, act through a dialog or a login function, then read GWPASS.DBF back with a separate reader
 * and compare it with the session, the ini copies and the messages shown. Dialog controls are
 * numbered from 1 while the rows read back count from 0, so xEdit2 belongs to rows[1]. The tests
 * with two workstations start this program again for one of the UsersChild tests, which talks to
 * its parent in lines of text.
 */
#include "core/action.h"
#include "core/cp949.h"
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "data/guarded_edit_texts.h"
#include "engine/engine_settings.h"
#include "foundation/form_pass.h"
#include "foundation/form_pass_ok.h"
#include "foundation/form_pass_user.h"
#include "foundation/owner_info.h"
#include "foundation/password_hash.h"
#include "foundation/txedit.h"
#include "foundation/users.h"
#include "foundation/users_table.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/second_process.h"
#include "tests/support/test_folders.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

// The session is shared by the whole process, so it is put to logins off both before and after a
// test; otherwise the rights of one test's user would still hold in the next.
struct UsersTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;

    void SetUp() override
    {
        folders.useDataFolder();
        session().setLoginsOff();
    }
    void TearDown() override { session().setLoginsOff(); }

    // The file name is appended without a separator, so dataFolder() has to end in one.
    QString tablePath() const { return folders.dataFolder() + "GWPASS.DBF"; }

    // A users table with the manager (admin/root) and two users.
    void makeTable()
    {
        // Creation comes first because it makes the admin row; SetUserPassword changes an existing
        // user and returns false for an ID it doesn't find.
        CreateUserTableIfMissing(folders.dataFolder());
        ASSERT_TRUE(SetUserPassword("admin", "root"));
        DataTable t;
        OpenUserTable(t);
        // Writes one row as the dialogs leave it: the password goes in as its hash, and the record
        // is unlocked before the next is appended.
        auto add = [&](const QString &name, const QString &id, const QString &pass, bool stat, bool del) {
            t.table().appendBlank();
            UserRow r;
            r.name = name;
            r.id = id;
            r.passHash = HashPassword(pass);
            r.stat = stat;
            r.del = del;
            WriteUserRow(t.table(), r);
            t.table().unlock();
        };
        // After the admin row these become rows 2, 3 and 4, and later tests count on that order.
        // Row 2 may log in but not delete, row 3 is suspended (stat false), and row 4 shares row
        // 2's ID with another password and the right to delete.
        add("김철수", "kim", "k123", true, false);
        add("이영희", "lee", "l456", false, true);
        add("김둘째", "kim", "k999", true, true); // the same ID again
    }

    // Reads the copy of a right kept in the program's ini file as "1" or "0"; the session, which
    // decides, is not asked.
    QString own(const char *key) { return IniFile(ProgramUserIniPath()).readString("PASS", key); }
};

// A file that can't be read fails the test but still gives a list, an empty one, so a caller that
// indexes the rows asserts their number first.
QList<QJsonObject> dbfRows(const QString &path)
{
    QList<QJsonObject> out;
    const QJsonObject o = testsupport::readDbf(path);
    EXPECT_TRUE(o.value("ok").toBool()) << o.value("error").toString().toStdString();
    for (const QJsonValue &v : o.value("records").toArray())
        out << v.toObject();
    return out;
}

// A wrong name is reported by that name, because callers use the pointer at once and would
// otherwise stop without saying which control was meant.
template <typename T>
T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Sends key events a character at a time, where SetText puts in the whole text at once; the login
// test needs the dialog's reaction to each key.
void type(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClicks(w, QString(c));
}

} // namespace

TEST(PasswordHash, VerifiesAndSalts)
{
    const QString a = HashPassword("secret");
    const QString b = HashPassword("secret");
    EXPECT_NE(a, b); // salted
    EXPECT_LE(a.size(), 100);
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_TRUE(VerifyPassword("secret", a));
    EXPECT_FALSE(VerifyPassword("secre", a));
    EXPECT_FALSE(VerifyPassword("secret", "secret")); // a plain text never matches
    // An empty password hashes to an empty text, which is also what a user without a password has
    // stored. Empty against empty must fail, or such a user could log in by typing nothing.
    EXPECT_FALSE(VerifyPassword("", ""));
    EXPECT_TRUE(HashPassword("").isEmpty());
}

TEST_F(UsersTest, NewFolderGetsManagerRowOnceAndTheFileHoldsNoPassword)
{
    CreateUserTableIfMissing(folders.dataFolder());
    ASSERT_TRUE(QFile::exists(tablePath()));
    ASSERT_TRUE(SetUserPassword("admin", "topsecret"));
    // If this second call made the table anew, the password set just above would be gone and the
    // next check would fail.
    CreateUserTableIfMissing(folders.dataFolder()); // existing table untouched
    EXPECT_TRUE(CheckUserPassword("admin", "topsecret"));
    EXPECT_TRUE(UserHasPassword("admin"));
    // An unknown ID is refused and not added, which the count of one row below confirms.
    EXPECT_FALSE(SetUserPassword("nobody", "x"));

    const auto rows = dbfRows(tablePath());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("USERNAME").toString(), "전산관리자");
    EXPECT_EQ(rows[0].value("USERID").toString(), "admin");
    EXPECT_TRUE(rows[0].value("SYS").toBool());
    EXPECT_TRUE(rows[0].value("USERPASS").toString().startsWith("P1$"));
    // The reader shows field values; the bytes of the file are searched as well, so that the
    // password is found wherever in the file it might stand.
    QFile raw(tablePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("topsecret"));
}

TEST_F(UsersTest, DataFolderInitialiserCreatesTheTableOnlyWhenMissing)
{
    // Ties the creation of the users table to DataFolderInitializer, so run() makes GWPASS.DBF in
    // a folder that doesn't exist yet.
    RegisterUserTableCreation();
    const QString fresh = folders.dataFolder() + "new/";
    DataFolderInitializer::run(fresh);
    ASSERT_EQ(dbfRows(fresh + "GWPASS.DBF").size(), 1);
    gwdb::Table t;
    t.open(fresh + "GWPASS.DBF");
    // A blank second row marks the table. Had the second run created it again, the count would be
    // back at 1 instead of 2.
    t.appendBlank();
    t.unlock();
    t.close();
    DataFolderInitializer::run(fresh);
    EXPECT_EQ(dbfRows(fresh + "GWPASS.DBF").size(), 2);
}

TEST_F(UsersTest, CheckLoginVerdicts)
{
    makeTable();
    // The "x" shows whether CheckLogin touches the message: it stays for an unknown ID, while a
    // known ID with a wrong password replaces it.
    QString msg = "x";
    EXPECT_FALSE(CheckLogin("nobody", "k123", msg));
    EXPECT_EQ(msg, "x"); // no record holds the ID: nothing said
    EXPECT_FALSE(CheckLogin("lee", "wrong", msg));
    EXPECT_EQ(msg, "암호를 정확하게 입력해주십시오.");
    // With the right password the suspension is told; with a wrong one, as above, only the
    // password is complained of. Neither attempt changes the session.
    EXPECT_FALSE(CheckLogin("lee", "l456", msg));
    EXPECT_EQ(msg, "사용중지된 아이디/암호 입니다.\r관리자 확인요망.");
    EXPECT_TRUE(session().loginsOff());

    // Either password of a doubled ID logs in, with that record's rights.
    EXPECT_TRUE(CheckLogin("kim", "k123", msg));
    // Row 2 matches k123, then row 4, also kim, is tried and fails, leaving its text behind. A
    // caller must therefore go by the result, not by whether msg is empty.
    EXPECT_EQ(msg, "암호를 정확하게 입력해주십시오."); // the last record's verdict
    EXPECT_EQ(session().userName(), "김철수");
    EXPECT_FALSE(session().hasRight("DEL"));
    EXPECT_EQ(own("DEL"), "0");
    // The ID is stored in upper case whatever was typed; the login dialog lowers it again when it
    // fills in the last user.
    EXPECT_EQ(ReadStringSetting("PASS", "USERID", ""), "KIM");
    // The other way round: row 2 refuses k999 and sets the message, then row 4 accepts it and
    // clears the message. Name and rights come from row 4.
    EXPECT_TRUE(CheckLogin("kim", "k999", msg));
    EXPECT_EQ(msg, "");
    EXPECT_EQ(session().userName(), "김둘째");
    EXPECT_TRUE(session().hasRight("DEL"));
    EXPECT_EQ(GetCurrentUserName(), "김둘째");
}

TEST_F(UsersTest, CheckUserRightRefusals)
{
    session().setUser("김철수", {"ADD"}, false);
    struct Case { const char *code; bool show; bool result; const char *message; };
    // A null message means nothing is shown. The show flag matters for SYS, which is refused
    // silently without it, whereas REP is explained even with show false. A code that names no
    // right, like XYZ, is granted.
    const Case cases[] = {
        {"ADD", true, true, nullptr},
        {"REP", false, false, "자료 수정(변경) 권한이 없습니다. 관리자에게 확인요망"},
        {"DEL", true, false, "자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망"},
        {"PRT", true, false, "자료 출력(보고서/현황/파일저장) 권한이 없습니다. 관리자에게 확인요망"},
        {"SYS", false, false, nullptr},
        {"SYS", true, false, "시스템 권한이 없습니다. 관리자에게 확인요망\r\r(사용자 등록, 사용자(암호)관리, 시스템점검, 자료 백업/복구)"},
        {"XYZ", true, true, nullptr},
    };
    for (const Case &c : cases) {
        prompts.clear();
        EXPECT_EQ(CheckUserRight(c.code, c.show), c.result) << c.code;
        EXPECT_EQ(prompts.messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.code;
    }
    // A forged compatibility copy grants nothing.
    IniFile(ProgramUserIniPath()).writeString("PASS", "DEL", "1");
    prompts.clear();
    EXPECT_FALSE(CheckUserRight("DEL", true));
}

TEST_F(UsersTest, LoginsOffGrantEveryRightWithoutDialog)
{
    makeTable();
    // A user without any right is set first, so the rights found below can come only from RunLogin
    // switching logins off.
    session().setUser("누구", {}, false);
    EXPECT_TRUE(RunLogin(true));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(session().loginsOff());
    for (const char *code : {"ADD", "REP", "DEL", "PRT", "SYS"}) {
        EXPECT_TRUE(CheckUserRight(code, true));
        EXPECT_EQ(own(code), "1");
    }
}

TEST_F(UsersTest, LoginDialogClosesOnTheKeystrokeThatMatches)
{
    makeTable();
    // These settings have to be written before RunLogin, which opens the dialog: they make it ask
    // at all, fill in the ID and tick the box that shows the password.
    SetLoginsRequired(true);
    WriteStringSetting("PASS", "USERID", "KIM");
    IniFile(SharedUserIniPath()).writeBool("SERVER", "DISPPASS", true);
    QString shownMessage;
    // The function runs when RunLogin opens the dialog and stands for the user; the value it
    // returns is the dialog's result.
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        auto *id = child<TxEdit>(*d, "EditID");
        auto *pass = child<TxEdit>(*d, "EditPassWord");
        EXPECT_EQ(id->text(), "kim"); // last ID prefilled, lower case
        EXPECT_TRUE(child<QCheckBox>(*d, "CheckBoxPass")->isChecked());
        EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
        child<QCheckBox>(*d, "CheckBoxPass")->click();
        EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
        pass->setFocus();
        // Counts changes of the text. Lowering "K" to "k" must not raise a second change, or each
        // capital letter would be checked twice.
        QSignalSpy changes(pass, &QLineEdit::textChanged);
        type(pass, "K1");        // upper case is lowered: "k1"
        EXPECT_EQ(pass->text(), "k1");
        EXPECT_EQ(changes.size(), 2); // one check per keystroke, also for a lowered letter
        shownMessage = child<QLabel>(*d, "LabelMsg")->text();
        EXPECT_NE(d->result(), QDialog::Accepted);
        type(pass, " 2");        // the blank is discarded
        // Rejected is 0, which is also the result of a dialog still open, so this says that "k12"
        // has not been accepted yet. The next key makes it "k123", row 2's password, and closes
        // the dialog without a button.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        type(pass, "3");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        return d->result();
    });
    EXPECT_TRUE(RunLogin(true));
    EXPECT_EQ(shownMessage, "암호를 정확하게 입력해주십시오.");
    EXPECT_EQ(session().userName(), "김철수");
    EXPECT_FALSE(session().loginsOff());
    EXPECT_FALSE(CheckUserRight("DEL", true));
    // The click on the box was saved. The default passed here is true, so a missing entry would
    // fail this check just as an unchanged one would.
    EXPECT_FALSE(IniFile(SharedUserIniPath()).readBool("SERVER", "DISPPASS", true));
}

TEST_F(UsersTest, SuspendedUserAndCancelEndTheLoginFalse)
{
    makeTable();
    SetLoginsRequired(true);
    QString shownMessage;
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        // The password typed next is lee's own, so the refusal can come only from the suspension,
        // and the dialog has to be closed by its button.
        child<TxEdit>(*d, "EditID")->SetText("lee");
        type(child<TxEdit>(*d, "EditPassWord"), "l456");
        shownMessage = child<QLabel>(*d, "LabelMsg")->text();
        child<QPushButton>(*d, "BitBtnClose")->click();
        return d->result();
    });
    EXPECT_FALSE(RunLogin(true));
    EXPECT_EQ(shownMessage, "사용중지된 아이디/암호 입니다.\r관리자 확인요망.");
    EXPECT_TRUE(session().loginsOff());
}

TEST_F(UsersTest, UserManagementChangesRightsAndPasswords)
{
    makeTable();
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        // Row 1 is the system manager: its name and its system right can't be edited, so there is
        // always a row able to manage users.
        EXPECT_FALSE(child<TxEdit>(*d, "xEdit1")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(*d, "CheckBox1SYS")->isEnabled());
        EXPECT_EQ(child<TxEdit>(*d, "xEdit2ID")->text(), "kim");
        EXPECT_EQ(child<TxEdit>(*d, "xEdit2PASS")->text(), ""); // never shown
        child<QCheckBox>(*d, "CheckBox2DEL")->setChecked(true);
        child<TxEdit>(*d, "xEdit2PASS")->SetText("newpw");
        // A row without ID and password cannot be put in use.
        child<QCheckBox>(*d, "CheckBox6STAT")->click();
        // The tick is taken back and the user told, which accounts for the one message expected
        // after the dialog. The same click holds once the row has an ID and a password.
        EXPECT_FALSE(child<QCheckBox>(*d, "CheckBox6STAT")->isChecked());
        child<TxEdit>(*d, "xEdit6")->SetText("박");
        child<TxEdit>(*d, "xEdit6ID")->SetText("park");
        child<TxEdit>(*d, "xEdit6PASS")->SetText("p1");
        child<QCheckBox>(*d, "CheckBox6STAT")->click();
        EXPECT_TRUE(child<QCheckBox>(*d, "CheckBox6STAT")->isChecked());
        // This box decides whether logins are required; LoginsRequired() below reads it back after
        // the save.
        child<QCheckBox>(*d, "CheckBoxLogo")->setChecked(true);
        child<QPushButton>(*d, "BitBtnSaveOk")->click();
        return d->result();
    });
    EXPECT_TRUE(RunLogin(false)); // logins off: user management
    EXPECT_EQ(prompts.messages(), QStringList{"사용자 아이디(ID) 또는 암호(Password)는 필히 입력해야 합니다."});
    EXPECT_TRUE(LoginsRequired());
    QString msg;
    // Neither kim row takes k123 now: row 2 has the new password and row 4 still has k999.
    EXPECT_FALSE(CheckLogin("kim", "k123", msg));
    EXPECT_TRUE(CheckLogin("kim", "newpw", msg));
    EXPECT_TRUE(session().hasRight("DEL"));
    EXPECT_TRUE(CheckLogin("park", "p1", msg));
    EXPECT_TRUE(CheckLogin("admin", "root", msg)); // unchanged password kept
    const auto rows = dbfRows(tablePath());
    // The four rows became ten, one for each line of the dialog; rows not filled in have an empty
    // password, which the loop below allows.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[5].value("USERNAME").toString(), "박");
    // Only salted hashes are stored, and each verifies the password typed.
    for (const auto &r : rows) {
        const QString stored = r.value("USERPASS").toString();
        EXPECT_TRUE(stored.isEmpty() || IsPasswordHash(stored)) << stored.toStdString();
    }
    EXPECT_TRUE(VerifyPassword("newpw", rows[1].value("USERPASS").toString()));
    EXPECT_TRUE(VerifyPassword("p1", rows[5].value("USERPASS").toString()));
    EXPECT_TRUE(VerifyPassword("root", rows[0].value("USERPASS").toString()));
}

TEST_F(UsersTest, EmptyTableGetsTenRowsAndLoginsStayOffWithoutManagerPassword)
{
    // Unlike CreateUserTableIfMissing this leaves the table without a single record, so the
    // manager's name and ID must be supplied by the dialog itself.
    gwdb::Table::create(tablePath(), UserTableFields());
    TFormPassUser form;
    form.show();
    EXPECT_EQ(child<TxEdit>(form, "xEdit1")->Text(), "전산관리자");
    EXPECT_EQ(child<TxEdit>(form, "xEdit1ID")->text(), InitialSystemManagerId());
    EXPECT_FALSE(child<QPushButton>(form, "BitBtnSaveOk")->isEnabled()); // no password yet
    EXPECT_TRUE(child<QCheckBox>(form, "CheckBox3PRT")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBox3SYS")->isChecked());
    // Logins are asked for while the manager has no password. Requiring them would lock everybody
    // out, so closing the dialog leaves them off and says so once.
    child<QCheckBox>(form, "CheckBoxLogo")->setChecked(true);
    form.reject();
    EXPECT_FALSE(LoginsRequired());
    ASSERT_EQ(prompts.messages().size(), 1);
    // The rows stay in the table although the dialog was cancelled.
    EXPECT_EQ(dbfRows(tablePath()).size(), 10);
}

TEST_F(UsersTest, OwnPasswordChange)
{
    makeTable();
    SetLoginsRequired(true);
    WriteStringSetting("PASS", "USERID", "kim");
    // Without the SYS right, RunLogin(false) opens the dialog for one's own password instead of
    // user management; the stored USERID says whose it is.
    session().setUser("김철수", {"ADD"}, false);
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        auto *oldPw = child<TxEdit>(*d, "OldPassWord");
        auto *newPw = child<TxEdit>(*d, "NewPassWord");
        auto *newPw2 = child<TxEdit>(*d, "NewPassWord2");
        auto *ok = child<QPushButton>(*d, "BitBtnOK");
        // The fields open one after another: the old password must verify before the first new one
        // can be entered, and that one must hold something before its repetition can.
        EXPECT_FALSE(newPw->isEnabled());
        oldPw->SetText("k12");
        EXPECT_EQ(child<QLabel>(*d, "LabelMsg")->text(), "암호를 정확하게 입력해주십시오.");
        oldPw->SetText("k123");
        // Once verified, the old password is locked, so it can't be changed to a wrong one while
        // the new one is entered.
        EXPECT_FALSE(oldPw->isEnabled());
        EXPECT_TRUE(newPw->isEnabled());
        newPw->SetText("abc");
        EXPECT_TRUE(newPw2->isEnabled());
        newPw2->SetText("ab");
        EXPECT_FALSE(ok->isEnabled());
        // F12 does the work of the OK button and has to obey the same condition: "ab" against
        // "abc" leaves the dialog open.
        QTest::keyClick(d, Qt::Key_F12); // nothing before both match
        EXPECT_NE(d->result(), QDialog::Accepted);
        newPw2->SetText("abc");
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(d, Qt::Key_F12);
        return d->result();
    });
    EXPECT_TRUE(RunLogin(false)); // no system right: own password
    EXPECT_EQ(prompts.messages(), QStringList{"암호가 정상적으로 변경되었습니다."});
    EXPECT_TRUE(CheckUserPassword("kim", "abc"));
}

TEST_F(UsersTest, OwnPasswordWithoutStoredPasswordClosesOnlyTheDialog)
{
    CreateUserTableIfMissing(folders.dataFolder()); // admin without password
    WriteStringSetting("PASS", "USERID", "admin");
    TFormPass form;
    form.show();
    // Waits with the event loop running, since the form closes itself after it has been shown.
    QTRY_VERIFY(!form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.messages(), QStringList{"설정이 변경되어, 암호를 확인할수 없습니다.\r\r프로그램을 종료후, 다시 실행해주십시오."});
}

TEST_F(UsersTest, LegacyPlainTableIsConvertedOnceAndAForeignOneLeftAlone)
{
    // The legacy layout under the legacy cipher: plain ten-character passwords.
    const QList<gwdb::FieldDef> legacy = {{"USERNAME", 'C', 10}, {"USERID", 'C', 10}, {"USERPASS", 'C', 10},
                                          {"ADD", 'L', 1}, {"REP", 'L', 1}, {"DEL", 'L', 1},
                                          {"PRT", 'L', 1}, {"SYS", 'L', 1}, {"STAT", 'L', 1}};
    // Written under UserTableKey(), the key the program itself opens the table with; that is what
    // tells this table from the foreign one further down.
    gwdb::Table::create(tablePath(), legacy, UserTableKey());
    {
        // The block ends the exclusive open before CheckLogin needs the same file.
        gwdb::Table t;
        t.open(tablePath(), gwdb::OpenMode::Exclusive, UserTableKey());
        t.appendBlank();
        t.setText(t.fieldIndex(u"USERNAME"), cp949::encode("전산관리자"));
        t.setText(t.fieldIndex(u"USERID"), "boss");
        // The blanks around the password are dropped in the conversion: the login below succeeds
        // with "plainpw" alone.
        t.setText(t.fieldIndex(u"USERPASS"), " plainpw ");
        t.setLogical(t.fieldIndex(u"SYS"), true);
        t.setLogical(t.fieldIndex(u"STAT"), true);
        t.unlock();
    }
    QString msg;
    // This one call converts the table and then logs in against the new hash, keeping the user's
    // rights.
    EXPECT_TRUE(CheckLogin("boss", "plainpw", msg));
    EXPECT_TRUE(session().hasRight("SYS"));
    QFile raw(tablePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("plainpw"));
    const auto rows = dbfRows(tablePath());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("USERID").toString(), "boss");
    // The name of the new file used for the conversion must not be left behind in the data folder.
    EXPECT_FALSE(QFile::exists(folders.dataFolder() + "GWPASS.NEW.DBF"));

    // Made with another key: a clear message, the file as it was.
    gwdb::Table::create(tablePath(), legacy, "1111111");
    {
        gwdb::Table t;
        t.open(tablePath(), gwdb::OpenMode::Exclusive, "1111111");
        t.appendBlank();
        t.setText(t.fieldIndex(u"USERID"), "boss");
        t.setText(t.fieldIndex(u"USERPASS"), "pw");
        t.unlock();
    }
    QFile before(tablePath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    prompts.clear();
    // RunAction turns the error thrown on opening into a message and returns false, so the test
    // can check both the text and the untouched bytes.
    EXPECT_FALSE(RunAction([&] { CheckLogin("boss", "pw", msg); }));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("GWPASS.DBF"));
    QFile after(tablePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

TEST_F(UsersTest, UserManagementWithoutAUsersTableTellsAndSavesNothing)
{
    // No GWPASS.DBF in the data folder: the open failure is shown and Save
    // stays off; reaching it anyway gives the closed-table message, no crash.
    TFormPassUser form;
    form.show();
    ASSERT_EQ(prompts.messages().size(), 1);
    auto *save = child<QPushButton>(form, "BitBtnSaveOk");
    EXPECT_FALSE(save->isEnabled());
    // An ID and a password for the manager are what Save normally waits for; without an open table
    // they must not switch it on.
    child<TxEdit>(form, "xEdit1ID")->SetText("admin");
    child<TxEdit>(form, "xEdit1PASS")->SetText("root");
    EXPECT_FALSE(save->isEnabled());
    save->setEnabled(true);
    save->click();
    // value(1) gives an empty text when there is no second message, so a missing one fails the
    // comparison instead of indexing past the end.
    EXPECT_EQ(prompts.messages().value(1), "테이블이 열려있지 않습니다");
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.reject();
    EXPECT_FALSE(QFile::exists(tablePath()));
}

TEST_F(UsersTest, AReusedRowLosesTheOldPasswordAndAPasswordCanBeCleared)
{
    makeTable();   // row 2 kim/k123 in use, row 3 lee/l456 suspended, row 4 kim/k999
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        d->activateWindow();
        // The clear button follows the field that has the focus, and setFocus takes effect only in
        // an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto *clear = child<QPushButton>(*d, "BitBtnClearPass");
        // Row 2 handed to another user: the old password goes with the old ID,
        // and the row cannot stay in use without a new one.
        auto *id2 = child<TxEdit>(*d, "xEdit2ID");
        id2->setFocus();
        EXPECT_TRUE(clear->isEnabled());
        id2->SetText("choi");
        // The new ID has already dropped row 2's password, so there is nothing left to clear.
        EXPECT_FALSE(clear->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(*d, "CheckBox2STAT")->isChecked());
        child<QCheckBox>(*d, "CheckBox2STAT")->click();
        EXPECT_FALSE(child<QCheckBox>(*d, "CheckBox2STAT")->isChecked());
        // Row 4's password cleared on purpose; row 3 kept as it was.
        auto *pass4 = child<TxEdit>(*d, "xEdit4PASS");
        pass4->setFocus();
        // The placeholder is the one sign that a password is stored, as the field itself stays
        // empty.
        EXPECT_EQ(pass4->placeholderText(), "(암호 설정됨)");
        clear->click();
        EXPECT_TRUE(pass4->placeholderText().isEmpty());
        EXPECT_FALSE(child<QCheckBox>(*d, "CheckBox4STAT")->isChecked());
        // The manager's password can be replaced, never cleared.
        child<TxEdit>(*d, "xEdit1PASS")->setFocus();
        EXPECT_FALSE(clear->isEnabled());
        child<QPushButton>(*d, "BitBtnSaveOk")->click();
        return d->result();
    });
    EXPECT_TRUE(RunLogin(false));
    QString msg;
    EXPECT_FALSE(CheckLogin("choi", "k123", msg));
    // Row 2 is now choi and row 4, the other kim, has lost its password, so this ID has no way in
    // any more.
    EXPECT_FALSE(CheckLogin("kim", "k999", msg));
    EXPECT_TRUE(CheckLogin("admin", "root", msg));
    const auto rows = dbfRows(tablePath());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[1].value("USERID").toString(), "choi");
    EXPECT_EQ(rows[1].value("USERPASS").toString(), "");
    EXPECT_FALSE(rows[1].value("STAT").toBool());
    EXPECT_EQ(rows[3].value("USERPASS").toString(), "");
    EXPECT_FALSE(rows[2].value("USERPASS").toString().isEmpty());   // lee untouched
}

// A configured data folder found missing (an unmounted share) is reported at
// start, never made: the login and its settings write nothing into it.
TEST_F(UsersTest, AMissingDataFolderIsNeverMade)
{
    // cleanPath resolves the ".." to a sibling of the data folder but strips the final slash,
    // which folder names need here, so it is added again.
    const QString missing = QDir::cleanPath(folders.dataFolder() + "../share") + "/";
    IniFile(ProgramUserIniPath()).writeString("SERVER", "ServerName", missing);
    EXPECT_TRUE(RunLogin(true));
    SetLoginsRequired(false);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Another workstation holding one user row: it opens the users table and
// locks the row given, until the parent answers.
TEST(UsersChild, HoldsAUserRow)
{
    // In an ordinary run there are no arguments and the test skips itself; the parent test passes
    // the number of the row.
    const QStringList args = gw::test::SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a users test";
    DataTable table;
    OpenUserTable(table);
    table.table().lockRecord(args.value(0).toUInt());
    // Sent after the lock is taken, so the parent can't save before the row is really held.
    gw::test::TellParent("locked");
    gw::test::WaitForParent();
    table.table().unlock();
}

// The rows of the user dialog are written as one: while another workstation
// holds one of them, none is written and the dialog stays open.
TEST_F(UsersTest, UserManagementWritesNoRowWhileAnotherWorkstationHoldsOne)
{
    makeTable();
    TFormPassUser form;
    form.show();
    // Row 4 is held, though the edits below are in rows 2 and 6: the save needs the locks of rows
    // it doesn't change as well.
    gw::test::SecondProcess other("UsersChild.HoldsAUserRow", {"4"});
    ASSERT_TRUE(other.waitForLine("locked")) << other.output().constData();
    // The save has to give up quickly instead of waiting out the usual time. The setting belongs
    // to the process, so it is put back right after the click.
    gwdb::EngineSettings::setLockTimeoutMs(300);
    child<TxEdit>(form, "xEdit2")->SetText("김새이름");
    child<TxEdit>(form, "xEdit6")->SetText("박");
    child<QPushButton>(form, "BitBtnSaveOk")->click();
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    other.send("go");
    EXPECT_TRUE(other.finish()) << other.output().constData();
    EXPECT_EQ(prompts.messages(), QStringList{"다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오."});
    EXPECT_NE(form.result(), QDialog::Accepted);
    const auto rows = dbfRows(tablePath());
    ASSERT_EQ(rows.size(), 10);
    // Row 2 comes before the held row 4, so a save writing row by row would already have changed
    // this name.
    EXPECT_EQ(rows[1].value("USERNAME").toString(), "김철수");
    EXPECT_EQ(rows[5].value("USERNAME").toString(), "");
    form.reject();
}

// --- two workstations change the same users ------------------------------------

namespace {

// Sets the dialog's controls: pairs of a control's name and a text, "T" or
// "F" ticking or unticking a box.
void setRows(QWidget &dialog, const QStringList &pairs)
{
    // Pairs are applied in the order given, and a last name without a value is ignored. A name
    // that isn't a check box is taken for a text field.
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        if (auto *box = dialog.findChild<QCheckBox *>(pairs.at(i)))
            box->setChecked(pairs.at(i + 1) == "T");
        else
            child<TxEdit>(dialog, pairs.at(i))->SetText(pairs.at(i + 1));
    }
}

// One race over row 2: both sides start from the same row, the other saves first, then this one.
// Answer and outcome are given for this side's save.
struct UserRace {
    const char *name;
    QStringList other;         // the other workstation's changes, saved
    QStringList mine;          // this workstation's
    QString asked;             // the caption asked about ("": no question)
    bool answerYes;
    bool rekeyed;              // told the user was re-keyed
    QStringList stored;        // row 2 (kim) afterwards: USERNAME, DEL, PRT, and the password that verifies
};

// Different fields merge without a question, the same field asks. In the second case Yes takes
// over the whole row of the other side: the name becomes theirs and the box for PRT, unticked
// here, is stored as true again. In the third, No keeps "here1" but still takes the DEL ticked
// there, and a second save writes both.
const UserRace kUserRaces[] = {
    {"DifferentValuesAreBothKept", {"CheckBox2DEL", "T"}, {"xEdit2", "김새이름"}, "", false, false,
     {"김새이름", "true", "true", "k123"}},
    {"TheSameValueIsAsked_YesShowsTheirs", {"xEdit2", "저쪽"}, {"xEdit2", "이쪽", "CheckBox2PRT", "F"}, "사용자명",
     true, false, {"저쪽", "false", "true", "k123"}},
    {"BothPasswordsAreAskedByName_NoThenSaveWritesThis", {"xEdit2PASS", "there1", "CheckBox2DEL", "T"},
     {"xEdit2PASS", "here1"}, "암호(Password)", false, false, {"김철수", "true", "true", "here1"}},
    {"AUserReKeyedThereIsSaidAndLeftAlone", {"xEdit2ID", "choi"}, {"CheckBox2DEL", "T"}, "", false, true,
     {"김철수", "false", "true", ""}},
};

// Found by GoogleTest through its name; without it a failing case would be printed as raw bytes.
void PrintTo(const UserRace &c, std::ostream *os) { *os << c.name; }

struct UsersRace : UsersTest, ::testing::WithParamInterface<UserRace> {};

} // namespace

// The other workstation: its own user dialog, the changes given, saved.
TEST(UsersChild, ChangesUserRows)
{
    const QStringList args = gw::test::SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a users test";
    // This test has no fixture, so it brings its own prompts; a question nobody answers shows up
    // in unanswered() below.
    ScriptedPrompts prompts;
    TFormPassUser form;
    form.show();
    setRows(form, args);
    child<QPushButton>(form, "BitBtnSaveOk")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.unanswered(), QStringList());
    gw::test::TellParent("done");
}

// Row 2 (kim) is changed here while the other workstation changes it too.
TEST_P(UsersRace, ASaveMergesTheOtherWorkstationsChange)
{
    const UserRace &c = GetParam();
    makeTable();
    TFormPassUser form;
    // The dialog must have read its rows before the other process saves, or there would be no
    // earlier state to tell the two changes apart.
    form.show();
    setRows(form, c.mine);
    {
        gw::test::SecondProcess other("UsersChild.ChangesUserRows", c.other);
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        // Waiting for the end of the process makes the order fixed: the other save is complete
        // before this one starts.
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    if (!c.asked.isEmpty())
        c.answerYes ? prompts.answerYes() : prompts.answerNo();
    child<QPushButton>(form, "BitBtnSaveOk")->click();
    EXPECT_EQ(prompts.questions(),
              c.asked.isEmpty() ? QStringList() : QStringList{guardtext::BothChangedQuestion({c.asked})});
    EXPECT_EQ(prompts.messages(),
              c.rekeyed ? QStringList{guardtext::GoneMessage(GoneReason::Rekeyed)} : QStringList());
    if (!c.asked.isEmpty() && !c.answerYes) {
        EXPECT_NE(form.result(), QDialog::Accepted);   // the merged rows stay; saved again
        child<QPushButton>(form, "BitBtnSaveOk")->click();
    }
    const auto rows = dbfRows(tablePath());
    ASSERT_EQ(rows.size(), 10);
    const QJsonObject kim = rows[1];
    EXPECT_EQ(kim.value("USERNAME").toString(), c.stored[0]);
    EXPECT_EQ(kim.value("DEL").toBool() ? "true" : "false", c.stored[1]);
    EXPECT_EQ(kim.value("PRT").toBool() ? "true" : "false", c.stored[2]);
    // Empty for the re-keyed user, whose row now has another ID and no longer kim's password.
    if (!c.stored[3].isEmpty())
        EXPECT_TRUE(VerifyPassword(c.stored[3], kim.value("USERPASS").toString()));
    // The other rows stay as they were.
    EXPECT_EQ(rows[2].value("USERID").toString(), "lee");
    EXPECT_TRUE(VerifyPassword("l456", rows[2].value("USERPASS").toString()));
    form.reject();
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UsersRace, ::testing::ValuesIn(kUserRaces),
                         [](const ::testing::TestParamInfo<UserRace> &info) { return std::string(info.param.name); });
