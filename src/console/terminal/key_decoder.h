#pragma once
// Bytes from the terminal to PC keystrokes. Pure and table-driven: the sequences of xterm, VTE,
// rxvt, the Linux console, tmux and the kitty keyboard protocol, plus the terminal's own
// terminfo key strings. A sequence split across reads waits for its rest; a lone Escape is the
// Escape key once the delay has passed with nothing after it; a sequence we do not know is
// dropped whole, never read as Escape and letters. The keys never depend on how the bytes were
// cut into reads: a CSI or a terminal string longer than we keep is skipped to its end.
//
// Extended keys give {0, scan}; Enter {13, 0x1C}, Escape {27, 0x01}, Backspace {8, 0x0E},
// Tab {9, 0x0F}; Ctrl and a letter its control code with the letter's scan code (Ctrl-C is
// {3, 0x2E}); printable characters {code, 0}, Cyrillic typed in UTF-8 as its CP866 code.
// An Escape before a key is Alt: Alt and a letter (or the Russian letter on its key) or a key of
// the top row give 0 and the PC's code for it (Alt+Q {0, 0x10}, Alt+1 {0, 0x78}); Alt and a
// cursor or function key give that key. A string opener (ESC P, ESC ], ...) that no terminator
// ends was typed by a person: it reads as Alt and its letter, and what followed it as the keys
// it was.

#include <array>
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
  // True while bytes wait for the rest of a sequence.
  bool Waiting() const { return !pending_.empty(); }

  // Answers of the terminal to our probes, seen since the last call.
  struct Replies {
    bool kittyFlags = false;        // CSI ? flags u
    bool deviceAttributes = false;  // CSI ? ... c
    bool paletteColour = false;     // OSC 4 ; n ; rgb:... : the terminal tells a palette entry
  };
  Replies TakeReplies() { return std::exchange(replies_, Replies{}); }

 private:
  // What the bytes at the front of the pending ones are. `atEnd`: no more bytes come (the
  // delay has passed), so nothing may wait. AltPrefix: the Escape in front is Alt for what
  // follows it.
  enum class Result { Key, Dropped, NeedMore, AltPrefix };
  Result ParseOne(std::string_view s, bool atEnd, size_t& used, Keystroke& key);
  Result ParseEscape(std::string_view s, bool atEnd, size_t& used, Keystroke& key);
  Result ParseCsi(std::string_view s, size_t& used, Keystroke& key);
  Result ParseSs3(std::string_view s, size_t& used, Keystroke& key);
  Result ParseString(std::string_view s, bool atEnd, size_t& used);
  void NoteStringReply(std::string_view s);  // a whole string, its opener and end included
  // Skips bytes of an over-long CSI or string from `start`; false when it must wait for more.
  bool SkipOverlong(size_t& start, bool atEnd);
  void Drain(bool atEnd, std::vector<Keystroke>& out);

  // Over-long sequences are skipped to their end, which may come many reads later.
  enum class Skip : uint8_t { None, Csi, String };
  Skip skip_ = Skip::None;
  bool alt_ = false;  // an Escape came before the key now being read
  // How much of a string at the front of the pending bytes was scanned for its end in vain.
  size_t stringSeen_ = 0, scannedString_ = 0;
  std::string pending_;
  uint64_t lastByteMs_ = 0;
  int delayMs_;
  bool cp866Input_ = false;
  std::vector<std::pair<std::string, Keystroke>> keyStrings_;
  std::array<bool, 256> keyStringStarts_{};  // the first bytes of the key strings
  Replies replies_;
};

}  // namespace tks
