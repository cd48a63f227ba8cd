// The closed consultations browser over a temporary data folder: opened for
// one customer, the purge of marked rows, undo into the open table, the
// selection by phone digits; tables read back by python3-dbfread.
#include "consultations/gwtel_all.h"

#include "core/clock.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwTelAll : public ConsultFixture {
protected:
    void SetUp() override
    {
        ConsultFixture::SetUp();
        // Customer 1 has two rows, and the later one is marked with "Y" in GWT98, so opening the
        // form purges it and leaves three of the four. The last row has "CID12" without the digits
        // "5678", so the phone selection must pass it over.
        appendRows(&OpenConsultArchiveTable,
                   {{{"GWT05", "         1"}, {"GWT07", "2026.01.05"}, {"GWT01", "가"}, {"GWT12", "010-1111-5678"},
                     {"CID12", "01011115678"}, {"CID12N", "5678"}, {"GWT41", "처리완료"}, {"GWT04", "VIP"}},
                    {{"GWT05", "         2"}, {"GWT07", "2026.01.06"}, {"GWT01", "나"}, {"CID34", "0256781234"},
                     {"CID34N", "1234"}},
                    {{"GWT05", "         1"}, {"GWT07", "2026.01.07"}, {"GWT01", "다"}, {"GWT98", "Y"}},
                    {{"GWT05", "         3"}, {"GWT07", "2026.01.08"}, {"GWT01", "라"}, {"CID12", "01099990000"}}});
    }
    int rows(TFormGWTelALL &form) { return form.grid()->model()->rowCount(); }
};

} // namespace

TEST_F(GwTelAll, OpenedForACustomerShowsOnlyHisRecordsAndPurgesMarkedOnes)
{
    RegisterConsultationHistory();
    bool shown = false;
    // The handler is set up before the history is opened, because it plays the user while the
    // dialog runs inside that call. The shown flag proves that it ran at all.
    prompts.answerDialog([&](QDialog *d) {
        auto *form = qobject_cast<TFormGWTelALL *>(d);
        form->show();
        shown = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("상담내역 - 가"));
        // Only the row of 2026.01.05 is left: the customer's other row was marked and has been
        // purged.
        EXPECT_EQ(form->grid()->model()->rowCount(), 1);
        EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("SpeedButtonUndo"))->isEnabled());
        // F4 is the undo key, which moves a row back to the open table in the next test. Here the
        // button is disabled and the key must have no effect either.
        QTest::keyClick(FocusedIn(form), Qt::Key_F4);
        QTest::keyClick(FocusedIn(form), Qt::Key_F5);
        EXPECT_EQ(form->grid()->model()->rowCount(), 1);
        EXPECT_EQ(ScreenFitProblems(form), QStringList());
        form->reject();
        return int(QDialog::Rejected);
    });
    ConsultationHistoryRequest request{QStringLiteral("         1"), QStringLiteral("상담내역 - 가"), nullptr};
    ASSERT_TRUE(OpenCustomerConsultationHistory(request));
    EXPECT_TRUE(shown);
    // Read from the file, not the grid: the purge removed the marked row, and the rows of other
    // customers are only hidden by the form.
    EXPECT_EQ(records(QStringLiteral("GWTLST.DBF")).size(), 3);
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 0);
    RegisterCustomerConsultationService(nullptr);
}

TEST_F(GwTelAll, UndoMovesTheRecordBackWithItsKeys)
{
    TFormGWTelALL form;
    form.show();
    ASSERT_EQ(rows(form), 3);
    form.grid()->selectRow(0);
    // Refuses just the right "DEL", so the first F4 must leave the row in place. The checker is
    // set on the class and not on this form, so it is cleared again before the second F4.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("DEL"); });
    QTest::keyClick(FocusedIn(&form), Qt::Key_F4);
    EXPECT_EQ(rows(form), 3);
    RecordForm::setRightChecker({});
    QTest::keyClick(FocusedIn(&form), Qt::Key_F4);
    EXPECT_EQ(rows(form), 2);
    const QJsonArray open = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(field(open, 0, "GWT05"), QStringLiteral("         1"));
    EXPECT_EQ(field(open, 0, "GWT41"), QStringLiteral("처리완료"));
    EXPECT_EQ(field(open, 0, "GWT04"), QStringLiteral("VIP"));
    EXPECT_EQ(field(open, 0, "CID12"), QStringLiteral("01011115678"));
    EXPECT_EQ(field(open, 0, "CID12N"), QStringLiteral("5678"));
    // The extra argument asks for the deleted records instead of the live ones.
    const QJsonArray gone = records(QStringLiteral("GWTLST.DBF"), true);
    ASSERT_EQ(gone.size(), 2);   // the moved row and the purged one
    // The moved row's date is overwritten with a deletion mark, while the purged row still has its
    // "Y" in GWT98.
    EXPECT_EQ(field(gone, 0, "GWT07"), QStringLiteral("<삭제자료>"));
    EXPECT_EQ(field(gone, 1, "GWT98"), QStringLiteral("Y"));
}

TEST_F(GwTelAll, SelectionByPhoneDigitsStampsTheMatches)
{
    TFormGWTelALL form;
    form.show();
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox65"))->setChecked(true);
        // Matches two rows in different ways: the first has "5678" as its last digits, the second
        // has it in the middle of "0256781234". The search therefore has to cover the whole number
        // and not just the last four digits.
        d->findChild<TxEdit *>(QStringLiteral("xEdit65"))->SetText(QStringLiteral("5678"));
        // Both matches are dated January 2026, before this prefilled start date, so the date does
        // not narrow the selection here.
        EXPECT_EQ(d->findChild<TxEdit *>(QStringLiteral("xEdit07SDATE"))->Text(), QStringLiteral("2026.03.01"));
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    form.findChild<QPushButton *>(QStringLiteral("SpeedButtonScope"))->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("2개의 자료가 선택되었습니다.\r"));
    EXPECT_EQ(rows(form), 2);
    // The selection is kept in the table itself: each match has the form's SelectionKey in GWT99.
    // Counting in the file checks that the stamp was saved and that the third row did not get it.
    const QJsonArray closed = records(QStringLiteral("GWTLST.DBF"));
    int stamped = 0;
    for (int i = 0; i < closed.size(); ++i)
        stamped += field(closed, i, "GWT99") == form.SelectionKey ? 1 : 0;
    EXPECT_EQ(stamped, 2);
    form.findChild<QPushButton *>(QStringLiteral("SpeedButtonAll"))->click();
    EXPECT_EQ(rows(form), 3);
}
