// The controls of the delivery edition's customer form, their masks,
// limits and focus order. Every widget carries its control name.

#include "customers/form_gwmain2.h"

#include "core/action.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// A field of the basic group: its card-form definition and the second
// caption below its label.
struct EditDef {
    // The note has to be a real string, never null, because buildLayout tests its first character.
    // An empty note leaves the label on one line.
    CardForm::FieldDef field;
    const char *note;
};

// The basic group, top to bottom; the focus order is in buildLayout.
const EditDef kBasic[] = {
    {{"xEdit07", "접수일", "9999.99.99", 0, 0, false}, "(구분일자)"},
    {{"xEdit01", " 고객성명", "", 10, 0, true}, ""},
    {{"xEdit34", " 전화번호", "###-##########", 0, 0, false}, ""},
    {{"xEdit34B", "", "###-##########", 0, 0, false}, ""},
    {{"xEdit12", " 휴대폰", "###-##########", 0, 0, false}, ""},
    {{"xEdit33", " 동호수", "", 40, 0, true}, ""},
    {{"xEdit32", " 주  소", "", 40, 0, true}, ""},
    {{"xEdit70", " 출고일", "9999.99.99", 0, 0, false}, "(최근거래)"},
    {{"xEdit56", " 누적점수", "9,999,999", 0, 0, false}, "(거래횟수)"},
    {{"xEdit51", " 기념일", "9999.99.99", 0, 0, false}, "(결혼기념일)"},
};

// Array order is the top-to-bottom order on the right half. The focus list in buildLayout names
// these four again, so a field added here also needs a place there.
const CardForm::FieldDef kNotes[] = {
    {"xEdit10", "기  타(1)", "", 55, 2, true},
    {"xEdit15", "(2)", "", 55, 2, true},
    {"xEdit41", "(3)", "", 55, 2, true},
    {"xEdit43", "(4)", "", 55, 2, true},
};

// These names close the focus list in buildLayout, which looks each one up. Renaming a button here
// means renaming it there too.
const CardForm::CommandDef kSaveCommands[] = {
    {"BitBtnSaveOK", "저장[F12]", "접수 자료를 저장합니다", false},
    {"BitBtnSaveCancel", "취소[Esc]", "작업을 취소합니다", false},
    {"BitBtnContinue", "계속입력[F2]", "접수를 계속 입력(자동저장)할수 있습니다.", false},
};

// Passed to buildCommandRows together with its own size, so a command added here needs no other
// count changed.
const CardForm::CommandDef kCommands[] = {
    {"SpeedButtonAdd", "입력[F2]", "자료를 입력합니다", true},
    {"SpeedButtonRep", "수정[F3]", "자료를 수정합니다", true},
    {"SpeedButtonDel", "삭제[F4]", "자료를 삭제합니다", true},
    {"SpeedButtonSeek", "검색[F5]", "자료를 검색합니다", true},
    {"SpeedButtonALL", "목록[F7]", "전체 고객 자료를 관리합니다", true},
    {"SpeedButtonMemo", "메모장", "현재 자료의 참고사항을 기입합니다", true},
    {"SpeedButtonSMS", "문자전송", "문자전송", true},
    {"SpeedButtonPrt", "신상카드", "신상 카드를 출력합니다", true},
    {"SpeedButtonLST", "현금출납", "현금출납", true},
    {"SpeedButtonBPTEL", "상담내역", "상담내역", true},
    {"SpeedButtonPic", "그림정보", "그림정보", true},
    {"BitBtnExit", "닫기", "", true},
};

} // namespace

// Works from the top down: key row, the two group boxes, then the command row. The focus chain is
// set only after both halves are filled, because it finds the controls by name and they have to
// exist by then.
void TFormGWMain2::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);
    main->addLayout(buildTopRow(nullptr));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelMain"));
    keep(m_panel);
    auto *halves = new QHBoxLayout(m_panel);
    halves->setContentsMargins(0, 0, 0, 0);
    auto *basic = new QGroupBox(QStringLiteral(" 기본항목 "), m_panel);
    auto *notes = new QGroupBox(QStringLiteral(" 비고란 "), m_panel);
    // Stretch factors 4 and 5 share the spare width, so the notes side gets five ninths of it.
    halves->addWidget(basic, 4);
    halves->addWidget(notes, 5);
    main->addWidget(m_panel, 1);

    auto *grid = new QGridLayout(basic);
    grid->setVerticalSpacing(2);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral(" 관리번호"), basic), row, 0);
    // The key field takes row 0 and advances the counter, so the ten fields of kBasic fill rows 1
    // to 10.
    grid->addWidget(makeKeyField(basic), row++, 1);
    for (const EditDef &d : kBasic) {
        TxEdit *e = makeEdit(d.field, basic);
        // Lifts any maximum width the field has, so that it fills its column whatever the length
        // of its text.
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        const QString name = QLatin1String(d.field.name);
        // Of the basic fields only xEdit51 is marked as an anniversary; the others are set to
        // false explicitly.
        e->setAnniversary(name == QLatin1String("xEdit51"));
        QString label = QString::fromUtf8(d.field.label);
        // A note becomes a second line of the same label: xEdit07 reads "접수일" with "(구분일자)" below
        // it.
        if (*d.note)
            label += QLatin1Char('\n') + QString::fromUtf8(d.note);
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(e, 1);
        // Helper buttons go into the field's own row layout, after the stretching edit, so they
        // stay at its right end.
        if (name == QLatin1String("xEdit07"))
            line->addWidget(makeAid("Button07", QStringLiteral("선택"), basic));
        else if (name == QLatin1String("xEdit70"))
            line->addWidget(makeAid("Button70", QStringLiteral("선택"), basic));
        else if (name == QLatin1String("xEdit56")) {
            line->addWidget(makeAid("SpeedButton56P", QStringLiteral("+1"), basic));
            line->addWidget(makeAid("SpeedButton56M", QStringLiteral("-1"), basic));
        } else if (name == QLatin1String("xEdit12")) {
            auto *box = new QCheckBox(QStringLiteral("일괄문자전송제외"), basic);
            // The focus list below asks for this box by this name.
            box->setObjectName(QStringLiteral("CheckBox80"));
            keep(box);
            m_entryControls << box;
            line->addWidget(box);
        }
        // xEdit34B has neither label nor note, so it gets no label widget. It still uses up a row
        // and so stands directly under xEdit34, as a second phone line.
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label, basic), row, 0);
        grid->addLayout(line, row++, 1);
    }
    // After the loop the counter is 11, the first unused row. Giving that empty row all the
    // vertical stretch keeps the fields packed at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    auto *right = new QVBoxLayout(notes);
    m_memo = new QPlainTextEdit(notes);
    m_memo->setObjectName(QStringLiteral("Memo88"));
    // Click focus keeps the read-only memo out of the Tab chain while its text can still be
    // selected with the mouse.
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(60);
    right->addWidget(keep(m_memo), 1);
    auto *texts = new QGridLayout;
    texts->setVerticalSpacing(2);
    int textRow = 0;
    for (const CardForm::FieldDef &d : kNotes) {
        texts->addWidget(new QLabel(QString::fromUtf8(d.label), notes), textRow, 0);
        TxEdit *e = makeEdit(d, notes);
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        texts->addWidget(e, textRow++, 1);
    }
    right->addLayout(texts);
    // Has to run before the focus loop, which ends on these three buttons.
    buildCommandRows(right, kSaveCommands, 3);
    m_callGrid = new QTableWidget(0, 2, notes);
    m_callGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_callGrid->setHorizontalHeaderLabels({QStringLiteral("발신날짜"), QStringLiteral("시간")});
    m_callGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_callGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_callGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Like the memo, the list takes focus by mouse only, so it does not interrupt the entry order.
    m_callGrid->setFocusPolicy(Qt::ClickFocus);
    m_callGrid->verticalHeader()->setDefaultSectionSize(20);
    m_callGrid->horizontalHeader()->setStretchLastSection(true);
    m_callGrid->setMinimumHeight(90);
    right->addWidget(keep(m_callGrid), 1);

    // Enter moves receipt date, name, phones, mobile, building and unit,
    // delivery date, points, anniversary, address, the SMS box, then the
    // four texts on the right.
    const char *order[] = {"xEdit07", "xEdit01", "xEdit34", "xEdit34B", "xEdit12", "xEdit33", "xEdit70",
                           "xEdit56", "xEdit51", "xEdit32", "CheckBox80", "xEdit10", "xEdit15", "xEdit41",
                           "xEdit43", "BitBtnSaveOK", "BitBtnSaveCancel", "BitBtnContinue"};
    // Links neighbours pairwise from front to back, 17 calls for the 18 names. Each call places
    // the second control right after the first, so running the pairs in another order would break
    // up the chain. The address xEdit32 follows xEdit51 here although it stands higher on the
    // form.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(control(order[i - 1]), control(order[i]));

    // Added to the outer layout last, which puts the commands below both halves.
    buildCommandRows(main, kCommands, int(std::size(kCommands)));
    resize(900, 560);
}

} // namespace gw
