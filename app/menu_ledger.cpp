/*
 * Opens the general cash book directly, while the period report runs as a dialog only after the
 * PRT right is confirmed.
 */
#include "app/menu_ledger.h"

#include "ledger/gwl_service.h"
#include "ledger/gwlrep8.h"
#include "core/prompts.h"
#include "core/user_rights.h"

namespace gw {

void ShowLedgerCashBook()
{
    ShowGeneralCashBook();
}

void ShowLedgerPeriodReport()
{
    if (!CheckUserRight(QStringLiteral("PRT"), true))
        return;
    TFormGWLRep8 dialog;
    prompts().execDialog(&dialog);
}

} // namespace gw
