/*
 * Runs the quotation list as a dialog created for each call.
 */
#include "app/menu_quotations.h"

#include "quotations/gwg_main.h"
#include "core/prompts.h"

namespace gw {

void ShowQuotations()
{
    TFormGWGMain list;
    prompts().execDialog(&list);
}

} // namespace gw
