/*
 * Reaches past Qt's public interface so that tests meet input and screens as the platform plugin
 * would deliver them. Key events enter the window system queue and wait there for an event loop,
 * while the screen override rewrites the primary screen's stored rectangles and its destructor
 * puts them back.
 */
#include "tests/support/window_system.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <private/qscreen_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace gw::test {

void queueKeyClick(QWidget *w, int key, const QString &text)
{
    // The platform window belongs to the top-level widget and exists only once that has been
    // created; before then nothing is queued.
    QWindow *window = w->window()->windowHandle();
    if (!window)
        return;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, text);
}

namespace {
QScreenPrivate *screenData(QScreen *screen)
{
    return static_cast<QScreenPrivate *>(QObjectPrivate::get(screen));
}
} // namespace

ScreenOverride::ScreenOverride(const QRect &geometry, const QRect &available)
    : m_screen(QGuiApplication::primaryScreen())
{
    // Writing the private fields directly emits no change signals, so only code that asks the
    // screen afterwards sees the new size.
    QScreenPrivate *d = screenData(m_screen);
    m_geometry = d->geometry;
    m_available = d->availableGeometry;
    d->geometry = geometry;
    d->availableGeometry = available;
}

ScreenOverride::~ScreenOverride()
{
    QScreenPrivate *d = screenData(m_screen);
    d->geometry = m_geometry;
    d->availableGeometry = m_available;
}

} // namespace gw::test
