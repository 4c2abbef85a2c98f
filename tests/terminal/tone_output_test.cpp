#include "console/terminal/tone_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tks {
namespace {

TEST(ToneOutput, PicksTheWayFromTheSetting) {
  struct Case {
    const char* log;
    bool ssh, speaker, alsa;
    ToneWay way;
  };
  const Case cases[] = {
      {"/tmp/x", true, true, true, ToneWay::Log},  // tests record, wherever they run
      {"", true, true, true, ToneWay::Bell},       // over SSH the sound would play afar
      {"", false, true, true, ToneWay::Speaker},   // a Linux console with a speaker
      {"", false, false, true, ToneWay::Alsa},     // a desktop terminal
      {"", false, false, false, ToneWay::Bell},    // a build without ALSA
  };
  for (const Case& c : cases) {
    ToneSetup setup{c.log, c.ssh, c.speaker, c.alsa};
    EXPECT_EQ(PickToneWay(setup), c.way) << c.log << c.ssh << c.speaker << c.alsa;
  }
}

// The bell way: one bell for each tone that starts after silence, sent with the next frame.
TEST(ToneOutput, TheBellRingsOncePerTone) {
  struct Step {
    std::vector<int> tones;  // the requests before a frame
    int bells;               // bells in that frame's bytes
  };
  std::vector<int> sweep;
  for (int hz = 175; hz <= 315; ++hz) sweep.push_back(hz);
  for (int hz = 315; hz >= 175; --hz) sweep.push_back(hz);
  const std::vector<Step> steps = {
      {{175}, 1},
      {{176, 177}, 0},
      {{0}, 0},
      {{}, 0},  // a beep begins and ends
      {sweep, 1},
      {{0}, 0},  // a whole sweep in one frame
      {{300, 0}, 1},
      {{300}, 1},
      {{0, 0}, 0},            // a blip; another
      {{300, 0, 300, 0}, 1},  // two in one frame: one bell
  };
  ToneOutput out;
  out.Open(-1, ToneSetup{"", true, false, false});
  ASSERT_EQ(out.Way(), ToneWay::Bell);
  int index = 0;
  for (const Step& s : steps) {
    for (int hz : s.tones) out.Set(hz);
    std::string bytes;
    out.AppendTerminalBytes(bytes);
    EXPECT_EQ(bytes, std::string(static_cast<size_t>(s.bells), '\a')) << "frame " << index;
    ++index;
  }
}

// The log way: one line per chord, its strings in strum order, and one for a stop of a chord
// that was struck; the stops that every suspend and exit ask for leave no trace otherwise.
TEST(ToneOutput, ChordsAreLoggedInStrumOrder) {
  const std::string path = ::testing::TempDir() + "tks_strum_log_" + std::to_string(getpid());
  std::remove(path.c_str());
  {
    ToneOutput out;
    out.Open(-1, ToneSetup{path, false, false, false});
    ASSERT_EQ(out.Way(), ToneWay::Log);
    out.Strum({});
    const std::vector<double> chord = {110.0, 164.814, 220.0};
    out.Strum(chord);
    out.Strum({});
    out.Strum({});
    std::string bytes;
    out.AppendTerminalBytes(bytes);
    EXPECT_EQ(bytes, "") << "no bell for a chord";
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "strum 110.000 164.814 220.000\nstrum\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tks

namespace tks {
namespace {

TEST(ConsoleSpeaker, ATonePlayingInputDeviceIsNeeded) {
  struct Case {
    const char* listing;
    bool tones;
  };
  const Case cases[] = {
      {"I: Bus=0010 Vendor=001f Product=0001 Version=0100\nN: Name=\"PC Speaker\"\n"
       "P: Phys=isa0061/input0\nH: Handlers=kbd event1\nB: PROP=0\nB: EV=40001\nB: SND=6\n",
       true},
      {"N: Name=\"AT Translated Set 2 keyboard\"\nB: EV=120013\nB: LED=7\n\n"
       "N: Name=\"Power Button\"\nB: EV=3\n",
       false},
      {"N: Name=\"beeper that only clicks and rings\"\nB: SND=3\n", false},
      {"N: Name=\"kbd\"\nB: LED=7\n\nN: Name=\"pcspkr\"\nB: SND=6", true},  // no final newline
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(InputDevicesPlayTones(c.listing), c.tones) << c.listing;
}

}  // namespace
}  // namespace tks
