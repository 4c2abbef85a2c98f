// One piece of the program's disk work as a whole command, so that it can be timed the same
// way as the peer command beside it (`perf_pty commands` runs the two in turn), and the
// fixtures it is timed on.
//
//   perf_once list DIR                  the selector's listing of DIR (the list filled and ordered)
//   perf_once load FILE                 the viewer's loading of FILE (at most 3500 lines)
//   perf_once read FILE                 every line of FILE read the viewer's way, with no stop
//   perf_once make-dir DIR N            a directory of N entries
//   perf_once make-text FILE LINES BYTES  a CR LF text file of LINES lines and BYTES bytes

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "disk_work.h"
#include "fixtures.h"
#include "program/program.h"

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  try {
    if (cmd == "make-dir" && argc == 4) {
      perf::MakeDirectory(argv[2], std::atoi(argv[3]));
      return 0;
    }
    if (cmd == "make-text" && argc == 5) {
      perf::MakeTextFile(argv[2], std::atoi(argv[3]), std::atol(argv[4]));
      return 0;
    }
    if ((cmd == "list" || cmd == "load" || cmd == "read") && argc == 3) {
      namespace fs = std::filesystem;
      const fs::path target = fs::absolute(argv[2]);
      tks::HeadlessBackend backend;
      tks::ConsoleOptions options;
      options.startDirectory = cmd == "list" ? target.string() : target.parent_path().string();
      tks::Console con(backend, options);
      tks::Program p(con);
      const std::string name = target.filename().string();
      int n = cmd == "list"   ? perf::ListLikeSelector(p)
              : cmd == "load" ? perf::LoadLikeViewer(p, name)
                              : perf::ReadEveryLine(con, name);
      std::printf("%d\n", n);
      return n < 0 ? 1 : 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "perf_once: %s\n", e.what());
    return 1;
  }
  std::fputs(
      "usage: perf_once list DIR | load FILE | read FILE | make-dir DIR N |"
      " make-text FILE LINES BYTES\n",
      stderr);
  return 2;
}
