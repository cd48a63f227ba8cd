// The delivery edition's quick search in namesake mode: the list of
// customers with the typed name keeps its OK button disabled, and Enter or a
// double click on a row still ends the dialog with OK and that row's record;
// F12 (OK) does nothing there.
#include "customers/gwmain_seek2.h"

#include "tests/support/customer_fixture.h"
#include "tests/support/focused.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwMainSeek2Namesakes : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        using Row = QList<QPair<QString, QString>>;
        appendRows(OpenCustomerTable, {Row{{"GWM05", "         1"}, {"GWM01", "이몽룡"}},
                                       Row{{"GWM05", "         2"}, {"GWM01", "성춘향"}},
                                       Row{{"GWM05", "         3"}, {"GWM01", "이몽룡"}}});
        form = std::make_unique<TFormGWMainSeek2>();
        form->NameToList = QStringLiteral("이몽룡");
        form->show();
        QApplication::setActiveWindow(form.get());
        grid = form->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TFormGWMainSeek2> form;
    QTableWidget *grid = nullptr;
};

} // namespace

TEST_F(GwMainSeek2Namesakes, EnterOnARowEndsWithOkAndItsRecord)
{
    ASSERT_TRUE(form->isVisible());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled());
    ASSERT_EQ(FocusedIn(form.get()), grid);
    QTest::keyClick(grid, Qt::Key_F12);   // the disabled OK
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(form->FoundRecNo, 3u);
}

TEST_F(GwMainSeek2Namesakes, ADoubleClickOnARowEndsWithOkAndItsRecord)
{
    ASSERT_EQ(grid->rowCount(), 2);
    const QRect first = grid->visualRect(grid->model()->index(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(form->FoundRecNo, 1u);
}
