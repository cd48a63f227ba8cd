// The derived keys of a customer record: phone keys and their stored form,
// the phone and address search texts, lunar keys, DM target, e-mail.
#include "data/customer_keys.h"

#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace gw;

TEST(GwMainKeys, PhoneKeys)
{
    struct Case {
        const char *typed, *digits, *tail, *stored;
    };
    const Case cases[] = {
        {"02-555-1234", "025551234", "1234", " 02-555-1234"},   // Seoul, nine digits
        {"010-1234-5678", "01012345678", "5678", "010-1234-5678"},
        {"01", "", "", ""},                                     // the preset mobile alone
        {"1234", "", "", ""},                                   // four digits: no key
        {"   -          ", "", "", ""},                        // an empty mask
    };
    for (const Case &c : cases) {
        const PhoneKey k = MakePhoneKey(QLatin1String(c.typed));
        EXPECT_EQ(k.digits, QLatin1String(c.digits)) << c.typed;
        EXPECT_EQ(k.tail, QLatin1String(c.tail)) << c.typed;
        EXPECT_EQ(k.stored(), QLatin1String(c.stored)) << c.typed;
    }
    // Short numbers still count in the phone search text, in its order.
    EXPECT_EQ(PhoneSearchText("01", "02-555-1234", "", "", "", "", "031-1"), QStringLiteral("010255512340311"));
    EXPECT_EQ(PhoneSearchText(QString(20, '1'), QString(20, '2'), QString(20, '3'), QString(20, '4'),
                              QString(20, '5'), QString(20, '6'), QString(20, '7')).size(), 91);
}

TEST(GwMainKeys, LunarDmAndEmail)
{
    EXPECT_EQ(LunarKey("1990.05.17", true, "+01.01"), QStringLiteral("-05.17"));
    EXPECT_EQ(LunarKey("1990.05.17", false, ""), QStringLiteral("+05.17"));
    EXPECT_EQ(LunarKey("    .  .  ", true, "+01.01"), QStringLiteral("+01.01"));
    EXPECT_EQ(LunarKey("1990.00.00", false, ""), QString());

    EXPECT_EQ(DmTarget(false, false), 0);
    EXPECT_EQ(DmTarget(true, false), 1);
    EXPECT_EQ(DmTarget(false, true), 2);
    EXPECT_EQ(DmTarget(true, true), 3);
    EXPECT_EQ(DmZip(1, "11111", "22222"), QStringLiteral("11111"));
    EXPECT_EQ(DmZip(3, "11111", "22222"), QStringLiteral("22222"));

    EXPECT_EQ(JoinEmail("  hong", "exa mple.com "), QStringLiteral("hong@example.com"));
    EXPECT_EQ(JoinEmail("   ", " "), QString());
    QString name, site;
    SplitEmail(" hong@ex@ample.com ", name, site);
    EXPECT_EQ(name, QStringLiteral("hong"));
    EXPECT_EQ(site, QStringLiteral("ex@ample.com"));
    SplitEmail("nobody", name, site);
    EXPECT_EQ(name, QStringLiteral("nobody"));
    EXPECT_EQ(site, QString());

    EXPECT_EQ(AddressSearchKey(" 101호 ", "", "서울시  강남구", " 부산시"),
              QStringLiteral("101호 서울시 강남구 부산시"));
}
