// A second workstation for the notice test: a network client whose program
// folder (GWCRM_HOME) points at the shared data folder. It prints READY when
// its notice receiver listens, then "ROWS n LAST number" once its caller-ID
// window has shown itself for a notice, and ends.
#include "app/form_main.h"
#include "app/startup.h"
#include "callerid/cid_window.h"
#include "core/cp949.h"
#include "core/session.h"
#include "tests/support/scripted_prompts.h"

#include <QApplication>
#include <QTimer>
#include <QTableView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    gw::test::ScriptedPrompts prompts;   // never a message box
    gw::ApplyEngineSettings();
    gw::TFormMain main(1);
    gw::TFormGWCIDLOG window;
    window.setTreatAsActive(true);
    main.setCallerIdWindows(&window, nullptr);
    const bool listening = main.isNetworkClient() && main.noticeReceiver() &&
                           main.noticeReceiver()->isListening();
    std::printf("%s\n", listening ? "READY" : "NOT-LISTENING");
    std::fflush(stdout);
    if (!listening)
        return 2;

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isVisible() || window.rowCount() == 0)
            return;
        auto *grid = window.findChild<QTableView *>(QStringLiteral("grid"));
        const QModelIndex last = grid->model()->index(window.currentRow(), 3);
        std::printf("ROWS %d LAST %s\n", window.rowCount(),
                    last.data().toString().trimmed().toLocal8Bit().constData());
        std::fflush(stdout);
        app.quit();
    });
    poll.start(20);
    QTimer::singleShot(20000, &app, [&] {
        std::printf("TIMEOUT\n");
        std::fflush(stdout);
        app.exit(3);
    });
    return app.exec();
}
