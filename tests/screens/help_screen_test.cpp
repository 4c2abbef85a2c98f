/*
 * Checks the help screen called directly with keys already queued, and as a whole session shows it
 * before the first key, when long idling must bring neither clock nor saver.
 */
#include "screens/help_screen.h"

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/scan_codes.h"
#include "support/screen_fixture.h"

namespace tks {
namespace {

struct HelpScreenTest : ::testing::Test, ScreenFixture {};

TEST_F(HelpScreenTest, DropsEveryWaitingKeyAndLeavesOnlyTheTitleBlock) {
  // Queued before the call, so the screen has a key to close on and the test does not block.
  for (uint8_t ch : {'a', '3', '\x1b'}) con.PushKey(ch, 0);
  con.PushKey(0, kScanF1);
  backend.Sleep(5000);
  ShowHelpScreen(p);
  con.PushKey('z', 0);
  EXPECT_EQ(con.ReadKeyCode(), 'z');  // nothing of the four keys is left before it
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(Text(1, r, 80), std::string(80, ' ')) << r;
  EXPECT_EQ(Text(9, 22, 12), "Определитель");
  EXPECT_EQ(Text(1, 25, 4), "PgUp");
  EXPECT_EQ(p.state.LastActivityTime, "10:00:05");  // marked when it closes
  EXPECT_EQ(con.TextAttribute(), 0x07);
}

TEST(HelpScreen, WaitsWithoutTheClock) {
  Session s(RunTablaturoskope);
  s.idle(200000);  // long past the saver's idle limits
  EXPECT_EQ(s.text(1, 24, 28), "Press any key to continue...");
  EXPECT_EQ(s.text(72, 25, 8), "        ");
  EXPECT_TRUE(s.backend().Lights().empty());
  EXPECT_EQ(s.backend().VideoModes().back(), 3);
  s.press("Space");
  // 200000 ms is 3 minutes 20 seconds, which the clock shows once a key closes the screen.
  EXPECT_EQ(s.text(72, 25, 8), "10:03:20");
}

}  // namespace
}  // namespace tks
