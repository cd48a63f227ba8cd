// The controls of the staff record form, their masks, limits and focus
// order. Every widget carries its control name as objectName.

#include "staff/gwn_main.h"

#include "core/action.h"
#include "foundation/txedit.h"
#include "staff/gwn_orders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const char *const kPhoneMask = "###-##########";
const char *const kDateMask = "9999.99.99";

struct EditDef {
    const char *name;
    const char *label;
    const char *mask;
    int max;
    int block;
};

// Field order = focus order.
const EditDef kEdits[] = {
    {"xEdit07", " 구분일자", kDateMask, 0, 0},
    {"xEdit04", "*근무구분", "", 10, 0},
    {"xEdit06", " 구분코드 ", "", 2, 0},
    {"xEdit01", " 직원성명", "", 10, 0},
    {"xEdit02", " 영문한자", "", 22, 0},
    {"xEdit08", " 주민등록", "######-#######", 0, 0},
    {"xEdit19", " 회원번호", "", 10, 0},
    {"xEdit20", " 자격증", "", 10, 0},
    {"xEdit12", " 휴대폰", kPhoneMask, 0, 0},
    {"xEdit18", " E-Mail", "", 15, 0},
    {"xEdit18MailSite", "@", "", 19, 0},
    {"xEdit50", " 기념일-1", kDateMask, 0, 0},
    {"xEdit51", " 기념일-2", kDateMask, 0, 0},
    {"xEdit52", " 기념일-3", kDateMask, 0, 0},
    {"xEdit32", "*주    소", "", 40, 1},
    {"xEdit31", " 우편번호", "", 7, 1},
    {"xEdit33", " 번지/호", "", 40, 1},
    {"xEdit34", " 전화번호", kPhoneMask, 0, 1},
    {"xEdit35", " 팩    스", kPhoneMask, 0, 1},
    {"xEdit22", "*지사주소", "", 40, 1},
    {"xEdit21", " 우편번호", "", 7, 1},
    {"xEdit23", " 번지/호", "", 40, 1},
    {"xEdit24", " 지사상호", "", 30, 1},
    {"xEdit25", " 담당부서", "", 14, 1},
    {"xEdit26", "*직    책", "", 14, 1},
    {"xEdit27", " 전화번호", kPhoneMask, 0, 1},
    {"xEdit28", " 팩    스", kPhoneMask, 0, 1},
    {"xEdit10", "기  타(1)", "", 55, 2},
    {"xEdit15", "(2)", "", 55, 2},
    {"xEdit41", "(3)", "", 55, 2},
    {"xEdit43", "(4)", "", 55, 2},
};

// Captions beside the anniversaries.
const char *anniversaryNote(const QString &name)
{
    if (name == QLatin1String("xEdit50"))
        return "(본인생일)";
    if (name == QLatin1String("xEdit51"))
        return "(결혼기념일)";
    if (name == QLatin1String("xEdit52"))
        return "(배우자생일)";
    return nullptr;
}

} // namespace

TxEdit *TFormGWNmain::edit(const char *name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

QCheckBox *TFormGWNmain::check(const char *name) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(QLatin1String(name)));
}

QWidget *TFormGWNmain::control(const char *name) const
{
    return m_controls.value(QLatin1String(name));
}

void TFormGWNmain::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);

    // Top row: mode caption, sort order, navigator, counter, reminder.
    auto *top = new QHBoxLayout;
    top->addWidget(modeLabel());
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("ComboBoxSortOrder"));
    m_sort->setFocusPolicy(Qt::NoFocus);
    for (const StaffOrder &o : StaffOrders())
        m_sort->addItem(o.formCaption);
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
        m_controls.insert(b->objectName(), b);
        connect(b, &QToolButton::clicked, this, guarded([this, i] {
                    if (!m_gwn.isOpen())
                        return;
                    if (i == 1 || i == 2) {
                        moveRecord(i == 1 ? -1 : 1);
                        return;
                    }
                    if (i == 0)
                        m_gwn.cursor().first();
                    else
                        m_gwn.cursor().last();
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

    // Entry panel: the person; home and branch; free texts and notes.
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

    const int byteWidth = QFontMetrics(TxEdit().font()).horizontalAdvance(QLatin1Char('0'));
    auto fitWidth = [byteWidth](QWidget *w, int bytes) {
        w->setMinimumWidth(std::min(bytes, 14) * byteWidth + 12);
        w->setMaximumWidth(std::max(bytes, 6) * byteWidth + 12);
    };
    int rows[3] = {0, 0, 0};
    auto place = [&](int block, QWidget *label, QWidget *w, QWidget *aid = nullptr) {
        QGridLayout *g = grids[block];
        const int row = rows[block]++;
        if (label)
            g->addWidget(label, row, 0);
        if (!aid) {
            g->addWidget(w, row, 1);
            return;
        }
        auto *pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(w, 1);
        pair->addWidget(aid);
        pair->addStretch();
        g->addLayout(pair, row, 1);
    };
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
        if (field == QLatin1String("xEdit31") || field == QLatin1String("xEdit21")) {
            auto *box = new QCheckBox(QStringLiteral("D.M"), panel);
            box->setObjectName(QStringLiteral("CheckBoxDM") + field.mid(5));
            box->setFocusPolicy(Qt::NoFocus);
            m_controls.insert(box->objectName(), box);
            m_editButtons << box;
            return box;
        }
        if (field == QLatin1String("xEdit04"))
            return makeAid("Button04", QStringLiteral("선택"));
        if (field == QLatin1String("xEdit26"))
            return makeAid("Button26", QStringLiteral("선택"));
        if (field == QLatin1String("xEdit07"))
            return makeAid("Button07", QStringLiteral("달력"));
        if (const char *note = anniversaryNote(field)) {
            auto *l = new QLabel(QString::fromUtf8(note), panel);
            return l;
        }
        return nullptr;
    };

    auto *key = new TxEdit(panel);
    key->setObjectName(QStringLiteral("xEdit05"));
    key->setMaxLength(10);
    key->setReadOnly(true);
    key->setFocusPolicy(Qt::ClickFocus);
    key->setStyleSheet(QStringLiteral("background: yellow"));
    key->installEventFilter(this);
    fitWidth(key, 10);
    m_controls.insert(key->objectName(), key);
    place(0, new QLabel(QStringLiteral(" 관리번호"), panel), key);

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
        e->installEventFilter(this);
        fitWidth(e, *d.mask ? int(qstrlen(d.mask)) : d.max);
        m_controls.insert(name, e);
        m_entryControls << e;
        auto *label = new QLabel(QString::fromUtf8(d.label), panel);
        if (name == QLatin1String("xEdit18")) {
            mailRow = new QHBoxLayout;
            mailRow->setSpacing(2);
            mailRow->addWidget(e, 1);
            grids[0]->addWidget(label, rows[0], 0);
            grids[0]->addLayout(mailRow, rows[0]++, 1);
        } else if (name == QLatin1String("xEdit18MailSite")) {
            mailRow->addWidget(label);
            mailRow->addWidget(e, 1);
            mailRow->addWidget(makeAid("Button18", QStringLiteral("선택")));
            mailRow->addStretch();
        } else {
            place(d.block, label, e, aidFor(name));
        }
        chain(e);
        if (name == QLatin1String("xEdit01")) {
            m_sex = new QComboBox(panel);
            m_sex->setObjectName(QStringLiteral("ComboBox03"));
            m_sex->addItems({QStringLiteral("    "), QStringLiteral("남자"), QStringLiteral("여자")});
            m_sex->installEventFilter(this);
            m_controls.insert(m_sex->objectName(), m_sex);
            m_entryControls << m_sex;
            place(0, new QLabel(QStringLiteral(" 성  별"), panel), m_sex);
            chain(m_sex);
        }
    }

    m_memo = new QPlainTextEdit(panel);
    m_memo->setObjectName(QStringLiteral("Memo88"));
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(60);
    m_controls.insert(m_memo->objectName(), m_memo);
    grids[2]->addWidget(m_memo, rows[2]++, 0, 1, 2);
    for (QGridLayout *g : grids)
        g->setColumnStretch(1, 1);
    grids[0]->setRowStretch(rows[0], 1);
    grids[1]->setRowStretch(rows[1], 1);
    grids[2]->setRowStretch(rows[2] - 1, 1);

    struct Cmd { const char *name; const char *caption; bool browse; };
    const Cmd cmds[] = {
        {"SpeedButtonAdd", "입력[F2]", true},      {"SpeedButtonRep", "수정[F3]", true},
        {"SpeedButtonDel", "삭제[F4]", true},      {"SpeedButtonSeek", "검색[F5]", true},
        {"SpeedButtonALL", "직원대장[F7]", true},  {"SpeedButtonSMS", "문자전송", true},
        {"SpeedButtonMemo", "메모장", true},       {"SpeedButtonPrt", "신상카드", true},
        {"SpeedButtonPic", "그림정보", true},      {"BitBtnExit", "닫기", true},
        {"BitBtnSaveOK", "저장[F12]", false},      {"BitBtnSaveCancel", "취소[Esc]", false},
        {"BitBtnContinue", "계속입력[F2]", false},
    };
    auto *cmdRow = new QHBoxLayout;
    for (const Cmd &c : cmds) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        b->setFocusPolicy(c.browse ? Qt::NoFocus : Qt::StrongFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 12);
        m_controls.insert(b->objectName(), b);
        (c.browse ? m_browseButtons : m_editButtons) << b;
        cmdRow->addWidget(b);
    }
    control("SpeedButtonPrt")->setToolTip(QStringLiteral("신상 카드를 출력합니다"));
    setTabOrder(edit("xEdit43"), control("BitBtnSaveOK"));
    setTabOrder(control("BitBtnSaveOK"), control("BitBtnSaveCancel"));
    setTabOrder(control("BitBtnSaveCancel"), control("BitBtnContinue"));
    main->addLayout(cmdRow);
}

} // namespace gw
