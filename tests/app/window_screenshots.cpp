// Shows the customer form (browsing and adding), the caller-ID window, the
// system check and the print dialog one after the other on an X display of
// 1024 x 768 and saves a picture of the whole screen for each into the
// folder named by the first argument. Also checks each window with the
// screen-fit check, this time under a real window system. Exit code 1 when
// a picture could not be saved or a window does not fit.
#include "callerid/cid_window.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "data/data_folder_setup.h"
#include "foundation/txedit.h"
#include "maintenance/system_check_dialog.h"
#include "printing/page_setup.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/screen_fit.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace gw;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_screenshots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    test::TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    test::ScriptedPrompts prompts;
    session().setLoginsOff();

    int failures = 0;
    auto shoot = [&](QWidget *w, const QString &name) {
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowExposed(w);
        QTest::qWait(400);
        const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
        if (!w->screen()->grabWindow(0).save(file)) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
            ++failures;
        }
        for (const QString &p : test::ScreenFitProblems(w)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(p));
            ++failures;
        }
        w->hide();
    };

    {
        TFormGWMain form;
        form.show();
        auto click = [&](const char *n) { form.findChild<QPushButton *>(QLatin1String(n))->click(); };
        auto set = [&](const char *n, const QString &t) { form.findChild<TxEdit *>(QLatin1String(n))->SetText(t); };
        click("SpeedButtonAdd");
        set("xEdit01", QStringLiteral("홍길동"));
        set("xEdit04", QStringLiteral("단골"));
        set("xEdit12", QStringLiteral("010-1234-5678"));
        set("xEdit32", QStringLiteral("서울특별시 강남구 테헤란로"));
        set("xEdit33", QStringLiteral("123-4번지 5층"));
        set("xEdit31", QStringLiteral("06234"));
        set("xEdit24", QStringLiteral("길동상사"));
        set("xEdit10", QStringLiteral("매주 화요일 방문"));
        click("BitBtnSaveOK");
        shoot(&form, QStringLiteral("customer_form_browse"));
        form.show();   // showing returns the form to browsing: add once it is up
        click("SpeedButtonAdd");
        shoot(&form, QStringLiteral("customer_form_add"));
        click("BitBtnSaveCancel");
    }
    {
        TFormGWCIDLOG cid;
        shoot(&cid, QStringLiteral("caller_id_window"));
    }
    {
        TFormSystem check;
        shoot(&check, QStringLiteral("system_check"));
    }
    {
        printing::TFormPageSetUp print;
        shoot(&print, QStringLiteral("print_dialog"));
    }
    return failures == 0 ? 0 : 1;
}
