#pragma once
// Whether a window fits a 1024 x 768 screen below the main window's strip
// (101 pixels high), the smallest screen the program supports.

#include <QWidget>

namespace gw::test {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeightBelowStrip = 768 - 101;

inline bool FitsBelowMainStrip(QWidget &window)
{
    window.ensurePolished();
    const QSize size = window.isVisible() ? window.size() : window.sizeHint().expandedTo(window.minimumSize());
    return size.width() <= kScreenWidth && size.height() <= kScreenHeightBelowStrip;
}

} // namespace gw::test
