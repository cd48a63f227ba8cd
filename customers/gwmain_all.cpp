/*
 * Builds two customer lists on a common list form and offers one of them to the record form. Each
 * constructor adds its buttons, and gridColumns adds the list's own columns to the general ones.
 * The record form does not create a list itself: it goes through the registered service, handing
 * over the record to start on and getting back the record chosen.
 */
#include "customers/gwmain_all.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "customers/customer_records.h"
#include "data/table_framework.h"
#include "foundation/customer_services.h"
#include "foundation/form_change_no.h"
#include "foundation/person_records.h"
#include "foundation/record_form.h"
#include "printing/list_labels.h"

#include <QTableView>

namespace gw {

namespace {

// Computes the cell text from the record the cursor stands on; the signature is the one a column's
// text callback takes.
QString dmTarget(const gwdb::Cursor &c)
{
    return PersonDmTargetText(c, QStringLiteral("직장"));
}

} // namespace

// --- TFormGWMainALL ---------------------------------------------------------

TFormGWMainALL::TFormGWMainALL(QWidget *parent)
    : CustomerListForm(QStringLiteral("FormGWMainALL"), QStringLiteral("전체고객 관리대장"),
                       QStringLiteral("GWMAIN.INI"), parent)
{
    addButton("SpeedButtonRep", QStringLiteral("번호변경"), QStringLiteral("관리번호를 변경합니다"),
              [this] { keyChangeCommand(); }, Qt::Key_F2);
    addButton("SpeedButtonDM", QStringLiteral("우편라벨"), QStringLiteral("선택된 자료로 우편라벨(DM)을 출력합니다"),
              [this] { labelsCommand(); });
    addGroupButtons(QStringLiteral("고객대장보고서"), QStringLiteral("엑셀파일저장"), true);
}

QList<CursorGridModel::Column> TFormGWMainALL::gridColumns() const
{
    return generalColumns({selectionColumn(QStringLiteral("선택코드")), {"VGWM39", QStringLiteral("ＤＭ"), dmTarget}});
}

void TFormGWMainALL::keyChangeCommand()
{
    // changeKey is told the key field and gets the customer-specific work as a callback. The
    // record is named by its number as well as by its old code, and the change receives the event
    // log.
    changeKey(QStringLiteral("GWM05"), [this](const TFormChangeNo &change) {
        return ChangeCustomerCode(table(), change.CurrentRecNo, change.OldNumber, change.NewNumber, eventLog());
    });
}

void TFormGWMainALL::labelsCommand()
{
    // The print right is tested here and not at the button, so it also holds for other callers of
    // this public method.
    if (RecordForm::checkRight(QStringLiteral("PRT")))
        PrintListLabels(*this);
}

// --- TFormGWmainSMS ---------------------------------------------------------

TFormGWmainSMS::TFormGWmainSMS(QWidget *parent)
    : CustomerListForm(QStringLiteral("FormGWMainSMS"), QStringLiteral("전체고객 문자메세지(SMS)"),
                       QStringLiteral("GWMAIN.INI"), parent)
{
    addSmsButtons();
    addGroupButtons(QStringLiteral("고객대장보고서"), QStringLiteral("엑셀파일저장"), true);
}

QList<CursorGridModel::Column> TFormGWmainSMS::gridColumns() const
{
    return generalColumns({selectionColumn(QStringLiteral("선택")),
                           {"GWM80", QStringLiteral("전송여부"), [](const gwdb::Cursor &c) {
                                // Just the excluded customers get a text; the others stay blank,
                                // which makes the exclusions stand out.
                                return c.logical("GWM80") ? QStringLiteral("전송제외") : QString();
                            }}});
}

// --- the record form's list -----------------------------------------------

namespace {

class CustomerListOpener : public CustomerListService {
public:
    quint32 openCustomerList(quint32 startRecNo) override
    {
        // The list lives for this one call, so its choice is read before it is destroyed. The
        // dialog's result is not looked at: ChosenRecNo alone tells the caller what was picked.
        TFormGWmainSMS list;
        list.StartRecNo = startRecNo;
        prompts().execDialog(&list);
        return list.ChosenRecNo;
    }
};

} // namespace

void RegisterCustomerLists()
{
    // Static because the registration is handed its address: a local object would be gone when the
    // record form asks for the list.
    static CustomerListOpener opener;
    RegisterCustomerListService(&opener);
}

} // namespace gw
