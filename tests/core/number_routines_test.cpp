/*
 * Runs the conversions between numbers and text through tables of inputs and expected results; the
 * loops stream the input into the check, so a failure names its row. The tests for FormatAmount
 * and MakeTimeStampId change state of the whole process, the default locale and the clock, and set
 * it back because later tests run in the same process.
 */
#include "core/clock.h"
#include "core/number_routines.h"
#include "core/gw_error.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace gw;

TEST(NumberRoutines, StrToIntSafe)
{
    // Commas and surrounding blanks are ignored and 가12나 gives 12, but a point, an exponent or an
    // inner minus makes the result 0. So does a number past the int range: 99999999999 gives 0,
    // 2147483647 still passes.
    const std::pair<const char *, int> cases[] = {
        {"1,234", 1234}, {"1.5", 0},  {" -12 ", -12}, {"1E3", 0}, {"99999999999", 0},
        {"", 0},         {"abc", 0},  {"+7", 7},      {"1-2", 0}, {"2147483647", 2147483647},
        {"가12나", 12},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(StrToIntSafe(QString::fromUtf8(text)), value) << text;
}

TEST(NumberRoutines, Masks)
{
    struct Case {
        const char *value;
        const char *mask;
        const char *expected;
    };
    // Comma masks fill from the right and pad with blanks to the mask's length: -1,500 in the nine
    // characters of 9,999,999 gets three blanks, and 1234567890 in 999,999 loses its leading
    // digits. Dotted masks fill from the left and stop where the digits end, so 2024 gets no
    // trailing dot.
    const Case cases[] = {
        {"", "999,999,999", "           "},
        {"abc", "9,999", "     "},
        {"1234567890", "999,999", "567,890"},
        {"1234567", "9,999,999,999", "    1,234,567"},
        {"123", "9,999", "  123"},
        {"12345", "9,999", "2,345"},
        {"-1,500", "9,999,999", "   -1,500"},
        {"12:30", "99:99", "12::3"},
        {"20240115", "9999.99.99", "2024.01.15"},
        {"2024.01.15", "9999.99.99", "2024.01.15"},
        {"2024", "9999.99.99", "2024"},
        {"8001011234567", "999999-9999999", "800101-1234567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatByMask(c.value, c.mask), QString::fromUtf8(c.expected)) << c.value << " " << c.mask;
}

TEST(NumberRoutines, FormatAmountIgnoresLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    // The German locale would group with dots. The mask sets a least width: eleven characters give
    // two blanks, while five do not cut -1,500.
    EXPECT_EQ(FormatAmount("###########", 1234567), "  1,234,567");
    EXPECT_EQ(FormatAmount("#####", -1500), "-1,500");
    EXPECT_EQ(FormatAmount("", 0), "0");
    EXPECT_EQ(FormatAmount("123", 1234567), "1,234,567");
    QLocale::setDefault(before);
}

TEST(NumberRoutines, FormatPhoneNumber)
{
    // The area part takes three characters, so 02 gets a leading blank and numbers of seven or
    // eight digits without an area code start with three.
    const std::pair<const char *, const char *> cases[] = {
        {"0212345678", " 02-1234-5678"},  // Seoul
        {"021234567", " 02-123-4567"},
        {"0212", " 02-12"},
        {"0311234567", "031-123-4567"},   // regional
        {"03112345678", "031-1234-5678"},
        {"01012345678", "010-1234-5678"}, // mobile
        {"0111234567", "011-123-4567"},
        {"07012345678", "070-1234-5678"}, // internet phone
        {"15881234", "   -1588-1234"},    // nationwide 15xx
        {"1234567", "   -123-4567"},
        {"12345678", "   -1234-5678"},
        {"123456789", "123-456789"},
        {"123", "123"},
        {"0212345678  \r", " 02-1234-5678"},
        {"", ""},
    };
    for (const auto &[digits, shown] : cases)
        EXPECT_EQ(FormatPhoneNumber(digits), shown) << digits;
}

TEST(NumberRoutines, IncrementCode)
{
    struct Case {
        const char *code;
        int step;
        const char *next;
    };
    // Trailing digits count up and keep their zeros, and the code grows only when they are used
    // up: 0099 gives 0100, B99 gives B100. Without digits a 1 is appended and the first character
    // dropped, ABC to BC1; an empty code gives 1 even with step 5.
    const Case cases[] = {
        {"A0009", 1, "A0010"},   {"0099", 1, "0100"},           {"99", 1, "100"},
        {"ABC", 1, "BC1"},       {" ABC", 1, "ABC1"},          {"2147483647", 1, "2147483648"},
        {"", 5, "1"},            {"B99", 1, "B100"},           {"X", 1, "1"},
        {"   00012", 1, "00013"}, {"0001", 5, "0006"},
        {"고객009", 1, "고객010"}, {"가나", 1, "나1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IncrementCode(QString::fromUtf8(c.code), c.step), QString::fromUtf8(c.next)) << c.code;
}

TEST(NumberRoutines, MakeTimeStampIdUsesTheClock)
{
    // 4C05140309 is the last digit of 2024, the month as a hexadecimal digit (12 is C), then day,
    // hour, minute and second in two digits each.
    const std::pair<QDateTime, const char *> cases[] = {
        {QDateTime(QDate(2024, 12, 5), QTime(14, 3, 9)), "4C05140309"},
        {QDateTime(QDate(2024, 10, 1), QTime(0, 0, 0)), "4A01000000"},
        {QDateTime(QDate(2025, 11, 30), QTime(23, 59, 59)), "5B30235959"},
        {QDateTime(QDate(2030, 9, 9), QTime(9, 9, 9)), "0909090909"},
    };
    for (const auto &[at, stamp] : cases) {
        setClock([at = at] { return at; });
        EXPECT_EQ(MakeTimeStampId(), stamp);
    }
    setClock({});
    EXPECT_EQ(MakeTimeStampId().size(), 10);
}

TEST(NumberRoutines, ReadAmountKeepsTheSignAndEveryDigitUpToEighteen)
{
    // Eighteen digits fit a qint64 whatever they are, nineteen may not: its maximum is
    // 9223372036854775807.
    const std::pair<const char *, qint64> cases[] = {
        {"1,234", 1234},
        {" -1,234", -1234},
        {"3,000,000,000", 3000000000LL},
        {"99,999,999,999", 99999999999LL},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"원", 0},
        {"1-2", 12},                       // only a leading '-' is a sign
        {"１２", 0},                       // full-width digits are no amount
        {"1234567890123456789", 123456789012345678LL},   // the 19th digit is not read
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(ReadAmount(QString::fromUtf8(text)), value) << text;
}

TEST(NumberRoutines, WidthCheckCountsTheSign)
{
    // -999999999 has nine digits and a sign, which fills ten characters; one more digit fails.
    EXPECT_TRUE(FitsWidth(9999999999LL, 10));
    EXPECT_FALSE(FitsWidth(10000000000LL, 10));
    EXPECT_TRUE(FitsWidth(-999999999LL, 10));
    EXPECT_FALSE(FitsWidth(-1000000000LL, 10));
    EXPECT_TRUE(FitsWidth(0, 1));
    EXPECT_EQ(LargestOfWidth(6), 999999);
    EXPECT_EQ(LargestOfWidth(12), 999999999999LL);
    try {
        CheckFitsWidth(12345678901LL, 10, QStringLiteral("미수잔액"));
        ADD_FAILURE() << "no error";
    } catch (const UserError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("미수잔액 값이 너무 큽니다 (최대 10자리). 확인 요망"));
    }
    EXPECT_NO_THROW(CheckFitsWidth(-999999999LL, 10, QStringLiteral("미수잔액")));
}
