// The last text screen written to the normal screen at exit, read back by libvterm.

#include "console/terminal/exit_screen.h"

#include <gtest/gtest.h>

#include "console/vga_palette.h"
#include "support/screen_cells.h"
#include "terminal/vt_screen.h"

namespace tks {
namespace {

using test::VtScreen;

// Each test paints a Display, has AppendExitScreen turn it into terminal output, and checks that
// output by counting its line ends, by replaying it through VtScreen, or both. Blank() supplies
// the empty page and Put() writes over it. Display positions count from 1 but VtScreen's from 0,
// so text put in row 3 is read back in row 2.
void Put(Display& d, int col, int row, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    CellChar(d.cells, col + static_cast<int>(i), row) = static_cast<uint8_t>(text[i]);
    CellAttr(d.cells, col + static_cast<int>(i), row) = attr;
  }
}

Display Blank() {
  Display d;
  // Cells are character and attribute pairs; a space in 0x07 is what counts as unused.
  for (int i = 0; i < kColumns * kRows; ++i) {
    d.cells[i * 2] = ' ';
    d.cells[i * 2 + 1] = 0x07;
  }
  return d;
}

int Lines(const std::string& s) {
  int n = 0;
  for (size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", p + 2)) ++n;
  return n;
}

TEST(ExitScreen, RowsUpToTheLastUsedOneInTheirColours) {
  Display d = Blank();
  Put(d, 1, 1, " Program  started: 10:00:00", 0x03);
  Put(d, 1, 3, " Thanks", 0x0A);
  d.view.cursorRow = 4;  // the next row, blank: the prompt goes there
  d.view.cursorColumn = 1;
  std::string out;
  AppendExitScreen(d, {}, out);
  // Row 3 is the last used and the cursor waits in row 4, so three line ends bring it there.
  EXPECT_EQ(Lines(out), 3);
  VtScreen vt;
  vt.Feed(out);
  EXPECT_EQ(vt.Glyph(1, 0), U'P');
  EXPECT_EQ(vt.Rgb(vt.RawCell(1, 0).fg), 0x00AAAAu);
  EXPECT_EQ(vt.Rgb(vt.RawCell(1, 2).fg), 0x55FF55u);
  EXPECT_EQ(vt.Cursor().row, 3);
  EXPECT_EQ(vt.Cursor().col, 0);
  EXPECT_NE(out.find("Thanks\x1b[0m\r\n"), std::string::npos) << "trailing blanks are left off";
}

TEST(ExitScreen, CursorBelowTheTextKeepsTheRowsBetween) {
  Display d = Blank();
  Put(d, 1, 1, "x", 0x07);
  d.view.cursorRow = 6;
  std::string out;
  AppendExitScreen(d, {}, out);
  // Five line ends lead from row 1 to the cursor's row 6, although only row 1 holds text.
  EXPECT_EQ(Lines(out), 5);
}

TEST(ExitScreen, ColouredBlanksCount) {
  Display d = Blank();
  Put(d, 1, 2, "    ", 0x10);  // blue ground without text
  d.view.cursorRow = 1;
  std::string out;
  AppendExitScreen(d, {}, out);
  // Here the cursor is above the last used row, so the coloured row 2 sets the count.
  EXPECT_EQ(Lines(out), 2);
  VtScreen vt;
  vt.Feed(out);
  EXPECT_EQ(vt.Rgb(vt.RawCell(3, 1).bg), 0x0000AAu);
}

}  // namespace
}  // namespace tks
