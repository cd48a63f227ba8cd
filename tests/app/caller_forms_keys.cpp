// The keys after a form opened from the caller-ID window closes, under a
// real window manager (openbox on Xvfb, started by the CTest entry): F12
// opens the customer form, F8 the consultation desk, F9 the reservation
// desk; each is saved or left with Esc until it closes, and the next F-key
// pressed into the focused control (F6, the call history) must act in the
// caller-ID window, not land in the main window the window manager would
// pick. Each form is tried both when it opens and when it was open already.
// Runs the real prompts, so every question is a real modal window; a timer
// plays the user. Exit code 1 when a check fails, 77 when no window manager
// came up.
#include "callerid/caller_match.h"
#include "callerid/cid_window.h"
#include "consultations/gwtel_main.h"
#include "consultations/gwtel_prt.h"
#include "core/cp949.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/gwm_prt1.h"
#include "data/tables_customer.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_prt.h"
#include "tests/support/window_manager.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace gw;

namespace {

QString name(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("no window");
}

// Plays the user at the questions: Yes (the default button) to every
// message box; counts the other dialogs it sees and closes them.
class Player : public QObject {
public:
    Player()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(100);
    }
    int dialogs = 0;   // dialogs other than message boxes (the history)

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_busy)
            return;
        m_busy = true;
        QPointer<QWidget> alive(modal);
        QTimer::singleShot(300, this, [this, alive] {
            m_busy = false;
            if (!alive)
                return;
            std::printf("  modal %s\n", qPrintable(alive->objectName()));
            if (auto *box = qobject_cast<QMessageBox *>(alive.data()))
                std::printf("   %s\n", qPrintable(box->text()));
            if (auto *box = qobject_cast<QMessageBox *>(alive.data()))
                box->defaultButton() ? box->defaultButton()->click() : box->reject();
            else if (auto *dialog = qobject_cast<QDialog *>(alive.data())) {
                ++dialogs;
                dialog->reject();
            }
        });
    }
    QTimer m_timer;
    bool m_busy = false;
};

void press(Qt::Key key)
{
    QWidget *to = QApplication::focusWidget();
    if (!to)
        to = QApplication::activeWindow();
    if (to)
        QTest::keyClick(to, key);
}

bool waitActive(QWidget *w, int ms = 5000)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, ms);
}

// Waits until the player has answered every question.
void waitNoModal()
{
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
}

// One command of the caller-ID window: its key opens form, closeKeys
// (each answered by the player when it asks) close it again; then F6 must
// open the call history.
void formFromCaller(TFormGWCIDLOG &window, Player &player, Qt::Key key, QWidget *form,
                    const QList<Qt::Key> &closeKeys, const QString &what)
{
    std::printf("%s\n", qPrintable(what));
    window.activateWindow();
    if (!waitActive(&window)) {
        test::Fail(what + QStringLiteral(": the caller-ID window is not active at the start"));
        return;
    }
    press(key);
    if (!waitActive(form)) {
        test::Fail(what + QStringLiteral(": the form did not come up (active: %1)").arg(name(QApplication::activeWindow())));
        return;
    }
    QTest::qWait(300);
    for (Qt::Key k : closeKeys) {
        if (!form->isVisible())
            break;
        waitNoModal();
        press(k);
        QTest::qWait(700);   // a question, if any, is answered meanwhile
    }
    waitNoModal();
    if (form->isVisible()) {
        test::Fail(what + QStringLiteral(": the form stayed open"));
        form->hide();
        return;
    }
    if (!waitActive(&window, 3000))
        test::Fail(what + QStringLiteral(": the keys went to %1 after the form closed").arg(name(QApplication::activeWindow())));
    const int before = player.dialogs;
    press(Qt::Key_F6);
    if (!QTest::qWaitFor([&] { return player.dialogs > before; }, 3000))
        test::Fail(what + QStringLiteral(": F6 did nothing in the caller-ID window"));
    waitNoModal();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::TestFolders folders;
    const auto templates = [] {
        RegisterCardTemplate();
        RegisterConsultTemplates();
        RegisterReservationTemplates();
    };
    if (!test::PrepareUnderWindowManager(folders, templates))
        return 77;
    test::AddCallingCustomer();

    // The main window, as the program has it: the window the window
    // manager hands the keys to when a form goes.
    QMainWindow main;
    main.setObjectName(QStringLiteral("FormMain"));
    main.resize(600, 400);
    main.show();
    main.activateWindow();
    (void)waitActive(&main);

    RegisterCustomerForm();
    RegisterConsultationDesk();
    RegisterReservationDesk();
    {
        CallerRoad road;
        road.openTables();
        TFormGWCIDLOG window;
        road.setPopup(&window);
        road.processCallerNumber(QStringLiteral("L1"), QStringLiteral("01022223333"));
        (void)QTest::qWaitForWindowExposed(&window);
        Player player;

        for (int round = 0; round < 2; ++round) {
            // The second round finds every form open already (brought
            // forward by the command, not shown).
            const QString when = round == 0 ? QStringLiteral(" (opened)") : QStringLiteral(" (open already)");
            if (round == 1) {
                for (QWidget *w : {static_cast<QWidget *>(FormGWMain()), static_cast<QWidget *>(FormGWTelMain()),
                                   static_cast<QWidget *>(FormGWRMain())}) {
                    w->show();
                    (void)QTest::qWaitForWindowExposed(w);
                }
                main.activateWindow();
                (void)waitActive(&main);
            }
            formFromCaller(window, player, Qt::Key_F12, FormGWMain(), {Qt::Key_Escape, Qt::Key_Escape},
                           QStringLiteral("customer form, Esc") + when);
            formFromCaller(window, player, Qt::Key_F8, FormGWTelMain(),
                           {Qt::Key_F12, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape},
                           QStringLiteral("consultation desk, save and Esc") + when);
            formFromCaller(window, player, Qt::Key_F9, FormGWRMain(),
                           {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape},
                           QStringLiteral("reservation desk, Esc") + when);
        }
        road.setPopup(nullptr);
        window.hide();
        road.closeTables();
    }
    delete FormGWRMain();
    delete FormGWTelMain();
    delete FormGWMain();
    return test::Finish();
}
