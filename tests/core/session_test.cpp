/*
 * Follows one Session through login, rights and customer field captions; the steps build on each
 * other, so their order matters.
 */
#include "core/session.h"

#include <gtest/gtest.h>

TEST(Session, RightsAndCaptions)
{
    gw::Session s;
    EXPECT_TRUE(s.cidPopupEnabled());
    EXPECT_EQ(s.edition, 1);
    EXPECT_TRUE(s.hasRight("SYS")); // logins off at start

    // From here the listed codes decide, ignoring case, until setLoginsOff grants the rest again.
    s.setUser("홍길동", {"ADD", "PRT"}, false);
    EXPECT_EQ(s.userName(), "홍길동");
    EXPECT_TRUE(s.hasRight("ADD"));
    EXPECT_TRUE(s.hasRight("prt"));
    EXPECT_FALSE(s.hasRight("DEL"));
    EXPECT_FALSE(s.hasRight("SYS"));
    EXPECT_TRUE(s.hasRight("OTHER")); // not a right code
    s.setLoginsOff();
    EXPECT_TRUE(s.hasRight("DEL"));

    EXPECT_EQ(gw::Session::customerFieldNumbers().size(), 19);
    EXPECT_EQ(s.customerFieldCaption("07"), "구분일자");
    EXPECT_EQ(s.customerFieldCaption("24"), "직장상호");
    EXPECT_EQ(s.customerFieldCaption("57"), "누적금액");
    s.setCustomerFieldCaption("07", "구입일자");
    EXPECT_EQ(s.customerFieldCaption("07"), "구입일자");
    s.resetCustomerFieldCaptions();
    EXPECT_EQ(s.customerFieldCaption("07"), "구분일자");
    // An unknown number gives an empty caption.
    EXPECT_EQ(s.customerFieldCaption("99"), "");
}
