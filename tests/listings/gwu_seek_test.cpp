// The listing quick search typed into its fields: the condition's
// precedence (the period limits only the designation), phone keys full and
// tail, a single hit taken at once, an empty text listing the period, the
// footer's counts under the listed rows.
#include "listings/gwu_seek.h"

#include "listings/gwu_rules.h"
#include "foundation/txedit.h"
#include "tests/listings/gwu_fixture.h"
#include "tests/support/focused.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwuSeek : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        appendListings({
            {{"GWU01", "6101010001"}, {"GWU10", "2025.01.05"}, {"GWU11", "래미안"}, {"GWU20", "김중개"}, {"GWU90", "N"},
             {"GWU12", "101동"}, {"CID12", "01012345678"}, {"CID12N", "5678"}},
            {{"GWU01", "6101010002"}, {"GWU10", "2025.12.01"}, {"GWU11", "래미안2차"}, {"GWU90", "Y"},
             {"CID34", "0311234567"}, {"CID34N", "4567"}},
            {{"GWU01", "6101010003"}, {"GWU10", "2024.01.01"}, {"GWU11", "자이"}, {"GWU20", "래미안부동산"}, {"GWU90", "N"}},
            {{"GWU01", "6101010004"}, {"GWU10", "2024.02.01"}, {"GWU11", "힐스"}, {"GWU12", "래미안 앞 상가"}, {"GWU90", "H"}},
            {{"GWU01", "6101010005"}, {"GWU10", "2024.03.01"}, {"GWU11", "래미안구축"}, {"GWU90", "N"}},
            {{"GWU01", "6101010006"}, {"GWU10", "2026.02.01"}, {"GWU11", "푸르지오"}, {"GWU90", "N"},
             {"CID34B", "0298765678"}, {"CID34BN", "5678"}},
        });
        OpenListingTable(table);
    }
    void TearDown() override
    {
        table.close();
        ListingFixture::TearDown();
    }

    // Opens the dialog as the listing form does, chooses the item, types the
    // text and presses Enter; returns the dialog's result.
    int run(int item, const QString &text, std::function<void(TFormGWUMainSeek *)> afterSearch = {})
    {
        TFormGWUMainSeek dialog;
        dialog.SearchTable = &table;
        prompts.answerDialog([&](QDialog *d) {
            auto *seek = static_cast<TFormGWUMainSeek *>(d);
            d->show();
            QTest::keyClick(FocusedIn(d), Qt::Key(Qt::Key_1 + item), Qt::AltModifier);
            TypeText(FocusedIn(d), text);
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            if (afterSearch && d->isVisible())
                afterSearch(seek);
            return d->result();
        });
        const int result = prompts.execDialog(&dialog);
        resultKey = dialog.ResultKey;
        return result;
    }

    QStringList listedKeys(TFormGWUMainSeek *d)
    {
        QStringList keys;
        auto *grid = d->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        for (int r = 0; r < grid->rowCount(); ++r) {
            table.cursor().go(grid->item(r, 0)->data(Qt::UserRole).toUInt());
            keys << QString::fromLatin1(table.cursor().text("GWU01"));
        }
        return keys;
    }

    DataTable table;
    QString resultKey;
};

} // namespace

TEST_F(GwuSeek, ASingleHitIsTakenAtOnce)
{
    EXPECT_EQ(run(1, QStringLiteral("031-123-4567")), QDialog::Accepted);
    EXPECT_EQ(resultKey, QStringLiteral("6101010002"));
}

TEST_F(GwuSeek, ThePeriodLimitsOnlyTheDesignation)
{
    // Period 2025.03.01 - 2026.03.14: 래미안2차 by designation; 래미안부동산 (client)
    // and the unit text hit whatever their date; 래미안 (2025.01) and 래미안구축 are out.
    QStringList keys;
    EXPECT_EQ(run(0, QStringLiteral("래미안"), [&](TFormGWUMainSeek *d) {
                  keys = listedKeys(d);
                  EXPECT_EQ(d->height(), TFormGWUMainSeek::kSeekListHeight);
                  EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("LabelRet"))->text(),
                            QStringLiteral("해당자료가 3개 존재합니다."));
                  // The grid's footer counts the listed rows under "등록일자" and "물건구분".
                  auto *grid = d->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
                  EXPECT_TRUE(d->findChild<QWidget *>(QStringLiteral("DBGrid1Footer"))->isVisible());
                  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("등록일자"));
                  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("물건구분"));
                  EXPECT_EQ(d->footerText(0), QStringLiteral("3 건"));
                  EXPECT_EQ(d->footerText(2), QStringLiteral("3 건"));
                  EXPECT_EQ(d->footerText(1), QString());
                  QTest::keyClick(FocusedIn(d), Qt::Key_F12);
              }),
              QDialog::Accepted);
    // Status then date order (tag GWU90).
    EXPECT_EQ(keys, (QStringList{QStringLiteral("6101010004"), QStringLiteral("6101010003"), QStringLiteral("6101010002")}));
    EXPECT_EQ(resultKey, QStringLiteral("6101010004"));
}

TEST_F(GwuSeek, PhoneTailsAndAnEmptyTextListThePeriod)
{
    // The tail key of two listings; 6101010001 lies before the period.
    EXPECT_EQ(run(1, QStringLiteral("5678")), QDialog::Accepted);
    EXPECT_EQ(resultKey, QStringLiteral("6101010006"));
    EXPECT_EQ(run(1, QStringLiteral("010-1234-5678")), QDialog::Rejected);   // out of period: nothing
    QStringList keys;
    run(0, QString(), [&](TFormGWUMainSeek *d) {
        keys = listedKeys(d);
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("LabelRet"))->text(), QStringLiteral("해당자료가 2개 존재합니다."));
    });
    EXPECT_EQ(keys, (QStringList{QStringLiteral("6101010006"), QStringLiteral("6101010002")}));
}

