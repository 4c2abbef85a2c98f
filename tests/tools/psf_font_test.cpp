#include "console/picture/psf_font.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "console/picture/cell_picture.h"

namespace tks {
namespace {

void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back(v & 0xFF);
  d.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((v >> (8 * i)) & 0xFF);
}

// A PSF1 font of 256 glyphs, 2 rows high: glyph g's rows are g and ~g.
std::vector<uint8_t> Psf1(bool withTable) {
  std::vector<uint8_t> d = {0x36, 0x04, static_cast<uint8_t>(withTable ? 0x02 : 0x00), 2};
  for (int g = 0; g < 256; ++g) {
    d.push_back(g);
    d.push_back(~g & 0xFF);
  }
  if (withTable) {
    for (int g = 0; g < 256; ++g) {
      if (g == 'A') {
        Put16(d, 'A');
        Put16(d, 0x0410);  // Cyrillic А shares the Latin glyph
        Put16(d, 0xFFFE);  // a sequence, which a single cell never shows
        Put16(d, 'B');
        Put16(d, 0x0301);
      } else if (g != 'B') {
        Put16(d, g);
      }
      Put16(d, 0xFFFF);
    }
  }
  return d;
}

// A PSF2 font of 3 glyphs, 10 pixels wide and 1 row high (2 bytes a row).
std::vector<uint8_t> Psf2() {
  std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 32u, 1u, 3u, 2u, 1u, 10u}) Put32(d, v);
  for (int g = 0; g < 3; ++g) {
    d.push_back(0x80 >> g);
    d.push_back(0x40);  // pixel 9 of every glyph
  }
  d.insert(d.end(), {'x', 0xFF});
  d.insert(d.end(), {0xE2, 0x95, 0x94, 0xFE, 'a', 'b', 0xFF});    // ╔, then a sequence
  d.insert(d.end(), {0xD0, 0xAF, 0xF0, 0x9F, 0x8E, 0xB8, 0xFF});  // Я and U+1F3B8
  return d;
}

TEST(PsfFont, ReadsPsf1GlyphsAndUnicodeTable) {
  std::string error;
  auto font = ParsePsfFont(Psf1(true), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 2);
  EXPECT_EQ(font->glyphCount, 256);
  EXPECT_EQ(font->Find(U'A'), 'A');
  EXPECT_EQ(font->Find(U'А'), 'A');
  EXPECT_EQ(font->Find(U'B'), -1) << "a code point that only starts a sequence is not a glyph";
  EXPECT_EQ(font->Find(U'z'), 'z');
  // Glyph 0xA5 = 10100101: pixels 0, 2, 5, 7 of its first row; its second row is the inverse.
  for (int x = 0; x < 8; ++x) {
    const bool set = (0xA5 >> (7 - x)) & 1;
    EXPECT_EQ(font->Pixel(0xA5, x, 0), set) << x;
    EXPECT_EQ(font->Pixel(0xA5, x, 1), !set) << x;
  }
}

TEST(PsfFont, ReadsPsf2WideGlyphsAndUtf8Table) {
  std::string error;
  auto font = ParsePsfFont(Psf2(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width, 10);
  EXPECT_EQ(font->bytesPerRow, 2);
  EXPECT_EQ(font->Find(U'x'), 0);
  EXPECT_EQ(font->Find(U'╔'), 1);
  EXPECT_EQ(font->Find(U'a'), -1);
  EXPECT_EQ(font->Find(U'Я'), 2);
  EXPECT_EQ(font->Find(U'\U0001F3B8'), 2);
  EXPECT_TRUE(font->Pixel(1, 1, 0));
  EXPECT_FALSE(font->Pixel(1, 0, 0));
  EXPECT_TRUE(font->Pixel(2, 9, 0));
  EXPECT_FALSE(font->Pixel(2, 8, 0));
}

TEST(PsfFont, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> cutBitmaps = Psf1(true);
  cutBitmaps.resize(200);
  std::vector<uint8_t> cutTable = Psf1(true);
  cutTable.resize(cutTable.size() - 3);
  std::vector<uint8_t> cutPsf2 = Psf2();
  cutPsf2.resize(cutPsf2.size() - 1);
  std::vector<uint8_t> badUtf8 = Psf2();
  badUtf8[32 + 6] = 0x80;  // a continuation byte where a code point must start
  const Case cases[] = {
      {"empty", {}},
      {"not a font", {'h', 'e', 'l', 'l', 'o', '!'}},
      {"bitmaps cut short", cutBitmaps},
      {"no Unicode table", Psf1(false)},
      {"PSF1 table cut short", cutTable},
      {"PSF2 table cut short", cutPsf2},
      {"PSF2 table not UTF-8", badUtf8},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePsfFont(c.data, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(PsfFont, ScreenshotFontShowsEveryCp866Byte) {
  std::string error;
  auto font = LoadPsfFont(kVgaFont, error);
  ASSERT_TRUE(font) << error << " (Debian package console-setup-linux)";
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 16);
  std::vector<int> missing;
  const CellGlyphs glyphs = MapCp866Glyphs(*font, missing);
  EXPECT_TRUE(missing.empty()) << missing.size() << " bytes without a glyph, first 0x" << std::hex
                               << (missing.empty() ? 0 : missing[0]);
  // Different pictures get different glyphs: the shades, the frame pieces, Cyrillic letters.
  EXPECT_NE(glyphs.glyph[0xB0], glyphs.glyph[0xB1]);
  EXPECT_NE(glyphs.glyph[0xC9], glyphs.glyph[0xBB]);
  EXPECT_NE(glyphs.glyph[0x80], glyphs.glyph[0xA0]);
  EXPECT_EQ(glyphs.glyph['A'], font->Find(U'A'));
}

TEST(PsfFont, LoadReportsMissingFile) {
  std::string error;
  EXPECT_FALSE(LoadPsfFont("/nonexistent/font.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos);
}

}  // namespace
}  // namespace tks
