// The command row of the delivery edition's customer form: search, list,
// memo, SMS, card print, cash book, consultations, pictures, the points
// buttons and the entry aids (calendars, address lookup).

#include "customers/form_gwmain2.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "customers/customer_entry_aids.h"
#include "customers/customer_recipients.h"
#include "customers/gwm_prt1.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_sms2.h"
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

void TFormGWMain2::searchRecord()
{
    TFormGWMainSeek2 seek(this);
    seek.UseBaseFilter = false;
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
}

void TFormGWMain2::listRecords()
{
    if (!m_gwm.isOpen())
        return;
    TFormGWMainSMS2 list(this);
    list.StartRecNo = m_gwm.cursor().recno();
    prompts().execDialog(&list);
    if (list.ChosenRecNo > 0)
        goRecord(list.ChosenRecNo);
}

void TFormGWMain2::editMemo()
{
    if (!needCustomer())
        return;
    if (EditMemoField(m_gwm, QStringLiteral("GWM88"), m_memo)) {
        m_gwm.cursor().refresh();
        ShowRecord();
    }
}

void TFormGWMain2::smsClick()
{
    // Sending costs money: the right every other SMS command asks.
    if (!checkRight(QStringLiteral("PRT")))
        return;
    const QString mobile = m_gwm.isOpen() && m_gwm.cursor().recno() && !m_gwm.cursor().eof()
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
    session().holdCidPopup(this);
    bool shown = false;
    try {
        shown = OpenSmsDialog(request);
    } catch (...) {
        session().releaseCidPopup(this);
        throw;
    }
    session().releaseCidPopup(this);
    if (!shown)
        notAvailable();
}

void TFormGWMain2::printClick()
{
    if (!needCustomer())
        return;
    TGWMprt1 print;
    print.Table = &m_gwm;
    print.PrintCard(QStringLiteral("신상카드 인쇄"));
    ShowRecord();
    activateWindow();
}

void TFormGWMain2::consultationsClick()
{
    openConsultations(QStringLiteral("고객 전화상담 현황"));
}

void TFormGWMain2::pointsClick(int delta)
{
    // The points of a stored customer being edited: a record being added
    // has none yet, and the cursor's record is another customer.
    if (mode() != Mode::Edit || !m_gwm.isOpen() || m_gwm.cursor().recno() == 0)
        return;
    gwdb::Table &t = m_gwm.table();
    const quint32 recno = m_gwm.cursor().recno();
    qint64 value = 0;
    bool changed = false;
    t.editRecord(recno, [&] {
        const int field = t.fieldIndexOrThrow(u"GWM56");
        value = t.integer(field) + delta;
        if (value < 0)
            return;
        t.setInteger(field, value);
        changed = true;
    });
    if (!changed)
        return;
    m_gwm.cursor().refresh();
    edit("xEdit56")->SetText(QString::number(value));
}

void TFormGWMain2::pickDate(TxEdit *target)
{
    PickDateForEdit(target);
    target->selectAll();
    target->setFocus();
}

void TFormGWMain2::addressLookup()
{
    PostalResult r;
    if (!FindPostCode(false, QString(), edit("xEdit32")->Text().trimmed(), r))
        return;
    m_carried.insert("GWM31", r.zipCode);
    edit("xEdit32")->SetText(r.address1);
}

} // namespace gw
