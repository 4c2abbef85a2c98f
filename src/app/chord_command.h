#pragma once
// The command line's chord answers, given without taking the screen:
//   --chord SYMBOL... [--tab] [--all] [--play] [--left-handed]
//                                       the fingerings of each chord (five, or all); --play
//                                       asks for the first fingering of the first chord to be
//                                       heard, --left-handed mirrors the diagrams
//   --name FRETS...                     the chord each fingering sounds
// An argument that cannot be answered gets one line on standard error and exit code 1; the
// others are still answered. A command line of the wrong form gets exit code 2.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tks {

struct CommandAnswer {
  std::string out, err;
  int exitCode = 0;
  // With --play: the strings' frequencies of the fingering to strum, lowest string first.
  std::vector<double> play;
};

// Whether the arguments (after the program's name) ask for a chord answer.
bool IsChordCommand(std::span<const std::string_view> args);
// `colour`: standard output is a terminal that takes colours.
// `leftHanded`: the player's choice from the environment; --left-handed sets it too.
CommandAnswer AnswerChordCommand(std::span<const std::string_view> args, bool colour,
                                 bool leftHanded = false);

}  // namespace tks
