// Enter in an address field of the card forms (the customer forms of both
// editions, the staff form): with no postal service set up it moves on like
// any other Enter and says nothing; when a lookup shows a message (here a
// real modal box, which takes the Enter's release as a user's hand does),
// the focus still moves on, so the next keys never replace the address.
#include "core/ini_file.h"
#include "core/prompts_qt.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "data/tables_customer.h"
#include "foundation/txedit.h"
#include "staff/gwn_main.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/focused.h"

#include <QMessageBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

struct CardCase {
    const char *name;
    int edition;
    std::function<std::unique_ptr<RecordForm>()> open;
};

void PrintTo(const CardCase &c, std::ostream *os) { *os << c.name; }

class AddressEnter : public DataFolderFixture, public ::testing::WithParamInterface<CardCase> {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        session().edition = GetParam().edition;
        RecordForm::setRightChecker([](const QString &) { return true; });
        const QList<QPair<QString, QString>> row{{"GWM05", "         1"}, {"GWM01", "홍길동"}};
        appendRows(&OpenCustomerTable, {row});
        appendRows(&OpenStaffTable, {row});
        form = GetParam().open();
        form->show();
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F3);
        ASSERT_TRUE(form->isEditing());
    }
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        session().edition = 1;
    }
    TxEdit *address() { return form->findChild<TxEdit *>(QStringLiteral("xEdit32")); }
    void typeAddress()
    {
        address()->setFocus();
        address()->SetText(QStringLiteral("세종로 81-3"));
        address()->selectAll();
    }

    std::unique_ptr<RecordForm> form;
};

} // namespace

TEST_P(AddressEnter, WithoutAPostalServiceEnterMovesOnSilently)
{
    IniFile(ProgramUserIniPath()).writeString(QStringLiteral("POSTAL"), QStringLiteral("HOST"), QString());
    typeAddress();
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Return);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_NE(form->focusWidget(), address());
    EXPECT_EQ(address()->Text().trimmed(), QStringLiteral("세종로 81-3"));
}

TEST_P(AddressEnter, AfterTheLookupsMessageTheFocusMovesOn)
{
    // A service set up but out of reach: the lookup says so.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    IniFile(ProgramUserIniPath())
        .writeString(QStringLiteral("POSTAL"), QStringLiteral("HOST"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    QtPrompts real;
    Prompts *scripted = setPrompts(&real);
    QString shown;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Return);   // the Enter's release lands in the box
    });
    player.start(50);
    typeAddress();
    QTest::keyPress(FocusedIn(form.get()), Qt::Key_Return);
    player.stop();
    setPrompts(scripted);
    EXPECT_TRUE(shown.contains(QStringLiteral("연결"))) << shown.toStdString();
    EXPECT_NE(form->focusWidget(), address());
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("7"));
    EXPECT_EQ(address()->Text().trimmed(), QStringLiteral("세종로 81-3"));
}

INSTANTIATE_TEST_SUITE_P(
    CardForms, AddressEnter,
    ::testing::Values(CardCase{"customer", 1, [] { return std::unique_ptr<RecordForm>(new TFormGWMain); }},
                      CardCase{"customer2", 2, [] { return std::unique_ptr<RecordForm>(new TFormGWMain2); }},
                      CardCase{"staff", 1, [] { return std::unique_ptr<RecordForm>(new TFormGWNmain); }}),
    [](const ::testing::TestParamInfo<CardCase> &info) { return std::string(info.param.name); });
