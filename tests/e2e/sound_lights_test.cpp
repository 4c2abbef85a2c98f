// The built program's tones and keyboard lights as a terminal session gets them: tones recorded
// by the test log (TKS_TONE_LOG) or rung as bells where nothing can sound, and the light stage
// shown in the window title under tmux, with the terminal's own title given back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/temp_tree.h"
#include "support/pty_terminal.h"
#include "support/shell.h"

namespace tks::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Tone {
  int hz;
  double ms;
};

std::vector<Tone> ReadTones(const fs::path& log) {
  std::vector<Tone> tones;
  std::istringstream in(ReadWholeFile(log));
  Tone t;
  while (in >> t.hz >> t.ms) tones.push_back(t);
  return tones;
}

// A fresh log file in its own temporary folder.
struct ToneLogFile {
  tks::testing::TempTree tree;
  fs::path path = tree.path("tones.log");
};

bool AtMainScreen(PtyTerminal& t) {
  if (!t.WaitForText("Press any key to continue...")) return false;
  t.Send(PtyTerminal::Key("Enter"));
  return t.WaitForText("Hi Everyone");
}

bool Leave(PtyTerminal& t) {
  for (int attempt = 0; attempt < 6 && !t.Exited(); ++attempt) {
    t.Send(PtyTerminal::Key("Escape"));
    if (t.WaitExit(1500)) return true;
  }
  return t.Exited();
}

std::vector<int> SweepFrequencies() {
  std::vector<int> hz;
  for (int f = 175; f <= 315; ++f) hz.push_back(f);
  for (int f = 315; f >= 175; --f) hz.push_back(f);
  return hz;
}

TEST(Tones, TheF2SweepIsRecordedStepByStep) {
  ToneLogFile log;
  PtyOptions o;
  o.env = {{"TKS_TONE_LOG", log.path.string()}};
  PtyTerminal t(o);
  ASSERT_TRUE(AtMainScreen(t));
  EXPECT_FALSE(fs::exists(log.path)) << "no tone before the sweep";
  t.Send(PtyTerminal::Key("F2"));  // sound on, announced by the sweep
  const std::vector<int> expected = SweepFrequencies();
  std::vector<Tone> tones;
  ASSERT_TRUE(t.WaitFor([&] {
    tones = ReadTones(log.path);
    return tones.size() >= expected.size();
  })) << tones.size()
      << " tones";
  ASSERT_TRUE(t.WaitForText("Sound on"));
  std::vector<int> hz;
  double total = 0;
  for (const Tone& tone : tones) {
    hz.push_back(tone.hz);
    total += tone.ms;
    EXPECT_GE(tone.ms, 0.99) << tone.hz << " Hz: a 1 ms pause is never shorter";
    EXPECT_LT(tone.ms, 200.0) << tone.hz << " Hz: a step is a 1 ms pause";
  }
  EXPECT_EQ(hz, expected) << "141 steps up, 141 down";
  // 282 pauses of 1 ms; a loaded machine stretches them, none is skipped.
  EXPECT_GT(total, 279.0);
  EXPECT_LT(total, 3000.0);
  ASSERT_TRUE(Leave(t));
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.Bells(), 0) << "the log stands in for every other way";
  EXPECT_EQ(ReadTones(log.path).size(), expected.size()) << "nothing more at exit";
}

TEST(Tones, TheViewersF4BlipIsRecorded) {
  ToneLogFile log;
  log.tree.dir("home/songs").file("home/songs/song.txt", "Am  Dm\r\nla la\r\n");
  PtyOptions o;
  o.env = {{"TKS_TONE_LOG", log.path.string()}, {"HOME", log.tree.path("home")}};
  o.workingDirectory = log.tree.path("home/songs");
  PtyTerminal t(o);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F10"));
  ASSERT_TRUE(t.WaitForText("Выберите файл и нажмите Enter."));
  ASSERT_TRUE(t.WaitForText("song     txt")) << t.ScreenText();
  t.Send(PtyTerminal::Key("Down"));
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitForText("la la"));
  t.Send(PtyTerminal::Key("F4"));
  std::vector<Tone> tones;
  ASSERT_TRUE(t.WaitFor([&] {
    tones = ReadTones(log.path);
    return !tones.empty();
  }));
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].hz, 300);
  EXPECT_GE(tones[0].ms, 49.0) << "a 50 ms pause";
  EXPECT_LT(tones[0].ms, 1000.0);
  ASSERT_TRUE(Leave(t));
}

// Where nothing can sound, each beep rings the terminal bell once, and nothing of the sound
// library's complaints reaches the screen.
struct BellCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> env;
};

void PrintTo(const BellCase& c, std::ostream* os) {
  *os << c.name;
}

class TonesAsBells : public ::testing::TestWithParam<BellCase> {};

TEST_P(TonesAsBells, OneBellPerBeep) {
  PtyOptions o;
  o.env = GetParam().env;
  o.env.emplace_back("TKS_TONE_LOG", "");
  PtyTerminal t(o);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F2"));  // the sweep: sound on
  ASSERT_TRUE(t.WaitForText("Sound on"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Bells() >= 1; }));
  t.Send("q");  // a wrong key: the sweep again
  ASSERT_TRUE(t.WaitForText("Wrong Key"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Bells() >= 2; }));
  t.Pump(300);
  EXPECT_EQ(t.Bells(), 2) << "one bell for each sweep of 282 tones";
  EXPECT_THAT(t.Output(), Not(HasSubstr("ALSA")));
  ASSERT_TRUE(Leave(t));
  EXPECT_EQ(t.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TonesAsBells,
    ::testing::Values(
        // The sound would play on the far machine.
        BellCase{"OverSsh", {{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"}}},
        // An ALSA that knows no device: the thread fails to open it and the bell takes over.
        BellCase{"NoSoundDevice",
                 {{"SSH_CONNECTION", ""}, {"SSH_TTY", ""}, {"ALSA_CONFIG_PATH", "/dev/null"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The strummed chord of the neck view's picker: one line of the log, the sounded strings from
// the lowest up. A major, shape 1, is the barre at fret 5: strings 6 to 1 on frets 5 7 7 6 5 5.
TEST(Strums, ThePickersSpaceIsRecordedInStrumOrder) {
  ToneLogFile log;
  PtyOptions o;
  o.env = {{"TKS_TONE_LOG", log.path.string()}};
  PtyTerminal t(o);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F9"));
  ASSERT_TRUE(t.WaitForText("Enter"));
  t.Send(" ");
  std::string line;
  ASSERT_TRUE(t.WaitFor([&] {
    line = ReadWholeFile(log.path);
    return line.find('\n') != std::string::npos;
  }));
  std::istringstream in(line);
  std::string word;
  in >> word;
  EXPECT_EQ(word, "strum");
  const int semitonesFromA4[] = {-29 + 5, -24 + 7, -19 + 7, -14 + 6, -10 + 5, -5 + 5};
  for (int semitones : semitonesFromA4) {
    double hz = 0;
    ASSERT_TRUE(in >> hz) << line;
    EXPECT_NEAR(hz / (440.0 * std::pow(2.0, semitones / 12.0)), 1.0, 0.005) << line;
  }
  EXPECT_FALSE(in >> word) << line;
  // The picker answers the next key while the chord rings.
  t.Send(PtyTerminal::Key("Down"));
  EXPECT_TRUE(t.WaitFor([&] { return t.Row(8).find("╔═") != std::string::npos; }));
  // A suspend stops the chord at once.
  kill(t.Pid(), SIGTSTP);
  EXPECT_TRUE(t.WaitFor([&] { return ReadWholeFile(log.path) == line + "strum\n"; }))
      << ReadWholeFile(log.path);
  kill(t.Pid(), SIGCONT);
  ASSERT_TRUE(Leave(t));
  EXPECT_EQ(t.Bells(), 0);
  EXPECT_EQ(ReadWholeFile(log.path), line + "strum\n") << "nothing more at exit";
}

// Where nothing can sound a chord, nothing rings for it: no bell, as for a tone.
TEST_P(TonesAsBells, NoBellForAChord) {
  PtyOptions o;
  o.env = GetParam().env;
  o.env.emplace_back("TKS_TONE_LOG", "");
  PtyTerminal t(o);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F9"));
  ASSERT_TRUE(t.WaitForText("Enter"));
  t.Send(" ");
  t.Send(PtyTerminal::Key("Right"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("╔═") == 15; }));
  t.Send(" ");
  t.Pump(500);
  EXPECT_EQ(t.Bells(), 0);
  EXPECT_THAT(t.Output(), Not(HasSubstr("ALSA")));
  ASSERT_TRUE(Leave(t));
  EXPECT_EQ(t.ExitCode(), 0);
}

// ---------------------------------------------------------------- the lights, under tmux

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A tmux server of our own whose one pane sets a title of its own, runs the program and then
// stays, so the title can be read after the program has gone.
class TitledPane {
 public:
  TitledPane(const std::string& title, const std::string& binary) {
    socket_ = "tks-lights-" + std::to_string(getpid());
    const std::string script = "printf '\\033]2;%s\\007' " + ShellQuote(title) + "; " +
                               ShellQuote(binary) + "; echo tks-ended-$?; exec sleep 600";
    Tm("-f /dev/null new-session -d -x 80 -y 25 -s t " +
       ShellQuote("env TERM=tmux-256color LANG=C.UTF-8 sh -c " + ShellQuote(script)));
    Tm("set -s escape-time 0");
  }
  ~TitledPane() { Tm("kill-server"); }
  std::string Tm(const std::string& args) const {
    return RunCommand("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string Title() const {
    std::string s = Tm("display -p -t t '#{pane_title}'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  std::string Pane() const { return Tm("capture-pane -p -t t"); }
  void Keys(const std::string& keys) const { Tm("send-keys -t t " + keys); }

 private:
  std::string socket_;
};

TEST(Lights, TheLightStageRunsInTheTitleUnderTmuxAndTheTitleComesBack) {
  if (RunCommand("command -v tmux").find("tmux") == std::string::npos) GTEST_SKIP() << "no tmux";
  const char* binary = std::getenv("TKS_BINARY");
  ASSERT_NE(binary, nullptr);
  const std::string own = "the shell's own title";
  TitledPane pane(own, binary);
  ASSERT_TRUE(
      WaitUntil([&] { return pane.Pane().find("Press any key") != std::string::npos; }, 10000));
  EXPECT_EQ(pane.Title(), own);
  pane.Keys("Enter");
  ASSERT_TRUE(
      WaitUntil([&] { return pane.Pane().find("Hi Everyone") != std::string::npos; }, 10000));
  EXPECT_EQ(pane.Title(), own) << "the title is left alone until the lights run";

  // After 25 idle seconds the locks chase one another: every pattern of the cycle shows.
  ASSERT_TRUE(WaitUntil([&] { return pane.Title().rfind("Tablaturoskope [", 0) == 0; }, 40000))
      << pane.Title();
  const std::set<std::string> cycle = {"Tablaturoskope [CAPS]",
                                       "Tablaturoskope [CAPS NUM]",
                                       "Tablaturoskope [CAPS NUM SCROLL]",
                                       "Tablaturoskope [NUM SCROLL]",
                                       "Tablaturoskope [SCROLL]",
                                       "Tablaturoskope [ ]"};
  std::set<std::string> seen;
  WaitUntil(
      [&] {
        seen.insert(pane.Title());
        return seen.size() >= cycle.size();
      },
      3000);
  for (const std::string& title : seen) EXPECT_TRUE(cycle.count(title)) << title;
  EXPECT_GE(seen.size(), 4u) << "the chase moves on every 100 ms";

  // A key ends the stage: the title is the shell's again while the program goes on.
  pane.Keys("0");
  EXPECT_TRUE(WaitUntil([&] { return pane.Title() == own; }, 3000)) << pane.Title();
  EXPECT_NE(pane.Pane().find("PgUp PgDown Home End"), std::string::npos) << pane.Pane();

  // And at the end of the program it is still the shell's.
  pane.Keys("Escape");
  ASSERT_TRUE(
      WaitUntil([&] { return pane.Pane().find("tks-ended-0") != std::string::npos; }, 10000))
      << pane.Pane();
  EXPECT_EQ(pane.Title(), own);
}

}  // namespace
}  // namespace tks::test
