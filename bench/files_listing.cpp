// The file selector's listing of a folder of 100,000 entries, beside `ls -U` of the same folder
// in the same run. The folder's names all need a short-name tail (perf/fixtures.h), the hard
// case for the short names.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/dos_names.h"
#include "console/headless/headless_backend.h"
#include "files/entry_list.h"
#include "perf/fixtures.h"
#include "program/program.h"

extern char** environ;

namespace {

std::string Folder(int entries) {
  const std::string dir = perf::ScratchFolder() + "/dir-" + std::to_string(entries);
  perf::MakeDirectory(dir, entries);
  return dir;
}

// What F10 and every change of folder do: ListDirectory (80 kept, the rest counted) and
// OrderEntries, with two drives.
void BM_SelectorListing(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = Folder(entries);
  tks::Console con(backend, options);
  tks::Program p(con);
  p.state.DriveCount = 2;
  tks::EntryList list;
  int found = 0;
  for (auto _ : state) {
    found = tks::ListDirectory(p, list);
    tks::OrderEntries(p, list);
    benchmark::DoNotOptimize(list.Count);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_SelectorListing)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole search with the attributes and size of every entry (one stat each), which the
// listing does not need once its 80 places are filled.
void BM_FullSearch(benchmark::State& state) {
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = Folder(static_cast<int>(state.range(0)));
  tks::Console con(backend, options);
  for (auto _ : state) {
    tks::SearchEntry e;
    int n = 0;
    for (int r = con.FindFirstEntry("*.*", 0x3F, e); r == 0; r = con.FindNextEntry(e)) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FullSearch)->Arg(100000)->Unit(benchmark::kMillisecond);

// The short names alone, in memory, for the same 100,000 names.
void BM_ShortNames(benchmark::State& state) {
  std::vector<std::string> names;
  for (const auto& e :
       std::filesystem::directory_iterator(Folder(static_cast<int>(state.range(0)))))
    names.push_back(e.path().filename().string());
  for (auto _ : state) benchmark::DoNotOptimize(tks::AssignShortNames(names));
}
BENCHMARK(BM_ShortNames)->Arg(100000)->Unit(benchmark::kMillisecond);

// `ls -U DIR > /dev/null` as a whole process, the peer of the listing.
void BM_LsUnsorted(benchmark::State& state) {
  const std::string dir = Folder(static_cast<int>(state.range(0)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>("ls"), const_cast<char*>("-U"),
                             const_cast<char*>(dir.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot run ls");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_LsUnsorted)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
