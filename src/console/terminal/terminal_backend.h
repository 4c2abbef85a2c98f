#pragma once
// The backend for real terminals: /dev/tty in raw mode on the alternate screen, a diffing
// renderer, and its own key decoder.

#include <memory>
#include <string>

#include "console/backend.h"

namespace tks {

class TerminalBackend;

// Takes over the terminal. On failure gives nullptr and a message for standard error.
std::unique_ptr<TerminalBackend> OpenTerminal(std::string& error);

// The backend behind OpenTerminal's result.
Backend& AsBackend(TerminalBackend& terminal);

// Gives the terminal back as it was found. With `leaveScreen`, the text screen's used rows are
// printed to the normal screen in their colours as the program leaves (the exit report).
void CloseTerminal(std::unique_ptr<TerminalBackend> terminal, const Display& last, bool leaveScreen);

}  // namespace tks
