// The file selector and the viewer wait for a key as every waiting screen does: the clock runs,
// the saver starts inside them, and the viewer's F4 switches it.

#include <gtest/gtest.h>

#include <cstdio>

#include "files/files_fixture.h"
#include "support/session_screen.h"

namespace tks {
namespace {

using testing::FilesScreen;
using testing::NumberedLines;

struct IdleWait : FilesScreen {
  struct Screen {
    const char* name;
    bool viewer;
  };
  static constexpr Screen kScreens[] = {{"file selector", false}, {"viewer", true}};

  Session& Open(const Screen& screen) {
    t.file("c/work/song.txt", NumberedLines(20));
    Start();
    s().press("F10");
    if (screen.viewer) {
      Highlight("song");
      s().press("Enter");
    }
    EXPECT_TRUE(screen.viewer ? ViewerOpen() : SelectorOpen()) << screen.name;
    return s();
  }
  // The time of day of the virtual clock, which started at 10:00:00.
  std::string Now() {
    const uint64_t seconds = s().nowMs() / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", 10 + static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
  }
  int GraphicsStages() {
    int stages = 0;
    for (int mode : s().backend().VideoModes()) stages += mode == 0x13;
    return stages;
  }
};

TEST_F(IdleWait, TheClockRunsAndBothSaverStagesStartInside) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Open(screen);
    const std::string before = ScreenOutsideStatusAndClock(s());
    s().idle(7000);
    EXPECT_EQ(s().text(72, 25, 8), Now()) << "the clock follows the time";
    EXPECT_TRUE(s().backend().Lights().empty());
    s().idle(19500);  // 26.5 idle seconds
    EXPECT_FALSE(s().backend().Lights().empty()) << "the lights run";
    EXPECT_EQ(GraphicsStages(), 0);
    s().idle(125000);  // 151.5 idle seconds
    EXPECT_EQ(GraphicsStages(), 1);
    s().press("Down");  // dropped by the saver, which leaves a keystroke of its own
    EXPECT_EQ(s().console().VideoMode(), 2);
    EXPECT_EQ(ScreenOutsideStatusAndClock(s()), before) << "the screen is back, unmoved";
    EXPECT_EQ(s().console().LockKeyStates(), LockStates{});
  }
}

TEST_F(IdleWait, TheViewersF4SwitchesTheSaverOffAndOn) {
  Open(kScreens[1]);
  s().press("F4").idle(10 * 60 * 1000);
  EXPECT_TRUE(s().backend().Lights().empty());
  EXPECT_EQ(GraphicsStages(), 0);
  s().press("F4").idle(25500);
  EXPECT_TRUE(s().backend().Lights().empty());
  s().idle(1000);
  EXPECT_FALSE(s().backend().Lights().empty());
  s().press("F4").press("Esc").press("F4");  // off in the viewer, on again on the main screen
  EXPECT_EQ(s().text(65, 1, 15), "Screen saver on");
}

}  // namespace
}  // namespace tks
