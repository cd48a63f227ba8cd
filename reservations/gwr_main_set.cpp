/*
 * Edits the reservation settings in a dialog and writes them back through GwrSettings. The
 * constructor builds the widgets and then calls load(), which copies the stored settings into
 * them. OK runs save(), which collects the widgets into a new GwrSettings, writes it and loads
 * again before the dialog closes. The six bands live in parallel arrays, so one index addresses
 * the check box, limit and two times of the same band. Function keys act on release and take the
 * same paths as the buttons.
 */
#include "reservations/gwr_main_set.h"

#include "core/action.h"
#include "core/text_routines.h"
#include "foundation/txedit.h"
#include "reservations/gwr_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

TFormGWRMainSet::TFormGWRMainSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWRMainSet"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    enableKeyPreview(this);

    auto *general = new QGroupBox(QStringLiteral(" 일반 설정"), this);
    m_auto = new QCheckBox(QStringLiteral("접수시 고객자료도 자동으로 추가/변경합니다."), general);
    m_auto->setObjectName(QStringLiteral("CheckBoxAuto"));
    (new QVBoxLayout(general))->addWidget(m_auto);

    auto *bands = new QGroupBox(QStringLiteral(" 시간대별 예약접수 건수 제한 "), this);
    auto *grid = new QGridLayout(bands);
    grid->addWidget(new QLabel(QStringLiteral("접수제한을 체크하시면 시간별 제한건수에 따라 사전 통보됩니다."), bands),
                    0, 0, 1, 7);
    // Indexes start at 0, but object names and grid rows start at 1: index 0 is xEditCnt1 in row
    // 1. Row 0 holds the notice and row 7 the legend, so a seventh band would need the legend
    // moved as well as longer arrays.
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        m_on[i] = new QCheckBox(QStringLiteral("접수제한"), bands);
        m_on[i]->setObjectName(QStringLiteral("CheckBoxBand") + n);
        m_limit[i] = new TxEdit(bands);
        m_limit[i]->setObjectName(QStringLiteral("xEditCnt") + n);
        m_limit[i]->setMaxLength(2);
        m_from[i] = new TxEdit(bands);
        m_from[i]->setObjectName(QStringLiteral("xEditFrom") + n);
        m_to[i] = new TxEdit(bands);
        m_to[i]->setObjectName(QStringLiteral("xEditTo") + n);
        for (TxEdit *time : {m_from[i], m_to[i]}) {
            time->setTextFormat(QStringLiteral("99:99"));
            // A half-typed time counts its blanks as zeros.
            connect(time, &QLineEdit::editingFinished, this, [time] {
                // For example, " 8:3 " becomes "08:30".
                time->SetText(ReplaceChar(time->Text(), QLatin1Char(' '), QLatin1Char('0')));
            });
        }
        const int row = i + 1;
        grid->addWidget(m_on[i], row, 0);
        grid->addWidget(m_limit[i], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("건 - "), bands), row, 2);
        grid->addWidget(m_from[i], row, 3);
        grid->addWidget(new QLabel(QStringLiteral("부터"), bands), row, 4);
        grid->addWidget(m_to[i], row, 5);
        grid->addWidget(new QLabel(QStringLiteral("까지"), bands), row, 6);
    }
    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("적용시 체크박스("), bands));
    // Only a picture of a ticked box inside the sentence; it is disabled, and load() and save()
    // don't touch it.
    auto *example = new QCheckBox(bands);
    example->setChecked(true);
    example->setEnabled(false);
    legend->addWidget(example);
    legend->addWidget(new QLabel(QStringLiteral(")에 표시하면 됩니다."), bands));
    legend->addStretch();
    grid->addLayout(legend, 7, 0, 1, 7);

    auto *report = new QGroupBox(QStringLiteral(" 보고서 설정 "), this);
    m_layout1 = new QRadioButton(QStringLiteral("1. 고객별로 한줄로 출력"), report);
    m_layout1->setObjectName(QStringLiteral("RadioButtonRpt1"));
    m_layout2 = new QRadioButton(QStringLiteral("2. 고객별로 두줄로 출력 (차량번호 포함)"), report);
    m_layout2->setObjectName(QStringLiteral("RadioButtonRpt2"));
    auto *reportLayout = new QVBoxLayout(report);
    reportLayout->addWidget(m_layout1);
    reportLayout->addWidget(m_layout2);

    auto *ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in
    // an edit could press one of them.
    for (QPushButton *b : {ok, cancel})
        b->setAutoDefault(false);
    // The order matters: if save() throws, accept() is not reached and the dialog is not closed as
    // accepted.
    connect(ok, &QPushButton::clicked, this, guarded([this] {
        save();
        accept();
    }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(bands);
    layout->addWidget(report);
    layout->addLayout(buttons);
    // Has to come after all widgets exist, because load() writes into them.
    load();
}

void TFormGWRMainSet::load()
{
    const GwrSettings s = ReadGwrSettings(true);
    m_auto->setChecked(s.autoCustomer);
    for (int i = 0; i < 6; ++i) {
        m_on[i]->setChecked(s.bands[i].on);
        m_limit[i]->SetText(s.bands[i].limit);
        m_from[i]->SetText(s.bands[i].from);
        m_to[i]->SetText(s.bands[i].to);
    }
    // A stored value other than "1" or "2" checks neither button when the dialog opens; saving in
    // that state writes "1".
    m_layout1->setChecked(s.reportLayout == QLatin1String("1"));
    m_layout2->setChecked(s.reportLayout == QLatin1String("2"));
}

void TFormGWRMainSet::save()
{
    // Starts from a default GwrSettings, not from the stored one, so a field added to the struct
    // must also be filled here or its default is written.
    GwrSettings s;
    s.autoCustomer = m_auto->isChecked();
    for (int i = 0; i < 6; ++i)
        s.bands[i] = GwrBand{m_on[i]->isChecked(), m_limit[i]->Text().trimmed(), m_from[i]->Text(), m_to[i]->Text()};
    s.reportLayout = m_layout2->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    WriteGwrSettings(s);
    // The boxes show what was saved.
    load();
}

bool TFormGWRMainSet::previewKeyPress(QKeyEvent *event)
{
    // QDialog rejects on the press of Escape. Taking the press here leaves the closing to
    // previewKeyRelease().
    return event->key() == Qt::Key_Escape;
}

bool TFormGWRMainSet::previewKeyRelease(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F12:
        // Clicking the button sends F12 through the same guarded save and accept as the mouse.
        findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace gw
