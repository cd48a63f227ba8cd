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

struct EditDef {
    const char *name;
    const char *label;
    const char *note;    // the second caption below the label, or empty
    const char *mask;
    int max;
    bool korean;
};

// The basic group, top to bottom; the focus order is in buildLayout.
const EditDef kBasic[] = {
    {"xEdit07", "접수일", "(구분일자)", "9999.99.99", 0, false},
    {"xEdit01", " 고객성명", "", "", 10, true},
    {"xEdit34", " 전화번호", "", "###-##########", 0, false},
    {"xEdit34B", "", "", "###-##########", 0, false},
    {"xEdit12", " 휴대폰", "", "###-##########", 0, false},
    {"xEdit33", " 동호수", "", "", 40, true},
    {"xEdit32", " 주  소", "", "", 40, true},
    {"xEdit70", " 출고일", "(최근거래)", "9999.99.99", 0, false},
    {"xEdit56", " 누적점수", "(거래횟수)", "9,999,999", 0, false},
    {"xEdit51", " 기념일", "(결혼기념일)", "9999.99.99", 0, false},
};

const EditDef kNotes[] = {
    {"xEdit10", "기  타(1)", "", "", 55, true},
    {"xEdit15", "(2)", "", "", 55, true},
    {"xEdit41", "(3)", "", "", 55, true},
    {"xEdit43", "(4)", "", "", 55, true},
};

} // namespace

void TFormGWMain2::buildLayout()
{
    auto keep = [this](QWidget *w) {
        m_controls.insert(w->objectName(), w);
        return w;
    };
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);

    // Top row: mode, navigator, record counter, the entry reminder.
    auto *top = new QHBoxLayout;
    top->addWidget(modeLabel());
    auto *nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navLayout = new QHBoxLayout(nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    const char *navNames[] = {"First", "Prior", "Next", "Last"};
    const char *navGlyphs[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(nav);
        b->setObjectName(QStringLiteral("DBNavigator1") + QLatin1String(navNames[i]));
        b->setText(QLatin1String(navGlyphs[i]));
        b->setFocusPolicy(Qt::NoFocus);
        navLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, guarded([this, i] {
                    if (!m_gwm.isOpen())
                        return;
                    gwdb::Cursor &c = m_gwm.cursor();
                    if (i == 0)
                        c.first();
                    else if (i == 3)
                        c.last();
                    else {
                        moveRecord(i == 1 ? -1 : 1);
                        return;
                    }
                    afterMove();
                }));
    }
    top->addWidget(nav);
    m_browseButtons << nav;
    auto *counter = new QLabel(QStringLiteral("0 / 0"), this);
    counter->setObjectName(QStringLiteral("StaticTextRec"));
    top->addWidget(keep(counter));
    top->addStretch();
    auto *warn = new QLabel(QStringLiteral("[항목내용을 입력했을 경우 필히 Enter를 치십시오]"), this);
    warn->setObjectName(QStringLiteral("LabelWarning"));
    top->addWidget(keep(warn));
    main->addLayout(top);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelMain"));
    keep(panel);
    auto *halves = new QHBoxLayout(panel);
    halves->setContentsMargins(0, 0, 0, 0);
    auto *basic = new QGroupBox(QStringLiteral(" 기본항목 "), panel);
    auto *notes = new QGroupBox(QStringLiteral(" 비고란 "), panel);
    halves->addWidget(basic, 4);
    halves->addWidget(notes, 5);
    main->addWidget(panel, 1);

    const int byteWidth = QFontMetrics(TxEdit().font()).horizontalAdvance(QLatin1Char('0'));
    auto makeEdit = [&](const EditDef &d, QWidget *parent) {
        auto *e = new TxEdit(parent);
        e->setObjectName(QLatin1String(d.name));
        if (*d.mask)
            e->setTextFormat(QLatin1String(d.mask));
        if (d.max > 0)
            e->setMaxLength(d.max);
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
        e->setProperty("koreanInput", d.korean);
        e->installEventFilter(this);
        const int bytes = *d.mask ? int(qstrlen(d.mask)) : d.max;
        e->setMinimumWidth(std::min(bytes, 20) * byteWidth + 12);
        keep(e);
        m_entryControls << e;
        return e;
    };
    auto makeButton = [&](const char *name, const QString &caption, QWidget *parent) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(caption) + 14);
        keep(b);
        m_editButtons << b;
        return b;
    };

    auto *grid = new QGridLayout(basic);
    grid->setVerticalSpacing(2);
    auto *code = new TxEdit(basic);
    code->setObjectName(QStringLiteral("xEdit05"));
    code->setMaxLength(10);
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::ClickFocus);
    code->setStyleSheet(QStringLiteral("background: yellow"));
    code->installEventFilter(this);
    code->setMinimumWidth(10 * byteWidth + 12);
    keep(code);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral(" 관리번호"), basic), row, 0);
    grid->addWidget(code, row++, 1);
    for (const EditDef &d : kBasic) {
        TxEdit *e = makeEdit(d, basic);
        const QString name = QLatin1String(d.name);
        QString label = QString::fromUtf8(d.label);
        if (*d.note)
            label += QLatin1Char('\n') + QString::fromUtf8(d.note);
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(e, 1);
        if (name == QLatin1String("xEdit07"))
            line->addWidget(makeButton("Button07", QStringLiteral("선택"), basic));
        else if (name == QLatin1String("xEdit70"))
            line->addWidget(makeButton("Button70", QStringLiteral("선택"), basic));
        else if (name == QLatin1String("xEdit56")) {
            line->addWidget(makeButton("SpeedButton56P", QStringLiteral("+1"), basic));
            line->addWidget(makeButton("SpeedButton56M", QStringLiteral("-1"), basic));
        } else if (name == QLatin1String("xEdit12")) {
            auto *box = new QCheckBox(QStringLiteral("일괄문자전송제외"), basic);
            box->setObjectName(QStringLiteral("CheckBox80"));
            keep(box);
            m_entryControls << box;
            line->addWidget(box);
        }
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label, basic), row, 0);
        grid->addLayout(line, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    auto *right = new QVBoxLayout(notes);
    m_memo = new QPlainTextEdit(notes);
    m_memo->setObjectName(QStringLiteral("Memo88"));
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(60);
    right->addWidget(keep(m_memo), 1);
    auto *texts = new QGridLayout;
    texts->setVerticalSpacing(2);
    int textRow = 0;
    for (const EditDef &d : kNotes) {
        texts->addWidget(new QLabel(QString::fromUtf8(d.label), notes), textRow, 0);
        texts->addWidget(makeEdit(d, notes), textRow++, 1);
    }
    right->addLayout(texts);
    auto *saveRow = new QHBoxLayout;
    struct Cmd { const char *name; const char *caption; const char *hint; };
    const Cmd saveCmds[] = {{"BitBtnSaveOK", "저장[F12]", "접수 자료를 저장합니다"},
                            {"BitBtnSaveCancel", "취소[Esc]", "작업을 취소합니다"},
                            {"BitBtnContinue", "계속입력[F2]", "접수를 계속 입력(자동저장)할수 있습니다."}};
    for (const Cmd &c : saveCmds) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        b->setToolTip(QString::fromUtf8(c.hint));
        b->setAutoDefault(false);
        keep(b);
        m_editButtons << b;
        saveRow->addWidget(b);
    }
    right->addLayout(saveRow);
    m_callGrid = new QTableWidget(0, 2, notes);
    m_callGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_callGrid->setHorizontalHeaderLabels({QStringLiteral("발신날짜"), QStringLiteral("시간")});
    m_callGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_callGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_callGrid->setSelectionMode(QAbstractItemView::SingleSelection);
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
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(control(order[i - 1]), control(order[i]));

    const Cmd cmds[] = {
        {"SpeedButtonAdd", "입력[F2]", "자료를 입력합니다"},
        {"SpeedButtonRep", "수정[F3]", "자료를 수정합니다"},
        {"SpeedButtonDel", "삭제[F4]", "자료를 삭제합니다"},
        {"SpeedButtonSeek", "검색[F5]", "자료를 검색합니다"},
        {"SpeedButtonALL", "목록[F7]", "전체 고객 자료를 관리합니다"},
        {"SpeedButtonMemo", "메모장", "현재 자료의 참고사항을 기입합니다"},
        {"SpeedButtonSMS", "문자전송", "문자전송"},
        {"SpeedButtonPrt", "신상카드", "신상 카드를 출력합니다"},
        {"SpeedButtonLST", "현금출납", "현금출납"},
        {"SpeedButtonBPTEL", "상담내역", "상담내역"},
        {"SpeedButtonPic", "그림정보", "그림정보"},
        {"BitBtnExit", "닫기", ""},
    };
    auto *cmdRow = new QHBoxLayout;
    for (const Cmd &c : cmds) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        b->setToolTip(QString::fromUtf8(c.hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        keep(b);
        m_browseButtons << b;
        cmdRow->addWidget(b);
    }
    main->addLayout(cmdRow);
    resize(900, 560);
}

} // namespace gw
