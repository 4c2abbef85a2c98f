#include "console/host_text.h"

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

// The same for a run of bytes, copied a line at a time rather than byte by byte.
void AppendBytes(std::string& out, std::string_view run, char& previous) {
  while (!run.empty()) {
    const void* lf = std::memchr(run.data(), '\n', run.size());
    const size_t head =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - run.data()) : run.size();
    if (head > 0) {
      out.append(run.data(), head);
      previous = run[head - 1];
    }
    if (!lf) return;
    AppendByte(out, '\n', previous);
    run.remove_prefix(head + 1);
  }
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
    AppendBytes(out, raw, previous);
    return out;
  }
  size_t pos = 0;
  if (raw.starts_with("\xEF\xBB\xBF")) pos = 3;  // a byte-order mark is no character of the text
  while (pos < raw.size()) {
    const auto b = static_cast<unsigned char>(raw[pos]);
    if (b < 0x80) {
      size_t end = pos + 1;
      while (end < raw.size() && static_cast<unsigned char>(raw[end]) < 0x80) ++end;
      AppendBytes(out, raw.substr(pos, end - pos), previous);
      pos = end;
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
