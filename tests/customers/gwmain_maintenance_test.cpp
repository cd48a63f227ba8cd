// The customer form lets go of its tables for a maintenance command and
// takes them again afterwards.
#include "customers/form_gwmain.h"
#include "foundation/table_holders.h"
#include "tests/customers/gwmain_fixture.h"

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

} // namespace
