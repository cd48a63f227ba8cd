// The command row of the staff record form: search, register, notes, SMS,
// card print, picture, and the entry aids (pickers, dates, postal lookup).

#include "staff/gwn_main.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "foundation/customer_services.h"
#include "foundation/form_memo.h"
#include "foundation/picture_service.h"
#include "foundation/pick_list.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"
#include "foundation/txpostcode.h"
#include "staff/gwn_main_all.h"
#include "staff/gwn_prt1.h"
#include "staff/gwn_seek.h"

#include <QPlainTextEdit>

namespace gw {

namespace {

// The current staff record as a one-row SMS recipient source.
class CurrentStaffSource : public SmsRecipientSource {
public:
    explicit CurrentStaffSource(gwdb::Cursor &cursor) : m_cursor(cursor) {}
    int matchingCount() const override { return 1; }
    int recordCount() const override { return int(m_cursor.table().recordCount()); }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override { visit(currentRow()); }
    SmsRecipientRow currentRow() const override
    {
        return {cp949::decode(m_cursor.text("GWM01")), cp949::decode(m_cursor.text("GWM12")),
                cp949::decode(m_cursor.paddedText("GWM08"))};
    }

private:
    gwdb::Cursor &m_cursor;
};

} // namespace

bool TFormGWNmain::needStaff()
{
    gwdb::Cursor &c = m_gwn.cursor();
    if (!m_gwn.isOpen() || !c.recno() || c.eof() || cp949::decode(c.paddedText("GWM05")).trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("직원 자료가 존재하지 않습니다. 확인 요망"));
        return false;
    }
    return true;
}

void TFormGWNmain::searchRecord()
{
    TFormGWNMainSeek seek(this);
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo) {
        setEnabled(false);
        goRecord(seek.FoundRecNo);
        setEnabled(true);
    }
}

void TFormGWNmain::listRecords()
{
    if (!m_gwn.isOpen())
        return;
    TFormGWNMainALL list(this);
    list.StartRecNo = m_gwn.cursor().recno();
    prompts().execDialog(&list);
    if (list.ChosenRecNo > 0) {
        setEnabled(false);
        m_gwn.cursor().refresh();
        goRecord(list.ChosenRecNo);
        setEnabled(true);
    }
}

void TFormGWNmain::editMemo()
{
    if (!needStaff())
        return;
    TFormMemo memo;
    memo.MemoTable = &m_gwn;
    memo.MemoFieldName = QStringLiteral("GWM88");
    memo.SourceMemo = m_memo;
    memo.MemoWidth = 0;
    prompts().execDialog(&memo);
    m_gwn.cursor().refresh();
    ShowRecord();
}

void TFormGWNmain::smsClick()
{
    if (!checkRight(QStringLiteral("PRT")))
        return;
    const QString mobile = m_gwn.isOpen() && m_gwn.cursor().recno() && !m_gwn.cursor().eof()
                               ? cp949::decode(m_gwn.cursor().text("GWM12")).trimmed()
                               : QString();
    if (mobile.size() <= 4) {
        ShowInfoMessage(QStringLiteral("핸드폰번호 : ") + mobile + QStringLiteral("\r\r")
                        + QStringLiteral("핸드폰 번호가 정확하지 않습니다. 확인요망"));
        return;
    }
    CurrentStaffSource source(m_gwn.cursor());
    SmsDialogRequest request;
    request.source = &source;
    request.singleMode = true;
    request.replyNumber = QStringLiteral("01");
    request.messageText = QStringLiteral("[[성명]]귀하,메세지를 적으세요.");
    request.nameField = QStringLiteral("GWM01");
    request.phoneField = QStringLiteral("GWM12");
    if (!OpenSmsDialog(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void TFormGWNmain::printClick()
{
    if (!checkRight(QStringLiteral("PRT")) || !needStaff())
        return;
    TGWNprt1 print;
    print.Table = &m_gwn;
    print.Run(QStringLiteral("신상카드 인쇄"));
    ShowRecord();
    activateWindow();
}

void TFormGWNmain::pictureClick()
{
    const QString key = m_gwn.isOpen() && m_gwn.cursor().recno() && !m_gwn.cursor().eof()
                            ? cp949::decode(m_gwn.cursor().paddedText("GWM05")).trimmed()
                            : QString();
    if (key.isEmpty()) {
        ShowInfoMessage(QStringLiteral("직원 자료가 존재하지 않습니다. 확인 요망"));
        return;
    }
    if (!OpenRecordPicture(QStringLiteral("N") + key, cp949::decode(m_gwn.cursor().paddedText("GWM01")), this))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void TFormGWNmain::pickInto(const QString &key, TxEdit *target)
{
    TxTable table;
    if (table.Execute(key))
        target->SetText(table.Value1);
}

void TFormGWNmain::pickDate(TxEdit *target)
{
    PickDateForEdit(target);
    target->selectAll();
    target->setFocus();
}

void TFormGWNmain::postLookup(bool home, bool byZip)
{
    TxEdit *zip = edit(home ? "xEdit31" : "xEdit21");
    TxEdit *a1 = edit(home ? "xEdit32" : "xEdit22");
    TxEdit *a2 = edit(home ? "xEdit33" : "xEdit23");
    TxPostCode post;
    const bool found = byZip ? post.FindByZipCode(zip->Text().trimmed(), a1->Text().trimmed())
                             : post.FindByAddress(a1->Text().trimmed());
    if (!found)
        return;
    zip->SetText(post.ZipCode);
    a1->SetText(post.Address1);
    a2->SetText(post.Address2);
}

} // namespace gw
