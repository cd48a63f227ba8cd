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

using FieldDef = CardForm::FieldDef;

// Field order = focus order; the blocks: the person, home and office, the
// free texts and figures.
const FieldDef kEdits[] = {
    {"xEdit07", "구분일자", "9999.99.99", 0, 0, false},
    {"xEdit19", "회원번호", "", 20, 0, false},
    {"xEdit04", "*고객분류", "", 10, 0, true},
    {"xEdit06", "구분코드", "", 2, 0, false},
    {"xEdit01", "고객성명", "", 10, 0, true},
    {"xEdit02", "영문한자", "", 22, 0, false},
    {"xEdit18", "전자메일", "", 15, 0, false},
    {"xEdit18MailSite", "@", "", 19, 0, false},
    {"xEdit12", "휴 대 폰", "###-##########", 0, 0, false},
    {"xEdit14", "차량정보", "", 14, 0, true},
    {"xEdit09", "*직    업", "", 14, 0, true},
    {"xEdit08", " 생년월일", "9999.99.99", 0, 0, false},
    {"xEdit20", "자 격 증", "", 20, 0, true},
    {"xEdit50", " 기념일-1", "9999.99.99", 0, 0, false},
    {"xEdit51", " 기념일-2", "9999.99.99", 0, 0, false},
    {"xEdit52", " 기념일-3", "9999.99.99", 0, 0, false},
    {"xEdit32", "자택주소", "", 40, 1, true},
    {"xEdit31", "우편번호", "", 0, 1, false},
    {"xEdit33", "번지/호", "", 40, 1, true},
    {"xEdit34", "자택전화", "###-##########", 0, 1, false},
    {"xEdit34B", "자택전화2", "###-##########", 0, 1, false},
    {"xEdit35", "자택팩스", "###-##########", 0, 1, false},
    {"xEdit24", "직장상호", "", 30, 1, true},
    {"xEdit25", "담당부서", "", 14, 1, true},
    {"xEdit26", "직    책", "", 14, 1, true},
    {"xEdit22", "직장주소", "", 40, 1, true},
    {"xEdit21", "우편번호", "", 0, 1, false},
    {"xEdit23", "번지/호", "", 40, 1, true},
    {"xEdit27", "직장전화", "###-##########", 0, 1, false},
    {"xEdit27B", "직장전화2", "###-##########", 0, 1, false},
    {"xEdit28", "직장팩스", "###-##########", 0, 1, false},
    {"xEdit10", "기  타(1)", "", 55, 2, true},
    {"xEdit15", "기  타(2)", "", 55, 2, true},
    {"xEdit41", "기  타(3)", "", 55, 2, true},
    {"xEdit43", "기  타(4)", "", 55, 2, true},
    {"xEdit70", "최근거래", "9999.99.99", 0, 2, false},
    {"xEdit55", "이용실적", "9,999,999", 0, 2, false},
    {"xEdit56", "거래횟수", "9,999,999", 0, 2, false},
    {"xEdit57", "누적금액", "9,999,999,999", 0, 2, false},
};

// Entry aids, each beside the field it serves.
const CardForm::AidDef kAids[] = {{"Button04", "선택", "xEdit04"}, {"Button09", "선택", "xEdit09"},
                                  {"Button26", "선택", "xEdit26"}, {"Button18", "선택", "xEdit18MailSite"},
                                  {"Button07", "달력", "xEdit07"}, {"Button70", "달력", "xEdit70"}};

// Command rows: the browsing commands, then the rest with the three
// editing buttons, two rows that fit a 1024-pixel screen.
const CardForm::CommandDef kCommands[] = {
    {"SpeedButtonAdd", "입력[F2]", "", true},      {"SpeedButtonRep", "수정[F3]", "", true},
    {"SpeedButtonDel", "삭제[F4]", "", true},      {"SpeedButtonSeek", "검색[F5]", "", true},
    {"SpeedButtonALL", "목록[F7]", "", true},      {"SpeedButtonMemo", "메모장[F8]", "", true},
    {"SpeedButtonSMS", "문자전송", "", true},      {"SpeedButtonPrt", "신상카드", "신상 카드를 출력합니다", true},
    {"SpeedButtonLST", "입금미수", "", true},      {"SpeedButtonLST2", "현금출납", "", true},
    {"SpeedButtonBPTEL", "상담내역", "", true},    {"SpeedButtonPic", "그림정보", "", true},
    {"SpeedButtonSet", "환경설정", "사용자 환경을 설정합니다", true}, {"BitBtnExit", "닫기", "", true},
    {"BitBtnSaveOK", "저장[F12]", "", false},      {"BitBtnSaveCancel", "취소[Esc]", "", false},
    {"BitBtnContinue", "계속입력[F2]", "", false}, {"SpeedButtonEmail2", "전자메일", "", true},
    {"SpeedButtonVideoGrab", "영상입력", "", true},
};

// Labels whose captions the settings can change.
const char *const kRelabel[] = {"07", "19", "04", "06", "02", "14", "09", "20", "24", "25",
                                "50", "70", "55", "56", "57", "10", "15", "41", "43"};

// Compares the whole text after "xEdit", so "34B" or "18MailSite" would need an entry of its own
// to match.
bool isRelabelled(const QString &number)
{
    for (const char *n : kRelabel)
        if (number == QLatin1String(n))
            return true;
    return false;
}

} // namespace

// Cuts the five characters of "xEdit" off the name and looks up the rest: "xEdit07" gives "07",
// which is in kRelabel, so its label is named "Label07" and kept. The other labels, such as that
// of "xEdit01", stay unnamed and are not kept, so a caption that is to become changeable needs an
// entry in kRelabel.
QLabel *TFormGWMain::fieldLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    const QString number = name.mid(5);
    if (isRelabelled(number)) {
        label->setObjectName(QStringLiteral("Label") + number);
        keep(label);
    }
    return label;
}

// Adds what a plain table row cannot express, once the named field is in its grid: the check boxes
// after xEdit52, the counter buttons beside xEdit56 and the balance row after xEdit57. For other
// names it does nothing. It looks the field up and relies on the row counter already standing past
// it, so it must not run before the field is placed.
void TFormGWMain::fieldPlaced(const QString &name)
{
    if (name == QLatin1String("xEdit52")) {
        // The SMS exclusion and the three lunar boxes follow the
        // anniversaries in the focus order.
        const char *boxes[] = {"CheckBox80", "CheckBox50X", "CheckBox51X", "CheckBox52X"};
        auto *row = new QHBoxLayout;
        // The chain starts at the last anniversary field and moves on box by box: xEdit52,
        // CheckBox80, CheckBox50X, CheckBox51X, CheckBox52X.
        QWidget *previous = edit("xEdit52");
        for (const char *b : boxes) {
            // Compares pointers, not text. This works because b is copied from the same array, so
            // it equals boxes[0] only in the first pass.
            auto *box = new QCheckBox(b == boxes[0] ? QStringLiteral("일괄문자전송제외") : QStringLiteral("음력"), m_panel);
            box->setObjectName(QLatin1String(b));
            if (b != boxes[0]) { // "CheckBox50X" says the calendar of the anniversary "xEdit50"
                // "CheckBox" is eight characters long, so mid(8, 2) takes "50" from "CheckBox50X"
                // and the field is xEdit50. All three anniversary fields have to exist by now;
                // kEdits lists xEdit50 and xEdit51 ahead of xEdit52 for that reason.
                TxEdit *anniversary = edit(QStringLiteral("xEdit") + QLatin1String(b).mid(8, 2));
                anniversary->setLunarBox(box);
                anniversary->setAnniversary(true);
            }
            keep(box);
            // Registered by hand because the boxes are created here and are not entries of kEdits.
            m_entryControls << box;
            row->addWidget(box);
            setTabOrder(previous, box);
            previous = box;
        }
        row->addStretch();
        // The row of boxes spans the label and field columns of the first block and uses up one
        // row, so the next field lands below it.
        m_grids[0]->addLayout(row, m_rows[0]++, 0, 1, 2);
    } else if (name == QLatin1String("xEdit56")) {
        // The counter buttons change the transaction count.
        TxEdit *e = edit("xEdit56");
        auto *pair = new QHBoxLayout;
        pair->setSpacing(2);
        // The edit already sits alone in its cell. It is taken out of the grid first, since a
        // widget belongs to one layout at a time, and then goes back inside the pair.
        m_grids[2]->removeWidget(e);
        pair->addWidget(e, 1);
        pair->addWidget(makeAid("SpeedButton56P", QStringLiteral("+"), m_panel));
        pair->addWidget(makeAid("SpeedButton56M", QStringLiteral("-"), m_panel));
        pair->addStretch();
        // The counter already points to the next free row, so the field's own row is one less:
        // with the counter at 7, the pair goes into row 6, column 1.
        m_grids[2]->addLayout(pair, m_rows[2] - 1, 1);
    } else if (name == QLatin1String("xEdit57")) {
        // The outstanding balance is shown but not typed. It is missing from kEdits, is read-only
        // and takes no focus, so Tab goes from xEdit57 past it to the save button.
        auto *balance = new TxEdit(m_panel);
        balance->setObjectName(QStringLiteral("xEdit58"));
        balance->setTextFormat(QStringLiteral("9,999,999,999"));
        balance->setReadOnly(true);
        balance->setFocusPolicy(Qt::NoFocus);
        fitWidth(balance, 13);
        keep(balance);
        placeRow(2, new QLabel(QStringLiteral("미수잔액"), m_panel), balance);
    }
}

// The steps depend on each other: buildBlocks creates the fields and buildCommandRows the buttons,
// and only then can both be looked up by name for hiding and for the focus chain.
void TFormGWMain::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);
    m_sort = new QComboBox(this);
    // The character before the dot follows the item's index: "1" is index 0, "9" is 8, "A" is 9
    // and "I" is 17. An item inserted in the middle shifts the index of all that follow.
    m_sort->addItems({QStringLiteral("1.고객성명순"), QStringLiteral("2.고객분류순"), QStringLiteral("3.관리번호순"),
                      QStringLiteral("4.구분코드순"), QStringLiteral("5.구분일자순"), QStringLiteral("6.주민번호순"),
                      QStringLiteral("7.직  업  순"), QStringLiteral("8.D.M 주소순"), QStringLiteral("9.회원번호순"),
                      QStringLiteral("A.자 격 증순"), QStringLiteral("B.직장우편순"), QStringLiteral("C.직장상호순"),
                      QStringLiteral("D.회사직책순"), QStringLiteral("E.자택우편순"), QStringLiteral("F.이용실적순"),
                      QStringLiteral("G.거래횟수순"), QStringLiteral("H.누적금액순 "), QStringLiteral("I.최근거래순")});
    main->addLayout(buildTopRow(m_sort));
    buildBlocks(main, kEdits, kAids);
    buildCommandRows(main, kCommands, 9);
    // Both buttons are created and then hidden, so they can still be found by name while taking no
    // space in their row.
    control("SpeedButtonEmail2")->hide();
    control("SpeedButtonVideoGrab")->hide();
    // xEdit57 is the last entry of kEdits, so the entry order runs on from there into save, cancel
    // and continue. A field appended to kEdits would have to replace it here.
    setTabOrder(edit("xEdit57"), control("BitBtnSaveOK"));
    setTabOrder(control("BitBtnSaveOK"), control("BitBtnSaveCancel"));
    setTabOrder(control("BitBtnSaveCancel"), control("BitBtnContinue"));
}

} // namespace gw
