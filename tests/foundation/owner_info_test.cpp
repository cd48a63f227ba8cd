/*
 * Runs the owner information form against a scratch data folder and checks what it leaves in two
 * ini files: the shared record in the data folder and the copy in the program's own log folder.
 * The tests fill the form's edits by object name, leave it by its button or by reject(), and read
 * the result back through ReadOwnerInfo, IniFile or as raw bytes. The data folder has to be in use
 * before a form is built, which the fixture sees to ahead of each test.
 */
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "foundation/form_user.h"
#include "foundation/owner_info.h"
#include "foundation/txedit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

struct OwnerInfoTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;
    void SetUp() override { folders.useDataFolder(); }
    QString sharedIni() const { return folders.dataFolder() + "LOG/QNUSER.INI"; }
    QString ownIni() const { return folders.programLog() + "QNUSER.INI"; }
};

TxEdit *edit(QWidget &form, const char *name)
{
    auto *e = form.findChild<TxEdit *>(QLatin1String(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

} // namespace

TEST_F(OwnerInfoTest, MissingFileGivesEmptyFieldsAndTheDefaultPhone)
{
    TFormUser form;
    form.show();
    EXPECT_EQ(edit(form, "xEditUser_Name")->Text(), "");
    EXPECT_EQ(edit(form, "xEditUser_Addr3")->Text(), "");
    EXPECT_EQ(edit(form, "xEditUser_Tele")->Text(), DefaultOwnerPhone());
    EXPECT_EQ(form.findChild<QGroupBox *>("GroupBoxSE")->title(), "서버(Server)정보");
    EXPECT_EQ(form.findChild<QLabel *>("LabelServerName")->text(), "서버명: " + GetServerFolder());
}

TEST_F(OwnerInfoTest, CloseButtonWritesSharedRecordAndOwnCopyAsTyped)
{
    // Stored before the form opens, so that the save meets a file that already has contents and
    // must add to it rather than replace it.
    IniFile(sharedIni()).writeString("SET", "USERFAX", "031-1"); // another writer's key stays
    {
        TFormUser form;
        form.show();
        edit(form, "xEditUser_Name")->SetText("한국상사 ");
        edit(form, "xEditUser_Addr1")->SetText("서울 종로구");
        edit(form, "xEditUser_Tele")->SetText("02-123-4567");
        form.findChild<QPushButton *>("BitBtnClose")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TUserInformation info;
    // ReadOwnerInfo gives the name without the blank typed after it, so this check cannot show
    // whether the blank was stored; the raw bytes below do.
    ReadOwnerInfo(info);
    EXPECT_EQ(info.name, "한국상사");
    EXPECT_EQ(info.addr1, "서울 종로구");
    EXPECT_EQ(info.tele, "02-123-4567");
    // Written as USERFAX and asked for as userfax: the lookup of a key ignores its case.
    EXPECT_EQ(IniFile(sharedIni()).readString("SET", "userfax"), "031-1");
    EXPECT_EQ(IniFile(ownIni()).readString("SET", "UserTele"), "02-123-4567");
    // Written exactly as typed, the blank included, under the writers' spelling.
    QFile raw(sharedIni());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains("UserName=\xC7\xD1\xB1\xB9\xBB\xF3\xBB\xE7 \r\n")) << bytes.constData();
}

TEST_F(OwnerInfoTest, WindowCloseWritesNothing)
{
    TFormUser form;
    form.show();
    edit(form, "xEditUser_Name")->SetText("바뀐이름");
    // Leaving through reject() stores nothing: the shared file is not even created.
    form.reject();
    EXPECT_FALSE(QFile::exists(sharedIni()));
    EXPECT_FALSE(IniFile(ownIni()).valueExists("SET", "UserName"));
}

TEST_F(OwnerInfoTest, NetworkClientLeavesSharedRecordUnchanged)
{
    TUserInformation before;
    before.name = "본사";
    ASSERT_TRUE(WriteOwnerInfo(before));
    // The switch to network client comes after the shared record is stored and before the form is
    // built. The form then shows 본사 from that record, while 지점 typed into it lands in the own
    // file.
    folders.useDataFolder(/*networkClient=*/true);
    TFormUser form;
    form.show();
    EXPECT_EQ(form.findChild<QGroupBox *>("GroupBoxSE")->title(), "클라이언트(Client)정보");
    EXPECT_EQ(edit(form, "xEditUser_Name")->Text(), "본사");
    edit(form, "xEditUser_Name")->SetText("지점");
    form.findChild<QPushButton *>("BitBtnClose")->click();
    TUserInformation after;
    ReadOwnerInfo(after);
    EXPECT_EQ(after.name, "본사");
    EXPECT_EQ(IniFile(ownIni()).readString("SET", "USERNAME"), "지점");
}
