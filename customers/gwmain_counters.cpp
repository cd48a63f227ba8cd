// The counters and the amount of the customer record form (GWM55 usage,
// GWM56 transactions, GWM57 amount). Their fields hold ten digits, their
// edits fewer: a stored value wider than its edit is shown whole and written
// back as it was, and only a value the user typed wider than the edit is
// refused.

#include "customers/form_gwmain.h"

#include "core/gw_error.h"
#include "core/text_routines.h"
#include "foundation/txedit.h"

#include <QLabel>

namespace gw {

namespace {

int digitCount(qint64 value)
{
    return int(QString::number(qAbs(value)).size());
}

int maskDigits(const QString &mask)
{
    return int(mask.count(QLatin1Char('9')));
}

// The number mask of the given digits: "9,999,999" for 7.
QString numberMask(int digits)
{
    QString mask;
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && i % 3 == 0)
            mask.prepend(QLatin1Char(','));
        mask.prepend(QLatin1Char('9'));
    }
    return mask;
}

} // namespace

const QStringList &TFormGWMain::counterEdits()
{
    static const QStringList names = {QStringLiteral("xEdit55"), QStringLiteral("xEdit56"),
                                      QStringLiteral("xEdit57")};
    return names;
}

qint64 TFormGWMain::counterValue(const QString &name) const
{
    // Read as a whole number of up to ten digits (the field's width), so an
    // amount above 2,147,483,647 stays what it is.
    const QString text = edit(name.toLatin1().constData())->Text();
    const qint64 value = KeepDigits(text).left(18).toLongLong();
    return text.trimmed().startsWith(QLatin1Char('-')) ? -value : value;
}

void TFormGWMain::showCounter(const QString &name, std::optional<qint64> value)
{
    TxEdit *e = edit(name.toLatin1().constData());
    const QString own = m_counterMasks.value(name);
    const int digits = value ? digitCount(*value) : 0;
    e->setTextFormat(digits > maskDigits(own) ? numberMask(digits) : own);
    e->SetText(value ? QString::number(*value) : QString());
    m_shownCounters.insert(name, value.value_or(0));
}

void TFormGWMain::showPoints(qint64 value)
{
    showCounter(QStringLiteral("xEdit56"), value);
}

void TFormGWMain::checkCounters()
{
    for (const QString &name : counterEdits()) {
        const qint64 value = counterValue(name);
        const QString own = m_counterMasks.value(name);
        if (value == m_shownCounters.value(name, 0) || digitCount(value) <= maskDigits(own))
            continue;
        TxEdit *e = edit(name.toLatin1().constData());
        e->setFocus();
        e->selectAll();
        const auto *label = qobject_cast<QLabel *>(m_controls.value(QStringLiteral("Label") + name.mid(5)));
        throw UserError((label ? label->text().trimmed() + QStringLiteral(" : ") : QString())
                        + QStringLiteral("최대 ") + own + QStringLiteral("까지 입력할 수 있습니다. 확인요망"));
    }
}

} // namespace gw
