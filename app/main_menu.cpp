/*
 * Builds the main window's menu bar and toolbar and carries out the commands behind them. Each
 * menu item is made by add, which sends its command through RunAction, and each toolbar button
 * triggers an existing menu action, so both ways in run the same code. The edition decides whether
 * the listings menu exists and which customer forms open. Commands limited to the SYS right test
 * it when they run, and several maintenance dialogs run inside RunWithPortsReleased.
 */
#include "app/main_menu.h"

#include "app/about_box.h"
#include "app/form_main.h"
#include "app/maintenance_wrapper.h"
#include "app/menu_callers.h"
#include "app/menu_consultations.h"
#include "app/menu_customers2.h"
#include "app/menu_documents.h"
#include "app/menu_import.h"
#include "app/menu_ledger.h"
#include "app/menu_listings.h"
#include "app/menu_quotations.h"
#include "app/menu_reservations.h"
#include "app/menu_staff.h"
#include "callerid/cid_window.h"
#include "callerid/form_cid_setup.h"
#include "core/action.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/user_rights.h"
#include "customers/form_gwmain.h"
#include "customers/gwmain_all.h"
#include "foundation/form_qnevent.h"
#include "foundation/form_server.h"
#include "foundation/form_user.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txcalendar.h"
#include "foundation/users.h"
#include "maintenance/maint_registrations.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

bool requireSys() { return CheckUserRight(QStringLiteral("SYS"), true); }

} // namespace

// The caption can be passed as it stands in the menu: the & that marks the shortcut letter is
// removed, so "&5. ..." appears as "[5. ...]".
QString NotAvailableMessage(const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    return u("[%1]\r\r이 기능은 아직 준비되지 않았습니다.\r다음 판에서 제공될 예정입니다.")
        .arg(name.trimmed());
}

// The menu owns the new action. The object name is the key under which action() finds it, so it
// has to be unique within the main window. The command is copied into the connection and may
// therefore be a temporary lambda.
QAction *MainMenu::add(QMenu *menu, const char *name, const QString &caption,
                       const std::function<void()> &command)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [command] { RunAction(command); });
    return a;
}

// Searches all descendants of the main window, not just this object's menus, and returns null if
// no action has that name.
QAction *MainMenu::action(const QString &objectName) const
{
    return m_main.findChild<QAction *>(objectName);
}

// The main window becomes the parent and deletes this object, so the commands may capture this and
// m_main. The session's edition and the window's network-client flag are read here once; both must
// be set before construction, as later changes do not rebuild the menus.
MainMenu::MainMenu(TFormMain &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("MainMenu"));
    const int edition = session().edition;
    QMenuBar *bar = m_main.menuBar();

    // These two stay null except in edition 3; the toolbar code below tests for that before it
    // adds their buttons.
    QAction *listingEntry = nullptr;
    QAction *listingList = nullptr;
    if (edition == 3) {
        QMenu *m = bar->addMenu(u("중개매물관리(&B)   "));
        listingEntry = add(m, "MenuGWUMain", u("&1. 매물 등록"), [] { ShowListingForm(); });
        listingList = add(m, "MenuGWUMainALL", u("&2. 매물 현황"), [] { ShowListingOverview(); });
    }

    QMenu *customers = bar->addMenu(u("고객관리(&L)   "));
    QAction *record = add(customers, "MenuGWMain", u("&1. 개인정보 자료관리"),
                          [this] { showCustomerRecord(); });
    add(customers, "MenuGWMainALL", u("&2. 전체고객 관리대장"), [this] { showCustomerLedger(); });
    QAction *customerSms = add(customers, "MenuGWMainSMS", u("&3. 전체고객 문자메세지"),
                               [this] { showCustomerSmsList(); });
    customers->addSeparator();
    add(customers, "MenuGWRMain", u("&4. 고객예약 접수관리"), [] { ShowReservationDesk(); });

    QMenu *consult = bar->addMenu(u("상담/주문관리(&M)  "));
    QAction *consultMain = add(consult, "MenuGWTelMain", u("&1. 상담주문 관리"), [] { ShowConsultationDesk(); });
    add(consult, "MenuGWTelALL", u("&2. 상담주문 마감자료"), [] { ShowClosedConsultations(); });
    consult->addSeparator();
    add(consult, "MenuGWTRep2", u("&3. 상담주문 전체보고서"), [] { ShowConsultationReport(); });

    QMenu *staff = bar->addMenu(u("직원관리(&N)  "));
    add(staff, "MenuGWNmain", u("&1. 직원정보 자료관리"), [] { ShowStaffForm(); });
    add(staff, "MenuGWNMainALL", u("&2. 전체직원 관리대장"), [] { ShowStaffRegister(); });
    staff->addSeparator();
    // The right is tested when the item is chosen, not when the menu is built, so the item stays
    // enabled for every user.
    add(staff, "MenuGWNMon", u("&3. 직원 근태관리"), [] {
        if (requireSys())
            ShowStaffAttendance();
    });

    QMenu *other = bar->addMenu(u("기타관리(&X)  "));
    QAction *cashBook = add(other, "MenuGWLST2Main", u("&1. 현금출납 관리(매입/매출)"), [] { ShowLedgerCashBook(); });
    add(other, "MenuGWLRep8", u("&2. 기간별 고객 입출금 현황"), [] { ShowLedgerPeriodReport(); });
    other->addSeparator();
    add(other, "MenuDocMain", u("&3. 세금계산서 / 거래명세표"), [] { ShowDocumentParties(); });
    other->addSeparator();
    add(other, "MenuGWGMain", u("&4. 견적서(見積書) 관리"), [] { ShowQuotations(); });
    other->addSeparator();
    QAction *sms = add(other, "MenuSMSSure", u("&5. 문자메세지 (바로전송)"),
                       [this] { sendDirectSms(); });

    QMenu *callers = bar->addMenu(u("발신자관리(&Y)  "));
    QAction *cidLog = add(callers, "MenuCIDLOG", u("&1. 발신자 번호 현황"),
                          [this] { showCallerIdWindow(); });
    add(callers, "MenuCIDRep1", u("&2. 발신자 콜수 현황"), [] { ShowCallerCountReport(); });
    add(callers, "MenuCIDRep2", u("&3. 키폰별 처리 현황(인바운드)"), [] { ShowKeyphoneReport(); });

    QMenu *env = bar->addMenu(u("환경정보(&Z)   "));
    QAction *about = add(env, "MenuAbout", u("1. 제작자 정보    (&About)"), [this] { showAbout(); });
    add(env, "MenuCalendar", u("2. 달력 보기       (&Calendar)"), [this] { showCalendar(); });
    add(env, "MenuUser", u("3. 사용자 정보    (&User)"), [this] { showOwnerInfo(); });
    add(env, "MenuPassWord", u("4. 사용자 암호    (&Password)"), [this] { userPassword(); });
    add(env, "MenuServer", u("5. 서버 지정       (&Server)"), [this] { dataFolder(); });
    QAction *sys = add(env, "MenuSysTem", u("6. 시스템 점검    (Sys&Tem)"), [this] { systemCheck(); });
    QAction *del = add(env, "MenuDelete", u("7. 모든자료 삭제 (D&elete)"), [this] { deleteAll(); });
    QAction *import = add(env, "MenuImport", u("8. 외부파일 등록 (&Import)"), [this] { ShowCustomerImport(m_main); });
    import->setVisible(false);
    // A hidden item has no shortcut of its own: Alt+F11 reaches it here.
    auto *importKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F11), &m_main);
    connect(importKey, &QShortcut::activated, import, &QAction::trigger);
    env->addSeparator();
    add(env, "MenuCIDSet", u("9. 발신자 단말기 설정 (CID-Set)"), [this] { deviceSetup(); });
    env->addSeparator();
    QAction *back = add(env, "MenuBackDiskette", u("A. 자료 백업 (프로그램 자료->백업파일로)"),
                        [this] { backup(); });
    QAction *rest = add(env, "MenuBackHard", u("B. 자료 복구 (백업파일->프로그램 자료로)"),
                        [this] { restore(); });
    env->addSeparator();
    QAction *exit = add(env, "MenuExit", u("C. 작 업 종 료     (E&xit)"), [this] { exitProgram(); });

    // On a network client the system check, deletion, backup and restore items remain visible but
    // greyed out. A disabled action can't be chosen from the menu, and the handlers do not test
    // for a client themselves.
    if (m_main.isNetworkClient())
        for (QAction *a : {sys, del, back, rest})
            a->setEnabled(false);

    QToolBar *tools = m_main.addToolBar(u("도구"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    // The button has its own caption but no command: a click triggers the menu's action.
    // Connecting needs an existing action, so target must not be null. The button does not follow
    // the action's enabled state.
    auto button = [&](const char *name, QAction *target, const QString &caption) {
        auto *b = new QToolButton(tools);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        connect(b, &QToolButton::clicked, target, &QAction::trigger);
        tools->addWidget(b);
    };
    if (listingEntry) {
        button("ToolButtonGWU", listingEntry, u("매물등록"));
        button("ToolButtonGWUALL", listingList, u("매물현황"));
    }
    button("ToolButtonGWM", record, u("고객정보"));
    button("ToolButtonSMSAll", customerSms, u("고객문자메세지"));
    button("ToolButtonTel", consultMain, u("상담/ＡＳ"));
    button("ToolButtonLST2", cashBook, u("현금출납"));
    button("ToolButtonSMS", sms, u("문자메세지"));
    button("ToolButtonCID", cidLog, u("발신자현황"));
    tools->addSeparator();
    button("ToolButtonAbout", about, u("제작자정보"));
    button("ToolButtonExit", exit, u("작업종료"));
}

// Edition 2 has its own customer record. The others share one form that outlives the command, so
// it is shown and brought to the front rather than created; if there is none, nothing happens.
void MainMenu::showCustomerRecord()
{
    if (session().edition == 2) {
        ShowCustomerRecord2();
        return;
    }
    if (TFormGWMain *form = FormGWMain()) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

// The list is created for this one run and destroyed afterwards, so no state carries over to the
// next opening. StartRecNo is set before the dialog runs.
void MainMenu::showCustomerLedger()
{
    TFormGWMainALL list;
    list.StartRecNo = 0;
    prompts().execDialog(&list);
}

void MainMenu::showCustomerSmsList()
{
    if (session().edition == 2) {
        ShowCustomerSmsList2();
        return;
    }
    TFormGWmainSMS list;
    list.StartRecNo = 0;
    prompts().execDialog(&list);
}

void MainMenu::sendDirectSms()
{
    SmsDialogRequest request;
    request.singleMode = true;
    request.messageText = u("메세지");
    // A false result means the dialog could not be offered, and the user gets the not-available
    // message instead. The caption repeats that of the menu item, so change both together.
    if (!OpenSmsDialog(request))
        ShowInfoMessage(NotAvailableMessage(u("&5. 문자메세지 (바로전송)")));
}

void MainMenu::showCallerIdWindow()
{
    // The window belongs to the running edition and is null until the main window has been given
    // its caller-ID windows. Raising and activating also bring an already open window to the
    // front.
    if (TFormGWCIDLOG *w = m_main.callerIdWindow()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void MainMenu::showAbout() { ShowAboutBox(session().edition, &m_main); }

void MainMenu::showCalendar()
{
    TxCalendar calendar;
    calendar.Execute();
}

void MainMenu::showOwnerInfo()
{
    if (!requireSys())
        return;
    TFormUser dialog(&m_main);
    prompts().execDialog(&dialog);
}

void MainMenu::userPassword() { RunLogin(false); }

// Does nothing if the window is missing or hidden, so callers need no test of their own.
void MainMenu::closeCallerIdWindow()
{
    if (TFormGWCIDLOG *w = m_main.callerIdWindow(); w && w->isVisible())
        w->close();
}

void MainMenu::dataFolder()
{
    // The dialog lives inside the callback, so it is gone before RunWithPortsReleased continues.
    // The other commands that use this wrapper keep their dialogs inside it too.
    RunWithPortsReleased(m_main, [this] {
        TFormServer dialog(&m_main);
        prompts().execDialog(&dialog);
    });
}

void MainMenu::systemCheck()
{
    // This comes before the test of the right, so the caller-ID window is closed even for a user
    // who is then refused.
    closeCallerIdWindow();
    if (!requireSys())
        return;
    RunWithPortsReleased(m_main, [this] {
        // The inner callback creates a new event viewer each time it is called and is handed to
        // the check dialog, which keeps this command free of any dependency between the two
        // dialogs.
        RunSystemCheckDialog(&m_main, [this] {
            TFormQNEvent viewer(&m_main);
            prompts().execDialog(&viewer);
        });
    });
}

void MainMenu::deleteAll()
{
    // The right is tested before the ports are touched, so a refused user leaves call reception
    // undisturbed.
    if (!requireSys())
        return;
    RunWithPortsReleased(m_main, [this] { RunDeleteAllDialog(&m_main); });
}

void MainMenu::backup()
{
    // As in systemCheck, the caller-ID window closes first, whatever the test of the right then
    // gives.
    closeCallerIdWindow();
    if (!requireSys())
        return;
    RunWithPortsReleased(m_main, [this] { RunBackupDialog(&m_main); });
}

void MainMenu::restore()
{
    if (!requireSys())
        return;
    RunWithPortsReleased(m_main, [this] { RunRestoreCommand(&m_main); });
}

void MainMenu::deviceSetup()
{
    if (!requireSys())
        return;
    // The result outlives the inner block, whose end destroys the setup dialog. That way neither
    // the test call nor the closing of the main window happens while the dialog still exists.
    int result = QDialog::Rejected;
    {
        TFormCIDsetup dialog(&m_main);
        result = prompts().execDialog(&dialog);
    }
    // kResultYes asks for a test call with the fixed number. Accepted closes the main window and
    // with it the program. Any other result, such as cancelling, changes nothing here.
    if (result == TFormCIDsetup::kResultYes)
        m_main.testCall();
    else if (result == QDialog::Accepted)
        m_main.close();
}

// Closing the window instead of quitting directly runs its closeEvent, which stops the caller-ID
// ports and closes their windows before the application quits.
void MainMenu::exitProgram() { m_main.close(); }

} // namespace gw
