// In-process cost of the selector's listing and the viewer's loading, from 1,000 to 100,000
// entries and lines, to show how each grows. bench/run.sh puts the figures beside the whole
// commands and their peers (ls -U, wc -l).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "perf/disk_work.h"
#include "perf/fixtures.h"
#include "program/program.h"

namespace {

std::string Directory(int entries) {
  const std::string dir = perf::ScratchFolder() + "/dir-" + std::to_string(entries);
  perf::MakeDirectory(dir, entries);
  return dir;
}

// The 500,000-byte, 3,500-line file the viewer is measured on.
std::string SongFile() {
  const std::string path = perf::ScratchFolder() + "/song.txt";
  perf::MakeTextFile(path, 3500, 500000);
  return path;
}

// Lines of 14 characters: 100,000 of them stay under the 2 MiB the console reads of a text
// file, so the reading is measured over the whole range.
std::string TextFile(int lines) {
  const std::string path = perf::ScratchFolder() + "/l" + std::to_string(lines) + ".txt";
  perf::MakeTextFile(path, lines, static_cast<long>(lines) * 16);
  return path;
}

void BM_ListDirectory(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = Directory(entries);
  tks::Console con(backend, options);
  tks::Program p(con);
  for (auto _ : state) benchmark::DoNotOptimize(perf::ListLikeSelector(p));
  state.SetComplexityN(entries);
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ListDirectory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Every line of the file read through the console, with no 3,500-line stop, so the cost of the
// text reading itself shows over the whole range.
void BM_ReadTextLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string path = TextFile(lines);
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = perf::ScratchFolder();
  tks::Console con(backend, options);
  const std::string name = path.substr(path.rfind('/') + 1);
  for (auto _ : state) benchmark::DoNotOptimize(perf::ReadEveryLine(con, name));
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadTextLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The viewer's own loading of the 500,000-byte, 3,500-line file, lines released after each.
void BM_LoadTextFile(benchmark::State& state) {
  const std::string path = SongFile();
  tks::HeadlessBackend backend;
  tks::ConsoleOptions options;
  options.startDirectory = perf::ScratchFolder();
  tks::Console con(backend, options);
  tks::Program p(con);
  const std::string name = path.substr(path.rfind('/') + 1);
  for (auto _ : state) benchmark::DoNotOptimize(perf::LoadLikeViewer(p, name));
  state.SetItemsProcessed(state.iterations() * 3500);
}
BENCHMARK(BM_LoadTextFile)->Unit(benchmark::kMillisecond);

// The floors under the two: what any program must do for the same result. Listing: the
// folder's entries read with getdents64 in large pieces, and a stat of each of the 80 entries
// a selector shows. Loading: the file read in one go and split at its line ends, as far as the
// viewer's 3,500 lines.
// The record getdents64 fills; glibc declares it only with _GNU_SOURCE's dirent64 names.
struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

void BM_ListingFloor(benchmark::State& state) {
  const std::string dir = Directory(static_cast<int>(state.range(0)));
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    long entries = 0, statted = 0;
    for (;;) {
      const long n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* d = reinterpret_cast<const linux_dirent64*>(buffer.data() + at);
        struct stat st;
        if (statted < 80 && fstatat(fd, d->d_name, &st, 0) == 0) ++statted;
        ++entries;
        at += d->d_reclen;
      }
    }
    close(fd);
    benchmark::DoNotOptimize(entries + statted);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListingFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadingFloor(benchmark::State& state) {
  const std::string path = SongFile();
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    close(fd);
    std::vector<std::string_view> lines;
    lines.reserve(3500);
    const char* at = buffer.data();
    const char* end = at + (n > 0 ? n : 0);
    while (at < end && lines.size() < 3500) {
      const char* nl = static_cast<const char*>(std::memchr(at, '\n', end - at));
      if (nl == nullptr) nl = end;
      lines.emplace_back(at, nl - at);
      at = nl + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * 3500);
}
BENCHMARK(BM_LoadingFloor)->Unit(benchmark::kMillisecond);

}  // namespace
