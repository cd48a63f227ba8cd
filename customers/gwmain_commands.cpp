// The command row of the customer record form: notes, other notes, SMS,
// card print, ledgers, consultations, picture, settings, the counters, and
// the entry aids (pickers, dates, postal lookup).

#include "customers/form_gwmain.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "customers/customer_entry_aids.h"
#include "customers/customer_recipients.h"
#include "customers/gwm_prt1.h"
#include "customers/gwmain_etc.h"
#include "customers/gwmain_seek.h"
#include "customers/gwmain_set.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"

#include <QPlainTextEdit>

namespace gw {

namespace {

void notAvailable()
{
    ShowInfoMessage(FunctionNotAvailableMessage());
}

} // namespace

void TFormGWMain::searchRecord()
{
    TFormGWMainSeek seek(this);
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
}

void TFormGWMain::listRecords()
{
    if (!m_gwm.isOpen())
        return;
    quint32 chosen = 0;
    if (!OpenCustomerList(m_gwm.cursor().recno(), chosen)) {
        notAvailable();
        return;
    }
    if (chosen > 0)
        goRecord(chosen);
}

void TFormGWMain::editMemo()
{
    memoCommandClick();
}

void TFormGWMain::memoCommandClick()
{
    if (!needCustomer())
        return;
    if (m_useSubForm) {
        gwdb::Cursor &scope = m_scope.cursor();
        scope.setOrder(QByteArray("GWM05"));
        if (!(scope.seek(cp949::encode(m_currentCode)) && scope.found())) {
            ShowInfoMessage(QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망"));
            return;
        }
        TFormGWMainSubForm form(this);
        form.CustomerTable = &m_scope;
        form.CustomerCode = m_currentCode;
        if (prompts().execDialog(&form) == QDialog::Accepted) {
            m_gwm.cursor().refresh();
            ShowRecord();
        }
        return;
    }
    if (EditMemoField(m_gwm, QStringLiteral("GWM88"), m_memo)) {
        m_gwm.cursor().refresh();
        ShowRecord();
    }
}

void TFormGWMain::smsClick()
{
    if (!checkRight(QStringLiteral("PRT")))
        return;
    const QString mobile = m_gwm.isOpen() && m_gwm.cursor().recno()
                               ? cp949::decode(m_gwm.cursor().text("GWM12")).trimmed()
                               : QString();
    if (mobile.size() <= 4) {
        ShowInfoMessage(QStringLiteral("핸드폰번호 : ") + mobile + QStringLiteral("\r\r")
                        + QStringLiteral("핸드폰 번호가 정확하지 않습니다. 확인요망"));
        return;
    }
    CustomerRecipients source(m_gwm.cursor(), true);
    SmsDialogRequest request;
    request.source = &source;
    request.singleMode = true;
    request.messageText = QStringLiteral("[[성명]]귀하,메세지를 적으세요.");
    request.nameField = QStringLiteral("GWM01");
    request.phoneField = QStringLiteral("GWM12");
    if (!OpenSmsDialog(request))
        notAvailable();
}

void TFormGWMain::printClick()
{
    // The card is printed from the current record: without one there is
    // nothing to print.
    if (!needCustomer())
        return;
    TGWMprt1 print;
    print.Table = &m_gwm;
    print.PrintCard(QStringLiteral("신상카드 인쇄"));
    ShowRecord();
    activateWindow();
}

void TFormGWMain::receivablesClick()
{
    if (!needCustomer())
        return;
    const quint32 recno = m_gwm.cursor().recno();
    ReceivablesRequest request;
    request.ledgerKey = m_currentCode + QStringLiteral("M");
    if (!OpenCustomerReceivables(request)) {
        notAvailable();
        return;
    }
    if (!request.balanceChanged)
        return;
    // Only the balance is written, posted under the customer's record lock
    // before the lock goes. A refused lock ends the command with the
    // engine's message: the ledger keeps its entries, GWM58 its old value.
    gwdb::Table &t = m_gwm.table();
    t.editRecord(recno, [&] { t.setInteger(t.fieldIndexOrThrow(u"GWM58"), request.closingBalance); });
    m_gwm.cursor().refresh();
    edit("xEdit58")->SetText(QString::number(request.closingBalance));
}

void TFormGWMain::consultationsClick()
{
    openConsultations(QStringLiteral("고객 전화상담 현황 - 마감(보관)자료"));
}

void TFormGWMain::settingsClick()
{
    TFormGWMainSet set(this);
    if (prompts().execDialog(&set) == QDialog::Accepted)
        LoadScreenSettings(true);
}

void TFormGWMain::counterClick(int delta)
{
    // The counters change a stored customer only: a record being added has
    // none yet.
    if (!isEditing() || isAdding() || !m_gwm.isOpen() || m_gwm.cursor().recno() == 0)
        return;
    gwdb::Table &t = m_gwm.table();
    const quint32 recno = m_gwm.cursor().recno();
    t.lockRecord(recno);
    const int field = t.fieldIndexOrThrow(u"GWM56");
    const qint64 value = t.integer(field) + delta;
    if (value < 0) {
        t.unlock(recno);
        return;
    }
    t.setInteger(field, value);
    t.unlock(recno);
    m_gwm.cursor().refresh();
    showCounter(QStringLiteral("xEdit56"), value);
}

void TFormGWMain::pickInto(const QString &key, TxEdit *target)
{
    QString picked;
    if (PickCode(key, picked))
        target->SetText(picked);
}

void TFormGWMain::pickDate(TxEdit *target)
{
    PickDateForEdit(target);
    target->selectAll();
    target->setFocus();
}

void TFormGWMain::postLookup(bool home, bool byZip)
{
    TxEdit *zip = edit(home ? "xEdit31" : "xEdit21");
    TxEdit *a1 = edit(home ? "xEdit32" : "xEdit22");
    TxEdit *a2 = edit(home ? "xEdit33" : "xEdit23");
    PostalResult r;
    if (!FindPostCode(byZip, zip->Text().trimmed(), a1->Text().trimmed(), r))
        return;
    zip->SetText(r.zipCode);
    a1->SetText(r.address1);
    a2->SetText(r.address2);
}

} // namespace gw
