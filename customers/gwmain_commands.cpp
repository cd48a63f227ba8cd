// The commands of the customer record form of its own: search, list, the
// notes or other notes, receivables and settings (the card-form base has
// SMS, card print, picture, points and the entry aids).

#include "customers/form_gwmain.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "customers/gwmain_etc.h"
#include "customers/gwmain_seek.h"
#include "customers/gwmain_set.h"
#include "data/customer_code_write.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_accounts.h"
#include "engine/cursor.h"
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
    if (!m_useSubForm) {
        memoEditCommand();
        return;
    }
    if (!needRecord())
        return;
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
}

void TFormGWMain::receivablesClick()
{
    if (!needRecord())
        return;
    // The customer as the ledger opens: whatever becomes of it meanwhile
    // is found under its lock when the balance is written back.
    const GuardedEdit customer = NoteCustomerCode(m_gwm, m_currentCode);
    ReceivablesRequest request;
    request.ledgerKey = m_currentCode + QStringLiteral("M");
    if (!OpenCustomerReceivables(request)) {
        notAvailable();
        return;
    }
    if (!request.balanceChanged)
        return;
    // Only the balance is written, under the customer's record lock, from
    // the ledger of the code the customer holds at that moment (another
    // workstation may have changed it meanwhile). It is the receivable
    // after the ledger's last entry as stored then, not the window's own
    // last recompute: another workstation may have saved in the same
    // ledger since, and whichever writes last then writes the ledger's
    // final balance. A customer deleted meanwhile gets nothing. A refused
    // lock ends the command with the engine's message: the ledger keeps
    // its entries, GWM58 its old value.
    DataTable ledger;
    OpenReceivableTable(ledger);
    gwdb::Cursor &entries = ledger.cursor();
    qint64 balance = 0;
    gwdb::Table &t = m_gwm.table();
    CustomerCodeWrite written = WriteUnderCustomerCode(m_gwm, customer, m_currentCode, [&](const QString &code) {
        const QByteArray key = cp949::encode(code + QStringLiteral("M"));
        entries.setOrder(QByteArrayLiteral("GWLST01"));
        entries.setScope(key, key);
        balance = entries.last() ? entries.integer("GWLST08") : 0;
        t.setInteger(t.fieldIndexOrThrow(u"GWM58"), balance);
    });
    m_gwm.cursor().refresh();
    if (written.found == CustomerAtWrite::Gone) {
        ShowInfoMessage(guardtext::CustomerGoneNotSaved());
        return;
    }
    edit("xEdit58")->SetText(QString::number(balance));
    // The ledger window has told of a code it followed; a change after its
    // last write is told here.
    written.notedCode = request.ledgerKey.chopped(1);
    if (written.found == CustomerAtWrite::Rekeyed && written.code != written.notedCode)
        ShowInfoMessage(CustomerCodeNotice(written));
}

void TFormGWMain::settingsClick()
{
    TFormGWMainSet set(this);
    if (prompts().execDialog(&set) == QDialog::Accepted)
        LoadScreenSettings(true);
}

} // namespace gw
