/*
 * Checks the conversion between UTF-8 and CP866 in both directions, and what stands in for input
 * that has no CP866 byte.
 */
#include "console/cp866.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

TEST(Cp866Test, RussianTextAndBoxDrawingRoundTrip) {
  struct Case {
    const char* utf8;
    std::string cp866;
  } cases[] = {
      {"Аккорд", "\x80\xAA\xAA\xAE\xE0\xA4"},
      {"╔═╗║│┌", "\xC9\xCD\xBB\xBA\xB3\xDA"},
      {"√Ёё", "\xFB\xF0\xF1"},
      {"►SUB-DIR◄", "\x10SUB-DIR\x11"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp866(c.utf8), c.cp866) << c.utf8;
    EXPECT_EQ(Utf8FromCp866(c.cp866), c.utf8);
  }
}

TEST(Cp866Test, EveryByteShowsADistinctGlyph) {
  // If two bytes shared a glyph, the way back could give only one of them and the other would fail
  // here.
  for (int b = 1; b < 256; ++b) EXPECT_EQ(Cp866FromCodePoint(kCp866Glyphs[b]), b) << b;
  // The control codes show their PC pictures.
  EXPECT_EQ(Utf8FromCp866(std::string("\x01\x1B\x7F", 3)), "☺←⌂");
}

TEST(Cp866Test, UnmappableAndMalformedInputBecomeTheReplacement) {
  // The euro sign is well-formed, so its three bytes give one replacement; the malformed sequences
  // below give one for each byte.
  EXPECT_EQ(Cp866("a€b"), "a?b");
  EXPECT_EQ(Cp866("a\xC3"), "a?");          // cut short
  EXPECT_EQ(Cp866("\xC0\xAF"), "??");       // overlong
  EXPECT_EQ(Cp866("\xED\xA0\x80"), "???");  // surrogate
}

}  // namespace
}  // namespace tks
