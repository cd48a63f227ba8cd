/*
 * Runs each call report as a modal dialog built on the stack, fresh for every call.
 */
#include "app/menu_callers.h"

#include "callerid/cid_rep1.h"
#include "callerid/cid_rep2.h"
#include "core/prompts.h"

namespace gw {

void ShowCallerCountReport()
{
    TFormCIDRep1 dialog;
    prompts().execDialog(&dialog);
}

void ShowKeyphoneReport()
{
    TFormCIDRep2 dialog;
    prompts().execDialog(&dialog);
}

} // namespace gw
