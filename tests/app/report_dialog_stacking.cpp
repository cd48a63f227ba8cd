// Report commands of the windows that stay on top, under a real window
// manager (openbox on Xvfb, started by the CTest entry): the consultation
// desk's report (F10) first tells what it prints in a message box and then
// opens the print dialog; the reservation desk's report first asks for its
// period. Right after the first dialog closes no window is active yet, and
// the print dialog must still stand above the desk in the window manager's
// stacking order (_NET_CLIENT_LIST_STACKING, read with xprop); so must the
// template editor that the print dialog's F8 opens. Keys go where a
// keyboard's go (the window that has the focus); after each report the
// desk has the keys again and answers them. Runs the real prompts; a timer
// plays the user. Exit code 1 when a check fails, 77 when no window manager
// came up.
#include "consultations/gwtel_main.h"
#include "consultations/gwtel_prt.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_service.h"
#include "printing/template_editor.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_prt.h"
#include "tests/support/window_manager.h"
#include "tests/support/test_folders.h"
#include "tests/support/window_system.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

using namespace gw;

namespace {

// A key as the keyboard sends it: to the window that has the focus.
void typeKey(int key, const QString &what)
{
    QWindow *focus = QGuiApplication::focusWindow();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (focus && w->windowHandle() == focus) {
            test::queueKeyClick(w, key);
            return;
        }
    }
    test::Fail(what + QStringLiteral(": no window has the keys"));
}

// Waits until `window` is the active one (the window manager gave it the
// keys); false after a few seconds.
bool becomesActive(QWidget *window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        if (QApplication::activeWindow() == window)
            return true;
        QTest::qWait(100);
    }
    return false;
}

printing::TemplateEditor *shownEditor()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<printing::TemplateEditor *>(w); e && e->isVisible())
            return e;
    return nullptr;
}

// The desk has the keys and answers them: its search (F5) opens above it.
void answersKeys(QWidget *desk, const QString &what)
{
    if (!becomesActive(desk)) {
        test::Fail(what + QStringLiteral(": the keys went to %1").arg(QApplication::activeWindow()
                                                                      ? QApplication::activeWindow()->objectName()
                                                                      : QStringLiteral("no window")));
        return;
    }
    bool searched = false;
    test::ModalPlayer player([&](QWidget *modal) {
        searched = true;
        test::ExpectAbove(modal, desk, what + QStringLiteral(", then F5: ") + modal->objectName());
        typeKey(Qt::Key_Escape, what + QStringLiteral(", search"));
    });
    typeKey(Qt::Key_F5, what);
    QElapsedTimer clock;
    clock.start();
    while (!searched && clock.elapsed() < 5000)
        QTest::qWait(100);
    QTest::qWait(300);
    if (!searched)
        test::Fail(what + QStringLiteral(": the desk did not answer F5"));
}

// F10 on the consultation desk: the message, then the print dialog, which
// is closed with Esc or, with `editTemplate`, left by F8 for the template
// editor.
void consultationReport(TFormGWTelMain &desk, bool editTemplate)
{
    const QString what = editTemplate ? QStringLiteral("consultation report, F8") : QStringLiteral("consultation report");
    bool message = false;
    bool printDialog = false;
    {
        test::ModalPlayer player([&](QWidget *modal) {
            test::ExpectAbove(modal, &desk, what + QStringLiteral(": ") + modal->objectName());
            if (qobject_cast<QMessageBox *>(modal)) {
                message = true;
                typeKey(Qt::Key_Return, what + QStringLiteral(", message"));
            } else if (modal->objectName() == QLatin1String("FormPageSetUp")) {
                printDialog = true;
                typeKey(editTemplate ? Qt::Key_F8 : Qt::Key_Escape, what + QStringLiteral(", print dialog"));
            }
        });
        typeKey(Qt::Key_F10, what);
        QElapsedTimer clock;
        clock.start();
        while (!(printDialog && !QApplication::activeModalWidget()) && clock.elapsed() < 15000)
            QTest::qWait(100);
    }
    if (!message)
        test::Fail(what + QStringLiteral(": no message before the print"));
    if (!printDialog) {
        test::Fail(what + QStringLiteral(": the print dialog never opened"));
        return;
    }
    if (editTemplate) {
        QElapsedTimer clock;
        clock.start();
        while (!shownEditor() && clock.elapsed() < 5000)
            QTest::qWait(100);
        printing::TemplateEditor *editor = shownEditor();
        if (!editor) {
            test::Fail(what + QStringLiteral(": no template editor"));
            return;
        }
        (void)QTest::qWaitForWindowExposed(editor);
        test::ExpectAbove(editor, &desk, what + QStringLiteral(": template editor"));
        if (!becomesActive(editor))
            test::Fail(what + QStringLiteral(": the template editor did not get the keys"));
        editor->close();
    }
    answersKeys(&desk, what);
}

// The reservation desk's report: its period dialog, then the print dialog.
void reservationReport(TFormGWRMain &desk)
{
    const QString what = QStringLiteral("reservation report");
    bool printDialog = false;
    {
        test::ModalPlayer player([&](QWidget *modal) {
            test::ExpectAbove(modal, &desk, what + QStringLiteral(": ") + modal->objectName());
            if (modal->objectName() == QLatin1String("FormPageSetUp")) {
                printDialog = true;
                typeKey(Qt::Key_Escape, what + QStringLiteral(", print dialog"));
                // The period dialog stays for another print: Esc leaves it.
                QTimer::singleShot(800, &desk, [what] { typeKey(Qt::Key_Escape, what + QStringLiteral(", period")); });
            } else if (qobject_cast<QMessageBox *>(modal)) {
                typeKey(Qt::Key_Return, what + QStringLiteral(", message"));
            } else {
                typeKey(Qt::Key_F12, what + QStringLiteral(", period"));   // print
            }
        });
        desk.findChild<QPushButton *>(QStringLiteral("SpeedButtonPrt"))->click();
    }
    if (!printDialog)
        test::Fail(what + QStringLiteral(": the print dialog never opened"));
    answersKeys(&desk, what);
}

void addRecords()
{
    DataTable gwt;
    OpenConsultTable(gwt);
    gwt.table().unlock(gwt.table().appendRecord([&] {
        gwdb::Table &t = gwt.table();
        t.setText(t.fieldIndexOrThrow(u"GWT07"), "2026.03.01");
        t.setText(t.fieldIndexOrThrow(u"GWT01"), "Hong");
    }));
}

template <class Desk>
void bringUp(Desk &desk)
{
    desk.show();
    (void)QTest::qWaitForWindowExposed(&desk);
    desk.activateWindow();
    if (!becomesActive(&desk))
        test::Fail(desk.objectName() + QStringLiteral(": never became active"));
    QTest::qWait(300);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::TestFolders folders;
    const auto templates = [] {
        RegisterConsultTemplates();
        RegisterReservationTemplates();
    };
    if (!test::PrepareUnderWindowManager(folders, templates))
        return 77;
    addRecords();

    {
        std::printf("consultation desk\n");
        TFormGWTelMain desk;
        bringUp(desk);
        consultationReport(desk, false);
        consultationReport(desk, true);
        desk.close();
    }
    {
        std::printf("reservation desk\n");
        TFormGWRMain desk;
        bringUp(desk);
        reservationReport(desk);
        desk.close();
    }
    return test::Finish();
}
