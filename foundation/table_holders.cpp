/*
 * Keeps the live registrations in order of construction, released backwards and reopened forwards.
 * The m_released flag links the two passes, so a holder registered in between is not reopened.
 */
#include "foundation/table_holders.h"

#include "core/action.h"

#include <QList>

namespace gw {

namespace {

QList<TableHolderRegistration *> &holders()
{
    static QList<TableHolderRegistration *> list;
    return list;
}

} // namespace

TableHolderRegistration::TableHolderRegistration(std::function<void()> release,
                                                 std::function<void()> reopen)
    : m_release(std::move(release)), m_reopen(std::move(reopen))
{
    holders().append(this);
}

TableHolderRegistration::~TableHolderRegistration()
{
    holders().removeAll(this);
}

void ReleaseTableHolders()
{
    // Walking a copy keeps the iterators valid if a callback registers another holder.
    const QList<TableHolderRegistration *> list = holders();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        (*it)->m_release();
        (*it)->m_released = true;
    }
}

QStringList ReopenTableHolders()
{
    QStringList failures;
    const QList<TableHolderRegistration *> list = holders();
    for (TableHolderRegistration *h : list) {
        if (!h->m_released)
            continue;
        // Cleared before the attempt, so a holder that fails is not tried again until it is next
        // released.
        h->m_released = false;
        try {
            h->m_reopen();
        } catch (const std::exception &e) {
            failures.append(exceptionMessage(e));
        }
    }
    return failures;
}

} // namespace gw
