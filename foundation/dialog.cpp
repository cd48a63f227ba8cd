#include "foundation/dialog.h"

#include "core/action.h"

#include <QShowEvent>

#include <utility>

namespace gw {

Dialog::Dialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // done() ends an opening, whichever override of it a dialog has (each
    // ends in QDialog::done, which hides the dialog and says finished).
    connect(this, &QDialog::finished, this, [this] { m_opened = false; });
}

void Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from minimised (spontaneous) or a show of a dialog that is
    // already open keeps the dialog as it is.
    if (event->spontaneous() || std::exchange(m_opened, true))
        return;
    RunAction([this] { firstShow(); });
}

bool Dialog::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    // A close that went through (also one that bypassed done()) ends the
    // opening too.
    if (event->type() == QEvent::Close && event->isAccepted())
        m_opened = false;
    return result;
}

} // namespace gw
