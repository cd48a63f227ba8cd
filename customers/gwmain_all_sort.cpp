#include "customers/gwmain_all_sort.h"

#include "foundation/cursor_grid_model.h"

namespace gw {

namespace {

const QStringList &sortItems()
{
    static const QStringList items = {
        QStringLiteral("1.고객성명"), QStringLiteral("2.고객분류"), QStringLiteral("3.관리번호"),
        QStringLiteral("4.구분코드"), QStringLiteral("5.구분일자"), QStringLiteral("6.주민번호"),
        QStringLiteral("7.직    업"), QStringLiteral("8.D.M.주소"), QStringLiteral("9.회원번호"),
        QStringLiteral("A.자격증No"), QStringLiteral("B.직장우편"), QStringLiteral("C.직장상호"),
        QStringLiteral("D.직장직책"), QStringLiteral("E.자택우편"), QStringLiteral("F.이용실적(내림차순)"),
        QStringLiteral("G.거래횟수(내림차순)"), QStringLiteral("H.누적금액(내림차순)"),
        QStringLiteral("I.미수금액(해당고객)"), QStringLiteral("J.최근거래")};
    return items;
}

// Items after H select their tag by name.
const char *namedTag(int item)
{
    return item == 17 ? "GWM58" : item == 18 ? "GWM70" : nullptr;
}

} // namespace

TFormGWMainAllSort::TFormGWMainAllSort(QWidget *parent)
    : SortDialog(QStringLiteral("FormGWMainAllSort"), QStringLiteral("정렬순서"), sortItems(), parent)
{
}

void TFormGWMainAllSort::applyItem(int item)
{
    if (!TargetTable)
        return;
    if (const char *tag = namedTag(item))
        TargetTable->setOrder(QByteArray(tag));
    else
        TargetTable->setOrder(item + 1);
}

int TFormGWMainAllSort::itemOfCurrentOrder() const
{
    if (!TargetTable || TargetTable->order() == 0)
        return -1;
    const QByteArray name = TargetTable->orderName().toUpper();
    for (int item : {17, 18})
        if (name == namedTag(item))
            return item;
    const int order = TargetTable->order();
    return order <= 17 ? order - 1 : -1;
}

} // namespace gw
