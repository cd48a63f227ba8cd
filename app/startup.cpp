/*
 * Brings the program up in a fixed order, runs the message loop and takes the windows down again.
 * RunProgram first claims the single-instance locks, then applies the engine settings and
 * registrations, settles the data folder and logs the user in; a refusal at one of these gates
 * ends it with code 0. Only then are the main window and the long-lived forms built, since they
 * come after a usable folder and a known user. ChooseWindowSystem stands apart, because it must
 * run before the application object exists.
 */
#include "app/startup.h"

#include "documents/doc_templates.h"
#include "quotations/gwg_prt1.h"
#include "ledger/gwl_prints.h"
#include "ledger/gwl_service.h"
#include "waybills/krd_invoice.h"
#include "waybills/krd_templates.h"
#include "app/about_box.h"
#include "app/form_main.h"
#include "app/single_instance.h"
#include "callerid/cid_rep1_print.h"
#include "callerid/cid_window.h"
#include "core/action.h"
#include "core/data_folder_initializer.h"
#include "core/gw_error.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "customers/gwm_prt1.h"
#include "customers/gwm_prt2.h"
#include "customers/gwmain_all.h"
#include "listings/gwu_main.h"
#include "listings/gwu_main_all.h"
#include "customers/picture_service_registration.h"
#include "sms/sms_dialog.h"
#include "data/data_folder_setup.h"
#include "engine/engine_settings.h"
#include "foundation/form_server.h"
#include "foundation/lock_wait_notice.h"
#include "foundation/users.h"
#include "staff/gwn_prt1.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_prt.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_main.h"
#include "consultations/gwtel_prt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTemporaryFile>
#include <QTranslator>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// The message loop is not running yet, so processEvents is what gets the splash painted. The
// caller owns the window and closes it by resetting the pointer.
std::unique_ptr<TFormLogo> ShowSplash(const QString &title)
{
    auto splash = std::make_unique<TFormLogo>(title);
    splash->show();
    QApplication::processEvents();
    return splash;
}

// A file can be made (and is removed again) in the folder.
bool TakesWrites(const QString &folder)
{
    // Folder and file name are joined without a separator, so the folder must end in one. Qt
    // replaces the X run with a unique name, and the probe file is removed when the object goes
    // out of scope.
    QTemporaryFile probe(folder + QStringLiteral(".gwcrm-XXXXXX"));
    return probe.open();
}

QString ReadOnlyDataFolderMessage(const QString &folder)
{
    return QStringLiteral("현재 지정된 서버명 [ ") + folder + QStringLiteral(" ]에\r\r") +
           QStringLiteral("자료를 저장할 수 없습니다. (읽기 전용 폴더)\r\r") +
           QStringLiteral("폴더의 쓰기 권한을 확인하시거나 설정값을 변경하셔야 합니다.");
}

QString ChooseDataFolderQuestion()
{
    return QStringLiteral("데이타베이스 서버를 지정하시겠습니까? (서버 지정)\r\r") +
           QStringLiteral("[아니오]를 누르면 프로그램을 종료합니다.");
}

} // namespace

void ChooseWindowSystem()
{
    // An empty QT_QPA_PLATFORM counts as not chosen. DISPLAY must also be set, because without an
    // X server the xcb platform could not start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool InstallQtTranslation()
{
    // The application object owns the translator, which has to stay alive while it is installed;
    // one that failed to load is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qt_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// Loops until a folder passes both tests or the user declines. A failed round shows its message,
// asks, opens the folder dialog and starts over, so whatever the dialog changed is checked afresh.
bool OpenDataFolderAtStart()
{
    for (;;) {
        // Starting from Wrong means an exception from PrepareDataFolder leads to the same question
        // as a wrong folder.
        DataFolderStart start = DataFolderStart::Wrong;
        try {
            start = PrepareDataFolder();   // shows the wrong-folder message itself
        } catch (const std::exception &e) {
            ShowInfoMessage(exceptionMessage(e));
        }
        if (start != DataFolderStart::Wrong) {
            // Read again in each round, since the dialog may have changed it.
            const QString folder = GetServerFolder();
            if (TakesWrites(folder))
                return true;
            ShowInfoMessage(ReadOnlyDataFolderMessage(folder));
        }
        if (!AskYesNo(ChooseDataFolderQuestion()))
            return false;
        TFormServer dialog;
        prompts().execDialog(&dialog);
    }
}

void ApplyEngineSettings()
{
    gwdb::EngineSettings::setDeletedInvisible(true);
    gwdb::EngineSettings::setExactComparison(true);
    gwdb::EngineSettings::setSoftSeek(true);
    gwdb::EngineSettings::setEpochYear(1910);
    // One minute, in milliseconds.
    gwdb::EngineSettings::setLockTimeoutMs(60000);
}

int RunProgram(const char *argv0)
{
    InstallQtTranslation();
    // Lives on the stack of RunProgram, so the locks are held until the function returns, after
    // the message loop and the window teardown.
    SingleInstance instance;
    // A second copy ends quietly with code 0, before any splash or data access.
    if (!instance.acquire(ProgramFolder()))
        return 0;

    const int edition = EditionFromProgramName(QString::fromLocal8Bit(argv0));
    QApplication::setApplicationName(u("통합고객관리"));
    auto splash = ShowSplash(EditionTitle(edition));

    // Engine environment and the data folder come before the login opens
    // the users table.
    ApplyEngineSettings();
    InstallLockWaitNotice();
    RegisterDataFolderSetup();
    RegisterCardTemplate();
    RegisterLedgerTemplate();
    RegisterWaybillTemplates();
    RegisterQuoteTemplates();
    RegisterStaffTemplates();
    RegisterReservationTemplates();
    RegisterLedgerPrintTemplates();
    RegisterConsultTemplates();
    RegisterDocumentTemplates();
    RegisterCallCountTemplate();
    // Declining a folder is a normal end, not an error; returning also destroys the splash and
    // frees the locks.
    if (!OpenDataFolderAtStart())
        return 0;

    if (!RunLogin(true))
        return 0;

    RegisterSmsDialog();
    RegisterCustomerLists();
    RegisterWaybillForm();
    RegisterPictureWindow();
    RegisterLedgerService();
    RegisterConsultationHistory();

    // The long-lived windows, in their order (the fixed items are made per
    // use, with the cash book they belong to), each registered behind its
    // interface as it is made; removed in reverse order.
    TFormMain main(edition);
    RegisterCustomerForm();         // FormGWMain
    // The call creates the second customer window in every edition, while the registration below
    // is for edition 2 alone.
    FormGWMain2();
    if (edition == 2)
        RegisterCustomerForm2();    // the delivery edition's customer form
    RegisterConsultationDesk();     // FormGWTelMain
    RegisterReservationDesk();      // FormGWRMain
    TFormGWCIDLOG cidGeneral;
    TFormGWCIDLOG3 cidProperty;
    main.setCallerIdWindows(&cidGeneral, &cidProperty);
    RegisterListingForm();          // FormGWUMain
    FormGWUMainALL();

    // The splash stays up through the login and the building of the windows, and goes just before
    // the main window appears.
    splash.reset();
    main.show();
    const int code = QApplication::exec();
    // These windows are deleted by hand while main still exists, because main is a local that is
    // destroyed only on return.
    delete FormGWUMainALL();
    delete FormGWUMain();
    // The service is withdrawn before the reservation window is deleted, so it is no longer on
    // offer once the window is gone.
    RegisterReservationEntryService(nullptr);
    delete FormGWRMain();
    delete FormGWTelMain();
    delete FormGWMain2();
    delete FormGWMain();
    return code;
}

} // namespace gw
