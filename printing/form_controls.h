#pragma once
// Controls the print dialogs build alike: read-only result boxes and
// buttons that never take Enter as their default.

#include <QLineEdit>
#include <QPushButton>

namespace printing {

inline QLineEdit *readOnlyBox(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// A result box wide enough for a number in general format (up to fifteen
// significant digits and the point), so no digit is cut off.
inline void fitGeneralNumber(QLineEdit *edit)
{
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.00000000000000")) + 16);
}

inline QPushButton *button(const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace printing
