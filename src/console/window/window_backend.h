#pragma once
// The backend of the program's own window (SDL2): the text screen drawn with the VGA font at
// 720x400, the 320x200 graphics mode at 70 frames a second, keys as a PC keyboard gives them,
// the speaker as a square wave, and the lights in the window title.

#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace tks {

struct WindowOptions {
  int scale = 0;        // the window's first size, in multiples of 720x400; 0: what fits, up to 2
  bool aspect = false;  // stretch the 400 lines to the height of a 4:3 picture
};

// Opens the window. On failure gives nullptr and a message for standard error.
std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error);

// Closes the window. With `leaveScreen`, the text screen's used rows (the exit report) are then
// written to the terminal the program was started from, if it was started from one.
void CloseWindow(std::unique_ptr<Backend> window, const Display& last, bool leaveScreen);

}  // namespace tks
