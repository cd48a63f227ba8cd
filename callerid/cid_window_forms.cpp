#include "callerid/cid_window_forms.h"

#include <QApplication>
#include <QDialog>
#include <QHideEvent>
#include <QWidget>

namespace gw {

namespace {

// How long a command's form may take to be activated by the window manager.
constexpr int kActivationWaitMs = 3000;

} // namespace

FormsReturnKeys::FormsReturnKeys(QWidget *window) : QObject(window), m_window(window)
{
    m_armTimer.setSingleShot(true);
    connect(&m_armTimer, &QTimer::timeout, this, [this] { disarm(); });
}

bool FormsReturnKeys::isForm(const QWidget *w)
{
    if (!w || !w->isWindow() || qobject_cast<const QDialog *>(w) || w->isModal())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Tool;
}

void FormsReturnKeys::run(const std::function<void()> &command)
{
    QList<QPointer<QWidget>> before;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    // A form that was open already is only brought forward: it is known
    // when the window manager activates it, during the command (when the
    // command waits for a question) or after it.
    disarm();
    m_armed = true;
    qApp->installEventFilter(this);
    try {
        command();
    } catch (...) {
        disarm();
        throw;
    }
    bool shown = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == m_window || !w->isVisible() || !isForm(w) || before.contains(w))
            continue;
        watch(w);
        shown = true;
    }
    if (shown || !m_window->isVisible())
        disarm();
    else if (m_armed)
        m_armTimer.start(kActivationWaitMs);
}

void FormsReturnKeys::watch(QWidget *form)
{
    for (const QPointer<QWidget> &f : std::as_const(m_forms))
        if (f == form)
            return;
    m_forms.removeAll(QPointer<QWidget>());
    m_forms << form;
    form->installEventFilter(this);
}

void FormsReturnKeys::disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    m_armTimer.stop();
    qApp->removeEventFilter(this);
}

bool FormsReturnKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (m_armed && event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Forms stay on top of the other windows; the main window, which
        // the window manager may activate meanwhile, does not.
        if (w->isWindow() && w != m_window && isForm(w) && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            disarm();
            watch(w);
        }
    }
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Closed (a minimised form stays visible and is still watched).
        if (w->isWindow() && !w->isVisible() && m_forms.contains(w))
            formClosed(w);
    }
    return QObject::eventFilter(watched, event);
}

void FormsReturnKeys::formClosed(QWidget *form)
{
    form->removeEventFilter(this);
    m_forms.removeAll(form);
    if (!m_window->isVisible() || m_window->isMinimized())
        return;
    // Not while a dialog of the program still runs, nor when the operator
    // went to another window of the program before the form closed.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_window)
        return;
    QWidget *active = QApplication::activeWindow();
    if (active && active != form && active != m_window && active->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
}

} // namespace gw
