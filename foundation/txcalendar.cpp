/*
 * Runs the calendar dialog modally and keeps the accepted date as value and text, which
 * PickDateForEdit copies into a blank edit.
 */
#include "foundation/txcalendar.h"

#include "core/date_text.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "foundation/calendar_dialog.h"
#include "foundation/txedit.h"

#include <memory>

TxCalendar::TxCalendar(QObject *parent)
    : QObject(parent)
{
}

bool TxCalendar::Execute()
{
    auto dialog = std::make_unique<TCalendar>();
    if (gw::prompts().execDialog(dialog.get()) != QDialog::Accepted)
        return false;
    // Reached only on acceptance, so a cancelled dialog leaves the earlier pick in place.
    m_date = dialog->SelectedDate().date();
    m_sDate = datetext::DateToText(m_date);
    return true;
}

void PickDateForEdit(TxEdit *sender)
{
    if (!sender || !gw::IsBlankDate(sender->Text()))
        return;
    TxCalendar picker;
    if (picker.Execute())
        sender->SetText(picker.sDate());
}
