// Bytes the terminal renderer writes for the main screen's two commonest changes: a root change
// (header colours and three rows of labels) and a scroll by one chord kind (the whole board).
// The screens come from the real program on the headless console; the renderer diffs them the
// way the terminal backend does. Goals: a root change under 1 KB, a scroll under 12 KB.

#include <benchmark/benchmark.h>

#include <string>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"

namespace {

struct Frames {
  tks::Display before, after;
};

// The main screen for A, then after one key: a key name, or a character to type.
Frames ScreensAround(const char* key) {
  tks::Session s(tks::RunTablaturoskope);
  s.press("Enter");
  Frames f;
  f.before = s.console().CurrentDisplay();
  if (tks::KeyByName(key))
    s.press(key);
  else
    s.type(key);
  f.after = s.console().CurrentDisplay();
  return f;
}

tks::CellGrid Compose(const tks::Display& d, tks::ColourTier tier) {
  tks::CellGrid grid;
  tks::ComposeText(d, tier, true, grid);
  return grid;
}

void ChangeBytes(benchmark::State& state, const char* key, tks::ColourTier tier) {
  const Frames frames = ScreensAround(key);
  const tks::CellGrid before = Compose(frames.before, tier);
  const tks::CellGrid after = Compose(frames.after, tier);
  const tks::CursorState cursor{};
  size_t bytes = 0, full = 0;
  for (auto _ : state) {
    tks::Renderer r(tks::RenderStyle{tier, tks::Charset::Utf8});
    std::string out;
    r.Frame(before, cursor, out);
    full = out.size();
    out.clear();
    r.Frame(after, cursor, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["first_frame_bytes"] = static_cast<double>(full);
}

void RootChange(benchmark::State& state) {
  ChangeBytes(state, "0", static_cast<tks::ColourTier>(state.range(0)));
}
void Scroll(benchmark::State& state) {
  ChangeBytes(state, "Down", static_cast<tks::ColourTier>(state.range(0)));
}

// Arguments: 0 truecolor, 1 the 256-colour palette, 2 sixteen ANSI colours.
BENCHMARK(RootChange)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Scroll)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
