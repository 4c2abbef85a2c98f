#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

struct ScreenTest : ::testing::Test {
  HeadlessBackend backend;
  Console con{backend};
  uint8_t Ch(int c, int r) { return CellChar(con.Cells(), c, r); }
  uint8_t At(int c, int r) { return CellAttr(con.Cells(), c, r); }
};

TEST_F(ScreenTest, WritesAtCursorInTheAttributeAndWrapsAfterColumn80) {
  con.TextAttribute(0x1E);
  con.MoveCursor(79, 3);
  con.WriteText(std::string_view("abc"));
  EXPECT_EQ(Ch(79, 3), 'a');
  EXPECT_EQ(Ch(80, 3), 'b');
  EXPECT_EQ(Ch(1, 4), 'c');
  EXPECT_EQ(At(1, 4), 0x1E);
  EXPECT_EQ(con.CursorColumn(), 2);
  EXPECT_EQ(con.CursorRow(), 4);
}

TEST_F(ScreenTest, ControlCodesMoveTheCursor) {
  con.MoveCursor(5, 5);
  con.WriteText(std::string_view("x\x08\x08y\x0Az\x0Dw"));
  // x at 5, back two to 4, y at 4, line feed keeps column 5, z at 5 row 6, CR to column 1.
  EXPECT_EQ(Ch(5, 5), 'x');
  EXPECT_EQ(Ch(4, 5), 'y');
  EXPECT_EQ(Ch(5, 6), 'z');
  EXPECT_EQ(Ch(1, 6), 'w');
  con.MoveCursor(1, 7);
  con.WriteText('\x08');
  EXPECT_EQ(con.CursorColumn(), 1);
  con.WriteText('\x07');
  EXPECT_EQ(backend.Bells(), 1);
  EXPECT_EQ(Ch(1, 7), ' ');
}

TEST_F(ScreenTest, WritingPastTheLastRowScrollsUp) {
  con.MoveCursor(1, 1);
  con.WriteText('T');
  con.MoveCursor(80, 25);
  con.TextAttribute(0x4F);
  con.WriteText('Z');  // the last cell: the screen scrolls at once
  EXPECT_EQ(Ch(80, 24), 'Z');
  EXPECT_NE(Ch(1, 1), 'T');
  EXPECT_EQ(At(1, 25), 0x4F);  // the new row is blanked in the current attribute
  EXPECT_EQ(con.CursorRow(), 25);
  EXPECT_EQ(con.CursorColumn(), 1);
}

// A string lands as its characters would one at a time: across the row's end, through the
// control codes, and past the last row.
TEST_F(ScreenTest, StringsLandAsTheirCharactersOneByOne) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  text.insert(70, "\x07\x08\x08");
  text.insert(120, "\x0D\x0A\x0A");
  for (auto [column, row] : {std::pair{1, 1}, {60, 10}, {75, 24}, {80, 25}}) {
    HeadlessBackend otherBackend;
    Console byChar{otherBackend};
    for (Console* c : {&con, &byChar}) {
      c->TextAttribute(0x1E);
      c->ClearScreen();
      c->MoveCursor(column, row);
    }
    con.WriteText(std::string_view(text));
    for (char ch : text) byChar.WriteText(ch);
    EXPECT_EQ(con.Cells(), byChar.Cells()) << "from " << column << "," << row;
    EXPECT_EQ(con.CursorColumn(), byChar.CursorColumn());
    EXPECT_EQ(con.CursorRow(), byChar.CursorRow());
  }
  EXPECT_EQ(backend.Bells(), 4);
}

// Strings are taken eight glyphs at a time (a short tail with the glyphs before it), and a
// string shorter than eight that ends before the row's last column glyph by glyph: a control
// code, or the row's end, at each place of such a group still ends it where it stands, and the
// other low bytes are glyphs like any.
TEST_F(ScreenTest, ControlCodesAtEveryPlaceOfAStringTakeEffect) {
  for (char code : {'\x07', '\x08', '\x0A', '\x0D', '\x01', '\x0C', '\x0E'}) {
    for (int at = 0; at < 60; ++at) {
      std::string text;
      const int length = at < 30 ? 13 + at % 12 : 1 + at % 7;
      for (int k = 0; k < length; ++k) text += static_cast<char>(0xB0 + k);
      if (at % 30 < length) text[at % 30] = code;
      for (int column : {1, 58, 66, 70, 74, 79, 80}) {
        HeadlessBackend otherBackend;
        Console byChar{otherBackend};
        for (Console* c : {&con, &byChar}) {
          c->TextAttribute(0x4F);
          c->ClearScreen();
          c->MoveCursor(column, 3);
        }
        con.WriteText(std::string_view(text));
        for (char ch : text) byChar.WriteText(ch);
        EXPECT_EQ(con.Cells(), byChar.Cells()) << int{code} << " at " << at << " from " << column;
        EXPECT_EQ(con.CursorColumn(), byChar.CursorColumn());
        EXPECT_EQ(con.CursorRow(), byChar.CursorRow());
      }
    }
  }
}

TEST_F(ScreenTest, MoveCursorOffTheScreenIsIgnored) {
  con.MoveCursor(10, 10);
  for (auto [c, r] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) con.MoveCursor(c, r);
  EXPECT_EQ(con.CursorColumn(), 10);
  EXPECT_EQ(con.CursorRow(), 10);
}

TEST_F(ScreenTest, NumbersAndClearing) {
  con.MoveCursor(1, 2);
  con.WriteText(4294967295LL);
  con.WriteText(-12);
  EXPECT_EQ(Ch(1, 2), '4');
  EXPECT_EQ(Ch(10, 2), '5');
  EXPECT_EQ(Ch(11, 2), '-');
  con.TextAttribute(0x70);
  con.MoveCursor(5, 2);
  con.ClearToLineEnd();
  EXPECT_EQ(Ch(4, 2), '4');
  EXPECT_EQ(Ch(5, 2), ' ');
  EXPECT_EQ(At(80, 2), 0x70);
  EXPECT_EQ(con.CursorColumn(), 5);
  con.TextAttribute(0x17);
  con.ClearScreen();
  EXPECT_EQ(At(1, 1), 0x17);
  EXPECT_EQ(At(80, 25), 0x17);
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 1);
}

TEST_F(ScreenTest, SetForegroundKeepsTheBackground) {
  con.TextAttribute(0x47);
  con.SetForeground(13);
  EXPECT_EQ(con.TextAttribute(), 0x4D);
  con.SetForeground(16 + 2);
  EXPECT_EQ(con.TextAttribute(), 0xC2);
}

TEST_F(ScreenTest, SnapshotsRestoreEveryByteAndSlotsAreIndependent) {
  ASSERT_TRUE(con.AllocateSnapshots());
  for (size_t i = 0; i < con.Cells().size(); ++i) con.Cells()[i] = static_cast<uint8_t>(i * 7);
  auto first = con.Cells();
  con.SaveScreen(ScreenSlot::One);
  con.TextAttribute(0x8D);  // blinking
  con.ClearScreen();
  con.SaveScreen(ScreenSlot::Two);
  con.ClearScreen();
  con.RestoreScreen(ScreenSlot::One);
  EXPECT_EQ(con.Cells(), first);
  con.RestoreScreen(ScreenSlot::Two);
  EXPECT_EQ(At(40, 12), 0x8D);
  con.RestoreScreen(ScreenSlot::One);
  EXPECT_EQ(con.Cells(), first);
  const size_t freeBefore = con.FreeMemory();
  con.ReleaseSnapshots();
  EXPECT_EQ(con.FreeMemory(), freeBefore + 2 * 4000);
}

TEST_F(ScreenTest, VideoModesAndGraphics) {
  con.MoveCursor(3, 3);
  con.WriteText('q');
  con.HideCursor();
  con.SetVideoMode(0x13);
  con.PlotPixel(319, 199, 42);
  con.PlotPixel(320, 0, 1);  // off the frame: ignored
  EXPECT_EQ(con.CurrentDisplay().frame[199 * 320 + 319], 42);
  const uint8_t rgb[] = {63, 0, 1, 5, 6, 7};
  con.WritePalette(35, rgb);
  EXPECT_EQ(con.CurrentDisplay().palette[35 * 3], 63);
  EXPECT_EQ(con.CurrentDisplay().palette[36 * 3 + 2], 7);
  con.SetVideoMode(2);
  EXPECT_EQ(Ch(3, 3), ' ');
  EXPECT_TRUE(con.CurrentDisplay().view.cursorVisible);
  EXPECT_EQ(con.CurrentDisplay().palette[35 * 3], 0);  // the standard palette is back
}

}  // namespace
}  // namespace tks
