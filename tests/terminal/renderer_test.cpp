// The renderer's bytes read by a real terminal emulator (libvterm): every cell it shows must be
// the cell memory's glyph in the attribute's colours, for whole screens and after small changes.

#include "console/terminal/renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "chords/catalogue.h"
#include "console/cp866.h"
#include "console/terminal/glyphs.h"
#include "console/terminal/text_compose.h"
#include "console/vga_palette.h"
#include "support/screen_cells.h"
#include "terminal/vt_screen.h"

namespace tks {
namespace {

using test::VtScreen;
using ::testing::HasSubstr;
using ::testing::Not;

uint32_t Packed(Rgb8 c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// PC colour order to the ANSI index a terminal holds the colour in.
int AnsiIndex(int pc) {
  static constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcToAnsi[pc & 7] + (pc & 8);
}

struct Screen {
  Display display;
  Renderer renderer;
  VtScreen vt;
  int originColumn = 0, originRow = 0;
  int shownRows = kRows;
  std::string lastFrame;

  explicit Screen(RenderStyle style, int columns = 80, int rows = 25)
      : renderer(style), vt(columns, rows) {
    originColumn = (columns - kColumns) / 2;
    originRow = std::max(0, (rows - kRows) / 2);
    shownRows = std::min(rows, kRows);
    renderer.Place(originColumn, originRow, columns, shownRows);
    display.view.cursorVisible = false;
  }
  size_t Show(bool blinkVisible = true) {
    CellGrid grid;
    ComposeText(display, renderer.Style().tier, blinkVisible, grid);
    std::string& out = lastFrame;
    out.clear();
    renderer.Frame(
        grid, {display.view.cursorVisible, display.view.cursorColumn, display.view.cursorRow}, out);
    vt.Feed(out);
    return out.size();
  }
  void Set(int col, int row, uint8_t ch, uint8_t attr) {
    CellChar(display.cells, col + 1, row + 1) = ch;
    CellAttr(display.cells, col + 1, row + 1) = attr;
  }
};

// Every cell as the emulator shows it against the cell memory.
void ExpectShows(const Screen& s, bool blinkVisible = true) {
  const ColourTier tier = s.renderer.Style().tier;
  int failures = 0;
  for (int row = 0; row < s.shownRows && failures < 5; ++row) {
    for (int col = 0; col < kColumns && failures < 5; ++col) {
      const uint8_t ch = CellChar(s.display.cells, col + 1, row + 1);
      const uint8_t a = CellAttr(s.display.cells, col + 1, row + 1);
      const bool blinks = s.display.view.blinkEnabled && (a & 0x80);
      const int fg = a & 0x0F;
      const int bg = s.display.view.blinkEnabled ? (a >> 4) & 7 : a >> 4;
      const VTermScreenCell cell = s.vt.RawCell(s.originColumn + col, s.originRow + row);
      char32_t want = kCp866Glyphs[(blinks && !blinkVisible) ? ' ' : ch];
      if (s.renderer.Style().charset == Charset::Ascii)
        want = static_cast<unsigned char>(AsciiFallback((blinks && !blinkVisible) ? ' ' : ch));
      if (tier == ColourTier::Mono && fg == bg) want = U' ';
      if (s.renderer.Style().charset == Charset::Ascii) {
        // The two triangles side by side have an ASCII form of their own.
        const int i = row * kColumns + col;
        auto shown = [&](int j) -> uint8_t {
          if (j < 0 || j / kColumns != row) return 0;
          const bool hidden =
              s.display.view.blinkEnabled && (s.display.cells[j * 2 + 1] & 0x80) && !blinkVisible;
          return hidden ? ' ' : s.display.cells[j * 2];
        };
        if (shown(i) == 0x11 && shown(i + 1) == 0x10) want = char32_t(kAsciiTrianglePair[0]);
        if (shown(i) == 0x10 && shown(i - 1) == 0x11) want = char32_t(kAsciiTrianglePair[1]);
      }
      const char32_t got = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      bool ok = got == want;
      // A blank shows no foreground, so the renderer need not send one for it.
      const bool fgShows = want != U' ';
      switch (tier) {
        case ColourTier::TrueColour:
          ok = ok && (!fgShows || s.vt.Rgb(cell.fg) == Packed(kTextColours[fg])) &&
               s.vt.Rgb(cell.bg) == Packed(kTextColours[bg]);
          break;
        case ColourTier::Indexed256:
          ok = ok &&
               (!fgShows ||
                (VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx == kNearest256[fg])) &&
               VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == kNearest256[bg];
          break;
        case ColourTier::Ansi16:
          ok = ok &&
               (!fgShows ||
                (VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx == AnsiIndex(fg))) &&
               VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == AnsiIndex(bg);
          break;
        case ColourTier::Mono: {
          // Which attributes stand for which colours is the screens' test; here the terminal
          // must show the attributes the cell was given.
          const uint32_t look = MonoLook(fg, bg);
          ok = ok && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) &&
               cell.attrs.bold == ((look & colour::kBold) != 0) &&
               (cell.attrs.underline != 0) == ((look & colour::kUnderline) != 0) &&
               cell.attrs.reverse == ((look & colour::kReverse) != 0);
          break;
        }
      }
      if (!ok) {
        ++failures;
        ADD_FAILURE() << "cell " << col + 1 << "," << row + 1 << " char 0x" << std::hex << int(ch)
                      << " attr 0x" << int(a) << " shows U+" << uint32_t(got) << " fg "
                      << s.vt.Rgb(cell.fg) << " bg " << s.vt.Rgb(cell.bg);
      }
    }
  }
}

void FillRandom(Display& d, std::mt19937& rng) {
  for (auto& b : d.cells) b = static_cast<uint8_t>(rng());
}

struct StyleCase {
  const char* what;
  RenderStyle style;
};
const StyleCase kStyles[] = {
    {"truecolor", {ColourTier::TrueColour, Charset::Utf8}},
    {"256 colours", {ColourTier::Indexed256, Charset::Utf8}},
    {"16 colours", {ColourTier::Ansi16, Charset::Utf8}},
    {"monochrome", {ColourTier::Mono, Charset::Utf8}},
    {"ASCII", {ColourTier::TrueColour, Charset::Ascii}},
    {"truecolor, erasing blanks", {ColourTier::TrueColour, Charset::Utf8, true}},
    {"16 colours, erasing blanks", {ColourTier::Ansi16, Charset::Utf8, true}},
};

TEST(Renderer, WholeScreensOfEveryGlyphAndAttribute) {
  for (const StyleCase& sc : kStyles) {
    SCOPED_TRACE(sc.what);
    std::mt19937 rng(7);
    for (bool blinkEnabled : {true, false}) {
      Screen s(sc.style);
      s.display.view.blinkEnabled = blinkEnabled;
      FillRandom(s.display, rng);
      // Every byte at least once, in every attribute's row.
      for (int i = 0; i < 256; ++i) s.Set(i % 80, i / 80, static_cast<uint8_t>(i), 0x1F);
      s.Set(0, 24, 0x11, 0x1F);  // and the pair of triangles
      s.Set(1, 24, 0x10, 0x1F);
      s.Show();
      ExpectShows(s);
    }
  }
}

TEST(Renderer, SmallChangesKeepTheScreenRight) {
  for (const StyleCase& sc : kStyles) {
    SCOPED_TRACE(sc.what);
    std::mt19937 rng(11);
    Screen s(sc.style);
    FillRandom(s.display, rng);
    s.Show();
    for (int round = 0; round < 200; ++round) {
      const int changes = 1 + static_cast<int>(rng() % 6);
      for (int k = 0; k < changes; ++k) {
        const int col = static_cast<int>(rng() % 80), row = static_cast<int>(rng() % 25);
        // Often a neighbour of the last change, so gaps get bridged.
        s.Set(col, row, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
        if (col + 3 < 80 && rng() % 2) s.Set(col + 3, row, static_cast<uint8_t>(rng()), 0x07);
      }
      s.Show();
      ExpectShows(s);
      if (HasFailure()) return;
    }
  }
}

TEST(Renderer, BlankRunsKeepTheScreenRightAndCostLessErased) {
  for (const StyleCase& sc : kStyles) {
    SCOPED_TRACE(sc.what);
    std::mt19937 rng(5);
    Screen s(sc.style);
    FillRandom(s.display, rng);
    s.Show();
    for (int round = 0; round < 200; ++round) {
      // Spans of blanks on one background, some to the row's end, some over older blanks.
      const int row = static_cast<int>(rng() % 25), col = static_cast<int>(rng() % 80);
      const int len = 1 + static_cast<int>(rng() % (80 - col));
      const uint8_t attr = static_cast<uint8_t>((rng() % 8) << 4 | (rng() % 16));
      for (int c = col; c < col + len; ++c) s.Set(c, row, rng() % 4 ? ' ' : 0, attr);
      if (rng() % 3 == 0) s.Set(static_cast<int>(rng() % 80), row, 'x', 0x1E);
      s.Show();
      ExpectShows(s);
      if (HasFailure()) return;
    }
  }
  // A blank run of 40 cells: erased where the terminal erases in the background colour.
  auto bytes = [](bool erase) {
    Screen s({ColourTier::TrueColour, Charset::Utf8, erase});
    for (int c = 0; c < 80; ++c) s.Set(c, 3, 'x', 0x1E);
    s.Show();
    for (int c = 10; c < 50; ++c) s.Set(c, 3, ' ', 0x1E);
    s.Set(60, 3, 'y', 0x1E);
    const size_t n = s.Show();
    ExpectShows(s);
    return n;
  };
  EXPECT_LT(bytes(true) + 20, bytes(false));
}

// The terminal composes and compares only the cells whose bytes changed since the last frame:
// that writes what looking at every cell writes, blink phases and blank runs included.
TEST(Renderer, OnlyTheChangedCellsGiveTheSameFrames) {
  for (const StyleCase& sc : kStyles) {
    SCOPED_TRACE(sc.what);
    std::mt19937 rng(13);
    Screen s(sc.style);
    Renderer masked(sc.style);
    CellGrid kept;
    Display before = s.display;
    bool blinkBefore = true;
    for (int round = 0; round < 300; ++round) {
      const int changes = round % 10 == 0 ? 400 : 1 + static_cast<int>(rng() % 12);
      for (int k = 0; k < changes; ++k) {
        const int col = static_cast<int>(rng() % 80), row = static_cast<int>(rng() % 25);
        const int len = 1 + static_cast<int>(rng() % 6);
        const uint8_t attr = static_cast<uint8_t>(rng());
        for (int c = col; c < std::min(80, col + len); ++c)
          s.Set(c, row, rng() % 3 ? ' ' : static_cast<uint8_t>(rng()), rng() % 2 ? attr : 0x07);
      }
      const bool blinkVisible = round % 7 < 4;
      s.Show(blinkVisible);
      ExpectShows(s, blinkVisible);
      CellMasks cells{};
      for (int row = 0; row < kRows; ++row) cells[row] = ChangedTextCells(before, s.display, row);
      const bool all = round == 0 || (blinkVisible != blinkBefore && HasBlinkingCells(s.display));
      ComposeText(s.display, sc.style.tier, blinkVisible, kept, all ? nullptr : &cells);
      std::string out;
      masked.Frame(
          kept,
          {s.display.view.cursorVisible, s.display.view.cursorColumn, s.display.view.cursorRow},
          out, all ? nullptr : &cells);
      EXPECT_EQ(out, s.lastFrame) << "round " << round;
      before = s.display;
      blinkBefore = blinkVisible;
      if (HasFailure()) return;
    }
  }
}

// The cells whose glyph or attribute byte differ, and no others: one byte changed at every
// column, then random sets of cells of one row.
TEST(Renderer, ChangedTextCellsAreExactlyTheCellsThatDiffer) {
  std::mt19937 rng(21);
  Display a;
  for (auto& b : a.cells) b = static_cast<uint8_t>(rng());
  for (int row : {0, 12, 24}) {
    for (int col = 0; col < kColumns; ++col) {
      for (int part = 0; part < 2; ++part) {
        Display b = a;
        b.cells[(row * kColumns + col) * 2 + part] ^= static_cast<uint8_t>(1u << (rng() % 8));
        const CellMask m = ChangedTextCells(a, b, row);
        for (int c = 0; c < kColumns; ++c)
          EXPECT_EQ(m.From(c) == c, c == col) << "row " << row << " col " << col << " at " << c;
        if (HasFailure()) return;
      }
    }
  }
  for (int round = 0; round < 200; ++round) {
    Display b = a;
    const int row = static_cast<int>(rng() % kRows);
    for (int k = 0; k < 1 + static_cast<int>(rng() % 30); ++k) {
      const int col = static_cast<int>(rng() % kColumns);
      b.cells[static_cast<size_t>((row * kColumns + col) * 2 + rng() % 2)] =
          static_cast<uint8_t>(rng());
    }
    const CellMask m = ChangedTextCells(a, b, row);
    for (int c = 0; c < kColumns; ++c) {
      const size_t at = static_cast<size_t>((row * kColumns + c) * 2);
      const bool differs = a.cells[at] != b.cells[at] || a.cells[at + 1] != b.cells[at + 1];
      EXPECT_EQ(m.From(c) == c, differs) << "round " << round << " col " << c;
    }
    if (HasFailure()) return;
  }
}

// The display kept between presents follows the one presented: after each of a run of random
// writes (none, a cell, runs, whole rows; blink bits coming and going), the kept cells are the
// presented ones, the rows said to have changed are those that did, the cells changed since the
// last composing composed over its grid give the grid composed whole, and the rows known to hold
// blink bits are those whose attributes have bit 7.
TEST(Renderer, TakenTextChangesKeepTheComposedGridWhole) {
  std::mt19937 rng(17);
  Display now, kept;
  CellGrid grid, whole;
  ComposeText(kept, ColourTier::TrueColour, true, grid);
  uint32_t blinkRows = 0;
  CellMasks changed{};
  for (int round = 0; round < 400; ++round) {
    const int writes = round % 9 == 0 ? 0 : 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < writes; ++k) {
      const int row = static_cast<int>(rng() % kRows), col = static_cast<int>(rng() % kColumns);
      const int len = k % 5 == 4 ? kColumns : 1 + static_cast<int>(rng() % 20);
      const uint8_t attr = static_cast<uint8_t>(rng());
      for (int c = col; c < std::min(kColumns, col + len); ++c) {
        CellChar(now.cells, c + 1, row + 1) =
            static_cast<uint8_t>(rng() % 4 ? 'a' + c % 26 : rng());
        CellAttr(now.cells, c + 1, row + 1) = rng() % 2 ? attr : 0x07;
      }
    }
    uint32_t differ = 0;
    for (int row = 0; row < kRows; ++row)
      if (!std::equal(&kept.cells[row * kColumns * 2], &kept.cells[(row + 1) * kColumns * 2],
                      &now.cells[row * kColumns * 2]))
        differ |= 1u << row;
    EXPECT_EQ(TakeTextChanges(kept, now, changed, blinkRows), differ) << "round " << round;
    EXPECT_EQ(kept.cells, now.cells) << "round " << round;
    // Some presents show nothing (the terminal is not ours): their changes wait for the next.
    if (round % 4 != 1) {
      ComposeText(kept, ColourTier::TrueColour, true, grid, &changed);
      changed = {};
      ComposeText(now, ColourTier::TrueColour, true, whole);
      EXPECT_EQ(grid, whole) << "round " << round;
    }
    for (int row = 0; row < kRows; ++row) {
      bool blinks = false;
      for (int col = 1; col <= kColumns; ++col)
        blinks |= (CellAttr(now.cells, col, row + 1) & 0x80) != 0;
      EXPECT_EQ((blinkRows >> row) & 1, blinks ? 1u : 0u) << "round " << round << " row " << row;
    }
    if (HasFailure()) return;
  }
}

// A row blinks where an attribute byte of it has bit 7, never for a glyph byte that has it.
TEST(Renderer, RowsWithBlinkBitsAreFoundByTheirAttributesOnly) {
  for (int col : {0, 3, 4, 39, 79}) {
    Display d;
    for (size_t i = 0; i < d.cells.size(); i += 2) d.cells[i] = 0xDB, d.cells[i + 1] = 0x1E;
    d.cells[(7 * kColumns + col) * 2 + 1] = 0x9E;
    for (int row = 0; row < kRows; ++row)
      EXPECT_EQ(RowHasBlinkBits(d, row), row == 7) << "col " << col << " row " << row;
    d.cells[(7 * kColumns + col) * 2 + 1] = 0x1E;
    d.cells[(7 * kColumns + col) * 2] = 0x80;
    EXPECT_FALSE(RowHasBlinkBits(d, 7)) << "col " << col;
  }
}

// A cell holds its glyph and both tokens in one word: every kind of token at its extreme values
// reads back as it went in, and a cell that differs in any one of them is another cell.
TEST(Renderer, CellsHoldEveryTokenAtItsExtremes) {
  const uint32_t tokens[] = {colour::Rgb(0, 0, 0),
                             colour::Rgb(0xFF, 0xFF, 0xFF),
                             colour::Rgb(0xFF, 0, 0),
                             colour::Rgb(0, 0, 0xFF),
                             colour::kIndexed | 0,
                             colour::kIndexed | 255,
                             colour::kAnsi | 0,
                             colour::kAnsi | 15,
                             colour::kDefault,
                             colour::kMono,
                             colour::kMono | colour::kBold | colour::kReverse | colour::kUnderline};
  for (const uint8_t glyph : {uint8_t{0}, uint8_t{' '}, uint8_t{0xFF}})
    for (const uint32_t fg : tokens)
      for (const uint32_t bg : tokens) {
        const TermCell c(glyph, fg, bg);
        EXPECT_EQ(c.Glyph(), glyph);
        EXPECT_EQ(c.Fg(), fg);
        EXPECT_EQ(c.Bg(), bg);
        EXPECT_EQ(TermCell::WithColours(TermCell::Colours(fg, bg), glyph), c);
        TermCell other = c;
        other.SetGlyph(static_cast<uint8_t>(glyph ^ 0x80));
        EXPECT_NE(other, c);
        EXPECT_EQ(other.Fg(), fg);
        EXPECT_EQ(other.Bg(), bg);
        for (const uint32_t t : tokens) {
          EXPECT_EQ(TermCell(glyph, t, bg) == c, t == fg);
          EXPECT_EQ(TermCell(glyph, fg, t) == c, t == bg);
        }
      }
}

TEST(Renderer, NothingChangedSendsNothing) {
  Screen s({});
  std::mt19937 rng(3);
  FillRandom(s.display, rng);
  s.Show();
  EXPECT_EQ(s.Show(), 0u);
}

TEST(Renderer, FramesOfManyRunsAreSynchronized) {
  Renderer r;
  Display d;
  CellGrid grid;
  ComposeText(d, ColourTier::TrueColour, true, grid);
  std::string first;
  r.Frame(grid, {}, first);
  EXPECT_EQ(first.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(first.substr(first.size() - 8), "\x1b[?2026l");

  d.cells[0] = 'A';
  d.cells[2000] = 'B';
  ComposeText(d, ColourTier::TrueColour, true, grid);
  std::string two;
  r.Frame(grid, {}, two);
  EXPECT_EQ(two.rfind("\x1b[?2026h", 0), 0u);

  d.cells[2002] = 'C';
  ComposeText(d, ColourTier::TrueColour, true, grid);
  std::string one;
  r.Frame(grid, {}, one);
  EXPECT_EQ(one.find("\x1b[?2026"), std::string::npos) << "one run needs no marks";
}

TEST(Renderer, BlinkingCellsBlankInTheHiddenPhaseOnly) {
  Screen s({});
  for (int col = 0; col < 80; ++col) s.Set(col, 5, 'x', col % 2 ? 0x8E : 0x0E);
  s.Show(true);
  ExpectShows(s, true);
  const size_t hide = s.Show(false);
  ExpectShows(s, false);
  EXPECT_EQ(s.vt.Glyph(1, 5), U' ');
  EXPECT_EQ(s.vt.Glyph(0, 5), U'x');
  const size_t back = s.Show(true);
  ExpectShows(s, true);
  EXPECT_GT(hide, 0u);
  EXPECT_LT(hide + back, 2 * 80 * 4u) << "only the blinking cells are sent";
}

TEST(Renderer, WithoutBlinkBit7BrightensTheBackground) {
  Screen s({});
  s.display.view.blinkEnabled = false;
  s.Set(0, 0, 'Q', 0xC1);
  s.Show(false);
  ExpectShows(s, false);
  EXPECT_EQ(s.vt.Glyph(0, 0), U'Q');
}

TEST(Renderer, CanvasIsCentredInALargerTerminal) {
  Screen s({}, 100, 31);
  std::mt19937 rng(5);
  FillRandom(s.display, rng);
  s.Show();
  ExpectShows(s);
  EXPECT_EQ(s.originColumn, 10);
  EXPECT_EQ(s.originRow, 3);
  EXPECT_EQ(s.vt.Glyph(5, 1), U' ') << "outside the canvas stays clear";
}

// A terminal one row short shows rows 1 to 24; nothing of row 25 lands on row 24, and a cursor
// there is not shown.
TEST(Renderer, TerminalOfTwentyFourRowsLeavesRow25Out) {
  Screen s({}, 80, 24);
  std::mt19937 rng(13);
  FillRandom(s.display, rng);
  s.display.view.cursorVisible = true;
  s.display.view.cursorRow = 25;
  s.Show();
  ExpectShows(s);
  EXPECT_THAT(s.lastFrame, Not(HasSubstr("\x1b[?25h"))) << "the cursor of row 25 stays hidden";
  s.Set(3, 24, 'W', 0x4E);
  EXPECT_EQ(s.Show(), 0u) << "a change in row 25 sends nothing";
  s.Set(3, 23, 'W', 0x4E);
  s.Show();
  ExpectShows(s);
}

TEST(Renderer, CursorFollowsTheDisplay) {
  Screen s({});
  s.display.view.cursorVisible = true;
  s.display.view.cursorColumn = 17;
  s.display.view.cursorRow = 9;
  s.Set(40, 20, 'z', 0x07);
  s.Show();
  EXPECT_EQ(s.vt.Cursor().col, 16);
  EXPECT_EQ(s.vt.Cursor().row, 8);
  s.Set(41, 20, 'y', 0x07);
  s.Show();
  EXPECT_EQ(s.vt.Cursor().col, 16) << "the cursor goes back after drawing";
  EXPECT_EQ(s.vt.Cursor().row, 8);
}

TEST(Renderer, InvalidateRepaintsEverything) {
  Screen s({});
  std::mt19937 rng(9);
  FillRandom(s.display, rng);
  s.Show();
  s.vt.Feed("\x1b[2J\x1b[H garbage from elsewhere");
  s.renderer.Invalidate();
  s.Show();
  ExpectShows(s);
}

// Neither a C0 control nor, where one byte is one character, a C1 control (0x80-0x9F: an 8-bit
// terminal or the Linux console reads 0x9B as CSI): the CP866 capitals there go as ASCII.
TEST(Glyphs, NoTableEntrySendsAControlCode) {
  for (Charset cs : {Charset::Utf8, Charset::Ibm866, Charset::Ascii}) {
    for (int b = 0; b < 256; ++b) {
      const std::string_view g = GlyphBytes(cs, static_cast<uint8_t>(b));
      ASSERT_FALSE(g.empty());
      for (unsigned char c : g) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << int(cs) << " byte " << b;
        if (cs != Charset::Utf8) {
          EXPECT_FALSE(c >= 0x80 && c <= 0x9F) << int(cs) << " byte " << b;
        }
      }
      if (cs == Charset::Ascii) {
        EXPECT_TRUE(g.size() == 1 && g[0] < 0x7F);
      }
      if (cs == Charset::Ibm866 && b >= 0x20 && b != 0x7F && (b < 0x80 || b > 0x9F)) {
        EXPECT_EQ(g, std::string(1, char(b)));
      }
    }
  }
}

// In ASCII each marker style must still be told from the others, as it is on a PC screen.
TEST(Glyphs, EveryMarkerStyleHasAnAsciiFormOfItsOwn) {
  std::map<std::string, int> styleOfForm;
  for (int style = 1; style <= 6; ++style) {
    Screen s({ColourTier::TrueColour, Charset::Ascii});
    const std::string_view marker = MarkerStyle(style);
    ASSERT_EQ(marker.size(), 2u);
    // As the board shows it: in a string's line, between the nut and a fret wire.
    s.Set(0, 3, 0xC3, 0x07);
    s.Set(1, 3, static_cast<uint8_t>(marker[0]), 0x0E);
    s.Set(2, 3, static_cast<uint8_t>(marker[1]), 0x0E);
    s.Set(3, 3, 0xC5, 0x07);
    s.Show();
    std::string form;
    for (int col : {1, 2}) form += static_cast<char>(s.vt.Glyph(col, 3));
    const auto [it, fresh] = styleOfForm.emplace(form, style);
    EXPECT_TRUE(fresh) << "styles " << it->second << " and " << style << " both show " << form;
  }
  // The triangles pointing inwards, as the file list marks folders, stay as they were.
  Screen s({ColourTier::TrueColour, Charset::Ascii});
  const std::string folder = "\x10SUB-DIR\x11";
  for (size_t i = 0; i < folder.size(); ++i)
    s.Set(static_cast<int>(i), 0, static_cast<uint8_t>(folder[i]), 0x1B);
  s.Show();
  std::string shown;
  for (size_t i = 0; i < folder.size(); ++i)
    shown += static_cast<char>(s.vt.Glyph(static_cast<int>(i), 0));
  EXPECT_EQ(shown, ">SUB-DIR<");
}

}  // namespace
}  // namespace tks
