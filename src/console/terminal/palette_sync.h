#pragma once
// The OSC 4 path of the graphics mode: the terminal's own palette entries hold the VGA palette,
// cells name palette indexes, and a palette change costs only the entries that changed among
// those the picture uses. Pure: it only builds bytes.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "console/backend.h"

namespace tks {

class PaletteSync {
 public:
  // Appends OSC 4 for the entries the sampled frame uses whose colour the terminal does not
  // hold yet. `frameChanged`: the picture's pixels may differ from the last call's, so the
  // entries it uses are found again; while only the palette changes they stay as they were.
  void Update(const Display& display, std::string& out, bool frameChanged = true);
  // Appends the reset of every entry we changed (OSC 104), if any.
  void Reset(std::string& out);
  bool Dirty() const { return changed_.any(); }

 private:
  std::array<uint8_t, 768> sent_{};
  std::bitset<256> changed_;
  std::bitset<256> used_;
  bool haveUsed_ = false;
};

// Whether the terminal takes palette changes: TKS_PALETTE=osc4 or =cells decides; otherwise,
// outside tmux and screen and the Linux console, a terminal that answered the palette query
// of the start-up probe (`answeredQuery`), or xterm, VTE, kitty, foot, WezTerm and alacritty.
bool TerminalTakesPaletteChanges(bool insideTmux, bool linuxConsole, bool answeredQuery = false);

}  // namespace tks
