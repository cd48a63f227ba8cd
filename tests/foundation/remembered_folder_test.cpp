// The import and export dialogs open in the folder they last used, spelled
// as it was stored: a Linux path keeps its case.
#include "core/session.h"
#include "core/settings_files.h"
#include "data/table_framework.h"
#include "engine/table.h"
#include "foundation/form_xls_to_dbf.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace gw;

TEST(RememberedFolder, TheImportOffersTheStoredFolderWithItsCase)
{
    test::TestFolders folders;
    ASSERT_TRUE(folders.isValid());
    folders.useDataFolder();
    test::ScriptedPrompts prompts;
    session().setUser(QStringLiteral("tester"), {QStringLiteral("SYS")}, false);
    const QString file = folders.dataFolder() + QStringLiteral("ITEMS.DBF");
    gwdb::Table::create(file, {{"CODE", 'C', 10}, {"NAME", 'C', 6}});
    DataTable table;
    table.setFolder(folders.dataFolder());
    table.setTableName(QStringLiteral("ITEMS.DBF"));
    table.openWithIndex({{"CODE", "CODE"}});
    const QString folder = QStringLiteral("/home/Kim/Excel 자료");
    // Stored before the form exists, so the form can find it whenever it reads the setting.
    WriteFolderSetting(QStringLiteral("GETDIR"), folder);
    {
        // The form keeps a pointer to table, so the inner block destroys the form before the table
        // is closed.
        TFormXLStoDBF form;
        form.TargetTable = &table;
        form.KeyFieldName = QStringLiteral("CODE");
        form.ColumnFields = QStringList{"NAME"};
        form.ColumnCaptions = QStringList{"이름"};
        form.ColumnFormats = QStringList{""};
        form.show();
        // Queued before the click, because the click opens the file dialog and returns only after
        // it has been answered.
        prompts.cancelFile();
        form.findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
    }
    // Stops the test if no dialog was shown, since last() must not be called on an empty list.
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown().last().kind, test::ScriptedPrompts::Shown::OpenFile);
    EXPECT_EQ(prompts.shown().last().text, folder);
    table.close();
    // The session is shared by the whole process, so the user set above is removed again for later
    // tests.
    session().setLoginsOff();
}
