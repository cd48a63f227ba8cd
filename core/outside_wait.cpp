/*
 * Blocks in the caller's event loop until it exits, pairing the stacked override cursor's push and
 * pop, and skipping both without a QGuiApplication.
 */
#include "core/outside_wait.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

namespace gw {

int WaitForOutside(QEventLoop &loop)
{
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    return code;
}

} // namespace gw
