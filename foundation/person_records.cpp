/*
 * Serves the person lists and cards with what they share: a delete question, the SMS dialog over a
 * cursor's records, search conditions, the DM target's text and the card's focus rules. For the
 * SMS dialog a cursor is wrapped as a recipient source, and the caller-ID pop-up is held for as
 * long as the dialog call lasts.
 */
#include "foundation/person_records.h"

#include "core/cp949.h"
#include "core/session.h"
#include "data/text_conditions.h"
#include "engine/cursor.h"
#include "engine/table.h"
#include "foundation/card_form.h"
#include "foundation/sms_dialog_service.h"

namespace gw {

namespace {

// The records of a person cursor as recipients: all of them in the cursor's
// filter and order, or the current one alone.
class PersonRecipients : public SmsRecipientSource {
public:
    // The cursor is kept by reference and has to outlive this object.
    PersonRecipients(gwdb::Cursor &cursor, bool single) : m_cursor(cursor), m_single(single) {}
    int matchingCount() const override { return m_single ? 1 : int(m_cursor.count()); }
    int recordCount() const override { return int(m_cursor.table().recordCount()); }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override
    {
        // Single mode takes the record the cursor stands on and does not move it.
        if (m_single) {
            visit(currentRow());
            return;
        }
        // The walk moves the caller's cursor, so its record number is kept and gone back to
        // afterwards. Zero means it stood on no record, and there is nothing to return to.
        const quint32 at = m_cursor.recno();
        for (bool ok = m_cursor.first(); ok; ok = m_cursor.next())
            visit(currentRow());
        if (at)
            m_cursor.go(at);
    }
    SmsRecipientRow currentRow() const override
    {
        // The values are given by position, so their order, name, mobile, birth date, has to
        // follow the members of SmsRecipientRow.
        return {cp949::decode(m_cursor.paddedText("GWM01")), cp949::decode(m_cursor.paddedText("GWM12")),
                cp949::decode(m_cursor.paddedText("GWM08"))};
    }

private:
    gwdb::Cursor &m_cursor;
    bool m_single;
};

// Holds the caller-ID pop-up for as long as it lives.
class PopupHold {
public:
    // Hold and release name the same holder, and copying is ruled out so that one hold is released
    // once.
    explicit PopupHold(const void *holder) : m_holder(holder) { session().holdCidPopup(m_holder); }
    ~PopupHold() { session().releaseCidPopup(m_holder); }
    PopupHold(const PopupHold &) = delete;
    PopupHold &operator=(const PopupHold &) = delete;

private:
    const void *m_holder;
};

} // namespace

QString PersonDeleteQuestion(const gwdb::Cursor &c, const QString &kind)
{
    // Fields are read padded; the management and member numbers are trimmed, the others shown at
    // full width.
    auto text = [&](const char *f) { return cp949::decode(c.paddedText(f)); };
    return QStringLiteral("관리번호 : ") + text("GWM05").trimmed() + QStringLiteral("\r")
           + QStringLiteral("성      명 : ") + text("GWM01") + QStringLiteral("\r")
           + QStringLiteral("휴 대 폰  : ") + text("GWM12") + QStringLiteral("\r")
           + QStringLiteral("E - mail : ") + text("GWM18") + QStringLiteral("\r")
           + QStringLiteral("회원번호 : ") + text("GWM19").trimmed() + QStringLiteral("\r\r")
           + QStringLiteral("현재 ") + kind + QStringLiteral("자료를 정말로 삭제하겠습니까 ?");
}

bool OpenPersonSms(gwdb::Cursor &records, bool single, const QString &replyNumber, const void *holder)
{
    PersonRecipients source(records, single);
    SmsDialogRequest request;
    // The request points to an object on this function's stack, so the source may be used no
    // longer than the OpenSmsDialog call.
    request.source = &source;
    request.singleMode = single;
    request.replyNumber = replyNumber;
    request.messageText = QStringLiteral("[[성명]]귀하,메세지를 적으세요.");
    request.nameField = QStringLiteral("GWM01");
    request.phoneField = QStringLiteral("GWM12");
    // No pop-up comes up over the dialog while the message is typed.
    const PopupHold hold(holder);
    return OpenSmsDialog(request);
}

gwdb::Condition PersonAddressConditions(const std::function<bool(const char *item)> &ticked,
                                        const std::function<QString(const char *edit)> &typed)
{
    // Ticked items are joined with "and", while the two lines of an address are joined with "or".
    // With "26" and "22" ticked, a record needs the code in GWM26 and the text in GWM22 or GWM23.
    gwdb::Condition c;
    if (ticked("26"))
        c &= TextEquals("GWM26", typed("xEdit26"));
    if (ticked("22"))
        c &= TextContainedIn(typed("xEdit22"), "GWM22") || TextContainedIn(typed("xEdit22"), "GWM23");
    if (ticked("32"))
        c &= TextContainedIn(typed("xEdit32"), "GWM32") || TextContainedIn(typed("xEdit32"), "GWM33");
    if (ticked("DM")) {
        const QString v = typed("xEditDM");
        // The target decides which address is searched: for "1" the office line GWM22, for "2" the
        // home line GWM32.
        c &= (TextEquals("GWM39", QStringLiteral("1")) && TextContainedIn(v, "GWM22"))
             || (TextEquals("GWM39", QStringLiteral("2")) && TextContainedIn(v, "GWM32"));
    }
    if (ticked("88"))
        c &= TextContainedIn(typed("xEdit88"), "GWM88");
    return c;
}

QString PersonDmTargetText(const gwdb::Cursor &record, const QString &officeWord)
{
    // The first byte alone decides. A blank field matches none of the digits and ends in the error
    // text.
    const QByteArray v = record.paddedText("GWM39").left(1);
    if (v == "0")
        return QStringLiteral("제외");
    if (v == "1")
        return officeWord;
    if (v == "2")
        return QStringLiteral("자택");
    if (v == "3")
        return QStringLiteral("모두");
    return QStringLiteral("오류");
}

void UsePersonCardFields(CardRules &rules)
{
    // Each pair leads from the first edit to the second. The lists are assigned, not extended, so
    // a form's own additions must come after this call.
    rules.enterJumps = {{QStringLiteral("ComboBox03"), QStringLiteral("xEdit02")},
                        {QStringLiteral("xEdit28"), QStringLiteral("xEdit10")}};
    rules.tabJumps = {{QStringLiteral("xEdit52"), QStringLiteral("xEdit32")}};
    rules.homeAddress = {QStringLiteral("xEdit31"), QStringLiteral("xEdit32"), QStringLiteral("xEdit33")};
    rules.officeAddress = {QStringLiteral("xEdit21"), QStringLiteral("xEdit22"), QStringLiteral("xEdit23")};
}

} // namespace gw
