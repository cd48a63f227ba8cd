/*
 * Prepares the texts a document print needs and picks one of four print classes by document kind
 * and layout. The inputs must be complete before the dispatch, because the chosen class takes them
 * at construction and prints at once.
 */
#include "documents/doc_print.h"

#include "documents/gwd_prt02.h"

namespace gw {

void SetSupplierBlock(DocPrintInputs &in, const DocSettings &s)
{
    in.SupplierRegNo = s.regNo;
    in.SupplierName = s.corpName;
    in.SupplierCeo = s.ceoName;
    in.SupplierAddress1 = s.address1;
    in.SupplierAddress2 = s.address2;
    in.SupplierBusiness1 = s.business1;
    in.SupplierBusiness2 = s.business2;
    in.SupplierItem1 = s.item1;
    in.SupplierItem2 = s.item2;
}

QString DocumentFootText(bool taxInvoice, const DocSettings &s, const QString &reissueMark, const QString &partyNotes)
{
    // A tax invoice ignores the party notes; on a statement they replace the foot text even when
    // statementFootOn is set.
    if (taxInvoice)
        return reissueMark + s.taxFootText();
    return reissueMark + (s.partyNotesFoot ? partyNotes : s.statementFootText());
}

bool PrintDocumentByLayout(bool taxInvoice, const QString &layout, const DocPrintInputs &inputs)
{
    const bool preprinted = layout == QLatin1String("0");
    if (!preprinted && layout != QLatin1String("1"))
        return false;
    const QString title = taxInvoice ? QStringLiteral("세금계산서 인쇄") : QStringLiteral("거래명세표 인쇄");
    if (taxInvoice && preprinted) {
        TGWDPrt02 prt(inputs);
        prt.Print(title);
    } else if (taxInvoice) {
        TGWDPrt04 prt(inputs);
        prt.Print(title);
    } else if (preprinted) {
        TGWDPrt03 prt(inputs);
        prt.Print(title);
    } else {
        TGWDPrt05 prt(inputs);
        prt.Print(title);
    }
    // True means a class was chosen, not that a sheet came out: Print returns nothing and stops
    // early when its template fails to load.
    return true;
}

} // namespace gw
