// The quotation register by its keys: delete with its lines (and the header
// kept when the lines cannot go), the quick search, the print.
#include "quotations/gwg_main.h"
#include "quotations/gwg_main_seek.h"
#include "quotations/gwg_prt1.h"

#include "engine/engine_settings.h"
#include "tests/quotations/gwg_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/golden.h"
#include "tests/support/screen_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class QuoteList : public QuoteFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the data folder. It runs the initializer
        // before the templates are registered here, so the run is repeated afterwards; the print
        // test needs them.
        QuoteFixture::SetUp();
        session().setLoginsOff();
        RegisterQuoteTemplates();
        DataFolderInitializer::run(data);
    }

    // Keys are sent to the focused widget, so the list is made the active window and its grid
    // focused before a test presses one.
    std::unique_ptr<TFormGWGMain> open()
    {
        auto list = std::make_unique<TFormGWGMain>();
        list->show();
        QApplication::setActiveWindow(list.get());
        list->grid()->setFocus();
        return list;
    }

    void key(TFormGWGMain *list, int k) { QTest::keyClick(FocusedIn(list), Qt::Key(k)); }

    int quoteCount() { return int(records(QStringLiteral("GWG.DBF")).size()); }
};

} // namespace

TEST_F(QuoteList, DeleteRemovesExactlyItsLinesAndKeepsTheHeaderWhenTheyCannotGo)
{
    const QString first = store(QStringLiteral("갑"), {line("A", 1, 1), line("B", 1, 1)});
    const QString second = store(QStringLiteral("을"), {line("C", 1, 1)});
    auto list = open();
    EXPECT_TRUE(ScreenFitProblems(list.get()).isEmpty());
    EXPECT_EQ(list->currentRecNo(), 2u);   // opens on the last quotation

    // A line held by another workstation: the lines stay, and so does the header.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    {
        DataTable held;
        OpenQuoteLineTable(held);
        // Records are numbered in the order stored: A and B are 1 and 2, C is 3, the only line of
        // the quotation being deleted. The lock belongs to a second table handle, so the list's
        // delete meets it and gives up after the short timeout.
        held.table().lockRecord(3);
        prompts.answerYes();
        key(list.get(), Qt::Key_F4);
        held.table().unlock(3);
    }
    // The timeout is a static setting that outlives this test, so the short wait must not stay in
    // force for later ones.
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    EXPECT_EQ(prompts.messages().value(0), QStringLiteral("자료 저장 실패, 해당 자료 확인후 다시 처리 요망"));
    EXPECT_EQ(quoteCount(), 2);
    EXPECT_EQ(items(second), QStringList{QStringLiteral("C:Y")});

    prompts.clear();
    prompts.answerYes();
    key(list.get(), Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions()[0].startsWith(QStringLiteral("순      번 : 2\r견적일자 : 2026.12.01\r거래처명 : 을")));
    EXPECT_EQ(quoteCount(), 1);
    EXPECT_TRUE(items(second).isEmpty());
    EXPECT_EQ(items(first), (QStringList{QStringLiteral("A:Y"), QStringLiteral("B:Y")}));
}

TEST_F(QuoteList, QuickSearchByNumberAndByNameWithAQuote)
{
    for (int i = 1; i <= 12; ++i)
        store(i == 7 ? QStringLiteral("O\"Brien's") : QStringLiteral("거래처%1").arg(i), {});
    auto list = open();

    // The handler is queued first and runs inside the F5 key press, while the dialog is open. Item
    // 1 searches by number, item 0 by client name.
    auto search = [&](int item, const QString &text) {
        prompts.answerDialog([item, text](QDialog *d) {
            auto *seek = static_cast<TFormGWGMainSeek *>(d);
            d->show();
            QApplication::setActiveWindow(d);
            seek->setSearchItem(item);
            seek->searchEdit()->setFocus();
            QTest::keyClicks(FocusedIn(d), text);
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            return d->result();
        });
        key(list.get(), Qt::Key_F5);
    };
    search(1, QStringLiteral("12"));
    EXPECT_EQ(list->currentRecNo(), 12u);
    // Moves away first, so that standing on record 7 afterwards can only come from the search.
    list->goRecord(1);
    // The text starts in the middle of O"Brien's and holds both kinds of quote, so it has to match
    // as a part of the name, with neither quote ending it early.
    search(0, QStringLiteral("\"Brien'"));
    EXPECT_EQ(list->currentRecNo(), 7u);

    // An empty text lists every quotation of the period.
    QString said;
    // This handler is written out because the label has to be read while the dialog still exists.
    prompts.answerDialog([&said](QDialog *d) {
        auto *seek = static_cast<TFormGWGMainSeek *>(d);
        d->show();
        QApplication::setActiveWindow(d);
        seek->setSearchItem(0);
        seek->searchEdit()->setFocus();
        QTest::keyClick(FocusedIn(d), Qt::Key_Return);
        said = seek->messageLabel()->text();
        return int(QDialog::Rejected);
    });
    key(list.get(), Qt::Key_F5);
    EXPECT_TRUE(said.contains(QStringLiteral("12"))) << said.toStdString();
}

TEST_F(QuoteList, PrintOfMarkedLinesEqualsItsGoldenFile)
{
    // The unmarked HIDDEN line, 5 x 100 = 500, stays out of the total: 2 x 30,000 + 0 + 40,000 =
    // 100,000, or 110,000 with tax.
    store(QStringLiteral("대한상사"),
          {line("BOLT", 2, 30000), line("HIDDEN", 5, 100, false), line("FREE", 4, 0), line("NUT", 1, 40000)},
          100000);
    auto list = open();
    const QString out = data + QStringLiteral("quote.txt");
    answerTextFile(out);
    key(list.get(), Qt::Key_F6);
    const QByteArray printed = readAll(out);
    const QString text = cp949::decode(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("110,000 원 (100,000원 부가세별도)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("HIDDEN")));
    ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/GWGPRT#1.txt"));
    EXPECT_EQ(AmountWithVat(5), 6);
    // 15 with tax is 16.5 and gives 17, so a half is rounded up; rounding to the even number would
    // give 16. The 5 above cannot tell them apart, as 5.5 gives 6 either way.
    EXPECT_EQ(AmountWithVat(15), 17);
    EXPECT_EQ(AmountWithVat(100000), 110000);
}
