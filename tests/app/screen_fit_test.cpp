// Every window of the program on the smallest screen it is made for: each
// row of the table creates one top-level window or dialog as its command
// does and checks that the window, and every enabled button in it, lies
// inside the 1024 x 768 screen below the main window's strip. A module that
// adds a window adds its row here. The strip itself, frame included, keeps
// to its 100 pixels at the top.
#include "documents/gwd_list.h"
#include "documents/gwd_list_set.h"
#include "documents/gwd_main.h"
#include "documents/gwd_main_seek.h"
#include "quotations/gwg_main.h"
#include "quotations/gwg_main_form.h"
#include "quotations/gwg_main_seek.h"
#include "quotations/gwg_main_set.h"
#include "ledger/gwlrep8.h"
#include "ledger/gwlst2_calc.h"
#include "ledger/gwlst2_main.h"
#include "ledger/gwlst3_main.h"
#include "ledger/gwlst_main.h"
#include "foundation/gwscope01.h"
#include "documents/gwscope02.h"
#include "documents/gwscope03.h"
#include "waybills/krd_invoice.h"
#include "waybills/krd_main_set.h"
#include "data/tables_service.h"
#include "foundation/cursor_grid_model.h"
#include "consultations/gwmscan2.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_group_commit.h"
#include "consultations/gwtel_main.h"
#include "consultations/gwtel_seek.h"
#include "consultations/gwtel_status.h"
#include "consultations/gwtrep2.h"
#include "app/about_box.h"
#include "app/form_main.h"
#include "callerid/cid_history.h"
#include "callerid/cid_rep1.h"
#include "callerid/cid_rep2.h"
#include "callerid/cid_seek.h"
#include "callerid/cid_window.h"
#include "callerid/form_cid_setup.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "customers/gwimage.h"
#include "customers/gwmain_all.h"
#include "customers/gwmain_all_scope.h"
#include "customers/gwmain_all_scope2.h"
#include "customers/gwmain_all_sort.h"
#include "customers/gwmain_all_sort2.h"
#include "customers/gwmain_etc.h"
#include "customers/gwmain_seek.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_set.h"
#include "customers/gwmain_sms2.h"
#include "listings/gwu_main.h"
#include "listings/gwu_main_all.h"
#include "listings/gwu_seek.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_customer.h"
#include "foundation/calendar_dialog.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/form_change_no.h"
#include "foundation/form_dbf_to_xls.h"
#include "foundation/form_memo.h"
#include "foundation/form_pass.h"
#include "foundation/form_pass_ok.h"
#include "foundation/form_pass_user.h"
#include "foundation/form_postcode.h"
#include "foundation/form_qnevent.h"
#include "staff/gwn_main.h"
#include "staff/gwn_main_all.h"
#include "staff/gwn_main_all_scope.h"
#include "staff/gwn_mon.h"
#include "staff/gwn_seek.h"
#include "staff/gwn_sort.h"
#include "staff/gwn_stat.h"
#include "foundation/form_server.h"
#include "foundation/form_super_pass.h"
#include "foundation/form_user.h"
#include "foundation/form_xls_to_dbf.h"
#include "foundation/grid_filter_dialog.h"
#include "foundation/pick_list.h"
#include "foundation/postcode_book.h"
#include "maintenance/backup_dialog.h"
#include "maintenance/db_clear.h"
#include "maintenance/restore_dialog.h"
#include "maintenance/system_check_dialog.h"
#include "printing/dm_font.h"
#include "printing/demo_form.h"
#include "printing/dm_page_setup.h"
#include "printing/form_dm.h"
#include "printing/page_setup.h"
#include "printing/prt_board.h"
#include "printing/prt_stat.h"
#include "reservations/gwmscan.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_main_seek.h"
#include "reservations/gwr_main_set.h"
#include "reservations/gwr_rep1.h"
#include "data/tables_service.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/screen_fit.h"
#include "tests/support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

// What the windows need around them: a data folder with every table, the
// customer form (the memo editor takes its size from the form's notes), the
// customer list (its dialogs work on its tables).
struct Surroundings {
    // The order matters: the data folder must be in use before its tables are created, and the
    // tables must exist before the pick list and the postcode book are opened from them. The
    // customer and reservation tables, the form and the list wait for the first row that asks for
    // them, so the other rows do not pay for opening them.
    Surroundings()
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().setLoginsOff();
        OpenPickList(pickList);
        OpenPostCodeBook(postCodes);
    }
    // Opens the table on the first call and hands back the same open table afterwards, so a row
    // may call this as often as it likes. The reference stays good as long as the Surroundings
    // object lives.
    DataTable &reservationTable()
    {
        if (!reservations.isOpen())
            OpenReservationTable(reservations);
        return reservations;
    }
    // Works like reservationTable(). This is a table object of its own, separate from the one that
    // customerForm().customerTable() returns, so a row must choose which of the two its dialog
    // works on.
    DataTable &customerTable()
    {
        if (!customers.isOpen())
            OpenCustomerTable(customers);
        return customers;
    }
    // Builds and shows the form once, then returns that same object. Rows rely on this: they call
    // it several times in one factory to get the owner, its table and its notes field, and these
    // must all belong to one form.
    TFormGWMain &customerForm()
    {
        if (!customer) {
            customer = std::make_unique<TFormGWMain>();
            customer->show();
        }
        return *customer;
    }
    // The same create-once rule as customerForm(), for the list. The sort, scope and export rows
    // read the table, the model and the selection key through repeated calls, and all of them come
    // from a single list window.
    CustomerListForm &customerList()
    {
        if (!list) {
            list = std::make_unique<TFormGWMainALL>();
            list->show();
        }
        return *list;
    }

    // Members are destroyed in reverse order of declaration, and the order here depends on it: the
    // windows and the reservation model go first, then the tables, and the prompts and folders
    // last. Moving a table below the model or the windows would close it while they still refer to
    // it.
    TestFolders folders;
    ScriptedPrompts prompts;
    DataTable pickList;
    DataTable postCodes;
    DataTable customers;
    DataTable reservations;
    // Built by the reservation sort row on top of the reservations table and kept here because the
    // dialog receives it by reference. It has to outlive the dialog and must stay declared after
    // the table it reads.
    std::unique_ptr<CursorGridModel> reservationList;
    std::unique_ptr<TFormGWMain> customer;
    std::unique_ptr<CustomerListForm> list;
};

using Make = std::function<std::unique_ptr<QWidget>(Surroundings &)>;

// Factory for windows that need no preparation: it returns a function that default-constructs W
// and leaves it unshown. The surroundings are not passed on, but they still exist while the window
// is built, so W finds the data folder and tables in place.
template <class W>
Make plain()
{
    return [](Surroundings &) { return std::make_unique<W>(); };
}

// One case of the table: the name that is printed with a failure, and the function that builds the
// window. The name is only a label, so the same class can appear more than once in different
// states, such as browse and add.
struct Row {
    const char *window;
    Make make;
};

// The table holds functions, not windows, because it is initialised before main() runs and a
// QWidget cannot be created before the QApplication exists. Each window comes into being when the
// test calls its row. A factory returns an owning pointer, and whatever it borrows must live at
// least as long as that window.
const Row kWindows[] = {
    // Main program.
    {"TFormLogoGW", plain<TFormLogoGW>()},
    // Customer records.
    {"TFormGWMain (browse)", [](Surroundings &s) {
         auto form = std::make_unique<TFormGWMain>();
         form->show();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWMain (add)", [](Surroundings &s) {
         auto form = std::make_unique<TFormGWMain>();
         form->show();
         // Puts the form into its add state by the same button a user would press. The lookup goes
         // by object name and its result is not checked, so renaming the button makes this row
         // crash instead of reporting a misfit. A click() on a disabled button does nothing in Qt,
         // which would leave the form in its browse state.
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormMemo (from the customer form's notes)", [](Surroundings &s) {
         auto memo = std::make_unique<TFormMemo>(&s.customerForm());
         // SourceMemo borrows the notes field of the customer form. The form belongs to the
         // surroundings and is the same one passed to the constructor above, so it is still there
         // when the memo window is destroyed.
         memo->SourceMemo = s.customerForm().findChild<QPlainTextEdit *>(QStringLiteral("Memo88"));
         return std::unique_ptr<QWidget>(std::move(memo));
     }},
    {"TFormGWMainSet", plain<TFormGWMainSet>()},
    {"TFormGWMainSeek", plain<TFormGWMainSeek>()},
    // Property listings.
    {"TFormGWUMain (browse)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWUMain>();
         form->show();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWUMain (add)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWUMain>();
         form->show();
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWUMainALL", plain<TFormGWUMainALL>()},
    {"TFormGWUMainSeek (list shown)", [](Surroundings &) {
         auto seek = std::make_unique<TFormGWUMainSeek>();
         // Only the height changes: the window is measured at the size it has with its list, which
         // is taller than a check of the freshly built window might cover. Using the class's own
         // constant keeps this row in step when that height is altered.
         seek->resize(seek->width(), TFormGWUMainSeek::kSeekListHeight);
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    {"TFormGWMainSubForm", [](Surroundings &s) {
         auto sub = std::make_unique<TFormGWMainSubForm>(&s.customerForm());
         // The sub form is given the address of the table inside the customer form, not a table of
         // its own. Both calls to customerForm() return one object, so the owner and the table
         // match.
         sub->CustomerTable = &s.customerForm().customerTable();
         return std::unique_ptr<QWidget>(std::move(sub));
     }},
    {"TFormGWImage", plain<TFormGWImage>()},
    // Customer lists and their dialogs.
    {"TFormGWMainALL", plain<TFormGWMainALL>()},
    {"TFormGWmainSMS", plain<TFormGWmainSMS>()},
    {"TFormGWMainAllScope", [](Surroundings &s) {
         auto scope = std::make_unique<TFormGWMainAllScope>(&s.customerList());
         // Target table and selection key are taken from the same list window. Setting them from
         // different lists would pair a key with a table it was not made for.
         scope->TargetTable = &s.customerList().scopeTable();
         scope->SelectionKey = s.customerList().SelectionKey;
         return std::unique_ptr<QWidget>(std::move(scope));
     }},
    {"TFormGWMainAllSort", [](Surroundings &s) {
         auto sort = std::make_unique<TFormGWMainAllSort>(&s.customerList());
         // Unlike the scope dialog, which gets the list's table, the sort dialog works on the
         // list's model. The pointer is borrowed from the list, which the surroundings own and
         // destroy after the dialog.
         sort->TargetTable = s.customerList().model();
         return std::unique_ptr<QWidget>(std::move(sort));
     }},
    // The delivery edition's customer form and list.
    {"TFormGWMain2 (browse)", plain<TFormGWMain2>()},
    {"TFormGWMain2 (add)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWMain2>();
         form->show();
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWMainSeek2", plain<TFormGWMainSeek2>()},
    {"TFormGWMainSMS2", plain<TFormGWMainSMS2>()},
    {"TFormGWMainAllScope2", [](Surroundings &s) {
         auto scope = std::make_unique<TFormGWMainAllScope2>(&s.customerList());
         scope->TargetTable = &s.customerList().scopeTable();
         scope->SelectionKey = s.customerList().SelectionKey;
         return std::unique_ptr<QWidget>(std::move(scope));
     }},
    {"TFormGWMainAllSort2", [](Surroundings &s) {
         auto sort = std::make_unique<TFormGWMainAllSort2>(&s.customerList());
         sort->TargetTable = s.customerList().model();
         return std::unique_ptr<QWidget>(std::move(sort));
     }},
    {"TFormDBFtoXLS (every customer column)", [](Surroundings &s) {
         auto xls = std::make_unique<TFormDBFtoXLS>(&s.customerList());
         xls->Table = &s.customerList().scopeTable();
         xls->IniName = QStringLiteral("FIT");
         // Builds two lists of 70 entries that match by position. The field number is padded to
         // two digits and the caption's is not: i = 7 gives GWM07 with 항목7, and i = 70 gives GWM70
         // with 항목70. Both lists must grow together when a column is added.
         for (int i = 1; i <= 70; ++i) {
             xls->FieldNames << QStringLiteral("GWM%1").arg(i, 2, 10, QLatin1Char('0'));
             xls->Captions << QStringLiteral("항목%1").arg(i);
         }
         return std::unique_ptr<QWidget>(std::move(xls));
     }},
    {"TFormDM", [](Surroundings &s) {
         auto dm = std::make_unique<printing::TFormDM>(&s.customerList());
         // SourceTable is borrowed from the customer list, like the tables of the scope dialogs
         // above.
         dm->SourceTable = &s.customerList().scopeTable();
         dm->UseTarget = true;
         return std::unique_ptr<QWidget>(std::move(dm));
     }},
    // Waybills and quotations.
    {"TFormKRDInvoice", plain<TFormKRDInvoice>()},
    {"TFormKRMainSet", [](Surroundings &) {
         auto set = std::make_unique<TFormKRMainSet>();
         set->TransferSettings(true);
         return std::unique_ptr<QWidget>(std::move(set));
     }},
    {"TFormGWGMain", plain<TFormGWGMain>()},
    {"TFormGWGMainForm", plain<TFormGWGMainForm>()},
    {"TFormGWGMainSeek", plain<TFormGWGMainSeek>()},
    {"TFormGWGMainSet", plain<TFormGWGMainSet>()},
    // Staff.
    {"TFormGWNmain (add)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWNmain>();
         form->show();
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWNMainALL", plain<TFormGWNMainALL>()},
    {"TFormGWNMainAllScope", [](Surroundings &) {
         auto scope = std::make_unique<TFormGWNMainAllScope>();
         return std::unique_ptr<QWidget>(std::move(scope));
     }},
    {"TFormGWNMainSeek", plain<TFormGWNMainSeek>()},
    {"TFormGWNMainAllSort", plain<TFormGWNMainAllSort>()},
    {"TFormGWNMon", plain<TFormGWNMon>()},
    {"TFormStat", plain<TFormStat>()},
    // Consultations.
    {"TFormGWTelMain (browse)", plain<TFormGWTelMain>()},
    {"TFormGWTelMain (add, past records shown)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWTelMain>();
         form->show();
         // Brings up the entry state through the form's public call for a caller, not through the
         // add button. The first argument is padded with leading blanks, unlike the plain "1" that
         // the reservation desk's StartEntryForCaller gets further down; keep each in its own
         // shape.
         form->bringUpEntryForCaller(QStringLiteral("         1"), QStringLiteral("0212345678"));
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWTelSet", plain<TFormGWTelSet>()},
    {"TFormGWMScan2", [](Surroundings &s) {
         // The dialog works on the table of the customer form itself, so building this row also
         // creates and shows that form.
         return std::unique_ptr<QWidget>(new TFormGWMScan2(s.customerForm().customerTable()));
     }},
    {"TFormGWTelALL", plain<TFormGWTelALL>()},
    {"TFormGWTelStatus", [](Surroundings &) {
         // Static, because the dialog is built on this table's cursor and is used after the
         // factory has returned. The object therefore survives from one call to the next, and it
         // is closed and reopened so that a repeated run works in the data folder of the current
         // surroundings, not in that of an earlier one.
         static DataTable open;
         open.close();
         OpenConsultTable(open);
         return std::unique_ptr<QWidget>(new TFormGWTelStatus(open.cursor()));
     }},
    {"TFormGWTelGroupCommit", [](Surroundings &) {
         // Both tables follow the same rule as in the row above: static for the dialog's sake,
         // closed first, then opened afresh. These are separate objects from the other factories'
         // statics, even where the names are the same.
         static DataTable open, closed;
         open.close();
         closed.close();
         OpenConsultTable(open);
         OpenConsultArchiveTable(closed);
         return std::unique_ptr<QWidget>(new TFormGWTelGroupCommit(open, closed));
     }},
    {"TFormGWTelSeek (several matches)", [](Surroundings &) {
         static DataTable open;
         open.close();
         OpenConsultTable(open);
         auto seek = std::make_unique<TFormGWTelSeek>(open, false);
         seek->show();
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    {"TFormGWTelSort", [](Surroundings &) {
         static DataTable open;
         static std::unique_ptr<CursorGridModel> model;
         // The model must go before its table is closed, since it was built on that table and its
         // index. On the first call the pointer is empty and reset() does nothing. At program exit
         // the statics are destroyed in reverse order, which again removes the model before the
         // table.
         model.reset();
         open.close();
         OpenConsultTable(open);
         model = std::make_unique<CursorGridModel>(open.table(), open.index(), QList<CursorGridModel::Column>{});
         return std::unique_ptr<QWidget>(new TFormGWTelSort(*model));
     }},
    {"TFormGWTRep2", plain<TFormGWTRep2>()},
    {"TFormGWTelAllScope", [](Surroundings &) {
         static DataTable closed;
         closed.close();
         OpenConsultArchiveTable(closed);
         return std::unique_ptr<QWidget>(new TFormGWTelAllScope(closed, QStringLiteral("X")));
     }},
    // Caller ID.
    {"TFormGWCIDLOG", plain<TFormGWCIDLOG>()},
    {"TFormGWCIDLOG3", plain<TFormGWCIDLOG3>()},
    {"TFormCIDsetup", plain<TFormCIDsetup>()},
    {"TFormGWMainSeekCID (expanded)", [](Surroundings &) {
         auto seek = std::make_unique<TFormGWMainSeekCID>();
         seek->show();
         // Showing the grid after the window itself gives the expanded state, in which the window
         // has the most to fit on the screen.
         seek->grid()->show();
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    {"TFormGWMainSeekCID2 (expanded)", [](Surroundings &) {
         auto seek = std::make_unique<TFormGWMainSeekCID2>();
         seek->show();
         seek->grid()->show();
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    {"TFormCIDLOGHistory", plain<TFormCIDLOGHistory>()},
    {"TFormCIDRep1", plain<TFormCIDRep1>()},
    {"TFormCIDRep2", plain<TFormCIDRep2>()},
    // Foundation dialogs.
    {"TCalendar", plain<TCalendar>()},
    {"TFormChangeNo", plain<TFormChangeNo>()},
    {"TFormXLStoDBF (customer import)", [](Surroundings &) {
         auto form = std::make_unique<TFormXLStoDBF>();
         // Eleven captions, so that the dialog is laid out with the customer import's columns and
         // not with an empty set.
         form->ColumnCaptions = QStringList{"성명", "핸드폰", "전화번호", "우편주소", "상세주소", "상호",
                                            "팩스", "이메일", "비고", "구분일자", "주민번호"};
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TDemoForm", [](Surroundings &) {
         auto chart = std::make_unique<TDemoForm>();
         // Two labels for two values, matched by position. Keep the lists equally long when adding
         // a bar to the chart.
         chart->Labels = QStringList{"홍길동", "김철수"};
         chart->Values = {12, 7};
         return std::unique_ptr<QWidget>(std::move(chart));
     }},
    {"TFormPass", plain<TFormPass>()},
    {"TFormPassOk", plain<TFormPassOk>()},
    {"TFormPassUser", plain<TFormPassUser>()},
    {"TFormSuperPass", plain<TFormSuperPass>()},
    {"TFormUser", plain<TFormUser>()},
    {"FormCustomFilter (a grid column's filter)", [](Surroundings &) {
         return std::unique_ptr<QWidget>(new GridFilterDialog(QStringLiteral("금액"), QLatin1Char('%'), QLatin1Char('_')));
     }},
    {"TFormServer", plain<TFormServer>()},
    {"TFormQNEvent", plain<TFormQNEvent>()},
    {"TFormPostCode", plain<TFormPostCode>()},
    {"TFormPostMain", plain<TFormPostMain>()},
    {"TFormPostSeek", [](Surroundings &s) { return std::unique_ptr<QWidget>(new TFormPostSeek(s.postCodes)); }},
    {"TFormTable", [](Surroundings &s) {
         // The pick list table was opened by the constructor of the surroundings and is passed by
         // reference, so it outlives this dialog.
         return std::unique_ptr<QWidget>(new TFormTable(s.pickList, QStringLiteral("QNB021")));
     }},
    // Reservations.
    {"TFormGWRMain (browse)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWRMain>();
         form->show();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWRMain (entry with past reservations)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWRMain>();
         form->show();
         form->StartEntryForCaller(QStringLiteral("1"), QString());
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWMScan (list)", [](Surroundings &s) {
         auto scan = std::make_unique<TFormGWMScan>(s.customerTable());
         scan->show();
         // Resized after show(), with the width kept, so that the list height is what gets
         // measured and not the height the window opened with.
         scan->resize(scan->width(), TFormGWMScan::kListHeight);
         return std::unique_ptr<QWidget>(std::move(scan));
     }},
    {"TFormGWRMainSet", plain<TFormGWRMainSet>()},
    {"TFormGWRRep1", plain<TFormGWRRep1>()},
    {"TFormGWRMainSort", [](Surroundings &s) {
         // Called for its effect, not its result: it opens the table, which the next statement
         // then reaches directly through the member. Without this line the model would be built on
         // a table that was never opened.
         s.reservationTable();
         s.reservationList = std::make_unique<CursorGridModel>(
             s.reservations.table(), s.reservations.index(),
             QList<CursorGridModel::Column>{{"GWR01", QStringLiteral("예약일자")}});
         return std::unique_ptr<QWidget>(new TFormGWRMainSort(*s.reservationList));
     }},
    {"TFormGWRMainSeek (list)", [](Surroundings &s) {
         auto seek = std::make_unique<TFormGWRMainSeek>(s.reservationTable());
         seek->show();
         seek->resize(seek->width(), SearchDialog::kListHeight);
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    // Maintenance.
    {"TFormSystem", plain<TFormSystem>()},
    {"TFormBackDiskette", plain<TFormBackDiskette>()},
    {"TFormBackHard", plain<TFormBackHard>()},
    {"TFormDBClear", plain<TFormDBClear>()},
    // Printing.
    {"TFormPageSetUp", plain<printing::TFormPageSetUp>()},
    {"TFormPrtBoard", plain<printing::TFormPrtBoard>()},
    {"TFormPrtStat", plain<printing::TFormPrtStat>()},
    {"TFormDMPageSetUp", [](Surroundings &) {
         return std::unique_ptr<QWidget>(new printing::TFormDMPageSetUp(QStringLiteral("L25")));
     }},
    {"TFormDMFont", [](Surroundings &) {
         return std::unique_ptr<QWidget>(
             new printing::TFormDMFont(QStringLiteral("주소"), QStringLiteral("굴림체"), QStringLiteral("10")));
     }},
    // Cash ledger.
    {"TFormGWLST2Main", [](Surroundings &) {
         auto form = std::make_unique<TFormGWLST2Main>();
         form->start();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWLSTMain", [](Surroundings &) {
         auto form = std::make_unique<TFormGWLSTMain>();
         // The key is set before start(), so that start() already finds it. The cash book row
         // below keeps the same order with BookKey.
         form->LedgerKey = QStringLiteral("         1M");
         form->start();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWLST3Main", [](Surroundings &) {
         auto form = std::make_unique<TFormGWLST3Main>();
         form->BookKey = QStringLiteral("XXXXXXXXXX");
         form->start();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWLST2Calc", [](Surroundings &) {
         DataTable book;
         OpenCashBookTable(book);
         return std::unique_ptr<QWidget>(new TFormGWLST2Calc(book.cursor()));
     }},
    {"TFormGWScope01", plain<TFormGWScope01>()},
    {"TFormGWLRep5", plain<TFormGWLRep5>()},
    {"TFormGWLRep8", plain<TFormGWLRep8>()},
    // Tax invoices and statements.
    {"TFormDocMain (add)", [](Surroundings &) {
         auto form = std::make_unique<TFormDocMain>();
         form->show();
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWDocMainSeek", [](Surroundings &) {
         // The dialog takes the table by reference, so the table lives on the heap until the
         // dialog is gone. QObject emits destroyed from its base destructor, after the dialog's
         // own destructor has finished, so the table is still there during the dialog's clean-up.
         // The captured pointer is the sole owner; without the connection the table would leak.
         auto *table = new DataTable;
         OpenDocumentTable(*table);
         auto seek = std::make_unique<TFormGWDocMainSeek>(*table);
         QObject::connect(seek.get(), &QObject::destroyed, [table] { delete table; });
         return std::unique_ptr<QWidget>(std::move(seek));
     }},
    {"TFormGWDocList (add)", [](Surroundings &) {
         auto form = std::make_unique<TFormGWDocList>();
         form->show();
         form->findChild<QPushButton *>(QStringLiteral("SpeedButtonAdd"))->click();
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"TFormGWScope02", plain<TFormGWScope02>()},
    {"TFormGWDocListSet", plain<TFormGWDocListSet>()},
    {"TFormGWScope03", plain<TFormGWScope03>()},
};

} // namespace

// Runs each row in surroundings of its own, so a record entered or a window left open by one row
// cannot change the result of the next. A misfit does not stop the loop: EXPECT lets the remaining
// rows run, and the trace names the window concerned.
TEST(ScreenFit, EveryWindowAndItsButtonsLieOnA1024x768ScreenBelowTheMainStrip)
{
    for (const Row &row : kWindows) {
        SCOPED_TRACE(row.window);
        // Must be declared before the window. Locals are destroyed in reverse, so the window goes
        // first and the forms and tables it borrowed from s go after it. The other way round the
        // window would be left with dangling pointers.
        Surroundings s;
        std::unique_ptr<QWidget> window = row.make(s);
        // An empty list means that the window fits. Otherwise the texts are joined line by line
        // into one failure message, so all the problems of a window show up in a single run.
        const QStringList problems = ScreenFitProblems(window.get());
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        window->hide();
    }
}

// Checks the main window apart from the table, because it has to stay inside the strip that the
// other windows must keep clear of. The first check takes the real outer frame, the second leaves
// room for a larger one, and the last looks at the buttons inside.
TEST(ScreenFit, TheMainStripAndItsFrameTakeTheTop100Pixels)
{
    Surroundings s;
    TFormMain main(1);
    main.show();
    // Lets the pending show, move and resize events run first, because the geometry read below may
    // not be settled directly after show().
    QApplication::processEvents();
    // The frame counts, not just the client area. contains() accepts a rectangle that touches the
    // edges: with a strip of 100 pixels, a frame at y = 0 that is 100 high passes, while the same
    // frame at y = 1 fails because its last row falls outside.
    const QRect outer = OuterFrame(&main);
    EXPECT_TRUE(QRect(0, 0, 1024, kMainStripHeight).contains(outer))
        << outer.y() << "+" << outer.height() << " (window " << main.geometry().height() << ")";
    // A desktop's title bar and borders take up to 32 pixels; the menu and
    // the toolbar still fit in what is left.
    EXPECT_LE(main.minimumSizeHint().height(), kMainStripHeight - 32);
    // findChildren searches the whole tree, so buttons inside toolbars and nested panels are
    // covered too. Hidden ones are skipped, as they take up no room on the screen.
    for (QAbstractButton *b : main.findChildren<QAbstractButton *>()) {
        // The point mapped lies one pixel below the button's last row, so equality is still a fit:
        // a button at y = 40 with a height of 28 gives 68 and passes in a window 68 high. The
        // height compared is that of the client area, without the frame.
        if (b->isVisible())
            EXPECT_LE(b->mapTo(&main, QPoint(0, b->height())).y(), main.height()) << b->objectName().toStdString();
    }
}
