// The trading-party window's period commands, from its buttons: the issue
// history printed to the text target (golden files, with and without a
// name filter) and the period export read back by openpyxl.
#include "documents/gwd_main.h"

#include "documents/doc_templates.h"
#include "documents/gwscope03.h"
#include "foundation/gwscope01.h"
#include "core/ini_file.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/xlsxread.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using namespace gw;
using namespace gw::test;

namespace {

// Drives the trading-party window as a user would. SetUp fills the data and opens the window; each
// test queues its answers to the coming dialogs in prompts, clicks a button, and then reads the
// file or paper that came out. The queueing has to come first, because the click opens the dialogs
// and the test gets no turn until the command has finished.
class DocReports : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        QDir().mkpath(data + QStringLiteral("sys"));
        QFile out(data + QStringLiteral("sys/GWDPRT#1.txt"));
        // A fatal failure here makes gtest skip the test body but still run TearDown, where
        // resetting the still empty form does nothing.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(DefaultIssueHistoryTemplate());
        // Closing flushes the template to disk before any command can read it.
        out.close();
        // Two parties, a third whose record was deleted, lines in and out
        // of December, added out of order.
        addParty(QStringLiteral("         2"), QStringLiteral("다라상사"), {}, QStringLiteral("222-22-22222"));
        addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), {}, QStringLiteral("111-11-11111"));
        // The arguments are party, document number, item, unit price, quantity and date; both
        // numbers are padded with spaces to ten characters. 500 x 4 is the 2000 supply amount in
        // the expected export.
        addLine(QStringLiteral("         2"), QStringLiteral("         1"), QStringLiteral("연필"), 500, 4, QStringLiteral("20261203"));
        addLine(QStringLiteral("         1"), QStringLiteral("         2"), QStringLiteral("공책"), 2000, 1, QStringLiteral("20261210"));
        addLine(QStringLiteral("         1"), QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 3, QStringLiteral("20261201"));
        addLine(QStringLiteral("         1"), QStringLiteral("         1"), QStringLiteral("지우개"), 300, 2, QStringLiteral("20261201"));
        // Party 3 is never added, so this line has no party record behind it, and the export tests
        // expect it to be left out.
        addLine(QStringLiteral("         3"), QStringLiteral("         1"), QStringLiteral("삭제된 거래처"), 100, 1, QStringLiteral("20261205"));
        // It has the highest document number of party 1 but its earliest date, so sorting by
        // number and sorting by date give different results.
        addLine(QStringLiteral("         1"), QStringLiteral("         3"), QStringLiteral("11월"), 100, 1, QStringLiteral("20261130"));
        form = std::make_unique<TFormDocMain>();
        form->show();
        form->activateWindow();
        // Typed keys follow the keyboard focus, which needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // Left to its destructor, the window would outlive DocFixture::TearDown, since members die
        // only with the fixture object.
        form.reset();
        DocFixture::TearDown();
    }
    // Answers the range dialog with keys: the mode, the dates, the name.
    void answerScope(int mode, const QString &from, const QString &to = {}, const QString &name = {})
    {
        // The lambda runs when the dialog opens, after this method has returned, so it captures
        // its arguments by copy.
        prompts.answerDialog([=](QDialog *dialog) {
            auto *scope = qobject_cast<TFormGWScope03 *>(dialog);
            scope->findChild<QRadioButton *>(QStringLiteral("RadioMode%1").arg(mode))->click();
            // The focus is not set here: clicking the mode's radio button has to move it to that
            // mode's first field, and the date is typed wherever it landed.
            QWidget *first = FocusedIn(scope);
            EXPECT_EQ(first->objectName(), mode == 1 ? "xEditDay" : mode == 2 ? "xEditMonth" : "xEditFrom");
            typeText(first, from);
            if (mode == 3) {
                // Return has to carry the focus from the first date to the second; the end date
                // then goes to the focused widget.
                QTest::keyClick(first, Qt::Key_Return);
                EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("xEditTo"));
                typeText(QApplication::focusWidget(), to);
            }
            // With no name the filter field is left untouched.
            if (!name.isEmpty()) {
                auto *edit = scope->findChild<TxEdit *>(QStringLiteral("xEditName"));
                edit->setFocus();
                typeText(edit, name);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
            // Read after F12, so it reflects what the key did to the dialog.
            return scope->result();
        });
    }
    // Answers the export's period dialog with keys: the choice ("RadioButtonDay",
    // "RadioButtonMonth", "RadioButtonRange", "RadioButtonAll") and its dates.
    void answerPeriod(const char *choice, const QString &from = {}, const QString &to = {})
    {
        prompts.answerDialog([=](QDialog *dialog) {
            auto *period = qobject_cast<TFormGWScope01 *>(dialog);
            EXPECT_NE(period, nullptr);
            // ASSERT_NE cannot be used in a lambda that returns a value, so the null case leaves
            // by hand. The int cast gives both returns the same type, which the deduced return
            // type requires.
            if (!period)
                return int(QDialog::Rejected);
            // A hidden field cannot take the keyboard focus, so the dialog must be visible before
            // typing starts.
            period->show();
            period->findChild<QRadioButton *>(QLatin1String(choice))->click();
            const auto typeInto = [&](const char *name, const QString &text) {
                auto *edit = period->findChild<TxEdit *>(QLatin1String(name));
                edit->setFocus();
                // Selecting everything makes the typed date replace whatever the field already
                // holds.
                edit->selectAll();
                typeText(FocusedIn(period), text);
            };
            // "RadioButtonAll" matches no branch, so no date is typed and F12 follows directly.
            if (QLatin1String(choice) == QLatin1String("RadioButtonMonth"))
                typeInto("xEditMonth", from);
            else if (QLatin1String(choice) == QLatin1String("RadioButtonRange")) {
                typeInto("xEditFrom", from);
                typeInto("xEditTo", to);
            } else if (QLatin1String(choice) == QLatin1String("RadioButtonDay"))
                typeInto("xEditDay", from);
            QTest::keyClick(FocusedIn(period), Qt::Key_F12);
            return period->result();
        });
    }
    // The export's rows as "cell|cell|...".
    static QStringList exportedRows(const QString &path)
    {
        const QJsonObject book = testsupport::readXlsx(path);
        EXPECT_TRUE(book.value(QStringLiteral("ok")).toBool()) << book.value(QStringLiteral("error")).toString().toStdString();
        QStringList rows;
        for (const QJsonValue &row : book.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray()) {
                const QJsonValue v = cell.toObject().value(QStringLiteral("v"));
                // Numbers go through qint64 because QString::number on a double keeps six
                // significant digits and would turn 1234567 into 1.23457e+06. A fraction would be
                // cut off. An empty cell becomes an empty string, which gives the "||" after 볼펜.
                cells << (v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QByteArray printHistory(const QString &name)
    {
        const QString out = folders.programFolder() + name;
        // This answers the second dialog, the one offering the text target; the caller must
        // already have queued the range dialog's answer with answerScope.
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        prompts.answerFile(out);
        form->findChild<QPushButton *>(QStringLiteral("SpeedButtonHistory"))->click();
        QFile f(out);
        // If no file was written, the caller gets empty bytes to compare.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The macro must expand to a string literal, as it is joined to "/golden/" at compile time.
    static QString golden(const QString &name) { return QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + name; }

    std::unique_ptr<TFormDocMain> form;
};

} // namespace

TEST_F(DocReports, IssueHistoryOfAMonthWithSubtotals)
{
    // The line of 30 November falls outside 202612.
    answerScope(2, QStringLiteral("202612"));
    ExpectGolden(printHistory(QStringLiteral("month.txt")), golden(QStringLiteral("prt01_month.txt")));
}

TEST_F(DocReports, IssueHistoryOfARangeForOneName)
{
    // Both filters matter: 공책 of 10 December drops out by date and 연필 of 3 December by name, which
    // leaves 볼펜 and 지우개 for 가나상사.
    answerScope(3, QStringLiteral("20261201"), QStringLiteral("20261205"), QStringLiteral("가나"));
    ExpectGolden(printHistory(QStringLiteral("name.txt")), golden(QStringLiteral("prt01_name.txt")));
}

TEST_F(DocReports, IssueHistoryOfAnEmptyDay)
{
    // No line is dated 1 January 2026, yet the output is still held against a golden file.
    answerScope(1, QStringLiteral("20260101"));
    ExpectGolden(printHistory(QStringLiteral("empty.txt")), golden(QStringLiteral("prt01_empty.txt")));
}

// The issue history from a printer at its presets: every column and amount
// on A4, no row over another.
TEST_F(DocReports, IssueHistoryComesOutWholeOnThePaper)
{
    // A long item name and a wide amount strain the columns: 9876543 x 99 = 977777757, the figure
    // looked for in the printed text below.
    addLine(QStringLiteral("         1"), QStringLiteral("         4"), QStringLiteral("사무용 복합기 토너 카트리지"), 9876543,
            99, QStringLiteral("20261215"));
    const PaperRun run = printOnPaper(prompts, folders.programFolder(),
                                      [&] { form->findChild<QPushButton *>(QStringLiteral("SpeedButtonHistory"))->click(); },
                                      [&] { answerScope(2, QStringLiteral("202612")); });
    EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
    EXPECT_TRUE(run.text.contains(QStringLiteral("977,777,757"))) << run.text.toStdString();
}

TEST_F(DocReports, PeriodExportInPartyAndDocumentOrder)
{
    const QString path = folders.programFolder() + QStringLiteral("Exports/발행내역.xlsx");
    QDir().mkpath(QFileInfo(path).path());
    answerPeriod("RadioButtonRange", QStringLiteral("20261201"), QStringLiteral("20261231"));
    prompts.answerFile(path);
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonExport"))->click();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" ").toStdString();
    // Party 1 comes first although party 2 was added first, and 공책 follows 볼펜 and 지우개 because it
    // is on document 2. The tax is a tenth of the supply amount: 1000 x 3 = 3000, plus 300, makes
    // 3300.
    EXPECT_EQ(exportedRows(path), (QStringList{
                        "상호(사업자번호)|발행일자|품목|규격|단가|수량|공급가액|부가세액|합계금액",
                        "가나상사(111-11-11111)|2026.12.01|볼펜||1000|3|3000|300|3300",
                        "가나상사(111-11-11111)|2026.12.01|지우개||300|2|600|60|660",
                        "가나상사(111-11-11111)|2026.12.10|공책||2000|1|2000|200|2200",
                        "다라상사(222-22-22222)|2026.12.03|연필||500|4|2000|200|2200",
                    }));
    // The folder is remembered as typed, case kept.
    const IniFile strings(folders.programFolder() + QStringLiteral("LOG/QNSTRING.INI"));
    EXPECT_EQ(strings.readString(QStringLiteral("DIR"), QStringLiteral("PUTDIR")), QFileInfo(path).absolutePath());
    // The next export starts there.
    answerPeriod("RadioButtonMonth", QStringLiteral("202612"));
    prompts.answerFile(path);
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonExport"))->click();
    // The last prompt shown must be the one for the file, with its text starting at the folder
    // used before.
    EXPECT_TRUE(prompts.shown().last().text.startsWith(QFileInfo(path).absolutePath()))
        << prompts.shown().last().text.toStdString();
}

TEST_F(DocReports, AnEmptyPeriodWritesNoFile)
{
    const QString path = folders.programFolder() + QStringLiteral("none.xlsx");
    answerPeriod("RadioButtonMonth", QStringLiteral("202501"));
    // A file answer is queued although the period holds no lines, so the check at the end covers
    // the very path that was on offer.
    prompts.answerFile(path);
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonExport"))->click();
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("해당자료가 없습니다. 확인요망"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DocReports, PeriodExportOfEveryPeriod)
{
    // "전  체": every line of an existing party, November's too.
    const QString path = folders.programFolder() + QStringLiteral("all.xlsx");
    answerPeriod("RadioButtonAll");
    prompts.answerFile(path);
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonExport"))->click();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" ").toStdString();
    const QStringList rows = exportedRows(path);
    // The header, four December lines and one of November make six; the line of party 3 stays out.
    // The check is fatal because the at() calls below need those rows.
    ASSERT_EQ(rows.size(), 6) << rows.join(QLatin1Char('\n')).toStdString();
    // The November line is the oldest but comes last for its party, as document 3 follows document
    // 2: the order is by document number, not by date.
    EXPECT_EQ(rows.at(4), QStringLiteral("가나상사(111-11-11111)|2026.11.30|11월||100|1|100|10|110"));
    EXPECT_EQ(rows.at(5), QStringLiteral("다라상사(222-22-22222)|2026.12.03|연필||500|4|2000|200|2200"));
}
