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

// Rows of kEdits with a mask carry 0 as their length; rows without one give a number there.
const char *const kPhoneMask = "###-##########";
// The scope dialog uses the same mask for its anniversary ranges and compares the stored text, so
// a different layout here would upset those searches.
const char *const kDateMask = "9999.99.99";

// Field order = focus order; the blocks: the person, home and branch, the
// free texts.
const CardForm::FieldDef kEdits[] = {
    {"xEdit07", " 구분일자", kDateMask, 0, 0, false},
    {"xEdit04", "*근무구분", "", 10, 0, true},
    {"xEdit06", " 구분코드 ", "", 2, 0, false},
    {"xEdit01", " 직원성명", "", 10, 0, true},
    {"xEdit02", " 영문한자", "", 22, 0, false},
    {"xEdit08", " 주민등록", "######-#######", 0, 0, false},
    {"xEdit19", " 회원번호", "", 10, 0, false},
    {"xEdit20", " 자격증", "", 10, 0, true},
    {"xEdit12", " 휴대폰", kPhoneMask, 0, 0, false},
    {"xEdit18", " E-Mail", "", 15, 0, false},
    {"xEdit18MailSite", "@", "", 19, 0, false},
    {"xEdit50", " 기념일-1", kDateMask, 0, 0, false},
    {"xEdit51", " 기념일-2", kDateMask, 0, 0, false},
    {"xEdit52", " 기념일-3", kDateMask, 0, 0, false},
    {"xEdit32", "*주    소", "", 40, 1, true},
    {"xEdit31", " 우편번호", "", 7, 1, false},
    {"xEdit33", " 번지/호", "", 40, 1, true},
    {"xEdit34", " 전화번호", kPhoneMask, 0, 1, false},
    {"xEdit35", " 팩    스", kPhoneMask, 0, 1, false},
    {"xEdit22", "*지사주소", "", 40, 1, true},
    {"xEdit21", " 우편번호", "", 7, 1, false},
    {"xEdit23", " 번지/호", "", 40, 1, true},
    {"xEdit24", " 지사상호", "", 30, 1, true},
    {"xEdit25", " 담당부서", "", 14, 1, true},
    {"xEdit26", "*직    책", "", 14, 1, true},
    {"xEdit27", " 전화번호", kPhoneMask, 0, 1, false},
    {"xEdit28", " 팩    스", kPhoneMask, 0, 1, false},
    {"xEdit10", "기  타(1)", "", 55, 2, true},
    {"xEdit15", "(2)", "", 55, 2, true},
    {"xEdit41", "(3)", "", 55, 2, true},
    {"xEdit43", "(4)", "", 55, 2, true},
};

// The pick buttons, and the notes beside the anniversaries.
const CardForm::AidDef kAids[] = {
    {"Button04", "선택", "xEdit04"},       {"Button26", "선택", "xEdit26"},
    {"Button07", "달력", "xEdit07"},       {"Button18", "선택", "xEdit18MailSite"},
    {"", "(본인생일)", "xEdit50"},         {"", "(결혼기념일)", "xEdit51"},
    {"", "(배우자생일)", "xEdit52"},
};

// The names are what control() looks up in buildLayout. The last value is true for the ten
// commands from add to close, and false for save, cancel and continue.
const CardForm::CommandDef kCommands[] = {
    {"SpeedButtonAdd", "입력[F2]", "", true},      {"SpeedButtonRep", "수정[F3]", "", true},
    {"SpeedButtonDel", "삭제[F4]", "", true},      {"SpeedButtonSeek", "검색[F5]", "", true},
    {"SpeedButtonALL", "직원대장[F7]", "", true},  {"SpeedButtonSMS", "문자전송", "", true},
    {"SpeedButtonMemo", "메모장", "", true},       {"SpeedButtonPrt", "신상카드", "신상 카드를 출력합니다", true},
    {"SpeedButtonPic", "그림정보", "", true},      {"BitBtnExit", "닫기", "", true},
    {"BitBtnSaveOK", "저장[F12]", "", false},      {"BitBtnSaveCancel", "취소[Esc]", "", false},
    {"BitBtnContinue", "계속입력[F2]", "", false},
};

} // namespace

// The order of the steps matters: edit() finds the anniversary fields after buildBlocks has made
// them, and control() finds the buttons after buildCommandRows.
void TFormGWNmain::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);
    m_sort = new QComboBox(this);
    // Entries follow StaffOrders() one for one, so a position in the box is also a position in
    // that list.
    for (const StaffOrder &o : StaffOrders())
        m_sort->addItem(o.formCaption);
    main->addLayout(buildTopRow(m_sort));
    // The third name in an aid row must occur in kEdits, as Button04 does with xEdit04; it ties
    // the aid to its edit.
    buildBlocks(main, kEdits, kAids);
    // In these three the year may be left out. xEdit07 has the same mask but stays an ordinary
    // date.
    for (const char *anniversary : {"xEdit50", "xEdit51", "xEdit52"})
        edit(anniversary)->setAnniversary(true);
    buildCommandRows(main, kCommands, int(std::size(kCommands)));
    // Links the last edit to save, then cancel, then continue. Each call places its second widget
    // behind its first, so the calls must run in this sequence. xEdit43 is the last row of kEdits;
    // a field added after it has to take its place here.
    setTabOrder(edit("xEdit43"), control("BitBtnSaveOK"));
    setTabOrder(control("BitBtnSaveOK"), control("BitBtnSaveCancel"));
    setTabOrder(control("BitBtnSaveCancel"), control("BitBtnContinue"));
}

} // namespace gw
