/*
 * Finds which palette indexes the picture shows and packs those whose colour differs from the last
 * one sent into a single OSC 4 sequence. changed_ marks where sent_ holds a real value, so Reset,
 * by clearing it, makes the next Update send every used entry again. Both record bytes as sent
 * once appended, so the caller must deliver them in order.
 */
#include "console/terminal/palette_sync.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/terminal/graphics_compose.h"
#include "console/vga_palette.h"

namespace tks {

void PaletteSync::Update(const Display& display, std::string& out, bool frameChanged) {
  if (frameChanged || !haveUsed_) {
    used_.reset();
    for (int y = 0; y < kRows * 2; ++y)
      for (int x = 0; x < kColumns; ++x) used_.set(SampledPixel(display, x, y));
    haveUsed_ = true;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const size_t start = out.size();
  out += "\x1b]4";
  bool any = false;
  for (int i = 0; i < 256; ++i) {
    if (!used_.test(i)) continue;
    const uint8_t* rgb = &display.palette[i * 3];
    // Compared as raw VGA values, before widening. An entry that changes while unused is caught
    // here once the picture uses it.
    if (changed_.test(i) && std::memcmp(rgb, &sent_[i * 3], 3) == 0) continue;
    // ";N;rgb:rr/gg/bb"
    char buffer[24];
    char* p = buffer;
    *p++ = ';';
    if (i >= 100) *p++ = static_cast<char>('0' + i / 100);
    // Tests i, not the digit, so 205 keeps its middle 0.
    if (i >= 10) *p++ = static_cast<char>('0' + i / 10 % 10);
    *p++ = static_cast<char>('0' + i % 10);
    std::memcpy(p, ";rgb:", 5);
    p += 5;
    for (int part = 0; part < 3; ++part) {
      const uint8_t v = SixToEight(rgb[part]);
      if (part) *p++ = '/';
      *p++ = kHex[v >> 4];
      *p++ = kHex[v & 15];
    }
    out.append(buffer, p);
    std::memcpy(&sent_[i * 3], rgb, 3);
    changed_.set(i);
    any = true;
  }
  if (!any) {
    // Takes back the opening "ESC ]4", leaving the caller's earlier bytes.
    out.resize(start);
    return;
  }
  out += '\a';
}

void PaletteSync::Reset(std::string& out) {
  haveUsed_ = false;
  if (changed_.none()) return;
  out += "\x1b]104\a";
  changed_.reset();
}

bool TerminalTakesPaletteChanges(bool insideTmux, bool linuxConsole, bool answeredQuery) {
  auto env = [](const char* name) -> std::string_view {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  if (env("TKS_PALETTE") == "osc4") return true;
  if (env("TKS_PALETTE") == "cells") return false;
  if (insideTmux || linuxConsole) return false;
  // No answer is not a refusal: the environment still decides below.
  if (answeredQuery) return true;
  const std::string_view term = env("TERM"), program = env("TERM_PROGRAM");
  return !env("XTERM_VERSION").empty() || !env("VTE_VERSION").empty() ||
         !env("KITTY_WINDOW_ID").empty() || !env("ALACRITTY_SOCKET").empty() ||
         term == "xterm-kitty" || term.rfind("foot", 0) == 0 || term == "alacritty" ||
         program == "WezTerm";
}

}  // namespace tks
