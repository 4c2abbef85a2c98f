#pragma once
// What the terminal can do, from TERM, terminfo and the environment.

#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/terminal/render_style.h"

namespace tks {

struct KeyString {
  std::string bytes;
  Keystroke key;
};

struct Capabilities {
  std::string term;
  bool alternateScreen = true;  // smcup/rmcup (we send the xterm private mode)
  RenderStyle style;
  std::vector<KeyString> keys;  // the terminfo key strings we know the keys of
  bool overSsh = false;
  bool linuxConsole = false;
  bool insideTmux = false;
  // Keys arrive as CP866 bytes (a CP866 locale).
  bool cp866Input = false;
  // The Linux console in a CP866 locale is switched to UTF-8 while we run (ESC % G, and back to
  // its 8-bit mode with ESC % @): there the locale's capitals 0x80-0x9F would be C1 controls.
  bool consoleUtf8Switch = false;
  int escapeDelayMs = 25;
};

// Reads the capabilities of the terminal on `fd`. False with `error` for a terminal we cannot
// drive: TERM=dumb, or a terminfo entry without cursor addressing.
bool ReadCapabilities(int fd, Capabilities& caps, std::string& error);

// The parts that depend on the environment alone, so tests can pick them: colour tier from
// COLORTERM and the colour count, NO_COLOR, the character set from the locale's codeset,
// and the Escape delay from ESCDELAY and SSH.
struct Environment {
  std::string colorterm, noColor, codeset, escDelay, sshConnection, term, tmux;
  bool haveNoColor = false;
};
Environment CurrentEnvironment();

// The name the character type of the locale comes from: LC_ALL, LC_CTYPE or LANG, the first
// that is set and not empty.
std::string_view CtypeLocaleName(const char* lcAll, const char* lcCtype, const char* lang);
// True when a locale name says its codeset is UTF-8 ("C.UTF-8", "en_US.utf8",
// "sr_RS.UTF-8@latin"): the codeset part, between the dot and any modifier, compared the way
// the C library compares codesets (case and punctuation aside).
bool NamesUtf8Codeset(std::string_view localeName);
void ApplyEnvironment(const Environment& env, int terminfoColours, bool terminfoRgb,
                      Capabilities& caps);

}  // namespace tks
