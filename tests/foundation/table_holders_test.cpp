// The release/reopen registry of windows that keep tables open.
#include "foundation/table_holders.h"

#include "core/gw_error.h"
#include "data/table_framework.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gw;

TEST(TableHolders, EveryHolderLetsGoAndAFailedReopenDoesNotStopTheOthers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GWM.DBF");
    gwdb::Table::create(path, {{"CODE", 'C', 6, 0}});
    DataTable held;
    held.setFolder(dir.path());
    held.setTableName("GWM.DBF");
    held.open();
    QStringList calls;
    auto reopenHeld = [&] {
        calls << "reopen held";
        held.open();
    };
    // While held is open, its hold on GWM.DBF makes TryOpenExclusive fail, so the probes before
    // and after the release show whether this callback really ran and closed the table.
    TableHolderRegistration first([&] { calls << "release held"; held.close(); }, reopenHeld);
    TableHolderRegistration second([&] { calls << "release broken"; },
                                   [&] {
                                       calls << "reopen broken";
                                       throw UserError("다시 열 수 없습니다");
                                   });
    {
        // Leaving the block unregisters this holder, so "release gone" must be missing from the
        // calls compared at the end.
        TableHolderRegistration gone([&] { calls << "release gone"; }, [] {});
    }
    EXPECT_FALSE(TryOpenExclusive(path));
    ReleaseTableHolders();
    EXPECT_TRUE(TryOpenExclusive(path));
    // The UserError comes back as a text in the list; held, registered first, is already open by
    // then.
    EXPECT_EQ(ReopenTableHolders(), QStringList{"다시 열 수 없습니다"});
    EXPECT_TRUE(held.isOpen());
    EXPECT_FALSE(TryOpenExclusive(path));
    // Released newest first, reopened oldest first; only what was released.
    EXPECT_EQ(calls, (QStringList{"release broken", "release held", "reopen held", "reopen broken"}));
    // A round uses up its list: even the holder that failed is not tried again.
    EXPECT_TRUE(ReopenTableHolders().isEmpty());
}
