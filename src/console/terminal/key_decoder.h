#pragma once
// Bytes from the terminal to PC keystrokes. Pure and table-driven: the sequences of xterm, VTE,
// rxvt, the Linux console, tmux and the kitty keyboard protocol, plus the terminal's own
// terminfo key strings. A sequence split across reads waits for its rest; a lone Escape is the
// Escape key once the delay has passed with nothing after it; a sequence we do not know is
// dropped whole, never read as Escape and letters.
//
// Extended keys give {0, scan}; Enter {13, 0x1C}, Escape {27, 0x01}, Backspace {8, 0x0E},
// Tab {9, 0x0F}; Ctrl and a letter its control code with the letter's scan code (Ctrl-C is
// {3, 0x2E}); printable characters {code, 0}, Cyrillic typed in UTF-8 as its CP866 code.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/backend.h"

namespace tks {

inline constexpr Keystroke kEscapeKey{27, 0x01};

class KeyDecoder {
 public:
  explicit KeyDecoder(int escapeDelayMs = 25) : delayMs_(escapeDelayMs) {}

  void SetEscapeDelay(int ms) { delayMs_ = ms; }
  // A terminal in a CP866 locale sends its letters as CP866 bytes, not as UTF-8.
  void SetCp866Input(bool on) { cp866Input_ = on; }
  // A key string of the terminal (from terminfo); it wins over the built-in forms.
  void AddKeyString(std::string_view bytes, Keystroke key);

  // Decodes bytes that arrived at `nowMs` (milliseconds on any steady clock).
  void Feed(std::string_view bytes, uint64_t nowMs, std::vector<Keystroke>& out);
  // Resolves what has waited for more bytes for the whole delay: a lone Escape becomes the
  // Escape key, any other unfinished sequence is dropped.
  void Expire(uint64_t nowMs, std::vector<Keystroke>& out);
  // Milliseconds until Expire has something to resolve; -1 when nothing waits.
  int MsUntilExpiry(uint64_t nowMs) const;

  // Answers of the terminal to our probes, seen since the last call.
  struct Replies {
    bool kittyFlags = false;        // CSI ? flags u
    bool deviceAttributes = false;  // CSI ? ... c
  };
  Replies TakeReplies() { return std::exchange(replies_, Replies{}); }

 private:
  enum class Result { Key, Dropped, NeedMore };
  Result ParseOne(std::string_view s, size_t& used, Keystroke& key);
  Result ParseEscape(std::string_view s, size_t& used, Keystroke& key);
  Result ParseCsi(std::string_view s, size_t& used, Keystroke& key);
  Result ParseSs3(std::string_view s, size_t& used, Keystroke& key);
  void Drain(std::vector<Keystroke>& out);

  std::string pending_;
  uint64_t lastByteMs_ = 0;
  int delayMs_;
  bool cp866Input_ = false;
  std::vector<std::pair<std::string, Keystroke>> keyStrings_;
  Replies replies_;
};

}  // namespace tks
