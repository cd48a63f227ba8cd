// Esc on the customer form closes it as its close does: the place and the
// sort order are written and its tables closed, so a backup that follows
// holds every table it packs.
#include "core/ini_file.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/gwmain_set.h"
#include "data/data_folder_setup.h"
#include "data/tables_registry.h"
#include "maintenance/backup_dialog.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(CustomerFormClose, EscClosesTheFormSoTheBackupThatFollowsSucceeds)
{
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().clearCidPopupHolds();

    TFormGWMain form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.tablesOpen());
    // Sets a known order, so the value found in the INI file after Esc can be checked.
    form.setSortOrder(0);

    // The key goes to the control that has the focus, as it would from the keyboard, and to the
    // form itself if none has. The wait for the active window comes first because focus depends on
    // it.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // A form that was merely hidden would pass the check before this one. It stays in scope during
    // the backup, so its destructor cannot be what closes the tables.
    EXPECT_FALSE(form.tablesOpen());
    EXPECT_EQ(IniFile(GwMainIniPath()).readString(QStringLiteral("SET"), QStringLiteral("SORTORD")),
              QStringLiteral("0"));

    TFormBackDiskette backup;
    backup.DataFolder = folders.dataFolder();
    backup.TableFiles = BackupTableFiles();
    const QString archive = QDir(folders.programFolder()).filePath(QStringLiteral("GW.ZIP2"));
    EXPECT_TRUE(backup.RunBackup(archive)) << prompts.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(archive));
    // Even a successful backup must not have reported a customer table as held.
    for (const QString &m : prompts.messages())
        EXPECT_FALSE(m.contains(QStringLiteral("GWM"))) << m.toStdString();
}
