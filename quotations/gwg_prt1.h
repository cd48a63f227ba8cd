#pragma once
// TGWGPrt1: one quotation from the template sys/GWGPRT#1.txt (quotation) or
// sys/GWGPRT#2.txt (delivery note) through the list-report driver: a head
// with the supplier, the terms and the quotation header on every page, two
// lines per marked item, and a foot with the totals. The print values come
// from the data folder's LOG/QNUSER.INI (QuotePrintValues).

#include "printing/print_template.h"

#include <QList>
#include <QString>

namespace printing {
class TxDBReport;
}

namespace gw {

class DataTable;

struct QuotePrintValues {
    QString supplierName;      // SET USERNAME
    QString supplierAddress1;  // SET USERADDR1
    QString supplierAddress2;  // SET USERADDR2
    QString supplierTel;       // SET USERTELE
    QString supplierFax;       // SET USERFAX
    QString supplierContact;   // SET USERFNAME
    QString vat;               // GWG USERGWGVAT (not printed)
    QString delivery;          // GWG USERGWG90
    QString payTerms;          // GWG USERGWG91
    QString validity;          // GWG USERGWG92
    int printForm = 0;         // GWG PRTFORM
};

QuotePrintValues ReadQuotePrintValues();

// GWG10 with VAT: x 11 / 10 in integers, a half won rounded up.
qint64 AmountWithVat(qint64 amount);

class TGWGPrt1 {
public:
    DataTable *LineTable = nullptr;    // the marked lines, filtered, at the first
    DataTable *QuoteTable = nullptr;   // at the quotation
    QuotePrintValues Values;
    bool FreeTarget = false;
    qint64 TotalQuantity = 0;
    qint64 TotalAmount = 0;

    void Execute(const QString &title);

    printing::TemplateFields headFields() const;

private:
    void head();
    void body();
    void foot();

    QList<QByteArray> m_lines;
    printing::TxDBReport *m_report = nullptr;
};

// The quotation templates written under a new data folder's sys.
QByteArray DefaultQuoteTemplate(int form);
void RegisterQuoteTemplates();

} // namespace gw
