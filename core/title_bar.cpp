/*
 * Moves a window down when its frame reaches above the available screen area. KeepTitleBarOnScreen
 * attaches one TitleBarKeeper, an event filter that watches the widget for shows and its native
 * QWindow for exposures. Each show arms the check by clearing m_framed, and an exposure carries it
 * out once the frame's height is known.
 */
#include "core/title_bar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace gw {

namespace {

const QString kKeeperName = QStringLiteral("gwTitleBarKeeper");

class TitleBarKeeper : public QObject {
public:
    explicit TitleBarKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::ShowToParent) {
            QWindow *handle = m_window->windowHandle();
            if (handle && handle != m_handle) {
                // The widget may have been given a new native window, so the filter moves over to
                // it.
                if (m_handle)
                    m_handle->removeEventFilter(this);
                m_handle = handle;
                m_handle->installEventFilter(this);
            }
            m_framed = false;
        } else if (watched == m_handle && event->type() == QEvent::Expose && !m_framed && m_window->isVisible()) {
            keepFrameOnScreen();
        }
        return false;
    }

private:
    void keepFrameOnScreen()
    {
        // Until the window manager has framed the window there is nothing to
        // measure (and without a window manager there is no title bar).
        const int frameTop = m_handle->frameMargins().top();
        if (frameTop <= 0)
            return;
        // Set before the move, so later exposures of the same show leave the window where the user
        // drags it.
        m_framed = true;
        QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // geometry() leaves out the frame: with the area starting at 0 and a 30 pixel title bar, a
        // client top of 10 becomes 30.
        const int top = screen->availableGeometry().top() + frameTop;
        const QRect client = m_window->geometry();
        if (client.top() < top)
            m_window->setGeometry(QRect(QPoint(client.left(), top), client.size()));
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    bool m_framed = false;
};

} // namespace

void KeepTitleBarOnScreen(QWidget *window)
{
    // The keeper is a QObject child of the window and is deleted with it.
    if (window && !window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly))
        new TitleBarKeeper(window);
}

} // namespace gw
