// Values of a reservation that the desk shows in its own form: another
// desk, an import or an older installation left a name and a car number
// with leading blanks, a mobile unformatted and without its key. While this
// desk changes the reservation's notes, a second process on the same data
// folder changes one of those values (or another field): nobody is asked,
// both changes are kept, and what nobody touched is stored exactly as it
// was. GWR.DBF read back raw by python3-dbfread.
#include "tests/reservations/gwr_fixture.h"

#include "core/text_routines.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"
#include "tests/support/second_process.h"

#include <QPlainTextEdit>

using namespace gw;
using namespace gw::test;

namespace {

const QString kCode = QStringLiteral("         1");

// The reservation as another program stored it.
const QList<QPair<QString, QString>> kStored = {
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
    gwdb::Table &t = gwr.table();
    t.editRecord(1, [&] {
        for (const QString &pair : args)
            t.setText(t.fieldIndexOrThrow(pair.section(QLatin1Char('='), 0, 0)),
                      cp949::encode(pair.section(QLatin1Char('='), 1)));
    });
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

    QHash<QString, QString> expected;
    for (const auto &[name, value] : kStored)
        expected.insert(name, value);
    for (const QString &pair : c.theirs)
        expected.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    const QString path = data + QStringLiteral("GWR.DBF");
    const QJsonArray rows = testsupport::readDbf(path, true).value(QStringLiteral("records")).toArray();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject r = rows.at(0).toObject();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(TrimRight(r.value(it.key()).toString()), it.value()) << it.key().toStdString();
    EXPECT_EQ(testsupport::memoText(path, r.value(QStringLiteral("GWR10")).toString()).trimmed(),
              QStringLiteral("창가 자리"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GwrUntouchedValues, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
