#pragma once
// The host's clocks as the backends for real screens read them.

#include <cstdint>

#include "console/backend.h"

namespace tks {

// The local time of day.
ClockReading HostTimeOfDay();
// Microseconds and milliseconds on a clock that never goes back.
uint64_t HostSteadyUs();
inline uint64_t HostSteadyMs() {
  return HostSteadyUs() / 1000;
}
// Milliseconds until just after the local clock's next whole second: how long a waiting
// program whose screen changes only with the clock may sleep.
int MsToNextSecond();

}  // namespace tks
