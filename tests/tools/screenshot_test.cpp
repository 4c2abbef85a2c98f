// The pictures: cells drawn with the console font in the VGA colours, written as PNG, and one
// whole screen of the running program.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/picture/cell_picture.h"
#include "console/picture/psf_font.h"
#include "console/vga_palette.h"
#include "screenshot/png_file.h"
#include "screenshot/scenes.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

// A colour as 0xRRGGBB, so that failures print it readably.
uint32_t Hex(Rgb8 c) {
  return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto f = LoadPsfFont(kVgaFont, error);
    ASSERT_TRUE(f) << error;
    font_ = std::move(*f);
    std::vector<int> missing;
    glyphs_ = MapCp866Glyphs(font_, missing);
  }

  // Every pixel of the cell at 1-based (column, row) of `pic` shows CP866 byte `ch` of the font in
  // `fg` on `bg`; the ninth column is `ninth` where the glyph's eighth column is set, else `bg`.
  void ExpectCell(const Picture& pic, int column, int row, uint8_t ch, Rgb8 fg, Rgb8 bg,
                  int cellWidth, bool ninthRepeats) {
    const int g = glyphs_.glyph[ch];
    int inked = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < cellWidth; ++x) {
        bool on = x < 8 ? font_.Pixel(g, x, y) : ninthRepeats && font_.Pixel(g, 7, y);
        inked += on;
        const Rgb8 got = pic.At((column - 1) * cellWidth + x, (row - 1) * 16 + y);
        ASSERT_EQ(Hex(got), Hex(on ? fg : bg))
            << std::hex << "byte 0x" << int(ch) << std::dec << " at cell " << column << "," << row
            << " pixel " << x << "," << y;
      }
    }
    if (ch != ' ' && ch != 0 && ch != 0xFF) {
      EXPECT_GT(inked, 0) << "glyph 0x" << std::hex << int(ch);
    }
  }

  PsfFont font_;
  CellGlyphs glyphs_;
};

void Put(Display& d, int column, int row, uint8_t ch, uint8_t attr) {
  CellChar(d.cells, column, row) = ch;
  CellAttr(d.cells, column, row) = attr;
}

TEST_F(Pictures, CellsShowGlyphsInTheirColours) {
  struct Case {
    int column, row;
    uint8_t ch, attr;
    int fg, bg;         // expected text colours
    bool ninthRepeats;  // line drawing joins across the ninth column
  };
  const Case cases[] = {
      {1, 1, 'A', 0x1E, 14, 1, false},    // yellow on blue
      {80, 25, 0xC4, 0x0A, 10, 0, true},  // ─ reaches the next cell
      {40, 12, 0xCD, 0x70, 0, 7, true},   // ═ black on grey
      {3, 2, 0xBA, 0x0F, 15, 0, false},   // ║ stays inside its eight columns
      {10, 5, 0xDB, 0x4C, 12, 4, true},   // █ is a line-drawing byte, so it has no gap
      {11, 5, 0xB0, 0x03, 3, 0, false},   // ░ is not
      {20, 7, 0x9F, 0x0D, 13, 0, false},  // Я, light magenta
      {21, 7, 0xFB, 0x09, 9, 0, false},   // √
      {22, 7, 0x8D, 0x9E, 14, 1, false},  // blink bit set: blue background, not light blue
  };
  Display d;
  for (const Case& c : cases) Put(d, c.column, c.row, c.ch, c.attr);
  const Picture pic = RenderCells(d, glyphs_, 9);
  ASSERT_EQ(pic.width, 720);
  ASSERT_EQ(pic.height, 400);
  for (const Case& c : cases)
    ExpectCell(pic, c.column, c.row, c.ch, kTextColours[c.fg], kTextColours[c.bg], 9,
               c.ninthRepeats);
  // An untouched cell is a blank on black.
  ExpectCell(pic, 50, 20, 0, kTextColours[7], kTextColours[0], 9, false);

  // Without blinking, bit 7 brightens the background instead; 8-pixel cells have no ninth column.
  d.view.blinkEnabled = false;
  const Picture narrow = RenderCells(d, glyphs_, 8);
  ASSERT_EQ(narrow.width, 640);
  ExpectCell(narrow, 22, 7, 0x8D, kTextColours[14], kTextColours[9], 8, false);
  ExpectCell(narrow, 80, 25, 0xC4, kTextColours[10], kTextColours[0], 8, false);
}

TEST_F(Pictures, BlinkPhaseAndCursor) {
  Display d;
  Put(d, 5, 3, 'X', 0x9E);   // blinking yellow on blue
  Put(d, 6, 3, 'Y', 0x1E);   // the same without the blink bit
  Put(d, 7, 3, 0xC4, 0x2F);  // where the cursor stands: white on green
  d.view.cursorColumn = 7;
  d.view.cursorRow = 3;
  struct Case {
    bool blinkVisible, cursorOn, cursorShown;
  };
  for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
    d.view.cursorVisible = c.cursorShown;
    const Picture pic = RenderCells(d, glyphs_, 9, TextPhase{c.blinkVisible, c.cursorOn});
    // Hidden, the blinking character is all background; the steady one never changes.
    if (c.blinkVisible)
      ExpectCell(pic, 5, 3, 'X', kTextColours[14], kTextColours[1], 9, false);
    else
      ExpectCell(pic, 5, 3, ' ', kTextColours[14], kTextColours[1], 9, false);
    ExpectCell(pic, 6, 3, 'Y', kTextColours[14], kTextColours[1], 9, false);
    // The cursor is two lines of the cell's foreground across all nine columns.
    const bool cursor = c.cursorOn && c.cursorShown;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool glyph =
            x < 8 ? font_.Pixel(glyphs_.glyph[0xC4], x, y) : font_.Pixel(glyphs_.glyph[0xC4], 7, y);
        const bool inCursor = cursor && y >= kCursorFirstLine && y <= kCursorLastLine;
        ASSERT_EQ(Hex(pic.At(6 * 9 + x, 2 * 16 + y)),
                  Hex(glyph || inCursor ? kTextColours[15] : kTextColours[2]))
            << "pixel " << x << "," << y << " cursor " << cursor;
      }
    }
  }
}

TEST(GraphicsPicture, PaletteEntriesInEightBitsAndDoubledPixels) {
  Display d;
  d.view.videoMode = 0x13;
  d.frame.assign(320 * 200, 0);
  d.frame[0] = 35;
  d.frame[319 + 199 * 320] = 99;
  const uint8_t entry35[3] = {61, 0, 1}, entry99[3] = {63, 32, 0};
  std::copy_n(entry35, 3, &d.palette[35 * 3]);
  std::copy_n(entry99, 3, &d.palette[99 * 3]);
  const Picture small = RenderGraphics(d);
  ASSERT_EQ(small.width, 320);
  ASSERT_EQ(small.height, 200);
  // 6-bit parts spread over the 8-bit range: 63 is 255, 61 is 246, 32 is 129, 1 is 4.
  EXPECT_EQ(Hex(small.At(0, 0)), 0xF60004u);
  EXPECT_EQ(Hex(small.At(319, 199)), 0xFF8100u);
  EXPECT_EQ(Hex(small.At(1, 0)), 0u);
  const Picture big = EnlargePicture(small, 2);
  ASSERT_EQ(big.width, 640);
  ASSERT_EQ(big.height, 400);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(Hex(big.At(x, y)), 0xF60004u) << x << "," << y;
  EXPECT_EQ(Hex(big.At(2, 0)), 0u);
  EXPECT_EQ(Hex(big.At(639, 399)), 0xFF8100u);
}

TEST_F(Pictures, PngFileHoldsThePicture) {
  Display d;
  for (int i = 0; i < 2000; ++i) Put(d, i % 80 + 1, i / 80 + 1, i & 0xFF, (i * 7) & 0x7F);
  const Picture pic = RenderCells(d, glyphs_, 9);
  const std::string path =
      ::testing::TempDir() + "tks_screenshot_test_" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(WritePng(path, pic, error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 720u);
  EXPECT_EQ(image.height, 400u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  EXPECT_TRUE(back == pic.rgb);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", pic, error));
  EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos);
}

TEST_F(Pictures, SceneShowsTheRunningProgram) {
  const char* source = std::getenv("TKS_SOURCE_DIR");
  const std::string songs = std::string(source ? source : ".") + "/docs/songs";
  const Scene* main = FindScene("main");
  ASSERT_NE(main, nullptr);
  const Display d = RunScene(*main, songs);
  const Picture pic = RenderCells(d, glyphs_, 9);
  auto byteAt = [&](int column, int row) { return CellChar(d.cells, column, row); };
  // The product title under the board, cyan on black.
  const std::string title = "Ladogrif";
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(byteAt(44 + i, 23), title[i]);
    ExpectCell(pic, 44 + i, 23, title[i], kTextColours[3], kTextColours[0], 9, false);
  }
  // The key legend, black on light grey, and the clock beside it: 20:15 when the session
  // starts, yellow on blue.
  ExpectCell(pic, 1, 25, 'P', kTextColours[0], kTextColours[7], 9, false);
  const std::string clock = "20:15";
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(byteAt(72 + i, 25), clock[i]);
    ExpectCell(pic, 72 + i, 25, clock[i], kTextColours[14], kTextColours[1], 9, false);
  }
}

TEST(Scenes, EveryPictureOfTheReadmeHasAScene) {
  for (const char* name : {"main", "neck", "chord-names", "viewer"})
    EXPECT_NE(FindScene(name), nullptr) << name;
  EXPECT_EQ(FindScene("nothing"), nullptr);
}

}  // namespace
}  // namespace tks
