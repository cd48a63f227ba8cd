/*
 * Opens the staff windows. The record form is shown without waiting, so it lives on the heap and
 * deletes itself on close; the other two run inside execDialog on the stack.
 */
#include "app/menu_staff.h"

#include "core/prompts.h"
#include "staff/gwn_main.h"
#include "staff/gwn_main_all.h"
#include "staff/gwn_mon.h"

namespace gw {

void ShowStaffForm()
{
    // Application-modal, freed when it closes.
    auto *form = new TFormGWNmain;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

void ShowStaffRegister()
{
    TFormGWNMainALL list;
    list.StartRecNo = 0;
    prompts().execDialog(&list);
}

void ShowStaffAttendance()
{
    TFormGWNMon form;
    prompts().execDialog(&form);
}

} // namespace gw
