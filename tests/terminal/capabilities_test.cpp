// What the environment makes of the terminal: colour tier, character set, Escape delay.

#include "console/terminal/capabilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>

#include "console/scan_codes.h"

namespace tks {
namespace {

// Table-driven checks pass hand-made Environment values through ApplyEnvironment into a fresh
// Capabilities and compare the colour tier, character set and Escape delay that come out. Further
// tests cover terminals known by name, the key strings ReadCapabilities takes from terminfo, and
// the two helpers that judge locale names. Env() builds the inputs, so a case states little beyond
// what sets it apart. Only the terminfo test changes the process's environment, and it works on
// TERM alone.
struct EnvCase {
  const char* what;
  Environment env;
  // The colour count as terminfo would give it; -1 means it names none, and the tier is then Mono.
  int colours;
  // With this flag 256 colours become TrueColour even though COLORTERM is empty.
  bool rgb;
  ColourTier tier;
  Charset charset;
  int escapeDelayMs;
};

// The defaults describe a local session with neither ESCDELAY nor NO_COLOR. NO_COLOR takes two
// arguments because a variable set to nothing must be told apart from one with a value. The
// terminal name is fixed, so a test about another terminal overwrites `term` afterwards.
Environment Env(std::string colorterm, std::string codeset, std::string escDelay = "",
                std::string ssh = "", bool noColor = false, std::string noColorValue = "") {
  Environment e;
  e.colorterm = colorterm;
  e.codeset = codeset;
  e.escDelay = escDelay;
  e.sshConnection = ssh;
  e.haveNoColor = noColor;
  e.noColor = noColorValue;
  e.term = "xterm-256color";
  return e;
}

TEST(Capabilities, FromTheEnvironment) {
  // The rows also pin which source wins. COLORTERM=24bit gives TrueColour though the count is 8,
  // and a non-empty NO_COLOR beats COLORTERM. The delay is 25 ms locally and 50 over SSH, but
  // ESCDELAY=5 over SSH gives 5, while "fast" is not a number and leaves 25.
  const EnvCase cases[] = {
      {"COLORTERM truecolor", Env("truecolor", "UTF-8"), 256, false, ColourTier::TrueColour,
       Charset::Utf8, 25},
      {"COLORTERM 24bit", Env("24bit", "utf8"), 8, false, ColourTier::TrueColour, Charset::Utf8,
       25},
      {"terminfo RGB flag", Env("", "UTF-8"), 256, true, ColourTier::TrueColour, Charset::Utf8, 25},
      {"256 colours", Env("", "UTF-8"), 256, false, ColourTier::Indexed256, Charset::Utf8, 25},
      {"8 colours", Env("", "UTF-8"), 8, false, ColourTier::Ansi16, Charset::Utf8, 25},
      {"no colours", Env("", "UTF-8"), -1, false, ColourTier::Mono, Charset::Utf8, 25},
      {"NO_COLOR", Env("truecolor", "UTF-8", "", "", true, "1"), 256, false, ColourTier::Mono,
       Charset::Utf8, 25},
      {"empty NO_COLOR is not set", Env("truecolor", "UTF-8", "", "", true, ""), 256, false,
       ColourTier::TrueColour, Charset::Utf8, 25},
      {"IBM866 locale", Env("", "IBM866"), 256, false, ColourTier::Indexed256, Charset::Ibm866, 25},
      {"C locale", Env("", "ANSI_X3.4-1968"), 256, false, ColourTier::Indexed256, Charset::Ascii,
       25},
      {"Latin-1 locale", Env("", "ISO-8859-1"), 256, false, ColourTier::Indexed256, Charset::Ascii,
       25},
      {"over SSH", Env("", "UTF-8", "", "10.0.0.1 5000 10.0.0.2 22"), 256, false,
       ColourTier::Indexed256, Charset::Utf8, 50},
      {"ESCDELAY", Env("", "UTF-8", "100"), 256, false, ColourTier::Indexed256, Charset::Utf8, 100},
      {"ESCDELAY over SSH", Env("", "UTF-8", "5", "x"), 256, false, ColourTier::Indexed256,
       Charset::Utf8, 5},
      {"ESCDELAY not a number", Env("", "UTF-8", "fast"), 256, false, ColourTier::Indexed256,
       Charset::Utf8, 25},
  };
  for (const EnvCase& c : cases) {
    Capabilities caps;
    ApplyEnvironment(c.env, c.colours, c.rgb, caps);
    EXPECT_EQ(caps.style.tier, c.tier) << c.what;
    EXPECT_EQ(caps.style.charset, c.charset) << c.what;
    EXPECT_EQ(caps.escapeDelayMs, c.escapeDelayMs) << c.what;
  }
}

// A CP866 locale: its bytes 0x80-0x9F are C1 controls to the terminal. The Linux console is
// switched to UTF-8 for the run (ESC % G, and ESC % @ back); keys still come in CP866.
TEST(Capabilities, Cp866LocaleOnTheLinuxConsoleWritesUtf8) {
  struct Case {
    const char* term;
    const char* codeset;
    Charset charset;
    bool switchToUtf8, cp866Input;
  };
  // The switch needs both the terminal "linux" and the codeset IBM866; each of the other rows
  // lacks one of them and expects no switch. CP866 input follows the codeset alone, so xterm has
  // it too.
  const Case cases[] = {
      {"xterm-256color", "IBM866", Charset::Ibm866, false, true},
      {"linux", "IBM866", Charset::Utf8, true, true},
      {"linux", "UTF-8", Charset::Utf8, false, false},
      {"linux", "ANSI_X3.4-1968", Charset::Ascii, false, false},
  };
  for (const Case& c : cases) {
    Environment e = Env("", c.codeset);
    e.term = c.term;
    Capabilities caps;
    ApplyEnvironment(e, 8, false, caps);
    const std::string what = std::string(c.term) + " " + c.codeset;
    EXPECT_EQ(caps.style.charset, c.charset) << what;
    EXPECT_EQ(caps.consoleUtf8Switch, c.switchToUtf8) << what;
    EXPECT_EQ(caps.cp866Input, c.cp866Input) << what;
  }
}

TEST(Capabilities, TmuxAndTheLinuxConsoleAreKnown) {
  Capabilities caps;
  Environment e = Env("", "UTF-8");
  e.term = "tmux-256color";
  ApplyEnvironment(e, 256, false, caps);
  EXPECT_TRUE(caps.insideTmux);
  e.term = "linux";
  // A second object, because the first already has insideTmux set and the last check expects it
  // false.
  Capabilities linux;
  ApplyEnvironment(e, 8, false, linux);
  EXPECT_TRUE(linux.linuxConsole);
  EXPECT_FALSE(linux.insideTmux);
}

// The terminfo key strings reach the decoder with their PC keys, F11 and F12 among them.
TEST(Capabilities, TerminfoKeysIncludeF11AndF12) {
  const char* saved = std::getenv("TERM");
  // Copied before the loop, since setenv may invalidate the pointer getenv returned.
  const std::string savedTerm = saved ? saved : "";
  // The terminfo entry is chosen by TERM, so /dev/null serves as the descriptor and the test needs
  // no real terminal.
  const int fd = open("/dev/null", O_RDWR);
  for (const char* term : {"xterm-256color", "linux"}) {
    setenv("TERM", term, 1);
    Capabilities caps;
    std::string error;
    ASSERT_TRUE(ReadCapabilities(fd, caps, error)) << term << ": " << error;
    auto keyOf = [&](const std::string& bytes) {
      for (const KeyString& k : caps.keys)
        if (k.bytes == bytes) return k.key;
      // An unlisted string gives an empty Keystroke, which differs from the expected keys and so
      // fails the comparison.
      return Keystroke{};
    };
    EXPECT_EQ(keyOf("\x1b[23~"), (Keystroke{0, kScanF11})) << term;
    EXPECT_EQ(keyOf("\x1b[24~"), (Keystroke{0, kScanF12})) << term;
    EXPECT_EQ(keyOf("\x1b[21~"), (Keystroke{0, kScanF10})) << term;
  }
  close(fd);
  if (saved) {
    setenv("TERM", savedTerm.c_str(), 1);
  } else {
    // TERM was absent at the start, and an empty value would not be the same as none.
    unsetenv("TERM");
  }
}

// The locale's name alone decides UTF-8; every other name is left to the C library.
TEST(Capabilities, ALocaleNamedAsUtf8IsTakenAtItsWord) {
  // The codeset must stand between the dot and any '@': a bare "UTF-8" has no dot, and in
  // "ru_RU.KOI8-R@utf8" the name after '@' is only a modifier.
  const struct {
    const char* name;
    bool utf8;
  } names[] = {
      {"C.UTF-8", true},
      {"en_US.utf8", true},
      {"de_DE.Utf-8", true},
      {"sr_RS.UTF-8@latin", true},
      {"ru_RU.IBM866", false},
      {"en_US", false},
      {"C", false},
      {"POSIX", false},
      {"", false},
      {"UTF-8", false},
      {"xx.UTF-16", false},
      {"ru_RU.KOI8-R@utf8", false},
  };
  for (const auto& n : names) EXPECT_EQ(NamesUtf8Codeset(n.name), n.utf8) << n.name;

  // LC_ALL, then LC_CTYPE, then LANG; one set to nothing does not count.
  EXPECT_EQ(CtypeLocaleName("C", "ru_RU.IBM866", "en_US.UTF-8"), "C");
  EXPECT_EQ(CtypeLocaleName("", "ru_RU.IBM866", "en_US.UTF-8"), "ru_RU.IBM866");
  // A null pointer stands for an unset variable and is passed over just like an empty one.
  EXPECT_EQ(CtypeLocaleName(nullptr, "", "en_US.UTF-8"), "en_US.UTF-8");
  EXPECT_EQ(CtypeLocaleName(nullptr, nullptr, nullptr), "");

  // Where such a locale is installed, the C library gives it the same codeset.
  for (const auto& n : names) {
    if (!n.utf8) continue;
    // newlocale builds a separate locale object and leaves the process's locale alone. It returns
    // null for a locale that is not installed, and that name is skipped.
    locale_t loc = newlocale(LC_CTYPE_MASK, n.name, static_cast<locale_t>(0));
    if (!loc) continue;
    EXPECT_STREQ(nl_langinfo_l(CODESET, loc), "UTF-8") << n.name;
    freelocale(loc);
  }
}

}  // namespace
}  // namespace tks
