// The card forms' commands: SMS to the record's mobile, the card print,
// the memo, the picture, the points counter and the entry aids.

#include "foundation/card_form.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "engine/table.h"
#include "foundation/customer_services.h"
#include "foundation/form_memo.h"
#include "foundation/person_records.h"
#include "foundation/pick_list.h"
#include "foundation/picture_service.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"
#include "foundation/txpostcode.h"

#include <QPlainTextEdit>

namespace gw {

// Rereads m_currentCode from the cursor. A closed table, no record, the end of the table and a
// blank GWM05 all end in an empty or blank code, so one test refuses them with the same message.
// The code is kept with its padding, so its users trim it.
bool CardForm::needRecord()
{
    gwdb::Cursor &c = m_card.cursor();
    m_currentCode = m_card.isOpen() && c.recno() && !c.eof() ? cp949::decode(c.paddedText("GWM05")) : QString();
    if (m_currentCode.trimmed().isEmpty()) {
        ShowInfoMessage(m_rules.recordMissing);
        return false;
    }
    return true;
}

void CardForm::smsCommand()
{
    // Sending costs money: the right every SMS command asks.
    if (!checkRight(QStringLiteral("PRT")))
        return;
    gwdb::Cursor &c = m_card.cursor();
    const QString mobile = m_card.isOpen() && c.recno() && !c.eof() ? cp949::decode(c.text("GWM12")).trimmed()
                                                                     : QString();
    // The length is the only test made on the number: "010-" with 4 characters is refused, "010-1"
    // with 5 goes on to the SMS form.
    if (mobile.size() <= 4) {
        ShowInfoMessage(QStringLiteral("핸드폰번호 : ") + mobile + QStringLiteral("\r\r")
                        + QStringLiteral("핸드폰 번호가 정확하지 않습니다. 확인요망"));
        return;
    }
    if (!OpenPersonSms(c, true, m_rules.smsReplyNumber, this))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CardForm::printCommand()
{
    if (!m_rules.printRight.isEmpty() && !checkRight(m_rules.printRight))
        return;
    // The card is printed from the current record: without one there is
    // nothing to print.
    if (!needRecord())
        return;
    printCard();
    ShowRecord();
    activateWindow();
}

void CardForm::memoEditCommand()
{
    if (!needRecord())
        return;
    TFormMemo memo;
    memo.MemoTable = &m_card;
    memo.MemoFieldName = QStringLiteral("GWM88");
    memo.SourceMemo = m_memo;
    memo.MemoWidth = 0;
    memo.KeyFieldName = QStringLiteral("GWM05");
    prompts().execDialog(&memo);
    // The dialog's result is not looked at: the record is read again and shown after a cancel too.
    m_card.cursor().refresh();
    ShowRecord();
}

void CardForm::pictureCommand()
{
    if (!needRecord())
        return;
    // needRecord() has just set m_currentCode from this same record, so the key and the title
    // belong together.
    openPicture(m_rules.picturePrefix + m_currentCode.trimmed(), cp949::decode(m_card.cursor().paddedText("GWM01")));
}

void CardForm::openPicture(const QString &key, const QString &title)
{
    if (!OpenRecordPicture(key, title, this))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

// Adds delta to the stored points, in edit mode and on a real record only.
void CardForm::pointsCommand(int delta)
{
    if (mode() != Mode::Edit || !m_card.isOpen() || m_card.cursor().recno() == 0)
        return;
    gwdb::Table &t = m_card.table();
    const quint32 recno = m_card.cursor().recno();
    qint64 value = 0;
    bool changed = false;
    // Stored at once, outside the save: the edit's note of the record takes
    // it in, so the save does not take it for another workstation's change.
    writeOwnChange(t, recno, [&] {
        const int field = t.fieldIndexOrThrow(u"GWM56");
        // The sum starts from the table's value, not from the text on the form.
        value = t.integer(field) + delta;
        // A result below zero is refused whole: 3 points with a delta of -5 stay 3, and changed
        // stays false, so nothing is redrawn.
        if (value < 0)
            return;
        t.setInteger(field, value);
        changed = true;
    });
    if (!changed)
        return;
    m_card.cursor().refresh();
    // Sets the points edit alone; ShowRecord() is not called in the middle of an edit.
    showPoints(value);
}

void CardForm::showPoints(qint64 value)
{
    edit("xEdit56")->SetText(QString::number(value));
}

void CardForm::pickInto(const QString &key, TxEdit *target)
{
    TxTable table;
    // The target keeps its text unless the pick succeeds.
    if (table.Execute(key))
        target->SetText(table.Value1);
}

void CardForm::pickDate(TxEdit *target)
{
    PickDateForEdit(target);
    // Selecting the whole date lets the next typed character replace it.
    target->selectAll();
    target->setFocus();
}

void CardForm::postLookup(bool home, bool byZip)
{
    const CardRules::AddressFields &fields = home ? m_rules.homeAddress : m_rules.officeAddress;
    TxEdit *zip = edit(fields.zip);
    TxEdit *a1 = edit(fields.address1);
    TxEdit *a2 = edit(fields.address2);
    // A form lacking one of the three edits gets no lookup.
    if (!zip || !a1 || !a2)
        return;
    TxPostCode post;
    const bool found = byZip ? post.FindByZipCode(zip->Text().trimmed(), a1->Text().trimmed())
                             : post.FindByAddress(a1->Text().trimmed());
    if (!found)
        return;
    // A hit overwrites all three edits, the second address line included; a miss leaves them as
    // typed.
    zip->SetText(post.ZipCode);
    a1->SetText(post.Address1);
    a2->SetText(post.Address2);
}

} // namespace gw
