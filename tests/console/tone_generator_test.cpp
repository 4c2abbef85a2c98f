#include "console/tone_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tks {
namespace {

constexpr int kRate = 48000;
constexpr int kChunk = kRate / 1000;

// The largest step between neighbouring samples that a sine of `hz` at the generator's
// amplitude can take: anything larger is a jump in the waveform, heard as a click.
double MaxSmoothStep(int hz) {
  return 2.0 * std::numbers::pi * hz / kRate * ToneGenerator::kAmplitude * 32767.0 + 2.0;
}

struct Sweep {
  const char* name;
  std::vector<int> steps;  // one 1 ms chunk each
};

void PrintTo(const Sweep& s, std::ostream* os) {
  *os << s.name;
}

std::vector<int> UpAndDown(int from, int to) {
  std::vector<int> hz;
  for (int f = from; f <= to; ++f) hz.push_back(f);
  for (int f = to; f >= from; --f) hz.push_back(f);
  return hz;
}

class ToneGeneratorPhase : public ::testing::TestWithParam<Sweep> {};

TEST_P(ToneGeneratorPhase, NoJumpAcrossFrequencyChanges) {
  ToneGenerator g(kRate);
  std::vector<int16_t> all;
  int highest = 0;
  for (int hz : GetParam().steps) {
    std::vector<int16_t> chunk(kChunk);
    g.Fill(hz, chunk.data(), kChunk);
    all.insert(all.end(), chunk.begin(), chunk.end());
    highest = std::max(highest, hz);
  }
  ASSERT_GT(all.size(), 2u);
  const double limit = MaxSmoothStep(highest);
  double worst = 0;
  size_t at = 0;
  for (size_t i = 1; i < all.size(); ++i) {
    const double step = std::abs(static_cast<double>(all[i]) - all[i - 1]);
    if (step > worst) worst = step, at = i;
  }
  EXPECT_LE(worst, limit) << "jump at sample " << at << " (chunk " << at / kChunk << ")";
  // And it is a tone, not silence: the sweep reaches its full loudness.
  int16_t peak = 0;
  for (int16_t s : all) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 0.9 * ToneGenerator::kAmplitude * 32767);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ToneGeneratorPhase,
    ::testing::Values(Sweep{"Beep", UpAndDown(175, 315)},
                      Sweep{"Leaps", {300, 175, 315, 1000, 50, 300, 300, 2000, 175}},
                      Sweep{"Blip", {300, 300, 300, 300, 300, 0, 0, 0, 0, 0, 300, 300, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneGenerator, FadesInFromZeroAndOutToSilenceAtTheLastFrequency) {
  ToneGenerator g(kRate);
  std::vector<int16_t> chunk(kChunk * 10);
  g.Fill(300, chunk.data(), kChunk * 10);
  EXPECT_EQ(chunk[0], 0);  // starts from nothing: no click
  EXPECT_FALSE(g.Silent());
  g.Fill(0, chunk.data(), kChunk * 10);
  EXPECT_TRUE(g.Silent());
  EXPECT_EQ(chunk.back(), 0);
  // The fade-out itself is smooth: it goes on at 300 Hz, not at 0 Hz (a frozen phase would
  // leave a step of DC, and cut the wave).
  for (size_t i = 1; i < chunk.size(); ++i)
    ASSERT_LE(std::abs(chunk[i] - chunk[i - 1]), MaxSmoothStep(300)) << i;
  const double phase = g.Phase();
  std::vector<int16_t> quiet(kChunk, 1);
  g.Fill(0, quiet.data(), kChunk);
  EXPECT_EQ(g.Phase(), phase) << "silence does not advance";
  for (int16_t s : quiet) EXPECT_EQ(s, 0);
}

TEST(ToneGenerator, SoundsTheFrequencyAskedFor) {
  struct Case {
    int hz;
  };
  for (Case c : {Case{175}, Case{300}, Case{315}, Case{1000}}) {
    ToneGenerator g(kRate);
    std::vector<int16_t> second(kRate);
    g.Fill(c.hz, second.data(), kRate);
    int rising = 0;  // upward zero crossings: one per period
    for (size_t i = 1; i < second.size(); ++i)
      if (second[i - 1] < 0 && second[i] >= 0) ++rising;
    EXPECT_NEAR(rising, c.hz, 1) << c.hz << " Hz";
  }
}

}  // namespace
}  // namespace tks

namespace tks {
namespace {

// The window's speaker: a square wave. Its samples, the sweep's 1 ms steps one after another.
std::vector<int16_t> SquareSamples(const std::vector<int>& steps) {
  ToneGenerator g(kRate, Waveform::Square);
  std::vector<int16_t> all;
  for (int hz : steps) {
    std::vector<int16_t> chunk(kChunk);
    g.Fill(hz, chunk.data(), kChunk);
    all.insert(all.end(), chunk.begin(), chunk.end());
  }
  return all;
}

TEST(SquareWave, SoundsTheFrequencyAskedForAtFullHeight) {
  for (int hz : {175, 300, 315, 1000, 2000}) {
    const std::vector<int16_t> second = SquareSamples(std::vector<int>(1000, hz));
    int rising = 0;
    int16_t peak = 0;
    int atPeak = 0;  // samples on the flat tops and bottoms: a square, not a sine
    for (size_t i = 1; i < second.size(); ++i) {
      if (second[i - 1] < 0 && second[i] >= 0) ++rising;
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(second[i])));
    }
    for (int16_t s : second) atPeak += std::abs(s) >= peak - 1;
    EXPECT_NEAR(rising, hz, 1) << hz << " Hz";
    EXPECT_NEAR(peak, ToneGenerator::kAmplitude * 32767, 2) << hz << " Hz";
    // Everything but the edges (and the first 2 ms' fade-in) lies on them.
    EXPECT_GT(atPeak, kRate - 2 * hz * ToneGenerator::kEdgeSamples - kRate / 100) << hz << " Hz";
  }
}

TEST_P(ToneGeneratorPhase, SquareHasNoClickAtToneChanges) {
  const std::vector<int>& steps = GetParam().steps;
  const std::vector<int16_t> all = SquareSamples(steps);
  // No sample jumps by more than one step of an edge, whatever the changes of frequency...
  for (size_t i = 1; i < all.size(); ++i)
    ASSERT_LE(std::abs(all[i] - all[i - 1]), ToneGenerator::EdgeStep() + 1)
        << "jump at sample " << i << " (chunk " << i / kChunk << ")";
  // ...and no half wave is cut short where the frequency changes: each lasts at least the
  // shortest half period of the tones it spans (less its edge), as a wave whose phase carries
  // on gives. Started afresh at every change, the wave would leave a sliver of a half wave.
  int lastCrossing = -1;
  for (size_t i = 1; i < all.size(); ++i) {
    if ((all[i - 1] < 0) == (all[i] < 0)) continue;
    const int at = static_cast<int>(i);
    if (lastCrossing >= 0) {
      int highest = 0;
      for (int c = lastCrossing / kChunk; c <= at / kChunk && c < static_cast<int>(steps.size());
           ++c)
        highest = std::max(highest, steps[c]);
      if (highest > 0) {
        const double shortestHalf = kRate / (2.0 * highest);
        EXPECT_GE(at - lastCrossing, shortestHalf - ToneGenerator::kEdgeSamples - 1)
            << "half wave from sample " << lastCrossing << " to " << at;
      }
    }
    lastCrossing = at;
  }
}

}  // namespace
}  // namespace tks
