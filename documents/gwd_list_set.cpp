/*
 * Builds the dialog that edits the shared document settings and saves them as one record. Two
 * tables pair a settings key with a caption and a DocSettings member, and both the constructor and
 * the save loop over them, so a control and its stored value cannot drift apart. The stored
 * settings are read once while the dialog is built, live in the controls meanwhile, and are
 * gathered into a new record by accept(). Leaving with the close button writes nothing. The seal
 * picture is handled by a separate call and does not wait for the save.
 */
#include "documents/gwd_list_set.h"

#include "core/action.h"
#include "core/prompts.h"
#include "foundation/customer_services.h"
#include "foundation/picture_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// The key serves as the map key in m_texts and as the end of the control's object name, so it must
// be unique. The width limits the edit in characters, not in encoded bytes.
struct SupplierText {
    const char *key;
    const char *caption;
    int width;
    QString DocSettings::*member;
};

// The order here is the order on screen, two entries to a grid row. An empty caption marks the
// second part of the value before it.
const SupplierText kSupplier[] = {
    {"PRTREGNO", "등록번호", 12, &DocSettings::regNo},
    {"PRTCORPNAME", "상호", 24, &DocSettings::corpName},
    {"PRTCEONAME", "대표자명", 18, &DocSettings::ceoName},
    {"PRTADDR1", "사업장 주소", 32, &DocSettings::address1},
    {"PRTADDR2", "", 32, &DocSettings::address2},
    {"PRTBUSCON1", "업태", 16, &DocSettings::business1},
    {"PRTBUSCON2", "", 16, &DocSettings::business2},
    {"PRTITEM1", "종목", 16, &DocSettings::item1},
    {"PRTITEM2", "", 16, &DocSettings::item2},
};

// The member pointer lets the same loop body load and save a switch without naming the field.
struct Switch {
    const char *key;
    const char *caption;
    bool DocSettings::*member;
};

// The numbers in the captions are plain text and do not follow the order of the entries, so moving
// an entry changes its place but not its number.
const Switch kSwitches[] = {
    {"HAN13", "1. 품목을 한글로 입력합니다.", &DocSettings::itemKorean},
    {"HAN14", "2. 규격을 한글로 입력합니다.", &DocSettings::specKorean},
    {"EXDAY", "3. 거래일자 인쇄시 년월(YYYY.MM)만 적용합니다.", &DocSettings::monthOnly},
    {"ZEROSPACE", "1. 세금계산서에 수량이나 금액이 0이면 공백으로 인쇄합니다.", &DocSettings::zeroSpace},
    {"COSTOK", "2. 세금계산서의 단위항목에 규격을 인쇄합니다.", &DocSettings::specInUnit},
    {"TAXBOTYN", "4. 세금계산서 하단 부분에 다음과 같은 내용을 인쇄합니다.", &DocSettings::taxFootOn},
    {"TRADATE", "1. 거래명세표에 추가로 거래일자를 인쇄합니다.", &DocSettings::lineDates},
    {"TRABOTYN", "3. 거래명세서 하단 부분에 다음과 같은 내용을 인쇄합니다.", &DocSettings::statementFootOn},
    {"TRABOT88YN", "4. 거래명세표 하단 부분에 사업자 참고사항을 인쇄합니다.", &DocSettings::partyNotesFoot},
};

// The stored value is the list index as text: "1" selects the second layout, while an empty text,
// "abc" or "7" fails the check and leaves nothing selected (-1).
QComboBox *layoutList(const char *name, const QString &stored)
{
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("Velmora제공 낱장용지(A4)"), QStringLiteral("A4 낱장용지(백지)")});
    bool ok = false;
    const int item = stored.toInt(&ok);
    box->setCurrentIndex(ok && item >= 0 && item < box->count() ? item : -1);
    return box;
}

} // namespace

TFormGWDocListSet::TFormGWDocListSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWDocListSet"));
    setWindowTitle(QStringLiteral("세금계산서"));
    enableKeyPreview(this);
    const DocSettings s = ReadDocSettings();
    auto *root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("환경설정")));

    auto *supplier = new QGroupBox(QStringLiteral("공급자정보"));
    auto *grid = new QGridLayout(supplier);
    int row = 0;
    for (const SupplierText &t : kSupplier) {
        auto *edit = new QLineEdit(s.*(t.member));
        edit->setObjectName(QStringLiteral("Edit") + QLatin1String(t.key));
        edit->setMaxLength(t.width);
        // Two caption and edit pairs share a row: entry 3 gives row 1, with its caption in column
        // 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(t.caption)), row / 2, (row % 2) * 2);
        grid->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        m_texts.insert(QLatin1String(t.key), edit);
        ++row;
    }
    root->addWidget(supplier);

    auto *switches = new QGroupBox(QStringLiteral("인쇄설정"));
    auto *list = new QGridLayout(switches);
    int line = 0;
    for (const Switch &w : kSwitches) {
        auto *box = new QCheckBox(QString::fromUtf8(w.caption));
        box->setObjectName(QStringLiteral("Check") + QLatin1String(w.key));
        box->setChecked(s.*(w.member));
        m_checks.insert(QLatin1String(w.key), box);
        list->addWidget(box, line / 2, line % 2);
        ++line;
    }
    m_taxForm = layoutList("ComboTAXFORM", s.taxForm);
    m_statementForm = layoutList("ComboTRAFORM", s.statementForm);
    // The nine switches leave line at 9, so the last one sits in row 4 and the layout choices
    // start in row 5. The extra 1 keeps them clear of a half-filled row.
    list->addWidget(new QLabel(QStringLiteral("3. 세금계산서에 사용할 양식을 선택하세요.")), line / 2 + 1, 0);
    list->addWidget(m_taxForm, line / 2 + 1, 1);
    list->addWidget(new QLabel(QStringLiteral("2. 거래명세서에 사용할 양식을 선택하세요.")), line / 2 + 2, 0);
    list->addWidget(m_statementForm, line / 2 + 2, 1);
    // The foot texts join m_texts like the supplier fields but get no length limit. They must be
    // in the map before text() is asked for them below.
    for (const auto &[key, value] : {std::pair{"TAXBOT", s.taxFoot}, std::pair{"TRABOT", s.statementFoot}}) {
        auto *edit = new QLineEdit(value);
        edit->setObjectName(QStringLiteral("Edit") + QLatin1String(key));
        m_texts.insert(QLatin1String(key), edit);
    }
    list->addWidget(text("TAXBOT"), line / 2 + 3, 0);
    list->addWidget(text("TRABOT"), line / 2 + 3, 1);
    root->addWidget(switches);

    // The two statement foot switches exclude each other.
    connect(check("TRABOTYN"), &QCheckBox::toggled, this, [this](bool on) {
        // Clearing the other box fires its own handler with on == false, which does nothing, so
        // the two handlers cannot call each other endlessly. Both boxes may be off.
        if (on)
            check("TRABOT88YN")->setChecked(false);
    });
    connect(check("TRABOT88YN"), &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            check("TRABOTYN")->setChecked(false);
    });
    // The boxes were loaded before the handlers were connected, so settings stored with both
    // switches on are settled here: TRABOTYN stays and TRABOT88YN is cleared.
    if (check("TRABOTYN")->isChecked() && check("TRABOT88YN")->isChecked())
        check("TRABOT88YN")->setChecked(false);

    auto *buttons = new QHBoxLayout;
    auto *seal = new QPushButton(QStringLiteral("도장그림 등록"));
    seal->setObjectName(QStringLiteral("BitBtnSeal"));
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"));
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *exit = new QPushButton(QStringLiteral("닫기"));
    exit->setObjectName(QStringLiteral("BitBtnExit"));
    connect(seal, &QPushButton::clicked, this, guarded([this] { openSeal(); }));
    connect(ok, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(seal);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    root->addLayout(buttons);
}

// An unknown key gives a null pointer, and the callers use the result unchecked, so a name passed
// here must match an entry of kSwitches.
QCheckBox *TFormGWDocListSet::check(const char *name) const
{
    return m_checks.value(QLatin1String(name));
}

QLineEdit *TFormGWDocListSet::text(const char *name) const
{
    return m_texts.value(QLatin1String(name));
}

// Shift+F12 also saves, since only Alt and Ctrl are excluded. Returning true reports the key as
// handled.
bool TFormGWDocListSet::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        RunAction([this] { accept(); });
        return true;
    }
    return false;
}

// Starts from a new DocSettings rather than the stored one, so a member not filled here goes out
// with its default. A new setting therefore needs a table entry or a line of its own in this
// method.
void TFormGWDocListSet::accept()
{
    DocSettings s;
    for (const SupplierText &t : kSupplier)
        s.*(t.member) = text(t.key)->text();
    for (const Switch &w : kSwitches)
        s.*(w.member) = check(w.key)->isChecked();
    // With nothing selected the index is -1 and is stored as "-1", which layoutList reads back as
    // no selection.
    s.taxForm = QString::number(m_taxForm->currentIndex());
    s.statementForm = QString::number(m_statementForm->currentIndex());
    s.taxFoot = text("TAXBOT")->text();
    s.statementFoot = text("TRABOT")->text();
    // The write comes before QDialog::accept, so an exception from it leaves the dialog open with
    // the entries still in the controls.
    WriteDocSettings(s);
    QDialog::accept();
}

void TFormGWDocListSet::openSeal()
{
    if (!OpenRecordPicture(QStringLiteral("SYSTEM01"),
                           QStringLiteral("세금계산서/거래명세표 도장 그림파일 크기(가로400,세로400픽셀)"), this))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

} // namespace gw
