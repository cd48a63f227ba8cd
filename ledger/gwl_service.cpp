/*
 * Runs the receipts or cash book window for a customer named in a request, and writes the receipts
 * window's results back into that request; the general cash book opens without one.
 */
#include "ledger/gwl_service.h"

#include "ledger/gwlst2_main.h"
#include "ledger/gwlst_main.h"
#include "foundation/customer_services.h"

namespace gw {

namespace {

class LedgerService : public CustomerLedgerService {
public:
    void openReceivables(ReceivablesRequest &request) override
    {
        TFormGWLSTMain form;
        form.LedgerKey = request.ledgerKey;
        if (form.start())
            form.exec();
        // The key the window ended with: a customer's code another
        // workstation changed meanwhile, followed.
        request.ledgerKey = form.LedgerKey;
        request.balanceChanged = form.BalanceChanged;
        request.closingBalance = form.ClosingBalance;
    }
    void openCashBook(CashBookRequest &request) override
    {
        TFormGWLST2Main form;
        form.BookKey = request.bookKey;
        if (form.start())
            form.exec();
    }
};

} // namespace

void RegisterLedgerService()
{
    // Static, so the address handed over stays valid after this call returns.
    static LedgerService service;
    RegisterCustomerLedgerService(&service);
}

void ShowGeneralCashBook()
{
    // No BookKey is set here: start() turns an empty one into kGeneralBookKey.
    TFormGWLST2Main form;
    if (form.start())
        form.exec();
}

} // namespace gw
