#include "core/dialog_owner.h"

#include <QApplication>

namespace gw {

namespace {

bool usable(const QWidget *w, const QWidget *except)
{
    return w && w != except && w->isVisible() && !w->isMinimized()
           && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
                || w->windowType() == Qt::SplashScreen);
}

} // namespace

QWidget *OpeningWindow(const QWidget *except)
{
    if (QWidget *modal = QApplication::activeModalWidget(); usable(modal, except))
        return modal;
    if (QWidget *active = QApplication::activeWindow(); usable(active, except))
        return active;
    if (QWidget *focus = QApplication::focusWidget(); focus && usable(focus->window(), except))
        return focus->window();
    return nullptr;
}

DialogOwnerScope::DialogOwnerScope(QWidget *dialog) : m_dialog(dialog)
{
    if (!dialog)
        return;
    if (QWidget *parent = dialog->parentWidget()) {
        m_owner = parent->window();
        return;
    }
    m_owner = OpeningWindow(dialog);
    if (m_owner) {
        // setParent drops the window flags unless they are passed on.
        dialog->setParent(m_owner, dialog->windowFlags());
        m_lent = true;
    }
}

DialogOwnerScope::~DialogOwnerScope()
{
    if (m_dialog && m_lent && m_dialog->parentWidget() == m_owner)
        m_dialog->setParent(nullptr, m_dialog->windowFlags());
    if (!m_owner || !m_owner->isVisible() || m_owner->isMinimized())
        return;
    // The keys go back to the opener unless another dialog of the program
    // is still running or a window the dialog's work opened took them.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_owner)
        return;
    QWidget *active = QApplication::activeWindow();
    if (!active || active == m_dialog || !active->isVisible())
        m_owner->activateWindow();
}

} // namespace gw
