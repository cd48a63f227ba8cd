// The staff prints to text files, compared with golden files: the card
// without notes and with a notes line longer than a printed line, the list
// over several pages, and the attendance sheet of February 2026; the
// templates are written under sys for new data folders only.
#include "staff/gwn_prt1.h"
#include "staff/gwn_prt2.h"
#include "staff/gwn_prt3.h"

#include "core/data_folder_initializer.h"
#include "data/attendance_tables.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/file_bytes.h"
#include "tests/support/paper_check.h"

#include <QDialog>
#include <QFile>

using namespace gw;
using namespace gw::test;

namespace {

using testsupport::readAll;

// Every test starts with the default templates written into a new data folder. A print is then run
// in three steps: toTextFile() lays the dialog answers ready, the print object gets its table and
// is run, and the resulting file is compared byte for byte or searched.
class StaffPrints : public StaffFixture {
protected:
    void SetUp() override
    {
        StaffFixture::SetUp();
        // Registering comes before the run, which writes the templates it has been told of.
        RegisterStaffTemplates();
        DataFolderInitializer::run(data);
    }
    void TearDown() override
    {
        // The registrations outlive the test, being held by the class and not by the fixture, so
        // they are taken back by name, with the spelling of the third kept as it is.
        for (const char *name : {"GWNprt#1.txt", "GWNprt#2.txt", "GWNPRT#3.txt"})
            DataFolderInitializer::remove(QLatin1String(name));
        StaffFixture::TearDown();
    }
    // The next print dialog prints to this text file.
    QString toTextFile(const char *name)
    {
        // Two answers are queued, first for the print dialog, where the text file button is
        // pressed, then for the file name. Both must be ready before the print is run, so call
        // this first, once per print.
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        const QString out = folders.programFolder() + QLatin1String(name);
        prompts.answerFile(out);
        return out;
    }
    // The macro must be a string literal, since it is joined to the folder name when compiled.
    static QString golden(const char *name) { return QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + QLatin1String(name); }
    // All but key, name and notes is fixed, because these values end up in the golden files:
    // changing one here means changing those too. GWM51 has the layout of the date in GWM50 with
    // blanks for the digits, so an empty date is printed as well.
    void person(const QString &key, const QString &name, const QString &notes = {})
    {
        addStaff({{{"GWM05", key}, {"GWM01", name}, {"GWM03", "여자"}, {"GWM04", "정규직"}, {"GWM07", "2026.03.02"},
                   {"GWM12", "010-1234-5678"}, {"GWM18", "kim@example.com"}, {"GWM22", "서울시 중구 명동"},
                   {"GWM23", "12-3"}, {"GWM24", "본사"}, {"GWM26", "과장"}, {"GWM31", "06234"},
                   {"GWM32", "서울시 강남구 역삼동"}, {"GWM33", "45"}, {"GWM34", "02-555-1234"}, {"GWM39", "3"},
                   {"GWM50", "1990.05.17"}, {"GWM51", "    .  .  "}, {"GWM10", "운전가능"}, {"GWM88", notes}}});
    }
};

} // namespace

TEST_F(StaffPrints, TemplatesAreWrittenOnlyWhenMissing)
{
    // SetUp has already run the initializer on the new folder, so the files are there without any
    // print.
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWNprt#1.txt")), DefaultStaffCardTemplate());
    // Counting CR LF pairs catches a template that lost a line or was written with bare LF ends.
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWNprt#1.txt")).count("\r\n"), 37);
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWNprt#2.txt")).count("\r\n"), 19);
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWNPRT#3.txt")).count("\r\n"), 15);
    QFile own(data + QStringLiteral("sys/GWNprt#1.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("own\r\n");
    // Closed before the second run, so that the five bytes are in the file when it is looked at.
    own.close();
    // A template changed by the user must survive the next start: the run may fill in a missing
    // file but not replace this one.
    DataFolderInitializer::run(data);
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWNprt#1.txt")), QByteArray("own\r\n"));
}

TEST_F(StaffPrints, CardsWithoutAndWithNotes)
{
    person(QStringLiteral("17"), QStringLiteral("김영희"));
    // The middle line is 40 Hangul syllables, 80 bytes in CP949, and has to be broken over several
    // printed lines; the short lines around it show that the text before and after stays in place.
    person(QStringLiteral("18"), QStringLiteral("이순신"),
           QStringLiteral("첫째 줄\r\n") + QString(40, QChar(u'가')) + QStringLiteral("\r\n셋째 줄"));
    DataTable t;
    OpenStaffTable(t);
    t.cursor().setOrder(QByteArray("GWM05"));
    // The card prints the record the cursor stands on, so the first round gives 17 without notes
    // and the second 18 with them.
    for (const char *name : {"gwn_card.txt", "gwn_card_notes.txt"}) {
        SCOPED_TRACE(name);
        const QString out = toTextFile(name);
        TGWNprt1 card;
        card.Table = &t;
        card.Run(QStringLiteral("신상카드 인쇄"));
        ExpectGolden(readAll(out), golden(name));
        // This relies on the print leaving the cursor on the record it printed; if it moved on,
        // the second card would be for the wrong person.
        t.cursor().next();
    }
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
}

TEST_F(StaffPrints, ListOverSeveralPages)
{
    // Fourteen people are enough to run past the first page.
    for (int i = 1; i <= 14; ++i)
        person(QString::number(i), QStringLiteral("직원%1").arg(i));
    DataTable t;
    OpenStaffTable(t);
    t.cursor().setOrder(QByteArray("GWM05"));
    t.cursor().first();
    const QString out = toTextFile("gwn_list.txt");
    TGWNprt2 list;
    list.Table = &t;
    list.Run(QStringLiteral("직원 관리 대장"));
    const QByteArray printed = readAll(out);
    // Checked apart from the golden file: if that were ever made anew from a list without page
    // breaks, this would still fail.
    EXPECT_EQ(printed.count(cp949::encode(QStringLiteral("페이지 :   2"))), 1);
    ExpectGolden(printed, golden("gwn_list.txt"));
}

TEST_F(StaffPrints, AttendanceSheetOfFebruary2026)
{
    DataTable month;
    OpenAttendanceMonthTable(month, QStringLiteral("202602"));
    gwdb::Table &t = month.table();
    // Writes one staff row straight into the month. The two counts are given by the caller and not
    // worked out from the days, so they must be kept in step by hand for the sheet to look real.
    auto row = [&](const char *key, const QString &name, int late, int absent, QList<QPair<const char *, QString>> days) {
        const quint32 r = t.appendRecord([&] {
            t.setText(t.fieldIndexOrThrow(u"GWMON01"), QByteArray(key).rightJustified(10, ' '));
            t.setText(t.fieldIndexOrThrow(u"GWMON02"), cp949::encode(name));
            t.setInteger(t.fieldIndexOrThrow(u"GWMON03"), late);
            t.setInteger(t.fieldIndexOrThrow(u"GWMON04"), absent);
            for (const auto &[field, value] : days)
                t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
        });
        // The new record is let go of by the number appendRecord gave, before the next one is
        // added.
        t.unlock(r);
    };
    // 가 has the higher staff number, so the sheet shows which order was used: by name 가 comes
    // first, by number 나 would.
    row("2", QStringLiteral("가"), 1, 0, {{"D02", QStringLiteral("지")}, {"D02S", QStringLiteral("09:10")}, {"D02E", QStringLiteral("18:00")}});
    row("1", QStringLiteral("나"), 0, 2, {{"D03", QStringLiteral("결")}, {"D04", QStringLiteral("결")}});
    month.cursor().setOrder(QByteArray("GWMON02"));
    month.cursor().first();
    TGWNPrt3 print;
    print.Table = &month;
    // 1 stands for Sunday, the weekday of 1 February 2026, as the first field checked below
    // confirms.
    print.FirstWeekday = 1;
    print.DaysInMonth = 28;
    // Index 0 is day 1, so 6 and 27 are days 7 and 28, both Saturdays. Days 29 and 31 still have a
    // field, with empty text, so a short month leaves its last columns blank.
    const printing::TemplateFields w = print.weekdayFields();
    EXPECT_EQ(w.at(0).second, cp949::encode(QStringLiteral("일")));
    EXPECT_EQ(w.at(6).second, cp949::encode(QStringLiteral("토")));
    EXPECT_EQ(w.at(27).second, cp949::encode(QStringLiteral("토")));
    EXPECT_TRUE(w.at(28).second.isEmpty() && w.at(30).second.isEmpty());
    const QString out = toTextFile("gwn_attendance.txt");
    print.Print(QStringLiteral("직원 근태현황 ( 2026년 02월 )"));
    ExpectGolden(readAll(out), golden("gwn_attendance.txt"));
}

// Every staff print from a printer at its own presets: the card, the list
// and the attendance sheet of a 31-day month with every day filled come out
// whole on A4, no row over another.
TEST_F(StaffPrints, EveryTemplateComesOutWholeOnThePaper)
{
    // The notes are 60 syllables after a short word, about 125 bytes, so the card has to wrap them
    // on paper too.
    for (int i = 1; i <= 3; ++i)
        person(QString::number(i), QStringLiteral("직원%1").arg(i), QStringLiteral("메모 ") + QString(60, QChar(u'가')));
    DataTable staff;
    OpenStaffTable(staff);
    staff.cursor().setOrder(QByteArray("GWM05"));
    DataTable month;
    OpenAttendanceMonthTable(month, QStringLiteral("202603"));
    gwdb::Table &t = month.table();
    for (int n = 1; n <= 3; ++n) {
        const quint32 r = t.appendRecord([&] {
            t.setText(t.fieldIndexOrThrow(u"GWMON01"), QByteArray::number(n).rightJustified(10, ' '));
            t.setText(t.fieldIndexOrThrow(u"GWMON02"), cp949::encode(QStringLiteral("홍길동%1").arg(n)));
            // The counts do not match the 31 days marked below; 12 is there to fill the column
            // with two digits.
            t.setInteger(t.fieldIndexOrThrow(u"GWMON03"), 12);
            t.setInteger(t.fieldIndexOrThrow(u"GWMON04"), 3);
            for (int d = 1; d <= 31; ++d) {
                // The day is padded to two digits, so day 5 gives D05, and with the suffixes D05S
                // and D05E for its start and end.
                const QString day = QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'));
                t.setText(t.fieldIndexOrThrow(day), cp949::encode(QStringLiteral("지")));
                t.setText(t.fieldIndexOrThrow(day + u'S'), "09:10");
                t.setText(t.fieldIndexOrThrow(day + u'E'), "18:30");
            }
        });
        t.unlock(r);
    }
    month.cursor().setOrder(QByteArray("GWMON02"));
    // The prints are kept as functions because printOnPaper has to run them itself. The card and
    // the list share one staff cursor, so each goes back to the first record and does not depend
    // on where the one before left it.
    const struct {
        const char *name;
        std::function<void()> print;
    } cases[] = {
        {"card", [&] {
             staff.cursor().first();
             TGWNprt1 card;
             card.Table = &staff;
             card.Run(QStringLiteral("신상카드 인쇄"));
         }},
        {"list", [&] {
             staff.cursor().first();
             TGWNprt2 list;
             list.Table = &staff;
             list.Run(QStringLiteral("직원 관리 대장"));
         }},
        {"attendance", [&] {
             month.cursor().first();
             TGWNPrt3 sheet;
             sheet.Table = &month;
             // March 2026 starts on a Sunday as February does, but with 31 days it uses the full
             // width of the sheet.
             sheet.FirstWeekday = 1;
             sheet.DaysInMonth = 31;
             sheet.Print(QStringLiteral("직원 근태현황 ( 2026년 03월 )"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The text is not compared here, just its place on the page; the problems found are
        // printed with the name of the case.
        const PaperRun run = printOnPaper(prompts, folders.programFolder(), c.print);
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
    }
}
