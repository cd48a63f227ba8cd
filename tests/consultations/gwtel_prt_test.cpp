// The consultation list print to a text file: notes cut and joined, page
// breaks, counters across copies; the period report over both tables with
// a consultant prefix and a month, from after to; golden files beside.
#include "consultations/gwtel_prt.h"
#include "consultations/gwtrep2.h"

#include "core/data_folder_initializer.h"
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/file_bytes.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gw;
using namespace gw::test;

namespace {

using testsupport::readAll;

// Prints the consultation list and the period report through their real dialogs and checks the
// output, as text bytes or as pages on paper. SetUp registers the templates before it initialises
// the data folder. Each test adds its own rows with addConsult. The text tests call answerTextFile
// before every run, since the print dialog and the file question come up during the run, and read
// the file afterwards. The path is the same each time, so one run's output must be read before the
// next is prepared.
class GwtPrint : public ConsultFixture {
protected:
    void SetUp() override
    {
        ConsultFixture::SetUp();
        RegisterConsultTemplates();
        DataFolderInitializer::run(data);
        DataFolderInitializer::remove(QStringLiteral("GWTPRT#1.txt"));
    }
    // Answers the print dialog: text file, the page's last line and copies.
    QString answerTextFile(int bottom, int copies)
    {
        // The handler runs only after this function has returned, so the line and copy numbers are
        // captured by value.
        prompts.answerDialog([=](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("EditBottom"))->setText(QString::number(bottom));
            d->findChild<QLineEdit *>(QStringLiteral("EditDupe"))->setText(QString::number(copies));
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        const QString out = folders.programFolder() + QStringLiteral("list.txt");
        // Removes the former output, so a run that prints nothing leaves no old file to be taken
        // for its result.
        QFile::remove(out);
        prompts.answerFile(out);
        return out;
    }
    // The opening function decides which table gets the row, so one helper fills both the open and
    // the closed one. Texts are stored in CP949; the notes go to GWT88 and line1 to GWT10, written
    // even when empty.
    void addConsult(void (*open)(DataTable &), const QList<QPair<QString, QString>> &texts, const QString &notes = {},
                    const QString &line1 = {})
    {
        DataTable t;
        open(t);
        gwdb::Table &tb = t.table();
        // The callback fills the fields while the record is being appended. The returned record
        // number is needed to release its lock before the table goes out of scope.
        const quint32 r = tb.appendRecord([&] {
            for (const auto &[f, v] : texts)
                tb.setText(tb.fieldIndexOrThrow(f), cp949::encode(v));
            tb.setMemo(tb.fieldIndexOrThrow(u"GWT88"), cp949::encode(notes));
            tb.setMemo(tb.fieldIndexOrThrow(u"GWT10"), cp949::encode(line1));
        });
        tb.unlock(r);
    }
};

} // namespace

TEST_F(GwtPrint, ListWithNotesPageBreaksAndCopiesEqualsTheGoldenFile)
{
    // A Hangul syllable takes two bytes in CP949, so this is 10 + 90. A cut at 80 bytes keeps the
    // five syllables and 70 of the x, which is the text looked for below.
    const QString hundred = QStringLiteral("가나다라마") + QString(90, QLatin1Char('x'));   // 100 bytes
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.01"}, {"GWT50", "10:00"}, {"GWT01", "홍길동"},
                                  {"GWT12", "010-1234-5678"}, {"GWT41", "처리대기"}, {"GWT32", "서울시 중구"},
                                  {"GWT33", "1-2"}}, hundred, QStringLiteral("주문 문의"));
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.02"}, {"GWT01", "김철수"}, {"GWT41", "처리완료"}},
               QStringLiteral("첫 줄\r\n둘째 줄"));
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.03"}, {"GWT01", "이영희"}, {"GWT41", "접수취소"}});
    DataTable t;
    OpenConsultTable(t);
    // Order 0 is the order of the records, so the list follows the calls above and counter 3 falls
    // on the row of 2026.03.03.
    t.cursor().setOrder(0);
    t.cursor().first();
    // With 64 as the last line, three receptions need two pages. Two copies therefore print page 2
    // twice, and the third reception twice with the same number.
    const QString out = answerTextFile(64, 2);
    TGWTPrt1 print;
    // Only a pointer is handed over: the table must stay open until Run has returned.
    print.SourceTable = &t.cursor();
    print.Run(QStringLiteral("상담/주문 접수 현황"));
    const QByteArray printed = readAll(out);
    // An empty file often means that a question found no answer, so the failure text lists those
    // still unanswered.
    ASSERT_FALSE(printed.isEmpty()) << prompts.unanswered().join(',').toStdString();
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwt_list.txt"));
    // Two records a page, the counter running on; each copy starts again.
    EXPECT_EQ(printed.count(cp949::encode(QStringLiteral("페이지 :   2"))), 2);
    EXPECT_EQ(printed.count("       3 2026.03.03"), 2);
    // 80 bytes of the notes and the mark; line breaks joined by "/".
    EXPECT_TRUE(printed.contains(cp949::encode(QStringLiteral("(가나다라마") + QString(70, QLatin1Char('x')) + QStringLiteral("...)"))));
    EXPECT_TRUE(printed.contains(cp949::encode(QStringLiteral("(첫 줄/둘째 줄)"))));
}

// The consultation list from a printer: every column and the notes on the
// paper, no row over another, as the text of the same run.
TEST_F(GwtPrint, ListComesOutWholeOnThePaper)
{
    // Fills nearly every printed field at once. The notes come to 82 syllables, or 164 bytes, well
    // past the 80-byte cut.
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.01"}, {"GWT50", "10:00"}, {"GWT51", "2026.03.02"},
                                  {"GWT52", "14:30"}, {"GWT01", "홍길동"}, {"GWT12", "010-1234-5678"},
                                  {"GWT34", "02-555-1234"}, {"GWT41", "처리대기"}, {"GWT32", "서울시 중구 명동길"},
                                  {"GWT33", "1-2"}, {"GWT60", "김상담"}, {"GWT61", "이처리"}, {"GWT62", "전화"}},
               QStringLiteral("참고") + QString(80, QChar(u'가')), QStringLiteral("주문 문의 (급함)"));
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.02"}, {"GWT01", "김철수"}, {"GWT41", "처리완료"}},
               QStringLiteral("첫 줄\r\n둘째 줄"));
    DataTable t;
    OpenConsultTable(t);
    t.cursor().setOrder(0);
    TGWTPrt1 print;
    print.SourceTable = &t.cursor();
    const PaperRun run = printOnPaper(prompts, folders.programFolder(), [&] {
        // The cursor is set back inside the callback, so the print starts at the first record
        // however often the callback is called.
        t.cursor().first();
        print.Run(QStringLiteral("상담/주문 접수 현황"));
    });
    EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
    // The first three texts occur in none of the rows above, so they can only come from the
    // headings; the last two come from the first and the second reception.
    for (const char *text : {"처리상태", "처리내용", "참고사항", "처리대기", "(첫 줄/둘째 줄)"})
        EXPECT_TRUE(run.text.contains(QString::fromUtf8(text))) << text;
}

TEST_F(GwtPrint, PeriodReportCoversBothTablesForAConsultantPrefix)
{
    // Each row tests one rule for March and the prefix 김: 열린 and 닫힌 match from different tables,
    // 다른 has another consultant, and 지난달 has the right consultant but lies one day before the
    // month.
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.05"}, {"GWT51", "김상담"}, {"GWT01", "열린"}});
    addConsult(OpenConsultArchiveTable, {{"GWT07", "2026.03.01"}, {"GWT51", "김%"}, {"GWT01", "닫힌"}});
    addConsult(OpenConsultArchiveTable, {{"GWT07", "2026.03.02"}, {"GWT51", "박상담"}, {"GWT01", "다른"}});
    addConsult(OpenConsultTable, {{"GWT07", "2026.02.28"}, {"GWT51", "김상담"}, {"GWT01", "지난달"}});
    TFormGWTRep2 dialog;
    // A click and not setChecked, so that the handlers of a real choice run before the month is
    // filled in.
    dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonKind1"))->click();
    dialog.findChild<TxEdit *>(QStringLiteral("xEditMonth"))->SetText(QStringLiteral("2026.03"));
    dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonGWT51"))->setChecked(true);
    dialog.findChild<TxEdit *>(QStringLiteral("xEdit51"))->SetText(QStringLiteral("김"));
    EXPECT_EQ(dialog.statement().title, QStringLiteral("기간별 상담/주문 현황 ( 월별: 2026.03 ) - 김"));
    const QString out = answerTextFile(62, 1);
    dialog.runReport();
    const QByteArray printed = readAll(out);
    ASSERT_FALSE(printed.isEmpty()) << prompts.unanswered().join(',').toStdString();
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwt_period.txt"));
    // The closed reception of the 1st comes before the open one of the 5th, although it was added
    // after it.
    EXPECT_TRUE(printed.indexOf(cp949::encode(QStringLiteral("닫힌"))) < printed.indexOf(cp949::encode(QStringLiteral("열린"))));
    EXPECT_FALSE(printed.contains(cp949::encode(QStringLiteral("다른"))));
    EXPECT_FALSE(printed.contains(cp949::encode(QStringLiteral("지난달"))));

    // Two equal consultations are two: the halves join with UNION ALL.
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.06"}, {"GWT51", "김상담"}, {"GWT01", "같은건"}});
    addConsult(OpenConsultTable, {{"GWT07", "2026.03.06"}, {"GWT51", "김상담"}, {"GWT01", "같은건"}});
    const QString twice = answerTextFile(62, 1);
    dialog.runReport();
    const QByteArray both = readAll(twice);
    EXPECT_EQ(both.count(cp949::encode(QStringLiteral("같은건"))), 2);

    // A typed "%" matches itself.
    dialog.findChild<TxEdit *>(QStringLiteral("xEdit51"))->SetText(QStringLiteral("김%"));
    // As a wildcard, 김% would also find 김상담 and bring 열린 back. Taken literally, it fits only the
    // closed row whose GWT51 really is 김%.
    const QString again = answerTextFile(62, 1);
    dialog.runReport();
    const QByteArray percent = readAll(again);
    EXPECT_TRUE(percent.contains(cp949::encode(QStringLiteral("닫힌"))));
    EXPECT_FALSE(percent.contains(cp949::encode(QStringLiteral("열린"))));

    // A range from after to is empty.
    dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonKind2"))->click();
    dialog.findChild<QRadioButton *>(QStringLiteral("RadioButtonGWT51"))->setChecked(false);
    // From the 31st to the 1st no date can fit. If the limits were swapped, 열린, 닫힌 and 다른 would
    // all lie inside the range.
    dialog.findChild<TxEdit *>(QStringLiteral("xEditFrom"))->SetText(QStringLiteral("2026.03.31"));
    dialog.findChild<TxEdit *>(QStringLiteral("xEditTo"))->SetText(QStringLiteral("2026.03.01"));
    const QString empty = answerTextFile(62, 1);
    dialog.runReport();
    const QByteArray none = readAll(empty);
    for (const char *name : {"열린", "닫힌", "다른", "지난달"})
        EXPECT_FALSE(none.contains(cp949::encode(QString::fromUtf8(name)))) << name;
}
