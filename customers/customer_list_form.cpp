/*
 * Builds the buttons, columns and commands of the customer lists on top of the generic list form.
 * Commands for one customer start from the grid's current record; print, export, waybills and bulk
 * SMS first settle what is selected and then run on the second cursor. The event log is opened and
 * closed along with the list, because deleting a customer writes to it. Sort and scope end in
 * hooks that bring the caption and the visible columns in line with the new order or selection.
 */
#include "customers/customer_list_form.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "customers/customer_records.h"
#include "customers/gwm_prt2.h"
#include "customers/gwmain_all_scope.h"
#include "customers/gwmain_all_sort.h"
#include "customers/gwmain_seek.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace gw {

namespace {

using Column = CursorGridModel::Column;

// The lambda keeps its own copies of the field name and the format, since it runs after this call
// has returned.
Column amount(const char *field, const QString &caption, const QString &format)
{
    return {field, caption, [field = QByteArray(field), format](const gwdb::Cursor &c) {
                return FormatAmount(format, c.integer(field));
            }};
}

ListForm::Setup listSetup(const QString &name, const QString &caption, const QString &iniName)
{
    ListForm::Setup s;
    s.name = name;
    s.caption = caption;
    s.iniName = iniName;
    s.stampField = "GWM99";
    s.defaultOrder = 3;
    // The list uses the data layer's opener directly, so an opener registered through
    // SetCustomerDataAccess() has no effect here.
    s.opener = OpenCustomerTable;
    return s;
}

} // namespace

CustomerListForm::CustomerListForm(const QString &name, const QString &caption, const QString &iniName,
                                   QWidget *parent)
    : ListForm(listSetup(name, caption, iniName), parent)
{
    auto hint = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        hintRow()->addWidget(l);
    };
    hint(QStringLiteral("* 현재고객 선택/취소는 스페이스바 또는 엔터(Enter)키 사용"));
    hint(QStringLiteral("* 지정조건으로 일괄 선택하려면 [다중조건선택] 메뉴 사용"));

    // The lambdas run on a click or key, after construction is over, so the virtual hooks they
    // reach are the subclass's own.
    addButton("SpeedButtonDel", QStringLiteral("삭제"), QStringLiteral("현재위치의 자료를 삭제합니다"),
              [this] { deleteCurrent(); }, Qt::Key_F4);
    addButton("SpeedButtonSeek", QStringLiteral("검색"), QStringLiteral("자료를 검색합니다"),
              [this] { searchCommand(); }, Qt::Key_F5);
    addButton("SpeedButtonSort", QStringLiteral("정렬"), QStringLiteral("자료를 선택항목으로 정렬합니다"),
              [this] { chooseOrder(); }, Qt::Key_F6);
    addButton("SpeedButtonScope", QStringLiteral("다중조건선택"), QStringLiteral("자료 조건으로 자료를 선택합니다"),
              [this] { chooseSelection(); });
    addButton("SpeedButtonClearl", QStringLiteral("전체보기"), QStringLiteral("전체자료를 보여줍니다(선택해제)"),
              [this] { showAllCommand(); });
    addButton("SpeedButtonLST", QStringLiteral("현금출납[F7]"), QString(), [this] { cashBookCommand(); },
              Qt::Key_F7);
}

CustomerListForm::~CustomerListForm() = default;

void CustomerListForm::addGroupButtons(const QString &printCaption, const QString &xlsCaption, bool waybills)
{
    addButton("SpeedButtonGuest", QStringLiteral("고객자료로이동"), QString(), [this] { goToCustomerCommand(); });
    addButton("SpeedButtonPrt", printCaption, QString(), [this] { printCommand(); });
    if (waybills)
        addButton("SpeedButtonKRInvoicePrt", QStringLiteral("택배송장인쇄"), QString(), [this] { waybillCommand(); });
    addButton("SpeedButtonMakeXLS", xlsCaption, QString(), [this] { xlsCommand(); });
}

void CustomerListForm::addSmsButtons()
{
    addButton("BitBtnSMS_NO", QStringLiteral("전송제외[F8]"), QString(), [this] { smsExclusionCommand(); },
              Qt::Key_F8);
    addButton("SpeedButtonSMS", QStringLiteral("문자전송[F9]"), QString(), [this] { bulkSmsCommand(); },
              Qt::Key_F9);
}

// The names in hiddenFields() have to be among these columns, because afterSort() and afterScope()
// later ask for them by field name.
QList<CursorGridModel::Column> CustomerListForm::generalColumns(const QList<Column> &leading) const
{
    QList<Column> cols = leading;
    const QList<QPair<const char *, const char *>> plain = {
        {"GWM05", "관리번호"},     {"GWM01", "고객성명"},      {"GWM04", "분류"},
        {"GWM06", "구분"},         {"GWM19", "회원번호"},      {"GWM07", "구분일자"},
        {"GWM70", "최근거래"},     {"GWM12", "휴대폰"},        {"GWM24", "직장상호"},
        {"GWM27", "직장전화"},     {"GWM34", "자택전화"},      {"GWM17", "DM주소"},
        {"GWM18", "E - Mail"},     {"GWM22", "직장(시/구/동)"}, {"GWM23", "직장(번지/호)"},
        {"GWM32", "자택(시/구/동)"}, {"GWM33", "자택(번지/호)"}, {"GWM26", "직장직책"}};
    for (const auto &[field, caption] : plain)
        cols.append({field, QString::fromUtf8(caption)});
    cols.append(amount("GWM55", QStringLiteral("이용실적"), QStringLiteral("#,###,###0")));
    cols.append(amount("GWM56", QStringLiteral("거래횟수"), QStringLiteral("#,###,###0")));
    cols.append(amount("GWM57", QStringLiteral(" 누적금액"), QStringLiteral("#,###,###,###0")));
    cols.append(amount("GWM58", QStringLiteral("미수금액"), QStringLiteral("#,##0")));
    return cols;
}

// The same five names are tested in afterSort(). A column hidden here but missing there would stay
// hidden even when the list is sorted by it.
QList<QByteArray> CustomerListForm::hiddenFields() const
{
    return {"GWM26", "GWM55", "GWM56", "GWM57", "GWM58"};
}

void CustomerListForm::afterOpen()
{
    OpenEventLog(m_event);
}

void CustomerListForm::beforeClose()
{
    m_event.close();
}

// The grid's row decides, not the place where the table's cursor happens to stand, so the cursor
// is moved there before the read. The code comes back with its padding, which is why a test for
// blank has to trim it first. Without a current record the result is empty.
QString CustomerListForm::currentCode()
{
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return {};
    gwdb::Cursor &c = table().cursor();
    c.go(recno);
    return cp949::decode(c.paddedText("GWM05"));
}

// --- record commands ------------------------------------------------------

QString CustomerListForm::deleteQuestion(const gwdb::Cursor &record)
{
    return CustomerDeleteQuestion(record);
}

void CustomerListForm::removeRecord(const gwdb::Cursor &record)
{
    // The one delete of a customer, with its ledger rows: a customer's code
    // is one key across the data folder, and rows left under a deleted code
    // would join the next customer given that code.
    DeleteCustomer(table(), record.recno(), m_event);
}

quint32 CustomerListForm::quickSearch()
{
    TFormGWMainSeek seek(this);
    seek.UseBaseFilter = false;
    // 0 stands for a cancelled dialog. searchCommand() uses the number as its condition, so a
    // cancel leaves the grid where it was.
    return prompts().execDialog(&seek) == QDialog::Accepted ? seek.FoundRecNo : 0;
}

void CustomerListForm::searchCommand()
{
    if (const quint32 recno = quickSearch())
        goRecord(recno);
}

std::unique_ptr<SortDialog> CustomerListForm::makeSortDialog()
{
    auto sort = std::make_unique<TFormGWMainAllSort>(this);
    // The dialog is given the grid's own model, which is also where afterSort() reads the
    // resulting order.
    sort->TargetTable = model();
    return sort;
}

void CustomerListForm::afterSort()
{
    // Upper case makes the comparisons independent of how the tag name is spelled. Ordering by
    // GWM58 shows that column and sets the receivables caption; ordering by GWM57 shows its column
    // but keeps the general caption. Columns shown by an earlier sort are not hidden again here.
    const QByteArray tag = model()->orderName().toUpper();
    if (tag == "GWM26" || tag == "GWM55" || tag == "GWM56" || tag == "GWM57" || tag == "GWM58")
        showColumn(tag);
    captionLabel()->setText(tag == "GWM58" ? QStringLiteral("미수자료") : QStringLiteral("전체자료"));
    paintOrderColumn();
}

void CustomerListForm::cashBookCommand()
{
    const QString code = currentCode();
    // The cash book is requested by code alone, so an empty list or a blank code has to stop here.
    if (code.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("고객 자료가 존재하지 않습니다. 확인 요망"));
        return;
    }
    CashBookRequest request{code};
    if (!OpenCustomerCashBook(request))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CustomerListForm::smsExclusionCommand()
{
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    gwdb::Table &t = table().table();
    const int field = t.fieldIndexOrThrow(u"GWM80");
    // The flag is read and negated inside the edit, so the toggle starts from the record's value
    // at that moment and not from what the grid shows.
    t.editRecord(recno, [&] { t.setLogical(field, !t.logical(field)); });
    // Refreshing the one row keeps the list's position. The focus goes back to the grid so that
    // the arrow keys and the space bar work on after a click on the button.
    model()->refreshRow(grid()->currentIndex().row());
    grid()->setFocus();
}

void CustomerListForm::goToCustomerCommand()
{
    const QString code = currentCode();
    // The list closes only after the customer has been shown; on failure it stays open after the
    // message.
    if (!ShowCustomerByCode(code, QString())) {
        ShowInfoMessage(FunctionNotAvailableMessage());
        return;
    }
    accept();
}

// --- selection ----------------------------------------------------------

void CustomerListForm::showAllCommand()
{
    showAll();
    paintOrderColumn();
}

// A window with a scope dialog of its own can send it through here to get the same target table,
// selection key and mobile setting. Ownership passes in and out again, while the dialog keeps a
// bare pointer to the second table, so it must not be used after that table is gone.
std::unique_ptr<ScopeDialog> CustomerListForm::preparedScope(std::unique_ptr<TFormGWMainAllScope> scope)
{
    scope->TargetTable = &scopeTable();
    scope->SelectionKey = SelectionKey;
    scope->MobileOnly = scopeMobileOnly();
    return scope;
}

std::unique_ptr<ScopeDialog> CustomerListForm::makeScopeDialog()
{
    return preparedScope(std::make_unique<TFormGWMainAllScope>(this));
}

void CustomerListForm::afterScope(const ScopeDialog &dialog)
{
    // This cast is not checked at run time: an override of makeScopeDialog() has to return a
    // TFormGWMainAllScope or a class derived from it, or afterScope() must be overridden too.
    if (static_cast<const TFormGWMainAllScope &>(dialog).ReceivablesOnly) {
        showColumn("GWM58");
        model()->setOrder(QByteArray("GWM58"));
        // The new order moves the rows, so the list starts again from the top; an empty result has
        // no row 0 to make current.
        if (model()->rowCount() > 0)
            grid()->setCurrentIndex(model()->index(0, 0));
        captionLabel()->setText(QStringLiteral("미수자료"));
    } else {
        // The caption follows the scope, not the order the list stands in.
        captionLabel()->setText(QStringLiteral("전체자료"));
    }
    paintOrderColumn();
}

// --- group commands -----------------------------------------------------

void CustomerListForm::printCommand()
{
    // Without a selection the whole table prints in the stamp's order.
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체고객 자료를 출력하시겠습니까?")))
        return;
    TGWMprt2 print;
    print.SourceTable = &scopeTable().cursor();
    // The report calls back into this form while it runs, so both have to exist until Run()
    // returns.
    print.OnHold = [this](bool hold) { holdForReport(hold); };
    runOnScope([&] { print.Run(QStringLiteral("고객 관리 대장")); });
}

void CustomerListForm::exportColumns(QStringList &fields, QStringList &captions) const
{
    // The 37 columns of the export, with the installation's captions where
    // the list has no fixed one.
    static const char *const kColumns[][2] = {
        {"GWM05", "관리번호"}, {"GWM01", "고객성명"}, {"GWM02", nullptr}, {"GWM03", "성    별"},
        {"GWM04", nullptr}, {"GWM06", nullptr}, {"GWM07", nullptr}, {"GWM14", nullptr},
        {"GWM08", "주민등록번호"}, {"GWM09", nullptr}, {"GWM12", "휴 대 폰"}, {"GWM18", "E - Mail"},
        {"GWM19", nullptr}, {"GWM20", nullptr}, {"GWM21", "직장우편번호"},
        {"GWM22", "직장주소(시/구/동)"}, {"GWM23", "상세주소(번지/호)"}, {"GWM24", nullptr},
        {"GWM25", nullptr}, {"GWM26", "직    책"}, {"GWM27", "직장전화(1)"},
        {"GWM27B", "직장전화(2)"}, {"GWM28", "직장팩스"}, {"GWM31", "자택우편번호"},
        {"GWM32", "자택주소(시/구/동)"}, {"GWM33", "자택주소(번지/호)"}, {"GWM34", "자택전화(1)"},
        {"GWM34B", "자택전화(2)"}, {"GWM35", "자택팩스"}, {"GWM50", "기념일 1"},
        {"GWM51", "기념일 2"}, {"GWM52", "기념일 3"}, {"GWM10", nullptr}, {"GWM15", nullptr},
        {"GWM41", nullptr}, {"GWM43", nullptr}, {"GWM88", "참고사항"},
    };
    for (const auto &column : kColumns) {
        const QString field = QString::fromLatin1(column[0]);
        fields.append(field);
        // A null caption is looked up by the field name without its first three letters: GWM04
        // asks for 04 and GWM14 for 14.
        captions.append(column[1] ? QString::fromUtf8(column[1]) : session().customerFieldCaption(field.mid(3)));
    }
}

void CustomerListForm::xlsCommand()
{
    // The right is checked before the question, so a user without PRT is never asked about
    // exporting the whole table.
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체고객 자료를 저장하시겠습니까?")))
        return;
    // Without a selection too the export follows the grid's order.
    orderScopeLikeGrid();
    // The two lists run in parallel, with the caption at a position belonging to the field at the
    // same position. An override of exportColumns() has to append to both in step.
    QStringList fields, captions;
    exportColumns(fields, captions);
    exportScope(fields, captions);
}

void CustomerListForm::waybillCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    const GroupSelection selection = groupSelection();
    if (selection == GroupSelection::Stop)
        return;
    // Unlike print and export, waybills do not fall back to the whole table: without a selection
    // the command ends with a message.
    if (selection == GroupSelection::None) {
        ShowInfoMessage(QStringLiteral("고객 자료를 먼저 선택해야 합니다. 확인요망"));
        return;
    }
    prepareScope(true);
    orderScopeLikeGrid();
    // Checked again when the batch is made: the waybill window may stay
    // open a while.
    WaybillRequest request{&scopeTable(), [this] { return groupSelection() != GroupSelection::Stop; }};
    bool shown = false;
    // The lambda writes to a local by reference, so it has to run before runOnScope() returns. If
    // it is not run at all, shown stays false and the message below appears.
    runOnScope([&] { shown = OpenCustomerWaybills(request); });
    if (!shown)
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void CustomerListForm::bulkSmsCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    using gwdb::CompareOp;
    using gwdb::Condition;
    // Leaves out customers whose GWM80 flag was set by smsExclusionCommand(), and keeps those
    // whose CID12 begins with 01. With the flag off, a CID12 of 0101234567 passes and 021234567
    // does not.
    const Condition mobile = Condition::compare("GWM80", CompareOp::Equal, false)
                             && Condition::compare("CID12", CompareOp::Equal, QByteArray("01"));
    const GroupSelection selection = groupSelection();
    if (selection == GroupSelection::Stop)
        return;
    const bool selected = selection == GroupSelection::Some;
    // The whole table is taken only after a yes; an existing selection goes ahead without the
    // question.
    if (!selected && !AskYesNo(QStringLiteral("전체고객 자료를 처리시겠습니까?")))
        return;
    gwdb::Cursor &c = prepareScope(false);
    // The filter is set as one condition: the selection and the mobile test together, or the
    // mobile test alone. The exclusions therefore hold in both cases, and the order and the SMS
    // window that follow work on the cursor as narrowed here.
    c.setFilter(selected ? selectionFilter() && mobile : mobile);
    orderScopeLikeGrid();
    openScopeSms(QString());
}

} // namespace gw
