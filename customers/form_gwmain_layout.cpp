// The controls of the customer record form, their masks, limits and focus
// order. Every widget carries its control name as objectName.

#include "customers/form_gwmain.h"

#include "core/action.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kPhoneMask = QStringLiteral("###-##########");
const QString kDateMask = QStringLiteral("9999.99.99");

struct EditDef {
    const char *name;
    const char *label;   // caption beside it (empty: none of its own)
    const char *mask;    // TextFormat
    int max;             // MaxLength (bytes), 0 none
    bool korean;         // Korean input mode
};

// Field order = focus order.
const EditDef kEdits[] = {
    {"xEdit07", "구분일자", "9999.99.99", 0, false},
    {"xEdit19", "회원번호", "", 20, false},
    {"xEdit04", "*고객분류", "", 10, true},
    {"xEdit06", "구분코드", "", 2, false},
    {"xEdit01", "고객성명", "", 10, true},
    {"xEdit02", "영문한자", "", 22, false},
    {"xEdit18", "전자메일", "", 15, false},
    {"xEdit18MailSite", "@", "", 19, false},
    {"xEdit12", "휴 대 폰", "###-##########", 0, false},
    {"xEdit14", "차량정보", "", 14, true},
    {"xEdit09", "*직    업", "", 14, true},
    {"xEdit08", " 생년월일", "9999.99.99", 0, false},
    {"xEdit20", "자 격 증", "", 20, true},
    {"xEdit50", " 기념일-1", "9999.99.99", 0, false},
    {"xEdit51", " 기념일-2", "9999.99.99", 0, false},
    {"xEdit52", " 기념일-3", "9999.99.99", 0, false},
    {"xEdit32", "자택주소", "", 40, true},
    {"xEdit31", "우편번호", "", 0, false},
    {"xEdit33", "번지/호", "", 40, true},
    {"xEdit34", "자택전화", "###-##########", 0, false},
    {"xEdit34B", "자택전화2", "###-##########", 0, false},
    {"xEdit35", "자택팩스", "###-##########", 0, false},
    {"xEdit24", "직장상호", "", 30, true},
    {"xEdit25", "담당부서", "", 14, true},
    {"xEdit26", "직    책", "", 14, true},
    {"xEdit22", "직장주소", "", 40, true},
    {"xEdit21", "우편번호", "", 0, false},
    {"xEdit23", "번지/호", "", 40, true},
    {"xEdit27", "직장전화", "###-##########", 0, false},
    {"xEdit27B", "직장전화2", "###-##########", 0, false},
    {"xEdit28", "직장팩스", "###-##########", 0, false},
    {"xEdit10", "기  타(1)", "", 55, true},
    {"xEdit15", "기  타(2)", "", 55, true},
    {"xEdit41", "기  타(3)", "", 55, true},
    {"xEdit43", "기  타(4)", "", 55, true},
    {"xEdit70", "최근거래", "9999.99.99", 0, false},
    {"xEdit55", "이용실적", "9,999,999", 0, false},
    {"xEdit56", "거래횟수", "9,999,999", 0, false},
    {"xEdit57", "누적금액", "9,999,999,999", 0, false},
};

// Labels whose captions the settings can change.
const char *const kRelabel[] = {"07", "19", "04", "06", "02", "14", "09", "20", "24", "25",
                                "50", "70", "55", "56", "57", "10", "15", "41", "43"};

bool isRelabelled(const QString &number)
{
    for (const char *n : kRelabel)
        if (number == QLatin1String(n))
            return true;
    return false;
}

} // namespace

void TFormGWMain::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);

    // Top row: mode caption, sort order, navigator, record counter, and the
    // reminder shown while entering.
    auto *top = new QHBoxLayout;
    top->addWidget(modeLabel());
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("ComboBoxSortOrder"));
    m_sort->setFocusPolicy(Qt::NoFocus);
    m_sort->addItems({QStringLiteral("1.고객성명순"), QStringLiteral("2.고객분류순"), QStringLiteral("3.관리번호순"),
                      QStringLiteral("4.구분코드순"), QStringLiteral("5.구분일자순"), QStringLiteral("6.주민번호순"),
                      QStringLiteral("7.직  업  순"), QStringLiteral("8.D.M 주소순"), QStringLiteral("9.회원번호순"),
                      QStringLiteral("A.자 격 증순"), QStringLiteral("B.직장우편순"), QStringLiteral("C.직장상호순"),
                      QStringLiteral("D.회사직책순"), QStringLiteral("E.자택우편순"), QStringLiteral("F.이용실적순"),
                      QStringLiteral("G.거래횟수순"), QStringLiteral("H.누적금액순 "), QStringLiteral("I.최근거래순")});
    top->addWidget(m_sort);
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
        navLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, guarded([this, i] {
                    gwdb::Cursor &c = m_gwm.cursor();
                    if (i == 0)
                        c.first();
                    else if (i == 1) {
                        if (!c.prev())
                            c.first();
                    } else if (i == 2) {
                        if (!c.next())
                            c.last();
                    } else
                        c.last();
                    afterMove();
                }));
    }
    top->addWidget(nav);
    m_browseButtons << m_sort << nav;
    auto *counter = new QLabel(QStringLiteral("0 / 0"), this);
    counter->setObjectName(QStringLiteral("StaticTextRec"));
    m_controls.insert(counter->objectName(), counter);
    top->addWidget(counter);
    top->addStretch();
    auto *warn = new QLabel(QStringLiteral("[항목내용을 입력했을 경우 필히 Enter를 치십시오]"), this);
    warn->setObjectName(QStringLiteral("LabelWarn"));
    m_controls.insert(warn->objectName(), warn);
    top->addWidget(warn);
    main->addLayout(top);

    // Entry panel: three blocks side by side (the person; home and office;
    // the free texts, figures and notes), each a grid of label, field and
    // the entry aid that serves the field.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelMain"));
    m_controls.insert(panel->objectName(), panel);
    auto *blocks = new QHBoxLayout(panel);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(6);
    QGridLayout *grids[3];
    for (QGridLayout *&g : grids) {
        g = new QGridLayout;
        g->setVerticalSpacing(2);
        g->setHorizontalSpacing(4);
        blocks->addLayout(g);
    }
    blocks->setStretch(0, 3);
    blocks->setStretch(1, 4);
    blocks->setStretch(2, 4);
    main->addWidget(panel, 1);

    // Widths follow what a field holds: its bytes (a Korean syllable is
    // two), capped so that the three blocks share a 1024-pixel screen.
    const int byteWidth = QFontMetrics(TxEdit().font()).horizontalAdvance(QLatin1Char('0'));
    auto fitWidth = [byteWidth](QWidget *w, int bytes) {
        w->setMinimumWidth(std::min(bytes, 14) * byteWidth + 12);
        w->setMaximumWidth(std::max(bytes, 6) * byteWidth + 12);
    };

    // Rows of each block; the next free row of a block.
    int rows[3] = {0, 0, 0};
    auto place = [&](int block, QWidget *label, QWidget *w, QWidget *aid = nullptr) {
        QGridLayout *g = grids[block];
        const int row = rows[block]++;
        if (label)
            g->addWidget(label, row, 0);
        if (aid) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(w, 1);
            pair->addWidget(aid);
            pair->addStretch();
            g->addLayout(pair, row, 1);
        } else {
            g->addWidget(w, row, 1);
        }
    };
    // The person's block ends with the anniversaries; home and office follow
    // in the second block; the rest in the third.
    auto blockOf = [](const QString &name) {
        static const QStringList second = {"xEdit32", "xEdit31", "xEdit33", "xEdit34", "xEdit34B", "xEdit35",
                                           "xEdit24", "xEdit25", "xEdit26", "xEdit22", "xEdit21", "xEdit23",
                                           "xEdit27", "xEdit27B", "xEdit28"};
        static const QStringList third = {"xEdit10", "xEdit15", "xEdit41", "xEdit43",
                                          "xEdit70", "xEdit55", "xEdit56", "xEdit57"};
        return second.contains(name) ? 1 : third.contains(name) ? 2 : 0;
    };

    // Entry aids, each beside the field it serves.
    struct Aid { const char *name; const char *caption; const char *field; };
    const Aid aids[] = {{"Button04", "선택", "xEdit04"}, {"Button09", "선택", "xEdit09"},
                        {"Button26", "선택", "xEdit26"}, {"Button18", "선택", "xEdit18MailSite"},
                        {"Button07", "달력", "xEdit07"}, {"Button70", "달력", "xEdit70"}};
    auto makeAid = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(caption) + 14);
        m_controls.insert(b->objectName(), b);
        m_editButtons << b;
        return b;
    };
    auto aidFor = [&](const QString &field) -> QWidget * {
        // The DM boxes stand beside the zip of the address they choose.
        if (field == QLatin1String("xEdit31") || field == QLatin1String("xEdit21")) {
            auto *box = new QCheckBox(QStringLiteral("D.M"), panel);
            box->setObjectName(QStringLiteral("CheckBoxDM") + field.mid(5));
            box->setFocusPolicy(Qt::NoFocus);
            m_controls.insert(box->objectName(), box);
            m_editButtons << box;
            return box;
        }
        for (const Aid &a : aids)
            if (field == QLatin1String(a.field))
                return makeAid(a.name, QString::fromUtf8(a.caption));
        return nullptr;
    };

    auto *code = new TxEdit(panel);
    code->setObjectName(QStringLiteral("xEdit05"));
    code->setMaxLength(10);
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::ClickFocus);
    code->setStyleSheet(QStringLiteral("background: yellow"));
    code->installEventFilter(this);
    fitWidth(code, 10);
    m_controls.insert(code->objectName(), code);
    place(0, new QLabel(QStringLiteral("관리번호"), panel), code);

    QWidget *previous = nullptr;
    auto chain = [&](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    QHBoxLayout *mailRow = nullptr;
    for (const EditDef &d : kEdits) {
        auto *e = new TxEdit(panel);
        const QString name = QLatin1String(d.name);
        e->setObjectName(name);
        if (*d.mask)
            e->setTextFormat(QLatin1String(d.mask));
        if (d.max > 0)
            e->setMaxLength(d.max);
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
        e->setProperty("koreanInput", d.korean);
        e->installEventFilter(this);
        fitWidth(e, *d.mask ? int(QByteArray(d.mask).size()) : (d.max > 0 ? d.max : 8));
        m_controls.insert(name, e);
        m_entryControls << e;
        auto *label = new QLabel(QString::fromUtf8(d.label), panel);
        const QString number = name.mid(5);
        if (isRelabelled(number)) {
            label->setObjectName(QStringLiteral("Label") + number);
            m_controls.insert(label->objectName(), label);
        }
        const int block = blockOf(name);
        if (name == QLatin1String("xEdit18")) {
            // The e-mail's name and site share one row: name @ site [선택].
            mailRow = new QHBoxLayout;
            mailRow->setSpacing(2);
            mailRow->addWidget(e, 1);
            grids[0]->addWidget(label, rows[0], 0);
            grids[0]->addLayout(mailRow, rows[0]++, 1);
        } else if (name == QLatin1String("xEdit18MailSite")) {
            mailRow->addWidget(label);
            mailRow->addWidget(e, 1);
            mailRow->addWidget(aidFor(name));
            mailRow->addStretch();
        } else {
            place(block, label, e, aidFor(name));
        }
        chain(e);
        if (name == QLatin1String("xEdit01")) {
            m_sex = new QComboBox(panel);
            m_sex->setObjectName(QStringLiteral("ComboBox03"));
            m_sex->addItems({QStringLiteral("    "), QStringLiteral("남자"), QStringLiteral("여자")});
            m_sex->installEventFilter(this);
            m_controls.insert(m_sex->objectName(), m_sex);
            m_entryControls << m_sex;
            place(0, new QLabel(QStringLiteral("성    별"), panel), m_sex);
            chain(m_sex);
        }
        if (name == QLatin1String("xEdit52")) {
            const char *boxes[] = {"CheckBox80", "CheckBox50X", "CheckBox51X", "CheckBox52X"};
            auto *row = new QHBoxLayout;
            for (const char *b : boxes) {
                auto *box = new QCheckBox(b == boxes[0] ? QStringLiteral("일괄문자전송제외") : QStringLiteral("음력"), panel);
                box->setObjectName(QLatin1String(b));
                m_controls.insert(box->objectName(), box);
                m_entryControls << box;
                row->addWidget(box);
                chain(box);
            }
            row->addStretch();
            grids[0]->addLayout(row, rows[0]++, 0, 1, 2);
        }
        if (name == QLatin1String("xEdit56")) {
            // The counter buttons change the transaction count.
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            grids[2]->removeWidget(e);
            pair->addWidget(e, 1);
            pair->addWidget(makeAid("SpeedButton56P", QStringLiteral("+")));
            pair->addWidget(makeAid("SpeedButton56M", QStringLiteral("-")));
            pair->addStretch();
            grids[2]->addLayout(pair, rows[2] - 1, 1);
        }
    }

    auto *balance = new TxEdit(panel);
    balance->setObjectName(QStringLiteral("xEdit58"));
    balance->setTextFormat(QStringLiteral("9,999,999,999"));
    balance->setReadOnly(true);
    balance->setFocusPolicy(Qt::NoFocus);
    fitWidth(balance, 13);
    m_controls.insert(balance->objectName(), balance);
    place(2, new QLabel(QStringLiteral("미수잔액"), panel), balance);

    m_memo = new QPlainTextEdit(panel);
    m_memo->setObjectName(QStringLiteral("Memo88"));
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(60);
    m_controls.insert(m_memo->objectName(), m_memo);
    grids[2]->addWidget(m_memo, rows[2]++, 0, 1, 2);
    for (QGridLayout *g : grids) {
        g->setColumnStretch(1, 1);
        if (g != grids[2])
            g->setRowStretch(rows[g == grids[0] ? 0 : 1], 1);
    }
    grids[2]->setRowStretch(rows[2] - 1, 1);

    // Command rows: the browsing commands, then the rest with the three
    // editing buttons, two rows that fit a 1024-pixel screen.
    struct Cmd { const char *name; const char *caption; bool browse; };
    const Cmd cmds[] = {
        {"SpeedButtonAdd", "입력[F2]", true},      {"SpeedButtonRep", "수정[F3]", true},
        {"SpeedButtonDel", "삭제[F4]", true},      {"SpeedButtonSeek", "검색[F5]", true},
        {"SpeedButtonALL", "목록[F7]", true},      {"SpeedButtonMemo", "메모장[F8]", true},
        {"SpeedButtonSMS", "문자전송", true},      {"SpeedButtonPrt", "신상카드", true},
        {"SpeedButtonLST", "입금미수", true},      {"SpeedButtonLST2", "현금출납", true},
        {"SpeedButtonBPTEL", "상담내역", true},    {"SpeedButtonPic", "그림정보", true},
        {"SpeedButtonSet", "환경설정", true},      {"BitBtnExit", "닫기", true},
        {"BitBtnSaveOK", "저장[F12]", false},      {"BitBtnSaveCancel", "취소[Esc]", false},
        {"BitBtnContinue", "계속입력[F2]", false}, {"SpeedButtonEmail2", "전자메일", true},
        {"SpeedButtonVideoGrab", "영상입력", true},
    };
    QHBoxLayout *cmdRows[2] = {new QHBoxLayout, new QHBoxLayout};
    int index = 0;
    for (const Cmd &c : cmds) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        b->setFocusPolicy(c.browse ? Qt::NoFocus : Qt::StrongFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 16);
        m_controls.insert(b->objectName(), b);
        (c.browse ? m_browseButtons : m_editButtons) << b;
        cmdRows[index++ < 9 ? 0 : 1]->addWidget(b);
    }
    m_controls.value(QStringLiteral("SpeedButtonPrt"))->setToolTip(QStringLiteral("신상 카드를 출력합니다"));
    m_controls.value(QStringLiteral("SpeedButtonSet"))->setToolTip(QStringLiteral("사용자 환경을 설정합니다"));
    m_controls.value(QStringLiteral("SpeedButtonEmail2"))->hide();
    m_controls.value(QStringLiteral("SpeedButtonVideoGrab"))->hide();
    setTabOrder(edit("xEdit57"), m_controls.value(QStringLiteral("BitBtnSaveOK")));
    setTabOrder(m_controls.value(QStringLiteral("BitBtnSaveOK")), m_controls.value(QStringLiteral("BitBtnSaveCancel")));
    setTabOrder(m_controls.value(QStringLiteral("BitBtnSaveCancel")), m_controls.value(QStringLiteral("BitBtnContinue")));
    for (QHBoxLayout *row : cmdRows)
        main->addLayout(row);
}

} // namespace gw
