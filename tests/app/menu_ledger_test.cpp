// The cash-ledger commands: the menu item and the toolbar button open the
// general cash book; the customer forms reach a customer's cash book and
// receipts through the registered ledger service, and read back whether
// the receivable changed.
#include "ledger/gwl_service.h"
#include "ledger/gwlst2_main.h"
#include "ledger/gwlst_main.h"
#include "app/form_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "foundation/customer_services.h"
#include "tests/support/focused.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Each test gets its own data folder with the tables created, edition 1, logins off and the ledger
// service registered; the destructor unregisters the service so that it does not outlive the test.
// The windows are modal, so a test queues its answer with expectForm before it triggers the
// command. That answer runs while the command is still waiting on the dialog and stores what it
// read in the caller's key, which the test compares once the command has returned.
struct LedgerMenu : ::testing::Test {
    LedgerMenu()
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = 1;
        session().setLoginsOff();
        RegisterLedgerService();
    }
    ~LedgerMenu() override { RegisterCustomerLedgerService(nullptr); }

    // The next modal window: its form of type F, left with Esc as a user
    // leaves it.
    template <class F>
    void expectForm(QString *key, const std::function<QString(F *)> &keyOf)
    {
        // The answer runs later, inside the command that opens the window, so keyOf is captured by
        // copy while the QString behind key must still exist at that point.
        prompts.answerDialog([key, keyOf](QDialog *d) {
            auto *form = d->findChild<F *>();
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(QDialog::Rejected);
            *key = keyOf(form);
            d->show();
            // Esc goes to the focused control as a real key press would, so the window's own key
            // handling has to close the dialog; the check below proves that it did.
            QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
    }

    TestFolders folders;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(LedgerMenu, MenuAndToolbarOpenTheGeneralCashBook)
{
    TFormMain main(1);
    QString key;
    expectForm<TFormGWLST2Main>(&key, [](TFormGWLST2Main *f) { return f->BookKey; });
    main.findChild<QAction *>(QStringLiteral("MenuGWLST2Main"))->trigger();
    EXPECT_EQ(key, QStringLiteral("XXXXXXXXXX"));
    key.clear();
    expectForm<TFormGWLST2Main>(&key, [](TFormGWLST2Main *f) { return f->windowTitle(); });
    main.findChild<QToolButton *>(QStringLiteral("ToolButtonLST2"))->click();
    EXPECT_EQ(key, QStringLiteral("현금출납 관리(월별 현금 내역)"));
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(LedgerMenu, ThePeriodReportOfCustomerBooksNeedsThePrintRight)
{
    TFormMain main(1);
    prompts.answerDialog([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("기간별 고객 입출금 현황"));
        return int(QDialog::Rejected);
    });
    main.findChild<QAction *>(QStringLiteral("MenuGWLRep8"))->trigger();
    EXPECT_EQ(prompts.shown().size(), 1);

    // Logged in with ADD alone, the same menu item must answer with one message instead of the
    // report. The clear() that follows drops what the first run recorded, so both counts start
    // from zero.
    session().setUser(QStringLiteral("tester"), {QStringLiteral("ADD")}, false);
    prompts.clear();
    main.findChild<QAction *>(QStringLiteral("MenuGWLRep8"))->trigger();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.shown().size(), 1);   // the refusal only
    session().setLoginsOff();
}

TEST_F(LedgerMenu, CustomerFormsReachTheirBooksThroughTheService)
{
    QString key;
    expectForm<TFormGWLST2Main>(&key, [](TFormGWLST2Main *f) { return f->BookKey; });
    // A customer's book key is the code right-aligned in ten characters; the receipts key further
    // down is the same ten characters followed by M.
    CashBookRequest book{QStringLiteral("         5")};
    EXPECT_TRUE(OpenCustomerCashBook(book));
    EXPECT_EQ(key, QStringLiteral("         5"));

    expectForm<TFormGWLSTMain>(&key, [](TFormGWLSTMain *f) { return f->LedgerKey; });
    ReceivablesRequest receivables{QStringLiteral("         5M")};
    EXPECT_TRUE(OpenCustomerReceivables(receivables));
    EXPECT_EQ(key, QStringLiteral("         5M"));
    // The window was left with Esc and nothing was entered, so the request must come back with its
    // flag still false.
    EXPECT_FALSE(receivables.balanceChanged);
}
