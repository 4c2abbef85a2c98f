#include "console/dos_names.h"

#include <algorithm>
#include <cstring>

#include "console/cp866.h"
#include "console/key_table.h"

namespace tks {

namespace {

// Cyrillic letters of CP866: А-Я 0x80-0x9F, а-п 0xA0-0xAF, р-я 0xE0-0xEF, Ёё Єє Її Ўў 0xF0-0xF7.
bool IsCp866Letter(int b) {
  return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF7);
}

// Letters, digits and the punctuation DOS allows in a name, after upper-casing.
constexpr std::array<bool, 256> kLegal = [] {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) t[static_cast<uint8_t>(c)] = true;
  for (int c = 0x80; c <= 0xAF; ++c) t[c] = true;
  for (int c = 0xE0; c <= 0xF7; ++c) t[c] = true;
  return t;
}();

// What an ASCII byte becomes in a name: its upper-case legal form, "_", or 0 for a blank or a
// dot, which are left out; kChanged where the name is no longer exact for it. One look-up per
// byte, since a folder of 100,000 names goes through here byte by byte.
constexpr uint16_t kChanged = 0x100;
constexpr std::array<uint16_t, 128> kAsciiForm = [] {
  std::array<uint16_t, 128> t{};
  for (int b = 0; b < 128; ++b) {
    const int up = b >= 'a' && b <= 'z' ? b - 0x20 : b;
    t[b] = b == ' ' || b == '.' ? kChanged : kLegal[up] ? up : '_' | kChanged;
  }
  return t;
}();

bool IsValidUtf8(std::string_view s) {
  for (size_t pos = 0; pos < s.size();) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (DecodeUtf8(s, pos) < 0) return false;
  }
  return true;
}

// Adds the form of one ASCII byte (blanks and dots are left out); false when the part is full.
// The callers pass a length and a flag of their own and store them once at the end: kept in the
// caller's `DosForm`, each byte's store to `out` (a char, which may alias anything) would make
// the compiler store and reload them at every byte.
inline bool AddAsciiByte(uint8_t b, char* out, size_t& length, size_t limit, bool& exact) {
  const uint16_t form = kAsciiForm[b];
  if (form & kChanged) exact = false;
  if (form == kChanged) return true;  // blank or dot
  if (length == limit) {
    exact = false;
    return false;
  }
  out[length++] = static_cast<char>(form);
  return true;
}

// Adds the legal form of `part` (a run of the host name) to base or extension. Blanks and dots
// are left out, illegal characters become "_"; UTF-8 Cyrillic letters become their CP866 bytes,
// other non-ASCII characters "_". `exact` turns false when anything but letter case changed.
void AddPart(std::string_view part, bool utf8, char* out, uint8_t& length, size_t limit,
             bool& exact) {
  size_t n = length;
  bool same = exact;
  for (size_t pos = 0; pos < part.size();) {
    const auto b = static_cast<uint8_t>(part[pos]);
    uint8_t ch;
    if (b < 0x80) {
      ++pos;
      if (!AddAsciiByte(b, out, n, limit, same)) break;
      continue;
    }
    if (utf8) {
      const long cp = DecodeUtf8(part, pos);
      const int c = cp < 0 ? -1 : Cp866FromCodePoint(static_cast<char32_t>(cp));
      ch = IsCp866Letter(c) ? DosUpper(static_cast<uint8_t>(c)) : 0;
    } else {
      ++pos;
      ch = 0;
    }
    if (!kLegal[ch]) {
      ch = '_';
      same = false;
    }
    if (n == limit) {
      same = false;
      break;
    }
    out[n++] = static_cast<char>(ch);
  }
  length = static_cast<uint8_t>(n);
  exact = same;
}

// The same for a part known to be ASCII: one table look-up a byte, and no decoding.
void AddAsciiPart(std::string_view part, char* out, uint8_t& length, size_t limit, bool& exact) {
  size_t n = length;
  bool same = exact;
  for (const char c : part)
    if (!AddAsciiByte(static_cast<uint8_t>(c), out, n, limit, same)) break;
  length = static_cast<uint8_t>(n);
  exact = same;
}

// Whether every byte is below 0x80, eight bytes at a time.
bool IsAscii(std::string_view s) {
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    bits |= word;
  }
  for (; i < s.size(); ++i) bits |= static_cast<uint8_t>(s[i]);
  return (bits & 0x8080808080808080ULL) == 0;
}

void Split(std::string_view host, DosForm& f) {
  const bool ascii = IsAscii(host);
  const bool utf8 = ascii || IsValidUtf8(host);
  // Leading dots (hidden names) are dropped, as DOS has no such names.
  while (!host.empty() && host.front() == '.') {
    host.remove_prefix(1);
    f.exact = false;
  }
  // A dot is ASCII, so the last dot byte is the last dot character.
  const size_t dot = host.rfind('.');
  if (dot != std::string_view::npos && dot + 1 == host.size()) f.exact = false;  // "name."
  if (ascii) {
    AddAsciiPart(host.substr(0, dot), f.base, f.baseLength, 8, f.exact);
    if (dot != std::string_view::npos)
      AddAsciiPart(host.substr(dot + 1), f.ext, f.extLength, 3, f.exact);
  } else {
    AddPart(host.substr(0, dot), utf8, f.base, f.baseLength, 8, f.exact);
    if (dot != std::string_view::npos)
      AddPart(host.substr(dot + 1), utf8, f.ext, f.extLength, 3, f.exact);
  }
  if (f.baseLength == 0) {
    f.base[f.baseLength++] = '_';
    f.exact = false;
  }
}

}  // namespace

size_t WriteDosName(const DosForm& f, const char* tail, size_t tailLength, size_t stem, char* out) {
  size_t n = 0;
  std::memcpy(out, f.base, stem);
  n += stem;
  std::memcpy(out + n, tail, tailLength);
  n += tailLength;
  if (f.extLength) {
    out[n++] = '.';
    std::memcpy(out + n, f.ext, f.extLength);
    n += f.extLength;
  }
  return n;
}

uint8_t DosUpper(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 0x20;
  if (ch >= 0xA0 && ch <= 0xAF) return ch - 0x20;  // а-п
  if (ch >= 0xE0 && ch <= 0xEF) return ch - 0x50;  // р-я
  if (ch >= 0xF0 && ch <= 0xF7) return ch & 0xFE;  // ё є ї ў
  return ch;
}

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(DosUpper(static_cast<uint8_t>(c)));
  return out;
}

void SplitHostName(std::string_view hostName, DosForm& form) {
  form = DosForm{};
  Split(hostName, form);
}

DosNameParts SplitHostName(std::string_view hostName) {
  DosForm f;
  Split(hostName, f);
  return {std::string(f.base, f.baseLength), std::string(f.ext, f.extLength), f.exact};
}

std::vector<std::string> AssignShortNames(std::span<const std::string_view> hostNames) {
  const size_t n = hostNames.size();
  std::vector<std::string> result(n);
  std::vector<DosForm> forms(n);
  size_t exactCount = 0;
  for (size_t i = 0; i < n; ++i) {
    Split(hostNames[i], forms[i]);
    exactCount += forms[i].exact;
  }

  // Names that fit come first, so that a tail given out earlier never takes the form of a
  // name that fits and is listed later.
  KeyTable taken(exactCount);
  bool takenHasTilde = false;
  char name[16];
  std::vector<uint32_t> needTail;
  for (size_t i = 0; i < n; ++i) {
    const DosForm& f = forms[i];
    if (f.exact) {
      const size_t length = WriteDosName(f, "", 0, f.baseLength, name);
      if (taken.Insert(MakeKey(name, length))) {
        result[i].assign(name, length);
        takenHasTilde |= std::memchr(name, '~', length) != nullptr;
        continue;
      }
    }
    needTail.push_back(static_cast<uint32_t>(i));
  }

  // A tail name STEM~K.EXT tells its stem, the width of K and its extension, so names given out
  // under different stems never clash, and one stem's counter only goes up: the only clashes
  // left are with names that fit and hold a "~" themselves. The work stays linear, and with no
  // such name no table of all names is needed.
  KeyTable next(1024);
  for (uint32_t i : needTail) {
    const DosForm& f = forms[i];
    for (int width = 1, low = 1; width <= 7 && result[i].empty(); ++width, low *= 10) {
      const size_t stem = std::min<size_t>(f.baseLength, 7 - width);
      char key[16];
      std::memcpy(key, f.base, stem);
      key[stem] = static_cast<char>(width);  // a byte no name holds
      std::memcpy(key + stem + 1, f.ext, f.extLength);
      bool inserted;
      int& k = next.Slot(MakeKey(key, stem + 1 + f.extLength), low, inserted);
      for (const int high = low * 10; k < high;) {
        char tail[8];
        tail[0] = '~';
        for (int v = k++, d = width; d >= 1; --d, v /= 10)
          tail[d] = static_cast<char>('0' + v % 10);
        const size_t length = WriteDosName(f, tail, width + 1, stem, name);
        if (!takenHasTilde || !taken.Contains(MakeKey(name, length))) {
          result[i].assign(name, length);
          break;
        }
      }
    }
    // Only after ten million clashes of one stem does a name stay without a short name (empty),
    // and the host disk then leaves that entry out.
  }
  return result;
}

std::vector<std::string> AssignShortNames(const std::vector<std::string>& hostNames) {
  std::vector<std::string_view> views(hostNames.begin(), hostNames.end());
  return AssignShortNames(views);
}

}  // namespace tks
