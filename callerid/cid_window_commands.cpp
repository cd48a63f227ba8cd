// The caller-ID window's commands for the caller of the current row: each
// stamps the row with its action word and the operator's name and hands the
// caller's code and number to the form that continues the work.
#include "callerid/cid_history.h"
#include "callerid/cid_seek.h"
#include "callerid/cid_window.h"
#include "callerid/cid_window_forms.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/user_rights.h"
#include "engine/engine_error.h"
#include "foundation/consultation_entry_service.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/customer_services.h"
#include "foundation/listing_service.h"
#include "foundation/reservation_entry_service.h"
#include "foundation/sms_dialog_service.h"

#include <QLineEdit>
#include <QTableView>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

void notAvailable() { ShowInfoMessage(FunctionNotAvailableMessage()); }

} // namespace

TFormGWCIDLOG::Caller TFormGWCIDLOG::currentCaller()
{
    Caller c;
    gwdb::Cursor *row = nullptr;
    if (!readCurrent(row) || row->text("DATE").trimmed().isEmpty())
        return c;
    c.present = true;
    c.recno = row->recno();
    c.code = cp949::decode(row->paddedText("CODE"));
    c.tel = cp949::decode(row->paddedText("TEL"));
    c.date = cp949::decode(row->paddedText("DATE"));
    c.stat = row->text("STAT").trimmed();
    if (m_property) {
        c.code2 = cp949::decode(row->paddedText("CODE2"));
        c.name = cp949::decode(row->memo("NAME")).trimmed();
    }
    return c;
}

bool TFormGWCIDLOG::reconfirm(const Caller &caller, const QString &question)
{
    // Every action word sorts above the check mark of a matched call in the
    // Korean code page; a blank or matched row was not handled yet.
    if (!caller.present || caller.stat <= cp949::encode(u("√")))
        return true;
    return AskYesNo(question);
}

bool TFormGWCIDLOG::stampRow(quint32 recno, const char *word,
                             const QList<std::pair<const char *, QString>> &fields,
                             const QByteArray *summary)
{
    if (!m_log.isOpen() || recno == 0)
        return false;
    gwdb::Table &t = m_log.table();
    const QByteArray operatorName = cp949::fitBytes(cp949::encode(m_operator->text().trimmed()), 10);
    try {
        // One write under the row's lock: a failure leaves the row as it was.
        t.editRecord(recno, [&] {
            if (summary)
                t.setMemo(t.fieldIndexOrThrow(QStringLiteral("MEMO")), *summary);
            t.setText(t.fieldIndexOrThrow(QStringLiteral("STAT")), cp949::encode(u(word)));
            t.setText(t.fieldIndexOrThrow(QStringLiteral("OPNAME")), operatorName);
            for (const auto &[field, value] : fields)
                t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
        });
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
        return false;
    }
    reloadKeepingRow();
    return true;
}

void TFormGWCIDLOG::reloadKeepingRow()
{
    if (!m_model)
        return;
    const int at = currentRow();
    m_grid->setUpdatesEnabled(false);
    m_model->reload();
    if (at >= 0 && at < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(at, 0));
    m_grid->setUpdatesEnabled(true);
    displayRow();
}

void TFormGWCIDLOG::openCustomer()
{
    const Caller c = currentCaller();
    if (!c.present)
        return;
    if (!CustomerFormAvailable()) {
        notAvailable();
        return;
    }
    stampRow(c.recno, "자료조회");
    m_formsReturn->run([&] { ShowCustomerByCode(c.code, c.tel); });
}

void TFormGWCIDLOG::newCustomer()
{
    const Caller c = currentCaller();
    if (!reconfirm(c, u("접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?")))
        return;
    if (!CustomerFormAvailable()) {
        notAvailable();
        return;
    }
    // The right first: a refused entry leaves the call row as it was.
    if (!CheckUserRight(QStringLiteral("ADD"), true))
        return;
    QString name, address, category;
    if (c.present) {
        FindDirectoryCache(*m_cache, c.tel.trimmed(), true, name, address, category);
        stampRow(c.recno, "신규입력");
    }
    m_formsReturn->run([&] { StartCustomerEntryForCaller(c.tel, c.date, name, address, category); });
}

void TFormGWCIDLOG::addNumberToCustomer()
{
    const Caller c = currentCaller();
    if (!c.present)
        return;
    std::unique_ptr<TFormGWMainSeekCID> dialog;
    if (session().edition == 2)
        dialog = std::make_unique<TFormGWMainSeekCID2>(this);
    else
        dialog = std::make_unique<TFormGWMainSeekCID>(this);
    dialog->CallerNumber = c.tel;
    dialog->RestoreFilter = false;
    dialog->FilterText.clear();
    if (prompts().execDialog(dialog.get()) == QDialog::Accepted) {
        const QByteArray summary = dialog->CustomerSummary;
        stampRow(c.recno, "번호추가", {{"DBNAME", QStringLiteral("GWM")}, {"CODE", dialog->CustomerCode}},
                 &summary);
    }
    m_grid->setFocus();
}

void TFormGWCIDLOG::sendSms()
{
    const Caller c = currentCaller();
    if (!c.present)
        return;
    SmsDialogRequest request;
    request.singleMode = true;
    request.messageText = u("보내실 메세지를 적으세요.");
    request.directName = c.tel;
    request.directNumber = c.tel;
    // The reception must not move this window's row while the dialog is open.
    session().holdCidPopup(this);
    const bool shown = OpenSmsDialog(request);
    session().releaseCidPopup(this);
    if (!shown)
        notAvailable();
    m_grid->setFocus();
}

void TFormGWCIDLOG::openHistory()
{
    const Caller c = currentCaller();
    if (!c.present)
        return;
    TFormCIDLOGHistory history(this);
    history.CustomerCode = c.code;
    history.CallerNumber = c.tel;
    prompts().execDialog(&history);
    m_grid->setFocus();
}

void TFormGWCIDLOG::consultOrNewListing()
{
    if (m_property) {
        listingCommand(true);
        return;
    }
    const Caller c = currentCaller();
    if (!reconfirm(c, u("접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?")))
        return;
    if (!ConsultationEntryAvailable()) {
        notAvailable();
        return;
    }
    // Stamped only once the desk took the call (it may keep an entry in
    // progress, or refuse for want of the right).
    bool started = false;
    m_formsReturn->run([&] { started = StartConsultationEntryForCaller(c.code, c.tel.trimmed()); });
    if (started && c.present)
        stampRow(c.recno, "전화접수");
}

void TFormGWCIDLOG::reserveOrEditListing()
{
    if (m_property) {
        listingCommand(false);
        return;
    }
    const Caller c = currentCaller();
    if (!reconfirm(c, u("접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?")))
        return;
    bool started = false;
    bool available = false;
    m_formsReturn->run([&] { available = StartReservationEntryForCaller(c.code, c.tel.trimmed(), started); });
    if (!available) {
        notAvailable();
        return;
    }
    if (started && c.present)
        stampRow(c.recno, "예약접수");
}

void TFormGWCIDLOG::listingCommand(bool newListing)
{
    const Caller c = currentCaller();
    if (!newListing && !c.present)
        return;
    if (!reconfirm(c, u("처리한 자료입니다. 확인요망\r\r다시 처리 하시겠습니까?")))
        return;
    if (!ListingFormAvailable()) {
        notAvailable();
        return;
    }
    const bool hasClient = newListing && !c.code.trimmed().isEmpty();
    // Stamped only once the listing form took the call (it refuses while
    // an entry is in progress, or for want of the right to add).
    bool opened = false;
    m_formsReturn->run(
        [&] { opened = OpenListingForCaller(c.code2, c.tel.trimmed(), hasClient ? c.name : QString(), hasClient); });
    if (opened && c.present)
        stampRow(c.recno, newListing ? "매물입력" : "매물수정");
}

} // namespace gw
