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

inline QPushButton *button(const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace printing
