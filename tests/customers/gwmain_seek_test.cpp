// The customer quick search over a temporary GWM.DBF: each search item, the
// fall-backs between name and phone, the namesake list, and typed texts
// with quote characters that stay values.
#include "customers/gwmain_seek.h"

#include "core/settings_files.h"
#include "tests/support/customer_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwMainSeek : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        using Row = QList<QPair<QString, QString>>;
        appendRows(OpenCustomerTable,
                   {Row{{"GWM05", "         1"}, {"GWM01", "홍길동"}, {"GWM04", "VIP"}, {"GWM24", "대한상사"},
                        {"CID12", "01012345678"}, {"CID12N", "5678"}, {"GWM66", "101호서울시 강남구 역삼동"},
                        {"GWM08", "800101"}, {"GWM19", "M-001"}},
                    Row{{"GWM05", "         2"}, {"GWM01", "O'Brien\"s"}, {"CID34", "025551234"}, {"CID34N", "1234"},
                        {"GWM66", "부산시 해운대구"}, {"GWM19", "M-002"}},
                    Row{{"GWM05", "         3"}, {"GWM01", "김철수"}, {"GWM24", "한국무역"}, {"CID27", "0317771234"},
                        {"CID27N", "1234"}},
                    Row{{"GWM05", "         4"}, {"GWM01", "김철수"}, {"GWM24", "서울상사"}}});
    }

    // Runs one search; the record chosen (0 when the dialog stayed open).
    quint32 find(int item, const QString &text, QString *message = nullptr, int *itemAfter = nullptr,
                 const QString &nameToList = {})
    {
        TFormGWMainSeek seek;
        seek.NameToList = nameToList;
        seek.show();
        if (nameToList.isEmpty()) {
            seek.setSearchItem(item);
            seek.searchEdit()->setText(text);
            seek.runSearch();
        }
        const quint32 found = seek.result() == QDialog::Accepted ? seek.FoundRecNo : 0;
        if (message)
            *message = seek.findChild<QLabel *>(QStringLiteral("LabelRet"))->text();
        if (itemAfter)
            *itemAfter = seek.searchItem();
        listed = seek.findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount();
        okEnabled = seek.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled();
        seek.reject();
        return found;
    }
    int listed = 0;
    bool okEnabled = false;
};

} // namespace

TEST_F(GwMainSeek, EachSearchItemFindsItsCustomer)
{
    struct Case {
        int item;
        const char *text;
        quint32 recno;
    };
    const Case cases[] = {
        {0, "홍길동", 1},       // name
        {0, "VIP", 1},          // class as a whole
        {0, "상사", 0},         // contained in two companies: a list
        {0, "한국", 3},         // company prefix
        {1, "01012345678", 1},  // full phone
        {1, "5678", 1},         // phone tail
        {2, "역삼", 1},         // address part
        {2, "해운대", 2},
        {3, "800101", 1},       // resident / birth number
        {4, "2", 2},            // code
        {5, "M-002", 2},        // member number
    };
    for (const Case &c : cases)
        EXPECT_EQ(find(c.item, QString::fromUtf8(c.text)), c.recno) << c.text;
    find(0, QStringLiteral("상사"));
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(okEnabled);
}

TEST_F(GwMainSeek, NameAndPhoneFallBackOnEachOther)
{
    int item = -1;
    // Four digits under the name item find the phone tail and switch to item 2.
    EXPECT_EQ(find(0, QStringLiteral("5678"), nullptr, &item), 1u);
    EXPECT_EQ(item, 1);
    // A name under the phone item is found as a name and switches to item 1.
    EXPECT_EQ(find(1, QStringLiteral("홍길동"), nullptr, &item), 1u);
    EXPECT_EQ(item, 0);
    // A tail two customers share lists both.
    QString message;
    EXPECT_EQ(find(1, QStringLiteral("1234"), &message), 0u);
    EXPECT_EQ(message, QStringLiteral("해당자료가 2개 존재합니다."));
}

TEST_F(GwMainSeek, MessagesForBlankAndMissingTexts)
{
    QString message;
    EXPECT_EQ(find(0, QStringLiteral("   "), &message), 0u);
    EXPECT_EQ(message, QStringLiteral("찾을 자료가 공백입니다. 다시 입력하세요"));
    EXPECT_EQ(find(4, QStringLiteral("99"), &message), 0u);
    EXPECT_EQ(message, QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
    EXPECT_EQ(find(0, QStringLiteral("없는사람"), &message), 0u);
    EXPECT_EQ(message, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
}

TEST_F(GwMainSeek, QuotesInTheTextStayPartOfTheValue)
{
    EXPECT_EQ(find(0, QStringLiteral("O'Brien\"s")), 2u);
    QString message;
    // Text that would close the quotes and add a condition matches nothing.
    EXPECT_EQ(find(0, QStringLiteral("x\" .or. .t. .or. \"x"), &message), 0u);
    EXPECT_EQ(message, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
    EXPECT_EQ(find(2, QStringLiteral("') .or. ('"), &message), 0u);
}

TEST_F(GwMainSeek, NamesakeModeListsWithoutChoosingAndTheItemIsRemembered)
{
    EXPECT_EQ(find(0, {}, nullptr, nullptr, QStringLiteral("김철수")), 0u);
    EXPECT_EQ(listed, 2);
    EXPECT_FALSE(okEnabled);

    find(5, QStringLiteral("M-001"));
    EXPECT_EQ(ReadFoundOption(QStringLiteral("FormGWMainSeek"), false), 5);
    TFormGWMainSeek again;
    again.show();
    EXPECT_EQ(again.searchItem(), 5);
    again.reject();
}

// The phone keys answer by prefix, each record once, in record order; a
// deleted customer is never found, and a value wider than the key finds
// nothing.
TEST_F(GwMainSeek, PhoneKeysMatchByPrefixOncePerRecord)
{
    using Row = QList<QPair<QString, QString>>;
    appendRows(OpenCustomerTable, {Row{{"GWM05", "         5"}, {"CID27", "01012349999"}, {"CID27N", "9999"},
                                       {"CID34", "01012345678"}, {"CID34N", "5678"}}});
    {
        DataTable t;
        OpenCustomerTable(t);
        t.table().editRecord(5, [&] { t.table().markDeleted(); });   // the fifth row: a deleted namesake of record 1's keys
        t.close();
    }
    appendRows(OpenCustomerTable, {Row{{"GWM05", "         6"}, {"CID28", "0317771234"}, {"CID28N", "1234"},
                                       {"CID27", "0317771234"}, {"CID27N", "1234"}}});
    DataTable t;
    OpenCustomerTable(t);
    struct Case {
        bool tails;
        const char *value;
        QList<quint32> recnos;
    };
    const Case cases[] = {
        {false, "01012345678", {1}},   {false, "0101234", {1}},     {false, "031777", {3, 6}},
        {false, "010123456789", {}},   {false, "0101299", {}},      {true, "1234", {2, 3, 6}},
        {true, "12", {2, 3, 6}},       {true, "5678", {1}},         {true, "56789", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PhoneKeyRecords(t, c.tails, QLatin1String(c.value)), c.recnos) << c.value;
}

// A long list reads only the rows in view; scrolled, the rows show their
// own customers, in record order, and Enter or a double click picks the row
// the user is on.
TEST_F(GwMainSeek, LongListShowsTheRightRowsWhenScrolledAndPicksTheOneChosen)
{
    using Row = QList<QPair<QString, QString>>;
    QList<Row> rows;
    for (int i = 5; i <= 64; ++i)
        rows << Row{{"GWM05", QString::number(i).rightJustified(10, QLatin1Char(' '))},
                    {"GWM01", QStringLiteral("손님%1").arg(i)}, {"CID12", QStringLiteral("0109999%1").arg(i, 4, 10, QLatin1Char('0'))},
                    {"CID12N", QStringLiteral("4321")}};
    appendRows(OpenCustomerTable, rows);   // records 5..64, codes 5..64

    auto texts = [](QTableWidget *grid, int row) {
        QTableWidgetItem *code = grid->item(row, 0);
        QTableWidgetItem *name = grid->item(row, 1);
        return code && name ? code->text().trimmed() + QLatin1Char(' ') + name->text().trimmed() : QString();
    };
    auto expected = [](int row) { return QStringLiteral("%1 손님%1").arg(row + 5); };
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "double click");
        TFormGWMainSeek seek;
        seek.show();
        seek.setSearchItem(1);
        seek.searchEdit()->setText(QStringLiteral("4321"));
        seek.runSearch();
        auto *grid = seek.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid->isVisible());
        ASSERT_EQ(grid->rowCount(), 60);
        EXPECT_EQ(seek.messageLabel()->text(), QStringLiteral("해당자료가 60개 존재합니다."));
        EXPECT_EQ(texts(grid, 0), expected(0));
        EXPECT_EQ(grid->currentRow(), 0);
        // The last row, by the key that goes there.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(grid->currentRow(), 59);
        EXPECT_EQ(texts(grid, 59), expected(59));
        // Back up a page: the rows now in view show their customers.
        QTest::keyClick(grid, Qt::Key_PageUp);
        const int row = grid->currentRow();
        ASSERT_GT(row, 0);
        ASSERT_LT(row, 59);
        for (int r = grid->rowAt(0); r >= 0 && r <= grid->rowAt(grid->viewport()->height() - 1); ++r)
            EXPECT_EQ(texts(grid, r), expected(r)) << r;
        if (byEnter) {
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // A double click is a press and release, then the second press.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        ASSERT_EQ(seek.result(), QDialog::Accepted);
        EXPECT_EQ(seek.FoundRecNo, quint32(row + 5));
    }
}
