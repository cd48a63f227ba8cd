/*
 * Edits the customer form's settings: own captions for its fields, the layout of the caller
 * display, and default values. One table, kRows, drives the caption boxes, their INI keys and the
 * list of field numbers given to other code. The constructor builds the widgets under fixed object
 * names, and TransferSettings finds them by these names to load or save them. Loading happens
 * once, at the end of construction; saving happens only on OK or F12, so cancelling leaves the
 * file as it was.
 */
#include "customers/gwmain_set.h"

#include "core/action.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "data/required_folder.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");

// One caption that can be changed. The number forms the widget names and the INI keys: 07 gives
// CheckBox07 and xEdit07, stored as CHECK07 and XEDIT07. The suggested text fills the edit when
// the file has no entry.
struct FieldRow {
    const char *number;
    const char *checkCaption;
    const char *suggested;
};

// The order here sets both the place in the grid and the order of GwMainFieldNumbers. The texts
// are UTF-8 and are converted where they are used.
const FieldRow kRows[] = {
    {"07", "구분일자", "구입일자"}, {"19", "회원번호", "사업자NO"}, {"04", "고객분류", "제품분류"},
    {"06", "구분코드", "제품코드"}, {"02", "영문한자", "홈페이지"}, {"14", "차량정보", "업    종"},
    {"09", "직    업", "직    업"}, {"20", "자 격 증", "자 격 증"}, {"24", "회사상호", "업 체 명"},
    {"25", "담당부서", "담 당 자"}, {"50", "기념일-1", "기    간"}, {"70", "최근거래", "최근통화"},
    {"55", "이용실적", "지급횟수"}, {"56", "거래횟수", "통화횟수"}, {"57", "누적금액", "구입금액"},
    {"10", "기  타(1)", "기  타(1)"}, {"15", "기  타(2)", "기  타(2)"},
    {"41", "기  타(3)", "기  타(3)"}, {"43", "기  타(4)", "기  타(4)"},
};

} // namespace

// The file name is added without a separator, so the folder text has to end with one already.
QString GwMainIniPath()
{
    return RequireFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("GWMAIN.INI");
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QStringList &GwMainFieldNumbers()
{
    static const QStringList numbers = [] {
        QStringList l;
        for (const FieldRow &r : kRows)
            l << QLatin1String(r.number);
        return l;
    }();
    return numbers;
}

TFormGWMainSet::TFormGWMainSet(QWidget *parent) : QDialog(parent)
{
    // Needed for previewKeyPress to see F12 while an edit has the focus.
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWMainSet"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *main = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("환경설정  적용시 체크박스(■)에 표시하면 됩니다."), this);
    main->addWidget(heading);

    auto *captions = new QGroupBox(QStringLiteral("항목명 변경 (항목명은 고객자료 입력화면에만 적용)"), this);
    auto *grid = new QGridLayout(captions);
    grid->setVerticalSpacing(2);
    // Three columns of captions keep the dialog low enough for a 1024 x 768 screen.
    const int perColumn = (int(std::size(kRows)) + 2) / 3;
    // The division above rounds up: 19 rows give (19 + 2) / 3 = 7 to a column. Row 7 thus starts
    // the second column, at grid row 0 with its box in grid column 2 and its edit in 3; the last,
    // row 18, lands at grid row 4, columns 4 and 5.
    int i = 0;
    for (const FieldRow &r : kRows) {
        auto *box = new QCheckBox(QString::fromUtf8(r.checkCaption), captions);
        // TransferSettings looks the widgets up by these names and uses the result without a null
        // test, so a name changed here must be changed there too.
        box->setObjectName(QStringLiteral("CheckBox") + QLatin1String(r.number));
        auto *e = new TxEdit(captions);
        e->setObjectName(QStringLiteral("xEdit") + QLatin1String(r.number));
        e->setMaxLength(10);
        grid->addWidget(box, i % perColumn, (i / perColumn) * 2);
        grid->addWidget(e, i % perColumn, (i / perColumn) * 2 + 1);
        ++i;
    }
    main->addWidget(captions);

    auto *cid = new QGroupBox(
        QStringLiteral("발신자현황 표시항목 (표시항목을 변경한 경우, 프로그램 종료후 재실행시 적용)"), this);
    auto *cidLayout = new QVBoxLayout(cid);
    // Both buttons share the group box as parent, which makes them exclude each other.
    auto *r1 = new QRadioButton(
        QStringLiteral("직장상호+고객성명+휴대폰+직장주소(전화)+자택주소(전화)+이용실적+최근거래+미수금액"), cid);
    r1->setObjectName(QStringLiteral("RadioButtonCIDPRT1"));
    auto *r2 = new QRadioButton(
        QStringLiteral("고객분류+고객명+회사명+직장전화+자택전화+차량정보+회사주소+최근거래+미수금액+거래횟수"), cid);
    r2->setObjectName(QStringLiteral("RadioButtonCIDPRT2"));
    cidLayout->addWidget(r1);
    cidLayout->addWidget(r2);
    main->addWidget(cid);

    auto *etc = new QGroupBox(QStringLiteral("기타 옵션"), this);
    auto *etcLayout = new QGridLayout(etc);
    auto *telBox = new QCheckBox(QStringLiteral("1. [전화번호] 지역번호(DDD) 기본값을"), etc);
    telBox->setObjectName(QStringLiteral("CheckBoxTelDDD"));
    auto *tel = new TxEdit(etc);
    tel->setObjectName(QStringLiteral("xEditTELDDD"));
    tel->setTextFormat(QStringLiteral("999"));
    auto *classBox = new QCheckBox(QStringLiteral("2. [고객분류] 기본값을 "), etc);
    classBox->setObjectName(QStringLiteral("CheckBox04Def"));
    auto *cls = new TxEdit(etc);
    cls->setObjectName(QStringLiteral("xEdit04Def"));
    cls->setMaxLength(10);
    auto *sub = new QCheckBox(QStringLiteral("3. [메모장] 버튼을 기타(1)(2)(3)(4)를 편집하도록 기능을 변경합니다."), etc);
    sub->setObjectName(QStringLiteral("CheckBoxSubForm"));
    etcLayout->addWidget(telBox, 0, 0);
    etcLayout->addWidget(tel, 0, 1);
    etcLayout->addWidget(new QLabel(QStringLiteral("로 사용합니다."), etc), 0, 2);
    etcLayout->addWidget(classBox, 1, 0);
    etcLayout->addWidget(cls, 1, 1);
    etcLayout->addWidget(new QLabel(QStringLiteral("로 사용합니다."), etc), 1, 2);
    etcLayout->addWidget(sub, 2, 0, 1, 3);
    main->addWidget(etc);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, guarded([this] { okClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it fills widgets by name, and all of them must exist by then.
    TransferSettings(true);
}

// Moves the settings one way or the other: true fills the widgets from the file, false writes them
// back. Both halves must use the same keys and forms of value.
void TFormGWMainSet::TransferSettings(bool read)
{
    IniFile ini(GwMainIniPath());
    auto box = [this](const QString &name) { return findChild<QCheckBox *>(name); };
    auto ed = [this](const QString &name) { return findChild<TxEdit *>(name); };
    if (read) {
        for (const FieldRow &r : kRows) {
            const QString n = QLatin1String(r.number);
            ed(QStringLiteral("xEdit") + n)->SetText(
                ini.readString(kSet, QStringLiteral("XEDIT") + n, QString::fromUtf8(r.suggested)));
            // The caption checks are kept as Y or N, unlike the other checks below, which are kept
            // as 1 or 0; a missing entry counts as unchecked.
            box(QStringLiteral("CheckBox") + n)->setChecked(
                ini.readString(kSet, QStringLiteral("CHECK") + n, QStringLiteral("N")) == QLatin1String("Y"));
        }
        // Any value but 2 selects the first layout, so a missing entry, or the 0 that saving
        // writes when neither button is on, still leaves one button chosen.
        const bool second = ini.readInteger(kSet, QStringLiteral("CIDPRT"), 1) == 2;
        findChild<QRadioButton *>(QStringLiteral("RadioButtonCIDPRT2"))->setChecked(second);
        findChild<QRadioButton *>(QStringLiteral("RadioButtonCIDPRT1"))->setChecked(!second);
        box(QStringLiteral("CheckBoxTelDDD"))->setChecked(ini.readBool(kSet, QStringLiteral("CHECKTD"), false));
        ed(QStringLiteral("xEditTELDDD"))->SetText(ini.readString(kSet, QStringLiteral("TELDDD"), QStringLiteral("02")));
        box(QStringLiteral("CheckBox04Def"))->setChecked(ini.readBool(kSet, QStringLiteral("CHECK04DEF"), false));
        ed(QStringLiteral("xEdit04Def"))->SetText(ini.readString(kSet, QStringLiteral("XEDIT04DEF"), QString()));
        box(QStringLiteral("CheckBoxSubForm"))->setChecked(ini.readBool(kSet, QStringLiteral("CHECKSF"), false));
        return;
    }
    // All the changes are made inside one update call on the document it supplies, rather than as
    // separate writes.
    ini.update([&](IniDocument &doc) {
        for (const FieldRow &r : kRows) {
            const QString n = QLatin1String(r.number);
            doc.setValue(kSet, QStringLiteral("XEDIT") + n, ed(QStringLiteral("xEdit") + n)->Text());
        }
        for (const FieldRow &r : kRows) {
            const QString n = QLatin1String(r.number);
            doc.setValue(kSet, QStringLiteral("CHECK") + n,
                         box(QStringLiteral("CheckBox") + n)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        const bool r1 = findChild<QRadioButton *>(QStringLiteral("RadioButtonCIDPRT1"))->isChecked();
        const bool r2 = findChild<QRadioButton *>(QStringLiteral("RadioButtonCIDPRT2"))->isChecked();
        // The two buttons become one number: 1 for the first, 2 for the second, 0 for neither.
        doc.setValue(kSet, QStringLiteral("CIDPRT"), QString::number(r1 ? 1 : r2 ? 2 : 0));
        doc.setValue(kSet, QStringLiteral("CHECKTD"), box(QStringLiteral("CheckBoxTelDDD"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        doc.setValue(kSet, QStringLiteral("TELDDD"), ed(QStringLiteral("xEditTELDDD"))->Text().trimmed());
        // Trimmed before the test, so an edit holding only blanks counts as empty. The check is
        // then stored as 0 even when the box is ticked, and a default class is never switched on
        // without a text.
        const QString cls = ed(QStringLiteral("xEdit04Def"))->Text().trimmed();
        doc.setValue(kSet, QStringLiteral("CHECK04DEF"),
                     box(QStringLiteral("CheckBox04Def"))->isChecked() && !cls.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        doc.setValue(kSet, QStringLiteral("XEDIT04DEF"), cls);
        doc.setValue(kSet, QStringLiteral("CHECKSF"), box(QStringLiteral("CheckBoxSubForm"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    });
}

// Saves before closing: if saving throws, accept() is not reached and the dialog stays open with
// what was typed.
void TFormGWMainSet::okClick()
{
    TransferSettings(false);
    accept();
}

bool TFormGWMainSet::previewKeyPress(QKeyEvent *event)
{
    // F12 does the same as the OK button, run through RunAction. Returning true marks the key as
    // handled; other keys return false and go on to the focused widget.
    if (event->key() == Qt::Key_F12) {
        RunAction([this] { okClick(); });
        return true;
    }
    return false;
}

} // namespace gw
