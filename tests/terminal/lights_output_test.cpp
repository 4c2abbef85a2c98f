#include "console/terminal/lights_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tks {
namespace {

// The chase of the light stage: each step switches one lock over, Caps, Num, Scroll twice.
std::vector<LockStates> ChaseCycle() {
  std::vector<LockStates> steps;
  LockStates l;
  bool* const order[] = {&l.caps, &l.num, &l.scroll, &l.caps, &l.num, &l.scroll};
  for (bool* lock : order) {
    *lock = !*lock;
    steps.push_back(l);
  }
  return steps;
}

std::string Osc2(const std::string& title) {
  return "\x1b]2;" + title + "\x07";
}

TEST(LightsTitle, NamesTheLitLocks) {
  struct Case {
    LockStates locks;
    const char* title;
  };
  const Case cases[] = {
      {{true, false, false}, "Tablaturoskope [CAPS]"},
      {{true, true, false}, "Tablaturoskope [CAPS NUM]"},
      {{true, true, true}, "Tablaturoskope [CAPS NUM SCROLL]"},
      {{false, true, true}, "Tablaturoskope [NUM SCROLL]"},
      {{false, false, true}, "Tablaturoskope [SCROLL]"},
      {{false, false, false}, "Tablaturoskope [ ]"},
      {{true, false, true}, "Tablaturoskope [CAPS SCROLL]"},
  };
  for (const Case& c : cases) EXPECT_EQ(LightsTitle(c.locks), c.title);
  EXPECT_EQ(TitleBytes("a\x07"
                       "b\x1b"
                       "c"),
            Osc2("abc"))
      << "controls cannot end it early";
}

struct TitleFixture : ::testing::Test {
  LightsOutput lights;
  uint64_t now = 1000;
  void SetUp() override { lights.Open(nullptr, false); }
  // One step of the stage: the lights shown, then the frame written during its 100 ms pause.
  std::string Step(const LockStates& l, int ms = 100) {
    lights.Show(l, now);
    std::string out;
    lights.AppendTerminalBytes(now, out);
    now += ms;
    return out;
  }
  std::string Frame() {
    std::string out;
    lights.AppendTerminalBytes(now, out);
    return out;
  }
};

TEST_F(TitleFixture, EachStepOfTheChaseSetsTheTitle) {
  ASSERT_EQ(lights.Way(), LightsWay::Title);
  EXPECT_EQ(lights.EnterBytes(), "\x1b[22;2t") << "the terminal's title is saved";
  EXPECT_EQ(Step({}), "") << "all off before a stage: the title is left alone";
  const char* titles[] = {"[CAPS]",       "[CAPS NUM]", "[CAPS NUM SCROLL]",
                          "[NUM SCROLL]", "[SCROLL]",   "[ ]"};
  for (int cycle = 0; cycle < 3; ++cycle) {
    const auto chase = ChaseCycle();
    for (size_t i = 0; i < chase.size(); ++i)
      EXPECT_EQ(Step(chase[i]), Osc2(std::string("Tablaturoskope ") + titles[i]))
          << "cycle " << cycle << " step " << i;
  }
  // A frame with nothing new sends nothing.
  EXPECT_EQ(Frame(), "");
}

TEST_F(TitleFixture, TheStageEndsWhenTheLightsStayOff) {
  for (const LockStates& l : ChaseCycle()) Step(l);
  // The key came: the stage shows all off once more and the program goes back to waiting.
  lights.Show({}, now);
  const int due = lights.MsUntilDue(now);
  EXPECT_GT(due, 0);
  EXPECT_LE(due, static_cast<int>(kLightsStageEndMs));
  now += kLightsStageEndMs - 150;
  EXPECT_EQ(Frame(), "") << "still within a step of the chase";
  EXPECT_EQ(lights.MsUntilDue(now), due - static_cast<int>(kLightsStageEndMs - 150))
      << "a waiting program wakes for the stage's end";
  now += 150;
  EXPECT_EQ(lights.MsUntilDue(now), 0);
  EXPECT_EQ(Frame(), Osc2("Tablaturoskope") + "\x1b[23;2t\x1b[22;2t")
      << "the plain name, then the terminal's own title back and saved again";
  EXPECT_EQ(lights.MsUntilDue(now), -1) << "the stage has ended";
  now += 1000;
  EXPECT_EQ(Frame(), "");
  EXPECT_EQ(Step({}), "") << "flushes outside the stage leave the title alone";
  EXPECT_EQ(lights.LeaveBytes(), "\x1b[23;2t");
  // A later stage starts over.
  EXPECT_EQ(Step(ChaseCycle()[0]), Osc2("Tablaturoskope [CAPS]"));
  EXPECT_EQ(lights.MsUntilDue(now), -1) << "lights on: nothing is due";
}

TEST_F(TitleFixture, AWindowOfOurOwnGetsTheTitlesThemselves) {
  // The window backend's way: the title text when it changed, no title stack.
  std::string title;
  EXPECT_FALSE(lights.TakeWindowTitle(now, title)) << "nothing before a stage";
  const char* titles[] = {"Tablaturoskope [CAPS]",
                          "Tablaturoskope [CAPS NUM]",
                          "Tablaturoskope [CAPS NUM SCROLL]",
                          "Tablaturoskope [NUM SCROLL]",
                          "Tablaturoskope [SCROLL]",
                          "Tablaturoskope [ ]"};
  const auto chase = ChaseCycle();
  for (size_t i = 0; i < chase.size(); ++i) {
    lights.Show(chase[i], now);
    ASSERT_TRUE(lights.TakeWindowTitle(now, title)) << i;
    EXPECT_EQ(title, titles[i]);
    EXPECT_FALSE(lights.TakeWindowTitle(now, title)) << "once per change";
    now += 100;
  }
  now += kLightsStageEndMs;
  ASSERT_TRUE(lights.TakeWindowTitle(now, title));
  EXPECT_EQ(title, "Tablaturoskope") << "the stage over, the plain name";
  EXPECT_EQ(lights.MsUntilDue(now), -1);
}

TEST_F(TitleFixture, LeavingAndComingBackDuringAStage) {
  Step(ChaseCycle()[0]);
  Step(ChaseCycle()[1]);
  // Suspended (or ended) mid-stage: the plain name for terminals without a title stack, then
  // the terminal's own title.
  EXPECT_EQ(lights.LeaveBytes(), Osc2("Tablaturoskope") + "\x1b[23;2t");
  // Back again: saved once more, and the lights are shown again with the next frame.
  EXPECT_EQ(lights.EnterBytes(), "\x1b[22;2t");
  EXPECT_EQ(Frame(), Osc2("Tablaturoskope [CAPS NUM]"));

  // The program ends mid-stage (a key ends the stage and Escape the program within a step):
  // closing first does not lose the title.
  lights.Show({}, now);
  lights.Close();
  EXPECT_EQ(lights.LeaveBytes(), Osc2("Tablaturoskope") + "\x1b[23;2t");
}

TEST(LightsOutput, TheLinuxConsoleWithoutLedsShowsNothing) {
  LightsOutput lights;
  lights.Open(nullptr, true);
  EXPECT_EQ(lights.Way(), LightsWay::None);
  std::string out;
  for (const LockStates& l : ChaseCycle()) {
    lights.Show(l, 1000);
    lights.AppendTerminalBytes(1000, out);
  }
  lights.AppendTerminalBytes(100000, out);
  EXPECT_EQ(out + lights.EnterBytes() + lights.LeaveBytes(), "");
}

// The LED ioctls as a recorder.
struct FakeLeds : LedDevice {
  int leds = 0, flags = 0;
  std::vector<int> set;
  bool GetLeds(int& bits) override {
    bits = leds;
    return true;
  }
  bool GetLockFlags(int& bits) override {
    bits = flags;
    return true;
  }
  bool SetLeds(int bits) override {
    set.push_back(bits);
    return true;
  }
};

TEST(LightsOutput, TheConsoleLedsChaseAndComeBack) {
  struct Case {
    const char* name;
    int leds, flags;  // as found at start
    int restore;      // what gives them back
  };
  const Case cases[] = {
      {"FollowingTheLocks", 2, 2, 0xFF},  // Num Lock on and lit: follow the locks again
      {"SetBySomeoneElse", 5, 2, 5},      // fixed by another program: put that back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLeds dev;
    dev.leds = c.leds;
    dev.flags = c.flags;
    LightsOutput lights;
    lights.Open(&dev, true);
    ASSERT_EQ(lights.Way(), LightsWay::Console);
    uint64_t now = 5000;
    std::string out;
    lights.Show({}, now);  // a flush before any stage leaves the LEDs alone
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (const LockStates& l : ChaseCycle()) {
        lights.Show(l, now);
        lights.AppendTerminalBytes(now, out);
        now += 100;
        lights.AppendTerminalBytes(now, out);
      }
    }
    lights.Show({}, now);
    lights.AppendTerminalBytes(now + kLightsStageEndMs, out);
    const std::vector<int> cycle = {4, 6, 7, 3, 1, 0};  // Caps 4, Num 2, Scroll 1
    std::vector<int> expected = cycle;
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.push_back(c.restore);
    EXPECT_EQ(dev.set, expected);
    EXPECT_EQ(out + lights.EnterBytes() + lights.LeaveBytes(), "") << "no bytes on a console";
    // The program's end gives them back once more (they may have been changed since).
    lights.Close();
    EXPECT_EQ(dev.set.back(), c.restore);
    EXPECT_EQ(dev.set.size(), expected.size() + 1);
  }
}

}  // namespace
}  // namespace tks
