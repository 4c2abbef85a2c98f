// The viewer's loading of a 500,000-byte file of 3,500 lines: LoadTextFile (the open reads and
// decodes the whole file, then one heap block per line) and FreeLineStore.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/headless/headless_backend.h"
#include "files/text_viewer.h"
#include "perf/fixtures.h"
#include "program/program.h"

namespace {

// The same text with Unix line ends and in UTF-8: every character of the Russian lines is
// decoded into CP866 and every line end gets its CR.
std::string Utf8UnixFile() {
  const std::string path = perf::ScratchFolder() + "/utf8-3500.txt";
  std::string text;
  const std::string line = "Am  Dm  E  Am   Во поле берёза стояла, во поле кудрявая стояла ";
  for (int l = 0; l < 3500; ++l) {
    std::string row;
    while (row.size() + line.size() < 142) row += line;
    row.resize(141 - (l % 3 == 0 ? 0 : 1));
    while ((static_cast<unsigned char>(row.back()) & 0xC0) == 0x80 ||
           static_cast<unsigned char>(row.back()) >= 0xC0)
      row.pop_back();  // no character cut in half
    text += row + "\n";
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

// The same text in Windows-1251 with DOS line ends: uchardet reads it all to tell the encoding,
// and iconv converts it before its characters go to CP866.
std::string Windows1251File() {
  const std::string utf8 = Utf8UnixFile();
  const std::string path = perf::ScratchFolder() + "/w1251-3500.txt";
  const std::string command =
      "sed 's/$/\\r/' '" + utf8 + "' | iconv -f UTF-8 -t CP1251 > '" + path + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
  return path;
}

void Load(benchmark::State& state, const std::string& path) {
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = perf::ScratchFolder();
  tks::Console con(backend, options);
  tks::Program p(con);
  const std::string name = path.substr(path.rfind('/') + 1);
  tks::LineStore store;
  int lines = 0;
  for (auto _ : state) {
    tks::LoadTextFile(p, store, name);
    lines = store.LineCount;
    tks::FreeLineStore(p, store);
  }
  state.counters["lines"] = lines;
}

void BM_LoadDosText(benchmark::State& state) {
  const std::string path = perf::ScratchFolder() + "/viewer-500000.txt";
  perf::MakeTextFile(path, 3500, 500000);
  Load(state, path);
}
BENCHMARK(BM_LoadDosText)->Unit(benchmark::kMillisecond);

void BM_LoadUtf8UnixText(benchmark::State& state) {
  Load(state, Utf8UnixFile());
}
BENCHMARK(BM_LoadUtf8UnixText)->Unit(benchmark::kMillisecond);

void BM_LoadWindows1251Text(benchmark::State& state) {
  Load(state, Windows1251File());
}
BENCHMARK(BM_LoadWindows1251Text)->Unit(benchmark::kMillisecond);

}  // namespace
