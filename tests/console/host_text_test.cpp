#include "console/host_text.h"

#include <gtest/gtest.h>

#include "console/cp866.h"

namespace tks {
namespace {

TEST(HostTextTest, LineEndsAndEncodings) {
  struct Case {
    const char* what;
    std::string raw;
    std::string read;  // CP866 bytes
  } cases[] = {
      {"DOS line ends stay", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"a lone LF reads as CR LF", "a\nb\n\n", "a\r\nb\r\n\r\n"},
      {"a lone LF after DOS lines", "a\r\nb\r\nc\nd", "a\r\nb\r\nc\r\nd"},
      {"a lone LF first", "\na\r\n", "\r\na\r\n"},
      {"a lone CR stays", "a\rb", "a\rb"},
      {"mixed", "a\r\nb\nc", "a\r\nb\r\nc"},
      {"UTF-8 Cyrillic becomes CP866", "Аккорд\n", Cp866("Аккорд") + "\r\n"},
      {"box drawing in UTF-8", "╔═╗", "\xC9\xCD\xBB"},
      {"unmappable characters read as ?", "€ 5 → ♪ ok", "? 5 ? ? ok"},
      {"a byte-order mark is dropped", "\xEF\xBB\xBFЯ", "\x9F"},
      {"not UTF-8: byte for byte", "\x80\xAA\xE9\n", "\x80\xAA\xE9\r\n"},
      {"a broken UTF-8 tail: byte for byte", "Я\xD0", "\xD0\xAF\xD0"},
      {"ASCII with control codes", std::string("x\x07\x1A\0y", 5), std::string("x\x07\x1A\0y", 5)},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeHostText(c.raw), c.read) << c.what;
    std::string inPlace = c.raw;
    DecodeHostTextInPlace(inPlace);
    EXPECT_EQ(inPlace, c.read) << c.what << " (in place)";
  }
}

}  // namespace
}  // namespace tks
