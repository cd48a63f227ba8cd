// The maintenance commands over a data folder made by the first-start
// creation, with the catalog's own registrations and routines.

#include "data/data_folder_setup.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "maintenance/backup_run.h"
#include "maintenance/db_clear.h"
#include "maintenance/maint_registrations.h"
#include "maintenance/restore_run.h"
#include "maintenance/system_check_dialog.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gw;

TEST(MaintCatalog, EveryCommandRunsOverAFreshDataFolder)
{
    test::TestFolders folders;
    folders.useDataFolder();
    test::ScriptedPrompts prompts;
    const QString data = folders.dataFolder();
    // This has to come before the two tables below, which are added to the folders of an already
    // laid out data folder.
    CreateMissingTables(data);
    {
        DataTable scratch;
        // The run needs at least one numbered file in COIN: delete-all must remove this one, and
        // the restore must bring it back from the archive.
        ASSERT_TRUE(CreateCoinStructure(scratch, data + "COIN/DB000123.DBF"));
        ASSERT_TRUE(CreateScheduleStructure(scratch, data + "TIME/QN0001.DBF"));
    }
    // Both counts are pinned, so adding or dropping a registration means changing them here, and
    // delete-all covers one entry fewer than the check.
    ASSERT_EQ(SystemCheckEntries().size(), 18);
    ASSERT_EQ(DeleteAllEntries().size(), 17);

    // Detailed check with the postal codes, then the normal check.
    {
        TFormSystem dialog;
        dialog.DataFolder = data;
        dialog.TableFiles = SystemCheckEntries();
        dialog.Routines = StandardSystemCheckRoutines();
        // The box is looked up by its object name; a renamed widget would give a null pointer
        // here.
        dialog.findChild<QCheckBox *>("CheckBoxPost")->setChecked(true);
        EXPECT_TRUE(dialog.RunCheck(true)) << prompts.messages().join('\n').toStdString();
        EXPECT_TRUE(prompts.messages().last().startsWith("시스템점검을 완료하였습니다."));
    }
    {
        TFormSystem dialog;
        dialog.DataFolder = data;
        dialog.TableFiles = SystemCheckEntries();
        dialog.Routines = StandardSystemCheckRoutines();
        EXPECT_TRUE(dialog.RunCheck(false)) << prompts.messages().join('\n').toStdString();
    }

    // Backup of the eighteen tables: none missing.
    QTemporaryDir out;
    BackupRun backup;
    backup.dataFolder = data;
    backup.tableFiles = BackupTableFiles();
    // The backup must run before delete-all, because its archive is the only source for the
    // restore further down and its memberCount is compared there.
    const BackupOutcome done = backup.run(out.filePath("GW.ZIP2"));
    EXPECT_TRUE(done.missing.isEmpty()) << done.missing.join(' ').toStdString();

    // Delete-all with the catalog's openers.
    {
        TFormDBClear dialog;
        dialog.DataFolder = data;
        dialog.TableFiles = DeleteAllEntries();
        EXPECT_TRUE(dialog.DeleteAllData()) << dialog.FailedFiles.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(data + "COIN/DB000123.DBF"));

    const RestoreOutcome restored = RestoreArchive(out.filePath("GW.ZIP2"), {}, data);
    EXPECT_EQ(restored.memberCount, done.memberCount);
    EXPECT_TRUE(QFile::exists(data + "COIN/DB000123.DBF"));
    EXPECT_TRUE(DeleteAllIndexes(data));
    // entryList does not descend, so this looks at the top level of the data folder and not at
    // COIN or TIME.
    EXPECT_TRUE(QDir(data).entryList({"*.NSX"}).isEmpty());
}
