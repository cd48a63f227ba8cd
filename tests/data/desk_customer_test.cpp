// The customer of a desk entry: found by the five phone keys, made with the
// next free code, updated from the desk with the customer form's keys and
// search texts; GWM.DBF read back by python3-dbfread.
#include "data/desk_customer.h"

#include "data/tables_customer.h"
#include "engine/table.h"
#include "tests/support/data_folder_fixture.h"

using namespace gw;
using namespace gw::test;

namespace {

class DeskCustomer : public DataFolderFixture {
protected:
    QJsonObject customer(int row) { return records(QStringLiteral("GWM.DBF")).at(row).toObject(); }
    static QString value(const QJsonObject &o, const char *field) { return o.value(QLatin1String(field)).toString(); }
};

} // namespace

TEST_F(DeskCustomer, FoundByAnyOfTheFivePhoneKeysOnlyWhenNotDeletedAndLongerThanSixDigits)
{
    appendRows(&OpenCustomerTable, {{{"GWM05", "         1"}, {"CID12", "01011112222"}},
                                    {{"GWM05", "         2"}, {"CID27B", "0244445555"}},
                                    {{"GWM05", "         3"}, {"CID28", "0277778888"}},
                                    {{"GWM05", "         4"}, {"CID34B", "0312223333"}}});
    {
        DataTable t;
        OpenCustomerTable(t);
        t.table().editRecord(4, [&t] { t.table().markDeleted(); });
    }
    DataTable gwm;
    OpenCustomerTable(gwm);
    const std::pair<const char *, bool> cases[] = {
        {"010-1111-2222", true},
        {"02-4444-5555", true},     // office 2
        {"02-7777-8888", false},    // a fax is no phone key
        {"031-222-3333", false},    // the only holder is deleted
        {"444555", false},          // six digits never match
        {"", false},
    };
    for (const auto &[typed, found] : cases)
        EXPECT_EQ(CustomerHasPhoneKey(gwm, QString::fromUtf8(typed)), found) << typed;
}

TEST_F(DeskCustomer, MadeWithTheNextFreeCodeAndUpdatedAsTheCustomerFormWouldStoreIt)
{
    DataTable gwm;
    OpenCustomerTable(gwm);
    NewDeskCustomer made;
    made.date = QStringLiteral("2026.03.09");
    made.group = QStringLiteral(" 상담 ");
    made.dmTarget = 2;
    made.note = QStringLiteral("상담접수");
    EXPECT_EQ(AppendDeskCustomer(gwm, made), QStringLiteral("         1"));
    made.note.clear();
    EXPECT_EQ(AppendDeskCustomer(gwm, made), QStringLiteral("         2"));
    EXPECT_FALSE(gwm.table().isRecordLocked(1));

    // The second customer already has a second office number and an
    // address; the desk changes the name, the mobile and the home phone.
    gwm.table().editRecord(2, [&gwm] {
        gwdb::Table &t = gwm.table();
        t.setText(t.fieldIndexOrThrow(u"GWM27B"), "02-444-5555");
        t.setText(t.fieldIndexOrThrow(u"GWM22"), cp949::encode(QStringLiteral("서울  중구")));
        t.setText(t.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("옛이름")));
    });
    DeskCustomerUpdate u;
    u.name = QStringLiteral("새이름");
    u.mobile = QStringLiteral("010-1234-5678");
    u.homePhone = QStringLiteral("02-555-1234");
    u.homeAddress1 = QStringLiteral("부산 진구");
    u.visitDate = QStringLiteral("2026.03.10");
    EXPECT_TRUE(UpdateDeskCustomer(gwm, QStringLiteral("2"), u));
    EXPECT_FALSE(UpdateDeskCustomer(gwm, QStringLiteral("9"), u));
    EXPECT_FALSE(gwm.table().isRecordLocked(2));
    gwm.close();

    const QJsonObject first = customer(0);
    EXPECT_EQ(value(first, "GWM07"), QStringLiteral("2026.03.09"));
    EXPECT_EQ(value(first, "GWM04"), QStringLiteral("상담"));
    EXPECT_EQ(value(first, "GWM39"), QStringLiteral("2"));
    const QJsonObject second = customer(1);
    EXPECT_EQ(value(second, "GWM05"), QStringLiteral("         2"));
    EXPECT_EQ(value(second, "GWM01"), QStringLiteral("새이름"));
    EXPECT_EQ(value(second, "GWM12"), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(value(second, "CID12"), QStringLiteral("01012345678"));
    EXPECT_EQ(value(second, "CID12N"), QStringLiteral("5678"));
    EXPECT_EQ(value(second, "GWM34"), QStringLiteral(" 02-555-1234"));
    EXPECT_EQ(value(second, "CID34"), QStringLiteral("025551234"));
    EXPECT_EQ(value(second, "GWM27B"), QStringLiteral("02-444-5555"));   // kept
    EXPECT_EQ(value(second, "GWM70"), QStringLiteral("2026.03.10"));
    // Every phone and address the record holds, as the customer form keys them.
    EXPECT_EQ(value(second, "GWM65"), QStringLiteral("01012345678025551234024445555"));
    EXPECT_EQ(value(second, "GWM66"), QStringLiteral("부산 진구서울 중구"));
    EXPECT_EQ(value(second, "GWM04"), QStringLiteral("상담"));   // unset: kept
}
