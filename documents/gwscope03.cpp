/*
 * Asks for the period of a history listing and an optional business name. The numbers 1, 2 and 3
 * for day, month and range tie the parts together: they are the radio button ids, the values of
 * ScopeMode and the cases in accept. setScopeMode keeps the buttons, the visible date edits and
 * ScopeMode in step, so a change of mode goes through it. accept turns the edits of the current
 * mode into DateFrom, DateTo and the caption before the dialog closes.
 */
#include "documents/gwscope03.h"

#include "core/action.h"
#include "core/clock.h"
#include "foundation/txedit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

TFormGWScope03::TFormGWScope03(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("FormGWScope03"));
    setWindowTitle(QStringLiteral("범위설정"));
    enableKeyPreview(this);
    auto *root = new QVBoxLayout(this);

    auto *range = new QGroupBox(QStringLiteral("발행일자 범위지정"));
    auto *grid = new QGridLayout(range);
    m_modes = new QButtonGroup(this);
    const char *captions[] = {"일  별", "월  별", "기간별"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]));
        radio->setObjectName(QStringLiteral("RadioMode%1").arg(i + 1));
        // Ids start at 1 so that idClicked delivers a ScopeMode value directly.
        m_modes->addButton(radio, i + 1);
        grid->addWidget(radio, i, 0);
    }
    m_day = makeDate("xEditDay", QStringLiteral("9999.99.99"));
    m_month = makeDate("xEditMonth", QStringLiteral("9999.99"));
    m_from = makeDate("xEditFrom", QStringLiteral("9999.99.99"));
    m_to = makeDate("xEditTo", QStringLiteral("9999.99.99"));
    grid->addWidget(m_day, 0, 1);
    grid->addWidget(m_month, 1, 1);
    grid->addWidget(m_from, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("~")), 2, 2);
    grid->addWidget(m_to, 2, 3);
    root->addWidget(range);

    m_nameBox = new QGroupBox(QStringLiteral("상호 지정"));
    auto *names = new QGridLayout(m_nameBox);
    m_name = new TxEdit;
    m_name->setObjectName(QStringLiteral("xEditName"));
    m_name->setMaxLength(10);
    auto *blank = new QPushButton(QStringLiteral("공 백"));
    blank->setObjectName(QStringLiteral("BitBtnBlank"));
    blank->setToolTip(QStringLiteral("입력항목의 내용을 삭제하여 공백상태로 초기화합니다"));
    // Clicking the button leaves the focus where it is, so typing can go on in the name edit.
    blank->setFocusPolicy(Qt::NoFocus);
    connect(blank, &QPushButton::clicked, this, [this] { m_name->Clear(); });
    names->addWidget(m_name, 0, 0);
    names->addWidget(blank, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("상호를 지정하면 해당업체 자료만 출력됩니다.")), 1, 0, 1, 2);
    names->addWidget(new QLabel(QStringLiteral("상호가 공백이면 거래업체별로 소계가 출력됩니다.")), 2, 0, 1, 2);
    names->addWidget(new QLabel(QStringLiteral("상호는 일부 문자가 일치해도 해당자료가 출력됩니다.")), 3, 0, 1, 2);
    root->addWidget(m_nameBox);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"));
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취소"));
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(ok, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);

    // idClicked comes from user clicks and not from setChecked, so setScopeMode does not call
    // itself through this connection.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { setScopeMode(mode); });
    // One reading of the clock feeds all four edits, so they agree even around midnight. On the
    // 17th the range is preset from the 1st to the 17th.
    const QDate today = currentDateTime().date();
    m_day->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    m_month->SetText(today.toString(QStringLiteral("yyyy.MM")));
    m_from->SetText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy.MM.dd")));
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    // Has to follow the creation of the date edits and radio buttons, all of which it uses.
    setScopeMode(1);
}

TxEdit *TFormGWScope03::makeDate(const char *name, const QString &mask)
{
    auto *edit = new TxEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setTextFormat(mask);
    return edit;
}

// The mode must be 1, 2 or 3: for another number the button group returns null, and the result is
// used at once.
void TFormGWScope03::setScopeMode(int mode)
{
    ScopeMode = mode;
    m_modes->button(mode)->setChecked(true);
    m_day->setVisible(mode == 1);
    m_month->setVisible(mode == 2);
    m_from->setVisible(mode == 3);
    m_to->setVisible(mode == 3);
    TxEdit *first = mode == 1 ? m_day : mode == 2 ? m_month : m_from;
    first->setFocus();
    first->selectAll();
}

void TFormGWScope03::firstShow()
{
    m_nameBox->setVisible(NameAllowed);
    // Applied again because the caller may have set ScopeMode directly after construction.
    setScopeMode(ScopeMode);
}

bool TFormGWScope03::previewKeyPress(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_F12) {
        RunAction([this] { accept(); });
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on: from the first date of a range to the second,
        // from the last field to OK.
        QWidget *target = keyTarget();
        if (target == m_from) {
            m_to->setFocus();
            m_to->selectAll();
            return true;
        }
        if (target == m_day || target == m_month || target == m_to || target == m_name) {
            findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->setFocus();
            return true;
        }
    }
    // Other keys, and Enter on a widget not named above such as a radio button, are reported as
    // not handled.
    return false;
}

void TFormGWScope03::accept()
{
    switch (ScopeMode) {
    case 1:
        DateFrom = DateTo = m_day->Text();
        ScopeCaption = QStringLiteral("일별 발행 내역 : ") + DateFrom;
        break;
    case 2:
        // Both ends hold a year and month without a day, unlike the other two modes.
        DateFrom = DateTo = m_month->Text();
        ScopeCaption = QStringLiteral("월별 발행 내역 : ") + DateFrom;
        break;
    default:
        DateFrom = m_from->Text();
        DateTo = m_to->Text();
        ScopeCaption = QStringLiteral("기간별 발행 내역 : ") + DateFrom + QStringLiteral(" ~ ") + DateTo;
        break;
    }
    // A name in the edit is dropped when the group is not allowed, and blanks alone count as no
    // name.
    PartyName = NameAllowed ? m_name->Text().trimmed() : QString();
    QDialog::accept();
}

} // namespace gw
