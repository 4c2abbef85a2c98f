#pragma once
// F10: the file selector, then the chosen text file in the viewer, 13 lines at a time, with a
// one-row fingering board under it that follows the root, kind, colour and marker keys. Each
// loaded line lives in a heap block of its own, all given back before the viewer returns.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/heap.h"

namespace tks {

struct Program;

inline constexpr int kMaxLines = 3500;
inline constexpr int kMaxLineLength = 80;

struct LineStore {
  int16_t LineCount = 0;
  // Slot n holds line n: a block of its length + 1 bytes, a length byte and the characters.
  std::array<BlockRef, kMaxLines + 1> Line{};
  uint8_t WholeFile = 0;  // 1: the whole file, or as much as memory held; 0: cut at 3500 lines
};

struct TextViewer {
  LineStore store;
  int16_t TopLine = 1;
  std::string ViewerStatusText;  // row 15 as composed on opening, 69 characters
};

// Run by the command loop for F10 with ViewerOpen set; ends with the main board redrawn.
void BrowseAndView(Program& p);
void ViewTextFile(Program& p, std::string_view name);
void LoadTextFile(Program& p, LineStore& store, std::string_view name);
void RunViewer(Program& p, TextViewer& v, std::string_view name);
void DrawViewerPage(Program& p, TextViewer& v);
void FreeLineStore(Program& p, LineStore& store);

// The text of a stored line.
std::string_view StoredLine(Program& p, const LineStore& store, int n);

}  // namespace tks
