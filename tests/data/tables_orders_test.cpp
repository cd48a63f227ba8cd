// What the tag lists give the forms: descending counters, phone keys only
// for filled phones, joined keys, deleted rows out of the quotation tags.

#include "data/tables_accounts.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Each test creates an empty table, opens it so that its tags are built, and then adds rows, so
// the orders it checks are kept up record by record.
class TableOrders : public ::testing::Test {
protected:
    void SetUp() override { folders.useDataFolder(); }

    // Appends one record with these text/number values through the opener's table.
    static void add(DataTable &t, const Row &row)
    {
        gwdb::Table &table = t.table();
        table.appendBlank();
        for (auto it = row.begin(); it != row.end(); ++it) {
            // A misspelt field name in a test row throws here instead of being passed over.
            const int i = table.fieldIndexOrThrow(it.key());
            // The type of the literal decides: 1 is stored as a number, "1" as CP949 text.
            if (it.value().typeId() == QMetaType::Int)
                table.setInteger(i, it.value().toInt());
            else
                table.setText(i, cp949::encode(it.value().toString()));
        }
        table.unlock();
    }
    TestFolders folders;
};

TEST_F(TableOrders, CustomerCountersDescendAndPhoneKeysHoldFilledPhonesOnly)
{
    DataTable scratch;
    ASSERT_TRUE(CreateCustomerStructure(scratch, folders.dataFolder() + "GWM.DBF"));
    DataTable t;
    OpenCustomerTable(t);
    add(t, {{"GWM01", "가"}, {"GWM55", 1}, {"CID12", "01012345678"}, {"CID12N", "5678"}});
    add(t, {{"GWM01", "나"}, {"GWM55", 9}});
    add(t, {{"GWM01", "다"}, {"GWM55", 5}});
    gwdb::Cursor &c = t.cursor();
    // Order 15 runs downwards over GWM55, so the values 1, 9, 5 come back as 9, 5, 1 and the
    // highest counter is found first.
    c.setOrder(15);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.integer("GWM55"), 9);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.integer("GWM55"), 5);
    // Just the first of the three rows has its phone fields filled, so orders 24 and 31 hold one
    // key each while order 1 holds all three.
    c.setOrder(24);
    EXPECT_EQ(c.count(), 1);
    c.setOrder(31);
    EXPECT_EQ(c.count(), 1);
    c.setOrder(1);
    EXPECT_EQ(c.count(), 3);
}

TEST_F(TableOrders, ConsultationRequestsByDateAndState)
{
    DataTable scratch;
    ASSERT_TRUE(CreateConsultStructure(scratch, folders.dataFolder() + "GWT.DBF"));
    DataTable t;
    OpenConsultTable(t);
    add(t, {{"GWT52", "2024.05.01"}, {"GWT40", 1}});
    add(t, {{"GWT52", "2024.05.01"}, {"GWT40", 0}});
    add(t, {{"GWT52", "2024.05.02"}, {"GWT40", 0}});
    gwdb::Cursor &c = t.cursor();
    // STR() pads a number to ten characters, so state 0 is nine blanks and a zero after the date.
    // With equal bounds the first row drops out by its state and the third by its date.
    c.setOrder(2);
    // The date followed by the state as STR() text selects one state of one day.
    c.setScope("2024.05.01         0", "2024.05.01         0");
    EXPECT_EQ(c.count(), 1);
}

TEST_F(TableOrders, DeletedQuotationLinesLeaveBothTagsBeforeThePack)
{
    DataTable scratch;
    ASSERT_TRUE(CreateQuoteLineStructure(scratch, folders.dataFolder() + "GWGLST.DBF"));
    DataTable t;
    OpenQuoteLineTable(t);
    add(t, {{"LST01", "1"}, {"LST_X", "Y"}});
    add(t, {{"LST01", "1"}, {"LST_X", "N"}});
    // The record is locked before it is marked, as the table is open for sharing.
    t.table().lockRecord(2);
    t.table().markDeleted();
    t.table().unlock();
    // Both tags must drop the record as soon as it is marked, although it is still in the table.
    for (int order : {1, 2}) {
        t.cursor().setOrder(order);
        EXPECT_EQ(t.cursor().count(), 1) << order;
    }
}

} // namespace
