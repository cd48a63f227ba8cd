// Values of a reception that the desk shows in its own form: another desk,
// an import or an older installation left them with leading blanks, a phone
// unformatted and without its key, a state text not in the drop-down. While
// this desk changes the reception's notes, a second process on the same
// data folder changes one of those values (or another field): nobody is
// asked, both changes are kept, and what nobody touched is stored exactly as
// it was. GWT.DBF read back raw by python3-dbfread.
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/stored_values.h"

using namespace gw;
using namespace gw::test;

namespace {

// The reception as another program stored it.
const StoredFields kStored = {
    {QStringLiteral("GWT05"), QStringLiteral("         1")}, {QStringLiteral("GWT07"), QStringLiteral("2026.03.01")},
    {QStringLiteral("GWT51"), QStringLiteral("  상담자")},     {QStringLiteral("GWT01"), QStringLiteral(" 홍길동")},
    {QStringLiteral("GWT12"), QStringLiteral("01011112222")}, {QStringLiteral("CID12"), QString()},
    {QStringLiteral("GWT32"), QStringLiteral(" 서울 중구")},   {QStringLiteral("GWT40"), QStringLiteral("0")},
    {QStringLiteral("GWT41"), QStringLiteral("보류")},         {QStringLiteral("GWT62"), QStringLiteral(" 담당")},
};

struct Case {
    const char *name;
    // The other workstation's change: FIELD=value pairs.
    QStringList theirs;
};

const Case kCases[] = {
    {"AnotherField", {QStringLiteral("GWT60=2026.03.10")}},
    {"Consultant", {QStringLiteral("GWT51=김상담")}},
    {"Name", {QStringLiteral("GWT01=이름바꿈")}},
    {"Phone", {QStringLiteral("GWT12=010-2222-3333"), QStringLiteral("CID12=01022223333")}},
    {"State", {QStringLiteral("GWT41=처리중")}},
    {"Address", {QStringLiteral("GWT32=부산")}},
    {"Handler", {QStringLiteral("GWT62=다른담당")}},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class ConsultUntouchedValues : public ConsultDeskFixture, public ::testing::WithParamInterface<Case> {};

} // namespace

// The other workstation: FIELD=value pairs stored into reception 1 in one
// write.
TEST(ConsultUntouchedChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable gwt;
    OpenConsultTable(gwt);
    StorePairs(gwt.table(), 1, args);
    TellParent("done");
}

TEST_P(ConsultUntouchedValues, StayAsStoredAndAnothersChangeOfThemIsKept)
{
    const Case &c = GetParam();
    appendRows(&OpenConsultTable, {kStored});
    open();
    press(Qt::Key_F3);
    ASSERT_EQ(caption(), QStringLiteral("자료수정"));
    {
        SecondProcess other(QStringLiteral("ConsultUntouchedChild.OtherWorkstation"), c.theirs);
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    form->findChild<TxEdit *>(QStringLiteral("xEdit11"))->SetText(QStringLiteral("다시 연락"));
    press(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(prompts.messages(), QStringList());

    QHash<QString, QString> expected = ValuesAfter(kStored, c.theirs);
    expected.insert(QStringLiteral("GWT11"), QStringLiteral("다시 연락"));
    ExpectStoredAs(data + QStringLiteral("GWT.DBF"), 0, expected);
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultUntouchedValues, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
