#pragma once
// Tests that run under a real window manager (openbox on Xvfb, started by
// their CTest entry): reading the window manager's properties with xprop,
// waiting for it to come up, and showing a first window once it manages
// the screen.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace gw::test {

// xprop's output for these arguments (empty when it did not answer).
inline QString Xprop(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    p.waitForFinished(5000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// Waits up to ten seconds for a window manager to announce itself.
inline bool WindowManagerUp()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (Xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains(QLatin1String("window id")))
            return true;
        QTest::qWait(200);
    }
    return false;
}

// The window manager's state of the window: "Iconic" or "Normal".
inline QString WmState(QWidget *window)
{
    const QString text = Xprop({QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("WM_STATE")});
    return text.contains(QLatin1String("Iconic")) ? QStringLiteral("Iconic") : QStringLiteral("Normal");
}

// The client windows bottom to top, as the window manager stacks them.
inline QList<quint64> StackingOrder()
{
    QList<quint64> ids;
    const QString text = Xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(text); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// Whether `upper` stands above `lower` in the window manager's stacking,
// once it has placed them; prints both places under `what`.
inline bool StandsAbove(QWidget *upper, QWidget *lower, const QString &what)
{
    QTest::qWait(400);
    const QList<quint64> ids = StackingOrder();
    const qsizetype up = ids.indexOf(quint64(upper->winId()));
    const qsizetype low = ids.indexOf(quint64(lower->winId()));
    std::printf("%s: stacking %lld over %lld\n", qPrintable(what), qlonglong(up), qlonglong(low));
    return up >= 0 && low >= 0 && up > low;
}

// Shows a window and waits until it is on the screen. A window mapped while
// the window manager was still taking over the screen can be left unmapped
// by it: such a window is shown once more.
inline bool ShowAndWaitExposed(QWidget *window)
{
    window->show();
    if (QTest::qWaitForWindowExposed(window, 3000))
        return true;
    window->hide();
    QTest::qWait(200);
    window->show();
    return QTest::qWaitForWindowExposed(window, 10000);
}

} // namespace gw::test
