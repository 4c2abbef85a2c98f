#include "console/terminal/key_decoder.h"

#include <algorithm>

#include "console/cp866.h"
#include "console/scan_codes.h"

namespace tks {

namespace {

constexpr uint8_t kEsc = 0x1B;
// What we keep of a CSI and of a terminal string (OSC, DCS, APC, PM, SOS) before we skip the
// rest of it unseen.
constexpr size_t kLongestSequence = 64;
constexpr size_t kLongestString = 4096;

constexpr Keystroke kEnter{13, kScanEnter}, kBackspace{8, kScanBackspace}, kTab{9, kScanTab},
    kShiftTab{0, kScanTab};
constexpr Keystroke kF1{0, kScanF1}, kF2{0, kScanF2}, kF3{0, kScanF3}, kF4{0, kScanF4},
    kF5{0, kScanF5}, kF6{0, kScanF6}, kF7{0, kScanF7}, kF8{0, kScanF8}, kF9{0, kScanF9},
    kF10{0, kScanF10}, kF11{0, kScanF11}, kF12{0, kScanF12};
constexpr Keystroke kHome{0, kScanHome}, kUp{0, kScanUp}, kPgUp{0, kScanPgUp}, kLeft{0, kScanLeft},
    kRight{0, kScanRight}, kEnd{0, kScanEnd}, kDown{0, kScanDown}, kPgDn{0, kScanPgDn},
    kInsert{0, kScanInsert}, kDelete{0, kScanDelete};
constexpr Keystroke kNone{0, 0};

// CSI n ~ (xterm, VTE, tmux, Linux console), and rxvt's CSI n ^, $, @ with modifiers.
struct NumberKey {
  int number;
  Keystroke key;
};
constexpr NumberKey kTildeKeys[] = {
    {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd},  {5, kPgUp}, {6, kPgDn}, {7, kHome},
    {8, kEnd},  {11, kF1},    {12, kF2},    {13, kF3},  {14, kF4},  {15, kF5},  {17, kF6},
    {18, kF7},  {19, kF8},    {20, kF9},    {21, kF10}, {23, kF11}, {24, kF12},
};

// The final letters of CSI and SS3 forms: CSI A, CSI 1;5A, SS3 A, SS3 P ...
struct LetterKey {
  char final;
  Keystroke key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'P', kF1},   {'Q', kF2},    {'R', kF3},   {'S', kF4},
};
// rxvt's shifted and controlled arrows: CSI a..d and SS3 a..d.
constexpr LetterKey kRxvtArrows[] = {{'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}};
// The Linux console's F1-F5: CSI [ A .. CSI [ E.
constexpr LetterKey kLinuxFunctionKeys[] = {
    {'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5}};
// SS3 forms of the keypad in application mode.
constexpr LetterKey kKeypad[] = {
    {'M', kEnter},   {'j', {'*', 0}}, {'k', {'+', 0}}, {'l', {',', 0}}, {'m', {'-', 0}},
    {'n', {'.', 0}}, {'o', {'/', 0}}, {'p', {'0', 0}}, {'q', {'1', 0}}, {'r', {'2', 0}},
    {'s', {'3', 0}}, {'t', {'4', 0}}, {'u', {'5', 0}}, {'v', {'6', 0}}, {'w', {'7', 0}},
    {'x', {'8', 0}}, {'y', {'9', 0}}, {'X', {'=', 0}},
};

template <typename Table>
Keystroke Lookup(const Table& table, char final) {
  for (const auto& e : table)
    if (e.final == final) return e.key;
  return kNone;
}

bool IsNone(Keystroke k) {
  return k.ch == 0 && k.scan == 0;
}

// A single byte that is a key by itself (not Escape, not the start of UTF-8).
Keystroke ByteKey(uint8_t b) {
  switch (b) {
    case 0x0D:
      return kEnter;
    case 0x09:
      return kTab;
    case 0x08:
    case 0x7F:
      return kBackspace;
    default:
      break;
  }
  if (b >= 0x20 && b < 0x7F) return {b, 0};
  if (b >= 1 && b <= 26) return {b, kScanLetters[b - 1]};
  return kNone;
}

// A key with Alt held, as the PC keyboard gives it.
Keystroke AltKey(Keystroke k) {
  if (k.ch == 0) return k;  // a cursor or function key stays itself
  if (k == kEscapeKey) return {0, kScanEscape};
  if (k == kEnter) return {0, kScanEnter};
  if (k == kBackspace) return {0, kScanBackspace};
  if (k == kTab) return {0, kScanAltTab};
  if (k.ch < 0x20) return k;  // Ctrl and a letter: Ctrl-C still breaks, Ctrl-Z still suspends
  if (const int lower = k.ch | 0x20; lower >= 'a' && lower <= 'z')
    return {0, kScanLetters[lower - 'a']};
  constexpr std::string_view kTopRow = "1234567890-=", kShiftedTopRow = "!@#$%^&*()_+";
  for (std::string_view row : {kTopRow, kShiftedTopRow})
    if (const size_t at = row.find(static_cast<char>(k.ch)); at != std::string_view::npos)
      return {0, kScanAltTopRow[at]};
  // A Russian letter is on the key of a Latin one (ЙЦУКЕН over QWERTY).
  constexpr std::u32string_view kRussian = U"йцукенгшщзфывапролдячсмить";
  constexpr std::string_view kLatin = "qwertyuiopasdfghjklzxcvbnm";
  char32_t cp = kCp866Glyphs[k.ch];
  if (cp >= U'А' && cp <= U'Я') cp += U'а' - U'А';
  if (const size_t at = kRussian.find(cp); at != std::u32string_view::npos)
    return {0, kScanLetters[kLatin[at] - 'a']};
  return {0, kScanAltOther};
}

// A character of the kitty protocol's CSI code;mods u, of xterm's CSI 27;mods;code ~, or of
// UTF-8 text, as a keystroke.
Keystroke CodePointKey(long cp, int modifiers) {
  const bool alt = modifiers & 2, ctrl = modifiers & 4;
  if (alt) {
    const Keystroke k = CodePointKey(cp, modifiers & ~2);
    return IsNone(k) ? k : AltKey(k);
  }
  switch (cp) {
    case 27:
      return kEscapeKey;
    case 13:
    case 57414:  // the keypad's Enter
      return kEnter;
    case 9:
      return (modifiers & 1) ? kShiftTab : kTab;
    case 127:
    case 8:
      return kBackspace;
    default:
      break;
  }
  if (ctrl) {
    if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    if (cp >= 'A' && cp <= 'Z') return ByteKey(static_cast<uint8_t>(cp - 'A' + 1));
    return kNone;
  }
  if (cp >= 0x20 && cp < 0x7F) return {static_cast<uint8_t>(cp), 0};
  if (cp >= 0x80) {
    const int b = Cp866FromCodePoint(static_cast<char32_t>(cp));
    if (b >= 0x80) return {static_cast<uint8_t>(b), 0};
  }
  return kNone;
}

// Parameters of a CSI: numbers separated by ';' (sub-parameters after ':' are skipped), -1
// for one left empty. No key has more than three, so only the first three are kept; size()
// counts them all.
struct CsiNumbers {
  size_t count = 0;
  int first[3] = {-1, -1, -1};
  size_t size() const { return count; }
  int operator[](size_t i) const { return first[i]; }
};

CsiNumbers Numbers(std::string_view params) {
  CsiNumbers out;
  int value = -1;
  bool sub = false;
  const auto add = [&] {
    if (out.count < 3) out.first[out.count] = value;
    ++out.count;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (!sub) value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 1 << 24);
    } else if (c == ':') {
      sub = true;
    } else if (c == ';') {
      add();
      value = -1;
      sub = false;
    }
  }
  add();
  return out;
}

}  // namespace

void KeyDecoder::AddKeyString(std::string_view bytes, Keystroke key) {
  if (bytes.empty()) return;
  // Longest first, so the longest match wins; among strings of one length, in the order given.
  const auto after = std::find_if(keyStrings_.begin(), keyStrings_.end(),
                                  [&](const auto& k) { return k.first.size() < bytes.size(); });
  keyStrings_.emplace(after, std::string(bytes), key);
  keyStringStarts_[static_cast<uint8_t>(bytes[0])] = true;
}

KeyDecoder::Result KeyDecoder::ParseCsi(std::string_view s, size_t& used, Keystroke& key) {
  // s starts with ESC [
  if (s.size() < 3) return Result::NeedMore;
  if (s[2] == '[') {  // the Linux console's function keys
    if (s.size() < 4) return Result::NeedMore;
    used = 4;
    key = Lookup(kLinuxFunctionKeys, s[3]);
    return IsNone(key) ? Result::Dropped : Result::Key;
  }
  size_t i = 2;
  // Past the longest CSI we keep, the rest is skipped to its final byte however it arrives.
  const size_t end = std::min(s.size(), kLongestSequence);
  const auto overlong = [&] {
    skip_ = Skip::Csi;
    used = i;
    return Result::Dropped;
  };
  char prefix = 0;
  if (s[i] >= 0x3C && s[i] <= 0x3F) prefix = s[i++];  // < = > ?
  const size_t paramsStart = i;
  while (i < end && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  if (i == kLongestSequence) return overlong();
  const std::string_view params = s.substr(paramsStart, i - paramsStart);
  // rxvt ends its modified keys with $ (shift), which is an intermediate byte elsewhere (as in
  // the mode reports CSI ? n;m $ y, which no key has the prefix of).
  if (prefix == 0 && i < s.size() && s[i] == '$') {
    used = i + 1;
    key = kNone;
    const CsiNumbers n = Numbers(params);
    for (const NumberKey& k : kTildeKeys)
      if (k.number == n[0]) key = k.key;
    return IsNone(key) ? Result::Dropped : Result::Key;
  }
  while (i < end && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == kLongestSequence) return overlong();
  if (i >= s.size()) return Result::NeedMore;
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) {  // broken off by a control byte: drop what came before
    used = i;
    return Result::Dropped;
  }
  used = i + 1;
  const CsiNumbers n = Numbers(params);
  const int first = n[0];
  const int modifiers = n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0;
  key = kNone;
  if (prefix == '?') {
    if (final == 'u') replies_.kittyFlags = true;
    if (final == 'c') replies_.deviceAttributes = true;
    return Result::Dropped;
  }
  if (prefix != 0) return Result::Dropped;
  switch (final) {
    case '~':
      // xterm's modifyOtherKeys form of a character key: CSI 27;mods;code ~.
      if (first == 27 && n.size() >= 3) {
        if (n[2] >= 0) key = CodePointKey(n[2], modifiers);
        break;
      }
      [[fallthrough]];
    case '^':
    case '@':
      for (const NumberKey& k : kTildeKeys)
        if (k.number == first) key = k.key;
      break;
    case 'u':
      if (first >= 0) key = CodePointKey(first, modifiers);
      break;
    case 'Z':
      key = kShiftTab;
      break;
    case 'R':
      // F3 with modifiers is CSI 1;m R; anything else ending in R is a cursor report.
      if (n.size() > 1 && first != 1) break;
      [[fallthrough]];
    default:
      if (n.size() <= 2 && (first <= 1)) key = Lookup(kLetterKeys, final);
      if (IsNone(key) && params.empty()) key = Lookup(kRxvtArrows, final);
      break;
  }
  return IsNone(key) ? Result::Dropped : Result::Key;
}

KeyDecoder::Result KeyDecoder::ParseSs3(std::string_view s, size_t& used, Keystroke& key) {
  // s starts with ESC O; some terminals put a modifier digit before the final letter.
  size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) ++i;
  if (i >= s.size()) return Result::NeedMore;
  used = i + 1;
  const char final = s[i];
  key = Lookup(kLetterKeys, final);
  if (IsNone(key)) key = Lookup(kKeypad, final);
  if (IsNone(key)) key = Lookup(kRxvtArrows, final);
  return IsNone(key) ? Result::Dropped : Result::Key;
}

void KeyDecoder::NoteStringReply(std::string_view s) {
  // The answer to a palette query: OSC 4 ; index ; rgb:rrrr/gggg/bbbb.
  if (s.starts_with("\x1b]4;") && s.find(";rgb:") != std::string_view::npos)
    replies_.paletteColour = true;
}

KeyDecoder::Result KeyDecoder::ParseString(std::string_view s, bool atEnd, size_t& used) {
  // s starts with ESC and the opener; the string ends with BEL or ESC \. What an earlier read
  // scanned in vain is not scanned again (the last byte may have been an ESC that waited).
  for (size_t i = std::max<size_t>(2, scannedString_ > 0 ? scannedString_ - 1 : 0);; ++i) {
    if (i == kLongestString) {  // a real reply: skip its rest however it arrives
      skip_ = Skip::String;
      used = i;
      return Result::Dropped;
    }
    if (i >= s.size())
      return atEnd ? Result::AltPrefix : (stringSeen_ = s.size(), Result::NeedMore);
    if (s[i] == '\a') {
      used = i + 1;
      NoteStringReply(s.substr(0, used));
      return Result::Dropped;
    }
    if (static_cast<uint8_t>(s[i]) == kEsc) {
      if (i + 1 >= s.size())
        return atEnd ? Result::AltPrefix : (stringSeen_ = s.size(), Result::NeedMore);
      if (s[i + 1] == '\\') {
        used = i + 2;
        NoteStringReply(s.substr(0, used));
        return Result::Dropped;
      }
      // Another sequence before any terminator: no terminal sent this, a person typed it.
      return Result::AltPrefix;
    }
  }
}

KeyDecoder::Result KeyDecoder::ParseEscape(std::string_view s, bool atEnd, size_t& used,
                                           Keystroke& key) {
  if (s.size() < 2) {
    if (!atEnd) return Result::NeedMore;
    used = 1;
    key = kEscapeKey;
    return Result::Key;
  }
  Result r = Result::NeedMore;
  switch (static_cast<uint8_t>(s[1])) {
    case '[':
      if (s.size() >= 3 && s[2] >= 'A' && s[2] <= 'D') {
        // The arrows, the keys pressed most, are known at once: CSI A..D, with no parameters,
        // is what the CSI parse would make of them too.
        used = 3;
        key = Lookup(kLetterKeys, s[2]);
        return Result::Key;
      }
      r = s.size() < 3 ? Result::NeedMore : ParseCsi(s, used, key);
      break;
    case 'O':
      r = ParseSs3(s, used, key);
      break;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      return ParseString(s, atEnd, used);
    default:
      // Alt and a key, or Escape before a whole sequence (rxvt's Alt and a cursor key).
      return Result::AltPrefix;
  }
  if (r != Result::NeedMore || !atEnd) return r;
  // The delay has passed: an introducer alone was Alt and its letter; the start of a sequence
  // that never ended is dropped.
  if (s.size() == 2) return Result::AltPrefix;
  used = s.size();
  return Result::Dropped;
}

KeyDecoder::Result KeyDecoder::ParseOne(std::string_view s, bool atEnd, size_t& used,
                                        Keystroke& key) {
  // The terminal's own key strings first, longest first: a shorter one wins only once the bytes
  // can no longer become a longer one.
  // Only the strings that begin with the first byte can match it or be waited for.
  // Where the two could differ last is looked at first: there most strings differ from a key's
  // bytes (the arrows' final letters from the digits of the function keys), and the comparison
  // is then not called.
  bool prefixOfKnown = false;
  if (keyStringStarts_[static_cast<uint8_t>(s[0])])
    for (const auto& [bytes, k] : keyStrings_) {
      const size_t n = std::min(s.size(), bytes.size());
      if (s[n - 1] != bytes[n - 1]) continue;
      if (s.size() >= bytes.size() && s.compare(0, n, bytes) == 0) {
        if (prefixOfKnown && !atEnd) return Result::NeedMore;
        used = n;
        key = k;
        return Result::Key;
      }
      if (s.size() < bytes.size() && bytes.compare(0, n, s) == 0) prefixOfKnown = true;
    }
  if (prefixOfKnown && !atEnd) return Result::NeedMore;

  const uint8_t b = static_cast<uint8_t>(s[0]);
  if (b == kEsc) return ParseEscape(s, atEnd, used, key);
  if (b < 0x80 || cp866Input_) {
    used = 1;
    if (b >= 0x80) {
      key = {b, 0};
      return Result::Key;
    }
    key = ByteKey(b);
    return IsNone(key) ? Result::Dropped : Result::Key;
  }
  size_t pos = 0;
  const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (need > 1 && s.size() < need) {
    // Wait for the rest of the character unless what came is already not UTF-8.
    for (size_t i = 1; i < s.size(); ++i)
      if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
        used = i;
        return Result::Dropped;
      }
    if (!atEnd) return Result::NeedMore;
    used = 1;
    return Result::Dropped;
  }
  const long cp = DecodeUtf8(s, pos);
  used = pos;
  if (cp < 0) return Result::Dropped;
  key = CodePointKey(cp, 0);
  return IsNone(key) ? Result::Dropped : Result::Key;
}

bool KeyDecoder::SkipOverlong(size_t& start, bool atEnd) {
  while (start < pending_.size()) {
    const uint8_t b = static_cast<uint8_t>(pending_[start]);
    if (skip_ == Skip::Csi) {
      if (b >= 0x20 && b <= 0x3F) {
        ++start;
        continue;
      }
      if (b >= 0x40 && b <= 0x7E) ++start;  // the final byte; anything else breaks it off
      skip_ = Skip::None;
      return true;
    }
    if (b == '\a') {
      ++start;
      skip_ = Skip::None;
      return true;
    }
    if (b == kEsc) {
      if (start + 1 >= pending_.size()) {
        if (!atEnd) return false;
        ++start;  // most likely the first half of the terminator
      } else if (pending_[start + 1] == '\\') {
        start += 2;
      }
      skip_ = Skip::None;
      return true;
    }
    ++start;
  }
  return true;
}

void KeyDecoder::Drain(bool atEnd, std::vector<Keystroke>& out) {
  size_t start = 0;
  const size_t seen = std::exchange(stringSeen_, 0);
  while (start < pending_.size()) {
    if (skip_ != Skip::None) {
      if (!SkipOverlong(start, atEnd)) break;
      continue;
    }
    size_t used = 0;
    Keystroke key;
    scannedString_ = start == 0 ? seen : 0;
    const Result r = ParseOne(std::string_view(pending_).substr(start), atEnd, used, key);
    if (r == Result::NeedMore) break;
    if (r == Result::AltPrefix) {
      alt_ = true;
      ++start;
      continue;
    }
    if (r == Result::Key) out.push_back(alt_ ? AltKey(key) : key);
    alt_ = false;
    start += std::max<size_t>(used, 1);
  }
  pending_.erase(0, start);
  if (atEnd) {
    pending_.clear();
    skip_ = Skip::None;
    alt_ = false;
  }
}

void KeyDecoder::Feed(std::string_view bytes, uint64_t nowMs, std::vector<Keystroke>& out) {
  if (bytes.empty()) return;
  Expire(nowMs, out);
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  Drain(false, out);
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] void KeyDecoder::Expire(uint64_t nowMs, std::vector<Keystroke>& out) {
  if (pending_.empty() && skip_ == Skip::None) return;
  if (nowMs < lastByteMs_ + static_cast<uint64_t>(delayMs_)) return;
  Drain(true, out);
}

[[gnu::hot]] int KeyDecoder::MsUntilExpiry(uint64_t nowMs) const {
  if (pending_.empty()) return -1;
  const uint64_t due = lastByteMs_ + static_cast<uint64_t>(delayMs_);
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

}  // namespace tks
