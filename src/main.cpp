// The launcher: the command line, the backend, and the exit code.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/start_up.h"
#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "console/window/window_backend.h"

#ifndef TKS_VERSION
#define TKS_VERSION "3.6.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tablaturoskope [--help | --version | --window [--aspect] [--scale N]]\n"
    "A full-screen, keyboard-driven chord-fingering finder for the six-string guitar,\n"
    "on an 80x25 colour text screen. Run it without arguments in a terminal of at least\n"
    "80 columns and 25 rows; F1 shows the keys, Esc leaves.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --window   open a window of its own instead of using the terminal (also TKS_WINDOW=1);\n"
    "             F11 or Alt+Enter switch it to full screen and back\n"
    "  --aspect   in the window, give the picture the shape of a 4:3 monitor\n"
    "  --scale N  open the window at N times 720x400 (1 to 8)\n"
    "\n"
    "See tablaturoskope(1) for the keys of every screen.\n";

// Where the program is shown: the terminal, or a window of its own.
struct Screen {
  bool window = false;
  tks::WindowOptions windowOptions;
};

bool EnvironmentAsksForWindow() {
  const char* v = std::getenv("TKS_WINDOW");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

// The window's options, which may stand in any order. Gives the complaint about the first
// argument that is not one of them (or has a wrong value), or nothing.
std::optional<std::string> TakeWindowOptions(int argc, char** argv, Screen& screen) {
  screen.window = EnvironmentAsksForWindow();
  bool tuned = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--window") {
      screen.window = true;
    } else if (a == "--aspect") {
      screen.windowOptions.aspect = tuned = true;
    } else if (a == "--scale" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 &&
               argv[i + 1][0] >= '1' && argv[i + 1][0] <= '8') {
      screen.windowOptions.scale = argv[++i][0] - '0';
      tuned = true;
    } else {
      return "unexpected argument '" + std::string(a) + "' (try --help)";
    }
  }
  if (tuned && !screen.window) return std::string("--aspect and --scale need --window");
  return std::nullopt;
}

// The program itself takes no arguments but the window's; --help and --version answer before
// the terminal is touched, so they work from scripts, pipes and package checks. Anything else
// is refused with exit code 2. Returns the exit code when the command line has been answered.
std::optional<int> AnswerCommandLine(int argc, char** argv, Screen& screen) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "--version") {
    if (argc == 2 && first == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2) {
      std::puts("tablaturoskope " TKS_VERSION);
      return 0;
    }
    std::fprintf(stderr, "tablaturoskope: unexpected argument '%s' (try --help)\n", argv[2]);
    return 2;
  }
  if (auto complaint = TakeWindowOptions(argc, argv, screen)) {
    std::fprintf(stderr, "tablaturoskope: %s\n", complaint->c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Screen screen;
  if (auto code = AnswerCommandLine(argc, argv, screen)) return *code;
  std::string error;
  auto terminal =
      screen.window ? tks::OpenWindow(screen.windowOptions, error) : tks::OpenTerminal(error);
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
  if (screen.window)
    tks::CloseWindow(std::move(terminal), last, !ctrlBreak);
  else
    tks::CloseTerminal(std::move(terminal), last, !ctrlBreak);
  if (ctrlBreak) std::fputs("^C\n", stdout);
  return code;
}
