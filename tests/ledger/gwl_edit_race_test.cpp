// Two workstations on one cash-book entry: both press F3, the other one
// (a second process on the same data folder) saves or deletes first. A
// field changed there only is kept and this one's F12 goes through; the
// field this one typed, changed there too, writes nothing and is named in
// a question (yes shows the stored entry and ends the edit; no keeps what
// was typed, and a second F12 saves it knowingly); a delete is refused
// with its message, the edit staying; a balance moved by another entry is
// no change of the entry. GWLST2.DBF read back by python3-dbfread.
#include "ledger/gwlst2_main.h"

#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/second_process.h"

#include <QLabel>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

const QString kChanged = QStringLiteral(
    "다른 작업자가 이 자료를 먼저 변경하였습니다. 입력한 내용은 저장되지 않았습니다.\r\r함께 변경된 항목 : 적    요"
    "\r\r변경된 자료를 보시겠습니까?\r(아니오: 입력한 내용을 화면에 둡니다. 다시 저장하면 입력한 내용으로 저장됩니다)");
const QString kDeleted = QStringLiteral("다른 작업자가 이 자료를 삭제하였습니다.\r입력한 내용은 저장할 수 없습니다.");

// The book's one entry of May 2024 in the form, F3 pressed, the focus moved
// on to the summary and `summary` typed over it (not left).
void editSummary(TFormGWLST2Main &form, const QString &summary)
{
    auto press = [&form](int key) { QTest::keyClick(FocusedIn(&form), Qt::Key(key)); };
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
    press(Qt::Key_F3);
    press(Qt::Key_Return);   // kind
    press(Qt::Key_Return);   // flag
    auto *edit = form.findChild<TxEdit *>(QStringLiteral("xEdit05"));
    EXPECT_EQ(FocusedIn(&form), edit);
    edit->selectAll();
    QTest::keyClicks(FocusedIn(&form), summary);
}

class CashBookEditRace : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        appendRows(OpenCashBookTable, {{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.10"}, {"GWLST03", "2"},
                                        {"GWLST04", "N"}, {"GWLST05", "before"}, {"GWLST27", "5000"},
                                        {"GWLST30", "5000"}, {"GWLST40", "√"}}});
        form = std::make_unique<TFormGWLST2Main>();
        ASSERT_TRUE(form->start(2024, 5));
        form->show();
        window = form.get();
    }
    void TearDown() override
    {
        form.reset();
        LedgerFixture::TearDown();
    }
    // F3 and a new summary here, then the other workstation's part.
    void raceWith(const char *mode)
    {
        editSummary(*form, QStringLiteral("mine"));
        SecondProcess other(QStringLiteral("CashEditChild.SecondWorkstation"), {QLatin1String(mode)});
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    QString stored(const char *field)
    {
        const QJsonArray rows = records(QStringLiteral("GWLST2.DBF"));
        return rows.size() == 1 ? text(rows, 0, field) : QStringLiteral("<%1 entries>").arg(rows.size());
    }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }
    QString summaryField() { return form->findChild<TxEdit *>(QStringLiteral("xEdit05"))->Text().trimmed(); }

    std::unique_ptr<TFormGWLST2Main> form;
};

} // namespace

// The second workstation: F3 on the entry and a summary of its own saved,
// or F4 and yes.
TEST(CashEditChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    {
        TFormGWLST2Main form;
        ASSERT_TRUE(form.start(2024, 5));
        form.show();
        if (args.value(0) == QLatin1String("edit")) {
            editSummary(form, QStringLiteral("theirs"));
            QTest::keyClick(FocusedIn(&form), Qt::Key_F12);
        } else if (args.value(0) == QLatin1String("party")) {
            form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
            QTest::keyClick(FocusedIn(&form), Qt::Key_F3);
            form.findChild<TxEdit *>(QStringLiteral("xEdit07"))->SetText(QStringLiteral("their party"));
            QTest::keyClick(FocusedIn(&form), Qt::Key_F12);
        } else if (args.value(0) == QLatin1String("earlier")) {
            CashEntry e;
            e.day = QStringLiteral("5");
            e.kind = QStringLiteral("2");
            e.flag = QStringLiteral("N");
            e.summary = QStringLiteral("earlier");
            e.total = 700;
            form.book()->save(e, 0);
        } else {
            form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
            prompts.answerYes();
            QTest::keyClick(FocusedIn(&form), Qt::Key_F4);
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    }
    setClock({});
}

TEST_F(CashBookEditRace, ALaterSaveAsksAndASecondSaveWritesKnowingly)
{
    raceWith("edit");
    ASSERT_EQ(stored("GWLST05"), QStringLiteral("theirs"));
    prompts.answerNo();
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.questions(), QStringList{kChanged});
    EXPECT_EQ(stored("GWLST05"), QStringLiteral("theirs"));
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(summaryField(), QStringLiteral("mine"));

    press(Qt::Key_F12);
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(stored("GWLST05"), QStringLiteral("mine"));
    EXPECT_EQ(stored("GWLST30").trimmed(), QStringLiteral("5000"));
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
}

// The other workstation changed only the party: the summary typed here is
// saved without a question and the party stays theirs.
TEST_F(CashBookEditRace, AChangeOfAnotherFieldIsKeptAndTheSaveGoesThrough)
{
    raceWith("party");
    ASSERT_EQ(stored("GWLST07"), QStringLiteral("their party"));
    press(Qt::Key_F12);
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
    EXPECT_EQ(stored("GWLST05"), QStringLiteral("mine"));
    EXPECT_EQ(stored("GWLST07"), QStringLiteral("their party"));
    EXPECT_EQ(stored("GWLST30").trimmed(), QStringLiteral("5000"));
}

TEST_F(CashBookEditRace, YesShowsTheStoredEntry)
{
    raceWith("edit");
    prompts.answerYes();
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.questions(), QStringList{kChanged});
    EXPECT_EQ(stored("GWLST05"), QStringLiteral("theirs"));
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
    EXPECT_EQ(summaryField(), QStringLiteral("theirs"));
}

TEST_F(CashBookEditRace, AnEntryDeletedMeanwhileIsNotWrittenBack)
{
    raceWith("delete");
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{kDeleted});
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(summaryField(), QStringLiteral("mine"));
    EXPECT_TRUE(records(QStringLiteral("GWLST2.DBF")).isEmpty());
    const QJsonArray deleted = records(QStringLiteral("GWLST2.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(text(deleted, 0, "GWLST02"), QStringLiteral("<삭제자료>"));
}

TEST_F(CashBookEditRace, ABalanceMovedByAnotherEntryIsNoChangeOfTheEntry)
{
    raceWith("earlier");
    press(Qt::Key_F12);
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
    const QJsonArray rows = sortedBy(records(QStringLiteral("GWLST2.DBF")), "GWLST02");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(text(rows, 1, "GWLST05"), QStringLiteral("mine"));
    EXPECT_EQ(number(rows, 0, "GWLST30"), 700);
    EXPECT_EQ(number(rows, 1, "GWLST30"), 5700);
}
