// The launcher: the command line, the backend, and the exit code.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/chord_command.h"
#include "app/start_up.h"
#include "console/console.h"
#include "console/shown_text.h"
#include "console/standard_output.h"
#include "console/terminal/chord_player.h"
#include "console/terminal/terminal_backend.h"
#include "console/window/window_backend.h"
#include "program/player_options.h"

#ifndef TKS_VERSION
#define TKS_VERSION "3.6.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tablaturoskope [-h | --help | --version]\n"
    "       tablaturoskope [--lang ru|en] [--left-handed] [--window [--aspect] [--scale N]]\n"
    "       tablaturoskope --chord SYMBOL... [--tab] [--all] [--play] [--left-handed]\n"
    "       tablaturoskope --name FRETS...\n"
    "A full-screen, keyboard-driven chord-fingering finder for the six-string guitar,\n"
    "on an 80x25 colour text screen. Run it without arguments in a terminal of at least\n"
    "80 columns and 25 rows; F1 shows the keys, Esc leaves.\n"
    "\n"
    "  --lang ru|en    the language of the screens (default ru, or TKS_LANG)\n"
    "  --left-handed   diagrams mirrored, the nut on the right (or TKS_LEFT_HANDED=1)\n"
    "  --window        open a window of its own instead of using the terminal (also\n"
    "                  TKS_WINDOW=1); F11 or Alt+Enter switch it to full screen and back\n"
    "  --aspect        in the window, give the picture the shape of a 4:3 monitor\n"
    "  --scale N       open the window at N times 720x400 (1 to 8)\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the version and exit\n"
    "  --chord SYMBOL...\n"
    "                  print five fingerings of each chord as diagrams, string 1 at the top,\n"
    "                  x for a string not played and o for an open one (Am7, F#m7b5,\n"
    "                  C7(b9), D/F#, Hb; where one symbol names B natural H, a bare B is\n"
    "                  B flat)\n"
    "  --tab           with --chord: one line per fingering, low E first: x-0-2-2-1-0  Am\n"
    "  --all           with --chord: every fingering found, not only five\n"
    "  --play          with --chord: strum the first fingering of the first chord\n"
    "  --name FRETS... name the chord of each fingering, given low E first as x02210 or\n"
    "                  x-0-2-2-1-0; a second reading follows after \" or \"\n"
    "An unknown chord symbol or fingering is reported on standard error, the others are\n"
    "still answered, and the exit code is 1.\n"
    "\n"
    "See tablaturoskope(1) for the keys of every screen.\n";

// The choices of the environment; the command line overrides them. A value the program does not
// know is left alone there (the variable may be meant for another version).
tks::PlayerOptions OptionsFromEnvironment() {
  tks::PlayerOptions options;
  if (const char* lang = std::getenv("TKS_LANG")) tks::ParseLanguage(lang, options.language);
  if (const char* left = std::getenv("TKS_LEFT_HANDED"))
    options.leftHanded = std::strcmp(left, "1") == 0;
  return options;
}

// Where the program is shown: the terminal, or a window of its own.
struct Screen {
  bool window = false;
  tks::WindowOptions windowOptions;
};

bool EnvironmentAsksForWindow() {
  const char* v = std::getenv("TKS_WINDOW");
  return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

int Refuse(std::string_view what) {
  // The message quotes arguments: their control characters are shown as '?'.
  const std::string shown = tks::ShownText(what);
  std::fprintf(stderr, "tablaturoskope: %s (try --help)\n", shown.c_str());
  return 2;
}

// The options answer before the terminal is touched, so they work from scripts, pipes and
// package checks; anything unknown is refused with exit code 2. Returns the exit code when the
// command line has been answered, and fills `options` otherwise.
std::optional<int> AnswerCommandLine(int argc, char** argv, tks::PlayerOptions& options,
                                     Screen& screen) {
  // The chord answers print to standard output and leave the screen alone; the player's hand
  // applies to them too, wherever it is given.
  std::vector<std::string_view> args;
  bool leftHanded = options.leftHanded;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--left-handed") {
      leftHanded = true;
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (tks::IsChordCommand(args)) {
    const tks::CommandAnswer answer =
        tks::AnswerChordCommand(args, tks::StandardOutputTakesColour(), leftHanded);
    tks::WriteStandardOutput(answer.out);
    tks::WriteStandardError(answer.err);
    if (!answer.play.empty()) tks::PlayChordToTheEnd(answer.play);
    return answer.exitCode;
  }
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("tablaturoskope " TKS_VERSION);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // --help and --version stand alone: what follows them is the unexpected argument.
    if (i == 1 && (arg == "--help" || arg == "-h" || arg == "--version"))
      return Refuse("unexpected argument '" + std::string(argv[2]) + "'");
    if (arg == "--left-handed") {
      options.leftHanded = true;
    } else if (arg == "--lang" || arg.starts_with("--lang=")) {
      std::string_view value;
      if (arg == "--lang") {
        if (i + 1 == argc) return Refuse("--lang needs a language: ru or en");
        value = argv[++i];
      } else {
        value = arg.substr(7);
      }
      if (!tks::ParseLanguage(value, options.language))
        return Refuse("unknown language '" + std::string(value) + "': ru or en");
    } else if (arg == "--window") {
      screen.window = true;
    } else if (arg == "--aspect") {
      screen.windowOptions.aspect = true;
    } else if (arg == "--scale") {
      const std::string_view n = i + 1 < argc ? argv[i + 1] : "";
      if (n.size() != 1 || n[0] < '1' || n[0] > '8') return Refuse("--scale needs 1 to 8");
      screen.windowOptions.scale = n[0] - '0';
      ++i;
    } else {
      return Refuse("unexpected argument '" + std::string(arg) + "'");
    }
  }
  if ((screen.windowOptions.aspect || screen.windowOptions.scale != 0) && !screen.window)
    return Refuse("--aspect and --scale need --window");
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  tks::PlayerOptions options = OptionsFromEnvironment();
  Screen screen;
  screen.window = EnvironmentAsksForWindow();
  if (auto code = AnswerCommandLine(argc, argv, options, screen)) return *code;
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
      tks::RunForPlayer(console, options);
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
