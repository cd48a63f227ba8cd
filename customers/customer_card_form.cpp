/*
 * Adapts the general CardForm to customer records: it supplies the customer rules, finds or starts
 * a record for a caller, warns of duplicates, deletes, and opens the related windows. The bringUp
 * functions raise the form and then hand over to ShowCustomer or StartEntryForCaller. An entry
 * started from a call keeps the number and date in m_callTel and m_callDate until afterWrite uses
 * them to mark the call log. The cash book and consultation windows work on the customer in
 * m_currentCode.
 */
#include "customers/customer_card_form.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "customers/customer_records.h"
#include "customers/gwimage.h"
#include "customers/gwm_prt1.h"
#include "customers/gwmain_seek_conditions.h"
#include "data/customer_keys.h"
#include "engine/cursor.h"
#include "foundation/txedit.h"

#include <QPlainTextEdit>

namespace gw {

namespace {

// Takes the edition's rules by value and overwrites only the customer-specific ones, so whatever
// else the edition set passes through to CardForm.
CardRules customerRules(CardRules rules)
{
    rules.tableCode = QStringLiteral("GWM");
    rules.tableMissing = QStringLiteral("고객 자료(GWM.DBF)가 열려 있지 않습니다. 확인 요망");
    rules.recordMissing = QStringLiteral("고객 자료가 존재하지 않습니다. 확인 요망");
    rules.keyQuestion = QStringLiteral("입력한 관리번호가 이미 존재합니다.\r새로운 고객번호를 자동으로 부여한 후\r저장하겠습니까 ?");
    rules.picturePrefix = QStringLiteral("M");
    // Each pair names an entry field and the button that belongs to it. The names are plain
    // strings, so renaming a control means changing it here too.
    rules.pickOnEnter = {{QStringLiteral("xEdit04"), QStringLiteral("Button04")},
                         {QStringLiteral("xEdit09"), QStringLiteral("Button09")},
                         {QStringLiteral("xEdit26"), QStringLiteral("Button26")},
                         {QStringLiteral("xEdit18MailSite"), QStringLiteral("Button18")}};
    return rules;
}

} // namespace

CustomerCardForm::CustomerCardForm(const QString &positionName, CardRules editionRules, QWidget *parent)
    : CardForm(positionName, customerRules(std::move(editionRules)), parent)
{
}

void CustomerCardForm::bringUpCustomer(const QString &code, const QString &callerNumber)
{
    show();
    raise();
    activateWindow();   // brought forward when open already: the keys come with it
    ShowCustomer(code, callerNumber);
}

void CustomerCardForm::bringUpEntryForCaller(const QString &tel, const QString &date, const QString &company,
                                           const QString &address1, const QString &address2)
{
    show();
    raise();
    activateWindow();
    StartEntryForCaller(tel, date, company, address1, address2);
}

void CustomerCardForm::ShowCustomer(const QString &code, const QString & /*callerNumber*/)
{
    RunAction([&] {
        openTables();
        m_fromCall = false;
        m_callTel.clear();
        m_callDate.clear();
        if (!isBrowsing()) {
            saveCommand();
            // A declined save keeps the entry as it is: showing the sought
            // customer now would overwrite what was typed.
            if (!isBrowsing())
                return;
        }
        // The cursor has to be on the record first; ShowRecord is given no code of its own.
        GoToCustomerCode(m_gwm.cursor(), code);
        ShowRecord();
    });
}

void CustomerCardForm::StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                                           const QString &address1, const QString &address2)
{
    RunAction([&] {
        openTables();
        // The caller-ID windows start an entry as the add command does.
        if (!checkRight(addRight()))
            return;
        // Remembered only after the right was granted, so a refused entry changes nothing about an
        // earlier call.
        m_fromCall = true;
        m_callTel = tel;
        m_callDate = date;
        setMode(Mode::Add);
        ClearForNewRecord();
        // Without a number the entry stays blank: company and addresses are not filled in either.
        if (tel.trimmed().isEmpty())
            return;
        fillFromCall(tel, company, address1, address2);
    });
}

void CustomerCardForm::afterWrite(const QString &key)
{
    // The call's row is marked with the key of the record just written. Clearing the three fields
    // afterwards keeps the next save from marking that call again.
    if (m_fromCall)
        MarkCustomerCallRow(m_cidlog, m_callTel, m_callDate, key);
    m_fromCall = false;
    m_callTel.clear();
    m_callDate.clear();
}

void CustomerCardForm::checkNamesake()
{
    const QString name = edit("xEdit01")->Text().trimmed();
    if (name.isEmpty())
        return;
    QString message;
    // The callback assigns the message rather than appending to it, so it describes a single
    // record. That suits a count of 1; for more, the message is dropped and the list is opened
    // instead.
    const qint64 count = countMatching(NamesakeCondition(name), [&](const gwdb::Cursor &c) {
        message = foundOpening(QStringLiteral("동명 이인이 있습니다. 확인요망"), c) + QStringLiteral("고객주소 : ")
                  + foundAddress(c) + QStringLiteral("\r휴 대 폰  : ") + cp949::decode(c.paddedText("GWM12"))
                  + QStringLiteral("\r고객전화 : ") + foundText(c, foundPhoneField(c));
    });
    if (count == 1 && !message.isEmpty())
        ShowInfoMessage(message);
    else if (count > 1)
        listNamesakes(name);
}

void CustomerCardForm::checkPhone(TxEdit *phone)
{
    const QString digits = KeepDigits(phone->Text());
    // Six digits or fewer are too few for a search. "02-1234" has six and is skipped, "555-1234"
    // has seven and is looked up; dashes and blanks do not count.
    if (digits.size() <= 6)
        return;
    // Stays empty when no record matches, which is how the test below knows that there is nothing
    // to report.
    QString message;
    findFirst(DuplicatePhoneCondition(digits), [&](const gwdb::Cursor &c) { message = duplicatePhoneMessage(c); });
    if (!message.isEmpty())
        ShowInfoMessage(message);
}

bool CustomerCardForm::deleteRecord()
{
    gwdb::Cursor &c = m_gwm.cursor();
    // Nothing can be deleted from a closed table, without a current record or past the end.
    if (!m_gwm.isOpen() || c.recno() == 0 || c.eof())
        return false;
    // Set before the question, so m_currentCode names this customer even when the answer is no.
    m_currentCode = cp949::decode(c.paddedText("GWM05"));
    if (!AskYesNo(CustomerDeleteQuestion(c)))
        return false;
    DeleteCustomer(m_gwm, c.recno(), m_event);
    // Moves on to the following record, or to the last one when the deleted record had none after
    // it, so the form has a neighbour to show.
    if (!c.next())
        c.last();
    return true;
}

void CustomerCardForm::printCard()
{
    TGWMprt1 print;
    print.Table = &m_gwm;
    print.PrintCard(QStringLiteral("신상카드 인쇄"));
}

void CustomerCardForm::openPicture(const QString &key, const QString &title)
{
    TFormGWImage image(this);
    // Key and title must be set before execDialog, which runs the dialog while this local object
    // is alive.
    image.ImageKey = key;
    image.ImageTitle = title;
    prompts().execDialog(&image);
}

void CustomerCardForm::cashBookClick()
{
    if (!needRecord())
        return;
    CashBookRequest request;
    request.bookKey = m_currentCode;
    // A false result means that the cash book could not be opened, and the user is told that the
    // function is not available.
    if (!OpenCustomerCashBook(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CustomerCardForm::openConsultations(const QString &caption)
{
    if (!needRecord())
        return;
    // The request carries the customer's code, the caller's caption and the form's own m_memo, so
    // all three must be valid when the window opens.
    ConsultationHistoryRequest request;
    request.customerCode = m_currentCode;
    request.caption = caption;
    request.notesMemo = m_memo;
    if (!OpenCustomerConsultationHistory(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

} // namespace gw
