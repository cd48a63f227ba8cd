// Processing open consultations: the context menu's state changes, the
// status dialog, the reminder of today's waiting receptions and the bulk
// close into the closed table; tables read back by python3-dbfread.
#include "consultations/gwtel_group_commit.h"
#include "consultations/gwtel_main.h"

#include "core/ini_file.h"
#include "engine/engine_settings.h"
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

// Drives the consultation desk form by buttons, menu, keys and label clicks, and checks both what
// it shows and what is stored in GWT.DBF and GWTLST.DBF. SetUp gives every test the same four
// receptions. A test that meets a dialog queues its answer in prompts before the key or click that
// opens it, then reads the tables with records() and finds a reception by name with row(). The
// expected dates and times rest on the fixture's clock, 2026.03.09 14:25, unless a test sets
// another. The lock test builds the bulk close dialog itself, without the form.
class GwTelProcessing : public ConsultDeskFixture {
protected:
    void SetUp() override
    {
        ConsultDeskFixture::SetUp();
        // GWT40 carries the state: 0 waiting, 1 done, 2 cancelled. That gives the counts the tests
        // expect: one waiting, two done, one cancelled, three in the view of all. The first two
        // rows share GWT52 2026.03.09, so the reminder has a done row of the same day to pass
        // over. A row added or changed here shifts those counts.
        appendRows(&OpenConsultTable,
                   {{{"GWT07", "2026.03.01"}, {"GWT01", "대기"}, {"GWT52", "2026.03.09"}, {"GWT40", "0"}, {"GWT41", "처리대기"}},
                    {{"GWT07", "2026.03.02"}, {"GWT01", "완료"}, {"GWT52", "2026.03.09"}, {"GWT40", "1"}},
                    {{"GWT07", "2026.03.03"}, {"GWT01", "취소"}, {"GWT40", "2"}},
                    {{"GWT07", "2026.03.08"}, {"GWT01", "최근완료"}, {"GWT40", "1"}}});
    }
    QString shownName() { return form->findChild<TxEdit *>(QStringLiteral("xEdit01"))->Text().trimmed(); }
    void click(const char *name) { form->findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Finds a reception by its name, since its position may change once rows have moved. The names
    // in SetUp are unique, so the first match is the only one; -1 means the name is not in these
    // rows.
    int row(const QJsonArray &rows, const char *name)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (field(rows, i, "GWT01") == QString::fromUtf8(name))
                return i;
        return -1;
    }
};

} // namespace

// The menu changes the state alone: GWT60 stays empty, whereas the status dialog fills it with the
// date.
TEST_F(GwTelProcessing, ContextMenuCancelInTheAllViewShowsTheCancelledView)
{
    open();
    EXPECT_EQ(grid()->model()->rowCount(), 1);   // the waiting view
    click("SpeedButtonALL");
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextDataType"))->text(), QStringLiteral("전체자료"));
    ASSERT_EQ(grid()->model()->rowCount(), 3);   // cancelled ones are left out
    grid()->selectRow(0);
    // Makes sure the waiting reception is the current one before the menu acts on it; the other
    // two rows of this view are already done.
    EXPECT_EQ(shownName(), QStringLiteral("대기"));
    // The signal is emitted directly, so the test needs no real right click; the form then has its
    // menu as the child PopupMenu1.
    emit grid()->customContextMenuRequested(QPoint(5, 5));
    auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("처리대기 -> 접수취소 변경"));
    menu->actions().at(1)->trigger();
    // Triggering an action from code does not close the popup, so it is closed by hand.
    menu->close();
    EXPECT_EQ(form->view(), TFormGWTelMain::View::Cancelled);
    // The reception cancelled in SetUp and the one just changed.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    const int r = row(gwt, "대기");
    EXPECT_EQ(field(gwt, r, "GWT41"), QStringLiteral("접수취소"));
    EXPECT_EQ(field(gwt, r, "GWT60"), QString());
}

TEST_F(GwTelProcessing, StatusDialogOnAnUnprocessedRecordSavesTodayAndNow)
{
    open();
    ASSERT_EQ(shownName(), QStringLiteral("대기"));
    // F9 opens the dialog and returns only after it has been answered, so the handler must be
    // queued first. It returns the dialog's own result, so an OK counts only if the dialog
    // accepted it.
    prompts.answerDialog([](QDialog *d) {
        EXPECT_EQ(d->findChild<TxEdit *>(QStringLiteral("xEdit60"))->Text(), QStringLiteral("2026.03.09"));
        EXPECT_EQ(d->findChild<TxEdit *>(QStringLiteral("xEdit61"))->Text(), QStringLiteral("14:25"));
        // Alt+2 chooses the done state: GWT40 becomes 1 and GWT41 처리완료 below, while the proposed
        // date and time are stored as they stand.
        QTest::keyClick(d->findChild<TxEdit *>(QStringLiteral("xEdit60")), Qt::Key_2, Qt::AltModifier);
        d->findChild<TxEdit *>(QStringLiteral("xEdit63"))->SetText(QStringLiteral("방문 수리"));
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F9);
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    const int r = row(gwt, "대기");
    EXPECT_EQ(field(gwt, r, "GWT40"), QStringLiteral("1"));
    EXPECT_EQ(field(gwt, r, "GWT41"), QStringLiteral("처리완료"));
    EXPECT_EQ(field(gwt, r, "GWT60"), QStringLiteral("2026.03.09"));
    EXPECT_EQ(field(gwt, r, "GWT61"), QStringLiteral("14:25"));
    // The waiting view is chosen again: the processed record left it.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

// F12 in the status dialog checks the focused date first: a day its month
// has not is refused there and nothing is stored; typed right, it is.
TEST_F(GwTelProcessing, F12InTheStatusDialogRefusesADateItsFieldRefuses)
{
    open();
    ASSERT_EQ(shownName(), QStringLiteral("대기"));
    // Queues an answer that types into the focused date field and presses F12, then opens the
    // dialog with F9. The window is shown and made active first because the keys go to whichever
    // widget has the focus. The text is captured by value, as the handler keeps its own copy.
    const auto typeDateAndF12 = [this](const QString &typed) {
        prompts.answerDialog([typed](QDialog *d) {
            d->show();
            QApplication::setActiveWindow(d);
            d->findChild<TxEdit *>(QStringLiteral("xEdit60"))->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(FocusedIn(d), typed);
            QTest::keyClick(FocusedIn(d), Qt::Key_F12);
            return d->result();
        });
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F9);
    };
    // February 2026 has 28 days, so the 30th must be refused. The digits are typed without dots,
    // yet the message shows them as 2026.02.30.
    typeDateAndF12(QStringLiteral("20260230"));
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("2026.02.30 : 없는 날짜입니다.\r2026년 2월은 1일부터 28일까지 있습니다. 확인 요망")});
    QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    EXPECT_EQ(field(gwt, row(gwt, "대기"), "GWT60"), QString());
    EXPECT_EQ(field(gwt, row(gwt, "대기"), "GWT40"), QStringLiteral("0"));

    // Drops the refusal message, so that the empty list below speaks for the second attempt alone.
    prompts.clear();
    typeDateAndF12(QStringLiteral("2026.02.27"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    gwt = records(QStringLiteral("GWT.DBF"));
    EXPECT_EQ(field(gwt, row(gwt, "대기"), "GWT60"), QStringLiteral("2026.02.27"));
}

TEST_F(GwTelProcessing, ReminderListsOnlyTodaysWaitingReceptions)
{
    // The setting is written before open(), because the reminder comes as the form opens.
    GwTelSettings s;
    s.showWaiting = true;
    s.write();
    open();
    ASSERT_EQ(prompts.messages().size(), 1);
    // One of the two rows with GWT52 of today is done, so the count is 1. The line names the
    // reception by its GWT07 date, 2026.03.01, not by the day it is due.
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("금일(2026.03.09) 처리 예정 : 1 건\r\r2026.03.01 대기 \r"));
    form->close();
    prompts.clear();
    // On the 10th no waiting row has GWT52 of that day, so showing the same form again must stay
    // silent.
    setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    form->show();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(GwTelProcessing, BulkCloseNeedsDelAndMovesDoneAndCancelledByDefault)
{
    open();
    // Refuses the DEL right alone and grants all others, so nothing but that right can keep the
    // four rows in place.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("DEL"); });
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        EXPECT_TRUE(d->isVisible() || d->result() != QDialog::Accepted);
        return int(QDialog::Rejected);
    });
    click("SpeedButtonGroupCommit");
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 4);
    // The checker is set on the class, not on this form, so it is put back before the second
    // attempt and the tests after it.
    RecordForm::setRightChecker({});

    prompts.answerDialog([](QDialog *d) {
        // The proposed upper date is the day before the clock's today. 최근완료 is dated exactly
        // 2026.03.08 and is among the three rows moved.
        EXPECT_EQ(d->findChild<TxEdit *>(QStringLiteral("xEditT07"))->Text(), QStringLiteral("2026.03.08"));
        EXPECT_TRUE(ScreenFitProblems(d).isEmpty());
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    click("SpeedButtonGroupCommit");
    // From here on the name open means this array and hides the fixture's open().
    const QJsonArray open = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(field(open, 0, "GWT01"), QStringLiteral("대기"));
    const QJsonArray closed = records(QStringLiteral("GWTLST.DBF"));
    ASSERT_EQ(closed.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field(closed, i, "GWT98"), QString());
    // Asked with true, the same table yields the three moved rows, where the plain call above gave
    // only the one still open.
    EXPECT_EQ(records(QStringLiteral("GWT.DBF"), true).size(), 3);
}

TEST_F(GwTelProcessing, BulkCloseByDateWithoutLowerBoundAndStoppedByALock)
{
    // The run below has to meet a lock that is not released, so the wait is cut to 200 ms. The
    // setting is shared by the whole engine and is raised to 60000 again at the end.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    // Two handles serve the dialog and the third plays the other holder: its lock must come from a
    // separate opening of the same table.
    DataTable source, target, other;
    OpenConsultTable(source);
    OpenConsultArchiveTable(target);
    OpenConsultTable(other);
    {
        TFormGWTelGroupCommit dialog(source, target);
        dialog.findChild<QCheckBox *>(QStringLiteral("CheckBoxDate"))->setChecked(true);
        dialog.findChild<TxEdit *>(QStringLiteral("xEditT07"))->SetText(QStringLiteral("2026.03.02"));
        dialog.accept();
        // Up to 2026.03.02 lie 대기 of the 1st and 완료 of the 2nd. The waiting one never qualifies,
        // and the limit day itself counts, so one row moves.
        EXPECT_EQ(dialog.Moved, 1);   // only the done one up to the 2nd
    }
    // A record another holder keeps locked stops the run with its message.
    const QJsonArray before = records(QStringLiteral("GWT.DBF"));
    other.cursor().setOrder(0);
    // 0 stands for not found, so the assertion after the loop stops the test before it locks
    // nothing useful.
    quint32 locked = 0;
    for (bool ok = other.cursor().first(); ok; ok = other.cursor().next())
        if (other.cursor().integer("GWT40") == 2)
            locked = other.cursor().recno();
    ASSERT_NE(locked, 0u);
    other.table().lockRecord(locked);
    {
        TFormGWTelGroupCommit dialog(source, target);
        dialog.accept();
        // The messages are not cleared between the two runs, so this also shows that the first run
        // raised none.
        EXPECT_EQ(prompts.messages().size(), 1);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    other.table().unlock(locked);
    // Every reception is in exactly one table.
    QStringList names;
    // Both tables are put together and sorted, so the check holds whether 최근완료 was moved before
    // the stop or not: a lost reception or one left in both tables changes the list.
    for (const QJsonArray &rows : {records(QStringLiteral("GWT.DBF")), records(QStringLiteral("GWTLST.DBF"))})
        for (int i = 0; i < rows.size(); ++i)
            names << field(rows, i, "GWT01");
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("대기"), QStringLiteral("완료"), QStringLiteral("최근완료"),
                                  QStringLiteral("취소")}));
    EXPECT_EQ(before.size(), 3);
    gwdb::EngineSettings::setLockTimeoutMs(60000);
}

TEST_F(GwTelProcessing, StatusLabelsChooseTheViewWhileBrowsingAndShowItInRed)
{
    open();
    auto label = [this](const char *name) { return form->findChild<QLabel *>(QLatin1String(name)); };
    const char *const labels[] = {"StaticTextWait", "StaticTextOrder", "StaticTextCancel", "StaticTextALL"};
    // Takes an index into labels, so the order there matters: 0 waiting, 1 done, 2 cancelled, 3
    // all. It checks all four, so a label left red from the former view fails too, and the trace
    // names it.
    auto red = [&](int chosen) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(labels[i]);
            EXPECT_EQ(label(labels[i])->palette().color(QPalette::WindowText),
                      i == chosen ? QColor(Qt::red) : QColor(Qt::black));
        }
    };
    ASSERT_TRUE(label("StaticTextWait"));
    EXPECT_EQ(label("StaticTextWait")->text(), QStringLiteral("대기"));
    red(0);
    QTest::mouseClick(label("StaticTextOrder"), Qt::LeftButton);
    EXPECT_EQ(form->view(), TFormGWTelMain::View::Done);
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    red(1);
    QTest::mouseClick(label("StaticTextALL"), Qt::LeftButton);
    EXPECT_EQ(form->view(), TFormGWTelMain::View::All);
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    red(3);
    // A toolbar button colours the labels the same way.
    click("SpeedButtonCancel");
    red(2);

    // While a record is edited the labels choose nothing.
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F3);
    ASSERT_FALSE(form->isBrowsing());
    QTest::mouseClick(label("StaticTextWait"), Qt::LeftButton);
    EXPECT_EQ(form->view(), TFormGWTelMain::View::Cancelled);
    red(2);
    // Leaves editing, after which the same click on the same label works again; this shows that
    // the edit state alone had held it back.
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Escape);
    EXPECT_TRUE(form->isBrowsing());
    QTest::mouseClick(label("StaticTextWait"), Qt::LeftButton);
    EXPECT_EQ(form->view(), TFormGWTelMain::View::Waiting);
    red(0);
}
