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
#include "core/data_folder_initializer.h"
#include "core/gw_error.h"
#include "core/paths.h"
#include "core/prompts.h"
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
#include "foundation/users.h"
#include "staff/gwn_prt1.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_prt.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_main.h"
#include "consultations/gwtel_prt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

std::unique_ptr<TFormLogo> ShowSplash(const QString &title)
{
    auto splash = std::make_unique<TFormLogo>(title);
    splash->show();
    QApplication::processEvents();
    return splash;
}

} // namespace

void ChooseWindowSystem()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool InstallQtTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qt_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ApplyEngineSettings()
{
    gwdb::EngineSettings::setDeletedInvisible(true);
    gwdb::EngineSettings::setExactComparison(true);
    gwdb::EngineSettings::setSoftSeek(true);
    gwdb::EngineSettings::setEpochYear(1910);
    gwdb::EngineSettings::setLockTimeoutMs(60000);
}

int RunProgram(const char *argv0)
{
    InstallQtTranslation();
    SingleInstance instance;
    if (!instance.acquire(ProgramFolder()))
        return 0;

    const int edition = EditionFromProgramName(QString::fromLocal8Bit(argv0));
    QApplication::setApplicationName(u("통합고객관리"));
    auto splash = ShowSplash(EditionTitle(edition));

    // Engine environment and the data folder come before the login opens
    // the users table.
    ApplyEngineSettings();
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
    try {
        PrepareDataFolder();
    } catch (const std::exception &e) {
        ShowInfoMessage(QString::fromLocal8Bit(e.what()));
    }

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

    splash.reset();
    main.show();
    const int code = QApplication::exec();
    delete FormGWUMainALL();
    delete FormGWUMain();
    RegisterReservationEntryService(nullptr);
    delete FormGWRMain();
    delete FormGWTelMain();
    delete FormGWMain2();
    delete FormGWMain();
    return code;
}

} // namespace gw
