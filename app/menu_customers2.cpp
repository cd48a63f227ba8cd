/*
 * Brings the shared customer record window to the front, or runs the customer list as a dialog
 * made afresh each time.
 */
#include "app/menu_customers2.h"

#include "core/prompts.h"
#include "customers/form_gwmain2.h"
#include "customers/gwmain_sms2.h"

namespace gw {

void ShowCustomerRecord2()
{
    TFormGWMain2 *form = FormGWMain2();
    form->show();
    form->raise();
    form->activateWindow();
}

void ShowCustomerSmsList2()
{
    TFormGWMainSMS2 list;
    list.StartRecNo = 0;
    prompts().execDialog(&list);
}

} // namespace gw
