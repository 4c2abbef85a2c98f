#include "console/host_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "console/cp866.h"

namespace tks {

namespace {

// A CR ahead of every LF that has none.
void AppendByte(std::string& out, char c, char& previous) {
  if (c == '\n' && previous != '\r') out.push_back('\r');
  out.push_back(c);
  previous = c;
}

// Appends a run of single-byte text, giving each lone LF its CR; copies the stretches between
// line ends in one piece.
void AppendBytes(std::string& out, std::string_view run, char& previous) {
  while (!run.empty()) {
    const size_t lf = run.find('\n');
    const std::string_view piece = run.substr(0, lf);
    out.append(piece);
    if (!piece.empty()) previous = piece.back();
    if (lf == std::string_view::npos) return;
    AppendByte(out, '\n', previous);
    run.remove_prefix(lf + 1);
  }
}

// The CP866 byte for a non-ASCII character, "?" when it has none or when its glyph lives among
// the control codes (→ is 0x1A, ♪ is 0x0D): those would end a line or the file.
char Cp866Byte(long cp) {
  // The two-byte range, where Cyrillic lives, by a table built once.
  static const std::array<uint8_t, 0x800> kTwoByte = [] {
    std::array<uint8_t, 0x800> t{};
    for (char32_t c = 0x80; c < 0x800; ++c) {
      const int b = Cp866FromCodePoint(c);
      t[c] = b >= 0x80 ? static_cast<uint8_t>(b) : '?';
    }
    return t;
  }();
  if (cp < 0x800) return static_cast<char>(kTwoByte[cp]);
  const int b = Cp866FromCodePoint(static_cast<char32_t>(cp));
  return b >= 0x80 ? static_cast<char>(b) : '?';
}

}  // namespace

void DecodeHostTextInPlace(std::string& text) {
  if (IsUtf8WithNonAscii(text)) {
    text = DecodeHostText(text);
    return;
  }
  for (size_t at = 0; at < text.size();) {
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    if (!lf) return;  // every LF has its CR: the text reads as it is
    const size_t i = static_cast<size_t>(static_cast<const char*>(lf) - text.data());
    if (i == 0 || text[i - 1] != '\r') {
      text = DecodeHostText(text);
      return;
    }
    at = i + 1;
  }
}

bool IsUtf8WithNonAscii(std::string_view raw) {
  bool nonAscii = false;
  for (size_t pos = 0; pos < raw.size();) {
    // Plain ASCII is skipped eight bytes at a time: most text files are mostly ASCII.
    uint64_t word;
    if (pos + sizeof word <= raw.size()) {
      std::memcpy(&word, raw.data() + pos, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        pos += sizeof word;
        continue;
      }
    }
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
    AppendBytes(out, raw, previous);
    return out;
  }
  size_t pos = 0;
  if (raw.starts_with("\xEF\xBB\xBF")) pos = 3;  // a byte-order mark is no character of the text
  while (pos < raw.size()) {
    size_t ascii = pos;
    while (ascii < raw.size() && static_cast<unsigned char>(raw[ascii]) < 0x80) ++ascii;
    AppendBytes(out, raw.substr(pos, ascii - pos), previous);
    pos = ascii;
    if (pos == raw.size()) break;
    out.push_back(Cp866Byte(DecodeUtf8(raw, pos)));
    previous = out.back();
  }
  return out;
}

}  // namespace tks
