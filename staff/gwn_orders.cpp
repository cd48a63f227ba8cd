/*
 * Builds the fixed list of staff sort orders on the first call and returns a reference to that
 * same list from then on.
 */
#include "staff/gwn_orders.h"

namespace gw {

const QList<StaffOrder> &StaffOrders()
{
    // The order of rows here is the order in which the sort dialog lists them. A caption's leading
    // number is not its tag: caption 7 carries tag 8 and caption C carries tag 14.
    static const QList<StaffOrder> orders = {
        {QStringLiteral("1.직원성명순"), QStringLiteral("1.직원성명"), "GWM01", 1},
        {QStringLiteral("2.직원분류순"), QStringLiteral("2.근무구분"), "GWM04", 2},
        {QStringLiteral("3.관리번호순"), QStringLiteral("3.관리번호"), "GWM05", 3},
        {QStringLiteral("4.구분코드순"), QStringLiteral("4.구분코드"), "GWM06", 4},
        {QStringLiteral("5.구분일자순"), QStringLiteral("5.구분일자"), "GWM07", 5},
        {QStringLiteral("6.주민번호순"), QStringLiteral("6.주민번호"), "GWM08", 6},
        {QStringLiteral("7.D.M 주소순"), QStringLiteral("7.D.M.주소"), "GWM17", 8},
        {QStringLiteral("8.회원번호순"), QStringLiteral("8.회원번호"), "GWM19", 9},
        {QStringLiteral("9.자 격 증순"), QStringLiteral("9.자격증No"), "GWM20", 10},
        {QStringLiteral("A.지사우편순"), QStringLiteral("A.지사우편"), "GWM21", 11},
        {QStringLiteral("B.지사상호순"), QStringLiteral("B.지사상호"), "GWM24", 12},
        {QStringLiteral("C.자택우편순"), QStringLiteral("C.자택우편"), "GWM31", 14},
    };
    return orders;
}

} // namespace gw
