#include "txcalendar.h"

#include "calendar_dialog.h"
#include "date_text.h"
#include "prompts.h"
#include "text_routines.h"
#include "txedit.h"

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
