#include "app/menu_ledger.h"

#include "accounts/gwl_service.h"

namespace gw {

void ShowLedgerCashBook()
{
    ShowGeneralCashBook();
}

} // namespace gw
