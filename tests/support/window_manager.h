#pragma once
// Tests that run under a real window manager (openbox on Xvfb, started by
// their CTest entry): reading the window manager's properties with xprop,
// waiting for it to come up, and showing a first window once it manages
// the screen.

#include "core/data_folder_initializer.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_customer.h"
#include "engine/table.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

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

// The checks of such a program: each failure is printed and counted, and
// the count decides the exit code (Finish).
inline int &FailureCount()
{
    static int count = 0;
    return count;
}

inline void Fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    ++FailureCount();
}

inline int Finish()
{
    std::printf("%d failure(s)\n", FailureCount());
    return FailureCount() == 0 ? 0 : 1;
}

// One customer with a mobile that calls can find: key 1, 홍길동,
// 010-2222-3333.
inline void AddCallingCustomer()
{
    gw::DataTable gwm;
    gw::OpenCustomerTable(gwm);
    gwdb::Table &t = gwm.table();
    t.appendRecord([&] {
        t.setText(t.fieldIndex(QStringLiteral("GWM05")), "         1");
        t.setText(t.fieldIndex(QStringLiteral("GWM01")), cp949::encode(QStringLiteral("홍길동")));
        t.setText(t.fieldIndex(QStringLiteral("GWM12")), "010-2222-3333");
        t.setText(t.fieldIndex(QStringLiteral("CID12")), "01022223333");
    });
}

// The start of a program run under the window manager (its CTest entry
// starts openbox on Xvfb): unbuffered output and, once the window manager
// is up, a data folder with every table and the print templates that
// registerTemplates registers, edition 1 without logins. False when no
// window manager came up (the program then exits 77, a skip).
inline bool PrepareUnderWindowManager(TestFolders &folders, const std::function<void()> &registerTemplates)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!WindowManagerUp()) {
        std::fprintf(stderr, "no window manager\n");
        return false;
    }
    folders.useDataFolder();
    registerTemplates();
    DataFolderInitializer::run(folders.dataFolder());
    CreateMissingTables(folders.dataFolder());
    session().edition = 1;
    session().setLoginsOff();
    return true;
}

// Counts a failure unless `upper` stands above `lower` in the stacking.
inline void ExpectAbove(QWidget *upper, QWidget *lower, const QString &what)
{
    if (!StandsAbove(upper, lower, what))
        Fail(what + QStringLiteral(": %1 is not above %2").arg(upper->objectName(), lower->objectName()));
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

// Plays the user: every new modal window, once on the screen, goes to
// `onModal` (handled from a timer of its own, so that the looking timer
// stays free to find what the handler starts, a nested dialog, meanwhile).
class ModalPlayer : public QObject {
public:
    explicit ModalPlayer(std::function<void(QWidget *)> onModal) : m_onModal(std::move(onModal))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(100);
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget> &seen : std::as_const(m_seen))
            if (seen == modal)
                return;
        m_seen << modal;
        std::printf("  modal %s (%s)\n", qPrintable(modal->objectName()), modal->metaObject()->className());
        QPointer<QWidget> alive(modal);
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive)
                return;
            (void)QTest::qWaitForWindowExposed(alive);
            m_onModal(alive);
        });
    }

    std::function<void(QWidget *)> m_onModal;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_seen;   // a new dialog may reuse a gone one's address
};

} // namespace gw::test
