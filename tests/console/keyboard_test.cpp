/*
 * Scripted key presses drive a small echo program inside a Session, and one test works a Console
 * directly on its backend. The echo loop puts each code it reads in the next cell of row 1, so the
 * screen shows the key stream in order. Escape, Ctrl-Break and destroying the Session are the ways
 * out tried here.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless/session.h"
#include "console/scan_codes.h"

namespace tks {
namespace {

// Echoes every key code it reads at the next cell of row 1, until Escape.
void EchoKeys(Console& con) {
  con.MoveCursor(1, 1);
  for (;;) {
    con.AwaitKey();
    uint8_t code = con.ReadKeyCode();
    if (code == 27) con.EndProgram(7);
    con.WriteText(static_cast<char>(code));
  }
}

TEST(KeyboardTest, ExtendedKeysReadAsZeroThenTheScanCode) {
  Session s(EchoKeys);
  s.type("a").press("F9").press("Up");
  EXPECT_EQ(s.cell(1, 1), 'a');
  // F9 takes two reads, so three keys fill five cells: one for 'a', two each for F9 and Up.
  EXPECT_EQ(s.cell(2, 1), 0);
  EXPECT_EQ(s.cell(3, 1), kScanF9);
  EXPECT_EQ(s.cell(4, 1), 0);
  EXPECT_EQ(s.cell(5, 1), kScanUp);
  s.press("Esc");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.exitCode(), 7);
}

TEST(KeyboardTest, PushedKeysComeAfterWaitingOnesAndFlushEmptiesAll) {
  HeadlessBackend backend;
  Console con(backend);
  con.PushKey('x', 0);
  con.PushKey(0, kScanDown);
  ASSERT_TRUE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKeyCode(), 'x');
  EXPECT_EQ(con.ReadKeyCode(), 0);
  EXPECT_TRUE(con.KeyWaiting());  // the scan code is still owed
  EXPECT_EQ(con.ReadKeyCode(), kScanDown);
  EXPECT_FALSE(con.KeyWaiting());
  con.PushKey(10, 10);
  con.LockKeyStates().caps = true;
  con.FlushKeyboard();
  EXPECT_FALSE(con.KeyWaiting());
  ASSERT_EQ(backend.Lights().size(), 1u);
  EXPECT_TRUE(backend.Lights()[0].locks.caps);
}

TEST(KeyboardTest, IdleTimePassesOnTheVirtualClockWhileTheProgramWaits) {
  Session s(EchoKeys, SessionOptions{.hour = 23, .minute = 59, .second = 50, .console = {}});
  s.idle(26000);
  EXPECT_EQ(s.nowMs(), 26000u);
  // 23:59:50 plus 26 seconds passes midnight and reads 0:00:16.
  ClockReading t = s.console().TimeOfDay();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 16);
}

TEST(KeyboardTest, CtrlBreakEndsTheProgramWith255) {
  Session s(EchoKeys);
  s.ctrlBreak();
  EXPECT_TRUE(s.finished());
  // Not the 7 that the Escape branch gives.
  EXPECT_EQ(s.exitCode(), 255);
  EXPECT_TRUE(s.ctrlBreakEnded());
}

TEST(KeyboardTest, ASessionClosedWhileWaitingEndsCleanly) {
  auto s = std::make_unique<Session>(EchoKeys);
  s->type("q");
  // No Escape was typed, so the loop is still waiting for a key.
  EXPECT_FALSE(s->finished());
  s.reset();  // must not hang
}

}  // namespace
}  // namespace tks
