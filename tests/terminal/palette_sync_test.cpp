// The OSC 4 path: the palette entries the picture uses are sent once, then only when they
// change, and every changed entry is reset at the end.

#include "console/terminal/palette_sync.h"

#include <gtest/gtest.h>

#include "console/terminal/graphics_compose.h"

namespace tks {
namespace {

Display TwoColourFrame() {
  Display d;
  d.videoMode = 0x13;
  d.frame.assign(kGraphicsWidth * kGraphicsHeight, 7);
  // The first four pixel rows, which the upper halves of the top cells sample: entry 40.
  for (int i = 0; i < 4 * kGraphicsWidth; ++i) d.frame[i] = 40;
  d.palette[7 * 3] = 63;
  d.palette[40 * 3 + 2] = 21;
  d.palette[200 * 3] = 10;  // unused by the picture
  return d;
}

TEST(PaletteSync, SendsTheUsedEntriesThenOnlyTheirChanges) {
  Display d = TwoColourFrame();
  PaletteSync sync;
  std::string out;
  sync.Update(d, out);
  EXPECT_EQ(out, "\x1b]4;7;rgb:ff/00/00;40;rgb:00/00/55\a");
  EXPECT_TRUE(sync.Dirty());

  out.clear();
  sync.Update(d, out);
  EXPECT_EQ(out, "") << "nothing changed";

  d.palette[200 * 3] = 63;  // an entry no sampled pixel shows
  out.clear();
  sync.Update(d, out);
  EXPECT_EQ(out, "");

  d.palette[40 * 3 + 1] = 63;
  out.clear();
  sync.Update(d, out);
  EXPECT_EQ(out, "\x1b]4;40;rgb:00/ff/55\a");

  out.clear();
  sync.Reset(out);
  EXPECT_EQ(out, "\x1b]104\a");
  EXPECT_FALSE(sync.Dirty());
  out.clear();
  sync.Reset(out);
  EXPECT_EQ(out, "") << "reset once";
}

TEST(PaletteSync, CellsNamePaletteIndexes) {
  const Display d = TwoColourFrame();
  CellGrid grid;
  ComposeGraphics(d, ColourTier::TrueColour, true, grid);
  EXPECT_EQ(grid[0].glyph, kHalfBlock);
  EXPECT_EQ(grid[0].fg, colour::kIndexed | 40);
  EXPECT_EQ(grid[0].bg, colour::kIndexed | 7);
  ComposeGraphics(d, ColourTier::TrueColour, false, grid);
  EXPECT_EQ(grid[0].fg, colour::Rgb(0, 0, 0x55));
  EXPECT_EQ(grid[0].bg, colour::Rgb(0xFF, 0, 0));
}

}  // namespace
}  // namespace tks
