/*
 * Feeds the sort dialog its nineteen fixed choices, seventeen found by index order number and two
 * by tag name.
 */
#include "customers/gwmain_all_sort.h"

namespace gw {

namespace {

QList<SortItem> sortItems()
{
    static const char *const byNumber[] = {
        "1.고객성명", "2.고객분류", "3.관리번호", "4.구분코드", "5.구분일자", "6.주민번호",
        "7.직    업", "8.D.M.주소", "9.회원번호", "A.자격증No", "B.직장우편", "C.직장상호",
        "D.직장직책", "E.자택우편", "F.이용실적(내림차순)", "G.거래횟수(내림차순)", "H.누적금액(내림차순)"};
    QList<SortItem> items;
    // The number is the caption's position, so "A.자격증No" gets 10 and the last one 17; moving a
    // caption changes its order.
    for (const char *caption : byNumber)
        items.append({QString::fromUtf8(caption), {}, int(items.size()) + 1});
    items.append({QStringLiteral("I.미수금액(해당고객)"), "GWM58"});
    items.append({QStringLiteral("J.최근거래"), "GWM70"});
    return items;
}

} // namespace

TFormGWMainAllSort::TFormGWMainAllSort(QWidget *parent)
    : SortDialog(QStringLiteral("FormGWMainAllSort"), QStringLiteral("정렬순서"), sortItems(), &TargetTable, parent)
{
}

} // namespace gw
