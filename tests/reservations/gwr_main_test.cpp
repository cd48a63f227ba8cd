// The reservation desk driven by keys and control names: the hourly check,
// saving with the automatic customer, the caller entry and the day views.
#include "tests/reservations/gwr_fixture.h"

#include "core/ini_file.h"
#include "core/text_routines.h"

#include <QFile>

#include <QGroupBox>
#include <QTableView>
#include <QTimeEdit>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QStyleOption>

#include <functional>
#include <QTest>
#include <QSpinBox>
#include <QPlainTextEdit>

using namespace gw;
using namespace gw::test;

namespace {

// Qt's JSON getters don't fail here: a row out of range or a missing name gives an empty string. A
// check for a blank field therefore proves nothing unless the record exists, so most callers
// assert the number of records first.
QString field(const QJsonArray &records, int row, const char *name)
{
    return records.at(row).toObject().value(QLatin1String(name)).toString();
}

// Only the fixed part of the warning. The message itself begins with the date and time, so it is
// matched with contains() and its start is checked separately.
const QString kHourlyNotice = QStringLiteral("알림 : 시간별 예약건수 제한 설정");

class GwrMain : public ReservationFixture {};

} // namespace

// Runs F2 once per case on a fresh table and settings file. The expected results fix the rule:
// receptions of the current clock hour are counted, the band must cover the hour, and the limit is
// reached when the count equals it. The lookup must open whether or not the warning came first.
TEST_F(GwrMain, HourlyCheckWarnsWhenTheCurrentHourReachesItsBandLimitThenOpensTheLookup)
{
    struct Case {
        const char *what;
        const char *check; // CHECK as stored
        int band;          // the one band ticked
        const char *limit;
        const char *from;
        const char *to;
        QStringList receptions; // today's reception times
        const char *now;
        bool warns;
    };
    // All three lie in the hour from 10:00 to 10:59, so the count is 3 at 10:30, with the later
    // 10:59 included, and 0 at 11:00. three.mid(1) drops 10:00 and leaves two.
    const QStringList three = {QStringLiteral("10:00"), QStringLiteral("10:15"), QStringLiteral("10:59")};
    // The two cases with limit 0 separate "count reaches limit" from "there is something to
    // count". With only 09:10 stored the hour's count is 0, which equals the limit, yet no warning
    // is expected. With 10:10 the count is 1 and the warning comes.
    const Case cases[] = {
        {"three in 10:00-10:59 at 10:30", "Y", 2, "3", "09:00", "11:59", three, "10:30", true},
        {"the next hour starts again", "Y", 2, "3", "09:00", "11:59", three, "11:00", false},
        {"two of three", "Y", 2, "3", "09:00", "11:59", three.mid(1), "10:30", false},
        {"outside the band", "Y", 1, "3", "06:00", "08:59", three, "10:30", false},
        {"limit 0 without a reception this hour", "Y", 2, "0", "09:00", "11:59", {"09:10"}, "10:30", false},
        {"limit 0 with one reception this hour", "Y", 2, "0", "09:00", "11:59", {"10:10"}, "10:30", true},
        {"CHECK N counts nothing", "N", 2, "3", "09:00", "11:59", three, "10:30", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // The table goes together with its companion files, so rows of the previous case can't be
        // counted in this one. CreateMissingTables() then has to build them again before a
        // reservation is added.
        for (const char *file : {"GWR.DBF", "GWR.NSX", "GWR.SMT"})
            QFile::remove(data + QLatin1String(file));
        CreateMissingTables(data);
        for (const QString &t : c.receptions)
            addReservation(QStringLiteral("2024.05.01"), t);
        addReservation(QStringLiteral("2024.04.30"), QStringLiteral("10:05")); // yesterday, never counted
        // A deleted reception of this hour is not counted either.
        {
            DataTable t;
            OpenReservationTable(t);
            // appendRecord() runs the lambda to fill the new record and returns its number, which
            // unlock() needs below. Were this 10:20 row counted although deleted, "two of three"
            // would reach 3 and warn, and so would the case with limit 0 and only 09:10.
            const quint32 recno = t.table().appendRecord([&] {
                t.table().setText(t.table().fieldIndexOrThrow(QStringLiteral("GWR03")), "2024.05.01");
                t.table().setText(t.table().fieldIndexOrThrow(QStringLiteral("GWR04")), "10:20");
            });
            t.table().markDeleted();
            t.table().unlock(recno);
        }
        // Keys of the previous case must not survive. The fourth case ticks band 1 only; a
        // left-over CHECK2 with limit 3 for 09:00-11:59 would still find three receptions at 10:30
        // and warn.
        QFile::remove(GwrSettingsPath());
        IniFile ini(GwrSettingsPath());
        const QString set = QStringLiteral("SET");
        // The band number is the suffix of its four keys: band 2 is written as CHECK2, CNT2,
        // FTIME2 and TTIME2. The plain CHECK without a number is the switch for the whole check.
        const QString n = QString::number(c.band);
        ini.writeString(set, QStringLiteral("CHECK"), QLatin1String(c.check));
        ini.writeString(set, QStringLiteral("CHECK") + n, QStringLiteral("Y"));
        ini.writeString(set, QStringLiteral("CNT") + n, QLatin1String(c.limit));
        ini.writeString(set, QStringLiteral("FTIME") + n, QLatin1String(c.from));
        ini.writeString(set, QStringLiteral("TTIME") + n, QLatin1String(c.to));
        // The clock is set before the form is created, so that both the opening and the F2 below
        // see the time of this case.
        setNow(QStringLiteral("2024.05.01 ") + QLatin1String(c.now));
        openForm();
        QStringList opened;
        // The answer is queued before F2 because the lookup runs inside the key call. The handler
        // notes which dialog came up and cancels it, so the test goes on without a customer
        // chosen.
        prompts.answerDialog([&opened](QDialog *d) {
            opened << d->objectName();
            d->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
            return d->result();
        });
        key(Qt::Key_F2);
        EXPECT_EQ(opened, QStringList{QStringLiteral("FormGWMScan")});
        const QStringList messages = prompts.messages();
        // Both directions are checked in one comparison: a missing warning fails where one is due,
        // and a warning fails where none is. The isEmpty() test keeps first() from being called on
        // an empty list.
        EXPECT_EQ(!messages.isEmpty() && messages.first().contains(kHourlyNotice), c.warns) << messages.join('|').toStdString();
        if (c.warns && !messages.isEmpty())
            EXPECT_TRUE(messages.first().startsWith(QStringLiteral("금일 일자 : 2024.05.01\r현재 시간 : ")
                                                    + QLatin1String(c.now)));
        EXPECT_EQ(mode(), QStringLiteral("자료조회")); // cancelled lookup: browsing again
        // The form is destroyed before the next case deletes the table files and writes new
        // settings.
        form.reset();
    }
}

// Follows one entry from refusal to storage, then reads both tables back: the reservation and the
// customer record that saving creates for it. A second entry shows that the end time is compared
// with the start only when both fall on the same day.
TEST_F(GwrMain, SaveChecksTheEndTimeAndDuplicatePhonesAndAddsTheCustomer)
{
    WriteGwrSettings(GwrSettings{});
    openForm();

    // A new customer by name; end time before the start on the same day.
    lookupAnswersNew(QStringLiteral("홍길동"));
    key(Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    // The caller popup is off while an entry is open and on again once F12 has saved it, as
    // checked further down.
    EXPECT_FALSE(session().cidPopupEnabled());
    EXPECT_EQ(edit("xEditR21")->Text(), QStringLiteral("홍길동"));
    // A new entry takes its reception date and time from the test clock, not from the reservation
    // date, which is set separately below.
    EXPECT_EQ(edit("xEditR03")->Text(), QStringLiteral("2024.05.01"));
    EXPECT_EQ(edit("xEditR04")->Text(), QStringLiteral("10:30"));
    edit("xEditM12")->SetText(QStringLiteral("010-1234-5678"));
    edit("xEditM34")->SetText(QStringLiteral("02-555-1234"));
    control<QDateEdit>("DateR01")->setDate(QDate(2024, 5, 3));
    control<QTimeEdit>("TimeR02")->setTime(QTime(9, 30));
    EXPECT_EQ(control<QTimeEdit>("TimeR13")->time(), QTime(9, 30)); // copied while adding
    // The end is set after the start on purpose. While adding, a change of TimeR02 is copied into
    // TimeR13, so an end of 9:00 entered first would be overwritten with 9:30.
    control<QDateEdit>("DateR12")->setDate(QDate(2024, 5, 3));
    control<QTimeEdit>("TimeR13")->setTime(QTime(9, 0));
    // Start and end are both on 2024.05.03, at 09:30 and 09:00, so the save is refused. The entry
    // stays open with its values, which lets the next step correct just the end date.
    key(Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("예약종료 시간은 예약시간 이후로 입력해야 합니다. 확인요망")});
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 0);

    // One day later is accepted.
    control<QDateEdit>("DateR12")->setDate(QDate(2024, 5, 4));
    // The end is now 2024.05.04 09:00. Its time of day is still earlier than 09:30, but the days
    // differ, so the times are not held against each other.
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_TRUE(session().cidPopupEnabled());
    QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    // Customer codes are right-aligned in ten characters, here nine blanks and the digit. The
    // first customer of an empty table gets 1, and the reservation carries the same padded text in
    // GWR20, which ties the two records together.
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("         1"));
    EXPECT_EQ(field(gwm, 0, "GWM04"), QStringLiteral("예약접수"));
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(gwm, 0, "GWM07"), QStringLiteral("2024.05.01"));
    // Both dates of the customer are the day of reception, 2024.05.01, and not the reserved day,
    // 2024.05.03.
    EXPECT_EQ(field(gwm, 0, "GWM70"), QStringLiteral("2024.05.01"));
    EXPECT_EQ(field(gwm, 0, "GWM39"), QStringLiteral("1"));
    // The digits of the phone numbers run together without separators: 01012345678, then
    // 025551234, then a further 02. CID12 holds one number as plain digits, and the fields ending
    // in N hold the last four digits, 1234 for the landline and 5678 for the mobile.
    EXPECT_EQ(field(gwm, 0, "GWM65"), QStringLiteral("0101234567802555123402"));
    EXPECT_EQ(field(gwm, 0, "CID12"), QStringLiteral("01012345678"));
    EXPECT_EQ(field(gwm, 0, "CID34N"), QStringLiteral("1234"));
    QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 1);
    EXPECT_EQ(field(gwr, 0, "GWR20"), QStringLiteral("         1"));
    EXPECT_EQ(field(gwr, 0, "GWR01"), QStringLiteral("2024.05.03"));
    EXPECT_EQ(field(gwr, 0, "GWR02"), QStringLiteral("09:30"));
    EXPECT_EQ(field(gwr, 0, "GWR12"), QStringLiteral("2024.05.04"));
    EXPECT_EQ(field(gwr, 0, "GWR13"), QStringLiteral("09:00"));
    EXPECT_EQ(field(gwr, 0, "GWR03"), QStringLiteral("2024.05.01"));
    EXPECT_EQ(field(gwr, 0, "GWR04"), QStringLiteral("10:30"));
    EXPECT_EQ(field(gwr, 0, "GWM12"), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(field(gwr, 0, "CID12N"), QStringLiteral("5678"));
    // Only the length of GWR99 is fixed here, not its value.
    EXPECT_EQ(field(gwr, 0, "GWR99").size(), 10);

    // One day earlier is accepted too.
    prompts.clear();
    lookupAnswersNew(QStringLiteral("김철수"));
    key(Qt::Key_F2);
    control<QDateEdit>("DateR01")->setDate(QDate(2024, 5, 3));
    control<QTimeEdit>("TimeR02")->setTime(QTime(9, 30));
    // 2024.05.02 09:00 lies before the start on 2024.05.03 at 09:30, yet it is stored without a
    // message, because the days differ. This entry also has no phone typed, and still adds a
    // second customer.
    control<QDateEdit>("DateR12")->setDate(QDate(2024, 5, 2));
    control<QTimeEdit>("TimeR13")->setTime(QTime(9, 0));
    key(Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 2);
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 2);
}

TEST_F(GwrMain, ANewCustomerWhoseMobileIsKnownIsRefusedAndAShortMobileIsNotCompared)
{
    WriteGwrSettings(GwrSettings{});
    // The known mobile sits in CID27B and not in CID12, so the refusal below shows that the
    // duplicate check also looks at the customer's other numbers. CID34 prepares the second half,
    // where the same landline is no obstacle.
    appendRows(OpenCustomerTable, {{{"GWM05", "         7"}, {"GWM01", "기존고객"}, {"CID27B", "01099998888"},
                                    {"CID34", "025551234"}}});
    openForm();

    lookupAnswersNew(QStringLiteral("새고객"));
    key(Qt::Key_F2);
    // Typed with dashes, stored without them: the two match by their digits.
    edit("xEditM12")->SetText(QStringLiteral("010-9999-8888"));
    key(Qt::Key_F12);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().contains(QStringLiteral("이미 존재하는 고객을 신규로 중복 저장할수 없습니다.")));
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 0);

    // Mobile left at "01", home number of the existing customer: saved.
    prompts.clear();
    // The refused entry is still open, so only its phones are changed. "01" is too short to be
    // compared, and 02-555-1234 equals the stored 025551234 without being refused.
    edit("xEditM12")->SetText(QStringLiteral("01"));
    edit("xEditM34")->SetText(QStringLiteral("02-555-1234"));
    key(Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 1);
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 2);
    // The new code is one above the existing 7, in the same ten-character form.
    EXPECT_EQ(field(gwm, 1, "GWM05"), QStringLiteral("         8"));
}

// Two results are kept apart throughout: the return value tells whether a form is registered to
// take the call, and started tells whether an entry really began. A No or a missing right gives
// true with started false; without a registered form the call itself returns false.
TEST_F(GwrMain, CallerEntryShowsThePastReservationsAndKeepsAnEntryInProgressOnNo)
{
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenCustomerTable, {{{"GWM05", "        12"}, {"GWM01", "단골손님"}, {"GWM12", "010-2222-3333"},
                                    {"GWM34", "02-777-1234"}, {"GWM34B", "031-111-2222"}, {"GWM35", "02-999-1234"},
                                    {"GWM28", "02-888-4321"}}});
    // Two reservations of customer 12 with one of customer 99 between them by date. The past list
    // must leave the middle one out, so it shows 2 rows and not 3.
    addReservation(QStringLiteral("2024.01.05"), QStringLiteral("12:00"), QStringLiteral("        12"), QStringLiteral("단골손님"));
    addReservation(QStringLiteral("2024.02.01"), QStringLiteral("13:00"), QStringLiteral("        99"), QStringLiteral("남"));
    addReservation(QStringLiteral("2024.03.07"), QStringLiteral("18:00"), QStringLiteral("        12"), QStringLiteral("단골손님"));
    openForm();

    bool started = false;
    // The form has to be registered before a call can start an entry in it. The pointer is taken
    // back with nullptr at the end of the test, while the form still exists.
    RegisterReservationEntryService(form.get());
    ASSERT_TRUE(StartReservationEntryForCaller(QStringLiteral("        12"), QStringLiteral("01022223333"), started));
    EXPECT_TRUE(started);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEditR21")->Text(), QStringLiteral("단골손님"));
    auto *past = control<QGroupBox>("GroupBoxPast");
    EXPECT_TRUE(past->isVisible());
    auto *pastGrid = control<QTableView>("DBGridPast");
    ASSERT_EQ(pastGrid->model()->rowCount(), 2);
    // The newest past reservation is the current row: index 1, dated 2024.03.07.
    EXPECT_EQ(pastGrid->currentIndex().row(), 1);
    EXPECT_EQ(pastGrid->model()->index(1, 0).data().toString(), QStringLiteral("2024.03.07"));

    // Saving updates the customer: GWM65 keeps the second numbers and faxes.
    edit("xEditM34")->SetText(QStringLiteral("02-777-5555"));
    key(Qt::Key_F12);
    EXPECT_FALSE(past->isVisible());
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    // Still one customer: the code given with the call makes saving update that record instead of
    // adding another.
    ASSERT_EQ(gwm.size(), 1);
    // GWM34 is stored with a leading blank before a two-digit area code, whereas CID34 below has
    // the bare digits.
    EXPECT_EQ(field(gwm, 0, "GWM34"), QStringLiteral(" 02-777-5555"));
    // The order is GWM12, GWM34, GWM34B, GWM28, GWM35: 01022223333, 027775555, 0311112222,
    // 028884321, 029991234. The second is the number just typed, and the others come from the
    // stored record, so saving must not lose numbers that were not edited. The two adjacent
    // literals form one string.
    EXPECT_EQ(field(gwm, 0, "GWM65"), QStringLiteral("01022223333027775555031111222202888432102999123" "4"));
    EXPECT_EQ(field(gwm, 0, "CID34"), QStringLiteral("027775555"));

    // An unknown landline: the home phone; the mobile stays "01".
    ASSERT_TRUE(StartReservationEntryForCaller(QString(), QStringLiteral(" 0312345678 "), started));
    EXPECT_TRUE(started);
    // Compared by digits, because the editor's text can carry separators. The blanks around the
    // caller's number are dropped as well.
    EXPECT_EQ(KeepDigits(edit("xEditM34")->Text()), QStringLiteral("0312345678"));
    EXPECT_EQ(KeepDigits(edit("xEditM12")->Text()), QStringLiteral("01"));
    // An empty code marks an entry without a known customer, which is also why there are no past
    // reservations to show.
    EXPECT_TRUE(form->CustomerCode.isEmpty());
    EXPECT_FALSE(past->isVisible());

    // Another call while this entry is open: No keeps it.
    edit("xEditR21")->SetText(QStringLiteral("입력중"));
    // The No must be queued before the call, which asks its question while it runs. The name typed
    // above is the proof that the open entry was left alone.
    prompts.answerNo();
    ASSERT_TRUE(StartReservationEntryForCaller(QStringLiteral("        12"), QString(), started));
    EXPECT_FALSE(started);
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(edit("xEditR21")->Text(), QStringLiteral("입력중"));
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));

    // Without "ADD" nothing starts.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("ADD"); });
    // The checker refuses just "ADD". The form is registered, so the call returns true, but
    // started is false and the form goes on browsing.
    ASSERT_TRUE(StartReservationEntryForCaller(QString(), QStringLiteral("01055556666"), started));
    EXPECT_FALSE(started);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    RegisterReservationEntryService(nullptr);
    EXPECT_FALSE(StartReservationEntryForCaller(QString(), QString(), started));
}

TEST_F(GwrMain, DayViewsFilterByTheShownDayAndDateChangeInTheFullListChangesTheHeaderOnly)
{
    // Arguments run reception date, reception time, customer code, name, reserved date. For
    // 2024.05.01 the reception view must hold the first and third rows, the reservation view the
    // second and third, so both count 2 out of 3.
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("09:00"), {}, QStringLiteral("가"), QStringLiteral("2024.05.09"));
    addReservation(QStringLiteral("2024.04.20"), QStringLiteral("11:00"), {}, QStringLiteral("나"), QStringLiteral("2024.05.01"));
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("15:00"), {}, QStringLiteral("다"), QStringLiteral("2024.05.01"));
    openForm();
    auto *grid = control<QTableView>("DBGrid1");
    auto *count = control<QLabel>("StaticTextRec");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(control<QLabel>("LabelShownDay")->text(), QStringLiteral("2024년 05월 01일 (수)"));

    control<QPushButton>("SpeedButtonDayR03")->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(control<QLabel>("LabelView")->text(), QStringLiteral("접수자료"));
    control<QPushButton>("SpeedButtonDayR01")->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    EXPECT_EQ(edit("xEditR21")->Text(), QStringLiteral("다")); // last row shown

    control<QPushButton>("SpeedButtonAll")->click();
    EXPECT_EQ(control<QLabel>("LabelView")->text(), QStringLiteral("전체자료"));
    const QString before = control<QLabel>("LabelShownDay")->text();
    // The day dialog is driven by the keyboard: Right moves its date, and Accepted takes it over.
    // The dialog is shown first so that it can receive the key. The cast gives the lambda an int
    // result like the handlers that return result().
    prompts.answerDialog([](QDialog *d) {
        d->show();
        QTest::keyClick(d, Qt::Key_Right);
        return int(QDialog::Accepted);
    });
    control<QPushButton>("SpeedButtonDay")->click();
    EXPECT_NE(control<QLabel>("LabelShownDay")->text(), before);
    // Still all 3 rows: the full list is not filtered by the day, so a new day alters just the
    // header label.
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(control<QLabel>("LabelView")->text(), QStringLiteral("전체자료"));
}

// F9 switches GWR30 between T and F. Setting the mark needs no answer, while taking it back and
// deleting each ask a question, so a Yes is queued before those keys.
TEST_F(GwrMain, ProcessedMarkAndDeleteWorkOnTheCurrentRow)
{
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("09:00"), {}, QStringLiteral("가"));
    openForm();
    key(Qt::Key_F9);
    QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 1);
    EXPECT_EQ(field(gwr, 0, "GWR30"), QStringLiteral("T"));
    prompts.answerYes();
    key(Qt::Key_F9);
    // One question after two presses of F9 shows that the first one did not ask.
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR30"), QStringLiteral("F"));

    prompts.answerYes();
    key(Qt::Key_F4);
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 0);
    // With true as second argument, records() returns the deleted record, which the default call
    // above leaves out. Deletion also overwrites GWR01 with a marker text, so the reserved date is
    // no longer in the record.
    const QJsonArray deleted = records(QStringLiteral("GWR.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWR01"), QStringLiteral("<삭제자료>"));
    // An empty list: nothing to edit.
    key(Qt::Key_F3);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
}

TEST_F(GwrMain, EditKeepsTheReceptionAndTheCustomerCodeAndUpdatesTheCustomer)
{
    WriteGwrSettings(GwrSettings{});
    // The customer's only phone is in GWM27B, a field this test never edits. Its digits must still
    // turn up in GWM65 after saving.
    appendRows(OpenCustomerTable, {{{"GWM05", "         3"}, {"GWM01", "옛이름"}, {"GWM27B", "02-444-5555"}}});
    addReservation(QStringLiteral("2024.04.02"), QStringLiteral("08:15"), QStringLiteral("         3"), QStringLiteral("옛이름"));
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEditR03"));
    edit("xEditR21")->SetText(QStringLiteral("새이름"));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 1);
    // Editing does not stamp the reception anew: it stays at 2024.04.02 08:15, where a new entry
    // would take the clock's time.
    EXPECT_EQ(field(gwr, 0, "GWR03"), QStringLiteral("2024.04.02"));
    EXPECT_EQ(field(gwr, 0, "GWR04"), QStringLiteral("08:15"));
    EXPECT_EQ(field(gwr, 0, "GWR20"), QStringLiteral("         3"));
    EXPECT_EQ(field(gwr, 0, "GWR21"), QStringLiteral("새이름"));
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    // The customer is found by the code in GWR20, so changing the name renames record 3 and adds
    // no second customer. GWM70 takes the reception date of the reservation, not today's date.
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("새이름"));
    EXPECT_EQ(field(gwm, 0, "GWM70"), QStringLiteral("2024.04.02"));
    EXPECT_TRUE(field(gwm, 0, "GWM65").endsWith(QStringLiteral("024445555"))) << field(gwm, 0, "GWM65").toStdString();
}

TEST_F(GwrMain, ABlankEndAndNoPeopleShowAndStayAsStored)
{
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenReservationTable,
               {{{"GWR01", "2024.05.01"}, {"GWR02", "10:00"}, {"GWR03", "2024.05.01"}, {"GWR04", "09:00"},
                 {"GWR11", "3"}, {"GWR12", "2024.05.01"}, {"GWR13", "11:00"}, {"GWR21", "앞"}},
                {{"GWR01", "2024.05.01"}, {"GWR02", "12:00"}, {"GWR03", "2024.05.01"}, {"GWR04", "09:10"},
                 {"GWR11", "0"}, {"GWR21", "빈끝"}}});
    openForm();
    auto *grid = control<QTableView>("DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Selects the rows one after another until the name editor shows the wanted one, so the test
    // doesn't depend on the sort order. It returns with that row current, ready for F3, or false
    // if no row has the name.
    auto showRow = [&](const QString &name) {
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            if (edit("xEditR21")->Text().trimmed() == name)
                return true;
        }
        return false;
    };
    // The row with values first, so that pickers keeping the last value
    // would show it on the blank row.
    ASSERT_TRUE(showRow(QStringLiteral("앞")));
    EXPECT_EQ(control<QTimeEdit>("TimeR13")->time(), QTime(11, 0));
    EXPECT_EQ(control<QSpinBox>("SpinR11")->value(), 3);
    ASSERT_TRUE(showRow(QStringLiteral("빈끝")));
    // The text is compared and not date() or time(), because Qt's editors hold a valid value even
    // when they display nothing.
    EXPECT_EQ(control<QDateEdit>("DateR12")->text().trimmed(), QString());
    EXPECT_EQ(control<QTimeEdit>("TimeR13")->text().trimmed(), QString());
    EXPECT_EQ(control<QSpinBox>("SpinR11")->value(), 0);

    // F3 and F12 with no change between them: the blank end must pass the end check and be written
    // back blank, and 0 people must not be raised to 1.
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 2);
    // The stored order isn't assumed, so the row is found by name; with exactly two records
    // asserted, it is otherwise the second. The index is used again after the second save.
    const int blank = field(gwr, 0, "GWR21") == QStringLiteral("빈끝") ? 0 : 1;
    EXPECT_EQ(field(gwr, blank, "GWR12"), QString());
    EXPECT_EQ(field(gwr, blank, "GWR13"), QString());
    EXPECT_EQ(field(gwr, blank, "GWR11").trimmed(), QStringLiteral("0"));

    // A picked end is stored.
    ASSERT_TRUE(showRow(QStringLiteral("빈끝")));
    key(Qt::Key_F3);
    // Picking a time fills GWR13 alone. The end date stays blank, so one half of the end can be
    // stored without the other.
    control<QTimeEdit>("TimeR13")->setTime(QTime(13, 0));
    key(Qt::Key_F12);
    gwr = records(QStringLiteral("GWR.DBF"));
    EXPECT_EQ(field(gwr, blank, "GWR13"), QStringLiteral("13:00"));
    EXPECT_EQ(field(gwr, blank, "GWR12"), QString());
}

TEST_F(GwrMain, NotesTypedOnSeveralLinesAreStoredWithCrLf)
{
    WriteGwrSettings(GwrSettings{});
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("09:00"), {}, QStringLiteral("가"));
    openForm();
    key(Qt::Key_F3);
    auto *notes = control<QPlainTextEdit>("MemoR10");
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    // Typed with real key events, so the line break is the one the editor makes itself. Qt keeps
    // it as a single line feed, and saving has to turn it into CR LF.
    QTest::keyClicks(notes, QStringLiteral("first"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("second"));
    key(Qt::Key_F12);
    // The form is released before the test opens the table itself. The memo is then read as raw
    // bytes, where the CR LF is visible and a stray trailing break would show.
    form.reset();
    DataTable t;
    OpenReservationTable(t);
    ASSERT_TRUE(t.cursor().first());
    EXPECT_EQ(t.cursor().memo("GWR10"), QByteArray("first\r\nsecond"));
}

TEST_F(GwrMain, EnteredPhonesSelectAfterTheirPresetAndPeopleRefuseZero)
{
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenReservationTable,
               {{{"GWR01", "2024.05.01"}, {"GWR02", "10:00"}, {"GWR03", "2024.05.01"}, {"GWR04", "09:00"},
                 {"GWR11", "2"}, {"GWR21", "둘"}, {"GWM12", "010-1234-5678"}, {"GWM34", "02-555-1234"},
                 {"GWM27", "031-777-8888"}}});
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    // Enter walks the fields: each phone selects what follows its preset
    // part, the mobile's "01" and the other numbers' area codes.
    edit("xEditM14")->setFocus();
    // The second value is where the selection must begin. For 010-1234-5678 it is 2, leaving
    // "0-1234-5678" selected; for 031-777-8888 it is 4, leaving "777-8888". A two-digit area code
    // fits the same 4 because it is padded with a blank in front.
    for (const auto &[name, from] : {std::pair{"xEditM12", 2}, std::pair{"xEditM34", 4}, std::pair{"xEditM27", 4}}) {
        SCOPED_TRACE(name);
        key(Qt::Key_Return);
        // Lets events queued by the focus change run before the selection is read.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit(name));
        EXPECT_EQ(edit(name)->selectionStart(), from);
        EXPECT_EQ(edit(name)->selectedText(), edit(name)->text().mid(from));
    }

    // The number of people takes no 0, typed or stepped.
    auto *people = control<QSpinBox>("SpinR11");
    people->setFocus();
    // Select all, type 0 and leave: the box returns to the 2 it held. Stepping down twice from 2
    // then stops at 1, so neither way reaches 0, although a stored 0 can be displayed.
    QTest::keyClick(people, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(people, Qt::Key_0);
    QTest::keyClick(people, Qt::Key_Tab);
    EXPECT_EQ(people->value(), 2);
    people->setFocus();
    QTest::keyClick(people, Qt::Key_Down);
    QTest::keyClick(people, Qt::Key_Down);
    EXPECT_EQ(people->value(), 1);
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    const QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 1);
    EXPECT_EQ(field(gwr, 0, "GWR11").trimmed(), QStringLiteral("1"));
}

TEST_F(GwrMain, ABlankEndDateOpensItsCalendarOnTheCurrentMonthAndStaysBlank)
{
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenReservationTable, {{{"GWR01", "2024.05.01"}, {"GWR02", "12:00"}, {"GWR03", "2024.05.01"},
                                       {"GWR04", "09:10"}, {"GWR11", "1"}, {"GWR21", "빈끝"}}});
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    auto *end = control<QDateEdit>("DateR12");
    ASSERT_EQ(end->text().trimmed(), QString());
    // The drop-down arrow, where the date edit itself looks for it.
    QStyleOptionComboBox option;
    // A date edit with a calendar popup draws itself as an editable combo box. The same style
    // option gives the rectangle of its arrow in whatever style is in use, so the click needs no
    // fixed coordinates.
    option.initFrom(end);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = end->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, end);
    QTest::mouseClick(end, Qt::LeftButton, {}, arrow.center());
    QCalendarWidget *calendar = end->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), 2024);
    EXPECT_EQ(calendar->monthShown(), 5);
    // The calendar is closed without a day being picked. Opening it must not put a date into the
    // field, and F12 must store the end date blank.
    calendar->window()->hide();
    EXPECT_EQ(end->text().trimmed(), QString());
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR12"), QString());
}

// Digits typed into the reservation date land as typed; a day the month
// has not is refused where it is typed (on leaving and on F12), the date
// held comes back and nothing is stored.
TEST_F(GwrMain, DigitsTypedIntoTheReservationDateLandAsTypedAndADayThatIsNotIsRefused)
{
    WriteGwrSettings(GwrSettings{});
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("09:00"), {}, QStringLiteral("예약자"));
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    auto *date = control<QDateEdit>("DateR01");
    const QString refused = QStringLiteral("2027.02.30 : 없는 날짜입니다.\r2027년 2월은 1일부터 28일까지 있습니다. 확인 요망");
    for (const bool byF12 : {false, true}) {
        SCOPED_TRACE(byF12 ? "F12" : "leaving");
        prompts.clear();
        // The focus goes elsewhere first, so that each pass really enters the date field by Tab.
        // After the first refusal the field already has the focus, and setting it again would
        // change nothing.
        control<QTimeEdit>("TimeR02")->setFocus();
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20270230"));
        // The impossible day stays visible while typing; the refusal comes only on leaving or F12.
        // 2027 is not a leap year, so February ends on the 28th.
        EXPECT_EQ(date->text(), QStringLiteral("2027.02.30"));
        if (byF12)
            key(Qt::Key_F12);
        else
            control<QTimeEdit>("TimeR02")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(prompts.messages(), QStringList{refused});
        // The focus may come back only after further events have run, so the test waits up to two
        // seconds for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == date; }, 2000));
        EXPECT_EQ(mode(), QStringLiteral("자료수정"));
        EXPECT_EQ(date->text(), QStringLiteral("2024.05.01"));
        EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR01"), QStringLiteral("2024.05.01"));
    }
    prompts.clear();
    control<QTimeEdit>("TimeR02")->setFocus();
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20270228"));
    key(Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR01"), QStringLiteral("2027.02.28"));
}

// Tab, Enter, a click elsewhere and F12 refuse a typed day its month has
// not the same way, with one message: the date held comes back and stays,
// and only it or a date typed right is ever stored.
TEST_F(GwrMain, EveryWayOfLeavingTheReservationDateRefusesADayThatIsNot)
{
    WriteGwrSettings(GwrSettings{});
    addReservation(QStringLiteral("2024.05.01"), QStringLiteral("09:00"), {}, QStringLiteral("예약자"));
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    auto *date = control<QDateEdit>("DateR01");
    auto *time = control<QTimeEdit>("TimeR02");
    const QString refused = QStringLiteral("2027.02.30 : 없는 날짜입니다.\r2027년 2월은 1일부터 28일까지 있습니다. 확인 요망");
    // Each lambda leaves the field in its own way, and the checks after it are the same for all
    // four. The click lands 4 pixels from the left edge at half height, in the text part of the
    // time field and clear of its buttons.
    const struct {
        const char *way;
        std::function<void()> leave;
    } ways[] = {
        {"Tab", [&] { key(Qt::Key_Tab); }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"click", [&] { QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(4, time->height() / 2)); }},
        {"F12", [&] { key(Qt::Key_F12); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        prompts.clear();
        time->setFocus();
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20270230"));
        ASSERT_EQ(date->text(), QStringLiteral("2027.02.30"));
        way.leave();
        EXPECT_EQ(prompts.messages(), QStringList{refused});
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == date; }, 2000));
        // Waits a little longer once the focus is back. The return to the date field must not set
        // off a second refusal or lose the focus again.
        QTest::qWait(50);
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(mode(), QStringLiteral("자료수정"));
        EXPECT_EQ(date->text(), QStringLiteral("2024.05.01"));
        EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR01"), QStringLiteral("2024.05.01"));
    }
    // The date held is what F12 stores after the refusals.
    prompts.clear();
    // The refused F12 left the form in edit mode, so this one saves. It stores 2024.05.01, the
    // date that came back, and not the day that was typed.
    key(Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR01"), QStringLiteral("2024.05.01"));

    // A date typed with its dots and left by Tab is the one stored.
    key(Qt::Key_F3);
    date->setFocus(Qt::TabFocusReason);
    // The dots are typed as well this time and must not shift the digits: the field holds
    // 2027.02.27, and Tab moves on without a message.
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("2027.02.27"));
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), date);
    EXPECT_EQ(date->date(), QDate(2027, 2, 27));
    key(Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(field(records(QStringLiteral("GWR.DBF")), 0, "GWR01"), QStringLiteral("2027.02.27"));
}
