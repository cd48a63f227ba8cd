// First-start creation of a data folder: every missing table created by its
// creator, existing tables left alone.

#include "core/data_folder_initializer.h"
#include "data/data_folder_setup.h"
#include "data/tables_registry.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

TEST(DataFolderSetup, CreatesEveryMissingTableAndKeepsExistingOnes)
{
    TestFolders folders;
    const QString data = folders.dataFolder() + "fresh/";
    ASSERT_TRUE(QDir().mkpath(data));
    // An existing customer table, spelled in lower case, with a row.
    writeTable(data + "gwm.dbf", {Text("GWM01", 10)}, {{{"GWM01", "홍길동"}}});

    RegisterDataFolderSetup();
    DataFolderInitializer::run(data);
    DataFolderInitializer::remove(QStringLiteral("tables"));

    for (const TableFile *f : AllTableFiles()) {
        if (f->fileName == QLatin1String("GWM.DBF"))
            continue;
        const QString path = FindPath(data, f->subFolder.isEmpty() ? f->fileName : f->subFolder + "/" + f->fileName);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        const QString memo = QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + ".SMT";
        EXPECT_EQ(QFileInfo::exists(memo), f->hasMemo()) << memo.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(data + "GWM.DBF"));
    const QList<Row> rows = readRows(data + "gwm.dbf");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["GWM01"], "홍길동");
    EXPECT_TRUE(HoldsDatabase(data));

    // A second run changes nothing.
    writeTable(data + "POSTCODE.DBF", {Text("ZIPCODE", 7)}, {{{"ZIPCODE", "123-456"}}});
    CreateMissingTables(data);
    EXPECT_EQ(readRows(data + "POSTCODE.DBF").size(), 1);
}

} // namespace
