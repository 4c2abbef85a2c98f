#include "console/terminal/terminal_backend.h"

namespace tks {

// Placeholder until the terminal backend lands: the program refuses to start.
std::unique_ptr<Backend> OpenTerminal(std::string& error) {
  error = "the terminal backend is not built yet";
  return nullptr;
}

void CloseTerminal(std::unique_ptr<Backend>, const Display&, bool) {}

}  // namespace tks
