// The song companion's work: finding the chords of a 3,500-line song at load (goal: under 5 ms),
// one Tab step of the chord cursor with the board row following (goal: under 1 ms), and the
// bytes the terminal renderer writes for a Tab step, diffed as the terminal backend does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "chords/catalogue.h"
#include "console/headless/headless_backend.h"
#include "console/headless/session.h"
#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"
#include "files/song_view.h"
#include "files/text_viewer.h"
#include "perf/fixtures.h"
#include "program/program.h"
#include "song/song_chords.h"

namespace {

// 3,500 lines: a chord line over every lyric line, with catalogue chords and others mixed.
std::vector<std::string> SongLines() {
  const char* chordLines[] = {"Am      Dsus4   Cadd9   D/F#", "| Em7  G/B  | C  D  :| x2",
                              "F#m7b5  B7(b9)  Em  N.C.", "Hm   G   D   A"};
  const char* lyricLines[] = {"A river runs to the sea and the sea runs far away",
                              "Am I the one you were waiting for, my dear"};
  std::vector<std::string> lines;
  for (int i = 0; i < 3500; ++i)
    lines.emplace_back(i % 2 == 0 ? chordLines[(i / 2) % 4] : lyricLines[(i / 2) % 2]);
  return lines;
}

std::string SongFile() {
  const std::string path = perf::ScratchFolder() + "/song-3500.txt";
  std::string text;
  for (const std::string& line : SongLines()) text += line + "\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

void FindChordsOf3500Lines(benchmark::State& state) {
  const std::vector<std::string> lines = SongLines();
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  size_t chords = 0;
  for (auto _ : state) {
    const tks::song::SongChords song = tks::song::FindSongChords(views);
    chords = song.marks.size();
    benchmark::DoNotOptimize(song.marks.data());
  }
  state.counters["chords"] = static_cast<double>(chords);
}

// Tab after Tab through the whole song, the board row drawn for each chord.
void TabStep(benchmark::State& state) {
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = perf::ScratchFolder();
  tks::Console con(backend, options);
  tks::Program p(con);
  tks::FillChordCatalogue(p.catalogue);
  p.state.ViewerOpen = 1;
  tks::TextViewer v;
  const std::string path = SongFile();
  tks::LoadTextFile(p, v.store, tks::ViewedFile{path, true, "SONG-3~1.TXT"}, &v.rowKinds);
  tks::FindChordsOfStore(p, v);
  const int last = static_cast<int>(v.chords.marks.size()) - 1;
  for (auto _ : state) {
    if (v.currentChord == last) {
      state.PauseTiming();
      v.currentChord = -1;
      v.TopLine = 1;
      state.ResumeTiming();
    }
    tks::NextChord(p, v);
  }
  state.counters["chords"] = static_cast<double>(last + 1);
  tks::FreeLineStore(p, v.store);
}

// The viewer on the song, after `tabs` Tab presses and after one more.
void TabBytes(benchmark::State& state) {
  const int tabs = static_cast<int>(state.range(0));
  const std::string path = SongFile();
  tks::Session s([&](tks::Console& c) { tks::RunForPlayer(c, {}, path, "SONG-3~1.TXT"); });
  for (int i = 0; i < tabs; ++i) s.press("Tab");
  const tks::Display before = s.console().CurrentDisplay();
  s.press("Tab");
  const tks::Display after = s.console().CurrentDisplay();
  tks::CellGrid a, b;
  tks::ComposeText(before, static_cast<tks::ColourTier>(0), true, a);
  tks::ComposeText(after, static_cast<tks::ColourTier>(0), true, b);
  size_t bytes = 0;
  for (auto _ : state) {
    tks::Renderer r(tks::RenderStyle{static_cast<tks::ColourTier>(0), tks::Charset::Utf8});
    std::string out;
    r.Frame(a, tks::CursorState{}, out);
    out.clear();
    r.Frame(b, tks::CursorState{}, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(FindChordsOf3500Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(TabStep)->Unit(benchmark::kMicrosecond);
// Arguments: the Tabs before the measured one. 0: to the first chord, Am, from A major (a change
// of kind); 1: Am to Dsus4 (the engine's fingerings); 4: D/F# to Em7 (back to the catalogue
// row); 7: C to D (a change of root alone), all on the page shown.
BENCHMARK(TabBytes)->Arg(0)->Arg(1)->Arg(4)->Arg(7);

}  // namespace
