// The built program in a pseudo-terminal: it takes the terminal over and gives it back exactly
// on every way out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

struct SignalCase {
  const char* name;
  int sig;
  int exitCode;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name << " ends with " << c.exitCode;
}

class TerminalSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignals, GiveTheTerminalBackAndEnd) {
  PtyTerminal t;
  ASSERT_TRUE(ScreenDrawn(t));
  t.Signal(GetParam().sig);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), GetParam().exitCode);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    All, TerminalSignals,
    ::testing::Values(SignalCase{"SIGTERM", SIGTERM, 143}, SignalCase{"SIGHUP", SIGHUP, 129},
                      SignalCase{"SIGINT", SIGINT, 255}, SignalCase{"SIGSEGV", SIGSEGV, 139},
                      SignalCase{"SIGABRT", SIGABRT, 134}, SignalCase{"SIGQUIT", SIGQUIT, 131}),
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
}  // namespace tks::test
