// Notes typed into the staff form's panel are stored with CR LF line ends,
// as the notes editor stores them, so the staff card prints one line each.
#include "staff/gwn_main.h"

#include "data/tables_customer.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

class StaffNotes : public StaffFixture {
protected:
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
};

} // namespace

TEST_F(StaffNotes, TwoTypedLinesAreStoredWithCrLf)
{
    RecordForm::setRightChecker([](const QString &) { return true; });
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}});
    {
        TFormGWNmain form;
        form.show();
        ASSERT_TRUE(form.tablesOpen());
        // The notes are written by the notes editor (F8), never by the save.
        prompts.answerDialog([](QDialog *d) {
            d->show();
            d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->setPlainText(QStringLiteral("첫 줄\n둘째 줄"));
            d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
            return d->result();
        });
        QTest::keyClick(FocusedIn(&form), Qt::Key_F8);
        EXPECT_EQ(label(&form, "LabelMain"), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    }
    DataTable t;
    OpenStaffTable(t);
    ASSERT_TRUE(t.cursor().first());
    EXPECT_EQ(cp949::decode(t.cursor().memo("GWM88")), QStringLiteral("첫 줄\r\n둘째 줄"));
}
