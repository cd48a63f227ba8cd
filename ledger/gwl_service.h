#pragma once
// The ledger side of CustomerLedgerService: the customer forms and lists
// open a customer's receipts (TFormGWLSTMain) and cash book
// (TFormGWLST2Main) through OpenCustomerReceivables / OpenCustomerCashBook.

namespace gw {

// Registers the service (called once at start-up).
void RegisterLedgerService();

// The general cash book of the main menu and toolbar.
void ShowGeneralCashBook();

} // namespace gw
