// The OSC 4 path: the palette entries the picture uses are sent once, then only when they
// change, and every changed entry is reset at the end.

#include "console/terminal/palette_sync.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/terminal/graphics_compose.h"

namespace tks {
namespace {

Display TwoColourFrame() {
  Display d;
  d.view.videoMode = 0x13;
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

TEST(PaletteSync, TheEntriesInUseAreFoundAgainOnlyWhenThePictureChanged) {
  Display d = TwoColourFrame();
  PaletteSync sync;
  std::string out;
  sync.Update(d, out);
  // The top rows now show entry 200; told the pixels stayed, only entry 40's change goes out.
  for (int i = 0; i < 4 * kGraphicsWidth; ++i) d.frame[i] = 200;
  d.palette[40 * 3] = 63;
  out.clear();
  sync.Update(d, out, false);
  EXPECT_EQ(out, "\x1b]4;40;rgb:ff/00/55\a");
  out.clear();
  sync.Update(d, out, true);
  EXPECT_EQ(out, "\x1b]4;200;rgb:28/00/00\a");
}

// Where the palette goes through palette changes: the override, then the terminals that may not
// take them, then a terminal's own answer to the palette query.
TEST(PaletteSync, WhichTerminalsTakePaletteChanges) {
  struct Case {
    const char* override;
    bool tmux, linux, answered, takes;
  };
  const Case cases[] = {
      {nullptr, false, false, true, true}, {nullptr, true, false, true, false},
      {nullptr, false, true, true, false}, {"cells", false, false, true, false},
      {"osc4", true, false, false, true},  {nullptr, false, false, false, false},
  };
  const char* term = std::getenv("TERM");
  const std::string saved = term ? term : "";
  setenv("TERM", "xterm-256color", 1);
  for (const char* name :
       {"XTERM_VERSION", "VTE_VERSION", "KITTY_WINDOW_ID", "ALACRITTY_SOCKET", "TERM_PROGRAM"})
    unsetenv(name);
  for (const Case& c : cases) {
    if (c.override)
      setenv("TKS_PALETTE", c.override, 1);
    else
      unsetenv("TKS_PALETTE");
    EXPECT_EQ(TerminalTakesPaletteChanges(c.tmux, c.linux, c.answered), c.takes)
        << (c.override ? c.override : "-") << c.tmux << c.linux << c.answered;
  }
  unsetenv("TKS_PALETTE");
  if (term) setenv("TERM", saved.c_str(), 1);
}

TEST(PaletteSync, CellsNamePaletteIndexes) {
  const Display d = TwoColourFrame();
  CellGrid grid;
  ComposeGraphics(d, ColourTier::TrueColour, true, grid);
  EXPECT_EQ(grid[0].Glyph(), kHalfBlock);
  EXPECT_EQ(grid[0].Fg(), colour::kIndexed | 40);
  EXPECT_EQ(grid[0].Bg(), colour::kIndexed | 7);
  ComposeGraphics(d, ColourTier::TrueColour, false, grid);
  EXPECT_EQ(grid[0].Fg(), colour::Rgb(0, 0, 0x55));
  EXPECT_EQ(grid[0].Bg(), colour::Rgb(0xFF, 0, 0));
}

}  // namespace
}  // namespace tks
