/*
 * Fills in the staff side of a grid window whose general behaviour sits in the list base: columns,
 * buttons, commands and the hooks the base calls back. Printing, export and SMS follow one path:
 * check the PRT right, let selectionOrAll settle which rows count, then work on that scope. Key
 * change and delete both write to the event log, which afterOpen opens and beforeClose closes, so
 * they belong between those two calls. Dialogs are built here and given their table and selection
 * key before the base runs them.
 */
#include "staff/gwn_main_all.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "data/event_log.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/form_change_no.h"
#include "foundation/person_records.h"
#include "foundation/picture_service.h"
#include "foundation/record_form.h"
#include "printing/list_labels.h"
#include "staff/gwn_main_all_scope.h"
#include "staff/gwn_prt2.h"
#include "staff/gwn_seek.h"
#include "staff/gwn_sort.h"
#include "staff/staff_records.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace gw {

namespace {

using Column = CursorGridModel::Column;

// Table code for the log row of a key change. Deletion passes no code, as DeleteStaff gets just
// the table, the record and the log.
const QString kTableCode = QStringLiteral("GWN");

// Cell function of the computed DM column: fits PersonDmTargetText to the one-argument form a
// column takes and supplies this register's word for the branch.
QString dmTarget(const gwdb::Cursor &c)
{
    return PersonDmTargetText(c, QStringLiteral("지사"));
}

// A free function, because the base constructor takes the result before any member of the window
// exists.
ListForm::Setup listSetup()
{
    ListForm::Setup s;
    s.name = QStringLiteral("FormGWNMainALL");
    s.caption = QStringLiteral("전체직원 관리대장");
    // Must name the same field that TFormGWNMainAllScope::accepted stamps, or rows chosen in the
    // dialog would not show as marked here.
    s.stampField = "GWM99";
    s.defaultOrder = 3;
    s.sortKey = QStringLiteral("SORTORDER");
    // Passed uncalled: the base decides when the table is opened.
    s.opener = OpenStaffTable;
    return s;
}

} // namespace

TFormGWNMainALL::TFormGWNMainALL(QWidget *parent) : ListForm(listSetup(), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    hintRow()->addWidget(new QLabel(QStringLiteral("* 현재직원 선택/취소는 스페이스바 또는 엔터(Enter)키 사용"), this));
    // The key in brackets is just caption text; the Qt::Key argument names the real key, so change
    // both together.
    addButton("SpeedButtonSeek", QStringLiteral("검색[F5]"), QStringLiteral("자료를 검색합니다"),
              [this] { searchCommand(); }, Qt::Key_F5);
    // chooseOrder, like chooseSelection and deleteCurrent below, comes from the list base and
    // returns to this class through makeSortDialog, makeScopeDialog, deleteQuestion and
    // removeRecord.
    addButton("SpeedButtonSort", QStringLiteral("정렬[F6]"), QStringLiteral("자료를 선택항목으로 정렬합니다"),
              [this] { chooseOrder(); }, Qt::Key_F6);
    addButton("SpeedButtonPrt", QStringLiteral("출력"), QStringLiteral("전체/선택 자료를 출력합니다"),
              [this] { printCommand(); });
    addButton("SpeedButtonMakeXLS", QStringLiteral("엑셀저장"),
              QStringLiteral("전체/선택 자료를 엑셀(XLS)파일로 생성합니다"), [this] { xlsCommand(); });
    addButton("SpeedButtonScope", QStringLiteral("다중조건선택"), QStringLiteral("자료 조건으로 자료를 선택합니다"),
              [this] { chooseSelection(); });
    addButton("SpeedButtonClearl", QStringLiteral("전체보기"), QStringLiteral("전체자료를 보여줍니다(선택해제)"),
              [this] { showAllCommand(); });
    addButton("SpeedButtonRep", QStringLiteral("번호변경[F2]"), QStringLiteral("관리번호를 변경합니다"),
              [this] { keyChangeCommand(); }, Qt::Key_F2);
    addButton("SpeedButtonDel", QStringLiteral("삭제[F4]"), QStringLiteral("현재위치의 자료를 삭제합니다"),
              [this] { deleteCurrent(); }, Qt::Key_F4);
    addButton("SpeedButtonSMS", QStringLiteral("문자전송"),
              QStringLiteral("전체/선택 자료로 문자메세지를 처리합니다"), [this] { smsCommand(); });
    addButton("SpeedButtonDM", QStringLiteral("우편라벨"), QStringLiteral("선택된 자료로 우편라벨(DM)을 출력합니다"),
              [this] { labelsCommand(); });
}

TFormGWNMainALL::~TFormGWNMainALL() = default;

QList<CursorGridModel::Column> TFormGWNMainALL::gridColumns() const
{
    QList<Column> cols;
    cols.append(selectionColumn(QStringLiteral("선택")));
    // The text comes from dmTarget, not from a plain field read as in the columns below.
    cols.append({"VGWM39", QStringLiteral("ＤＭ"), dmTarget});
    const QList<QPair<const char *, const char *>> plain = {
        {"GWM05", "관리번호"},       {"GWM01", "성명"},           {"GWM04", "근무구분"},
        {"GWM06", "구분"},           {"GWM19", "회원번호"},       {"GWM08", "주민등록번호"},
        {"GWM07", "구분일자"},       {"GWM12", "휴대폰"},         {"GWM27", "직장전화"},
        {"GWM34", "자택전화"},       {"GWM17", "DM주소"},         {"GWM18", "E - Mail"},
        {"GWM22", "지사(시/구/동)"}, {"GWM23", "지사(번지/호)"}, {"GWM24", "지사상호"},
        {"GWM32", "자택(시/구/동)"}, {"GWM33", "자택(번지/호)"}};
    // Captions are narrow literals decoded as UTF-8, so the source must stay in that encoding.
    for (const auto &[field, caption] : plain)
        cols.append({field, QString::fromUtf8(caption)});
    return cols;
}

// The log must be open before keyChangeCommand or removeRecord runs, since both hand m_event on.
void TFormGWNMainALL::afterOpen()
{
    OpenEventLog(m_event);
}

void TFormGWNMainALL::beforeClose()
{
    m_event.close();
}

// --- record commands ------------------------------------------------------

void TFormGWNMainALL::keyChangeCommand()
{
    // The lambda makes the change itself: changeKey supplies the record number with the old and
    // new keys, and takes back the note RenameRecordPicture may fill.
    changeKey(QStringLiteral("GWM05"), [this](const TFormChangeNo &change) {
        // The record first, then its picture, then the log row.
        gwdb::Table &t = table().table();
        // Addressed by record number, so the edit does not depend on where the grid cursor stands.
        t.editRecord(change.CurrentRecNo,
                     [&] { t.setText(t.fieldIndexOrThrow(u"GWM05"), cp949::encode(change.NewNumber)); });
        QString note;
        // Keys are blank-padded on the left, picture names are not: a key of eight blanks and 12
        // gives N12.
        RenameRecordPicture(QStringLiteral("N") + change.OldNumber.trimmed(),
                            QStringLiteral("N") + change.NewNumber.trimmed(), note);
        // The log gets both numbers as they came, without the trim used for the picture names.
        AppendEventLog(kTableCode, QStringLiteral("변경"), change.OldNumber, change.NewNumber, m_event);
        return note;
    });
}

QString TFormGWNMainALL::deleteQuestion(const gwdb::Cursor &record)
{
    return StaffDeleteQuestion(record);
}

// The record form deletes through the same DeleteStaff, so a change there reaches both windows.
void TFormGWNMainALL::removeRecord(const gwdb::Cursor &record)
{
    DeleteStaff(table(), record, m_event);
}

void TFormGWNMainALL::searchCommand()
{
    TFormGWNMainSeek seek(this);
    // A record number of 0 means nothing was found; the grid then keeps its place.
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
}

std::unique_ptr<SortDialog> TFormGWNMainALL::makeSortDialog()
{
    auto sort = std::make_unique<TFormGWNMainAllSort>(this);
    // Sorting works on the grid model, whereas the scope dialog below gets the table.
    sort->Table = model();
    return sort;
}

// --- selection ----------------------------------------------------------

void TFormGWNMainALL::showAllCommand()
{
    showAll();
    paintOrderColumn();
}

std::unique_ptr<ScopeDialog> TFormGWNMainALL::makeScopeDialog()
{
    auto scope = std::make_unique<TFormGWNMainAllScope>(this);
    scope->Table = &scopeTable();
    // The list's own key, so that rows the dialog stamps count as marked in this window.
    scope->SelectionKey = SelectionKey;
    return scope;
}

// --- group commands -----------------------------------------------------

void TFormGWNMainALL::printCommand()
{
    // The right is tested first, so a user without it never sees the question. A refused question
    // ends the command.
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체직원 자료를 출력하시겠습니까?")))
        return;
    TGWNprt2 print;
    print.Table = &scopeTable();
    print.OnHold = [this](bool hold) { holdForReport(hold); };
    // The report object is captured by reference from the stack, so runOnScope has to finish the
    // run before it returns.
    runOnScope([&] { print.Run(QStringLiteral("직원 관리 대장")); });
}

void TFormGWNMainALL::xlsCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체직원 자료를 저장하시겠습니까?")))
        return;
    static const char *const kColumns[][2] = {
        {"GWM01", "직원성명"}, {"GWM02", "영문한자"}, {"GWM03", "성  별"}, {"GWM04", "직원분류"},
        {"GWM05", "관리번호"}, {"GWM06", "구분코드"}, {"GWM07", "구분일자"}, {"GWM08", "주민등록번호"},
        {"GWM09", "직  업"}, {"GWM12", "휴 대 폰"}, {"GWM18", "E - Mail"}, {"GWM19", "회원번호"},
        {"GWM20", "자격증번호"}, {"GWM21", "지사우편"}, {"GWM22", "지사주소(시/구/동)"},
        {"GWM23", "지사주소(번지/호)"}, {"GWM24", "지사상호"}, {"GWM25", "직장부서"}, {"GWM26", "직  책"},
        {"GWM27", "직장전화"}, {"GWM28", "직장팩스"}, {"GWM31", "자택우편"}, {"GWM32", "자택주소(시/구/동)"},
        {"GWM33", "자택주소(번지/호)"}, {"GWM34", "자택전화"}, {"GWM35", "자택팩스"}, {"GWM50", "기념일 1"},
        {"GWM51", "기념일 2"}, {"GWM52", "기념일 3"}, {"GWM10", "기  타 1"}, {"GWM15", "기  타 2"},
        {"GWM41", "기  타 3"}, {"GWM43", "기  타 4"}, {"GWM88", "참고사항"},
    };
    QStringList fields, captions;
    // Split into two parallel lists: fields[0] is GWM01 and captions[0] its heading, so both
    // appends must stay in one loop.
    for (const auto &column : kColumns) {
        fields.append(QString::fromLatin1(column[0]));
        captions.append(QString::fromUtf8(column[1]));
    }
    exportScope(fields, captions);
}

void TFormGWNMainALL::smsCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체직원 자료를 처리시겠습니까?")))
        return;
    openScopeSms(QStringLiteral("01"));
}

void TFormGWNMainALL::labelsCommand()
{
    // Without a selectionOrAll call, unlike the other group commands: PrintListLabels receives the
    // window itself and the choice of rows is left to it.
    if (RecordForm::checkRight(QStringLiteral("PRT")))
        PrintListLabels(*this);
}

} // namespace gw
