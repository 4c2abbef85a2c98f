// The strummed chord's sound: each plucked string rings at its pitch, measured by the
// autocorrelation of what it plays, dies away over its ringing time, and the strings start one
// after another from the first given.

#include "console/terminal/strum_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tks {
namespace {

constexpr int kRate = 48000;

std::vector<float> Play(std::vector<double> hz, double seconds) {
  StrumSynth synth(kRate);
  synth.Strum(hz);
  std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
  synth.Add(out.data(), static_cast<int>(out.size()));
  return out;
}

// The period that repeats best, in samples, refined between samples by a parabola.
double PitchByAutocorrelation(const std::vector<float>& s, size_t from, size_t length) {
  auto correlation = [&](int lag) {
    double sum = 0;
    for (size_t i = from; i < from + length; ++i) sum += s[i] * s[i + static_cast<size_t>(lag)];
    return sum;
  };
  const int minLag = kRate / 1500, maxLag = kRate / 60;
  int best = minLag;
  double bestValue = -1e300;
  std::vector<double> r(static_cast<size_t>(maxLag + 2));
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    r[static_cast<size_t>(lag)] = correlation(lag);
  for (int lag = minLag; lag <= maxLag; ++lag)
    if (r[static_cast<size_t>(lag)] > bestValue) {
      bestValue = r[static_cast<size_t>(lag)];
      best = lag;
    }
  const double a = r[static_cast<size_t>(best - 1)], b = r[static_cast<size_t>(best)],
               c = r[static_cast<size_t>(best + 1)];
  const double shift = (a - c) / (2.0 * (a - 2.0 * b + c));
  return kRate / (best + shift);
}

double Rms(const std::vector<float>& s, double fromSeconds, double toSeconds) {
  const size_t a = static_cast<size_t>(fromSeconds * kRate),
               b = static_cast<size_t>(toSeconds * kRate);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double{s[i]} * s[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

double Decibels(double ratio) {
  return 20.0 * std::log10(ratio);
}

TEST(StrumSynth, EachStringRingsAtItsPitch) {
  // The open strings and a few fretted notes, from equal temperament with A4 = 440 Hz.
  for (int semitonesFromA4 : {-29, -24, -19, -14, -10, -5, 0, 7, 12}) {
    const double hz = 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
    const std::vector<float> s = Play({hz}, 0.6);
    const double measured = PitchByAutocorrelation(s, kRate / 10, kRate / 5);
    EXPECT_NEAR(measured / hz, 1.0, 0.005) << hz << " Hz measured as " << measured;
  }
}

TEST(StrumSynth, RingsAndDiesAwayOverItsRingingTime) {
  for (double hz : {82.41, 196.0, 329.63}) {
    SCOPED_TRACE(hz);
    const std::vector<float> s = Play({hz}, 2.2);
    const double start = Rms(s, 0.05, 0.15);
    EXPECT_GT(start, 0.01);
    EXPECT_LT(Decibels(Rms(s, 0.70, 0.80) / start), -15.0);  // clearly dying away
    EXPECT_GT(Decibels(Rms(s, 0.70, 0.80) / start), -45.0);  // but still ringing
    EXPECT_LT(Decibels(Rms(s, 1.40, 1.50) / start), -45.0);
    EXPECT_EQ(Rms(s, 1.90, 2.20), 0.0);  // let go after it has died away
  }
  StrumSynth synth(kRate);
  synth.Strum(std::vector<double>{110.0});
  std::vector<float> out(static_cast<size_t>(kRate * 2), 0.0f);
  EXPECT_FALSE(synth.Silent());
  synth.Add(out.data(), static_cast<int>(out.size()));
  EXPECT_TRUE(synth.Silent());
}

TEST(StrumSynth, StringsStartOneAfterAnotherFromTheFirst) {
  const int gap = static_cast<int>(StrumSynth::kGapMs * kRate / 1000);
  const std::vector<float> one = Play({110.0}, 0.2), two = Play({110.0, 146.83}, 0.2);
  for (int i = 0; i < gap; ++i)
    ASSERT_EQ(one[static_cast<size_t>(i)], two[static_cast<size_t>(i)]) << i;
  bool differs = false;
  for (int i = gap; i < gap + 10; ++i)
    differs |= one[static_cast<size_t>(i)] != two[static_cast<size_t>(i)];
  EXPECT_TRUE(differs);
  // Six strings together stay within full scale.
  float peak = 0;
  for (float v : Play({82.41, 110.0, 146.83, 196.0, 246.94, 329.63}, 0.5))
    peak = std::max(peak, std::abs(v));
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.05f);
}

TEST(StrumSynth, StopsWithinMillisecondsAndANewChordReplacesTheOld) {
  StrumSynth synth(kRate);
  synth.Strum(std::vector<double>{110.0, 146.83});
  std::vector<float> out(static_cast<size_t>(kRate / 10), 0.0f);
  synth.Add(out.data(), static_cast<int>(out.size()));
  synth.Stop();
  std::vector<float> after(static_cast<size_t>(kRate / 100), 0.0f);  // 10 ms
  synth.Add(after.data(), static_cast<int>(after.size()));
  EXPECT_TRUE(synth.Silent());
  EXPECT_EQ(after.back(), 0.0f);

  synth.Strum(std::vector<double>{196.0});
  EXPECT_FALSE(synth.Silent());
}

}  // namespace
}  // namespace tks
