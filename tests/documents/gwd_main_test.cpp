// The trading-party window driven by keys pressed into its focused fields:
// adding with padded keys, duplicate numbers, deleting, searching and the
// lines window's guard.
#include "documents/gwd_main.h"

#include "documents/gwd_list.h"
#include "documents/gwd_main_seek.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/screen_fit.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

class DocMainWindow : public DocFixture {
protected:
    void open()
    {
        form = std::make_unique<TFormDocMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(ScreenFitProblems(form.get()), QStringList());
    }
    void TearDown() override
    {
        form.reset();
        DocFixture::TearDown();
    }
    QStringList keys()
    {
        QStringList all;
        for (const QJsonValue &r : records(QStringLiteral("GWD.DBF")))
            all << field(r, "GWD01");
        return all;
    }
    TxEdit *edit(const char *name) { return form->edit(name); }

    std::unique_ptr<TFormDocMain> form;
};

} // namespace

TEST_F(DocMainWindow, F12InsideTheKeyEditStoresThePaddedKey)
{
    open();
    press(form.get(), Qt::Key_F2);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    // The first proposed number, and the focus on the registration number.
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("         1"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit12"));
    typeInto(edit("xEdit12"), QStringLiteral("123-45-67890"));
    typeInto(edit("xEdit03"), QStringLiteral("대한상사"));
    typeInto(edit("xEdit01"), QStringLiteral("7"));
    press(form.get(), Qt::Key_F12);   // inside the key edit: it was never left
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    const QJsonArray rows = records(QStringLiteral("GWD.DBF"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows[0], "GWD01"), QStringLiteral("         7"));
    EXPECT_EQ(field(rows[0], "GWD03"), QStringLiteral("대한상사"));
    EXPECT_EQ(field(rows[0], "GWD12"), QStringLiteral("123-45-67890"));
    // Fields left as the single default blank are stored empty.
    EXPECT_EQ(field(rows[0], "GWD05"), QString());
    EXPECT_EQ(field(rows[0], "GWD02"), QStringLiteral("2026.12.17"));
    // The window keeps no lock on the party it added.
    EXPECT_TRUE(EditableElsewhere(data + QStringLiteral("GWD.DBF"), 1, "GWD03"));
}

TEST_F(DocMainWindow, ADuplicateNumberIsOfferedTheNextOneAtSave)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"));
    open();
    press(form.get(), Qt::Key_F2);
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("         2"));
    typeInto(edit("xEdit01"), QStringLiteral("1"));
    // No keeps the entry; Yes saves under the next free number.
    prompts.answerNo();
    press(form.get(), Qt::Key_F12);
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().first().contains(QStringLiteral("입력한 관리번호가 이미 존재합니다.")));
    prompts.answerYes();
    press(form.get(), Qt::Key_F12);
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    EXPECT_EQ(keys(), (QStringList{"         1", "         2"}));
}

TEST_F(DocMainWindow, LeavingTheKeyEditOnAnExistingPartyShowsIt)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"));
    addParty(QStringLiteral("         2"), QStringLiteral("다라상사"));
    open();
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("다라상사"));
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit01"), QStringLiteral("1"));
    press(form.get(), Qt::Key_Return);
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("가나상사"));
    EXPECT_EQ(keys().size(), 2);
}

TEST_F(DocMainWindow, APartyWithLinesCannotBeDeleted)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    addLine(QStringLiteral("         1"), QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 2);
    open();
    EXPECT_EQ(form->findChild<QTableView *>(QStringLiteral("DBGrid2"))->model()->rowCount(), 1);
    press(form.get(), Qt::Key_F4);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("거래내역을 모두 삭제하신후 삭제바랍니다. 확인요망"));
    EXPECT_EQ(keys().size(), 1);
}

TEST_F(DocMainWindow, APartyWithoutLinesIsDeletedAfterTheQuestion)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    open();
    prompts.answerYes();
    press(form.get(), Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(prompts.questions().first(), QStringLiteral("관리번호 : 1\r등록번호 : 111-11-11111\r상    호 : 가나상사\r\r"
                                                          "현재 자료를 정말로 삭제하겠습니까 ?"));
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(DocMainWindow, TheLinesWindowNeedsAParty)
{
    open();
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonDoc"))->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("자료를 먼저 입력해 주십시오. 확인 요망"));
}

TEST_F(DocMainWindow, TheLinesWindowOpensOnTheCurrentParty)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    open();
    QString caption;
    QString key;
    prompts.answerDialog([&](QDialog *host) {
        auto *lines = host->findChild<TFormGWDocList *>();
        caption = host->windowTitle();
        key = lines ? lines->PartyKey : QString();
        return QDialog::Rejected;
    });
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonDoc"))->click();
    EXPECT_EQ(caption, QStringLiteral("세금계산서 / 거래명세표 - 거래내역 ( 가나상사/111-11-11111 )"));
    EXPECT_EQ(key, QStringLiteral("         1"));
}

// The search dialog, driven by keys: the text is data, never condition text.
TEST_F(DocMainWindow, SearchesTakeQuotesAsText)
{
    addParty(QStringLiteral("         1"), QStringLiteral("O'Neil 상사"), QStringLiteral("김철수"));
    addParty(QStringLiteral("         2"), QStringLiteral("가나상사"), QStringLiteral("김철"));
    addParty(QStringLiteral("         3"), QStringLiteral("다라'상사"), QStringLiteral("이영희"));
    struct Case {
        int item;
        QString text;
        QString message;   // empty: one record chosen
        quint32 recno;
    };
    const Case cases[] = {
        {0, QStringLiteral("O'Neil"), {}, 1},
        {0, QStringLiteral("'"), QStringLiteral("해당자료가 2개 존재합니다."), 0},
        {0, QStringLiteral("' .or. .t. .or. '"), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
        {1, QStringLiteral("3"), {}, 3},
        {1, QStringLiteral("9"), QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
        // The representative: names beginning with the text.
        {2, QStringLiteral("김철"), QStringLiteral("해당자료가 2개 존재합니다."), 0},
        {2, QStringLiteral("이영희"), {}, 3},
        {2, QStringLiteral("영희"), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
    };
    DataTable table;
    OpenDocumentTable(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TFormGWDocMainSeek seek(table);
        seek.show();
        seek.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&seek));
        seek.setSearchItem(c.item);
        QLineEdit *edit = seek.searchEdit();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        edit->selectAll();
        typeText(edit, c.text);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(seek.findChild<QLabel *>(QStringLiteral("LabelRet"))->text(), c.message);
        EXPECT_EQ(seek.result() == QDialog::Accepted ? seek.FoundRecNo : 0u, c.recno);
        seek.reject();
        EXPECT_FALSE(table.cursor().hasFilter());
    }
}
