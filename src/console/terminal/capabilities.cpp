/*
 * Takes a snapshot of the environment, asks terminfo about the terminal it names, and turns both
 * into one set of capabilities. ReadCapabilities runs the whole path: it turns away a terminal
 * without cursor addressing, collects the key strings, and passes the colour count on to
 * ApplyEnvironment. That last step reads no variables itself, so colour tier, character set and
 * Escape delay follow from its arguments alone.
 */
#include "console/terminal/capabilities.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "console/scan_codes.h"

// terminfo's header defines many short macros; it comes last and stays in this file.
#include <curses.h>
#include <term.h>

namespace tks {

namespace {

const char* EnvOr(const char* name, const char* fallback = "") {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// The terminfo key capabilities and the keystrokes they stand for.
struct KeyCap {
  const char* name;
  Keystroke key;
};
constexpr KeyCap kKeyCaps[] = {
    {"kf1", {0, kScanF1}},       {"kf2", {0, kScanF2}},        {"kf3", {0, kScanF3}},
    {"kf4", {0, kScanF4}},       {"kf5", {0, kScanF5}},        {"kf6", {0, kScanF6}},
    {"kf7", {0, kScanF7}},       {"kf8", {0, kScanF8}},        {"kf9", {0, kScanF9}},
    {"kf10", {0, kScanF10}},     {"kf11", {0, kScanF11}},      {"kf12", {0, kScanF12}},
    {"khome", {0, kScanHome}},   {"kcuu1", {0, kScanUp}},      {"kpp", {0, kScanPgUp}},
    {"kcub1", {0, kScanLeft}},   {"kcuf1", {0, kScanRight}},   {"kend", {0, kScanEnd}},
    {"kcud1", {0, kScanDown}},   {"knp", {0, kScanPgDn}},      {"kich1", {0, kScanInsert}},
    {"kdch1", {0, kScanDelete}}, {"kbs", {8, kScanBackspace}}, {"kent", {13, kScanEnter}},
};

// tigetstr gives null for a capability the entry lacks and (char*)-1 for a name that is no string
// capability, so both must be ruled out before the first byte is read.
bool Usable(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

}  // namespace

Environment CurrentEnvironment() {
  Environment env;
  env.colorterm = EnvOr("COLORTERM");
  // Kept apart from the value, because EnvOr gives an empty string both for an unset variable and
  // for one set to nothing.
  env.haveNoColor = std::getenv("NO_COLOR") != nullptr;
  env.noColor = EnvOr("NO_COLOR");
  // A locale named as UTF-8 is taken at its word: loading it (the alias file, the LC_CTYPE
  // table, the converters' cache) costs the start-up some 80 us, and a UTF-8 name is what
  // says the terminal reads UTF-8. Any other name is looked up.
  static locale_t kept = static_cast<locale_t>(0);
  if (NamesUtf8Codeset(
          CtypeLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")))) {
    env.codeset = "UTF-8";
  } else if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    // The locale looked at is kept until the next look-up: freeing it unmaps its file, which
    // the start-up does better without.
    env.codeset = nl_langinfo_l(CODESET, loc);
    if (kept) freelocale(kept);
    kept = loc;
  } else {
    // The C library's name for plain ASCII; ApplyEnvironment matches it to neither UTF-8 nor CP866
    // and so settles on the ASCII character set.
    env.codeset = "ANSI_X3.4-1968";
  }
  env.escDelay = EnvOr("ESCDELAY");
  // The first of the three that is set is taken; only whether it is empty matters later.
  env.sshConnection = EnvOr("SSH_CONNECTION", EnvOr("SSH_TTY", EnvOr("SSH_CLIENT")));
  env.term = EnvOr("TERM");
  env.tmux = EnvOr("TMUX");
  return env;
}

std::string_view CtypeLocaleName(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* name : {lcAll, lcCtype, lang})
    if (name && *name) return name;
  return {};
}

// For "sr_RS.UTF-8@latin" the part after the dot is "UTF-8@latin", the cut at "@" leaves "UTF-8",
// and dropping punctuation and case gives "utf8". A name without a dot, such as "en_US", is false
// here, and the caller then loads the locale to learn its codeset.
bool NamesUtf8Codeset(std::string_view localeName) {
  const size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = localeName.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string normal;
  for (char ch : codeset)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      normal += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return normal == "utf8";
}

void ApplyEnvironment(const Environment& env, int terminfoColours, bool terminfoRgb,
                      Capabilities& caps) {
  caps.term = env.term;
  caps.overSsh = !env.sshConnection.empty();
  caps.linuxConsole = env.term == "linux";
  caps.insideTmux =
      !env.tmux.empty() || env.term.rfind("tmux", 0) == 0 || env.term.rfind("screen", 0) == 0;

  // The order decides: a non-empty NO_COLOR beats everything, then a claim of true colour beats
  // the count. A count of 256 gives the indexed tier, 8 to 255 the sixteen colours, and less,
  // including the negative values terminfo returns for a missing number, gives mono.
  if (env.haveNoColor && !env.noColor.empty()) {
    caps.style.tier = ColourTier::Mono;
  } else if (env.colorterm == "truecolor" || env.colorterm == "24bit" || terminfoRgb) {
    caps.style.tier = ColourTier::TrueColour;
  } else if (terminfoColours >= 256) {
    caps.style.tier = ColourTier::Indexed256;
  } else if (terminfoColours >= 8) {
    caps.style.tier = ColourTier::Ansi16;
  } else {
    caps.style.tier = ColourTier::Mono;
  }

  std::string cs;
  for (char c : env.codeset) cs += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (cs == "UTF-8" || cs == "UTF8") {
    caps.style.charset = Charset::Utf8;
  } else if (cs == "IBM866" || cs == "CP866" || cs == "866") {
    caps.style.charset = Charset::Ibm866;
  } else {
    caps.style.charset = Charset::Ascii;
  }
  // Must be set before the charset is changed below: on the Linux console the keys still count as
  // CP866 while the output goes over to UTF-8.
  caps.cp866Input = caps.style.charset == Charset::Ibm866;
  if (caps.cp866Input && caps.linuxConsole) {
    caps.style.charset = Charset::Utf8;
    caps.consoleUtf8Switch = true;
  }

  caps.escapeDelayMs = caps.overSsh ? 50 : 25;
  if (!env.escDelay.empty()) {
    char* end = nullptr;
    long v = std::strtol(env.escDelay.c_str(), &end, 10);
    // Taken only when the whole string is a number from 0 to 10000; "30ms" stops at "m" and keeps
    // the delay chosen above.
    if (end && *end == '\0' && v >= 0 && v <= 10000) caps.escapeDelayMs = static_cast<int>(v);
  }
}

bool ReadCapabilities(int fd, Capabilities& caps, std::string& error) {
  Environment env = CurrentEnvironment();
  if (env.term.empty() || env.term == "dumb") {
    error = env.term.empty() ? "TERM is not set; a terminal with cursor addressing is needed"
                             : "TERM=dumb cannot show a full-screen program; a terminal with "
                               "cursor addressing is needed";
    return false;
  }
  // These values stand when setupterm fails: without a COLORTERM claim or NO_COLOR, 8 colours lead
  // to the sixteen-colour tier.
  int colours = 8;
  bool rgb = false;
  int status = 0;
  // With a status pointer given, setupterm returns an error instead of printing a message and
  // ending the program.
  if (setupterm(env.term.c_str(), fd, &status) == OK) {
    if (!Usable(tigetstr(const_cast<char*>("cup")))) {
      del_curterm(cur_term);
      error = "terminal '" + env.term + "' has no cursor addressing";
      return false;
    }
    caps.alternateScreen = Usable(tigetstr(const_cast<char*>("smcup")));
    colours = tigetnum(const_cast<char*>("colors"));
    caps.style.eraseInBackground = tigetflag(const_cast<char*>("bce")) > 0;
    // An entry with 2^24 colours or more counts as true colour even without either flag.
    rgb = tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0 ||
          colours >= (1 << 24);
    for (const KeyCap& k : kKeyCaps) {
      const char* s = tigetstr(const_cast<char*>(k.name));
      // The string belongs to the terminfo entry, so its bytes are copied into the list before
      // del_curterm frees that entry.
      if (Usable(s)) caps.keys.push_back({s, k.key});
    }
    del_curterm(cur_term);
  }
  // An entry terminfo does not know: assume the ANSI sequences every modern terminal takes.
  ApplyEnvironment(env, colours, rgb, caps);
  return true;
}

}  // namespace tks
