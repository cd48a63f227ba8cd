// The delivery edition's memo command is its button alone: F8 on the
// customer form opens nothing, the button opens the memo editor.
#include "customers/form_gwmain2.h"

#include "tests/customers/customer_list_fixture.h"

using namespace gw;
using namespace gw::test;

namespace {

class GwMain2MemoKey : public CustomerListFixture {
protected:
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        session().edition = 2;
        addCustomers({{{"GWM05", "1"}, {"GWM01", "가나다"}}});
    }
    void TearDown() override
    {
        session().edition = 1;
        CustomerListFixture::TearDown();
    }
};

} // namespace

TEST_F(GwMain2MemoKey, OnlyTheButtonOpensTheMemoEditor)
{
    auto form = showCustomerForm(2, QStringLiteral("         1"));
    auto *memo = form->findChild<QPushButton *>(QStringLiteral("SpeedButtonMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(), QStringLiteral("메모장"));
    QStringList shown;
    prompts.answerDialog([&](QDialog *d) {
        shown << d->objectName();
        return int(QDialog::Rejected);
    });
    key(form.get(), Qt::Key_F8);
    EXPECT_TRUE(shown.isEmpty());
    memo->click();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();
}
