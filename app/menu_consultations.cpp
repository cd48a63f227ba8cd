/*
 * Opens the consultation windows: the desk is one shared instance brought to the front, the other
 * two are dialogs that live only for the call.
 */
#include "app/menu_consultations.h"

#include "core/prompts.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_main.h"
#include "consultations/gwtrep2.h"

#include <QPlainTextEdit>

namespace gw {

void ShowConsultationDesk()
{
    TFormGWTelMain *form = FormGWTelMain();
    form->show();
    form->raise();
    form->activateWindow();
}

void ShowClosedConsultations()
{
    TFormGWTelALL form;
    // The dialog borrows the desk's memo widget; findChild gives null if no child has that name.
    form.NotesMemo = FormGWTelMain()->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"));
    prompts().execDialog(&form);
}

void ShowConsultationReport()
{
    TFormGWTRep2 dialog;
    prompts().execDialog(&dialog);
}

} // namespace gw
