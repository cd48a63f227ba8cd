#include "foundation/pick_list_follow.h"

#include <vector>

namespace gw {

int FollowEntry(const QList<QByteArray> &before, const QList<QByteArray> &now, int index)
{
    if (index < 0 || index >= before.size())
        return -1;
    const qsizetype n = before.size();
    const qsizetype m = now.size();
    // cost[i][j]: the fewest steps laying before[i..] over now[j..].
    std::vector<std::vector<int>> cost(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n; i >= 0; --i) {
        for (qsizetype j = m; j >= 0; --j) {
            if (i == n || j == m) {
                cost[i][j] = int((n - i) + (m - j));
                continue;
            }
            const int pair = cost[i + 1][j + 1] + (before[i] == now[j] ? 0 : 1);
            cost[i][j] = std::min({pair, cost[i + 1][j] + 1, cost[i][j + 1] + 1});
        }
    }
    // Walk the cheapest laying from the top; a cell kept equal first, then
    // a cell inserted or deleted elsewhere, a cell changed in place last.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        const int here = cost[i][j];
        if (before[i] == now[j] && here == cost[i + 1][j + 1]) {
            if (i == index)
                return int(j);
            ++i, ++j;
        } else if (here == cost[i][j + 1] + 1) {
            ++j;   // inserted elsewhere
        } else if (here == cost[i + 1][j] + 1) {
            if (i == index)
                return -1;   // deleted elsewhere
            ++i;
        } else {
            if (i == index)
                return int(j);   // changed in place
            ++i, ++j;
        }
    }
    return -1;
}

} // namespace gw
