#include "core/dialog_owner.h"

#include <QApplication>
#include <QList>
#include <QWindow>

namespace gw {

namespace {

bool usable(const QWidget *w, const QWidget *except)
{
    return w && w != except && w->isVisible() && !w->isMinimized()
           && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
                || w->windowType() == Qt::SplashScreen);
}

// The program's windows in the order they last became active or were
// handed the keys back by a dialog, the latest last. A window raised by the
// window manager when it is activated stands above the earlier ones, so the
// last one still usable is the topmost window of the program.
QList<QPointer<QWidget>> &recentWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void noteWindow(QWidget *w)
{
    if (!w)
        return;
    w = w->window();
    QList<QPointer<QWidget>> &list = recentWindows();
    list.removeIf([w](const QPointer<QWidget> &p) { return !p || p == w; });
    list.append(w);
    if (list.size() > 32)
        list.removeFirst();
}

// Follows the activation of the program's windows from the start.
void followActivation()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow *window) {
        if (!window)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == window) {
                noteWindow(w);
                return;
            }
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(followActivation)

QWidget *OpeningWindow(const QWidget *except)
{
    if (QWidget *modal = QApplication::activeModalWidget(); usable(modal, except))
        return modal;
    if (QWidget *active = QApplication::activeWindow(); usable(active, except))
        return active;
    if (QWidget *focus = QApplication::focusWidget(); focus && usable(focus->window(), except))
        return focus->window();
    // Right after a dialog closes no window is active yet (the window
    // manager has still to give the keys back): the window the dialog
    // handed them to, or else the topmost window of the program.
    const QList<QPointer<QWidget>> &recent = recentWindows();
    for (qsizetype i = recent.size() - 1; i >= 0; --i) {
        if (QWidget *w = recent.at(i); usable(w, except))
            return w;
    }
    // None of them shown: a window that stays on top stands above the rest
    // (a dialog without a parent opens above any other window anyway).
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (usable(w, except) && !w->parentWidget() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
    }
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
    if (!active || active == m_dialog || !active->isVisible()) {
        // Remembered at once: the next dialog may open before the window
        // manager has made the opener active again.
        noteWindow(m_owner);
        m_owner->activateWindow();
    }
}

} // namespace gw
