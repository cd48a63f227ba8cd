#include "customers/customer_card_form.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "customers/customer_records.h"
#include "customers/gwimage.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLabel>

namespace gw {

CustomerCardForm::CustomerCardForm(const QString &positionName, QWidget *parent)
    : RecordForm(positionName, parent)
{
}

void CustomerCardForm::showCustomer(const QString &code, const QString &callerNumber)
{
    show();
    raise();
    ShowCustomer(code, callerNumber);
}

void CustomerCardForm::startEntryForCaller(const QString &tel, const QString &date, const QString &company,
                                           const QString &address1, const QString &address2)
{
    show();
    raise();
    StartEntryForCaller(tel, date, company, address1, address2);
}

TxEdit *CustomerCardForm::edit(const char *name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

QCheckBox *CustomerCardForm::check(const char *name) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(QLatin1String(name)));
}

void CustomerCardForm::updateCounter()
{
    auto *label = qobject_cast<QLabel *>(control("StaticTextRec"));
    if (!m_gwm.isOpen()) {
        label->setText(QStringLiteral("0 / 0"));
        return;
    }
    gwdb::Cursor &c = m_gwm.cursor();
    const qint64 pos = c.recno() ? c.position() : 0;
    label->setText(QStringLiteral("%1 / %2").arg(pos).arg(m_gwm.table().refreshRecordCount()));
}

bool CustomerCardForm::codeTaken(const QString &code)
{
    return CustomerCodeTaken(m_scope, code);
}

QString CustomerCardForm::nextCode()
{
    if (!m_scope.isOpen())
        throw UserError(QStringLiteral("고객 자료(GWM.DBF)가 열려 있지 않습니다. 확인 요망"));
    return NextCustomerCode(m_scope);
}

void CustomerCardForm::codeFieldLeft()
{
    if (!isAdding())
        return;
    const QString code = PadLeftWith(edit("xEdit05")->Text().trimmed(), 10, QLatin1Char(' '));
    edit("xEdit05")->SetText(code);
    const quint32 recno = codeTaken(code) ? SeekKey(m_scope, QStringLiteral("GWM05"), code, false) : 0;
    if (!recno)
        return;
    m_gwm.cursor().go(recno);
    setMode(Mode::Browse);
    showRecord();
}

bool CustomerCardForm::needCustomer()
{
    gwdb::Cursor &c = m_gwm.cursor();
    m_currentCode = m_gwm.isOpen() && c.recno() && !c.eof() ? cp949::decode(c.paddedText("GWM05")) : QString();
    if (m_currentCode.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("고객 자료가 존재하지 않습니다. 확인 요망"));
        return false;
    }
    return true;
}

void CustomerCardForm::cashBookClick()
{
    if (!needCustomer())
        return;
    CashBookRequest request;
    request.bookKey = m_currentCode;
    if (!OpenCustomerCashBook(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CustomerCardForm::openConsultations(const QString &caption)
{
    if (!needCustomer())
        return;
    ConsultationHistoryRequest request;
    request.customerCode = m_currentCode;
    request.caption = caption;
    request.notesMemo = m_memo;
    if (!OpenCustomerConsultationHistory(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CustomerCardForm::pictureClick()
{
    if (!needCustomer())
        return;
    TFormGWImage image(this);
    image.ImageKey = QStringLiteral("M") + m_currentCode.trimmed();
    image.ImageTitle = cp949::decode(m_gwm.cursor().paddedText("GWM01"));
    prompts().execDialog(&image);
}

} // namespace gw
