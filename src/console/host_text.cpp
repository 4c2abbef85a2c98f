#include "console/host_text.h"

#include "console/cp866.h"

namespace tks {

namespace {

// A CR ahead of every LF that has none.
void AppendByte(std::string& out, char c, char& previous) {
  if (c == '\n' && previous != '\r') out.push_back('\r');
  out.push_back(c);
  previous = c;
}

}  // namespace

bool IsUtf8WithNonAscii(std::string_view raw) {
  bool nonAscii = false;
  for (size_t pos = 0; pos < raw.size();) {
    if (static_cast<unsigned char>(raw[pos]) < 0x80) {
      ++pos;
      continue;
    }
    nonAscii = true;
    if (DecodeUtf8(raw, pos) < 0) return false;
  }
  return nonAscii;
}

std::string DecodeHostText(std::string_view raw) {
  std::string out;
  out.reserve(raw.size() + raw.size() / 32);
  char previous = 0;
  if (!IsUtf8WithNonAscii(raw)) {
    for (char c : raw) AppendByte(out, c, previous);
    return out;
  }
  size_t pos = 0;
  if (raw.starts_with("\xEF\xBB\xBF")) pos = 3;  // a byte-order mark is no character of the text
  while (pos < raw.size()) {
    const auto b = static_cast<unsigned char>(raw[pos]);
    if (b < 0x80) {
      AppendByte(out, static_cast<char>(b), previous);
      ++pos;
      continue;
    }
    const long cp = DecodeUtf8(raw, pos);
    const int c = Cp866FromCodePoint(static_cast<char32_t>(cp));
    // A non-ASCII character whose glyph lives among the control codes (→ is 0x1A, ♪ is 0x0D)
    // would end a line or the file: it reads as "?" like one without a glyph.
    AppendByte(out, c >= 0x80 ? static_cast<char>(c) : '?', previous);
  }
  return out;
}

}  // namespace tks
