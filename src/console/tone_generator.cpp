/*
 * Fills buffers with a sine or a softened square, carrying the phase, the gain and the square's
 * last level from call to call so that buffers join smoothly.
 */
#include "console/tone_generator.h"

#include <algorithm>
#include <numbers>

#include "console/sound_maths.h"

namespace tks {

ToneGenerator::ToneGenerator(int sampleRate, Waveform waveform)
    : rate_(sampleRate > 0 ? sampleRate : 48000),
      waveform_(waveform),
      gainStep_(1000.0 / (kFadeMs * rate_)) {}

void ToneGenerator::Fill(int hz, int16_t* out, int frames) {
  hz_ = hz > 0 ? hz : 0;
  if (hz_ > 0) soundingHz_ = hz_;
  const double target = hz_ > 0 ? 1.0 : 0.0;
  const double advance = static_cast<double>(soundingHz_) / rate_;
  const double edgeStep = EdgeStep();
  for (int i = 0; i < frames; ++i) {
    if (gain_ < target) {
      gain_ = std::min(target, gain_ + gainStep_);
    } else if (gain_ > target) {
      gain_ = std::max(target, gain_ - gainStep_);
    }
    double s;
    if (waveform_ == Waveform::Sine) {
      s = Sine(2.0 * std::numbers::pi * phase_) * gain_ * kAmplitude * 32767.0;
    } else {
      const double want = (phase_ < 0.5 ? 1.0 : -1.0) * gain_ * kAmplitude * 32767.0;
      // A step is 2 * 0.25 * 32767 / 4 = 4095.875, so at full gain an edge from -8191.75 to
      // 8191.75 takes four samples.
      level_ += std::clamp(want - level_, -edgeStep, edgeStep);
      s = level_;
    }
    out[i] = static_cast<int16_t>(RoundToLong(s));
    if (gain_ > 0.0) {
      phase_ += advance;
      // The square's test against 0.5 needs the phase back within one turn.
      phase_ -= static_cast<double>(FloorToLong(phase_));
    }
  }
  if (gain_ == 0.0) soundingHz_ = hz_;
}

}  // namespace tks
