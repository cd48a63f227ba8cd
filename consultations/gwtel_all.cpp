/*
 * Browses the archive of closed consultations, either all of them or, when CustomerCode is set,
 * those of one customer. Opening the list also opens the table of open consultations, repairs
 * interrupted moves and purges marked records before anything is shown. The list's filter is kept
 * in m_shown, so that exports and prints can walk the same records on the second cursor of
 * scopeTable(). The selection dialog stamps its matches with the list's selection key, and the
 * list then filters on that stamp. The last part offers the same browser to the customer forms as
 * a service.
 */
#include "consultations/gwtel_all.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/form_memo.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_export.h"
#include "consultations/gwtel_move.h"
#include "consultations/gwtel_prt.h"
#include "consultations/gwtel_seek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

// A blank GWT98 marks a closed consultation; purgeMarked() deals with the records that carry "Y"
// there.
Condition closedRecords()
{
    return Condition::compare("GWT98", CompareOp::Equal, QByteArray(" ")) && Condition::notDeleted();
}

ListForm::Setup allSetup()
{
    ListForm::Setup s;
    s.name = QStringLiteral("FormGWTelALL");
    s.caption = QStringLiteral("마감(보관) 자료");
    // The selection dialog stamps this same field in accepted(), so the two names have to change
    // together.
    s.stampField = "GWT99";
    s.defaultOrder = 1;
    s.opener = OpenConsultArchiveTable;
    return s;
}

} // namespace

TFormGWTelALL::TFormGWTelALL(QWidget *parent) : ListForm(allSetup(), parent)
{
    hintRow()->addWidget(new QLabel(QStringLiteral("* 상담내용은 해당자료에서 마우스 우측버튼 클릭"), this));
    addButton("SpeedButtonUndo", QStringLiteral("되돌리기[F4]"),
              QStringLiteral("현재 위치의 마감자료를 진행중 자료로 되돌립니다."), [this] { undoCommand(); });
    addButton("SpeedButtonSeek", QStringLiteral("검색[F5]"), QStringLiteral("자료를 검색합니다"),
              [this] { searchCommand(); });
    addButton("SpeedButtonSort", QStringLiteral("정렬[F6]"), QStringLiteral("자료를 선택항목으로 정렬합니다"),
              [this] { sortCommand(); });
    addButton("SpeedButtonMemo", QStringLiteral("참고사항"), QStringLiteral("현재 자료의 참고사항을 기입합니다"),
              [this] { notesCommand(); });
    addButton("SpeedButtonPrt", QStringLiteral("인쇄"), QStringLiteral("현재 모든 자료를 출력합니다"),
              [this] { printCommand(); });
    addButton("SpeedButtonMakeXLS", QStringLiteral("엑셀저장"),
              QStringLiteral("현재 모든 자료를 엑셀(XLS)파일로 생성합니다"), [this] { xlsCommand(); });
    addButton("SpeedButtonScope", QStringLiteral("조건선택"),
              QStringLiteral("자료 조건를 지정하거나 전체자료를 설정합니다"), [this] { scopeCommand(); });
    addButton("SpeedButtonAll", QStringLiteral("전체보기"), QStringLiteral("전체자료를 보여줍니다(선택해제)"),
              [this] { showAllCommand(); });
    // A right click shows the current row's record as a menu to read: the items have no action
    // attached and the choice is ignored. The list's cursor is placed on the record first, as the
    // items are read from it; with no current record, or one that cannot be reached, no menu
    // opens.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const quint32 recno = currentRecNo();
        if (!recno || !table().cursor().go(recno))
            return;
        QMenu menu(this);
        AddClosedRecordItems(menu, table().cursor(), true);
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });
}

TFormGWTelALL::~TFormGWTelALL() = default;

QList<CursorGridModel::Column> TFormGWTelALL::gridColumns() const
{
    auto c = [](const char *field, const char *caption) {
        return CursorGridModel::Column{QByteArray(field), QString::fromUtf8(caption)};
    };
    return {c("GWT07", "상담일자"), c("GWT50", "시간"),     c("GWT51", "상담자"),   c("GWT52", "처리요청"),
            c("GWT53", "접수구분"), c("GWT04", "고객분류"), c("GWT01", "고객성명"), c("GWT12", "휴대폰"),
            c("GWT34", "전화번호"), c("GWT41", "처리상태"), c("GWT60", "처리일자"), c("GWT62", "처리담당"),
            c("GWT32", "고객주소")};
}

Condition TFormGWTelALL::baseFilter() const
{
    // CustomerCode decides between the whole archive and one customer's part; both demand the
    // blank GWT98 and leave deleted records out.
    if (CustomerCode.isEmpty())
        return closedRecords();
    return Condition::compare("GWT98", CompareOp::Equal, QByteArray(" "))
           && Condition::compare("GWT05", CompareOp::Equal, cp949::encode(CustomerCode)) && Condition::notDeleted();
}

void TFormGWTelALL::purgeMarked()
{
    // A record marked "Y" is no closed consultation: it goes when the
    // browser opens. A copy still on its way (a move another workstation
    // is making, one the repair could not settle) names its source and
    // stays.
    gwdb::Cursor &c = scopeTable().cursor();
    c.clearFilter();
    c.setOrder(QByteArrayLiteral("GWT98"));
    // A GWT70 other than 0 names the source of a copy in progress, so the filter keeps those out
    // of the purge.
    c.setFilter(Condition::compare("GWT70", CompareOp::Equal, 0));
    // Every pass seeks "Y" from the start instead of stepping on. The loop therefore relies on the
    // edit taking the record out of the seek, by deletion or because GWT70 is no longer 0.
    while (c.seek(QByteArrayLiteral("Y")) && c.found()) {
        gwdb::Table &t = scopeTable().table();
        const quint32 recno = c.recno();
        // GWT70 is tested again inside the edit, since another workstation may have changed the
        // record after the seek found it.
        t.editRecord(recno, [&t] {
            if (t.integer(t.fieldIndexOrThrow(u"GWT70")) == 0)
                t.markDeleted();
        });
    }
    // Searches, exports and prints use this cursor too, so the purge's filter and order must not
    // stay on it.
    c.clearFilter();
    c.setOrder(0);
}

void TFormGWTelALL::afterOpen()
{
    // The order counts: the repair needs both tables open, and it has to settle what it can before
    // the purge deletes marked records.
    OpenConsultTable(m_open);
    RepairConsultationMoves(m_open, table());
    purgeMarked();
    const bool all = CustomerCode.isEmpty();
    // Undo, search and selection work on the whole archive, so they are disabled in one customer's
    // history. The names must stay those given to addButton() in the constructor.
    for (const char *name : {"SpeedButtonUndo", "SpeedButtonSeek", "SpeedButtonScope", "SpeedButtonAll"})
        findChild<QPushButton *>(QLatin1String(name))->setEnabled(all);
    showFiltered(baseFilter());
    // The list opens on its last row.
    if (model()->rowCount() > 0)
        grid()->selectRow(model()->rowCount() - 1);
}

// Closes the table that afterOpen() opened; undoCommand() needs it in between.
void TFormGWTelALL::beforeClose()
{
    m_open.close();
}

bool TFormGWTelALL::commandKey(int key)
{
    // F4 and F5 are taken only in the whole archive; in one customer's history they return false
    // as unhandled, while F6 sorts in both.
    if (key == Qt::Key_F4 && CustomerCode.isEmpty()) {
        undoCommand();
        return true;
    }
    if (key == Qt::Key_F5 && CustomerCode.isEmpty()) {
        searchCommand();
        return true;
    }
    if (key == Qt::Key_F6) {
        sortCommand();
        return true;
    }
    return false;
}

void TFormGWTelALL::undoCommand()
{
    // The test for a customer is repeated here although the button is disabled and the key ignored
    // in that case. Moving a record out of the archive needs the DEL right.
    if (!CustomerCode.isEmpty() || !RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    const quint32 recno = currentRecNo();
    if (!recno) {
        ShowInfoMessage(QStringLiteral("처리할 접수자료가 없습니다. 확인요망"));
        return;
    }
    // The row is noted before the reload, because the moved record disappears from the list. With
    // 10 rows and the last one (9) moved, 9 remain and row 8 is selected.
    const int row = grid()->currentIndex().row();
    // Another workstation may have put the record back already: it is then
    // gone from here and nothing is moved twice.
    const bool moved = MoveConsultation(table().table(), recno, m_open.table()) != 0;
    model()->reload();
    if (model()->rowCount() > 0)
        grid()->selectRow(qMin(row, model()->rowCount() - 1));
    // The message comes after the reload, so the operator already sees the list without the record
    // that had gone.
    if (!moved)
        ShowInfoMessage(QStringLiteral("처리할 접수자료가 없습니다. 확인요망"));
}

void TFormGWTelALL::notesCommand()
{
    const quint32 recno = currentRecNo();
    if (!recno)
        return;
    // The memo form is given the table and not a record number, so the cursor must be on the
    // record before it opens.
    table().cursor().go(recno);
    TFormMemo memo(this);
    memo.MemoTable = &table();
    memo.MemoFieldName = QStringLiteral("GWT88");
    memo.SourceMemo = NotesMemo;
    prompts().execDialog(&memo);
    model()->refreshRow(grid()->currentIndex().row());
}

void TFormGWTelALL::xlsCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    // Called for its effect: it sets order and filter on the cursor of scopeTable(), which the
    // export then receives.
    listCursor();
    ExportConsultations(scopeTable(), objectName(), false, this);
}

gwdb::Cursor &TFormGWTelALL::listCursor()
{
    // Exports and prints walk the second cursor in the list's order and filter.
    gwdb::Cursor &c = scopeTable().cursor();
    c.setOrder(model()->orderName());
    // m_shown is the filter showFiltered() last gave the list, be it the base filter or a
    // selection. first() comes after order and filter, so the walk starts at the first record that
    // passes them.
    c.setFilter(m_shown);
    c.first();
    return c;
}

void TFormGWTelALL::printCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    TGWTPrt1 print;
    print.SourceTable = &listCursor();
    // The list's filter is taken off the second cursor whether printing ends normally or throws;
    // the exception is then passed on.
    try {
        print.Run(QStringLiteral("상담관리 마감(보관)자료"));
    } catch (...) {
        scopeTable().cursor().clearFilter();
        throw;
    }
    scopeTable().cursor().clearFilter();
}

// Changes of the list's filter go through here. Setting it on the model alone would leave m_shown
// behind, and exports and prints would cover other records than the list shows.
void TFormGWTelALL::showFiltered(const gwdb::Condition &condition)
{
    m_shown = condition;
    model()->setFilter(condition);
    model()->reload();
}

void TFormGWTelALL::scopeCommand()
{
    if (!CustomerCode.isEmpty())
        return;
    // The key is renewed before the dialog is built, as the dialog takes it as the stamp for its
    // matches and selectionFilter() picks the records for the list afterwards.
    renewSelectionKey();
    const quint32 at = currentRecNo();
    TFormGWTelAllScope dialog(table(), SelectionKey, this);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    ShowInfoMessage(QString::number(dialog.MatchCount) + QStringLiteral("개의 자료가 선택되었습니다.\r"));
    // With matches the list narrows to them and starts at the top. With none it returns to the
    // base filter, dropping an earlier selection too, and goes back to the record it was on.
    if (dialog.MatchCount > 0) {
        showFiltered(selectionFilter());
        grid()->selectRow(0);
    } else {
        showFiltered(baseFilter());
        goRecord(at);
    }
}

void TFormGWTelALL::searchCommand()
{
    if (!CustomerCode.isEmpty())
        return;
    // The search runs on the second cursor, so the list keeps its place if the operator cancels or
    // nothing is found.
    TFormGWTelSeek seek(scopeTable(), true, this);
    if (prompts().execDialog(&seek) != QDialog::Accepted || !seek.FoundRecNo)
        return;
    scopeTable().cursor().clearFilter();
    // A search drops any selection: the list shows every closed record.
    showFiltered(baseFilter());
    // Going to the record has to follow the filter change, as the record may lie outside the
    // selection shown before.
    goRecord(seek.FoundRecNo);
}

// The sort dialog works on the list's model directly, so its result is not examined. Afterwards
// the list returns to the record it was on, whose row may have changed, and the order column is
// painted anew.
void TFormGWTelALL::sortCommand()
{
    const quint32 at = currentRecNo();
    TFormGWTelSort sort(*model(), this);
    prompts().execDialog(&sort);
    goRecord(at);
    paintOrderColumn();
}

void TFormGWTelALL::showAllCommand()
{
    if (!CustomerCode.isEmpty())
        return;
    // The record number is taken before the filter changes, since the same record can stand at
    // another row in the full list.
    const quint32 at = currentRecNo();
    showFiltered(baseFilter());
    goRecord(at);
}

// --- the selection dialog ------------------------------------------------

TFormGWTelAllScope::TFormGWTelAllScope(DataTable &target, const QString &stamp, QWidget *parent)
    : ScopeDialog(QStringLiteral("FormGWTelAllScope"), QStringLiteral("다중조건 범위"), parent),
      m_target(target), m_stamp(stamp)
{
    auto *group = new QGroupBox(QStringLiteral(" 체크한 모든 항목과 일치하는 자료를 선택합니다 "), this);
    auto *grid = new QGridLayout(group);
    auto box = [&](const char *name, const QString &caption, int row) {
        auto *b = new QCheckBox(caption, group);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, row, 0);
        return b;
    };
    // A field with a format gets its length from that format and max is not used; the two date
    // fields are made this way.
    auto field = [&](const char *name, int max, int row, int col, const QString &format = {}) {
        auto *e = new TxEdit(group);
        e->setObjectName(QLatin1String(name));
        if (!format.isEmpty())
            e->setTextFormat(format);
        else
            e->setMaxLength(max);
        grid->addWidget(e, row, col);
        return e;
    };
    m_check07 = box("CheckBox07", QStringLiteral("상담일자"), 0);
    m_from = field("xEdit07SDATE", 10, 0, 1, QStringLiteral("####.##.##"));
    m_to = field("xEdit07EDATE", 10, 0, 2, QStringLiteral("####.##.##"));
    m_check01 = box("CheckBox01", QStringLiteral("고객성명"), 1);
    m_name = field("xEdit01", 10, 1, 1);
    m_check65 = box("CheckBox65", QStringLiteral("전화번호%"), 2);
    m_phone = field("xEdit65", 30, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("(휴대폰번호포함)"), group), 2, 2);
    m_check66 = box("CheckBox66", QStringLiteral("고객주소%"), 3);
    m_address = field("xEdit66", 34, 3, 1);
    m_check40 = box("CheckBox40", QStringLiteral("처리상태"), 4);
    m_state = new QComboBox(group);
    m_state->setObjectName(QStringLiteral("ComboBox40"));
    m_state->addItems({QStringLiteral("처리대기"), QStringLiteral("처리완료"), QStringLiteral("접수취소")});
    grid->addWidget(m_state, 4, 1);
    body()->addWidget(group);
    body()->addWidget(new QLabel(QStringLiteral("체크항목에 퍼센트(%)표시가 있는 항목은 검색 문자열의"), this));
    body()->addWidget(new QLabel(QStringLiteral("일부분만 입력하여도 검색이 가능합니다."), this));

    // The keys given here and below are the names under which ticks and values are remembered, so
    // a changed key loses what was stored under the old one.
    rememberCheck(m_check07, QStringLiteral("CHECK07"));
    rememberCheck(m_check01, QStringLiteral("CHECK01"));
    rememberCheck(m_check65, QStringLiteral("CHECK65"));
    rememberCheck(m_check66, QStringLiteral("CHECK66"));
    rememberCheck(m_check40, QStringLiteral("CHECK40"));
    auto text = [this](const QString &key, TxEdit *e) {
        rememberValue(key, QString(), [e] { return e->Text(); }, [e](const QString &v) { e->SetText(v); });
    };
    text(QStringLiteral("xEdit01"), m_name);
    text(QStringLiteral("xEdit65"), m_phone);
    text(QStringLiteral("xEdit66"), m_address);
    // The state is remembered as its index. On restoring, text that is no number becomes 0 and a 5
    // is held to 2, the last item.
    rememberValue(QStringLiteral("CBBOX40"), QStringLiteral("0"), [this] { return QString::number(m_state->currentIndex()); },
                  [this](const QString &v) { m_state->setCurrentIndex(qBound(0, v.toInt(), 2)); });
    // The remembered ticks and texts come with each opening (the base's).
    // The date range always starts as this month up to today.
    const QDate today = currentDateTime().date();
    // The 01 in the pattern is literal: on the 17th of a month the range runs from day 01 to day
    // 17.
    m_from->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
}

// Each ticked box adds one more demand, and a record must meet them all; the fields of an unticked
// box are ignored.
Condition TFormGWTelAllScope::condition() const
{
    Condition c;
    if (m_check07->isChecked())
        c &= Condition::compare("GWT07", CompareOp::GreaterEqual, cp949::encode(m_from->Text()))
             && Condition::compare("GWT07", CompareOp::LessEqual, cp949::encode(m_to->Text()));
    if (m_check01->isChecked())
        c &= Condition::compare("GWT01", CompareOp::Equal, cp949::encode(m_name->Text().trimmed()));
    if (m_check65->isChecked()) {
        // Punctuation is dropped before the comparison, so 1234-5 searches for 12345. It may stand
        // anywhere in CID12 or CID34, and a match in either is enough.
        const QByteArray d = KeepDigits(m_phone->Text()).toLatin1();
        c &= (Condition::compare("CID12", CompareOp::Equal, d) || Condition::contains(d, "CID12"))
             || (Condition::compare("CID34", CompareOp::Equal, d) || Condition::contains(d, "CID34"));
    }
    if (m_check66->isChecked()) {
        const QByteArray a = cp949::encode(m_address->Text().trimmed());
        // Part of an address is enough, in GWT32 or in GWT33.
        c &= (Condition::compare("GWT32", CompareOp::Equal, a) || Condition::contains(a, "GWT32"))
             || Condition::contains(a, "GWT33");
    }
    // The position in the combo box is itself the value compared with GWT40: 0 for 처리대기, 1 for
    // 처리완료, 2 for 접수취소. Reordering the items would select other records.
    if (m_check40->isChecked())
        c &= Condition::compare("GWT40", CompareOp::Equal, m_state->currentIndex());
    // closedRecords() joins whatever was ticked, so records marked "Y" and deleted ones are not
    // stamped.
    return closedRecords() && c;
}

// Stamps the matching records while the dialog is closing; scopeCommand() then reads MatchCount
// and filters the list by the same stamp.
bool TFormGWTelAllScope::accepted()
{
    stampMatches(m_target, condition(), QByteArrayLiteral("GWT99"), m_stamp);
    return true;
}

// The cursor must already be on the record, because texts and memos are read from its current
// position. Without processing the menu ends after the consultation text.
void AddClosedRecordItems(QMenu &menu, const gwdb::Cursor &c, bool processing)
{
    auto t = [&c](const char *f) { return cp949::decode(c.text(f)); };
    auto m = [&c](const char *f) { return cp949::decode(c.memo(f)); };
    menu.addAction(QStringLiteral("상담일시 : ") + t("GWT07") + QLatin1Char(' ') + t("GWT50"));
    menu.addAction(QStringLiteral("고객성명 : ") + t("GWT01"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("상담내용 : ") + m("GWT10"));
    // The 15 spaces indent the second memo, which has no label of its own, under the first.
    menu.addAction(QString(15, QLatin1Char(' ')) + m("GWT11"));
    if (!processing)
        return;
    menu.addAction(QStringLiteral("처리일시 : ") + t("GWT60") + QLatin1Char(' ') + t("GWT61"));
    menu.addAction(QStringLiteral("처리내용 : ") + m("GWT63"));
    menu.addAction(QStringLiteral("처리내용2"));
}

// --- the customer forms' consultation history ------------------------------

namespace {

class ConsultationHistory : public CustomerConsultationService {
public:
    void openConsultationHistory(ConsultationHistoryRequest &request) override
    {
        TFormGWTelALL form;
        // The customer code has to be set before the dialog runs: afterOpen() and baseFilter()
        // read it to choose the records and disable buttons.
        form.CustomerCode = request.customerCode;
        form.NotesMemo = request.notesMemo;
        // An empty caption keeps the archive's own window title.
        if (!request.caption.isEmpty())
            form.setWindowTitle(request.caption);
        prompts().execDialog(&form);
    }
};

} // namespace

void RegisterConsultationHistory()
{
    // The service is registered by pointer, so the object is static and outlives this call.
    static ConsultationHistory history;
    RegisterCustomerConsultationService(&history);
}

} // namespace gw
