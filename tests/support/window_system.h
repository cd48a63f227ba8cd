#pragma once
// Input and screens as the window system hands them over, for tests that
// need what QTest's direct delivery cannot show:
//  - queueKeyClick: a key press and release queued like a real keyboard's,
//    so an event loop that excludes user input leaves them waiting;
//  - ScreenOverride: the primary screen reports another size and available
//    area (a desktop panel) until the object goes.

#include <QRect>
#include <QString>

class QScreen;
class QWidget;

namespace gw::test {

// Queues a press and a release of key (with its text) for the window of w;
// the focused widget of that window gets them when the event loop runs.
void queueKeyClick(QWidget *w, int key, const QString &text = {});

class ScreenOverride {
public:
    ScreenOverride(const QRect &geometry, const QRect &available);
    ~ScreenOverride();
    ScreenOverride(const ScreenOverride &) = delete;
    ScreenOverride &operator=(const ScreenOverride &) = delete;

private:
    QScreen *m_screen;
    QRect m_geometry, m_available;
};

} // namespace gw::test
