// F2 in the caller-ID window after the directory found an unknown landline:
// the customer form starts the new customer with the directory's company
// and tidied address.
#include "callerid/caller_match.h"
#include "callerid/cid_window.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "data/data_folder_setup.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"
#include "tests/callerid/local_http_server.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Rings with a landline number that no customer has, lets a local server answer the directory
// lookup, and presses F2. The new customer's fields must then hold the company, address and trade
// from that answer and the number that called.
TEST(CallerNewCustomer, F2AfterALookedUpCallFillsCompanyAndAddress)
{
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().edition = 1;
    session().clearCidPopupHolds();
    LocalHttpServer directory;
    ASSERT_TRUE(directory.isListening());
    directory.body = QStringLiteral(
        R"({"status":"OK","total":1,"items":[{"name":"행복상사","address_name":"경기-성남시-12-3",)"
        R"("category_name":"도소매"}]})").toUtf8();

    // Declared before the road and the window, so the form outlives both and can still be read
    // after the window is gone.
    TFormGWMain customerForm;
    RegisterCustomerFormService(&customerForm);
    CallerRoad road;
    road.openTables();
    {
        TFormGWCIDLOG window;
        window.setTreatAsActive(true);
        DirectorySettings settings;
        // Points the lookup at the local server, so the test needs no outside service.
        settings.host = directory.hostSetting();
        settings.key = QStringLiteral("key");
        window.setDirectorySettings(settings);
        road.setPopup(&window);

        ASSERT_TRUE(road.processCallerNumber(QStringLiteral("L1"), QStringLiteral("0317778888")));
        // The lookup runs in the background; F2 must wait until its answer is in the cache,
        // because the company and address come from there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.directoryCache().size() == 1; }, 5000));
        QTest::keyClick(window.findChild<QTableView *>(QStringLiteral("grid")), Qt::Key_F2);
        road.setPopup(nullptr);
    }
    RegisterCustomerFormService(nullptr);

    auto text = [&](const char *name) {
        return customerForm.findChild<TxEdit *>(QLatin1String(name))->Text();
    };
    EXPECT_EQ(customerForm.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료입력"));
    EXPECT_EQ(text("xEdit24"), QStringLiteral("행복상사"));
    // Only the hyphens between the place names and before the lot number become blanks:
    // 경기-성남시-12-3 turns into 경기 성남시 12-3, and the lot number 12-3 keeps its own.
    EXPECT_EQ(text("xEdit22"), QStringLiteral("경기 성남시 12-3"));
    EXPECT_EQ(text("xEdit23"), QStringLiteral("도소매"));
    // The call came in as 0317778888; after the area code 031 the rest is split into 777-8888.
    EXPECT_TRUE(text("xEdit27").contains(QStringLiteral("777-8888"))) << text("xEdit27").toStdString();
    customerForm.cancelCommand();
    customerForm.close();
    road.closeTables();
}
