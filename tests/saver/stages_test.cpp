// The two stages on the virtual clock, seen through a screen that waits the way every screen of
// the program does. The session starts at 10:00:00 and the screen marks activity at once.

#include <gtest/gtest.h>

#include "console/headless/session.h"
#include "console/vga_palette.h"
#include "waiting_screen.h"

namespace tks {
namespace {

using testing::WaitingScreen;
using testing::WaitingScreenLog;
using testing::WaitingScreenSetup;

constexpr LockStates kAllOff{};

bool GraphicsShown(Session& s) {
  for (int mode : s.backend().VideoModes())
    if (mode == 0x13) return true;
  return false;
}

// Cells of the two screens that differ, leaving out the clock (columns 72 to 80 of row 25).
int DifferingCellsOutsideClock(const ScreenImage& a, const ScreenImage& b) {
  int differing = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kColumns; ++col) {
      if (row == 25 && col >= 72) continue;
      size_t o = CellOffset(col, row);
      if (a[o] != b[o] || a[o + 1] != b[o + 1]) ++differing;
    }
  return differing;
}

TEST(LightStageTest, StartsAfterMoreThanTwentyFiveIdleSeconds) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log));
  s.idle(25990);  // the clock reads 10:00:25: exactly 25 idle seconds
  EXPECT_TRUE(s.backend().Lights().empty());
  s.idle(110);  // 10:00:26
  ASSERT_FALSE(s.backend().Lights().empty());
  EXPECT_GE(s.backend().Lights().front().atMs, 26000u);
  EXPECT_EQ(s.backend().Lights().front().locks, (LockStates{true, false, false}));
}

TEST(LightStageTest, LightsChaseInTheirOrderOneStepEvery100Ms) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log));
  s.idle(26000 + 12 * 100 + 50);
  const auto& lights = s.backend().Lights();
  ASSERT_GE(lights.size(), 12u);
  const LockStates cycle[6] = {{true, false, false}, {true, true, false},  {true, true, true},
                               {false, true, true},  {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(lights[i].locks, cycle[i % 6]) << "step " << i;
    if (i > 0) {
      EXPECT_EQ(lights[i].atMs - lights[i - 1].atMs, 100u) << "step " << i;
    }
  }
  EXPECT_FALSE(GraphicsShown(s));
}

TEST(LightStageTest, KeyReachesTheWaitingScreenAndAllLocksEndOff) {
  struct Case {
    const char* name;
    bool extended;
    uint64_t afterLightsMs;  // how far into the stage the key comes
  };
  const Case cases[] = {{"x", false, 50}, {"F9", true, 250}, {"q", false, 580}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingScreenLog log;
    Session s(WaitingScreen(log));
    s.idle(26000 + c.afterLightsMs);
    ASSERT_FALSE(s.backend().Lights().empty());
    if (c.extended) {
      s.press(c.name);
    } else {
      s.type(c.name);
    }
    const std::vector<uint8_t> expected =
        c.extended ? std::vector<uint8_t>{0, KeyByName(c.name)->scan}
                   : std::vector<uint8_t>{static_cast<uint8_t>(c.name[0])};
    EXPECT_EQ(log.keys, expected);
    EXPECT_EQ(log.locksAtFirstKey, kAllOff);
    EXPECT_EQ(s.console().LockKeyStates(), kAllOff);
    // The lights follow the locks even though the cycle's last steps were skipped.
    EXPECT_EQ(s.backend().Lights().back().locks, kAllOff);
    EXPECT_FALSE(GraphicsShown(s));
  }
}

TEST(LightStageTest, NeverStartsWhileTheSaverIsOff) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log, WaitingScreenSetup{.saverEnabled = false}));
  s.idle(10 * 60 * 1000);
  EXPECT_TRUE(s.backend().Lights().empty());
  EXPECT_EQ(s.backend().VideoModes(), std::vector<int>{3});
  // The locks the screen had stay as they were: nothing switched them.
  EXPECT_EQ(s.console().LockKeyStates(), (LockStates{true, true, true}));
}

TEST(LightStageTest, IdleTimeCountsAcrossMidnight) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log),
            SessionOptions{.hour = 23, .minute = 59, .second = 50, .console = {}});
  s.idle(25990);  // 00:00:15
  EXPECT_TRUE(s.backend().Lights().empty());
  s.idle(200);  // 00:00:16: 26 idle seconds
  EXPECT_FALSE(s.backend().Lights().empty());
}

TEST(GraphicsStageTest, StartsAtTheFirstLightStepAfter150IdleSeconds) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log));
  s.idle(150990);  // the steps up to here saw at most 150 idle seconds
  EXPECT_FALSE(GraphicsShown(s));
  EXPECT_EQ(s.console().VideoMode(), 3);
  s.idle(300);  // the step at 10:02:31 sees 151
  EXPECT_TRUE(GraphicsShown(s));
  EXPECT_EQ(s.console().VideoMode(), 0x13);
  EXPECT_TRUE(log.keys.empty());
}

TEST(GraphicsStageTest, KeyIsDroppedAndTheSaverKeystrokeArrivesOnTheScreenPutBack) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log));
  s.idle(152000);
  ASSERT_EQ(s.console().VideoMode(), 0x13);
  const uint64_t framesBefore = s.backend().Presents();
  s.idle(1000);
  EXPECT_GT(s.backend().Presents(), framesBefore + 50);  // about 70 frames a second
  s.burst("ab");
  EXPECT_EQ(log.keys, std::vector<uint8_t>{10});
  EXPECT_EQ(s.console().VideoMode(), 2);
  EXPECT_FALSE(s.console().CurrentDisplay().view.cursorVisible);
  EXPECT_EQ(s.console().CurrentDisplay().palette, StandardVgaPalette());
  EXPECT_EQ(DifferingCellsOutsideClock(log.screenAtFirstKey, testing::PatternScreen()), 0);
  EXPECT_EQ(s.console().LockKeyStates(), kAllOff);
  // The saver marked activity when it ended: the idle time starts again from there.
  const size_t lightsAfter = s.backend().Lights().size();
  s.idle(25000);
  EXPECT_EQ(s.backend().Lights().size(), lightsAfter);
  EXPECT_EQ(s.console().VideoMode(), 2);
}

TEST(GraphicsStageTest, ExtendedKeyIsDroppedWhole) {
  WaitingScreenLog log;
  Session s(WaitingScreen(log));
  s.idle(152000).press("F1").type("z");
  EXPECT_EQ(log.keys, (std::vector<uint8_t>{10, 'z'}));
}

}  // namespace
}  // namespace tks
