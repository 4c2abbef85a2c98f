// The launcher: the command line, the backend, and the exit code.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/start_up.h"
#include "console/console.h"
#include "console/terminal/terminal_backend.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0) {
      std::puts("Usage: tablaturoskope\nA keyboard-driven guitar chord-fingering finder.");
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::puts("tablaturoskope 3.6");
      return 0;
    }
    std::fprintf(stderr, "tablaturoskope: unknown argument '%s' (try --help)\n", argv[1]);
    return 2;
  }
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
