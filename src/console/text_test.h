#pragma once

#include <cstdint>

namespace tks {

// How many characters of a file the text test looks at.
inline constexpr int kTextTestChars = 254;

// Whether a file reads as text: a CR LF within its first 254 characters (a lone LF reads as one)
// and no NUL among them. Text never holds a NUL; a program or an image does, and a stray LF in it
// would read as a line end once lone LFs count as line ends. The reader is an open text file,
// the console's or the host disk's, read from its start.
template <class TextReader>
bool PassesTextTest(TextReader& file) {
  bool lineEnd = false, nul = false;
  uint8_t previous = 0;
  for (int n = 0; n < kTextTestChars && !file.TextFileEnded(); ++n) {
    const uint8_t ch = file.ReadTextChar();
    if (ch == 0x0A && previous == 0x0D) lineEnd = true;
    if (ch == 0) nul = true;
    previous = ch;
  }
  return lineEnd && !nul;
}

}  // namespace tks
