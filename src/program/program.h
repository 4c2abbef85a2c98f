#pragma once
// The program context: everything that is global in the design lives in one Program value, so a
// test can run a whole session, then another, in one process.

#include <memory>

#include "console/console.h"
#include "program/app_state.h"
#include "program/chord_grids.h"
#include "program/player_options.h"

namespace tks {

struct Program {
  explicit Program(Console& console, PlayerOptions chosen = {}) : con(console), options(chosen) {}
  Console& con;
  PlayerOptions options;
  AppState state;
  ChordCatalogue catalogue;
  // The screen the saver's graphics stage covers, kept apart from the two shared slots so that
  // every screen that opened the saver gets back exactly the screen it had.
  ScreenImage saverScreen{};
};

}  // namespace tks
