#include "console/terminal/terminal_backend.h"

namespace tks {

// Placeholder until the terminal backend lands: the program refuses to start.
class TerminalBackend {};

std::unique_ptr<TerminalBackend> OpenTerminal(std::string& error) {
  error = "the terminal backend is not built yet";
  return nullptr;
}

Backend& AsBackend(TerminalBackend&) { throw 0; }

void CloseTerminal(std::unique_ptr<TerminalBackend>, const Display&, bool) {}

}  // namespace tks
