#pragma once
// A stand-in for any screen of the program that waits for a key: it draws a screen of its own,
// then waits the way every waiting screen does (MarkActivity, then WaitForKey) and writes down each
// key code it reads, with the screen and the locks as they were.

#include <functional>
#include <vector>

#include "console/console.h"
#include "program/program.h"

namespace tks::testing {

struct WaitingScreenLog {
  std::vector<uint8_t> keys;
  ScreenImage screenAtFirstKey{};
  LockStates locksAtFirstKey;
};

struct WaitingScreenSetup {
  bool saverEnabled = true;
  LockStates locks{true, true, true};
};

// Every cell a different mix of character and attribute, so a screen put back wrong shows.
inline ScreenImage PatternScreen() {
  ScreenImage image;
  for (int i = 0; i < kColumns * kRows; ++i) {
    image[2 * i] = static_cast<uint8_t>(i * 7 + 1);
    image[2 * i + 1] = static_cast<uint8_t>(i * 13 + 5);
  }
  return image;
}

std::function<void(Console&)> WaitingScreen(WaitingScreenLog& log, WaitingScreenSetup setup = {});

}  // namespace tks::testing
