// The quick search and sort of the consultation lists and the customer
// lookup before a reception, driven by keys: the phone keys by length, the
// reception kind, quotes as data, "NEW" with the text as typed, sort key 9.
#include "consultations/gwmscan2.h"
#include "consultations/gwtel_seek.h"

#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/focused.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwTelSeek : public ConsultFixture {
protected:
    void SetUp() override
    {
        ConsultFixture::SetUp();
        appendRows(&OpenConsultTable,
                   {{{"GWT07", "2026.03.01"}, {"GWT01", "홍\"길"}, {"GWT53", "AS"}, {"CID12", "01012345678"},
                     {"CID12N", "5678"}},
                    {{"GWT07", "2026.03.02"}, {"GWT01", "김철수"}, {"GWT53", "주문"}, {"CID34", "5551234"},
                     {"CID34N", "1234"}, {"GWT62", "박담당"}},
                    {{"GWT07", "2026.03.03"}, {"GWT01", "김철수"}, {"GWT53", "AS"}, {"GWT32", "서울시 중구"},
                     {"CID34", "0215555678"}, {"CID34N", "5678"}}});
        OpenConsultTable(table);
    }
    DataTable table;
};

} // namespace

TEST_F(GwTelSeek, ConditionsByKindLengthAndReceptionKind)
{
    TFormGWTelSeek seek(table, false);
    struct Case {
        int item;
        const char *text;
        const char *kind;
        qint64 count;
    } cases[] = {
        {1, "5678", "", 2},      // four digits: the last-four keys
        {1, "555-1234", "", 1},  // a hyphenated seven-digit number: the full keys
        {1, "1234", "", 1},
        {0, "김철수", "", 2},
        {0, "김철수", "AS", 1},  // the reception kind restricts the open list
        {0, "철수", "", 0},      // a name is compared from its start
        {0, "홍\"길", "", 1},    // quotes are data
        {2, "중구", "", 1},
        {3, "박담당", "", 1},
    };
    for (const Case &c : cases) {
        seek.kindEdit()->SetText(QString::fromUtf8(c.kind));
        EXPECT_EQ(table.cursor().countMatching(seek.condition(c.item, QString::fromUtf8(c.text))), c.count)
            << c.item << " " << c.text << " " << c.kind;
    }
    // The closed list ignores the reception kind and needs GWT98 blank.
    DataTable closed;
    OpenConsultArchiveTable(closed);
    TFormGWTelSeek closedSeek(closed, true);
    closedSeek.kindEdit()->SetText(QStringLiteral("AS"));
    EXPECT_EQ(table.cursor().countMatching(closedSeek.condition(0, QStringLiteral("김철수"))), 2);
}

TEST_F(GwTelSeek, KeysSearchAndChooseAndRememberSeveralMatches)
{
    {
        TFormGWTelSeek seek(table, false);
        seek.show();
        QTest::keyClick(FocusedIn(&seek), Qt::Key_2, Qt::AltModifier);
        QTest::keyClicks(FocusedIn(&seek), QStringLiteral("555-1234"));
        QTest::keyClick(FocusedIn(&seek), Qt::Key_Return);
        EXPECT_EQ(seek.result(), QDialog::Accepted);
        EXPECT_EQ(seek.FoundRecNo, 2u);
    }
    {
        TFormGWTelSeek seek(table, false);
        seek.show();
        QTest::keyClick(FocusedIn(&seek), Qt::Key_2, Qt::AltModifier);
        QTest::keyClicks(FocusedIn(&seek), QStringLiteral("5678"));
        QTest::keyClick(FocusedIn(&seek), Qt::Key_Return);
        EXPECT_EQ(seek.findChild<QLabel *>(QStringLiteral("LabelRet"))->text(), QStringLiteral("해당자료가 2개 존재합니다."));
        seek.reject();
    }
    // Reopened, the same matches are listed at once.
    TFormGWTelSeek again(table, false);
    again.show();
    EXPECT_EQ(again.searchEdit()->text(), QStringLiteral("5678"));
    EXPECT_EQ(again.findChild<QLabel *>(QStringLiteral("LabelRet"))->text(), QStringLiteral("해당자료가 2개 존재합니다."));
}

TEST_F(GwTelSeek, SortKeyNineOrdersByHandlerAndCloses)
{
    CursorGridModel model(table.table(), table.index(), {{"GWT01", QStringLiteral("고객성명")}});
    model.setOrder(QByteArrayLiteral("GWT07"));
    TFormGWTelSort sort(model);
    sort.show();
    QTest::keyClick(FocusedIn(&sort), Qt::Key_9);
    EXPECT_EQ(model.orderName(), QByteArray("GWT62"));
    EXPECT_FALSE(sort.isVisible());
}

TEST_F(GwTelSeek, CustomerLookupHandsBackTheTextAsTyped)
{
    DataTable gwm;
    OpenCustomerTable(gwm);
    TFormGWMScan2 lookup(gwm);
    lookup.show();
    QTest::keyClick(FocusedIn(&lookup), Qt::Key_2, Qt::AltModifier);
    QTest::keyClicks(FocusedIn(&lookup), QStringLiteral("  010 9999-8888 "));
    QTest::keyClick(FocusedIn(&lookup), Qt::Key_Return);
    EXPECT_EQ(lookup.findChild<QLabel *>(QStringLiteral("LabelResult2"))->text(), QStringLiteral("해당자료가 없습니다."));
    QTest::keyClick(FocusedIn(&lookup), Qt::Key_F2);
    EXPECT_EQ(lookup.Result, QStringLiteral("NEW"));
    EXPECT_EQ(lookup.SearchText, QStringLiteral("010 9999-8888"));
    EXPECT_EQ(lookup.SearchKind, int(TFormGWMScan2::ByPhone));
}
