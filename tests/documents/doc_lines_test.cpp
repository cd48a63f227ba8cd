// The line rules: exact products, date-key ranges compared as text and the
// next document number of one party.
#include "documents/doc_lines.h"
#include "core/number_routines.h"

#include "tests/documents/doc_fixture.h"

using namespace gw;
using namespace gw::test;

// Checks the line rules on two levels: the amount and key helpers as plain functions, then the
// date filter, the party filter and the next number against seven records written to a temporary
// data folder. The expected counts depend on exactly which lines are added, so another line shifts
// several of them.
TEST(DocLineRules, ProductsAreExactForTheLargestEntries)
{
    EXPECT_EQ(SupplyAmount(1500, 3), 4500);
    EXPECT_EQ(VatAmount(4500, 10), 450);
    // The fraction is cut, not rounded: 12345 x 10 / 100 is 1234.5 and gives 1234.
    EXPECT_EQ(VatAmount(12345, 10), 1234);
    // Far beyond 32 bits, so the factors must be widened before they are multiplied.
    EXPECT_EQ(SupplyAmount(99999999, 9999999), 999999890000001LL);
    EXPECT_EQ(VatAmount(99999999999LL, 99), 98999999999LL);
    EXPECT_EQ(ReadAmount(QStringLiteral("99,999,999,999")), 99999999999LL);
    EXPECT_EQ(ReadAmount(QStringLiteral(" -1,234")), -1234);
    EXPECT_EQ(PadDocumentKey(QStringLiteral(" 12 ")), QStringLiteral("        12"));
    EXPECT_EQ(PadTwoDigits(QStringLiteral("3")), QStringLiteral("03"));
}

using DocLineTables = DocFixture;

TEST_F(DocLineTables, DateKeyRangesAndNextNumbers)
{
    const QString party = QStringLiteral("         1");
    for (const char *date : {"20261130", "20261201", "20261215", "20261231", "20270101"})
        addLine(party, QStringLiteral("         1"), QString::fromLatin1(date), 1, 1, QString::fromLatin1(date));
    addLine(party, QStringLiteral("         9"), QStringLiteral("x"), 1, 1);
    // Higher than party 1's numbers, to show below that another party's lines do not count.
    addLine(QStringLiteral("         2"), QStringLiteral("        12"), QStringLiteral("x"), 1, 1);
    DataTable t;
    OpenDocumentLineTable(t);
    struct Case {
        QString from, to;
        int count;
    };
    // No scope is set yet, so both parties count: December has the 1st, 15th and 31st plus two
    // lines on addLine's default date, the 17th.
    const Case cases[] = {
        {QStringLiteral("2026.12"), QStringLiteral("2026.12"), 5},   // the month (three lines of 17th too)
        {QStringLiteral("2026.12.15"), QStringLiteral("2026.12.15"), 1},
        {QStringLiteral("2026.12.01"), QStringLiteral("2026.12.17"), 4},
        {QStringLiteral("2026.11.30"), QStringLiteral("2027.01.01"), 7},
        {QString(QChar(1)), QString(QChar(0xFF)), 7},
        {QStringLiteral("2027.02"), QStringLiteral("2027.02"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + " " + c.to).toStdString());
        EXPECT_EQ(t.cursor().countMatching(DateKeyBetween(c.from, c.to)), c.count);
    }
    EXPECT_EQ(t.cursor().countMatching(PartyLines(party)), 6);
    t.cursor().setOrder(QByteArrayLiteral("LST01"));
    t.cursor().setScope(cp949::encode(party), cp949::encode(party));
    // The scope leaves party 1 with the numbers 1 and 9, so 9 + 1 is next.
    EXPECT_EQ(NextDocumentNo(t), QStringLiteral("        10"));
    t.cursor().setScope("         3", "         3");
    // A party without lines starts at 1.
    EXPECT_EQ(NextDocumentNo(t), QStringLiteral("         1"));
}
