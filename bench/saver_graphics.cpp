// The screen saver's graphics stage on the headless console: what one animation frame costs the
// program, and what a whole second of the stage costs, from the switch to the graphics mode to
// the text screen put back. The headless display shows nothing, so these are the program's own
// costs; the frame clock is virtual and never sleeps.

#include <benchmark/benchmark.h>

#include "console/headless/headless_backend.h"
#include "console/scan_codes.h"
#include "program/clock.h"
#include "program/program.h"
#include "saver/saver.h"

namespace tks {
namespace {

void BM_CyclePaletteFrame(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  con.SetVideoMode(0x13);
  FillSaverPattern(p);
  uint16_t phase = 0;
  for (auto _ : state) {
    CyclePalette(p, phase);
    benchmark::DoNotOptimize(con.CurrentDisplay().palette.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CyclePaletteFrame);

void BM_FillSaverPattern(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  con.SetVideoMode(0x13);
  for (auto _ : state) {
    FillSaverPattern(p);
    benchmark::DoNotOptimize(con.CurrentDisplay().frame.data());
  }
}
BENCHMARK(BM_FillSaverPattern);

// One run of the stage, ended by a key after `ms` of virtual time: about 70 frames a second.
void BM_GraphicsStage(benchmark::State& state) {
  const uint64_t ms = static_cast<uint64_t>(state.range(0));
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  MarkActivity(p);
  uint64_t frames = 0;
  for (auto _ : state) {
    const uint64_t start = backend.NowMs();
    backend.ScriptKey(Keystroke{'x', kScanLetters['x' - 'a']}, ms);
    RunGraphicsSaver(p);
    con.ReadKeyCode();  // the keystroke the stage leaves behind
    frames += (backend.NowMs() - start) / HeadlessBackend::kFrameMs;
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GraphicsStage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tks
