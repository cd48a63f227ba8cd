/*
 * Keeps one replaceable clock function for the whole process, and reads the system's local time
 * while that function is empty.
 */
#include "core/clock.h"

namespace gw {

namespace {
std::function<QDateTime()> &installed()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime currentDateTime()
{
    const auto &clock = installed();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    installed() = std::move(clock);
}

} // namespace gw
