// Fuzz target: the terminal key decoder. The first byte picks the decoder's settings and where
// the rest is cut into reads; the keys must be the same however it is cut, and the decoder must
// never hand out an empty keystroke. A second pass feeds the pieces with pauses around the
// Escape delay, for the timed paths.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/scan_codes.h"
#include "console/terminal/key_decoder.h"

namespace {

using tks::KeyDecoder;
using tks::Keystroke;

constexpr int kDelayMs = 25;

KeyDecoder MakeDecoder(uint8_t settings) {
  KeyDecoder d(kDelayMs);
  d.SetCp866Input(settings & 1);
  if (settings & 2) {  // key strings of a terminfo entry, one of them a prefix of another
    d.AddKeyString("\x1b[23~", {0, tks::kScanF11});
    d.AddKeyString("\x1bOw", {0, tks::kScanF10});
    d.AddKeyString("\x1bOw1", {0, tks::kScanF9});
  }
  return d;
}

// The length of the next piece, from a small generator seeded by the settings byte.
size_t NextPiece(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return 1 + (state >> 16) % 23;
}

std::vector<Keystroke> Decode(std::string_view bytes, uint8_t settings, int cutting) {
  KeyDecoder d = MakeDecoder(settings);
  std::vector<Keystroke> out;
  uint32_t state = settings;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = cutting == 0 ? bytes.size() : cutting == 1 ? 1 : NextPiece(state);
    d.Feed(bytes.substr(at, n), 0, out);
    at += n;
  }
  d.Expire(1000, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<Keystroke> whole = Decode(bytes, settings, 0);
  for (const Keystroke& k : whole)
    if (k.ch == 0 && k.scan == 0) std::abort();
  if (Decode(bytes, settings, 1) != whole) std::abort();
  if (Decode(bytes, settings, 2) != whole) std::abort();

  // The same pieces with pauses now shorter and now longer than the delay.
  KeyDecoder d = MakeDecoder(settings);
  std::vector<Keystroke> out;
  uint32_t state = settings ^ 0x5A;
  uint64_t now = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = NextPiece(state);
    d.Feed(bytes.substr(at, n), now, out);
    at += n;
    now += static_cast<uint64_t>(NextPiece(state)) * 2;  // 2 to 46 ms
    const int due = d.MsUntilExpiry(now);
    if (due < -1 || due > kDelayMs) std::abort();
    d.Expire(now, out);
  }
  d.Expire(now + kDelayMs, out);
  if (d.Waiting()) std::abort();
  return 0;
}
