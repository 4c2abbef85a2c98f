// The graphics stage's picture and palette, and the idle-time arithmetic, without a session.

#include <gtest/gtest.h>

#include <set>

#include "console/headless/headless_backend.h"
#include "console/vga_palette.h"
#include "program/program.h"
#include "saver/saver.h"

namespace tks {
namespace {

struct Bench {
  HeadlessBackend backend{(10 * 3600 + 17 * 60 + 3) * 1000 + 420};
  Console con{backend};
  Program p{con};
};

uint8_t Pixel(const Console& con, int x, int y) {
  return con.CurrentDisplay().frame[static_cast<size_t>(y) * kGraphicsWidth + x];
}

TEST(SaverPatternTest, EveryColumnIsARampThatWrapsFromAbove99To36) {
  Bench b;
  b.con.SetVideoMode(0x13);
  FillSaverPattern(b.p);
  std::set<int> stepsSeen;
  for (int x = 0; x < kGraphicsWidth; ++x) {
    SCOPED_TRACE(x);
    const int first = Pixel(b.con, x, 0);
    ASSERT_GE(first, 35);
    ASSERT_LE(first, 99);
    // Some step from 1 to 5 must explain the whole column.
    int step = 0;
    for (int s = 1; s <= 5 && step == 0; ++s) {
      bool fits = true;
      for (int y = 1; y < kGraphicsHeight && fits; ++y) {
        const int prev = Pixel(b.con, x, y - 1);
        fits = Pixel(b.con, x, y) == (prev + s > 99 ? 36 : prev + s);
      }
      if (fits) step = s;
    }
    ASSERT_NE(step, 0) << "column " << x << " is no ramp";
    if (x == 0) {
      EXPECT_EQ(step, 1);
    }
    stepsSeen.insert(step);
  }
  EXPECT_EQ(stepsSeen.size(), 5u);  // 320 columns draw every step from 1 to 5
}

TEST(SaverPatternTest, StartsOfColumnsSpreadOverTheWholeRange) {
  Bench b;
  b.con.SetVideoMode(0x13);
  FillSaverPattern(b.p);
  std::set<int> starts;
  for (int x = 0; x < kGraphicsWidth; ++x) starts.insert(Pixel(b.con, x, 0));
  EXPECT_GT(starts.size(), 50u);
  EXPECT_GE(*starts.begin(), 35);
  EXPECT_LE(*starts.rbegin(), 99);
}

// Red follows a falling sawtooth over bits 2 to 5 of v; blue is 1 on even v.
uint8_t ExpectedRed(unsigned v) {
  unsigned bits = v & 60u;
  return static_cast<uint8_t>(bits == 0 ? 1 : 65 - bits);
}
uint8_t ExpectedBlue(unsigned v) {
  return v % 2 == 0 ? 1 : 0;
}

TEST(SaverPaletteTest, CycledEntriesFollowThePhase) {
  for (unsigned before : {0u, 1u, 3u, 59u, 1000u, 65434u, 65535u}) {
    SCOPED_TRACE(before);
    Bench b;
    b.con.SetVideoMode(0x13);
    uint16_t phase = static_cast<uint16_t>(before);
    const uint64_t t0 = b.backend.NowMs();
    CyclePalette(b.p, phase);
    EXPECT_EQ(phase, static_cast<uint16_t>(before + 1));
    EXPECT_EQ(b.backend.NowMs() - t0, HeadlessBackend::kFrameMs);  // it waited for one frame
    const auto& pal = b.con.CurrentDisplay().palette;
    for (int entry = 35; entry <= 133; ++entry) {
      const unsigned v = (phase + 135u - entry) % 65536u;
      EXPECT_EQ(pal[entry * 3], ExpectedRed(v)) << "entry " << entry;
      EXPECT_EQ(pal[entry * 3 + 1], 0) << "entry " << entry;
      EXPECT_EQ(pal[entry * 3 + 2], ExpectedBlue(v)) << "entry " << entry;
    }
    const auto standard = StandardVgaPalette();
    for (int entry : {0, 34, 134, 255})
      for (int part = 0; part < 3; ++part)
        EXPECT_EQ(pal[entry * 3 + part], standard[entry * 3 + part]) << "entry " << entry;
  }
}

TEST(SaverPaletteTest, RedRunsDownFrom61To5InStepsOf4) {
  Bench b;
  b.con.SetVideoMode(0x13);
  std::vector<int> reds;
  uint16_t phase = 65535;  // the next frame has phase 0: entry 133 takes v = 2, entry 35 v = 100
  CyclePalette(b.p, phase);
  const auto& pal = b.con.CurrentDisplay().palette;
  for (int entry = 133; entry >= 35; --entry) reds.push_back(pal[entry * 3]);
  // v = 2, 3: bits clear; v = 4..7: 61; v = 8..11: 57; ... v = 60..63: 5; v = 64..67: 1 again.
  EXPECT_EQ(reds[0], 1);
  EXPECT_EQ(reds[1], 1);
  for (int k = 1; k <= 15; ++k)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(reds[4 * k - 2 + i], 65 - 4 * k) << "v " << 4 * k + i;
  EXPECT_EQ(reds[62], 1);
}

TEST(IdleSecondsTest, ClockMinusLastActivity) {
  struct Case {
    const char* last;
    const char* clock;
    int idle;
  };
  const Case cases[] = {
      {"10:00:00", "10:00:25", 25},
      {"10:00:00", "10:00:26", 26},
      {"10:59:59", "11:00:00", 1},
      {"09:58:30", "10:01:01", 151},
      {"12:34:56", "12:34:56", 0},
      {"23:59:50", "00:00:16", 26},
      {"23:59:59", "00:00:00", 1},
      {"00:00:01", "23:59:59", 86398},
      {"10:00:00", "", 0},
      {"", "10:00:00", 0},
      // A clock set back while a screen waits is no idle time; only more than twelve hours back
      // can be the wrap at midnight.
      {"10:00:01", "10:00:00", 0},
      {"10:05:00", "10:00:00", 0},
      {"12:00:00", "00:00:00", 0},
      {"12:00:01", "00:00:00", 43199},
  };
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  for (const Case& c : cases) {
    p.state.LastActivityTime = c.last;
    p.state.ClockText = c.clock;
    EXPECT_EQ(IdleSeconds(p), c.idle) << c.last << " -> " << c.clock;
  }
}

}  // namespace
}  // namespace tks
