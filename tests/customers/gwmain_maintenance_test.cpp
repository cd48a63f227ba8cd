// The customer form lets go of its tables for a maintenance command and
// takes them again afterwards; its settings files never fall back on the
// folder the program was started from.
#include "core/gw_error.h"
#include "customers/form_gwmain.h"
#include "customers/gwmain_set.h"
#include "foundation/table_holders.h"
#include "tests/support/customer_fixture.h"

using namespace gw;
using namespace gw::test;

namespace {

using GwMainMaintenance = CustomerFixture;

TEST_F(GwMainMaintenance, FormReleasesItsTablesForMaintenanceAndReopensThem)
{
    TFormGWMain form;
    form.show();
    ASSERT_TRUE(form.tablesOpen());
    EXPECT_FALSE(TryOpenExclusive(data + "GWM.DBF"));
    ReleaseTableHolders();
    EXPECT_FALSE(form.tablesOpen());
    EXPECT_TRUE(TryOpenExclusive(data + "GWM.DBF"));
    EXPECT_TRUE(ReopenTableHolders().isEmpty());
    EXPECT_TRUE(form.tablesOpen());
    EXPECT_FALSE(TryOpenExclusive(data + "GWM.DBF"));
}

TEST_F(GwMainMaintenance, SettingsFileNeedsItsLogFolder)
{
    ASSERT_TRUE(QDir(data + "LOG").removeRecursively());
    QFile blocker(data + "LOG");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        GwMainIniPath();
        ADD_FAILURE() << "a path without its folder";
    } catch (const UserError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(data + "LOG")))
            << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("GWMAIN.INI")));
}

} // namespace
