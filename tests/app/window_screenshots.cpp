// Shows the customer form (browsing and adding), the caller-ID window, the
// system check, the print dialog (alone and opened from the customer list),
// the chart in 2D and 3D and the quotation entry grid one after the other
// on an X display of
// 1024 x 768 and saves a picture of the whole screen for each into the
// folder named by the first argument. Also checks each window with the
// screen-fit check, this time under a real window system. Exit code 1 when
// a picture could not be saved or a window does not fit.
#include "callerid/cid_window.h"
#include "core/session.h"
#include "core/data_folder_initializer.h"
#include "customers/form_gwmain.h"
#include "customers/gwm_prt2.h"
#include "customers/gwmain_all.h"
#include "data/data_folder_setup.h"
#include "foundation/txedit.h"
#include "maintenance/system_check_dialog.h"
#include "printing/demo_form.h"
#include "printing/page_setup.h"
#include "quotations/gwg_main_form.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/screen_fit.h"
#include "tests/support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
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
    RegisterLedgerTemplate();
    DataFolderInitializer::run(folders.dataFolder());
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
    {
        // The customer list's report: its print dialog over the list.
        TFormGWMainALL list;
        list.StartRecNo = 0;
        list.show();
        (void)QTest::qWaitForWindowExposed(&list);
        prompts.answerYes();   // the whole table
        prompts.answerDialog([&](QDialog *d) {
            d->show();
            shoot(d, QStringLiteral("customer_list_print_dialog"));
            return int(QDialog::Rejected);
        });
        list.findChild<QAbstractButton *>(QStringLiteral("SpeedButtonPrt"))->click();
        list.hide();
    }
    {
        TDemoForm chart;
        chart.setWindowTitle(QStringLiteral("발신번호별 콜수"));
        chart.ChartTitle = QStringLiteral("발신번호별 콜수 현황");
        chart.LabelAxisCaption = QStringLiteral("전화번호");
        chart.ValueAxisCaption = QStringLiteral("콜수");
        chart.SortByValue = true;
        for (int i = 0; i < 12; ++i) {
            chart.Labels << QStringLiteral("010-%1-%2").arg(1000 + i * 111).arg(2000 + i * 37);
            chart.Values << (i * 37) % 53 + 3;
        }
        shoot(&chart, QStringLiteral("chart_bar_2d"));
        chart.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
        shoot(&chart, QStringLiteral("chart_bar_3d"));
    }
    {
        TFormGWGMainForm quote;
        quote.Mode = QStringLiteral("ADD");
        quote.show();
        const QList<std::pair<QString, QString>> lines = {{QStringLiteral("2"), QStringLiteral("4,000")},
                                                          {QStringLiteral("15"), QStringLiteral("120,000")},
                                                          {QStringLiteral("1"), QStringLiteral("999,999,999")}};
        for (int i = 0; i < lines.size(); ++i) {
            const QString n = QString::number(i + 1);
            quote.findChild<TxEdit *>(QStringLiteral("EditA") + n)->SetText(QStringLiteral("ITEM") + n);
            quote.findChild<TxEdit *>(QStringLiteral("EditB") + n)->SetText(lines[i].first);
            auto *price = quote.findChild<TxEdit *>(QStringLiteral("EditD") + n);
            price->SetText(lines[i].second);
            emit price->editingFinished();
        }
        // Opened over the quotation list, below the main window's strip.
        quote.move(0, test::kMainStripHeight);
        shoot(&quote, QStringLiteral("quotation_entry"));
        for (const QString &p : test::ClippedFields(&quote)) {
            std::fprintf(stderr, "quotation_entry: %s\n", qPrintable(p));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
