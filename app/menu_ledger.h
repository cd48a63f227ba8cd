#pragma once
// The cash-ledger commands of the main menu and toolbar.

namespace gw {

// "&1. 현금출납 관리(매입/매출)" and the toolbar's "현금출납": the general
// cash book.
void ShowLedgerCashBook();

// "&2. 기간별 고객 입출금 현황" (right "PRT"): the customer books' period print.
void ShowLedgerPeriodReport();

} // namespace gw
