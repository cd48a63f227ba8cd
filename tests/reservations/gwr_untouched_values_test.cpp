// Values of a reservation that the desk shows in its own form: another
// desk, an import or an older installation left a name and a car number
// with leading blanks, a mobile unformatted and without its key. While this
// desk changes the reservation's notes, a second process on the same data
// folder changes one of those values (or another field): nobody is asked,
// both changes are kept, and what nobody touched is stored exactly as it
// was. GWR.DBF read back raw by python3-dbfread.
#include "tests/reservations/gwr_fixture.h"

#include "tests/support/second_process.h"
#include "tests/support/stored_values.h"

#include <QPlainTextEdit>

using namespace gw;
using namespace gw::test;

namespace {

const QString kCode = QStringLiteral("         1");

// The reservation as another program stored it.
const StoredFields kStored = {
    {QStringLiteral("GWR01"), QStringLiteral("2026.03.05")}, {QStringLiteral("GWR02"), QStringLiteral("12:00")},
    {QStringLiteral("GWR03"), QStringLiteral("2026.03.01")}, {QStringLiteral("GWR04"), QStringLiteral("09:30")},
    {QStringLiteral("GWR20"), kCode},                        {QStringLiteral("GWR21"), QStringLiteral(" 홍길동")},
    {QStringLiteral("GWM14"), QStringLiteral("  12가3456")}, {QStringLiteral("GWM12"), QStringLiteral("01011112222")},
    {QStringLiteral("CID12"), QString()},
};

struct Case {
    const char *name;
    QStringList theirs;   // FIELD=value pairs the other workstation stores
};

const Case kCases[] = {
    {"AnotherField", {QStringLiteral("GWR04=10:00")}},
    {"Name", {QStringLiteral("GWR21=이름바꿈")}},
    {"CarNumber", {QStringLiteral("GWM14=34나5678")}},
    {"Mobile", {QStringLiteral("GWM12=010-2222-3333"), QStringLiteral("CID12=01022223333")}},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class GwrUntouchedValues : public ReservationFixture, public ::testing::WithParamInterface<Case> {};

} // namespace

// The other workstation: stores its FIELD=value pairs into reservation 1.
TEST(GwrUntouchedChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable gwr;
    OpenReservationTable(gwr);
    StorePairs(gwr.table(), 1, args);
}

TEST_P(GwrUntouchedValues, StayAsStoredAndAnothersChangeOfThemIsKept)
{
    const Case &c = GetParam();
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenCustomerTable, {{{"GWM05", kCode}, {"GWM01", "홍길동"}}});
    AppendRows(&OpenReservationTable, {kStored});
    openForm();
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    {
        SecondProcess other(QStringLiteral("GwrUntouchedChild.OtherWorkstation"), c.theirs);
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    control<QPlainTextEdit>("MemoR10")->setPlainText(QStringLiteral("창가 자리"));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(prompts.messages(), QStringList());

    QHash<QString, QString> expected = ValuesAfter(kStored, c.theirs);
    expected.insert(QStringLiteral("GWR10"), QStringLiteral("창가 자리"));
    ExpectStoredAs(data + QStringLiteral("GWR.DBF"), 0, expected);
    EXPECT_EQ(records(QStringLiteral("GWR.DBF")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GwrUntouchedValues, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
