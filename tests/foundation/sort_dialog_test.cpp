// The sort dialog's skeleton: an item chosen by its key or by a click is
// applied once, also when it is the item of the current order (checked as
// the dialog opens).
#include "foundation/sort_dialog.h"
#include "tests/support/focused.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

class RecordingSort : public SortDialog {
public:
    explicit RecordingSort(int current)
        : SortDialog(QStringLiteral("FormSortProbe"), QStringLiteral("정렬순서"),
                     {QStringLiteral("1.출고일자"), QStringLiteral("2.고객성명"), QStringLiteral("3.관리번호")}),
          m_current(current) {}
    QList<int> applied;

protected:
    void applyItem(int item) override { applied << item; }
    int itemOfCurrentOrder() const override { return m_current; }

private:
    int m_current;
};

TEST(SortDialog, ChosenItemIsAppliedOnceWhetherOrNotItWasChecked)
{
    struct Case { int current; char key; int applied; };
    for (const Case c : {Case{0, '1', 0}, Case{0, '2', 1}, Case{2, '3', 2}, Case{2, '9', 2}}) {
        RecordingSort dialog(c.current);
        dialog.show();
        QTest::keyClick(test::FocusedIn(&dialog), c.key);
        EXPECT_EQ(dialog.applied, QList<int>{c.applied}) << c.current << " " << c.key;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(SortDialog, ClickOnTheCheckedItemAppliesIt)
{
    RecordingSort dialog(0);
    dialog.show();
    auto *first = dialog.findChild<QAbstractButton *>(QStringLiteral("RadioGroupSort0"));
    ASSERT_TRUE(first->isChecked());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(dialog.applied, QList<int>{0});
    QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("RadioGroupSort1")), Qt::LeftButton);
    EXPECT_EQ(dialog.applied, (QList<int>{0, 1}));
}

} // namespace
