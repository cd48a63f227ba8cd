#include "core/cp949.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "data/tables_support.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/postcode_book.h"
#include "foundation/txedit.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

struct PostCodeBookTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;

    QString path() const { return folders.dataFolder() + "POSTCODE.DBF"; }

    void SetUp() override
    {
        folders.useDataFolder();
        session().setLoginsOff();
        DataTable none;
        ASSERT_TRUE(CreatePostCodeStructure(none, path()));
        gwdb::Table t;
        t.open(path(), gwdb::OpenMode::Exclusive);
        const char *rows[][2] = {{"110-061", "서울 종로구 세종로"},
                                 {"03154", "서울 종로구 세종대로 175"},
                                 {"135080", "서울 강남구 역삼동"},
                                 {"100-011", "서울 중구 충무로1가"}};
        for (const auto &r : rows) {
            t.appendBlank();
            t.setText(t.fieldIndex(u"ZIPCODE"), r[0]);
            t.setText(t.fieldIndex(u"ETC"), cp949::encode(QString::fromUtf8(r[1])));
            t.setText(t.fieldIndex(u"DDD"), "02");
            t.unlock();
        }
    }
    void TearDown() override { session().setLoginsOff(); }

    QJsonObject read() { return testsupport::readDbf(path()); }
    // The table's change counter: one step per record write.
    quint32 writes() const
    {
        gwdb::Table t;
        t.open(path());
        return t.changeCounter();
    }
};

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString cell(QTableView *grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}

} // namespace

TEST_F(PostCodeBookTest, BrowsesInCodeOrderAndRemembersTheSort)
{
    {
        TFormPostMain form;
        form.show();
        auto *grid = child<QTableView>(&form, "DBGrid1");
        EXPECT_EQ(grid->model()->rowCount(), 4);
        EXPECT_EQ(cell(grid, 0, 0), "03154");
        EXPECT_EQ(child<QLabel>(&form, "StaticTextRec")->text(), "1 / 4");
        EXPECT_EQ(child<QGroupBox>(&form, "GroupBoxMain")->title(), "자료조회");
        EXPECT_EQ(child<TxEdit>(&form, "xEditZIPCODE")->Text(), "03154  ");
        auto radios = child<QGroupBox>(&form, "RadioGroupSort")->findChildren<QRadioButton *>();
        ASSERT_EQ(radios.size(), 2);
        radios[1]->click(); // address order
        EXPECT_EQ(cell(grid, 0, 1), "서울 강남구 역삼동");
        form.reject();
    }
    EXPECT_EQ(ReadStringSetting("TFormPostMain", "SORTORD", "0"), "1");
}

TEST_F(PostCodeBookTest, AddBuildsTheAddressAndChangeRewritesIt)
{
    TFormPostMain form;
    form.show();
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(child<QGroupBox>(&form, "GroupBoxMain")->title(), "자료입력");
    EXPECT_EQ(child<TxEdit>(&form, "xEditSIDO")->Text(), " ");
    child<TxEdit>(&form, "xEditZIPCODE")->SetText("110-050");
    child<TxEdit>(&form, "xEditSIDO")->SetText("서울");
    child<TxEdit>(&form, "xEditGUGUN")->SetText("종로구 ");
    child<TxEdit>(&form, "xEditDONG")->SetText("세종로");
    child<TxEdit>(&form, "xEditBUNJI")->SetText("81-3");
    EXPECT_TRUE(form.isEditing());
    EXPECT_TRUE(child<QPushButton>(&form, "BitBtnSaveOK")->isEnabled());
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("/").toStdString();
    EXPECT_FALSE(form.isEditing());
    auto records = read().value("records").toArray();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[4].toObject().value("ETC").toString(), "서울 종로구 세종로 81-3");
    EXPECT_EQ(form.currentRecNo(), 5u);

    QTest::keyClick(&form, Qt::Key_F3);
    child<TxEdit>(&form, "xEditBUNJI")->SetText("82");
    child<QPushButton>(&form, "BitBtnSaveOK")->click();
    records = read().value("records").toArray();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[4].toObject().value("ETC").toString(), "서울 종로구 세종로 82");
}

TEST_F(PostCodeBookTest, AFailedAddLeavesNoBlankEntry)
{
    // A book from an older installation without the area-code column: the
    // save fails on that field, after the other fields were set.
    QFile::remove(path());
    QFile::remove(folders.dataFolder() + "POSTCODE.NSX");
    gwdb::Table::create(path(), {{"ZIPCODE", 'C', 7}, {"SIDO", 'C', 4}, {"GUGUN", 'C', 13},
                                 {"DONG", 'C', 51}, {"BUNJI", 'C', 26}, {"ETC", 'C', 70}});
    {
        gwdb::Table t;
        t.open(path(), gwdb::OpenMode::Exclusive);
        t.appendBlank();
        t.setText(t.fieldIndex(u"ZIPCODE"), "110-061");
        t.unlock();
    }
    TFormPostMain form;
    form.show();
    prompts.clear(); // showing the entry already misses the column
    QTest::keyClick(&form, Qt::Key_F2);
    child<TxEdit>(&form, "xEditZIPCODE")->SetText("110-050");
    child<TxEdit>(&form, "xEditSIDO")->SetText("서울");
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{"필드를 찾을 수 없습니다: DDD"});
    EXPECT_EQ(read().value("numrecords").toInt(), 1);
    EXPECT_EQ(read().value("records").toArray().size(), 1);
}

TEST_F(PostCodeBookTest, DeleteMarksTheEntryAfterAskingAndNeedsTheRight)
{
    TFormPostMain form;
    form.show();
    auto *grid = child<QTableView>(&form, "DBGrid1");
    session().setUser("김", {"ADD"}, false);
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(prompts.messages(), QStringList{"자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망"});
    session().setLoginsOff();

    grid->setCurrentIndex(grid->model()->index(1, 0)); // 100-011
    prompts.answerNo();
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    const quint32 before = writes();
    prompts.answerYes();
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(writes(), before + 1);   // the marker and the delete mark in one write
    ASSERT_EQ(prompts.questions().size(), 2);
    EXPECT_EQ(prompts.questions()[1], "우편번호 : 100-011\r주      소 : 서울 중구 충무로1가\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    const QJsonObject o = read();
    ASSERT_EQ(o.value("deleted").toArray().size(), 1);
    EXPECT_EQ(o.value("deleted").toArray()[0].toObject().value("ETC").toString(), "<삭제자료>");
}

TEST_F(PostCodeBookTest, SearchFindsCodesInEveryStoredFormAndWordsByAddress)
{
    DataTable scope;
    OpenPostCodeBook(scope);
    TFormPostSeek seek(scope);
    seek.show();
    auto *grid = child<QTableView>(&seek, "DBGrid1");
    struct Case { const char *typed; const char *code; };
    const Case cases[] = {{"110-061", "110-061"}, {"110061", "110-061"}, {"135-080", "135080"},
                          {"03154", "03154"}, {"031-54", "03154"}, {"1", "100-011"}};
    for (const Case &c : cases) {
        seek.runSearch(QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(grid, grid->currentIndex().row(), 0).trimmed(), c.code) << c.typed;
    }
    seek.runSearch("종로구");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), "110-061"); // record order
    EXPECT_EQ(cell(grid, 1, 0), "03154");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(&seek, Qt::Key_F12);
    EXPECT_EQ(seek.result(), QDialog::Accepted);
    EXPECT_EQ(seek.ChosenRecNo, 2u);
    EXPECT_EQ(grid->model()->rowCount(), 4); // the filter is gone after closing
}

TEST_F(PostCodeBookTest, SearchWindowMovesTheBook)
{
    TFormPostMain form;
    form.show();
    prompts.answerDialog([](QDialog *d) {
        auto *seek = static_cast<TFormPostSeek *>(d);
        seek->show();
        seek->runSearch("역삼");
        d->findChild<QPushButton *>("BitBtnOK")->click();
        return d->result();
    });
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_EQ(form.currentRecNo(), 3u);
    EXPECT_EQ(child<TxEdit>(&form, "xEditZIPCODE")->Text().trimmed(), "135080");
}
