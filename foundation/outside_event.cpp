/*
 * Queues outside work behind a waiting write and drops it when its context object no longer
 * exists.
 */
#include "foundation/outside_event.h"

#include "core/action.h"
#include "engine/locks.h"

#include <QPointer>

namespace gw {

void RunOutsideEvent(const QObject *context, std::function<void()> work)
{
    gwdb::locks::runAfterWaits([alive = QPointer<const QObject>(context), work = std::move(work)] {
        if (alive)
            RunAction(work);
    });
}

} // namespace gw
