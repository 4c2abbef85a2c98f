#pragma once
// Standard output as the command line's answers see it.

#include <string_view>

namespace tks {

// Standard output is a terminal that takes colours: a tty, NO_COLOR unset, TERM not "dumb".
bool StandardOutputTakesColour();
// Writes all of `text` to standard output or standard error.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

}  // namespace tks
