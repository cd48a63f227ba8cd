/*
 * Builds a group box in which the user picks a day, a month or a from-to range, and turns the
 * choice into a title text, an SQL condition on DATE and the values bound to it. A click on a
 * radio button swaps the visible edits, and period() later reads the edits of the checked kind.
 * The condition compares dates as zero-padded yyyy.MM.dd text, whose text order is also date
 * order.
 */
#include "callerid/cid_period.h"

#include "core/clock.h"
#include "foundation/txedit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace gw {

CidPeriodBox::CidPeriodBox(const QString &caption, bool periodEndsToday, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setObjectName(QStringLiteral("GroupBoxPeriod"));
    auto *grid = new QGridLayout(this);
    const char *kinds[] = {"일  별", "월  별", "기간별"};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(QString::fromUtf8(kinds[i]), this);
        m_kinds[i]->setObjectName(QStringLiteral("RadioButtonKind%1").arg(i + 1));
        group->addButton(m_kinds[i], i);
        grid->addWidget(m_kinds[i], 0, i);
    }
    auto edit = [this](const char *name, const char *mask, const QString &value) {
        auto *e = new TxEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setTextFormat(QLatin1String(mask));
        e->SetText(value);
        return e;
    };
    const QDate today = currentDateTime().date();
    m_day = edit("xEditDay", "9999.99.99", today.toString(QStringLiteral("yyyy.MM.dd")));
    m_month = edit("xEditMonth", "9999.99", today.toString(QStringLiteral("yyyy.MM")));
    m_from = edit("xEditFrom", "9999.99.99", today.toString(QStringLiteral("yyyy.MM.01")));
    m_to = edit("xEditTo", "9999.99.99",
                (periodEndsToday ? today : today.addDays(-1)).toString(QStringLiteral("yyyy.MM.dd")));
    auto *edits = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_day), static_cast<QWidget *>(m_month),
                       static_cast<QWidget *>(m_from)})
        edits->addWidget(w);
    auto *tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setObjectName(QStringLiteral("LabelTilde"));
    edits->addWidget(tilde);
    edits->addWidget(m_to);
    edits->addStretch(1);
    grid->addLayout(edits, 1, 0, 1, 3);
    // idClicked comes from a user's click, not from setChecked, so the constructor has to call
    // ShowPeriodEdits itself once the first kind is checked.
    connect(group, &QButtonGroup::idClicked, this, [this] { ShowPeriodEdits(); });
    // Enter in the from date goes on to the to date.
    connect(m_from, &QLineEdit::returnPressed, m_to, [this] { m_to->setFocus(); });
    m_kinds[0]->setChecked(true);
    ShowPeriodEdits();
}

// The first kind is also the answer when no button is checked, so the result stays within 1 to 3,
// one more than the button's id in the group.
int CidPeriodBox::kind() const
{
    return m_kinds[1]->isChecked() ? 2 : m_kinds[2]->isChecked() ? 3 : 1;
}

void CidPeriodBox::ShowPeriodEdits()
{
    const int k = kind();
    m_day->setVisible(k == 1);
    m_month->setVisible(k == 2);
    m_from->setVisible(k == 3);
    m_to->setVisible(k == 3);
    findChild<QLabel *>(QStringLiteral("LabelTilde"))->setVisible(k == 3);
    (k == 1 ? m_day : k == 2 ? m_month : m_from)->setFocus();
}

// For the month 2024.02 the bound values are 2024.02.01 and 2024.02.99: as text, .99 sorts after
// every real day, so no month length is needed. The ? marks in condition and the entries of params
// must keep the same number and order.
CidPeriodBox::Period CidPeriodBox::period(bool excludeToday) const
{
    Period p;
    p.kind = kind();
    // A single day returns before the excludeToday step, so today itself can still be reported
    // when the caller leaves it out of ranges.
    if (p.kind == 1) {
        p.label = QStringLiteral("일별: ") + m_day->Text();
        p.condition = QStringLiteral("DATE = ?");
        p.params << m_day->Text();
        return p;
    }
    if (p.kind == 2) {
        p.label = QStringLiteral("월별: ") + m_month->Text();
        p.params << m_month->Text() + QStringLiteral(".01") << m_month->Text() + QStringLiteral(".99");
    } else {
        p.label = QStringLiteral("기간별: ") + m_from->Text() + QStringLiteral(" ~ ") + m_to->Text();
        p.params << m_from->Text() << m_to->Text();
    }
    p.condition = QStringLiteral("DATE >= ? AND DATE <= ?");
    if (excludeToday) {
        p.condition += QStringLiteral(" AND DATE < ?");
        p.params << currentDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    }
    return p;
}

QPushButton *ReportButton(QWidget *parent, const char *name, const char *caption, const char *hint)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a date edit
    // would then press one.
    b->setAutoDefault(false);
    return b;
}

} // namespace gw
