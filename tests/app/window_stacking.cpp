// Dialogs above the windows that stay on top, under a real window manager
// (openbox on Xvfb, started by the CTest entry): the customer list's report
// (its question and the print dialog), the receipts ledger opened from the
// customer form, the cash book's print, and the caller-ID window's history,
// number and SMS dialogs each stand above their opener in the window
// manager's stacking order (_NET_CLIENT_LIST_STACKING, read with xprop), and
// the keys go back to the caller-ID window when its dialogs close. Runs the
// real prompts, so every dialog is a real modal window; a timer plays the
// user. Exit code 1 when a check fails, 77 when no window manager came up.
#include "callerid/caller_match.h"
#include "callerid/cid_window.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/gwm_prt1.h"
#include "customers/gwm_prt2.h"
#include "customers/gwmain_all.h"
#include "data/tables_customer.h"
#include "ledger/gwl_prints.h"
#include "ledger/gwl_service.h"
#include "sms/sms_dialog.h"
#include "tests/support/window_manager.h"
#include "tests/support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace gw;

namespace {

void yes(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        box->defaultButton()->click();
}

void customerListReport()
{
    TFormGWMainALL list;
    list.StartRecNo = 0;
    bool printed = false;
    test::ModalPlayer player([&](QWidget *modal) {
        if (modal == list.window()) {
            if (!std::exchange(printed, true)) {
                auto *print = list.findChild<QAbstractButton *>(QStringLiteral("SpeedButtonPrt"));
                print->click();
            }
            return;
        }
        test::ExpectAbove(modal, &list, QStringLiteral("customer list: ") + modal->objectName());
        if (modal->objectName() == QLatin1String("FormPageSetUp")) {
            static_cast<QDialog *>(modal)->reject();
            QTimer::singleShot(300, &list, [&list] { list.window()->close(); });
        } else {
            yes(modal);
        }
    });
    prompts().execDialog(&list);
    if (!printed)
        test::Fail(QStringLiteral("customer list: the report never started"));
}

void receiptsFromCustomerForm()
{
    TFormGWMain form;
    form.bringUpCustomer(QStringLiteral("         1"), QString());
    (void)QTest::qWaitForWindowExposed(&form);
    form.activateWindow();
    QTest::qWait(300);
    bool opened = false;
    test::ModalPlayer player([&](QWidget *modal) {
        opened = true;
        test::ExpectAbove(modal, &form, QStringLiteral("customer form: ") + modal->objectName());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    form.findChild<QAbstractButton *>(QStringLiteral("SpeedButtonLST"))->click();
    if (!opened)
        test::Fail(QStringLiteral("customer form: the receipts ledger never opened"));
    form.hide();
}

void cashBookPrint()
{
    QWidget *book = nullptr;
    bool printDialog = false;
    test::ModalPlayer player([&](QWidget *modal) {
        if (!book) {
            book = modal;   // the cash book itself, on top
            QTest::qWait(200);
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F9);
            return;
        }
        test::ExpectAbove(modal, book, QStringLiteral("cash book: ") + modal->objectName());
        if (modal->objectName() == QLatin1String("FormPageSetUp")) {
            printDialog = true;
            static_cast<QDialog *>(modal)->reject();
            QPointer<QWidget> host(book);
            QTimer::singleShot(300, book, [host] {
                if (host)
                    static_cast<QDialog *>(host.data())->reject();
            });
        } else if (qobject_cast<QMessageBox *>(modal)) {
            yes(modal);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->accept();   // the period: this month
        }
    });
    ShowGeneralCashBook();
    if (!printDialog)
        test::Fail(QStringLiteral("cash book: the print dialog never opened"));
}

void callerIdDialogs()
{
    CallerRoad road;
    road.openTables();
    TFormGWCIDLOG window;
    road.setPopup(&window);
    auto *grid = window.findChild<QTableView *>(QStringLiteral("grid"));
    // History for the customer's call; a number and SMS for a stranger's
    // mobile.
    const struct {
        const char *number;
        Qt::Key key;
        const char *what;
    } commands[] = {{"01022223333", Qt::Key_F6, "history"},
                    {"01099998888", Qt::Key_F3, "add number"},
                    {"01099998888", Qt::Key_F5, "SMS"}};
    QString last;
    for (const auto &c : commands) {
        if (last != QLatin1String(c.number)) {
            last = QLatin1String(c.number);
            road.processCallerNumber(QStringLiteral("L1"), last);
            (void)QTest::qWaitForWindowExposed(&window);
            window.activateWindow();
            QTest::qWait(400);
        }
        bool shown = false;
        {
            test::ModalPlayer player([&](QWidget *modal) {
                shown = true;
                test::ExpectAbove(modal, &window, QStringLiteral("caller-ID %1: ").arg(QLatin1String(c.what)) + modal->objectName());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            });
            QTest::keyClick(grid, c.key);
        }
        if (!shown)
            test::Fail(QStringLiteral("caller-ID %1: no dialog").arg(QLatin1String(c.what)));
        QTest::qWait(600);
        if (QApplication::activeWindow() != &window)
            test::Fail(QStringLiteral("caller-ID %1: the keys went to %2 after it closed")
                     .arg(QLatin1String(c.what),
                          QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                       : QStringLiteral("no window")));
    }
    road.setPopup(nullptr);
    window.hide();
    road.closeTables();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::TestFolders folders;
    const auto templates = [] {
        RegisterCardTemplate();
        RegisterLedgerTemplate();
        RegisterLedgerPrintTemplates();
    };
    if (!test::PrepareUnderWindowManager(folders, templates))
        return 77;
    RegisterLedgerService();
    RegisterSmsDialog();
    test::AddCallingCustomer();

    std::printf("customer list\n");
    customerListReport();
    std::printf("receipts\n");
    receiptsFromCustomerForm();
    std::printf("cash book\n");
    cashBookPrint();
    std::printf("caller-ID\n");
    callerIdDialogs();
    return test::Finish();
}
