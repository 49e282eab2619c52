/*
 * Runs the pending Qt events, at most once per interval after the last pass.
 */
#include "core/ui/EventPump.h"

#include <QCoreApplication>

namespace qm {

void EventPump::Pump() {
    if (std::chrono::steady_clock::now() - FLastPump >= Interval) PumpNow();
}

void EventPump::PumpNow() {
    QCoreApplication::processEvents();
    FLastPump = std::chrono::steady_clock::now();
}

} // namespace qm
