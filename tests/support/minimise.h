#pragma once
// Minimises a shown window and restores it as a window manager does: the
// window gets a spontaneous hide and, on restore, a spontaneous show.

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace gw::test {

inline void MinimiseAndRestore(QWidget *window)
{
    window->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

} // namespace gw::test
