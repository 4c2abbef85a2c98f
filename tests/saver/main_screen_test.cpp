// The saver on the main screen: F3, F4 and the keystroke the graphics stage leaves behind.

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "console/headless/session.h"

namespace tks {
namespace {

// Rows 2 to 24 and the key legend, that is everything but the status line and the clock.
std::string BoardAndLegend(const Session& s) {
  std::string out;
  for (int row = 2; row <= 24; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      out.push_back(static_cast<char>(s.cell(col, row)));
      out.push_back(static_cast<char>(s.attr(col, row)));
    }
  }
  for (int col = 1; col <= 71; ++col) {
    out.push_back(static_cast<char>(s.cell(col, 25)));
    out.push_back(static_cast<char>(s.attr(col, 25)));
  }
  return out;
}

int GraphicsStages(Session& s) {
  int stages = 0;
  for (int mode : s.backend().VideoModes()) stages += mode == 0x13;
  return stages;
}

TEST(SaverOnMainScreenTest, F3StartsTheGraphicsStageAndItsKeystrokeIsAWrongKey) {
  struct Case {
    const char* name;
    bool saverOffFirst;
  };
  for (const Case c : {Case{"saver on", false}, Case{"saver off", true}}) {
    SCOPED_TRACE(c.name);
    Session s(RunTablaturoskope);
    s.press("Enter");  // leaves the help screen
    if (c.saverOffFirst) {
      s.press("F4");
      ASSERT_EQ(s.text(65, 1, 15), "Scr-n saver off");
    }
    const std::string before = BoardAndLegend(s);
    s.press("F3");
    EXPECT_EQ(s.console().VideoMode(), 0x13);
    s.idle(2000);
    EXPECT_EQ(s.console().VideoMode(), 0x13);
    s.type("7");  // would choose a root; the saver drops it
    EXPECT_EQ(s.console().VideoMode(), 2);
    EXPECT_EQ(s.text(65, 1, 16), "Wrong Key       ");
    EXPECT_EQ(BoardAndLegend(s), before);
    EXPECT_EQ(GraphicsStages(s), 1);
  }
}

TEST(SaverOnMainScreenTest, IdleMainScreenRunsBothStagesAndTheKeyIsDropped) {
  Session s(RunTablaturoskope);
  s.press("Enter");
  const std::string before = BoardAndLegend(s);
  s.idle(25500);
  EXPECT_TRUE(s.backend().Lights().empty());
  s.idle(1000);
  EXPECT_FALSE(s.backend().Lights().empty());
  EXPECT_EQ(GraphicsStages(s), 0);
  s.idle(125000);  // 151.5 s after the last key
  EXPECT_EQ(GraphicsStages(s), 1);
  s.press("Right");  // would scroll the kinds; dropped
  EXPECT_EQ(s.text(65, 1, 9), "Wrong Key");
  EXPECT_EQ(BoardAndLegend(s), before);
  EXPECT_EQ(s.console().LockKeyStates(), LockStates{});
}

TEST(SaverOnMainScreenTest, KeyDuringTheLightsIsHandledByTheMainScreen) {
  Session s(RunTablaturoskope);
  s.press("Enter").idle(30000);
  ASSERT_FALSE(s.backend().Lights().empty());
  s.type("3");
  EXPECT_EQ(s.text(65, 1, 16), "G               ");
  EXPECT_EQ(GraphicsStages(s), 0);
}

TEST(SaverOnMainScreenTest, F4OffKeepsBothStagesAwayAndF4OnBringsThemBack) {
  Session s(RunTablaturoskope);
  s.press("Enter").press("F4").idle(20 * 60 * 1000);
  EXPECT_TRUE(s.backend().Lights().empty());
  EXPECT_EQ(GraphicsStages(s), 0);
  s.press("F4");
  EXPECT_EQ(s.text(65, 1, 15), "Screen saver on");
  s.idle(25500);
  EXPECT_TRUE(s.backend().Lights().empty());
  s.idle(1000);
  EXPECT_FALSE(s.backend().Lights().empty());
}

TEST(SaverOnMainScreenTest, NeverStartsOverTheHelpScreen) {
  Session s(RunTablaturoskope);
  s.idle(10 * 60 * 1000);  // the help screen of the start waits without the idle check
  EXPECT_TRUE(s.backend().Lights().empty());
  EXPECT_EQ(GraphicsStages(s), 0);
  s.press("Enter").idle(26500);  // the main screen's wait counts from its own start
  EXPECT_FALSE(s.backend().Lights().empty());
}

}  // namespace
}  // namespace tks
