#pragma once
// The inputs every document print class takes (tax invoices TGWDPrt02 /
// TGWDPrt04, statements TGWDPrt03 / TGWDPrt05), the values one printed
// document is made of, and the command that picks the class by layout.

#include "documents/doc_settings.h"

#include <QString>
#include <QStringList>

namespace gw {

class DataTable;

struct DocPrintInputs {
    DataTable *PartyTable = nullptr;   // GWD.DBF on the buyer
    DataTable *LineTable = nullptr;    // GWDL.DBF filtered to the document
    bool FreeTarget = false;
    QString DocumentNo;
    QString ReceiptKind;
    QString WrittenDate;
    bool MonthOnly = false;
    QString SupplierRegNo, SupplierName, SupplierCeo, SupplierAddress1, SupplierAddress2, SupplierBusiness1,
        SupplierBusiness2, SupplierItem1, SupplierItem2;
    QString FootText;
    bool SummaryLine = false;
    bool BlankZero = false;
    bool SpecInUnitColumn = false;
    bool LineDates = false;
};

// The supplier block of the settings copied into the inputs.
void SetSupplierBlock(DocPrintInputs &inputs, const DocSettings &settings);

// The foot text handed to the print class: the reissue mark followed by the
// tax invoice's or the statement's foot text, or (statements with
// TRABOT88YN) by the trading party's notes.
QString DocumentFootText(bool taxInvoice, const DocSettings &settings, const QString &reissueMark,
                         const QString &partyNotes);

// Prints the tax invoice (taxInvoice) or the statement with the class the
// layout setting names ("0" pre-printed sheet, "1" plain A4); any other
// layout prints nothing and returns false.
bool PrintDocumentByLayout(bool taxInvoice, const QString &layout, const DocPrintInputs &inputs);

} // namespace gw
