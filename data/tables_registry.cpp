/*
 * Joins each table file with the functions that open, create and convert it, and hands out ordered
 * lists built on that pairing. The system check list is the source: the delete-all list picks its
 * entries from it by file name, the backup list is taken from the delete-all list, and the list of
 * all files starts with the checked ones. The cached lists are built on first use, and the
 * dependency runs one way, so the check list must not call back into the lists derived from it.
 */
#include "data/tables_registry.h"

#include "data/attendance_tables.h"
#include "data/tables_accounts.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "data/tables_support.h"

namespace gw {

using namespace tabledef;

namespace {

// Keeps the address of the file description, not a copy, so file must refer to an object that
// outlives the lists.
TableRegistration entry(const TableFile &file, TableOpener opener, TableCreator creator,
                        TableConverter converter)
{
    return {RegistrationName(file), opener, creator, converter, &file};
}

QList<TableRegistration> makeCheckList()
{
    // GWT.DBF and GWTLST.DBF share a creator and converter because they have the same fields; only
    // the openers differ, as their tags do.
    return {
        entry(EventLogTableFile(), OpenEventLog, CreateEventLogStructure, ConvertEventLogTable),
        entry(PickListTableFile(), OpenPickListTable, CreatePickListStructure, ConvertPickListTable),
        entry(ConsultTableFile(), OpenConsultTable, CreateConsultStructure, ConvertConsultTable),
        entry(ConsultArchiveTableFile(), OpenConsultArchiveTable, CreateConsultStructure, ConvertConsultTable),
        entry(CustomerTableFile(), OpenCustomerTable, CreateCustomerStructure, ConvertCustomerTable),
        entry(StaffTableFile(), OpenStaffTable, CreateCustomerStructure, ConvertCustomerTable),
        entry(ReceivableTableFile(), OpenReceivableTable, CreateReceivableStructure, ConvertReceivableTable),
        entry(CashBookTableFile(), OpenCashBookTable, CreateCashBookStructure, ConvertCashBookTable),
        entry(FixedItemTableFile(), OpenFixedItemTable, CreateCashBookStructure, ConvertCashBookTable),
        entry(DocumentTableFile(), OpenDocumentTable, CreateDocumentStructure, ConvertDocumentTable),
        entry(DocumentLineTableFile(), OpenDocumentLineTable, CreateDocumentLineStructure,
              ConvertDocumentLineTable),
        entry(ReservationTableFile(), OpenReservationTable, CreateReservationStructure,
              ConvertReservationTable),
        entry(ListingTableFile(), OpenListingTable, CreateListingStructure, ConvertListingTable),
        entry(QuoteTableFile(), OpenQuoteTable, CreateQuoteStructure, ConvertQuoteTable),
        entry(QuoteLineTableFile(), OpenQuoteLineTable, CreateQuoteLineStructure, ConvertQuoteLineTable),
        entry(WaybillTableFile(), OpenWaybillTable, CreateWaybillStructure, ConvertWaybillTable),
        entry(CallLogTableFile(), OpenCallLogTable, CreateCallLogStructure, ConvertCallLogTable),
        entry(CallArchiveTableFile(), OpenCallArchiveTable, CreateCallLogStructure, ConvertCallLogTable),
    };
}

QList<TableRegistration> makeDeleteAllList()
{
    // The check list in its order, without the pick lists; the quotations
    // come after the waybill batch here.
    const QList<TableRegistration> &check = SystemCheckRegistrations();
    const QStringList order = {
        QStringLiteral("QNEVENT.DBF"), QStringLiteral("GWT.DBF"),    QStringLiteral("GWTLST.DBF"),
        QStringLiteral("GWM.DBF"),     QStringLiteral("GWN.DBF"),    QStringLiteral("GWLST.DBF"),
        QStringLiteral("GWLST2.DBF"),  QStringLiteral("GWLST3.DBF"), QStringLiteral("GWD.DBF"),
        QStringLiteral("GWDL.DBF"),    QStringLiteral("GWR.DBF"),    QStringLiteral("GWU.DBF"),
        QStringLiteral("KRDEXT.DBF"),  QStringLiteral("GWG.DBF"),    QStringLiteral("GWGLST.DBF"),
        QStringLiteral("CIDLOG.DBF"),  QStringLiteral("CIDLOG1.DBF")};
    QList<TableRegistration> list;
    for (const QString &name : order) {
        for (const TableRegistration &r : check) {
            // Match on the plain file name, since the registration name may carry /SMT. A name
            // that is missing from the check list is skipped without an error, so a rename must be
            // made in both places.
            if (r.table->fileName == name) {
                TableRegistration e = r;
                // The entries are copies, so clearing these two leaves the check list intact and
                // the opener usable.
                e.creator = nullptr;
                e.converter = nullptr;
                list.append(e);
            }
        }
    }
    return list;
}

QList<const TableFile *> makeAllFiles()
{
    QList<const TableFile *> all;
    for (const TableRegistration &r : SystemCheckRegistrations())
        all.append(r.table);
    // These four have no check registration, so they follow the eighteen registered files and
    // bring the list to twenty-two.
    all.append(&PostCodeTableFile());
    all.append(&CoinTemplateFile());
    all.append(&ScheduleTemplateFile());
    all.append(&AttendanceTemplateFile());
    return all;
}

} // namespace

QString RegistrationName(const TableFile &file)
{
    return file.hasMemo() ? file.fileName + QStringLiteral("/SMT") : file.fileName;
}

const QList<TableRegistration> &SystemCheckRegistrations()
{
    static const QList<TableRegistration> list = makeCheckList();
    return list;
}

const QList<TableRegistration> &DeleteAllRegistrations()
{
    static const QList<TableRegistration> list = makeDeleteAllList();
    return list;
}

QStringList BackupTableFiles()
{
    // The delete-all order with the pick lists second.
    QStringList files;
    for (const TableRegistration &r : DeleteAllRegistrations())
        files.append(r.file);
    // Position 1 puts the pick lists right after QNEVENT.DBF; the seventeen entries plus this one
    // make eighteen.
    files.insert(1, RegistrationName(PickListTableFile()));
    return files;
}

MonthFolderHooks MonthHooks()
{
    // The values fill MonthFolderHooks by position, so they must follow its member order.
    return {EnsureMonthTemplate, PackMonthTable, CreateAttendanceStructure, ConvertAttendanceTable};
}

const QList<const TableFile *> &AllTableFiles()
{
    static const QList<const TableFile *> all = makeAllFiles();
    return all;
}

} // namespace gw
