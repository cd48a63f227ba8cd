#pragma once
// Controls the print dialogs build alike: read-only result boxes and
// buttons that never take Enter as their default.

#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace printing {

inline QLineEdit *readOnlyBox(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// A page size in inches as the print dialogs show it: to the hundredth.
inline QString inchesText(double inches)
{
    return QString::number(inches, 'f', 2);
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
