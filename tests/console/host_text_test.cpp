#include "console/host_text.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "support/encoded_text.h"

namespace tks {
namespace {

using testing::Encoded;
using testing::FolkSongExpanded;
using testing::kFolkSong;
using testing::WithCrLf;

TEST(HostTextTest, LineEndsEncodingsAndTabs) {
  const std::string read = Cp866(FolkSongExpanded());
  const std::string cp866CrLf = Encoded(WithCrLf(kFolkSong), "CP866");
  std::string chart;  // 70 KB of chords ahead of the first letter
  for (int i = 0; i < 7000; ++i) chart += "Am C G F\r\n";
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
      {"Windows-1251, Unix line ends", Encoded(kFolkSong, "CP1251"), read},
      {"Windows-1251, DOS line ends", Encoded(WithCrLf(kFolkSong), "CP1251"), read},
      {"KOI8-R", Encoded(kFolkSong, "KOI8-R"), read},
      {"ISO-8859-5", Encoded(WithCrLf(kFolkSong), "ISO-8859-5"), read},
      {"KOI8-R after a long chord chart", chart + Encoded(kFolkSong, "KOI8-R"), chart + read},
      {"UTF-8, DOS line ends", WithCrLf(kFolkSong), read},
      {"CP866, Unix line ends", Encoded(kFolkSong, "CP866"), read},
      {"CP866, DOS line ends: exactly as it is, tabs and all", cp866CrLf, cp866CrLf},
      {"a control code of ISO-8859-5 reads as ?", Encoded(kFolkSong, "ISO-8859-5") + "\x85\n",
       read + "?\r\n"},
      {"ASCII, Unix line ends", "Am\tC\n\tG\n12345678\tx\n",
       "Am      C\r\n        G\r\n12345678        x\r\n"},
      {"ASCII, DOS line ends", "Am\tC\r\n", "Am\tC\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeHostText(c.raw), c.read) << c.what;
    std::string inPlace = c.raw;
    DecodeHostTextInPlace(inPlace);
    EXPECT_EQ(inPlace, c.read) << c.what << " (in place)";
  }
}

// Too little text to tell the encoding by: a text is converted from the encoding it is in, or
// read byte for byte, never converted from another (and CP866 is always read byte for byte).
TEST(HostTextTest, AShortTextIsConvertedRightOrNotAtAll) {
  const char* phrases[] = {
      "Привет",     "Ля минор", "Куплет 1", "Кино", "До мажор", "Ой, то не вечер",   "Мой",
      "Лето",       "Щука",     "ЭХО",      "ёж",   "Я",        "Перемен: Am F C G", "Люди",
      "Выхода нет", "щи"};
  for (const char* phrase : phrases) {
    const std::string line = std::string(phrase) + "\r\n";
    for (const char* charset : {"CP1251", "KOI8-R", "ISO-8859-5", "CP866"}) {
      const std::string raw = Encoded(line, charset);
      const std::string read = DecodeHostText(raw);
      EXPECT_TRUE(read == raw || read == Cp866(line)) << phrase << " in " << charset;
    }
  }
}

// The plain start ends at the first byte that is not plain ASCII, wherever it stands among the
// blocks the scan takes at a time; an LF is plain only after a CR, the byte ahead of the text
// included.
TEST(HostTextTest, ThePlainStartEndsAtTheFirstOddByte) {
  const std::string base = [] {
    std::string t;
    while (t.size() < 300) t += "Am  G  F  E\r\n";
    return t.substr(0, 300);
  }();
  EXPECT_EQ(PlainLength(base, 0), base.size());
  EXPECT_EQ(PlainLength("\n" + base, '\r'), base.size() + 1);
  EXPECT_EQ(PlainLength("\n" + base, 'x'), 0u);
  EXPECT_EQ(PlainLength("", 0), 0u);
  for (const std::string odd : {"\x80", "\xFF", "\t", "\n"}) {
    for (size_t at = 1; at < base.size(); ++at) {
      std::string text = base;
      text[at] = odd[0];
      // An LF after a CR stays plain.
      const size_t expected = odd == "\n" && text[at - 1] == '\r' ? base.size() : at;
      EXPECT_EQ(PlainLength(text, 0), expected)
          << "byte " << static_cast<int>(odd[0]) << " at " << at;
    }
  }
}

}  // namespace
}  // namespace tks
