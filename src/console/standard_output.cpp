/*
 * Writes straight to the two standard descriptors with write(), unbuffered, and tells whether
 * colour suits standard output. Both writers share one loop, which gives up without reporting when
 * a write fails.
 */
#include "console/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tks {

namespace {
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed pipe: nobody reads the rest
    // A write may take only part of the text, so the loop goes on with the rest.
    text.remove_prefix(static_cast<size_t>(n));
  }
}
}  // namespace

bool StandardOutputTakesColour() {
  if (!isatty(STDOUT_FILENO) || std::getenv("NO_COLOR") != nullptr) return false;
  const char* term = std::getenv("TERM");
  return !(term && std::strcmp(term, "dumb") == 0);
}

void WriteStandardOutput(std::string_view text) {
  WriteAll(STDOUT_FILENO, text);
}
void WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

}  // namespace tks
