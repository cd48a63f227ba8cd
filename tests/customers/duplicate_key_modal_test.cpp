// The customer forms of both editions saving a new customer under a code
// that is taken, with F12 pressed while the caret is still in the code
// field: the question comes up as a real modal box that takes the keyboard
// from that field, so nothing the field does on losing it may drop the
// entry or touch the customer that holds the code. GWM.DBF read back by
// python3-dbfread.
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "foundation/txedit.h"
#include "tests/customers/customer_list_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/modal_questions.h"

using namespace gw;
using namespace gw::test;

namespace {

class CustomerDuplicateKey : public CustomerListFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        RecordForm::setRightChecker([](const QString &) { return true; });
        session().edition = GetParam();
    }
    void TearDown() override
    {
        form.reset();
        session().edition = 1;
        RecordForm::setRightChecker({});
        CustomerListFixture::TearDown();
    }
    void open()
    {
        if (GetParam() == 2)
            form = std::make_unique<TFormGWMain2>();
        else
            form = std::make_unique<TFormGWMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QString mode() { return label(form.get(), "LabelMain"); }
    void press(Qt::Key k) { QTest::keyClick(FocusedIn(form.get()), k); }
    // Puts the caret into a field and types over its text there.
    void typeInto(const char *name, const QString &text)
    {
        edit(name)->setFocus();
        edit(name)->selectAll();
        TypeText(FocusedIn(form.get()), text);
        ASSERT_EQ(QApplication::focusWidget(), edit(name));
    }

    std::unique_ptr<RecordForm> form;
};

} // namespace

TEST_P(CustomerDuplicateKey, F12InTheCodeFieldAsksInARealBoxAndNeverTouchesTheHolderOfTheCode)
{
    addCustomers({{{"GWM05", "1"}, {"GWM01", "갑돌이"}}, {{"GWM05", "2"}, {"GWM01", "을순이"}}});
    open();
    ModalQuestions modal;
    press(Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    typeInto("xEdit01", QStringLiteral("병철이"));
    typeInto("xEdit05", QStringLiteral("1"));

    // No: still adding, the entry as typed.
    modal.answerNo();
    press(Qt::Key_F12);
    ASSERT_EQ(modal.boxes().size(), 1);
    const ModalQuestions::Box &box = modal.boxes().at(0);
    EXPECT_EQ(box.text, QStringLiteral("입력한 관리번호가 이미 존재합니다.\n새로운 고객번호를 자동으로 부여한 후\n저장하겠습니까 ?"));
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("예 (&Y)"), QStringLiteral("아니오 (&N)")}));
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, form->objectName());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("병철이"));
    EXPECT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 2);

    // Yes: the entry under the next free code, the holder of 1 untouched.
    ASSERT_TRUE(KeysBackIn(edit("xEdit05")));
    modal.answerYes();
    press(Qt::Key_F12);
    EXPECT_EQ(modal.boxes().size(), 2);
    EXPECT_TRUE(modal.unanswered().isEmpty());
    EXPECT_TRUE(modal.messages().isEmpty()) << modal.messages().join('|').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QMap<QString, QString> names = column(QStringLiteral("GWM01"));
    EXPECT_EQ(names, (QMap<QString, QString>{{QStringLiteral("1"), QStringLiteral("갑돌이")},
                                             {QStringLiteral("2"), QStringLiteral("을순이")},
                                             {QStringLiteral("3"), QStringLiteral("병철이")}}));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CustomerDuplicateKey, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return QStringLiteral("Edition%1").arg(info.param).toStdString();
                         });
