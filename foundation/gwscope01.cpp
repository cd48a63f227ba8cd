/*
 * Lets the user pick a period by radio button and turns the pick into the four public result
 * fields. The constructor builds the choices and their edits, firstShow fills the edits from the
 * current date, and showChoice leaves visible just the edits that belong to the checked choice.
 * The results change only in accept, by way of readChoice, so after a cancel they still hold what
 * they held before.
 */
#include "foundation/gwscope01.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/settings_files.h"
#include "foundation/txedit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

namespace {

TxEdit *dateEdit(const char *name, const QString &mask, QWidget *parent)
{
    auto *e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setTextFormat(mask);
    // Enter in these edits is handled by previewKeyPress, which moves the focus on.
    e->setKeyEnter(false);
    return e;
}

} // namespace

TFormGWScope01::TFormGWScope01(QWidget *parent)
    : TFormGWScope01(QStringLiteral("FormGWScope01"), true, parent)
{
}

TFormGWScope01::TFormGWScope01(const QString &name, bool withAll, QWidget *parent) : Dialog(parent)
{
    // Set before RestoreFormPosition below, which takes the object name as its key; the two
    // dialogs so keep separate positions.
    setObjectName(name);
    setWindowTitle(QStringLiteral("범위설정"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    auto *group = new QGroupBox(QStringLiteral("기간 범위지정"), this);
    auto *grid = new QGridLayout(group);
    auto *choices = new QButtonGroup(this);
    auto radio = [&](const char *objectName, const QString &text, int row) {
        auto *r = new QRadioButton(text, group);
        r->setObjectName(QLatin1String(objectName));
        // Ids are row + 1, so day gets 1 and "전  체" gets 4, the same numbers as ScopeMode;
        // readChoice still goes by isChecked, not by id.
        choices->addButton(r, row + 1);
        grid->addWidget(r, row, 0);
        return r;
    };
    m_day = radio("RadioButtonDay", QStringLiteral("일  별"), 0);
    m_month = radio("RadioButtonMonth", QStringLiteral("월  별"), 1);
    m_range = radio("RadioButtonRange", QStringLiteral("기간별"), 2);
    if (withAll)
        m_all = radio("RadioButtonAll", QStringLiteral("전  체"), 3);
    m_dayEdit = dateEdit("xEditDay", QStringLiteral("9999.99.99"), group);
    m_monthEdit = dateEdit("xEditMonth", QStringLiteral("9999.99"), group);
    m_fromEdit = dateEdit("xEditFrom", QStringLiteral("9999.99.99"), group);
    m_toEdit = dateEdit("xEditTo", QStringLiteral("9999.99.99"), group);
    grid->addWidget(m_dayEdit, 0, 1);
    grid->addWidget(m_monthEdit, 1, 1);
    grid->addWidget(m_fromEdit, 2, 1);
    grid->addWidget(m_toEdit, 2, 2);
    // idClicked comes from user clicks only, so checking the button here does not run showChoice;
    // firstShow makes that first call.
    m_day->setChecked(true);
    connect(choices, &QButtonGroup::idClicked, this, [this] { showChoice(); });

    m_ok = new QPushButton(QStringLiteral("확인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // Enter on the focused OK presses it.
    m_ok->setAutoDefault(true);
    // Buttons in a dialog start out auto-default; turning it off keeps Enter from falling to
    // cancel.
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TFormGWScope01::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    RestoreFormPosition(this, objectName(), 330, 360, false);
    enableKeyPreview(this);
}

// Code point 1 sorts below every digit, so it lies before any date text.
QString TFormGWScope01::allFrom()
{
    return QString(QChar(0x01));
}

QString TFormGWScope01::allTo()
{
    return QString(QChar(0xFF));
}

// The two bounds are compared before encoding because 0xFF is no character of CP949, so encode
// could not yield that single byte. A date such as 2024.03.15 becomes its ten ASCII bytes.
QByteArray TFormGWScope01::boundBytes(const QString &bound)
{
    if (bound == allFrom())
        return QByteArray(1, '\x01');
    if (bound == allTo())
        return QByteArray(1, '\xFF');
    return cp949::encode(bound);
}

// The clock is read once so that the edits agree even around midnight. On 2024.03.15 the month
// edit gets 2024.03 (7 characters), the range 2024.03.01 (8 characters plus "01") to 2024.03.15.
void TFormGWScope01::firstShow()
{
    const QDate today = currentDateTime().date();
    m_dayEdit->SetText(datetext::DateToText(today));
    m_monthEdit->SetText(datetext::DateToText(today).left(7));
    m_fromEdit->SetText(datetext::DateToText(today).left(8) + QStringLiteral("01"));
    m_toEdit->SetText(datetext::DateToText(today));
    showChoice();
}

void TFormGWScope01::showChoice()
{
    // Hiding leaves the texts alone, so going back to an earlier choice shows what was typed
    // there.
    for (TxEdit *e : {m_dayEdit, m_monthEdit, m_fromEdit, m_toEdit})
        e->hide();
    TxEdit *first = nullptr;
    if (m_day->isChecked()) {
        first = m_dayEdit;
    } else if (m_month->isChecked()) {
        first = m_monthEdit;
    } else if (m_range->isChecked()) {
        m_toEdit->show();
        first = m_fromEdit;
    }
    if (first) {
        first->show();
        first->setFocus();
        first->selectAll();
    } else {
        // "전  체" has no edit, so the focus goes to OK and Enter can confirm at once.
        m_ok->setFocus();
    }
}

// True reports the key as used up. Enter in a last edit only moves to OK, so a second Enter is
// needed to confirm; Enter elsewhere returns false.
bool TFormGWScope01::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F12) {
        m_ok->click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *target = keyTarget();
        if (target == m_fromEdit) {
            m_toEdit->setFocus();
            return true;
        }
        if (target == m_dayEdit || target == m_monthEdit || target == m_toEdit) {
            m_ok->setFocus();
            return true;
        }
    }
    return false;
}

void TFormGWScope01::accept()
{
    // Must come before QDialog::accept, which closes the dialog and lets the caller read the
    // results.
    readChoice();
    QDialog::accept();
}

// A month is not widened to its days: 2024.03 gives that same seven-character text as both
// DateFrom and DateTo, so a caller comparing full dates has to allow for it.
void TFormGWScope01::readChoice()
{
    if (m_day->isChecked()) {
        ScopeMode = 1;
        DateFrom = DateTo = m_dayEdit->Text();
        ScopeCaption = QStringLiteral("일별: ") + DateFrom;
    } else if (m_month->isChecked()) {
        ScopeMode = 2;
        DateFrom = DateTo = m_monthEdit->Text();
        ScopeCaption = QStringLiteral("월별: ") + DateFrom;
    } else if (m_range->isChecked()) {
        ScopeMode = 3;
        DateFrom = m_fromEdit->Text();
        DateTo = m_toEdit->Text();
        ScopeCaption = QStringLiteral("기간별: ") + DateFrom + QStringLiteral(" ~ ") + DateTo;
    } else {
        ScopeMode = 4;
        DateFrom = allFrom();
        DateTo = allTo();
        ScopeCaption = QStringLiteral("전체");
    }
}

// Accept and reject both end here, so the position is saved after OK and after cancel alike.
void TFormGWScope01::done(int result)
{
    SaveFormPosition(this, objectName());
    QDialog::done(result);
}

// Without the fourth button one of the other three stays checked, so readChoice yields modes 1 to
// 3 only.
TFormGWLRep5::TFormGWLRep5(QWidget *parent) : TFormGWScope01(QStringLiteral("FormGWLRep5"), false, parent)
{
}

} // namespace gw
