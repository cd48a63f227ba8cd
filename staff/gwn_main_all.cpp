#include "staff/gwn_main_all.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "data/event_log.h"
#include "data/query_routines.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/customer_services.h"
#include "foundation/form_change_no.h"
#include "foundation/picture_service.h"
#include "foundation/record_form.h"
#include "foundation/sms_dialog_service.h"
#include "printing/list_labels.h"
#include "staff/gwn_main_all_scope.h"
#include "staff/gwn_prt2.h"
#include "staff/gwn_seek.h"
#include "staff/gwn_sort.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace gw {

namespace {

using Column = CursorGridModel::Column;

const QString kTableCode = QStringLiteral("GWN");

QString dmTarget(const gwdb::Cursor &c)
{
    const QByteArray v = c.paddedText("GWM39").left(1);
    if (v == "0")
        return QStringLiteral("제외");
    if (v == "1")
        return QStringLiteral("지사");
    if (v == "2")
        return QStringLiteral("자택");
    if (v == "3")
        return QStringLiteral("모두");
    return QStringLiteral("오류");
}

// The records of a staff cursor as SMS recipients (name GWM01, phone GWM12).
class CursorRecipients : public SmsRecipientSource {
public:
    explicit CursorRecipients(gwdb::Cursor &cursor) : m_cursor(cursor) {}
    int matchingCount() const override { return int(m_cursor.count()); }
    int recordCount() const override { return int(m_cursor.table().recordCount()); }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override
    {
        const quint32 at = m_cursor.recno();
        for (bool ok = m_cursor.first(); ok; ok = m_cursor.next())
            visit(currentRow());
        if (at)
            m_cursor.go(at);
    }
    SmsRecipientRow currentRow() const override
    {
        return {cp949::decode(m_cursor.paddedText("GWM01")), cp949::decode(m_cursor.paddedText("GWM12")),
                cp949::decode(m_cursor.paddedText("GWM08"))};
    }

private:
    gwdb::Cursor &m_cursor;
};

ListForm::Setup listSetup()
{
    ListForm::Setup s;
    s.name = QStringLiteral("FormGWNMainALL");
    s.caption = QStringLiteral("전체직원 관리대장");
    s.stampField = "GWM99";
    s.defaultOrder = 3;
    s.sortKey = QStringLiteral("SORTORDER");
    s.opener = OpenStaffTable;
    return s;
}

} // namespace

TFormGWNMainALL::TFormGWNMainALL(QWidget *parent) : ListForm(listSetup(), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    hintRow()->addWidget(new QLabel(QStringLiteral("* 현재직원 선택/취소는 스페이스바 또는 엔터(Enter)키 사용"), this));
    addButton("SpeedButtonSeek", QStringLiteral("검색[F5]"), QStringLiteral("자료를 검색합니다"),
              [this] { searchCommand(); });
    addButton("SpeedButtonSort", QStringLiteral("정렬[F6]"), QStringLiteral("자료를 선택항목으로 정렬합니다"),
              [this] { sortCommand(); });
    addButton("SpeedButtonPrt", QStringLiteral("출력"), QStringLiteral("전체/선택 자료를 출력합니다"),
              [this] { printCommand(); });
    addButton("SpeedButtonMakeXLS", QStringLiteral("엑셀저장"),
              QStringLiteral("전체/선택 자료를 엑셀(XLS)파일로 생성합니다"), [this] { xlsCommand(); });
    addButton("SpeedButtonScope", QStringLiteral("다중조건선택"), QStringLiteral("자료 조건으로 자료를 선택합니다"),
              [this] { scopeCommand(); });
    addButton("SpeedButtonClearl", QStringLiteral("전체보기"), QStringLiteral("전체자료를 보여줍니다(선택해제)"),
              [this] { showAllCommand(); });
    addButton("SpeedButtonRep", QStringLiteral("번호변경[F2]"), QStringLiteral("관리번호를 변경합니다"),
              [this] { keyChangeCommand(); });
    addButton("SpeedButtonDel", QStringLiteral("삭제[F4]"), QStringLiteral("현재위치의 자료를 삭제합니다"),
              [this] { deleteCommand(); });
    addButton("SpeedButtonSMS", QStringLiteral("문자전송"),
              QStringLiteral("전체/선택 자료로 문자메세지를 처리합니다"), [this] { smsCommand(); });
    addButton("SpeedButtonDM", QStringLiteral("우편라벨"), QStringLiteral("선택된 자료로 우편라벨(DM)을 출력합니다"),
              [this] { labelsCommand(); });
}

TFormGWNMainALL::~TFormGWNMainALL() = default;

QList<CursorGridModel::Column> TFormGWNMainALL::gridColumns() const
{
    QList<Column> cols;
    cols.append({"GWM99", QStringLiteral("선택"), [this](const gwdb::Cursor &c) {
                     return cp949::decode(c.paddedText("GWM99")) == SelectionKey ? QStringLiteral("선택") : QString();
                 }});
    cols.append({"VGWM39", QStringLiteral("ＤＭ"), dmTarget});
    const QList<QPair<const char *, const char *>> plain = {
        {"GWM05", "관리번호"},       {"GWM01", "성명"},           {"GWM04", "근무구분"},
        {"GWM06", "구분"},           {"GWM19", "회원번호"},       {"GWM08", "주민등록번호"},
        {"GWM07", "구분일자"},       {"GWM12", "휴대폰"},         {"GWM27", "직장전화"},
        {"GWM34", "자택전화"},       {"GWM17", "DM주소"},         {"GWM18", "E - Mail"},
        {"GWM22", "지사(시/구/동)"}, {"GWM23", "지사(번지/호)"}, {"GWM24", "지사상호"},
        {"GWM32", "자택(시/구/동)"}, {"GWM33", "자택(번지/호)"}};
    for (const auto &[field, caption] : plain)
        cols.append({field, QString::fromUtf8(caption)});
    return cols;
}

void TFormGWNMainALL::afterOpen()
{
    OpenEventLog(m_event);
}

void TFormGWNMainALL::beforeClose()
{
    m_event.close();
}

bool TFormGWNMainALL::commandKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        keyChangeCommand();
        return true;
    case Qt::Key_F4:
        deleteCommand();
        return true;
    case Qt::Key_F5:
        searchCommand();
        return true;
    case Qt::Key_F6:
        sortCommand();
        return true;
    default:
        return false;
    }
}

// --- record commands ------------------------------------------------------

void TFormGWNMainALL::keyChangeCommand()
{
    changeKey(QStringLiteral("GWM05"), [this](const TFormChangeNo &change) {
        // The record first, then its picture, then the log row.
        gwdb::Table &t = table().table();
        t.editRecord(change.CurrentRecNo,
                     [&] { t.setText(t.fieldIndexOrThrow(u"GWM05"), cp949::encode(change.NewNumber)); });
        QString note;
        RenameRecordPicture(QStringLiteral("N") + change.OldNumber.trimmed(),
                            QStringLiteral("N") + change.NewNumber.trimmed(), note);
        AppendEventLog(kTableCode, QStringLiteral("변경"), change.OldNumber, change.NewNumber, m_event);
        return note;
    });
}

void TFormGWNMainALL::deleteCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    gwdb::Cursor &c = table().cursor();
    c.go(recno);
    auto text = [&](const char *f) { return cp949::decode(c.paddedText(f)); };
    const QString key = text("GWM05");
    const QString question = QStringLiteral("관리번호 : ") + key.trimmed() + QStringLiteral("\r")
                             + QStringLiteral("성      명 : ") + text("GWM01") + QStringLiteral("\r")
                             + QStringLiteral("휴 대 폰  : ") + text("GWM12") + QStringLiteral("\r")
                             + QStringLiteral("E - mail : ") + text("GWM18") + QStringLiteral("\r")
                             + QStringLiteral("회원번호 : ") + text("GWM19").trimmed() + QStringLiteral("\r\r")
                             + QStringLiteral("현재 직원자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return;
    RecordForm::MarkAndDeleteRecord(table().table(), recno, table().table().fieldIndexOrThrow(u"GWM05"));
    AppendEventLog(kTableCode, QStringLiteral("삭제"), key, QString(), m_event);
    reloadKeeping();
}

void TFormGWNMainALL::searchCommand()
{
    TFormGWNMainSeek seek(this);
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
}

void TFormGWNMainALL::sortCommand()
{
    TFormGWNMainAllSort sort(this);
    sort.Table = model();
    prompts().execDialog(&sort);
    reloadKeeping();
    paintOrderColumn();
}

// --- selection ----------------------------------------------------------

void TFormGWNMainALL::showAllCommand()
{
    captionLabel()->setText(QStringLiteral("전체자료"));
    showAll();
    paintOrderColumn();
}

void TFormGWNMainALL::scopeCommand()
{
    SelectionKey = MakeTimeStampId();
    model()->repaintRows();
    TFormGWNMainAllScope scope(this);
    scope.Table = &scopeTable();
    scope.SelectionKey = SelectionKey;
    if (prompts().execDialog(&scope) == QDialog::Accepted && scope.MatchCount > 0) {
        const QString question = QStringLiteral("전체 %1개중에\r%2개의 자료가 선택되었습니다.\r\r선택된 자료만 보시겠습니까?")
                                     .arg(CountRecords(table(), false))
                                     .arg(scope.MatchCount);
        if (AskYesNo(question)) {
            model()->setFilter(selectionFilter());
            if (model()->rowCount() > 0)
                grid()->setCurrentIndex(model()->index(0, 0));
        } else {
            reloadKeeping();
        }
    }
    model()->repaintRows();
    grid()->setFocus();
}

// --- group commands -----------------------------------------------------

bool TFormGWNMainALL::selectionOrAll(const QString &question)
{
    if (selectionExists()) {
        prepareScope(true);
        orderScopeLikeGrid();
    } else if (!AskYesNo(question)) {
        return false;
    }
    // Without a selection every record goes, in the stamp's order.
    scopeTable().cursor().first();
    return true;
}

void TFormGWNMainALL::printCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT"))
        || !selectionOrAll(QStringLiteral("전체직원 자료를 출력하시겠습니까?")))
        return;
    TGWNprt2 print;
    print.Table = &scopeTable();
    print.OnHold = [this](bool hold) { holdForReport(hold); };
    try {
        print.Run(QStringLiteral("직원 관리 대장"));
    } catch (...) {
        clearScopeFilter();
        throw;
    }
    grid()->setFocus();
    clearScopeFilter();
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
    CursorRecipients source(scopeTable().cursor());
    SmsDialogRequest request;
    request.source = &source;
    request.singleMode = false;
    request.replyNumber = QStringLiteral("01");
    request.messageText = QStringLiteral("[[성명]]귀하,메세지를 적으세요.");
    request.nameField = QStringLiteral("GWM01");
    request.phoneField = QStringLiteral("GWM12");
    bool shown = false;
    session().holdCidPopup(this);
    try {
        shown = OpenSmsDialog(request);
    } catch (...) {
        session().releaseCidPopup(this);
        clearScopeFilter();
        throw;
    }
    session().releaseCidPopup(this);
    grid()->setFocus();
    clearScopeFilter();
    if (!shown)
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void TFormGWNMainALL::labelsCommand()
{
    if (RecordForm::checkRight(QStringLiteral("PRT")))
        PrintListLabels(*this);
}

} // namespace gw
