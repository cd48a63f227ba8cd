// The waybill window as a user drives it: choices typed and clicked, the
// batch printed and always deleted, the screen let through only outside the
// table's locks, the dialog memory kept, the customer list's command
// reaching it.
#include "waybills/krd_invoice.h"

#include "foundation/customer_services.h"
#include "tests/waybills/krd_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace gw;
using namespace gw::test;

namespace {

class WaybillWindow : public WaybillFixture {
protected:
    void SetUp() override
    {
        WaybillFixture::SetUp();
        addCustomers({{{"GWM01", QStringLiteral("홍길동")}, {"GWM32", QStringLiteral("서울시 강남구")}}});
        openSource(source);
    }

    std::unique_ptr<TFormKRDInvoice> open()
    {
        auto form = std::make_unique<TFormKRDInvoice>();
        form->SourceTable = &source;
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    void click(QWidget *w, const char *name) { w->findChild<QAbstractButton *>(QLatin1String(name))->click(); }

    DataTable source;
};

} // namespace

TEST_F(WaybillWindow, NoteTypedAndFeeChosenPrintAndTheBatchIsGone)
{
    auto form = open();
    EXPECT_TRUE(ScreenFitProblems(form.get()).isEmpty());
    click(form.get(), "RadioGroupFee2");
    click(form.get(), "CheckBoxDate");
    form->findChild<QWidget *>(QStringLiteral("xEditNote"))->setFocus();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("fragile"));
    const QString out = data + QStringLiteral("w.txt");
    answerTextFile(out);
    // While the rows are copied the controls are off and Esc closes nothing.
    bool enabledDuringCopy = true;
    QTimer::singleShot(0, form.get(), [&] {
        enabledDuringCopy = form->findChild<QWidget *>(QStringLiteral("BitBtnPrint"))->isEnabled();
        QTest::keyClick(form.get(), Qt::Key_Escape);
    });
    click(form.get(), "BitBtnPrint");
    EXPECT_FALSE(enabledDuringCopy);
    EXPECT_FALSE(form->isVisible());
    const QString printed = cp949::decode(readAll(out));
    EXPECT_TRUE(printed.contains(QStringLiteral("홍길동"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("착불")));
    EXPECT_TRUE(printed.contains(QStringLiteral("fragile")));
    EXPECT_TRUE(printed.contains(QStringLiteral("[ 2026.12.17 ]")));
    EXPECT_EQ(waybillRows(), 0);

    // The choices come back with the next window.
    IniFile ini(KrMainIniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("SET"), QStringLiteral("USERSETB")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("SET"), QStringLiteral("USERSET2")), QStringLiteral("fragile"));
    source.cursor().first();
    auto again = open();
    EXPECT_TRUE(again->findChild<QRadioButton *>(QStringLiteral("RadioGroupFee2"))->isChecked());
    EXPECT_TRUE(again->findChild<QCheckBox *>(QStringLiteral("CheckBoxDate"))->isChecked());
    QTest::keyClick(FocusedIn(again.get()), Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
}

// While the rows are copied the window lets its events through, but only
// between batches: another holder of the waybill table (another window,
// another workstation) can write whenever this window's events run.
TEST_F(WaybillWindow, TheCopyLetsTheScreenRunOnlyOutsideItsTableLocks)
{
    addCustomers({{{"GWM01", QStringLiteral("이몽룡")}}, {{"GWM01", QStringLiteral("성춘향")}}});
    source.close();
    openSource(source);
    DataTable other;
    OpenWaybillTable(other);
    auto form = open();
    answerTextFile(data + QStringLiteral("l.txt"));
    int screenRuns = 0;
    int heldOut = 0;
    QTimer screen;
    screen.setInterval(0);
    QObject::connect(&screen, &QTimer::timeout, [&] {
        ++screenRuns;
        if (!other.table().tryRunBatch([] {}))
            ++heldOut;
    });
    screen.start();
    click(form.get(), "BitBtnPrint");
    screen.stop();
    EXPECT_GT(screenRuns, 0);
    EXPECT_EQ(heldOut, 0);
    const QString printed = cp949::decode(readAll(data + QStringLiteral("l.txt")));
    for (const QString &name : {QStringLiteral("홍길동"), QStringLiteral("이몽룡"), QStringLiteral("성춘향")})
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
    EXPECT_EQ(waybillRows(), 0);
}

TEST_F(WaybillWindow, NoBatchRowOutlivesAMissingTemplateACancelOrAFormThatPrintsNothing)
{
    // Cancelled print dialog.
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
        return d->result();
    });
    click(open().get(), "BitBtnPrint");
    EXPECT_EQ(waybillRows(), 0);

    // LABELSEL 11: nothing printed, no dialog.
    setSettings({{"LABELSEL", "11"}});
    source.cursor().first();
    now = now.addSecs(1);
    click(open().get(), "BitBtnPrint");
    EXPECT_EQ(waybillRows(), 0);

    // Missing template.
    setSettings({{"LABELSEL", "3"}});
    QFile::remove(data + QStringLiteral("sys/KRPRT#93.txt"));
    source.cursor().first();
    now = now.addSecs(1);
    prompts.clear();
    click(open().get(), "BitBtnPrint");
    EXPECT_EQ(waybillRows(), 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("KRPRT#93")));

    // Nothing selected.
    prompts.clear();
    click(open().get(), "BitBtnPrint");   // the source is at its end
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("선택된 자료가 없습니다. 확인요망")});
}

// The list's check of its selection runs when the print command begins:
// when the user stops there, no customer is read and nothing printed.
TEST_F(WaybillWindow, TheCustomerListsReachTheWindowThroughTheService)
{
    RegisterWaybillForm();
    for (bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        const QString out = data + (goOn ? QStringLiteral("s.txt") : QStringLiteral("stopped.txt"));
        prompts.answerDialog([&](QDialog *d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("FormKRDInvoice"));
            d->show();
            if (goOn)
                answerTextFile(out);
            d->findChild<QPushButton *>(QStringLiteral("BitBtnPrint"))->click();
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
        int checks = 0;
        WaybillRequest request{&source, [&] {
                                   ++checks;
                                   return goOn;
                               }};
        EXPECT_TRUE(OpenCustomerWaybills(request));
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(source.cursor().eof(), goOn);
        EXPECT_EQ(QFile::exists(out), goOn);
        EXPECT_EQ(waybillRows(), 0);
        EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();
    }
    EXPECT_TRUE(cp949::decode(readAll(data + QStringLiteral("s.txt"))).contains(QStringLiteral("홍길동")));
    RegisterCustomerWaybillService(nullptr);
}
