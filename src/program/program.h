#pragma once
// The program context: everything that is global in the design lives in one Program value, so a
// test can run a whole session, then another, in one process.

#include <memory>
#include <string>

#include "console/console.h"
#include "program/app_state.h"
#include "program/chord_grids.h"
#include "program/diagram_lines.h"
#include "program/player_options.h"

namespace tks {

struct Program {
  explicit Program(Console& console, PlayerOptions chosen = {}) : con(console), options(chosen) {}
  Console& con;
  PlayerOptions options;
  AppState state;
  ChordCatalogue catalogue;
  DiagramLines diagramLines;
  // The screen the saver's graphics stage covers, kept apart from the two shared slots so that
  // every screen that opened the saver gets back exactly the screen it had.
  ScreenImage saverScreen{};
  // A song to open in the viewer at once, by its host path and the short name it shows under;
  // an empty path for the usual start with the help screen.
  std::string songPath, songShortName;
};

}  // namespace tks
