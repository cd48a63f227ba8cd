#pragma once
// The control a user's keys go to in a window: shows and activates the
// window and returns its focused control. A window with no focused control
// fails the test (keys sent to the window itself would skip what the user
// hits) and hands back the window, so the test can go on.

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace gw::test {

inline QWidget *FocusedIn(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    QApplication::setActiveWindow(window);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window->focusWidget();
    EXPECT_NE(focus, nullptr) << "no focused control in " << window->objectName().toStdString();
    return focus ? focus : window;
}

// Types text into a control as a keyboard with an input method does: ASCII
// as key clicks, Korean syllables as the input method's commits.
inline void TypeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(target, &commit);
        }
    }
}

} // namespace gw::test
