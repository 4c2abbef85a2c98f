#pragma once
// The backend for real terminals: /dev/tty in raw mode on the alternate screen, a diffing
// renderer, and its own key decoder.

#include <memory>
#include <string>

#include "console/backend.h"

namespace tks {

// Takes over the terminal. On failure gives nullptr and a message for standard error.
std::unique_ptr<Backend> OpenTerminal(std::string& error);

// Gives the terminal back as it was found. With `leaveScreen`, the text screen's used rows are
// printed to the normal screen in their colours as the program leaves (the exit report).
void CloseTerminal(std::unique_ptr<Backend> terminal, const Display& last, bool leaveScreen);

}  // namespace tks
