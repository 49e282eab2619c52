// Lets pending events run during long work on the GUI thread, but not more often than every
// 20 ms: workers may report thousands of times a second, and each pass through the event
// queue costs far more than the work between reports. The window must answer at least every
// 25 ms; the first report after the interval comes a few milliseconds later, so the interval
// leaves room for it.
#pragma once

#include <chrono>

namespace qm {

class EventPump {
  public:
    static constexpr auto Interval = std::chrono::milliseconds(20);

    // Runs pending events when the last pass was at least Interval ago (the first call always).
    void Pump();
    // Runs pending events now.
    void PumpNow();

  private:
    std::chrono::steady_clock::time_point FLastPump{};
};

} // namespace qm
