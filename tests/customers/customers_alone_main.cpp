// Links the whole customer library without the ledger, consultation and
// waybill modules; with none of them registered, the customer form's
// entry points answer that nothing opened.
#include "customers/form_gwmain.h"
#include "customers/gwmain_all.h"
#include "foundation/customer_services.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    gw::ReceivablesRequest receivables{QStringLiteral("         1M")};
    gw::CashBookRequest book{QStringLiteral("         1")};
    gw::ConsultationHistoryRequest history{QStringLiteral("         1"), QString()};
    gw::WaybillRequest waybills;
    const bool opened = gw::OpenCustomerReceivables(receivables) || gw::OpenCustomerCashBook(book)
                        || gw::OpenCustomerConsultationHistory(history) || gw::OpenCustomerWaybills(waybills);
    gw::RegisterCustomerLists();
    std::printf("%s\n", opened ? "a module answered" : "customers alone");
    return opened ? 1 : 0;
}
