// The staff items of the main menu open the staff form and register; the
// register's key change, with the picture window of customers/ registered,
// moves N<old>.JPG and its GWIMAGE.INI entry along with the key.
#include "app/form_main.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "customers/picture_service_registration.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "foundation/picture_service.h"
#include "foundation/txedit.h"
#include "staff/gwn_main.h"
#include "staff/gwn_main_all.h"
#include "tests/support/focused.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Sets up a data folder, a user holding the four rights and the registered picture window, then
// drives the staff windows from the menu and by keys. Staff records are written straight to the
// table, while key changes go through the register's own F2 dialog, so the picture file and its
// setting are moved by the program and not by the test. TearDown unregisters the picture service
// and turns logins off, since both outlive a single test.
struct StaffMenu : ::testing::Test {
    void SetUp() override
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = 1;
        session().setUser(QStringLiteral("tester"),
                          {QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL"), QStringLiteral("PRT")},
                          false);
        RegisterPictureWindow();
    }
    void TearDown() override
    {
        RegisterPictureService(nullptr);
        session().setLoginsOff();
    }
    void addStaff(const QString &key)
    {
        DataTable t;
        OpenStaffTable(t);
        const quint32 r = t.table().appendBlank();
        // Keys are stored right-aligned in ten characters: "100" becomes seven spaces and 100. The
        // checks below trim them again.
        t.table().setText(t.table().fieldIndexOrThrow(u"GWM05"), key.rightJustified(10, ' ').toLatin1());
        t.table().unlock(r);
    }
    // Changes the register's current key to newKey through TFormChangeNo.
    void changeKey(TFormGWNMainALL &list, quint32 recno, const QString &newKey)
    {
        // F2 acts on the current record, so the register is moved there first; the answer must
        // also be queued before the key press, which opens the dialog modally.
        list.goRecord(recno);
        prompts.answerDialog([newKey](QDialog *d) {
            d->show();
            d->findChild<TxEdit *>(QStringLiteral("xEditANo"))->SetText(newKey);
            d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
            return d->result();
        });
        QTest::keyClick(FocusedIn(&list), Qt::Key_F2);
    }
    TestFolders folders;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(StaffMenu, ItemsOpenTheStaffFormAndTheRegister)
{
    TFormMain main(1);
    main.findChild<QAction *>(QStringLiteral("MenuGWNmain"))->trigger();
    // The trigger returns with this form still open, so it is looked up among the visible
    // top-level windows. The register further down is run as a dialog and is caught by a queued
    // answer instead.
    TFormGWNmain *form = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TFormGWNmain *>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isModal());
    // With this attribute the form deletes itself after close(), so the pointer must not be used
    // past that call.
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    form->close();

    bool shown = false;
    prompts.answerDialog([&](QDialog *d) {
        shown = qobject_cast<TFormGWNMainALL *>(d) != nullptr;
        return int(QDialog::Rejected);
    });
    main.findChild<QAction *>(QStringLiteral("MenuGWNMainALL"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(StaffMenu, KeyChangeMovesThePictureAndItsSetting)
{
    // The order of these two calls fixes the record numbers passed to changeKey: 100 is record 1
    // and 200 is record 2.
    addStaff(QStringLiteral("100"));
    addStaff(QStringLiteral("200"));
    const QString image = folders.dataFolder() + QStringLiteral("IMAGE/");
    QDir().mkpath(image);
    QFile picture(image + QStringLiteral("N100.JPG"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("jpeg");
    picture.close();
    // The folder is created first so that the settings file can be written into it.
    QDir().mkpath(folders.dataFolder() + QStringLiteral("LOG"));
    IniFile ini(folders.dataFolder() + QStringLiteral("LOG/GWIMAGE.INI"));
    ini.writeString(QStringLiteral("SCRMODE"), QStringLiteral("N100"), QStringLiteral("1"));

    TFormGWNMainALL list;
    list.show();
    list.grid()->setFocus();
    changeKey(list, 1, QStringLiteral("101"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(image + QStringLiteral("N100.JPG")));
    EXPECT_TRUE(QFile::exists(image + QStringLiteral("N101.JPG")));
    EXPECT_EQ(ini.readString(QStringLiteral("SCRMODE"), QStringLiteral("N101")), QStringLiteral("1"));
    // The entry must have moved, not been copied: the old name now reads back as an empty string.
    EXPECT_EQ(ini.readString(QStringLiteral("SCRMODE"), QStringLiteral("N100")), QString());

    // A staff member without a picture changes without a word.
    changeKey(list, 2, QStringLiteral("201"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    DataTable t;
    OpenStaffTable(t);
    // Reading in key order makes the result independent of record numbers: 101 comes first, then
    // 201, which shows that both changes reached the table.
    t.cursor().setOrder(QByteArray("GWM05"));
    t.cursor().first();
    EXPECT_EQ(t.cursor().text("GWM05").trimmed(), QByteArray("101"));
    t.cursor().next();
    EXPECT_EQ(t.cursor().text("GWM05").trimmed(), QByteArray("201"));
}
