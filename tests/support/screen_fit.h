#pragma once
// The screen-fit check every window test can call: a window, and every
// enabled button in it, must lie inside a 1024 x 768 screen below the main
// window's strip (the top 100 pixels, where the record forms open), so that a shop on
// the smallest screen the program is made for reaches every command.

#include <QRect>
#include <QStringList>

class QWidget;

namespace gw::test {

constexpr int kMainStripHeight = 100;

// The area below the strip on the 1024 x 768 screen.
QRect WorkArea();

// The window's outer rectangle, frame included. A platform without window
// frames (offscreen, a bare X server) gets a title bar's height added, as a
// window manager would put it on top, the frame standing where the window
// was placed.
QRect OuterFrame(QWidget *window);

// Shows the window (not modal) and lets it settle; then returns one line for
// each part that lies outside WorkArea(): the window's frame, then each
// visible, enabled button by objectName. Empty when everything fits. A
// maximised window is held to the screen's available area instead.
QStringList ScreenFitProblems(QWidget *window);

// The visible line edits of the window (by objectName) whose text is wider
// than the room they show it in: part of it is scrolled out of sight.
QStringList ClippedFields(QWidget *window);

} // namespace gw::test
