// The built program in a pseudo-terminal: it takes the terminal over and gives it back exactly
// on every way out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

using ::testing::HasSubstr;

bool ScreenDrawn(PtyTerminal& t) {
  return t.WaitFor([&] {
    if (!t.AltScreen()) return false;
    const std::string text = t.ScreenText();
    return text.find_first_not_of(" \n") != std::string::npos;
  });
}

// Escape until the program leaves (the screens in front of the main one take a key each).
bool LeaveWithEscape(PtyTerminal& t) {
  for (int attempt = 0; attempt < 6 && !t.Exited(); ++attempt) {
    t.Send(PtyTerminal::Key("Escape"));
    if (t.WaitExit(1500)) return true;
  }
  return t.Exited();
}

TEST(TerminalLifecycle, EscapeLeavesWithTheTerminalAsFound) {
  PtyTerminal t;
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(ScreenDrawn(t));
  EXPECT_NE(t.ModeNow(), t.ModeBefore()) << "the program runs in raw mode";
  ASSERT_TRUE(LeaveWithEscape(t));
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
  // The exit report stays on the normal screen, the cursor below it.
  EXPECT_THAT(t.NormalScreenText(), HasSubstr(" Program  started: "));
  EXPECT_THAT(t.NormalScreenText(), HasSubstr(" Thanks for using this program."));
}

TEST(TerminalLifecycle, CtrlCEndsWith255AndCaret) {
  PtyTerminal t;
  ASSERT_TRUE(ScreenDrawn(t));
  t.Send(PtyTerminal::Key("Ctrl-C"));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  EXPECT_FALSE(t.AltScreen());
  EXPECT_THAT(t.NormalScreenText(), HasSubstr("^C"));
}

// Every signal whose default action ends the process: the program gives the terminal back and
// ends as the signal would have ended it, with 128 + its number (Ctrl-Break's 255 for SIGINT).
std::vector<int> TerminatingSignals() {
  const std::set<int> notEnding = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                   SIGCONT, SIGCHLD, SIGURG,  SIGWINCH};
  std::vector<int> signals;
  for (int sig = 1; sig < 32; ++sig)
    if (!notEnding.count(sig)) signals.push_back(sig);
  signals.push_back(SIGRTMIN);
  signals.push_back(SIGRTMAX);
  return signals;
}

class TerminalSignals : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignals, GiveTheTerminalBackAndEnd) {
  const int sig = GetParam();
  PtyTerminal t;
  ASSERT_TRUE(ScreenDrawn(t));
  t.Signal(sig);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), sig == SIGINT ? 255 : 128 + sig);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(All, TerminalSignals, ::testing::ValuesIn(TerminatingSignals()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const char* name = sigabbrev_np(info.param);
                           return name ? "SIG" + std::string(name)
                                       : "SIGRT" + std::to_string(info.param);
                         });

// A key typed before the program has taken the terminal stays in the keyboard buffer and ends
// the start-up help screen, as on a PC. A shell reads the first line and then starts the program,
// so "x" is surely typed ahead: it waits, unfinished, in the terminal's line buffer.
TEST(TerminalLifecycle, KeyTypedAheadEndsTheHelpScreen) {
  const char* binary = std::getenv("TKS_BINARY");
  ASSERT_NE(binary, nullptr);
  PtyOptions options;
  options.binary = "/bin/sh";
  options.args = {"-c", "read -r line && exec \"$0\"", binary};
  PtyTerminal t(options);
  t.Send("go\nx");
  ASSERT_TRUE(ScreenDrawn(t));
  EXPECT_TRUE(t.WaitFor([&] { return t.Row(23).find("Ab/G#") != std::string::npos; }, 3000))
      << "still on the help screen:\n"
      << t.ScreenText();
  t.Send(PtyTerminal::Key("Ctrl-C"));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
}

TEST(TerminalLifecycle, DumbTerminalIsRefused) {
  PtyOptions options;
  options.env = {{"TERM", "dumb"}};
  PtyTerminal t(options);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 2);
  EXPECT_THAT(t.NormalScreenText(), HasSubstr("TERM=dumb"));
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
}

TEST(TerminalLifecycle, TerminalWithoutCursorAddressingIsRefused) {
  // A terminfo entry of our own that can do nothing but print.
  const std::string dir = ::testing::TempDir() + "tks-terminfo-" + std::to_string(getpid());
  const std::string source = dir + ".src";
  {
    std::FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("printer|a terminal without cursor addressing,\n\tcols#80, lines#24, bel=^G,\n", f);
    std::fclose(f);
  }
  ASSERT_EQ(std::system(("tic -o " + dir + " " + source + " 2>/dev/null").c_str()), 0);
  PtyOptions options;
  options.env = {{"TERM", "printer"}, {"TERMINFO", dir}};
  PtyTerminal t(options);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 2);
  EXPECT_THAT(t.NormalScreenText(), HasSubstr("no cursor addressing"));
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  std::remove(source.c_str());
  std::system(("rm -rf " + dir).c_str());
}

// With too few file descriptors the program cannot wait for input. Each limit from the fewest to
// plenty either refuses at start (exit code 2, a message, the terminal as it was) or gives a
// program that reads its keys; one of them is the limit at which the input wait cannot be made.
TEST(TerminalLifecycle, TooFewFileDescriptorsRefuseOrRunNeverSpin) {
  const char* binary = std::getenv("TKS_BINARY");
  ASSERT_NE(binary, nullptr);
  std::set<std::string> refusals;
  bool ran = false;
  for (int limit = 3; limit <= 16; ++limit) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit));
    PtyOptions options;
    options.binary = "/bin/sh";
    options.args = {"-c", "ulimit -n " + std::to_string(limit) + " && exec \"$0\"", binary};
    PtyTerminal t(options);
    const bool ended = t.WaitFor([&] { return t.Exited() || t.AltScreen(); }) && t.Exited();
    if (!ended) {
      ASSERT_TRUE(ScreenDrawn(t));
      t.Send(PtyTerminal::Key("Ctrl-C"));
      ASSERT_TRUE(t.WaitExit(3000)) << "the keys are not read";
      EXPECT_EQ(t.ExitCode(), 255);
      ran = true;
    } else if (t.ExitCode() == 127) {
      continue;  // too few for the loader: the program never ran
    } else if (t.NormalScreenText().find("object has invalid vptr") != std::string::npos) {
      // Under the sanitizers their runtime probes memory through a pipe of its own: without a
      // descriptor for it the type check of an object fails, which tells nothing of ours.
      continue;
    } else {
      EXPECT_EQ(t.ExitCode(), 2);
      const std::string text = t.NormalScreenText();
      const size_t at = text.find("tablaturoskope: ");
      ASSERT_NE(at, std::string::npos) << text;
      refusals.insert(text.substr(at, text.find('\n', at) - at));
    }
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
    EXPECT_FALSE(t.AltScreen());
  }
  EXPECT_TRUE(ran);
  EXPECT_THAT(refusals, ::testing::Contains(HasSubstr("epoll_create1")))
      << ::testing::PrintToString(refusals);
}

}  // namespace
}  // namespace tks::test
