#pragma once
// A temporary data folder initialised by the data layer (every table of the
// system), and descriptions of the tables the tests append rows to.
// Scripted prompts answer.

#include "tests/support/data_folder_fixture.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gw::test {

class CustomerFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        // The data layer's own creators and (by default) openers.
        CreateMissingTables(data);
        session().clearCidPopupHolds();
    }



};

} // namespace gw::test
