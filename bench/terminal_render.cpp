// Bytes the terminal backend writes: a one-cell change, a full repaint in each colour tier, a
// second of an idle screen with a blinking message, and a frame of the saver's graphics stage
// with the palette sent as OSC 4 or as the cells' colours. The screens come from the real
// program on the headless console and go through the same composing, diffing and palette code
// as the terminal backend. Each figure is a counter (bytes), not a time.
// Goals: one cell <= 40 B, full truecolor repaint < 24 KB, blinking < 200 B/s, graphics frame
// < 3 KB with OSC 4 and < 100 KB with cell colours.

#include <benchmark/benchmark.h>

#include <string>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/terminal/graphics_compose.h"
#include "console/terminal/palette_sync.h"
#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"

namespace tks {
namespace {

Display MainScreen() {
  Session s(RunTablaturoskope);
  s.press("Enter");
  return s.console().CurrentDisplay();
}

size_t FrameBytes(Renderer& r, const Display& d, bool blinkVisible = true) {
  CellGrid grid;
  ComposeText(d, r.Style().tier, blinkVisible, grid);
  std::string out;
  r.Frame(grid, {d.view.cursorVisible, d.view.cursorColumn, d.view.cursorRow}, out);
  return out.size();
}

void SetCounter(benchmark::State& state, const char* name, double v) {
  state.counters[name] = benchmark::Counter(v, benchmark::Counter::kAvgIterations);
}

// The clock's last digit ticking (same colours), or a cell taking a colour of its own.
void BM_OneCellChange(benchmark::State& state) {
  const bool newColour = state.range(0) == 1;
  Display d = MainScreen();
  Renderer r;
  FrameBytes(r, d);
  const size_t cell = CellOffset(80, 25);  // column 80, row 25: the clock's last digit
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    d.cells[cell] = static_cast<uint8_t>('0' + i % 10);
    if (newColour) d.cells[cell + 1] = static_cast<uint8_t>(i % 2 ? 0x4E : 0x1A);
    ++i;
    bytes += FrameBytes(r, d);
  }
  SetCounter(state, "bytes", static_cast<double>(bytes));
}
BENCHMARK(BM_OneCellChange)->ArgName("new_colour")->Arg(0)->Arg(1);

void BM_FullRepaint(benchmark::State& state) {
  const auto tier = static_cast<ColourTier>(state.range(0));
  const Display d = MainScreen();
  Renderer r({tier, Charset::Utf8});
  size_t bytes = 0;
  for (auto _ : state) {
    r.Invalidate();
    bytes += FrameBytes(r, d);
  }
  SetCounter(state, "bytes", static_cast<double>(bytes));
}
BENCHMARK(BM_FullRepaint)
    ->ArgName("tier")
    ->Arg(static_cast<int>(ColourTier::TrueColour))
    ->Arg(static_cast<int>(ColourTier::Indexed256))
    ->Arg(static_cast<int>(ColourTier::Ansi16))
    ->Arg(static_cast<int>(ColourTier::Mono));

// The main screen waiting with a blinking 16-character status message: a present every 20 ms
// (the waiting loop's tick) for 10 s, the blink's phase taken from the time as the backend does.
void BM_BlinkingIdleSecond(benchmark::State& state) {
  Display d = MainScreen();
  for (int col = 65; col <= 80; ++col) {
    d.cells[CellOffset(col, 1)] = 'W';
    d.cells[CellOffset(col, 1) + 1] = 0x8E;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    Renderer r;
    FrameBytes(r, d);
    size_t second = 0;
    for (int ms = 0; ms < 10000; ms += 20) second += FrameBytes(r, d, (ms / 250) % 2 == 0);
    bytes += second / 10;
  }
  SetCounter(state, "bytes_per_s", static_cast<double>(bytes));
}
BENCHMARK(BM_BlinkingIdleSecond);

// Frames of the real graphics stage, taken every 33 ms (the backend's frame clock) after the
// first, which draws every cell.
void BM_GraphicsFrame(benchmark::State& state) {
  const bool osc4 = state.range(0) == 1;
  Session s(RunTablaturoskope);
  s.press("Enter").press("F3").idle(100);
  Renderer r;
  PaletteSync palette;
  CellGrid grid;
  std::string out;
  auto frame = [&](const Display& d) {
    out.clear();
    if (osc4) palette.Update(d, out);
    ComposeGraphics(d, ColourTier::TrueColour, osc4, grid);
    r.Frame(grid, {}, out);
    return out.size();
  };
  frame(s.console().CurrentDisplay());
  size_t bytes = 0;
  for (auto _ : state) {
    s.idle(33);
    bytes += frame(s.console().CurrentDisplay());
  }
  SetCounter(state, "bytes", static_cast<double>(bytes));
}
BENCHMARK(BM_GraphicsFrame)->ArgName("osc4")->Arg(1)->Arg(0);

}  // namespace
}  // namespace tks
