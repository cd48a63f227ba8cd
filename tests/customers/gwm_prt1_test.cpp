// The customer card: the shipped template is written under sys on first
// start (never over an existing one), and a card printed to a text file
// equals the golden file; its preview keeps the lines apart at every size.
#include "customers/gwm_prt1.h"
#include "customers/gwm_prt2.h"

#include "core/data_folder_initializer.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/file_bytes.h"
#include "tests/support/paper_check.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

using namespace gw;
using namespace gw::test;

namespace {

using testsupport::readAll;

// Where each line of the preview puts ink: its text's tight bounds at the
// line's baseline, with the caret's rectangle at its start.
struct DrawnLine {
    QString text;
    QRectF ink;
    QRect caret;
};

// Reads the layout as it stands, so the memo must be shown and its events processed first. The ink
// is in document coordinates and the caret in viewport coordinates, so ink may be compared only
// with ink and caret only with caret.
QList<DrawnLine> drawnLines(QTextEdit *memo)
{
    QList<DrawnLine> lines;
    const QFontMetricsF metrics(memo->font());
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLine line = b.layout()->lineAt(0);
        const qreal baseline = b.layout()->position().y() + line.y() + line.ascent();
        // The tight bounds are relative to the baseline, hence the shift. An empty line has empty
        // bounds, which intersect nothing; there only the caret rectangle, which keeps its height,
        // can show an overlap.
        lines.append({b.text(), metrics.tightBoundingRect(b.text()).translated(0, baseline),
                      memo->cursorRect(QTextCursor(b))});
    }
    return lines;
}

class CardPrint : public CustomerFixture {
protected:
    void addCustomer(const QString &notes)
    {
        DataTable t;
        OpenCustomerTable(t);
        gwdb::Table &tb = t.table();
        // The record number is kept for the unlock at the end; the setters take none and write to
        // the record the table stands on, so nothing may move the table in between.
        const quint32 r = tb.appendBlank();
        auto text = [&](const char *f, const QString &v) {
            tb.setText(tb.fieldIndexOrThrow(QString::fromLatin1(f)), cp949::encode(v));
        };
        text("GWM05", QStringLiteral("        17"));
        text("GWM01", QStringLiteral("홍길동"));
        text("GWM03", QStringLiteral("남자"));
        text("GWM07", QStringLiteral("2026.12.17"));
        text("GWM12", QStringLiteral("010-1234-5678"));
        text("GWM32", QStringLiteral("서울시 강남구 역삼동"));
        text("GWM33", QStringLiteral("123-4"));
        text("GWM34", QStringLiteral(" 02-555-1234"));
        text("GWM34B", QStringLiteral(" 02-555-9999"));
        text("GWM39", QStringLiteral("3"));
        text("GWM50", QStringLiteral("1990.05.17"));
        // A date without digits keeps its dots and the full ten characters, as wide as 1990.05.17
        // above.
        text("GWM51", QStringLiteral("    .  .  "));
        tb.setInteger(tb.fieldIndexOrThrow(u"GWM55"), 12);
        tb.setInteger(tb.fieldIndexOrThrow(u"GWM57"), 1234567);
        tb.setInteger(tb.fieldIndexOrThrow(u"GWM58"), 9876543);
        tb.setMemo(tb.fieldIndexOrThrow(u"GWM10"), cp949::encode(QStringLiteral("단골")));
        tb.setMemo(tb.fieldIndexOrThrow(u"GWM88"), cp949::encode(notes));
        tb.unlock(r);
    }

    // Answers the next print dialog with the target button.
    void answerPrintDialog(const char *button)
    {
        // The click runs its handlers before it returns, so the result read next is the one the
        // button left.
        prompts.answerDialog([button](QDialog *d) {
            d->findChild<QPushButton *>(QLatin1String(button))->click();
            return d->result();
        });
    }

    // Prints the first record, so a test adds its customer beforehand. Both answers are queued
    // before PrintCard because it asks for them while it runs. The card only borrows the table,
    // which is declared first and so outlives it.
    QByteArray printCard(const QString &out)
    {
        DataTable t;
        OpenCustomerTable(t);
        t.cursor().first();
        answerPrintDialog("BitBtnDoc");
        prompts.answerFile(out);
        TGWMprt1 card;
        card.Table = &t;
        card.PrintCard(QStringLiteral("신상카드 인쇄"));
        return readAll(out);
    }
};

} // namespace

TEST_F(CardPrint, TemplateIsWrittenOnlyWhenMissing)
{
    RegisterCardTemplate();
    DataFolderInitializer::run(data);
    const QByteArray shipped = readAll(data + QStringLiteral("sys/GWMPRT#1.txt"));
    EXPECT_EQ(shipped, DefaultCardTemplate());
    EXPECT_EQ(shipped.count("\r\n"), 40);

    // WriteOnly truncates the shipped text, so the file holds exactly these five bytes; it is
    // closed to flush them before the second run looks at it.
    QFile own(data + QStringLiteral("sys/GWMPRT#1.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("own\r\n");
    own.close();
    DataFolderInitializer::run(data);
    EXPECT_EQ(readAll(data + QStringLiteral("sys/GWMPRT#1.txt")), QByteArray("own\r\n"));
    // The registration outlives the fixture's folder, so it is taken back here to keep it out of
    // later tests in this process.
    DataFolderInitializer::remove(QStringLiteral("GWMPRT#1.txt"));
}

TEST_F(CardPrint, CardWithNotesEqualsTheGoldenFile)
{
    RegisterCardTemplate();
    DataFolderInitializer::run(data);
    DataFolderInitializer::remove(QStringLiteral("GWMPRT#1.txt"));
    // Three note lines, the middle one 90 characters without a space to break at.
    addCustomer(QStringLiteral("첫째 줄\r\n") + QString(90, QLatin1Char('x')) + QStringLiteral("\r\n셋째 줄"));
    const QByteArray printed = printCard(folders.programFolder() + QStringLiteral("card.txt"));
    test::ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwm_card.txt"));
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
}

TEST_F(CardPrint, PreviewLinesDoNotOverlapAtAnySize)
{
    RegisterCardTemplate();
    DataFolderInitializer::run(data);
    DataFolderInitializer::remove(QStringLiteral("GWMPRT#1.txt"));
    // Syllables with stacked final consonants fill the height of the line, so lines set too close
    // would touch here first.
    addCustomer(QStringLiteral("첫째 줄 갃걜\r\n둘째 줄 뷁"));
    DataTable t;
    OpenCustomerTable(t);
    t.cursor().first();
    answerPrintDialog("BitBtnScr");
    // Counts the compared pairs, so the test cannot pass when the preview never opens or stays
    // empty.
    int checkedLines = 0;
    prompts.answerDialog([&](QDialog *board) {
        board->show();
        auto *memo = board->findChild<QTextEdit *>(QStringLiteral("Memo1"));
        for (const char *size : {"BitBtnLittle", "BitBtnSmall", "BitBtnNormal"}) {
            board->findChild<QPushButton *>(QLatin1String(size))->click();
            // Lets the events posted by the size change arrive, so that the new layout is measured
            // and not the previous one.
            QApplication::processEvents();
            const QList<DrawnLine> lines = drawnLines(memo);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                SCOPED_TRACE(testing::Message() << size << " line " << i << ": " << lines[i].text.toStdString());
                EXPECT_FALSE(lines[i - 1].caret.intersects(lines[i].caret));
                EXPECT_FALSE(lines[i - 1].ink.intersects(lines[i].ink))
                    << lines[i - 1].ink.bottom() << " > " << lines[i].ink.top();
                ++checkedLines;
            }
        }
        return int(QDialog::Accepted);
    });
    TGWMprt1 card;
    card.Table = &t;
    card.PrintCard(QStringLiteral("신상카드 인쇄"));
    // A preview of n lines gives n - 1 pairs per size: with the same n at all three sizes, 31
    // lines give 90 and fail, 32 give 93 and pass.
    EXPECT_GT(checkedLines, 3 * 30);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
}

// The card and the customer ledger from a printer at their presets: every
// field on A4, no row over another.
TEST_F(CardPrint, CardAndLedgerComeOutWholeOnThePaper)
{
    RegisterCardTemplate();
    RegisterLedgerTemplate();
    DataFolderInitializer::run(data);
    DataFolderInitializer::remove(QStringLiteral("GWMPRT#1.txt"));
    DataFolderInitializer::remove(QStringLiteral("GWMprt#2.txt"));
    // In CP949 each of these syllables takes two bytes, so the middle line is 90 characters but
    // 180 bytes long.
    addCustomer(QStringLiteral("첫째 줄\r\n") + QString(90, QChar(u'가')) + QStringLiteral("\r\n셋째 줄"));
    DataTable t;
    OpenCustomerTable(t);
    // Both cases share one table, so each goes back to the first record itself and does not depend
    // on where the other left the cursor.
    const struct {
        const char *name;
        std::function<void()> print;
    } cases[] = {
        {"card", [&] {
             t.cursor().first();
             TGWMprt1 card;
             card.Table = &t;
             card.PrintCard(QStringLiteral("신상카드 인쇄"));
         }},
        {"ledger", [&] {
             t.cursor().first();
             TGWMprt2 ledger;
             ledger.SourceTable = &t.cursor();
             ledger.Run(QStringLiteral("고객 관리 대장"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PaperRun run = printOnPaper(prompts, folders.programFolder(), c.print);
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        // The phone number comes from the added customer; finding it shows that the record was
        // printed, which an empty problem list alone would not.
        EXPECT_TRUE(run.text.contains(QStringLiteral("010-1234-5678")));
    }
}
