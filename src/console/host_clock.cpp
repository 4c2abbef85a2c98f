#include "console/host_clock.h"

#include <time.h>

namespace tks {

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] ClockReading HostTimeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The local time of a second is worked out once: the program asks for the time several times
  // at every key, and the conversion through the time zone costs more than all the rest.
  thread_local time_t second = -1;
  thread_local tm local{};
  if (ts.tv_sec != second) {
    localtime_r(&ts.tv_sec, &local);
    second = ts.tv_sec;
  }
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

[[gnu::hot]] uint64_t HostSteadyUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

[[gnu::hot]] int MsToNextSecond() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return 1000 - static_cast<int>(ts.tv_nsec / 1000000) + 1;
}

}  // namespace tks
