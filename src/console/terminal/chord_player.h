#pragma once
// A chord heard from the command line, without the screen: the sound goes the way a terminal
// session's tones would (the test log, ALSA, nothing over SSH), and the call returns once the
// chord has rung out, or at once where nothing can sound it.

#include <span>

namespace tks {

void PlayChordToTheEnd(std::span<const double> hz);

}  // namespace tks
