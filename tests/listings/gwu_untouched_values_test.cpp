// Values of a listing that the form shows in its own form: an import or an
// older installation left texts with leading blanks, a mobile unformatted
// and without its key, a price memo without thousands separators. While
// this form changes the listing's agent, a second process on the same data
// folder changes one of those values: nobody is asked, both changes are
// kept, and what nobody touched is stored exactly as it was. GWU.DBF read
// back raw by python3-dbfread.
#include "listings/gwu_main.h"

#include "foundation/txedit.h"
#include "tests/listings/gwu_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/second_process.h"
#include "tests/support/stored_values.h"

#include <QGroupBox>

using namespace gw;
using namespace gw::test;

namespace {

// The listing as another program stored it.
const StoredFields kStored = {
    {QStringLiteral("GWU01"), QStringLiteral("6314090000")}, {QStringLiteral("GWU10"), QStringLiteral("2026.03.01")},
    {QStringLiteral("GWU90"), QStringLiteral("N")},          {QStringLiteral("GWU11"), QStringLiteral(" 한빛")},
    {QStringLiteral("GWU80"), QStringLiteral("  아파트")},    {QStringLiteral("GWU81"), QStringLiteral(" 전세")},
    {QStringLiteral("GWM12"), QStringLiteral("01011112222")}, {QStringLiteral("CID12"), QString()},
    {QStringLiteral("GWU13"), QStringLiteral("50000")},
};

struct Case {
    const char *name;
    QStringList theirs;   // FIELD=value pairs the other workstation stores
};

const Case kCases[] = {
    {"AnotherField", {QStringLiteral("GWU41=2026.04.01")}},
    {"Designation", {QStringLiteral("GWU11=푸른숲")}},
    {"Kind", {QStringLiteral("GWU80=빌라")}},
    {"Deal", {QStringLiteral("GWU81=월세")}},
    {"Mobile", {QStringLiteral("GWM12=010-2222-3333"), QStringLiteral("CID12=01022223333")}},
    {"Price", {QStringLiteral("GWU13=60000")}},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class GwuUntouchedValues : public ListingFixture, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        form.reset();
        ListingFixture::TearDown();
    }
    std::unique_ptr<TFormGWUMain> form;
};

} // namespace

// The other workstation: stores its FIELD=value pairs into listing 1.
TEST(GwuUntouchedChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable gwu;
    OpenListingTable(gwu);
    StorePairs(gwu.table(), 1, args);
}

TEST_P(GwuUntouchedValues, StayAsStoredAndAnothersChangeOfThemIsKept)
{
    const Case &c = GetParam();
    AppendRows(&OpenListingTable, {kStored});
    form = std::make_unique<TFormGWUMain>();
    form->show();
    ASSERT_TRUE(form->tablesOpen());
    auto key = [this](Qt::Key k) { QTest::keyClick(FocusedIn(form.get()), k); };
    auto mode = [this] { return form->findChild<QGroupBox *>(QStringLiteral("GroupBoxMain"))->title(); };
    ASSERT_EQ(form->currentKey(), QStringLiteral("6314090000"));
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    {
        SecondProcess other(QStringLiteral("GwuUntouchedChild.OtherWorkstation"), c.theirs);
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    form->findChild<TxEdit *>(QStringLiteral("xEdit20"))->SetText(QStringLiteral("김중개"));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(prompts.messages(), QStringList());

    QHash<QString, QString> expected = ValuesAfter(kStored, c.theirs);
    expected.insert(QStringLiteral("GWU20"), QStringLiteral("김중개"));
    ExpectStoredAs(data + QStringLiteral("GWU.DBF"), 0, expected);
    EXPECT_EQ(records(QStringLiteral("GWU.DBF")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GwuUntouchedValues, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
