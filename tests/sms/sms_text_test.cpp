// Text rules of the SMS dialog: number parts, age, placeholders, cost check.
#include "sms/sms_recipients.h"
#include "sms/sms_text.h"

#include <gtest/gtest.h>

// Checks the dialog's text and number rules as plain functions, with neither a dialog nor a
// service. Dates are passed in, so the results do not depend on the day the tests run.
TEST(SmsText, NumberParts)
{
    struct Case { QString number, first, middle, last; };
    // Part one is the first three digits, the last part the final four, and the middle whatever
    // lies between. Seven digits leave the middle empty; six or fewer give no parts at all.
    const QList<Case> cases = {
        {"01012345678", "010", "1234", "5678"},   // mobile, 11 digits
        {"0212345678", "021", "234", "5678"},     // Seoul: first exchange digit in part one
        {"1234567", "123", "", "4567"},
        {"123456", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        const sms::NumberParts parts = sms::splitNumber(c.number);
        EXPECT_EQ(parts.first, c.first) << c.number.toStdString();
        EXPECT_EQ(parts.middle, c.middle) << c.number.toStdString();
        EXPECT_EQ(parts.last, c.last) << c.number.toStdString();
    }
}

TEST(SmsText, AffordableCountRoundsHalvesToEvenAndRefusesNoPrice)
{
    EXPECT_EQ(sms::affordableCount(330, 20), 16);   // 16.5
    EXPECT_EQ(sms::affordableCount(350, 20), 18);   // 17.5
    EXPECT_EQ(sms::affordableCount(45, 30), 2);     // 1.5
    EXPECT_EQ(sms::affordableCount(40, 30), 1);
    EXPECT_EQ(sms::affordableCount(0, 20), 0);
    // A negative balance is not clamped to zero: -1.5 goes to the even -2.
    EXPECT_EQ(sms::affordableCount(-30, 20), -2);   // -1.5
    // No value means the price is unusable, which differs from a count of 0.
    EXPECT_FALSE(sms::affordableCount(330, 0).has_value());
    EXPECT_FALSE(sms::affordableCount(330, -5).has_value());
}

TEST(SmsText, AgeAndPlaceholders)
{
    const QDate today(2026, 6, 15);
    // Only the years count: 2026 - 1980 + 1 = 47, although the birthday is still ahead.
    EXPECT_EQ(sms::koreanAge(QDate(1980, 12, 31), today), 47);
    // The same sum would give 1, but a birth date of today yields 0, as a future one does.
    EXPECT_EQ(sms::koreanAge(QDate(2026, 6, 15), today), 0);
    EXPECT_EQ(sms::koreanAge(QDate(2027, 1, 1), today), 0);
    EXPECT_EQ(sms::ageText(std::nullopt, today), "");
    EXPECT_EQ(sms::ageText(QStringLiteral("  "), today), "");
    EXPECT_EQ(sms::ageText(QStringLiteral("1980.12.31"), today), "47");
    // A missing or blank date gives an empty text, an unreadable one "0".
    EXPECT_EQ(sms::ageText(QStringLiteral("80.12"), today), "0");
    EXPECT_EQ(sms::ageText(QStringLiteral("1980.13.45"), today), "0");

    // The name is trimmed and each occurrence replaced; single brackets are left alone.
    EXPECT_EQ(sms::personalise(QStringLiteral("[[성명]]님 [[나이]]세, [[성명]]님"), QStringLiteral(" 홍길동 "), "47"),
              QStringLiteral("홍길동님 47세, 홍길동님"));
    EXPECT_EQ(sms::personalise(QStringLiteral("안녕 [성명]"), QStringLiteral("홍"), "1"),
              QStringLiteral("안녕 [성명]"));
}
