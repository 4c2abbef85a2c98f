#include "console/terminal/palette_sync.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/terminal/graphics_compose.h"
#include "console/vga_palette.h"

namespace tks {

void PaletteSync::Update(const Display& display, std::string& out) {
  std::bitset<256> used;
  for (int y = 0; y < kRows * 2; ++y)
    for (int x = 0; x < kColumns; ++x) used.set(SampledPixel(display, x, y));
  std::string entries;
  for (int i = 0; i < 256; ++i) {
    if (!used.test(i)) continue;
    const uint8_t* rgb = &display.palette[i * 3];
    if (changed_.test(i) && std::memcmp(rgb, &sent_[i * 3], 3) == 0) continue;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, ";%d;rgb:%02x/%02x/%02x", i, SixToEight(rgb[0]),
                  SixToEight(rgb[1]), SixToEight(rgb[2]));
    entries += buffer;
    std::memcpy(&sent_[i * 3], rgb, 3);
    changed_.set(i);
  }
  if (entries.empty()) return;
  out += "\x1b]4";
  out += entries;
  out += '\a';
}

void PaletteSync::Reset(std::string& out) {
  if (changed_.none()) return;
  out += "\x1b]104\a";
  changed_.reset();
}

bool TerminalTakesPaletteChanges(bool insideTmux, bool linuxConsole) {
  auto env = [](const char* name) -> std::string_view {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  if (env("TKS_PALETTE") == "osc4") return true;
  if (env("TKS_PALETTE") == "cells") return false;
  if (insideTmux || linuxConsole) return false;
  const std::string_view term = env("TERM"), program = env("TERM_PROGRAM");
  return !env("XTERM_VERSION").empty() || !env("VTE_VERSION").empty() ||
         !env("KITTY_WINDOW_ID").empty() || !env("ALACRITTY_SOCKET").empty() ||
         term == "xterm-kitty" || term.rfind("foot", 0) == 0 || term == "alacritty" ||
         program == "WezTerm";
}

}  // namespace tks
