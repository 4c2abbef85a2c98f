// Start-up and the exit report, run as whole sessions on the headless console.

#include "app/start_up.h"

#include <gtest/gtest.h>

#include "console/headless/headless_backend.h"
#include "console/headless/session.h"
#include "program/program.h"
#include "support/golden_screen.h"

namespace tks {
namespace {

TEST(StartUp, OpensOnTheHelpScreenAndDropsEveryKeyThatClosesIt) {
  Session s(RunTablaturoskope);
  EXPECT_SCREEN_MATCHES(s.console().Cells(), "screens/golden/help_screen.txt");
  EXPECT_FALSE(s.console().CurrentDisplay().view.cursorVisible);
  // Three keys at once: one closes the help screen, the others are dropped with it, so the
  // board comes up on root A with the greeting, not on G with "Wrong Key".
  s.burst("3x5");
  EXPECT_SCREEN_MATCHES(s.console().Cells(), "app/golden/main_screen_a.txt");
}

TEST(StartUp, CountsDrivesFromCUpToTheFirstGap) {
  struct Case {
    std::vector<std::string> roots;
    int count;
  } cases[] = {
      {{"/nonexistent-c"}, 0},
      {{"/"}, 1},
      {{"/", "/tmp", "/nonexistent-e", "/"}, 2},  // C:, D: and F: without E:
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    ConsoleOptions options;
    options.driveRoots = c.roots;
    Console con(backend, options);
    Program p(con);
    EXPECT_EQ(CountDrives(p), c.count);
    EXPECT_EQ(DriveExists(p, 'c'), c.count > 0);  // the letter is upper-cased first
  }
  HeadlessBackend backend;
  ConsoleOptions options;
  options.driveRoots.assign(30, "/");
  Console con(backend, options);
  Program p(con);
  EXPECT_EQ(CountDrives(p), 24);  // no letter past Z
  EXPECT_FALSE(DriveExists(p, 'A'));
  EXPECT_FALSE(DriveExists(p, '['));
}

TEST(StartUp, StopsBeforeDrawingWhenTheSnapshotsDoNotFit) {
  SessionOptions options;
  options.console.heapBytes = 6000;  // room for one slot only
  Session s(RunTablaturoskope, options);
  ASSERT_TRUE(s.finished());
  EXPECT_EQ(s.exitCode(), kOutOfMemoryExitCode);
  EXPECT_EQ(s.text(1, 1, 43), "Not enough memory for the screen snapshots.");
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(s.rowText(r), std::string(80, ' ')) << r;
}

TEST(ExitReport, ReportsTheRunOnAClearedScreenAndEndsWithZero) {
  SessionOptions options;
  options.hour = 23;
  options.minute = 59;
  options.second = 30;
  Session s(RunTablaturoskope, options);
  s.idle(40000).press("Enter");  // the help screen read for 40 seconds counts
  s.type("5").press("Down").press("Insert");
  s.idle(15000);
  const uint64_t before = s.nowMs();
  s.press("Esc");
  ASSERT_TRUE(s.finished());
  EXPECT_EQ(s.exitCode(), 0);
  // 31 characters of farewell at 64 ms each, and the pause before the snapshots are released.
  EXPECT_GE(s.nowMs() - before, 31 * 64u + 32u);
  EXPECT_LT(s.nowMs() - before, 31 * 64u + 32u + 100u);
  EXPECT_SCREEN_MATCHES(s.console().Cells(), "app/golden/exit_report.txt");
  EXPECT_TRUE(s.console().CurrentDisplay().view.cursorVisible);
}

}  // namespace
}  // namespace tks
