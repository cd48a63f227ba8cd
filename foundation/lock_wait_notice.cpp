/*
 * Shows a wait cursor and, after a while, a question while the main thread waits for a lock. The
 * engine's wait watcher interface drives it: waitBegins sets up the cursor and the first question
 * time, keepWaiting decides whether to go on, and waitEnds takes the cursor away. m_depth counts
 * nested waits so that the outermost one alone owns the cursor and the question. The constructor
 * puts the object in as the watcher and the destructor puts the previous one back.
 */
#include "foundation/lock_wait_notice.h"

#include "core/action.h"
#include "core/prompts.h"
#include "engine/engine_error.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace gw {

namespace {

bool onMainThread()
{
    // Without an application object there is no main thread to compare with, and the wait passes
    // unshown.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool withCursor()
{
    // Override cursors belong to QGuiApplication; a program with a plain QCoreApplication must not
    // set one.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

LockWaitNotice::LockWaitNotice(int askAfterMs, int askAgainAfterMs)
    : m_askAfterMs(askAfterMs), m_askAgainAfterMs(askAgainAfterMs), m_previous(gwdb::locks::setWaitWatcher(this))
{
    // The user's "아니오" was his last word on the command.
    setUnspokenErrors([](const std::exception &e) {
        const auto *engine = dynamic_cast<const gwdb::EngineError *>(&e);
        return engine && engine->kind() == gwdb::ErrorKind::WaitGivenUp;
    });
}

LockWaitNotice::~LockWaitNotice()
{
    gwdb::locks::setWaitWatcher(m_previous);
}

QString LockWaitNotice::question()
{
    return QStringLiteral("다른 컴퓨터에서 자료를 저장하는 중이어서 기다리고 있습니다.\r\r"
                          "계속 기다리시겠습니까?\r\r"
                          "[아니오]를 누르면 기다리지 않고 이 작업을 그만둡니다.\r"
                          "(입력한 내용은 화면에 그대로 남습니다)");
}

void LockWaitNotice::waitBegins()
{
    // The thread test comes first so that other threads never touch m_depth. A nested wait is
    // still counted, which waitEnds relies on.
    if (!onMainThread() || m_depth++ > 0)
        return;
    m_nextAskMs = m_askAfterMs;
    m_cursor = withCursor();
    if (m_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

bool LockWaitNotice::keepWaiting(qint64 waitedMs)
{
    // True means wait on. With the default times a call at 3000 ms asks, and after a yes the next
    // question comes at 13000 ms.
    if (!onMainThread() || m_depth != 1 || waitedMs < m_nextAskMs)
        return true;
    // The question takes the ordinary cursor; the wait takes it back.
    if (m_cursor)
        QGuiApplication::restoreOverrideCursor();
    const bool waitOn = AskYesNo(question());
    if (m_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_nextAskMs = waitedMs + m_askAgainAfterMs;
    return waitOn;
}

void LockWaitNotice::waitEnds()
{
    // Only the end of the outermost wait goes past this line and restores the cursor.
    if (!onMainThread() || m_depth == 0 || --m_depth > 0)
        return;
    if (m_cursor)
        QGuiApplication::restoreOverrideCursor();
    m_cursor = false;
}

void InstallLockWaitNotice()
{
    // The static is built on the first call; further calls do not install a second notice.
    static LockWaitNotice notice;
    (void)notice;
}

} // namespace gw
