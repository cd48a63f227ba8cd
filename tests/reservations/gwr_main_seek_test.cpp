// The reservation quick search (F5) and sort order (F6) from the desk.
#include "tests/reservations/gwr_fixture.h"

#include "foundation/search_dialog.h"

#include <QBrush>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// Drives the desk's F5 and F6 dialogs over five reservations, known by record numbers 1 to 5 in
// the order they are appended.
class GwrMainSeek : public ReservationFixture {
protected:
    void SetUp() override
    {
        ReservationFixture::SetUp();
        // Replaces the base fixture's 2024.05.01 before a form is opened, so that the reception
        // dates below all lie in the past.
        setNow(QStringLiteral("2024.05.20 10:30"));
        using Row = QList<QPair<QString, QString>>;
        // Record 4 is the one outside the search period, through its GWR03 of 2024.04.28; its
        // GWR01 of 2024.05.30 lies between those of records 2 and 1. It repeats record 1's name,
        // number and customer, so a search that ignored the period would find both.
        appendRows(OpenReservationTable,
                   {Row{{"GWR01", "2024.06.01"}, {"GWR03", "2024.05.02"}, {"GWR20", "         1"}, {"GWR21", "가나"},
                        {"GWM14", "12가3456"}, {"CID12", "01012345678"}, {"CID12N", "5678"}},
                    Row{{"GWR01", "2024.05.25"}, {"GWR03", "2024.05.03"}, {"GWR21", "다라"}, {"CID34", "025555678"},
                        {"CID34N", "5678"}},
                    Row{{"GWR01", "2024.05.21"}, {"GWR03", "2024.05.04"}, {"GWR21", "마바"},
                        {"CID27", "8201012345678"}, {"CID27N", "5678"}},
                    Row{{"GWR01", "2024.05.30"}, {"GWR03", "2024.04.28"}, {"GWR20", "         1"}, {"GWR21", "가나"},
                        {"CID12", "01012345678"}, {"CID12N", "5678"}},
                    Row{{"GWR01", "2024.05.22"}, {"GWR03", "2024.05.05"}, {"GWR21", "O'Ne\"il"}}});
        DataTable t;
        OpenReservationTable(t);
        // The memo is added to record 1 in a separate edit. The text searched for later, 2층,
        // stands after the line break, so a match has to reach beyond the first line.
        t.table().editRecord(1, [&] {
            t.table().setMemo(t.table().fieldIndexOrThrow(QStringLiteral("GWR10")), cp949::encode(QStringLiteral("창가 자리\r\n2층")));
        });
    }

    struct Outcome {
        // -1 is neither Accepted nor Rejected, so a dialog that never came up fails both
        // expectations.
        int result = -1;
        quint32 recno = 0;
        QString message;
    };
    // F5 with a kind and a text typed into the search field.
    Outcome seek(int kind, const QString &text)
    {
        Outcome out;
        // Queued before F5 is pressed, because the dialog is answered during that key press. out
        // is captured by reference and must be filled by the time key() returns.
        prompts.answerDialog([&out, kind, text](QDialog *d) {
            d->show();
            QApplication::setActiveWindow(d);
            QTest::keyClick(FocusedIn(d), Qt::Key(Qt::Key_1 + kind), Qt::AltModifier);
            d->findChild<QLineEdit *>(QStringLiteral("EditData"))->setText(text);
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            out.message = d->findChild<QLabel *>(QStringLiteral("LabelRet"))->text();
            // A single match closes the dialog on Return. Otherwise it stays open with its
            // message, and Escape ends it as Rejected.
            if (d->isVisible())
                QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
            out.result = d->result();
            // The cast is unchecked and relies on F5 opening a SearchDialog.
            out.recno = static_cast<SearchDialog *>(d)->FoundRecNo;
            return out.result;
        });
        key(Qt::Key_F5);
        return out;
    }
};

} // namespace

TEST_F(GwrMainSeek, KindsAndThePeriodSelectAsTheyShould)
{
    openForm();
    struct Case {
        int kind;
        const char *text;
        quint32 recno;        // the one match returned at once; 0: none returned
        const char *message;  // when nothing is returned
    };
    // The tail 5678 is in records 1, 2, 3 and 4, and the period drops 4, which leaves three. The
    // full number fits 1 and 4 exactly, so 1 remains; record 3 merely ends in it. Blank text
    // counts 1, 2, 3 and 5.
    const Case cases[] = {
        {2, "010-1234-5678", 1, ""},     // exact digits, in the period
        {2, "5678", 0, "해당자료가 3개 존재합니다."}, // three tails in the period
        {1, "가34", 1, ""},               // vehicle containment
        {0, "O'Ne\"", 5, ""},            // quotes are data
        {3, "2층", 1, ""},               // notes containment
        {0, "", 0, "해당자료가 4개 존재합니다."},   // blank: the whole period
        {0, "없음", 0, "해당자료가 없습니다. 찾을 자료를 다시 입력하세요"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome out = seek(c.kind, QString::fromUtf8(c.text));
        if (c.recno) {
            EXPECT_EQ(out.result, QDialog::Accepted);
            EXPECT_EQ(out.recno, c.recno);
            // A match also moves the desk: it switches to the view of all records and fills the
            // name field from a reservation.
            EXPECT_EQ(control<QLabel>("LabelView")->text(), QStringLiteral("전체자료"));
            EXPECT_EQ(form->findChild<TxEdit *>(QStringLiteral("xEditR21"))->Text().isEmpty(), false);
        } else {
            EXPECT_EQ(out.result, QDialog::Rejected);
            EXPECT_EQ(out.message, QString::fromUtf8(c.message));
        }
    }

    // After the searches the desk's second view sees every reservation: the
    // caller entry shows both of customer 1's, the one of April included.
    form->StartEntryForCaller(QStringLiteral("1"), QString());
    // Records 1 and 4. A period still set on the table would leave one row.
    EXPECT_EQ(control<QTableView>("DBGridPast")->model()->rowCount(), 2);
}

TEST_F(GwrMainSeek, SortOrderSwitchesTheListAndItsYellowColumn)
{
    openForm();
    auto *grid = control<QTableView>("DBGrid1");
    // Looks at the first row's cell, taking it to stand for the whole column.
    auto yellow = [grid](int column) {
        return grid->model()->index(0, column).data(Qt::BackgroundRole).value<QBrush>().color() == QColor(Qt::yellow);
    };
    EXPECT_TRUE(yellow(5)); // reception order at start
    prompts.answerDialog([](QDialog *d) {
        d->show();
        QApplication::setActiveWindow(d);
        QTest::keyClick(FocusedIn(d), Qt::Key_1);
        return d->result();
    });
    key(Qt::Key_F6);
    EXPECT_TRUE(yellow(0));
    EXPECT_FALSE(yellow(5));
    // Record 3 has the earliest GWR01. By GWR03 the list would begin or end with records 4 and 5,
    // whose GWR01 are 05.30 and 05.22, so this date on top proves a real re-sort.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("2024.05.21"));
}
