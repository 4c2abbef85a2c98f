#pragma once
// Mode 13h on a terminal: each cell an upper half block, its foreground the upper pixel and its
// background the lower one, so 80x25 cells show 80x50 pixels sampled from the 320x200 frame.

#include "console/backend.h"
#include "console/terminal/cell_grid.h"
#include "console/terminal/render_style.h"

namespace tks {

inline constexpr int kHalfBlock = 0xDF;  // CP866 upper half block

// The frame's colour index at pixel (x, y) of the 80x50 sampling.
uint8_t SampledPixel(const Display& display, int x, int y);

// `paletteIndexed`: the terminal's own palette entries hold the VGA palette (set through OSC 4),
// so a cell names its palette index and palette changes cost no cell bytes. Otherwise each cell
// carries the colour of its index in the tier. Without `halfBlocks` (an ASCII terminal) a cell
// is a blank in the upper pixel's colour: 80x25 pixels.
void ComposeGraphics(const Display& display, ColourTier tier, bool paletteIndexed, CellGrid& out,
                     bool halfBlocks = true);

// The token nearest a VGA palette colour (6-bit parts) in a tier without palette indexing.
uint32_t PaletteColourToken(const uint8_t* rgb6, ColourTier tier);

}  // namespace tks
