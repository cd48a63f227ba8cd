#pragma once
// Keeps the title bar of a modal window on the screen. Qt centres a dialog
// or message box over the window that opened it and keeps its client area
// inside the screen; over a window at the top of the screen (the main
// window's strip) the title bar then lands above the screen, where it can
// be neither seen nor grabbed. Once the window manager has framed the
// window (its first exposure after each show), a window whose frame
// reaches above the screen's available area is moved down by that much.

class QWidget;

namespace gw {

// Watches window from now on (once per window; later calls do nothing).
void KeepTitleBarOnScreen(QWidget *window);

} // namespace gw
