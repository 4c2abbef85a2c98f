/*
 * Goes through the text one decoded character at a time, copying a printable character's own bytes
 * unchanged and putting one "?" for any other.
 */
#include "console/shown_text.h"

#include "console/cp866.h"

namespace tks {

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t from = pos;
    const long cp = DecodeUtf8(text, pos);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
      out += '?';
    else
      out.append(text.substr(from, pos - from));
  }
  return out;
}

}  // namespace tks
