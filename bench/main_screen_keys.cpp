// The main screen's command loop handling 10,000 scripted keys on the headless console: roots,
// scrolling (with redraws and bounds), colours, marker styles and wrong keys, as a user mixes
// them. Goal: under one second for the 10,000.

#include <benchmark/benchmark.h>

#include <array>

#include "app/start_up.h"
#include "console/headless/session.h"

namespace {

constexpr int kKeys = 10000;

// One cycle of keys; each is a keystroke as the keyboard buffer holds it.
const std::array<tks::Keystroke, 20> kCycle = {{
    {'3', 0},  {0, 0x50}, {0, 0x50}, {'0', 0},  {0, 0x51}, {0, 0x3F}, {'=', 0},
    {0, 0x4F}, {0, 0x50}, {0, 0x41}, {'q', 0},  {0, 0x48}, {0, 0x49}, {0, 0x47},
    {0, 0x47}, {0, 0x40}, {'-', 0},  {0, 0x4D}, {0, 0x4B}, {'1', 0},
}};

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
