#pragma once
// Dates typed into a focused field and the field left the ways a user
// leaves it: Tab, Enter, a click on another control, or the window's key
// that saves or prints (F12). Keys go to the focused control, offscreen;
// the window is made active first.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace gw::test {

enum class LeaveBy { Tab, Enter, Click, F12 };

inline const char *leaveName(LeaveBy way)
{
    switch (way) {
    case LeaveBy::Tab:
        return "Tab";
    case LeaveBy::Enter:
        return "Enter";
    case LeaveBy::Click:
        return "click";
    case LeaveBy::F12:
        break;
    }
    return "F12";
}

inline constexpr LeaveBy kLeaveWays[] = {LeaveBy::Tab, LeaveBy::Enter, LeaveBy::Click, LeaveBy::F12};

// Enters field anew (from `other`) and types `typed` into it.
inline void TypeDate(QWidget *field, QWidget *other, const QString &typed)
{
    QApplication::setActiveWindow(field->window());
    other->setFocus(Qt::TabFocusReason);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, typed);
}

// TypeDate, then leaves the field by `way` (a click lands on `other`) and
// lets queued work run.
inline void TypeDateAndLeave(QWidget *field, QWidget *other, const QString &typed, LeaveBy way)
{
    TypeDate(field, other, typed);
    switch (way) {
    case LeaveBy::Tab:
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case LeaveBy::Enter:
        QTest::keyClick(field, Qt::Key_Return);
        break;
    case LeaveBy::Click:
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
        break;
    case LeaveBy::F12:
        QTest::keyClick(field, Qt::Key_F12);
        break;
    }
    QTest::qWait(0);
    QApplication::processEvents();
}

} // namespace gw::test
