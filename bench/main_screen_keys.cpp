// The main screen's command loop handling 10,000 scripted keys on the headless console: roots,
// scrolling (with redraws and bounds), colours, marker styles and wrong keys, as a user mixes
// them. Goal: under one second for the 10,000.

#include <benchmark/benchmark.h>

#include <array>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/scan_codes.h"

namespace {

constexpr int kKeys = 10000;

using tks::kScanDown, tks::kScanEnd, tks::kScanF5, tks::kScanF6, tks::kScanF7, tks::kScanHome,
    tks::kScanLeft, tks::kScanPgDn, tks::kScanPgUp, tks::kScanRight, tks::kScanUp;

// One cycle of keys; each is a keystroke as the keyboard buffer holds it.
// clang-format off
const std::array<tks::Keystroke, 20> kCycle = {{
    {'3', 0},       {0, kScanDown}, {0, kScanDown},  {'0', 0},       {0, kScanPgDn},
    {0, kScanF5},   {'=', 0},       {0, kScanEnd},   {0, kScanDown}, {0, kScanF7},
    {'q', 0},       {0, kScanUp},   {0, kScanPgUp},  {0, kScanHome}, {0, kScanHome},
    {0, kScanF6},   {'-', 0},       {0, kScanRight}, {0, kScanLeft}, {'1', 0},
}};
// clang-format on

// Keys `gapMs` apart: 0 puts them all in the buffer at once, so only their handling is timed;
// a gap makes the loop wait between keys too (clock and idle check on every poll).
void HandleScriptedKeys(benchmark::State& state) {
  const uint64_t gapMs = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    tks::Session s(tks::RunTablaturoskope);
    s.press("Enter");
    for (int i = 0; i < kKeys; ++i) s.backend().ScriptKey(kCycle[i % kCycle.size()], gapMs);
    state.ResumeTiming();
    s.idle(1);
    state.PauseTiming();
    if (s.finished()) state.SkipWithError("the program ended early");
    state.ResumeTiming();
  }
  state.counters["keys"] = kKeys;
  state.counters["us_per_key"] =
      benchmark::Counter(static_cast<double>(kKeys), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(HandleScriptedKeys)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
