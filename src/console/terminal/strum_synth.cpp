/*
 * Strum only schedules the strings; Add plucks each one when its countdown reaches zero, then
 * mixes their samples into the caller's buffer. Both must therefore share the instance's state
 * without overlapping calls. Stop merely sets a fade that later Add calls carry out.
 */
#include "console/terminal/strum_synth.h"

#include <algorithm>

#include "console/sound_maths.h"

namespace tks {

namespace {

constexpr double kStopFadeMs = 5.0;
// A string is let go a little after it has died away.
constexpr double kTailSeconds = 0.3;

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state;
}

}  // namespace

void PluckedString::Pluck(double hz, int sampleRate, double ringSeconds, uint32_t seed) {
  const double period = sampleRate / std::max(hz, 20.0);
  // The loop delays by the line, half a sample in the smoothing and d in the all-pass filter.
  long length = FloorToLong(period - 0.5);
  double d = period - 0.5 - static_cast<double>(length);
  // Keeps d within 0.1 to 1.1, so the all-pass coefficient stays well below 1. At 48000 Hz, 440 Hz
  // gives 108.59: length 108, d 0.59, coefficient about 0.26.
  if (d < 0.1) {
    --length;
    d += 1.0;
  }
  length = std::max(length, 2L);
  allpass_ = static_cast<float>((1.0 - d) / (1.0 + d));
  // One pass per period: after hz * ringSeconds passes the factors multiply to 0.001, which is -60
  // dB.
  loss_ = static_cast<float>(Power(10.0, -3.0 / (hz * ringSeconds)));
  line_.assign(static_cast<size_t>(length), 0.0f);
  double mean = 0;
  for (float& v : line_) {
    v = static_cast<float>(NextRandom(seed) >> 8) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
    mean += v;
  }
  // A constant offset would pass the smoothing undiminished and fade only through loss_, so it is
  // removed here.
  mean /= static_cast<double>(line_.size());
  for (float& v : line_) v -= static_cast<float>(mean);
  at_ = 0;
  previous_ = allpassIn_ = allpassOut_ = 0;
  left_ = static_cast<long>((ringSeconds + kTailSeconds) * sampleRate);
}

float PluckedString::Next() {
  // Also keeps a string never plucked from indexing its empty line_.
  if (left_ <= 0) return 0.0f;
  --left_;
  const float delayed = line_[at_];
  const float smoothed = 0.5f * (delayed + previous_);
  previous_ = delayed;
  const float tuned = allpass_ * smoothed + allpassIn_ - allpass_ * allpassOut_;
  allpassIn_ = smoothed;
  allpassOut_ = tuned;
  line_[at_] = loss_ * tuned;
  at_ = at_ + 1 == line_.size() ? 0 : at_ + 1;
  return delayed;
}

StrumSynth::StrumSynth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {}

void StrumSynth::Strum(std::span<const double> hz) {
  count_ = static_cast<int>(std::min<size_t>(hz.size(), kMaxStrings));
  const long gap = RoundToLong(kGapMs * rate_ / 1000.0);
  for (int i = 0; i < kMaxStrings; ++i) {
    strings_[i] = PluckedString{};
    startsIn_[i] = i < count_ ? gap * i : -1;
    hz_[i] = i < count_ ? hz[static_cast<size_t>(i)] : 0.0;
  }
  gain_ = 1.0f;
  fade_ = 0.0f;
}

void StrumSynth::Stop() {
  if (Silent()) return;
  // At 48000 Hz this is 1/240 per sample, so 240 samples to silence.
  fade_ = static_cast<float>(1000.0 / (kStopFadeMs * rate_));
}

void StrumSynth::Add(float* out, int frames) {
  for (int n = 0; n < frames; ++n) {
    float sum = 0.0f;
    for (int i = 0; i < count_; ++i) {
      if (startsIn_[i] == 0) {
        strings_[i].Pluck(hz_[i], rate_, kRingSeconds, seed_ += 0x9E3779B9u);
        startsIn_[i] = -1;
      } else if (startsIn_[i] > 0) {
        --startsIn_[i];
        continue;
      }
      sum += strings_[i].Next();
    }
    if (fade_ > 0.0f) {
      gain_ = std::max(0.0f, gain_ - fade_);
      // With no strings counted, Silent turns true and the remaining frames add nothing.
      if (gain_ == 0.0f) count_ = 0;
    }
    out[n] += sum * kStringGain * gain_;
  }
}

bool StrumSynth::Silent() const {
  for (int i = 0; i < count_; ++i)
    if (startsIn_[i] >= 0 || strings_[i].Ringing()) return false;
  return true;
}

}  // namespace tks
