// The delivery edition's customer items: "&1. 개인정보 자료관리" and its
// toolbar button show the start-up record form, "&3. 전체고객 문자메세지" and
// its button the edition's own list; the form is the one the caller-ID
// windows reach.
#include "app/form_main.h"
#include "customers/form_gwmain2.h"
#include "data/data_folder_setup.h"
#include "core/session.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(MenuCustomers2, RecordFormAndListOfTheDeliveryEdition)
{
    // The main window renames the application after its edition; the
    // temporary folders of the tests after this one take the name.
    const QString appName = QApplication::applicationName();
    TestFolders folders;
    ScriptedPrompts prompts;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    session().setLoginsOff();
    session().edition = 2;
    RegisterCustomerForm2();
    {
        TFormMain main(2);
        main.findChild<QAction *>(QStringLiteral("MenuGWMain"))->trigger();
        EXPECT_TRUE(FormGWMain2()->isVisible());
        EXPECT_TRUE(FormGWMain2()->tablesOpen());
        FormGWMain2()->close();
        main.findChild<QToolButton *>(QStringLiteral("ToolButtonGWM"))->click();
        EXPECT_TRUE(FormGWMain2()->isVisible());
        FormGWMain2()->close();

        for (int i = 0; i < 2; ++i)
            prompts.answerDialog([](QDialog *) { return int(QDialog::Rejected); });
        main.findChild<QAction *>(QStringLiteral("MenuGWMainSMS"))->trigger();
        main.findChild<QToolButton *>(QStringLiteral("ToolButtonSMSAll"))->click();
        ASSERT_EQ(prompts.shown().size(), 2);
        EXPECT_EQ(prompts.shown().at(0).text, QStringLiteral("FormGWMainSMS2"));
        EXPECT_EQ(prompts.shown().at(1).text, QStringLiteral("FormGWMainSMS2"));
        EXPECT_TRUE(prompts.messages().isEmpty());

        // The caller-ID windows land on this form.
        EXPECT_TRUE(ShowCustomerByCode(QStringLiteral("         1")));
        EXPECT_TRUE(FormGWMain2()->isVisible());
        FormGWMain2()->close();
    }
    RegisterCustomerFormService(nullptr);
    delete FormGWMain2();
    session().edition = 1;
    QApplication::setApplicationName(appName);
}
