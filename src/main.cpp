// The launcher: the command line, the backend, and the exit code.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/chord_command.h"
#include "app/start_up.h"
#include "console/console.h"
#include "console/standard_output.h"
#include "console/terminal/terminal_backend.h"

#ifndef TKS_VERSION
#define TKS_VERSION "3.6.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tablaturoskope [-h | --help | --version]\n"
    "       tablaturoskope --chord SYMBOL... [--tab] [--all]\n"
    "       tablaturoskope --name FRETS...\n"
    "A full-screen, keyboard-driven chord-fingering finder for the six-string guitar,\n"
    "on an 80x25 colour text screen. Run it without arguments in a terminal of at least\n"
    "80 columns and 25 rows; F1 shows the keys, Esc leaves.\n"
    "\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "  --chord SYMBOL...\n"
    "              print five fingerings of each chord as diagrams, string 1 at the top,\n"
    "              x for a string not played and o for an open one (Am7, F#m7b5, C7(b9),\n"
    "              D/F#, Hb; where one symbol names B natural H, a bare B is B flat)\n"
    "  --tab       with --chord: one line per fingering, low E first: x-0-2-2-1-0  Am\n"
    "  --all       with --chord: every fingering found, not only five\n"
    "  --name FRETS...\n"
    "              name the chord of each fingering, given low E first as x02210 or\n"
    "              x-0-2-2-1-0; a second reading follows after \" or \"\n"
    "An unknown symbol or fingering is reported on standard error, the others are still\n"
    "answered, and the exit code is 1.\n"
    "\n"
    "See tablaturoskope(1) for the keys of every screen.\n";

// The full-screen program takes no arguments; these answer before the terminal is touched, so
// they work from scripts, pipes and package checks. Anything else is refused with exit code 2.
// Returns the exit code when the command line has been answered.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (tks::IsChordCommand(args)) {
    const tks::CommandAnswer answer =
        tks::AnswerChordCommand(args, tks::StandardOutputTakesColour());
    tks::WriteStandardOutput(answer.out);
    tks::WriteStandardError(answer.err);
    return answer.exitCode;
  }
  const std::string_view arg = argv[1];
  const bool help = arg == "--help" || arg == "-h";
  if (argc == 2 && help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::puts("tablaturoskope " TKS_VERSION);
    return 0;
  }
  const std::string_view bad = (help || arg == "--version") ? argv[2] : arg;
  std::fprintf(stderr, "tablaturoskope: unexpected argument '%.*s' (try --help)\n",
               static_cast<int>(bad.size()), bad.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = AnswerCommandLine(argc, argv)) return *code;
  std::string error;
  auto terminal = tks::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "tablaturoskope: %s\n", error.c_str());
    return 2;
  }
  int code = 0;
  bool ctrlBreak = false;
  tks::Display last;
  {
    tks::Console console(*terminal);
    try {
      tks::RunTablaturoskope(console);
    } catch (const tks::ProgramEnd& end) {
      code = end.code;
      ctrlBreak = end.ctrlBreak;
    }
    last = console.CurrentDisplay();
  }
  tks::CloseTerminal(std::move(terminal), last, !ctrlBreak);
  if (ctrlBreak) std::fputs("^C\n", stdout);
  return code;
}
