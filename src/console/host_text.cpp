#include "console/host_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/cp866.h"
#include "console/host_encoding.h"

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

// Tabs to blanks up to the next stop of every 8 columns, counted from the last line end, so
// that chord lines stay over their syllables.
void ExpandTabs(std::string& text) {
  if (text.find('\t') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t column = 0;
  for (char c : text) {
    if (c == '\t') {
      const size_t blanks = 8 - column % 8;
      out.append(blanks, ' ');
      column += blanks;
      continue;
    }
    out.push_back(c);
    column = c == '\r' || c == '\n' ? 0 : column + 1;
  }
  text = std::move(out);
}

// UTF-8 text (valid, with non-ASCII characters) as CP866, every lone LF given its CR.
std::string Cp866FromUtf8(std::string_view raw) {
  std::string out;
  out.reserve(raw.size() + raw.size() / 32);
  char previous = 0;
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

bool HasLoneLf(std::string_view text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string_view::npos; ++at)
    if (at == 0 || text[at - 1] != '\r') return true;
  return false;
}

bool HasNonAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  char previous = 0;
  AppendBytes(out, text, previous);
  return out;
}

// A text in one of the other Cyrillic encodings, as UTF-8.
std::optional<std::string> ConvertedToUtf8(std::string_view raw) {
  if (!HasNonAscii(raw)) return std::nullopt;
  const std::string_view encoding = DetectCyrillicEncoding(raw);
  if (encoding.empty()) return std::nullopt;
  return Utf8FromEncoding(raw, encoding);
}

// The text decoded, or nothing when it reads as it is: CP866 (or ASCII) with DOS line ends.
std::optional<std::string> Decoded(std::string_view raw) {
  std::string out;
  if (IsUtf8WithNonAscii(raw)) {
    out = Cp866FromUtf8(raw);
  } else if (const std::optional<std::string> utf8 = ConvertedToUtf8(raw)) {
    // Pure ASCII only when every non-ASCII byte was one the encoding leaves undefined.
    out = IsUtf8WithNonAscii(*utf8) ? Cp866FromUtf8(*utf8) : WithCrLf(*utf8);
  } else if (HasLoneLf(raw)) {
    out = WithCrLf(raw);
  } else {
    return std::nullopt;
  }
  ExpandTabs(out);
  return out;
}

}  // namespace

void DecodeHostTextInPlace(std::string& text) {
  if (std::optional<std::string> decoded = Decoded(text)) text = std::move(*decoded);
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
  std::optional<std::string> decoded = Decoded(raw);
  return decoded ? std::move(*decoded) : std::string(raw);
}

}  // namespace tks
