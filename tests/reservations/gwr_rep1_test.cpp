// The reservation report: the month of February 2024 printed in both
// layouts and both data kinds (compared with golden text files), an empty
// period, a layout that prints nothing, and the Excel export read back by
// openpyxl.
#include "tests/reservations/gwr_fixture.h"

#include "core/data_folder_initializer.h"
#include "reservations/gwr_prt.h"
#include "reservations/gwr_rep1.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/typed_dates.h"
#include "tests/support/xlsxread.h"

#include <QFile>
#include <QRadioButton>

using namespace gw;
using namespace gw::test;

namespace {

// Holds the three reservations and the helpers that open the report dialog, choose its period and
// capture the print. Tests pick a layout with open(), set the radio buttons and editors, then
// print through printWith(), which returns the bytes of the text file.
class GwrRep1 : public ReservationFixture {
protected:
    void SetUp() override
    {
        // The base class goes first: the rest works on the data folder and clock it provides.
        ReservationFixture::SetUp();
        setNow(QStringLiteral("2024.03.05 09:00"));
        RegisterReservationTemplates();
        DataFolderInitializer::run(data);
        // Reserved for 2024.02.10 but received on 2024.01.30, so February has this row by
        // reservation and not by reception. It is added before an earlier date, so output in date
        // order can't come from the order of entry. The notes span two lines, and the landline has
        // just its area code.
        add({{"GWR01", "2024.02.10"}, {"GWR02", "14:00"}, {"GWR03", "2024.01.30"}, {"GWR04", "09:00"},
             {"GWR11", "  2"}, {"GWR21", "가나다"}, {"GWR20", "         1"}, {"GWM12", "010-1111-2222"},
             {"GWM34", "02-"}, {"GWM27", "031-222-3333"}, {"GWM14", "12가3456"}, {"GWR12", "2024.02.10"},
             {"GWR13", "16:00"}},
            QStringLiteral("창가 자리\r\n2층 룸, 생일 케이크 준비 요청 있음 (초 3개)"), true);
        // Reserved and received in February, so this row belongs to both data kinds; the tests
        // look for its name whichever kind is chosen. Its mobile is an incomplete number.
        add({{"GWR01", "2024.02.03"}, {"GWR02", "10:00"}, {"GWR03", "2024.02.01"}, {"GWR04", "10:30"},
             {"GWR11", "  1"}, {"GWR21", "라마"}, {"GWM12", "01-"}, {"GWM34", " 02-555-0001"}});
        // Reserved for 2024.03.01 but received on 2024.02.15: the reverse of the first row.
        // February therefore gives 2 rows for each kind, but not the same two.
        add({{"GWR01", "2024.03.01"}, {"GWR02", "12:00"}, {"GWR03", "2024.02.15"}, {"GWR04", "11:00"},
             {"GWR11", " 10"}, {"GWR21", "바사"}});
    }

    // Writes straight to the table, without the form and its checks. The literals are UTF-8 and
    // are converted to CP949 for the table. An unknown field name throws.
    void add(const QList<QPair<const char *, const char *>> &fields, const QString &notes = {}, bool processed = false)
    {
        DataTable t;
        OpenReservationTable(t);
        gwdb::Table &table = t.table();
        // The record number is kept so that the lock can be released after the memo is written.
        // Notes go in as a separate step, and a row without notes gets no memo.
        const quint32 recno = table.appendRecord([&] {
            for (const auto &[f, v] : fields)
                table.setText(table.fieldIndexOrThrow(QString::fromLatin1(f)), cp949::encode(QString::fromUtf8(v)));
            table.setLogical(table.fieldIndexOrThrow(QStringLiteral("GWR30")), processed);
        });
        if (!notes.isEmpty())
            table.setMemo(table.fieldIndexOrThrow(QStringLiteral("GWR10")), cp949::encode(notes));
        table.unlock(recno);
    }

    // The layout is set before the dialog is shown, and the dialog is made the active window so
    // that it has a focused widget to receive the keys. The caller owns it, and it closes when the
    // pointer goes out of scope.
    std::unique_ptr<TFormGWRRep1> open(const QString &layout)
    {
        auto dialog = std::make_unique<TFormGWRRep1>();
        dialog->ReportLayout = layout;
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    // F12 with the print dialog sending the print to a text file.
    QByteArray printMonth(TFormGWRRep1 &dialog, const QString &month, bool receptions, const QString &file)
    {
        // The period kind is chosen before the month is filled in, and the data kind separately:
        // R03 selects by reception date, R01 by reserved date.
        dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
        dialog.findChild<QRadioButton *>(receptions ? QStringLiteral("RadioButtonR03") : QStringLiteral("RadioButtonR01"))
            ->click();
        dialog.findChild<TxEdit *>(QStringLiteral("xEditMonth"))->SetText(month);
        return printWith(dialog, file);
    }
    QByteArray printWith(TFormGWRRep1 &dialog, const QString &file)
    {
        // Both answers, the click on BitBtnDoc and the file path, are queued before F12, because
        // the dialogs open while that key is handled.
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        const QString path = folders.programFolder() + file;
        prompts.answerFile(path);
        QTest::keyClick(FocusedIn(&dialog), Qt::Key_F12);
        QFile in(path);
        // A file that was not written gives empty bytes, so the caller's comparison fails instead
        // of the helper. The bytes are returned as printed, in CP949, and callers that search for
        // text decode them first.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(GwrRep1, FebruaryPrintsInBothLayoutsAndBothDataKindsEqualTheGoldenFiles)
{
    struct Case {
        const char *layout;
        bool receptions;
        const char *golden;
    };
    // The golden name is also used for the printed file, so the four runs write to different
    // files. The data kind changes both the rows and the word in the title: 접수 for receptions, 예약
    // for reservations.
    const Case cases[] = {{"1", false, "gwr_prt1_reservations.txt"}, {"1", true, "gwr_prt1_receptions.txt"},
                          {"2", false, "gwr_prta_reservations.txt"}, {"2", true, "gwr_prta_receptions.txt"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        auto dialog = open(QLatin1String(c.layout));
        const QByteArray printed = printMonth(*dialog, QStringLiteral("2024.02"), c.receptions, QLatin1String(c.golden));
        EXPECT_EQ(dialog->Title, c.receptions ? QStringLiteral("기간별 접수 현황 ( 월별: 2024.02 )")
                                              : QStringLiteral("기간별 예약 현황 ( 월별: 2024.02 )"));
        ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + QLatin1String(c.golden));
        EXPECT_TRUE(dialog->isVisible()); // printing leaves the dialog open
    }
}

// Both layouts of both data kinds from a printer at their presets: every
// column and the notes on A4, no row over another.
TEST_F(GwrRep1, EveryTemplateComesOutWholeOnThePaper)
{
    const struct {
        const char *layout;
        bool receptions;
    } cases[] = {{"1", false}, {"1", true}, {"2", false}, {"2", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.receptions ? " receptions" : " reservations"));
        auto dialog = open(QLatin1String(c.layout));
        dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
        dialog->findChild<QRadioButton *>(c.receptions ? QStringLiteral("RadioButtonR03") : QStringLiteral("RadioButtonR01"))
            ->click();
        dialog->findChild<TxEdit *>(QStringLiteral("xEditMonth"))->SetText(QStringLiteral("2024.02"));
        // The key press is handed over as a callback, since the print has to run while the helper
        // handles the prompts. It returns the text found on the paper along with the problems.
        const PaperRun run = printOnPaper(prompts, folders.programFolder(),
                                          [&] { QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_F12); });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        // This name is in February by both dates, so one check serves all four cases.
        EXPECT_TRUE(run.text.contains(QStringLiteral("라마"))) << run.text.toStdString();
    }
}

// A period typed with its dots prints the rows it names.
TEST_F(GwrRep1, APeriodTypedWithItsDotsPrintsItsRows)
{
    auto dialog = open(QStringLiteral("1"));
    dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonPeriod"))->click();
    dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonR01"))->click();
    dialog->findChild<TxEdit *>(QStringLiteral("xEditFrom"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(FocusedIn(dialog.get()), QStringLiteral("2024.02.01"));
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_Return); // on to the period's end
    ASSERT_EQ(QApplication::focusWidget(), dialog->findChild<TxEdit *>(QStringLiteral("xEditTo")));
    // 2024 is a leap year, so the 29th is a real day. The period takes in the rows of 2024.02.03
    // and 2024.02.10 and leaves out 2024.03.01, hence the count of 2.
    QTest::keyClicks(FocusedIn(dialog.get()), QStringLiteral("2024.02.29"));
    const QString printed = cp949::decode(printWith(*dialog, QStringLiteral("period.txt")));
    EXPECT_TRUE(printed.contains(QStringLiteral("기간별: 2024.02.01 ~ 2024.02.29"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("( 2 ) 건"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("가나다")));
    EXPECT_TRUE(printed.contains(QStringLiteral("라마")));
}

// A day or month typed short ("2024.2.3", "2024.2") is the day or month
// meant, whichever way its field is left: the rows of that day print.
TEST_F(GwrRep1, AShortDateBoundsTheReportAsTheDayMeant)
{
    // "2024.2.3" must become 2024.02.03 and match one row; "2024.2" must become 2024.02 and match
    // two. The title shows how the date was understood, the count that the same date was used for
    // selecting.
    const struct {
        const char *kind, *edit, *typed, *title, *count;
    } cases[] = {
        {"RadioButtonDay", "xEditDay", "2024.2.3", "일별: 2024.02.03", "( 1 ) 건"},
        {"RadioButtonMonth", "xEditMonth", "2024.2", "월별: 2024.02", "( 2 ) 건"},
    };
    for (const auto &c : cases) {
        for (LeaveBy way : kLeaveWays) {
            SCOPED_TRACE(std::string(c.typed) + " " + leaveName(way));
            auto dialog = open(QStringLiteral("1"));
            dialog->findChild<QRadioButton *>(QLatin1String(c.kind))->click();
            // This button is also the place the focus moves to when the date field is left. The
            // local name hides the fixture's data folder.
            auto *data = dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonR01"));
            data->click();
            prompts.clear();
            auto *edit = dialog->findChild<TxEdit *>(QLatin1String(c.edit));
            // For F12 the date is typed and the field keeps the focus, because the F12 inside
            // printWith() is itself the way of leaving. In the other cases the field is left
            // before printing.
            if (way == LeaveBy::F12) // the key that prints leaves it
                TypeDate(edit, data, QString::fromUtf8(c.typed));
            else
                TypeDateAndLeave(edit, data, QString::fromUtf8(c.typed), way);
            const QString printed = cp949::decode(printWith(*dialog, QStringLiteral("short.txt")));
            // Only the notice of the text file: no refusal.
            EXPECT_EQ(prompts.messages().filter(QStringLiteral("없는 날짜")), QStringList());
            EXPECT_TRUE(printed.contains(QString::fromUtf8(c.title))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QString::fromUtf8(c.count))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("라마")));
        }
    }
}

TEST_F(GwrRep1, AnEmptyPeriodPrintsTheCountZeroAndAnUnknownLayoutNothing)
{
    auto dialog = open(QStringLiteral("1"));
    dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonPeriod"))->click();
    // The start lies after the end. The two are not swapped: no row matches, the count is 0, and
    // the title shows the dates in the order given. The report still prints.
    dialog->findChild<TxEdit *>(QStringLiteral("xEditFrom"))->SetText(QStringLiteral("2024.02.20"));
    dialog->findChild<TxEdit *>(QStringLiteral("xEditTo"))->SetText(QStringLiteral("2024.02.01"));
    const QString printed = cp949::decode(printWith(*dialog, QStringLiteral("empty.txt")));
    EXPECT_TRUE(printed.contains(QStringLiteral("( 0 ) 건"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("기간별: 2024.02.20 ~ 2024.02.01")));

    auto other = open(QStringLiteral("3"));
    QTest::keyClick(FocusedIn(other.get()), Qt::Key_F12);
    EXPECT_TRUE(prompts.shown().isEmpty() || prompts.unanswered().isEmpty());
    EXPECT_FALSE(QFile::exists(folders.programFolder() + QStringLiteral("none.txt")));
}

TEST_F(GwrRep1, TheExportWritesTheThirteenColumnsOfTheSelection)
{
    auto dialog = open(QStringLiteral("1"));
    dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonMonth"))->click();
    dialog->findChild<TxEdit *>(QStringLiteral("xEditMonth"))->SetText(QStringLiteral("2024.02"));
    const QString path = folders.programFolder() + QStringLiteral("예약.xlsx");
    prompts.answerFile(path);
    // F11 asks for more than a file name: the dialog that comes up is confirmed with its own F12.
    // Both answers must be waiting before the key is pressed.
    prompts.answerDialog([](QDialog *d) {
        QTest::keyClick(FocusedIn(d), Qt::Key_F12);
        return d->result();
    });
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_F11);
    // The export closes the report dialog, whereas printing leaves it open.
    EXPECT_FALSE(dialog->isVisible());
    const QJsonObject book = testsupport::readXlsx(path);
    ASSERT_TRUE(book.value(QStringLiteral("ok")).toBool()) << book.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    // One header row and the two February reservations. The columns run from index 0 to 12, so
    // checking both ends of the header catches a shifted or missing column.
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray header = rows.at(0).toArray();
    ASSERT_EQ(header.size(), 13);
    EXPECT_EQ(header.at(0).toObject().value(QStringLiteral("v")).toString(), QStringLiteral("예약일자"));
    EXPECT_EQ(header.at(12).toObject().value(QStringLiteral("v")).toString(), QStringLiteral("회사전화"));
    // 2024.02.03 comes first although it was added second, so the export is in date order. The row
    // after it is the one of 2024.02.10, recognised by the name in column 8.
    EXPECT_EQ(rows.at(1).toArray().at(0).toObject().value(QStringLiteral("v")).toString(), QStringLiteral("2024.02.03"));
    EXPECT_EQ(rows.at(2).toArray().at(8).toObject().value(QStringLiteral("v")).toString(), QStringLiteral("가나다"));
}
