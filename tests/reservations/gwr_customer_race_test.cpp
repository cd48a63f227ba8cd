// The reservation desk's write-back into the customer while another
// workstation (a second process on the same data folder) changes that
// customer: the save writes only what its user changed, never another
// workstation's change back and never an older reservation's copy of the
// customer. GWM.DBF read back by python3-dbfread.
#include "tests/reservations/gwr_fixture.h"
#include "tests/support/second_process.h"

#include "engine/table.h"

using namespace gw;
using namespace gw::test;

namespace {

using Fields = QList<QPair<const char *, const char *>>;

const QString kCode = QStringLiteral("         1");

struct CustomerCase {
    const char *name;
    bool editOld;        // F3 on the customer's older reservation; else a call's new one
    QStringList other;   // FIELD=value pairs the other workstation stores meanwhile
    Fields typed;        // controls the user types into
    Fields customer;     // GWM.DBF afterwards
};

const CustomerCase kCases[] = {
    {"NewEntryKeepsTheOthersNameAndMobile", false,
     {QStringLiteral("GWM01=다른이름"), QStringLiteral("GWM12=010-9999-8888"), QStringLiteral("CID12=01099998888")},
     {{"xEditM14", "34나5678"}},
     {{"GWM01", "다른이름"}, {"GWM12", "010-9999-8888"}, {"CID12", "01099998888"}, {"GWM14", "34나5678"},
      {"GWM70", "2024.05.01"}}},
    {"AnOlderReservationEditedWritesNoneOfItsOldCopy", true, {QStringLiteral("GWM01=다른이름")}, {},
     {{"GWM01", "다른이름"}, {"GWM12", "010-1111-2222"}, {"CID12", "01011112222"}, {"GWM14", "12가3456"},
      {"GWM70", "2024.04.01"}}},
};

void PrintTo(const CustomerCase &c, std::ostream *os) { *os << c.name; }

class GwrCustomerRace : public ReservationFixture, public ::testing::WithParamInterface<CustomerCase> {};

} // namespace

// The other workstation: stores its FIELD=value pairs into customer 1.
TEST(GwrCustomerRaceChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a write-back test";
    DataTable gwm;
    OpenCustomerTable(gwm);
    gwdb::Table &t = gwm.table();
    t.editRecord(1, [&] {
        for (const QString &pair : args)
            t.setText(t.fieldIndexOrThrow(pair.section(QLatin1Char('='), 0, 0)),
                      cp949::encode(pair.section(QLatin1Char('='), 1)));
    });
}

TEST_P(GwrCustomerRace, WritesBackOnlyWhatTheUserChanged)
{
    const CustomerCase &c = GetParam();
    WriteGwrSettings(GwrSettings{});
    appendRows(OpenCustomerTable, {{{"GWM05", kCode}, {"GWM01", "가나"}, {"GWM14", "12가3456"}, {"GWM12", "010-1111-2222"},
                                    {"CID12", "01011112222"}, {"GWM70", "2024.04.01"}}});
    if (c.editOld)
        appendRows(OpenReservationTable, {{{"GWR01", "2024.01.05"}, {"GWR02", "12:00"}, {"GWR03", "2024.01.05"},
                                           {"GWR04", "12:00"}, {"GWR20", kCode}, {"GWR21", "옛이름"},
                                           {"GWM12", "010-0000-0000"}, {"GWM14", "옛차량"}}});
    openForm();
    if (c.editOld) {
        key(Qt::Key_F3);
        ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    } else {
        ASSERT_TRUE(form->bringUpEntryForCaller(kCode, QString()));
        ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    }
    {
        SecondProcess other(QStringLiteral("GwrCustomerRaceChild.OtherWorkstation"), c.other);
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    for (const auto &[name, text] : c.typed)
        edit(name)->SetText(QString::fromUtf8(text));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(' ').toStdString();
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    for (const auto &[name, value] : c.customer)
        EXPECT_EQ(field(gwm, 0, name), QString::fromUtf8(value)) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GwrCustomerRace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CustomerCase> &info) { return std::string(info.param.name); });
