// The built program started from an interactive shell with job control, as a user starts it, and
// stopped and continued from outside again and again: after every round the terminal belongs,
// in its right mode, to whoever is in the foreground.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/pty_terminal.h"
#include "support/shell.h"

namespace tks::test {
namespace {

namespace fs = std::filesystem;

TEST(TerminalSuspend, StopAndContinueRoundsLeaveTheTerminalToTheForeground) {
  const char* binary = std::getenv("TKS_BINARY");
  ASSERT_NE(binary, nullptr);
  const fs::path dir = fs::path(::testing::TempDir()) / ("tks-suspend-" + std::to_string(getpid()));
  fs::create_directories(dir);
  PtyOptions options;
  options.binary = "/bin/bash";
  options.args = {"--norc", "--noprofile", "-i"};
  options.env = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
  PtyTerminal t(options);
  const pid_t shell = t.Pid();
  ASSERT_TRUE(t.WaitForText("$ "));
  // The mode the shell keeps while it reads a command line.
  const std::string shellMode = t.ModeNow();
  const std::string d = dir.string();
  t.Send("bash -c " +
         ShellQuote("stty -g > " + d + "/before; " + binary + "; echo $? > " + d +
                    "/rc.tmp; stty -g > " + d + "/after; mv " + d + "/rc.tmp " + d + "/rc") +
         "\r");
  ASSERT_TRUE(t.WaitFor([&] {
    return t.AltScreen() && t.ModeNow() != shellMode &&
           t.ScreenText().find_first_not_of(" \n") != std::string::npos;
  }));
  const std::string programMode = t.ModeNow();
  const int program = FirstChild(FirstChild(shell));
  ASSERT_GT(program, 0);
  const pid_t job = getpgid(program);
  ASSERT_NE(job, shell);

  auto ownedByProgram = [&] {
    return t.ForegroundGroup() == job && t.ModeNow() == programMode && t.AltScreen() &&
           ProcessState(program) != 'T';
  };
  // The job is stopped and the shell reads commands; the program, continued alone, runs on
  // without touching the terminal.
  auto ownedByShell = [&] {
    return t.ForegroundGroup() == shell && t.ModeNow() == shellMode && !t.AltScreen() &&
           ProcessState(program) != 'T';
  };
  // The job stopped and the program with it, though the continue came last. The kernel discards
  // a SIGCONT that comes in the last instant before the program stops itself, which cannot be
  // told from one that came before the stop; once in a while a round may so end stopped. A stop
  // carried out after a continue that the program had already read is a fault.
  auto stoppedWithShell = [&] {
    return t.ForegroundGroup() == shell && t.ModeNow() == shellMode && !t.AltScreen() &&
           ProcessState(program) == 'T';
  };
  int endedStopped = 0;
  auto describe = [&] {
    return "foreground " + std::to_string(t.ForegroundGroup()) + " (job " + std::to_string(job) +
           ", shell " + std::to_string(shell) + "), mode " +
           (t.ModeNow() == programMode ? "the program's"
            : t.ModeNow() == shellMode ? "the shell's"
                                       : t.ModeNow()) +
           ", alternate screen " + (t.AltScreen() ? "on" : "off") + ", program state " +
           ProcessState(program) + "\n" + t.ScreenText();
  };

  for (int round = 0; round < 200; ++round) {
    kill(program, SIGTSTP);
    // Every other round the continue comes only once the stop has taken effect (it must, the
    // stop being the last signal sent); otherwise at once, so the two often arrive together.
    if (round % 2) {
      ASSERT_TRUE(t.WaitFor([&] { return ProcessState(program) == 'T'; }, 3000))
          << "round " << round << ": not stopped; " << describe();
    }
    kill(program, SIGCONT);
    // Right at the round's end: one of the steady states, soon.
    ASSERT_TRUE(t.WaitFor(
        [&] {
          return ownedByProgram() || ownedByShell() || (round % 2 == 0 && stoppedWithShell());
        },
        3000))
        << "round " << round << ": " << describe();
    if (stoppedWithShell()) ++endedStopped;
    if (ownedByShell() || stoppedWithShell()) {
      t.Send("fg\r");
      ASSERT_TRUE(t.WaitFor(ownedByProgram, 3000)) << "round " << round << ", fg: " << describe();
    }
  }
  EXPECT_LE(endedStopped, 2) << "rounds that ended stopped though the continue came last";
  t.Send(PtyTerminal::Key("Ctrl-C"));
  ASSERT_TRUE(t.WaitFor([&] { return fs::exists(dir / "rc"); }));
  EXPECT_EQ(ReadWholeFile(dir / "rc"), "255\n");
  EXPECT_FALSE(ReadWholeFile(dir / "before").empty());
  EXPECT_EQ(ReadWholeFile(dir / "after"), ReadWholeFile(dir / "before"));
  EXPECT_FALSE(t.AltScreen());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tks::test
