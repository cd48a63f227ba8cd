/*
 * Opens the shared SMS dialog for one person, wrapped as a one-row source on this function's
 * stack. A number too short, or no registered dialog, ends in a message and false.
 */
#include "foundation/single_sms.h"

#include "core/prompts.h"
#include "core/session.h"
#include "foundation/customer_services.h"
#include "foundation/sms_dialog_service.h"

namespace gw {

namespace {

class OneRecipient : public SmsRecipientSource {
public:
    explicit OneRecipient(SmsRecipientRow row) : m_row(std::move(row)) {}
    int matchingCount() const override { return 1; }
    int recordCount() const override { return 1; }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override { visit(m_row); }
    SmsRecipientRow currentRow() const override { return m_row; }

private:
    SmsRecipientRow m_row;
};

} // namespace

bool OpenSingleSms(const SingleSmsRecipient &recipient)
{
    // The trimmed copy serves the check and the message only; the row below carries the number as
    // stored.
    const QString number = recipient.number.trimmed();
    if (number.size() <= 4) {
        ShowInfoMessage(QStringLiteral("핸드폰번호 : ") + number
                        + QStringLiteral("\r\r핸드폰 번호가 정확하지 않습니다. 확인요망"));
        return false;
    }
    // The request keeps a bare pointer to this source, so it must outlive the modal call below.
    OneRecipient source({recipient.name, recipient.number, std::nullopt});
    SmsDialogRequest request;
    request.source = &source;
    request.singleMode = true;
    request.messageText = QStringLiteral("[[성명]]귀하,메세지를 적으세요.");
    request.nameField = recipient.nameField;
    request.phoneField = recipient.phoneField;
    // The pop-up waits while the dialog is open, and is let go however the
    // dialog ends.
    struct Hold {
        // The source's address is the token that pairs hold with release; declared after the
        // source, this guard is destroyed first.
        const void *holder;
        explicit Hold(const void *h) : holder(h) { session().holdCidPopup(holder); }
        ~Hold() { session().releaseCidPopup(holder); }
    } hold(&source);
    if (OpenSmsDialog(request))
        return true;
    ShowInfoMessage(FunctionNotAvailableMessage());
    return false;
}

} // namespace gw
